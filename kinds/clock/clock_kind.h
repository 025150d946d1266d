#pragma once
// The clock kind (HODINY): an analogue clock face with the current time, and the time spoken.

#include "app/main/display_kind.h"

class ClockKind : public DisplayKind {
public:
    // Starts reading the clock face on another thread (unless the program already has) while
    // the window is being set up; the first ShowClock takes the finished picture as the canvas.
    explicit ClockKind(KindHost& host);

    void Show() override { ShowClock(); }
    void ShowClock();
};
