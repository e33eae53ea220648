// File › Open Recent: the last pictures opened, newest first, at most ten,
// each once, remembered between sessions.
#pragma once

#include <QStringList>

class QSettings;

namespace morvalen {

class RecentFiles {
public:
    static constexpr int Most = 10;

    // Kept in the store, or only in memory without one. A longer list found
    // in the store is cut to ten at once, so it is not read and written
    // again whole with every other preference.
    explicit RecentFiles(QSettings* store);

    QStringList Files() const;
    // Puts the file first, dropping an earlier mention and the oldest beyond ten.
    void Add(const QString& path);
    // A file that could not be opened again leaves the list.
    void Remove(const QString& path);
    void Clear();

private:
    void Keep(const QStringList& files);

    QSettings* Store;
    QStringList Memory;
};

}  // namespace morvalen
