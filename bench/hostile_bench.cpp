// Small hostile files that announce far more than their data holds: how long
// the intake takes to refuse each. Before the bounds, the progressive JPEG took
// 4 s and 1.2 GB, the 1,500-scan JPEG 20 s, and the window's whole decode of
// the cut-short baseline JPEG 421 MB. Target: each refused within 50 ms.
// Run with
//   hostile_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "core/user_error.h"
#include "intake/bmp_reader.h"
#include "intake/jpeg_decoder.h"
#include "support/bmp_fixtures.h"
#include "support/jpeg_fixtures.h"

namespace morvalen {
namespace {

template <typename Decode>
void Refuse(benchmark::State& state, Decode decode, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(decode(bytes));
            state.SkipWithError("decoded");
        } catch (const UserError&) {
        }
    }
    state.counters["file bytes"] = static_cast<double>(bytes.size());
}

void ProgressiveJpegAnnouncing11585Squared(benchmark::State& state) {
    Refuse(state, [](auto bytes) { return DecodeJpeg(bytes); },
           testing::WithFrameSize(
               testing::EncodeJpeg({.width = 8, .height = 8, .progressive = true, .lumaH = 1, .lumaV = 1}), 11585, 11585));
}

// 530 bytes of a grey baseline file announcing 16,128 x 8,212 pixels.
void BaselineJpegCutShortAnnouncing16128By8212(benchmark::State& state) {
    Refuse(state, [](auto bytes) { return DecodeJpeg(bytes); }, testing::CutShortGiant());
}

// 1,500 scans over a flat 2048 x 2048 picture: every repeated scan passes over
// all its blocks but codes them in a few bytes.
void JpegWith1500Scans(benchmark::State& state) {
    Refuse(state, [](auto bytes) { return DecodeJpeg(bytes); },
           testing::WithScans(
               testing::EncodeJpeg({.width = 2048, .height = 2048, .progressive = true, .flat = true}), 1500));
}

void BmpAnnouncing11000SquaredWith154Bytes(benchmark::State& state) {
    Refuse(state, [](auto bytes) { return DecodeBitmap(bytes); },
           testing::BitmapFile(11000, 11000, 24, testing::BitmapRgb, std::vector<std::uint8_t>(154, 0x80)));
}

void RunLengthBmpOfTwoBytes(benchmark::State& state) {
    Refuse(state, [](auto bytes) { return DecodeBitmap(bytes); }, testing::BitmapFile(16384, 8192, 8, testing::BitmapRle8, {0, 1}));
}

BENCHMARK(ProgressiveJpegAnnouncing11585Squared)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineJpegCutShortAnnouncing16128By8212)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegWith1500Scans)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpAnnouncing11000SquaredWith154Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(RunLengthBmpOfTwoBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalen
