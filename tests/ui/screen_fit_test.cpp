// The window on the screen: which zooms are offered for a few screen sizes,
// and where a window goes to stay wholly on the screen.
#include "ui/screen_fit.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

TEST(KeptInside, MovesTheLeastDistanceBackOntoTheArea) {
    const QRect area(0, 0, 1920, 1040);
    const struct {
        const char* name;
        QRect frame;
        QPoint kept;
    } cases[] = {
        {"inside stays", {100, 100, 700, 600}, {100, 100}},
        {"off the right edge", {1500, 100, 700, 600}, {1220, 100}},
        {"off the bottom and left", {-50, 700, 700, 600}, {0, 440}},
        {"larger than the area keeps its top-left on it", {300, -20, 2000, 600}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptInside(c.frame, area).topLeft(), c.kept);
        EXPECT_EQ(KeptInside(c.frame, area).size(), c.frame.size());
    }
    EXPECT_EQ(KeptInside({10, 10, 700, 600}, {1920, 0, 1280, 1024}).topLeft(), QPoint(1920, 10));
}

class ZoomOfferTest : public WindowTest {
protected:
    QAction* Zoom(int zoom) { return Find<QAction>(("Zoom" + std::to_string(zoom) + "x").c_str()); }
};

// The window grows by 640 x 200 pixels per zoom step from about 706 x 590.
TEST_F(ZoomOfferTest, OnlyTheZoomsWhoseWindowFitsAreOffered) {
    const struct {
        const char* name;
        QRect area;
        bool zoom2, zoom3;
    } screens[] = {
        {"1920 x 1080 less a panel", {0, 0, 1920, 1040}, true, false},
        {"2560 x 1440", {0, 0, 2560, 1400}, true, true},
        {"1366 x 768", {0, 0, 1366, 728}, false, false},
        {"second screen to the right", {1920, 0, 2560, 1400}, true, true},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        window.SetScreenArea(screen.area);
        EXPECT_TRUE(Zoom(1)->isEnabled());
        EXPECT_EQ(Zoom(2)->isEnabled(), screen.zoom2);
        EXPECT_EQ(Zoom(3)->isEnabled(), screen.zoom3);
        for (int zoom : {2, 3}) {
            // A zoom on offer says what it is; one that is not, why.
            if (Zoom(zoom)->isEnabled())
                EXPECT_EQ(Zoom(zoom)->toolTip(), Zoom(zoom)->text());
            else
                EXPECT_TRUE(Zoom(zoom)->toolTip().contains(QStringLiteral("the screen has %1 × %2")
                                                                 .arg(screen.area.width())
                                                                 .arg(screen.area.height())))
                    << Zoom(zoom)->toolTip().toStdString();
        }
    }
}

TEST_F(ZoomOfferTest, AZoomedWindowStaysWhollyOnTheScreen) {
    const QRect area(0, 0, 1920, 1040);
    window.SetScreenArea(area);
    window.show();
    window.move(1500, 400);
    Zoom(2)->trigger();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << ","
                                                       << window.frameGeometry().y();
}

// PAL pixel aspect at 1x narrows the previews, and only them.
TEST_F(ZoomOfferTest, PalAspectAtOneNarrowsThePreviewsButNoControl) {
    const std::array<const char*, 8> controls = {"GroupBox1", "GroupBox2", "GroupBox3", "BitBtn2",
                                                 "GroupBox4", "GroupBox5", "BitBtn1", "DitherKernel"};
    std::vector<QRect> before;
    for (const char* name : controls) before.push_back(Find<QWidget>(name)->geometry());
    const QSize client = window.centralWidget()->size();
    Find<QAction>("PalPixelAspect")->setChecked(true);
    EXPECT_EQ(window.centralWidget()->size(), client);
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(Find<QWidget>(controls[i])->geometry(), before[i]) << controls[i];
    EXPECT_LT(Find<QWidget>("Panel1")->width(), 337);
    EXPECT_EQ(Find<QWidget>("Panel2")->geometry().right(), 704);  // the result panel keeps its right edge
    EXPECT_GT(Find<QWidget>("ScrollBar2")->x(), Find<QWidget>("Panel1")->geometry().right());
}

}  // namespace
}  // namespace morvalen::testing
