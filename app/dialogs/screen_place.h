#pragma once
// Where the program's windows open: centred on the screen the main window shows on.

#include <QPoint>

// The top-left corner of a width × height window centred on the program's screen: the primary
// screen, wherever it lies on the desktop, with the size the program sees for it. Halves are
// rounded toward zero.
QPoint CentredOnScreen(int width, int height);
