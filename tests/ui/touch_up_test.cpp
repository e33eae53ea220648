// The result's touch-up mode: a saved picture opened straight into it, the
// tools by mouse and by keys, each stroke an Undo step, the saves taking the
// edits, and the question before a conversion replaces them.
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include "document/picture_document.h"
#include "encoder/read_image.h"
#include "output/disk_image.h"
#include "support/recording_observer.h"
#include "ui/preview_view.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class TouchUpTest : public PictureWindowTest {
protected:
    // A program file converted from a picture of four colours, in three colours.
    QString WriteProgram(const char* name) {
        const QString photo = WriteQuarters("photo.jpg", 320, 200, {Red, Green, Blue, Yellow});
        PictureDocument document;
        NullObserver observer;
        document.Open(photo.toStdString(), observer);
        document.Convert(observer);
        program = document.ProgramBytes();
        return WriteBytes(name, QByteArray(reinterpret_cast<const char*>(program.data()),
                                           static_cast<qsizetype>(program.size())));
    }
    QWidget* Result() { return Find<QWidget>("Image2"); }
    QAction* UndoAction() { return Find<QAction>("Undo"); }
    void Stroke(QPoint from, QPoint to) {
        QTest::mousePress(Result(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Result(), to);
        QTest::mouseRelease(Result(), Qt::LeftButton, Qt::NoModifier, to);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Result(), key, modifiers);
    }
    PixelRole RoleAt(int x, int y) { return morvalen::RoleAt(window.Document().Image(), x, y); }
    std::vector<std::uint8_t> program;
};

TEST_F(TouchUpTest, ASavedProgramOpensStraightIntoTheEditMode) {
    Open(WriteProgram("cat.prg"));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_TRUE(Find<QAction>("TouchUp")->isChecked());
    EXPECT_TRUE(Find<QLabel>("SourceNote")->isVisibleTo(&window));
    EXPECT_TRUE(Find<QLabel>("SourceNote")->text().contains(QStringLiteral("cat.prg")));
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_EQ(window.Document().ProgramBytes(), program);
    // No photo to measure it against.
    EXPECT_EQ(Find<QLabel>("ScoreLabel")->text(), QString());
    EXPECT_TRUE(Find<QAction>("SaveC64Prg1")->isEnabled());

    // A photo opened next converts as always, without the note.
    Open(WriteQuarters("next.jpg", 320, 200, {Red, Red, Red, Red}));
    EXPECT_FALSE(Find<QLabel>("SourceNote")->isVisibleTo(&window));
    EXPECT_TRUE(ConvertButton()->isEnabled());
}

TEST_F(TouchUpTest, EachStrokeIsOneNamedUndoStepAndTheSavesTakeIt) {
    Open(WriteProgram("cat.prg"));
    // The window is at zoom 1: preview pixels are picture pixels.
    Find<QAction>("PencilSprite")->trigger();
    Stroke({10, 10}, {20, 10});
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(RoleAt(x, 10), PixelRole::Sprite) << x;
    EXPECT_EQ(UndoAction()->text(), QStringLiteral("&Undo Pencil"));
    EXPECT_TRUE(window.isWindowModified());

    const QString saved = dir.filePath(QStringLiteral("edited.prg"));
    dialogs.saveAnswers.push_back(saved);
    Find<QAction>("SaveC64Prg1")->trigger();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), window.Document().ProgramBytes());
    EXPECT_NE(window.Document().ProgramBytes(), program);

    // The cell tool gives the cell under the click the colour chosen in the palette.
    Find<QAction>("CellColors")->trigger();
    Find<QWidget>("Panel10")->setFocus();
    QTest::mouseClick(Find<QWidget>("Panel10"), Qt::LeftButton);  // colour 7, yellow
    QTest::mouseClick(Result(), Qt::LeftButton, Qt::NoModifier, {100, 50});
    EXPECT_EQ(window.Document().CellColorsAt(CellIndexOf(100, 50)).ink, 7);
    EXPECT_EQ(UndoAction()->text(), QStringLiteral("&Undo Cell Colors"));
    // The slot colours are the conversion's, untouched by the edit colour.
    EXPECT_EQ(window.Document().Settings().colors, DefaultSelectedColors);

    UndoAction()->trigger();
    UndoAction()->trigger();
    EXPECT_EQ(window.Document().ProgramBytes(), program);
    EXPECT_FALSE(window.Document().Edited());
}

