/*
 * Implements the Canvas drawing surface. Each drawing call opens a Canvas::Painter, either a new
 * QPainter on the picture or the caller's printer painter with its state saved. The call then
 * reads the public pen, brush and font, turns two corners into a right/bottom-exclusive QRect and
 * draws. Text calls build a QFont from `font` through QtFont, measure with metrics of the picture
 * or the printer device, and use only the first kMaxDrawnText characters. Colours convert between
 * 0x00BBGGRR and Qt's QRgb. Pixel access works on the picture only.
 */
#include "common/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QString>

#include "common/cp1250.h"
#include "common/svg_drawing.h"

QColor ToQColor(TColor colour) {
    return QColor::fromRgb(ToQRgb(colour));
}

// Red goes to the low byte. For example, qRgb(0x12, 0x34, 0x56) gives 0x563412, and alpha is
// dropped.
TColor FromQRgb(QRgb rgb) {
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

// One drawing call's painter: a fresh one on the picture, or the caller's printer painter with
// its state saved and restored around the call.
class Canvas::Painter {
public:
    // The printer painter takes precedence. With no printer and a missing or null image, painter_
    // stays null and every drawing call returns without drawing. The render hints keep shapes
    // pixel-exact and text smooth.
    explicit Painter(Canvas& canvas) {
        if (canvas.external_) {
            painter_ = canvas.external_;
            painter_->save();
            saved_ = true;
        } else if (canvas.image_ && !canvas.image_->isNull()) {
            own_.emplace(canvas.image_);
            painter_ = &*own_;
        }
        if (painter_) {
            painter_->setRenderHint(QPainter::Antialiasing, false);
            painter_->setRenderHint(QPainter::TextAntialiasing, true);
            painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
        }
    }
    ~Painter() {
        // Only the borrowed painter is restored. An owned painter ends when own_ is destroyed.
        if (saved_) painter_->restore();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    explicit operator bool() const { return painter_ != nullptr; }
    QPainter& operator*() { return *painter_; }
    QPainter* operator->() { return painter_; }

private:
    std::optional<QPainter> own_;
    QPainter* painter_ = nullptr;
    bool saved_ = false;
};

namespace {

// For example, (10, 10, 0, 0) is swapped to (0, 0, 10, 10) and becomes pixels 0..9. Equal corners
// give an empty rectangle, which callers skip.
QRect Normalised(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)); // right/bottom exclusive
}

} // namespace

Canvas::Canvas(QImage& image, int dpi) : image_(&image), dpi_(dpi) {}

Canvas::Canvas(QPainter& painter, QSize size, int dpi)
    : external_(&painter), externalSize_(size), dpi_(dpi) {}

int Canvas::Width() const {
    return image_ ? image_->width() : externalSize_.width();
}
int Canvas::Height() const {
    return image_ ? image_->height() : externalSize_.height();
}

