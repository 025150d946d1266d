#pragma once
// The display kind chosen by the first launch parameter. Its values name the kinds; what belongs
// to each (keyword, title, settings, how it is made) is the line of the kinds table.

#include <cstdint>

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
