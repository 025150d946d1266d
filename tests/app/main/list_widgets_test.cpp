// The row cursor and the navigation bar of the list kinds.

#include <gtest/gtest.h>

#include <cmath>

#include "app/main/navigation_bar.h"
#include "app/main/row_cursor.h"
#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "tests/support/window/form_fixture.h"

namespace {

QImage Blank(int width, int height, TColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(colour));
    return image;
}

TEST(RowCursor, WrapsAroundAndMovesTheMarker) {
    QImage image = Blank(200, 300, 0xEEEEEE);
    Canvas canvas(image);
    TKurzor cursor;
    cursor.Setup(&canvas, 5, 10, 40, 4);
    EXPECT_TRUE(cursor.IsActive());
    // Marker of side 40 / 4 = 10 at (4, 10): outline, grey ring, filled middle.
    EXPECT_EQ(PixelAt(image, 4, 10), 0x006600u);
    EXPECT_EQ(PixelAt(image, 5, 11), 0xEEEEEEu);
    EXPECT_EQ(PixelAt(image, 8, 14), 0x006600u);

    cursor.Previous();
    EXPECT_EQ(cursor.CurrentIndex(), 4);
    EXPECT_EQ(PixelAt(image, 4, 10), 0xEEEEEEu); // erased at row 0
    EXPECT_EQ(PixelAt(image, 4, 170), 0x006600u);
    cursor.Next();
    EXPECT_EQ(cursor.CurrentIndex(), 0);
    cursor.Last();
    cursor.Next();
    EXPECT_EQ(cursor.CurrentIndex(), 0);
    cursor.Last();
    EXPECT_EQ(cursor.CurrentIndex(), 4);
    cursor.First();
    EXPECT_EQ(cursor.CurrentIndex(), 0);

    // An explicit row top wins; indexes outside the list are ignored.
    cursor.SetRowTop(0, 100);
    EXPECT_EQ(cursor.MarkerTop(), 100);
    EXPECT_EQ(PixelAt(image, 4, 100), 0x006600u);
    EXPECT_EQ(PixelAt(image, 4, 10), 0xEEEEEEu);
    cursor.SetRowTop(5, 200);
    cursor.SetRowTop(-1, 200);
    EXPECT_EQ(cursor.MarkerTop(), 100);
}

TEST(RowCursor, EmptyListStaysInactive) {
    QImage image = Blank(50, 50, 0xEEEEEE);
    Canvas canvas(image);
    TKurzor cursor;
    cursor.Setup(&canvas, 0, 0, 40, 0);
    cursor.Next();
    cursor.Previous();
    EXPECT_FALSE(cursor.IsActive());
    EXPECT_EQ(cursor.CurrentIndex(), 0);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xEEEEEEu);
}

TEST(NavigationBar, BoxesSpanTheWidthAndCaptionsFitThem) {
    QImage image = Blank(600, 400, clWhite);
    Canvas canvas(image);
    const std::vector<std::string> labels{"Praha", "Brno",
                                          std::string("Velmi dlouhý název cíle cesty"_cz)};
    const NavigationActions actions{"Cesta zpět"_cz, "Další spoje"_cz};
    DrawNavigationBar(canvas, labels, 1, &actions);
    // n = 2, w = 600 / 4 = 150, top = 400 - 50 = 350; boxes at 20, 225, 430.
    EXPECT_EQ(PixelAt(image, 20, 360), 0x602222u);
    EXPECT_EQ(PixelAt(image, 430 + 149, 360), 0x602222u);
    // The 3 px pen is centred on the outline: the last box ends at 580 with it.
    EXPECT_EQ(PixelAt(image, 600 - 19, 360), clWhite);
    EXPECT_EQ(PixelAt(image, 26, 352), 0xBBDDDDu);
    EXPECT_EQ(PixelAt(image, 231, 352), 0x88FFFFu);
    // The action buttons above the first and the last box.
    EXPECT_EQ(PixelAt(image, 26, 318), 0xBBDDDDu);
    EXPECT_EQ(PixelAt(image, 14 + 20, 331), 0x602222u); // inside the left triangle
    EXPECT_EQ(PixelAt(image, 430 + 10, 331), 0x602222u);

    canvas.font = {"Arial", 9, fsBold, clBlack};
    const std::string caption = "2: " + labels[2];
    const std::string cut = CutToWidth(canvas, caption, 146);
    EXPECT_LT(cut.size(), caption.size());
    EXPECT_LE(canvas.TextWidth(cut), 146);
    EXPECT_GT(canvas.TextWidth(caption.substr(0, cut.size() + 1)), 146);
    // Nothing of the long caption spills below or right of its box.
    for (int x = 430; x < 600; ++x) EXPECT_EQ(PixelAt(image, x, 385), clWhite) << x;
}

