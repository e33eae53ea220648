// The save commands: each proposes the last name with its own extension,
// completes a name typed without one, and never replaces a file unasked.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "support/disk_reader.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

constexpr qint64 RawSize = 16384;
constexpr qint64 ProgramSize = 17922;
constexpr qint64 DiskSize = 174848;

class WindowSaveTest : public PictureWindowTest {
protected:
    void SetUp() override {
        Open(WriteFilled("photo.jpg", 320, 200, Grey));
        ConvertButton()->click();
    }

    QString InDir(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

    void Save(const char* command, const QString& answer) {
        dialogs.saveAnswers.push_back(answer);
        Find<QAction>(command)->trigger();
    }

    QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Save Raw used to propose the .prg just saved and replace it unasked.
TEST_F(WindowSaveTest, EachCommandProposesTheLastNameWithItsOwnExtension) {
    for (const char* command : {"SaveRaw1", "SaveC64Prg1", "ExportPreview", "SaveDiskImage"}) Save(command, QString());
    EXPECT_EQ(dialogs.proposedNames,
              (QStringList{InDir("photo.raw"), InDir("photo.prg"), InDir("photo.png"), InDir("photo.d64")}));
    EXPECT_EQ(dialogs.saveFilters.mid(2), (QStringList{QStringLiteral("PNG Image (*.png)"),
                                                       QStringLiteral("1541 Disk Image (*.d64)")}));

    Save("SaveC64Prg1", InDir("cup.prg"));
    Save("SaveRaw1", InDir("cup.raw"));  // the proposal taken as it is
    EXPECT_EQ(dialogs.proposedNames.last(), InDir("cup.raw"));
    EXPECT_EQ(QFileInfo(InDir("cup.prg")).size(), ProgramSize);
    EXPECT_EQ(QFileInfo(InDir("cup.raw")).size(), RawSize);
    EXPECT_TRUE(dialogs.replaceQuestions.isEmpty());

}

// Save C64 Prg asks once for each picture and then saves into that file;
// Save C64 Prg As asks every time and is the file saved into from then on.
TEST_F(WindowSaveTest, SaveC64PrgAsksOnceForEachPicture) {
    Save("SaveC64Prg1", InDir("first.prg"));
    ASSERT_EQ(dialogs.saveTitles.size(), 1);
    EXPECT_FALSE(window.isWindowModified());
    TrackBar(4)->setValue(60);
    ConvertButton()->click();
    EXPECT_TRUE(window.isWindowModified()) << "the title marks a result not saved";
    const QByteArray before = Contents(InDir("first.prg"));
    Find<QAction>("SaveC64Prg1")->trigger();
    EXPECT_EQ(dialogs.saveTitles.size(), 1) << "no dialog the second time";
    EXPECT_NE(Contents(InDir("first.prg")), before) << "the brighter result went into the same file";
    EXPECT_EQ(StatusText(), QStringLiteral("Saved ") + InDir("first.prg"));
    EXPECT_FALSE(window.isWindowModified());

    Save("SaveC64PrgAs", InDir("second.prg"));
    EXPECT_EQ(dialogs.saveTitles.size(), 2);
    ConvertButton()->click();
    Find<QAction>("SaveC64Prg1")->trigger();
    EXPECT_EQ(dialogs.saveTitles.size(), 2);
    EXPECT_EQ(Contents(InDir("second.prg")).size(), ProgramSize);

    // The next picture asks again, with its own name.
    Open(WriteFilled("cat.jpg", 320, 200, Grey));
    ConvertButton()->click();
    Save("SaveC64Prg1", QString());
    EXPECT_EQ(dialogs.saveTitles.size(), 3);
    EXPECT_EQ(dialogs.proposedNames.last(), InDir("cat.prg"));
}

// Another picture opened while the last one's result is still shown: Save and
// Copy act on the picture the title names, and say so.
TEST_F(WindowSaveTest, SaveAndCopyTakeThePictureTheTitleNames) {
    Open(WriteQuarters("cat.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ASSERT_TRUE(window.windowTitle().startsWith(QStringLiteral("cat.jpg")));
    Save("SaveC64Prg1", InDir("cat.prg"));
    EXPECT_EQ(dialogs.proposedNames.last(), InDir("cat.prg"));

    PictureDocument cat;
    SilentObserver silent;
    ASSERT_EQ(cat.Open(InDir("cat.jpg").toStdString(), silent).outcome, OpenOutcome::Opened);
    cat.Convert(silent);
    const QByteArray catProgram(reinterpret_cast<const char*>(cat.ProgramBytes().data()),
                                static_cast<qsizetype>(cat.ProgramBytes().size()));
    EXPECT_EQ(Contents(InDir("cat.prg")), catProgram);

    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    QApplication::clipboard()->clear();
    Find<QAction>("CopyResult")->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              PreviewImage(window.Document().ResultPreview()));
    EXPECT_EQ(StatusText(), QStringLiteral("Result of grey.jpg copied"));
    EXPECT_FALSE(Find<QLabel>("ResultMark")->isVisible()) << "the result shown is grey's now";
}

// "Runs on Any C64" swaps the viewer in front of the same image, and back.
TEST_F(WindowSaveTest, RunsOnAnyC64SavesTheViewerForEveryMachine) {
    QAction* anyC64 = Find<QAction>("RunsOnAnyC64");
    ASSERT_FALSE(anyC64->isChecked());
    EXPECT_EQ(anyC64->text(), QStringLiteral("Runs on Any C64 (PAL and NTSC)"));
    Save("SaveC64Prg1", InDir("pal.prg"));
    anyC64->trigger();
    Save("SaveC64PrgAs", InDir("any.prg"));
    anyC64->trigger();
    Save("SaveC64PrgAs", InDir("pal-again.prg"));

    const QByteArray pal = Contents(InDir("pal.prg"));
    const QByteArray any = Contents(InDir("any.prg"));
    ASSERT_EQ(pal.size(), ProgramSize);
    ASSERT_EQ(any.size(), ProgramSize - 1);
    EXPECT_EQ(any.left(2), QByteArray("\x01\x08", 2));  // load address $0801
    EXPECT_EQ(any.right(RawSize), pal.right(RawSize));
    EXPECT_EQ(Contents(InDir("pal-again.prg")), pal);
}

TEST_F(WindowSaveTest, ANameTypedWithoutExtensionGetsTheCommandsOne) {
    const struct {
        const char* command;
        const char* typed;
        const char* written;
        qint64 size;  // 0: a PNG picture
    } cases[] = {
        {"SaveRaw1", "a", "a.raw", RawSize},
        {"SaveC64Prg1", "b", "b.prg", ProgramSize},
        {"ExportPreview", "c", "c.png", 0},
        {"SaveRaw1", "d.", "d.raw", RawSize},
        {"SaveRaw1", "e.bin", "e.bin", RawSize},
        {"SaveDiskImage", "f", "f.d64", DiskSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Save(c.command, InDir(c.typed));
        if (QString::fromLatin1(c.typed) != QString::fromLatin1(c.written)) {
            EXPECT_FALSE(QFileInfo::exists(InDir(c.typed)));
        }
        if (c.size > 0) {
            EXPECT_EQ(QFileInfo(InDir(c.written)).size(), c.size);
        } else {
            EXPECT_TRUE(Contents(InDir(c.written)).startsWith("\x89PNG"));
        }
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Each kind of file goes where that kind was last saved, also for the result
// of the next picture, and in the next session; a kind never saved yet goes
// beside the picture.
TEST_F(WindowSaveTest, EachKindIsProposedInTheFolderItWasLastSavedInto) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("c64")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("previews")));
    Save("SaveC64Prg1", InDir("c64/photo.prg"));
    Save("ExportPreview", InDir("previews/photo.png"));

    Open(WriteFilled("cat.jpg", 320, 200, Grey));
    ConvertButton()->click();
    for (const char* command : {"SaveC64Prg1", "ExportPreview", "SaveRaw1"}) Save(command, QString());
    EXPECT_EQ(dialogs.proposedNames.mid(2),
              (QStringList{InDir("c64/cat.prg"), InDir("previews/cat.png"), InDir("cat.raw")}));
}

// No to the replace question saves nothing, and the status bar no longer
// speaks of the save before.
TEST_F(WindowSaveTest, DecliningToReplaceSaysNothingWasSaved) {
    Save("SaveC64Prg1", InDir("photo.prg"));
    ASSERT_EQ(StatusText(), QStringLiteral("Saved ") + InDir("photo.prg"));
    dialogs.replaceAnswers = {false};
    Save("SaveC64PrgAs", InDir("photo"));
    EXPECT_EQ(StatusText(), QStringLiteral("Not saved: ") + InDir("photo.prg") + QStringLiteral(" is kept as it was"));
}

// The dialog has asked about the name it returned; a name the window
// completed is asked about by the window.
TEST_F(WindowSaveTest, ReplacingAFileUnderACompletedNameIsAskedFirst) {
    const QString program = InDir("photo.prg");
    QFile existing(program);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    dialogs.replaceAnswers = {false};
    Save("SaveC64Prg1", InDir("photo"));
    EXPECT_EQ(dialogs.replaceQuestions, QStringList{program});
    EXPECT_EQ(Contents(program), QByteArray("keep me"));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    dialogs.replaceAnswers = {true};
    Save("SaveC64Prg1", InDir("photo"));
    EXPECT_EQ(dialogs.replaceQuestions.size(), 2);
    EXPECT_EQ(QFileInfo(program).size(), ProgramSize);

    // Typed in full, or a new file: no question from the window.
    Save("SaveC64PrgAs", program);
    Save("SaveC64PrgAs", InDir("fresh"));
    EXPECT_EQ(dialogs.replaceQuestions.size(), 2);
    EXPECT_EQ(QFileInfo(InDir("fresh.prg")).size(), ProgramSize);
}

// The disk holds the program file, named like the disk after the file the
// user chose; an existing disk is replaced only when the user says so.
TEST_F(WindowSaveTest, SaveDiskImageHoldsTheProgramFileNamedAfterTheDisk) {
    Save("SaveC64Prg1", InDir("alone.prg"));
    Save("SaveDiskImage", InDir("My Cat.d64"));
    const QByteArray image = Contents(InDir("My Cat.d64"));
    const auto disk = ReadDisk(std::span(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                         static_cast<std::size_t>(image.size())));
    EXPECT_EQ(disk.name, "MY CAT");
    ASSERT_EQ(disk.files.size(), 1U);
    EXPECT_EQ(disk.files[0].name, "MY CAT");
    const QByteArray program = Contents(InDir("alone.prg"));
    EXPECT_EQ(disk.files[0].bytes, std::vector<std::uint8_t>(program.begin(), program.end()));
    EXPECT_EQ(disk.freeBlocks, 664 - 71);

    dialogs.replaceAnswers = {false};
    Save("SaveDiskImage", InDir("My Cat"));
    EXPECT_EQ(dialogs.replaceQuestions, QStringList{InDir("My Cat.d64")});
    EXPECT_EQ(Contents(InDir("My Cat.d64")), image);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(WindowSaveTest, ExportPreviewWritesTheResultPreviewAsPng) {
    Save("ExportPreview", InDir("shown.png"));
    const QImage png(InDir("shown.png"));
    ASSERT_EQ(png.size(), QSize(320, 200));
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            wrong += (png.pixel(x, y) & 0xFFFFFF) != SwapRedBlue(window.Document().ResultPreview().Pixel(x, y));
    EXPECT_EQ(wrong, 0);
}

// Before the first conversion there is nothing to save: the four saves are
// greyed, as the emulator item is, and come on with the first result.
TEST_F(PictureWindowTest, TheSavesAreEnabledOnlyOnceSomethingIsConverted) {
    const std::array<const char*, 5> items = {"SaveRaw1", "SaveC64Prg1", "ExportPreview", "SaveDiskImage",
                                              "ShowOnEmulator"};
    for (const char* item : items) EXPECT_FALSE(Find<QAction>(item)->isEnabled()) << item << " at start";
    Open(WriteFilled("photo.jpg", 320, 200, Grey));
    for (const char* item : items) EXPECT_FALSE(Find<QAction>(item)->isEnabled()) << item << " before Convert";
    ConvertButton()->click();
    for (const char* item : items) EXPECT_TRUE(Find<QAction>(item)->isEnabled()) << item << " after Convert";
    Open(WriteFilled("cat.jpg", 320, 200, Grey));
    for (const char* item : items) EXPECT_TRUE(Find<QAction>(item)->isEnabled()) << item << " with the last result";
}

}  // namespace
}  // namespace morvalen::testing
