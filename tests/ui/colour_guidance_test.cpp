// The window's colour guidance: Suggest fills the slots and converts, the score
// follows every conversion, and the kernel list reaches the other diffusions.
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

}  // namespace
}  // namespace morvalen::testing
