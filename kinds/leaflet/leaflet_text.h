#pragma once
// What the leaflet kind and its detail share in drawing: the font set in one step and the price
// as the leaflet prints it.

#include <string>

#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/string_routines.h"

inline void SetLeafletFont(Canvas& c, int size, FontStyles style, TColor colour) {
    c.font.size = size;
    c.font.style = style;
    c.font.color = colour;
}

// "17,90 Kč" (Windows-1250).
inline std::string PriceText(double amount) {
    return FormatFixed(amount, 2, ",") + std::string(" Kč"_cz);
}
