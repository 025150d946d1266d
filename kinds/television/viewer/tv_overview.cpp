// The channel overview: the ten schedules loaded side by side and the lines built from them.

#include "kinds/television/viewer/tv_overview.h"

#include <algorithm>
#include <climits>
#include <future>
#include <optional>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/download.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/watch_list.h"

namespace {

TvOverviewRow ChannelLine(std::string_view channel, std::string_view text) {
    return {std::string(channel), "", "", std::string(text)};
}

// What runs now ("teď": begun, and the next not yet begun; the last of the list for its length,
// or on when it has none) and what comes next ("potom"), as far as the list holds them. A
// programme whose start cannot be read has no place in the day: it is neither of them.
void NowAndNext(std::string_view channel, const std::vector<TTPorad_Separ>& programmes,
                std::vector<TvOverviewRow>& rows) {
    const std::vector<long long> starts = BroadcastSeconds(programmes);
    const long long now = SecondsOfDay(Now());
    std::optional<std::size_t> running, following;
    for (std::size_t i = 0; i < programmes.size(); ++i) {
        if (starts[i] < 0) continue;
        if (starts[i] <= now) {
            running = i;
            following.reset();
        } else if (!following) {
            following = i;
        }
    }
    const auto line = [&](std::size_t i, std::string_view when) {
        rows.push_back(
            {std::string(channel), std::string(when), programmes[i].Zacatek, programmes[i].Nazev});
    };
    const std::size_t before = rows.size();
    if (running) {
        const TTPorad_Separ& last = programmes[*running];
        if (following || last.Delka <= 0 || now < starts[*running] + last.Delka * 60LL)
            line(*running, "teď"_cz);
    }
    if (following) line(*following, "potom");
    if (rows.size() == before) rows.push_back(ChannelLine(channel, "bez pořadů"_cz));
}

struct Watched {
    long long at; // seconds since today's midnight; past midnight counts on; -1: not readable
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
    // The channels by page: the Czech Television channels share one, which is fetched once and
    // read for each of them in turn.
    std::vector<std::vector<int>> byPage;
    std::vector<std::string> urls;
    for (int c = 0; c < static_cast<int>(TvChannels.size()); ++c) {
        const std::string url = ChannelScheduleUrl(c);
        const auto same = std::find(urls.begin(), urls.end(), url);
        if (same != urls.end()) {
            byPage[static_cast<std::size_t>(same - urls.begin())].push_back(c);
        } else {
            urls.push_back(url);
            byPage.push_back({c});
        }
    }
    TvSchedules schedules;
    std::vector<std::future<void>> loads;
    for (std::size_t p = 0; p < urls.size(); ++p) {
        loads.push_back(std::async(std::launch::async, [&schedules, &urls, &byPage, p] {
            std::string page = DownloadText(urls[p]);
            if (page.empty()) return;
            PrepareSchedulePage(page);
            for (const int c : byPage[p]) {
                std::vector<TTPorad_Separ> programmes;
                int count = 0;
                if (ReadPreparedSchedule(TvChannels[static_cast<std::size_t>(c)].Nazev, page,
                                         programmes, count))
                    schedules[static_cast<std::size_t>(c)] = std::move(programmes);
            }
        }));
    }
    for (std::future<void>& load : loads) load.get();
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
        const std::vector<long long> starts = BroadcastSeconds(programmes);
        for (std::size_t p = 0; p < programmes.size(); ++p) {
            const TTPorad_Separ& programme = programmes[p];
            if (IsWatchedTitle(programme.Nazev))
                watched.push_back({starts[p],
                                   static_cast<int>(c),
                                   {std::string(channel), "", programme.Zacatek, programme.Nazev}});
        }
    }
    // In the order they run; those whose start cannot be read after the others.
    std::stable_sort(watched.begin(), watched.end(), [](const Watched& a, const Watched& b) {
        return (a.at < 0 ? LLONG_MAX : a.at) < (b.at < 0 ? LLONG_MAX : b.at);
    });
    for (Watched& w : watched) rows.push_back(std::move(w.row));
    rows.insert(rows.end(), dead.begin(), dead.end());
    return rows;
}
