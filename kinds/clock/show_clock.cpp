// The clock kind: an analogue clock face with the current time, and the time spoken.

#include "kinds/clock/clock_kind.h"

#include <QPainter>

#include "common/datetime.h"
#include "kinds/clock/clock_face.h"
#include "kinds/clock/clock_hands.h"
#include "speech/wavy.h"

namespace {

constexpr TColor kHandColour = 0x222222;
constexpr int kHandWidth = 14;

} // namespace

void ClockKind::ShowClock() {
    FitWindow(kClockSize, kClockSize);
    const TimeParts now = DecodeTime(Now());

    Canvas& c = canvas();
    c.pen = {clWhite, 1, true};
    c.brush = {clWhite, true};
    c.Rectangle(0, 0, c.Width() - 1, c.Height() - 1);
    if (QImage* picture = c.Image()) {
        QPainter painter(picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, ClockFace());
    }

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
}
