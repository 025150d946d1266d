/*
 * Provides the small helpers shared by the sample sites: Czech clock and calendar texts, a seeded
 * mixing function, query-string decoding, HTML escaping and price formatting. Each function stands
 * alone and keeps no state beyond constant name tables, so callers may use them in any order.
 * DayNumber splits a moment into its whole day by flooring, and MinuteOfDay into hours and
 * minutes, which the page builders combine with Mix to make content that stays the same for the
 * same day.
 */
#include "demo/sites/sample_calendar.h"

#include <cmath>
#include <cstdio>

namespace demo {

int MinuteOfDay(TDateTime moment) {
    const TimeParts t = DecodeTime(moment);
    return t.hour * 60 + t.minute;
}

long DayNumber(TDateTime moment) {
    // Flooring rather than truncating keeps a negative moment on the day before it, not the day
    // after.
    return static_cast<long>(std::floor(moment));
}

std::string ClockText(int minute) {
    // Brings any whole number into 0..1439 even when it is negative: -30 gives 1410, "23:30", and
    // 1500 gives 60, "01:00".
    minute = ((minute % 1440) + 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

std::string DayMonthText(TDateTime day) {
    const DateParts d = DecodeDate(day);
    return std::to_string(d.day) + ". " + std::to_string(d.month) + ".";
}

std::string_view WeekdayName(TDateTime day) {
    static constexpr std::string_view kNames[] = {"pondělí", "úterý",  "středa", "čtvrtek",
                                                  "pátek",   "sobota", "neděle"};
    // Shifts the weekday by six modulo seven, so 1 picks index 0 ("pondělí") and 7 or 0 pick index
    // 6 ("neděle").
    return kNames[(DayOfWeekIso(day) + 6) % 7];
}

std::string_view WeekdayShort(TDateTime day) {
    static constexpr std::string_view kNames[] = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};
    return kNames[(DayOfWeekIso(day) + 6) % 7];
}

std::string_view MonthGenitive(int month) {
    static constexpr std::string_view kNames[] = {"ledna",  "února",  "března",    "dubna",
                                                  "května", "června", "července",  "srpna",
                                                  "září",   "října",  "listopadu", "prosince"};
    // Wraps any month number into the table: 13 gives index 0, "ledna", and 0 gives index 11,
    // "prosince".
    return kNames[((month - 1) % 12 + 12) % 12];
}

std::uint64_t Mix(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // splitmix64 over the three seeds
    std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^
                      (b + 0x632BE59BD9B4E019ULL) * 0xBF58476D1CE4E5B9ULL ^
                      (c + 0x85EBCA77C2B2AE63ULL) * 0x94D049BB133111EBULL;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Value of one hexadecimal digit in either case, or -1 for any other character.
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "+" stands for a space, as in form-encoded queries.
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                   hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string QueryValue(std::string_view target, std::string_view name) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view query = target.substr(question + 1);
    // Walks the "&"-separated pairs in order, so the first pair with this name wins.
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // A pair without "=" whose whole text is the name yields an empty value, the same as an
        // absent name.
        if (pair.substr(0, eq) == name)
            return eq == std::string_view::npos ? std::string()
                                                : PercentDecode(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

std::string Html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Every other byte is copied unchanged, so multi-byte UTF-8 letters pass through
            // whole.
            out += c;
        }
    }
    return out;
}

std::string PriceText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // 29.9 is printed as "29.90" and becomes "29,90".
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

} // namespace demo
