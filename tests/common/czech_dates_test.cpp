/*
 * Tests Czech month and day names, with their inflected and capitalised forms, and conversions
 * between database text, Czech "d.m.yyyy" text and TDateTime values. It also covers calendar and
 * time-of-day arithmetic and daylight saving detection under a pinned program clock. Bad input
 * consistently comes back as an empty text or 0, never as an error. The daylight saving test sets
 * TZ itself and restores it afterwards, so it does not depend on the machine's zone.
 */
#include "common/cp1250.h"
#include "common/czech_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Pins the program clock for one scope; the destructor returns to the real clock even when an
// expectation inside the scope fails.
class ClockGuard {
public:
    explicit ClockGuard(TDateTime at) { SetClock(at); }
    ~ClockGuard() { SetClock(std::nullopt); }
};

TEST(CzechDates, MonthAndDayNames) {
    EXPECT_EQ(CzechMonthName(9), "září"_cz);
    // The second argument selects the inflected form; for September both forms coincide, so March
    // shows the difference.
    EXPECT_EQ(CzechMonthName(9, true), "září"_cz);
    EXPECT_EQ(CzechMonthName(3, true), "března"_cz);
    EXPECT_EQ(CzechMonthName(12, false, ncCapital), "Prosinec");
    EXPECT_EQ(CzechMonthName(6, true, ncUpper), "ČERVNA"_cz);
    // Months outside 1..12 and days outside 1..7 give an empty text.
    EXPECT_EQ(CzechMonthName(0), "");
    EXPECT_EQ(CzechMonthName(13, true), "");
    EXPECT_EQ(CzechDayName(1), "pondělí"_cz);
    EXPECT_EQ(CzechDayName(4, ncCapital), "Čtvrtek"_cz);
    EXPECT_EQ(CzechDayName(2, ncUpper), "ÚTERÝ"_cz);
    EXPECT_EQ(CzechDayName(7), "neděle"_cz);
    EXPECT_EQ(CzechDayName(8), "");
}

TEST(CzechDates, DatabaseAndCzechDates) {
    EXPECT_EQ(SqlDateToCzech("2026-03-07 10:00:00"), "7.3.2026");
    EXPECT_EQ(SqlDateToCzech("2026-12-10"), "10.12.2026");
    // Only the zero-padded ten-character date is accepted, so a single-digit day gives an empty
    // text.
    EXPECT_EQ(SqlDateToCzech("2026-03-7"), ""); // 9 characters
    EXPECT_EQ(SqlDateToDate("2026-03-07 10:00:00"), EncodeDate(2026, 3, 7));
    // The all-zero date the database uses for "no date" maps to 0, both with and without a time.
    EXPECT_EQ(SqlDateToDate("0000-00-00"), 0);
    EXPECT_EQ(SqlDateToDate("0000-00-00 00:00:00"), 0);
    // A day the month does not have is rejected rather than rolled over into March.
    EXPECT_EQ(SqlDateToDate("2026-02-30"), 0);
    EXPECT_EQ(SqlDateToDate("nonsense!!"), 0);
    EXPECT_EQ(CzechDateToSql("7.3.2026"), "2026-03-07");
    EXPECT_EQ(CzechDateToSql("17.11.1989"), "1989-11-17");
    EXPECT_EQ(CzechDateToSql("7.3."), "");
    EXPECT_EQ(CzechDateToSql("7.x.2026"), "");
    // Any fraction of a day (here 18:00) is dropped from the database text.
    EXPECT_EQ(DateToSqlText(EncodeDate(2026, 3, 7) + 0.75), "2026-03-07");
    EXPECT_EQ(DateText(EncodeDate(2026, 3, 7)), "7.3.2026");
    // NaN and dates far out of range both give an empty text.
    EXPECT_EQ(DateText(NAN), "");
    EXPECT_EQ(DateToSqlText(-1e9), "");
}

