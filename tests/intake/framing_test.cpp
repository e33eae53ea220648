#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/user_error.h"
#include "intake/decode_picture.h"
#include "intake/framed_load.h"
#include "intake/framing.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture_pyramid.h"
#include "intake/resample.h"
#include "support/jpeg_fixtures.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

// colourAt(x, y) must return a std::array of three bytes in R, G, B order. Pixels are stored row
// after row from the top without padding, so pixel (x, y) starts at byte (y * width + x) * 3.
Picture Filled(int width, int height, auto colourAt) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 3> rgb = colourAt(x, y);
            std::copy(rgb.begin(), rgb.end(), &picture.rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
        }
    return picture;
}

// R = x, G = y, B = 7: every pixel tells where it came from.
Picture Numbered(int width, int height) {
    // The casts keep the low eight bits, so the coordinates repeat every 256 pixels: x = 300 is
    // stored as 44. The constant blue of 7 keeps even pixel (0, 0) different from black.
    return Filled(width, height, [](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
    });
}

// Preview pixels hold red in the lowest byte: 0x00ABCDEF gives {239, 205, 171}. The channels come
// back as int so that callers can subtract them and get a negative difference.
std::array<int, 3> PreviewRgb(const PreviewSurface& preview, int x, int y) {
    const std::uint32_t p = preview.Pixel(x, y);
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
}

Framing Percent(double percent, bool pal = false) { return {ScalePreset::Percent, percent, pal}; }
// The percent member is filled in only to complete the struct for Fit and Fill; their scale comes
// from the picture's size, as the ScalePercentOf check on a Fit framing shows.
Framing Preset(ScalePreset preset, bool pal = false) { return {preset, ActualSizePercent, pal}; }

struct SizeCase {
    const char* name;
    int width, height;
    Framing framing;
    int framedWidth, framedHeight;
};

TEST(Framing, FramedSizeOfWideTallAndSmallPictures) {
    // Fit takes the smaller of 320 / width and 200 / height, Fill the larger. For 4000 x 1000
    // these are 0.08 and 0.2, giving 320 x 80 and 800 x 200. Percentages are held to 1..400 before
    // scaling, and a side that would round to nothing becomes one pixel: 50 x 10 at 1% would be
    // 0.5 x 0.1 and is framed as 1 x 1.
    const SizeCase cases[] = {
        {"actual_size_is_the_picture", 4000, 3000, Percent(100), 4000, 3000},
        {"fit_wide_by_width", 4000, 1000, Preset(ScalePreset::Fit), 320, 80},
        {"fill_wide_by_height", 4000, 1000, Preset(ScalePreset::Fill), 800, 200},
        {"fit_tall_by_height", 500, 2000, Preset(ScalePreset::Fit), 50, 200},
        {"fill_tall_by_width", 500, 2000, Preset(ScalePreset::Fill), 320, 1280},
        {"fit_small_enlarges", 100, 50, Preset(ScalePreset::Fit), 320, 160},
        {"fill_small_enlarges", 100, 50, Preset(ScalePreset::Fill), 400, 200},
        {"fit_same_shape_fills_exactly", 640, 400, Preset(ScalePreset::Fit), 320, 200},
        {"percent_with_decimals", 4000, 3000, Percent(12.5), 500, 375},
        {"percent_rounds_to_nearest", 333, 333, Percent(50), 167, 167},
        {"largest_scale", 100, 50, Percent(400), 400, 200},
        {"above_400_is_400", 100, 50, Percent(1000), 400, 200},
        {"below_1_is_1", 4000, 3000, Percent(0.1), 40, 30},
        {"never_below_one_pixel", 50, 10, Percent(1), 1, 1},
        // 320 / 0.9365 = 341.7: PAL pixels are narrower, so the picture is widened.
        {"pal_at_100_widens", 320, 200, Percent(100, true), 342, 200},
        // 4:3 fitted with PAL aspect: height bound, 4000 * 200 / 3000 / 0.9365 = 284.7.
        {"pal_fit_4_by_3", 4000, 3000, Preset(ScalePreset::Fit, true), 285, 200},
        {"pal_fill_4_by_3", 4000, 3000, Preset(ScalePreset::Fill, true), 320, 225},
    };
    // The case name is streamed into both checks because a failure would otherwise show only two
    // numbers, not which row of the table they belong to.
    for (const SizeCase& c : cases) {
        const ScaledSize size = FramedSize(c.width, c.height, c.framing);
        EXPECT_EQ(size.width, c.framedWidth) << c.name;
        EXPECT_EQ(size.height, c.framedHeight) << c.name;
    }
    // Height binds here: 200 / 3000 is 6.67%, below the 8% that the width allows. The quotient has
    // no exact binary form, hence the tolerance; 37.5 has one and must come back unchanged.
    EXPECT_NEAR(ScalePercentOf(4000, 3000, Preset(ScalePreset::Fit)), 200.0 / 30, 1e-9);
    EXPECT_EQ(ScalePercentOf(4000, 3000, Percent(37.5)), 37.5);
    EXPECT_TRUE(IsActualSize(Framing{}));
    // The PAL aspect alone rules out actual size, since 100% then still changes the width. A Fit
    // framing is not actual size either, although its percent member holds ActualSizePercent.
    EXPECT_FALSE(IsActualSize(Percent(100, true)));
    EXPECT_FALSE(IsActualSize(Preset(ScalePreset::Fit)));
}

