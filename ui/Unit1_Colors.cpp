// The window's colour and conversion controls: palette and slots, dithering,
// the sliders with their edit boxes, Defaults, Suggest and Convert.
#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/palette.h"
#include "document/best_picture.h"
#include "document/picture_document.h"
#include "ui/busy_cursor.h"
#include "ui/cell_search_runner.h"
#include "ui/colour_swatch.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_choices.h"
#include "ui/edit_integer.h"
#include "ui/emulator_menu.h"
#include "ui/network_menu.h"
#include "ui/preferences.h"
#include "ui/progress_display.h"
#include "ui/settings_command.h"
#include "ui/touch_up_tools.h"

namespace morvalen {
namespace {

// The entries of ColorModeChoice.
constexpr int PerCellChoice = 1;

// The result indexes both ColorModeChoice and ColorModeActions, so the combo box entries and the
// menu items must stay in the same order.
int ColorModeIndex(ColorMode mode) { return mode == ColorMode::PerCell ? PerCellChoice : 0; }

}  // namespace

// Moves the controls and the document together but records no Undo step itself; BitBtn2Click
// raises Quiet around it and records a single one afterwards.
void TForm1::SetDefaults() {
    ColorModeChoice->setCurrentIndex(ColorModeIndex(BestPictureColorMode));
    // The cleared sprite colour has to reach the document before the ShowColorMode at the end,
    // because ReadSettings takes that field from there and not from a control.
    ConversionSettings settings = Document_->Settings();
    settings.spriteColor.reset();
    Document_->SetSettings(settings);
    ShowDither(BestPictureDither, BestPictureSerpentine);
    SlotButtons[0]->setChecked(true);
    CheckBox1->setChecked(false);
    // A slot's colour is held twice, in its swatch and in the document. ReadSettings never looks
    // at the swatches, so a colour set only there would be shown but not converted with.
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotSwatches[slot]->SetPaletteColor(DefaultSelectedColors[slot], CurrentPalette.colors);
        Document_->SetColor(slot, DefaultSelectedColors[slot]);
    }
    // Each edit whose text changes moves its slider through the link.
    for (QLineEdit* edit : Edits) edit->setText(QStringLiteral("0"));
    // The PAL aspect comes from the menu item, so that Defaults leaves that choice alone and a
    // framing differing in nothing else is not applied again.
    Framing framing = BestPictureFraming;
    framing.palAspect = PalAspectAction->isChecked();
    if (framing != Document_->CurrentFraming() && Reframe(framing, WindowCentre)) FollowFraming();
    // Comes after the slot loop, which put a slot colour into the first swatch; per cell, that
    // swatch has to show the sprite colour or be hidden.
    ShowColorMode(ReadSettings());
}

void TForm1::ShowDither(DitherMode mode, bool serpentine) {
    DitherRadios[DitherPlace(mode)]->setChecked(true);
    // Outside the kernel modes the box is cleared as well as disabled, which agrees with
    // ReadSettings reporting no serpentine there.
    SerpentineBox->setChecked(IsKernelMode(mode) && serpentine);
    SerpentineBox->setEnabled(IsKernelMode(mode));
}

// Slider values, slot colours and the sprite colour are not stored here. The PAL aspect is stored
// as false because UseRememberedSettings replaces it with the menu item's state.
void TForm1::RememberSettings() {
    const ConversionSettings settings = ReadSettings();
    Framing framing = Document_->CurrentFraming();
    framing.palAspect = false;
    Prefs->SetPictureFraming(framing);
    Prefs->SetColors(settings.colorMode);
    Prefs->SetDither(settings.dither, settings.serpentine);
}

void TForm1::UseRememberedSettings() {
    Framing framing = Prefs->PictureFraming();
    framing.palAspect = PalAspectAction->isChecked();
    if (Reframe(framing, WindowCentre)) FollowFraming();
    ColorModeChoice->setCurrentIndex(ColorModeIndex(Prefs->Colors()));
    ShowDither(Prefs->Dither(), Prefs->Serpentine());
    // The controls are set first and then read back into the document, so this must follow the
    // colour mode and dithering above.
    Document_->SetSettings(ReadSettings());
    ShowColorMode(ReadSettings());
}

void TForm1::PanelClick(int k) {
    // While touching up, the palette chooses the tools' colour.
    if (TouchUp->Active()) return TouchUp->UseColor(k);
    if (ColorModeChoice->currentIndex() == PerCellChoice) {
        // The controls' settings: the document's colour mode may still be the
        // one of the last conversion.
        ConversionSettings settings = ReadSettings();
        // Giving the sprite colour a value also ends the automatic choice: ShowColorMode then
        // brings back the swatch and drops "(auto)" from the label.
        settings.spriteColor = k;
        Document_->SetSettings(settings);
        ShowColorMode(settings);
        Changed(UndoControl::Colors);
        return;
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!SlotButtons[slot]->isChecked()) continue;
        SlotSwatches[slot]->SetPaletteColor(k, CurrentPalette.colors);
        Document_->SetColor(slot, k);
    }
    Changed(UndoControl::Colors);
}

