#include "kinds/clock/clock_hands.h"

#include <cmath>
#include <numbers>

namespace {

int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

HandEnd HandAt(double theta, int length) {
    return {-Round(length * std::cos(theta)), -Round(length * std::sin(theta))};
}

} // namespace

std::array<HandEnd, 2> ClockHands(int hours, int minutes, int clientWidth) {
    const double half = clientWidth / 2.0;
    const double minuteAngle = (minutes + 15) * std::numbers::pi / 30;
    double e = hours + minutes / 60.0;
    if (e > 12) e -= 12;
    const double hourAngle = (e + 3) * std::numbers::pi / 6;
    return {HandAt(minuteAngle, Round(half * 0.65)), HandAt(hourAngle, Round(half * 0.4))};
}
