// CropToContent on a 1000 × 1000 picture: a leaflet photo's worst case is a small object in the
// middle of a wide white margin, where every margin pixel is looked at.
#include <benchmark/benchmark.h>

#include <QImage>

#include "common/crop.h"

namespace {

QImage Picture(int side, int object) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int from = (side - object) / 2;
    for (int y = from; y < from + object; ++y)
        for (int x = from; x < from + object; ++x) image.setPixel(x, y, qRgb(200, 20, 20));
    return image;
}

void CropSmallObject(benchmark::State& state) {
    const QImage source = Picture(1000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = source;
        benchmark::DoNotOptimize(CropToContent(image, 0xFFFFFF));
        benchmark::DoNotOptimize(image.width());
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}
BENCHMARK(CropSmallObject)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void CropNothingToDo(benchmark::State& state) {
    QImage blank(1000, 1000, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (auto _ : state) benchmark::DoNotOptimize(CropToContent(blank, 0xFFFFFF));
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}
BENCHMARK(CropNothingToDo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
