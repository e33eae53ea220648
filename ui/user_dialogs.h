// The dialogs the main window asks the user through. The window talks to this
// interface only, so tests can answer in place of a person.
#pragma once

#include <QString>
#include <optional>

#include "ui/emulator_choice.h"
#include "ui/network_choice.h"

class QWidget;

namespace morvalen {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A picture file to open (JPEG, PNG, BMP, WebP, HEIC or AVIF), or nothing when the user cancels.
    virtual std::optional<QString> OpenImageFile() = 0;
    // A palette file (.vpl) to load, or nothing when the user cancels.
    virtual std::optional<QString> OpenPaletteFile() = 0;
    // The folder the open dialog starts in from now on.
    virtual void StartIn(const QString& folder) { static_cast<void>(folder); }
    // A file name to save under in a dialog with this title and name filter,
    // starting from the proposed name, or nothing on cancel. The dialog asks
    // before it returns the name of an existing file.
    virtual std::optional<QString> SaveFile(const QString& title, const QString& filter, const QString& proposed) = 0;
    // Whether the existing file may be replaced; asked for a name the dialog
    // did not return as such (one completed with an extension afterwards).
    virtual bool ConfirmReplace(const QString& path) = 0;
    // A scale in percent between minimum and maximum, starting from current,
    // or nothing on cancel.
    virtual std::optional<double> AskScale(double current, double minimum, double maximum) = 0;
    // The emulator program and machine, starting from the current choice, or
    // nothing on cancel.
    virtual std::optional<EmulatorChoice> AskEmulator(const EmulatorChoice& current) = 0;
    // The network device and its password, starting from the current ones and
    // saying where the password is kept, or nothing on cancel.
    virtual std::optional<NetworkChoice> AskNetwork(const NetworkChoice& current, PasswordPlace place) = 0;
    // Quitting with a result never saved: save it first, quit without it, or
    // stay; with stopAsking set, never to ask again.
    enum class QuitChoice { Stay, Save, Discard };
    struct QuitAnswer {
        QuitChoice choice = QuitChoice::Stay;
        bool stopAsking = false;
    };
    virtual QuitAnswer AskQuitUnsaved() = 0;
    // Whether to give up the touch-ups of the result for a conversion.
    virtual bool ConfirmDiscardTouchUps() = 0;
    // The sprite colour (0..15) of a raw image, which does not hold it, or
    // nothing on cancel.
    virtual std::optional<int> AskSpriteColor(const QString& file) = 0;
    // Which of the pictures on a disk image to open, or nothing on cancel.
    virtual std::optional<QString> AskDiskPicture(const QString& file, const QStringList& pictures) = 0;
    virtual void ShowError(const QString& message) = 0;
    // Something went only partly wrong, and the window goes on with what it has.
    virtual void ShowWarning(const QString& message) = 0;
};

// The desktop's file dialogs and the standard error box.
class QtUserDialogs final : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent) : Parent(parent) {}

    std::optional<QString> OpenImageFile() override;
    std::optional<QString> OpenPaletteFile() override;
    void StartIn(const QString& folder) override { Folder = folder; }
    std::optional<QString> SaveFile(const QString& title, const QString& filter, const QString& proposed) override;
    bool ConfirmReplace(const QString& path) override;
    std::optional<double> AskScale(double current, double minimum, double maximum) override;
    std::optional<EmulatorChoice> AskEmulator(const EmulatorChoice& current) override;
    std::optional<NetworkChoice> AskNetwork(const NetworkChoice& current, PasswordPlace place) override;
    QuitAnswer AskQuitUnsaved() override;
    bool ConfirmDiscardTouchUps() override;
    std::optional<int> AskSpriteColor(const QString& file) override;
    std::optional<QString> AskDiskPicture(const QString& file, const QStringList& pictures) override;
    void ShowError(const QString& message) override;
    void ShowWarning(const QString& message) override;

private:
    QWidget* Parent;
    QString Folder;
};

}  // namespace morvalen
