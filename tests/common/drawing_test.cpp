/*
 * Renders text and colour drawings onto fresh QImages from Filled and inspects the pixels that
 * result. Most text tests compare the rectangle that Ink reports for the drawn image with the box
 * that the anchor, angle, alignment or width limit should give. FitTextToWidth and DrawTextInWidth
 * are checked together: the string must be the longest fitting prefix plus an ellipsis, and the
 * drawing of the full text must stay in its column. The colour tests pin down channel order,
 * lightness comparisons and linear blending, and DrawPanel is checked pixel by pixel against
 * BlendColour.
 */
#include "common/drawing.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "tests/common/test_pictures.h"

// The angles include ones that are not multiples of 90. For each one, a 28-point bold word is
// centred on (200, 200) of a 400×400 image, and the middle of its ink must lie within 4 px of that
// point. The text must therefore turn about the anchor and not about a corner of its box.
TEST(DrawText, CentredTextIsCentredAtEveryAngle) {
    for (const int angle : {0, 30, 90, 135, 180, 270}) {
        QImage image = Filled(400, 400);
        Canvas canvas(image);
        canvas.font.size = 28;
        canvas.font.style = fsBold;
        DrawText(canvas, 200, 200, angle, "HODINY", haCenter, vaCenter);
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty()) << angle;
        // The letters' ink sits a little off the middle of the box (the descent below capitals
        // is empty), so allow a few pixels.
        const double cx = ink.left() + ink.width() / 2.0, cy = ink.top() + ink.height() / 2.0;
        // Example: ink spanning x from 150 to 251 gives cx = 150 + 102 / 2 = 201, which is within
        // the tolerance.
        EXPECT_NEAR(cx, 200, 4) << angle;
        EXPECT_NEAR(cy, 200, 4) << angle;
    }
}

// Measures "Vlak 12" once to get its extent e. For each alignment pair the ink must then lie
// inside e placed at anchor + origin, and must be over three quarters as wide as e. A wrong anchor
// or an almost empty drawing both fail.
TEST(DrawText, AnchorsPlaceTheBoxAroundThePoint) {
    struct Case {
        // h and v hold the haX and vaX alignment constants passed on to DrawText.
        int h, v;
        QPoint origin; // where the text box's top-left corner goes, relative to the anchor
    };
    QImage probe = Filled(10, 10);
    Canvas measure(probe);
    measure.font.size = 20;
    // This is measured at size 20, the same size the loop draws with, so the expected boxes match
    // what DrawText lays out.
    const QSize e = measure.TextExtent("Vlak 12");
    // For vaCenter the top sits half the height above the anchor, using integer division: a height
    // of 23 gives -(23 / 2) = -11.
    const Case cases[] = {
        {haLeft, vaTop, {0, 0}},
        {haRight, vaBottom, {-e.width(), -e.height()}},
        {haRight, vaTop, {-e.width(), 0}},
        {haLeft, vaCenter, {0, -(e.height() / 2)}},
    };
    for (const Case& c : cases) {
        QImage image = Filled(400, 200);
        Canvas canvas(image);
        canvas.font.size = 20;
        DrawText(canvas, 200, 100, 0, "Vlak 12", c.h, c.v);
        const QRect box(QPoint(200, 100) + c.origin, e);
        const QRect ink = Ink(image);
        // adjusted(-1, -1, 1, 1) gives one pixel of slack on each side of the expected box.
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << c.h << c.v;
        EXPECT_GT(ink.width(), e.width() * 3 / 4) << c.h << c.v;
    }
}

// 20 << 20 is 20,971,520 copies of 'W'. The extent and the right-aligned drawing must both equal
// those of the first kMaxDrawnText characters, so the cap is applied before the alignment is
// worked out.
TEST(DrawText, AHugeTextIsMeasuredAndDrawnByItsBeginningOnly) {
    // Twenty megabytes in one line: what is measured and drawn is its first kMaxDrawnText
    // characters, so a right-aligned text still ends at its anchor.
    const std::string huge(20 << 20, 'W');
    const std::string_view shown = std::string_view(huge).substr(0, Canvas::kMaxDrawnText);
    QImage image = Filled(400, 100);
    Canvas canvas(image);
    // This is the free TextExtent(canvas, text), checked against itself on the capped prefix.
    EXPECT_EQ(TextExtent(canvas, huge), TextExtent(canvas, shown));
    DrawText(canvas, 390, 10, 0, huge, haRight, vaTop);
    QImage expected = Filled(400, 100);
    Canvas reference(expected);
    DrawText(reference, 390, 10, 0, shown, haRight, vaTop);
    EXPECT_EQ(image, expected);
    // Guards against the two images matching only because both are blank.
    EXPECT_FALSE(Ink(image).isEmpty());
}

