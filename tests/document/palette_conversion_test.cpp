// Conversions under a display palette other than the standard one: every
// stage compares and writes that palette's colours, so that a picture drawn
// in them converts back to itself, and the files hold the colour numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "colour/score.h"
#include "core/color_plan.h"
#include "core/display_palette.h"
#include "document/convert_sequence.h"
#include "document/suggest_colors.h"
#include "output/viewer/viewer_program.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

const PaletteColors& Colodore() {
    static const PaletteColors colors = FindBuiltInPalette("colodore")->colors;
    return colors;
}

constexpr std::array<std::int32_t, 3> DrawnColors = {2, 7, 14};  // red, yellow, light blue

// Bands of the three colours, each a few pixels wide and tall, in packed RGB.
std::uint32_t BandsPixel(const PaletteColors& palette, int x, int y) {
    return palette[DrawnColors[static_cast<std::size_t>((x / 6 + y / 5) % 3)]];
}

// Two colours per cell over one sprite colour for the whole picture, each
// pixel pair showing ink with paper or ink with the sprite colour, as a
// per-cell picture can: here and there a pair of the sprite colour beside ink.
constexpr std::int32_t DrawnSprite = 10;  // pink, in no cell

std::uint32_t CellsPixel(const PaletteColors& palette, int x, int y) {
    const auto cellColor = [](int cell, int which) {
        const int a = (cell * 7 + 3) % PaletteSize;
        const int b = (cell * 5 + 11 + which) % PaletteSize;
        const int color = which == 0 ? a : (b == a ? (a + 1) % PaletteSize : b);
        return color == DrawnSprite ? (color + 2) % PaletteSize : color;
    };
    const int cell = CellIndexOf(x, y);
    const auto noise = (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 20;
    const auto pairNoise = (static_cast<std::uint32_t>(PixelIndex(x / 2, y)) * 40503u) >> 7;
    if (pairNoise % 9 == 0) return palette[x % 2 == 0 ? DrawnSprite : cellColor(cell, 0)];
    return palette[cellColor(cell, static_cast<int>(noise % 2))];
}

template <typename Draw>
void Paint(PreviewSurface& surface, const PaletteColors& palette, Draw draw) {
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) surface.SetPixel(x, y, SwapRedBlue(draw(palette, x, y)));
}

struct PaletteFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<PreviewSurface> result = std::make_unique<PreviewSurface>();
    testing::NullObserver observer;

    void ConvertWith(const ConversionSettings& settings) { Convert(*ws, *source, *result, settings, observer); }

    bool ResultIsSource() const {
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                if (result->Pixel(x, y) != source->Pixel(x, y)) return false;
        return true;
    }
};

constexpr std::array<DitherMode, 9> AllModes = {
    DitherMode::None,           DitherMode::Ordered4x4, DitherMode::Ordered8x8,
    DitherMode::Custom,         DitherMode::FloydSteinberg, DitherMode::Atkinson,
    DitherMode::JarvisJudiceNinke, DitherMode::Stucki,  DitherMode::Sierra,
};

// Every mode, three colours and per cell, writes only the palette's colours,
// and the preview shows exactly those.
TEST_F(PaletteFixture, EveryModeShowsOnlyThePalettesColors) {
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            source->SetPixel(x, y, static_cast<std::uint32_t>((x * 255 / 319) | ((y * 255 / 199) << 8) | (((x + y) & 0xFF) << 16)));
    const std::set<std::uint32_t> colodore(Colodore().begin(), Colodore().end());
    for (const ColorMode colorMode : {ColorMode::ThreeColors, ColorMode::PerCell}) {
        for (const DitherMode mode : AllModes) {
            ConversionSettings settings;
            settings.palette = Colodore();
            settings.dither = mode;
            settings.colorMode = colorMode;
            ConvertWith(settings);
            std::set<std::uint32_t> shown;
            for (int y = 0; y < PictureHeight; ++y)
                for (int x = 0; x < PictureWidth; ++x) shown.insert(SwapRedBlue(result->Pixel(x, y)));
            const bool onlyColodore = std::includes(colodore.begin(), colodore.end(), shown.begin(), shown.end());
            EXPECT_TRUE(onlyColodore) << "mode " << static_cast<int>(mode) << ", per cell "
                                      << (colorMode == ColorMode::PerCell);
            if (colorMode == ColorMode::ThreeColors) {
                for (const std::int32_t c : settings.colors) shown.erase(Colodore()[c]);
                EXPECT_TRUE(shown.empty()) << "mode " << static_cast<int>(mode) << " shows a colour of no slot";
            }
        }
    }
}

// A picture drawn in three of the palette's colours converts to exactly its
// pixels and scores 0; under the standard palette it does not.
TEST_F(PaletteFixture, ThreeColorsDrawnInThePaletteConvertExactly) {
    Paint(*source, Colodore(), BandsPixel);
    for (const DitherMode mode : {DitherMode::None, DitherMode::Custom, DitherMode::FloydSteinberg}) {
        ConversionSettings settings;
        settings.colors = DrawnColors;
        settings.dither = mode;
        settings.palette = Colodore();
        ConvertWith(settings);
        EXPECT_TRUE(ResultIsSource()) << "mode " << static_cast<int>(mode);
        EXPECT_EQ(ScoreConversion(*ws, settings), 0.0) << "mode " << static_cast<int>(mode);
        // The files hold the colour numbers: the same as the standard palette's for the same choice.
        EXPECT_EQ(ws->ViewerProgram[ViewerSpriteColorOffset], ws->SpriteColor.index);

        settings.palette = PaletteRGB;
        ConvertWith(settings);
        EXPECT_FALSE(ResultIsSource()) << "mode " << static_cast<int>(mode);
        EXPECT_GT(ScoreConversion(*ws, settings), 1.0) << "mode " << static_cast<int>(mode);
    }
}

// --colors auto: the suggestion compares the palette's colours too.
TEST_F(PaletteFixture, SuggestionFindsTheColorsDrawnInThePalette) {
    Paint(*source, Colodore(), BandsPixel);
    CaptureSource(*source, *ws);
    ConversionSettings settings;
    settings.palette = Colodore();
    const ColorSuggestion suggestion = SuggestColors(*ws, settings);
    EXPECT_EQ(suggestion.colors, DrawnColors);
    EXPECT_EQ(suggestion.score, 0.0);
}

// Per cell, with the sprite colour chosen: the cells' colours and the sprite
// colour are found from the palette's colours.
TEST_F(PaletteFixture, PerCellPictureDrawnInThePaletteConvertsExactly) {
    Paint(*source, Colodore(), CellsPixel);
    ConversionSettings settings;
    settings.colorMode = ColorMode::PerCell;
    settings.palette = Colodore();
    ConvertWith(settings);
    EXPECT_TRUE(ResultIsSource());
    EXPECT_NEAR(ScoreConversion(*ws, settings), 0.0, 0.005);
    EXPECT_EQ(ws->ViewerProgram[ViewerSpriteColorOffset], DrawnSprite);

    settings.palette = PaletteRGB;
    ConvertWith(settings);
    EXPECT_FALSE(ResultIsSource());
    EXPECT_GT(ScoreConversion(*ws, settings), 1.0);
}

}  // namespace
}  // namespace morvalen
