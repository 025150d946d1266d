#pragma once
// The three-day forecast read from the home page of the weather-forecast site: for today,
// tomorrow and the day after a whole-degree temperature and the sky text of the day.
//
// The days are the forecast calendar's pieces between "<span>Jak bylo</span>" and the element
// id="kalendar-bottom", one piece ending at each "°C". A day's piece holds
//   title="D. M. <sky text>"> … [</span>] <temperature>
// and its temperature is what is left after the first ">" and the "</span>" behind it, with the
// tags and spaces removed.

#include <array>
#include <string>
#include <string_view>

#include "common/datetime.h"

struct TForecast {
    // 0 read; 1 no "Jak bylo"; 2 no calendar end; 3 none of the three days on the page; 4, 5, 6
    // today's, tomorrow's, the day after's piece not readable.
    int Status = 0;
    std::array<int, 3> Teplota{};        // °C: today, tomorrow, the day after
    std::array<std::string, 3> Obloha{}; // sky texts as the page writes them
};

TForecast ReadForecast(std::string_view page, TDateTime today = Today());
// The same on a page handed over: it is cleaned in place, never copied.
TForecast ReadForecast(std::string&& page, TDateTime today = Today());

// "7. 12. " for 7 December: the short date without its year, a space after every dot.
std::string ForecastDayKey(TDateTime day);
