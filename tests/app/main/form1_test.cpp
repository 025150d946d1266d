// The main window: the display cycle, keys, the close timer, the error announcement, closing, the
// menu items and the page-load bar (shown with the program's kinds).

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <climits>
#include <fstream>

#include "app/main/work_folder.h"
#include "common/cp1250.h"
#include "common/download.h"
#include "common/drawing.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "tests/support/http_server.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Snippets = std::vector<std::string>;

TEST(Form1, DigitKeysAreSpokenByEveryKind) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"5.wav", "konec.wav"}));
    QTest::keyClick(&form, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"7.wav", "konec.wav"}));
}

TEST(Form1, RestartPassesTheSelectionOfTheListKinds) {
    {
        FormFixture f;
        TForm1& form = f.Start({"TELEVIZE", "3"});
        EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"TELEVIZE", "3"}));
    }
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"HODINY"}));
}

TEST(Form1, ClosesAfterTheDisplayTimeButNeverWhileSpeaking) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Hodiny.Cas = 1; });
    TForm1& form = f.Start({"HODINY"});
    EXPECT_EQ(form.CloseInterval(), 1000);
    // The phrase lasts longer than the display time: the timer fires while it plays.
    ASSERT_TRUE(f.audio.IsPlaying());
    QElapsedTimer clock;
    clock.start();
    bool closedWhilePlaying = false;
    while (form.isVisible() && clock.elapsed() < 10000) {
        const bool playing = f.audio.IsPlaying();
        QTest::qWait(20);
        if (!form.isVisible() && playing && f.audio.IsPlaying()) closedWhilePlaying = true;
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(closedWhilePlaying);
    EXPECT_GT(clock.elapsed(), 1000);
}

TEST(Form1, ErrorAnnouncementUsesTheErrorTime) {
    FormFixture f;
    f.Settings([](TIni& ini) {
        ini.Text.Cas = 60;
        ini.Obecne.CasChyby = 1;
        ini.Obecne.Asynchro = false;
    });
    TForm1& form = f.Start({"pozor"});
    EXPECT_EQ(form.CloseInterval(), 60000);
    form.AnnounceError("Nelze stáhnout stránku"_cz, 12);
    f.SaveScreenshot("chyba.png");

    EXPECT_TRUE(form.ShortCloseTime);
    EXPECT_EQ(form.CloseInterval(), 1000);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"chyba.wav", "_pozor.snd", "_chyba.snd",
                                                  "_cislo.snd", "12.wav", "konec.wav"}));
    // Red text on a panel whose frame is cut by the window's edges: nothing stays see-through.
    const QImage& image = form.canvasImage();
    EXPECT_EQ(PixelAt(image, 0, 0), BlendColour(0x220000, 0xAAAAAA, 20, 10, 15));
    EXPECT_TRUE(form.mask().contains(QPoint(0, 0)));
    bool red = false;
    for (int x = 0; x < image.width() && !red; ++x)
        red = PixelAt(image, x, image.height() / 2) == clRed;
    EXPECT_TRUE(red);

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
    EXPECT_LT(clock.elapsed(), 3000);
    // Re-armed later, the short time still holds.
    form.ArmCloseTimer();
    EXPECT_EQ(form.CloseInterval(), 1000);
}

