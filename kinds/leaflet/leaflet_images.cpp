/*
 * Draws the two built-in SVG pictures onto a canvas, each stretched into a box of the header's
 * constant size.
 */
#include "kinds/leaflet/leaflet_images.h"

#include "common/canvas.h"

void DrawAlbertLogo(Canvas& canvas, int x, int y) {
    canvas.DrawSvg(x, y, x + kAlbertWidth, y + kAlbertHeight, ":/obr/albert.svg");
}

void DrawFlame(Canvas& canvas, int x, int y) {
    canvas.DrawSvg(x, y, x + kFlameSize, y + kFlameSize, ":/obr/ohen.svg");
}
