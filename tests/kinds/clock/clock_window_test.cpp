// The clock kind in the main window: the face see-through around it, the hands, the time said.

#include <gtest/gtest.h>

#include <QTest>

#include "kinds/clock/clock_kind.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Snippets = std::vector<std::string>;

TEST(ClockKind, ClockIsSeeThroughAroundTheFaceAndSaysTheTime) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    f.SaveScreenshot("hodiny.png");

    EXPECT_EQ(form.size(), QSize(400, 400));
    EXPECT_EQ(form.pos(), QPoint(760, 340));
    EXPECT_FALSE(CompactScreen);
    // The corners are white, so they are outside the window's shape; the face is inside.
    EXPECT_EQ(PixelAt(form.canvasImage(), 0, 0), clWhite);
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(form.mask().contains(QPoint(399, 399)));
    EXPECT_TRUE(form.mask().contains(QPoint(200, 200)));
    EXPECT_TRUE(form.mask().contains(QPoint(200, 100)));

    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_je.snd", "14.wav", "_hodin.snd", "0.wav",
                                                  "5.wav", "_minut.snd", "konec.wav"}));
}

TEST(ClockKind, ClockFacePreparedAtStartMatchesOneDrawnOnTheSpot) {
    FormFixture f;
    TForm1& form = f.Start({"HODINY"});
    const QImage prepared = form.canvasImage().copy();
    // The face prepared while the window was set up is used once; a redraw draws it anew.
    ShownKind<ClockKind>(form).ShowClock();
    EXPECT_EQ(form.canvasImage(), prepared);
}

TEST(ClockKind, ClockAtFullHourSaysZeroMinutes) {
    FormFixture f;
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 0, 0));
    TForm1& form = f.Start({"hodiny"});
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_je.snd", "14.wav", "_hodin.snd", "0.wav",
                                                  "0.wav", "_minut.snd", "konec.wav"}));
}

} // namespace