// A source that was never set: the error keeps its text and phrase, and one small grey line under
// the red text names the settings page, which the settings then open on.
TEST(Form1, AnErrorNamesTheSettingsPageOnASmallLineThatIsNotSpoken) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Text.Cas = 60; });
    TForm1& form = f.Start({"pozor"});
    const auto greyRows = [&form] {
        const QImage& image = form.canvasImage();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (PixelAt(image, x, y) == 0x505050) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const auto redBottom = [&form] {
        return Ink(form.canvasImage(), form.canvasImage().rect(),
                   [](TColor c) { return c == clRed; })
            .bottom();
    };
    form.AnnounceError("Odjezdy MHD se nepodařilo načíst..."_cz, 0);
    const QSize plain = form.canvasImage().size();
    const Snippets phrase = form.Speech().Snippets();
    EXPECT_EQ(greyRows(), 0);
    EXPECT_EQ(form.ErrorSettingsPage(), "");

    form.AnnounceError("Odjezdy MHD se nepodařilo načíst..."_cz, 0, "SERVERY");
    f.SaveScreenshot("chyba-nastaveni.png");
    EXPECT_EQ(form.Speech().Snippets(), phrase);
    EXPECT_EQ(form.ErrorSettingsPage(), "SERVERY");
    EXPECT_EQ(form.canvasImage().width(), plain.width());
    EXPECT_GT(form.canvasImage().height(), plain.height());
    EXPECT_LT(form.canvasImage().height(), plain.height() + 30);
    const QRect hint =
        Ink(form.canvasImage(), form.canvasImage().rect(), [](TColor c) { return c == 0x505050; });
    EXPECT_GT(greyRows(), 5);
    EXPECT_GT(hint.top(), redBottom());
    // The line centred, as wide as its text (its exact grey is the letters' cores).
    EXPECT_NEAR(hint.center().x(), form.canvasImage().width() / 2, 12);
    EXPECT_GT(hint.width(), Extent("Nastavení (Ctrl+Enter) » SERVERY"_cz, 11, 0).width() * 8 / 10);

    // Ctrl+Enter opens the settings on the page named.
    QString shown;
    WhenModalOpen([&](QWidget* window) {
        if (auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
            shown = pages->tabText(pages->currentIndex());
        window->close();
    });
    form.MenuNastaveniClick();
    EXPECT_EQ(shown, QStringLiteral("SERVERY"));

    // An error without a page draws no line.
    form.AnnounceErrorInPlace("Jiná chyba"_cz, 0);
    EXPECT_EQ(form.ErrorSettingsPage(), "");
}

TEST(Form1, DisplayTimeZeroKeepsTheWindowOpen) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Hodiny.Cas = 0; });
    TForm1& form = f.Start({"HODINY"});
    EXPECT_EQ(form.CloseInterval(), 0);
    QTest::qWait(300);
    EXPECT_TRUE(form.isVisible());
}

TEST(Form1, HugeDisplayTimeWaitsAsLongAsTheTimerCan) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Hodiny.Cas = 3'000'000; });
    TForm1& form = f.Start({"HODINY"});
    EXPECT_EQ(form.CloseInterval(), INT_MAX);
    EXPECT_TRUE(form.CloseTimerEnabled());
}

TEST(Form1, FitWindowCutsToTheScreenAndCentres) {
    FormFixture f;
    SetScreenSize(ScreenSize{1280, 1024});
    TForm1& form = f.Start({"HODINY"});
    form.FitWindow(3000, 300);
    EXPECT_EQ(form.size(), QSize(1280, 300));
    EXPECT_EQ(form.pos(), QPoint(0, 362));
    form.FitWindow(401, 301);
    EXPECT_EQ(form.pos(), QPoint(439, 361));
}

TEST(Form1, ClosingSavesTheSettingsAndRemovesTheWorkingFolder) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    // A clock downloads nothing: its start makes no working folder, the first need makes it.
    EXPECT_TRUE(std::filesystem::is_empty(f.tempFolder()));
    const std::filesystem::path work = WorkFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_TRUE(std::filesystem::is_directory(work));
    std::filesystem::remove(f.programFolder() / "Hlasovnik.ini");
    std::ofstream(work / "obrazek.jpg") << "x";

    QTest::mouseDClick(&form, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(std::filesystem::exists(f.programFolder() / "Hlasovnik.ini"));
}

TEST(Form1, PrintIsOnlyOfferedForAPrintableDetail) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    EXPECT_FALSE(form.MenuTisk()->isEnabled());

    // The clock prints nothing, not even with a detail window open (a kind that prints: see
    // the kinds table test).
    QWidget detail;
    form.DetailWindow = &detail;
    detail.show();
    form.UpdateMenuItems();
    EXPECT_FALSE(form.MenuTisk()->isEnabled());

    // Esc with the detail window open closes only the detail window.
    form.MenuKonecClick();
    EXPECT_FALSE(detail.isVisible());
    EXPECT_TRUE(form.isVisible());
    form.MenuKonecClick();
    EXPECT_FALSE(form.isVisible());
}