// TextOutRotated must hand back the canvas font and background mode unchanged. With an opaque
// background and a green brush, any green pixel would mean a background box was painted, so the
// loop allows none.
TEST(DrawText, LeavesFontAndBackgroundModeAsTheyWere) {
    QImage image = Filled(100, 50);
    Canvas canvas(image);
    canvas.backgroundMode = BackgroundMode::Opaque;
    canvas.brush.color = 0x00FF00;
    const CanvasFont before = canvas.font;
    TextOutRotated(canvas, 45, 10, 40, "ab");
    EXPECT_EQ(canvas.font, before);
    EXPECT_EQ(canvas.backgroundMode, BackgroundMode::Opaque);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_NE(canvas.Pixel(x, y), 0x00FF00u);
}

// The cases cover each horizontal alignment, bold and italic styles, a run of blanks at the cut, a
// text that fits, and a 2000-character text. Each case first checks the string from
// FitTextToWidth, then checks that the ink of DrawTextInWidth stays in the column that the
// alignment implies.
TEST(DrawTextInWidth, StaysInItsWidthCutWithAnEllipsis) {
    const std::string rajcata("Rajčata cherry na větvičce z českých skleníků, prémiová kvalita"_cz);
    struct Case {
        std::string text;
        int size;
        FontStyles style;
        int hAlign;
        int width;
        bool cut;
    };
    const Case cases[] = {
        {rajcata, 24, fsBold, haLeft, 300, true},
        {rajcata, 12, fsItalic | fsBold, haLeft, 200, true}, // italics reach past the advance
        {rajcata, 14, fsItalic, haRight, 150, true},
        {rajcata, 20, 0, haCenter, 240, true},
        {std::string("+ 123456789012,- Kč"_cz), 26, fsBold, haRight, 180, true},
        {"Cut here   and there", 20, 0, haLeft, 150, true}, // no blanks before the "…"
        {std::string("Krátký"_cz), 24, fsBold, haLeft, 300, false},
        {std::string(2000, 'W'), 10, 0, haLeft, 400, true}, // beyond what is ever drawn
    };
    for (const Case& c : cases) {
        // The texts are held in the _cz form, so they are turned back with Cp1250ToUtf8 to keep
        // the trace readable.
        SCOPED_TRACE(Cp1250ToUtf8(c.text.substr(0, 30)) + " " + std::to_string(c.width));
        QImage image = Filled(600, 80);
        Canvas canvas(image);
        canvas.font.size = c.size;
        canvas.font.style = c.style;
        const std::string shown = FitTextToWidth(canvas, c.text, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, c.text);
        } else {
            // The longest beginning that fits, then "…".
            ASSERT_FALSE(shown.empty());
            // The last byte must be '\x85', the ellipsis that the comment above names.
            EXPECT_EQ(shown.back(), '\x85');
            const std::string kept = shown.substr(0, shown.size() - 1);
            // What is kept must be an exact prefix of the original text.
            EXPECT_EQ(c.text.substr(0, kept.size()), kept);
            EXPECT_NE(kept.back(), ' ');
            // Builds the next longer candidate: one more character, stretched past any blanks,
            // because a prefix ending in blanks would be trimmed back. If kept were "Cut here" (8
            // bytes) in "Cut here   and there", longer would go 9, 10, 11 and stop at 12, giving
            // "Cut here   a". That prefix plus the ellipsis must be too wide.
            std::size_t longer = kept.size() + 1;
            while (longer < c.text.size() && c.text[longer - 1] == ' ') ++longer;
            // TextInkWidth measures what actually paints, so overhanging letters count.
            EXPECT_GT(canvas.TextInkWidth(c.text.substr(0, longer) + '\x85'), c.width);
        }
        // The anchors keep every column inside the 600 px image: left columns start at 20, right
        // ones end at 580, and centred ones are centred on 300.
        const int x = c.hAlign == haLeft ? 20 : c.hAlign == haRight ? 580 : 300;
        // Example: haRight with width 180 gives x = 580 and left = 400, so the ink must span no
        // more than 400..579.
        const int left = c.hAlign == haLeft    ? x
                         : c.hAlign == haRight ? x - c.width
                                               : x - c.width / 2;
        DrawTextInWidth(canvas, x, 10, c.text, c.width, c.hAlign, vaTop);
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), left);
        EXPECT_LE(ink.right(), left + c.width - 1);
        // A cut text uses its width up to the size of a letter.
        if (c.cut) {
            // Example: a 24-point font with width 300 needs ink wider than 300 − 48 = 252.
            EXPECT_GT(ink.width(), c.width - c.size * 2);
        }
    }

    QImage image = Filled(200, 50);
    Canvas canvas(image);
    canvas.font.size = 24;
    // An italic last letter reaching past the text's advance counts as too wide.
    canvas.font.style = fsItalic | fsBold;
    // TextWidth is the advance. Giving exactly that as the width must still force a cut when
    // italics overhang, so the ink ends no later than 10 + advance − 1.
    const int advance = canvas.TextWidth("Golf");
    DrawTextInWidth(canvas, 10, 10, "Golf", advance, haLeft, vaTop);
    EXPECT_LE(Ink(image).right(), 10 + advance - 1);
    // Clears the image and the style so that the next check sees only its own drawing.
    image.fill(Qt::white);
    canvas.font.style = 0;

    // Not even "…" fits: nothing is drawn.
    EXPECT_EQ(FitTextToWidth(canvas, "Dlouhý"_cz, 5), "");
    // Five pixels cannot hold even the ellipsis, so the fitted text is empty and nothing is drawn.
    DrawTextInWidth(canvas, 10, 10, "Dlouhý"_cz, 5, haLeft, vaTop);
    EXPECT_TRUE(Ink(image).isEmpty());
}

