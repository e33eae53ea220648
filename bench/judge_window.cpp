// A developer's tool for judging pictures: converts one 320 x 200 window of a
// picture at actual size, as the desktop program does after Open Image and
// panning to the offset, and writes the adjusted window and the result
// preview as PNG, for outside metrics to compare; it prints the project's own
// measures of the result against the window. With --measure it prints the
// same measures for any two 320 x 200 PNG files.
//   judge_window PICTURE X Y [--colors cells|auto|A,B,C] [--dither NAME]
//                [--serpentine] [--sprite-color N] [--window W.png] [--result R.png]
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
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "core/dither_names.h"
#include "core/palette.h"
#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "intake/png_decoder.h"
#include "output/preview_png.h"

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

struct Request {
    std::string picture;
    PictureOffset offset;
    ConversionSettings settings;
    bool autoColors = false;
    std::string windowPng;
    std::string resultPng;
};

Request ParseRequest(int argc, char** argv) {
    if (argc < 4) Fail("usage: judge_window PICTURE X Y [options] | judge_window --measure WINDOW.png RESULT.png");
    Request r;
    r.picture = argv[1];
    r.offset = {std::atoi(argv[2]), std::atoi(argv[3])};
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
        } else if (option == "--window") {
            r.windowPng = value;
        } else if (option == "--result") {
            r.resultPng = value;
        } else {
            Fail("unknown option " + std::string(option));
        }
    }
    return r;
}

// Opens, pans, converts and writes as the desktop program does; the command
// line's --colors auto suggests the three colours first.
void ConvertWindow(const Request& r) {
    SilentObserver observer;
    const auto document = std::make_unique<PictureDocument>();
    if (document->Open(r.picture, observer).outcome != OpenOutcome::Opened) Fail("cannot open " + r.picture);
    document->SetOffset(r.offset);
    document->SetSettings(r.settings);
    if (r.autoColors) document->SuggestColors();
    document->Convert(observer);
    if (!r.windowPng.empty()) SavePreviewPng(document->AdjustedPreview(document->ConvertedSettings()), r.windowPng);
    if (!r.resultPng.empty()) document->SavePreviewPng(r.resultPng);
    const auto source = std::make_unique<PackedPicture>();
    const auto result = std::make_unique<PackedPicture>();
    AdjustedPixels(document->Workspace(), document->ConvertedSettings(), *source);
    ReadWorkPixels(document->Workspace(), *result);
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
