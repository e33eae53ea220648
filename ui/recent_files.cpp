#include "ui/recent_files.h"

#include <QSettings>

namespace morvalen {
namespace {

const QString RecentKey = QStringLiteral("files/recent");

}  // namespace

RecentFiles::RecentFiles(QSettings* store) : Store(store) {
    if (Store != nullptr && Store->value(RecentKey).toStringList().size() > Most) Keep(Files());
}

QStringList RecentFiles::Files() const {
    const QStringList files = Store != nullptr ? Store->value(RecentKey).toStringList() : Memory;
    return files.mid(0, Most);
}

void RecentFiles::Add(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    Keep(files.mid(0, Most));
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    Keep(files);
}

void RecentFiles::Clear() { Keep({}); }

void RecentFiles::Keep(const QStringList& files) {
    if (Store != nullptr)
        Store->setValue(RecentKey, files);
    else
        Memory = files;
}

}  // namespace morvalen
