#pragma once
// Text placed by an anchor point, font fitting, colour arithmetic and the framed panel.
// All texts are Windows-1250; colours are 0x00BBGGRR.

#include <string>
#include <string_view>

#include <QSize>

#include "common/canvas.h"

struct FontSpec {
    std::string face = "Arial";
    int size = 10; // points
    FontStyles style = 0;
    TColor color = clBlack;
};

// Which point of the text box lies at the anchor.
enum HAlign : int { haLeft = 0, haCenter = 1, haRight = 2 };
enum VAlign : int { vaTop = 0, vaCenter = 1, vaBottom = 2 };

// Sets the canvas font's face, size, style and colour (the angle stays).
void ApplyFont(Canvas& canvas, const FontSpec& spec);

// The largest size (points) at which the sample "DATEL" reaches `height` pixels, times 0.9 and
// rounded; at least round(6 × 0.9) = 5. With `keep` the canvas is left with `spec` at that size,
// otherwise its font is restored and only the size comes back.
int FitFontToHeight(Canvas& canvas, const FontSpec& spec, bool keep, int height);

// Width and height of a text in the current canvas font.
QSize TextExtent(const Canvas& canvas, std::string_view text);

// Draws text turned by `angle` degrees counter-clockwise around its reference point (x, y), the
// top-left corner of the unrotated text, without a background. The canvas font and background
// mode are as before afterwards.
void TextOutRotated(Canvas& canvas, int angle, int x, int y, std::string_view text);

// Draws text so that the anchor (hAlign, vAlign) of its (possibly turned) box lies at (x, y).
// The caller sets the font beforehand.
void DrawText(Canvas& canvas, int x, int y, int angle, std::string_view text, int hAlign,
              int vAlign);

// The text as it fits into `width` pixels in the current canvas font: the text itself when it
// does, otherwise its longest beginning that fits with "…" after it (blanks before the "…" left
// out); "" when not even "…" fits.
std::string FitTextToWidth(const Canvas& canvas, std::string_view text, int width);

// DrawText of a horizontal text that must stay within `width` pixels (a column, a panel): cut
// with "…" by FitTextToWidth, then placed by its anchor as DrawText places it.
void DrawTextInWidth(Canvas& canvas, int x, int y, std::string_view text, int width, int hAlign,
                     int vAlign);

// Colours.
struct ColourChannels {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ColourChannels&) const = default;
};
ColourChannels SplitColour(TColor colour);
TColor MakeColour(int red, int green, int blue);
// The colour at position x on the straight line from (xLow, colourLow) to (xHigh, colourHigh),
// channel by channel; x is clamped to [xLow, xHigh] (xHigh is raised to xLow + 1 when not above).
TColor BlendColour(TColor colourLow, TColor colourHigh, double xHigh, double xLow, double x);
// Non-strict: every channel of a ≥ b's. Strict: red and green of a > b's and blue of a ≥ b's.
bool IsLighter(TColor a, TColor b, bool strict);
// Non-strict: every channel of a ≤ b's. Strict: every channel of a < b's.
bool IsDarker(TColor a, TColor b, bool strict);
// (red + green + blue) / 3 > 128.
bool IsLightColour(TColor colour);

// The background a kind fills its whole canvas with: a shade off white, since the window lets
// every pure-white pixel through.
inline constexpr TColor kKindBackground = 0xFEFEFE;
// Fills the whole canvas with the colour, edge to edge; pen and brush are left in that colour.
void FillCanvas(Canvas& canvas, TColor colour);

// The framed panel centred at (cx, cy): a width × height light-grey area (0xEEEEEE) inside a
// 20-pixel bevelled frame that fades from 0xAAAAAA at its outer edge.
void DrawPanel(Canvas& canvas, int cx, int cy, int width, int height);
