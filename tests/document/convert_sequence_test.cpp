/*
 * Follows a whole conversion from the source preview through the workspace to the result preview,
 * and checks the events sent to the observer on the way. Previews hold red in the low byte and the
 * workspace holds it in the high one, so colours are exchanged on the way in and again on the way
 * out. The conversion must start afresh from the source preview each time, whatever the previous
 * run left in the workspace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "document/convert_sequence.h"
#include "core/palette.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::RecordingObserver;

// A source preview with every channel varying, in display order.
void FillGradient(PreviewSurface& s) {
    // Red runs from 0 to 255 across and green from 0 to 255 down. Blue follows x + y and wraps, so
    // a sum of 256 gives 0 again.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            s.SetPixel(x, y, static_cast<std::uint32_t>((x * 255 / 319) | ((y * 255 / 199) << 8) | (((x + y) & 0xFF) << 16)));
}

// GoogleTest builds a new fixture for each test, so every test starts with an unconverted
// workspace and an untouched gradient.
struct ConvertFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<PreviewSurface> result = std::make_unique<PreviewSurface>();
    void SetUp() override { FillGradient(*source); }
};

TEST_F(ConvertFixture, CaptureTurnsDisplayOrderIntoPackedRgb) {
    source->SetPixel(0, 0, 0x00332211);   // blue 0x33, green 0x22, red 0x11
    source->SetPixel(319, 199, 0x00FF0000);  // pure blue
    CaptureSource(*source, *ws);
    EXPECT_EQ(ws->SourcePixels[0], 0x112233u);
    EXPECT_EQ(ws->SourcePixels[PixelIndex(319, 199)], 0x0000FFu);
}

TEST_F(ConvertFixture, StagesRunInOrderWithTheProgressAndStatusProtocol) {
    RecordingObserver observer;
    Convert(*ws, *source, *result, ConversionSettings{}, observer);

    // The default settings lead to the custom dither, hence this first status text.
    std::vector<std::string> expected = {testing::StatusEvent("custom dither using selected colors")};
    const auto rows = testing::RowProgressEvents();
    expected.insert(expected.end(), rows.begin(), rows.end());           // dithering
    expected.push_back(testing::StatusEvent("Converting to Morvalen Hires"));
    // The names are looked up from the workspace after the conversion. This checks that the
    // observer was told the colours that were stored, not which colours they should be.
    expected.push_back(testing::RolesEvent(ColorNames[ws->InkColor.index], ColorNames[ws->PaperColor.index],
                                           ColorNames[ws->SpriteColor.index]));
    expected.insert(expected.end(), rows.begin(), rows.end());           // encoding
    expected.push_back(testing::StatusEvent("Done"));
    expected.insert(expected.end(), rows.begin(), rows.end());           // result preview
    // Comparing the whole list also catches events that are extra, missing or out of order.
    EXPECT_EQ(observer.events, expected);
    EXPECT_EQ(ws->Converted, 1);
}

TEST_F(ConvertFixture, ResultPreviewShowsWorkPlanesInDisplayOrder) {
    testing::NullObserver observer;
    Convert(*ws, *source, *result, ConversionSettings{}, observer);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            ASSERT_EQ(result->Pixel(x, y), SwapRedBlue(ws->GetWorkPixel(x, y))) << x << "," << y;
}

TEST_F(ConvertFixture, TwoConversionsInARowGiveIdenticalResults) {
    testing::NullObserver observer;
    ConversionSettings settings;
    // A contrast other than the default gives the adjustment real work, so applying it on top of
    // an already adjusted picture would show in the second run.
    settings.contrast = 30;
    Convert(*ws, *source, *result, settings, observer);
    // These are copies, as the second conversion writes into the same buffers.
    const auto firstImage = ws->MemoryImage;
    const auto firstPreview = result->pixels;
    const auto firstViewer = ws->ViewerProgram;
    Convert(*ws, *source, *result, settings, observer);
    EXPECT_EQ(ws->MemoryImage, firstImage);
    EXPECT_EQ(result->pixels, firstPreview);
    EXPECT_EQ(ws->ViewerProgram, firstViewer);
}

TEST_F(ConvertFixture, SettingsAreReadFromTheSnapshotOnly) {
    // The source preview is captured anew: a change there shows in the next conversion.
    testing::NullObserver observer;
    Convert(*ws, *source, *result, ConversionSettings{}, observer);
    const auto before = ws->MemoryImage;
    // Black replaces the gradient while the settings stay the same, so a conversion that kept the
    // earlier capture would give the same image and fail.
    source->pixels.fill(0);
    Convert(*ws, *source, *result, ConversionSettings{}, observer);
    EXPECT_NE(ws->MemoryImage, before);
}

}  // namespace
}  // namespace morvalen
