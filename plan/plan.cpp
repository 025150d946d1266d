/*
 * Reads, checks, writes and shows the lines of Plan.dat. ParsePlanLine splits a line at "|" into
 * five fields and checks each of them: the flag, the days as a bit set, the time, a keyword that
 * `kinds` know, and the argument. FormatPlanLine and PlanLineFor turn rows back into lines, and
 * the caption functions render days and times for the page. ReadPlan loads the file into a
 * PlanFile, keeping the raw lines in `held` next to their parsed PlanLines. SavePlan compares new
 * lines with `held` and writes only a change, and only after a whole read. NextPlanStart steps
 * through days and hours in whole seconds to find a row's next start.
 */
#include "plan/plan.h"

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/string_routines.h"
#include "settings/atomic_file.h"
#include "settings/list_file.h"

#include <array>
#include <cmath>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The day names of Plan.dat, Monday first (Windows-1250).
constexpr std::array<std::string_view, 7> kDayNames = {"Po",    "Út"_cz, "St", "Čt"_cz,
                                                       "Pá"_cz, "So",    "Ne"};
// Matched through UpperCz, so "každý den" in any letter case reads as every day.
constexpr std::string_view kEveryDayText = "Každý den"_cz;
constexpr std::string_view kWorkdaysText = "Po-Pá"_cz;
constexpr char kEnDash = '\x96'; // "–" in Windows-1250

std::string Trim(std::string_view text) {
    return TrimSpaces(text);
}

// The fields of a line split at every "|".
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        // A line without "|" gives one field, "a||b" gives three with an empty middle one, and a
        // trailing "|" gives a last empty field; that is how an empty argument is kept.
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

// The index 0–6 of a day name in any letter case; -1 when it is none.
int DayIndex(std::string_view name) {
    // Both sides go through UpperCz, so "út", "ÚT" and "Út" all give 1.
    const std::string upper = UpperCz(Trim(name));
    for (std::size_t i = 0; i < kDayNames.size(); ++i)
        if (upper == UpperCz(kDayNames[i])) return static_cast<int>(i);
    return -1;
}

std::optional<std::uint8_t> ParseDays(std::string_view text) {
    const std::string trimmed = Trim(text);
    // The every-day text is tested whole before anything else; all other texts are items separated
    // by commas.
    if (UpperCz(trimmed) == UpperCz(kEveryDayText)) return kEveryDay;
    std::uint8_t days = 0;
    std::size_t start = 0;
    // Because of `<=`, a text ending in "," leaves a last empty item that DayIndex rejects, so
    // "Po," does not read; an empty text gives one empty item and fails too.
    while (start <= trimmed.size()) {
        std::size_t comma = trimmed.find(',', start);
        if (comma == std::string::npos) comma = trimmed.size();
        const std::string_view item = std::string_view(trimmed).substr(start, comma - start);
        // The first "-" or en dash splits the item, so "Po-Pá" and "Po–Pá" both give Monday (0) to
        // Friday (4), and spaces around the dash are trimmed away by DayIndex.
        const std::size_t dash = item.find_first_of(std::string("-") + kEnDash);
        if (dash == std::string_view::npos) {
            const int day = DayIndex(item);
            if (day < 0) return std::nullopt;
            days |= static_cast<std::uint8_t>(1u << day);
        } else {
            // A range in the order of the week, across Sunday too ("Pá-Po").
            const int first = DayIndex(item.substr(0, dash));
            const int last = DayIndex(item.substr(dash + 1));
            if (first < 0 || last < 0) return std::nullopt;
            // The `% 7` wraps the range: "Pá-Po" sets bits 4, 5, 6 and 0. An equal first and last
            // day ("St-St") sets that one day, not the whole week.
            for (int day = first;; day = (day + 1) % 7) {
                days |= static_cast<std::uint8_t>(1u << day);
                if (day == last) break;
            }
        }
        start = comma + 1;
    }
    if (days == 0) return std::nullopt;
    return days;
}

// A number of one or two decimal digits in [0, max]; -1 otherwise.
int SmallNumber(std::string_view text, int max) {
    // One or two digits: "7" and "07" both read, "007" and "+7" do not.
    if (text.empty() || text.size() > 2) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= max ? value : -1;
}

// The text before the first ":" is "*" or 0–23, the text after it 0–59. "7:5" reads as 07:05,
// while "24:00" and "7:60" fail, and so does "7:25:00", because its minute text "25:00" is too
// long.
bool ParseTime(std::string_view text, PlanRow& row) {
    const std::string trimmed = Trim(text);
    const std::size_t colon = trimmed.find(':');
    if (colon == std::string::npos) return false;
    const std::string_view hour = std::string_view(trimmed).substr(0, colon);
    const int minute = SmallNumber(std::string_view(trimmed).substr(colon + 1), 59);
    if (minute < 0) return false;
    if (hour == "*") {
        row.hour = kEveryHour;
    } else {
        row.hour = SmallNumber(hour, 23);
        if (row.hour < 0) return false;
    }
    row.minute = minute;
    return true;
}

