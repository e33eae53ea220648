// A developer's tool for judging pictures: converts one 320 x 200 window of a
// picture, as the desktop program does after Open Image, choosing the framing
// (actual size unless told) and panning to the offset ("-" for where the
// framing starts: the corner, or the centre for Fit and Fill), and writes the
// adjusted window and the result preview as PNG, for outside metrics to
// compare; it prints the project's own measures of the result against the
// window, and two judging measures (judge_measures.h). With --plain it makes
// the plain ordered dither of the same adjusted window instead
// (colour/plain_ordered_dither.h) in the given sprite colour, encoded as the
// format shows it. With --measure it prints the same measures for any two
// 320 x 200 PNG files.
//   judge_window PICTURE X|- Y|- [--framing actual|fit|fill|PERCENT]
//                [--colors cells|auto|A,B,C] [--dither NAME] [--serpentine]
//                [--sprite-color N] [--window W.png] [--result R.png]
//   judge_window PICTURE X|- Y|- [--framing ...] --plain SPREAD
//                [--plain-space srgb|linear] --sprite-color N [--window W.png] [--result R.png]
//   judge_window --measure WINDOW.png RESULT.png
// The output is a tab-separated header line and one line of values, in the
// order of Measures.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/adjustments.h"
#include "colour/clash.h"
#include "colour/plain_ordered_dither.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "core/dither_names.h"
#include "core/palette.h"
#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "encoder/encode_image.h"
#include "intake/png_decoder.h"
#include "judge_measures.h"
#include "output/preview_png.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

struct Measure {
    std::string_view name;
    double (*of)(const PackedPicture& adjustedSource, const PackedPicture& result);
};

// Every measure printed, in this order.
constexpr Measure Measures[] = {
    {"score", PictureScore},
    {"clash", Clash},
    {"seen", [](const PackedPicture& source, const PackedPicture& result) { return SeenDifference(source, result); }},
    {"grain", AddedGrain},
    {"distant", DistantDifference},
};

void PrintMeasures(const PackedPicture& source, const PackedPicture& result) {
    const char* separator = "";
    for (const Measure& m : Measures) {
        std::printf("%s%.*s", separator, static_cast<int>(m.name.size()), m.name.data());
        separator = "\t";
    }
    std::printf("\n");
    separator = "";
    for (const Measure& m : Measures) {
        std::printf("%s%.6f", separator, m.of(source, result));
        separator = "\t";
    }
    std::printf("\n");
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "judge_window: %s\n", message.c_str());
    std::exit(2);
}

DitherMode DitherCalled(std::string_view name) {
    if (const std::optional<DitherMode> mode = DitherNamed(name)) return *mode;
    Fail("unknown dithering mode " + std::string(name));
}

int ColourNumber(const std::string& text) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 0 || n >= PaletteSize) Fail("not a colour number: " + text);
    return static_cast<int>(n);
}

// A 320 x 200 PNG file as packed RGB.
PackedPicture ReadWindowPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Picture picture = DecodePng(bytes);
    if (picture.width != PictureWidth || picture.height != PictureHeight) Fail(path + " is not 320 x 200");
    PackedPicture packed;
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint8_t* p = &picture.rgb[static_cast<std::size_t>(i) * 3];
        packed[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    return packed;
}

double NumberOf(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') Fail("not " + what + ": " + text);
    return n;
}

Framing FramingNamed(const std::string& name) {
    if (name == "actual") return {};
    if (name == "fit") return {.preset = ScalePreset::Fit};
    if (name == "fill") return {.preset = ScalePreset::Fill};
    const double percent = NumberOf(name, "a framing");
    if (percent < MinScalePercent || percent > MaxScalePercent) Fail("scale out of range: " + name);
    return {.preset = ScalePreset::Percent, .percent = percent};
}

DitherSpace SpaceNamed(const std::string& name) {
    if (name == "srgb") return DitherSpace::Srgb;
    if (name == "linear") return DitherSpace::Linear;
    Fail("--plain-space takes srgb or linear");
}

struct Request {
    std::string picture;
    std::optional<PictureOffset> offset;  // none: where the framing starts
    Framing framing;
    ConversionSettings settings;
    bool autoColors = false;
    std::optional<OrderedThresholds> plain;
    std::string windowPng;
    std::string resultPng;
};

