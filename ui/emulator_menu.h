// View › "Show on C64 Emulator" and "Emulator Settings...": the conversion on
// VICE's x64sc (or x64) from the PATH, or on the emulator the user set, while
// the window stays in use. Before the first conversion there is nothing to
// show; when no emulator is found, the item says what it looks for and where
// to set one, and choosing it opens the settings.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace morvalen {

class EmulatorLauncher;
class PictureDocument;
class Preferences;
class UserDialogs;

class EmulatorMenu final : public QObject {
    Q_OBJECT

public:
    // What the items need from the window.
    struct Window {
        // The conversion the controls show, converted first if a change is
        // still waiting; nullptr before the first conversion.
        std::function<const PictureDocument*()> settledConversion;
        // The name for the program file the emulator loads.
        std::function<QString()> pictureName;
    };

    // Adds both items to the menu; the emulator chosen is kept in prefs.
    EmulatorMenu(QMenu& view, UserDialogs& dialogs, Preferences& prefs, Window window, QObject* parent);

    void SetConverted(bool converted);
    void ShowOnEmulatorClick();
    void EmulatorSettingsClick();

    const EmulatorLauncher& Launcher() const { return *launcher_; }

private:
    // Says in the item's text when no emulator is found.
    void UpdateText();

    UserDialogs& dialogs_;
    Preferences& prefs_;
    Window window_;
    EmulatorLauncher* launcher_;
    QAction* show_;
    QAction* settings_;
};

}  // namespace morvalen
