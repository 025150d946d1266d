#pragma once
// Helpers of the television tests: fixture pages, programme lists, the fixed clock.

#include <string>
#include <string_view>
#include <vector>

#include "kinds/television/tv_programme.h"

// A fixture page of tests/kinds/television/fixtures as program text (Windows-1250).
std::string FixturePage(std::string_view name);
// The bytes of the fixture as they lie in the file (UTF-8), as a web server sends them.
std::string FixtureBytes(std::string_view name);

// Programmes with these starts, titled "P0", "P1", ...
std::vector<TTPorad_Separ> Programmes(const std::vector<std::string>& starts);

// Start, title, length and link of each programme, the title and link as UTF-8, one line each:
// "21:00|Hubble|50|http://..." — a whole list compared at once, readable when it differs.
std::string Listing(const std::vector<TTPorad_Separ>& programmes);

// Sets the clock to Saturday 12 December 2026 at the time of day.
void SetClockAt(int hour, int minute, int second = 0);
