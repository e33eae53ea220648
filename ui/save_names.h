// The file names the save commands work with. Each command has its own
// extension, so one never proposes (and so never replaces) another's file.
#pragma once

#include <QString>

namespace morvalen {

// The last saved or opened file's folder and stem with the command's
// extension: "/pics/photo.jpg" and "prg" give "/pics/photo.prg". In another
// folder when one is given (where this kind of file was last saved):
// "/c64/photo.prg". Empty when there is no last file.
QString ProposedSaveName(const QString& lastFile, const QString& extension, const QString& folder = {});

// The typed name with "." and the extension added when its file name has no
// extension ("photo" becomes "photo.prg", "photo." becomes "photo.prg"); a
// name with any extension is kept as typed.
QString WithExtension(const QString& typed, const QString& extension);

}  // namespace morvalen
