// The clock kind in the main window: the face see-through around it, the hands, the time said.

#include <gtest/gtest.h>

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include "kinds/clock/clock_face.h"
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

TEST(ClockKind, FaceIsTheSvgDrawingAndEveryShowingDrawsItWhole) {
    // The face carried in the program is hodiny.svg as Qt SVG draws it over white.
    QImage drawn(kClockSize, kClockSize, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QSvgRenderer renderer(QStringLiteral(HL_CLOCK_FACE_SVG));
        ASSERT_TRUE(renderer.isValid());
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(0, 0, kClockSize, kClockSize));
    }
    EXPECT_EQ(ClockFace(), drawn);

    // Away from the hands the window shows that face; a second showing draws the same picture.
    FormFixture f;
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0));
    TForm1& form = f.Start({"HODINY"});
    const QImage first = form.canvasImage().copy();
    for (const QPoint at : {QPoint(200, 30), QPoint(60, 200), QPoint(300, 330), QPoint(5, 5)})
        EXPECT_EQ(first.pixel(at), drawn.pixel(at)) << at.x() << "," << at.y();
    ShownKind<ClockKind>(form).ShowClock();
    EXPECT_EQ(form.canvasImage(), first);
}

TEST(ClockKind, ClockAtFullHourSaysZeroMinutes) {
    FormFixture f;
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 0, 0));
    TForm1& form = f.Start({"hodiny"});
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_je.snd", "14.wav", "_hodin.snd", "0.wav",
                                                  "0.wav", "_minut.snd", "konec.wav"}));
}

} // namespace