Request ParseRequest(int argc, char** argv) {
    if (argc < 4) Fail("usage: judge_window PICTURE X Y [options] | judge_window --measure WINDOW.png RESULT.png");
    Request r;
    r.picture = argv[1];
    if (std::string_view(argv[2]) != "-" || std::string_view(argv[3]) != "-")
        r.offset = PictureOffset{static_cast<int>(NumberOf(argv[2], "an offset")),
                                 static_cast<int>(NumberOf(argv[3], "an offset"))};
    DitherSpace plainSpace = DitherSpace::Srgb;
    for (int i = 4; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--serpentine") {
            r.settings.serpentine = true;
            continue;
        }
        if (i + 1 == argc) Fail(std::string(option) + " needs a value");
        const std::string value = argv[++i];
        if (option == "--colors" && value == "cells") {
            r.settings.colorMode = ColorMode::PerCell;
        } else if (option == "--colors" && value == "auto") {
            r.autoColors = true;
        } else if (option == "--colors") {
            const std::size_t first = value.find(',');
            const std::size_t second = value.find(',', first + 1);
            if (first == std::string::npos || second == std::string::npos) Fail("--colors takes cells, auto or A,B,C");
            r.settings.colors = {ColourNumber(value.substr(0, first)),
                                 ColourNumber(value.substr(first + 1, second - first - 1)),
                                 ColourNumber(value.substr(second + 1))};
        } else if (option == "--dither") {
            r.settings.dither = DitherCalled(value);
        } else if (option == "--sprite-color") {
            r.settings.spriteColor = ColourNumber(value);
        } else if (option == "--framing") {
            r.framing = FramingNamed(value);
        } else if (option == "--plain") {
            r.plain = OrderedThresholds{NumberOf(value, "a spread"), DitherSpace::Srgb};
        } else if (option == "--plain-space") {
            plainSpace = SpaceNamed(value);
        } else if (option == "--window") {
            r.windowPng = value;
        } else if (option == "--result") {
            r.resultPng = value;
        } else {
            Fail("unknown option " + std::string(option));
        }
    }
    if (r.plain) {
        r.plain->space = plainSpace;
        if (!r.settings.spriteColor) Fail("--plain needs --sprite-color");
    }
    return r;
}

// The plain ordered dither of the adjusted window, encoded as the format
// shows it; the encoder must give back exactly the dithered pixels.
void PlainPicture(const PackedPicture& source, const PaletteColors& palette, const OrderedThresholds& thresholds,
                  std::int32_t sprite, PackedPicture& result) {
    const PlainDither dither = PlainOrderedDither(source, palette, thresholds, sprite);
    const auto ws = NewWorkspace();
    ws->Palette = palette;
    for (int i = 0; i < PixelCount; ++i) ws->PutWorkPixel(i % PictureWidth, i / PictureWidth, palette[dither.shown[i]]);
    SilentObserver observer;
    EncodeImage(dither.plan, *ws, observer);
    ReadWorkPixels(*ws, result);
    for (int i = 0; i < PixelCount; ++i)
        if (result[i] != palette[dither.shown[i]]) Fail("the plain dither breaks the pair rule");
}

void SaveResultPng(const PackedPicture& result, const std::string& path) {
    PreviewSurface preview;
    for (int i = 0; i < PixelCount; ++i) preview.pixels[i] = SwapRedBlue(result[i]);
    SavePreviewPng(preview, path);
}

// Opens, frames, pans, converts and writes as the desktop program does; the
// command line's --colors auto suggests the three colours first.
void ConvertWindow(const Request& r) {
    SilentObserver observer;
    const auto document = std::make_unique<PictureDocument>();
    if (document->Open(r.picture, observer).outcome != OpenOutcome::Opened) Fail("cannot open " + r.picture);
    if (r.framing != document->CurrentFraming()) document->SetFraming(r.framing);
    if (r.offset) document->SetOffset(*r.offset);
    document->SetSettings(r.settings);
    if (r.autoColors) document->SuggestColors();
    document->Convert(observer);
    if (!r.windowPng.empty()) SavePreviewPng(document->AdjustedPreview(document->ConvertedSettings()), r.windowPng);
    const auto source = std::make_unique<PackedPicture>();
    const auto result = std::make_unique<PackedPicture>();
    AdjustedPixels(document->Workspace(), document->ConvertedSettings(), *source);
    if (r.plain) {
        PlainPicture(*source, document->ConvertedSettings().palette, *r.plain, *r.settings.spriteColor, *result);
        if (!r.resultPng.empty()) SaveResultPng(*result, r.resultPng);
    } else {
        ReadWorkPixels(document->Workspace(), *result);
        if (!r.resultPng.empty()) document->SavePreviewPng(r.resultPng);
    }
    PrintMeasures(*source, *result);
}

int Run(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--measure") {
        if (argc != 4) Fail("usage: judge_window --measure WINDOW.png RESULT.png");
        const auto source = std::make_unique<PackedPicture>(ReadWindowPng(argv[2]));
        const auto result = std::make_unique<PackedPicture>(ReadWindowPng(argv[3]));
        PrintMeasures(*source, *result);
        return 0;
    }
    ConvertWindow(ParseRequest(argc, argv));
    return 0;
}

}  // namespace
}  // namespace morvalen

int main(int argc, char** argv) {
    try {
        return morvalen::Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "judge_window: %s\n", e.what());
        return 1;
    }
}
