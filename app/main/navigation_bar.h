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

// A box's caption as it is drawn: its type size and its one or two lines.
struct CaptionLayout {
    int size = 0;                   // points
    std::vector<std::string> lines; // one, or two split at a space
};

// How a caption fits a box `width` × `height` pixels inside its frame, in the bar's bold Arial:
// on one line at the bar's 9 points, else on two lines split at a space, else in smaller type
// down to 6 points, tried in that order size by size. A caption that fits in none of these ways
// is cut at 9 points. The canvas's font is left as it was.
CaptionLayout FitCaption(Canvas& canvas, const std::string& caption, int width, int height);
