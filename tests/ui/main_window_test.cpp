// The main window's commands driven through its menu, buttons and controls,
// with the dialogs answered by FakeDialogs.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <cstdlib>

#include "core/palette.h"
#include "document/picture_document.h"
#include "support/allocation_watch.h"
#include "ui/Unit2.h"
#include "support/paint_counter.h"
#include "ui/colour_swatch.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

using MainWindowTest = PictureWindowTest;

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
    EXPECT_EQ(window.Document().Workspace().Converted, 0);
    for (int k = 0; k < PaletteSize; ++k)
        EXPECT_EQ(SwatchColor(Find<ColourSwatch>(("Panel" + std::to_string(3 + k)).c_str())), PaletteColor(k)) << k;
    for (const std::uint32_t pixel : window.Document().SourcePreview().pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(MainWindowTest, SwatchClickFillsOnlyTheCheckedSlot) {
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton);  // palette colour 0, Black
    EXPECT_EQ(window.Document().Settings().colors, (std::array<std::int32_t, 3>{6, 0, 3}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel20")), PaletteColor(0));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel19")), PaletteColor(6));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(3));

    Find<QRadioButton>("RadioButton3")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel18"), Qt::LeftButton);  // colour 15, L Grey
    EXPECT_EQ(window.Document().Settings().colors, (std::array<std::int32_t, 3>{6, 0, 15}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(15));
}

TEST_F(MainWindowTest, SwatchesNameTheirColourAndNumber) {
    EXPECT_EQ(Find<ColourSwatch>("Panel17")->toolTip(), QStringLiteral("L Blue (14)"));
    for (int k = 0; k < PaletteSize; ++k)
        EXPECT_EQ(Find<ColourSwatch>(("Panel" + std::to_string(3 + k)).c_str())->toolTip(),
                  QString::fromLatin1(ColorNames[k].data(), static_cast<qsizetype>(ColorNames[k].size())) +
                      QStringLiteral(" (%1)").arg(k));

    // The slots name the colour they hold.
    EXPECT_EQ(Find<ColourSwatch>("Panel19")->toolTip(), QStringLiteral("Blue (6)"));
    QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton);
    EXPECT_EQ(Find<ColourSwatch>("Panel19")->toolTip(), QStringLiteral("Black (0)"));
    Find<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(Find<ColourSwatch>("Panel19")->toolTip(), QStringLiteral("Blue (6)"));
}

// Convert sets every progress row the document reports, but a person sees at
// most one picture per display frame: the bar and the status text are not
// repainted more often than that while the conversion runs.
TEST_F(MainWindowTest, ConvertKeepsEveryProgressRowButRepaintsOncePerFrame) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    QCoreApplication::processEvents();
    auto* bar = Find<QProgressBar>("ProgressBar1");
    PaintCounter barPaints;
    PaintCounter statusPaints;
    bar->installEventFilter(&barPaints);
    Find<QLabel>("StatusPanel")->installEventFilter(&statusPaints);
    QSignalSpy rows(bar, &QProgressBar::valueChanged);

    QElapsedTimer clock;
    clock.start();
    ConvertButton()->click();
    const double frames = static_cast<double>(clock.nsecsElapsed()) * 1e-9 * window.screen()->refreshRate();

    // Dithering, encoding and showing the result each report rows 0..199, then 0.
    QList<int> expected;
    for (int stage = 0; stage < 3; ++stage) {
        for (int row = 1; row < ProgressRange; ++row) expected.push_back(row);
        expected.push_back(0);
    }
    QList<int> seen;
    for (const QList<QVariant>& row : rows) seen.push_back(row.at(0).toInt());
    EXPECT_EQ(seen, expected);
    EXPECT_LE(barPaints.paints, 1 + frames);
    EXPECT_LE(statusPaints.paints, 1 + frames);

    QCoreApplication::processEvents();
    EXPECT_EQ(StatusText(), QStringLiteral("Done"));
    EXPECT_GE(barPaints.paints, 1);
    EXPECT_GE(statusPaints.paints, 1);
}

