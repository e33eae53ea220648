#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/palette.h"
#include "core/user_error.h"
#include "document/picture_document.h"
#include "output/disk_image.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::ScratchFile;

std::string Sample() { return std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg"; }

struct Made {
    const char* name;
    ColorMode mode;
    DitherMode dither;
};

// What a conversion wrote, for the round trip.
struct Written {
    std::vector<std::uint8_t> pal, any, raw, png;
    PreviewSurface preview;
    std::int32_t sprite = 0;
};

Written Convert(const Made& made) {
    PictureDocument document;
    testing::NullObserver observer;
    EXPECT_EQ(document.Open(Sample(), observer).outcome, OpenOutcome::Opened);
    ConversionSettings settings = document.Settings();
    settings.colorMode = made.mode;
    settings.dither = made.dither;
    settings.colors = {0, 1, 12};
    document.SetSettings(settings);
    document.Convert(observer);
    Written written{.pal = document.ProgramBytes(), .raw = document.RawBytes(), .png = document.PreviewPngBytes(),
                    .preview = document.ResultPreview(), .sprite = document.Workspace().SpriteColor.index};
    document.SetProgramMachine(ViewerMachine::Any);
    written.any = document.ProgramBytes();
    return written;
}

// Opens the bytes in a fresh document, as either front end does.
std::unique_ptr<PictureDocument> Reopen(const std::vector<std::uint8_t>& bytes, std::optional<std::int32_t> sprite = {}) {
    auto document = std::make_unique<PictureDocument>();
    const ScratchFile file("finished-picture", bytes);
    document->SetRawSpriteColor(sprite);
    testing::NullObserver observer;
    const OpenResult opened = document->Open(file.path(), observer);
    EXPECT_EQ(opened.outcome, OpenOutcome::Opened);
    EXPECT_TRUE(opened.finished);
    EXPECT_FALSE(document->HasPicture());
    EXPECT_TRUE(document->Converted());
    return document;
}

TEST(FinishedPicture, OpensAsWrittenAndSavesTheSameBytes) {
    const Made made[] = {
        {"three colours, none", ColorMode::ThreeColors, DitherMode::None},
        {"three colours, ordered", ColorMode::ThreeColors, DitherMode::Ordered8x8},
        {"three colours, custom", ColorMode::ThreeColors, DitherMode::Custom},
        {"three colours, kernel", ColorMode::ThreeColors, DitherMode::Atkinson},
        {"per cell, none", ColorMode::PerCell, DitherMode::None},
        {"per cell, ordered", ColorMode::PerCell, DitherMode::Ordered4x4},
        {"per cell, custom", ColorMode::PerCell, DitherMode::Custom},
        {"per cell, kernel", ColorMode::PerCell, DitherMode::FloydSteinberg},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.name);
        const Written written = Convert(m);
        // A program of another kind before the picture, which the first picture passes over.
        const std::vector<std::uint8_t> other = {0x01, 0x08, 0x00};
        const DiskFile files[] = {{"OTHER", other}, {"CAT", written.any}};
        const std::vector<std::uint8_t> disk = BuildDiskImage({"PICTURES", "AB"}, files);
        struct Form {
            const char* name;
            const std::vector<std::uint8_t>& bytes;
            std::optional<std::int32_t> sprite;
            ViewerMachine machine;
        };
        const Form forms[] = {
            {"pal program", written.pal, std::nullopt, ViewerMachine::Pal},
            {"any program", written.any, std::nullopt, ViewerMachine::Any},
            {"raw image", written.raw, written.sprite, ViewerMachine::Pal},
            {"disk image", disk, std::nullopt, ViewerMachine::Any},
        };
        for (const Form& form : forms) {
            SCOPED_TRACE(form.name);
            const auto document = Reopen(form.bytes, form.sprite);
            ASSERT_TRUE(document->Finished());
            EXPECT_EQ(document->Finished()->machine, form.machine);
            EXPECT_EQ(document->ResultPreview().pixels, written.preview.pixels);
            EXPECT_EQ(document->PreviewPngBytes(), written.png);
            EXPECT_EQ(document->RawBytes(), written.raw);
            document->SetProgramMachine(ViewerMachine::Pal);
            EXPECT_EQ(document->ProgramBytes(), written.pal);
            document->SetProgramMachine(ViewerMachine::Any);
            EXPECT_EQ(document->ProgramBytes(), written.any);
        }
    }
}