// A pan is the offset of the scaled picture against the preview, so it runs from preview size
// minus picture size up to 0: 320 - 800 = -480. A side that fits inside the preview has 0 as its
// only pan. Centring halves the lower bound with integer division towards zero: (200 - 1281) / 2
// is -540.
TEST(Framing, PanningKeepsTodaysClampingOnTheScaledPicture) {
    EXPECT_EQ(PanRangeFor(ScaledSize{800, 200}).minX, -480);
    EXPECT_EQ(PanRangeFor(ScaledSize{800, 200}).minY, 0);
    EXPECT_EQ(PanRangeFor(ScaledSize{50, 1280}).minX, 0);
    EXPECT_EQ(PanRangeFor(ScaledSize{50, 1280}).minY, -1080);
    EXPECT_EQ(CentredPan(ScaledSize{800, 200}).x, -240);
    EXPECT_EQ(CentredPan(ScaledSize{320, 1281}).y, -540);
    // Centring a picture lower than the preview gives pan 0, not a positive offset; the black bars
    // around it are placed by DrawFramed.
    EXPECT_EQ(CentredPan(ScaledSize{320, 80}).y, 0);
    // The vertical range is -100..0, so the positive 7 is pulled back to 0 just as -5000 is pulled
    // up to -480.
    const PanPosition clamped = ClampPan({-5000, 7}, ScaledSize{800, 300});
    EXPECT_EQ(clamped.x, -480);
    EXPECT_EQ(clamped.y, 0);
}

// At actual size the framed drawing is today's drawing on a cleared preview.
TEST(DrawFramed, ActualSizeIsTodaysDrawingOnBlack) {
    const Picture picture = Numbered(700, 450);
    auto framed = std::make_unique<PreviewSurface>();
    auto today = std::make_unique<PreviewSurface>();
    // The last pan is the far corner of the range: 320 - 700 = -380 and 200 - 450 = -250. At these
    // pans the picture covers the whole preview, so both drawings have a source pixel for every
    // position.
    for (const PanPosition pan : {PanPosition{0, 0}, PanPosition{-123, -45}, PanPosition{-380, -250}}) {
        // A colour left from before makes any pixel that DrawFramed fails to write show up in the
        // comparison.
        framed->pixels.fill(0x00ABCDEF);
        DrawFramed(picture, FramedSize(700, 450, Framing{}), Framing{}, pan, *framed);
        DrawPicture(picture, *today, pan.x, pan.y);
        EXPECT_TRUE(framed->pixels == today->pixels) << pan.x << "," << pan.y;
    }
}

