#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/dialogs/about_form.h"
#include "app/dialogs/dialogs.h"
#include "app/dialogs/launch_overview.h"
#include "app/dialogs/program_notice.h"
#include "common/canvas.h"
#include "tests/support/window/modal.h"

namespace {

// Columns of a picture band that hold anything but white.
int InkedColumns(const QImage& picture, int top, int height) {
    int inked = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = top; y < top + height; ++y)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                break;
            }
    return inked;
}

// Eight keywords as the program's table gives them.
std::vector<std::string> Keywords() {
    std::vector<std::string> keywords;
    for (int i = 1; i <= 8; ++i) keywords.push_back("SLOVO" + std::to_string(i));
    return keywords;
}

TEST(LaunchOverview, ShowsTheKeywordsAndClosesByItselfAfterAMinute) {
    TForm_Prehled_Parametru_Spusteni form(Keywords());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Přehled parametrů spuštění"));
    EXPECT_EQ(form.size(), QSize(420, 310));
    EXPECT_EQ(form.Panel_Prehled->frameStyle(), QFrame::Panel | QFrame::Sunken);
    const QImage& picture = form.Picture();
    form.grab().save(HL_SCREENSHOT_DIR "/launch_overview.png");
    // The heading, eight keyword lines, "nějaký text", the notice: each band has ink, the gaps
    // between the keyword lines are blank.
    EXPECT_GT(InkedColumns(picture, 20, 16), 200);
    for (int i = 1; i <= 8; ++i) {
        const int top = 25 * i + 25;
        EXPECT_GT(InkedColumns(picture, top, 16), 20) << "line " << i;
        EXPECT_EQ(picture.pixel(5, top + 8), qRgb(255, 255, 255)); // left-aligned at x = 10
    }
    EXPECT_GT(InkedColumns(picture, 250, 16), 60);
    EXPECT_GT(InkedColumns(picture, picture.height() - 20, 16), 200);
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() - 3), qRgb(255, 255, 255));
    // The heading is blue, the notice grey.
    bool blue = false;
    for (int x = 0; x < picture.width() && !blue; ++x)
        for (int y = 20; y < 36 && !blue; ++y)
            blue = qBlue(picture.pixel(x, y)) > 200 && qRed(picture.pixel(x, y)) < 60;
    EXPECT_TRUE(blue);

    bool armed = false;
    WhenModalOpen([&armed](QWidget* window) {
        auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer_Konec"));
        armed = timer->isActive() && timer->interval() == 60000 && timer->isSingleShot();
        timer->start(20); // the same timer, shortened, closes the window
    });
    QElapsedTimer clock;
    clock.start();
    ShowLaunchOverview(Keywords());
    EXPECT_TRUE(armed);
    EXPECT_LT(clock.elapsed(), 5000);

    WhenModalOpen([](QWidget* window) { TypeKey(window, Qt::Key_Escape); });
    clock.restart();
    ShowLaunchOverview(Keywords());
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(AboutWindow, PanelWithNoticeAndEscCloses) {
    bool drawn = false;
    WhenModalOpen([&drawn](QWidget* window) {
        auto* about = qobject_cast<TForm_About*>(window);
        ASSERT_NE(about, nullptr);
        const QImage& picture = about->Picture();
        picture.save(HL_SCREENSHOT_DIR "/about.png");
        EXPECT_EQ(picture.size(), QSize(500, 100));
        // The panel's interior starts 20 pixels in, inside a 20-pixel frame that reaches the edge.
        EXPECT_EQ(picture.pixel(21, 21), qRgb(0xEE, 0xEE, 0xEE));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(0xAA, 0xAA, 0xAA));
        // The notice: dark red ink around the centre.
        bool ink = false;
        for (int x = 150; x < 350 && !ink; ++x)
            for (int y = 40; y < 60 && !ink; ++y)
                ink = qRed(picture.pixel(x, y)) < 120 && qBlue(picture.pixel(x, y)) > 100;
        EXPECT_TRUE(ink);
        // The notice fits within the panel's interior.
        QImage probe(10, 10, QImage::Format_RGB32);
        Canvas canvas(probe);
        canvas.font = CanvasFont{"Arial", 16, fsBold, 0xAA0000};
        EXPECT_LE(canvas.TextWidth(kProgramNotice), 460);
        // The window shows exactly what is not white, by the main window's rule.
        int wrong = 0;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (about->mask().contains(QPoint(x, y)) !=
                    (picture.pixel(x, y) != qRgb(255, 255, 255)))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        drawn = true;
        TypeKey(window, Qt::Key_Escape);
    });
    QElapsedTimer clock;
    clock.start();
    ShowAbout();
    EXPECT_TRUE(drawn);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(AboutWindow, AClickClosesIt) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        WhenModalOpen([button](QWidget* window) {
            // A window that stays open is closed after a while, so that the failure shows.
            QTimer::singleShot(3000, window, &QWidget::close);
            QTest::mouseClick(window, button, {}, QPoint(250, 50));
        });
        QElapsedTimer clock;
        clock.start();
        ShowAbout();
        EXPECT_LT(clock.elapsed(), 2000) << "button " << button;
    }
}

} // namespace
