#pragma once
// The main window: shows one kind of information on a see-through canvas, speaks it and closes
// itself after the kind's display time, never while it is still speaking.
//
// Life cycle: the constructor does the start-up (launch state, working folder, settings, speech);
// the first showing runs the kind's handler once (FormActivate); keys may redraw and restart the
// countdown (FormKeyDown); the close timer, Esc, a double click or Restart end it (FormClose).

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "launch_params.h"
#include "progress_bar.h"
#include "wavy.h"

class QAction;
class QMenu;

// True unless the screen is at least 1680 × 1050: the kinds then choose smaller fonts and rows.
extern bool CompactScreen;
// The working folder of this process (downloaded pictures); removed when the window closes.
extern std::filesystem::path WorkFolder;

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
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(TForm1Setup setup);
    ~TForm1() override;

    // Launch state.
    InfoKind Kind = ikNone;
    std::string KindText;
    std::string ArgumentText;
    bool FirstActivation = false;
    std::uint8_t MenuIndex = 0;
    bool ShortCloseTime = false;
    bool Busy = false;

    // The current selections of the journey, television and leaflet kinds (set by their
    // handlers and keys; a restart passes the kind's number on).
    int JourneyDestination = 0;
    bool JourneyDirection = true;
    std::string JourneyDate, JourneyTime; // of the last journey search
    int TelevisionChannel = 0;
    int LeafletChapter = 0;

    // The detail window while it is open (its kinds set it); Esc closes it first.
    QPointer<QWidget> DetailWindow;
    // Prints the detail window ("Tisk..."); set by the kind that owns it.
    std::function<void()> PrintDetail;
    // Opens the detail window of the current row (Enter on a list); set by the list kinds.
    std::function<void()> OpenDetail;

    // The canvas every handler draws on, and the speech object.
    Canvas& canvas() { return canvas_; }
    const QImage& canvasImage() const { return image_; }
    TWavy& Speech() { return speech_; }
    const std::filesystem::path& ProgramFolder() const { return setup_.programFolder; }

    // Handler services.
    void FitWindow(int width, int height);
    void ResetCanvasFont();
    void DrawPanel(int cx, int cy, int width, int height);
    void DrawPanelRect(const QRect& rect);
    void DrawPanelAt(const PanelPlace& place);
    // The navigation bar of the list kinds along the bottom of the window.
    void DrawNavigationBar(const std::vector<std::string>& labels, int selected);
    void AnnounceError(std::string_view text, int code);
    void ArmCloseTimer();
    void Restart();
    bool IsDetailShown() const;
    void UpdateMenuItems();
    ProgressBar& PageProgress() { return progress_; }
    void ShowProgressBar();
    void HideProgressBar();
    void DrawProgressBar();
    // A download's progress: moves the bar while it is shown (hooked to every download).
    void PageLoadProgressed(std::int64_t received, std::int64_t total);
    // Shows the canvas now (applies the see-through shape and paints at once); handlers that
    // block on a download call it to keep the window current.
    void Present();

    // The kinds handled by the window itself.
    void ShowClock();
    void ShowText();
    void ShowKindMenu();
    // A click at a point of the kind menu: on an item it starts that kind, as Enter does.
    void KindMenuClick(QPoint at);

    // The kinds handled in their own modules (each defines its members there).
    void ShowStopDepartures();
    // The journey kind: date "YYYY-MM-DD", time "HH:MM:SS", direction 1 from Brno, 0 back.
    void ShowJourneys(const std::string& date, const std::string& time, std::uint8_t direction,
                      std::uint8_t destination);
    void JourneyKeyDown(int key);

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
    void SetCloseInterval(int milliseconds);
    void EnableCloseTimer(bool enabled);

    // The arguments a restart hands to the updater after the program's path.
    std::vector<std::string> RestartParameters() const;

    QAction* MenuTisk() const { return menuTisk_; }
    QMenu* PopupMenu1() const { return popupMenu_; }

    // Brings the window to the front (another start with the same keyword asked for it).
    void BringToFront();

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
    void CreatePopupMenu();
    // Runs a modal dialog with the close countdown held.
    void HoldCloseTimer(const std::function<void()>& dialog);
    // Starts drawing the clock face on another thread while the window is being set up; the
    // first ShowClock takes the finished picture.
    void PrepareClockFace();
    void RunKindHandler();
    void KindKeyDown(int key);
    void MenuKeyDown(int key);
    void ListKeyDown(int key);
    int KindDisplayTime() const;
    static int SecondsToMilliseconds(std::int32_t seconds);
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
    QMenu* popupMenu_ = nullptr;
    QAction* menuTisk_ = nullptr;
    std::future<QImage> clockFace_;
};
