#pragma once
// The size of the screen the program shows on. Tests can set it.

#include <optional>

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen's size in pixels (the set size when one is set).
ScreenSize CurrentScreenSize();
// Fixes the size the program sees; std::nullopt returns to the real screen.
void SetScreenSize(std::optional<ScreenSize> size);
