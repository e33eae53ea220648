// The Picture menu: Fit, Fill, Actual Size, Zoom In / Out in steps, a typed
// scale, the PAL pixel aspect; the scale shown in the status bar.
#include <QAction>
#include <QLocale>
#include <QScrollBar>

#include "document/picture_document.h"
#include "ui/scale_entry.h"
#include "ui/scale_steps.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

TEST(ScaleEntry, TakesPercentagesWithinTheRangeAndRefusesTheRest) {
    const struct {
        const char* typed;
        std::optional<double> percent;
    } cases[] = {
        {"150", 150.0}, {" 66.5 % ", 66.5}, {"1", 1.0}, {"400%", 400.0},
        {"0.5", std::nullopt}, {"401", std::nullopt}, {"-20", std::nullopt}, {"", std::nullopt},
        {"fit", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"12 3", std::nullopt},
        // A decimal comma, in any language; no scale has thousands to group.
        {"12,5", 12.5}, {"12,5 %", 12.5}, {"0,5", std::nullopt}, {"1,000", 1.0} /* a comma is always the decimal one */, {"12,5,1", std::nullopt},
    };
    for (const char* language : {"en_US", "de_DE", "fr_FR"}) {
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.typed);
            EXPECT_EQ(ParseScalePercent(QString::fromLatin1(c.typed), MinScalePercent, MaxScalePercent), c.percent);
        }
        QLocale::setDefault(before);
    }
    EXPECT_EQ(ScaleRangeMessage(MinScalePercent, MaxScalePercent),
              QStringLiteral("Enter a scale from 1 to 400 %, such as 12.5 or 12,5."));
}

TEST(ScaleStep, MovesThroughTheUsualPercentagesAndStopsAtTheEnds) {
    const struct {
        double percent;
        int steps;
        double expected;
    } cases[] = {
        {100.0, 1, 150.0},   {100.0, -1, 66.67}, {100.0, 2, 200.0},  {66.67, 1, 100.0},
        {66.666, 1, 100.0},  // a scale a hair off a step counts as that step
        {70.0, 1, 100.0},    {70.0, -1, 66.67},  // between steps: the next one either way
        {400.0, 1, 400.0},   {1.0, -3, 1.0},     {0.5, 1, 1.0},     {1000.0, -1, 400.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScaleStep(c.percent, c.steps), c.expected) << c.percent << " by " << c.steps;
}

class PictureMenuTest : public PictureWindowTest {
protected:
    void SetUp() override { Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow})); }
    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
};

TEST_F(PictureMenuTest, FitShowsTheWholePictureAndActualSizeGoesBack) {
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 100.0 %"));
    Trigger("FitPicture");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 50.0 %"));
    EXPECT_EQ(Horizontal()->maximum(), 0);
    EXPECT_EQ(Vertical()->maximum(), 0);
    // All four quarters are in view.
    const PreviewSurface& preview = window.Document().SourcePreview();
    EXPECT_TRUE(Shows(preview.Pixel(40, 40), Red));
    EXPECT_TRUE(Shows(preview.Pixel(280, 40), Green));
    EXPECT_TRUE(Shows(preview.Pixel(40, 160), Blue));
    EXPECT_TRUE(Shows(preview.Pixel(280, 160), Yellow));

    Trigger("ActualSize");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 100.0 %"));
    EXPECT_EQ(Horizontal()->maximum(), 320);
}

TEST_F(PictureMenuTest, ZoomStepsKeepTheWindowCentreAndTheBarsFollow) {
    Horizontal()->setValue(160);
    Vertical()->setValue(100);
    Trigger("ZoomIn");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 150.0 %"));
    EXPECT_EQ(Horizontal()->maximum(), 960 - 320);
    // The centre (160 + 160, 100 + 100) of the picture stays at the window's centre.
    EXPECT_EQ(Horizontal()->value(), 480 - 160);
    EXPECT_EQ(Vertical()->value(), 300 - 100);
    EXPECT_EQ(window.Document().Offset(), (PictureOffset{320, 200}));
    Trigger("ZoomOut");
    Trigger("ZoomOut");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 66.7 %"));
}

TEST_F(PictureMenuTest, ATypedScaleIsKeptWithinOneToFourHundredPercent) {
    dialogs.scaleAnswers = {37.5, 1000.0};
    Trigger("SetScale");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 37.5 %"));
    Trigger("SetScale");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 400.0 %"));
    Trigger("SetScale");  // cancelled
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 400.0 %"));
}

// Fill scales a small picture beyond the last step: Scale Up leaves it (it
// would make it smaller), Scale Down and the wheel go to the largest step
// below, and the scale dialog starts from a scale it takes.
TEST_F(PictureMenuTest, BeyondTheLastStepScaleUpStaysAndTheDialogOffersWhatItTakes) {
    Open(WriteFilled("tiny.jpg", 40, 30, Grey));
    Trigger("FillPicture");
    ASSERT_EQ(StatusScale(), QStringLiteral("Scale 800.0 %"));
    Trigger("ZoomIn");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 800.0 %"));
    EXPECT_TRUE(Find<QAction>("FillPicture")->isChecked()) << "still filled";
    Trigger("SetScale");  // cancelled
    ASSERT_EQ(dialogs.scaleOffers.size(), 1U);
    EXPECT_DOUBLE_EQ(dialogs.scaleOffers.front(), MaxScalePercent);
    Trigger("ZoomOut");
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 400.0 %"));
}

TEST_F(PictureMenuTest, PalAspectWidensThePictureAndNarrowsBothPreviews) {
    const int width = Find<QWidget>("Image1")->width();
    Trigger("FillPicture");
    Find<QAction>("PalPixelAspect")->setChecked(true);
    EXPECT_TRUE(window.Document().CurrentFraming().palAspect);
    EXPECT_EQ(window.Document().CurrentFraming().preset, ScalePreset::Fill);
    EXPECT_LT(Find<QWidget>("Image1")->width(), width);
    EXPECT_EQ(Find<QWidget>("Image2")->width(), Find<QWidget>("Image1")->width());
    // Widened by 1 / 0.9365, the 640 x 400 picture fills the window by its height.
    EXPECT_EQ(window.Document().FramedPictureSize().height, 200);
    EXPECT_EQ(window.Document().FramedPictureSize().width, 342);
    Find<QAction>("PalPixelAspect")->setChecked(false);
    EXPECT_EQ(Find<QWidget>("Image1")->width(), width);
}

}  // namespace
}  // namespace morvalen::testing
