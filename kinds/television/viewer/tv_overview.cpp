// The channel overview: the ten schedules loaded side by side and the lines built from them.

#include "kinds/television/viewer/tv_overview.h"

#include <algorithm>
#include <future>

#include "common/cp1250.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/watch_list.h"

namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

TvOverviewRow ChannelLine(std::string_view channel, std::string_view text) {
    return {std::string(channel), "", "", std::string(text)};
}

struct Watched {
    int at; // seconds since today's midnight; past midnight counts on
    int channel;
    TvOverviewRow row;
};

} // namespace

std::optional<TvOverviewMode> ParseOverviewMode(std::string_view word) {
    if (word == "vypis") return TvOverviewMode::Vypis;
    if (word == "vesmir") return TvOverviewMode::Vesmir;
    return std::nullopt;
}

TvSchedules LoadAllSchedules() {
    std::array<std::future<std::optional<std::vector<TTPorad_Separ>>>, TvChannels.size()> loads;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        loads[i] =
            std::async(std::launch::async, [i]() -> std::optional<std::vector<TTPorad_Separ>> {
                std::vector<TTPorad_Separ> programmes;
                int count = 0;
                if (!LoadChannelSchedule(static_cast<int>(i), programmes, count))
                    return std::nullopt;
                return programmes;
            });
    }
    TvSchedules schedules;
    for (std::size_t i = 0; i < loads.size(); ++i) schedules[i] = loads[i].get();
    return schedules;
}

std::vector<TvOverviewRow> BuildOverview(TvOverviewMode mode, const TvSchedules& schedules) {
    std::vector<TvOverviewRow> rows;
    std::vector<TvOverviewRow> dead;
    std::vector<Watched> watched;
    for (std::size_t c = 0; c < schedules.size(); ++c) {
        const std::string_view channel = TvChannels[c].Nazev;
        if (!schedules[c]) {
            (mode == TvOverviewMode::Vypis ? rows : dead)
                .push_back(ChannelLine(channel, "nedostupné"_cz));
            continue;
        }
        const std::vector<TTPorad_Separ>& programmes = *schedules[c];
        if (mode == TvOverviewMode::Vypis) {
            if (programmes.empty()) rows.push_back(ChannelLine(channel, "bez pořadů"_cz));
            for (std::size_t p = 0; p < std::min<std::size_t>(2, programmes.size()); ++p)
                rows.push_back({std::string(channel), std::string(p == 0 ? "teď"_cz : "potom"),
                                programmes[p].Zacatek, programmes[p].Nazev});
            continue;
        }
        // The list runs in broadcast order: a start earlier than the one before is the next day.
        int day = 0;
        int previous = -1;
        for (const TTPorad_Separ& programme : programmes) {
            const int start = StartSeconds(programme.Zacatek);
            if (start < previous) day += kDaySeconds;
            previous = start;
            if (IsWatchedTitle(programme.Nazev))
                watched.push_back({day + start,
                                   static_cast<int>(c),
                                   {std::string(channel), "", programme.Zacatek, programme.Nazev}});
        }
    }
    std::stable_sort(watched.begin(), watched.end(),
                     [](const Watched& a, const Watched& b) { return a.at < b.at; });
    for (Watched& w : watched) rows.push_back(std::move(w.row));
    rows.insert(rows.end(), dead.begin(), dead.end());
    return rows;
}
