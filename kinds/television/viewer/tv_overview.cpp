// The channel overview: the ten schedules loaded side by side and the lines built from them.

#include "kinds/television/viewer/tv_overview.h"

#include <algorithm>
#include <future>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/watch_list.h"

namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

TvOverviewRow ChannelLine(std::string_view channel, std::string_view text) {
    return {std::string(channel), "", "", std::string(text)};
}

// Each start in seconds from the midnight the list begins on: the list runs in broadcast order,
// and a start earlier than the one before is the next day.
std::vector<int> BroadcastStarts(const std::vector<TTPorad_Separ>& programmes) {
    std::vector<int> starts;
    int day = 0;
    int previous = -1;
    for (const TTPorad_Separ& programme : programmes) {
        const int start = StartSeconds(programme.Zacatek);
        if (start < previous) day += kDaySeconds;
        previous = start;
        starts.push_back(day + start);
    }
    return starts;
}

// What runs now ("teď": begun, and the next not yet begun; the last of the list for its length,
// or on when it has none) and what comes next ("potom"), as far as the list holds them.
void NowAndNext(std::string_view channel, const std::vector<TTPorad_Separ>& programmes,
                std::vector<TvOverviewRow>& rows) {
    const std::vector<int> starts = BroadcastStarts(programmes);
    const int now = SecondsOfDay(Now());
    std::size_t next = 0;
    while (next < programmes.size() && starts[next] <= now) ++next;
    const auto line = [&](std::size_t i, std::string_view when) {
        rows.push_back(
            {std::string(channel), std::string(when), programmes[i].Zacatek, programmes[i].Nazev});
    };
    const std::size_t before = rows.size();
    if (next > 0) {
        const TTPorad_Separ& last = programmes[next - 1];
        if (next < programmes.size() || last.Delka <= 0 || now < starts[next - 1] + last.Delka * 60)
            line(next - 1, "teď"_cz);
    }
    if (next < programmes.size()) line(next, "potom");
    if (rows.size() == before) rows.push_back(ChannelLine(channel, "bez pořadů"_cz));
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
            NowAndNext(channel, programmes, rows);
            continue;
        }
        const std::vector<int> starts = BroadcastStarts(programmes);
        for (std::size_t p = 0; p < programmes.size(); ++p) {
            const TTPorad_Separ& programme = programmes[p];
            if (IsWatchedTitle(programme.Nazev))
                watched.push_back({starts[p],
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
