#pragma once
// The display kind chosen by the first launch parameter, and the two tables that go with it.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/cp1250.h"

enum InfoKind : std::uint8_t {
    ikNone = 0, // no parameter at all: the kind menu
    ikHodiny,   // clock
    ikTeplota,  // temperature and weather
    ikMHD,      // stop departures
    ikDoprava,  // journey connections
    ikTelevize, // television programme
    ikMarela,   // resident web portal
    ikAlbert,   // supermarket leaflets
    ikDomUcto,  // home accounting
    ikText,     // free text
};

inline constexpr std::size_t kInfoKindCount = 10;

// Launch keywords, indexed by the kind (Windows-1250). Also used for the restart command and the
// launch-parameter overview.
inline constexpr std::array<std::string_view, kInfoKindCount> KindKeywords = {
    "", "HODINY", "TEPLOTA", "MHD", "DOPRAVA", "TELEVIZE", "MARELA", "ALBERT", "DOMUCTO", "",
};

// Titles shown in the kind menu, indexed by the kind (Windows-1250).
inline constexpr std::array<std::string_view, kInfoKindCount> KindTitles = {
    "", "HODINY", "TEPLOTA", "MHD", "DOPRAVA", "TELEVIZE", "MARELA", "ALBERT", "DOM. ÚČETNICTVÍ"_cz,
    "",
};
