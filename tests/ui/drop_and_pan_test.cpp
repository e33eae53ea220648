// Opening by dropping a file onto the window; panning by dragging the source
// preview and by the mouse wheel.
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include "document/picture_document.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class DropTest : public PictureWindowTest {
protected:
    // Drags the URLs over the window and lets go if it accepts them; whether
    // it did. The window goes on with the file once the drop has ended.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint point(400, 300);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        const qsizetype errorsBefore = dialogs.errors.size();
        QCoreApplication::sendEvent(&window, &drop);
        errorsInsideTheDrop += dialogs.errors.size() - errorsBefore;
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    // Error boxes shown before the drop had ended, holding up the drag's source.
    qsizetype errorsInsideTheDrop = 0;
};

TEST_F(DropTest, ADroppedPictureIsOpenedLikeOpenImage) {
    EXPECT_TRUE(window.acceptDrops());
    const QString path = WriteQuarters("dropped.jpg", 640, 400, {Red, Green, Blue, Yellow});
    ASSERT_TRUE(Drop({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + path);
    EXPECT_TRUE(ConvertButton()->isEnabled());
    EXPECT_EQ(Horizontal()->maximum(), 320);
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(10, 10), Red));
}

TEST_F(DropTest, OfSeveralFilesTheFirstLocalOneIsOpened) {
    const QString first = WriteFilled("first.jpg", 320, 200, Grey);
    const QString second = WriteFilled("second.jpg", 320, 200, Grey);
    ASSERT_TRUE(Drop({QUrl(QStringLiteral("https://example.org/a.jpg")), QUrl::fromLocalFile(first),
                      QUrl::fromLocalFile(second)}));
    EXPECT_EQ(StatusText(), QStringLiteral("Loaded ") + first);
}

TEST_F(DropTest, WhatCannotBeOpenedIsRefusedOrReportedAsByOpenImage) {
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/a.jpg"))}));
    EXPECT_FALSE(Drop({}));

    // A file that is no picture changes nothing and says so.
    const QString notes = WriteBytes("notes.txt", "plain text");
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(notes)}));
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_EQ(dialogs.errors, QStringList{notes + QStringLiteral(": Not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture")});

    const QString broken = WriteBytes("broken.bmp", "BX this is not a bitmap at all");
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(broken)}));
    EXPECT_EQ(dialogs.errors.last(), broken + QStringLiteral(": Bitmap image is not valid"));
    EXPECT_FALSE(ConvertButton()->isEnabled());
    EXPECT_EQ(errorsInsideTheDrop, 0) << "each box came after its drop had ended";
}

class PanTest : public PictureWindowTest {
protected:
    void SetUp() override { Open(WriteQuarters("quarters.jpg", 640, 400, {Red, Green, Blue, Yellow})); }

    QWidget* Source() { return Find<QWidget>("Image1"); }
    QPoint Positions() { return {Horizontal()->value(), Vertical()->value()}; }

    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(100, 100);
        QWheelEvent wheel(at, Source()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Source(), &wheel);
    }
};

// The picture follows the hand: dragging left and up shows more of the right
// and the bottom, and the bars follow.
TEST_F(PanTest, DraggingTheSourcePreviewMovesThePicture) {
    QTest::mousePress(Source(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 190));
    QTest::mouseMove(Source(), QPoint(150, 90));
    EXPECT_EQ(Positions(), QPoint(150, 100));
    EXPECT_EQ(window.Document().Offset(), (PictureOffset{150, 100}));
    QTest::mouseMove(Source(), QPoint(250, 170));  // measured from the grab, not the last move
    EXPECT_EQ(Positions(), QPoint(50, 20));
    QTest::mouseMove(Source(), QPoint(-1000, -1000));  // beyond the picture: stops at its edge
    EXPECT_EQ(Positions(), QPoint(320, 200));
    EXPECT_TRUE(Shows(window.Document().SourcePreview().Pixel(10, 10), Yellow));
    QTest::mouseRelease(Source(), Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));

    QTest::mouseMove(Source(), QPoint(200, 100));  // no button held
    EXPECT_EQ(Positions(), QPoint(320, 200));
}

