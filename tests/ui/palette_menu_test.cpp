// View › Palette: the swatches and the conversions follow the palette chosen,
// a palette file that cannot be read is reported and changes nothing, the
// palette is remembered between sessions and is no Undo step.
#include <QActionGroup>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <set>

#include "document/picture_document.h"
#include "ui/preferences.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// The colours are copied out of the built-in palette on the first call and the same array is
// returned from then on, so begin() from one call and end() from another bound one range, as the
// search in the first test needs. The lookup is dereferenced unchecked: the name has to be a
// built-in one.
const PaletteColors& Colodore() {
    static const PaletteColors colors = FindBuiltInPalette("colodore")->colors;
    return colors;
}

class PaletteMenuTest : public PictureWindowTest {
protected:
    // Palette colours 0 to 15 sit in Panel3 to Panel18, so colour 5 is Panel8.
    QWidget* PaletteSwatch(int k) { return Find<QWidget>(("Panel" + std::to_string(k + 3)).c_str()); }
    // The slots carry on from there, slot 0 being Panel19.
    QWidget* SlotSwatch(int slot) { return Find<QWidget>(("Panel" + std::to_string(slot + 19)).c_str()); }

    // Whether every swatch shows the palette's colour of its number, and each
    // slot that of the colour it holds.
    ::testing::AssertionResult SwatchesShow(const PaletteColors& palette) {
        // Palette entries are 0xRRGGBB with nothing in the alpha byte. QColor::fromRgb ignores
        // that byte and gives an opaque colour, so the two sides can be compared directly.
        for (int k = 0; k < PaletteSize; ++k)
            if (SwatchColor(PaletteSwatch(k)) != QColor::fromRgb(palette[k]))
                return ::testing::AssertionFailure() << "palette swatch " << k;
        for (int slot = 0; slot < SlotCount; ++slot) {
            // A slot stores a palette number, not a colour, so its expected colour moves with the
            // palette while the number stays as it is.
            const int k = window.Document().Settings().colors[static_cast<std::size_t>(slot)];
            if (SwatchColor(SlotSwatch(slot)) != QColor::fromRgb(palette[k]))
                return ::testing::AssertionFailure() << "slot " << slot;
        }
        return ::testing::AssertionSuccess();
    }

    // Puts each colour on a line of its own after a comment line and returns the file's path.
    // Colour 0x123456 becomes "12 34 56 "; the padding keeps values below 16 at two digits, so 5
    // is written as 05.
    QString WritePalette(const char* name, const PaletteColors& colors) {
        QByteArray text = "# a palette\n";
        for (const std::uint32_t c : colors) {
            for (const int shift : {16, 8, 0})
                text += QByteArray::number(static_cast<int>((c >> shift) & 0xFF), 16).rightJustified(2, '0') + ' ';
            text += '\n';
        }
        return WriteBytes(name, text);
    }
};

TEST_F(PaletteMenuTest, SwatchesAndConversionsFollowThePalette) {
    EXPECT_TRUE(Find<QAction>("Palette_standard")->isChecked());
    EXPECT_TRUE(SwatchesShow(PaletteRGB));
    Open(WriteFilled("photo.jpg", 320, 200, Green));

    Find<QAction>("Palette_colodore")->trigger();
    EXPECT_TRUE(Find<QAction>("Palette_colodore")->isChecked());
    EXPECT_TRUE(SwatchesShow(Colodore()));
    EXPECT_EQ(window.Palette().name, "colodore");
    EXPECT_EQ(window.Document().Settings().palette, Colodore());

    // A colour clicked into a slot shows in the palette's colour.
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    window.PanelClick(5);
    EXPECT_TRUE(SwatchesShow(Colodore()));

    ConvertButton()->click();
    std::set<std::uint32_t> shown;
    const PreviewSurface& result = window.Document().ResultPreview();
    // The preview holds red and blue in the opposite order to the palette, so each pixel is
    // swapped before it is looked up. The set keeps one entry per distinct colour, so a wrong one
    // is reported once and not for every pixel it covers.
    for (const std::uint32_t pixel : result.pixels) shown.insert(SwapRedBlue(pixel));
    for (const std::uint32_t c : shown)
        EXPECT_NE(std::find(Colodore().begin(), Colodore().end(), c), Colodore().end()) << std::hex << c;

    Find<QAction>("Palette_pepto-ntsc")->trigger();
    EXPECT_TRUE(SwatchesShow(FindBuiltInPalette("pepto-ntsc")->colors));
}

