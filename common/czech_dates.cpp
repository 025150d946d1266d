/*
 * Converts between TDateTime values and the program's Czech and database texts, and does day and
 * time-of-day arithmetic on them. Month and day names are Windows-1250 views made at compile time
 * and are cased through the code page's letter table. Date texts pass through the Czech short
 * form: SqlDateToDate rewrites the database form into it before parsing, and DateToSqlText formats
 * a date in it before rewriting. Values that may be NaN or huge go through Sane or IsDate before
 * they are decoded.
 */
#include "common/czech_dates.h"

#include "common/cp1250.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "leden"_cz,    "únor"_cz,  "březen"_cz, "duben"_cz, "květen"_cz,   "červen"_cz,
    "červenec"_cz, "srpen"_cz, "září"_cz,   "říjen"_cz, "listopad"_cz, "prosinec"_cz};
constexpr std::array<std::string_view, 12> kMonthsGenitive = {
    "ledna"_cz,    "února"_cz, "března"_cz, "dubna"_cz, "května"_cz,    "června"_cz,
    "července"_cz, "srpna"_cz, "září"_cz,   "října"_cz, "listopadu"_cz, "prosince"_cz};
constexpr std::array<std::string_view, 7> kDays = {
    "pondělí"_cz, "úterý"_cz, "středa"_cz, "čtvrtek"_cz, "pátek"_cz, "sobota"_cz, "neděle"_cz};

// Any mode other than ncUpper and ncCapital gives the name as listed; ncCapital upper-cases only
// the first byte, which is a whole letter in the single-byte code page, so "únor" becomes "Únor".
std::string InCase(std::string_view name, int caseMode) {
    if (caseMode == ncUpper) return UpperCz(name);
    std::string out(name);
    if (caseMode == ncCapital && !out.empty()) out.replace(0, 1, UpperCz(out.substr(0, 1)));
    return out;
}

// A whole number written with digits only.
bool ParseDigits(std::string_view s, int& value) {
    // Nine digits at most, so the value always fits an int; the end-pointer check rejects trailing
    // text such as "2026x".
    if (s.empty() || s.size() > 9) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string_view WithoutLeadingZeros(std::string_view s) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return s;
}

// The value is a day the calendar can show (years 1 to 9999).
bool IsDate(TDateTime date) {
    // The upper bound is the day after 31.12.9999, so any time on that last day still counts.
    return std::isfinite(date) && date >= EncodeDate(1, 1, 1) &&
           date < EncodeDate(9999, 12, 31) + 1;
}

TDateTime TimeOfSeconds(int seconds) {
    return EncodeTime(0, 0, seconds);
}

// The value itself when it can be a date-time, otherwise 0 (midnight of day 0), so that nonsense
// such as NaN or 1e300 never reaches the calendar arithmetic.
TDateTime Sane(TDateTime value) {
    return std::isfinite(value) && std::fabs(value) < 1e7 ? value : 0;
}

} // namespace

std::string CzechMonthName(int month, bool genitive, int caseMode) {
    if (month < 1 || month > 12) return {};
    return InCase((genitive ? kMonthsGenitive : kMonths)[month - 1], caseMode);
}

std::string CzechDayName(int dayOfWeek, int caseMode) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return InCase(kDays[dayOfWeek - 1], caseMode);
}

std::string SqlDateToCzech(std::string_view text) {
    // Ten characters at least, so the fixed slices at 0, 5 and 8 are whole; the separators are not
    // checked, so "2026/03/07" also gives "7.3.2026".
    if (text.size() <= 9) return {};
    const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                           day = text.substr(8, 2);
    std::string out(WithoutLeadingZeros(day));
    out += '.';
    out += WithoutLeadingZeros(month);
    out += '.';
    out += year;
    return out;
}

TDateTime SqlDateToDate(std::string_view text) {
    if (text == "0000-00-00" || text == "0000-00-00 00:00:00") return 0;
    return ParseShortDate(SqlDateToCzech(text)).value_or(0);
}

std::string CzechDateToSql(std::string_view text) {
    const auto dot1 = text.find('.');
    const auto dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos) return {};
    const std::string_view day = text.substr(0, dot1),
                           month = text.substr(dot1 + 1, dot2 - dot1 - 1),
                           year = text.substr(dot2 + 1);
    int unused;
    if (!ParseDigits(day, unused) || !ParseDigits(month, unused) || !ParseDigits(year, unused))
        return {};
    // Month and day are padded to two digits while the year stays as written: "7.3.26" gives
    // "26-03-07".
    auto twoDigits = [](std::string_view s) { return (s.size() < 2 ? "0" : "") + std::string(s); };
    return std::string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

int DaysInMonth(int month, int year) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int DaysBetween(TDateTime a, TDateTime b) {
    // Each side is cut to its day before subtracting: 5.9 and 3.1 give 5 - 3 = 2.
    return static_cast<int>(std::trunc(Sane(a)) - std::trunc(Sane(b)));
}

TDateTime AddDays(TDateTime date, int days) {
    return std::trunc(date) + days;
}

std::string TimeText8(TDateTime time) {
    std::string text = FormatLongTime(Sane(time));
    // A seven-character time such as "9:05:03" gets one leading zero.
    if (text.size() < 8) text.insert(0, 8 - text.size(), '0');
    return text;
}

std::string TimeTextHM(TDateTime time) {
    const std::string text = TimeText8(time);
    return text.substr(0, text.size() - 3);
}

int SecondsOfDay(TDateTime time) {
    const TimeParts t = DecodeTime(Sane(time));
    return t.hour * 3600 + t.minute * 60 + t.second;
}

std::string SecondsToTimeText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    // Hours do not wrap at 24: 90061 seconds give "25:01:01".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buffer;
}

TDateTime TimeTextToTime(std::string_view text) {
    if (text == "00:00:00" || text == "24:00:00") return 0;
    return ParseTime(text).value_or(0);
}

TDateTime AddSecondsToTimeOfDay(TDateTime time, int seconds) {
    // Wraps both ways, so an earlier time of day before midnight ends up the evening before.
    const long long total = (static_cast<long long>(SecondsOfDay(time)) + seconds) % 86400;
    return TimeOfSeconds(static_cast<int>(total < 0 ? total + 86400 : total));
}

TDateTime AddSeconds(TDateTime time, double seconds) {
    // Seconds become a fraction of a day: 3600 adds 1/24.
    return time + seconds / 86400.0;
}

bool IsDaylightSavingTime() {
    const TDateTime now = Now();
    if (!IsDate(now)) return false;
    const DateParts d = DecodeDate(now);
    const TimeParts t = DecodeTime(now);
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1; // let the time zone rules decide
    // mktime sets tm_isdst from the zone rules for that local time; a time it cannot represent
    // gives false.
    if (std::mktime(&local) == static_cast<std::time_t>(-1)) return false;
    return local.tm_isdst > 0;
}

std::string DateToSqlText(TDateTime date) {
    // A value that is not a date gives "" from DateText, which has no dot, so the result is "" as
    // well.
    return CzechDateToSql(DateText(date));
}

std::string DateText(TDateTime date) {
    return IsDate(date) ? FormatShortDate(date) : std::string();
}

TDayMonthYear DecodeDayMonthYear(TDateTime date) {
    if (!IsDate(date)) return {};
    const DateParts d = DecodeDate(date);
    return {d.day, d.month, d.year};
}
