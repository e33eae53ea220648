// The main window's commands driven through its menu, buttons and controls,
// with the dialogs answered by FakeDialogs.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <cstdlib>

#include "core/palette.h"
#include "support/allocation_watch.h"
#include "ui/Unit2.h"
#include "ui/colour_swatch.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Grey = qRgb(128, 128, 128);

// The test pictures are JPEG files, so colours come back within a few steps.
constexpr int JpegTolerance = 6;

// Whether a preview pixel (display order 0x00BBGGRR) shows about this colour.
::testing::AssertionResult Shows(std::uint32_t display, QRgb expected) {
    const int red = static_cast<int>(display & 0xFF);
    const int green = static_cast<int>((display >> 8) & 0xFF);
    const int blue = static_cast<int>((display >> 16) & 0xFF);
    if (std::abs(red - qRed(expected)) <= JpegTolerance && std::abs(green - qGreen(expected)) <= JpegTolerance &&
        std::abs(blue - qBlue(expected)) <= JpegTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows " << red << "," << green << "," << blue << " instead of "
                                         << qRed(expected) << "," << qGreen(expected) << "," << qBlue(expected);
}

QColor SwatchColor(QWidget* swatch) { return swatch->palette().color(QPalette::Window); }
QColor PaletteColor(int k) { return QColor::fromRgb(PaletteRGB[k]); }

class MainWindowTest : public WindowTest {
protected:
    // A JPEG file of the given size, one colour per quarter (top-left,
    // top-right, bottom-left, bottom-right), so panning shows which part is where.
    QString WriteQuarters(const char* name, int width, int height, std::array<QRgb, 4> quarters) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
        return Save(image, name);
    }

    QString WriteFilled(const char* name, int width, int height, QRgb colour) {
        return WriteQuarters(name, width, height, {colour, colour, colour, colour});
    }

    QString WriteBytes(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void Open(const QString& path) {
        dialogs.openAnswers.push_back(path);
        Find<QAction>("OpenImage1")->trigger();
    }

    QString StatusText() { return Find<QLabel>("StatusPanel")->text(); }
    QScrollBar* Horizontal() { return Find<QScrollBar>("ScrollBar1"); }
    QScrollBar* Vertical() { return Find<QScrollBar>("ScrollBar2"); }
    QPushButton* ConvertButton() { return Find<QPushButton>("BitBtn1"); }
    QString RoleName(const char* label) { return Find<QLabel>(label)->text(); }

    QTemporaryDir dir;

private:
    QString Save(const QImage& image, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        constexpr int BestQuality = 100;
        EXPECT_TRUE(image.save(path, "JPEG", BestQuality));
        return path;
    }
};

TEST_F(MainWindowTest, StartsWithNothingLoaded) {
    EXPECT_FALSE(ConvertButton()->isEnabled());
    for (QScrollBar* bar : {Horizontal(), Vertical()}) {
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 0);
    }
    for (const char* label : {"Label2", "Label4", "Label6"}) EXPECT_EQ(RoleName(label), QStringLiteral("n/a"));
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_EQ(StatusText(), QString());
    EXPECT_EQ(window.Workspace().Converted, 0);
    for (int k = 0; k < PaletteSize; ++k)
        EXPECT_EQ(SwatchColor(Find<ColourSwatch>(("Panel" + std::to_string(3 + k)).c_str())), PaletteColor(k)) << k;
    for (const std::uint32_t pixel : window.SourcePreview().pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(MainWindowTest, SwatchClickFillsOnlyTheCheckedSlot) {
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton);  // palette colour 0, Black
    EXPECT_EQ(window.Workspace().SelectedColors, (std::array<std::int32_t, 3>{6, 0, 3}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel20")), PaletteColor(0));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel19")), PaletteColor(6));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(3));

    Find<QRadioButton>("RadioButton3")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel18"), Qt::LeftButton);  // colour 15, L Grey
    EXPECT_EQ(window.Workspace().SelectedColors, (std::array<std::int32_t, 3>{6, 0, 15}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(15));
}

