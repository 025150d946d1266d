// Starts as the plan's timers make them: two starts of the same kind in the same moment (two rows
// at the same time) stay one window.

#include <gtest/gtest.h>

#include <QProcess>

#include "settings/ini.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

#include <X11/keysym.h>

namespace {

TEST(PlannedStarts, TwoStartsOfTheSameKindAtOnceStayOneWindow) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ProgramFolder folder;
    TIni ini;
    ini.Hodiny.Cas = 0; // stays until closed
    folder.Settings(ini);
    // Started together, without waiting for either.
    auto first = folder.Start({"HODINY"});
    auto second = folder.Start({"HODINY"});

    // One of them hands over to the other and ends.
    QProcess* ended = nullptr;
    for (int attempt = 0; attempt < 300 && !ended; ++attempt) {
        if (first->waitForFinished(50))
            ended = first.get();
        else if (second->waitForFinished(50))
            ended = second.get();
    }
    ASSERT_NE(ended, nullptr);
    QProcess& running = ended == first.get() ? *second : *first;
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended->exitCode(), 0);
    const long pid = static_cast<long>(running.processId());
    const auto window = x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid == pid && w.width == 400; }, 20000);
    ASSERT_TRUE(window);
    Pause(500);
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_EQ(x.Windows("HLASOVNIK").size(), 1u);

    x.SendKey(window->id, XK_Escape);
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitCode(), 0);
}

} // namespace
