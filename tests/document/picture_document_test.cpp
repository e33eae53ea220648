#include "document/picture_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "colour/adjustments.h"
#include "core/palette.h"
#include "core/user_error.h"
#include "intake/decode_picture.h"
#include "intake/upright.h"
#include "support/bmp_file.h"
#include "support/jpeg_fixtures.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::ScratchFile;

// A picture whose pixel (x, y) is R = x, G = y, B = tag (low 8 bits).
std::string NumberedBmp(int width, int height, std::uint8_t tag) {
    // Coordinates above 255 wrap in their byte: x = 320 is stored as 64. NumberedDisplay masks in
    // the same way, so the two agree on pictures of any size, but columns 256 apart look alike.
    return testing::Bmp24(width, height, [tag](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), tag};
    });
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The preview pixel expected for picture pixel (x, y), with blue in the high byte and red in the
// low one. For (320, 150) and tag 7 it is 0x00079640: 320 & 0xFF is 0x40 and 150 is 0x96.
std::uint32_t NumberedDisplay(int x, int y, std::uint8_t tag) {
    return (std::uint32_t{tag} << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | static_cast<std::uint32_t>(x & 0xFF);
}

struct OffsetCase {
    const char* name;
    int width, height;
    PictureOffset requested, clamped;
};

// Each axis is held between 0 and the picture's size less the window's, or at 0 where the picture
// is smaller. For 640 x 400 the limits are 320 and 200, so a request of (1000, 150) becomes (320,
// 150): x is cut and y is kept.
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
        // A newly opened picture starts unmoved, so the offset seen below comes from SetOffset
        // alone.
        EXPECT_EQ(document.Offset(), (PictureOffset{0, 0}));
        document.SetOffset(c.requested);
        EXPECT_EQ(document.Offset(), c.clamped);
        // The window's top-left preview pixel shows the picture pixel at the offset.
        EXPECT_EQ(document.SourcePreview().Pixel(0, 0), NumberedDisplay(c.clamped.x, c.clamped.y, 7));
    }
}

// There are two ways to fail: a file that starts like a bitmap but cannot be decoded throws, while
// one of no known kind is reported in the outcome. Both must leave picture, offset, settings,
// previews and workspace untouched.
TEST(PictureDocument, FailedOrUnknownLoadLeavesEverythingAsItWas) {
    const ScratchFile good("document-good.bmp", Bytes(NumberedBmp(640, 400, 1)));
    const ScratchFile broken("document-broken.bmp", Bytes("BM but nothing after"));
    const ScratchFile text("document-text.bmp", Bytes("plain text"));
    PictureDocument document;
    testing::NullObserver observer;
    ASSERT_EQ(document.Open(good.path(), observer).outcome, OpenOutcome::Opened);
    // Offset and colours are set and a conversion is run first, so that a load which reset any of
    // them would show.
    document.SetOffset({40, 30});
    ConversionSettings settings;
    settings.colors = {0, 1, 2};
    document.SetSettings(settings);
    document.Convert(observer);

    // Held by value, not by reference, so the comparisons below are with the state before the
    // failed loads.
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

// Works on a while b exists but is unused, then on b, and looks at the other document each time.
// The tags 1 and 2 end up in the blue byte, so a preview pixel also tells which file it came from.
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

    // Everything done to a so far must have left b as it was constructed, with default colours and
    // a black preview.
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

// Slot 0 is not set, so the 6 expected in it is the default; slots 1 and 2 must reach the
// workspace as set.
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
    // Before any conversion the score is 0, so the check for more than 0 below proves that a real
    // one was worked out.
    EXPECT_EQ(asked.Score(), 0.0);
    asked.Open(photo, observer);
    asked.Convert(observer);
    const double right = asked.Score();
    EXPECT_GT(right, 0.0);

    // Does the same conversion but asks for the score only after settings, offset, colours and
    // picture have all been touched. An equal result means the score rests on what the conversion
    // used, not on the document's present state.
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

// Convert As You Change while dragging shows the quick per-cell picture and
// leaves its search to another thread; once the search is put in place the
// result is byte for byte what Convert makes at once. A search that a later
// conversion overtook is dropped, and three colours leave none.
TEST(PictureDocument, AQuickConversionAndItsSearchGiveWhatConvertGives) {
    const std::string photo = testing::DataPath("photos/camera.jpg");
    testing::NullObserver observer;
    ConversionSettings settings;
    settings.colorMode = ColorMode::PerCell;
    PictureDocument whole;
    whole.Open(photo, observer);
    whole.SetSettings(settings);
    whole.Convert(observer);

    PictureDocument quick;
    quick.Open(photo, observer);
    quick.SetSettings(settings);
    quick.ConvertQuickly(observer);
    const std::optional<PendingSearch> search = quick.TakeSearch();
    ASSERT_TRUE(search);
    EXPECT_FALSE(quick.TakeSearch()) << "a search is taken once";
    const CellColorChoice searched = SearchCellColors(*search->job);
    ASSERT_TRUE(quick.AdoptSearch(*search, searched));
    EXPECT_EQ(quick.Workspace().MemoryImage, whole.Workspace().MemoryImage);
    EXPECT_EQ(quick.ResultPreview().pixels, whole.ResultPreview().pixels);
    EXPECT_EQ(quick.Score(), whole.Score());

    quick.ConvertQuickly(observer);
    const std::optional<PendingSearch> overtaken = quick.TakeSearch();
    ASSERT_TRUE(overtaken);
    quick.ConvertQuickly(observer);
    EXPECT_FALSE(quick.AdoptSearch(*overtaken, SearchCellColors(*overtaken->job)));

    settings.colorMode = ColorMode::ThreeColors;
    quick.SetSettings(settings);
    quick.ConvertQuickly(observer);
    EXPECT_FALSE(quick.TakeSearch());
}

struct FramingCase {
    const char* name;
    int width, height;
    Framing framing;
    ScaledSize size;
    PictureOffset offset;  // centred where the framed picture is larger than the window
};

// Fit scales by the smaller of 320 / width and 200 / height, Fill by the larger. For 800 x 200
// these are 0.4 and 1: fitted it is 320 x 80, filled 800 x 200. The filled picture is 480 wider
// than the window, and centring gives half of that, 240, as the offset.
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
        // The limits follow the framed size, not the size of the file: the tall picture filled to
        // 1280 rows can move by 1080, and its centred offset of 540 is half of that.
        EXPECT_EQ(document.MaxOffset().x, std::max(c.size.width - PictureWidth, 0));
        EXPECT_EQ(document.MaxOffset().y, std::max(c.size.height - PictureHeight, 0));
    }
}

