#pragma once
// Shows the hourglass (busy) cursor for the lifetime of the object; the previous cursor comes back
// on every exit. Does nothing without a GUI application (tools, tests without one).

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = false;
};
