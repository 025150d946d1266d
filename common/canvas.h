#pragma once
// The drawing surface every handler paints on: a persistent picture (the window's QImage) or, for
// printing, a painter that is already open on the printer.
//
// The state works like a classic device context: set `pen`, `brush` and `font`, then call the
// drawing operations, which read them. Coordinates are device pixels with y growing downwards.
// Rectangles and ellipses take two corners (x1, y1)–(x2, y2) with the right and bottom edge
// exclusive, so Rectangle(0, 0, 10, 10) covers the pixels 0..9 in both directions.
// Colours are 0x00BBGGRR (red in the low byte); font sizes are points at the canvas resolution
// (96 dpi for pictures), so text metrics do not depend on the screen.
// Shapes and lines are drawn without antialiasing (pixel-exact); text is antialiased in grey.
// Text is Windows-1250.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;
class QPixmap;

// 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
// What Pixel() returns for a point outside the picture (or on a printer).
inline constexpr TColor clInvalid = 0xFFFFFFFF;

// Qt colour of a 0x00BBGGRR value, and back (alpha is ignored).
QColor ToQColor(TColor colour);
TColor FromQRgb(QRgb rgb);
inline QRgb ToQRgb(TColor colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

enum FontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using FontStyles = unsigned; // a set of FontStyle bits

struct CanvasPen {
    TColor color = clBlack;
    int width = 1;       // pixels; a wider pen is centred on the outline and has round ends
    bool visible = true; // false: shapes get no outline, lines are not drawn
};

struct CanvasBrush {
    TColor color = clWhite;
    bool solid = true; // false: shapes are not filled (a clear brush)
};

struct CanvasFont {
    std::string name = "Arial"; // face; "Arial" is served by Liberation Sans (same metrics)
    int size = 10;              // points
    FontStyles style = 0;
    TColor color = clBlack;
    int escapement = 0; // text angle in tenths of a degree, counter-clockwise

    bool operator==(const CanvasFont&) const = default;
};

// How TextOut treats the box behind the text.
enum class BackgroundMode {
    Transparent, // only the letters are drawn
    Opaque,      // the text box is first filled with the brush colour
};

class Canvas {
public:
    // Draws on `image`, which must outlive the canvas; the window keeps its picture this way.
    // The image may be replaced or resized between calls (each call paints the image as it is
    // then). `dpi` fixes the size of a point.
    explicit Canvas(QImage& image, int dpi = 96);
    // Draws through a painter that the caller has begun (a printer page) and keeps open.
    Canvas(QPainter& painter, QSize size, int dpi);

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    BackgroundMode backgroundMode = BackgroundMode::Transparent;

    int Width() const;
    int Height() const;
    int Dpi() const { return dpi_; }
    // The picture drawn on; nullptr for a printer canvas.
    QImage* Image() { return image_; }
    const QImage* Image() const { return image_; }

    // Shapes: filled with the brush, outlined with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<QPoint>& points);
    // Fills (x1, y1)–(x2, y2) with the brush colour, no outline (also with a clear brush).
    void FillRect(int x1, int y1, int x2, int y2);
    // Fills the whole canvas with a colour.
    void Clear(TColor colour);

    // Lines with the pen; LineTo leaves out the end point and moves the pen position there.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }

    // Single pixels; Pixel() gives clInvalid outside the picture or on a printer.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor colour);

    // Text in the current font. (x, y) is the top-left corner of the unrotated text box; with an
    // escapement the text turns around that point. Only the first kMaxDrawnText characters of a
    // text are drawn and measured: no line of any window holds more, and a huge cell of a page
    // must not cost the memory and time of laying out all of it.
    static constexpr std::size_t kMaxDrawnText = 500;
    void TextOut(int x, int y, std::string_view text);
    // Width (advance) and height (ascent + descent) of a text in the current font.
    QSize TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return TextExtent(text).width(); }
    int TextHeight(std::string_view text) const { return TextExtent(text).height(); }
    // The width a text covers when drawn: its advance, widened by whatever of its first letter
    // reaches left of the start and of its last letter right of the advance (italics).
    int TextInkWidth(std::string_view text) const;

    // Pictures: unscaled with the top-left corner at (x, y), or stretched into (x1, y1)–(x2, y2).
    // Transparent parts of the picture leave the canvas as it is.
    void Draw(int x, int y, const QImage& picture);
    void Draw(int x, int y, const QPixmap& picture);
    void StretchDraw(int x1, int y1, int x2, int y2, const QImage& picture);
    // An SVG file stretched into (x1, y1)–(x2, y2); false when the file cannot be read (or the
    // SVG module is missing: see common/svg_drawing.h).
    bool DrawSvg(int x1, int y1, int x2, int y2, const std::filesystem::path& file);

    // The Qt font the current `font` stands for (pixel size from the points and the dpi).
    QFont QtFont() const;

private:
    class Painter;
    void Outline(QPainter& p) const;

    QImage* image_ = nullptr;
    QPainter* external_ = nullptr;
    QSize externalSize_;
    int dpi_ = 96;
    QPoint penPos_;
};
