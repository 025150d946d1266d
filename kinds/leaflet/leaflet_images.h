#pragma once
// The leaflet kind's pictures, SVG of our own built into the program: the shop's word mark
// (Image_Albert, 70 × 40) and the flame of a watched product (Image_Ohen, 20 × 20).

class Canvas;

inline constexpr int kAlbertWidth = 70;
inline constexpr int kAlbertHeight = 40;
inline constexpr int kFlameSize = 20;

// Each with its top-left corner at (x, y).
void DrawAlbertLogo(Canvas& canvas, int x, int y);
void DrawFlame(Canvas& canvas, int x, int y);