TEST_F(MainWindowTest, DefaultsResetEveryControlButLeaveTheResult) {
    Open(WriteFilled("blue.jpg", 320, 200, qRgb(0x6C, 0x5E, 0xB5)));
    ConvertButton()->click();
    const QString status = StatusText();
    const QString sprite = RoleName("Label2");

    for (int i = 1; i <= 5; ++i) TrackBar(i)->setValue(50 + i);
    Find<QRadioButton>("RadioButton3")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel4"), Qt::LeftButton);
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    Find<QRadioButton>("RadioButton7")->setChecked(true);

    Find<QPushButton>("BitBtn2")->click();

    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(TrackBar(i)->value(), 0) << i;
        EXPECT_EQ(Edit(i)->text(), QStringLiteral("0")) << i;
    }
    EXPECT_EQ(window.Workspace().SelectedColors, (std::array<std::int32_t, 3>{6, 14, 3}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(3));
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RadioButton7")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(RoleName("Label2"), sprite);
    EXPECT_EQ(window.Workspace().Converted, 1);
}

TEST_F(MainWindowTest, LoadSetsUpPanningAndEnablesConvert) {
    const struct {
        int width;
        int height;
        int minX;
        int minY;
    } loads[] = {{320, 200, 0, 0}, {640, 400, -320, -200}, {1000, 150, -680, 0}, {100, 100, 0, 0}};
    for (const auto& load : loads) {
        SCOPED_TRACE(std::to_string(load.width) + "x" + std::to_string(load.height));
        const QString path = WriteFilled("picture.jpg", load.width, load.height, Grey);
        Open(path);
        EXPECT_TRUE(ConvertButton()->isEnabled());
        EXPECT_TRUE(Horizontal()->isEnabled());
        EXPECT_TRUE(Vertical()->isEnabled());
        EXPECT_EQ(Horizontal()->minimum(), load.minX);
        EXPECT_EQ(Vertical()->minimum(), load.minY);
        EXPECT_EQ(Horizontal()->maximum(), 0);
        EXPECT_EQ(Vertical()->maximum(), 0);
        EXPECT_EQ(Horizontal()->value(), 0);
        EXPECT_EQ(Vertical()->value(), 0);
        EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + path);
        EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 0);
        // Panning a step at a time moves by exactly one pixel.
        EXPECT_EQ(Horizontal()->singleStep(), 1);
        EXPECT_EQ(Horizontal()->pageStep(), 1);
    }
    EXPECT_EQ(dialogs.errors, QStringList());
}

TEST_F(MainWindowTest, PanningRedrawsThePreviewWithoutCapturing) {
    Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow}));
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(10, 10), Red));
    const auto captured = window.Workspace().SourcePixels;

    Horizontal()->setValue(-320);
    Vertical()->setValue(-200);
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(10, 10), Yellow));
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(319, 199), Yellow));
    EXPECT_EQ(window.Workspace().SourcePixels, captured);

    // Positions stay inside the range.
    Horizontal()->setValue(-10000);
    EXPECT_EQ(Horizontal()->value(), -320);
}

TEST_F(MainWindowTest, SmallerPictureLeavesTheEarlierOneAroundIt) {
    Open(WriteFilled("big.jpg", 640, 400, Red));
    Open(WriteFilled("small.jpg", 100, 100, Blue));
    EXPECT_EQ(Horizontal()->minimum(), 0);
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(50, 50), Blue));
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(150, 150), Red));
    EXPECT_TRUE(Shows(SwapRedBlue(window.Workspace().SourcePixels[PixelIndex(150, 150)]), Red));
}

TEST_F(MainWindowTest, FailedDecodeShowsTheMessageAndChangesNothing) {
    QByteArray notABitmap("BX this is not a bitmap at all");
    const QString broken = WriteBytes("broken.bmp", notABitmap);

    Open(broken);  // before any load
    ASSERT_EQ(dialogs.errors, QStringList{QStringLiteral("Bitmap image is not valid")});
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_FALSE(Horizontal()->isEnabled());

    const QString good = WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow});
    Open(good);
    Horizontal()->setValue(-5);
    const auto preview = window.SourcePreview().pixels;
    const auto captured = window.Workspace().SourcePixels;

    Open(broken);
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_TRUE(ConvertButton()->isEnabled());
    EXPECT_EQ(Horizontal()->minimum(), -320);
    EXPECT_EQ(Horizontal()->value(), -5);
    EXPECT_EQ(Vertical()->minimum(), -200);
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + good);
    EXPECT_EQ(window.SourcePreview().pixels, preview);
    EXPECT_EQ(window.Workspace().SourcePixels, captured);
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 0);

    // Panning still draws the picture that was loaded before.
    Horizontal()->setValue(-320);
    Vertical()->setValue(-200);
    EXPECT_TRUE(Shows(window.SourcePreview().Pixel(10, 10), Yellow));
}