// Meant for 0–99: 5 gives "05", 23 gives "23".
std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// The days as names joined by `separator`, the two shortcuts as themselves.
std::string DaysText(std::uint8_t days, std::string_view workdays, std::string_view separator) {
    // The shortcuts are tested first, so all five workdays are written as the workdays text and
    // never as "Po,Út,St,Čt,Pá".
    if (days == kEveryDay) return std::string(kEveryDayText);
    if (days == kWorkdays) return std::string(workdays);
    std::string text;
    for (int day = 0; day < 7; ++day) {
        if (!(days & (1u << day))) continue;
        if (!text.empty()) text += separator;
        text += kDayNames[day];
    }
    return text;
}

// Looks at the link itself, so a symbolic link whose target is gone still counts as present.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Every text is kept next to its parse, a line that does not read included, so such lines can be
// shown and written back.
void ParseLines(const std::vector<std::string>& texts, std::span<const PlanKind> kinds,
                std::vector<PlanLine>& lines) {
    lines.clear();
    for (const std::string& text : texts) lines.push_back({text, ParsePlanLine(text, kinds)});
}

} // namespace

const PlanKind* FindPlanKind(std::span<const PlanKind> kinds, std::string_view keyword) {
    // Compared in upper case; when two kinds share a keyword, the first one in `kinds` wins.
    const std::string upper = UpperCz(keyword);
    for (const PlanKind& kind : kinds)
        if (UpperCz(kind.keyword) == upper) return &kind;
    return nullptr;
}

std::optional<PlanRow> ParsePlanLine(std::string_view line, std::span<const PlanKind> kinds) {
    const std::vector<std::string_view> fields = Fields(line);
    // Exactly five fields: an argument containing "|" gives six, and then the line does not read.
    if (fields.size() != 5) return std::nullopt;
    PlanRow row;
    const std::string enabled = Trim(fields[0]);
    if (enabled != "0" && enabled != "1") return std::nullopt;
    row.enabled = enabled == "1";
    const auto days = ParseDays(fields[1]);
    if (!days) return std::nullopt;
    row.days = *days;
    if (!ParseTime(fields[2], row)) return std::nullopt;
    // The row takes the kind's own spelling, so a line with "mhd" gives the keyword exactly as
    // `kinds` write it.
    const PlanKind* kind = FindPlanKind(kinds, Trim(fields[3]));
    if (!kind) return std::nullopt;
    row.keyword = kind->keyword;
    // The argument is not trimmed, so its leading and trailing blanks survive a round trip.
    row.argument = std::string(fields[4]);
    for (const char c : row.argument)
        if (c == '\r' || c == '\n') return std::nullopt;
    return row;
}

std::string FormatPlanLine(const PlanRow& row) {
    std::string line = row.enabled ? "1|" : "0|";
    line += PlanDaysText(row.days);
    line += '|';
    line += row.hour == kEveryHour ? std::string("*") : TwoDigits(row.hour);
    line += ':';
    line += TwoDigits(row.minute);
    line += '|';
    line += row.keyword;
    line += '|';
    line += row.argument;
    return line;
}

std::string PlanLineFor(const PlanRow& row, const PlanLine& read, std::span<const PlanKind> kinds) {
    // Both tests are needed. Equal rows say the edit left the row alone, and parsing again against
    // the current `kinds` confirms the old text still reads as that row. "1|po - pá|7:25|mhd|",
    // for example, is written back exactly as it stands.
    if (read.row && *read.row == row && ParsePlanLine(read.text, kinds) == row) return read.text;
    return FormatPlanLine(row);
}

std::string PlanDaysText(std::uint8_t days) {
    return DaysText(days, kWorkdaysText, ",");
}

std::string PlanDaysCaption(std::uint8_t days) {
    // The two shortcuts take the en dash and ", ", unlike PlanDaysText.
    if (days == kEveryDay || days == kWorkdays) return DaysText(days, "Po–Pá"_cz, ", ");
    // Three days and more in a row as a range, so that the caption stays short: "Út–Ne".
    std::string text;
    // Each run of set bits is found from its first day. Tuesday through Sunday becomes "Út–Ne",
    // while a run of two stays as two names. Runs do not wrap over Sunday, so Saturday, Sunday and
    // Monday give "Po, So, Ne".
    for (int day = 0; day < 7;) {
        if (!(days & (1u << day))) {
            ++day;
            continue;
        }
        int last = day;
        while (last + 1 < 7 && (days & (1u << (last + 1)))) ++last;
        if (!text.empty()) text += ", ";
        if (last - day >= 2) {
            text +=
                std::string(kDayNames[day]) + std::string("–"_cz) + std::string(kDayNames[last]);
        } else {
            text += kDayNames[day];
            if (last > day) text += ", " + std::string(kDayNames[last]);
        }
        day = last + 1;
    }
    return text;
}

