#pragma once
// The calendar date-time of the program: days since 30 December 1899, the time of day as the
// fraction. Every "now" and "today" comes from Now()/Today(), which tests can fix.
// Texts use the Czech formats whatever the system locale: short date D.M.YYYY, long time H:MM:SS.

#include <optional>
#include <string>
#include <string_view>

using TDateTime = double;

// The one clock.
TDateTime Now();
TDateTime Today();
// Fixes the clock at `at` (tests); std::nullopt returns to the system clock.
void SetClock(std::optional<TDateTime> at);

// A fixed clock for checks and screenshots (HLASOVNIK_FIXED_TIME): "YYYY-MM-DD HH:MM[:SS]"
// (also with "T" between) or "HH:MM[:SS]" for today; nothing when the text is neither.
std::optional<TDateTime> ParseFixedTime(std::string_view text);
// Fixes the clock at the time HLASOVNIK_FIXED_TIME gives, when it gives one. The program and the
// viewers it starts (which inherit its environment) call it first, so they share one clock.
void FixClockFromEnvironment();

struct DateParts {
    int year = 0, month = 0, day = 0;
};
struct TimeParts {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);
// 0 when the date is invalid.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
// 1 = Monday … 7 = Sunday.
int DayOfWeekIso(TDateTime value);

// Short date "D.M.YYYY".
std::string FormatShortDate(TDateTime value);
// Long time "H:MM:SS".
std::string FormatLongTime(TDateTime value);
// "D.M.YYYY" (also with spaces after the dots) → date; nullopt when not a date.
std::optional<TDateTime> ParseShortDate(std::string_view text);
// "H:MM[:SS]" → time of day; nullopt when not a time (hours 0–23, minutes/seconds 0–59).
std::optional<TDateTime> ParseTime(std::string_view text);
