#pragma once
// The main window: shows one kind of information on a see-through canvas, speaks it and closes
// itself after the kind's display time, never while it is still speaking.
//
// Life cycle: the constructor does the start-up (launch state, the kind's object from the kinds
// table, working folder, settings, speech); the first showing lets the kind show itself once
// (FormActivate); keys may redraw and restart the countdown (FormKeyDown); the close timer, Esc,
// a double click or Restart end it (FormClose). The window knows no kind: a kind asks it for
// what it needs through KindHost.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main/display_kind.h"
#include "app/main/kind_host.h"
#include "app/main/launch_params.h"
#include "app/main/progress_bar.h"
#include "common/canvas.h"
#include "speech/wavy.h"

class QAction;
class QMenu;

// A panel given by its centre and size.
struct PanelPlace {
    int cx = 0;
    int cy = 0;
    int width = 0;
    int height = 0;
};

// What the main window needs from outside; the program passes its own folder and path.
struct TForm1Setup {
    LaunchParameters launch;
    // Settings files, sound sets and the updater live here.
    std::filesystem::path programFolder;
    // The executable that a restart starts again.
    std::filesystem::path programPath;
    // The base of the working folder (the system's temporary folder when empty).
    std::filesystem::path tempFolder;
    // Where the canvas goes as PNG after the first activation and each key (empty: nowhere).
    std::filesystem::path screenshotFile;
    // The kinds the window can show, by the launch keyword's kind.
    KindTable kinds;
};

class TForm1 : public QWidget, public KindHost {
    Q_OBJECT
public:
    explicit TForm1(TForm1Setup setup);
    ~TForm1() override;

    // Launch state.
    InfoKind Kind = ikNone;
    std::string KindText;
    std::string ArgumentText;
    bool FirstActivation = false;
    bool ShortCloseTime = false;

    // The detail window while it is open; Esc closes it first.
    QPointer<QWidget> DetailWindow;

    // The object of the launched kind (none for a kind the table does not name).
    DisplayKind* CurrentKind() const { return kind_.get(); }

    // The canvas every kind draws on, and the speech object.
    Canvas& canvas() override { return canvas_; }
    const QImage& canvasImage() const { return image_; }
    TWavy& Speech() override { return speech_; }
    const std::filesystem::path& ProgramFolder() const override { return setup_.programFolder; }
    const std::string& LaunchText() const override { return KindText; }
    const std::string& LaunchArgument() const override { return ArgumentText; }

    // Services of the kinds.
    void FitWindow(int width, int height) override;
    void ResetCanvasFont();
    void DrawPanel(int cx, int cy, int width, int height) override;
    void DrawPanelRect(const QRect& rect);
    void DrawPanelAt(const PanelPlace& place);
    void DrawNavigationBar(const std::vector<std::string>& labels, int selected,
                           const NavigationActions* actions) override;
    void ListKeyDown(int key) override;
    using KindHost::AnnounceError;
    using KindHost::AnnounceErrorInPlace;
    void AnnounceError(std::string_view text, int code, std::string_view settingsPage) override;
    void AnnounceErrorInPlace(std::string_view text, int code,
                              std::string_view settingsPage) override;
    // The settings page the last error named ("" when none): the settings open on it.
    const std::string& ErrorSettingsPage() const { return errorSettingsPage_; }
    void ArmCloseTimer() override;
    void Restart() override;
    void RestartAs(std::string keyword) override;
    bool IsClosed() const override { return closed_; }
    bool IsDetailShown() const;
    void UpdateMenuItems() override;
    void OpenDetailWindow(const std::function<void(TForm_Detail&)>& draw) override;
    QWidget* DialogParent() override;
    ProgressBar& PageProgress() override { return progress_; }
    void ShowProgressBar() override;
    void HideProgressBar() override;
    void DrawProgressBar() override;
    // A download's progress: moves the bar while it is shown (hooked to every download).
    void PageLoadProgressed(std::int64_t received, std::int64_t total);
    // Shows the canvas now (applies the see-through shape and paints at once).
    void Present() override;

    // Runs the kind and shows the window at the kind's first sizing, already centred: a window
    // manager that places a window only when it first appears (weston's, for one) then puts it
    // in the middle. A window the kind never sizes shows when the kind is done. Runs the first
    // showing before returning (the window may be closed by then: see IsClosed).
    void Start();

    // Events of the window (public so that tests drive the same paths a user does).
    void FormActivate();
    void FormKeyDown(int key);
    void FormDblClick();
    void MenuKonecClick();
    void MenuNastaveniClick();
    void MenuTiskClick();
    void MenuAktualizaceProgramuClick();
    void MenuPrehledParametruSpusteniClick();
    void MenuHlasovnikClick();
    void Timer_KonecTimer();

    // The close timer: an interval of 0 never fires (the window stays until closed by hand).
    int CloseInterval() const { return closeInterval_; }
    bool CloseTimerEnabled() const { return closeEnabled_; }
    void SetCloseInterval(int milliseconds) override;
    void EnableCloseTimer(bool enabled) override;

    // The arguments a restart hands to the updater after the program's path.
    std::vector<std::string> RestartParameters() const;

    QAction* MenuTisk() const { return menuTisk_; }
    QMenu* PopupMenu1() const { return popupMenu_; }

    // Brings the window to the front (another start with the same keyword asked for it).
    void BringToFront() override;
    void ShowLaunchOverview() override;
    std::span<const KindEntry> Kinds() const override { return setup_.kinds; }

Q_SIGNALS:
    // The first activation has drawn (tests wait for it).
    void FirstDrawn();
    // The window has begun to close (before the settings are saved).
    void Closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the popup menu with its keys, once: after the first picture is on the screen.
    void EnsurePopupMenu();
    void CreatePopupMenu();
    // The error panel and its phrase; the window is sized to the panel only with `fitWindow`.
    void ShowError(std::string_view text, int code, std::string_view settingsPage, bool fitWindow);
    // Runs a modal dialog with the close countdown held.
    void HoldCloseTimer(const std::function<void()>& dialog);
    int KindDisplayTime() const;
    // Runs one of the kind's handlers, unless one runs already (a download keeps the window
    // answering keys and clicks meanwhile): the kind is busy until the handler returns.
    void RunKindHandler(const std::function<void(DisplayKind&)>& handler);
    void SaveScreenshot();
    void FormClose();

    TForm1Setup setup_;
    QImage image_;
    Canvas canvas_;
    TWavy speech_;
    ProgressBar progress_;
    QTimer timer_Konec_;
    int closeInterval_ = 5000;
    bool closeEnabled_ = false;
    bool closed_ = false;
    // Start() was called and the window waits for its first sizing to appear.
    bool showAtFirstSizing_ = false;
    bool updating_ = false; // the program update runs (MenuAktualizaceProgramuClick)
    QMenu* popupMenu_ = nullptr;
    bool firstPictureOut_ = false;
    QAction* menuTisk_ = nullptr;
    std::unique_ptr<DisplayKind> kind_;
    std::string errorSettingsPage_;
};
