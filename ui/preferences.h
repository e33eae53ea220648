// The view preferences the window remembers between sessions: the zoom,
// "Convert As You Change", "Runs on Any C64", the folder pictures were last
// opened from, the folder each kind of file was last saved into, the
// emulator that shows a conversion, the display palette, the host a
// conversion is sent to over the network and whether to ask before quitting
// with an unsaved result; and of the conversion the framing, the colour mode
// and the dithering. A value that is not what its key holds
// (a switch that is neither true nor false, a zoom that is no zoom) reads as
// the default.
// The other conversion settings (sliders, slots, swap) are not among them:
// they start from their defaults every time.
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/conversion_settings.h"
#include "core/framing.h"
#include "ui/emulator_choice.h"

class QSettings;

namespace morvalen {

class Preferences {
public:
    // Kept in the store, or only in memory without one.
    explicit Preferences(QSettings* store);

    // 1..maximum; none when nothing (or nothing sensible) was stored.
    std::optional<int> Zoom(int maximum) const;
    void SetZoom(int zoom);
    // On until turned off: the result follows every change.
    bool ConvertAsYouChange() const;
    void SetConvertAsYouChange(bool on);
    // Program files with the viewer for any C64 instead of the PAL one.
    bool RunsOnAnyC64() const;
    void SetRunsOnAnyC64(bool on);
    // Empty when no picture was opened yet.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);
    // Where files with this extension ("prg", "raw", "png", "d64") were last
    // saved; empty when none was.
    QString SaveFolder(const QString& extension) const;
    void SetSaveFolder(const QString& extension, const QString& folder);
    // No program (VICE's from the PATH) and PAL when none was set.
    EmulatorChoice Emulator() const;
    void SetEmulator(const EmulatorChoice& choice);
    // A built-in palette's name or a palette file's path; the standard
    // palette's name when none was set.
    QString Palette() const;
    void SetPalette(const QString& nameOrPath);
    // The Ultimate 64 or 1541 Ultimate that "Show on C64 over the Network"
    // sends to, HOST or HOST:PORT; empty when none was set. Its password is
    // never kept here, only whether it has one.
    QString NetworkHost() const;
    void SetNetworkHost(const QString& host);
    bool NetworkPasswordUsed() const;
    void SetNetworkPasswordUsed(bool used);

    // Whether quitting with a result that was never saved asks first; on
    // until turned off.
    bool AskBeforeQuitting() const;
    void SetAskBeforeQuitting(bool ask);

    // The sprite colour given to the raw image at this absolute path.
    std::optional<int> RawSpriteColor(const QString& file) const;
    void SetRawSpriteColor(const QString& file, int color);

    // Fit, Fill or a scale (the PAL aspect is not kept); the best picture's
    // framing when none was stored.
    Framing PictureFraming() const;
    void SetPictureFraming(const Framing& framing);
    ColorMode Colors() const;
    void SetColors(ColorMode mode);
    // The dithering mode and, for the kernels, whether serpentine.
    DitherMode Dither() const;
    bool Serpentine() const;
    void SetDither(DitherMode mode, bool serpentine);

private:
    QVariant Value(const QString& key) const;
    // The switch stored under key; absent when nothing is stored there.
    bool Switch(const QString& key, bool absent = false) const;
    void SetValue(const QString& key, const QVariant& value);

    QSettings* Store;
    QVariantMap Memory;
};

}  // namespace morvalen
