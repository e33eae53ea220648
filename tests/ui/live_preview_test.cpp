// View > "Convert As You Change": every change converts again once the event
// loop runs, coalesced, with the state after the last change.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "ui/colour_swatch.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class LivePreviewTest : public PictureWindowTest {
protected:
    void SetUp() override { Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow})); }

    QAction* Live() { return Find<QAction>("ConvertAsYouChange"); }

    // Conversions made, counted by the rows the progress bar went through:
    // each conversion passes row 199 the same number of times.
    int Conversions(const QSignalSpy& rows, int lastRowsPerConversion) {
        int lastRows = 0;
        for (const QList<QVariant>& row : rows) lastRows += row.at(0).toInt() == ProgressRange - 1 ? 1 : 0;
        return lastRows / lastRowsPerConversion;
    }

    const PictureDocument& Document() { return window.Document(); }
};

struct Change {
    const char* name;
    std::function<void()> make;
    std::function<bool()> converted;  // whether the last conversion includes the change
};

TEST_F(LivePreviewTest, IsOffAtStartAndThenChangesWaitForConvert) {
    EXPECT_TRUE(Live()->isCheckable());
    EXPECT_FALSE(Live()->isChecked());
    TrackBar(1)->setValue(40);
    Horizontal()->setValue(100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Document().Converted());
    EXPECT_EQ(Document().Settings().red, 0);
}

TEST_F(LivePreviewTest, EveryKindOfChangeConvertsAgain) {
    Live()->setChecked(true);  // converts what is there
    QCoreApplication::processEvents();
    ASSERT_TRUE(Document().Converted());

    const auto capturedAt = [this](int x, int y) {
        return SwapRedBlue(Document().Workspace().SourcePixels[PixelIndex(x, y)]);
    };
    const Change changes[] = {
        {"colour",
         [&] {
             Find<QRadioButton>("RadioButton2")->setChecked(true);
             QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton);  // Black into slot 2
         },
         [&] { return Document().Workspace().SelectedColors[1] == 0; }},
        {"swap", [&] { Find<QCheckBox>("CheckBox1")->setChecked(true); },
         [&] { return Document().Settings().swapInkPaper; }},
        {"dithering", [&] { Find<QRadioButton>("RadioButton4")->setChecked(true); },
         [&] { return Document().Settings().dither == DitherMode::Ordered4x4; }},
        {"slider", [&] { TrackBar(4)->setValue(-40); }, [&] { return Document().Settings().brightness == -40; }},
        {"edit box", [&] { Edit(5)->setText(QStringLiteral("25")); },
         [&] { return Document().Settings().contrast == 25; }},
        {"pan", [&] { Horizontal()->setValue(320); }, [&] { return Shows(capturedAt(10, 10), Green); }},
        {"Defaults", [&] { Find<QPushButton>("BitBtn2")->click(); },
         [&] {
             const ConversionSettings& s = Document().Settings();
             return s.brightness == 0 && s.contrast == 0 && !s.swapInkPaper && s.dither == DitherMode::Custom;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        EXPECT_FALSE(change.converted()) << "converted before the event loop ran";
        QCoreApplication::processEvents();
        EXPECT_TRUE(change.converted());
    }
}

TEST_F(LivePreviewTest, ADraggedSliderConvertsOnceWithItsLastPosition) {
    auto* bar = Find<QProgressBar>("ProgressBar1");
    QSignalSpy rows(bar, &QProgressBar::valueChanged);
    ConvertButton()->click();
    const int lastRowsPerConversion = Conversions(rows, 1);
    ASSERT_GT(lastRowsPerConversion, 0);

    Live()->setChecked(true);
    QCoreApplication::processEvents();
    rows.clear();
    for (int value = 1; value <= 30; ++value) TrackBar(1)->setValue(value);
    QCoreApplication::processEvents();
    EXPECT_EQ(Conversions(rows, lastRowsPerConversion), 1);
    EXPECT_EQ(Document().Settings().red, 30);
}

// A save right after a change writes what the controls show.
TEST_F(LivePreviewTest, SaveConvertsAPendingChangeFirst) {
    Live()->setChecked(true);
    QCoreApplication::processEvents();
    TrackBar(4)->setValue(-40);
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("now.raw")));
    Find<QAction>("SaveRaw1")->trigger();
    EXPECT_EQ(Document().Settings().brightness, -40);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("now.raw"))));
}

// Per cell, a live conversion shows the quick plan at once and its search
// replaces it from another thread; a save right after a change waits for the
// search and writes what a Convert click makes.
TEST_F(LivePreviewTest, PerCellIsSearchedOffTheWindowsThreadAndSavesWaitForIt) {
    QImage shades(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) shades.setPixel(x, y, qRgb(x * 255 / PictureWidth, 90 + y / 4, 200 - y / 2));
    const QString path = dir.filePath(QStringLiteral("shades.png"));
    ASSERT_TRUE(shades.save(path));
    Open(path);
    Find<QAction>("PerCell")->trigger();
    const auto converted = [&] {
        PictureDocument whole;
        SilentObserver silent;
        whole.Open(path.toStdString(), silent);
        whole.SetSettings(Document().Settings());
        whole.Convert(silent);
        return whole.RawBytes();
    };

    Live()->setChecked(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Document().Converted());
    const std::vector<std::uint8_t> expected = converted();
    EXPECT_NE(Document().RawBytes(), expected) << "the quick picture comes first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Document().RawBytes() == expected; }, 10000));

    TrackBar(4)->setValue(-30);
    QCoreApplication::processEvents();
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("searched.raw")));
    Find<QAction>("SaveRaw1")->trigger();
    QFile saved(dir.filePath(QStringLiteral("searched.raw")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::vector<std::uint8_t> wanted = converted();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), wanted);
    EXPECT_EQ(Document().RawBytes(), wanted);
}

TEST_F(LivePreviewTest, OpeningAPictureConvertsIt) {
    Live()->setChecked(true);
    QCoreApplication::processEvents();
    Open(WriteFilled("blue.jpg", 320, 200, qRgb(0x6C, 0x5E, 0xB5)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Document().ResultPreview().Pixel(160, 100), PaletteDisplay[14]);
}

}  // namespace
}  // namespace morvalen::testing