TEST_F(PanTest, DragDistancesCountInPicturePixelsWhenZoomed) {
    Find<QAction>("Zoom2x")->trigger();
    QTest::mousePress(Source(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 380));
    QTest::mouseMove(Source(), QPoint(400, 300));
    EXPECT_EQ(Positions(), QPoint(100, 40));
    QTest::mouseRelease(Source(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
}

TEST_F(PanTest, TheWheelPansDownAndUpAndWithShiftSideways) {
    const struct {
        const char* name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPoint positions;  // after the turn, starting from (100, 100)
    } turns[] = {
        {"notch down", {0, -120}, Qt::NoModifier, {100, 120}},
        {"notch up", {0, 120}, Qt::NoModifier, {100, 80}},
        {"sideways tilt", {-120, 0}, Qt::NoModifier, {120, 100}},
        {"Shift + notch down", {0, -120}, Qt::ShiftModifier, {120, 100}},
        {"Shift, as some platforms report it", {-120, 0}, Qt::ShiftModifier, {120, 100}},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        Horizontal()->setValue(100);
        Vertical()->setValue(100);
        Wheel(turn.angle, turn.modifiers);
        EXPECT_EQ(Positions(), turn.positions);
    }
}

// Ctrl + wheel zooms the picture in steps around the cursor instead of panning.
TEST_F(PanTest, CtrlWheelZoomsAroundTheCursor) {
    Horizontal()->setValue(100);
    Vertical()->setValue(100);
    // Picture pixel (100 + 40, 100 + 30) is under surface pixel (40, 30).
    QWheelEvent out(QPointF(40, 30), Source()->mapToGlobal(QPointF(40, 30)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Source(), &out);
    EXPECT_DOUBLE_EQ(window.Document().ScalePercent(), 66.67);
    EXPECT_EQ(Positions(), QPoint(53, 57));  // (140, 130) * 0.6667 - (40, 30), rounded
    EXPECT_EQ(StatusScale(), QStringLiteral("Scale 66.7 %"));
}

// A fine-grained wheel or touchpad sends parts of a notch; they add up.
TEST_F(PanTest, PartsOfANotchAddUp) {
    for (int i = 0; i < 3; ++i) Wheel({0, -40});
    EXPECT_EQ(Positions(), QPoint(0, 20));
    Wheel({0, 120});
    Wheel({0, 120});  // the top edge holds
    EXPECT_EQ(Positions(), QPoint(0, 0));
}


// The thumb stands where the window is over the picture (left shows left, top
// shows top) and is as long as the part in view.
TEST_F(PanTest, EachThumbShowsWhichPartIsInViewAndHowMuch) {
    const auto thumb = [](QScrollBar* bar) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->value();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect slider =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const bool across = bar->orientation() == Qt::Horizontal;
        const double start = across ? slider.left() - groove.left() : slider.top() - groove.top();
        const double length = across ? slider.width() : slider.height();
        const double whole = across ? groove.width() : groove.height();
        return std::pair{start / whole, length / whole};
    };
    const struct {
        const char* name;
        QPoint positions;
        double start;  // of the thumb, as a share of the groove
    } views[] = {{"top-left corner", {0, 0}, 0.0}, {"bottom-right corner", {320, 200}, 0.5}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        Horizontal()->setValue(view.positions.x());
        Vertical()->setValue(view.positions.y());
        EXPECT_EQ(window.Document().Offset(), (PictureOffset{view.positions.x(), view.positions.y()}));
        for (QScrollBar* bar : {Horizontal(), Vertical()}) {
            const auto [start, length] = thumb(bar);
            EXPECT_NEAR(start, view.start, 0.02);
            EXPECT_NEAR(length, 0.5, 0.02);  // half of the 640 x 400 picture is in view
        }
    }
}

}  // namespace
}  // namespace morvalen::testing
