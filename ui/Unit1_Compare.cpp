// Convert › Compare: the window in every dithering of its colour mode, and in
// the other colour mode (per cell against the best three colours), at the
// previews' zoom. The setting taken is one Undo step, converted at once, and
// the view closes on it so that the window shows the result.
#include "ui/Unit1.h"

#include "document/picture_document.h"
#include "ui/compare_view.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_choices.h"
#include "ui/settings_command.h"

namespace morvalen {

void TForm1::CompareClick() {
    if (!Document_->HasPicture()) return;
    const ConversionSettings now = ReadSettings();
    std::vector<CompareCase> cases;
    for (const DitherChoice& choice : DitherChoices) {
        ConversionSettings settings = now;
        settings.dither = choice.mode;
        // The kernels as the window runs them, so that the one in use is itself.
        settings.serpentine = IsKernelMode(choice.mode) && now.serpentine;
        cases.push_back({tr(choice.text), settings});
    }
    ConversionSettings other = now;
    const bool perCell = now.colorMode == ColorMode::PerCell;
    other.colorMode = perCell ? ColorMode::ThreeColors : ColorMode::PerCell;
    other.spriteColor.reset();
    const QString dither = cases[DitherPlace(now.dither)].name;
    cases.push_back({perCell ? tr("Best three colors, %1").arg(dither) : tr("Per cell, %1").arg(dither), other, perCell});

    if (Comparison == nullptr) {
        Comparison = new CompareView(this);
        connect(Comparison, &CompareView::Chosen, this, [this](const ConversionSettings& chosen) {
            ConversionSettings settings = ReadSettings();
            settings.dither = chosen.dither;
            settings.serpentine = chosen.serpentine;
            settings.colorMode = chosen.colorMode;
            settings.colors = chosen.colors;
            settings.spriteColor = chosen.spriteColor;
            Document_->SetSettings(settings);
            ShowSettings(settings);
            RecordChange(UndoControl::Compare);
            Scheduler->ConvertNow();
            activateWindow();
        });
    }
    Comparison->Compare(Document_->CaptureWindow(), std::move(cases), static_cast<int>(DitherPlace(now.dither)),
                        Scale.zoom, ScreenArea());
    Comparison->show();
    Comparison->raise();
}

}  // namespace morvalen
