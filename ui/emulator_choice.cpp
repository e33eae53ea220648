#include "ui/emulator_choice.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace morvalen {

namespace {

// ~/.config/morvalen/morvalen-hires.conf
constexpr const char* SettingsOrganization = "morvalen";
constexpr const char* SettingsApplication = "morvalen-hires";
constexpr const char* ProgramKey = "emulator/program";
constexpr const char* NtscKey = "emulator/ntsc";

QSettings Settings() {
    return QSettings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
}

}  // namespace

EmulatorChoice LoadEmulatorChoice() {
    const QSettings settings = Settings();
    return {settings.value(QString::fromLatin1(ProgramKey)).toString(),
            settings.value(QString::fromLatin1(NtscKey), false).toBool()};
}

void SaveEmulatorChoice(const EmulatorChoice& choice) {
    QSettings settings = Settings();
    settings.setValue(QString::fromLatin1(ProgramKey), choice.program);
    settings.setValue(QString::fromLatin1(NtscKey), choice.ntsc);
}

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

QStringList EmulatorArguments(const EmulatorChoice& choice, const QString& programFile) {
    QStringList arguments;
    if (choice.ntsc) arguments << QStringLiteral("-ntsc");
    arguments << QStringLiteral("-autostart") << programFile;
    return arguments;
}

}  // namespace morvalen
