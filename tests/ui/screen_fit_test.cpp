// The window on the screen: which zooms are offered for a few screen sizes,
// and where a window goes to stay wholly on the screen.
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "core/framing.h"
#include "ui/preferences.h"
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

// The window grows by 640 x 200 pixels per zoom step from about 950 x 490
// (without the banner, which gives way where it does not fit).
TEST_F(ZoomOfferTest, OnlyTheZoomsWhoseWindowFitsAreOffered) {
    const struct {
        const char* name;
        QRect area;
        std::array<bool, 3> offered;  // 2x, 3x, 4x
    } screens[] = {
        {"1920 x 1080 less a panel", {0, 0, 1920, 1040}, {true, false, false}},
        {"2560 x 1440", {0, 0, 2560, 1400}, {true, true, false}},
        {"1366 x 768", {0, 0, 1366, 768}, {true, false, false}},
        {"1366 x 768 less a panel", {0, 0, 1366, 728}, {true, false, false}},
        {"1280 x 1024", {0, 0, 1280, 1024}, {false, false, false}},
        {"second screen to the right", {1920, 0, 2560, 1400}, {true, true, false}},
        {"3840 x 2160", {0, 0, 3840, 2160}, {true, true, true}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        window.SetScreenArea(screen.area);
        EXPECT_TRUE(Zoom(1)->isEnabled());
        for (int zoom = 2; zoom <= MaxZoom; ++zoom) {
            EXPECT_EQ(Zoom(zoom)->isEnabled(), screen.offered[static_cast<std::size_t>(zoom - 2)]) << zoom;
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

// The frame the window manager adds counts: until the window is framed, the
// largest common one is assumed. The window's outer size with it.
QSize Framed(const TForm1& window) { return window.size() + UnframedWindowDecoration; }

// Whatever zoom is chosen, with or without the PAL aspect, the zoom shown is
// the largest up to the chosen one whose framed window fits, and the window
// fits the screen.
TEST_F(ZoomOfferTest, TheZoomShownIsTheLargestChosenOneThatFitsWithTheFrame) {
    const struct {
        const char* name;
        QRect area;
        std::array<int, 2> largest;  // without and with the PAL aspect
    } screens[] = {
        {"1366 x 768", {0, 0, 1366, 768}, {2, 2}},
        {"1366 x 768 less a panel", {0, 0, 1366, 728}, {2, 2}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {2, 3}},
        {"1920 x 1080 less a panel", {0, 0, 1920, 1040}, {2, 3}},
        {"2560 x 1440", {0, 0, 2560, 1440}, {3, 4}},
        {"1280 x 1024 beside another", {1920, 0, 1280, 1024}, {1, 2}},
    };
    for (const auto& screen : screens) {
        for (const bool pal : {false, true}) {
            Find<QAction>("PalPixelAspect")->setChecked(pal);
            window.SetScreenArea(screen.area);
            for (int chosen = 1; chosen <= MaxZoom; ++chosen) {
                SCOPED_TRACE(std::string(screen.name) + (pal ? ", PAL aspect" : "") + ", chose zoom " +
                             std::to_string(chosen));
                window.ZoomClick(chosen);
                const int shown = std::min(chosen, screen.largest[pal ? 1 : 0]);
                EXPECT_TRUE(Zoom(shown)->isChecked());
                EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("Image1"))->height(), 200 * shown);
                EXPECT_TRUE(FitsArea(Framed(window), screen.area)) << Framed(window).height();
                for (int zoom = 1; zoom <= MaxZoom; ++zoom)
                    EXPECT_EQ(Zoom(zoom)->isEnabled(), zoom <= screen.largest[pal ? 1 : 0]) << "zoom " << zoom;
            }
        }
    }
}

// On 1920 x 1080 a 3x window fits only with the PAL aspect's narrower
// previews: without it the previews step down in the same window, and go
// back once they fit again.
TEST_F(ZoomOfferTest, AZoomThatStopsFittingStepsDownAndComesBack) {
    const QRect area(0, 0, 1920, 1080);
    window.SetScreenArea(area);
    QAction* pal = Find<QAction>("PalPixelAspect");
    pal->setChecked(true);
    Zoom(3)->trigger();
    ASSERT_TRUE(Zoom(3)->isChecked());
    pal->setChecked(false);
    EXPECT_TRUE(Zoom(2)->isChecked());
    EXPECT_LE(Framed(window).width(), area.width());
    pal->setChecked(true);
    EXPECT_TRUE(Zoom(3)->isChecked());
    // A smaller screen steps it down too; the zoom chosen is still the one kept.
    window.SetScreenArea({0, 0, 1366, 768});
    EXPECT_TRUE(Zoom(2)->isChecked());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("Image1"))->height(), 400);
    window.SetScreenArea(area);
    EXPECT_TRUE(Zoom(3)->isChecked());
}

// A zoom remembered from a larger screen is stepped down before the window
// first shows.
TEST(ZoomAtStartUp, ARememberedZoomThatDoesNotFitTheScreenIsSteppedDown) {
    QTemporaryDir scratch;
    QSettings store(scratch.filePath(QStringLiteral("view.conf")), QSettings::IniFormat);
    Preferences(&store).SetZoom(3);
    FakeDialogs dialogs;
    TForm1 window(&dialogs, &store);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(FitsArea(window.size() + UnframedWindowDecoration, screen) ||
                window.findChild<QAction*>(QStringLiteral("Zoom1x"))->isChecked())
        << window.width() << " x " << window.height() << " on " << screen.width() << " x " << screen.height();
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("Zoom3x"))->isChecked());
    EXPECT_EQ(Preferences(&store).Zoom(MaxZoom), 3) << "the choice is kept for a larger screen";
}

// PAL pixel aspect at 1x narrows the previews, and only them.
TEST_F(ZoomOfferTest, PalAspectAtOneNarrowsThePreviewsButNoControl) {
    const std::array<const char*, 7> controls = {"GroupBox1", "GroupBox2", "GroupBox3", "BitBtn2",
                                                 "GroupBox4", "GroupBox5", "BitBtn1"};
    std::vector<QRect> before;
    for (const char* name : controls) before.push_back(Find<QWidget>(name)->geometry());
    const QSize client = window.centralWidget()->size();
    const int previewWidth = Find<QWidget>("Image1")->width();
    Find<QAction>("PalPixelAspect")->setChecked(true);
    EXPECT_EQ(window.centralWidget()->size(), client);
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(Find<QWidget>(controls[i])->geometry(), before[i]) << controls[i];
    EXPECT_EQ(Find<QWidget>("Image1")->width(), std::lround(previewWidth * PalPixelAspect));
    EXPECT_EQ(Find<QWidget>("ScrollBar2")->x(), Find<QWidget>("Panel1")->geometry().right() + 1);
}

}  // namespace
}  // namespace morvalen::testing
