#pragma once
// The sample resident portal: the departures from the sample stop and the journeys between Brno
// and the sample destinations, each made for the moment it is asked for. UTF-8.

#include <string>
#include <string_view>

#include "common/datetime.h"

namespace demo {

// The stop of the sample settings, the directions into town (the list Mhd.dat) and the
// journeys' destinations (Doprava.dat).
inline constexpr std::string_view kSampleStop = "Pionýrská";
inline constexpr std::string_view kIntoTown[] = {"Česká", "Hlavní nádraží", "Moravské náměstí"};
inline constexpr std::string_view kDestinations[] = {"Blansko", "Tišnov",         "Vyškov",
                                                     "Kuřim",   "Slavkov u Brna", "Mikulov"};

// The departures page of `stop` at `now`: every departure from ten minutes before now to three
// hours after it, in the order of their times, trams, trolleybuses, buses and the night buses.
std::string DeparturesPage(std::string_view stop, TDateTime now);

// The journeys page for the planner's request: `target` is the request's path and query
// (smer=do|z, vlak=on, bus=on, datum=YYYY-MM-DD, cas=HH:MM, stanice=<Windows-1250, encoded>).
// The connections leave at or after the time asked for, over midnight into the next day.
std::string JourneysPage(std::string_view target);

} // namespace demo
