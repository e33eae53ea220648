// View > Zoom 1x, 2x, 3x: both previews drawn by whole pixels, the window
// laid out around them; 1x is the classic layout.
#include <QComboBox>
#include <QFrame>
#include <QProgressBar>
#include <QTest>

#include "document/picture_document.h"
#include "core/conversion_observer.h"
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
    // Where the controls lie, inside the window's margins.
    QWidget* Client() { return Find<QWidget>("ClientArea"); }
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
    const QSize classicWindow = window.size();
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
        EXPECT_EQ(window.size(), classicWindow + QSize(extraWidth, extraHeight));

        // Nothing overlaps: bars beside and below the source preview, the
        // result to the right of the vertical bar, controls below the bars.
        EXPECT_GT(Geometry("ScrollBar2").left(), Geometry("Panel1").right());
        EXPECT_GT(Geometry("Panel2").left(), Geometry("ScrollBar2").right());
        EXPECT_GT(Geometry("ScrollBar1").top(), Geometry("Panel1").bottom());
        for (const char* lower : {"GroupBox1", "GroupBox2", "BitBtn1"})
            EXPECT_GT(Geometry(lower).top(), Geometry("ScrollBar2").bottom()) << lower;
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

// At every zoom the controls keep off the window's edges and off each other,
// and the kernel list is wide enough for the name it shows.
TEST_F(ZoomTest, ControlsLieInsideTheMarginsWithoutOverlapping) {
    const std::array<const char*, 13> controls = {"Image3",    "Panel1",    "Panel2",    "ScrollBar1", "ScrollBar2",
                                                  "GroupBox1", "GroupBox2", "GroupBox3", "BitBtn2",    "DitherKernel",
                                                  "GroupBox4", "GroupBox5", "BitBtn1"};
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        const QRect inside = window.centralWidget()->rect().marginsRemoved(QMargins(4, 2, 4, 4));
        EXPECT_TRUE(inside.contains(Client()->geometry())) << "the client area keeps off the window's edges";
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(Client()->rect().contains(Geometry(controls[i]))) << controls[i];
            // The classic group boxes share their one-pixel borders.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect shared = Geometry(controls[i]).intersected(Geometry(controls[j]));
                EXPECT_TRUE(shared.width() <= 1 || shared.height() <= 1) << controls[i] << " overlaps " << controls[j];
            }
        }
    }
    auto* kernel = Find<QComboBox>("DitherKernel");
    for (int i = 0; i < kernel->count(); ++i) {
        kernel->setCurrentIndex(i);
        EXPECT_GE(kernel->width(), kernel->sizeHint().width()) << kernel->currentText().toStdString();
    }
}

// Every slider says what it is beside it; the classic controls say what they do.
TEST_F(ZoomTest, SlidersAreNamedAndControlsExplainThemselves) {
    const std::array<const char*, SliderCount> names = {"Red", "Green", "Blue", "Brightness", "Contrast"};
    for (int i = 0; i < SliderCount; ++i) {
        auto* caption = Find<QLabel>(("SliderCaption" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(caption->text(), QString::fromLatin1(names[static_cast<std::size_t>(i)]));
        EXPECT_EQ(caption->buddy(), TrackBar(i + 1));
        EXPECT_LT(caption->geometry().right(), TrackBar(i + 1)->x());
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << names[static_cast<std::size_t>(i)];
        EXPECT_FALSE(TrackBar(i + 1)->toolTip().isEmpty());
        EXPECT_EQ(Edit(i + 1)->toolTip(), TrackBar(i + 1)->toolTip());
    }
    for (const char* control : {"CheckBox1", "BitBtn2", "RadioButton7", "RadioButton4", "RadioButton5",
                                "RadioButton6", "RadioButton1", "RadioButton2", "RadioButton3"})
        EXPECT_FALSE(Find<QWidget>(control)->toolTip().isEmpty()) << control;
}

// The progress bar draws only while work runs: at rest its place is blank.
TEST_F(ZoomTest, TheProgressBarIsBlankAtRest) {
    auto* bar = Find<QProgressBar>("ProgressBar1");
    const auto blank = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        return true;
    };
    EXPECT_TRUE(blank(bar->grab().toImage()));
    bool drawnWhileWorking = false;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int row) {
        if (row == ProgressRange / 2) drawnWhileWorking = !blank(bar->grab().toImage());
    });
    Open(WriteQuarters("quarters.jpg", 320, 200, {Red, Green, Blue, Yellow}));
    ConvertButton()->click();
    EXPECT_TRUE(drawnWhileWorking);
    EXPECT_TRUE(blank(bar->grab().toImage()));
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
