// The main window's popup menu and the about window of the real program, on a real X server (the
// test runs under Xvfb at 1920 × 1080), driven by the mouse as a user drives them: the window
// waits while the menu or a dialog is open and gives its full display time again afterwards.

#include <gtest/gtest.h>

#include <QProcess>

#include <X11/keysym.h>

#include <filesystem>

#include "settings/ini.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/screen_capture.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDisplaySeconds = 2;

// The free text "Ahoj" with a display time of two seconds, once it is drawn.
struct ShownText {
    ProgramFolder folder;
    std::unique_ptr<QProcess> process;
    std::optional<XTopLevel> window;

    explicit ShownText(XServer& x) {
        TIni ini;
        ini.Text.Cas = kDisplaySeconds;
        folder.Settings(ini);
        const fs::path png = folder / "text.png";
        process = folder.Start({"Ahoj"},
                               {QString::fromStdString("HLASOVNIK_SCREENSHOT=" + png.string())});
        for (int attempt = 0; attempt < 400 && !fs::exists(png); ++attempt) Pause(25);
        const long pid = static_cast<long>(process->processId());
        window = x.WaitForWindow(
            "HLASOVNIK", [pid](const XTopLevel& w) { return w.pid == pid && w.width > 60; }, 20000);
    }
};

// A window of the process other than `besides` (its menu or a dialog), if one is open.
std::optional<XTopLevel> OtherWindow(XServer& x, long pid, Window besides) {
    for (const XTopLevel& w : x.WindowsOf(pid))
        if (w.id != besides) return w;
    return std::nullopt;
}

TEST(PopupMenu, WindowWaitsWhileItsMenuIsOpen) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ShownText text(x);
    ASSERT_TRUE(text.window);
    const long pid = static_cast<long>(text.process->processId());

    // A right click on the panel opens the menu.
    x.Click(*text.window, text.window->width / 2, text.window->height / 2, 3);
    std::optional<XTopLevel> menu;
    ASSERT_TRUE(WaitUntil([&] { return (menu = OtherWindow(x, pid, text.window->id)).has_value(); },
                          10000));

    // Well past the display time the user is still choosing: the window stays.
    Pause(kDisplaySeconds * 1000 + 1500);
    SaveScreen("x11_popup_menu.png");
    EXPECT_EQ(text.process->state(), QProcess::Running);
    EXPECT_EQ(x.WindowsOf(pid).size(), 2u);

    // Esc closes the menu; then the window has its full time again.
    x.SendKey(menu->id, XK_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !OtherWindow(x, pid, text.window->id); }, 10000));
    ExpectClosesAfterItsFullTime(*text.process, kDisplaySeconds);
}

TEST(AboutWindow, ClosesOnAClickAndTheWindowWaitsForIt) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ShownText text(x);
    ASSERT_TRUE(text.window);

    // F1 opens the about window, centred on the screen.
    x.SendKey(text.window->id, XK_F1);
    const auto about = x.WaitForWindow(
        "Hlasovnik", [](const XTopLevel&) { return true; }, 10000);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->x, (x.ScreenWidth() - about->width) / 2);
    EXPECT_EQ(about->y, (x.ScreenHeight() - about->height) / 2);
    // Its panel is inside its shape.
    EXPECT_TRUE(x.ShapeContains(about->id, about->width / 2, about->height / 2));

    Pause(kDisplaySeconds * 1000 + 1500);
    EXPECT_EQ(text.process->state(), QProcess::Running);
    SaveScreen("x11_about.png");

    // A click on it closes it, as Esc does.
    x.Click(*about, about->width / 2, about->height / 2, 1);
    ASSERT_TRUE(WaitUntil([&] { return x.Windows("Hlasovnik").empty(); }, 5000));
    ExpectClosesAfterItsFullTime(*text.process, kDisplaySeconds);
}

} // namespace
