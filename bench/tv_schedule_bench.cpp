// The schedule readers on generated pages of growing size; Google Benchmark fits the complexity
// (expect O(N)).
#include "common/cp1250.h"
#include "common/datetime.h"
#include "kinds/television/schedule_readers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The clock of every run: Saturday 12 December 2026, 21:30.
const std::string kHeading = "sobota 12. 12. 2026";
const std::string kCodes[] = {"ct1", "ct2", "ct24", "ctsport", "decko"};

std::string CtRow(int i, std::size_t width) {
    std::string title = std::string("Pořad "_cz) + std::to_string(i);
    if (width > title.size()) title.append(width - title.size(), 'x');
    const int minutes = 6 * 60 + (i % 1000);
    return "<li><span class=\"programmeTime\">" + std::to_string(minutes / 60) + ":" +
           std::to_string(10 + minutes % 50) + "</span> <a href=\"/porady/" + std::to_string(i) +
           "/\"><h4>" + title + "</h4></a></li>\r\n";
}

// A Czech Television page of about `size` bytes: `blocks` channel blocks in turn, each opened by
// "<a name=" and its channel logo, filled with rows of about `rowWidth` bytes.
std::string CtPage(std::size_t size, std::size_t blocks, std::size_t rowWidth) {
    std::string page =
        "<html><title>" + std::string("Česká televize"_cz) + "</title><p>" + kHeading + "</p>\r\n";
    page.reserve(size + 1000);
    const std::size_t blockSize = size / blocks + 1;
    for (std::size_t b = 0; page.size() < size; ++b) {
        const std::string& code = kCodes[b % 5];
        page += "<a name=\"" + code + "\"></a><img src=\"/logo/" + code + ".svg\"><ul>\r\n";
        const std::size_t end = page.size() + blockSize;
        for (int i = 0; page.size() < end && page.size() < size; ++i) page += CtRow(i, rowWidth);
        page += "</ul>\r\n";
    }
    return page + "<p>" + kHeading + "</p></html>";
}

void PageSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(100 << 10, 10 << 20)->Complexity(benchmark::oN);
}

void Read(benchmark::State& state, std::string_view channel, const std::string& page) {
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(21, 30, 0));
    const std::string input = ReaderInput(channel, page);
    std::vector<TTPorad_Separ> programmes;
    int count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadChannelSchedule(input, programmes, count));
        benchmark::DoNotOptimize(count);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// One block per channel: a few huge pieces, every byte in the channel's text.
void BM_ReadCtSchedule(benchmark::State& state) {
    Read(state, "ČT 1"_cz, CtPage(state.range(0), 5, 40));
}
BENCHMARK(BM_ReadCtSchedule)->Apply(PageSizes);

// Thousands of small blocks: the page is cut into many pieces, of which 100 are read.
void BM_ReadCtScheduleManyBlocks(benchmark::State& state) {
    Read(state, "ČT 24"_cz, CtPage(state.range(0), state.range(0) / 2000, 40));
}
BENCHMARK(BM_ReadCtScheduleManyBlocks)->Apply(PageSizes);

// Rows as wide as a thousandth of the page: the 101 rows read cover a tenth of it.
void BM_ReadCtScheduleWideRows(benchmark::State& state) {
    Read(state, "Déčko / Art"_cz, CtPage(state.range(0), 5, state.range(0) / 1000));
}
BENCHMARK(BM_ReadCtScheduleWideRows)->Apply(PageSizes);

// Kino Svět blocks without titles of their own, a single title at the very end: each block's
// search for its title must not run over the rest of the page again.
void BM_ReadKinoSvetTitlelessBlocks(benchmark::State& state) {
    std::string page = "<title>" + std::string("Kino Svět"_cz) + "</title>";
    while (page.size() < static_cast<std::size_t>(state.range(0)))
        page += "<div class=\"program\"><span class=\"time\">20:15</span><p>Zrušeno</p></div>"_cz;
    page += "<div class=\"program\"><h2>Konec</h2></div>";
    Read(state, "Kino Svět"_cz, page);
}
BENCHMARK(BM_ReadKinoSvetTitlelessBlocks)->Apply(PageSizes);

} // namespace

BENCHMARK_MAIN();