TEST(Form1, PopupMenuItemsAndShortcuts) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    // The menu shows each caption with its key as a Czech keyboard names it ("Enter", never
    // Qt's "Return"); the key shown is one the item answers to.
    QStringList shown;
    QStringList shortcuts;
    for (QAction* action : form.PopupMenu1()->actions()) {
        shown << action->text();
        shortcuts << action->shortcut().toString();
        const QString key = action->text().section(QLatin1Char('\t'), 1);
        if (!key.isEmpty()) {
            EXPECT_TRUE(action->shortcuts().contains(QKeySequence::fromString(key)))
                << key.toStdString();
        }
    }
    EXPECT_EQ(
        shown,
        (QStringList{"Nastavení...\tCtrl+Enter", "Tisk...\tCtrl+P", "Aktualizace programu...\tF5",
                     "Přehled parametrů spuštění...\tF2", "Hlasovnik\tF1", "", "Konec\tEsc"}));
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+Return", "Ctrl+P", "F5", "F2", "F1", "", "Esc"}));
}

TEST(Form1, ProgressBarStartsEmptyAtTheTopRight) {
    FormFixture f;
    TForm1& form = f.Start({"TELEVIZE"});
    form.FitWindow(800, 600);
    form.ShowProgressBar();
    const ProgressBar& bar = form.PageProgress();
    EXPECT_EQ(bar.Left, 800 - 230);
    EXPECT_EQ(bar.Top, 30);
    const QImage& image = form.canvasImage();
    // Black outline, an empty inside in the background colour, "0%" in 0x008080 at the right.
    EXPECT_EQ(PixelAt(image, bar.Left, bar.Top), clBlack);
    EXPECT_EQ(PixelAt(image, bar.Left + 4, bar.Top + 10), 0xD8E9ECu);
    // The antialiased letters are olive (no blue), unlike the bar's background.
    auto olive = [&image, &bar] {
        for (int x = bar.Left + 150; x < bar.Left + 197; ++x)
            for (int y = bar.Top + 3; y < bar.Top + 17; ++y) {
                const ColourChannels c = SplitColour(PixelAt(image, x, y));
                if (c.blue + 60 < c.red && c.blue + 60 < c.green) return true;
            }
        return false;
    };
    EXPECT_TRUE(olive());

    form.PageProgress().Percent = 50;
    form.DrawProgressBar();
    EXPECT_EQ(PixelAt(image, bar.Left + 50, bar.Top + 10), 0x539EACu);
    form.HideProgressBar();
    EXPECT_EQ(PixelAt(image, bar.Left + 50, bar.Top + 10), clWhite);
}

TEST(Form1, DownloadsMoveTheShownBarAndKeepCookiesInTheWorkingFolder) {
    TestHttpServer server;
    server.pageSettingCookie("/prihlaseni", "relace=xyz42; Path=/", "ok");
    server.page("/program", std::string(2'000'000, 'x'));
    FormFixture f;
    TForm1& form = f.Start({"TELEVIZE"});
    const std::filesystem::path work = WorkFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(DownloadFolder(), work);

    form.FitWindow(800, 600);
    const QImage& image = form.canvasImage();
    const ProgressBar& bar = form.PageProgress();
    // Hidden, the bar stays off the canvas while a page loads.
    EXPECT_EQ(DownloadText(server.url("/program")).size(), 2'000'000u);
    EXPECT_EQ(PixelAt(image, 800 - 130, 40), clWhite);

    form.ShowProgressBar();
    EXPECT_EQ(DownloadText(server.url("/prihlaseni")), "ok");
    EXPECT_EQ(bar.Percent, 100);
    EXPECT_EQ(PixelAt(image, bar.Left + 100, bar.Top + 4), 0x539EACu);
    EXPECT_NE(ReadBytes(work / "cookies.txt").find("xyz42"), std::string::npos);

    form.close();
    EXPECT_TRUE(DownloadFolder().empty());
    EXPECT_FALSE(std::filesystem::exists(work));
}

} // namespace