// With keep false, FitFontToHeight only reports a size for the spec and puts the canvas font back
// as it was. With keep true, the canvas keeps that size together with the spec's style and colour.
TEST(FitFontToHeight, FitsTheSampleAndRestoresTheFontUnlessKept) {
    QImage image = Filled(10, 10);
    Canvas canvas(image);
    canvas.font.size = 11;
    const CanvasFont before = canvas.font;
    const FontSpec spec{"Arial", 40, fsBold, 0x0000FF};

    EXPECT_EQ(FitFontToHeight(canvas, spec, false, 3), 5); // round(6 × 0.9)
    EXPECT_EQ(canvas.font, before);

    // The checks below bracket the answer. At the returned size "DATEL" is under 60 px tall but
    // over 45. At lround(size / 0.9) + 1 it reaches at least 60.
    const int size = FitFontToHeight(canvas, spec, false, 60);
    EXPECT_EQ(canvas.font, before);
    // Measuring with the spec's bold style matches how the size was found.
    canvas.font.style = fsBold;
    canvas.font.size = static_cast<int>(std::lround(size / 0.9)) + 1;
    EXPECT_GE(canvas.TextHeight("DATEL"), 60);
    canvas.font.size = size;
    EXPECT_LT(canvas.TextHeight("DATEL"), 60);
    EXPECT_GT(canvas.TextHeight("DATEL"), 45);

    // Keeping gives the same size as measuring did, so the two paths agree.
    EXPECT_EQ(FitFontToHeight(canvas, spec, true, 60), size);
    EXPECT_EQ(canvas.font.size, size);
    EXPECT_EQ(canvas.font.style, fsBold);
    EXPECT_EQ(canvas.font.color, 0x0000FFu);
}

