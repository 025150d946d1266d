/*
 * Checks Canvas drawing onto a QImage, and through a painter for printing, against exact pixels.
 * Colours are TColor values with red in the low byte, and clInvalid is what Pixel reports where
 * there is no pixel. Shapes cover their left and top edges but leave out the right and bottom
 * ones. Text is placed by its top-left reference point, and Arial is served with matching metrics.
 * Pictures and SVG files are drawn into given boxes. Most tests start from a white image from
 * Filled and read the result back with Pixel, Row or the ink box from Ink.
 */
#include "common/canvas.h"
#include "common/cp1250.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include "tests/common/test_pictures.h"
#include "tests/support/temp_dir.h"

namespace {

// The pixels of row y as 'X' where `colour` is and '.' elsewhere.
std::string Row(const Canvas& canvas, int y, TColor colour) {
    // One character per column from 0 to Width()-1, so a 10-pixel row gives a 10-character string;
    // comparing against clWhite shows which pixels were left alone.
    std::string out;
    for (int x = 0; x < canvas.Width(); ++x) out += canvas.Pixel(x, y) == colour ? 'X' : '.';
    return out;
}

} // namespace

TEST(Canvas, ColoursAreRedInTheLowByte) {
    QImage image = Filled(4, 4);
    Canvas canvas(image);
    // 0x0000FF sets the red channel of the image and 0xFF0000 the blue one, while Pixel gives back
    // the same TColor that was set.
    canvas.SetPixel(1, 2, 0x0000FF);
    canvas.SetPixel(2, 2, 0xFF0000);
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(1, 2), 0x0000FFu);
    // One column past either edge reads as clInvalid rather than wrapping or clamping.
    EXPECT_EQ(canvas.Pixel(-1, 0), clInvalid);
    EXPECT_EQ(canvas.Pixel(4, 0), clInvalid);
    canvas.SetPixel(9, 9, 0); // outside: ignored
}

TEST(Canvas, RectangleCoversTheCornersWithRightAndBottomExclusive) {
    QImage image = Filled(10, 10);
    Canvas canvas(image);
    canvas.pen.color = 0x0000FF;
    canvas.brush.color = 0xFF0000;
    // Box (2,2)-(7,6) with pen blue and brush red: the border covers columns 2..6 and rows 2..5,
    // so column 7 and row 6 stay white, and the inside is columns 3..5.
    canvas.Rectangle(2, 2, 7, 6);
    EXPECT_EQ(Row(canvas, 1, clWhite), "XXXXXXXXXX");
    EXPECT_EQ(Row(canvas, 2, 0x0000FF), "..XXXXX...");
    EXPECT_EQ(Row(canvas, 3, 0xFF0000), "...XXX....");
    EXPECT_EQ(Row(canvas, 3, 0x0000FF), "..X...X...");
    EXPECT_EQ(Row(canvas, 5, 0x0000FF), "..XXXXX...");
    EXPECT_EQ(Row(canvas, 6, clWhite), "XXXXXXXXXX");

    // A clear brush leaves the inside alone; a wide pen is centred on the border.
    image.fill(Qt::white);
    canvas.brush.solid = false;
    canvas.pen.width = 3;
    // A 3-pixel pen centred on the borders x=2, x=7, y=2 and y=8 covers columns 1..3 and 6..8 and
    // rows 1..3 and 7..9. Row 0 therefore stays empty, row 4 shows only the two side bands, and
    // row 9 is the lower half of the bottom band.
    canvas.Rectangle(2, 2, 8, 9);
    EXPECT_EQ(Row(canvas, 0, 0x0000FF), "..........");
    EXPECT_EQ(Row(canvas, 1, 0x0000FF), ".XXXXXXXX.");
    EXPECT_EQ(Row(canvas, 3, 0x0000FF), ".XXXXXXXX.");
    EXPECT_EQ(Row(canvas, 4, 0x0000FF), ".XXX..XXX.");
    EXPECT_EQ(Row(canvas, 9, 0x0000FF), ".XXXXXXXX.");
}

