#include "ui/emulator_choice.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace morvalen {

QString FindEmulator(const EmulatorChoice& choice) {
    if (!choice.program.isEmpty()) {
        if (choice.program.contains(QLatin1Char('/'))) {
            const QFileInfo file(choice.program);
            return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
        }
        return QStandardPaths::findExecutable(choice.program);
    }
    for (const char* name : ViceEmulators)
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name)); !found.isEmpty())
            return found;
    return {};
}

QStringList EmulatorArguments(const EmulatorChoice& choice, const QString& programFile, const QString& paletteFile) {
    QStringList arguments;
    if (choice.ntsc) arguments << QStringLiteral("-ntsc");
    arguments << QStringLiteral("-VICIIextpal") << QStringLiteral("-VICIIpalette") << paletteFile;
    arguments << QStringLiteral("-autostart") << programFile;
    return arguments;
}

}  // namespace morvalen
