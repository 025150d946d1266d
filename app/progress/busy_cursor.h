#pragma once
// The hourglass (busy) cursor of the whole application while the core is busy
// (common/wait_cursor.h).

#include "common/wait_cursor.h"

class TBusyCursor : public TBusyView {
public:
    // Sets the hourglass over every window of a GUI application; false without one, and on any
    // thread but the application's.
    bool Begin() override;
    // The cursor before it comes back.
    void End() override;
    bool Shown() const override;
};