std::string PlanTimeCaption(const PlanRow& row) {
    // The hour is not padded and the minute is: 7:05, "každou hodinu v :05".
    if (row.hour == kEveryHour) return std::string("každou hodinu v :"_cz) + TwoDigits(row.minute);
    return std::to_string(row.hour) + ":" + TwoDigits(row.minute);
}

std::string PlanKindCaption(std::string_view keyword, std::span<const PlanKind> kinds) {
    const PlanKind* kind = FindPlanKind(kinds, keyword);
    return kind ? kind->title : std::string(keyword);
}

std::optional<TDateTime> NextPlanStart(const PlanRow& row, TDateTime now) {
    if (row.days == 0) return std::nullopt;
    // Whole seconds, so that a time that stands exactly at a start counts as that start.
    const long long nowSeconds = static_cast<long long>(std::floor(now * 86400.0 + 1e-3));
    const long long today = static_cast<long long>(std::floor(now));
    // Nine days, today included, so a row whose only day is today, with its time already past,
    // still finds the same weekday a week later.
    for (long long day = today; day <= today + 8; ++day) {
        // Weekday 1–7 minus one is the bit of PlanRow::days, Monday at bit 0.
        const int weekday = DayOfWeekIso(static_cast<TDateTime>(day)); // 1 Monday … 7 Sunday
        if (!(row.days & (1u << (weekday - 1)))) continue;
        for (int hour = 0; hour < 24; ++hour) {
            if (row.hour != kEveryHour && hour != row.hour) continue;
            const long long start = day * 86400 + hour * 3600 + row.minute * 60;
            if (start > nowSeconds) return static_cast<TDateTime>(start) / 86400.0;
        }
    }
    return std::nullopt;
}

std::string NextPlanStartText(const PlanRow& row, TDateTime now) {
    if (!row.enabled) return std::string("Vypnuto");
    const auto next = NextPlanStart(row, now);
    if (!next) return std::string("Nikdy"); // no day: a row the page never makes
    const TDayMonthYear date = DecodeDayMonthYear(*next);
    // The nudge keeps a start that the division left a hair below its minute from being decoded as
    // the minute before.
    const TimeParts time = DecodeTime(*next + 1e-9);
    return std::string("Příště: "_cz) + CzechDayName(DayOfWeekIso(*next)) + " " +
           std::to_string(date.day) + ". " + std::to_string(date.month) + ". " +
           std::to_string(time.hour) + ":" + TwoDigits(time.minute);
}

int ReadPlan(const fs::path& folder, std::span<const PlanKind> kinds, PlanFile& plan) {
    // As with the other settings files: the copies of a save that was killed go first.
    RemoveLeftoverCopies(folder, {kPlanFileName});
    TIniSeznam items;
    plan.readCode = ReadListFile(folder / kPlanFileName, items);
    // A file refused or too large gives no lines; one cut short by a read error the lines read.
    plan.held.assign(items.begin(), items.end());
    ParseLines(plan.held, kinds, plan.lines);
    return plan.readCode;
}

bool PlanReadWhole(const PlanFile& plan) {
    // A missing file counts as read whole: it is an empty plan that may be created.
    return plan.readCode == 0 || plan.readCode == 1;
}

int SavePlan(const fs::path& folder, std::span<const PlanKind> kinds,
             const std::vector<std::string>& lines, PlanFile& plan, TIniChyba* error) {
    const fs::path file = folder / kPlanFileName;
    // The whole vector is compared, so a different order is a change too.
    const bool changed = lines != plan.held;
    if (!PlanReadWhole(plan)) {
        // After a read that was not whole, the file is never touched: if nothing changed there is
        // no error, and a change is refused with the read's code.
        if (!changed) return 0;
        if (error) *error = {file, plan.readCode, 0};
        return 1;
    }
    // An unchanged plan stays as the file holds it; one that has gone meanwhile comes back.
    if (!changed && (Exists(file) || lines.empty())) return 0;
    TIniSeznam items(lines.begin(), lines.end());
    // A failed write leaves `plan` as it was and puts the write's code in the error's third field.
    if (const int written = WriteListFile(file, items); written != 0) {
        if (error) *error = {file, 0, written};
        return 1;
    }
    // After a write the file counts as read whole with these lines, so the next SavePlan compares
    // against them.
    plan.readCode = 0;
    plan.held = lines;
    ParseLines(plan.held, kinds, plan.lines);
    return 0;
}
