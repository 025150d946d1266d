#pragma once
// The launch parameters: the display kind and the two launch texts, read from the command line.
// Texts are Windows-1250.

#include <string>
#include <string_view>
#include <vector>

#include "app/main/display_kind.h"
#include "app/main/info_kind.h"

struct LaunchParameters {
    InfoKind kind = ikNone;
    // Kinds 0-8: the first parameter upper-cased; the free text: every parameter as typed,
    // joined with single spaces.
    std::string kindText;
    // Parameters 2…n joined with single spaces.
    std::string argumentText;
};

// The kind and texts for the parameters (without the program name): the kind of the last line of
// `kinds` whose keyword is the first parameter, upper-cased; otherwise the free text.
LaunchParameters ParseLaunchParameters(const std::vector<std::string>& parameters, KindTable kinds);

// A launch argument read as a whole number the way the selection numbers are given: leading
// blanks skipped, an optional sign, decimal digits (hexadecimal after "$" or "0x"); reading stops
// at the first other character. No digits at all gives 0; a value beyond the int range stops
// at the last digit that still fits.
int ArgumentNumber(std::string_view text);
