/*
 * Tests the TDateTime calendar, which counts whole days from 30 December 1899 and keeps the time
 * of day as the fraction. The tests cover ISO weekdays, the Czech short date and long time texts,
 * and parsing them back. They also check fixing the program clock, either directly or from a date
 * and time given in the environment. Invalid dates encode as 0, and parse functions return an
 * empty result instead.
 */
#include "common/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DateTime, EncodesAndDecodesTheCalendar) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2026, 12, 12), 46368);
    EXPECT_EQ(EncodeDate(2026, 2, 29), 0); // not a leap year
    // The last millisecond of a leap day must decode back to the same day and not round over into
    // March.
    const TDateTime t = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999);
    const DateParts d = DecodeDate(t);
    const TimeParts h = DecodeTime(t);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(h.hour, 23);
    EXPECT_EQ(h.minute, 59);
    EXPECT_EQ(h.second, 59);
    EXPECT_EQ(h.millisecond, 999);
}

TEST(DateTime, WeekdaysAreIso) {
    EXPECT_EQ(DayOfWeekIso(EncodeDate(2026, 12, 12)), 6); // Saturday
    EXPECT_EQ(DayOfWeekIso(EncodeDate(2026, 12, 14)), 1); // Monday
    // A time late on Sunday still counts as that day, ISO 7.
    EXPECT_EQ(DayOfWeekIso(EncodeDate(2026, 12, 13) + 0.99), 7);
}

TEST(DateTime, CzechFormats) {
    const TDateTime t = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3);
    EXPECT_EQ(FormatShortDate(t), "7.3.2026");
    // The hour has no leading zero, while minutes and seconds are padded.
    EXPECT_EQ(FormatLongTime(t), "9:05:03");
    EXPECT_EQ(ParseShortDate("7.3.2026"), EncodeDate(2026, 3, 7));
    // Leading zeros and spaces after the dots are accepted.
    EXPECT_EQ(ParseShortDate("07. 03. 2026"), EncodeDate(2026, 3, 7));
    EXPECT_FALSE(ParseShortDate("31.2.2026"));
    EXPECT_FALSE(ParseShortDate("x.3.2026"));
    EXPECT_EQ(ParseTime("9:05"), EncodeTime(9, 5, 0));
    EXPECT_EQ(ParseTime("23:59:59"), EncodeTime(23, 59, 59));
    EXPECT_FALSE(ParseTime("24:00:00"));
    EXPECT_FALSE(ParseTime("9"));
    // Times need two or three parts; a single number or four parts are rejected.
    EXPECT_FALSE(ParseTime("1:2:3:4"));
    // A sign is no part of a time or a date.
    EXPECT_FALSE(ParseTime("-1:00"));
    EXPECT_FALSE(ParseTime("21:-5"));
    EXPECT_FALSE(ParseShortDate("-7.3.2026"));
}

TEST(DateTime, ClockCanBeFixed) {
    const TDateTime fixed = EncodeDate(2026, 1, 5) + EncodeTime(14, 5, 0);
    // While the clock is fixed, Now returns it exactly and Today drops the time.
    SetClock(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Today(), EncodeDate(2026, 1, 5));
    // Without a fixed value the system clock is back; the check only assumes the real date is past
    // the start of 2026.
    SetClock(std::nullopt);
    EXPECT_GT(Now(), EncodeDate(2026, 1, 1));
}

TEST(DateTime, FixedTimeText) {
    // A date with a time separated by a space or a "T" is accepted, and so is a time alone.
    const auto full = ParseFixedTime("2026-03-01 21:30");
    ASSERT_TRUE(full);
    EXPECT_EQ(FormatShortDate(*full), "1.3.2026");
    EXPECT_EQ(FormatLongTime(*full), "21:30:00");
    const auto withT = ParseFixedTime("2026-03-01T00:10:05");
    ASSERT_TRUE(withT);
    EXPECT_EQ(FormatLongTime(*withT), "0:10:05");
    const auto timeOnly = ParseFixedTime("14:05");
    ASSERT_TRUE(timeOnly);
    EXPECT_EQ(FormatLongTime(*timeOnly), "14:05:00");
    EXPECT_FALSE(ParseFixedTime("2026-02-30 10:00"));
    EXPECT_FALSE(ParseFixedTime("zitra"));
    EXPECT_FALSE(ParseFixedTime("25:00"));
}

TEST(DateTime, ClockFixedFromTheEnvironment) {
    // FixClockFromEnvironment reads this variable in the same format as ParseFixedTime.
    setenv("HLASOVNIK_FIXED_TIME", "2026-12-12 05:40", 1);
    FixClockFromEnvironment();
    EXPECT_EQ(FormatShortDate(Now()) + " " + FormatLongTime(Now()), "12.12.2026 5:40:00");
    // A text that is no time leaves the clock as it was.
    const TDateTime before = EncodeDate(2026, 1, 5) + EncodeTime(14, 5, 0);
    SetClock(before);
    setenv("HLASOVNIK_FIXED_TIME", "brzy", 1);
    // An unparsable value leaves the earlier fixed clock in place instead of clearing it.
    FixClockFromEnvironment();
    EXPECT_EQ(Now(), before);
    // Both the variable and the clock are reset, so later tests run on the real clock.
    unsetenv("HLASOVNIK_FIXED_TIME");
    SetClock(std::nullopt);
}
