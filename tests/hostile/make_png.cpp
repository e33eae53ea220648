// Writes a PNG of one colour (all samples zero) of any size, depth and colour
// type, deflated as it goes, so that a decompression bomb of a gigabyte of
// pixels takes a few hundred kilobytes and no memory to make:
//   make_png WIDTH HEIGHT DEPTH COLOUR_TYPE INTERLACED OUT.png
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_chunks.h"

namespace {

using morvalen::testing::PngSignature;
using morvalen::testing::PutHeader;
using morvalen::testing::PutChunk;

std::uint64_t Channels(int colourType) { return std::array<std::uint64_t, 7>{1, 0, 3, 1, 2, 0, 4}.at(colourType); }

// The bytes of the filtered rows, each pass of Adam7 in turn.
std::uint64_t FilteredBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel, bool interlaced) {
    const auto rows = [&](std::uint64_t w, std::uint64_t h) { return w == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8); };
    if (!interlaced) return rows(width, height);
    constexpr std::array<std::array<std::uint64_t, 4>, 7> Passes = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : Passes)
        total += rows(width > x0 ? (width - x0 + dx - 1) / dx : 0, height > y0 ? (height - y0 + dy - 1) / dy : 0);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: make_png WIDTH HEIGHT DEPTH COLOUR_TYPE INTERLACED OUT.png\n");
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
    const auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
    const int depth = std::stoi(argv[3]);
    const int colourType = std::stoi(argv[4]);
    const bool interlaced = std::stoi(argv[5]) != 0;

    std::vector<std::uint8_t> png = PngSignature;
    PutHeader(png, width, height, static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), interlaced);

    std::uint64_t left = FilteredBytes(width, height, Channels(colourType) * depth, interlaced);
    const std::vector<std::uint8_t> zeros(1 << 20);
    morvalen::testing::Deflater data;
    for (std::uint64_t piece = 0; left > 0; left -= piece) {
        piece = std::min<std::uint64_t>(left, zeros.size());
        data.Add(zeros.data(), piece);
    }
    PutChunk(png, "IDAT", data.Finish());
    PutChunk(png, "IEND", {});
    std::ofstream(argv[6], std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return 0;
}
