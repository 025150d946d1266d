// The text routines on pages of growing size; Google Benchmark fits the complexity (expect O(N)).
#include "common/string_routines.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A table page of about `size` bytes.
std::string Page(std::size_t size) {
    const std::string row =
        "<tr><td class=\"cas\">12:30</td><td>Zpr\xE1va &nbsp; \x9A\xED\xF8ka</td></tr>\n";
    std::string page;
    // The loop stops once the page reaches `size`, so it overshoots by less than one row;
    // reserving one extra row keeps the building to a single allocation.
    page.reserve(size + row.size());
    while (page.size() < size) page += row;
    return page;
}

void PageSizes(benchmark::internal::Benchmark* b) {
    // The sizes run from 102400 bytes (100 << 10) to 10485760 bytes (10 << 20), about ten times
    // apart, and the O(N) fit is made over them.
    b->RangeMultiplier(10)->Range(100 << 10, 10 << 20)->Complexity(benchmark::oN);
}

void BM_ReplaceAll(benchmark::State& state) {
    const std::string page = Page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(page, "&nbsp;", " "));
    // N is the page length in bytes, so the complexity fit relates time to bytes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceAll)->Apply(PageSizes);

// A pattern that nearly matches at every byte: a naive search would compare it everywhere.
void BM_DeleteAllNearMisses(benchmark::State& state) {
    const std::string text(state.range(0), 'a');
    // The text holds no 'b', so the pattern never occurs and DeleteAll has nothing to delete; only
    // the search's cost is timed.
    const std::string pattern = std::string(1000, 'a') + "b";
    for (auto _ : state) benchmark::DoNotOptimize(DeleteAll(text, pattern));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteAllNearMisses)->Apply(PageSizes);

void BM_StripTags(benchmark::State& state) {
    const std::string page = Page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(StripTags(page));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripTags)->Apply(PageSizes);

void BM_SeznamToPole(benchmark::State& state) {
    const std::string page = Page(state.range(0));
    // `pieces` lives outside the loop, so every iteration hands SeznamToPole the same container.
    TPoleString pieces;
    for (auto _ : state) benchmark::DoNotOptimize(SeznamToPole(page, "</tr>", pieces));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SeznamToPole)->Apply(PageSizes);

void BM_StripDiacritics(benchmark::State& state) {
    const std::string page = Page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(StripDiacritics(page));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripDiacritics)->Apply(PageSizes);

} // namespace

BENCHMARK_MAIN();
