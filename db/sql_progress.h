#pragma once
// The progress display of the access layer: the database step under way and, while the layer
// waits for a server, a cancel button. The layer keeps the steps (one message per level, for the
// caption to return to when a step ends) and tells a view what to show; the window layer installs
// that view (the SQL progress window, app/progress/sql_progress_window.h). Without a view nothing
// is shown. Every operation does nothing unless the connection's ShowProgress is set.

#include <string>

struct TSQL;

// What the progress of the access layer shows on. Texts are Windows-1250.
class TSQLProgressView {
public:
    virtual ~TSQLProgressView() = default;
    // Shows `message` at once, opening the window first when none is open (the program's other
    // windows take no input while one is). False when nothing can be shown.
    virtual bool Show(const std::string& message) = 0;
    // The caption of the open window (nothing when none is open).
    virtual void SetCaption(const std::string& message) = 0;
    // True while a window is open and visible.
    virtual bool Shown() const = 0;
    // Closes the window; the other windows take input again.
    virtual void Close() = 0;
    // Offers the cancel button on the open window.
    virtual void OfferCancel() = 0;
    // True once after the user has confirmed cancelling in the open window; the flag is cleared.
    virtual bool TakeCancelled() = 0;
};

// Installs the view; nullptr: nothing is shown. The view must outlive its installation.
void SetSqlProgressView(TSQLProgressView* view);

// Messages above this level show but are not kept (the caption is empty when the step above ends).
constexpr int kSqlProgressLevels = 100;

void ProgressPush(TSQL& sql, const std::string& message);
void ProgressPop(TSQL& sql);
void ShowCancelButton(TSQL& sql);
// Sets the current message without changing the depth.
void ProgressSetText(TSQL& sql, const std::string& message);
// True once when the user has confirmed cancelling; the flag is cleared.
bool ProgressTakeCancelled(TSQL& sql);