// The numbers stay clear of clamping and rounding: at 50 percent the picture is 640 x 400, so (80,
// 35) lies within the limits, and 240 and 130 halve evenly. That is why zooming back restores the
// first offset exactly.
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
    // The framing is not set again here. Fitting 960 x 300 gives 320 x 100, which leaves 50 black
    // rows above and below, so row 10 is black and row 100 lies in the picture.
    document.Open(second.path(), observer);
    EXPECT_EQ(document.CurrentFraming().preset, ScalePreset::Fit);
    EXPECT_EQ(document.FramedPictureSize().height, 100);
    // Black above and below the fitted picture, in the preview and in the capture.
    EXPECT_EQ(document.SourcePreview().Pixel(160, 10), 0u);
    EXPECT_NE(document.SourcePreview().Pixel(160, 100), 0u);
    // Convert is not called: the captured pixels must already match the preview. They hold red and
    // blue the other way round, hence the swap. ASSERT stops at the first difference instead of
    // reporting every pixel.
    for (int i = 0; i < PixelCount; ++i)
        ASSERT_EQ(SwapRedBlue(document.Workspace().SourcePixels[i]), document.SourcePreview().pixels[i]) << i;
}

// The window opens a photo in the framing it shows and follows each later
// framing; a one-shot conversion opens straight into one. For the same file
// and framing both show the same pixels and write the same program file,
// whichever framings the window went through before (here: each framing in
// turn, from actual size down and back up).
TEST(PictureDocument, WindowAndOneShotConvertAlikeAtEveryScale) {
    const ScratchFile plain("document-reduced.jpg", testing::EncodeJpeg({.width = 2400, .height = 1600}));
    // Stored on its side and given the Exif segment of an orientation fixture, so the same
    // framings also run on a JPEG that is turned upright after decoding.
    const ScratchFile turned(
        "document-reduced-turned.jpg",
        testing::WithSegment(testing::EncodeJpeg({.width = 1600, .height = 2400}),
                             testing::ExifSegmentOf(testing::ReadBytes(testing::DataPath("orientation/jfif_orientation_6.jpg")))));
    // The eighths noted are the scale at which the JPEG is decoded: the smallest that still gives
    // at least twice the framed size. For 33.3 percent, twice that is 0.666, which is above 5/8
    // and so needs 6/8.
    const Framing framings[] = {
        {ScalePreset::Percent, 60.0},  // more than 7/16 of the size: the whole picture
        {ScalePreset::Percent, 33.3},  // 6/8
        {ScalePreset::Percent, 20.0, true},
        {ScalePreset::Fill},
        {ScalePreset::Fit},            // 2/8
        {ScalePreset::Percent, 5.0},   // 1/8
    };
    const PictureOffset panned{40, 30};
    const ScratchFile windowPrg("document-window.prg", std::vector<std::uint8_t>{});
    const ScratchFile oneShotPrg("document-one-shot.prg", std::vector<std::uint8_t>{});
    testing::NullObserver observer;
    for (const ScratchFile* file : {&plain, &turned}) {
        PictureDocument window;
        ASSERT_EQ(window.Open(file->path(), observer).outcome, OpenOutcome::Opened);
        // Runs through the six framings and then back. The reverse half skips the last one, which
        // was just shown, so there are 11 steps.
        std::vector<Framing> sequence(std::begin(framings), std::end(framings));
        sequence.insert(sequence.end(), std::rbegin(framings) + 1, std::rend(framings));
        for (const Framing& framing : sequence) {
            SCOPED_TRACE(file->path() + " at " + std::to_string(static_cast<int>(framing.preset)) + " " +
                         std::to_string(framing.percent));
            window.SetFraming(framing);
            // A new document for each step has no earlier framing to carry over, while the window
            // keeps its whole history.
            PictureDocument oneShot;
            ASSERT_EQ(oneShot.OpenFramed(file->path(), framing, observer).outcome, OpenOutcome::Opened);
            // Equal widths show that both decoded the file at the same scale, though they came to
            // it differently.
            EXPECT_EQ(window.LoadedPicture().width, oneShot.LoadedPicture().width);
            // Fit and Fill keep the offset they centred themselves. At 5 percent the picture is
            // only 120 x 80, so the pan is clamped away, in both documents alike.
            if (framing.preset == ScalePreset::Percent) {
                window.SetOffset(panned);
                oneShot.SetOffset(panned);
            }
            ASSERT_EQ(window.Offset(), oneShot.Offset());
            EXPECT_EQ(window.SourcePreview().pixels, oneShot.SourcePreview().pixels);
            window.Convert(observer);
            oneShot.Convert(observer);
            window.SaveProgram(windowPrg.path());
            oneShot.SaveProgram(oneShotPrg.path());
            EXPECT_EQ(testing::ReadBytes(windowPrg.path()), testing::ReadBytes(oneShotPrg.path()));
        }
    }
}

