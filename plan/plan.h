#pragma once
// The plan of starts: the kinds the program starts by itself at the times the user set, kept in
// the list file "Plan.dat" in the program folder, one row a line (Windows-1250, CR LF):
//
//     zapnuto|dny|čas|klíčové slovo|argument
//     1|Po-Pá|07:25|MHD|
//     1|Každý den|*:00|HODINY|
//     0|Po,St,Pá|19:55|TELEVIZE|2
//
// zapnuto "1" or "0"; dny "Po-Pá", "Každý den" or day names joined by commas; čas "HH:MM", or
// "*:MM" for every hour at that minute; the keyword of a kind ("" for the kind menu, "TEXT" for a
// free text) and its argument (blanks and diacritics allowed, never a "|"). A line that does not
// read is kept as it stands and written back unchanged.

#include "common/datetime.h"
#include "settings/ini.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPlanFileName = "Plan.dat";
// The program the plan starts, in the program folder.
inline constexpr const char* kPlanProgramName = "hlasovnik";
// The keyword of a free text in the plan (a free text starts without a keyword of its own).
inline constexpr std::string_view kPlanTextKeyword = "TEXT";

// A kind the plan can start, as the kinds' table gives it (texts Windows-1250).
struct PlanKind {
    std::string keyword;   // as Plan.dat names it: "MHD", "TEXT", "" for the kind menu
    std::string title;     // its caption in the plan's list of kinds
    bool freeText = false; // started with its argument alone as the first parameter
};

// Days of the week as bits: bit 0 Monday … bit 6 Sunday.
inline constexpr std::uint8_t kWorkdays = 0x1F;
inline constexpr std::uint8_t kEveryDay = 0x7F;
// The hour of a row that starts every hour.
inline constexpr int kEveryHour = -1;

struct PlanRow {
    bool enabled = true;
    std::uint8_t days = kWorkdays; // never 0
    int hour = 7;                  // 0–23, or kEveryHour
    int minute = 0;                // 0–59
    std::string keyword;           // one of the kinds' keywords (Windows-1250)
    std::string argument;          // no "|", no line break (Windows-1250)

    bool operator==(const PlanRow&) const = default;
};

// One line of the file: a row, or a line that does not read (kept as `text`).
struct PlanLine {
    std::string text; // the line as the file holds it (Windows-1250)
    std::optional<PlanRow> row;
};

// The row of a line; nothing when it does not read as one (a field missing or too many, a day,
// time or flag that is none, a keyword `kinds` do not know). Day names and keywords are taken in
// any letter case, "Po–Pá" with a dash too.
std::optional<PlanRow> ParsePlanLine(std::string_view line, std::span<const PlanKind> kinds);
// The line of a row: "1|Po-Pá|07:25|MHD|".
std::string FormatPlanLine(const PlanRow& row);
// The line to write for `row` that was read from `line`: the line as it stands while it still
// reads as the same row (another spelling of the same days stays), otherwise the row's own line.
std::string PlanLineFor(const PlanRow& row, const PlanLine& read, std::span<const PlanKind> kinds);

// The days as Plan.dat writes them: "Po-Pá", "Každý den", "Po,St,Pá".
std::string PlanDaysText(std::uint8_t days);
// The days as the page shows them: "Po–Pá", "Každý den", "Po, St, Pá", three days and more in a
// row as a range ("Út–Ne", "Po–St, Pá").
std::string PlanDaysCaption(std::uint8_t days);
// The time as the page shows it: "7:25", "každou hodinu v :05".
std::string PlanTimeCaption(const PlanRow& row);
// The kind's caption for a keyword: its title, or the keyword when `kinds` lack it.
std::string PlanKindCaption(std::string_view keyword, std::span<const PlanKind> kinds);
// The kind of a keyword (any letter case); none when `kinds` lack it.
const PlanKind* FindPlanKind(std::span<const PlanKind> kinds, std::string_view keyword);

// The first start of the row strictly after `now` (whole minutes), within the coming week.
std::optional<TDateTime> NextPlanStart(const PlanRow& row, TDateTime now);
// "Příště: pondělí 14. 12. 7:25" for the row's next start after `now`; "Vypnuto" for a row
// switched off.
std::string NextPlanStartText(const PlanRow& row, TDateTime now);

// The plan as its file held it at the last read or save.
struct PlanFile {
    std::vector<PlanLine> lines;
    // The read's code (TFileBytes): 0 read, 1 missing (an empty plan), 2 refused, 3 read error
    // (the lines read up to it), 4 larger than the limit (an empty plan).
    int readCode = 1;
    std::vector<std::string> held; // the file's lines, to write only a change
};

// Reads <folder>/Plan.dat into `plan` (a file saved as UTF-8 is understood too; empty lines
// vanish), after removing the temporary copies a killed save left. Returns plan.readCode.
int ReadPlan(const std::filesystem::path& folder, std::span<const PlanKind> kinds, PlanFile& plan);
// Whether the file was read whole (or is missing): only then is it ever written.
bool PlanReadWhole(const PlanFile& plan);
// Writes `lines` into <folder>/Plan.dat when they differ from what the file held (or the file has
// gone), replacing it whole or not at all; a file that could not be read whole is never
// written. Returns 0 (written, or nothing to write), otherwise the file's error (the read's code
// or the errno of the write) in `error`, and 1. On success `plan` holds the new lines.
int SavePlan(const std::filesystem::path& folder, std::span<const PlanKind> kinds,
             const std::vector<std::string>& lines, PlanFile& plan, TIniChyba* error = nullptr);
