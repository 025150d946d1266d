#pragma once
// The settings list files: Windows-1250 text, one item per line, lines ending in CR LF.

#include "settings/ini.h"

#include <filesystem>
#include <string_view>

// The text of a list file: each item followed by CR LF; an empty list is a lone CR LF.
std::string JoinListText(const TIniSeznam& items);

// The text of a settings or list file as the program holds it: a file saved as UTF-8 (with or
// without a byte-order mark) is turned into Windows-1250, any other is taken as Windows-1250.
std::string SettingsText(std::string bytes);

// Reads a list file into `items`: every CR and LF ends a line, empty lines vanish and a line of
// blanks is an item. Returns the read's code (TFileBytes): 0 read, 1 missing (an empty list),
// 2 refused (not a regular file, cannot be opened), 3 read error (the part read), 4 larger than
// the limit (an empty list).
int ReadListFile(const std::filesystem::path& file, TIniSeznam& items);
// Replaces a list file whole: 0, or the errno of the failed write (the old file left as it was).
int WriteListFile(const std::filesystem::path& file, const TIniSeznam& items);
