// Runs conversions on a C64 emulator beside the window: each start saves the
// program file into a temporary folder of its own and starts the emulator on
// it as a separate process, without waiting; the folder goes when that
// emulator ends, or when the launcher goes (ending the emulators it started).
// An emulator that ends with an error soon after its start never showed the
// picture (a missing ROM, an option it does not know): that is reported with
// its exit status and the last lines it wrote.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;

namespace morvalen {

class PictureDocument;
struct EmulatorChoice;

class EmulatorLauncher final : public QObject {
    Q_OBJECT

public:
    explicit EmulatorLauncher(QObject* parent = nullptr);
    ~EmulatorLauncher() override;

    // Saves the document's program file as <name>.prg, and the palette of its
    // conversion as a palette file beside it, and starts the emulator
    // program on them as the choice says. Throws UserError when the file cannot
    // be saved; a failed start is reported by failed().
    void Start(const PictureDocument& document, const QString& name, const QString& emulator,
               const EmulatorChoice& choice);

    // Emulators started and not yet ended.
    int Running() const { return static_cast<int>(runs_.size()); }

signals:
    // The emulator could not be started, or ended with an error at once; the
    // message says which and why.
    void failed(const QString& message);
    // An emulator has ended and its program file is gone.
    void ended();

private:
    struct Run;
    void Finish(QProcess* process);
    // What to report of an emulator that ended with an error within its first
    // seconds; empty for any other end.
    static QString EndReport(const Run& run, const QString& emulator);

    std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace morvalen
