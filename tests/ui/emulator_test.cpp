// View › "Show on C64 Emulator": disabled before the first conversion; with no
// emulator to be found it says what it looks for and opens the settings; with
// a stand-in emulator, a script that records how it was started and waits to
// be told to end, the window goes on while it runs and the program file it
// was given is gone once it has ended.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "document/palette_choice.h"
#include "document/picture_document.h"
#include "ui/emulator_choice.h"
#include "ui/emulator_launcher.h"
#include "ui/user_dialogs.h"
#include "document/interrupt_handling.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

constexpr int WaitMilliseconds = 10000;

// Records its arguments and the files it was given next to itself (NAME.args,
// NAME.prg, and the palette as NAME.vpl), then runs until NAME.go appears.
// The tests empty the PATH.
constexpr const char* StandInScript = R"(#!/bin/sh
PATH=/usr/bin:/bin
prev=
for last; do
    [ "$prev" = -VICIIpalette ] && cp "$last" "$0.vpl"
    prev=$last
done
cp "$last" "$0.prg"
printf '%s\n' "$@" >"$0.args.part" && mv "$0.args.part" "$0.args"
while [ ! -e "$0.go" ]; do sleep 0.02; done
)";

class EmulatorTest : public PictureWindowTest {
protected:
    void SetUp() override {
        savedPath = qgetenv("PATH");
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        qputenv("PATH", QFile::encodeName(Bin()));  // nothing on the PATH but what a test puts there
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    QString Bin() const { return dir.filePath(QStringLiteral("bin")); }

    QString WriteStandIn(const QString& path, const char* script = StandInScript) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QAction* ShowItem() { return Find<QAction>("ShowOnEmulator"); }

    void OpenAndConvert() {
        Open(WriteFilled("photo.jpg", 320, 200, Green));
        ConvertButton()->click();
    }

    // The arguments the stand-in at path was started with, once it has written them.
    QStringList StartedWith(const QString& standIn) {
        const QString args = standIn + QStringLiteral(".args");
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(args); }, WaitMilliseconds)) return {};
        QFile file(args);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The colours of the palette file the stand-in at path was given.
    PaletteColors PaletteGiven(const QString& standIn) {
        QFile file(standIn + QStringLiteral(".vpl"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        return ParsePaletteText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), "given.vpl");
    }

    QByteArray SavedProgram() {
        const QString path = dir.filePath(QStringLiteral("saved.prg"));
        window.Document().SaveProgram(QFile::encodeName(path).toStdString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QByteArray savedPath;
};

TEST_F(EmulatorTest, DisabledBeforeTheFirstConversion) {
    WriteStandIn(Bin() + QStringLiteral("/x64sc"));
    EXPECT_FALSE(ShowItem()->isEnabled());
    Open(WriteFilled("photo.jpg", 320, 200, Green));
    EXPECT_FALSE(ShowItem()->isEnabled()) << "a picture, but nothing converted yet";
    ShowItem()->trigger();
    EXPECT_FALSE(QFileInfo::exists(Bin() + QStringLiteral("/x64sc.args")));
    ConvertButton()->click();
    EXPECT_TRUE(ShowItem()->isEnabled());
}

TEST_F(EmulatorTest, WithNoEmulatorTheItemSaysWhatItLooksForAndWhereToSetIt) {
    OpenAndConvert();
    Find<QMenu>("ViewMenu")->aboutToShow();
    EXPECT_EQ(ShowItem()->text(), QStringLiteral("Show on C64 Emulator…"));
    EXPECT_EQ(ShowItem()->toolTip(), QStringLiteral("No x64sc or x64 on the PATH: set one in Emulator Settings"));
    ShowItem()->trigger();
    EXPECT_EQ(dialogs.emulatorCalls, 1) << "the settings are asked for";
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A program set that is not there is named.
    dialogs.emulatorAnswers.push_back({QStringLiteral("/nowhere/x64sc"), false});
    Find<QAction>("EmulatorSettings")->trigger();
    EXPECT_EQ(ShowItem()->toolTip(), QStringLiteral("/nowhere/x64sc not found: set another in Emulator Settings"));
}

// The settings dialog names the emulator and where to get it, and OK takes
// no program that is not there; an empty box is VICE's from the PATH.
TEST_F(EmulatorTest, EmulatorSettingsNamesViceAndRefusesAProgramThatIsNotThere) {
    const QString standIn = WriteStandIn(Bin() + QStringLiteral("/my-x64sc"));
    QWidget parent;
    QtUserDialogs asking(&parent);
    QString told;
    bool refused = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (QLabel* label : dialog->findChildren<QLabel*>()) told += label->text();
        auto* program = dialog->findChild<QLineEdit*>(QStringLiteral("EmulatorProgram"));
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        program->setText(QStringLiteral("/nowhere/x64sc"));
        ok->click();
        refused = dialog->isVisible() &&
                  dialog->findChild<QLabel*>(QStringLiteral("EmulatorProblem"))->text().contains(
                      QStringLiteral("/nowhere/x64sc is not there"));
        program->setText(standIn);
        ok->click();
    });
    const auto chosen = asking.AskEmulator({});
    EXPECT_TRUE(told.contains(QStringLiteral("VICE")));
    EXPECT_TRUE(told.contains(QString::fromLatin1(ViceHome)));
    EXPECT_TRUE(refused) << "OK kept the dialog open and said why";
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->program, standIn);
}

