// ReadDepartureTable on generated departures pages of growing size; Google Benchmark fits the
// complexity (expect O(N)).
#include "common/datetime.h"
#include "kinds/departures/departures_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kHeading = "<h2>Odjezdy ze z\xE1st\xE1vky Grohova</h2>\r\n<table>\r\n";

// A departure row whose direction cell is padded to about `width` bytes.
std::string Row(std::size_t width) {
    std::string direction = "Hlavn\xED n\xE1"
                            "dra\x9E\xED";
    if (width > direction.size()) direction.append(width - direction.size(), 'x');
    return "<tr valign=\"top\">\r\n<td class=\"smer\">" + direction +
           "</td><td>12:30</td><td>12</td>\r\n<td><img src=\"tram.gif\"><br>"
           "<img src=\"bezbarier.gif\"></td></tr>\r\n";
}

std::string Page(std::size_t size, std::size_t rowWidth) {
    const std::string row = Row(rowWidth);
    std::string page = kHeading;
    page.reserve(size + row.size());
    while (page.size() < size) page += row;
    return page;
}

void PageSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(100 << 10, 10 << 20)->Complexity(benchmark::oN);
}

void Read(benchmark::State& state, const std::string& page) {
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(12, 0, 0));
    TDepartureRows rows;
    std::vector<TTOdj_Separ> departures;
    int count = 0;
    std::string text;
    for (auto _ : state) {
        // The reader cleans its page in place: each round reads a fresh copy.
        text = page;
        benchmark::DoNotOptimize(ReadDepartureTable(text, rows, departures, count));
        benchmark::DoNotOptimize(count);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Ordinary rows: the first 1001 are read, the rest of the page is only cleaned and skipped.
void BM_ReadDepartureTable(benchmark::State& state) {
    Read(state, Page(state.range(0), 20));
}
BENCHMARK(BM_ReadDepartureTable)->Apply(PageSizes);

// A thousand rows fill the whole page, so every byte belongs to a row that is cut and split.
void BM_ReadDepartureTableWideRows(benchmark::State& state) {
    Read(state, Page(state.range(0), state.range(0) / 1000));
}
BENCHMARK(BM_ReadDepartureTableWideRows)->Apply(PageSizes);

// The table at the very end of a page of line breaks and break tags.
void BM_ReadDepartureTableLatePage(benchmark::State& state) {
    std::string page;
    while (page.size() < static_cast<std::size_t>(state.range(0))) page += "<p>Text<br>\r\n</p>";
    page += kHeading + Row(20) + Row(20);
    Read(state, page);
}
BENCHMARK(BM_ReadDepartureTableLatePage)->Apply(PageSizes);

} // namespace

BENCHMARK_MAIN();
