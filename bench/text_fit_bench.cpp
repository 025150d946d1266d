// Fitting a text into its column with "…" against measuring it once: a row's long name, and a
// huge cell of which only the beginning is ever drawn.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <string>

#include "common/cp1250.h"
#include "common/drawing.h"

namespace {

const std::string kName("Rajčata cherry na větvičce z českých skleníků, prémiová kvalita"_cz);

// The image and canvas are static, so every benchmark shares one 1000×100 picture, and the image
// outlives the canvas that points to it. The font is set again on each call, so each benchmark
// starts from 24-point bold: 32 pixels at the canvas's default 96 dpi.
Canvas& RowCanvas() {
    static QImage image(1000, 100, QImage::Format_RGB32);
    static Canvas canvas(image);
    canvas.font.size = 24;
    canvas.font.style = fsBold;
    return canvas;
}

// This is the baseline: one measuring of the whole name, which the fitting benchmarks are compared
// against.
void MeasureName(benchmark::State& state) {
    Canvas& c = RowCanvas();
    for (auto _ : state) benchmark::DoNotOptimize(c.TextWidth(kName));
}
BENCHMARK(MeasureName)->Unit(benchmark::kMicrosecond);

void FitNameIntoColumn(benchmark::State& state) {
    Canvas& c = RowCanvas();
    // The width 550 is a column narrower than the picture; 2000 is wider than the 1000-pixel
    // picture itself.
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FitTextToWidth(c, kName, width));
}
BENCHMARK(FitNameIntoColumn)->Arg(550)->Arg(2000)->Unit(benchmark::kMicrosecond);

void FitHugeTextIntoColumn(benchmark::State& state) {
    Canvas& c = RowCanvas();
    // The text of 1000 or 10 << 20 (10,485,760) bytes is built before the timed loop, so only the
    // fitting is measured.
    const std::string huge(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(FitTextToWidth(c, huge, 550));
}
BENCHMARK(FitHugeTextIntoColumn)->Arg(1000)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before QGuiApplication is created, so that fonts and font
    // metrics work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
