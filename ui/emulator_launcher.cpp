#include "ui/emulator_launcher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "core/user_error.h"
#include "document/palette_choice.h"
#include "document/picture_document.h"
#include "ui/emulator_choice.h"

namespace morvalen {

// One emulator and the folder holding the file it runs. The process goes
// first, so that it has ended before its file is removed.
struct EmulatorLauncher::Run {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/morvalen-emulator-XXXXXX")};
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
};

EmulatorLauncher::EmulatorLauncher(QObject* parent) : QObject(parent) {}

// QProcess ends a process still running when it is destroyed.
EmulatorLauncher::~EmulatorLauncher() {
    for (const auto& run : runs_) run->process->disconnect(this);
}

void EmulatorLauncher::Start(const PictureDocument& document, const QString& name, const QString& emulator,
                             const EmulatorChoice& choice) {
    auto run = std::make_unique<Run>();
    if (!run->folder.isValid()) throw UserError("Cannot make a temporary folder: " + run->folder.errorString().toStdString());
    const QString file = run->folder.filePath(name + QStringLiteral(".prg"));
    document.SaveProgram(QFile::encodeName(file).toStdString());
    // The emulator shows the colours of the conversion's palette, the
    // standard one included, whatever its own setting is.
    const QString paletteFile = run->folder.filePath(QStringLiteral("palette.vpl"));
    {
        QFile palette(paletteFile);
        const std::string text = PaletteFileText({"display palette", document.ConvertedSettings().palette});
        if (!palette.open(QIODevice::WriteOnly) ||
            palette.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw UserError("Cannot write " + paletteFile.toStdString() + ": " + palette.errorString().toStdString());
    }

    QProcess* process = run->process.get();
    // The emulator's own messages are of no use here, and a full pipe would stall it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process] { Finish(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process, emulator](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        emit failed(tr("Cannot start %1: %2").arg(emulator, process->errorString()));
        Finish(process);
    });
    runs_.push_back(std::move(run));
    process->start(emulator, EmulatorArguments(choice, file, paletteFile));
}

void EmulatorLauncher::Finish(QProcess* process) {
    const auto run = std::find_if(runs_.begin(), runs_.end(), [process](const auto& r) { return r->process.get() == process; });
    if (run == runs_.end()) return;
    // Deleted later: this runs inside one of the process's own signals.
    (*run)->process.release()->deleteLater();
    runs_.erase(run);
    emit ended();
}

}  // namespace morvalen
