// The window's view of the picture: pan bars, framing and picture scale, PAL
// pixel aspect, and the display zoom of both previews.
#include "ui/Unit1.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "core/user_error.h"
#include "document/picture_document.h"
#include "ui/busy_cursor.h"
#include "ui/conversion_scheduler.h"
#include "ui/preferences.h"
#include "ui/settings_command.h"
#include "ui/scale_steps.h"
#include "ui/screen_fit.h"
#include "ui/user_dialogs.h"

namespace morvalen {
namespace {

// Decimals of the scale shown in the status bar.
constexpr int ScaleDecimals = 1;

}  // namespace

void TForm1::ScrollBar1Change() { PanRedraw(); }
void TForm1::ScrollBar2Change() { PanRedraw(); }

// A live conversion waits for the change to show in the source preview.
void TForm1::RedrawSource() {
    Image1->update();
    if (Image1->isVisible()) Scheduler->SourceChanged();
}

// The bars' positions are the document's picture offset.
void TForm1::PanRedraw() {
    Document_->SetOffset({ScrollBar1->value(), ScrollBar2->value()});
    RedrawSource();
    Changed(UndoControl::Pan);
}

void TForm1::FitClick() { SetFraming({ScalePreset::Fit, ActualSizePercent, PalAspectAction->isChecked()}); }
void TForm1::FillClick() { SetFraming({ScalePreset::Fill, ActualSizePercent, PalAspectAction->isChecked()}); }
void TForm1::ActualSizeClick() { ZoomPicture(ActualSizePercent, WindowCentre); }
void TForm1::ZoomInClick() { StepScale(1, WindowCentre); }
void TForm1::ZoomOutClick() { StepScale(-1, WindowCentre); }

// A framing may scale beyond the steps (Fill on a small picture): a step
// that would go the other way leaves the scale as it is.
void TForm1::StepScale(int steps, QPoint anchor) {
    const double now = Document_->ScalePercent();
    const double next = ScaleStep(now, steps);
    if (steps > 0 ? next <= now : next >= now) return;
    ZoomPicture(next, anchor);
}

// The dialog starts from a scale it takes.
void TForm1::SetScaleClick() {
    const double now = std::clamp(Document_->ScalePercent(), MinScalePercent, MaxScalePercent);
    if (const auto percent = Dialogs->AskScale(now, MinScalePercent, MaxScalePercent)) ZoomPicture(*percent, WindowCentre);
}

// The C64's pixels are narrower than square: the picture is widened before
// framing and both previews are drawn narrower, so round things stay round.
void TForm1::PalPixelAspectToggled(bool on) {
    Framing framing = Document_->CurrentFraming();
    framing.palAspect = on;
    ShowPalAspect(on);
    SetFraming(framing);
}

void TForm1::ShowPalAspect(bool on) {
    Scale.widthFactor = on ? PalPixelAspect : 1.0;
    ApplyPreviewScale();
    // Narrower previews may let a larger zoom fit the screen, wider ones not.
    FitToScreen();
}

// A turn is an Undo step like a change of the framing; the window goes back
// to where an opened picture starts.
void TForm1::TurnClick(PictureTurn turn) {
    if (!Document_->HasPicture()) return;
    if (!TurnPicture({turn})) return;
    FollowFraming();
    constexpr std::array<UndoControl, 3> steps = {UndoControl::RotateLeft, UndoControl::RotateRight, UndoControl::Flip};
    Changed(steps[static_cast<std::size_t>(turn)]);
}

// Turning a large picture needs memory for a second copy: when that fails the
// error box says so, and the picture stays as the turns made so far left it.
bool TForm1::TurnPicture(const std::vector<PictureTurn>& turns) {
    for (const PictureTurn turn : turns) {
        try {
            Document_->Turn(turn);
        } catch (const UserError& error) {
            Dialogs->ShowError(QString::fromUtf8(error.what()));
            return false;
        }
        Orientation = Turned(Orientation, turn);
    }
    return true;
}

void TForm1::ZoomPicture(double percent, QPoint anchor) {
    Reframe({ScalePreset::Percent, std::clamp(percent, MinScalePercent, MaxScalePercent), PalAspectAction->isChecked()},
            anchor);
    FollowFraming();
    Changed(UndoControl::Framing);
}

void TForm1::SetFraming(const Framing& framing) {
    Reframe(framing, WindowCentre);
    FollowFraming();
    Changed(UndoControl::Framing);
}

// A framing that needs a large photo decoded again takes a while, under the
// wait cursor, and fails when the file cannot afford that decode: the error
// box says why and the document keeps the framing it had.
bool TForm1::Reframe(const Framing& framing, QPoint anchor) {
    try {
        std::optional<BusyCursor> busy;
        if (Document_->DecodesFor(framing)) busy.emplace();
        Document_->SetFraming(framing, anchor.x(), anchor.y());
        return true;
    } catch (const UserError& error) {
        Dialogs->ShowError(QString::fromUtf8(error.what()));
        return false;
    }
}

// The pan bars, the source preview and the scale shown follow the document's
// framing; the bars are set without redrawing again.
void TForm1::FollowFraming() {
    const PictureOffset most = Document_->MaxOffset();
    const PictureOffset offset = Document_->Offset();
    {
        const QSignalBlocker horizontal(ScrollBar1);
        const QSignalBlocker vertical(ScrollBar2);
        ScrollBar1->setMaximum(most.x);
        ScrollBar2->setMaximum(most.y);
        ScrollBar1->setValue(offset.x);
        ScrollBar2->setValue(offset.y);
    }
    RedrawSource();
    const Framing framing = Document_->CurrentFraming();
    FramingActions[0]->setChecked(framing.preset == ScalePreset::Fit);
    FramingActions[1]->setChecked(framing.preset == ScalePreset::Fill);
    FramingActions[2]->setChecked(framing.preset == ScalePreset::Percent && framing.percent == ActualSizePercent);
    ScaleLabel->setText(Document_->HasPicture() ? tr("Scale %1 %").arg(Document_->ScalePercent(), 0, 'f', ScaleDecimals)
                                                : QString());
}

// The window takes the size of the zoom, or of the largest that fits the
// screen; the zoom chosen is the one remembered.
void TForm1::ZoomClick(int zoom) {
    ChosenZoom = zoom;
    Prefs->SetZoom(zoom);
    const QRect area = ScreenArea();
    SizeWindowFor(area.isEmpty() ? zoom : FittingZoom(zoom, [this](int z) { return FramedSize(z, false); }, area));
}

// The arrow keys move the window over the picture by a pixel, with Shift by
// a cell.
bool TForm1::PanByKey(const QKeyEvent& key) {
    constexpr int CellStep = 8;
    // Keys with Ctrl, Alt or the logo key are other commands.
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    const int step = key.modifiers() & Qt::ShiftModifier ? CellStep : 1;
    switch (key.key()) {
        case Qt::Key_Left: ScrollBar1->setValue(ScrollBar1->value() - step); return true;
        case Qt::Key_Right: ScrollBar1->setValue(ScrollBar1->value() + step); return true;
        case Qt::Key_Up: ScrollBar2->setValue(ScrollBar2->value() - step); return true;
        case Qt::Key_Down: ScrollBar2->setValue(ScrollBar2->value() + step); return true;
        default: return false;
    }
}

}  // namespace morvalen
