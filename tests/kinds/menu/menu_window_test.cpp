// The kind menu in the main window: the rows, the arrows that wrap around, a click or Enter that
// starts the chosen kind.

#include <gtest/gtest.h>

#include <QTest>

#include "kinds/menu/menu_kind.h"
#include "platform/screen.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Snippets = std::vector<std::string>;

TEST(MenuKind, ClickOnAKindMenuItemStartsThatKind) {
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        std::string kindText; // empty: nothing starts
    };
    const Case cases[] = {
        {{170, 50}, Qt::LeftButton, "HODINY"},
        {{300, 90 * 2 + 50 - 40}, Qt::LeftButton, "MHD"},    // on the frame of the row
        {{10, 90 * 7 + 50 + 44}, Qt::LeftButton, "DOMUCTO"}, // the last row's lower frame
        {{170, 745}, Qt::LeftButton, ""},                    // below the last row
        {{170, 90 * 2 + 50}, Qt::MiddleButton, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindText);
        FormFixture f;
        TForm1& form = f.Start({});
        QTest::mouseClick(&form, c.button, {}, c.at);
        EXPECT_EQ(form.KindText, c.kindText);
        // The restart was tried (this program folder has no updater, so it says so).
        EXPECT_EQ(form.Speech().Snippets().empty(), c.kindText.empty());
    }
}

TEST(MenuKind, MenuWrapsAroundAndRedraws) {
    FormFixture f;
    TForm1& form = f.Start({});
    EXPECT_EQ(form.size(), QSize(340, 750));
    auto rowFill = [&form](int row) { return PixelAt(form.canvasImage(), 25, 90 * row + 50); };
    EXPECT_EQ(rowFill(0), 0x004000u);
    EXPECT_EQ(rowFill(7), 0x00CCCCu);
    EXPECT_TRUE(form.Speech().Snippets().empty());

    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(ShownKind<MenuKind>(form).MenuIndex, 7);
    EXPECT_EQ(rowFill(7), 0x004000u);
    EXPECT_EQ(rowFill(0), 0x00CCCCu);
    f.SaveScreenshot("menu.png");

    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(ShownKind<MenuKind>(form).MenuIndex, 0);
    EXPECT_EQ(rowFill(0), 0x004000u);
    // Each key restarts the countdown.
    EXPECT_TRUE(form.CloseTimerEnabled());
}

TEST(MenuKind, MenuOnACompactScreen) {
    FormFixture f;
    SetScreenSize(ScreenSize{1280, 1024});
    TForm1& form = f.Start({});
    EXPECT_TRUE(CompactScreen);
    EXPECT_EQ(form.size(), QSize(340, 510));
    EXPECT_EQ(form.pos(), QPoint(470, 257));
}

TEST(MenuKind, MenuEnterWithoutTheUpdaterSaysSo) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 1; });
    TForm1& form = f.Start({});
    QTest::keyClick(&form, Qt::Key_Up);
    std::filesystem::remove(f.programFolder() / "Hlasovnik.ini");
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.KindText, "DOMUCTO");
    // The settings were saved for the new process, but no update.dat can start it: the window
    // announces the error instead of vanishing, and closes after the error time.
    EXPECT_TRUE(std::filesystem::exists(f.programFolder() / "Hlasovnik.ini"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Speech().Snippets(),
              (Snippets{"chyba.wav", "_pozor.snd", "_chyba.snd", "konec.wav"}));
    EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
}

} // namespace
