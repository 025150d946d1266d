#pragma once
// What a kind may ask of the main window that shows it: the canvas and the speech, the window's
// size and panels, the navigation bar and the list keys of the row cursor, the error
// announcement, the close countdown, the page-load bar, the detail window, the menu items and
// the restart. The window knows no kind; a kind knows the window only through this.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Canvas;
class QWidget;
class TForm_Detail;
class TWavy;
struct KindEntry;
struct NavigationActions;
struct ProgressBar;

class KindHost {
public:
    // The canvas every kind draws on, and the speech object.
    virtual Canvas& canvas() = 0;
    virtual TWavy& Speech() = 0;
    // Sizes the window (and the canvas) and centres it on the screen.
    virtual void FitWindow(int width, int height) = 0;
    virtual void DrawPanel(int cx, int cy, int width, int height) = 0;
    // The navigation bar of the list kinds along the bottom of the window, with the buttons of
    // the Left and Right keys where `actions` names them.
    virtual void DrawNavigationBar(const std::vector<std::string>& labels, int selected,
                                   const NavigationActions* actions) = 0;
    // The list keys of the row cursor (RowCursor): Up, Down, Home, End, Page Up/Down, and Enter
    // for the current row's detail.
    virtual void ListKeyDown(int key) = 0;
    // Shows the canvas now; a kind that blocks on a download calls it to keep the window current.
    virtual void Present() = 0;
    // The error in red on a panel, spoken with its code; the window closes after the error time.
    // With `settingsPage` (the caption of a page of the settings dialog, Windows-1250, such as
    // "SERVERY") one small line under the red text names where the failed source is set, and the
    // settings open on that page; the line is drawn, not spoken.
    virtual void AnnounceError(std::string_view text, int code, std::string_view settingsPage) = 0;
    void AnnounceError(std::string_view text, int code) { AnnounceError(text, code, {}); }
    // The same error on a panel in the middle of what the kind has drawn, without resizing the
    // window: the kind's heading and logo stay in view around it.
    virtual void AnnounceErrorInPlace(std::string_view text, int code,
                                      std::string_view settingsPage) = 0;
    void AnnounceErrorInPlace(std::string_view text, int code) {
        AnnounceErrorInPlace(text, code, {});
    }

    // The close countdown: arm it for the kind's display time, pause and resume it, or set its
    // interval (0: the window stays until closed by hand).
    virtual void ArmCloseTimer() = 0;
    virtual void EnableCloseTimer(bool enabled) = 0;
    virtual void SetCloseInterval(int milliseconds) = 0;

    // The page-load bar, moved by every download while it is shown (PageLoadScope shows it).
    virtual ProgressBar& PageProgress() = 0;
    virtual void DrawProgressBar() = 0;

    // Opens the detail window of the current row, modally; `draw` fills it on its first showing.
    virtual void OpenDetailWindow(const std::function<void(TForm_Detail&)>& draw) = 0;
    // The window a dialog of the kind belongs to: the detail window while it is open.
    virtual QWidget* DialogParent() = 0;
    // Enables the menu items that fit the window's state (printing only in a printable detail).
    virtual void UpdateMenuItems() = 0;

    // Starts the program again through the updater with this start's keyword and the kind's
    // parameters, and closes; RestartAs starts it with another keyword instead.
    virtual void Restart() = 0;
    virtual void RestartAs(std::string keyword) = 0;
    // The overview of the launch keywords of the program's kinds.
    virtual void ShowLaunchOverview() = 0;
    // The program's kinds, as its table gives them.
    virtual std::span<const KindEntry> Kinds() const = 0;
    // Brings the window to the front, over the windows of other programs.
    virtual void BringToFront() = 0;
    // True once the window has closed.
    virtual bool IsClosed() const = 0;

    // The launch texts: the keyword (or the free text) and the parameters after it.
    virtual const std::string& LaunchText() const = 0;
    virtual const std::string& LaunchArgument() const = 0;
    // Settings files, sound sets, sibling programs and print pictures live here.
    virtual const std::filesystem::path& ProgramFolder() const = 0;

protected:
    ~KindHost() = default;

private:
    friend class PageLoadScope;
    // The page-load bar shown in the kind's place for it, at 0 %, and hidden with what it covered
    // put back.
    virtual void ShowProgressBar() = 0;
    virtual void HideProgressBar() = 0;
};

// The page-load bar on screen for the life of the scope: a kind holds one while it downloads, so
// the bar is shown before the download starts and cannot be hidden before it ends.
class PageLoadScope {
public:
    explicit PageLoadScope(KindHost& host) : host_(host) { host_.ShowProgressBar(); }
    ~PageLoadScope() { host_.HideProgressBar(); }
    PageLoadScope(const PageLoadScope&) = delete;
    PageLoadScope& operator=(const PageLoadScope&) = delete;

private:
    KindHost& host_;
};

// True unless the screen is at least 1680 × 1050: the kinds then choose smaller fonts and rows.
extern bool CompactScreen;

// A time from the settings file in the timer's milliseconds: as it stands, beyond the timer's
// range the longest it can wait, below zero none.
int SecondsToMilliseconds(std::int32_t seconds);
