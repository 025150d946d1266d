#pragma once
// The clock face: hodiny.svg drawn over white at 400 × 400 when the program is built, carried in
// the program as the canvas's pixels, so that a start neither loads Qt SVG nor draws or unpacks
// the face.

#include <QImage>

inline constexpr int kClockSize = 400;

// The face in the canvas's format (RGB32), its pixels mapped from the program file; a copy of
// them where they cannot be mapped, and a null picture when the program lacks them.
QImage ClockFace();
