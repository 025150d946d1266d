// The plan's rows as Plan.dat holds them, their next starts, and the file's read and save.

#include "common/cp1250.h"
#include "plan/plan.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The kinds of a small table: the menu, three keywords, the free text.
const std::vector<PlanKind> kKinds = {{"", "nabídka druhů", false},
                                      {"HODINY", "HODINY", false},
                                      {"MHD", "MHD", false},
                                      {"TELEVIZE", "TELEVIZE", false},
                                      {"TEXT", "TEXT", true}};

std::string Cz(const char* utf8) {
    return Utf8ToCp1250(utf8);
}

TEST(PlanLine, ReadsTheRowsAndWritesThemInTheirOwnSpelling) {
    // The line as written (UTF-8 here), and the line of the row read from it.
    const struct {
        const char* line;
        const char* written;
    } cases[] = {
        {"1|Po-Pá|07:25|MHD|", "1|Po-Pá|07:25|MHD|"},
        {"1|Každý den|*:00|HODINY|", "1|Každý den|*:00|HODINY|"},
        {"0|Po,St,Pá|19:55|TELEVIZE|2", "0|Po,St,Pá|19:55|TELEVIZE|2"},
        {"1|So,Ne|9:05|TEXT|Dobrý den", "1|So,Ne|09:05|TEXT|Dobrý den"},
        // Other spellings of the same: letter case, a dash, blanks around the fields.
        {"1|po–pá|7:25|mhd|", "1|Po-Pá|07:25|MHD|"},
        {"1| každý DEN |*:5| hodiny |", "1|Každý den|*:05|HODINY|"},
        {"1|Po,Út,St,Čt,Pá|07:25||", "1|Po-Pá|07:25||"},
        {"1|Pá-Po|07:00|HODINY|", "1|Po,Pá,So,Ne|07:00|HODINY|"},
        {"1|Po-St,Ne|07:00|HODINY|", "1|Po,Út,St,Ne|07:00|HODINY|"},
        // The argument as it stands, blanks and diacritics included.
        {"1|Ne|00:00|TEXT|  Žluťoučký kůň úpěl  ", "1|Ne|00:00|TEXT|  Žluťoučký kůň úpěl  "},
    };
    for (const auto& c : cases) {
        const auto row = ParsePlanLine(Cz(c.line), kKinds);
        ASSERT_TRUE(row) << c.line;
        EXPECT_EQ(FormatPlanLine(*row), Cz(c.written)) << c.line;
        EXPECT_EQ(ParsePlanLine(FormatPlanLine(*row), kKinds), row) << c.line;
    }
    const auto row = ParsePlanLine(Cz("1|Každý den|*:00|HODINY|"), kKinds);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->days, kEveryDay);
    EXPECT_EQ(row->hour, kEveryHour);
}

TEST(PlanLine, LinesThatDoNotReadAreNoRows) {
    for (const char* line : {
             "", "xyz",
             "2|Po-Pá|07:25|MHD|",     // no flag
             "1|Pondělí|07:25|MHD|",   // no day name
             "1||07:25|MHD|",          // no day
             "1|Po,,St|07:25|MHD|",    // an empty day
             "1|Po-Pá|24:00|MHD|",     // no hour
             "1|Po-Pá|07:60|MHD|",     // no minute
             "1|Po-Pá|7.25|MHD|",      // no time
             "1|Po-Pá|:05|MHD|",       // no hour
             "1|Po-Pá|**:05|MHD|",     // no hour
             "1|Po-Pá|07:125|MHD|",    // three digits
             "1|Po-Pá|07:25|POCASI|",  // a keyword the table lacks
             "1|Po-Pá|07:25|MHD",      // a field missing
             "1|Po-Pá|07:25|TEXT|a|b", // a "|" in the argument
         })
        EXPECT_FALSE(ParsePlanLine(Cz(line), kKinds)) << line;
}

TEST(PlanLine, DayCaptionsStayShort) {
    const struct {
        std::uint8_t days;
        const char* caption;
    } cases[] = {
        {kWorkdays, "Po–Pá"}, {kEveryDay, "Každý den"}, {0x15, "Po, St, Pá"}, {0x60, "So, Ne"},
        {0x7E, "Út–Ne"},      {0x17, "Po–St, Pá"},      {0x43, "Po, Út, Ne"}, {0x40, "Ne"}};
    for (const auto& c : cases)
        EXPECT_EQ(Cp1250ToUtf8(PlanDaysCaption(c.days)), c.caption) << int(c.days);
}

TEST(PlanLine, AnUnchangedRowKeepsItsLine) {
    const std::string spelled = Cz("1|po-pá|7:25|mhd|");
    const PlanLine read{spelled, ParsePlanLine(spelled, kKinds)};
    ASSERT_TRUE(read.row);
    EXPECT_EQ(PlanLineFor(*read.row, read, kKinds), spelled);
    PlanRow changed = *read.row;
    changed.minute = 30;
    EXPECT_EQ(PlanLineFor(changed, read, kKinds), Cz("1|Po-Pá|07:30|MHD|"));
}

