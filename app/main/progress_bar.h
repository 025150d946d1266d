#pragma once
// The page-load bar drawn on the main window's canvas while a page downloads.

#include <cstdint>

#include "common/canvas.h"

struct ProgressBar {
    bool Visible = false;
    int Left = 0;
    int Top = 0;
    int Width = 200;
    int Height = 20;
    int Percent = 0; // 0-100
    TColor BarColour = 0x539EAC;
    TColor BackColour = 0xD8E9EC;

    // What the bar covers, taken before it is first drawn and put back when it is hidden: the
    // bar may stand over a logo or a heading.
    QImage Under;
    QSize UnderCanvasSize; // the canvas's size when it was taken

    // Takes what lies in the bar's place now, for Hide to put back.
    void TakeUnder(const Canvas& canvas);
    // Draws the bar (only while visible): the outline, the filled part and "N%".
    void Draw(Canvas& canvas) const;
    // Hides the bar and puts back what it covered; when nothing was taken, or the canvas has
    // changed its size since, paints its place over with the colour left of it.
    void Hide(Canvas& canvas);
};

// The percentage 0-100 of a download that has received `received` of `total` bytes; -1 while the
// total is unknown (0 or less).
int DownloadPercent(std::int64_t received, std::int64_t total);
