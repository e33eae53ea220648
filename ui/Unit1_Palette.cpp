// The window's display palette: View › Palette with the built-in palettes and
// "Load Palette File…", remembered with the view preferences. The palette
// colours the swatches and every conversion; it is no Undo step and Defaults
// keeps it, as the zoom is kept.
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <array>

#include "core/user_error.h"
#include "document/palette_choice.h"
#include "document/picture_document.h"
#include "ui/Unit1.h"
#include "ui/colour_swatch.h"
#include "ui/emulator_menu.h"
#include "ui/preferences.h"
#include "ui/user_dialogs.h"

namespace morvalen {
namespace {

// One menu entry; the name is the key for looking the palette up, the text only what is displayed.
struct PaletteItem {
    std::string_view name;  // as BuiltInPalettes and --palette call it
    const char* text;       // the menu's
};

// The size follows BuiltInPalettes. A palette added there without a row here would leave an entry
// with an empty name and a null text.
constexpr std::array<PaletteItem, BuiltInPalettes.size()> PaletteItems = {{
    {"standard", "Standard"},
    {"colodore", "Colodore"},
    {"community-colors", "Community Colors"},
    {"pepto-ntsc", "Pepto NTSC"},
}};

// The length is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Both CreatePaletteMenu and ShowPaletteChoice build names here, so they match: "colodore" gives
// "Palette_colodore".
QString PaletteObjectName(std::string_view name) { return QStringLiteral("Palette_") + FromView(name); }

}  // namespace

void TForm1::CreatePaletteMenu(QMenu* view) {
    PaletteMenu = view->addMenu(tr("&Palette"));
    PaletteMenu->setObjectName(QStringLiteral("PaletteMenu"));
    PaletteMenu->setToolTipsVisible(true);
    PaletteChoices = new QActionGroup(this);
    for (const PaletteItem& item : PaletteItems) {
        // The name is captured by value; it views a string literal, so it stays valid for as long
        // as the action lives.
        QAction* action = PaletteMenu->addAction(tr(item.text), this, [this, name = item.name] { PaletteClick(name); });
        action->setObjectName(PaletteObjectName(item.name));
        action->setCheckable(true);
        PaletteChoices->addAction(action);
    }
    // Stands for a palette loaded from a file. It has no handler and stays hidden until
    // ShowPaletteChoice gives it a file name. Being in the same exclusive group, it unchecks the
    // built-in entries when checked.
    PaletteFileChoice = PaletteMenu->addAction(QString());
    PaletteFileChoice->setObjectName(QStringLiteral("PaletteFile"));
    PaletteFileChoice->setCheckable(true);
    PaletteFileChoice->setVisible(false);
    PaletteChoices->addAction(PaletteFileChoice);
    PaletteMenu->addSeparator();
    QAction* load = PaletteMenu->addAction(tr("Load Palette File…"), this, &TForm1::LoadPaletteFileClick);
    load->setObjectName(QStringLiteral("LoadPaletteFile"));
    load->setToolTip(tr("The colors of a VICE palette file (.vpl)"));
}

// A name that is not built in changes nothing.
void TForm1::PaletteClick(std::string_view name) {
    if (const auto palette = FindBuiltInPalette(name)) UsePalette(*palette);
}

void TForm1::LoadPaletteFileClick() {
    const auto file = Dialogs->OpenPaletteFile();
    if (!file) {
        ShowPaletteChoice();
        return;
    }
    try {
        // If ChoosePalette throws, UsePalette is never entered, so the palette, the document and
        // the preference stay as they were.
        UsePalette(ChoosePalette(QFile::encodeName(*file).toStdString()));
    } catch (const UserError& error) {
        Dialogs->ShowError(QString::fromUtf8(error.what()));
        ShowPaletteChoice();
    }
}

// Restores the palette from the preferences, without requesting a conversion. If that fails, the
// standard palette is used and the reason goes to the status panel; the preference is not
// overwritten, so the same choice is tried again next time.
void TForm1::UseRememberedPalette() {
    const QString remembered = Prefs->Palette();
    try {
        CurrentPalette = ChoosePalette(QFile::encodeName(remembered).toStdString());
    } catch (const UserError& error) {
        CurrentPalette = StandardPalette();
        StatusPanel->setText(QString::fromUtf8(error.what()));
    }
    ConversionSettings settings = Document_->Settings();
    settings.palette = CurrentPalette.colors;
    Document_->SetSettings(settings);
    ShowPaletteChoice();
}

void TForm1::UsePalette(const DisplayPalette& palette) {
    // Set first, as ShowPalette and ShowPaletteChoice below both read it.
    CurrentPalette = palette;
    ConversionSettings settings = Document_->Settings();
    settings.palette = palette.colors;
    Document_->SetSettings(settings);
    // Not an Undo step: the state shown already has the new palette.
    Shown.settings.palette = palette.colors;
    // For a loaded file the name is its path. decodeName here and encodeName in
    // UseRememberedPalette are a pair, and must change together.
    Prefs->SetPalette(QFile::decodeName(palette.name.c_str()));
    ShowPalette();
    ShowPaletteChoice();
    RequestConversion();
    UpdateResultMark();
}

void TForm1::ShowPalette() {
    for (int k = 0; k < PaletteSize; ++k) PaletteSwatches[k]->SetPaletteColor(k, CurrentPalette.colors);
    ShowColorMode(Document_->Settings());
    // Starts at 1 because ShowColorMode has just coloured slot 0, which may show the sprite colour
    // instead.
    for (int slot = 1; slot < SlotCount; ++slot)
        SlotSwatches[slot]->SetPaletteColor(Document_->Settings().colors[static_cast<std::size_t>(slot)],
                                            CurrentPalette.colors);
}

// Makes the menu's check mark agree with CurrentPalette. A name that is not built in is taken as a
// file path: the menu shows the file name, the tool tip the whole path.
void TForm1::ShowPaletteChoice() {
    const bool builtIn = FindBuiltInPalette(CurrentPalette.name).has_value();
    PaletteFileChoice->setVisible(!builtIn);
    if (!builtIn) {
        const QString path = QFile::decodeName(CurrentPalette.name.c_str());
        PaletteFileChoice->setText(QFileInfo(path).fileName());
        PaletteFileChoice->setToolTip(path);
        PaletteFileChoice->setChecked(true);
        return;
    }
    // setChecked does not emit triggered, so PaletteClick is not called again from here.
    for (QAction* action : PaletteChoices->actions())
        if (action->objectName() == PaletteObjectName(CurrentPalette.name)) action->setChecked(true);
}

}  // namespace morvalen