TEST(PlanNextStart, TheFirstStartAfterNow) {
    // Sunday 13 December 2026, 8:37:30.
    const TDateTime now = EncodeDate(2026, 12, 13) + EncodeTime(8, 37, 30);
    const struct {
        const char* line;
        const char* next;
    } cases[] = {
        {"1|Po-Pá|07:25|MHD|", "Příště: pondělí 14. 12. 7:25"},
        {"1|Každý den|*:00|HODINY|", "Příště: neděle 13. 12. 9:00"},
        {"1|Každý den|08:37|HODINY|", "Příště: pondělí 14. 12. 8:37"}, // a start just gone
        {"1|Ne|08:38|HODINY|", "Příště: neděle 13. 12. 8:38"},
        {"1|Ne|08:00|HODINY|", "Příště: neděle 20. 12. 8:00"}, // a week on
        {"1|So|*:59|HODINY|", "Příště: sobota 19. 12. 0:59"},
        {"0|Po-Pá|07:25|MHD|", "Vypnuto"},
    };
    for (const auto& c : cases) {
        const auto row = ParsePlanLine(Cz(c.line), kKinds);
        ASSERT_TRUE(row) << c.line;
        EXPECT_EQ(Cp1250ToUtf8(NextPlanStartText(*row, now)), c.next) << c.line;
    }
    // A clock standing exactly at a start: that start is now, the next one comes after it.
    const auto hourly = ParsePlanLine("1|Po|*:00|HODINY|", kKinds);
    EXPECT_EQ(
        Cp1250ToUtf8(NextPlanStartText(*hourly, EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0))),
        "Příště: pondělí 14. 12. 11:00");
    // Across the year's end.
    EXPECT_EQ(Cp1250ToUtf8(NextPlanStartText(*ParsePlanLine(Cz("1|Každý den|*:00|HODINY|"), kKinds),
                                             EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 0))),
              "Příště: pátek 1. 1. 0:00");
}

// The plan file's lines in the order written.
std::vector<std::string> Lines(std::initializer_list<const char*> utf8) {
    std::vector<std::string> lines;
    for (const char* line : utf8) lines.push_back(Cz(line));
    return lines;
}

ino_t Inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(PlanFile, KeepsAnUnreadableLineAndWritesWindows1250WithCrLf) {
    TempDir dir;
    // Saved as UTF-8 by an editor, LF line ends, an empty line and one that does not read.
    dir.write(kPlanFileName, "1|Po-Pá|07:25|MHD|\n\nnesmysl|ž\n0|So,Ne|09:00|TEXT|Dobrý den\n");
    PlanFile plan;
    ASSERT_EQ(ReadPlan(dir.path(), kKinds, plan), 0);
    ASSERT_EQ(plan.lines.size(), 3u);
    EXPECT_TRUE(plan.lines[0].row);
    EXPECT_FALSE(plan.lines[1].row);
    EXPECT_EQ(plan.lines[1].text, Cz("nesmysl|ž"));
    EXPECT_EQ(plan.lines[2].row->argument, Cz("Dobrý den"));

    // Unchanged: the file stays as it is, not even replaced.
    const ino_t before = Inode(dir / kPlanFileName);
    std::vector<std::string> same;
    for (const PlanLine& line : plan.lines) same.push_back(line.text);
    ASSERT_EQ(SavePlan(dir.path(), kKinds, same, plan), 0);
    EXPECT_EQ(Inode(dir / kPlanFileName), before);

    // Changed: Windows-1250, CR LF, the unreadable line where it was.
    const auto lines = Lines({"1|Po-Pá|07:25|MHD|", "nesmysl|ž", "1|Každý den|*:05|TEXT|Kůň"});
    ASSERT_EQ(SavePlan(dir.path(), kKinds, lines, plan), 0);
    EXPECT_EQ(ReadBytes(dir / kPlanFileName),
              Cz("1|Po-Pá|07:25|MHD|\r\nnesmysl|ž\r\n1|Každý den|*:05|TEXT|Kůň\r\n"));
    EXPECT_EQ(plan.held, lines);
    ASSERT_EQ(plan.lines.size(), 3u);
    EXPECT_EQ(plan.lines[2].row->hour, kEveryHour);

    // A missing file is an empty plan, and an empty plan makes no file.
    TempDir empty;
    PlanFile none;
    EXPECT_EQ(ReadPlan(empty.path(), kKinds, none), 1);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(SavePlan(empty.path(), kKinds, {}, none), 0);
    EXPECT_FALSE(fs::exists(empty / kPlanFileName));
}

TEST(PlanFile, AFileThatCannotBeReadWholeIsNeverWritten) {
    TempDir dir;
    // Larger than a settings file may be: read as nothing, and never replaced by that nothing.
    const std::string big(5 * 1024 * 1024, 'x');
    dir.write(kPlanFileName, big);
    PlanFile plan;
    EXPECT_EQ(ReadPlan(dir.path(), kKinds, plan), 4);
    EXPECT_FALSE(PlanReadWhole(plan));
    EXPECT_TRUE(plan.lines.empty());
    TIniChyba error;
    EXPECT_EQ(SavePlan(dir.path(), kKinds, Lines({"1|Po-Pá|07:25|MHD|"}), plan, &error), 1);
    EXPECT_EQ(error.Cteni, 4);
    EXPECT_EQ(error.Soubor, dir / kPlanFileName);
    EXPECT_EQ(fs::file_size(dir / kPlanFileName), big.size());
    // Nothing changed, nothing to say.
    EXPECT_EQ(SavePlan(dir.path(), kKinds, {}, plan), 0);

    // A FIFO in its place neither blocks the read nor is written.
    TempDir fifo;
    ASSERT_EQ(::mkfifo((fifo / kPlanFileName).c_str(), 0600), 0);
    PlanFile refused;
    EXPECT_EQ(ReadPlan(fifo.path(), kKinds, refused), 2);
    EXPECT_EQ(SavePlan(fifo.path(), kKinds, Lines({"1|Po-Pá|07:25|MHD|"}), refused, &error), 1);
    EXPECT_EQ(error.Cteni, 2);
    EXPECT_TRUE(fs::is_fifo(fifo / kPlanFileName));
}

} // namespace