TEST_F(PaletteMenuTest, APaletteFileIsLoadedOrReportedAndNothingChanges) {
    // One entry differs from Colodore, so showing the built-in palette in place of the file would
    // fail at swatch 6.
    PaletteColors mine = Colodore();
    mine[6] = 0x123456;
    const QString good = WritePalette("mine.vpl", mine);
    // Answers are queued before the action asks for them, and each load uses one up. A load
    // triggered with nothing queued counts as cancelled, which the end of this test relies on.
    dialogs.paletteAnswers.push_back(good);
    Find<QAction>("LoadPaletteFile")->trigger();
    EXPECT_TRUE(SwatchesShow(mine));
    QAction* fileItem = Find<QAction>("PaletteFile");
    EXPECT_TRUE(fileItem->isVisible());
    EXPECT_TRUE(fileItem->isChecked());
    EXPECT_EQ(fileItem->text(), QStringLiteral("mine.vpl"));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    const struct {
        const char* name;
        QByteArray text;
        QString message;  // after the file's path
    } cases[] = {
        {"short.vpl", "00 00 00\nff ff ff\n", QStringLiteral(", line 2: the file ends after 2 of 16 colours")},
        {"hex.vpl", "00 00 00\nzz ff ff\n", QStringLiteral(", line 2: \"zz\" is not a value of one or two hex digits (00 to FF)")},
        {"binary.vpl", QByteArray("\x7F" "ELF\x02\x01\x01\x00", 8), QStringLiteral(", line 1: not a text file")},
    };
    for (const auto& c : cases) {
        const QString path = WriteBytes(c.name, c.text);
        dialogs.paletteAnswers.push_back(path);
        Find<QAction>("LoadPaletteFile")->trigger();
        // takeLast needs a non-empty list, so the test stops here if nothing was reported. Taking
        // the message out also keeps the next case from passing on an old one.
        ASSERT_FALSE(dialogs.errors.isEmpty()) << c.name;
        EXPECT_EQ(dialogs.errors.takeLast(), QStringLiteral("Palette file ") + path + c.message);
        EXPECT_TRUE(SwatchesShow(mine)) << c.name << ": the palette in use stays";
        EXPECT_EQ(window.Document().Settings().palette, mine) << c.name;
        EXPECT_TRUE(fileItem->isChecked()) << c.name;
    }
    dialogs.paletteAnswers.push_back(dir.filePath(QStringLiteral("missing.vpl")));
    Find<QAction>("LoadPaletteFile")->trigger();
    EXPECT_EQ(dialogs.errors.takeLast(),
              QStringLiteral("Cannot open palette file %1: No such file or directory").arg(dir.filePath(QStringLiteral("missing.vpl"))));

    // Cancel keeps it too; a built-in one hides the file's item.
    Find<QAction>("LoadPaletteFile")->trigger();
    EXPECT_EQ(window.Document().Settings().palette, mine);
    Find<QAction>("Palette_standard")->trigger();
    EXPECT_FALSE(fileItem->isVisible());
    EXPECT_TRUE(SwatchesShow(PaletteRGB));
}

// Undo takes back the settings around a palette change but not the palette,
// and Defaults keeps it.
TEST_F(PaletteMenuTest, ThePaletteIsNoUndoStepAndDefaultsKeepIt) {
    window.PanelClick(2);
    Find<QAction>("Palette_community-colors")->trigger();
    const PaletteColors community = FindBuiltInPalette("community-colors")->colors;
    // The colour click came before the palette change, so a single Undo reaches it only if the
    // palette change left no step of its own.
    Find<QAction>("Undo")->trigger();
    EXPECT_EQ(window.Document().Settings().colors[0], DefaultSelectedColors[0]) << "the colour click is undone";
    EXPECT_EQ(window.Document().Settings().palette, community);
    EXPECT_TRUE(SwatchesShow(community));
    Find<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(window.Document().Settings().palette, community);
    EXPECT_TRUE(Find<QAction>("Palette_community-colors")->isChecked());
}

TEST_F(PaletteMenuTest, RememberedBetweenSessionsAndAGoneFileFallsBackToStandard) {
    QTemporaryDir scratch;
    const QString settings = scratch.filePath(QStringLiteral("morvalen-hires.conf"));
    const QString file = WritePalette("kept.vpl", Colodore());
    // Both rounds end with the Colodore colours, so one colour check serves for both and the name
    // tells them apart: a palette from a file is named by its path. The file has to come last,
    // because the part after the loop starts from the settings this round leaves.
    for (const QString& chosen : {QStringLiteral("colodore"), file}) {
        {
            // The inner scope ends the first session before the second begins. The store is
            // declared before the window that uses it, so it is destroyed after it, and QSettings
            // writes out pending changes on destruction.
            QSettings store(settings, QSettings::IniFormat);
            FakeDialogs firstDialogs;
            TForm1 first(&firstDialogs, &store);
            if (chosen == file) {
                firstDialogs.paletteAnswers.push_back(file);
                first.findChild<QAction*>(QStringLiteral("LoadPaletteFile"))->trigger();
            } else {
                first.findChild<QAction*>(QStringLiteral("Palette_colodore"))->trigger();
            }
        }
        QSettings store(settings, QSettings::IniFormat);
        FakeDialogs secondDialogs;
        TForm1 second(&secondDialogs, &store);
        EXPECT_EQ(QString::fromStdString(second.Palette().name), chosen);
        EXPECT_EQ(second.Document().Settings().palette, Colodore());
        EXPECT_TRUE(secondDialogs.errors.isEmpty());
    }
    // The settings still name this file, so the third window looks for it at startup and fails.
    // The message is expected in the status bar, and the palette must equal the standard one as a
    // whole, not just in its colours.
    QFile::remove(file);
    QSettings store(settings, QSettings::IniFormat);
    FakeDialogs thirdDialogs;
    TForm1 third(&thirdDialogs, &store);
    EXPECT_EQ(third.Palette(), StandardPalette());
    EXPECT_EQ(third.findChild<QLabel*>(QStringLiteral("StatusPanel"))->text(),
              QStringLiteral("Cannot open palette file %1: No such file or directory").arg(file));
}

}  // namespace
}  // namespace morvalen::testing
