#pragma once
// The navigation bar at the bottom of the list kinds: one numbered box per choice, the selected
// one highlighted, and for the journey, television and leaflet kinds the two action buttons of
// the Left and Right keys above its ends.

#include <string>
#include <vector>

#include "info_kind.h"

class Canvas;

void DrawNavigationBar(Canvas& canvas, InfoKind kind, const std::vector<std::string>& labels,
                       int selected);

// The longest beginning of `text` that is not wider than `width` in the canvas font.
std::string CutToWidth(const Canvas& canvas, const std::string& text, int width);
