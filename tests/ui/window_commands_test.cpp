// The window's newer commands: every one in a menu with its key, the
// keyboard reaching the swatches and the previews, the score saying what it
// measures, Edit › Copy, the question before quitting, titled save dialogs,
// the black of what Fit leaves uncovered, and Compare.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "document/picture_document.h"
#include "ui/colour_swatch.h"
#include "ui/compare_view.h"
#include "ui/score_text.h"
#include "ui/user_dialogs.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

using WindowCommandsTest = PictureWindowTest;

// Each command sits in a menu and shows its key there.
TEST_F(WindowCommandsTest, EveryCommandIsInAMenuWithItsKey) {
    const struct {
        const char* action;
        const char* menu;
        QKeySequence key;
    } commands[] = {
        {"ConvertAction", "ConvertMenu", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {"SuggestAction", "ConvertMenu", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"ThreeColors", "ConvertMenu", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"PerCell", "ConvertMenu", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"CompareAction", "ConvertMenu", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"DefaultsAction", "ConvertMenu", QKeySequence()},
        {"CopyResult", "EditMenu", QKeySequence::Copy},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.action);
        EXPECT_TRUE(Find<QMenu>(c.menu)->actions().contains(Find<QAction>(c.action)));
        EXPECT_EQ(Find<QAction>(c.action)->shortcut(), c.key);
    }
    // The buttons leave their keys to the menu, so that no key is taken twice.
    for (const char* button : {"BitBtn1", "SuggestButton"}) EXPECT_TRUE(Find<QPushButton>(button)->shortcut().isEmpty());

    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Find<QComboBox>("ColorModeChoice")->currentIndex(), 1);
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Find<QComboBox>("ColorModeChoice")->currentIndex(), 0);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(window.Document().Converted());
}

// Tab reaches the palette at one swatch, the arrows move along it and Space
// takes the colour; a preview with the focus pans with the arrows.
TEST_F(WindowCommandsTest, TheKeyboardReachesSwatchesAndPansThePreviews) {
    Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* first = Find<ColourSwatch>("Panel3");
    QWidget* focus = nullptr;
    for (int tab = 0; tab < 80 && focus != first; ++tab) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    ASSERT_EQ(focus, first) << "Tab never reached the palette";
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    for (int step = 0; step < 3; ++step) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Find<ColourSwatch>("Panel5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(window.Document().Settings().colors[1], 2);
    // The next Tab leaves the palette rather than walking through it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(qobject_cast<ColourSwatch*>(QApplication::focusWidget()) &&
                 QApplication::focusWidget()->parentWidget() == Find<QWidget>("GroupBox1"));

    auto* source = Find<QWidget>("Image1");
    source->setFocus();
    const PictureOffset before = window.Document().Offset();
    QTest::keyClick(source, Qt::Key_Right);
    QTest::keyClick(source, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(window.Document().Offset(), (PictureOffset{before.x + 1, before.y + 8}));
    QTest::keyClick(Find<QWidget>("Image2"), Qt::Key_Left);
    EXPECT_EQ(window.Document().Offset().x, before.x);
    for (const char* bar : {"ScrollBar1", "ScrollBar2"})
        EXPECT_TRUE(Find<QWidget>(bar)->focusPolicy() & Qt::TabFocus) << bar;
}

// The dithering group keeps the desktop's conventions: Tab enters at the
// button checked and leaves the group at the next Tab; the arrows check the
// next button as they move to it, wrapping around; a check that Undo puts
// back is where Tab enters.
TEST_F(WindowCommandsTest, TheDitheringGroupFollowsTheRadioGroupConventions) {
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* custom = Find<QRadioButton>("RadioButton6");
    const auto tabTo = [this](QWidget* wanted) {
        for (int tab = 0; tab < 80 && QApplication::focusWidget() != wanted; ++tab)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        return QApplication::focusWidget() == wanted;
    };
    Find<QWidget>("Image1")->setFocus();
    ASSERT_TRUE(tabTo(custom)) << "Tab never reached the checked button";
    for (const char* other : {"RadioButton7", "RadioButton4", "DitherSierra"})
        EXPECT_FALSE(Find<QRadioButton>(other)->focusPolicy() & Qt::TabFocus) << other;

    QTest::keyClick(custom, Qt::Key_Down);
    auto* floyd = Find<QRadioButton>("DitherFloydSteinberg");
    EXPECT_EQ(QApplication::focusWidget(), floyd);
    EXPECT_TRUE(floyd->isChecked()) << "the arrow checks the button it moves to";
    QTest::keyClick(floyd, Qt::Key_Up);
    QTest::keyClick(custom, Qt::Key_Up);
    QTest::keyClick(Find<QRadioButton>("RadioButton5"), Qt::Key_Up);
    QTest::keyClick(Find<QRadioButton>("RadioButton4"), Qt::Key_Up);
    auto* none = Find<QRadioButton>("RadioButton7");
    EXPECT_TRUE(none->isChecked());
    QTest::keyClick(none, Qt::Key_Up);
    EXPECT_TRUE(Find<QRadioButton>("DitherSierra")->isChecked()) << "Up from the first wraps to the last";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(QApplication::focusWidget()) &&
                 QApplication::focusWidget()->parentWidget() == Find<QWidget>("GroupBox3"))
        << "the next Tab leaves the group";

    // Undo brings Custom back without the buttons' signals; Tab still enters there.
    while (Find<QAction>("Undo")->isEnabled()) Find<QAction>("Undo")->trigger();
    ASSERT_TRUE(custom->isChecked());
    Find<QWidget>("Image1")->setFocus();
    EXPECT_TRUE(tabTo(custom));
}

