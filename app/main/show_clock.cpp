// The clock kind: an analogue clock face with the current time, and the time spoken.

#include "form1.h"

#include <QPainter>
#include <QSvgRenderer>

#include "clock_hands.h"
#include "datetime.h"

namespace {

constexpr int kClockSize = 400;
constexpr TColor kHandColour = 0x222222;
constexpr int kHandWidth = 14;

// The clock face drawn unscaled with its top-left corner at (0, 0), straight onto the canvas.
void DrawClockFace(Canvas& canvas) {
    QImage* picture = canvas.Image();
    if (!picture) return;
    QSvgRenderer renderer(QStringLiteral(":/obr/hodiny.svg"));
    QPainter painter(picture);
    renderer.render(&painter, QRectF(0, 0, kClockSize, kClockSize));
}

} // namespace

void TForm1::ShowClock() {
    if (Busy) return;
    Busy = true;
    FitWindow(kClockSize, kClockSize);
    const TimeParts now = DecodeTime(Now());

    Canvas& c = canvas();
    c.pen = {clWhite, 1, true};
    c.brush = {clWhite, true};
    c.Rectangle(0, 0, c.Width() - 1, c.Height() - 1);
    DrawClockFace(c);

    c.pen = {kHandColour, kHandWidth, true};
    const int cx = c.Width() / 2;
    const int cy = c.Height() / 2;
    c.Ellipse(cx - 14, cy - 14, cx + 14, cy + 14);
    for (const HandEnd& hand : ClockHands(now.hour, now.minute, c.Width())) {
        c.MoveTo(cx, cy);
        c.LineTo(cx + hand.dx, cy + hand.dy);
    }

    // The clock shows before the phrase is put together and the sound device opened.
    Present();

    TWavy& speech = Speech();
    speech.BeginPhrase();
    speech.AddSnippet("_je.snd");
    speech.SayTime(now.hour, now.minute, true);
    speech.EndPhrase();
    Busy = false;
}
