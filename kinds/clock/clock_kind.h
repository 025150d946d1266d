#pragma once
// The clock kind (HODINY): an analogue clock face with the current time, and the time spoken.

#include "app/main/display_kind.h"

class ClockKind : public DisplayKind {
public:
    using DisplayKind::DisplayKind;

    void Show() override { ShowClock(); }
    void ShowClock();
};
