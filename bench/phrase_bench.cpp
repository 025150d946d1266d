// Assembling a phrase of 30 snippets (words and numbers) from the default sound set, as a kind
// does before playing it.
#include "speech/wavy.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kSet = HL_SOUNDSET_DIR;

// 30 snippets: three departures of the form "autobus 44 za 12 minut", a time and a day.
void SayDepartures(TWavy& wavy) {
    wavy.AddSnippet("_prvni_spoj_do_mesta_jede.snd");
    for (int i = 0; i < 3; ++i) {
        wavy.AddSnippet("_autobus.snd");
        wavy.SayNumber(44 + i); // 2 snippets
        wavy.AddSnippet("_za.snd");
        wavy.SayNumberForm(12 + i, 2); // 1 snippet
        wavy.AddSnippet(i == 0 ? "_minut.snd" : "_minuty.snd");
        wavy.AddSnippet("_nasleduje.snd");
    }                           // 3 × 7 = 21
    wavy.SayTime(14, 25, true); // 14, _hodin, 20, 5, _minut = 5
    wavy.SayDayOffset(1);       // _zitra, _to_je, weekday = 3
}

void BM_AssemblePhrase(benchmark::State& state) {
    if (!std::filesystem::exists(kSet / "0.wav")) {
        state.SkipWithError("the default sound set was not generated");
        return;
    }
    TWavy wavy;
    wavy.Open(kSet, false, false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        wavy.BeginPhrase();
        SayDepartures(wavy);
        bytes = wavy.Phrase().Data.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["snippets"] = static_cast<double>(wavy.Snippets().size());
    state.counters["phrase_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_AssemblePhrase)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
