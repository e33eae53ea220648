// The link between each slider and its edit box.
#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "window_fixture.h"

namespace morvalen::testing {
namespace {

using SliderLinkTest = WindowTest;

// The toolkit rule the link ends on: setting the same text again is no change.
TEST_F(SliderLinkTest, EditSignalsOnlyWhenItsTextChanges) {
    QLineEdit* edit = Edit(1);
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    edit->setText(QStringLiteral("0"));
    EXPECT_EQ(changes.count(), 0);
    edit->setText(QStringLiteral("00"));
    EXPECT_EQ(changes.count(), 1);
}

struct EditCase {
    const char* name;
    int sliderBefore;
    const char* text;  // replaces the whole text in one change, as a paste does
    int sliderAfter;
    const char* textAfter;
};

constexpr EditCase EditCases[] = {
    {"above range clamps and rewrites", 0, "300", 255, "255"},
    {"below range clamps and rewrites", 0, "-300", -255, "-255"},
    {"lone minus moves slider to 0", 40, "-", 0, "0"},
    {"lone minus at 0 stays", 0, "-", 0, "-"},
    {"leading blank is allowed", 0, " 12", 12, "12"},
    {"trailing blank gives 0", 40, "12 ", 0, "0"},
    {"trailing blank at 0 stays", 0, "12 ", 0, "12 "},
    {"hex is rewritten as decimal", 0, "$1F", 31, "31"},
    {"letters give 0", 40, "abc", 0, "0"},
    {"in range stays as typed", 0, "-17", -17, "-17"},
};

TEST_F(SliderLinkTest, EditTextMovesItsSlider) {
    for (const EditCase& c : EditCases) {
        SCOPED_TRACE(c.name);
        Edit(1)->setText(QString::number(c.sliderBefore));
        ASSERT_EQ(TrackBar(1)->value(), c.sliderBefore);
        Edit(1)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(TrackBar(1)->value(), c.sliderAfter);
        EXPECT_EQ(Edit(1)->text(), QString::fromLatin1(c.textAfter));
    }
}

TEST_F(SliderLinkTest, ContrastClampsToItsOwnRange) {
    Edit(5)->setText(QStringLiteral("150"));
    EXPECT_EQ(TrackBar(5)->value(), 100);
    EXPECT_EQ(Edit(5)->text(), QStringLiteral("100"));
    Edit(4)->setText(QStringLiteral("-999"));
    EXPECT_EQ(TrackBar(4)->value(), -255);
}

// Typing raises a change at every keystroke, so each prefix is read on its own.
TEST_F(SliderLinkTest, TypingIsReadAtEveryKeystroke) {
    QLineEdit* edit = Edit(1);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-5"));
    EXPECT_EQ(TrackBar(1)->value(), -5);
    EXPECT_EQ(edit->text(), QStringLiteral("-5"));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("300"));
    EXPECT_EQ(TrackBar(1)->value(), 255);
    EXPECT_EQ(edit->text(), QStringLiteral("255"));
}

// Typed or pasted, the box takes only what the slider can take; what it shows
// once Enter is pressed or the focus leaves is the slider's value.
TEST_F(SliderLinkTest, TheBoxesTakeOnlyNumbersAndShowTheSlidersValueWhenDone) {
    const struct {
        const char* name;
        int edit;
        int sliderBefore;
        const char* typed;  // key by key, over the selected text
        const char* shown;  // while typing is under way
        int slider;
        const char* done;  // after Enter, and after the focus left
    } cases[] = {
        {"letters before a number", 1, 0, "abc-150", "-150", -150, "-150"},
        {"letters alone", 2, 40, "xyz", "0", 0, "0"},
        {"a letter then a digit", 3, 0, "q7", "7", 7, "7"},
        {"blanks", 4, 0, " 1 2", "12", 12, "12"},
        {"a decimal point", 1, 0, "1.5", "15", 15, "15"},
        {"a plus sign", 4, 0, "+9", "9", 9, "9"},
        {"a lone plus at 0", 4, 0, "+", "+", 0, "0"},
        {"a lone minus", 1, 30, "-", "0", 0, "0"},
        {"a lone minus at 0", 1, 0, "-", "-", 0, "0"},
        {"minus zero", 5, 0, "-0", "-0", 0, "0"},
        {"a second sign", 1, 0, "--5", "-5", -5, "-5"},
        {"above the range", 5, 0, "150", "100", 100, "100"},
        {"below the range", 4, 0, "-999", "-255", -255, "-255"},
        {"hexadecimal key by key", 2, 0, "$1F", "1", 1, "1"},
        {"a hex prefix alone", 3, 0, "0x", "0x", 0, "0"},
        {"emptied at 0", 1, 0, "", "", 0, "0"},
        {"emptied", 2, 25, "", "0", 0, "0"},
    };
    for (const bool enter : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enter ? ", Enter" : ", focus out"));
            QLineEdit* edit = Edit(c.edit);
            TrackBar(c.edit)->setValue(c.sliderBefore);
            edit->setText(QString::number(c.sliderBefore));
            edit->selectAll();
            if (*c.typed == '\0')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(TrackBar(c.edit)->value(), c.slider);
            if (enter) {
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &leave);
            }
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.done));
            EXPECT_EQ(TrackBar(c.edit)->value(), c.slider);
        }
    }
}

// A paste of anything but a number leaves the box as it was.
TEST_F(SliderLinkTest, PastingTextIsRefused) {
    QLineEdit* edit = Edit(1);
    edit->setText(QStringLiteral("12"));
    for (const char* pasted : {"abc", "12 ", "1e3", "$1G"}) {
        SCOPED_TRACE(pasted);
        edit->selectAll();
        edit->insert(QString::fromLatin1(pasted));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        EXPECT_EQ(TrackBar(1)->value(), 12);
    }
    edit->selectAll();
    edit->insert(QStringLiteral("-40"));
    EXPECT_EQ(TrackBar(1)->value(), -40);
}

TEST_F(SliderLinkTest, AnyRgbSliderRewritesAllThreeRgbEdits) {
    Edit(1)->setText(QStringLiteral("abc"));  // slider already at 0: text stays
    Edit(3)->setText(QStringLiteral("$"));
    ASSERT_EQ(Edit(1)->text(), QStringLiteral("abc"));

    TrackBar(2)->setValue(7);
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(2)->text(), QStringLiteral("7"));
    EXPECT_EQ(Edit(3)->text(), QStringLiteral("0"));
}

TEST_F(SliderLinkTest, BrightnessAndContrastRewriteOnlyTheirOwnEdit) {
    Edit(1)->setText(QStringLiteral("abc"));
    Edit(5)->setText(QStringLiteral("xyz"));
    TrackBar(4)->setValue(-9);
    EXPECT_EQ(Edit(4)->text(), QStringLiteral("-9"));
    EXPECT_EQ(Edit(5)->text(), QStringLiteral("xyz"));
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("abc"));

    TrackBar(5)->setValue(250);  // clamped to 100
    EXPECT_EQ(Edit(5)->text(), QStringLiteral("100"));
}

}  // namespace
}  // namespace morvalen::testing
