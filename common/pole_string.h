#pragma once
// A growable array of program texts (Windows-1250).

#include <string>
#include <vector>

using TPoleString = std::vector<std::string>;
