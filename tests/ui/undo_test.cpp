// Undo and Redo over the conversion settings, colours, framing and Suggest:
// each step brings back the document and every control together.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>

#include "document/picture_document.h"
#include "ui/colour_swatch.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class UndoTest : public PictureWindowTest {
protected:
    void SetUp() override { Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow})); }

    QAction* Undo() { return Find<QAction>("Undo"); }
    QAction* Redo() { return Find<QAction>("Redo"); }

    // What the controls show, in one comparable value.
    struct Shown {
        std::array<int, 5> sliders;
        std::array<QString, 5> edits;
        bool ordered4x4;
        int kernel;
        bool swap;
        std::array<QColor, 3> slotColours;
        PictureOffset offset;
        QPoint bars;
        QString scale;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown Controls() {
        Shown shown;
        for (int i = 0; i < 5; ++i) {
            shown.sliders[static_cast<std::size_t>(i)] = TrackBar(i + 1)->value();
            shown.edits[static_cast<std::size_t>(i)] = Edit(i + 1)->text();
        }
        shown.ordered4x4 = Find<QRadioButton>("RadioButton4")->isChecked();
        shown.kernel = Find<QRadioButton>("DitherAtkinson")->isChecked() * 2 + Find<QCheckBox>("Serpentine")->isChecked();
        shown.swap = Find<QCheckBox>("CheckBox1")->isChecked();
        for (int slot = 0; slot < 3; ++slot)
            shown.slotColours[static_cast<std::size_t>(slot)] =
                SwatchColor(Find<QWidget>(("Panel" + std::to_string(19 + slot)).c_str()));
        shown.offset = window.Document().Offset();
        shown.bars = {Horizontal()->value(), Vertical()->value()};
        shown.scale = StatusScale();
        return shown;
    }
};

TEST_F(UndoTest, ASequenceOfChangesIsTakenBackAndRedoneStepByStep) {
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"Red", [&] { TrackBar(1)->setValue(40); }},
        {"Dithering", [&] { Find<QRadioButton>("RadioButton4")->setChecked(true); }},
        {"Color", [&] { QTest::mouseClick(Find<ColourSwatch>("Panel3"), Qt::LeftButton); }},
        {"Pan", [&] { Horizontal()->setValue(100); }},
        {"Scale", [&] { Find<QAction>("FitPicture")->trigger(); }},
        {"Swap Ink/Paper", [&] { Find<QCheckBox>("CheckBox1")->setChecked(true); }},
        {"Dithering", [&] { Find<QRadioButton>("DitherAtkinson")->setChecked(true); }},
        {"Dithering", [&] { Find<QCheckBox>("Serpentine")->setChecked(true); }},
        {"Contrast", [&] { Edit(5)->setText(QStringLiteral("-30")); }},
        {"Defaults", [&] { Find<QPushButton>("BitBtn2")->click(); }},
        {"Suggest", [&] { Find<QPushButton>("SuggestButton")->click(); }},
    };
    EXPECT_FALSE(Undo()->isEnabled());
    std::vector<Shown> states = {Controls()};
    for (const auto& [name, step] : steps) {
        step();
        states.push_back(Controls());
        EXPECT_EQ(Undo()->text(), QStringLiteral("&Undo ") + name);
    }
    for (std::size_t i = steps.size(); i > 0; --i) {
        SCOPED_TRACE(steps[i - 1].first);
        Undo()->trigger();
        EXPECT_EQ(Controls(), states[i - 1]);
    }
    EXPECT_FALSE(Undo()->isEnabled());
    for (std::size_t i = 1; i <= steps.size(); ++i) {
        SCOPED_TRACE(steps[i - 1].first);
        Redo()->trigger();
        EXPECT_EQ(Controls(), states[i]);
    }
    // Converting after Redo takes what the controls show.
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().contrast, 0);
    EXPECT_EQ(window.Document().CurrentFraming().preset, ScalePreset::Fill) << "as Defaults left it";
}

