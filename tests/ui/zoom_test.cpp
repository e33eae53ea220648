// View > Zoom 1x .. 4x and the window's size: both previews drawn by whole
// pixels, the window laid out around them.
#include <QComboBox>
#include <QFrame>
#include <QProgressBar>
#include <QTest>

#include "document/picture_document.h"
#include "core/conversion_observer.h"
#include "ui/artwork.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// The room the pictures take for previews of 320 x 200 times the zoom.
QSize Block(int zoom) { return PreviewBlockSize(QSize(320 * zoom, 200 * zoom)); }
QSize BlockWithBanner(int zoom) { return PreviewBlockWithBanner(QSize(320 * zoom, 200 * zoom)); }

TEST(LayOutPictures, TheLargestWholeZoomThatFitsWithTheBannerWhereItFitsToo) {
    const auto square = [](int zoom) { return QSize(320 * zoom, 200 * zoom); };
    const struct {
        const char* name;
        QSize room;
        int zoom;
        bool banner;
    } cases[] = {
        {"smaller than 1x still shows 1x", QSize(300, 200), 1, false},
        {"exactly 1x", Block(1), 1, false},
        {"1x with the banner", BlockWithBanner(1), 1, true},
        {"a pixel short of 2x", Block(2) - QSize(1, 0), 1, true},
        {"2x without room for the banner", Block(2) + QSize(0, 10), 2, false},
        {"2x with the banner", BlockWithBanner(2), 2, true},
        {"far more than 4x", QSize(4000, 3000), 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLayout layout = LayOutPictures(c.room, square);
        EXPECT_EQ(layout.zoom, c.zoom);
        EXPECT_EQ(layout.banner, c.banner);
        EXPECT_EQ(layout.preview.size(), square(c.zoom));
        // The bars lie against the source's frame, the result's frame beside them.
        EXPECT_EQ(layout.scrollBar1.top(), layout.panel1.bottom() + 1);
        EXPECT_EQ(layout.scrollBar1.width(), layout.panel1.width());
        EXPECT_EQ(layout.scrollBar2.left(), layout.panel1.right() + 1);
        EXPECT_EQ(layout.scrollBar2.height(), layout.panel1.height());
        EXPECT_GT(layout.panel2.left(), layout.scrollBar2.right());
        EXPECT_EQ(layout.panel2.top(), layout.panel1.top());
        if (layout.banner) {
            EXPECT_LE(layout.bannerPlace.bottom(), layout.panel1.top());
        }
        // Centred across the room wherever it is larger.
        if (c.room.width() > Block(c.zoom).width()) {
            EXPECT_NEAR(layout.panel1.left(), c.room.width() - 1 - layout.panel2.right(), 1);
        }
    }
}

class ZoomTest : public PictureWindowTest {
protected:
    void Zoom(int zoom) { Find<QAction>(("Zoom" + std::to_string(zoom) + "x").c_str())->trigger(); }
    QRect Geometry(const char* name) { return Find<QWidget>(name)->geometry(); }
    // A control's place in the window.
    QRect InWindow(const char* name) {
        auto* control = Find<QWidget>(name);
        return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
    }
    bool Checked(int zoom) { return Find<QAction>(("Zoom" + std::to_string(zoom) + "x").c_str())->isChecked(); }
};

TEST_F(ZoomTest, EachZoomSizesTheWindowForItsPreviews) {
    QSize last;
    for (int zoom : {1, 2, 3, 4, 2, 1}) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        EXPECT_TRUE(Checked(zoom));
        const QSize preview(320 * zoom, 200 * zoom);
        EXPECT_EQ(Geometry("Image1").size(), preview);
        EXPECT_EQ(Geometry("Image2").size(), preview);
        // The frames hold their previews with the classic margins.
        for (const char* panel : {"Panel1", "Panel2"}) EXPECT_EQ(Geometry(panel).size(), preview + QSize(17, 17));
        // On this large desktop the banner fits at every zoom.
        EXPECT_FALSE(Find<QWidget>("Image3")->isHidden());
        if (zoom > 1) {
            EXPECT_GT(window.width(), 2 * preview.width());
        }
        last = window.size();
    }
    Zoom(1);
    EXPECT_EQ(window.size(), last) << "the same zoom, the same window";
}

// Nothing overlaps at any zoom, and the controls take the width there is up
// to a sensible one: the sliders grow with the window, then the controls
// stand centred below the previews.
TEST_F(ZoomTest, ControlsLieInsideTheWindowWithoutOverlappingAndUseItsWidth) {
    const std::array<const char*, 12> controls = {"Image3",    "Panel1",    "Panel2",    "ScrollBar1",
                                                  "ScrollBar2", "GroupBox1", "GroupBox2", "GroupBox3",
                                                  "BitBtn2",    "GroupBox4", "GroupBox5", "BitBtn1"};
    int sliderWidth = 0;
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        const QRect inside = window.centralWidget()->geometry();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside.contains(InWindow(controls[i]))) << controls[i];
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect shared = InWindow(controls[i]).intersected(InWindow(controls[j]));
                EXPECT_TRUE(shared.isEmpty()) << controls[i] << " overlaps " << controls[j];
            }
        }
        for (const char* lower : {"GroupBox1", "GroupBox4", "BitBtn1"})
            EXPECT_GT(InWindow(lower).top(), InWindow("ScrollBar1").bottom()) << lower;
        const QRect controlsArea = InWindow("ControlsArea");
        if (zoom == 1) {
            // The controls span the window as the previews do.
            EXPECT_GE(InWindow("GroupBox4").right(), InWindow("Panel2").right() - 20);
        } else {
            EXPECT_GE(TrackBar(1)->width(), sliderWidth);
            if (zoom == 2) {
                EXPECT_GT(TrackBar(1)->width(), sliderWidth);
            }
            EXPECT_LE(controlsArea.width(), 1280);
            EXPECT_LE(std::abs(controlsArea.center().x() - inside.center().x()), 1) << "centred";
        }
        sliderWidth = TrackBar(1)->width();
        // Both slider groups alike: the same sliders and boxes, one below the other.
        EXPECT_EQ(InWindow("TrackBar1").left(), InWindow("TrackBar4").left());
        EXPECT_EQ(InWindow("TrackBar1").width(), InWindow("TrackBar4").width());
        EXPECT_EQ(InWindow("Edit1").left(), InWindow("Edit4").left());
    }
}

// Dragging the window's edge or maximising it: the previews take the largest
// whole zoom the room holds, and the zoom reached is the one remembered.
TEST_F(ZoomTest, TheWindowsSizeChoosesTheZoom) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Zoom(2);
    const QSize two = window.size();
    Zoom(3);
    const QSize three = window.size();
    Zoom(1);
    const struct {
        const char* name;
        QSize size;
        int zoom;
    } sizes[] = {
        {"2x", two, 2},
        {"a pixel narrower than 2x", two - QSize(1, 0), 1},
        {"between 2x and 3x", (two + three) / 2, 2},
        {"3x", three, 3},
        {"far larger", QSize(3800, 2100), 4},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        window.resize(size.size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Checked(size.zoom));
        EXPECT_EQ(Geometry("Image1").height(), 200 * size.zoom);
        EXPECT_EQ(Preferences(&classic.settings).Zoom(MaxZoom), size.zoom);
    }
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
    EXPECT_EQ(Geometry("Image1").width(), 320);
}

}  // namespace
}  // namespace morvalen::testing
