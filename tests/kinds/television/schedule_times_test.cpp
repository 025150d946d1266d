// What every reader does last: programmes already over are dropped, lengths are worked out from
// the next start, also across midnight.

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "kinds/television/schedule_times.h"
#include "tests/kinds/television/tv_fixtures.h"

namespace {

std::vector<std::string> Starts(const std::vector<TTPorad_Separ>& programmes) {
    std::vector<std::string> starts;
    for (const TTPorad_Separ& p : programmes) starts.push_back(p.Zacatek);
    return starts;
}

std::vector<int> Lengths(const std::vector<TTPorad_Separ>& programmes) {
    std::vector<int> lengths;
    for (const TTPorad_Separ& p : programmes) lengths.push_back(p.Delka);
    return lengths;
}

class ScheduleTimes : public ::testing::Test {
protected:
    void TearDown() override { SetClock(std::nullopt); }
};

TEST_F(ScheduleTimes, DropsWhatIsOverAndKeepsTheRunningProgramme) {
    struct Case {
        const char* name;
        int hour, minute;
        std::vector<std::string> starts;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"running one kept", 21, 30, {"20:00", "21:00", "22:00"}, {"21:00", "22:00"}},
        {"start equal to now is not later", 21, 0, {"20:00", "21:00", "22:00"}, {"21:00", "22:00"}},
        {"nothing started yet", 5, 0, {"06:00", "07:00"}, {"06:00", "07:00"}},
        {"nothing later: the last two", 21, 30, {"20:00", "21:00"}, {"20:00", "21:00"}},
        {"nothing later, one programme", 21, 30, {"20:00"}, {"20:00"}},
        {"empty list", 21, 30, {}, {}},
        // Past midnight the list goes on the next day: the film running since 23:30 stays at
        // 23:50, and the programmes after midnight follow it.
        {"list passing midnight",
         23,
         50,
         {"22:00", "23:30", "00:15", "01:05"},
         {"23:30", "00:15", "01:05"}},
        {"evening before the midnight",
         22,
         30,
         {"22:00", "23:30", "00:15", "01:05"},
         {"22:00", "23:30", "00:15", "01:05"}},
        // A start that cannot be read is no midnight: the day goes on behind it, and it is never
        // the running programme.
        {"unreadable start at noon",
         21,
         10,
         {"09:30", "12:00", "", "12:15", "21:00", "22:30"},
         {"21:00", "22:30"}},
        {"unreadable start just before the next",
         21,
         10,
         {"09:30", "20:00", "", "21:30"},
         {"20:00", "", "21:30"}},
        {"unreadable start in front of the first to come", 5, 0, {"", "06:00"}, {"", "06:00"}},
        {"midnight passed behind an unreadable start",
         23,
         50,
         {"22:00", "23:30", "x", "00:15"},
         {"23:30", "x", "00:15"}},
        {"nothing later, unreadable at the end",
         21,
         30,
         {"20:00", "21:00", ""},
         {"20:00", "21:00", ""}},
        {"nothing readable: the last two", 21, 30, {"", "a", "b"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClockAt(c.hour, c.minute);
        std::vector<TTPorad_Separ> programmes = Programmes(c.starts);
        DropPastProgrammes(programmes);
        EXPECT_EQ(Starts(programmes), c.kept);
    }
}

TEST_F(ScheduleTimes, LengthsRunToTheNextStartAlsoAcrossMidnight) {
    struct Case {
        const char* name;
        std::vector<std::string> starts;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"same evening", {"20:00", "20:35", "21:25"}, {35, 50, 0}},
        {"across midnight", {"23:30", "00:15"}, {45, 0}},
        {"midnight itself", {"23:10", "00:00", "0:30"}, {50, 30, 0}},
        // Two programmes at the same minute: the first has no time, not a whole day.
        {"same start", {"21:00", "21:00", "22:00"}, {0, 60, 0}},
        // A start that is not a time counts as midnight.
        {"unreadable start", {"22:00", "zítra"}, {120, 0}},
        {"one programme", {"21:00"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TTPorad_Separ> programmes = Programmes(c.starts);
        for (TTPorad_Separ& p : programmes) p.Delka = -7;
        ComputeDurations(programmes);
        EXPECT_EQ(Lengths(programmes), c.lengths);
    }
}

TEST_F(ScheduleTimes, MinutesRoundHalvesToEven) {
    struct Case {
        int from, to, minutes;
    };
    const Case cases[] = {
        {0, 29, 0},  {0, 30, 0},    {0, 31, 1},       {0, 90, 2},
        {0, 150, 2}, {3600, 0, 60}, {0, 86399, 1440},
    };
    for (const Case& c : cases) EXPECT_EQ(MinutesBetween(c.from, c.to), c.minutes) << c.to;
}

TEST_F(ScheduleTimes, FinishSetsChannelAndCount) {
    SetClockAt(21, 30);
    std::vector<TTPorad_Separ> programmes = Programmes({"20:00", "21:00", "22:00"});
    int count = -1;
    FinishSchedule("Spektrum", programmes, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Lengths(programmes), (std::vector<int>{60, 0}));
    for (const TTPorad_Separ& p : programmes) EXPECT_EQ(p.Stanice, "Spektrum");
}

} // namespace
