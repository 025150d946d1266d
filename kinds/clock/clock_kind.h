#pragma once
// The clock kind (HODINY): an analogue clock face with the current time, and the time spoken.

#include <QImage>

#include <future>

#include "app/main/display_kind.h"

class ClockKind : public DisplayKind {
public:
    // Starts reading the clock face on another thread while the window is being set up; the
    // first ShowClock takes the finished picture as the window's canvas.
    explicit ClockKind(KindHost& host);

    void Show() override { ShowClock(); }
    void ShowClock();

private:
    std::future<QImage> clockFace_;
};