// All three edits are rewritten when one slider moves, so text in the other two that does not
// match its slider is replaced too.
void TForm1::RewriteRgbEdits() {
    for (int i = 0; i < 3; ++i) Edits[i]->setText(QString::number(TrackBars[i]->value()));
}

void TForm1::TrackBar1Change() {
    RewriteRgbEdits();
    Changed(UndoControl::Red);
}
void TForm1::TrackBar2Change() {
    RewriteRgbEdits();
    Changed(UndoControl::Green);
}
void TForm1::TrackBar3Change() {
    RewriteRgbEdits();
    Changed(UndoControl::Blue);
}
void TForm1::TrackBar4Change() {
    Edits[3]->setText(QString::number(TrackBars[3]->value()));
    Changed(UndoControl::Brightness);
}
void TForm1::TrackBar5Change() {
    Edits[4]->setText(QString::number(TrackBars[4]->value()));
    Changed(UndoControl::Contrast);
}

// Slider and edit set each other, and the exchange ends because Qt signals only real changes.
// QSlider also limits the value to its range: with a maximum of 100, typing 500 moves the slider
// to 100, and the slider's handler then writes 100 into the edit.
void TForm1::MoveSlider(int index) {
    TrackBars[index]->setValue(ParseEditInteger(Edits[index]->text().toStdString()));
}

void TForm1::Edit1Change() { MoveSlider(0); }
void TForm1::Edit2Change() { MoveSlider(1); }
void TForm1::Edit3Change() { MoveSlider(2); }
void TForm1::Edit4Change() { MoveSlider(3); }
void TForm1::Edit5Change() { MoveSlider(4); }

void TForm1::RequestConversion() {
    if (ConvertAsYouChange->isChecked() && Document_->HasPicture()) Scheduler->Request();
}

void TForm1::ConvertAsYouChangeToggled(bool on) {
    Prefs->SetConvertAsYouChange(on);
    // Switching on asks for a conversion at once, which picks up changes made while it was off.
    if (on) RequestConversion();
    UpdateResultMark();
}

// Starts from the document's settings, so that what these controls do not
// show is kept.
ConversionSettings TForm1::ReadSettings() const {
    ConversionSettings settings = Document_->Settings();
    settings.red = TrackBars[0]->value();
    settings.green = TrackBars[1]->value();
    settings.blue = TrackBars[2]->value();
    settings.brightness = TrackBars[3]->value();
    settings.contrast = TrackBars[4]->value();
    for (std::size_t i = 0; i < DitherChoices.size(); ++i)
        if (DitherRadios[i]->isChecked()) settings.dither = DitherChoices[i].mode;
    // Must follow the loop, since it tests the mode just read. A checked box counts only with a
    // kernel mode.
    settings.serpentine = IsKernelMode(settings.dither) && SerpentineBox->isChecked();
    settings.swapInkPaper = CheckBox1->isChecked();
    settings.colorMode = ColorModeChoice->currentIndex() == PerCellChoice ? ColorMode::PerCell : ColorMode::ThreeColors;
    return settings;
}

void TForm1::BitBtn1Click() {
    // The question comes first because converting replaces the touched-up result; if it is
    // declined, nothing is converted.
    if (DiscardTouchUps()) Scheduler->ConvertNow();
}

// A result left from another picture is made again from the one shown, so
// that what a command takes is what the title names.
void TForm1::SettleResult() {
    // The order matters: a conversion run here or on the next line can start a search, so Searches
    // is examined only after both. With picture 3 open and a result made from picture 2, the next
    // line converts again; with no result yet, it makes none.
    Scheduler->Flush();
    if (Document_->HasPicture() && Document_->Converted() && ResultPicture != PictureNumber) Scheduler->ConvertNow();
    if (!Searches->Busy()) return;
    const BusyCursor busy;
    Display->Status(tr("Finishing the picture…"));
    Searches->Finish();
}

// A search that a later conversion overtook is dropped by the document.
void TForm1::AdoptSearch(const PendingSearch& search, const CellColorChoice& searched) {
    // ResultPicture and ResultState are left alone, as the search completes a result already made
    // from them.
    if (!Document_->AdoptSearch(search, searched)) return;
    Image2->update();
    UpdateResultMark();
}

