// The clock kind: an analogue clock face with the current time, and the time spoken.

#include "kinds/clock/clock_kind.h"

#include "common/datetime.h"
#include "kinds/clock/clock_face.h"
#include "kinds/clock/clock_hands.h"
#include "speech/wavy.h"

namespace {

constexpr TColor kHandColour = 0x222222;
constexpr int kHandWidth = 14;

} // namespace

void ClockKind::ShowClock() {
    const TimeParts now = DecodeTime(Now());
    Canvas& c = canvas();
    // The face becomes the canvas itself; the window's sizing then keeps it (same size), so no
    // second picture of the window's size is made and whitened first.
    QImage face = ClockFace();
    QImage* picture = c.Image();
    const bool faceShown = picture && !face.isNull();
    if (faceShown) *picture = std::move(face);
    FitWindow(kClockSize, kClockSize);
    if (!faceShown) {
        c.pen = {clWhite, 1, true};
        c.brush = {clWhite, true};
        c.Rectangle(0, 0, c.Width() - 1, c.Height() - 1);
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
