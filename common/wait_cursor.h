#pragma once
// Long work says when it begins and when it ends; the window layer shows the hourglass (busy)
// cursor meanwhile through the view it installs (app/progress/busy_cursor.h). Without a view
// nothing is shown (tools, tests without windows).

// What shows that the program is busy.
class TBusyView {
public:
    virtual ~TBusyView() = default;
    // The program is busy from now on: true when that shows (End follows then).
    virtual bool Begin() = 0;
    // The busy time that Begin showed is over: what showed before comes back.
    virtual void End() = 0;
    // True while the hourglass shows.
    virtual bool Shown() const = 0;
};

// Installs the view; nullptr: nothing is shown. The view must outlive its installation.
void SetBusyView(TBusyView* view);
// True while the installed view shows the hourglass.
bool BusyShown();

// Shows the hourglass (busy) cursor for the lifetime of the object; the previous cursor comes back
// on every exit.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    TBusyView* view_ = nullptr; // the view that showed it, when one did
};
