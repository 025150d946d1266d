#include "kinds/clock/clock_hands.h"

#include <cmath>
#include <numbers>

namespace {

int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

struct Direction {
    double cos = 0, sin = 0;
};

// The angles of the hands, from nine o'clock clockwise, as the clock counts them.
constexpr double MinuteAngle(int minutes) {
    return (minutes + 15) * std::numbers::pi / 30;
}

constexpr double HourAngle(int hours, int minutes) {
    double e = hours + minutes / 60.0;
    if (e > 12) e -= 12;
    return (e + 3) * std::numbers::pi / 6;
}

// Where each hand can point, for every minute of the day, worked out by the compiler: drawing
// the hands then takes none of the math library's trigonometry (whose code and tables are a
// third of a megabyte for two angles).
constexpr std::array<Direction, 60> kMinuteDirections = [] {
    std::array<Direction, 60> all{};
    for (int m = 0; m < 60; ++m) all[m] = {std::cos(MinuteAngle(m)), std::sin(MinuteAngle(m))};
    return all;
}();

constexpr std::array<Direction, 24 * 60> kHourDirections = [] {
    std::array<Direction, 24 * 60> all{};
    for (int i = 0; i < 24 * 60; ++i) {
        const double angle = HourAngle(i / 60, i % 60);
        all[i] = {std::cos(angle), std::sin(angle)};
    }
    return all;
}();

HandEnd HandAt(Direction direction, int length) {
    return {-Round(length * direction.cos), -Round(length * direction.sin)};
}

Direction At(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

std::array<HandEnd, 2> ClockHands(int hours, int minutes, int clientWidth) {
    const double half = clientWidth / 2.0;
    const bool usual = hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60;
    const Direction minute = usual ? kMinuteDirections[minutes] : At(MinuteAngle(minutes));
    const Direction hour =
        usual ? kHourDirections[hours * 60 + minutes] : At(HourAngle(hours, minutes));
    return {HandAt(minute, Round(half * 0.65)), HandAt(hour, Round(half * 0.4))};
}