// Ten boxes 90 pixels wide, as the television kind has them: every caption whole inside its
// frame, in smaller type or on two lines where it needs them.
TEST(NavigationBar, CaptionsFitTheirBoxesWhole) {
    QImage image = Blank(1000, 200, clWhite);
    Canvas canvas(image);
    const CanvasFont font{"Times", 20, 0, clBlack};
    canvas.font = font;
    struct Case {
        std::string caption;
        bool smaller;      // in type below the bar's 9 points
        std::size_t lines; // 0: one or two
        bool whole = true;
    };
    const Case cases[] = {
        {std::string("0: ČT 1"_cz), false, 1},
        {"7: National Geographic Chanel", true, 2},
        {"9: Spektrum Home", true, 0},
        // No way to fit: cut at the bar's type.
        {std::string("3: Nejdelšíslovobezmezerkterésenevejde"_cz), false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const CaptionLayout layout = FitCaption(canvas, c.caption, 82, 26);
        EXPECT_EQ(canvas.font, font);
        if (c.smaller) {
            EXPECT_LT(layout.size, 9);
            EXPECT_GE(layout.size, 6);
        } else {
            EXPECT_EQ(layout.size, 9);
        }
        if (c.lines != 0) {
            EXPECT_EQ(layout.lines.size(), c.lines);
        }
        canvas.font = {"Arial", layout.size, fsBold, clBlack};
        std::string joined;
        for (const std::string& line : layout.lines) {
            EXPECT_LE(canvas.TextWidth(line), 82) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_LE(static_cast<int>(layout.lines.size()) * canvas.TextHeight(joined), 26);
        if (c.whole) {
            EXPECT_EQ(joined, c.caption);
        } else {
            EXPECT_LT(joined.size(), c.caption.size());
            EXPECT_EQ(c.caption.rfind(joined, 0), 0u); // its beginning
        }
        canvas.font = font;
    }

    // Drawn: the National Geographic box holds its caption on two lines, all of it inside the
    // frame, which stays whole.
    std::vector<std::string> labels(10, "X");
    labels[7] = "National Geographic Chanel";
    DrawNavigationBar(canvas, labels, 0);
    const int w = 1000 / 11, top = 200 - 50;
    const int left = static_cast<int>(std::nearbyint(7 * (1000 - w - 40) / 9.0 + 20));
    // The black letters, not the blue-tinted frame.
    const QRect ink = Ink(image, QRect(left - 2, top - 2, w + 4, 34), [](TColor c) {
        const ColourChannels channels = SplitColour(c);
        return channels.red < 80 && channels.blue < 60;
    });
    EXPECT_GE(ink.height(), 15);
    EXPECT_GE(ink.left(), left + 3);
    EXPECT_LE(ink.right(), left + w - 4);
    EXPECT_GE(ink.top(), top + 2);
    EXPECT_LE(ink.bottom(), top + 27);
}

TEST(NavigationBar, SingleBoxAndNoButtonsWithoutActions) {
    QImage image = Blank(300, 200, clWhite);
    Canvas canvas(image);
    DrawNavigationBar(canvas, {"Jen jeden"}, 0);
    // One box of width 300 / 2 at x = 0, selected; nothing above it.
    EXPECT_EQ(PixelAt(image, 0, 160), 0x602222u);
    EXPECT_EQ(PixelAt(image, 6, 153), 0x88FFFFu);
    EXPECT_EQ(PixelAt(image, 20, 125), clWhite);

    QImage empty = Blank(100, 100, clWhite);
    Canvas emptyCanvas(empty);
    const NavigationActions actions{"Přehled"_cz, "Výběr"_cz};
    DrawNavigationBar(emptyCanvas, {}, 0, &actions);
    EXPECT_EQ(empty, Blank(100, 100, clWhite));
}

} // namespace