TEST_F(MainWindowTest, DefaultsResetEveryControlButLeaveTheResult) {
    Open(WriteFilled("blue.jpg", 320, 200, qRgb(0x6C, 0x5E, 0xB5)));
    ConvertButton()->click();
    const QString sprite = RoleName("Label2");

    for (int i = 1; i <= 5; ++i) TrackBar(i)->setValue(50 + i);
    Find<QRadioButton>("RadioButton3")->setChecked(true);
    QTest::mouseClick(Find<ColourSwatch>("Panel4"), Qt::LeftButton);
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    Find<QRadioButton>("RadioButton7")->setChecked(true);
    // The changes took the conversion's "Done" away; Defaults leaves the status.
    const QString status = StatusText();

    Find<QPushButton>("BitBtn2")->click();

    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(TrackBar(i)->value(), 0) << i;
        EXPECT_EQ(Edit(i)->text(), QStringLiteral("0")) << i;
    }
    EXPECT_EQ(window.Document().Settings().colors, (std::array<std::int32_t, 3>{6, 14, 3}));
    EXPECT_EQ(SwatchColor(Find<ColourSwatch>("Panel21")), PaletteColor(3));
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RadioButton7")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(RoleName("Label2"), sprite);
    EXPECT_EQ(window.Document().Workspace().Converted, 1);
}

TEST_F(MainWindowTest, LoadSetsUpPanningAndEnablesConvert) {
    const struct {
        int width;
        int height;
        int maxX;
        int maxY;
    } loads[] = {{320, 200, 0, 0}, {640, 400, 320, 200}, {1000, 150, 680, 0}, {100, 100, 0, 0}};
    for (const auto& load : loads) {
        SCOPED_TRACE(std::to_string(load.width) + "x" + std::to_string(load.height));
        const QString path = WriteFilled("picture.jpg", load.width, load.height, Grey);
        Open(path);
        EXPECT_TRUE(ConvertButton()->isEnabled());
        EXPECT_TRUE(Horizontal()->isEnabled());
        EXPECT_TRUE(Vertical()->isEnabled());
        // The thumbs stand at the left and the top, a window long.
        EXPECT_EQ(Horizontal()->minimum(), 0);
        EXPECT_EQ(Vertical()->minimum(), 0);
        EXPECT_EQ(Horizontal()->maximum(), load.maxX);
        EXPECT_EQ(Vertical()->maximum(), load.maxY);
        EXPECT_EQ(Horizontal()->value(), 0);
        EXPECT_EQ(Vertical()->value(), 0);
        EXPECT_EQ(Horizontal()->pageStep(), 320);
        EXPECT_EQ(Vertical()->pageStep(), 200);
        EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + path);
        EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 0);
        // Panning a step at a time moves by exactly one pixel.
        EXPECT_EQ(Horizontal()->singleStep(), 1);
    }
    EXPECT_EQ(dialogs.errors, QStringList());
}

TEST_F(MainWindowTest, PanningRedrawsThePreviewWithoutCapturing) {
    Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow}));
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(10, 10), Red));
    const auto captured = window.Document().Workspace().SourcePixels;

    Horizontal()->setValue(320);
    Vertical()->setValue(200);
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(10, 10), Yellow));
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(319, 199), Yellow));
    EXPECT_EQ(window.Document().Workspace().SourcePixels, captured);

    // Positions stay inside the range.
    Horizontal()->setValue(10000);
    EXPECT_EQ(Horizontal()->value(), 320);
}

// The earlier picture used to stay around a smaller one and be converted with it.
TEST_F(MainWindowTest, SmallerPictureIsShownOnBlack) {
    Open(WriteFilled("big.jpg", 640, 400, Red));
    Open(WriteFilled("small.jpg", 100, 100, Blue));
    EXPECT_EQ(Horizontal()->maximum(), 0);
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(50, 50), Blue));
    EXPECT_EQ(window.Document().SourcePreview().Pixel(150, 150), 0u);
    EXPECT_EQ(window.Document().Workspace().SourcePixels[PixelIndex(150, 150)], 0u);
}

