#pragma once
// Where the clock's hands end, relative to the centre of the face.

#include <array>

struct HandEnd {
    int dx = 0;
    int dy = 0;
};

// The minute hand first, then the hour hand, for a face `clientWidth` pixels wide. Minute 0
// points straight up, minute 15 to the right; the hour hand moves on with the minutes.
std::array<HandEnd, 2> ClockHands(int hours, int minutes, int clientWidth);