TEST(Canvas, LineLeavesOutItsEndPoint) {
    QImage image = Filled(8, 8);
    Canvas canvas(image);
    canvas.MoveTo(1, 3);
    // From (1,3) to (6,3) paints columns 1..5, leaving column 6 out. The pen still moves to the
    // end point, so the next line starts there.
    canvas.LineTo(6, 3);
    EXPECT_EQ(Row(canvas, 3, clBlack), ".XXXXX..");
    EXPECT_EQ(canvas.PenPos(), QPoint(6, 3));
    // The second line starts at (6,3) and paints it, then stops at row 6, leaving its own end
    // point (6,7) white.
    canvas.LineTo(6, 7);
    EXPECT_EQ(canvas.Pixel(6, 3), clBlack);
    EXPECT_EQ(canvas.Pixel(6, 6), clBlack);
    EXPECT_EQ(canvas.Pixel(6, 7), clWhite);
}

TEST(Canvas, EllipseStaysInsideItsBox) {
    QImage image = Filled(20, 20);
    Canvas canvas(image);
    canvas.pen.color = 0x0000FF;
    canvas.brush.color = 0x00FF00;
    // Box (2,4)-(14,12) is right- and bottom-exclusive, so the ink spans (2,4) to (13,11). The
    // ellipse touches each side but not the corners.
    canvas.Ellipse(2, 4, 14, 12);
    EXPECT_EQ(Ink(image), QRect(QPoint(2, 4), QPoint(13, 11)));
    EXPECT_EQ(canvas.Pixel(8, 8), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(2, 4), clWhite); // corners of the box stay free
}

TEST(Canvas, PolygonIsFilledAndOutlined) {
    QImage image = Filled(20, 20);
    Canvas canvas(image);
    canvas.pen.color = 0x0000FF;
    canvas.brush.color = 0x00FF00;
    // The triangle's hypotenuse runs where x+y=19. (5,5) lies inside and takes the brush, (15,15)
    // lies outside, and the vertex (2,2) carries the pen.
    canvas.Polygon({{2, 2}, {17, 2}, {2, 17}});
    EXPECT_EQ(canvas.Pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(15, 15), clWhite);
}

TEST(Canvas, ArialIsServedWithArialMetrics) {
    QImage image = Filled(10, 10);
    Canvas canvas(image);
    canvas.font.size = 24;
    EXPECT_EQ(QFontInfo(canvas.QtFont()).family(), "Liberation Sans");
    // 24 points at 96 dots per inch is 24*96/72 = 32 pixels.
    EXPECT_EQ(canvas.QtFont().pixelSize(), 32); // 24 pt at 96 dpi
    const QSize arial = canvas.TextExtent("Hlasovnik 12:45");
    canvas.font.name = "Liberation Sans";
    // Naming Liberation Sans directly gives the same extent, so Arial text is measured with the
    // font that draws it.
    EXPECT_EQ(canvas.TextExtent("Hlasovnik 12:45"), arial);
    EXPECT_GT(arial.width(), arial.height());
    canvas.font.style = fsBold;
    EXPECT_GT(canvas.TextWidth("Hlasovnik 12:45"), arial.width());
    // An empty string has no width but keeps the line height.
    EXPECT_EQ(canvas.TextExtent(""), QSize(0, arial.height()));
}

TEST(Canvas, TextIsDrawnBelowAndRightOfItsReferencePoint) {
    QImage image = Filled(200, 200);
    Canvas canvas(image);
    canvas.font.size = 20;
    canvas.font.color = 0x0000FF;
    const QSize extent = canvas.TextExtent("HOLA");
    canvas.TextOut(50, 60, "HOLA");
    const QRect ink = Ink(image);
    EXPECT_TRUE(QRect(QPoint(50, 60), extent).contains(ink)) << ink.x() << "," << ink.y();
    // The ink must reach more than half the box height, so text that misses the box entirely
    // cannot pass by drawing nothing.
    EXPECT_GT(ink.height(), extent.height() / 2);
    // Windows-1250 text: the caron of Ř reaches above the plain R, inside the same box.
    image.fill(Qt::white);
    canvas.TextOut(50, 60, "R");
    const QRect plain = Ink(image);
    image.fill(Qt::white);
    // The caron must start more than 2 pixels above the plain R's top and still fit inside the box
    // measured for "HOLA".
    canvas.TextOut(50, 60, "Ř"_cz);
    const QRect caron = Ink(image);
    EXPECT_LT(caron.top(), plain.top() - 2);
    EXPECT_TRUE(QRect(QPoint(50, 60), extent).contains(caron));
    // Turned by 90 degrees counter-clockwise the text runs upwards from the reference point.
    image.fill(Qt::white);
    // Escapement is in tenths of a degree: 900 turns the text 90 degrees. Its box then stands on
    // the reference point, extent.height() wide and extent.width() tall, going up from y=160.
    canvas.font.escapement = 900;
    canvas.TextOut(50, 160, "HOLA");
    const QRect turned = Ink(image);
    EXPECT_TRUE(QRect(50, 160 - extent.width(), extent.height(), extent.width()).contains(turned));
    EXPECT_GT(turned.height(), turned.width());
}

