// A newcomer's first minutes: the empty window says what to do, a sample is
// one menu item away, and a picture converts as soon as it opens.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "document/best_picture.h"
#include "document/picture_document.h"
#include "document/silent_observer.h"
#include "ui/preferences.h"
#include "ui/preview_view.h"
#include "ui/recent_files.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// A window on a fresh home, as a first start has it.
class FirstStepsTest : public PictureWindowTest {
protected:
    FirstStepsTest() { fresh->SetScreenArea(QRect(0, 0, 1920, 1080)); }

    // Waits for the live conversion the window asked for when idle.
    bool ConvertedSoon() {
        return QTest::qWaitFor([this] { return fresh->Document().Converted(); });
    }
    template <typename Control>
    Control* FreshFind(const char* name) { return FindIn<Control>(*fresh, name); }

    QTemporaryDir home;
    QSettings store{home.filePath(QStringLiteral("fresh.conf")), QSettings::IniFormat};
    std::unique_ptr<TForm1> fresh = std::make_unique<TForm1>(&dialogs, &store);
};

// Light text over the black of both previews, until a picture opens.
TEST_F(FirstStepsTest, TheEmptyPreviewsSayWhatToDoFirst) {
    auto* source = FreshFind<PreviewView>("Image1");
    auto* result = FreshFind<PreviewView>("Image2");
    EXPECT_EQ(source->Hint(), QStringLiteral("Open a picture (Ctrl+O) or drop one here"));
    EXPECT_TRUE(result->Hint().contains(QStringLiteral("Help › Open Sample Picture")));
    const QImage drawn = source->grab().toImage();
    int lit = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) lit += qGray(drawn.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(lit, 100) << "the hint is drawn";

    fresh->OpenImageFile(WriteFilled("grey.jpg", 320, 200, Grey));
    EXPECT_TRUE(source->Hint().isEmpty());
    EXPECT_TRUE(result->Hint().isEmpty());
}

// Convert As You Change starts on: the first picture converts on opening,
// and once its per-cell search is done it is the command line's picture.
TEST_F(FirstStepsTest, TheFirstPictureConvertsOnOpeningAsTheCommandLineMakesIt) {
    EXPECT_TRUE(FreshFind<QAction>("ConvertAsYouChange")->isChecked());
    const QString photo = WriteQuarters("photo.jpg", 480, 240, {Red, Green, Blue, Yellow});
    fresh->OpenImageFile(photo);
    ASSERT_TRUE(ConvertedSoon());
    FreshFind<QAction>("CopyResult")->trigger();  // waits for the search under way

    PictureDocument commandLine;
    SilentObserver silent;
    ASSERT_EQ(commandLine.OpenFramed(photo.toStdString(), BestPictureFraming, silent).outcome, OpenOutcome::Opened);
    commandLine.SetSettings(BestPictureSettings());
    commandLine.Convert(silent);
    EXPECT_EQ(fresh->Document().RawBytes(), commandLine.RawBytes());
    // Turned off, it stays off.
    FreshFind<QAction>("ConvertAsYouChange")->setChecked(false);
    EXPECT_FALSE(Preferences(&store).ConvertAsYouChange());
}

// The sample opens and converts; it is no recent file, and its saves are
// proposed in the home folder, not where the copy lies.
TEST_F(FirstStepsTest, TheSampleOpensFromTheHelpMenu) {
    FreshFind<QAction>("OpenSample")->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    ASSERT_TRUE(fresh->Document().HasPicture());
    EXPECT_TRUE(fresh->windowTitle().startsWith(QStringLiteral("coffee.jpg")));
    ASSERT_TRUE(ConvertedSoon());
    dialogs.saveAnswers.push_back(QString());
    FreshFind<QAction>("SaveC64Prg1")->trigger();
    EXPECT_EQ(dialogs.proposedNames, QStringList{QDir::home().filePath(QStringLiteral("coffee.prg"))});
    EXPECT_TRUE(RecentFiles(&store).Files().isEmpty());
    // Asked for again, it opens again.
    FreshFind<QAction>("OpenSample")->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A laptop's work area under a panel: before it is shown the window cannot
// know its frame and assumes a large one, which leaves 1x; once shown and
// framed, 2x fits and is taken. Nothing of this is stored: only the zoom the
// user then picks is.
TEST_F(FirstStepsTest, TheRealFrameDecidesTheZoomAndNothingIsStoredUnasked) {
    const QRect laptop(0, 0, 1366, 724);
    fresh->SetScreenArea(laptop);
    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return FreshFind<QAction>("Zoom2x")->isChecked(); }));
    EXPECT_EQ(FreshFind<QWidget>("Image1")->height(), 400);
    EXPECT_TRUE(laptop.contains(fresh->frameGeometry()));
    QTest::qWait(50);
    EXPECT_EQ(store.allKeys(), QStringList()) << "nothing chosen, nothing stored";

    FreshFind<QAction>("Zoom1x")->trigger();
    EXPECT_EQ(Preferences(&store).Zoom(MaxZoom), 1);
    fresh->showMaximized();
    QTest::qWait(50);
    EXPECT_EQ(Preferences(&store).Zoom(MaxZoom), 1) << "a maximised window's zoom is no choice";
}

}  // namespace
}  // namespace morvalen::testing
