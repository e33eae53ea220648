// The window's colour guidance: Suggest fills the slots and converts, the score
// follows every conversion, and one group holds every dithering.
#include <QAction>
#include <QCheckBox>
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
    EXPECT_TRUE(ScoreText().startsWith(QStringLiteral("Score %1 (").arg(window.Document().Score(), 0, 'f', 2)));

    // The default colours convert this picture worse than the suggested ones.
    const double suggested = window.Document().Score();
    Find<QAction>("Undo")->trigger();
    EXPECT_EQ(window.Document().Settings().colors, DefaultSelectedColors);
    ConvertButton()->click();
    EXPECT_GT(window.Document().Score(), suggested);
}

// Every dithering is a button of the one group; the serpentine switch
// belongs to the kernels and is kept with them.
TEST_F(ColourGuidanceTest, EveryDitheringIsOneButtonOfOneGroup) {
    const struct {
        const char* button;
        const char* text;
        DitherMode mode;
    } buttons[] = {
        {"RadioButton7", "None", DitherMode::None},
        {"RadioButton4", "Ordered 4x4", DitherMode::Ordered4x4},
        {"RadioButton5", "Ordered 8x8", DitherMode::Ordered8x8},
        {"RadioButton6", "Custom", DitherMode::Custom},
        {"DitherFloydSteinberg", "Floyd–Steinberg", DitherMode::FloydSteinberg},
        {"DitherAtkinson", "Atkinson", DitherMode::Atkinson},
        {"DitherJarvis", "Jarvis", DitherMode::JarvisJudiceNinke},
        {"DitherStucki", "Stucki", DitherMode::Stucki},
        {"DitherSierra", "Sierra", DitherMode::Sierra},
    };
    auto* serpentine = Find<QCheckBox>("Serpentine");
    auto* group = Find<QWidget>("GroupBox3");
    EXPECT_EQ(serpentine->parentWidget(), group);
    EXPECT_TRUE(Find<QWidget>("RadioButton6")->toolTip().contains(QStringLiteral("classic error diffusion")));
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.text);
        auto* button = Find<QRadioButton>(b.button);
        EXPECT_EQ(button->parentWidget(), group);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
        button->setChecked(true);
        for (const auto& other : buttons) EXPECT_TRUE(Find<QRadioButton>(other.button)->isEnabled());
        EXPECT_EQ(serpentine->isEnabled(), IsKernelMode(b.mode));
        if (serpentine->isEnabled()) serpentine->setChecked(true);
        ConvertButton()->click();
        EXPECT_EQ(window.Document().Settings().dither, b.mode);
        EXPECT_EQ(window.Document().Settings().serpentine, IsKernelMode(b.mode));
    }
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("DitherKernel"))) << "no second place to choose";

    Find<QPushButton>("BitBtn2")->click();
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_FALSE(serpentine->isChecked());
    EXPECT_FALSE(serpentine->isEnabled());
}

// Per cell: slot 1 becomes the sprite colour, open until a colour or Suggest
// sets it; the roles say "per cell" for ink and paper; Undo and Defaults go
// back to three colours.
// The names the conversions write beside the slots, and Suggest's tooltip,
// leave the controls where they are; Suggest says what it chooses.
TEST_F(ColourGuidanceTest, TheControlsStayPutAsTheRolesAreNamed) {
    auto* colorSlots = Find<QWidget>("GroupBox2");
    const QSize before = colorSlots->sizeHint();
    const struct {
        const char* mode;
        int colour;  // put into slot 1, or the sprite colour
    } cases[] = {{"PerCell", 5}, {"ThreeColors", 13}, {"ThreeColors", 0}, {"PerCell", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Find<QAction>(c.mode)->trigger();
        window.PanelClick(c.colour);
        ConvertButton()->click();
        EXPECT_EQ(colorSlots->sizeHint(), before);
        const QString tip = Find<QPushButton>("SuggestButton")->toolTip();
        if (std::string(c.mode) == "PerCell") {
            EXPECT_TRUE(tip.contains(QStringLiteral("sprite color")));
            EXPECT_FALSE(tip.contains(QStringLiteral("three colors")));
        } else {
            EXPECT_TRUE(tip.contains(QStringLiteral("three colors")));
        }
    }
}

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

    // Defaults goes back to the window's default state: per cell, the
    // sprite colour chosen at each conversion.
    Find<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(slot1->text(), QStringLiteral("Sprite (auto)"));
    EXPECT_FALSE(window.Document().Settings().spriteColor.has_value());
    Find<QAction>("Undo")->trigger();
    EXPECT_EQ(SwatchColor(Find<QWidget>("Panel19")), PaletteColor(*window.Document().Settings().spriteColor));
    Find<QAction>("ThreeColors")->trigger();
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(slot1->text(), QStringLiteral("Color 1"));
    ConvertButton()->click();
    EXPECT_EQ(window.Document().Settings().colorMode, ColorMode::ThreeColors);
    EXPECT_NE(RoleName("Label4"), QStringLiteral("per cell"));
}

}  // namespace
}  // namespace morvalen::testing