// A mended fault: a smaller picture used to show the remains of the earlier
// one around it, and they were converted with it.
TEST(DrawFramed, ClearsWhatThePictureDoesNotCover) {
    const Picture small = Numbered(100, 60);
    for (const Framing& framing : {Framing{}, Percent(150)}) {
        auto preview = std::make_unique<PreviewSurface>();
        // A picture larger than the preview is drawn first, so that there are remains to clear
        // when the small one follows on the same surface.
        DrawFramed(Numbered(640, 400), FramedSize(640, 400, Framing{}), Framing{}, {}, *preview);
        DrawFramed(small, FramedSize(100, 60, framing), framing, {}, *preview);
        const ScaledSize size = FramedSize(100, 60, framing);
        // At actual size a small picture sits in the top left corner, while a scaled one is
        // centred: at 150% it is 150 x 90 and starts at (85, 55).
        const int left = IsActualSize(framing) ? 0 : (320 - size.width) / 2;
        const int top = IsActualSize(framing) ? 0 : (200 - size.height) / 2;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) {
                const bool inside = x >= left && x < left + size.width && y >= top && y < top + size.height;
                if (!inside) {
                    ASSERT_EQ(preview->Pixel(x, y), BlackDisplay) << x << "," << y;
                }
            }
        // Without this check a preview left entirely black would pass the loop above.
        EXPECT_NE(preview->Pixel(left + 5, top + 5), BlackDisplay);
    }
}

// The area CoveredArea names is exactly what DrawFramed draws the picture
// into: a picture of no black pixel leaves black only outside it.
TEST(CoveredArea, IsWhereDrawFramedDrawsThePicture) {
    const struct {
        const char* name;
        int width, height;
        Framing framing;
        PanPosition pan;
    } cases[] = {
        {"small at actual size", 100, 60, Framing{}, {}},
        {"small scaled up, centred", 100, 60, Percent(150), {}},
        {"wide fitted", 640, 200, Preset(ScalePreset::Fit), {}},
        {"tall fitted with the PAL aspect", 300, 600, Preset(ScalePreset::Fit, true), {}},
        {"filled", 500, 500, Preset(ScalePreset::Fill), {-90, 0}},
        {"wider than the window, shorter than it, panned", 900, 120, Framing{}, {-300, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = Filled(c.width, c.height, [](int, int) { return std::array<std::uint8_t, 3>{200, 90, 40}; });
        const ScaledSize size = FramedSize(c.width, c.height, c.framing);
        auto preview = std::make_unique<PreviewSurface>();
        DrawFramed(picture, size, c.framing, c.pan, *preview);
        const WindowArea covered = CoveredArea(size, c.framing, c.pan);
        int wrong = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) wrong += (preview->Pixel(x, y) != BlackDisplay) != covered.Contains(x, y);
        EXPECT_EQ(wrong, 0) << covered.left << "," << covered.top << " " << covered.width << " x " << covered.height;
    }
}

TEST(DrawFramed, FitCentresWithBlackAroundAndFillCentresTheCrop) {
    const Picture wide = Filled(640, 100, [](int, int) { return std::array<std::uint8_t, 3>{200, 30, 40}; });
    auto preview = std::make_unique<PreviewSurface>();
    const Framing fit = Preset(ScalePreset::Fit);
    const ScaledSize fitted = FramedSize(640, 100, fit);
    // 640 x 100 is bound by its width, at a scale of one half. The 150 rows left over are split
    // into 75 above and 75 below, which gives the 75..124 band tested next.
    ASSERT_EQ(fitted.height, 50);
    DrawFramed(wide, fitted, fit, CentredPan(fitted), *preview);
    for (int y = 0; y < PictureHeight; ++y) {
        const bool inside = y >= 75 && y < 125;
        // The first and last columns are read because a fitted wide picture must reach both side
        // edges; different channels are tested on the two sides.
        EXPECT_EQ(PreviewRgb(*preview, 0, y)[0], inside ? 200 : 0) << y;
        EXPECT_EQ(PreviewRgb(*preview, 319, y)[1], inside ? 30 : 0) << y;
    }

    // Fill of a tall picture whose rows count 0..255 downwards: the centred
    // window shows its middle rows.
    const Picture tall = Filled(100, 256, [](int, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(y), 0, 0};
    });
    const Framing fill = Preset(ScalePreset::Fill);
    const ScaledSize filled = FramedSize(100, 256, fill);
    // Width decides the scale here, 320 / 100 = 3.2, and 256 * 3.2 = 819.2 rounds to 819 rows.
    // Only 200 of them fit, so the pan chooses which part is seen.
    ASSERT_EQ(filled.width, 320);
    ASSERT_EQ(filled.height, 819);
    const PanPosition centre = CentredPan(filled);
    DrawFramed(tall, filled, fill, centre, *preview);
    // 819 / 256 = 3.1992 framed rows per source row; the window starts at
    // framed row 309, so preview row 100 shows framed row 409, whose centre
    // lies at source row 409.5 / 3.1992 - 0.5 = 127.5.
    EXPECT_NEAR(PreviewRgb(*preview, 160, 100)[0], 127.5, 1);
    // Opposite corners must show the picture, since a filled preview has no bars.
    EXPECT_NE(preview->Pixel(0, 0), BlackDisplay);
    EXPECT_NE(preview->Pixel(319, 199), BlackDisplay);
}

