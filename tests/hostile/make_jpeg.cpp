// Writes the hostile and the awkward JPEGs that the whole programs are
// measured on, made with libjpeg's encoder:
//   make_jpeg head WIDTH HEIGHT OUT      a small photo's headers and first scan
//                                        bytes, its frame announcing WIDTH x HEIGHT
//   make_jpeg noise WIDTH HEIGHT OUT     1 MB of progressive 4:4:4 noise announcing it
//   make_jpeg flat WIDTH HEIGHT OUT      a valid flat progressive 4:2:0 picture
//   make_jpeg flat-grey WIDTH HEIGHT OUT the same in one component
//   make_jpeg scans64 WIDTH HEIGHT OUT   a valid progressive picture of 64 scans
//   make_jpeg stuffed WIDTH HEIGHT OUT   a valid picture with FF 00 00 00 after APP0,
//                                        which libjpeg passes over
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/jpeg_fixtures.h"

namespace {

using namespace morvalen::testing;

// Bytes of scan data kept after the first scan's header.
constexpr std::size_t HeadScanBytes = 40;
constexpr int HeadSide = 64;
constexpr std::uint8_t App0 = 0xE0;

std::vector<std::uint8_t> Head(int width, int height) {
    auto bytes = EncodeJpeg({.width = HeadSide, .height = HeadSide});
    const std::size_t scan = MarkerPositions(bytes, StartOfScan).front();
    const std::size_t scanHeader = 2 + (bytes[scan + 2] << 8 | bytes[scan + 3]);
    bytes.resize(scan + scanHeader + HeadScanBytes);
    return WithFrameSize(bytes, width, height);
}

std::vector<std::uint8_t> WithStuffedZero(std::vector<std::uint8_t> bytes) {
    const std::size_t app0 = MarkerPositions(bytes, App0).front();
    const std::size_t after = app0 + 2 + (bytes[app0 + 2] << 8 | bytes[app0 + 3]);
    const std::vector<std::uint8_t> stuffed = {0xFF, 0x00, 0x00, 0x00};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(after), stuffed.begin(), stuffed.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_jpeg head|noise|flat|flat-grey|scans64|stuffed WIDTH HEIGHT OUT.jpg\n");
        return 2;
    }
    const std::string kind = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    std::vector<std::uint8_t> bytes;
    if (kind == "head") bytes = Head(width, height);
    else if (kind == "noise") bytes = WithFrameSize(NoiseJpeg(1, 1), width, height);
    else if (kind == "flat") bytes = EncodeJpeg({.width = width, .height = height, .progressive = true, .flat = true});
    else if (kind == "flat-grey")
        bytes = EncodeJpeg({.width = width, .height = height, .progressive = true, .flat = true, .grey = true});
    else if (kind == "scans64") bytes = EncodeWith64Scans(width, height);
    else if (kind == "stuffed") bytes = WithStuffedZero(EncodeJpeg({.width = width, .height = height}));
    else return 2;
    std::ofstream(argv[4], std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    return 0;
}
