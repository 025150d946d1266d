#include "app/main/entry.h"

#include <charconv>

#include "app/main/form1.h"
#include "common/cp1250.h"
#include "platform/single_instance.h"

namespace {

constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 600;

bool ReadNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string InstanceKey(std::string_view firstParameter) {
    return "Hlasovnik_exe_356s5959wdt" + std::string(firstParameter);
}

void TieInstanceToWindow(SingleInstance& instance, TForm1& window) {
    QObject::connect(&instance, &SingleInstance::ShowRequested, &window, &TForm1::BringToFront);
    QObject::connect(&window, &TForm1::Closing, &instance, &SingleInstance::StopListening);
}

std::optional<std::string> ScreenTooSmallMessage(ScreenSize screen) {
    if (screen.width >= kMinimumWidth && screen.height >= kMinimumHeight) return std::nullopt;
    return std::string("Minimální rozlišení obrazovky pro spuštění programu je "_cz) +
           std::to_string(kMinimumWidth) + " x " + std::to_string(kMinimumHeight) + " !\r\r" +
           std::string("Vaše rozlišení je pouze "_cz) + std::to_string(screen.width) + " x " +
           std::to_string(screen.height);
}

std::optional<TDateTime> ParseFixedTime(std::string_view text) {
    TDateTime day = Today();
    const std::size_t gap = text.find_first_of(" T");
    if (gap != std::string_view::npos) {
        const std::string_view date = text.substr(0, gap);
        int year = 0, month = 0, dayOfMonth = 0;
        if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
            !ReadNumber(date.substr(0, 4), year) || !ReadNumber(date.substr(5, 2), month) ||
            !ReadNumber(date.substr(8, 2), dayOfMonth) || !IsValidDate(year, month, dayOfMonth))
            return std::nullopt;
        day = EncodeDate(year, month, dayOfMonth);
        text = text.substr(gap + 1);
    }
    const std::optional<TDateTime> time = ParseTime(text);
    if (!time) return std::nullopt;
    return day + *time;
}
