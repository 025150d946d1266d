#pragma once
// The departures page of the resident portal: the request for one stop, the rows of its
// departure table cut out by markers, and the test whether a departure heads into town.
//
// Texts are Windows-1250. Reading takes time linear in the length of the page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datetime.h"
#include "pole_string.h"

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

// The address of the departures page of a stop on the portal: all three vehicle kinds, the stop
// name percent-encoded as UTF-8 (every byte except letters, digits and "-._~"), so that Czech
// letters, spaces and "&" reach the portal intact. An empty name leaves "stanice_edit=" empty.
std::string DeparturesUrl(std::string_view portal, std::string_view stopName);

// Reads the departure table of the page: the rows behind "Odjezdy ze zastávky" from the first
// `<tr valign="top">` on, each up to and including its "</tr>" (at most kMaxDepartureRows), into
// `rows`; into `departures`, in page order, those whose time of day is strictly later than the
// current one (rows without a time count as midnight and drop out); `count` is their number.
// False, with everything empty, when the page does not hold the table.
bool ReadDepartureTable(std::string_view page, TPoleString& rows,
                        std::vector<TTOdj_Separ>& departures, int& count);

// Splits one table row: cells 1 to 4 are the direction, the time, the line and the vehicle
// (its picture names: "tram", "bus", "trol", the last one found deciding; "bezbarier.gif" for a
// barrier-free vehicle). A cell keeps any tags inside it; cells missing from the row are empty.
void SplitDepartureRow(std::string_view row, TTOdj_Separ& departure);

// True when an entry of the towards-the-city list (Ini.MHD.SmerMesto) occurs in the direction
// text, letter case counting. Empty entries match nothing.
bool IsTowardsCity(std::string_view direction);

// Whole seconds between the departure time and the time of day of `now`, either way round.
int SecondsUntilDeparture(std::string_view departureTime, TDateTime now);
// Those seconds in minutes, rounded to the nearest, halves to the even neighbour.
int MinutesUntilDeparture(std::string_view departureTime, TDateTime now);
