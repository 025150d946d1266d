/*
 * Draws Windows-1250 text on a Canvas by an anchor point or within a width, fits a font size to a
 * pixel height, and does channel-by-channel arithmetic on 0x00BBGGRR colours. DrawText turns the
 * anchor into a top-left reference point and hands it to TextOutRotated, which puts back the
 * escapement and background mode it changes. DrawTextInWidth runs FitTextToWidth first.
 * BlendColour rests on SplitColour and MakeColour, and DrawPanel on BlendColour.
 */
#include "common/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "common/numbers.h"

namespace {

// Nearest integer, halves to even.
int RoundEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which is round-to-nearest-even by
    // default: 4.5 gives 4, 5.5 gives 6.
    return static_cast<int>(std::nearbyint(value));
}

// Fitting never goes beyond this size, whatever height is asked for.
constexpr int kLargestFittedSize = 1000;

} // namespace

void ApplyFont(Canvas& canvas, const FontSpec& spec) {
    canvas.font.name = spec.face;
    canvas.font.size = spec.size;
    canvas.font.style = spec.style;
    canvas.font.color = spec.color;
}

int FitFontToHeight(Canvas& canvas, const FontSpec& spec, bool keep, int height) {
    const CanvasFont saved = canvas.font;
    ApplyFont(canvas, spec);
    // Counts up one point at a time from 6 and stops at the first size whose sample reaches
    // `height`, or at kLargestFittedSize.
    int size = 6;
    canvas.font.size = size;
    while (canvas.TextHeight("DATEL") < height && size < kLargestFittedSize)
        canvas.font.size = ++size;
    // A loop that ended at 20 gives 18; one that ended at 12 gives round(10.8) = 11.
    size = RoundEven(size * 0.9);
    canvas.font.size = size;
    if (!keep) canvas.font = saved;
    return size;
}

QSize TextExtent(const Canvas& canvas, std::string_view text) {
    return canvas.TextExtent(text);
}

void TextOutRotated(Canvas& canvas, int angle, int x, int y, std::string_view text) {
    const BackgroundMode savedMode = canvas.backgroundMode;
    const int savedEscapement = canvas.font.escapement;
    canvas.backgroundMode = BackgroundMode::Transparent;
    // An angle of 45 sets the escapement to 450. Both saved values are restored after drawing.
    canvas.font.escapement = angle * 10;
    canvas.TextOut(x, y, text);
    canvas.font.escapement = savedEscapement;
    canvas.backgroundMode = savedMode;
}

void DrawText(Canvas& canvas, int x, int y, int angle, std::string_view text, int hAlign,
              int vAlign) {
    // 1 steps back half the box and 2 steps back the whole box; 0 and any other value step back
    // nothing.
    const auto share = [](int align) { return align == 1 ? 0.5 : align == 2 ? 1.0 : 0.0; };
    const QSize extent = canvas.TextExtent(text);
    const double w = extent.width() * share(hAlign);
    const double h = extent.height() * share(vAlign);
    const double theta = angle * std::numbers::pi / 180.0;
    // Baseline direction u = (cos, -sin), top-to-bottom direction v = (sin, cos); y grows down.
    const double c = std::cos(theta), s = std::sin(theta);
    // At 0 degrees, a centred 100 × 20 box anchored at (x, y) starts at (x − 50, y − 10). At 90
    // degrees the same box starts at (x − 10, y + 50).
    const int refX = RoundEven(x - w * c - h * s);
    const int refY = RoundEven(y + w * s - h * c);
    TextOutRotated(canvas, angle, refX, refY, text);
}

