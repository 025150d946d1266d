// The program as a user starts it, each instance its own process, on a real X server (the test
// runs under Xvfb at 1920 × 1080). Each test gets its own program folder (a copy of the program
// and the updater, its own settings, the default sound set linked in) and its own runtime folder
// for the single-instance sockets.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <X11/keysym.h>

#include <fstream>
#include <sys/stat.h>

#include "settings/ini.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

const std::string kWindowName = "HLASOVNIK";

std::string Screenshot(const std::string& name) {
    return std::string(HL_SCREENSHOT_DIR) + "/" + name;
}

// The window of a process, once it has its size.
std::optional<XTopLevel> WindowOf(XServer& x, const QProcess& process, int width, int height) {
    const long pid = static_cast<long>(process.processId());
    return x.WaitForWindow(
        kWindowName,
        [&](const XTopLevel& w) { return w.pid == pid && w.width == width && w.height == height; },
        20000);
}

// Closes a program that stays open, the way a user does: Esc.
void CloseWithEsc(XServer& x, QProcess& process, const XTopLevel& window) {
    x.SendKey(window.id, XK_Escape);
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

std::string CommandLineOf(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

// Whether a running process has loaded a library whose file name holds `name`.
bool HasLoaded(long pid, std::string_view name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// The tests of a normal screen run on 1920 × 1080; SmallScreen on a server of 800 × 600.
bool ScreenIs(XServer& x, int width, int height) {
    return x.ScreenWidth() == width && x.ScreenHeight() == height;
}

TEST(Program, ClockIsSeeThroughSpeaksAndClosesAfterItsTime) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(ScreenIs(x, 1920, 1080));
    ProgramFolder folder;
    TIni ini;
    ini.Hodiny.Cas = 2;
    folder.Settings(ini);
    const std::string png = Screenshot("x11_hodiny.png");
    fs::remove(png);

    auto process =
        folder.Start({"HODINY"}, {"HLASOVNIK_FIXED_TIME=2026-12-12 14:05", "HLASOVNIK_TRANSCRIPT=1",
                                  QString::fromStdString("HLASOVNIK_SCREENSHOT=" + png)});
    const auto window = WindowOf(x, *process, 400, 400);
    ASSERT_TRUE(window);
    QElapsedTimer shown;
    shown.start();
    // What a clock does not use is not loaded at its start: printing, SVG, the update's
    // signatures, downloads, the databases, the browser (each comes when first used).
    const long pid = static_cast<long>(process->processId());
    EXPECT_TRUE(HasLoaded(pid, "libQt6Widgets.so"));
    for (const char* library : {"libQt6PrintSupport.so", "libQt6Svg.so", "libcrypto.so", "libcurl",
                                "libmariadb.so", "libmysqlclient", "libQt6WebEngine",
                                "libhl_browser.so", "libhl_print.so", "libhl_svg.so"})
        EXPECT_FALSE(HasLoaded(pid, library)) << library;
    EXPECT_EQ(window->x, (1920 - 400) / 2);
    EXPECT_EQ(window->y, (1080 - 400) / 2);
    // White pixels are outside the window's shape; the face is inside it. (The shape follows
    // the first drawing, a moment after the window took its size.)
    for (int attempt = 0; attempt < 100 && !x.ShapeContains(window->id, 200, 200); ++attempt)
        Pause(50);
    EXPECT_TRUE(x.ShapeContains(window->id, 200, 200));
    EXPECT_TRUE(x.ShapeContains(window->id, 200, 30));
    EXPECT_FALSE(x.ShapeContains(window->id, 0, 0));
    EXPECT_FALSE(x.ShapeContains(window->id, 399, 0));
    EXPECT_FALSE(x.ShapeContains(window->id, 0, 399));

    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_GE(shown.elapsed(), 1500);
    EXPECT_EQ(process->exitCode(), 0);
    const std::string errors = process->readAllStandardError().toStdString();
    EXPECT_NE(errors.find("phrase: _je.snd 14.wav _hodin.snd 0.wav 5.wav _minut.snd pause:0.5 "
                          "konec.wav"),
              std::string::npos)
        << errors;

    // The canvas as drawn: the minute hand towards one o'clock.
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_EQ(image.pixel(200 + 49, 200 - 85) & 0xFFFFFF, 0x222222u);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// Qt SVG is loaded when the first picture is drawn, not at start: a free text draws none. (The
// clock's face is a picture made when the program is built: see the clock's test above.)
TEST(Program, AFreeTextLoadsNoQtSvg) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ProgramFolder folder;
    TIni ini;
    ini.Text.Cas = 2;
    folder.Settings(ini);
    auto process = folder.Start({QString::fromUtf8("Dobrý"), QStringLiteral("den")});
    const long pid = static_cast<long>(process->processId());
    ASSERT_TRUE(x.WaitForWindow(
        kWindowName, [&](const XTopLevel& w) { return w.pid == pid; }, 20000));
    Pause(500);
    EXPECT_FALSE(HasLoaded(pid, "libQt6Svg.so"));
    EXPECT_FALSE(HasLoaded(pid, "libhl_svg.so"));
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
}

TEST(Program, OneInstancePerKeyword) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(ScreenIs(x, 1920, 1080));
    ProgramFolder folder;
    TIni ini;
    // Both stay until closed: the clock by its time, the departures by the error time (their
    // portal is a closed port on this machine, so they announce an error at once).
    ini.Hodiny.Cas = 0;
    ini.Obecne.CasChyby = 0;
    folder.Settings(ini);
    std::ofstream(folder / "Servery.ini") << "[Web]\nPortal=http://127.0.0.1:9\n";

    auto clock = folder.Start({"HODINY"});
    const auto clockWindow = WindowOf(x, *clock, 400, 400);
    ASSERT_TRUE(clockWindow);
    // Another keyword runs beside it; its window comes up on top.
    // (Its screenshot tells when its first activation, which raises it, is over.)
    const fs::path departuresPng = folder / "mhd.png";
    auto departures = folder.Start(
        {"MHD"}, {QString::fromStdString("HLASOVNIK_SCREENSHOT=" + departuresPng.string())});
    const long departuresPid = static_cast<long>(departures->processId());
    const auto departuresWindow = x.WaitForWindow(
        kWindowName, [&](const XTopLevel& w) { return w.pid == departuresPid; }, 20000);
    ASSERT_TRUE(departuresWindow);
    for (int attempt = 0; attempt < 200 && !fs::exists(departuresPng); ++attempt) Pause(50);
    ASSERT_TRUE(fs::exists(departuresPng));

    // The same keyword again: the new process ends at once and the first comes to the front.
    auto again = folder.Start({"HODINY"});
    ASSERT_TRUE(again->waitForFinished(20000));
    EXPECT_EQ(again->exitCode(), 0);
    EXPECT_EQ(clock->state(), QProcess::Running);
    EXPECT_EQ(departures->state(), QProcess::Running);
    std::vector<XTopLevel> windows = x.Windows(kWindowName);
    EXPECT_EQ(windows.size(), 2u);
    bool raised = false;
    for (int attempt = 0; attempt < 100 && !raised; ++attempt, Pause(50)) {
        windows = x.Windows(kWindowName);
        int clockIndex = -1, departuresIndex = -1;
        for (const XTopLevel& w : windows) {
            if (w.id == clockWindow->id) clockIndex = w.stackIndex;
            if (w.id == departuresWindow->id) departuresIndex = w.stackIndex;
        }
        raised = clockIndex > departuresIndex && departuresIndex >= 0;
    }
    EXPECT_TRUE(raised);

    CloseWithEsc(x, *clock, *clockWindow);
    CloseWithEsc(x, *departures, *departuresWindow);
}

TEST(Program, AnnouncedErrorClosesAfterTheErrorTime) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(ScreenIs(x, 1920, 1080));
    ProgramFolder folder;
    TIni ini;
    ini.MHD.Cas = 60;
    ini.Obecne.CasChyby = 1;
    folder.Settings(ini);
    // The departures' portal is a closed port: the kind announces its error at once.
    std::ofstream(folder / "Servery.ini") << "[Web]\nPortal=http://127.0.0.1:9\n";
    const std::string png = Screenshot("x11_chyba.png");

    QElapsedTimer clock;
    clock.start();
    auto process = folder.Start(
        {"MHD"}, {"HLASOVNIK_TRANSCRIPT=1", QString::fromStdString("HLASOVNIK_SCREENSHOT=" + png)});
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_LT(clock.elapsed(), 15000); // far below the kind's 60 s
    EXPECT_EQ(process->exitCode(), 0);
    const std::string errors = process->readAllStandardError().toStdString();
    EXPECT_NE(errors.find("phrase: chyba.wav _pozor.snd _chyba.snd"), std::string::npos) << errors;
    // Red text on the panel.
    const QImage image(QString::fromStdString(png));
    bool red = false;
    for (int px = 0; px < image.width() && !red; ++px)
        red = (image.pixel(px, image.height() / 2) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_TRUE(red);
}

TEST(Program, MenuRestartsIntoTheChosenKind) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(ScreenIs(x, 1920, 1080));
    ProgramFolder folder;
    TIni ini;
    ini.Obecne.CasNavigace = 0;
    ini.DomUcto.Cas = 3;
    folder.Settings(ini);
    // The accounts it restarts into find no server (nor try to start this computer's).
    std::ofstream(folder / "Servery.ini") << "[DomUcto]\r\nServer=127.0.0.2\r\nPort=1\r\n";
    const std::string png = Screenshot("x11_menu.png");
    fs::remove(png);

    auto menu = folder.Start({}, {QString::fromStdString("HLASOVNIK_SCREENSHOT=" + png)});
    const auto window = WindowOf(x, *menu, 340, 750);
    ASSERT_TRUE(window);

    // Up on the first row selects the eighth: the screenshot after the key shows it.
    x.SendKey(window->id, XK_Up);
    auto eighthSelected = [&png] {
        const QImage image(QString::fromStdString(png));
        return !image.isNull() && (image.pixel(25, 90 * 7 + 50) & 0xFFFFFF) == 0x004000u &&
               (image.pixel(25, 50) & 0xFFFFFF) == 0xCCCC00u;
    };
    bool selected = false;
    for (int attempt = 0; attempt < 100 && !(selected = eighthSelected()); ++attempt) Pause(50);
    EXPECT_TRUE(selected);

    // Enter restarts through the updater into a new process for the chosen keyword.
    x.SendKey(window->id, XK_Return);
    ASSERT_TRUE(menu->waitForFinished(20000));
    EXPECT_EQ(menu->exitCode(), 0);
    const long oldPid = static_cast<long>(menu->processId());
    const auto restarted = x.WaitForWindow(
        kWindowName, [&](const XTopLevel& w) { return w.pid != 0 && w.pid != oldPid; }, 20000);
    ASSERT_TRUE(restarted);
    EXPECT_NE(CommandLineOf(restarted->pid).find("hlasovnik DOMUCTO"), std::string::npos)
        << CommandLineOf(restarted->pid);
    // It closes by itself after its display time.
    bool gone = false;
    for (int attempt = 0; attempt < 300 && !gone; ++attempt, Pause(50))
        gone = x.Windows(kWindowName).empty();
    EXPECT_TRUE(gone);
}

TEST(SmallScreen, RefusesToStartWithACzechMessage) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    if (!ScreenIs(x, 800, 600)) GTEST_SKIP() << "needs a screen of 800 x 600";
    ProgramFolder folder;
    folder.Settings(TIni{});
    auto process = folder.Start({"HODINY"});
    // The error box, and no main window; Enter answers it and the program ends.
    const auto box = x.WaitForWindow(
        "Chyba", [](const XTopLevel&) { return true; }, 20000);
    ASSERT_TRUE(box);
    EXPECT_TRUE(x.Windows(kWindowName).empty());
    x.SendKey(box->id, XK_Return);
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
    // It stopped before the main window: no working folder was made.
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
}

} // namespace
