#include "kinds/weather/forecast_reader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/string_routines.h"
#include "common/text_helpers.h"
#include "kinds/weather/weather_climate.h"

namespace {

constexpr std::string_view kQuote = "\"";
constexpr std::size_t kMaxSkyText = 500;

// Whether the piece holds the key where it starts a date: "2. 12. " inside "12. 12. " is another
// day and does not count.
bool HoldsDay(std::string_view piece, std::string_view key) {
    for (std::size_t at = piece.find(key); at != std::string_view::npos;
         at = piece.find(key, at + 1)) {
        const char before = at > 0 ? piece[at - 1] : ' ';
        if (before < '0' || before > '9') return true;
    }
    return false;
}

// A whole number with an optional sign and nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The sky text and temperature of one day from its piece; false when the piece does not hold them.
bool ReadDay(std::string_view piece, std::string_view key, std::string& sky, int& temperature) {
    const std::string title = "title=" + std::string(kQuote) + std::string(key);
    const std::size_t start = piece.find(title);
    if (start == std::string_view::npos) return false;
    std::string_view rest = piece.substr(start + title.size());
    const std::size_t quote = rest.find(kQuote);
    if (quote == std::string_view::npos) return false;
    const std::string_view text = rest.substr(0, quote);
    // No sky is described at such length: a page that does so is not the forecast.
    if (text.size() > kMaxSkyText) return false;
    rest.remove_prefix(quote + 1);
    const std::size_t tagEnd = rest.find('>');
    if (tagEnd == std::string_view::npos) return false;
    rest.remove_prefix(tagEnd + 1);
    if (const std::size_t span = rest.find("</span>"); span != std::string_view::npos)
        rest.remove_prefix(span + 7);
    // The temperature's few tags and spaces; what runs on further is no number.
    const std::optional<int> value = WholeNumber(RemoveSpaces(StripTags(rest.substr(0, 4096))));
    if (!value || !PlausibleTemperature(*value)) return false;
    sky = std::string(text);
    temperature = *value;
    return true;
}

} // namespace

std::string ForecastDayKey(TDateTime day) {
    const std::string date = DateText(day);
    std::string key;
    for (std::size_t i = 0; i + 4 < date.size(); ++i) {
        key += date[i];
        if (date[i] == '.') key += ' ';
    }
    return key;
}

TForecast ReadForecast(std::string_view page, TDateTime today) {
    return ReadForecast(std::string(page), today);
}

TForecast ReadForecast(std::string&& page, TDateTime today) {
    TForecast forecast;
    // The page is cleaned where it lies, and cut into views of it: never held twice.
    std::string text = std::move(page);
    for (const std::string_view part : {"<BR>", "<br>", "\n", "\r"}) DeleteAllInPlace(text, part);

    constexpr std::string_view kStart = "<span>Jak bylo</span>";
    const std::size_t start = text.find(kStart);
    if (start == std::string::npos) {
        forecast.Status = 1;
        return forecast;
    }
    std::string_view calendar = std::string_view(text).substr(start + kStart.size());
    const std::size_t end = calendar.find("id=\"kalendar-bottom\"");
    if (end == std::string_view::npos) {
        forecast.Status = 2;
        return forecast;
    }
    calendar = calendar.substr(0, end);

    // The pieces end at each "°C" (and at each byte 0x02, which once marked them); of the pieces
    // that hold a day, the last one counts.
    std::array<std::string, 3> keys;
    for (int day = 0; day < 3; ++day) keys[day] = ForecastDayKey(today + day);
    std::array<std::string_view, 3> dayPieces{};
    std::array<bool, 3> found{};
    const std::string_view degrees = "°C"_cz;
    // Each cut is looked for again only once passed: a page with few of one stays linear.
    std::size_t mark = calendar.find('\x02');
    std::size_t unit = calendar.find(degrees);
    for (std::size_t from = 0; from < calendar.size();) {
        if (mark < from) mark = calendar.find('\x02', from);
        if (unit < from) unit = calendar.find(degrees, from);
        const std::size_t cut = std::min({mark, unit, calendar.size()});
        const std::string_view piece = calendar.substr(from, cut - from);
        from = cut == unit ? cut + degrees.size() : cut + 1;
        if (piece.empty()) continue;
        for (int day = 0; day < 3; ++day) {
            if (HoldsDay(piece, keys[day])) {
                dayPieces[day] = piece;
                found[day] = true;
            }
        }
    }
    if (!found[0] && !found[1] && !found[2]) {
        forecast.Status = 3;
        return forecast;
    }
    for (int day = 0; day < 3; ++day) {
        if (!found[day] ||
            !ReadDay(dayPieces[day], keys[day], forecast.Obloha[day], forecast.Teplota[day])) {
            forecast.Status = 4 + day;
            return forecast;
        }
    }
    return forecast;
}
