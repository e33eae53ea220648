// Opens the picture named on its command line in the main window, as the
// desktop program opens one named on its own, then ends: what the window
// pays for opening a file, measured from outside (tests/hostile_inputs.sh).
// Messages the window would show go to standard error.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "support/fake_dialogs.h"
#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    morvalen::KeepSystemMessagesEnglish();
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_open_probe PICTURE\n");
        return 2;
    }
    const QTemporaryDir home;
    QSettings store(home.filePath(QStringLiteral("probe.conf")), QSettings::IniFormat);
    morvalen::testing::FakeDialogs dialogs;
    morvalen::TForm1 window(&dialogs, &store);
    window.OpenImageFile(QString::fromLocal8Bit(argv[1]));
    for (const QString& message : dialogs.errors + dialogs.warnings) std::fprintf(stderr, "%s\n", qPrintable(message));
    return 0;
}
