#pragma once
// The settings list files: Windows-1250 text, one item per line, lines ending in CR LF.

#include "ini.h"

#include <filesystem>
#include <string_view>

// The text of a list file: each item followed by CR LF; an empty list is a lone CR LF.
std::string JoinListText(const TIniSeznam& items);

// Reads a list file into `items`: every CR and LF ends a line, empty lines vanish and a line of
// blanks is an item. A missing file gives an empty list and true; a file that exists
// but cannot be read gives what was read and false.
bool ReadListFile(const std::filesystem::path& file, TIniSeznam& items);
// Replaces a list file whole; false (the old file left as it was) when it cannot be written.
bool WriteListFile(const std::filesystem::path& file, const TIniSeznam& items);
