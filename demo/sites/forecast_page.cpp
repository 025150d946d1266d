#include "demo/sites/forecast_page.h"

#include <cmath>

#include "demo/sites/sample_calendar.h"

namespace demo {

namespace {

// The usual day temperatures of the months, January first.
constexpr int kMonthDay[] = {1, 3, 8, 14, 19, 22, 24, 24, 19, 13, 7, 2};

// Sky texts the forecast speaks; the rainy ones only where it is warm enough for rain.
constexpr std::string_view kSkies[] = {"Jasno",     "Skoro jasno",   "Malá oblačnost",
                                       "Polojasno", "Oblačno",       "Skoro zataženo",
                                       "Zataženo",  "Oblačno, déšť", "Skoro zataženo, déšť"};

} // namespace

std::string ForecastPage(TDateTime now) {
    const TDateTime today = DayNumber(now);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Předpověď "
                       "počasí</title></head>\n<body>\n<div class=\"kalendar\">\n"
                       "<span>Jak bylo</span>\n";
    for (int offset = -1; offset <= 4; ++offset) {
        const TDateTime day = today + offset;
        const long number = DayNumber(day);
        const int month = DecodeDate(day).month;
        const int temperature = kMonthDay[month - 1] + static_cast<int>(Mix(number, 17) % 7) - 3;
        std::size_t sky = Mix(number, 29) % std::size(kSkies);
        if (temperature < 3 && sky >= 7) sky = 6; // no rain in frost
        html += "<div class=\"den\" title=\"" + DayMonthText(day) + " " + std::string(kSkies[sky]) +
                "\"><span class=\"nazev\">" + std::string(WeekdayShort(day)) + "</span><strong>" +
                std::to_string(temperature) + "</strong>°C</div>\n";
    }
    html += "</div>\n<div id=\"kalendar-bottom\"></div>\n<p>Předpověď pro Brno a okolí.</p>\n"
            "</body></html>\n";
    return html;
}

} // namespace demo
