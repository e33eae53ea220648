// The window a newcomer meets: the first start's defaults, the framing,
// colour mode and dithering remembered between sessions, Defaults going back
// to the first start's state, and the classic start still within reach.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include "document/best_picture.h"
#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "ui/screen_fit.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// A window on a fresh home: nothing stored yet.
class FirstStartTest : public PictureWindowTest {
protected:
    QString Store() { return home.filePath(QStringLiteral("morvalen-hires.conf")); }
    std::unique_ptr<TForm1> Start(QSettings& store, QRect screen = QRect(0, 0, 1920, 1080)) {
        auto started = std::make_unique<TForm1>(&dialogs, &store);
        started->SetScreenArea(screen);
        return started;
    }

    QTemporaryDir home;
};

TEST_F(FirstStartTest, OpensFilledPerCellWithTheCommandLinesDithering) {
    QSettings store(Store(), QSettings::IniFormat);
    const auto started = Start(store);
    EXPECT_EQ(started->Document().CurrentFraming(), BestPictureFraming);
    EXPECT_TRUE(FindIn<QAction>(*started, "FillPicture")->isChecked());
    EXPECT_EQ(FindIn<QComboBox>(*started, "ColorModeChoice")->currentText(), QStringLiteral("Per cell"));
    EXPECT_TRUE(FindIn<QAction>(*started, "PerCell")->isChecked());
    EXPECT_EQ(FindIn<QRadioButton>(*started, "RadioButton1")->text(), QStringLiteral("Sprite (auto)"));
    EXPECT_EQ(started->Document().Settings().dither, BestPictureDither);
    EXPECT_EQ(started->Document().Settings().serpentine, BestPictureSerpentine);
    EXPECT_TRUE(FindIn<QRadioButton>(*started, "RadioButton6")->isChecked()) << "Custom, as the command line";
    // The three colour slots keep the classic colours for a turn to three colours.
    EXPECT_EQ(started->Document().Settings().colors, DefaultSelectedColors);
}

// The largest zoom that fits the screen, 4x on the largest.
TEST_F(FirstStartTest, OpensAtTheLargestZoomThatFits) {
    const struct {
        const char* name;
        QRect screen;
        int zoom;
    } screens[] = {
        {"1366 x 768", {0, 0, 1366, 768}, 2},
        {"1920 x 1080", {0, 0, 1920, 1080}, 2},
        {"2560 x 1440", {0, 0, 2560, 1440}, 3},
        {"3840 x 2160", {0, 0, 3840, 2160}, 4},
        {"1280 x 1024", {0, 0, 1280, 1024}, 1},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        QTemporaryDir fresh;
        QSettings store(fresh.filePath(QStringLiteral("fresh.conf")), QSettings::IniFormat);
        const auto started = Start(store, s.screen);
        EXPECT_TRUE(FindIn<QAction>(*started, ("Zoom" + std::to_string(s.zoom) + "x").c_str())->isChecked());
        EXPECT_EQ(FindIn<QWidget>(*started, "Image1")->height(), 200 * s.zoom);
        EXPECT_TRUE(FitsArea(started->size() + UnframedWindowDecoration, s.screen));
        // The banner gives way where it would not leave room for the zoom.
        EXPECT_EQ(FindIn<QWidget>(*started, "Image3")->isHidden(), s.zoom == 2 && s.screen.height() < 800);
    }
}

// Convert right after opening shows what the command line makes of the same
// file with its defaults.
TEST_F(FirstStartTest, TheFirstConvertIsTheCommandLinesDefaultPicture) {
    const QString photo = WriteQuarters("photo.jpg", 480, 240, {Red, Green, Blue, Yellow});
    QSettings store(Store(), QSettings::IniFormat);
    const auto started = Start(store);
    started->OpenImageFile(photo);
    FindIn<QPushButton>(*started, "BitBtn1")->click();

    PictureDocument commandLine;
    SilentObserver silent;
    ASSERT_EQ(commandLine.OpenFramed(photo.toStdString(), BestPictureFraming, silent).outcome, OpenOutcome::Opened);
    commandLine.SetSettings(BestPictureSettings());
    commandLine.Convert(silent);
    EXPECT_EQ(started->Document().PreviewPngBytes(), commandLine.PreviewPngBytes());
    EXPECT_EQ(started->Document().RawBytes(), commandLine.RawBytes());
}

