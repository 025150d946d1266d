#pragma once
// The clock face: hodiny.svg drawn over white at 400 × 400 when the program is built, carried as
// a PNG picture, so that a start neither loads Qt SVG nor draws the face.

#include <QImage>

inline constexpr int kClockSize = 400;

// The face in the canvas's format (RGB32); a null picture when the program lacks it.
QImage ClockFace();
// Starts reading the face on a thread of its own (once until it is taken), so that it is ready
// when the window is: the program starts it before it connects to the display.
void PrepareClockFace();
// The prepared face, waiting for it; the face read now when none is being prepared.
QImage TakeClockFace();
