#pragma once
// The calendar of the sample sites: every page is made for the moment it is asked for, by the
// one clock of the program (which HLASOVNIK_FIXED_TIME fixes), so that the sample content always
// lies around "now". Texts here are UTF-8, as the sites send them.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace demo {

// Minutes since midnight of a moment.
int MinuteOfDay(TDateTime moment);
// The day number of a date (whole days since 30 December 1899).
long DayNumber(TDateTime moment);
// "HH:MM" of a minute of the day (any whole number: taken modulo a day).
std::string ClockText(int minute);
// "D. M." of a date, as the timetables head a day.
std::string DayMonthText(TDateTime day);
// "pondělí" … "neděle" (lower case) of a date.
std::string_view WeekdayName(TDateTime day);
// "ledna" … "prosince": the month in the genitive (lower case), 1-12.
std::string_view MonthGenitive(int month);
// "Po" … "Ne".
std::string_view WeekdayShort(TDateTime day);

// A number drawn from the seeds that stays the same for the same seeds: the sample content of a
// day is the same whenever the day is asked for.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

// "%C4%8Desk%C3%A1" and "+" decoded to their bytes.
std::string PercentDecode(std::string_view text);
// The value of `name` in the query of a request target ("/a?b=1&c=2"), percent-decoded; empty
// when absent.
std::string QueryValue(std::string_view target, std::string_view name);
// Text made safe inside HTML ("&", "<", ">", '"').
std::string Html(std::string_view text);
// A price with a decimal comma: 29,90.
std::string PriceText(double value);

} // namespace demo
