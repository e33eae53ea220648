// The result shown is always said to be what it is: saves propose the name of
// the picture it was made from, and a result made from another picture or
// other settings is dimmed and marked until Convert (or live conversion)
// makes it current again.
#include <QCheckBox>
#include <QTest>
#include <functional>

#include "document/picture_document.h"
#include "ui/colour_swatch.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class ResultMarkTest : public PictureWindowTest {
protected:
    void SetUp() override {
        coffee = WriteFilled("coffee.jpg", 320, 200, Grey);
        chelsea = WriteFilled("chelsea.jpg", 320, 200, Red);
        Open(coffee);
        ConvertButton()->click();
    }

    QString ProposedFor(const char* command) {
        dialogs.saveAnswers.push_back(QString());  // cancelled
        Find<QAction>(command)->trigger();
        return dialogs.proposedNames.last();
    }
    bool Marked() {
        const bool dimmed = Find<PreviewView>("Image2")->Dimmed();
        const bool labelled = Find<QLabel>("ResultMark")->isVisibleTo(&window);
        EXPECT_EQ(dimmed, labelled) << "the preview and the status bar disagree";
        return dimmed && labelled;
    }
    QString MarkText() { return Find<QLabel>("ResultMark")->text(); }

    QString coffee;
    QString chelsea;
};

// The result of the picture before is marked with its name until a command
// that takes the result makes it again from the picture the title names.
TEST_F(ResultMarkTest, AnotherPictureOpenedMarksTheResultUntilASaveRemakesIt) {
    EXPECT_FALSE(Marked());
    Open(chelsea);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(MarkText(), QStringLiteral("Result of coffee.jpg — Convert to update"));
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + chelsea) << "what the opening said stays";
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("chelsea.jpg[*] - ")));

    EXPECT_EQ(ProposedFor("SaveC64Prg1"), dir.filePath(QStringLiteral("chelsea.prg")));
    EXPECT_FALSE(Marked());
    EXPECT_EQ(ProposedFor("SaveRaw1"), dir.filePath(QStringLiteral("chelsea.raw")));
}

TEST_F(ResultMarkTest, EveryKindOfChangeMarksTheResultAndChangingBackClearsIt) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> back;
    } changes[] = {
        {"slider", [&] { TrackBar(2)->setValue(30); }, [&] { TrackBar(2)->setValue(0); }},
        {"swap", [&] { Find<QCheckBox>("CheckBox1")->setChecked(true); },
         [&] { Find<QCheckBox>("CheckBox1")->setChecked(false); }},
        {"framing", [&] { Find<QAction>("FitPicture")->trigger(); }, [&] { Find<QAction>("ActualSize")->trigger(); }},
        {"colour", [&] { QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton); },
         [&] {
             const std::string first = "Panel" + std::to_string(3 + DefaultSelectedColors[0]);
             QTest::mouseClick(Find<ColourSwatch>(first.c_str()), Qt::LeftButton);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(Marked());
        // The picture open is the one the result was made from: not named as if another.
        EXPECT_EQ(MarkText(), QStringLiteral("Settings changed — Convert to update"));
        EXPECT_EQ(StatusText(), QString()) << "no \"Done\" beside the mark";
        c.back();
        EXPECT_FALSE(Marked());
    }
    TrackBar(4)->setValue(-20);
    ConvertButton()->click();
    EXPECT_FALSE(Marked());
}

// With live conversion the result follows by itself: nothing to mark.
TEST_F(ResultMarkTest, ConvertAsYouChangeNeverMarks) {
    Find<QAction>("ConvertAsYouChange")->setChecked(true);
    TrackBar(1)->setValue(50);
    EXPECT_FALSE(Marked());
    Open(chelsea);
    EXPECT_FALSE(Marked());
}

TEST_F(ResultMarkTest, EverySaveSaysSo) {
    const QString target = dir.filePath(QStringLiteral("cup.prg"));
    dialogs.saveAnswers.push_back(target);
    Find<QAction>("SaveC64Prg1")->trigger();
    EXPECT_EQ(StatusText(), QStringLiteral("Saved ") + target);
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("cup")));
    Find<QAction>("SaveRaw1")->trigger();
    EXPECT_EQ(StatusText(), QStringLiteral("Saved ") + dir.filePath(QStringLiteral("cup.raw")));
}


// Before and after in place: the result preview shows the adjusted picture
// while the toggle is on (or Space is held over it), at the same size.
TEST_F(ResultMarkTest, BeforeAndAfterShowsTheAdjustedPictureInTheResultPreview) {
    auto* result = Find<PreviewView>("Image2");
    const QImage after = result->grab().toImage();
    TrackBar(4)->setValue(60);  // brighter grey before conversion
    Find<QAction>("BeforeAfter")->setChecked(true);
    const QImage before = result->grab().toImage();
    EXPECT_EQ(before.size(), after.size());
    const QColor shown = before.pixelColor(10, 10);
    const int expected = 128 + 60;  // the grey, brightened
    EXPECT_NEAR(shown.red(), expected, JpegTolerance);
    EXPECT_NEAR(shown.green(), expected, JpegTolerance);

    EXPECT_FALSE(result->Dimmed());  // the picture itself is never out of date
    // Marked as what it is, inside the preview.
    auto* mark = Find<QLabel>("BeforeMark");
    EXPECT_TRUE(mark->isVisibleTo(&window));
    EXPECT_EQ(mark->text(), QStringLiteral("Before conversion"));
    EXPECT_TRUE(result->rect().contains(mark->geometry()));

    Find<QAction>("BeforeAfter")->setChecked(false);
    EXPECT_FALSE(mark->isVisibleTo(&window));
    EXPECT_TRUE(result->Dimmed());  // the result again, made with other settings
    TrackBar(4)->setValue(0);
    EXPECT_EQ(result->grab().toImage().pixel(10, 10), after.pixel(10, 10));
}

}  // namespace
}  // namespace morvalen::testing
