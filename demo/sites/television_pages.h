#pragma once
// The sample schedules of the ten channels on the six television sites, and each programme's
// own page with its synopsis. A day's schedule is the same whenever it is asked for; it runs
// from the small hours (the Déčko / ČT art slot and National Geographic from the morning) past
// the next midnight. UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"

namespace demo {

// The six sites, in the order of the Servery.ini keys CeskaTelevize, PrimaZoom, KinoSvet,
// NationalGeographic, Spektrum, SpektrumHome.
enum class TvSiteKind {
    CeskaTelevize,
    PrimaZoom,
    KinoSvet,
    NationalGeographic,
    Spektrum,
    SpektrumHome
};

// The texts of the watch list Vesmir.dat: parts of the space programmes' titles.
inline constexpr std::string_view kWatchedTitles[] = {"Vesmír", "Hvězd", "Planet", "Mars", "Měsíc"};

struct SampleProgramme {
    int minute; // start, minutes from the day's midnight (past 1440 on the next day)
    int entry;  // the programme in the sample table
};

// The schedule of channel 0-9 (as the television kind numbers them) on the day of `day`.
std::vector<SampleProgramme> ChannelDay(int channel, TDateTime day);
// The title and synopsis of a programme of the sample table; empty for another number.
std::string_view ProgrammeTitle(int entry);
std::string_view ProgrammeSynopsis(int entry);

// The schedule page of a site at `now`; `base` is the site's own address ("http://…:port"),
// which a site that links with whole addresses puts in front of its paths.
std::string SchedulePage(TvSiteKind site, TDateTime now, std::string_view base);
// The programme page a schedule links to (path and query of the request); empty when the path
// names no programme.
std::string ProgrammePage(TvSiteKind site, std::string_view target);

} // namespace demo
