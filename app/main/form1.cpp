#include "app/main/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/restart.h"
#include "app/dialogs/screen_place.h"
#include "app/dialogs/see_through.h"
#include "app/main/detail_window.h"
#include "app/main/navigation_bar.h"
#include "app/main/work_folder.h"
#include "app/progress/core_windows.h"
#include "app/settings/form_nastaveni.h"
#include "common/cp1250.h"
#include "common/download.h"
#include "common/drawing.h"
#include "common/paths.h"
#include "common/servers.h"
#include "platform/debugger.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/window/own_windows.h"
#include "settings/ini.h"
#include "update/aktualizace_programu.h"

bool CompactScreen = false;

namespace {

constexpr int kInitialCloseInterval = 5000;
// The question about a found update answers "Ne" by itself after this many seconds.
constexpr int kUpdateQuestionSeconds = 10;

} // namespace

TForm1::TForm1(TForm1Setup setup)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      setup_(std::move(setup)), image_(1, 1, QImage::Format_RGB32), canvas_(image_) {
    InstallCoreWindows();
    setWindowTitle(QStringLiteral("HLASOVNIK"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    image_.fill(Qt::white);

    FirstActivation = false;
    ShortCloseTime = false;

    const ScreenSize screen = CurrentScreenSize();
    CompactScreen = !(screen.width >= 1680 && screen.height >= 1050);

    Kind = setup_.launch.kind;
    KindText = setup_.launch.kindText;
    ArgumentText = setup_.launch.argumentText;
    kind_ = MakeKind(setup_.kinds, Kind, *this);

    // The downloads keep their cookies in the working folder (in memory without one), made when
    // the first download needs it; a page load moves the progress bar while it is shown.
    PrepareWorkFolder(setup_.tempFolder);
    SetDownloadFolder(&WorkFolder);
    SetDownloadProgress(
        [this](std::int64_t received, std::int64_t total) { PageLoadProgressed(received, total); });
    NactiIni(Ini, setup_.programFolder);
    LoadServers(setup_.programFolder);
    speech_.Open(setup_.programFolder / "Wav" / Cp1250ToUtf8(Ini.Obecne.Wavy), Ini.Obecne.Zesilit,
                 Ini.Obecne.Asynchro);
    if (IsDevelopmentEnvironmentRunning()) setWindowFlag(Qt::WindowStaysOnTopHint, false);

    timer_Konec_.setSingleShot(false);
    SetCloseInterval(kInitialCloseInterval);
    connect(&timer_Konec_, &QTimer::timeout, this, &TForm1::Timer_KonecTimer);
    // The menu and its keys are made once the first picture is out (EnsurePopupMenu).

    // Nothing is drawn yet: the window starts small, centred and see-through.
    FitWindow(1, 1);
    Present();
    FirstActivation = true;
}

TForm1::~TForm1() {
    FormClose();
}

// --- Window services ------------------------------------------------------------------------

void TForm1::FitWindow(int width, int height) {
    const ScreenSize screen = CurrentScreenSize();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Frameless: the outer size is the client size.
    if (screen.width > 0 && width > screen.width) width = screen.width;
    if (screen.height > 0 && height > screen.height) height = screen.height;
    if (image_.width() != width || image_.height() != height) {
        // A new size clears the picture to the window colour, as a resized window repaints.
        image_ = QImage(width, height, QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    // Place and size in one step, so that the window never shows at the new size in the old
    // place; then hold the size.
    setGeometry(QRect(CentredOnScreen(width, height), QSize(width, height)));
    setFixedSize(width, height);
    if (showAtFirstSizing_) {
        showAtFirstSizing_ = false;
        show();
    }
}

void TForm1::ResetCanvasFont() {
    canvas_.font = CanvasFont{};
    canvas_.font.name = "Arial";
    canvas_.font.size = 10;
    canvas_.font.style = 0;
    canvas_.font.color = clBlack;
}

void TForm1::DrawPanel(int cx, int cy, int width, int height) {
    ::DrawPanel(canvas_, cx, cy, width, height);
}

void TForm1::DrawPanelRect(const QRect& rect) {
    ::DrawPanel(canvas_, rect.left() + rect.width() / 2, rect.top() + rect.height() / 2,
                rect.width(), rect.height());
}

void TForm1::DrawPanelAt(const PanelPlace& place) {
    ::DrawPanel(canvas_, place.cx, place.cy, place.width, place.height);
}

void TForm1::DrawNavigationBar(const std::vector<std::string>& labels, int selected,
                               const NavigationActions* actions) {
    ::DrawNavigationBar(canvas_, labels, selected, actions);
}

void TForm1::Present() {
    // Every pure-white pixel is see-through: the shape keeps only what the handlers drew.
    setMask(SeeThroughShape(image_));
    if (isVisible()) {
        repaint();
        // Out to the screen now: the handler may block (a download, opening the sound device).
        QGuiApplication::sync();
        // Not right behind the first picture, which the phrase follows at once: the menu comes
        // with the next picture or when the first showing is over, whichever is first.
        if (firstPictureOut_) EnsurePopupMenu();
        firstPictureOut_ = true;
    }
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

// --- Close timer ----------------------------------------------------------------------------

void TForm1::SetCloseInterval(int milliseconds) {
    closeInterval_ = std::max(milliseconds, 0);
    EnableCloseTimer(closeEnabled_);
}

void TForm1::EnableCloseTimer(bool enabled) {
    closeEnabled_ = enabled;
    timer_Konec_.stop();
    // An interval of 0 never fires: the window stays until it is closed by hand.
    if (enabled && closeInterval_ > 0) timer_Konec_.start(closeInterval_);
}

int SecondsToMilliseconds(std::int32_t seconds) {
    // A time from the settings file is taken as it stands; beyond the timer's range it is the
    // longest the timer can wait, below zero none.
    const std::int64_t milliseconds = static_cast<std::int64_t>(seconds) * 1000;
    return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, INT_MAX));
}

int TForm1::KindDisplayTime() const {
    // A start the table has no line for shows nothing, and goes after the error time.
    const KindEntry* entry = FindKind(setup_.kinds, Kind);
    return entry && entry->displayTime ? entry->displayTime(Ini) : Ini.Obecne.CasChyby;
}

void TForm1::ArmCloseTimer() {
    closeInterval_ =
        SecondsToMilliseconds(ShortCloseTime ? Ini.Obecne.CasChyby : KindDisplayTime());
    EnableCloseTimer(true);
    ShortCloseTime = true;
}

void TForm1::Timer_KonecTimer() {
    // Never in the middle of a phrase, and never from under an open dialog: try again after
    // another interval.
    if (speech_.IsPlaying()) return;
    if (QApplication::activeModalWidget()) return;
    close();
}

// --- Error announcement ---------------------------------------------------------------------

void TForm1::AnnounceError(std::string_view text, int code, std::string_view settingsPage) {
    ShowError(text, code, settingsPage, true);
}

void TForm1::AnnounceErrorInPlace(std::string_view text, int code, std::string_view settingsPage) {
    ShowError(text, code, settingsPage, false);
}

void TForm1::ShowError(std::string_view text, int code, std::string_view settingsPage,
                       bool fitWindow) {
    ShortCloseTime = true;
    errorSettingsPage_ = std::string(settingsPage);
    // Where the failed source is set, in small grey type under the red text.
    const std::string hint = settingsPage.empty() ? std::string()
                                                  : std::string("Nastavení (Ctrl+Enter) » "_cz) +
                                                        std::string(settingsPage);
    canvas_.font.size = 11;
    canvas_.font.style = 0;
    const QSize hintExtent = hint.empty() ? QSize() : TextExtent(canvas_, hint);
    const int hintHeight = hint.empty() ? 0 : hintExtent.height() + 4;

    canvas_.font.size = 24;
    canvas_.font.style = fsBold;
    canvas_.font.color = 0x0000FF;
    const QSize extent = TextExtent(canvas_, text);
    const int textHeight = static_cast<int>(std::nearbyint(extent.height() * 1.1));
    const int w =
        static_cast<int>(std::nearbyint(std::max(extent.width(), hintExtent.width()) * 1.1));
    const int h = textHeight + hintHeight;
    if (fitWindow) FitWindow(w + 30, h + 30);
    const int cx = image_.width() / 2;
    const int cy = image_.height() / 2;
    DrawPanel(cx, cy, w, h);
    DrawText(canvas_, cx, cy - hintHeight / 2, 0, text, haCenter, vaCenter);
    if (!hint.empty()) {
        canvas_.font.size = 11;
        canvas_.font.style = 0;
        canvas_.font.color = 0x505050;
        DrawText(canvas_, cx, cy - h / 2 + textHeight, 0, hint, haCenter, vaTop);
    }
    closeInterval_ = SecondsToMilliseconds(Ini.Obecne.CasChyby);
    EnableCloseTimer(closeEnabled_);
    Present();

    speech_.BeginPhrase();
    speech_.AddSnippet("chyba.wav");
    speech_.AddSnippet("_pozor.snd");
    speech_.AddSnippet("_chyba.snd");
    if (code != 0) {
        speech_.AddSnippet("_cislo.snd");
        speech_.SayNumber(code);
    }
    speech_.EndPhrase();
}

// --- Restart --------------------------------------------------------------------------------

std::vector<std::string> TForm1::RestartParameters() const {
    std::vector<std::string> parameters{KindText};
    if (kind_) {
        for (std::string& argument : kind_->RestartArguments())
            parameters.push_back(std::move(argument));
    }
    return parameters;
}

void TForm1::RestartAs(std::string keyword) {
    KindText = std::move(keyword);
    Restart();
}

void TForm1::Restart() {
    UlozIni(Ini, setup_.programFolder);
    std::string parameters;
    for (const std::string& parameter : RestartParameters()) {
        if (!parameters.empty()) parameters += ' ';
        parameters += parameter;
    }
    if (StartUpdater(setup_.programPath, parameters)) {
        close();
        return;
    }
    // Without the updater nothing would start again: say so instead of vanishing.
    AnnounceError("Nelze spustit program update.dat"_cz, 0);
    EnableCloseTimer(true);
}

// --- Popup menu -----------------------------------------------------------------------------

void TForm1::EnsurePopupMenu() {
    if (popupMenu_) return;
    CreatePopupMenu();
    UpdateMenuItems();
}

void TForm1::CreatePopupMenu() {
    popupMenu_ = new QMenu(this);
    // The key beside each item is written as a Czech keyboard names it ("Enter", not Qt's
    // "Return"); a caption with a tab shows the text after it in the key column, in place of
    // the key sequence's own English name.
    auto add = [this](std::string_view caption, std::string_view keyName, QList<QKeySequence> keys,
                      void (TForm1::*slot)()) {
        QAction* action = popupMenu_->addAction(ToQString(caption) + QLatin1Char('\t') +
                                                QString::fromUtf8(keyName.data(), keyName.size()));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        // Added to the window too, so the shortcuts work while the menu is closed.
        addAction(action);
        return action;
    };
    add("Nastavení..."_cz, "Ctrl+Enter",
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        &TForm1::MenuNastaveniClick);
    menuTisk_ =
        add("Tisk..."_cz, "Ctrl+P", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TForm1::MenuTiskClick);
    add("Aktualizace programu..."_cz, "F5", {QKeySequence(Qt::Key_F5)},
        &TForm1::MenuAktualizaceProgramuClick);
    add("Přehled parametrů spuštění..."_cz, "F2", {QKeySequence(Qt::Key_F2)},
        &TForm1::MenuPrehledParametruSpusteniClick);
    add("Hlasovnik"_cz, "F1", {QKeySequence(Qt::Key_F1)}, &TForm1::MenuHlasovnikClick);
    popupMenu_->addSeparator();
    add("Konec"_cz, "Esc", {QKeySequence(Qt::Key_Escape)}, &TForm1::MenuKonecClick);
    // The window waits while its menu is open, and gives the full time again when it closes.
    connect(popupMenu_, &QMenu::aboutToShow, this, [this] { timer_Konec_.stop(); });
    connect(popupMenu_, &QMenu::aboutToHide, this, [this] {
        if (!closed_) EnableCloseTimer(closeEnabled_);
    });
}

void TForm1::HoldCloseTimer(const std::function<void()>& dialog) {
    // The countdown stands while the dialog is open and starts again when it has closed.
    timer_Konec_.stop();
    dialog();
    if (!closed_) EnableCloseTimer(closeEnabled_);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    EnsurePopupMenu();
    popupMenu_->popup(event->globalPos());
}

void TForm1::OpenDetailWindow(const std::function<void(TForm_Detail&)>& draw) {
    ::OpenDetailWindow(*this, draw);
}

QWidget* TForm1::DialogParent() {
    if (DetailWindow) return DetailWindow.data();
    return this;
}

bool TForm1::IsDetailShown() const {
    return DetailWindow && DetailWindow->isVisible();
}

void TForm1::UpdateMenuItems() {
    if (!popupMenu_) return;
    for (QAction* action : popupMenu_->actions()) action->setEnabled(true);
    menuTisk_->setEnabled(IsDetailShown() && kind_ && kind_->CanPrint());
}

void TForm1::MenuNastaveniClick() {
    timer_Konec_.stop();
    // After an error that named a settings page, the settings open on it.
    if (EditSettings(SettingsPages(setup_.kinds), Kind, Ini, setup_.programFolder, this,
                     errorSettingsPage_)) {
        ArmCloseTimer();
        Restart();
    } else {
        EnableCloseTimer(closeEnabled_);
    }
}

void TForm1::MenuTiskClick() {
    if (IsDetailShown()) {
        if (kind_) kind_->Print();
    } else {
        HoldCloseTimer(
            [] { MessageBoxCZ("Tisk zatím behužel není podporován..."_cz, mtInformation, mbOK); });
    }
}

void TForm1::MenuAktualizaceProgramuClick() {
    // Once at a time: the apply lets window events run between its final copies.
    if (updating_) return;
    updating_ = true;
    // The countdown stands while the server is asked and the boxes are open; an announced error
    // has the shorter error time afterwards.
    HoldCloseTimer([this] {
        TAktualizaceSoftware aktualizace;
        aktualizace.Predani.Program = setup_.programPath;
        const TAktualizaceProgramu r =
            AktualizovatProgram(aktualizace, Servers().Aktualizace, [](const std::string& otazka) {
                return MessageBoxCZ(otazka, mtInformation, mbYes | mbNo, 0, kUpdateQuestionSeconds,
                                    mrNo) == mrYes;
            });
        switch (r.stav) {
        case TAktualizaceProgramu::ZadnaNova:
        case TAktualizaceProgramu::Hotovo:
            MessageBoxCZ(r.Zprava, mtInformation, mbOK);
            break;
        case TAktualizaceProgramu::ChybaHledani:
        case TAktualizaceProgramu::ChybaAktualizace:
            // A refused signed update names the file and the reason, too long for the window.
            if (!r.Podrobnosti.empty()) MessageBoxCZ(r.Podrobnosti, mtError, mbOK);
            AnnounceError(r.Zprava, r.Kod);
            break;
        case TAktualizaceProgramu::Odmitnuto:
            break;
        }
    });
    updating_ = false;
}

void TForm1::MenuPrehledParametruSpusteniClick() {
    HoldCloseTimer([this] { ShowLaunchOverview(); });
}

void TForm1::ShowLaunchOverview() {
    std::vector<std::string> keywords;
    for (const KindEntry& entry : setup_.kinds)
        if (!entry.keyword.empty()) keywords.emplace_back(entry.keyword);
    ::ShowLaunchOverview(std::move(keywords));
}

void TForm1::MenuHlasovnikClick() {
    HoldCloseTimer(ShowAbout);
}

void TForm1::MenuKonecClick() {
    if (IsDetailShown())
        DetailWindow->close();
    else
        close();
}

void TForm1::FormDblClick() {
    MenuKonecClick();
}

void TForm1::mouseDoubleClickEvent(QMouseEvent*) {
    FormDblClick();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    RunKindHandler([at](DisplayKind& kind) { kind.Click(at); });
}

void TForm1::RunKindHandler(const std::function<void(DisplayKind&)>& handler) {
    if (!kind_ || kind_->Busy) return;
    // Busy from here to every way out of the handler.
    struct BusyScope {
        bool& busy;
        explicit BusyScope(bool& flag) : busy(flag) { busy = true; }
        ~BusyScope() { busy = false; }
    } scope(kind_->Busy);
    handler(*kind_);
}

// --- Activation, keys, closing --------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Where no window manager hands out focus the window is never activated: the first showing
    // starts the display as well, once the event loop runs.
    if (FirstActivation) QTimer::singleShot(0, this, &TForm1::FormActivate);
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm1::FormActivate() {
    if (!FirstActivation) return;
    FirstActivation = false;
    ResetCanvasFont();
    UpdateMenuItems();
    RunKindHandler([](DisplayKind& kind) { kind.Show(); });
    EnsurePopupMenu();
    // What a killed instance left goes now, after the first showing rather than before it.
    RemoveWorkFoldersOfEndedInstances();
    showAtFirstSizing_ = false;
    if (!isVisible() && !closed_) show();
    ArmCloseTimer();
    BringToFront();
    Present();
    SaveScreenshot();
    Q_EMIT FirstDrawn();
}

void TForm1::Start() {
    if (isVisible() || !FirstActivation) return;
    showAtFirstSizing_ = true;
    // Shown at once, before the event loop runs: the window is up while Qt sets up what its loop
    // starts with (accessibility, which waits for the session bus).
    FormActivate();
}

void TForm1::BringToFront() {
    // A window that waits for its first sizing appears then, already in its place and size.
    if (showAtFirstSizing_ && !isVisible()) return;
    ::BringToFront(this);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyCode(*event);
    if (key == 0) return;
    FormKeyDown(key);
    if (closed_) return;
    Present();
    SaveScreenshot();
}

void TForm1::SaveScreenshot() {
    if (setup_.screenshotFile.empty()) return;
    // Written whole or not at all: whoever waits for the picture never reads half a file.
    QSaveFile file(QString::fromStdString(setup_.screenshotFile.string()));
    if (file.open(QIODevice::WriteOnly) && image_.save(&file, "PNG")) file.commit();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    timer_Konec_.stop();
    Q_EMIT Closing();
    SetDownloadProgress({});
    UlozIni(Ini, setup_.programFolder);
    speech_.Release();
    SetDownloadFolder(std::filesystem::path());
    RemoveWorkFolder();
}

// --- Page-load progress bar ------------------------------------------------------------------

void TForm1::ShowProgressBar() {
    // Shown again in its place: what lies under it is the canvas without the bar.
    if (progress_.Visible) progress_.Hide(canvas_);
    progress_.Visible = true;
    progress_.Width = 200;
    progress_.Height = 20;
    if (kind_) kind_->PlaceProgressBar(progress_, image_.width());
    progress_.Percent = 0;
    progress_.TakeUnder(canvas_);
    DrawProgressBar();
}

void TForm1::DrawProgressBar() {
    if (!progress_.Visible) return;
    progress_.Draw(canvas_);
    Present();
}

void TForm1::HideProgressBar() {
    progress_.Hide(canvas_);
    Present();
}

void TForm1::PageLoadProgressed(std::int64_t received, std::int64_t total) {
    if (!progress_.Visible) return;
    const int percent = DownloadPercent(received, total);
    if (percent < 0 || percent == progress_.Percent) return;
    progress_.Percent = percent;
    DrawProgressBar();
}