// The score's word puts it on a scale, and the tooltip names the scale in
// lines a person reads, not one line across the screen.
TEST(ScoreText, NamesWhereOnTheScaleTheScoreIs) {
    const struct {
        double score;
        const char* text;
    } cases[] = {
        {4.01, "Score 4.01 (very close)"}, {6.0, "Score 6.00 (close)"},  {11.99, "Score 11.99 (close)"},
        {14.29, "Score 14.29 (fair)"},     {29.99, "Score 29.99 (rough)"}, {30.0, "Score 30.00 (far off)"},
        {43.55, "Score 43.55 (far off)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreText(c.score), QString::fromLatin1(c.text)) << c.score;
    EXPECT_EQ(ScoreScale(), QStringLiteral("below 6 very close, below 12 close, below 20 fair, below 30 rough, "
                                           "from 30 on far off"));
}

TEST_F(WindowCommandsTest, TheScoresTooltipWraps) {
    const QString tip = Find<QLabel>("ScoreLabel")->toolTip();
    EXPECT_TRUE(tip.contains(ScoreScale()));
    ASSERT_TRUE(Qt::mightBeRichText(tip)) << "only rich text tooltips wrap";
    QLabel shown(tip);  // as the tooltip lays it out
    shown.setWordWrap(true);
    EXPECT_LT(shown.sizeHint().width(), 600);
}

// The score says what it measures, and goes while it belongs to other settings.
TEST_F(WindowCommandsTest, TheScoreSaysWhatItMeasuresAndHidesWhenStale) {
    auto* score = Find<QLabel>("ScoreLabel");
    EXPECT_TRUE(score->toolTip().contains(QStringLiteral("difference from the adjusted picture, lower is better")));
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ConvertButton()->click();
    EXPECT_TRUE(score->text().startsWith(QStringLiteral("Score %1 (").arg(window.Document().Score(), 0, 'f', 2)));
    TrackBar(4)->setValue(100);
    EXPECT_EQ(score->text(), QString()) << "the old score is not shown beside the changed settings";
    TrackBar(4)->setValue(0);
    EXPECT_FALSE(score->text().isEmpty()) << "the settings it belongs to again";
}

TEST_F(WindowCommandsTest, CopyPutsTheResultOnTheClipboard) {
    EXPECT_FALSE(Find<QAction>("CopyResult")->isEnabled());
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ConvertButton()->click();
    ASSERT_TRUE(Find<QAction>("CopyResult")->isEnabled());
    QApplication::clipboard()->clear();
    Find<QAction>("CopyResult")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(320, 200));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), PreviewImage(window.Document().ResultPreview()));
}

