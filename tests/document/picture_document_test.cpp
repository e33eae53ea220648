#include "document/picture_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "colour/adjustments.h"
#include "core/palette.h"
#include "core/user_error.h"
#include "support/bmp_file.h"
#include "support/jpeg_fixtures.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::ScratchFile;

// A picture whose pixel (x, y) is R = x, G = y, B = tag (low 8 bits).
std::string NumberedBmp(int width, int height, std::uint8_t tag) {
    return testing::Bmp24(width, height, [tag](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), tag};
    });
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::uint32_t NumberedDisplay(int x, int y, std::uint8_t tag) {
    return (std::uint32_t{tag} << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | static_cast<std::uint32_t>(x & 0xFF);
}

struct OffsetCase {
    const char* name;
    int width, height;
    PictureOffset requested, clamped;
};

TEST(PictureDocument, OffsetIsClampedToThePictureOnEverySize) {
    const OffsetCase cases[] = {
        {"exactly the window cannot move", 320, 200, {5, 5}, {0, 0}},
        {"large moves up to its far corner", 640, 400, {1000, 150}, {320, 150}},
        {"wide but low moves only sideways", 1000, 150, {-20, 40}, {0, 0}},
        {"small cannot move", 100, 100, {30, 30}, {0, 0}},
        {"one pixel wider", 321, 199, {2, 2}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFile file("document-offset.bmp", Bytes(NumberedBmp(c.width, c.height, 7)));
        PictureDocument document;
        testing::NullObserver observer;
        ASSERT_EQ(document.Open(file.path(), observer).outcome, OpenOutcome::Opened);
        EXPECT_EQ(document.Offset(), (PictureOffset{0, 0}));
        document.SetOffset(c.requested);
        EXPECT_EQ(document.Offset(), c.clamped);
        // The window's top-left preview pixel shows the picture pixel at the offset.
        EXPECT_EQ(document.SourcePreview().Pixel(0, 0), NumberedDisplay(c.clamped.x, c.clamped.y, 7));
    }
}

TEST(PictureDocument, FailedOrUnknownLoadLeavesEverythingAsItWas) {
    const ScratchFile good("document-good.bmp", Bytes(NumberedBmp(640, 400, 1)));
    const ScratchFile broken("document-broken.bmp", Bytes("BM but nothing after"));
    const ScratchFile text("document-text.bmp", Bytes("plain text"));
    PictureDocument document;
    testing::NullObserver observer;
    ASSERT_EQ(document.Open(good.path(), observer).outcome, OpenOutcome::Opened);
    document.SetOffset({40, 30});
    ConversionSettings settings;
    settings.colors = {0, 1, 2};
    document.SetSettings(settings);
    document.Convert(observer);

    const auto source = document.SourcePreview().pixels;
    const auto result = document.ResultPreview().pixels;
    const auto image = document.Workspace().MemoryImage;
    const auto captured = document.Workspace().SourcePixels;
    EXPECT_THROW(document.Open(broken.path(), observer), UserError);
    EXPECT_EQ(document.Open(text.path(), observer).outcome, OpenOutcome::NotAPicture);

    EXPECT_EQ(document.LoadedPicture().width, 640);
    EXPECT_EQ(document.Offset(), (PictureOffset{40, 30}));
    EXPECT_EQ(document.Settings().colors, settings.colors);
    EXPECT_TRUE(document.Converted());
    EXPECT_EQ(document.SourcePreview().pixels, source);
    EXPECT_EQ(document.ResultPreview().pixels, result);
    EXPECT_EQ(document.Workspace().MemoryImage, image);
    EXPECT_EQ(document.Workspace().SourcePixels, captured);
}

TEST(PictureDocument, TwoDocumentsShareNoState) {
    const ScratchFile first("document-first.bmp", Bytes(NumberedBmp(640, 400, 1)));
    const ScratchFile second("document-second.bmp", Bytes(NumberedBmp(400, 300, 2)));
    testing::NullObserver observer;
    PictureDocument a;
    PictureDocument b;
    a.Open(first.path(), observer);
    a.SetOffset({100, 100});
    a.SetColor(0, 0);
    a.Convert(observer);

    EXPECT_FALSE(b.HasPicture());
    EXPECT_FALSE(b.Converted());
    EXPECT_EQ(b.Settings().colors, DefaultSelectedColors);
    for (const std::uint32_t pixel : b.SourcePreview().pixels) ASSERT_EQ(pixel, 0u);

    b.Open(second.path(), observer);
    b.Convert(observer);
    EXPECT_EQ(a.Offset(), (PictureOffset{100, 100}));
    EXPECT_EQ(a.SourcePreview().Pixel(0, 0), NumberedDisplay(100, 100, 1));
    EXPECT_EQ(b.SourcePreview().Pixel(0, 0), NumberedDisplay(0, 0, 2));
    EXPECT_NE(a.Workspace().MemoryImage, b.Workspace().MemoryImage);
}

TEST(PictureDocument, ConvertTakesTheColoursFromTheSettings) {
    const ScratchFile file("document-colours.bmp", Bytes(NumberedBmp(320, 200, 9)));
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(file.path(), observer);
    document.SetColor(1, 13);
    document.SetColor(2, 2);
    document.Convert(observer);
    EXPECT_EQ(document.Workspace().SelectedColors, (std::array<std::int32_t, 3>{6, 13, 2}));
}

// The score is worked out when first asked for; whatever happened since,
// it is the last conversion's.
TEST(PictureDocument, ScoreIsThatOfTheLastConversion) {
    const std::string photo = testing::DataPath("photos/coffee.jpg");
    const ScratchFile other("document-score.bmp", Bytes(NumberedBmp(400, 300, 3)));
    testing::NullObserver observer;
    PictureDocument asked;
    EXPECT_EQ(asked.Score(), 0.0);
    asked.Open(photo, observer);
    asked.Convert(observer);
    const double right = asked.Score();
    EXPECT_GT(right, 0.0);

    PictureDocument later;
    later.Open(photo, observer);
    later.Convert(observer);
    ConversionSettings changed = later.Settings();
    changed.brightness = 40;
    later.SetSettings(changed);
    later.SetOffset({200, 150});
    later.SuggestColors();
    later.Open(other.path(), observer);
    EXPECT_EQ(later.Score(), right);
}

struct FramingCase {
    const char* name;
    int width, height;
    Framing framing;
    ScaledSize size;
    PictureOffset offset;  // centred where the framed picture is larger than the window
};

TEST(PictureDocument, FitAndFillFrameTheWholePictureCentred) {
    const FramingCase cases[] = {
        {"wide picture fitted", 800, 200, {ScalePreset::Fit}, {320, 80}, {0, 0}},
        {"wide picture filled", 800, 200, {ScalePreset::Fill}, {800, 200}, {240, 0}},
        {"tall picture fitted", 200, 800, {ScalePreset::Fit}, {50, 200}, {0, 0}},
        {"tall picture filled", 200, 800, {ScalePreset::Fill}, {320, 1280}, {0, 540}},
        {"small picture fitted grows", 32, 20, {ScalePreset::Fit}, {320, 200}, {0, 0}},
        {"half size", 640, 400, {ScalePreset::Percent, 50.0}, {320, 200}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFile file("document-framing.bmp", Bytes(NumberedBmp(c.width, c.height, 3)));
        PictureDocument document;
        testing::NullObserver observer;
        document.Open(file.path(), observer);
        document.SetFraming(c.framing);
        EXPECT_EQ(document.FramedPictureSize().width, c.size.width);
        EXPECT_EQ(document.FramedPictureSize().height, c.size.height);
        EXPECT_EQ(document.Offset(), c.offset);
        EXPECT_EQ(document.MaxOffset().x, std::max(c.size.width - PictureWidth, 0));
        EXPECT_EQ(document.MaxOffset().y, std::max(c.size.height - PictureHeight, 0));
    }
}

TEST(PictureDocument, ZoomKeepsThePointUnderTheAnchorInPlace) {
    const ScratchFile file("document-zoom.bmp", Bytes(NumberedBmp(1280, 800, 5)));
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(file.path(), observer);
    document.SetOffset({200, 100});
    // Picture pixel (200 + 40, 100 + 30) sits under preview pixel (40, 30).
    document.SetFraming({ScalePreset::Percent, 50.0}, 40, 30);
    EXPECT_EQ(document.Offset(), (PictureOffset{80, 35}));  // (240 / 2 - 40, 130 / 2 - 30)
    document.SetFraming({ScalePreset::Percent, 100.0}, 40, 30);
    EXPECT_EQ(document.Offset(), (PictureOffset{200, 100}));
    EXPECT_EQ(document.SourcePreview().Pixel(40, 30), NumberedDisplay(240, 130, 5));
}

TEST(PictureDocument, AFramingStaysForTheNextPictureAndIsWhatConvertCaptures) {
    const ScratchFile first("document-first-framed.bmp", Bytes(NumberedBmp(640, 400, 1)));
    const ScratchFile second("document-second-framed.bmp", Bytes(NumberedBmp(960, 300, 2)));
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(first.path(), observer);
    document.SetFraming({ScalePreset::Fit});
    document.Open(second.path(), observer);
    EXPECT_EQ(document.CurrentFraming().preset, ScalePreset::Fit);
    EXPECT_EQ(document.FramedPictureSize().height, 100);
    // Black above and below the fitted picture, in the preview and in the capture.
    EXPECT_EQ(document.SourcePreview().Pixel(160, 10), 0u);
    EXPECT_NE(document.SourcePreview().Pixel(160, 100), 0u);
    for (int i = 0; i < PixelCount; ++i)
        ASSERT_EQ(SwapRedBlue(document.Workspace().SourcePixels[i]), document.SourcePreview().pixels[i]) << i;
}

// A one-shot conversion decodes a JPEG reduced when the framing shrinks it; it
// frames the same way and shows nearly the same pixels.
TEST(PictureDocument, OpenFramedDecodesReducedAndFramesAsOpenDoes) {
    const ScratchFile file("document-large.jpg", testing::EncodeJpeg({.width = 2400, .height = 1600}));
    testing::NullObserver observer;
    for (const Framing framing : {Framing{ScalePreset::Fit}, Framing{ScalePreset::Percent, 20.0, true}}) {
        SCOPED_TRACE(static_cast<int>(framing.preset));
        PictureDocument whole;
        whole.Open(file.path(), observer);
        whole.SetFraming(framing);
        PictureDocument framed;
        ASSERT_EQ(framed.OpenFramed(file.path(), framing, observer).outcome, OpenOutcome::Opened);

        EXPECT_LT(framed.LoadedPicture().width, 2400);
        EXPECT_EQ(framed.FramedPictureSize().width, whole.FramedPictureSize().width);
        EXPECT_EQ(framed.FramedPictureSize().height, whole.FramedPictureSize().height);
        EXPECT_EQ(framed.Offset(), whole.Offset());
        // Resampled from different sources, single pixels may differ; on average they agree.
        long long difference = 0;
        for (int i = 0; i < PixelCount; ++i)
            for (int shift : {0, 8, 16})
                difference += std::abs(static_cast<int>((framed.SourcePreview().pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((whole.SourcePreview().pixels[i] >> shift) & 0xFF));
        EXPECT_LE(static_cast<double>(difference) / (PixelCount * 3), 3.0);  // about 1 % of the range
        for (int i = 0; i < PixelCount; ++i)
            ASSERT_EQ(SwapRedBlue(framed.Workspace().SourcePixels[i]), framed.SourcePreview().pixels[i]) << i;
    }
}

// A one-shot conversion at actual size keeps only the window's part; the
// window shows exactly what a whole picture panned there shows.
TEST(PictureDocument, OpenWindowShowsWhatOpenAndPanShow) {
    const struct {
        const char* picture;
        PictureOffset offset;
    } cases[] = {
        {"jpeg/jfif_colour_420.jpg", {130, 77}},      // rows and columns cut from a JPEG
        {"jpeg/jfif_grey.jpg", {500, 500}},          // clamped; libjpeg's grey dither runs over every row
        {"orientation/jfif_orientation_6.jpg", {10, 20}},  // turned upright: decoded whole, then cut
        {"jpeg/adobe_ycck.jpg", {3, 3}},             // four components to RGB
        {"jpeg/truncated_in_scan.jpg", {0, 40}},     // the data ends early
        {"photos/chelsea_small_200x133.bmp", {5, 5}},  // smaller than the window
    };
    testing::NullObserver observer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        PictureDocument whole;
        ASSERT_EQ(whole.Open(testing::DataPath(c.picture), observer).outcome, OpenOutcome::Opened);
        whole.SetOffset(c.offset);
        PictureDocument window;
        ASSERT_EQ(window.OpenWindow(testing::DataPath(c.picture), c.offset, observer).outcome, OpenOutcome::Opened);
        EXPECT_EQ(window.SourcePreview().pixels, whole.SourcePreview().pixels);
        EXPECT_EQ(window.LoadedPicture().dataEndsEarly, whole.LoadedPicture().dataEndsEarly);
        EXPECT_LE(window.LoadedPicture().width, PictureWidth);
        EXPECT_LE(window.LoadedPicture().height, PictureHeight);
    }
}

// The adjusted preview each channel in its place: pixel (x, y) of the
// numbered picture is R = x, G = y, B = tag.
TEST(PictureDocument, AdjustedPreviewAppliesEachChannelsOffsetWhereItBelongs) {
    const ScratchFile file("document-adjusted.bmp", Bytes(NumberedBmp(320, 200, 100)));
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(file.path(), observer);
    ConversionSettings settings;
    settings.red = 10;
    settings.blue = -30;
    settings.brightness = 5;
    settings.contrast = 50;
    const PreviewSurface adjusted = document.AdjustedPreview(settings);
    const std::uint32_t pixel = adjusted.Pixel(40, 60);
    EXPECT_EQ(pixel & 0xFF, static_cast<std::uint32_t>(AdjustChannel(40, 10, 5, 50)));
    EXPECT_EQ((pixel >> 8) & 0xFF, static_cast<std::uint32_t>(AdjustChannel(60, 0, 5, 50)));
    EXPECT_EQ((pixel >> 16) & 0xFF, static_cast<std::uint32_t>(AdjustChannel(100, -30, 5, 50)));
    EXPECT_EQ(pixel >> 24, 0u);
    // The document's own settings and preview are left alone.
    EXPECT_EQ(document.Settings().red, 0);
    EXPECT_EQ(document.SourcePreview().Pixel(40, 60), NumberedDisplay(40, 60, 100));
}

}  // namespace
}  // namespace morvalen
