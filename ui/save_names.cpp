#include "ui/save_names.h"

#include <QDir>
#include <QFileInfo>

namespace morvalen {
namespace {

// The name without its extension and without a lone trailing dot.
QString Stem(const QString& name) {
    const qsizetype suffix = QFileInfo(name).suffix().size();
    if (suffix > 0) return name.chopped(suffix + 1);
    if (name.endsWith(u'.')) return name.chopped(1);
    return name;
}

}  // namespace

QString ProposedSaveName(const QString& lastFile, const QString& extension, const QString& folder) {
    if (lastFile.isEmpty()) return {};
    const QString stem = Stem(lastFile);
    if (folder.isEmpty()) return stem + u'.' + extension;
    return QDir(folder).filePath(QFileInfo(stem).fileName() + u'.' + extension);
}

QString WithExtension(const QString& typed, const QString& extension) {
    if (!QFileInfo(typed).suffix().isEmpty()) return typed;
    return Stem(typed) + u'.' + extension;
}

}  // namespace morvalen