// Resampling only the window gives the pixels of resampling the whole.
TEST(DrawFramed, WindowMatchesTheWholeScaledPicture) {
    // The values wrap at 256 and change sharply from pixel to pixel, so a window resampled with a
    // slightly wrong offset gives clearly different colours.
    const Picture picture = Filled(900, 700, [](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y),
                                           static_cast<std::uint8_t>((x / 5) * (y / 3))};
    });
    for (const Framing& framing : {Percent(37), Percent(163.5), Percent(100, true)}) {
        const ScaledSize size = FramedSize(900, 700, framing);
        std::vector<std::uint8_t> whole(static_cast<std::size_t>(size.width) * size.height * 3);
        // The whole scaled picture is the reference: the window starts at (0, 0) and is as large
        // as the scaled size. The last argument is the distance between output rows in bytes, here
        // three per pixel.
        ResampleWindow(picture, size, 0, 0, size.width, size.height, whole.data(), size.width * std::size_t{3});
        // The wish is an off-centre pan, but it has to be clamped: at 37% the picture is 333 x
        // 259, so (-111, -129) becomes (-13, -59).
        const PanPosition pan = ClampPan({-(size.width / 3), -(size.height / 2)}, size);
        auto preview = std::make_unique<PreviewSurface>();
        DrawFramed(picture, size, framing, pan, *preview);
        int worst = 0;
        for (int y = 0; y < std::min(PictureHeight, size.height); ++y)
            for (int x = 0; x < std::min(PictureWidth, size.width); ++x) {
                // Pans are zero or negative, so subtracting them moves right and down: with pan.x
                // = -13, preview column 0 shows scaled column 13.
                const std::uint8_t* w = &whole[((static_cast<std::size_t>(y - pan.y)) * size.width + (x - pan.x)) * 3];
                const auto shown = PreviewRgb(*preview, x, y);
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shown[c] - w[c]));
            }
        // One level is allowed for rounding; a window displaced against the whole would differ by
        // far more with this pattern.
        EXPECT_LE(worst, 1) << framing.percent;
    }
}

// Any 2 x 2 block holds two white and two black pixels, so halving must yield exactly half the
// light wherever the edges play no part.
Picture Checkerboard(int width, int height) {
    return Filled(width, height, [](int x, int y) {
        const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
        return std::array<std::uint8_t, 3>{v, v, v};
    });
}

