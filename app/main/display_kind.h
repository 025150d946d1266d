#pragma once
// A kind of information as the main window sees it: shows itself on the first activation,
// handles its keys, opens the detail of its current row, prints, and gives the parameters a
// restart hands on. Its records and selections are its own. The kinds of a program are joined
// to the window by one table (KindEntry) given at its start.

#include <QPoint>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/main/info_kind.h"
#include "app/main/kind_host.h"
#include "app/settings/settings_page.h"
#include "common/canvas.h"
#include "speech/wavy.h"

struct ProgressBar;

class DisplayKind {
public:
    explicit DisplayKind(KindHost& host) : host_(host) {}
    virtual ~DisplayKind() = default;
    DisplayKind(const DisplayKind&) = delete;
    DisplayKind& operator=(const DisplayKind&) = delete;

    // Draws and speaks the kind (the first activation).
    virtual void Show() = 0;
    // A key, after the window has spoken a digit.
    virtual void KeyDown(int key) { (void)key; }
    // A left click at a point of the window.
    virtual void Click(QPoint at) { (void)at; }
    // Opens the detail window of the current row; false where the kind has none.
    virtual bool OpenDetail() { return false; }
    // Whether the open detail can be printed, and printing it.
    virtual bool CanPrint() const { return false; }
    virtual void Print() {}
    // The parameters after the keyword that a restart hands on (the current selection).
    virtual std::vector<std::string> RestartArguments() const { return {}; }
    // Where the page-load bar goes on a canvas this wide (left as it is by default).
    virtual void PlaceProgressBar(ProgressBar& bar, int canvasWidth) const {
        (void)bar;
        (void)canvasWidth;
    }

    // Set by the window while one of the kind's handlers (Show, KeyDown, Click) runs: a key or
    // click meanwhile (a download keeps the window answering) is not passed on.
    bool Busy = false;

protected:
    KindHost& Host() { return host_; }
    const KindHost& Host() const { return host_; }

    // The host's services under the names the kinds' handlers use.
    Canvas& canvas() { return host_.canvas(); }
    TWavy& Speech() { return host_.Speech(); }
    void FitWindow(int width, int height) { host_.FitWindow(width, height); }
    void DrawPanel(int cx, int cy, int width, int height) {
        host_.DrawPanel(cx, cy, width, height);
    }
    void Present() { host_.Present(); }
    // `settingsPage`: the settings page where the failed source is set (KindHost).
    void AnnounceError(std::string_view text, int code, std::string_view settingsPage = {}) {
        host_.AnnounceError(text, code, settingsPage);
    }
    void AnnounceErrorInPlace(std::string_view text, int code, std::string_view settingsPage = {}) {
        host_.AnnounceErrorInPlace(text, code, settingsPage);
    }
    void EnableCloseTimer(bool enabled) { host_.EnableCloseTimer(enabled); }
    // The page-load bar for as long as the returned scope lives: hold it over the download.
    [[nodiscard]] PageLoadScope PageLoad() { return PageLoadScope(host_); }
    const std::filesystem::path& ProgramFolder() const { return host_.ProgramFolder(); }

private:
    KindHost& host_;
};

// One line of the kinds table: everything the program needs to know of a kind. A new kind is a
// folder of its own and one line there (and its settings fields in the settings record).
struct KindEntry {
    InfoKind kind;
    // The launch keyword (Windows-1250); none for the kind menu and the free text, which are
    // chosen without one.
    std::string_view keyword;
    // The kind's line in the kind menu (offered only with a keyword) and the caption of its page
    // in the settings dialog; none: neither.
    std::string_view title;
    // The settings section of its fields, as the settings controls name it ("MHD", "DomUcto").
    std::string_view section;
    // Where its display time is kept in the settings record.
    std::int32_t& (*displayTime)(TIni& ini);
    // How its object is made.
    std::unique_ptr<DisplayKind> (*make)(KindHost& host);
    // The fields of its settings page after the display time; none where it has only that.
    void (*settings)(SettingsPage& page, TIni& ini) = nullptr;
};
using KindTable = std::span<const KindEntry>;

// The line of `kind`; none for a kind the table does not name.
const KindEntry* FindKind(KindTable table, InfoKind kind);

// The settings dialog's pages after the general one: one for each kind with a title, in the
// table's order.
std::vector<SettingsPageEntry> SettingsPages(KindTable table);

// The object of `kind` from the table; none for a kind the table does not name (the window
// then shows nothing and closes after its time).
std::unique_ptr<DisplayKind> MakeKind(KindTable table, InfoKind kind, KindHost& host);

// A table line's maker for a kind class constructed from the host.
template <class Kind> std::unique_ptr<DisplayKind> MakeKindOf(KindHost& host) {
    return std::make_unique<Kind>(host);
}
