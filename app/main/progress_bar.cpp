/*
 * Draws the page-load bar on the canvas, keeps what the bar covers and puts it back, and turns a
 * download's byte counts into a percent. TakeUnder copies the canvas area under the bar before it
 * shows, so Hide can restore it. When the copy is missing, or the canvas or bar size has changed
 * since, Hide fills the area with the colour beside it instead. Draw restores the canvas's pen,
 * brush and font when done.
 */
#include "app/main/progress_bar.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/drawing.h"

void ProgressBar::Draw(Canvas& canvas) const {
    if (!Visible) return;
    const CanvasPen savedPen = canvas.pen;
    const CanvasBrush savedBrush = canvas.brush;
    const CanvasFont savedFont = canvas.font;

    // The place of the bar in the colour of what lies beside it.
    canvas.brush = {canvas.Pixel(Left - 1, Top), true};
    if (canvas.brush.color == clInvalid) canvas.brush.color = clWhite;
    canvas.FillRect(Left, Top, Left + Width, Top + Height);

    canvas.pen = {clBlack, 1, true};
    canvas.brush = {BackColour, true};
    canvas.Rectangle(Left, Top, Left + Width, Top + Height);

    // The fill sits 3 px inside the frame on each side: with Width 206 and Percent 50, 100 px are
    // filled.
    const int filled = static_cast<int>(std::nearbyint((Width - 6) * Percent / 100.0));
    canvas.pen = {BarColour, 1, true};
    canvas.brush = {BarColour, true};
    if (filled > 0) canvas.Rectangle(Left + 3, Top + 3, Left + 3 + filled, Top + Height - 3);

    canvas.font.size = 8;
    canvas.font.style = 0;
    canvas.font.escapement = 0;
    canvas.font.color = Percent >= 80 ? clBlack : 0x008080;
    DrawText(canvas, Left + Width - 3, Top + Height / 2, 0, std::to_string(Percent) + "%", haRight,
             vaCenter);

    canvas.pen = savedPen;
    canvas.brush = savedBrush;
    canvas.font = savedFont;
}

void ProgressBar::TakeUnder(const Canvas& canvas) {
    const QImage* image = canvas.Image();
    Under = image ? image->copy(Left, Top, Width, Height) : QImage();
    UnderCanvasSize = image ? image->size() : QSize();
}

void ProgressBar::Hide(Canvas& canvas) {
    Visible = false;
    // The copy is taken out, so a second Hide fills instead of restoring the same picture again.
    const QImage under = std::exchange(Under, QImage());
    const QImage* image = canvas.Image();
    if (!under.isNull() && image && image->size() == UnderCanvasSize &&
        under.size() == QSize(Width, Height)) {
        canvas.Draw(Left, Top, under);
        return;
    }
    const CanvasBrush savedBrush = canvas.brush;
    TColor colour = canvas.Pixel(Left - 1, Top + Height / 2);
    if (colour == clInvalid) colour = clWhite;
    canvas.brush = {colour, true};
    canvas.FillRect(Left, Top, Left + Width, Top + Height);
    canvas.brush = savedBrush;
}

int DownloadPercent(std::int64_t received, std::int64_t total) {
    // An unknown total gives -1. With 999 of 1000 bytes received the result is 99.
    if (total <= 0) return -1;
    if (received <= 0) return 0;
    if (received >= total) return 100;
    // Whole percents reached so far: 100 % only once everything has arrived.
    return static_cast<int>(received * 100 / total);
}