// Closing asks only with a result never saved, and only until told not to.
TEST_F(WindowCommandsTest, QuittingWithAnUnsavedResultAsksFirst) {
    const auto close = [&] {
        QCloseEvent event;
        QApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(close()) << "nothing converted: nothing to lose";
    EXPECT_EQ(dialogs.quitQuestions, 0);
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    ConvertButton()->click();
    EXPECT_FALSE(close()) << "Cancel keeps the window";
    EXPECT_EQ(dialogs.quitQuestions, 1);

    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("grey.prg")));
    Find<QAction>("SaveC64Prg1")->trigger();
    EXPECT_TRUE(close()) << "saved since it was made";
    EXPECT_EQ(dialogs.quitQuestions, 1);

    ConvertButton()->click();
    dialogs.quitAnswers.push_back({UserDialogs::QuitChoice::Discard, true});
    EXPECT_TRUE(close());
    EXPECT_EQ(dialogs.quitQuestions, 2);
    EXPECT_FALSE(Preferences(&classic.settings).AskBeforeQuitting());
    EXPECT_FALSE(Find<QAction>("AskBeforeQuitting")->isChecked());
    ConvertButton()->click();
    EXPECT_TRUE(close()) << "turned off";
    EXPECT_EQ(dialogs.quitQuestions, 2);
    // The File menu turns it on again.
    Find<QAction>("AskBeforeQuitting")->setChecked(true);
    EXPECT_FALSE(close());
    EXPECT_EQ(dialogs.quitQuestions, 3);
}

// Save in the quit question saves the program file and then quits; a save
// cancelled in its dialog keeps the window and the result.
TEST_F(WindowCommandsTest, SaveInTheQuitQuestionSavesBeforeQuitting) {
    const auto close = [&] {
        QCloseEvent event;
        QApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    ConvertButton()->click();
    dialogs.quitAnswers.push_back({UserDialogs::QuitChoice::Save, false});
    dialogs.saveAnswers.push_back(QString());  // the save dialog cancelled
    EXPECT_FALSE(close());
    EXPECT_EQ(dialogs.saveTitles.size(), 1);

    dialogs.quitAnswers.push_back({UserDialogs::QuitChoice::Save, false});
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("kept.prg")));
    EXPECT_TRUE(close());
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("kept.prg"))).size(), 17922);
    EXPECT_TRUE(Preferences(&classic.settings).AskBeforeQuitting());
}

// The desktop's question: Enter saves, Escape stays; neither loses the result.
TEST(QuitQuestion, EnterSavesAndEscapeStays) {
    const struct {
        Qt::Key key;
        UserDialogs::QuitChoice choice;
    } cases[] = {{Qt::Key_Return, UserDialogs::QuitChoice::Save}, {Qt::Key_Escape, UserDialogs::QuitChoice::Stay}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget parent;
        QtUserDialogs asking(&parent);
        QTimer::singleShot(0, [&c] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, c.key);
        });
        const UserDialogs::QuitAnswer answer = asking.AskQuitUnsaved();
        EXPECT_EQ(answer.choice, c.choice);
        EXPECT_FALSE(answer.stopAsking);
    }
}

TEST_F(WindowCommandsTest, SaveDialogsAreTitledByWhatTheySave) {
    Open(WriteFilled("grey.jpg", 320, 200, Grey));
    ConvertButton()->click();
    for (const char* save : {"SaveC64Prg1", "SaveRaw1", "ExportPreview", "SaveDiskImage"}) Find<QAction>(save)->trigger();
    EXPECT_EQ(dialogs.saveTitles, (QStringList{QStringLiteral("Save C64 Program"), QStringLiteral("Save Raw Image"),
                                               QStringLiteral("Export Preview"), QStringLiteral("Save Disk Image")}));
}