TEST(CzechDates, CalendarArithmetic) {
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(4, 2026), 30);
    EXPECT_EQ(DaysInMonth(12, 2026), 31);
    EXPECT_EQ(DaysInMonth(13, 2026), 0);
    const TDateTime day = EncodeDate(2026, 3, 7);
    // Calendar days are counted: the two times are only 0.2 days apart, yet they fall on
    // neighbouring dates, so the result is 1.
    EXPECT_EQ(DaysBetween(day + 0.1, day - 1 + 0.9), 1); // calendar days, not 24-hour spans
    EXPECT_EQ(DaysBetween(day - 2, day), -2);
    // 1e300 cannot be a date and is treated as day 0, so the result is 0 minus the serial of 7
    // March.
    EXPECT_EQ(DaysBetween(1e300, day), -static_cast<int>(day)); // nonsense counts as day 0
    // March 7 plus 24 days is March 31, and plus one more is April 1; the half day is dropped, so
    // the result is midnight.
    EXPECT_EQ(AddDays(day + 0.5, 25), EncodeDate(2026, 4, 1));
    const TDayMonthYear d = DecodeDayMonthYear(day + 0.5);
    EXPECT_EQ(d.day, 7);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.year, 2026);
    const TDayMonthYear bad = DecodeDayMonthYear(INFINITY);
    EXPECT_EQ(bad.day + bad.month + bad.year, 0);
}

TEST(CzechDates, TimesOfDay) {
    const TDateTime t = EncodeTime(9, 5, 3);
    EXPECT_EQ(TimeText8(t), "09:05:03");
    EXPECT_EQ(TimeText8(EncodeTime(23, 59, 59)), "23:59:59");
    EXPECT_EQ(TimeTextHM(t), "09:05");
    EXPECT_EQ(SecondsOfDay(t), 9 * 3600 + 5 * 60 + 3);
    // 9*3600 + 5*60 + 3 = 32703; the date part is ignored.
    EXPECT_EQ(SecondsOfDay(EncodeDate(2026, 1, 1) + t), 32703);
    EXPECT_EQ(SecondsToTimeText(32703), "09:05:03");
    EXPECT_EQ(SecondsToTimeText(0), "00:00:00");
    EXPECT_EQ(SecondsToTimeText(-5), "00:00:00");
    EXPECT_EQ(TimeText8(NAN), "00:00:00");
    EXPECT_EQ(SecondsOfDay(-1e300), 0);
    EXPECT_EQ(TimeTextToTime("9:05:03"), t);
    EXPECT_EQ(TimeTextToTime("09:05"), EncodeTime(9, 5, 0));
    // Midnight also gives 0, so a valid "00:00:00" cannot be told apart from a rejected text.
    for (const char* zero : {"00:00:00", "24:00:00", "", "25:00:00", "ab:cd"})
        EXPECT_EQ(TimeTextToTime(zero), 0) << zero;
    // Time of day wraps around midnight in both directions: 23:59:30 plus 60 s is 00:00:30, and
    // 00:00:10 minus 20 s is 23:59:50.
    EXPECT_EQ(TimeText8(AddSecondsToTimeOfDay(EncodeTime(23, 59, 30), 60)), "00:00:30");
    EXPECT_EQ(TimeText8(AddSecondsToTimeOfDay(EncodeTime(11, 0, 0), 43200)), "23:00:00");
    EXPECT_EQ(TimeText8(AddSecondsToTimeOfDay(EncodeTime(0, 0, 10), -20)), "23:59:50");
    // AddSeconds keeps the date: 1.5 days of seconds lands at noon of the next day.
    EXPECT_NEAR(AddSeconds(EncodeDate(2026, 3, 7), 86400 * 1.5), EncodeDate(2026, 3, 8) + 0.5,
                1e-9);
}

TEST(CzechDates, DaylightSavingTimeFollowsTheProgramClock) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    // A POSIX TZ rule: one hour east of UTC, with summer time from the last Sunday of March to the
    // last Sunday of October at 03:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1); // Central European rules, no zone files needed
    tzset();
    {
        ClockGuard summer(EncodeDate(2026, 7, 1) + 0.5);
        EXPECT_TRUE(IsDaylightSavingTime());
    }
    {
        ClockGuard winter(EncodeDate(2026, 1, 15) + 0.5);
        EXPECT_FALSE(IsDaylightSavingTime());
    }
    // TZ and tzset are restored so that later tests see the original zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
