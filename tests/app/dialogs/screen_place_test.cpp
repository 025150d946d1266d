// The dialogs open centred on the program's screen also where that screen does not begin at the
// desktop's origin (a second monitor to the right of another). This test runs on its own, on an
// offscreen desktop whose only screen starts at (1920, 200).

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/dialogs.h"
#include "common/cp1250.h"
#include "tests/support/window/modal.h"

namespace {

TEST(OffOriginScreen, DialogsOpenCentredOnTheProgramsScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.topLeft() == QPoint(0, 0)) GTEST_SKIP() << "needs a screen away from the origin";

    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"message box", [] { MessageBoxCZ("Zpráva"_cz, mtInformation, mbOK); }},
        {"about window", [] { ShowAbout(); }},
        {"launch overview", [] { ShowLaunchOverview({"SLOVO"}); }},
    };
    for (const auto& [what, show] : dialogs) {
        SCOPED_TRACE(what);
        QRect place; // the window's corner (its frame's, where it has one) and its inner size
        WhenModalOpen([&place](QWidget* window) {
            place = QRect(window->pos(), window->size());
            TypeKey(window, Qt::Key_Escape);
        });
        show();
        ASSERT_FALSE(place.isNull());
        EXPECT_EQ(place.left(), screen.left() + (screen.width() - place.width()) / 2);
        EXPECT_EQ(place.top(), screen.top() + (screen.height() - place.height()) / 2);
    }
}

} // namespace
