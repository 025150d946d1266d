// The clock's hands: where they end, and that the drawn face carries them there.

#include <gtest/gtest.h>

#include <cmath>

#include "kinds/clock/clock_hands.h"
#include "tests/support/window/form_fixture.h"

namespace {

TEST(ClockHands, Angles) {
    struct Case {
        int hours, minutes;
        HandEnd minute, hour;
    };
    const Case cases[] = {
        // Minute 0 straight up (R 130), the hour hand (R 80) at 3 to the right.
        {3, 0, {0, -130}, {80, 0}},
        {12, 0, {0, -130}, {0, -80}},
        {0, 0, {0, -130}, {0, -80}},
        // Minute 15 to the right; 14:05 puts the hour hand just past 2.
        {9, 15, {130, 0}, {-79, -10}},
        {14, 5, {65, -113}, {71, -37}},
        // 21:30: halfway between 9 and 10 (15° above the left horizontal).
        {21, 30, {0, 130}, {-77, -21}},
        // 00:10: almost straight up.
        {0, 10, {113, -65}, {7, -80}},
    };
    for (const Case& c : cases) {
        const auto hands = ClockHands(c.hours, c.minutes, 400);
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes));
        EXPECT_EQ(hands[0].dx, c.minute.dx);
        EXPECT_EQ(hands[0].dy, c.minute.dy);
        EXPECT_EQ(hands[1].dx, c.hour.dx);
        EXPECT_EQ(hands[1].dy, c.hour.dy);
    }
}

TEST(ClockHands, EveryMinuteOfTheDayEndsWhereTheAnglesPoint) {
    // The hands' directions come from a table; the ends must be those of the angles themselves.
    auto end = [](double angle, double length) {
        return HandEnd{-static_cast<int>(std::nearbyint(length * std::cos(angle))),
                       -static_cast<int>(std::nearbyint(length * std::sin(angle)))};
    };
    constexpr double pi = 3.14159265358979323846;
    for (const int width : {400, 333}) {
        const double half = width / 2.0;
        const double minuteLength = std::nearbyint(half * 0.65);
        const double hourLength = std::nearbyint(half * 0.4);
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m) {
                double e = h + m / 60.0;
                if (e > 12) e -= 12;
                const HandEnd minute = end((m + 15) * pi / 30, minuteLength);
                const HandEnd hour = end((e + 3) * pi / 6, hourLength);
                const auto hands = ClockHands(h, m, width);
                ASSERT_TRUE(hands[0].dx == minute.dx && hands[0].dy == minute.dy &&
                            hands[1].dx == hour.dx && hands[1].dy == hour.dy)
                    << width << " " << h << ":" << m;
            }
    }
}

// True when the pixel lies on a dark hand.
bool OnHand(const QImage& image, int x, int y) {
    return PixelAt(image, x, y) == 0x222222u;
}

TEST(ClockHands, DrawnOverTheFace) {
    FormFixture f;
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(21, 30, 0));
    TForm1& form = f.Start({"HODINY"});
    const QImage& image = form.canvasImage();
    // Three quarters along each hand, and the points the other way round are the face.
    EXPECT_TRUE(OnHand(image, 200, 200 + 97));
    EXPECT_FALSE(OnHand(image, 200, 200 - 97));
    EXPECT_TRUE(OnHand(image, 200 - 58, 200 - 16));
    EXPECT_FALSE(OnHand(image, 200 + 58, 200 + 16));
    // The hub ring.
    EXPECT_TRUE(OnHand(image, 200 + 14, 200));
}

} // namespace