// Fine black-and-white detail averages in light: half the light is sRGB 188.
// Averaging the encoded values would give 128.
TEST(Resample, FineDetailKeepsItsBrightness) {
    const Picture half = HalvePicture(Checkerboard(64, 40));
    ASSERT_EQ(half.width, 32);
    // The outermost pixels see the edge repeated, so only the inside counts.
    for (int y = 1; y < half.height - 1; ++y)
        for (int x = 1; x < half.width - 1; ++x) ASSERT_NEAR(half.rgb[(y * half.width + x) * 3], 188, 1) << x << "," << y;

    auto preview = std::make_unique<PreviewSurface>();
    const Framing framing = Percent(50);
    // The picture is resampled straight to 320 x 200 here, without a halved copy in between, so
    // DrawFramed itself must average in light. A border of two pixels is left out for the same
    // edge effect.
    DrawFramed(Checkerboard(640, 400), FramedSize(640, 400, framing), framing, {}, *preview);
    for (int y = 2; y < PictureHeight - 2; ++y)
        for (int x = 2; x < PictureWidth - 2; ++x) ASSERT_NEAR(PreviewRgb(*preview, x, y)[1], 188, 2) << x << "," << y;
}

// Twelve megapixels of fine stripes, one bright column in three, fitted into
// the preview: a filter that aliases shows bands (moire); a sound one shows
// an even grey, a third of the light: sRGB 156.
TEST(Resample, FittingAFinelyTexturedPhotoShowsNoMoire) {
    const Picture stripes = Filled(4000, 3000, [](int x, int y) {
        // The comparison acts as an exclusive or: every seventh row swaps bright and dark columns,
        // which adds fine vertical detail to the stripes.
        const std::uint8_t v = (x % 3 == 0) != (y % 7 == 0) ? 255 : 0;
        return std::array<std::uint8_t, 3>{v, v, v};
    });
    const PicturePyramid pyramid(stripes);
    const Framing fit = Preset(ScalePreset::Fit);
    const ScaledSize size = FramedSize(4000, 3000, fit);
    auto preview = std::make_unique<PreviewSurface>();
    // The scaled size is 267 x 200, so the pyramid hands over its 500 x 375 copy, the smallest not
    // below it. The size and the pan still come from the full picture.
    DrawFramed(pyramid.SourceFor(stripes, size), size, fit, CentredPan(size), *preview);
    const int left = (PictureWidth - size.width) / 2;
    // The extremes start crossed over, so the first pixel tested replaces both.
    int lowest = 255, highest = 0;
    for (int y = 2; y < PictureHeight - 2; ++y)
        for (int x = left + 2; x < left + size.width - 2; ++x) {
            lowest = std::min(lowest, PreviewRgb(*preview, x, y)[0]);
            highest = std::max(highest, PreviewRgb(*preview, x, y)[0]);
        }
    // (1/3 * 6/7 + 2/3 * 1/7) of the light = 0.381 -> sRGB 166.
    EXPECT_NEAR((lowest + highest) / 2.0, 166, 4);
    // The middle value alone would miss bands that swing evenly around it; the narrow spread
    // catches them.
    EXPECT_LE(highest - lowest, 2);
}

TEST(Resample, EnlargingIsSmooth) {
    const Picture step = Filled(4, 1, [](int x, int) {
        const std::uint8_t v = x < 2 ? 0 : 255;
        return std::array<std::uint8_t, 3>{v, v, v};
    });
    // Four source columns become sixteen, so the black to white edge falls between columns 7 and
    // 8. Only the first of the four output rows is examined.
    std::vector<std::uint8_t> row(16 * 4 * 3);
    ResampleWindow(step, ScaledSize{16, 4}, 0, 0, 16, 4, row.data(), 16 * 3);
    int between = 0;
    for (int x = 0; x < 16; ++x) {
        const int v = row[x * 3];
        if (v > 5 && v < 250) ++between;
        // A drop of up to 12 levels from one column to the next is tolerated; a larger one would
        // be ringing around the edge.
        if (x > 0) {
            EXPECT_GE(v + 12, row[(x - 1) * 3]) << "a ramp, not a ringing edge, at " << x;
        }
    }
    EXPECT_GE(between, 2) << "blocky: no values between black and white";
    // The outer columns lie beyond the centres of the outer source pixels and must keep their pure
    // colours.
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[15 * 3], 255);
}