TEST_F(UndoTest, OneDragOrOneTypedNumberIsOneStep) {
    for (int value = 1; value <= 30; ++value) TrackBar(2)->setValue(value);
    Edit(4)->setText(QStringLiteral("1"));
    Edit(4)->setText(QStringLiteral("12"));
    Edit(4)->setText(QStringLiteral("120"));
    for (int x = 10; x <= 50; x += 10) Horizontal()->setValue(x);

    Undo()->trigger();
    EXPECT_EQ(Horizontal()->value(), 0);
    Undo()->trigger();
    EXPECT_EQ(TrackBar(4)->value(), 0);
    EXPECT_EQ(Edit(4)->text(), QStringLiteral("0"));
    Undo()->trigger();
    EXPECT_EQ(TrackBar(2)->value(), 0);
    EXPECT_FALSE(Undo()->isEnabled());

    // Grabbing the slider again begins a new step.
    Redo()->trigger();
    emit TrackBar(2)->sliderPressed();
    TrackBar(2)->setValue(50);
    Undo()->trigger();
    EXPECT_EQ(TrackBar(2)->value(), 30);
}

// The keys work with the focus in a number box, which would otherwise take
// them for its own text.
TEST_F(UndoTest, UndoAndRedoKeysWorkFromANumberBox) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* red = Edit(1);
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("50"));
    QTest::keyClick(red, Qt::Key_Return);
    ASSERT_EQ(TrackBar(1)->value(), 50);
    ASSERT_EQ(Undo()->text(), QStringLiteral("&Undo Red"));

    QTest::keyClick(red, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TrackBar(1)->value(), 0);
    EXPECT_EQ(red->text(), QStringLiteral("0"));
    QTest::keyClick(red, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(TrackBar(1)->value(), 50);
    QTest::keyClick(red, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TrackBar(1)->value(), 50) << "nothing more to redo";
    EXPECT_EQ(red->text(), QStringLiteral("50"));
}

TEST_F(UndoTest, ADifferentChangeAfterUndoDropsTheStepsAheadAndANewPictureStartsAfresh) {
    TrackBar(1)->setValue(10);
    TrackBar(3)->setValue(20);
    Undo()->trigger();
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_FALSE(Redo()->isEnabled());
    Undo()->trigger();
    EXPECT_EQ(TrackBar(1)->value(), 10);
    EXPECT_EQ(TrackBar(3)->value(), 0);

    Open(WriteFilled("other.jpg", 320, 200, Grey));
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_EQ(TrackBar(1)->value(), 10);  // the settings stay for the next picture
}

// Rotate Left, Rotate Right and Flip are steps like any other: Undo turns the
// picture back, framing and pan included, and the result made before the
// turn is current again.
TEST_F(UndoTest, TurnsAreStepsThatUndoAndRedoTurnThePictureBack) {
    struct Turned {
        std::vector<std::uint8_t> rgb;
        int width;
        QString scale;
        QPoint bars;
        bool operator==(const Turned&) const = default;
    };
    const auto picture = [&] {
        const Picture& shown = window.Document().LoadedPicture();
        return Turned{shown.rgb, shown.width, StatusScale(), {Horizontal()->value(), Vertical()->value()}};
    };
    const std::vector<std::pair<const char*, const char*>> steps = {
        {"RotateLeft", "Rotate Left"}, {"FlipPicture", "Flip Left to Right"}, {"Pan", "Pan"},
        {"RotateRight", "Rotate Right"}, {"RotateRight", "Rotate Right"}, {"FitPicture", "Scale"},
        {"FlipPicture", "Flip Left to Right"}};
    ConvertButton()->click();
    std::vector<Turned> states = {picture()};
    for (const auto& [action, name] : steps) {
        if (std::string_view(action) == "Pan")
            Vertical()->setValue(Vertical()->maximum());
        else
            Find<QAction>(action)->trigger();
        states.push_back(picture());
        EXPECT_EQ(Undo()->text(), QStringLiteral("&Undo ") + QString::fromLatin1(name));
    }
    EXPECT_NE(states[1].width, states[0].width) << "a quarter turn";
    EXPECT_NE(states[2].rgb, states[1].rgb) << "a flip";
    EXPECT_FALSE(Find<QLabel>("ResultMark")->text().isEmpty()) << "the result is of the picture before the turns";
    for (std::size_t i = steps.size(); i > 0; --i) {
        SCOPED_TRACE(steps[i - 1].second);
        Undo()->trigger();
        EXPECT_TRUE(picture() == states[i - 1]);
    }
    EXPECT_TRUE(Find<QLabel>("ResultMark")->text().isEmpty()) << "back to the picture the result was made from";
    for (std::size_t i = 1; i <= steps.size(); ++i) {
        SCOPED_TRACE(steps[i - 1].second);
        Redo()->trigger();
        EXPECT_TRUE(picture() == states[i]);
    }
}

}  // namespace
}  // namespace morvalen::testing