// x64sc before x64 on the PATH; the window goes on while the emulator runs;
// the program file is the conversion's and is removed once the emulator ends.
TEST_F(EmulatorTest, AStandInOnThePathRunsTheConversionBesideTheWindow) {
    const QString x64sc = WriteStandIn(Bin() + QStringLiteral("/x64sc"));
    WriteStandIn(Bin() + QStringLiteral("/x64"));
    OpenAndConvert();
    Find<QMenu>("ViewMenu")->aboutToShow();
    EXPECT_EQ(ShowItem()->text(), QStringLiteral("Show on C64 Emulator"));
    ShowItem()->trigger();

    const QStringList arguments = StartedWith(x64sc);
    ASSERT_EQ(arguments.size(), 5) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(arguments.mid(0, 2), (QStringList{QStringLiteral("-VICIIextpal"), QStringLiteral("-VICIIpalette")}));
    EXPECT_EQ(arguments[3], QStringLiteral("-autostart"));
    const QString programFile = arguments[4];
    EXPECT_EQ(QFileInfo(arguments[2]).path(), QFileInfo(programFile).path()) << "the palette file beside it";
    EXPECT_EQ(PaletteGiven(x64sc), PaletteRGB) << "the standard palette, whatever the emulator's own setting";
    EXPECT_EQ(QFileInfo(programFile).fileName(), QStringLiteral("photo.prg"));
    EXPECT_TRUE(QFileInfo::exists(programFile)) << "kept while the emulator runs";
    EXPECT_FALSE(QFileInfo::exists(Bin() + QStringLiteral("/x64.args")));

    // The window is in use meanwhile: a new picture converts.
    Open(WriteFilled("other.jpg", 320, 200, Red));
    ConvertButton()->click();

    QFile(x64sc + QStringLiteral(".go")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(QFileInfo(programFile).path()); }, WaitMilliseconds))
        << "the temporary file is removed when the emulator ends";
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // What it was given is the first conversion's program file.
    QFile given(x64sc + QStringLiteral(".prg"));
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    const QByteArray program = given.readAll();
    EXPECT_EQ(program.size(), 17922);
    EXPECT_NE(program, SavedProgram()) << "the second picture converts differently";
    Open(WriteFilled("photo.jpg", 320, 200, Green));
    ConvertButton()->click();
    EXPECT_EQ(program, SavedProgram());
}

// A window ended by a second signal (or by the toolkit's exit when the
// display goes) while an emulator runs removes the emulator's file and folder
// on the way out, as the signal handler does.
TEST_F(EmulatorTest, TheEmulatorsTemporaryFilesGoWithAProgramEndedMeanwhile) {
    const QString x64sc = WriteStandIn(Bin() + QStringLiteral("/x64sc"));
    OpenAndConvert();
    Find<QMenu>("ViewMenu")->aboutToShow();
    ShowItem()->trigger();
    const QStringList arguments = StartedWith(x64sc);
    ASSERT_EQ(arguments.size(), 5);
    const QString folder = QFileInfo(arguments[4]).path();
    ASSERT_TRUE(QFileInfo::exists(arguments[4]));
    RemoveTemporaryFiles();
    EXPECT_FALSE(QFileInfo::exists(arguments[4]));
    EXPECT_FALSE(QFileInfo::exists(arguments[2]));
    EXPECT_FALSE(QFileInfo::exists(folder));
    QFile(x64sc + QStringLiteral(".go")).open(QIODevice::WriteOnly);
}

