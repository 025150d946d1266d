#pragma once
// The clock face: hodiny.svg drawn over white at 400 × 400 when the program is built, kept as the
// canvas's own pixels so that a start shows it without decoding or drawing anything.

#include <QImage>

inline constexpr int kClockSize = 400;

// The face, read in place from the program's resources (read-only; a change makes a copy). A null
// picture when the resource is missing or not the face's size.
QImage ClockFace();