// Opened in a framing that shrinks it, a JPEG is decoded reduced; it is
// decoded again only for a framing that needs another scale.
TEST(PictureDocument, JpegIsDecodedAgainOnlyForAnotherScale) {
    const ScratchFile file("document-large.jpg", testing::EncodeJpeg({.width = 2400, .height = 1600}));
    testing::NullObserver observer;
    PictureDocument document;
    // Set before any picture is open, so that Open already knows the framing and can decode
    // reduced at once.
    document.SetFraming({ScalePreset::Fit});
    ASSERT_EQ(document.Open(file.path(), observer).outcome, OpenOutcome::Opened);
    EXPECT_EQ(document.LoadedPicture().width, 600);  // Fit: 300 x 200; twice that is 2/8 of the picture
    EXPECT_EQ(document.FramedPictureSize().width, 300);
    EXPECT_FALSE(document.DecodesFor({ScalePreset::Percent, 12.5}));  // the same 300 x 200
    EXPECT_TRUE(document.DecodesFor({ScalePreset::Percent, 13.0}));   // 312 x 208: 3/8
    EXPECT_TRUE(document.DecodesFor({ScalePreset::Percent, 50.0}));
    EXPECT_TRUE(document.DecodesFor(Framing{}));
    // The default framing is actual size, which needs every pixel, so SetFraming itself has to
    // decode the file again.
    document.SetFraming(Framing{});
    EXPECT_EQ(document.LoadedPicture().width, 2400);

    // A picture turned in the window stays turned when decoded again.
    document.SetFraming({ScalePreset::Fit});
    // The turn is made on the reduced picture. The full decode that follows starts from the
    // unturned file, so the turn has to be applied again; Turned with 6 is the same quarter turn
    // right.
    document.Turn(PictureTurn::Right);
    document.SetFraming(Framing{});
    EXPECT_EQ(document.LoadedPicture().rgb,
              Turned(DecodePicture(PictureKind::Jpeg, testing::ReadBytes(file.path())), 6).rgb);
    EXPECT_EQ(document.FramedPictureSize().width, 1600);

    // Pictures other than JPEGs are decoded whole once.
    const ScratchFile bitmap("document-large.bmp", Bytes(NumberedBmp(960, 600, 3)));
    ASSERT_EQ(document.Open(bitmap.path(), observer).outcome, OpenOutcome::Opened);
    EXPECT_FALSE(document.DecodesFor({ScalePreset::Fit}));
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
        // The mark for data that ends early must survive the cut, even though only part of the
        // picture is kept.
        EXPECT_EQ(window.LoadedPicture().dataEndsEarly, whole.LoadedPicture().dataEndsEarly);
        // The loaded picture is now just the cut part, so it is at most one window in size, and
        // less for the 200 x 133 bitmap.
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
    // Red, green and blue get the different offsets 10, 0 and -30 (green keeps its default), and
    // the tested pixel has the different values 40, 60 and 100. A mix-up of channels therefore
    // changes the result.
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