// What Fit leaves uncovered converts as black under any adjustment (with
// three colours, as the one of them nearest to black), and so shows before
// conversion; at actual size the classic conversion is kept.
TEST_F(WindowCommandsTest, WhatThePictureDoesNotCoverStaysBlack) {
    Open(WriteFilled("wide.jpg", 640, 200, Grey));  // Fit leaves bands above and below
    Find<QAction>("FitPicture")->trigger();
    window.PanelClick(0);  // black into slot 1
    Edit(4)->setText(QStringLiteral("217"));
    for (const char* mode : {"ThreeColors", "PerCell"}) {
        SCOPED_TRACE(mode);
        Find<QAction>(mode)->trigger();
        ConvertButton()->click();
        const PreviewSurface& result = window.Document().ResultPreview();
        for (const int y : {0, 20, 49, 150, 199})
            for (const int x : {0, 160, 319}) EXPECT_EQ(result.Pixel(x, y), 0u) << x << "," << y;
        EXPECT_NE(result.Pixel(160, 100), 0u) << "the picture itself is converted brightened";
    }
    EXPECT_EQ(window.Document().AdjustedPreview(window.Document().Settings()).Pixel(10, 10), 0u);

    // At 100 % the bars of a small picture convert as they always have.
    Open(WriteFilled("small.jpg", 160, 100, Grey));
    Find<QAction>("ActualSize")->trigger();
    Find<QAction>("ThreeColors")->trigger();
    ConvertButton()->click();
    EXPECT_NE(window.Document().ResultPreview().Pixel(300, 180), 0u);
}

// Compare converts on other threads while the window goes on, lists every
// dithering and the other colour mode with their scores, marks the setting
// in use and the best, shows the case picked at the previews' zoom, and
// takes one as one Undo step, closing so that the window shows its result.
TEST_F(WindowCommandsTest, CompareMarksInUseAndBestAndTakesOneWithoutHidingTheResult) {
    Find<QAction>("Zoom2x")->trigger();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    Find<QAction>("CompareAction")->trigger();
    auto* view = window.findChild<CompareView*>(QStringLiteral("CompareView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Cases(), 10);
    EXPECT_LT(view->Finished(), view->Cases()) << "the window did not wait for the conversions";
    QTRY_COMPARE_WITH_TIMEOUT(view->Finished(), view->Cases(), 60000);

    auto* list = view->findChild<QListWidget*>(QStringLiteral("CompareList"));
    ASSERT_NE(list, nullptr);
    const auto text = [list](int row) { return list->item(row)->text(); };
    EXPECT_EQ(view->Picked(), 3) << "the setting in use (Custom) is picked first";
    EXPECT_TRUE(text(3).startsWith(QStringLiteral("Custom\nScore ")));
    EXPECT_TRUE(text(3).contains(QStringLiteral("in use")));
    EXPECT_TRUE(text(9).startsWith(QStringLiteral("Per cell, Custom\nScore ")));
    const int best = view->Best();
    ASSERT_GE(best, 0);
    for (int row = 0; row < view->Cases(); ++row) {
        EXPECT_EQ(text(row).contains(QStringLiteral("best")), row == best) << row;
        EXPECT_EQ(text(row).contains(QStringLiteral("in use")), row == 3) << row;
    }
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("CompareLarge"))->size(), QSize(640, 400))
        << "as large as the previews";

    view->Pick(0);
    const QString shownScore = text(0).section(QStringLiteral("Score "), 1).section(QLatin1Char(' '), 0, 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible()) << "the view gives way to the result";
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Find<QRadioButton>("RadioButton7")->isChecked());
    EXPECT_EQ(window.Document().Settings().dither, DitherMode::None);
    EXPECT_TRUE(window.Document().Converted());
    EXPECT_EQ(QString::number(window.Document().Score(), 'f', 2), shownScore) << "the same conversion as Convert";
    EXPECT_EQ(Find<QAction>("Undo")->text(), QStringLiteral("&Undo Compare"));
    Find<QAction>("Undo")->trigger();
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());

    Find<QAction>("CompareAction")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(view->Finished(), view->Cases(), 60000);
    view->Pick(9);
    view->findChild<QPushButton*>(QStringLiteral("CompareUse"))->click();
    EXPECT_EQ(window.Document().Settings().colorMode, ColorMode::PerCell);
    EXPECT_EQ(window.Document().Settings().dither, DitherMode::Custom);
}

}  // namespace
}  // namespace morvalen::testing