bool TForm1::ConvertAndShow(bool live) {
    // Touch-ups stay over the result they were made on until a change of the
    // settings was allowed to replace them (DiscardTouchUps).
    if (Document_->Edited() && ResultPicture == PictureNumber && ResultState == CurrentState()) return false;
    {
        // The inner block ends the hold before the status text is copied into ResultStatus below.
        const ProgressDisplay::Hold hold(*Display);
        Document_->SetSettings(ReadSettings());
        if (live) {
            Document_->ConvertQuickly(*this);
            // A quick conversion may leave a search behind; it is moved to Searches and its
            // outcome comes back through AdoptSearch.
            if (std::optional<PendingSearch> search = Document_->TakeSearch()) Searches->Start(std::move(*search));
        } else {
            Document_->Convert(*this);
        }
    }
    // Must precede the assignment to ResultPicture. Only the first conversion of a newly opened
    // picture resets the proposed name; converting the same picture again keeps the name last
    // saved under.
    if (ResultPicture != PictureNumber) SaveName = SaveBeside;
    ResultFile = PictureFile;
    ResultPicture = PictureNumber;
    // Taken after SetSettings, so it describes what was really converted; the test at the top
    // compares against it to protect touch-ups.
    ResultState = CurrentState();
    ResultSaved = false;
    ResultStatus = StatusPanel->text();
    setWindowModified(Document_->Converted());
    UpdateResultMark();
    Emulator->SetConverted(Document_->Converted());
    Network->SetConverted(Document_->Converted());
    for (QAction* save : SaveActions) save->setEnabled(Document_->Converted());
    CopyAction->setEnabled(Document_->Converted());
    TouchUp->SetAvailable(Document_->Converted());
    Image2->update();
    // Qt ignores update() on a hidden widget, so the caller is told whether a paint will follow.
    return Image2->isVisible();
}

// Defaults is one Undo step, however many controls it moves.
void TForm1::BitBtn2Click() {
    // A counter, so quiet sections can nest; changes made by the moved controls go unrecorded
    // until it is back at 0.
    ++Quiet;
    SetDefaults();
    --Quiet;
    Changed(UndoControl::Defaults);
}

void TForm1::SuggestClick() {
    if (!Document_->HasPicture()) return;
    // The suggestion works on the document's settings, so the controls' current values go in
    // first.
    Document_->SetSettings(ReadSettings());
    Document_->SuggestColors();
    for (int slot = 0; slot < SlotCount; ++slot)
        SlotSwatches[slot]->SetPaletteColor(Document_->Settings().colors[static_cast<std::size_t>(slot)],
                                            CurrentPalette.colors);
    ShowColorMode(Document_->Settings());
    // Only the step is recorded, without the live conversion Changed would request, because a full
    // one follows directly.
    RecordChange(UndoControl::Suggest);
    Scheduler->ConvertNow();
}

void TForm1::ColorModeChanged() {
    ShowColorMode(ReadSettings());
    Changed(UndoControl::Colors);
}

// Per cell, slot 1 shows the sprite colour (no swatch while each conversion
// chooses it), and the swap and the other slots have nothing to do.
void TForm1::ShowColorMode(const ConversionSettings& settings) {
    const bool perCell = settings.colorMode == ColorMode::PerCell;
    // Three cases follow: three colours gives "Color 1" with slot colour 1; per cell without a
    // sprite colour gives "Sprite (auto)" and no swatch; per cell with sprite colour 7 gives
    // "Sprite" and swatch colour 7.
    const bool chosen = perCell && !settings.spriteColor;
    SlotButtons[0]->setText(!perCell ? tr("Color 1") : chosen ? tr("Sprite (auto)") : tr("Sprite"));
    // Every tip is reset first, so that the sprite tip on slot 1 disappears on return to three
    // colours.
    for (QRadioButton* slot : SlotButtons)
        slot->setToolTip(tr("Choose this slot, then click a color of the C64 palette to put it there"));
    if (perCell)
        SlotButtons[0]->setToolTip(chosen ? tr("The sprite color is chosen at each conversion; click a color to set "
                                               "it, or Suggest")
                                          : tr("The sprite color: click a color of the C64 palette to change it"));
    SlotSwatches[0]->setVisible(!chosen);
    SlotSwatches[0]->SetPaletteColor(perCell && settings.spriteColor ? *settings.spriteColor : settings.colors[0],
                                     CurrentPalette.colors);
    // The slots are only hidden and their colours stay in the settings, so they reappear unchanged
    // when three colours is chosen again.
    for (int slot = 1; slot < SlotCount; ++slot) {
        SlotButtons[slot]->setVisible(!perCell);
        SlotSwatches[slot]->setVisible(!perCell);
    }
    CheckBox1->setEnabled(!perCell);
    SuggestButton->setToolTip(perCell ? tr("Choose the sprite color that converts this window best, and convert (Ctrl+G)")
                                      : tr("Put the three colors that convert this window best into the slots, and "
                                           "convert (Ctrl+G)"));
    // The checked slot might be one just hidden, so the choice moves to slot 1 and stays there on
    // return to three colours.
    if (perCell) SlotButtons[0]->setChecked(true);
    ColorModeActions[static_cast<std::size_t>(ColorModeIndex(settings.colorMode))]->setChecked(true);
}

}  // namespace morvalen
