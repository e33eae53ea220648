#include "ui/emulator_menu.h"

#include <QAction>
#include <QMenu>

#include "core/user_error.h"
#include "ui/emulator_choice.h"
#include "ui/emulator_launcher.h"
#include "ui/preferences.h"
#include "ui/user_dialogs.h"

namespace morvalen {

EmulatorMenu::EmulatorMenu(QMenu& view, UserDialogs& dialogs, Preferences& prefs, Window window, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      prefs_(prefs),
      window_(std::move(window)),
      launcher_(new EmulatorLauncher(this)) {
    show_ = view.addAction(tr("Show on C64 Emulator"), this, &EmulatorMenu::ShowOnEmulatorClick);
    show_->setObjectName(QStringLiteral("ShowOnEmulator"));
    show_->setEnabled(false);
    settings_ = view.addAction(tr("Emulator Settings…"), this, &EmulatorMenu::EmulatorSettingsClick);
    settings_->setObjectName(QStringLiteral("EmulatorSettings"));
    // The PATH or the program set may change while the program runs.
    connect(&view, &QMenu::aboutToShow, this, &EmulatorMenu::UpdateText);
    connect(launcher_, &EmulatorLauncher::failed, this, [this](const QString& message) { dialogs_.ShowError(message); });
    UpdateText();
}

void EmulatorMenu::SetConverted(bool converted) { show_->setEnabled(converted); }

void EmulatorMenu::UpdateText() {
    // Without an emulator the item asks for one first, and its tooltip says
    // why; the menu stays as narrow as its other items.
    const EmulatorChoice choice = prefs_.Emulator();
    const bool found = !FindEmulator(choice).isEmpty();
    show_->setText(found ? tr("Show on C64 Emulator") : tr("Show on C64 Emulator…"));
    if (found)
        show_->setToolTip(tr("Run the result in VICE"));
    else if (choice.program.isEmpty())
        show_->setToolTip(tr("No %1 or %2 on the PATH: set one in Emulator Settings")
                              .arg(QString::fromLatin1(ViceEmulators[0]), QString::fromLatin1(ViceEmulators[1])));
    else
        show_->setToolTip(tr("%1 not found: set another in Emulator Settings").arg(choice.program));
}

void EmulatorMenu::ShowOnEmulatorClick() {
    const PictureDocument* conversion = window_.settledConversion();
    if (conversion == nullptr) return;
    EmulatorChoice choice = prefs_.Emulator();
    QString emulator = FindEmulator(choice);
    if (emulator.isEmpty()) {
        EmulatorSettingsClick();
        choice = prefs_.Emulator();
        emulator = FindEmulator(choice);
        if (emulator.isEmpty()) return;
    }
    try {
        launcher_->Start(*conversion, window_.pictureName(), emulator, choice);
    } catch (const UserError& error) {
        dialogs_.ShowError(QString::fromUtf8(error.what()));
    }
}

void EmulatorMenu::EmulatorSettingsClick() {
    if (const auto chosen = dialogs_.AskEmulator(prefs_.Emulator())) prefs_.SetEmulator(*chosen);
    UpdateText();
}

}  // namespace morvalen