TEST(Canvas, OpaqueTextFillsItsBoxWithTheBrush) {
    QImage image = Filled(100, 50);
    Canvas canvas(image);
    canvas.brush.color = 0x00FF00;
    canvas.TextOut(5, 5, "ab");
    // In the default background mode the text box is not filled, so its top-left corner stays
    // white.
    EXPECT_EQ(canvas.Pixel(5, 5), clWhite);
    canvas.backgroundMode = BackgroundMode::Opaque;
    canvas.TextOut(5, 5, "ab");
    EXPECT_EQ(canvas.Pixel(5, 5), 0x00FF00u);
    const QSize extent = canvas.TextExtent("ab");
    // Opaque mode fills exactly the box that TextExtent measures, starting at the reference point.
    EXPECT_EQ(Ink(image), QRect(QPoint(5, 5), extent));
}

TEST(Canvas, PicturesAndSvgFiles) {
    QImage image = Filled(40, 40);
    Canvas canvas(image);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    canvas.Draw(10, 10, picture);
    // Transparent pixels of the picture leave the canvas alone. Only its one red pixel, offset by
    // (10,10), lands at (11,11).
    EXPECT_EQ(Ink(image), QRect(11, 11, 1, 1));
    image.fill(Qt::white);
    picture.fill(qRgb(255, 0, 0));
    // Stretched into the right- and bottom-exclusive box (5,5)-(25,15), so columns 5..24 and rows
    // 5..14 are covered. Red reads back as 0x0000FF.
    canvas.StretchDraw(5, 5, 25, 15, picture);
    EXPECT_EQ(Ink(image), QRect(QPoint(5, 5), QPoint(24, 14)));
    EXPECT_EQ(canvas.Pixel(24, 14), 0x0000FFu);

    TempDir dir;
    const auto svg = dir.write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                          R"(viewBox="0 0 10 10"><rect width="10" height="10" )"
                                          R"(fill="#0000ff"/></svg>)");
    image.fill(Qt::white);
    // The SVG is scaled into (10,20)-(30,25), inked up to (29,24), and its #0000ff fill reads back
    // as 0xFF0000.
    EXPECT_TRUE(canvas.DrawSvg(10, 20, 30, 25, svg));
    EXPECT_EQ(Ink(image), QRect(QPoint(10, 20), QPoint(29, 24)));
    EXPECT_EQ(canvas.Pixel(20, 22), 0xFF0000u);
    // A missing file and an unparseable one both make DrawSvg return false.
    EXPECT_FALSE(canvas.DrawSvg(0, 0, 10, 10, dir / "missing.svg"));
    EXPECT_FALSE(canvas.DrawSvg(0, 0, 10, 10, dir.write("bad.svg", "<svg")));
}

TEST(Canvas, PrinterCanvasDrawsThroughTheGivenPainter) {
    QImage page = Filled(300, 300);
    QPainter painter(&page);
    Canvas canvas(painter, page.size(), 300);
    canvas.font.size = 24;
    // At the 300 dpi given to the constructor, 24 points becomes 24*300/72 = 100 pixels.
    EXPECT_EQ(canvas.QtFont().pixelSize(), 100); // 24 pt at 300 dpi
    canvas.brush.color = 0x0000FF;
    canvas.Rectangle(10, 10, 20, 20);
    canvas.TextOut(30, 30, "A");
    EXPECT_EQ(canvas.Pixel(15, 15), clInvalid); // no pixel access on a printer
    painter.end();
    // The image only shows the drawing once the painter has ended. The brush 0x0000FF comes out as
    // red.
    EXPECT_EQ(page.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_GT(Ink(page).bottom(), 90); // the letter at 100 pixels
}