// A FIFO on the command line (nothing would ever write to it) and a picture
// larger than the memory left end in the error box; the window goes on with
// what it had.
TEST_F(MainWindowTest, FifoAndMissingMemoryShowTheErrorBoxAndChangeNothing) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString big = WriteFilled("big.jpg", 2000, 2000, Green);  // 12 MB of RGB
    const QString good = WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow});
    Open(good);
    const auto preview = window.SourcePreview().pixels;

    window.OpenImageFile(fifo);
    {
        const AllocationCap cap(8 * 1024 * 1024);
        Open(big);
    }
    EXPECT_EQ(dialogs.errors, (QStringList{QStringLiteral("not a regular file"), "Not enough memory to open " + big}));
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + good);
    EXPECT_EQ(Horizontal()->minimum(), -320);
    EXPECT_EQ(window.SourcePreview().pixels, preview);
}

TEST_F(MainWindowTest, UnrecognisedFileOrCancelChangesNothingSilently) {
    Open(WriteBytes("notes.txt", QByteArray("plain text, neither JPEG nor BMP")));
    dialogs.openAnswers.push_back(QString());
    Find<QAction>("OpenImage1")->trigger();
    EXPECT_EQ(dialogs.openCalls, 2);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_EQ(StatusText(), QString());
}

TEST_F(MainWindowTest, ConversionNamesTheRolesAndEndsWithDone) {
    // Everything L Blue, the default slot 2: the sprite colour; ink and paper
    // follow in the cyclic order, exchanged by "Swap Ink/Paper".
    Open(WriteFilled("lblue.jpg", 320, 200, qRgb(0x6C, 0x5E, 0xB5)));
    ConvertButton()->click();
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("Cyan"));
    EXPECT_EQ(RoleName("Label6"), QStringLiteral("Blue"));
    EXPECT_EQ(RoleName("Label2"), QStringLiteral("L Blue"));
    EXPECT_EQ(StatusText(), QStringLiteral("Done"));
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_EQ(window.Workspace().Converted, 1);
    EXPECT_EQ(window.ResultPreview().Pixel(160, 100), PaletteDisplay[14]);

    // The check box is read when Convert is pressed, not before.
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("Cyan"));
    ConvertButton()->click();
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("Blue"));
    EXPECT_EQ(RoleName("Label6"), QStringLiteral("Cyan"));
    EXPECT_EQ(RoleName("Label2"), QStringLiteral("L Blue"));
}

TEST_F(MainWindowTest, SavesDoNothingBeforeTheFirstConversion) {
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("early.raw")));
    Find<QAction>("SaveRaw1")->trigger();
    Find<QAction>("SaveC64Prg1")->trigger();
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    Find<QAction>("SaveRaw1")->trigger();
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("early.raw"))));
}

TEST_F(MainWindowTest, SavesWriteTheConvertedPictureAndReportFailures) {
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    ConvertButton()->click();

    const QString raw = dir.filePath(QStringLiteral("picture.raw"));
    const QString program = dir.filePath(QStringLiteral("picture"));  // no extension added
    dialogs.saveAnswers = {raw, program, QString()};
    Find<QAction>("SaveRaw1")->trigger();
    Find<QAction>("SaveC64Prg1")->trigger();
    Find<QAction>("SaveRaw1")->trigger();  // cancelled
    EXPECT_EQ(dialogs.saveFilters, (QStringList{QStringLiteral("Raw Data file (*.raw)"),
                                                QStringLiteral("C64 Executable (*.prg)"),
                                                QStringLiteral("Raw Data file (*.raw)")}));
    EXPECT_EQ(QFileInfo(raw).size(), 16384);
    EXPECT_EQ(QFileInfo(program).size(), 17922);
    EXPECT_TRUE(dialogs.errors.isEmpty());

    dialogs.saveAnswers = {dir.filePath(QStringLiteral("missing/folder/picture.prg"))};
    Find<QAction>("SaveC64Prg1")->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_FALSE(dialogs.errors.front().isEmpty());
}

TEST_F(MainWindowTest, AboutShowsTheSameWindowModallyEachTime) {
    TForm2 about(&window);
    window.SetAboutWindow(&about);
    int shownModally = 0;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, &about, [&] {
            if (about.isVisible() && about.isModal()) ++shownModally;
            about.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        Find<QAction>("About1")->trigger();
    }
    EXPECT_EQ(shownModally, 2);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
    window.show();
    Find<QAction>("Exit1")->trigger();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace morvalen::testing