QFont Canvas::QtFont() const {
    QFont f(ToQString(font.name));
    // Points to pixels as a device context does it: size × dpi / 72, halves away from zero.
    const int pixels = static_cast<int>(std::lround(std::abs(font.size) * dpi_ / 72.0));
    f.setPixelSize(std::max(1, pixels));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

void Canvas::Outline(QPainter& p) const {
    if (!pen.visible) {
        p.setPen(Qt::NoPen);
        return;
    }
    // Widths 0 and 1 both draw a 1-pixel pen.
    if (pen.width <= 1) {
        // Thin lines leave out their end point (flat cap), like a device context.
        p.setPen(QPen(ToQColor(pen.color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    } else {
        p.setPen(QPen(ToQColor(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    Painter p(*this);
    if (!p) return;
    const QRect r = Normalised(x1, y1, x2, y2);
    if (r.isEmpty()) return;
    // The fill comes first so the outline bands paint over its edge.
    if (brush.solid) p->fillRect(r, ToQColor(brush.color));
    if (!pen.visible) return;
    // The outline as four bands of the pen's width centred on the border pixels: exact for
    // every width, and the corners are square.
    const int w = std::max(1, pen.width);
    // For example, w = 3 on pixels 0..9 gives lo = 1, left = -1, right = 8 and outerWidth 12. The
    // bands cover -1..1 and 8..10, centred on border pixels 0 and 9. With w = 1 the bands lie
    // exactly on 0 and 9.
    const int lo = w / 2;
    const QColor c = ToQColor(pen.color);
    const int left = r.left() - lo, right = r.right() - lo;
    const int top = r.top() - lo, bottom = r.bottom() - lo;
    const int outerWidth = r.width() + w - 1, outerHeight = r.height() + w - 1;
    p->fillRect(QRect(left, top, outerWidth, w), c);
    p->fillRect(QRect(left, bottom, outerWidth, w), c);
    p->fillRect(QRect(left, top, w, outerHeight), c);
    p->fillRect(QRect(right, top, w, outerHeight), c);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    Painter p(*this);
    if (!p) return;
    const QRect r = Normalised(x1, y1, x2, y2);
    if (r.isEmpty()) return;
    Outline(*p);
    p->setBrush(brush.solid ? QBrush(ToQColor(brush.color)) : QBrush(Qt::NoBrush));
    // With an outline the 1-pixel pen lies on the last row and column inside the box.
    if (pen.visible)
        p->drawEllipse(r.adjusted(0, 0, -1, -1));
    else
        p->drawEllipse(r);
}

void Canvas::Polygon(const std::vector<QPoint>& points) {
    // Fewer than two points draw nothing. Overlapping parts follow the odd-even rule, so doubly
    // covered areas stay unfilled.
    if (points.size() < 2) return;
    Painter p(*this);
    if (!p) return;
    Outline(*p);
    p->setBrush(brush.solid ? QBrush(ToQColor(brush.color)) : QBrush(Qt::NoBrush));
    p->drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    Painter p(*this);
    if (!p) return;
    const QRect r = Normalised(x1, y1, x2, y2);
    // The brush's `solid` flag is not read here, so FillRect fills even with a clear brush.
    if (!r.isEmpty()) p->fillRect(r, ToQColor(brush.color));
}

void Canvas::Clear(TColor colour) {
    // A picture is filled directly, without a painter. A printer page is filled over
    // externalSize_.
    if (image_) {
        image_->fill(ToQColor(colour));
        return;
    }
    Painter p(*this);
    if (p) p->fillRect(QRect(QPoint(0, 0), externalSize_), ToQColor(colour));
}

void Canvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    // The pen position moves even when nothing is drawn: with an invisible pen, a zero-length line
    // or no painter.
    penPos_ = QPoint(x, y);
    if (!pen.visible || from == penPos_) return;
    Painter p(*this);
    if (!p) return;
    Outline(*p);
    p->drawLine(from, penPos_);
}

TColor Canvas::Pixel(int x, int y) const {
    if (!image_ || !image_->valid(x, y)) return clInvalid;
    return FromQRgb(image_->pixel(x, y));
}

void Canvas::SetPixel(int x, int y, TColor colour) {
    if (image_ && image_->valid(x, y)) image_->setPixel(x, y, ToQRgb(colour));
}

QSize Canvas::TextExtent(std::string_view text) const {
    const QFont f = QtFont();
    // Metrics come from the device drawn on, so widths follow its resolution. Text beyond
    // kMaxDrawnText adds nothing to the width.
    const QFontMetrics fm = image_ ? QFontMetrics(f, image_) : QFontMetrics(f, external_->device());
    return QSize(fm.horizontalAdvance(ToQString(text.substr(0, kMaxDrawnText))),
                 fm.ascent() + fm.descent());
}

int Canvas::TextInkWidth(std::string_view text) const {
    const QFont f = QtFont();
    const QFontMetrics fm = image_ ? QFontMetrics(f, image_) : QFontMetrics(f, external_->device());
    const QString s = ToQString(text.substr(0, kMaxDrawnText));
    if (s.isEmpty()) return 0;
    // For example, an advance of 100 with a left bearing of -2 and a right bearing of -3 gives
    // 105. Positive bearings add nothing.
    return fm.horizontalAdvance(s) + std::max(0, -fm.leftBearing(s.front())) +
           std::max(0, -fm.rightBearing(s.back()));
}

void Canvas::TextOut(int x, int y, std::string_view text) {
    Painter p(*this);
    if (!p) return;
    const QFont f = QtFont();
    const QFontMetrics fm(f, p->device());
    const QString s = ToQString(text.substr(0, kMaxDrawnText));
    // The origin moves to (x, y) first, so a rotation turns around the box's corner. A positive
    // escapement turns counter-clockwise, which in Qt's y-down frame is a negative angle: 900
    // gives rotate(-90). The opaque box and the baseline at the ascent are drawn in that turned
    // frame.
    p->translate(x, y);
    if (font.escapement != 0) p->rotate(-font.escapement / 10.0);
    if (backgroundMode == BackgroundMode::Opaque)
        p->fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.ascent() + fm.descent()),
                    ToQColor(brush.color));
    p->setFont(f);
    p->setPen(ToQColor(font.color));
    p->drawText(0, fm.ascent(), s);
}

void Canvas::Draw(int x, int y, const QImage& picture) {
    Painter p(*this);
    if (p && !picture.isNull()) p->drawImage(x, y, picture);
}

void Canvas::Draw(int x, int y, const QPixmap& picture) {
    Painter p(*this);
    if (p && !picture.isNull()) p->drawPixmap(x, y, picture);
}

void Canvas::StretchDraw(int x1, int y1, int x2, int y2, const QImage& picture) {
    Painter p(*this);
    if (!p || picture.isNull()) return;
    const QRect r = Normalised(x1, y1, x2, y2);
    // Zero-size corners draw nothing. Otherwise the picture is scaled into the box, with smooth
    // scaling from the painter's hints.
    if (!r.isEmpty()) p->drawImage(r, picture);
}

bool Canvas::DrawSvg(int x1, int y1, int x2, int y2, const std::filesystem::path& file) {
    Painter p(*this);
    if (!p) return false;
    // Antialiasing is switched on for SVG only. A borrowed painter gets its state back when `p` is
    // destroyed.
    p->setRenderHint(QPainter::Antialiasing, true);
    return RenderSvg(QString::fromStdString(file.string()), *p, QRectF(Normalised(x1, y1, x2, y2)));
}
