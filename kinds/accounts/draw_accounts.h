#pragma once
// The household accounts drawn: the title, the month and year panels, and the food panel with
// its reserve, catch-up or exhausted block.

#include "kinds/accounts/accounts_values.h"

class Canvas;

// `panel(left, top, right, bottom)` draws a framed panel around that rectangle.
template <class Panel> void DrawAccountPanels(Panel&& panel) {
    panel(20, 20, 250, 50);
    panel(20, 100, 420, 190);
    panel(20, 240, 420, 300);
    panel(480, 20, 880, 370);
}

// Everything but the panels, on a canvas at least 920 × 450.
void DrawAccounts(Canvas& c, const TAccounts& a, TDateTime today);
