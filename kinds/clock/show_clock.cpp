// The clock kind: an analogue clock face with the current time, and the time spoken.

#include "kinds/clock/clock_kind.h"

#include <QPainter>

#include "common/datetime.h"
#include "common/svg_drawing.h"
#include "kinds/clock/clock_hands.h"
#include "speech/wavy.h"

namespace {

constexpr int kClockSize = 400;
constexpr TColor kHandColour = 0x222222;
constexpr int kHandWidth = 14;

// The clock face drawn unscaled with its top-left corner at (0, 0) onto the picture.
void DrawClockFace(QImage& picture) {
    QPainter painter(&picture);
    RenderSvg(QStringLiteral(":/obr/hodiny.svg"), painter, QRectF(0, 0, kClockSize, kClockSize));
}

// The clock face on a white picture of the clock's size (safe on any thread).
QImage RenderClockFace() {
    QImage face(kClockSize, kClockSize, QImage::Format_RGB32);
    face.fill(Qt::white);
    DrawClockFace(face);
    return face;
}

} // namespace

ClockKind::ClockKind(KindHost& host) : DisplayKind(host) {
    PrepareClockFace();
}

void ClockKind::PrepareClockFace() {
    clockFace_ = std::async(std::launch::async, RenderClockFace);
}

void ClockKind::ShowClock() {
    FitWindow(kClockSize, kClockSize);
    const TimeParts now = DecodeTime(Now());

    Canvas& c = canvas();
    c.pen = {clWhite, 1, true};
    c.brush = {clWhite, true};
    c.Rectangle(0, 0, c.Width() - 1, c.Height() - 1);
    if (QImage* picture = c.Image()) {
        // The face prepared at start is the same drawing on the same white ground.
        QImage face = clockFace_.valid() ? clockFace_.get() : QImage();
        if (face.size() == picture->size() && face.format() == picture->format())
            *picture = std::move(face);
        else
            DrawClockFace(*picture);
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