// A program set in the settings, by path, started as an NTSC C64; x64 is used
// when it is the only one on the PATH.
TEST_F(EmulatorTest, TheProgramAndMachineSetInTheSettings) {
    const QString own = WriteStandIn(dir.filePath(QStringLiteral("my emulator")));
    const QString x64 = WriteStandIn(Bin() + QStringLiteral("/x64"));
    OpenAndConvert();

    ShowItem()->trigger();
    EXPECT_EQ(StartedWith(x64).value(3), QStringLiteral("-autostart"));
    QFile(x64 + QStringLiteral(".go")).open(QIODevice::WriteOnly);

    dialogs.emulatorAnswers.push_back({own, true});
    Find<QAction>("EmulatorSettings")->trigger();
    ShowItem()->trigger();
    const QStringList arguments = StartedWith(own);
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{QStringLiteral("-ntsc"), QStringLiteral("-VICIIextpal"),
                                                QStringLiteral("-VICIIpalette")}));
    EXPECT_EQ(arguments[4], QStringLiteral("-autostart"));
    QFile(own + QStringLiteral(".go")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(QFileInfo(arguments[5]).path()); }, WaitMilliseconds));
}

// The emulator shows the conversion's palette: the one it was made under,
// also when the palette has changed since without a new conversion.
TEST_F(EmulatorTest, TheEmulatorGetsThePaletteOfTheConversion) {
    const QString x64sc = WriteStandIn(Bin() + QStringLiteral("/x64sc"));
    Find<QAction>("Palette_colodore")->trigger();
    OpenAndConvert();
    Find<QAction>("Palette_pepto-ntsc")->trigger();  // with Convert As You Change off: the result stays
    ShowItem()->trigger();
    ASSERT_FALSE(StartedWith(x64sc).isEmpty());
    EXPECT_EQ(PaletteGiven(x64sc), FindBuiltInPalette("colodore")->colors);
    QFile(x64sc + QStringLiteral(".go")).open(QIODevice::WriteOnly);
}

TEST_F(EmulatorTest, AnEmulatorThatCannotStartIsReported) {
    const QString broken = WriteStandIn(Bin() + QStringLiteral("/x64sc"), "#!/nonexistent/shell\n");
    OpenAndConvert();
    ShowItem()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, WaitMilliseconds));
    EXPECT_TRUE(dialogs.errors.first().startsWith(QStringLiteral("Cannot start ") + broken + QStringLiteral(": ")))
        << dialogs.errors.first().toStdString();
    EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("Emulator Settings")));
}

// An emulator that ends at once with an error never showed the picture: the
// report names it, its exit status and its last lines, and where to set
// another. One that ends well, or crashes, is told apart.
TEST_F(EmulatorTest, AnEmulatorThatEndsAtOnceWithAnErrorIsReported) {
    const struct {
        const char* name;
        const char* script;
        QStringList said;  // in the report, in this order; empty: no report
    } cases[] = {
        {"missing ROM", "#!/bin/sh\necho 'Loading system file'\necho \"Couldn't load kernal ROM\" >&2\nexit 255\n",
         {QStringLiteral("ended right after its start with exit status 255."), QStringLiteral("Loading system file"),
          QStringLiteral("Couldn't load kernal ROM"), QStringLiteral("View › Emulator Settings…")}},
        {"silent error", "#!/bin/sh\nexit 1\n",
         {QStringLiteral("exit status 1."), QStringLiteral("View › Emulator Settings…")}},
        {"crash", "#!/bin/sh\nkill -SEGV $$\n",
         {QStringLiteral("stopped right after its start"), QStringLiteral("View › Emulator Settings…")}},
        {"quit at once by the user", "#!/bin/sh\necho bye\nexit 0\n", {}},
    };
    OpenAndConvert();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.errors.clear();
        const QString emulator = WriteStandIn(Bin() + QStringLiteral("/x64sc"), c.script);
        const auto& launcher = *window.findChild<EmulatorLauncher*>();
        int runningWhileShown = -1;
        dialogs.whileErrorShown = [&] { runningWhileShown = launcher.Running(); };
        ShowItem()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.Running() == 0; }, WaitMilliseconds));
        if (c.said.isEmpty()) {
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(runningWhileShown, 0) << "its program file is gone before the report waits for the user";
        const QString& report = dialogs.errors.first();
        EXPECT_TRUE(report.startsWith(emulator)) << report.toStdString();
        qsizetype from = 0;
        for (const QString& part : c.said) {
            const qsizetype at = report.indexOf(part, from);
            EXPECT_GE(at, 0) << "no \"" << part.toStdString() << "\" in order in: " << report.toStdString();
            if (at >= 0) from = at + part.size();
        }
    }
}

}  // namespace
}  // namespace morvalen::testing
