#pragma once
// The departures page of the resident portal: the request for one stop, the rows of its
// departure table cut out by markers, and the test whether a departure heads into town.
//
// Texts are Windows-1250. Reading takes time linear in the length of the page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"

enum class VehicleKind : std::uint8_t { Tram = 0, Bus = 1, Trolleybus = 2 };

// One departure as the page prints it.
struct TTOdj_Separ {
    std::string Odjezd; // "H:MM", the departure time
    std::string Linka;  // line number
    VehicleKind Druh = VehicleKind::Tram;
    bool Bezbarier = false; // served by a barrier-free vehicle
    std::string Smer;       // direction (destination)

    bool operator==(const TTOdj_Separ&) const = default;
};

// At most this many table rows are read; the rest of the page is ignored.
inline constexpr int kMaxDepartureRows = 1001;
// A cell keeps at most this many characters: more than any window shows, and a page with one huge
// cell is not copied whole into its departure.
inline constexpr std::size_t kMaxCellText = 1000;

// The rows of the table, each a view into the page it was read from.
using TDepartureRows = std::vector<std::string_view>;

// The address of the departures page of a stop on the portal: all three vehicle kinds, the stop
// name as its Windows-1250 bytes, percent-encoded as the journeys' destinations are (every byte
// except letters, digits and "-._~" as "%XX", a space as "+"), so that Czech letters and "&" reach
// the portal intact. An empty name leaves "stanice_edit=" empty.
std::string DeparturesUrl(std::string_view portal, std::string_view stopName);

// Reads the departure table of the page, which it cleans in place (line breaks, "<BR>" and
// "<br>" removed, so that a page near the download limit is never held twice): the rows behind
// "Odjezdy ze zastávky" from the first `<tr valign="top">` on, each up to and including its
// "</tr>" (at most kMaxDepartureRows), into `rows` (views into the page); into `departures`, in
// page order, those still to come: a time of day strictly later than the current one, or one
// more than 12 hours before it, which is tomorrow's (at 23:58 the 00:05 departure); rows without
// a time drop out; `count` is their number.
// False, with everything empty, when the page does not hold the table.
bool ReadDepartureTable(std::string& page, TDepartureRows& rows,
                        std::vector<TTOdj_Separ>& departures, int& count);

// Splits one table row: cells 1 to 4 are the direction, the time, the line and the vehicle
// (its picture names: "tram", "bus", "trol", the last one found deciding; "bezbarier.gif" for a
// barrier-free vehicle). A cell keeps any tags inside it (up to kMaxCellText characters); cells
// missing from the row are empty.
void SplitDepartureRow(std::string_view row, TTOdj_Separ& departure);

// True when an entry of the towards-the-city list (Ini.MHD.SmerMesto) occurs in the direction
// text, letter case counting. Empty entries match nothing.
bool IsTowardsCity(std::string_view direction);

// Whole seconds between the time of day of `now` and the departure time, either way round; a
// departure more than 12 hours before now is tomorrow's and counts across midnight.
int SecondsUntilDeparture(std::string_view departureTime, TDateTime now);
// Those seconds in minutes, rounded to the nearest, halves to the even neighbour.
int MinutesUntilDeparture(std::string_view departureTime, TDateTime now);
