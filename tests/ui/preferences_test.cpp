// What the window remembers between sessions, read back by a second window
// from the same scratch settings file; and Open Recent.
#include <QMenu>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/preferences.h"
#include "ui/recent_files.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// Checks by round trip what outlives a session: a window or the test itself writes an INI file in
// a temporary folder, and a later window, Preferences or RecentFiles reads it back. A QSettings in
// a block of its own writes its pending changes when the block ends, so the file is complete
// before the next store opens it. The tests that build windows give each its own FakeDialogs and
// use the fixture mainly for its pictures. The list test without a settings file works on a
// RecentFiles in memory alone.
class PreferencesTest : public PictureWindowTest {
protected:
    QString SettingsFile() { return scratch.filePath(QStringLiteral("morvalen-hires.conf")); }

    QTemporaryDir scratch;
};

TEST_F(PreferencesTest, ASecondWindowStartsWithTheViewTheFirstLeft) {
    const QString picture = WriteFilled("kept.jpg", 640, 400, Grey);
    {
        QSettings store(SettingsFile(), QSettings::IniFormat);
        FakeDialogs firstDialogs;
        TForm1 first(&firstDialogs, &store);
        // Set before the zoom is chosen, as the test platform's smaller screen might not have room
        // for it.
        first.SetScreenArea(QRect(0, 0, 3840, 2160));
        first.findChild<QAction*>(QStringLiteral("Zoom2x"))->trigger();
        first.findChild<QAction*>(QStringLiteral("ConvertAsYouChange"))->setChecked(true);
        first.findChild<QAction*>(QStringLiteral("RunsOnAnyC64"))->setChecked(true);
        first.OpenImageFile(picture);
        // Moved off its default of 0, so that the last check can tell a slider that starts afresh
        // from one that was remembered.
        first.findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(80);
        firstDialogs.emulatorAnswers.push_back({QStringLiteral("/opt/vice/x64sc"), true});
        first.findChild<QAction*>(QStringLiteral("EmulatorSettings"))->trigger();
    }
    QSettings store(SettingsFile(), QSettings::IniFormat);
    FakeDialogs secondDialogs;
    TForm1 second(&secondDialogs, &store);
    // On a screen as large as the first one's: the test platform's own is smaller.
    second.SetScreenArea(QRect(0, 0, 3840, 2160));
    EXPECT_TRUE(second.findChild<QAction*>(QStringLiteral("Zoom2x"))->isChecked());
    // Twice the 320 pixels of the preview at its normal size.
    EXPECT_EQ(second.findChild<QWidget*>(QStringLiteral("Image1"))->width(), 640);
    EXPECT_TRUE(second.findChild<QAction*>(QStringLiteral("ConvertAsYouChange"))->isChecked());
    EXPECT_TRUE(second.findChild<QAction*>(QStringLiteral("RunsOnAnyC64"))->isChecked());
    EXPECT_EQ(second.Document().ProgramMachine(), ViewerMachine::Any);
    EXPECT_EQ(Preferences(&store).LastFolder(), dir.path());
    EXPECT_EQ(RecentFiles(&store).Files(), QStringList{picture});
    // The outer parentheses keep the macro from taking the comma inside the braces as one between
    // its own arguments.
    EXPECT_EQ(Preferences(&store).Emulator(), (EmulatorChoice{QStringLiteral("/opt/vice/x64sc"), true}));
    // The conversion settings start from their defaults.
    EXPECT_EQ(second.findChild<QSlider*>(QStringLiteral("TrackBar1"))->value(), 0);
}

