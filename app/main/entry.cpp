/*
 * Holds the steps before the main window: the single-instance key, the signal wiring between
 * instance and window, and the check of the screen against the minimum size, which builds a Czech
 * message naming both sizes.
 */
#include "app/main/entry.h"

#include "app/main/form1.h"
#include "common/cp1250.h"
#include "platform/single_instance.h"

namespace {

constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 600;

} // namespace

std::string InstanceKey(std::string_view firstParameter) {
    return "Hlasovnik_exe_356s5959wdt" + std::string(firstParameter);
}

void TieInstanceToWindow(SingleInstance& instance, TForm1& window) {
    QObject::connect(&instance, &SingleInstance::ShowRequested, &window, &TForm1::BringToFront);
    QObject::connect(&window, &TForm1::Closing, &instance, &SingleInstance::StopListening);
}

std::optional<std::string> ScreenTooSmallMessage(ScreenSize screen) {
    // Both sides must reach the minimum; 1024 × 599 already fails.
    if (screen.width >= kMinimumWidth && screen.height >= kMinimumHeight) return std::nullopt;
    return std::string("Minimální rozlišení obrazovky pro spuštění programu je "_cz) +
           std::to_string(kMinimumWidth) + " x " + std::to_string(kMinimumHeight) + " !\r\r" +
           std::string("Vaše rozlišení je pouze "_cz) + std::to_string(screen.width) + " x " +
           std::to_string(screen.height);
}
