#pragma once
// Czech month and day names and the date and time conversions of the program. Dates are
// TDateTime values (days since 30 December 1899, the time of day as the fraction); texts are
// Windows-1250 in the fixed Czech formats: D.M.YYYY, H:MM:SS, and the database's YYYY-MM-DD.

#include "common/datetime.h"

#include <string>
#include <string_view>

// How a name is written: 0 as listed (lower case), 1 with a capital first letter, 2 all capitals.
enum TNameCase { ncLower = 0, ncCapital = 1, ncUpper = 2 };

// "leden" … "prosinec", or in the genitive "ledna" … "prosince"; "" for a month outside 1–12.
std::string CzechMonthName(int month, bool genitive = false, int caseMode = ncLower);
// "pondělí" (1) … "neděle" (7); "" for a day outside 1–7.
std::string CzechDayName(int dayOfWeek, int caseMode = ncLower);

// "2026-03-07 10:00:00" → "7.3.2026" (the first 10 characters count); "" for 9 characters or
// fewer.
std::string SqlDateToCzech(std::string_view text);
// The date of a database date text; 0 for "0000-00-00", "0000-00-00 00:00:00" and for what does
// not parse.
TDateTime SqlDateToDate(std::string_view text);
// "7.3.2026" → "2026-03-07"; "" when the text is not three numbers joined by dots. (The program's
// number formats are fixed, so nothing else changes on the way.)
std::string CzechDateToSql(std::string_view text);

// Days of a month (February by the leap year); 0 for a month outside 1–12.
int DaysInMonth(int month, int year);
// Whole calendar days from `b` to `a` (negative when `a` is earlier); the times do not count.
int DaysBetween(TDateTime a, TDateTime b);
// The calendar date of `date` plus `days` (the time of day dropped).
TDateTime AddDays(TDateTime date, int days);

// "09:05:03": the long time left-padded with "0" to 8 characters.
std::string TimeText8(TDateTime time);
// "09:05": TimeText8 without the seconds.
std::string TimeTextHM(TDateTime time);
// hour·3600 + minute·60 + second.
int SecondsOfDay(TDateTime time);
// "HH:MM:SS", each field two digits at least; a negative count counts as 0.
std::string SecondsToTimeText(int seconds);
// The time of day of "H:MM[:SS]"; 0 for "00:00:00", "24:00:00" and what does not parse.
TDateTime TimeTextToTime(std::string_view text);
// The time of day `seconds` after (or before) the time of day of `time`, wrapping at midnight.
TDateTime AddSecondsToTimeOfDay(TDateTime time, int seconds);
// `time` plus `seconds`.
TDateTime AddSeconds(TDateTime time, double seconds);

// True when summer time is in effect at the program's clock (Now()) in the local time zone.
bool IsDaylightSavingTime();

// "2026-03-07"; "" for a value that is not a date.
std::string DateToSqlText(TDateTime date);
// "7.3.2026"; "" for a value that is not a date.
std::string DateText(TDateTime date);

struct TDayMonthYear {
    int day = 0, month = 0, year = 0;
};
// Day, month and year of a date; all 0 for a value that is not a date.
TDayMonthYear DecodeDayMonthYear(TDateTime date);
