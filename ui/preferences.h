// The view preferences the window remembers between sessions: the zoom,
// "Convert As You Change", "Runs on Any C64" and the folder pictures were
// last opened from.
// The conversion settings are not among them: they start from their
// defaults every time.
#pragma once

#include <QString>
#include <QVariantMap>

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

private:
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);

    QSettings* Store;
    QVariantMap Memory;
};

}  // namespace morvalen
