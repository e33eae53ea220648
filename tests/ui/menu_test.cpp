// The menus as a user reads them: one spelling of every name, the desktop's
// standard keys with each key doing one thing, check marks on the framing in
// use, and the Help menu.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QComboBox>
#include <QGroupBox>
#include <map>

#include "document/picture_document.h"
#include "ui/Unit2.h"
#include "ui/product_names.h"
#include "ui/using_help.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class MenuTest : public PictureWindowTest {
protected:
    // Every text the window shows: captions, menu items, tooltips.
    QStringList ShownTexts() {
        QStringList texts{window.windowTitle()};
        for (QAction* action : window.findChildren<QAction*>()) texts << action->text() << action->toolTip();
        for (QMenu* menu : window.findChildren<QMenu*>()) texts << menu->title();
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            texts << widget->toolTip();
            if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
            if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
            if (auto* choice = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < choice->count(); ++i) texts << choice->itemText(i);
        }
        texts.removeAll(QString());
        return texts;
    }
};

// The classic captions say "Color"; everything added since says it the same
// way, and the program's name is spelled one way wherever it shows.
TEST_F(MenuTest, EveryNameIsSpelledOneWay) {
    Open(WriteFilled("photo.jpg", 320, 200, Grey));
    ConvertButton()->click();
    TrackBar(1)->setValue(9);
    for (const QString& text : ShownTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral("olour"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Hires"))) << text.toStdString();
    }
    EXPECT_EQ(QString::fromUtf8(ApplicationTitle), QString::fromUtf8(ProductName)) << "message box captions";
    EXPECT_TRUE(window.windowTitle().contains(QString::fromUtf8(ProductName)));
}

// Each key does one thing; the zoom keys are the desktop's, Ctrl+= included;
// the turns pair Left and Right; Save Raw keeps Ctrl+R.
TEST_F(MenuTest, ShortcutsAreStandardPairedAndUnique) {
    std::map<QString, QString> owners;
    for (QAction* action : window.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            const auto [where, fresh] = owners.emplace(text, action->objectName());
            EXPECT_TRUE(fresh) << text.toStdString() << " is both " << where->second.toStdString() << " and "
                               << action->objectName().toStdString();
        }
    }
    const struct {
        QKeySequence key;
        const char* action;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "ZoomIn"},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), "ZoomIn"},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), "ZoomOut"},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "ActualSize"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), "RotateLeft"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), "RotateRight"},
        {QKeySequence(Qt::CTRL | Qt::Key_R), "SaveRaw1"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "SaveC64Prg1"},
        {QKeySequence(Qt::CTRL | Qt::Key_O), "OpenImage1"},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo"},
        {QKeySequence(Qt::Key_F1), "UsingHelp"},
    };
    for (const auto& k : keys) {
        const auto owner = owners.find(k.key.toString());
        ASSERT_TRUE(owner != owners.end()) << k.key.toString().toStdString() << " does nothing";
        EXPECT_EQ(owner->second, QString::fromLatin1(k.action)) << k.key.toString().toStdString();
    }
}

// Ctrl+= zooms the picture in, where + would need Shift.
TEST_F(MenuTest, ControlEqualsScalesThePictureUp) {
    Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 150.0 %"));
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 100.0 %"));
}

// Fit, Fill and Actual Size are checked while the picture is framed so, also
// after Undo; another scale checks none.
TEST_F(MenuTest, TheFramingInUseIsChecked) {
    Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow}));
    const auto checked = [&] {
        QString names;
        for (const char* name : {"FitPicture", "FillPicture", "ActualSize"})
            if (Find<QAction>(name)->isChecked()) names += QString::fromLatin1(name);
        return names;
    };
    const struct {
        const char* action;
        const char* checked;
    } steps[] = {
        {"FitPicture", "FitPicture"}, {"FitPicture", "FitPicture"}, {"FillPicture", "FillPicture"},
        {"ZoomIn", ""}, {"ActualSize", "ActualSize"}, {"ZoomOut", ""}, {"Undo", "ActualSize"}, {"Undo", ""},
    };
    EXPECT_EQ(checked(), QStringLiteral("ActualSize"));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        Find<QAction>(step.action)->trigger();
        EXPECT_EQ(checked(), QString::fromLatin1(step.checked));
    }
}

// The File menu puts the program file first and marks with "…" each item
// that asks in a dialog; the title names the picture and the product, with
// the mark of a result not saved, and no maker's notice; About says whose.
TEST_F(MenuTest, TheFileMenuAndTheTitlesSayWhatTheyDo) {
    QStringList items;
    for (QAction* action : Find<QMenu>("File1")->actions())
        if (!action->isSeparator()) items << action->text();
    EXPECT_EQ(items.mid(0, 7), (QStringList{QStringLiteral("&Open Image…"), QStringLiteral("Open &Recent"),
                                            QStringLiteral("Save C64 &Prg"), QStringLiteral("Save C64 Prg &As…"),
                                            QStringLiteral("Save &Raw…"), QStringLiteral("Save &Disk Image…"),
                                            QStringLiteral("&Export Preview…")}));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(ProductName));
    Open(WriteFilled("photo.jpg", 320, 200, Grey));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("photo.jpg[*] - ") + QString::fromUtf8(ProductName));
    EXPECT_FALSE(window.isWindowModified());
    ConvertButton()->click();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("©")));
    EXPECT_EQ(TForm2(&window).windowTitle(), QStringLiteral("About ") + QString::fromUtf8(ProductName));
}

// About is an item of the Help menu, beside the window's own help.
TEST_F(MenuTest, HelpHoldsUsingAndAbout) {
    auto* help = Find<QMenu>("HelpMenu");
    ASSERT_TRUE(window.menuBar()->actions().contains(help->menuAction()));
    EXPECT_EQ(window.menuBar()->actions().constLast(), help->menuAction());
    EXPECT_TRUE(help->actions().contains(Find<QAction>("About1")));
    EXPECT_TRUE(help->actions().contains(Find<QAction>("UsingHelp")));

    Find<QAction>("UsingHelp")->trigger();
    auto* text = window.findChild<QTextBrowser*>(QStringLiteral("UsingText"));
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Using the window"))) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("File › Open Image… (Ctrl+O)")));
    EXPECT_FALSE(shown.contains(QStringLiteral("morvalen-convert"))) << "the window's help, not the command line's";
}

// Short steps, one idea each, and every key the help names does what it says.
TEST_F(MenuTest, TheHelpIsShortStepsWithTheWindowsOwnKeys) {
    const QString help = WindowHelp();
    ASSERT_FALSE(help.isEmpty());
    constexpr int LongestStep = 220;
    for (const QString& line : help.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), LongestStep) << line.toStdString();

    QList<QKeySequence> keys;
    for (QAction* action : window.findChildren<QAction*>()) keys << action->shortcuts();
    static const QRegularExpression named(QStringLiteral("Ctrl\\+(Shift\\+)?([A-Za-z0-9]+|\\+|-)"));
    int checked = 0;
    for (auto match = named.globalMatch(help); match.hasNext(); ++checked) {
        const QString key = match.next().captured();
        EXPECT_TRUE(keys.contains(QKeySequence::fromString(key, QKeySequence::PortableText))) << key.toStdString();
    }
    EXPECT_GT(checked, 20);
    // The touch-up tools' picture is built in beside the help.
    EXPECT_TRUE(help.contains(QStringLiteral("](touch-up.png)")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/touch-up.png")));
}

}  // namespace
}  // namespace morvalen::testing
