// View > Zoom 1x, 2x, 3x: both previews drawn by whole pixels, the window
// laid out around them; 1x is the classic layout.
#include <QFrame>
#include <QTest>

#include "document/picture_document.h"
#include "ui/artwork.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

struct Place {
    const char* name;
    QRect geometry;
};

// Every control's place in the classic window, inside its parent.
const Place ClassicPlaces[] = {
    {"Image3", {2, 0, BannerWidth, BannerHeight}},
    {"Panel1", {0, 64, 337, 217}},
    {"Image1", {8, 8, 320, 200}},
    {"Panel2", {368, 64, 337, 217}},
    {"Image2", {8, 8, 320, 200}},
    {"ScrollBar1", {0, 288, 337, 16}},
    {"ScrollBar2", {344, 64, 16, 241}},
    {"ProgressBar1", {-8, 312, 705, 16}},
    {"GroupBox1", {8, 328, 273, 41}},
    {"GroupBox2", {0, 368, 161, 161}},
    {"GroupBox3", {168, 368, 113, 89}},
    {"BitBtn2", {168, 464, 113, 25}},
    {"GroupBox4", {288, 328, 417, 97}},
    {"GroupBox5", {288, 424, 417, 73}},
    {"BitBtn1", {632, 504, 73, 25}},
};
constexpr QSize ClassicClient(706, 529);

class ZoomTest : public PictureWindowTest {
protected:
    void Zoom(int zoom) { Find<QAction>(("Zoom" + std::to_string(zoom) + "x").c_str())->trigger(); }
    QWidget* Client() { return window.centralWidget(); }
    QRect Geometry(const char* name) { return Find<QWidget>(name)->geometry(); }

    void ExpectClassicLayout() {
        for (const Place& place : ClassicPlaces) EXPECT_EQ(Geometry(place.name), place.geometry) << place.name;
        EXPECT_EQ(Client()->size(), ClassicClient);
    }
};

TEST_F(ZoomTest, StartsAtOneInTheClassicLayout) {
    EXPECT_TRUE(Find<QAction>("Zoom1x")->isChecked());
    ExpectClassicLayout();
}

TEST_F(ZoomTest, LargerZoomsGrowPreviewsAndWindowAroundThem) {
    const int classicWindowHeight = window.height();
    for (int zoom = 2; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        EXPECT_TRUE(Find<QAction>(("Zoom" + std::to_string(zoom) + "x").c_str())->isChecked());
        EXPECT_FALSE(Find<QAction>("Zoom1x")->isChecked());
        const QSize preview(320 * zoom, 200 * zoom);
        EXPECT_EQ(Geometry("Image1").size(), preview);
        EXPECT_EQ(Geometry("Image2").size(), preview);
        // The frames hold their previews with the classic margins.
        for (const char* panel : {"Panel1", "Panel2"}) EXPECT_EQ(Geometry(panel).size(), preview + QSize(17, 17));
        const int extraWidth = 2 * 320 * (zoom - 1);
        const int extraHeight = 200 * (zoom - 1);
        EXPECT_EQ(Client()->size(), ClassicClient + QSize(extraWidth, extraHeight));
        EXPECT_EQ(window.size(), QSize(ClassicClient.width() + extraWidth, classicWindowHeight + extraHeight));

        // Nothing overlaps: bars beside and below the source preview, the
        // result to the right of the vertical bar, controls below the progress bar.
        EXPECT_GT(Geometry("ScrollBar2").left(), Geometry("Panel1").right());
        EXPECT_GT(Geometry("Panel2").left(), Geometry("ScrollBar2").right());
        EXPECT_GT(Geometry("ScrollBar1").top(), Geometry("Panel1").bottom());
        EXPECT_GT(Geometry("ProgressBar1").top(), Geometry("ScrollBar1").bottom());
        EXPECT_EQ(Geometry("ProgressBar1").width(), 705 + extraWidth);
        for (const char* lower : {"GroupBox1", "GroupBox2", "BitBtn1"})
            EXPECT_GE(Geometry(lower).top(), Geometry("ProgressBar1").bottom()) << lower;
        // The controls below move as one block, centred under the previews.
        const QPoint shift = Geometry("GroupBox1").topLeft() - QPoint(8, 328);
        EXPECT_EQ(shift, QPoint(extraWidth / 2, extraHeight));
        EXPECT_EQ(Geometry("BitBtn1").topLeft(), QPoint(632, 504) + shift);
        EXPECT_EQ(Geometry("Image3").topLeft(), QPoint(2 + extraWidth / 2, 0));
        EXPECT_TRUE(Client()->rect().contains(Geometry("Panel2")));
    }
}

TEST_F(ZoomTest, BackToOneRestoresTheClassicLayout) {
    const int classicWindowHeight = window.height();
    Zoom(3);
    Zoom(1);
    ExpectClassicLayout();
    EXPECT_EQ(window.height(), classicWindowHeight);
}

// Each preview pixel becomes a zoom x zoom block of exactly its colour.
TEST_F(ZoomTest, ZoomedPreviewsRepeatWholePixelsWithoutSmoothing) {
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ConvertButton()->click();  // dithered: neighbouring pixels differ
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        const struct {
            const char* view;
            const PreviewSurface& surface;
        } views[] = {{"Image1", window.Document().SourcePreview()}, {"Image2", window.Document().ResultPreview()}};
        for (const auto& view : views) {
            const QImage shot = Find<QWidget>(view.view)->grab().toImage();
            ASSERT_EQ(shot.size(), QSize(320 * zoom, 200 * zoom));
            int wrong = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    wrong += shot.pixel(x, y) != (0xFF000000u | SwapRedBlue(view.surface.Pixel(x / zoom, y / zoom)));
            EXPECT_EQ(wrong, 0) << view.view;
        }
    }
}

TEST_F(ZoomTest, ControlAndADigitChooseTheZoom) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Geometry("Image1").width(), 640);
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Geometry("Image2").width(), 960);
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    ExpectClassicLayout();
}

}  // namespace
}  // namespace morvalen::testing