TEST(FinishedPicture, ARawImageAsksForItsSpriteColour) {
    const Written written = Convert({"", ColorMode::ThreeColors, DitherMode::Custom});
    PictureDocument document;
    const ScratchFile file("finished-raw", written.raw);
    testing::NullObserver observer;
    EXPECT_EQ(document.Open(file.path(), observer).outcome, OpenOutcome::NeedsSpriteColor);
    EXPECT_FALSE(document.Converted());
}

TEST(FinishedPicture, ADiskImageOpensTheProgramNamed) {
    const Written first = Convert({"", ColorMode::ThreeColors, DitherMode::None});
    const Written second = Convert({"", ColorMode::PerCell, DitherMode::Custom});
    const DiskFile files[] = {{"FIRST", first.pal}, {"SECOND", second.pal}};
    const ScratchFile file("finished-disk", BuildDiskImage({"PICTURES", "AB"}, files));
    PictureDocument document;
    testing::NullObserver observer;
    document.SetDiskPicture("SECOND");
    ASSERT_TRUE(document.Open(file.path(), observer).finished);
    EXPECT_EQ(document.Finished()->diskName, "SECOND");
    EXPECT_EQ(document.Finished()->diskPictures, (std::vector<std::string>{"FIRST", "SECOND"}));
    EXPECT_EQ(document.ProgramBytes(), second.pal);
    document.SetDiskPicture("THIRD");
    try {
        document.Open(file.path(), observer);
        ADD_FAILURE() << "opened a program the disk does not hold";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "The disk image holds no file THIRD");
    }
    // The picture shown stays as it was.
    EXPECT_EQ(document.ProgramBytes(), second.pal);
}

TEST(FinishedPicture, TouchUpsReachTheFilesAndRestoreForUndo) {
    const Written written = Convert({"", ColorMode::PerCell, DitherMode::Custom});
    const auto document = Reopen(written.pal);
    const auto before = document->Image();
    EXPECT_TRUE(document->PaintPixel(10, 10, PixelRole::Sprite).changed);
    EXPECT_TRUE(document->Edited());
    EXPECT_NE(document->ProgramBytes(), written.pal);
    EXPECT_EQ(document->ResultPreview().Pixel(10, 10), SwapRedBlue(document->Workspace().Palette[written.sprite]));
    // What a file of the touched-up picture opens to is what was shown.
    const auto reopened = Reopen(document->ProgramBytes());
    EXPECT_EQ(reopened->ResultPreview().pixels, document->ResultPreview().pixels);

    document->RestoreImage(before, false);
    EXPECT_FALSE(document->Edited());
    EXPECT_EQ(document->ProgramBytes(), written.pal);
    EXPECT_EQ(document->ResultPreview().pixels, written.preview.pixels);
}

TEST(FinishedPicture, ShowsInTheDisplayPaletteChosen) {
    const Written written = Convert({"", ColorMode::ThreeColors, DitherMode::None});
    const auto document = Reopen(written.pal);
    ConversionSettings settings = document->Settings();
    settings.palette = FindBuiltInPalette("colodore")->colors;
    document->SetSettings(settings);
    EXPECT_NE(document->ResultPreview().pixels, written.preview.pixels);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            ASSERT_EQ(document->ResultPreview().Pixel(x, y), SwapRedBlue(settings.palette[document->ColorNumberAt(x, y)]));
    EXPECT_EQ(document->ProgramBytes(), written.pal);
}

TEST(FinishedPicture, AConvertedResultIsScoredAgainWhenTouchedUp) {
    PictureDocument document;
    testing::NullObserver observer;
    ASSERT_EQ(document.Open(Sample(), observer).outcome, OpenOutcome::Opened);
    document.Convert(observer);
    const double score = document.Score();
    const double clash = document.Clash();
    document.SetCellColors(CellIndexOf(160, 100), {2, 7});
    EXPECT_TRUE(document.Scored());
    EXPECT_NE(document.Score(), score);
    EXPECT_NE(document.Clash(), clash);
    // A finished picture opened has no photo to be scored against.
    EXPECT_FALSE(Reopen(document.ProgramBytes())->Scored());
}

}  // namespace
}  // namespace morvalen
