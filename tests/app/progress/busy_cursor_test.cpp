#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <thread>

#include "app/progress/busy_cursor.h"
#include "app/progress/core_windows.h"

// Long work of the core shows the hourglass over the application and gives back the cursor it
// found; work on another thread (pages read in the background) leaves the cursor alone.
TEST(BusyCursor, HourglassWhileBusyOnTheApplicationsThreadOnly) {
    InstallCoreWindows();
    QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    EXPECT_FALSE(BusyShown());
    {
        const WaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_TRUE(BusyShown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    TBusyCursor cursor;
    bool begun = true;
    std::thread([&] { begun = cursor.Begin(); }).join();
    EXPECT_FALSE(begun);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
