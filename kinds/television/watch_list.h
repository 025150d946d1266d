#pragma once
// The programmes the user watches for: titles matching a line of the "Pořady o vesmíru" list.

#include <string_view>

// True when the upper-cased title contains the upper-cased text of a line of the watch list
// (Ini.Televize.Vesmir); Czech letters are upper-cased too. Empty lines match nothing.
bool IsWatchedTitle(std::string_view title);
