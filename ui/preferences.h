// The view preferences the window remembers between sessions: the zoom,
// "Convert As You Change", "Runs on Any C64", the folder pictures were last
// opened from, the emulator that shows a conversion and the display palette.
// The conversion settings are not among them: they start from their
// defaults every time.
#pragma once

#include <QString>
#include <QVariantMap>

#include "ui/emulator_choice.h"

class QSettings;

namespace morvalen {

class Preferences {
public:
    // Kept in the store, or only in memory without one.
    explicit Preferences(QSettings* store);

    // 1..maximum; 1 when nothing (or nothing sensible) was stored.
    int Zoom(int maximum) const;
    void SetZoom(int zoom);
    bool ConvertAsYouChange() const;
    void SetConvertAsYouChange(bool on);
    // Program files with the viewer for any C64 instead of the PAL one.
    bool RunsOnAnyC64() const;
    void SetRunsOnAnyC64(bool on);
    // Empty when no picture was opened yet.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);
    // No program (VICE's from the PATH) and PAL when none was set.
    EmulatorChoice Emulator() const;
    void SetEmulator(const EmulatorChoice& choice);
    // A built-in palette's name or a palette file's path; the standard
    // palette's name when none was set.
    QString Palette() const;
    void SetPalette(const QString& nameOrPath);

private:
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);

    QSettings* Store;
    QVariantMap Memory;
};

}  // namespace morvalen
