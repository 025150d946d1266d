#pragma once
// The see-through rule of the program's windows: every pure-white pixel of the picture is
// see-through, everything else shows.

#include <QImage>
#include <QRegion>

// The part of the window that shows: the picture's pixels that are not pure white. An all-white
// picture gives a region outside the window (an empty shape would mean "no shape" to the window
// system, and the whole white square would show).
QRegion SeeThroughShape(const QImage& picture);
