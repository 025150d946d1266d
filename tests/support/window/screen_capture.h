#pragma once
// Pictures of the X server's screen for people to look at, in the build's screenshot folder.

#include <string>

// The whole screen of the X server in DISPLAY as the PNG file `name`.
void SaveScreen(const std::string& name);
