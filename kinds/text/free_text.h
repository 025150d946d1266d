#pragma once
// How a free text fits the screen: in the largest font size, from 24 points down to the smallest
// readable one, at which it fits on one line; below that in the smallest size, broken into lines
// between words (a word longer than a line between its letters).

#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"

constexpr int kFreeTextSize = 24;
constexpr int kFreeTextSmallestSize = 16;

struct FreeTextLayout {
    int size = kFreeTextSize;
    std::vector<std::string> lines;
};

// Lays the text out in the canvas font's face and style so that no line is wider than
// `maxWidth` pixels. The canvas font is left at the chosen size.
FreeTextLayout LayOutFreeText(Canvas& canvas, std::string_view text, int maxWidth);
