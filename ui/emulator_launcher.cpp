#include "ui/emulator_launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "core/user_error.h"
#include "document/interrupt_handling.h"
#include "document/palette_choice.h"
#include "document/picture_document.h"
#include "ui/emulator_choice.h"

namespace morvalen {
namespace {

// An emulator that ends within this time of its start did not get to show the
// picture; one that ends later was closed by the user, whatever its status.
constexpr std::chrono::milliseconds EarlyEnd{5000};
// How much of the emulator's output is kept, and how many of its last lines
// the report shows.
constexpr qsizetype KeptOutput = 4096;
constexpr qsizetype ReportedLines = 6;

QString LastLines(const QByteArray& output) {
    QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(std::max<qsizetype>(0, lines.size() - ReportedLines)).join(QLatin1Char('\n'));
}

QString SettingsHint() {
    return EmulatorLauncher::tr("Set another emulator program, or a script that starts it with the options it "
                                "needs, in View › Emulator Settings…");
}

}  // namespace

// One emulator and the folder holding the file it runs. The process goes
// first, so that it has ended before its file is removed.
struct EmulatorLauncher::Run {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/morvalen-emulator-XXXXXX")};
    // The folder and its files, for a program ended by a signal meanwhile.
    std::vector<std::unique_ptr<TemporaryFileClaim>> claims;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QElapsedTimer started;
    // The end of what it wrote to its standard output and error.
    QByteArray output;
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
    const QString paletteFile = run->folder.filePath(QStringLiteral("palette.vpl"));
    for (const QString& path : {run->folder.path(), file, paletteFile})
        run->claims.push_back(std::make_unique<TemporaryFileClaim>(QFile::encodeName(path).toStdString()));
    document.SaveProgram(QFile::encodeName(file).toStdString());
    // The emulator shows the colours of the conversion's palette, the
    // standard one included, whatever its own setting is.
    {
        QFile palette(paletteFile);
        const std::string text = PaletteFileText({"display palette", document.ConvertedSettings().palette});
        if (!palette.open(QIODevice::WriteOnly) ||
            palette.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw UserError("Cannot write " + paletteFile.toStdString() + ": " + palette.errorString().toStdString());
    }

    QProcess* process = run->process.get();
    // Read as it comes, so that a full pipe never stalls the emulator; only
    // the end is kept, to say why it stopped.
    process->setProcessChannelMode(QProcess::MergedChannels);
    Run& started = *run;
    connect(process, &QProcess::readyReadStandardOutput, this, [process, &started] {
        started.output += process->readAllStandardOutput();
        if (started.output.size() > KeptOutput) started.output = started.output.right(KeptOutput);
    });
    // The file is removed before the report, which waits for the user.
    connect(process, &QProcess::finished, this, [this, process, &started, emulator] {
        started.output += process->readAllStandardOutput();
        const QString report = EndReport(started, emulator);
        Finish(process);
        if (!report.isEmpty()) emit failed(report);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, emulator](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        const QString report =
            tr("Cannot start %1: %2").arg(emulator, process->errorString()) + QLatin1Char('\n') + SettingsHint();
        Finish(process);
        emit failed(report);
    });
    run->started.start();
    runs_.push_back(std::move(run));
    process->start(emulator, EmulatorArguments(choice, file, paletteFile));
}

QString EmulatorLauncher::EndReport(const Run& run, const QString& emulator) {
    const QProcess& process = *run.process;
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    if (!crashed && process.exitCode() == 0) return {};
    if (run.started.elapsed() >= EarlyEnd.count()) return {};
    QString message = crashed ? tr("%1 stopped right after its start: %2.").arg(emulator, process.errorString())
                              : tr("%1 ended right after its start with exit status %2.").arg(emulator).arg(process.exitCode());
    if (const QString said = LastLines(run.output); !said.isEmpty())
        message += QLatin1Char('\n') + tr("It wrote:") + QLatin1Char('\n') + said;
    return message + QLatin1Char('\n') + SettingsHint();
}

void EmulatorLauncher::Finish(QProcess* process) {
    const auto run = std::find_if(runs_.begin(), runs_.end(), [process](const auto& r) { return r->process.get() == process; });
    if (run == runs_.end()) return;
    // Deleted later: this runs inside one of the process's own signals.
    process->disconnect(this);
    (*run)->process.release()->deleteLater();
    runs_.erase(run);
    emit ended();
}

}  // namespace morvalen