TEST_F(PreferencesTest, NonsenseInTheFileGivesTheDefaults) {
    {
        QSettings store(SettingsFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("view/zoom"), QStringLiteral("huge"));
        store.setValue(QStringLiteral("view/convertAsYouChange"), 7);
    }
    QSettings store(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(Preferences(&store).Zoom(3), std::nullopt);
    // Unlike "huge" this does read as a number, so it reaches the check of the value itself.
    // Preferences uses the same QSettings object and sees the change without a sync.
    store.setValue(QStringLiteral("view/zoom"), 9);
    EXPECT_EQ(Preferences(&store).Zoom(3), std::nullopt);
}

// A switch is on or off only when it says so; anything else is its default:
// off, but on for Convert As You Change.
TEST_F(PreferencesTest, SwitchesAreReadStrictly) {
    const struct {
        const char* written;  // as a person might leave it in the file
        bool on;
        // False for text that is no switch value at all; on is then false too, which is the
        // default of two of the three switches.
        bool known = true;
    } cases[] = {
        {"true", true}, {"True", true}, {"1", true}, {"false", false}, {"0", false},
        {"banana", false, false}, {"yes", false, false}, {"", false, false}, {"2", false, false},
        {"@Invalid()", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        {
            // Written as plain text because setValue would escape a string such as "@Invalid()",
            // which is QSettings' own notation for an invalid value. The block closes the file
            // before QSettings opens it.
            QFile file(SettingsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray value(c.written);
            file.write("[view]\nconvertAsYouChange=" + value + "\n[files]\nrunsOnAnyC64=" + value +
                       "\n[emulator]\nntsc=" + value + "\n");
        }
        QSettings store(SettingsFile(), QSettings::IniFormat);
        const Preferences prefs(&store);
        // For "banana" this is false || true, the default of on; for "0" it is false || false, so
        // a plain off is respected.
        EXPECT_EQ(prefs.ConvertAsYouChange(), c.on || !c.known);
        EXPECT_EQ(prefs.RunsOnAnyC64(), c.on);
        EXPECT_EQ(prefs.Emulator().ntsc, c.on);
    }
    // What the window writes reads back.
    QSettings store(SettingsFile(), QSettings::IniFormat);
    Preferences prefs(&store);
    // False is the telling half: if the write were lost, the value would read back as on, its
    // default.
    for (const bool on : {true, false}) {
        prefs.SetConvertAsYouChange(on);
        EXPECT_EQ(Preferences(&store).ConvertAsYouChange(), on);
    }
}

// A recent list grown huge by hand or by another program is cut to ten as
// soon as it is read, so it is not kept and written out whole again.
TEST_F(PreferencesTest, AHugeRecentListIsCutToTen) {
    QStringList huge;
    for (int i = 0; i < 20000; ++i) huge << QStringLiteral("/photos/%1.jpg").arg(i);
    {
        QSettings store(SettingsFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("files/recent"), huge);
    }
    // Taken after the block above has closed its store, so the full list is in the file.
    const qint64 hugeSize = QFileInfo(SettingsFile()).size();
    {
        QSettings store(SettingsFile(), QSettings::IniFormat);
        // Declared before the window, which is given pointers to it and to the store; locals are
        // destroyed in reverse order, so both outlive the window.
        FakeDialogs quiet;
        TForm1 reader(&quiet, &store);
        reader.findChild<QAction*>(QStringLiteral("ConvertAsYouChange"))->setChecked(true);  // another preference written
    }
    QSettings store(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("files/recent")).toStringList(), huge.mid(0, RecentFiles::Most));
    // Ten entries of 20000 are a two-thousandth of the list, so a factor of 100 leaves ample room
    // for the other keys in the file.
    EXPECT_LT(QFileInfo(SettingsFile()).size() * 100, hugeSize);
}

TEST(RecentFiles, NewestFirstEachOnceAtMostTen) {
    RecentFiles recent(nullptr);
    for (int i = 1; i <= 12; ++i) recent.Add(QStringLiteral("/p/%1.jpg").arg(i));
    // After twelve additions the list holds 12 down to 3, as 1 and 2 have dropped off. Adding 5
    // again moves it to the front without pushing out another: 5, 12, 11, 10, 9, 8, 7, 6, 4, 3.
    recent.Add(QStringLiteral("/p/5.jpg"));
    const QStringList files = recent.Files();
    ASSERT_EQ(files.size(), RecentFiles::Most);
    EXPECT_EQ(files.first(), QStringLiteral("/p/5.jpg"));
    EXPECT_EQ(files.at(1), QStringLiteral("/p/12.jpg"));
    EXPECT_EQ(files.count(QStringLiteral("/p/5.jpg")), 1);
    EXPECT_FALSE(files.contains(QStringLiteral("/p/2.jpg")));
    recent.Remove(QStringLiteral("/p/12.jpg"));
    EXPECT_EQ(recent.Files().at(1), QStringLiteral("/p/11.jpg"));
}

TEST_F(PreferencesTest, OpenRecentOpensAFileAgainAndForgetsOneThatIsGone) {
    QSettings store(SettingsFile(), QSettings::IniFormat);
    FakeDialogs recentDialogs;
    TForm1 recentWindow(&recentDialogs, &store);
    const QString first = WriteFilled("first.jpg", 320, 200, Red);
    const QString second = WriteFilled("second.jpg", 320, 200, Blue);
    recentWindow.OpenImageFile(first);
    recentWindow.OpenImageFile(second);

    auto* menu = recentWindow.findChild<QMenu*>(QStringLiteral("RecentMenu"));
    // The signal is sent by hand to have the entries built without opening the menu on screen.
    emit menu->aboutToShow();
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("&1 second.jpg"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("&2 first.jpg"));
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(Shows(recentWindow.Document().SourcePreview().Pixel(10, 10), Red));

    QFile::remove(second);
    // Opening first.jpg from the menu moved it to the front, so in the rebuilt menu second.jpg has
    // index 1.
    emit menu->aboutToShow();
    menu->actions().at(1)->trigger();  // second.jpg, now gone
    EXPECT_EQ(recentDialogs.errors.size(), 1);
    // The failed opening has to take the entry out of the stored list as well as report the error.
    EXPECT_EQ(RecentFiles(&store).Files(), QStringList{first});
}

}  // namespace
}  // namespace morvalen::testing