TEST(PicturePyramid, ResamplesFromTheSmallestCopyStillLargeEnough) {
    const Picture full = Numbered(1000, 600);
    // Copies are halved step by step: 1000 x 600, 500 x 300, 250 x 150 and on. One qualifies only
    // if both sides are at least the wanted size, and an exact match is enough.
    const PicturePyramid pyramid(full);
    // Addresses are compared because the full picture itself must be returned, not an equal copy.
    // This also holds when the wanted width exceeds even the full one.
    EXPECT_EQ(&pyramid.SourceFor(full, {1001, 10}), &full);
    EXPECT_EQ(&pyramid.SourceFor(full, {600, 600}), &full);
    EXPECT_EQ(pyramid.SourceFor(full, {500, 300}).width, 500);
    // 250 x 150 would have to be enlarged to reach 320 x 200, so the next larger copy is used.
    EXPECT_EQ(pyramid.SourceFor(full, {320, 200}).width, 500);
    EXPECT_EQ(pyramid.SourceFor(full, {250, 150}).width, 250);
    EXPECT_EQ(pyramid.SourceFor(full, {1, 1}).height, 2);
}

// A flat-coloured JPEG of the given size with a horizontal gradient, and
// optionally the Exif segment of a fixture spliced in after the SOI marker.
std::vector<std::uint8_t> GradientJpeg(int width, int height, const std::vector<std::uint8_t>& app1 = {}) {
    constexpr JSAMPLE Blue = 90;
    auto bytes = testing::WriteJpeg(
        width, height, 3, JCS_RGB, [](jpeg_compress_struct&) {},
        [&](unsigned y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                // Red grows to the right and green downwards, so a picture turned the wrong way
                // cannot match. The quotient stays below 255: the last of 2400 columns gives 254.
                row[x * 3] = static_cast<JSAMPLE>(x * 255 / width);
                row[x * 3 + 1] = static_cast<JSAMPLE>(y * 255 / static_cast<unsigned>(height));
                row[x * 3 + 2] = Blue;
            }
        });
    // The start-of-image marker is two bytes long and must stay first; an empty segment leaves the
    // file unchanged.
    bytes.insert(bytes.begin() + 2, app1.begin(), app1.end());
    return bytes;
}

// Averages the absolute difference per channel over the whole preview. Black bars count too and
// lower the mean a little: a 300 x 200 picture leaves 20 of the 320 columns black.
double MeanDifference(const PreviewSurface& a, const PreviewSurface& b) {
    double sum = 0;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(PreviewRgb(a, x, y)[c] - PreviewRgb(b, x, y)[c]);
    return sum / (PixelCount * 3);
}

