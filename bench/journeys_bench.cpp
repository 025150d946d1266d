// ReadJourneysPage on a planner page of 50 connections of 10 stops each (about 130 kB), and on
// pages 4 and 16 times as long to show that the cost grows with the page.

#include <benchmark/benchmark.h>

#include <string>

#include "common/cp1250.h"
#include "kinds/journeys/journeys_reader.h"

namespace {

// Hours are 6 to 22 from (connection + stop) % 17 and minutes are 10 + 4 × stop, e.g. connection
// 3, stop 2 gives "11:18". Arrival and departure are equal.
std::string Stop(int connection, int stop) {
    const std::string time =
        std::to_string(6 + (connection + stop) % 17) + ":" + std::to_string(10 + stop * 4);
    // Each stop is two table rows: the stop with its arrival, departure and vehicle icon, then the
    // train with its platform and change note.
    return R"(<tr><td class="TxtZleva" nowrap rowspan="2" id="stanice">)" +
           std::string("Zastávka "_cz) + std::to_string(stop) + R"(</td><td id="prijezd">)" + time +
           R"(</td><td id="odjezd">)" + time +
           R"(</td><td><img src="img/vlak.gif" id="vlak"></td></tr>)"
           "\n"
           R"(<tr valign="top"><td colspan="3">Os 47)" +
           std::to_string(stop) + std::string("<br>kolej 2<br>>> přestup</td></tr>\n"_cz);
}

// Each connection is a row with its date, its stops and a footer row of duration, distance and
// price, all inside one outer table.
std::string Page(int connections, int stops) {
    std::string page = "<html><head><title>Spojení</title></head><body><table>\n";
    for (int c = 0; c < connections; ++c) {
        page +=
            R"(<tr valign="top" id="spojeni"><td><div class="TxtMalyStred" id="datum">12. 12.</div><table>)"
            "\n";
        for (int s = 0; s < stops; ++s) page += Stop(c, s);
        page +=
            std::string(R"(<tr id="pata"><td>1 hod 25 min,&nbsp;87 km,&nbsp;164 Kč</td></tr>)"_cz) +
            "</table></td></tr>\n";
    }
    return page + "</table></body></html>";
}

void BM_ReadJourneysPage(benchmark::State& state) {
    const std::string page = Page(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        TDoprava result;
        // The reader's count must equal the number of connections built, or the page counts as
        // unread.
        const int count = ReadJourneysPage(result, page);
        if (count != state.range(0)) state.SkipWithError("page not read");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(page.size()));
    // Reports the page size, so each argument's time can be compared with how long its page is.
    state.counters["page_kB"] = static_cast<double>(page.size()) / 1024.0;
}
// 200 and 800 connections give the pages 4 and 16 times as long as the first.
BENCHMARK(BM_ReadJourneysPage)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
