#pragma once
// The lists of the channel overview viewer, built from the schedules of the ten channels
// (TvChannels). Texts are Windows-1250.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/television/tv_programme.h"

enum class TvOverviewMode {
    Vypis,  // what runs now and next on every channel
    Vesmir, // every watched programme of today, in time order
};

// The mode named by the program's parameter ("vypis" or "vesmir"); std::nullopt for another word.
std::optional<TvOverviewMode> ParseOverviewMode(std::string_view word);

// The schedule of each channel; std::nullopt where the site could not be reached or read.
using TvSchedules = std::array<std::optional<std::vector<TTPorad_Separ>>, TvChannels.size()>;

// Downloads the ten schedules, each page on its own thread and once (the Czech Television channels
// share theirs), and reads them as LoadChannelSchedule does; a dead or stalled site holds only its
// own channels, which end with the download timeouts of Servery.ini.
TvSchedules LoadAllSchedules();

// One line of the overview.
struct TvOverviewRow {
    std::string Stanice;
    std::string Kdy;     // "teď", "potom", or empty
    std::string Zacatek; // start as the page gives it; empty on a channel line without programme
    std::string Nazev;   // title, or "nedostupné" / "bez pořadů" for a channel
    bool operator==(const TvOverviewRow&) const = default;
};

// Vypis: for each channel in channel order, the programme running now ("teď": begun, and the
// next one not yet) and the one after it ("potom"); before the first start only the coming one.
// Vesmir: the watched ones (IsWatchedTitle) of all channels by start, a programme after midnight
// after the evening ones. A channel that could not be loaded gives one line "nedostupné" (at the
// end in Vesmir).
std::vector<TvOverviewRow> BuildOverview(TvOverviewMode mode, const TvSchedules& schedules);
