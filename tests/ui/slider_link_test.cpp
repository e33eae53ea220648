// The link between each slider and its edit box.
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
