#pragma once
// The channel logos, drawn as SVG of our own (assets/tv_*.svg), each 50 pixels high.

#include <string_view>

class Canvas;

struct TvLogo {
    const char* resource; // Qt resource path
    int width;
};

// The logo of a channel by its name: one for the five Czech Television channels, one for each
// other site.
TvLogo ChannelLogo(std::string_view channelName);
// Draws the channel's logo with its top-right corner 30 pixels in from the right edge, top at 20.
void DrawChannelLogo(Canvas& canvas, std::string_view channelName);

inline constexpr int kLogoHeight = 50;
