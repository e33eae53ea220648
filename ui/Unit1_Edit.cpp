// The window's Edit menu: Undo and Redo of every change to the conversion
// settings, the colours and the framing. Each change is recorded as the whole
// state before and after it (ui/edit_state.h), and shown back by putting the
// state into the document and then into the controls, with their handlers
// held off so that showing records nothing.
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QUndoStack>
#include <vector>

#include "document/picture_document.h"
#include "ui/colour_swatch.h"
#include "ui/conversion_scheduler.h"
#include "ui/progress_display.h"
#include "ui/settings_command.h"
#include "ui/touch_up_tools.h"

namespace morvalen {

void TForm1::CreateEditMenu(QMenu* edit) {
    QAction* undo = UndoStack->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = UndoStack->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    TouchUp->AddToMenu(edit);
    edit->addSeparator();
    CopyAction = edit->addAction(tr("&Copy"), this, &TForm1::CopyClick);
    CopyAction->setObjectName(QStringLiteral("CopyResult"));
    CopyAction->setShortcut(QKeySequence::Copy);
    CopyAction->setEnabled(false);
}

// The result as the C64 shows it, 320 x 200, as Export Preview writes it.
void TForm1::CopyClick() {
    SettleResult();
    if (!Document_->Converted()) return;
    QApplication::clipboard()->setImage(PreviewImage(Document_->ResultPreview()));
    Display->Status(tr("Result of %1 copied").arg(QFileInfo(ResultFile).fileName()));
}

void TForm1::Changed(UndoControl control) {
    // A change that converts again would replace the touch-ups.
    const bool converts = ConvertAsYouChange->isChecked() && Document_->HasPicture() && Quiet == 0;
    if (converts && !DiscardTouchUps()) {
        // The controls go back to what the result was made with.
        ShowState(Shown);
        return;
    }
    RecordChange(control);
    RequestConversion();
    UpdateResultMark();
}

void TForm1::RecordChange(UndoControl control) {
    if (Quiet > 0) return;
    const EditState now = CurrentState();
    if (now == Shown) return;
    UndoStack->push(new ChangeSettings([this](const EditState& state) { ShowState(state); }, Shown, now, control,
                                       Gesture));
    Shown = now;
    RememberSettings();
}

EditState TForm1::CurrentState() const {
    return {ReadSettings(), Document_->CurrentFraming(), Document_->Offset(), Orientation};
}

void TForm1::ShowState(const EditState& stored) {
    // The palette is a view preference, not an Undo step: the state comes
    // back under the palette in use.
    EditState state = stored;
    state.settings.palette = CurrentPalette.colors;
    Document_->SetSettings(state.settings);
    ShowSettings(state.settings);
    const bool turned = state.orientation != Orientation;
    if (turned) TurnPicture(TurnsBetween(Orientation, state.orientation));
    if (turned || state.framing != Document_->CurrentFraming() || state.offset != Document_->Offset()) {
        if (state.framing.palAspect != PalAspectAction->isChecked()) {
            const QSignalBlocker blocker(PalAspectAction);
            PalAspectAction->setChecked(state.framing.palAspect);
            ShowPalAspect(state.framing.palAspect);
        }
        // The window's centre is the anchor, though an offset follows.
        if (Reframe(state.framing, WindowCentre)) Document_->SetOffset(state.offset);
        FollowFraming();
    }
    Shown = state;
    RememberSettings();
    // What follows an Undo or Redo never merges into the step shown.
    ++Gesture;
    RequestConversion();
    UpdateResultMark();
}

// The controls show the settings; the slider link is written out here, as
// its handlers are held off.
void TForm1::ShowSettings(const ConversionSettings& settings) {
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    const auto hold = [&blockers](QObject* control) { blockers.push_back(std::make_unique<QSignalBlocker>(control)); };
    const std::array<int, SliderCount> values = {settings.red, settings.green, settings.blue, settings.brightness,
                                                 settings.contrast};
    for (int i = 0; i < SliderCount; ++i) {
        hold(TrackBars[i]);
        hold(Edits[i]);
        TrackBars[i]->setValue(values[static_cast<std::size_t>(i)]);
        Edits[i]->setText(QString::number(values[static_cast<std::size_t>(i)]));
    }
    for (QRadioButton* button : DitherRadios) hold(button);
    hold(SerpentineBox);
    ShowDither(settings.dither, settings.serpentine);
    hold(CheckBox1);
    CheckBox1->setChecked(settings.swapInkPaper);
    for (int slot = 0; slot < SlotCount; ++slot)
        SlotSwatches[slot]->SetPaletteColor(settings.colors[static_cast<std::size_t>(slot)], CurrentPalette.colors);
    hold(ColorModeChoice);
    ColorModeChoice->setCurrentIndex(settings.colorMode == ColorMode::PerCell ? 1 : 0);
    ShowColorMode(settings);
}

}  // namespace morvalen