TEST_F(TouchUpTest, ACellIsChosenAndRecolouredWithTheKeys) {
    Open(WriteProgram("cat.prg"));
    Result()->setFocus();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(window.Document().Offset(), (PictureOffset{0, 0}));  // the arrows move the cursor, not the picture
    for (int step = 0; step < 4; ++step) Key(Qt::Key_BracketRight);  // from white (1) to colour 5
    Key(Qt::Key_Return);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    const CellColors cell = window.Document().CellColorsAt(CellsAcross + 2);
    EXPECT_EQ(cell.ink, 5);
    EXPECT_EQ(cell.paper, 5);
    // Swap ink and paper of the cell at the cursor with its tool's key.
    Key(Qt::Key_Left);
    const CellColors before = window.Document().CellColorsAt(CellsAcross + 1);
    QAction* swap = Find<QAction>("SwapCell");
    EXPECT_EQ(swap->shortcut(), QKeySequence(Qt::Key_W));
    swap->trigger();
    Key(Qt::Key_Return);
    EXPECT_EQ(window.Document().CellColorsAt(CellsAcross + 1), (CellColors{before.paper, before.ink}));
    EXPECT_EQ(UndoAction()->text(), QStringLiteral("&Undo Swap Ink/Paper"));
}

TEST_F(TouchUpTest, ARawImageAsksForItsSpriteColourOnce) {
    WriteProgram("unused.prg");
    const std::vector<std::uint8_t> raw(program.begin() + ViewerProgramSize, program.end());
    const QString path = WriteBytes("cat.raw", QByteArray(reinterpret_cast<const char*>(raw.data()),
                                                          static_cast<qsizetype>(raw.size())));
    Open(path);  // cancelled: nothing opens
    EXPECT_FALSE(window.Document().Converted());
    dialogs.spriteColorAnswers.push_back(program[ViewerSpriteColorOffset]);
    Open(path);
    EXPECT_EQ(window.Document().ProgramBytes(), program);
    Open(path);
    EXPECT_EQ(dialogs.spriteColorQuestions.size(), 2);
    EXPECT_EQ(window.Document().ProgramBytes(), program);
}

TEST_F(TouchUpTest, ADiskImageOfSeveralPicturesAsksWhichOne) {
    WriteProgram("first.prg");
    const std::vector<std::uint8_t> first = program;
    WriteProgram("second.prg");
    // The same photo makes the same picture; one pixel tells the second apart.
    const std::vector<std::uint8_t> second = [&] {
        PictureDocument document;
        NullObserver observer;
        document.Open(dir.filePath(QStringLiteral("second.prg")).toStdString(), observer);
        document.PaintPixel(0, 0, PixelRole::Sprite);
        return document.ProgramBytes();
    }();
    const DiskFile files[] = {{"FIRST", first}, {"SECOND", second}};
    const std::vector<std::uint8_t> disk = BuildDiskImage({"PICTURES", "AB"}, files);
    const QString path =
        WriteBytes("both.d64", QByteArray(reinterpret_cast<const char*>(disk.data()), static_cast<qsizetype>(disk.size())));
    dialogs.diskPictureAnswers.push_back(QStringLiteral("SECOND"));
    Open(path);
    ASSERT_EQ(dialogs.diskPictureQuestions.size(), 1u);
    EXPECT_EQ(dialogs.diskPictureQuestions[0], (QStringList{QStringLiteral("FIRST"), QStringLiteral("SECOND")}));
    EXPECT_EQ(window.Document().ProgramBytes(), second);
    EXPECT_TRUE(Find<QLabel>("SourceNote")->text().contains(QStringLiteral("SECOND on both.d64")));
    Open(path);  // cancelled: the first
    EXPECT_EQ(window.Document().ProgramBytes(), first);
}

// After touch-ups, a change of the settings asks before converting them
// away; kept, the controls go back; discarded, Undo brings them back.
TEST_F(TouchUpTest, AChangeOfTheSettingsAsksBeforeReplacingTouchUps) {
    Open(WriteQuarters("photo.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    Find<QAction>("ConvertAsYouChange")->setChecked(true);
    ConvertButton()->click();
    Find<QAction>("TouchUp")->setChecked(true);
    Find<QAction>("PencilSprite")->trigger();
    Stroke({10, 10}, {30, 10});
    const auto edited = window.Document().Image();
    ASSERT_TRUE(window.Document().Edited());
    EXPECT_TRUE(Find<QLabel>("ScoreLabel")->text().contains(QStringLiteral("clash")));

    dialogs.discardAnswers.push_back(false);
    TrackBar(4)->setValue(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.discardQuestions, 1);
    EXPECT_EQ(TrackBar(4)->value(), 0);
    EXPECT_EQ(window.Document().Image(), edited);

    dialogs.discardAnswers.push_back(true);
    TrackBar(4)->setValue(40);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(window.Document().Settings().brightness, 40);
    EXPECT_FALSE(window.Document().Edited());
    UndoAction()->trigger();
    EXPECT_EQ(UndoAction()->text(), QStringLiteral("&Undo Discard Touch-Ups"));
    UndoAction()->trigger();
    EXPECT_EQ(TrackBar(4)->value(), 0);
    EXPECT_EQ(window.Document().Image(), edited);
    EXPECT_TRUE(window.Document().Edited());
}

}  // namespace
}  // namespace morvalen::testing