std::string FitTextToWidth(const Canvas& canvas, std::string_view text, int width) {
    if (text.size() <= Canvas::kMaxDrawnText && canvas.TextInkWidth(text) <= width)
        return std::string(text);
    constexpr char kEllipsis = '\x85'; // "…" in Windows-1250
    const auto cut = [text](std::size_t length) {
        std::string shown(text.substr(0, length));
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\xA0')) shown.pop_back();
        return shown + kEllipsis;
    };
    // The widths grow with the length: the longest beginning that fits, by halving.
    std::size_t fits = 0;
    // cut(fits) is taken to fit and lengths from tooLong up are never tried. This bound keeps a
    // cut to kMaxDrawnText − 1 characters, so with the "…" it stays within kMaxDrawnText.
    std::size_t tooLong = std::min(text.size(), Canvas::kMaxDrawnText - 1) + 1;
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (canvas.TextInkWidth(cut(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    std::string shown = cut(fits);
    // fits may stay 0 without being measured, so the bare "…" is checked here.
    return canvas.TextInkWidth(shown) <= width ? shown : std::string();
}

void DrawTextInWidth(Canvas& canvas, int x, int y, std::string_view text, int width, int hAlign,
                     int vAlign) {
    DrawText(canvas, x, y, 0, FitTextToWidth(canvas, text, width), hAlign, vAlign);
}

ColourChannels SplitColour(TColor colour) {
    // 0x563412 splits into red 0x12, green 0x34 and blue 0x56.
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

TColor MakeColour(int red, int green, int blue) {
    return static_cast<TColor>(red + green * 256 + blue * 65536);
}

TColor BlendColour(TColor colourLow, TColor colourHigh, double xHigh, double xLow, double x) {
    if (xLow >= xHigh) xHigh = xLow + 1;
    x = std::clamp(x, xLow, xHigh);
    const ColourChannels low = SplitColour(colourLow), high = SplitColour(colourHigh);
    const auto channel = [&](int from, int to) {
        const TLine line = LineThroughPoints(from, xLow, to, xHigh);
        return std::clamp(RoundEven(line.slope * x + line.intercept), 0, 255);
    };
    return MakeColour(channel(low.red, high.red), channel(low.green, high.green),
                      channel(low.blue, high.blue));
}

bool IsLighter(TColor a, TColor b, bool strict) {
    const ColourChannels x = SplitColour(a), y = SplitColour(b);
    if (strict) return x.red > y.red && x.green > y.green && x.blue >= y.blue;
    return x.red >= y.red && x.green >= y.green && x.blue >= y.blue;
}

bool IsDarker(TColor a, TColor b, bool strict) {
    const ColourChannels x = SplitColour(a), y = SplitColour(b);
    if (strict) return x.red < y.red && x.green < y.green && x.blue < y.blue;
    return x.red <= y.red && x.green <= y.green && x.blue <= y.blue;
}

bool IsLightColour(TColor colour) {
    const ColourChannels c = SplitColour(colour);
    // 0x808080 averages exactly 128 and so is not light.
    return (c.red + c.green + c.blue) / 3.0 > 128;
}

void FillCanvas(Canvas& canvas, TColor colour) {
    canvas.pen = {colour, 1, true};
    canvas.brush = {colour, true};
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
}

void DrawPanel(Canvas& canvas, int cx, int cy, int width, int height) {
    canvas.pen.width = 1;
    canvas.pen.visible = true;
    canvas.brush.solid = true;
    const int hw = width / 2, hh = height / 2;
    const auto ring = [&](int n, TColor colour) {
        canvas.pen.color = colour;
        canvas.brush.color = colour;
        canvas.Rectangle(cx - hw - n, cy - hh - n, cx + hw + n, cy + hh + n);
    };
    // Each ring is a smaller filled rectangle drawn over the previous one, which leaves a
    // one-pixel band per ring. Ring 20 is 0xAAAAAA, ring 15 is 0x665555 and ring 10 is 0x220000.
    for (int n = 20; n >= 10; --n) ring(n, BlendColour(0x220000, 0xAAAAAA, 20, 10, n));
    // Ring 10 is drawn again in the same colour. Ring 0 is the panel's area itself, in 0xEEEEEE.
    for (int n = 10; n >= 0; --n) ring(n, BlendColour(0xEEEEEE, 0x220000, 10, 0, n));
}