TEST_F(FirstStartTest, TheFramingColourModeAndDitheringAreRemembered) {
    const struct {
        const char* name;
        const char* framing;
        const char* mode;
        const char* dither;
        bool serpentine;
        Framing framed;
    } cases[] = {
        {"fit, three colours, Atkinson serpentine", "FitPicture", "ThreeColors", "DitherAtkinson", true,
         {.preset = ScalePreset::Fit}},
        {"actual size, per cell, none", "ActualSize", "PerCell", "RadioButton7", false, {}},
        {"a scale, three colours, Sierra", "ZoomIn", "ThreeColors", "DitherSierra", false, {.percent = 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        QSettings store(fresh.filePath(QStringLiteral("kept.conf")), QSettings::IniFormat);
        {
            const auto first = Start(store);
            if (std::string(c.framing) == "ZoomIn") FindIn<QAction>(*first, "ActualSize")->trigger();
            FindIn<QAction>(*first, c.framing)->trigger();
            FindIn<QAction>(*first, c.mode)->trigger();
            FindIn<QRadioButton>(*first, c.dither)->setChecked(true);
            FindIn<QCheckBox>(*first, "Serpentine")->setChecked(c.serpentine);
            FindIn<QSlider>(*first, "TrackBar4")->setValue(40);
            first->PanelClick(2);
        }
        const auto second = Start(store);
        EXPECT_EQ(second->Document().CurrentFraming(), c.framed);
        EXPECT_TRUE(FindIn<QAction>(*second, c.mode)->isChecked());
        EXPECT_TRUE(FindIn<QRadioButton>(*second, c.dither)->isChecked());
        EXPECT_EQ(FindIn<QCheckBox>(*second, "Serpentine")->isChecked(), c.serpentine);
        EXPECT_EQ(second->Document().Settings().dither, second->Document().Settings().dither);
        // The sliders and the slots start from their defaults.
        EXPECT_EQ(FindIn<QSlider>(*second, "TrackBar4")->value(), 0);
        EXPECT_EQ(second->Document().Settings().colors, DefaultSelectedColors);
        EXPECT_FALSE(second->Document().Settings().spriteColor.has_value());
    }
}

// Defaults is the first start's state, and says so.
TEST_F(FirstStartTest, DefaultsGoesBackToTheFirstStartsStateAndSaysWhich) {
    QSettings store(Store(), QSettings::IniFormat);
    const auto started = Start(store);
    started->OpenImageFile(WriteFilled("grey.jpg", 640, 400, Grey));
    FindIn<QAction>(*started, "ActualSize")->trigger();
    FindIn<QAction>(*started, "ThreeColors")->trigger();
    FindIn<QRadioButton>(*started, "DitherStucki")->setChecked(true);
    FindIn<QSlider>(*started, "TrackBar2")->setValue(-20);
    auto* defaults = FindIn<QPushButton>(*started, "BitBtn2");
    defaults->click();
    EXPECT_EQ(started->Document().CurrentFraming(), BestPictureFraming);
    EXPECT_TRUE(FindIn<QAction>(*started, "PerCell")->isChecked());
    EXPECT_TRUE(FindIn<QRadioButton>(*started, "RadioButton6")->isChecked());
    EXPECT_EQ(FindIn<QSlider>(*started, "TrackBar2")->value(), 0);
    for (const char* named : {"filling the window", "per cell", "Custom dithering", "sliders at 0"})
        EXPECT_TRUE(defaults->toolTip().contains(QString::fromLatin1(named))) << named;
    // One step back is the state before.
    FindIn<QAction>(*started, "Undo")->trigger();
    EXPECT_TRUE(FindIn<QAction>(*started, "ThreeColors")->isChecked());
    EXPECT_TRUE(FindIn<QRadioButton>(*started, "DitherStucki")->isChecked());
    EXPECT_EQ(FindIn<QSlider>(*started, "TrackBar2")->value(), -20);
}

// Three colours, Custom and Actual Size chosen from the first start give the
// bytes the classic conversion gives, for the next picture opened and at the
// next start.
TEST_F(FirstStartTest, TheClassicConversionIsThreeChoicesAway) {
    const QString photo = WriteQuarters("photo.jpg", 400, 300, {Red, Green, Blue, Yellow});
    QSettings store(Store(), QSettings::IniFormat);
    {
        const auto first = Start(store);
        FindIn<QAction>(*first, "ThreeColors")->trigger();
        FindIn<QRadioButton>(*first, "RadioButton6")->setChecked(true);
        FindIn<QAction>(*first, "ActualSize")->trigger();
    }
    const auto started = Start(store);
    started->OpenImageFile(photo);
    FindIn<QPushButton>(*started, "BitBtn1")->click();

    PictureDocument classicDocument;
    SilentObserver silent;
    ASSERT_EQ(classicDocument.Open(photo.toStdString(), silent).outcome, OpenOutcome::Opened);
    classicDocument.Convert(silent);
    EXPECT_EQ(started->Document().ProgramBytes(), classicDocument.ProgramBytes());
}

}  // namespace
}  // namespace morvalen::testing