TEST_F(MainWindowTest, FailedDecodeShowsTheMessageAndChangesNothing) {
    QByteArray notABitmap("BX this is not a bitmap at all");
    const QString broken = WriteBytes("broken.bmp", notABitmap);

    Open(broken);  // before any load
    ASSERT_EQ(dialogs.errors, QStringList{broken + QStringLiteral(": Bitmap image is not valid")});
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_FALSE(Horizontal()->isEnabled());

    const QString good = WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow});
    Open(good);
    Horizontal()->setValue(5);
    const auto preview = window.Document().SourcePreview().pixels;
    const auto captured = window.Document().Workspace().SourcePixels;

    Open(broken);
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_TRUE(ConvertButton()->isEnabled());
    EXPECT_EQ(Horizontal()->maximum(), 320);
    EXPECT_EQ(Horizontal()->value(), 5);
    EXPECT_EQ(Vertical()->maximum(), 200);
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + good);
    EXPECT_EQ(window.Document().SourcePreview().pixels, preview);
    EXPECT_EQ(window.Document().Workspace().SourcePixels, captured);
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 0);

    // Panning still draws the picture that was loaded before.
    Horizontal()->setValue(320);
    Vertical()->setValue(200);
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(10, 10), Yellow));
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
    const auto preview = window.Document().SourcePreview().pixels;

    window.OpenImageFile(fifo);
    {
        const AllocationCap cap(8 * 1024 * 1024);
        Open(big);
    }
    EXPECT_EQ(dialogs.errors, (QStringList{fifo + ": not a regular file", "Not enough memory to open " + big}));
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + good);
    EXPECT_EQ(Horizontal()->maximum(), 320);
    EXPECT_EQ(window.Document().SourcePreview().pixels, preview);
}

// Every open that fails or succeeds only in part names the file and says what
// happened, in the error box, or in a warning for a picture that did open;
// the status bar keeps what it said before.
TEST_F(MainWindowTest, EveryFailedOrPartialOpenNamesTheFileInTheErrorBox) {
    const QString notes = WriteBytes("notes.txt", QByteArray("plain text, neither JPEG nor BMP"));
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    // A baseline JPEG cut off in its scan data.
    QFile whole(WriteQuarters("whole.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = WriteBytes("cut.jpg", whole.readAll().left(1200));
    const QString empty = WriteBytes("empty.jpg", QByteArray());
    const struct {
        const char* name;
        QString path;
        QString message;
        bool opens;
    } cases[] = {
        {"no picture", notes, notes + ": Not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture", false},
        {"empty", empty, empty + ": the file is empty", false},
        {"missing", missing, missing + ": cannot open: No such file or directory", false},
        {"folder", dir.path(), dir.path() + ": is a folder, not a picture", false},
        {"cut short", cut, cut + ": the picture data ends early; the rest is grey", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.errors.clear();
        dialogs.warnings.clear();
        window.OpenImageFile(c.path);
        EXPECT_EQ(c.opens ? dialogs.warnings : dialogs.errors, QStringList{c.message});
        EXPECT_TRUE((c.opens ? dialogs.errors : dialogs.warnings).isEmpty());
        EXPECT_EQ(ConvertButton()->isEnabled(), c.opens);
        EXPECT_EQ(StatusText(), c.opens ? QStringLiteral("Loaded ") + c.path : QString());
    }

    dialogs.errors.clear();
    dialogs.openAnswers.push_back(QString());
    Find<QAction>("OpenImage1")->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty());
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
    EXPECT_EQ(window.Document().Workspace().Converted, 1);
    EXPECT_EQ(window.Document().ResultPreview().Pixel(160, 100), PaletteDisplay[14]);

    // The check box is read when Convert is pressed, not before.
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("Cyan"));
    ConvertButton()->click();
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("Blue"));
    EXPECT_EQ(RoleName("Label6"), QStringLiteral("Cyan"));
    EXPECT_EQ(RoleName("Label2"), QStringLiteral("L Blue"));
}

// The items are greyed then; their commands, reached another way, say why.
TEST_F(MainWindowTest, SavesDoNothingBeforeTheFirstConversion) {
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("early.raw")));
    Find<QAction>("SaveRaw1")->trigger();
    window.SaveC64Prg1Click();
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    window.SaveRaw1Click();
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("early.raw"))));
    EXPECT_EQ(StatusText(), QStringLiteral("Nothing converted yet"));
}

TEST_F(MainWindowTest, SavesWriteTheConvertedPictureAndReportFailures) {
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    ConvertButton()->click();

    const QString raw = dir.filePath(QStringLiteral("picture.raw"));
    const QString program = dir.filePath(QStringLiteral("picture.prg"));
    dialogs.saveAnswers = {raw, dir.filePath(QStringLiteral("picture")), QString()};  // the extension is added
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
    Find<QAction>("SaveC64PrgAs")->trigger();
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
