// A finished picture read back and touched up: what opening a saved .prg
// costs, one pencil pixel with the result preview redrawn (what every mouse
// move of a stroke pays), and the score and clash measured again once a
// stroke pauses, the figure that sets how soon the window measures.
#include <benchmark/benchmark.h>

#include <string>

#include "document/picture_document.h"
#include "output/finished_file.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

std::string Photo() { return std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg"; }

// The sample converted as both front ends start: per cell.
std::unique_ptr<PictureDocument> Converted() {
    auto document = std::make_unique<PictureDocument>();
    testing::NullObserver observer;
    document->Open(Photo(), observer);
    document->Convert(observer);
    return document;
}

void BM_ReadFinishedProgram(benchmark::State& state) {
    const std::vector<std::uint8_t> program = Converted()->ProgramBytes();
    for (auto _ : state) benchmark::DoNotOptimize(ReadFinishedFile(program).picture->image[0]);
}
BENCHMARK(BM_ReadFinishedProgram)->Unit(benchmark::kMicrosecond);

void BM_PencilPixel(benchmark::State& state) {
    const auto document = Converted();
    int step = 0;
    for (auto _ : state) {
        const int x = step % PictureWidth;
        const PixelRole role = step / PictureWidth % 2 == 0 ? PixelRole::Sprite : PixelRole::Paper;
        benchmark::DoNotOptimize(document->PaintPixel(x, 100, role).changed);
        ++step;
    }
}
BENCHMARK(BM_PencilPixel)->Unit(benchmark::kMicrosecond);

void BM_MeasureAfterStroke(benchmark::State& state) {
    const auto document = Converted();
    int step = 0;
    for (auto _ : state) {
        document->PaintPixel(step % PictureWidth, 50, step % 2 == 0 ? PixelRole::Sprite : PixelRole::Ink);
        benchmark::DoNotOptimize(document->Score() + document->Clash());
        ++step;
    }
}
BENCHMARK(BM_MeasureAfterStroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalen
