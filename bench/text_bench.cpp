// The marker text helpers on generated timetable pages; Google Benchmark fits the complexity
// (expect O(N)) and reports the bytes handled per second.
#include "common/string_routines.h"
#include "common/text_helpers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A departure-table page of about `size` bytes: rows of cells with tags, attributes, entities
// and a comment now and then, in Windows-1250.
std::string Page(std::size_t size) {
    const std::string head = "<html><head><title>Odjezdy ze zast\xE1vky</title></head><body>\n"
                             "<!-- tabulka odjezd\x9F -->\n<table>\n";
    const std::string row = "<tr valign=\"top\"><td class=\"smer\">N\xE1m\x9Bst\xED "
                            "Svobody&nbsp;</td><td>12:30</td><td><b>4</b></td><td><img "
                            "src=\"tram.gif\"><img src=\"bezbarier.gif\"></td></tr>\r\n"
                            "<!-- radek --><tr><td>&#154;kola</td><td>7:05</td></tr>\r\n";
    std::string page = head;
    page.reserve(size + row.size());
    while (page.size() < size) page += row;
    return page;
}

void PageSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)
        ->Range(100'000, 10'000'000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond);
}

template <typename Work> void Run(benchmark::State& state, Work work) {
    const std::string page = Page(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(work(page));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_HtmlToText(benchmark::State& state) {
    Run(state, [](const std::string& page) { return HtmlToText(page); });
}
BENCHMARK(BM_HtmlToText)->Apply(PageSizes);

void BM_AllTextsBetween(benchmark::State& state) {
    Run(state,
        [](const std::string& page) { return AllTextsBetween(page, "<td", "</td>", false); });
}
BENCHMARK(BM_AllTextsBetween)->Apply(PageSizes);

void BM_ReplaceAll(benchmark::State& state) {
    Run(state, [](const std::string& page) { return ReplaceAll(page, "&nbsp;", " "); });
}
BENCHMARK(BM_ReplaceAll)->Apply(PageSizes);

void BM_ReplaceCounted(benchmark::State& state) {
    Run(state, [](const std::string& page) { return ReplaceCounted(page, "&nbsp;", " "); });
}
BENCHMARK(BM_ReplaceCounted)->Apply(PageSizes);

void BM_DecodeNumericEntities(benchmark::State& state) {
    Run(state, [](const std::string& page) { return DecodeNumericEntities(page); });
}
BENCHMARK(BM_DecodeNumericEntities)->Apply(PageSizes);

// References whose leading zeros run on and on, half of them never closed.
void BM_DecodeNumericEntitiesLongZeros(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::string page;
    page.reserve(size + 2'000);
    for (bool closed = true; page.size() < size; closed = !closed)
        page += "&#x" + std::string(1'000, '0') + (closed ? "9a;" : "9a");
    for (auto _ : state) benchmark::DoNotOptimize(DecodeNumericEntities(page));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodeNumericEntitiesLongZeros)->Apply(PageSizes);

// A page of nothing but "<": every removal step would find no ">" behind it.
void BM_HtmlToTextOnlyOpenings(benchmark::State& state) {
    const std::string page(static_cast<std::size_t>(state.range(0)), '<');
    for (auto _ : state) benchmark::DoNotOptimize(HtmlToText(page));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HtmlToTextOnlyOpenings)->Apply(PageSizes);

} // namespace

BENCHMARK_MAIN();
