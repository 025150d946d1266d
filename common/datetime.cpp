/*
 * Converts between the day-count date-time (whole days since 1899-12-30, the time of day as the
 * fraction) and calendar fields, and reads and writes the Czech date and time texts. Now reads the
 * local system time unless SetClock or FixClockFromEnvironment has fixed it; Today and
 * ParseFixedTime build on Now. Encoding and decoding go through the day-count conversions, shifted
 * by kUnixEpochDay. The decoders share Split, which rounds to the millisecond. The parsers check
 * digits with ParseUInt and the calendar with IsValidDate before they encode.
 */
#include "common/datetime.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Days from 1970-01-01 (civil calendar, proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March so that the leap day falls last; January and February belong
    // to the year before. Example: 2024-02-29 gives y=2023 and doy=(153*11+2)/5+28=365, while
    // March 1 is doy 0.
    y -= m <= 2;
    // Floors the division for negative years, so every era holds 400 whole years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The era and day of era count days from 0000-03-01; the subtraction makes 1970-01-01 day 0
    // (for it, era=4 and doe=135080, and 4*146097+135080=719468).
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

DateParts CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365, so yoe stays within 0..399 even on an era's
    // last day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Moves January and February back into the following calendar year, undoing the shift of
    // DaysFromCivil.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr long long kUnixEpochDay = 25569; // 1970-01-01 as a day count since 1899-12-30

std::atomic<bool> g_fixed{false};
std::atomic<double> g_fixedAt{0};

// Whole day and milliseconds of the time, rounded to the millisecond (the fraction of a negative
// value counts forward from its day, as the calendar type does).
void Split(TDateTime value, long long& day, long long& ms) {
    const double whole = std::trunc(value);
    day = static_cast<long long>(whole);
    // The fraction is taken by magnitude. For -1.25 this gives day -1 and 21600000 ms (6:00). A
    // value such as 0.99999999999 rounds to a full day, which the next lines carry into the day.
    ms = std::llround(std::fabs(value - whole) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        day += value < 0 ? -1 : 1;
    }
}

// Digits only: a sign ("-1:00") is no part of a date or a time of day.
bool ParseUInt(std::string_view s, int& out) {
    // Nine digits always fit an int, so from_chars cannot overflow here.
    if (s.empty() || s.size() > 9) return false;
    if (std::any_of(s.begin(), s.end(), [](char c) { return c < '0' || c > '9'; })) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

TDateTime Now() {
    if (g_fixed.load()) return g_fixedAt.load();
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Taken from the same clock reading as the seconds, so the milliseconds belong to that second.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms.count()));
}

TDateTime Today() {
    // floor, not trunc, keeps the day of a negative value on the lower day.
    return std::floor(Now());
}

void SetClock(std::optional<TDateTime> at) {
    // The time is stored before the flag, so a Now that sees the flag set also reads this time.
    g_fixedAt.store(at.value_or(0));
    g_fixed.store(at.has_value());
}

std::optional<TDateTime> ParseFixedTime(std::string_view text) {
    // Text without a date part is a time of the current (possibly fixed) day.
    TDateTime day = Today();
    const std::size_t gap = text.find_first_of(" T");
    if (gap != std::string_view::npos) {
        const std::string_view date = text.substr(0, gap);
        int year = 0, month = 0, dayOfMonth = 0;
        // Only the exact "YYYY-MM-DD" shape is accepted.
        if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
            !ParseUInt(date.substr(0, 4), year) || !ParseUInt(date.substr(5, 2), month) ||
            !ParseUInt(date.substr(8, 2), dayOfMonth) || !IsValidDate(year, month, dayOfMonth))
            return std::nullopt;
        day = EncodeDate(year, month, dayOfMonth);
        text = text.substr(gap + 1);
    }
    const std::optional<TDateTime> time = ParseTime(text);
    if (!time) return std::nullopt;
    return day + *time;
}

void FixClockFromEnvironment() {
    const char* fixed = std::getenv("HLASOVNIK_FIXED_TIME");
    // An unset or empty variable, or unparsable text, leaves the system clock in use.
    if (!fixed || !*fixed) return;
    if (const std::optional<TDateTime> at = ParseFixedTime(fixed)) SetClock(*at);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int max = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= max;
}

TDateTime EncodeDate(int year, int month, int day) {
    // 0 is itself a valid value, 1899-12-30 at midnight, so callers check the date first.
    if (!IsValidDate(year, month, day)) return 0;
    return static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kUnixEpochDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    // No range check is done: 25:00 gives more than one day.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

DateParts DecodeDate(TDateTime value) {
    long long day, ms;
    Split(value, day, ms);
    return CivilFromDays(day - kUnixEpochDay);
}

TimeParts DecodeTime(TDateTime value) {
    long long day, ms;
    Split(value, day, ms);
    TimeParts t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

int DayOfWeekIso(TDateTime value) {
    long long day, ms;
    Split(value, day, ms);
    // 1899-12-30 was a Saturday (ISO 6).
    const long long w = ((day % 7) + 7) % 7; // 0 = Saturday
    return static_cast<int>((w + 5) % 7 + 1);
}

std::string FormatShortDate(TDateTime value) {
    const DateParts d = DecodeDate(value);
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

std::string FormatLongTime(TDateTime value) {
    const TimeParts t = DecodeTime(value);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::optional<TDateTime> ParseShortDate(std::string_view text) {
    text = Trim(text);
    // Needs two dots. A trailing dot ("5.3.2024.") leaves "2024." as the year, which fails
    // ParseUInt.
    const size_t p1 = text.find('.');
    if (p1 == std::string_view::npos) return std::nullopt;
    const size_t p2 = text.find('.', p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    int d, m, y;
    if (!ParseUInt(Trim(text.substr(0, p1)), d) ||
        !ParseUInt(Trim(text.substr(p1 + 1, p2 - p1 - 1)), m) ||
        !ParseUInt(Trim(text.substr(p2 + 1)), y))
        return std::nullopt;
    if (!IsValidDate(y, m, d)) return std::nullopt;
    return EncodeDate(y, m, d);
}

std::optional<TDateTime> ParseTime(std::string_view text) {
    text = Trim(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const size_t colon = text.find(':');
        const std::string_view piece = text.substr(0, colon);
        if (!ParseUInt(piece, parts[count])) return std::nullopt;
        ++count;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
        // A third colon after the seconds makes the text invalid.
        if (count == 3) return std::nullopt;
    }
    // Without seconds, parts[2] stays 0: "7:05" gives 7:05:00. A bare hour fails.
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return EncodeTime(parts[0], parts[1], parts[2]);
}
