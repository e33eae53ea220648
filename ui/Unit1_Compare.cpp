// Convert › Compare: the window in every dithering of its colour mode, and in
// the other colour mode (per cell against the best three colours), side by
// side. A click takes that setting as one Undo step and converts with it.
#include "ui/Unit1.h"

#include <QScreen>

#include "document/picture_document.h"
#include "ui/compare_view.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_choices.h"
#include "ui/settings_command.h"

namespace morvalen {
namespace {

// Room a picture takes in the view besides its own width.
constexpr int TileRoom = 32;
constexpr int MostColumns = 5;
// The view takes at most nine tenths of the screen's width.
constexpr int ScreenShare = 9;
constexpr int ScreenParts = 10;

}  // namespace

void TForm1::CompareClick() {
    if (!Document_->HasPicture()) return;
    const ConversionSettings now = ReadSettings();
    std::vector<CompareCase> cases;
    for (const DitherChoice& choice : DitherChoices) {
        ConversionSettings settings = now;
        settings.dither = choice.mode;
        settings.serpentine = false;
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
        });
    }
    const int width = screen() != nullptr ? screen()->availableGeometry().width() : PictureWidth;
    const int columns = std::clamp(width * ScreenShare / ScreenParts / (PictureWidth + TileRoom), 1, MostColumns);
    Comparison->Compare(Document_->CaptureWindow(), std::move(cases), columns);
    Comparison->show();
    Comparison->raise();
}

}  // namespace morvalen
