// The window's colour guidance: Suggest fills the slots and converts, the score
// follows every conversion, and the kernel list reaches the other diffusions.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "document/picture_document.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class ColourGuidanceTest : public PictureWindowTest {
protected:
    void SetUp() override { Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow})); }
    QString ScoreText() { return Find<QLabel>("ScoreLabel")->text(); }
};

TEST_F(ColourGuidanceTest, SuggestFillsTheSlotsWithAscendingColoursAndConverts) {
    EXPECT_TRUE(Find<QPushButton>("SuggestButton")->isEnabled());
    Find<QPushButton>("SuggestButton")->click();
    const auto colors = window.Document().Settings().colors;
    EXPECT_LT(colors[0], colors[1]);
    EXPECT_LT(colors[1], colors[2]);
    EXPECT_TRUE(window.Document().Converted());
    EXPECT_EQ(window.Document().Workspace().SelectedColors, colors);
    EXPECT_EQ(ScoreText(), QStringLiteral("Score %1").arg(window.Document().Score(), 0, 'f', 2));

    // The default colours convert this picture worse than the suggested ones.
    const double suggested = window.Document().Score();
    Find<QPushButton>("BitBtn2")->click();
    ConvertButton()->click();
    EXPECT_GT(window.Document().Score(), suggested);
}

TEST_F(ColourGuidanceTest, AKernelFromTheListSetsTheButtonsAsideUntilDefaults) {
    auto* kernels = Find<QComboBox>("DitherKernel");
    kernels->setCurrentIndex(kernels->findText(QStringLiteral("Atkinson, serpentine")));
    EXPECT_FALSE(Find<QRadioButton>("RadioButton6")->isEnabled());
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().dither, DitherMode::Atkinson);
    EXPECT_TRUE(window.Document().Settings().serpentine);
    EXPECT_EQ(StatusText(), QStringLiteral("Done"));

    Find<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(kernels->currentIndex(), 0);
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isEnabled());
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().dither, DitherMode::Custom);
    EXPECT_FALSE(window.Document().Settings().serpentine);
}

// Per cell: slot 1 becomes the sprite colour, open until a colour or Suggest
// sets it; the roles say "per cell" for ink and paper; Undo and Defaults go
// back to three colours.
TEST_F(ColourGuidanceTest, PerCellTakesASpriteColourAndConvertsEveryCell) {
    auto* mode = Find<QComboBox>("ColorModeChoice");
    auto* slot1 = Find<QRadioButton>("RadioButton1");
    mode->setCurrentIndex(mode->findText(QStringLiteral("Per cell")));
    EXPECT_EQ(slot1->text(), QStringLiteral("Sprite (auto)"));
    EXPECT_FALSE(Find<QRadioButton>("RadioButton2")->isVisible() && window.isVisible());
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().colorMode, ColorMode::PerCell);
    EXPECT_EQ(RoleName("Label4"), QStringLiteral("per cell"));
    EXPECT_EQ(RoleName("Label6"), QStringLiteral("per cell"));
    const int chosen = window.Document().Workspace().SpriteColor.index;
    EXPECT_EQ(RoleName("Label2"), QString::fromLatin1(ColorNames[chosen].data()));

    window.PanelClick(10);  // Pink
    EXPECT_EQ(slot1->text(), QStringLiteral("Sprite"));
    EXPECT_EQ(SwatchColor(Find<QWidget>("Panel19")), PaletteColor(10));
    EXPECT_EQ(window.Document().Settings().colors, DefaultSelectedColors) << "the three colours are kept aside";
    ConvertButton()->click();
    EXPECT_EQ(RoleName("Label2"), QStringLiteral("Pink"));
    EXPECT_EQ(window.Document().Workspace().MemoryImage[0] >> 4, window.Document().Workspace().InkColor.index);

    Find<QAction>("Undo")->trigger();
    EXPECT_EQ(slot1->text(), QStringLiteral("Sprite (auto)"));
    Find<QPushButton>("SuggestButton")->click();
    ASSERT_TRUE(window.Document().Settings().spriteColor.has_value());
    EXPECT_EQ(SwatchColor(Find<QWidget>("Panel19")), PaletteColor(*window.Document().Settings().spriteColor));

    Find<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(slot1->text(), QStringLiteral("Color 1"));
    EXPECT_FALSE(window.Document().Settings().spriteColor.has_value());
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().colorMode, ColorMode::ThreeColors);
    EXPECT_NE(RoleName("Label4"), QStringLiteral("per cell"));
}

}  // namespace
}  // namespace morvalen::testing