TEST(FramedLoad, ShrinkingJpegIsDecodedReducedAndLooksTheSame) {
    const Framing fit = Preset(ScalePreset::Fit);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // The upright size is the one after the Exif orientation has been applied: 1600 x 2400
        // stored on its side becomes 2400 x 1600.
        int storedWidth, storedHeight, uprightWidth, uprightHeight;
    } cases[] = {
        {"plain", GradientJpeg(2400, 1600), 2400, 1600, 2400, 1600},
        {"turned_a_quarter", GradientJpeg(1600, 2400, testing::ExifSegmentOf(testing::ReadBytes(
                                                     testing::DataPath("orientation/jfif_orientation_6.jpg")))),
         1600, 2400, 2400, 1600},
    };
    for (const Case& c : cases) {
        const FramedLoad load = DecodeForFraming(PictureKind::Jpeg, c.bytes, fit);
        const Picture whole = DecodePicture(PictureKind::Jpeg, c.bytes);
        ASSERT_EQ(whole.width, c.uprightWidth) << c.name;
        EXPECT_EQ(load.fullWidth, c.uprightWidth) << c.name;
        EXPECT_EQ(load.fullHeight, c.uprightHeight) << c.name;
        // Fit: 300 x 200; twice that is 600 x 400, a quarter of 2400 x 1600.
        EXPECT_EQ(load.picture.width, 600) << c.name;
        EXPECT_EQ(load.picture.height, 400) << c.name;

        // The framing must be worked out from the full size, not from the reduced picture, or a
        // percentage would be applied to a picture already shrunk.
        const ScaledSize size = FramedSize(load.fullWidth, load.fullHeight, fit);
        auto reduced = std::make_unique<PreviewSurface>();
        auto full = std::make_unique<PreviewSurface>();
        DrawFramed(load.picture, size, fit, CentredPan(size), *reduced);
        DrawFramed(whole, size, fit, CentredPan(size), *full);
        // The two previews shrink by different routes, so they are close but not identical; the
        // mean must stay below one level.
        EXPECT_LT(MeanDifference(*reduced, *full), 1.0) << c.name;
    }

    // At actual size and where no eighth is small enough, the whole picture.
    const auto small = GradientJpeg(500, 400);  // fit: 250 x 200, and 7/8 is already below twice that
    EXPECT_EQ(DecodeForFraming(PictureKind::Jpeg, small, Framing{}).picture.width, 500);
    // Twice 250 x 200 is the full 500 x 400, while seven eighths would leave only 350 rows.
    EXPECT_EQ(DecodeForFraming(PictureKind::Jpeg, small, fit).picture.width, 500);
}

// A complete file's data reaches every block of its picture, so however well
// a flat picture compresses, each framing opens it as the actual size does
// (decoded whole there, kept only around the window). Cut short to less than a
// bit a block, the same picture is still refused for every framing that needs
// it whole.
TEST(FramedLoad, AFlatPictureThatCompressesWellOpensAtEveryFraming) {
    constexpr int Side = 6500;  // 42 megapixels in 165 KB: over the budget of a file too short for them
    static constexpr JSAMPLE MidGrey = 128;
    const auto flat = testing::WriteJpeg(
        Side, Side, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& cinfo) { cinfo.optimize_coding = TRUE; },
        [](unsigned, JSAMPLE* row) { std::fill_n(row, Side, MidGrey); });
    struct Case {
        const char* name;
        Framing framing;
        int decodedSide;
    } cases[] = {
        {"99 %", Percent(99), Side},
        {"50 %", Percent(50), Side},
        {"fill", Preset(ScalePreset::Fill), 813},  // 1/8, still twice the 320 x 320 framed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramedLoad load = DecodeForFraming(PictureKind::Jpeg, flat, c.framing);
        EXPECT_EQ(load.picture.width, c.decodedSide);
        EXPECT_EQ(load.picture.height, c.decodedSide);
        EXPECT_FALSE(load.picture.dataEndsEarly);
    }
    constexpr std::size_t CutTo = 8 * 1024;
    const std::vector<std::uint8_t> cut(flat.begin(), flat.begin() + CutTo);
    try {
        DecodeForFraming(PictureKind::Jpeg, cut, Percent(99));
        ADD_FAILURE() << "the cut file opened";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), PictureDataTooShortMessage);
    }
}

// A file that fails while only its header is read says why in libjpeg's
// words at every framing, as a whole decode does.
TEST(FramedLoad, AFileFailingInItsHeaderIsNamedWithLibjpegsText) {
    const std::vector<std::uint8_t> noImage = {0xFF, 0xD8, 0xFF, 0xD9};
    for (const Framing& framing : {Framing{}, Preset(ScalePreset::Fill), Percent(50)}) {
        try {
            DecodeForFraming(PictureKind::Jpeg, noImage, framing);
            ADD_FAILURE() << "a file without a picture opened";
        } catch (const UserError& e) {
            EXPECT_EQ(e.what(), JpegErrorMessage(JERR_NO_IMAGE, "JPEG datastream contains no image"));
        }
    }
}

}  // namespace
}  // namespace morvalen
