/*
 * Checks the PNG writer on a picture made of known palette colours. One test looks at the encoded
 * bytes, then saves the same picture, reads it back and compares it pixel by pixel. The other
 * saves into a folder that does not exist and expects a UserError that names the path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "output/preview_png.h"
#include "support/png_image.h"
#include "core/palette.h"
#include "core/user_error.h"

namespace morvalen {
namespace {

// Bytes 24 and 25 of a PNG: bit depth and colour type of the IHDR chunk.
constexpr std::size_t BitDepthOffset = 24;
constexpr std::size_t ColorTypeOffset = 25;
constexpr std::uint8_t ColorTypeRgb = 2;

// Each palette colour in its own vertical band, so that a swapped channel or
// a shifted row shows.
std::unique_ptr<PreviewSurface> PaletteBands() {
    auto preview = std::make_unique<PreviewSurface>();
    // The colour index rises by one every PaletteSize pixels across and by one on each row down,
    // so pixel (0, 1) has the colour of (PaletteSize, 0) and neighbouring rows differ.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            preview->SetPixel(x, y, PaletteDisplay[(x / PaletteSize + y) % PaletteSize]);
    return preview;
}

TEST(PreviewPng, IsEightBitRgbInExactPaletteColours) {
    const auto preview = PaletteBands();
    const auto png = EncodePreviewPng(*preview);
    ASSERT_GT(png.size(), ColorTypeOffset);
    EXPECT_EQ(png[BitDepthOffset], 8);
    EXPECT_EQ(png[ColorTypeOffset], ColorTypeRgb);

    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("morvalen-preview-" + std::to_string(::getpid()) + ".png");
    SavePreviewPng(*preview, path.string());
    const auto decoded = testing::ReadPng(path.string());
    // Removed before the assertions below, because a failing ASSERT leaves the test at once.
    std::filesystem::remove(path);
    ASSERT_EQ(decoded.width, PictureWidth);
    ASSERT_EQ(decoded.height, PictureHeight);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint8_t* p = &decoded.rgb[static_cast<std::size_t>(PixelIndex(x, y)) * 3];
            // Packs three bytes as 0xRRGGBB: 0x12, 0x34, 0x56 become 0x123456.
            const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            ASSERT_EQ(rgb, PaletteRGB[(x / PaletteSize + y) % PaletteSize]) << x << "," << y;
        }
    }
}

TEST(PreviewPng, AFailedSaveIsAUserErrorNamingTheFile) {
    const auto preview = PaletteBands();
    const std::string path = "/nonexistent-folder-for-morvalen/preview.png";
    try {
        SavePreviewPng(*preview, path);
        FAIL() << "saving into a missing folder succeeded";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace morvalen
