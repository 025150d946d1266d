#pragma once
// The navigation bar at the bottom of the list kinds: one numbered box per choice, the selected
// one highlighted, and where the kind has them the two action buttons of the Left and Right keys
// above its ends.

#include <string>
#include <string_view>
#include <vector>

class Canvas;

// The captions of the Left and Right keys' buttons (Windows-1250).
struct NavigationActions {
    std::string_view left;
    std::string_view right;
};

// Without `actions` the bar has no buttons.
void DrawNavigationBar(Canvas& canvas, const std::vector<std::string>& labels, int selected,
                       const NavigationActions* actions = nullptr);

// The longest beginning of `text` that is not wider than `width` in the canvas font.
std::string CutToWidth(const Canvas& canvas, const std::string& text, int width);