// SplitColour and MakeColour put the lowest byte first: 0x123456 splits into 0x56, 0x34, 0x12, and
// those three make 0x123456 again.
TEST(Colours, SplitMakeAndCompare) {
    EXPECT_EQ(SplitColour(0x123456), (ColourChannels{0x56, 0x34, 0x12}));
    EXPECT_EQ(MakeColour(0x56, 0x34, 0x12), 0x123456u);
    // 0x808080 is not light but 0x808081 is, so the boundary lies one step in the top byte above
    // mid-grey.
    EXPECT_FALSE(IsLightColour(0x808080));
    EXPECT_TRUE(IsLightColour(0x808081));
    EXPECT_TRUE(IsLightColour(0xDDDDDD));

    struct Case {
        TColor a, b;
        bool lighter, lighterStrict, darker, darkerStrict;
    };
    // In these rows, non-strict lighter holds when no channel of a is below b's, and non-strict
    // darker when none is above. Equal colours are therefore both, and the mixed last row is
    // neither.
    const Case cases[] = {
        {0xDDDDDD, 0xDDDDDD, true, false, true, false},
        {0xEEEEEE, 0xDDDDDD, true, true, false, false},
        {0xDDEEEE, 0xDDDDDD, true, true, false, false},  // blue only equal: still strictly lighter
        {0xEEDDEE, 0xDDDDDD, true, false, false, false}, // green equal
        {0xCCCCCC, 0xDDDDDD, false, false, true, true},
        {0xCCCCDD, 0xDDDDDD, false, false, true, false},
        {0xFF0000, 0x00FF00, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLighter(c.a, c.b, false), c.lighter) << std::hex << c.a;
        EXPECT_EQ(IsLighter(c.a, c.b, true), c.lighterStrict) << std::hex << c.a;
        EXPECT_EQ(IsDarker(c.a, c.b, false), c.darker) << std::hex << c.a;
        EXPECT_EQ(IsDarker(c.a, c.b, true), c.darkerStrict) << std::hex << c.a;
    }
}

TEST(Colours, BlendFollowsTheLineAndClampsThePosition) {
    struct Case {
        TColor low, high;
        double xHigh, xLow, x;
        TColor expected;
    };
    // The argument order is xHigh before xLow. Worked row one: x = 15 is halfway between 10 and
    // 20, so 0x22 → 0xAA gives (34 + 170) / 2 = 102 = 0x66, and 0 → 0xAA gives 85 = 0x55.
    const Case cases[] = {
        {0x220000, 0xAAAAAA, 20, 10, 15, 0x665555}, // each channel halfway
        {0x220000, 0xAAAAAA, 20, 10, 10, 0x220000}, {0x220000, 0xAAAAAA, 20, 10, 20, 0xAAAAAA},
        {0x220000, 0xAAAAAA, 20, 10, 3, 0x220000},  // below: the low end
        {0x220000, 0xAAAAAA, 20, 10, 99, 0xAAAAAA}, // above: the high end
        {0x000000, 0x0000FF, 5, 5, 7, 0x0000FF},    // empty range widened to one
        {0x000000, 0x0000FF, 4, 0, 1, 0x000040},    // 63.75
        {0x000000, 0x000005, 2, 0, 1, 0x000002},    // 2.5: halves to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColour(c.low, c.high, c.xHigh, c.xLow, c.x), c.expected)
            << std::hex << c.low << " " << c.high << " " << c.x;
}

// The checks show a shaded border 20 px wide around the 100×40 interior. The border runs from (30,
// 20) to (169, 99) and is white outside. It is 0xAAAAAA at its outer edge, darkest (0x220000) ten
// pixels in at x = 40, and then blends toward 0xEEEEEE. That colour fills the interior from (50,
// 40) to (149, 79), checked at two corners and the centre.
TEST(DrawPanel, FadesFromTheOuterEdgeToTheLightInterior) {
    QImage image = Filled(200, 120);
    Canvas canvas(image);
    DrawPanel(canvas, 100, 60, 101, 40); // half width 50, half height 20
    EXPECT_EQ(canvas.Pixel(29, 60), clWhite);
    EXPECT_EQ(canvas.Pixel(30, 60), 0xAAAAAAu);
    EXPECT_EQ(canvas.Pixel(169, 60), 0xAAAAAAu);
    EXPECT_EQ(canvas.Pixel(170, 60), clWhite);
    EXPECT_EQ(canvas.Pixel(100, 20), 0xAAAAAAu);
    EXPECT_EQ(canvas.Pixel(100, 99), 0xAAAAAAu);
    EXPECT_EQ(canvas.Pixel(100, 100), clWhite);
    EXPECT_EQ(canvas.Pixel(40, 60), 0x220000u); // n = 10, the darkest ring
    EXPECT_EQ(canvas.Pixel(35, 60), BlendColour(0x220000, 0xAAAAAA, 20, 10, 15));
    EXPECT_EQ(canvas.Pixel(49, 40), BlendColour(0xEEEEEE, 0x220000, 10, 0, 1));
    for (const QPoint p : {QPoint(50, 40), QPoint(100, 60), QPoint(149, 79)})
        EXPECT_EQ(canvas.Pixel(p.x(), p.y()), 0xEEEEEEu) << p.x() << "," << p.y();
    EXPECT_EQ(canvas.Pixel(150, 80), BlendColour(0xEEEEEE, 0x220000, 10, 0, 1));
}
