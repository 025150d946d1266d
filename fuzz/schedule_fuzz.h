#pragma once
// The schedule page of one site family as its reader and the channel overview take it. The first
// byte of the head chooses the channel among those of the site.

#include "fuzz/fuzz_support.h"

#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/viewer/tv_overview.h"

#include <cstdlib>

namespace fuzz {

using ScheduleReader = bool (*)(std::string_view, std::vector<TTPorad_Separ>&, int&);

inline void CheckSchedule(bool holds) {
    if (!holds) std::abort();
}

inline void CheckProgrammes(const std::vector<TTPorad_Separ>& programmes, int count,
                            std::string_view channel) {
    CheckSchedule(count == static_cast<int>(programmes.size()));
    CheckSchedule(programmes.size() <= static_cast<std::size_t>(kMaxProgrammes));
    for (const TTPorad_Separ& programme : programmes) {
        CheckSchedule(programme.Stanice == channel);
        CheckSchedule(programme.Delka >= 0 && programme.Delka <= 24 * 60);
    }
}

inline int FuzzSchedule(TvSite site, ScheduleReader reader, const std::uint8_t* data,
                        std::size_t size) {
    const auto [head, page] = SplitHead(Bytes(data, size));
    std::vector<std::size_t> channels;
    for (std::size_t k = 0; k < TvChannels.size(); ++k)
        if (TvChannels[k].Web == site) channels.push_back(k);
    const std::size_t channel = channels[Choice(head, channels.size())];
    const std::string_view name = TvChannels[channel].Nazev;
    const std::string input = ReaderInput(name, page);

    std::vector<TTPorad_Separ> programmes;
    int count = -1;
    const bool read = reader(input, programmes, count);
    CheckProgrammes(programmes, count, name);
    if (!read) CheckSchedule(programmes.empty());

    // The program itself chooses the reader by the page.
    std::vector<TTPorad_Separ> chosen;
    int chosenCount = -1;
    if (ReadChannelSchedule(input, chosen, chosenCount)) CheckProgrammes(chosen, chosenCount, name);

    for (const long long seconds : BroadcastSeconds(programmes)) CheckSchedule(seconds >= -1);
    TvSchedules schedules;
    if (read) schedules[channel] = programmes;
    (void)BuildOverview(TvOverviewMode::Vypis, schedules);
    (void)BuildOverview(TvOverviewMode::Vesmir, schedules);
    return 0;
}

} // namespace fuzz
