// The window's file commands: Open Image, a dropped file, and the saves.
#include "ui/Unit1.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

#include "core/user_error.h"
#include "document/picture_document.h"
#include "ui/conversion_scheduler.h"
#include "ui/progress_display.h"
#include "ui/save_names.h"
#include "ui/user_dialogs.h"

namespace morvalen {
namespace {

// The first local file among the dragged items, if any.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr) return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
}

}  // namespace

// Each save command: its file kind for the dialog, its extension, what it writes.
struct SaveCommand {
    const char* filter;
    const char* extension;
    void (PictureDocument::*save)(const std::string&) const;
};

namespace {

constexpr SaveCommand RawSave{"Raw Data file (*.raw)", "raw", &PictureDocument::SaveRaw};
constexpr SaveCommand ProgramSave{"C64 Executable (*.prg)", "prg", &PictureDocument::SaveProgram};
constexpr SaveCommand PreviewSave{"PNG Image (*.png)", "png", &PictureDocument::SavePreviewPng};

}  // namespace

void TForm1::OpenImage1Click() {
    if (const auto path = Dialogs->OpenImageFile()) OpenImageFile(*path);
}

void TForm1::OpenImageFile(const QString& path) {
    try {
        const ProgressDisplay::Hold hold(*Display);
        const OpenResult opened = Document_->Open(QFile::encodeName(path).toStdString(), *this);
        // Kept on purpose: a file that cannot be opened is ignored, as it always was.
        if (opened.outcome == OpenOutcome::CannotOpen) return;
        if (opened.outcome == OpenOutcome::NotAPicture) {
            Status(NotAPictureMessage);
            return;
        }
    } catch (const UserError& error) {
        ProgressBar1->setValue(0);
        Dialogs->ShowError(QString::fromUtf8(error.what()));
        return;
    }

    ScrollBar1->setEnabled(true);
    ScrollBar2->setEnabled(true);
    FollowFraming();
    ProgressBar1->setValue(0);
    BitBtn1->setEnabled(true);
    SuggestButton->setEnabled(true);
    Image1->update();
    LastFile = QFileInfo(path).absoluteFilePath();
    RequestConversion();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const auto path = DroppedFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    OpenImageFile(*path);
}


// Saves what the controls show: a change still waiting for its live
// conversion is converted first. The file dialog asks before returning an
// existing name; a name completed with the extension afterwards is asked
// about here.
void TForm1::SaveWith(const SaveCommand& command) {
    Scheduler->Flush();
    if (!Document_->Converted()) return;
    const QString extension = QString::fromLatin1(command.extension);
    const auto chosen = Dialogs->SaveFile(tr(command.filter), ProposedSaveName(LastFile, extension));
    if (!chosen) return;
    const QString path = WithExtension(*chosen, extension);
    if (path != *chosen && QFileInfo::exists(path) && !Dialogs->ConfirmReplace(path)) return;
    try {
        ((*Document_).*command.save)(QFile::encodeName(path).toStdString());
    } catch (const UserError& error) {
        Dialogs->ShowError(QString::fromUtf8(error.what()));
        return;
    }
    LastFile = QFileInfo(path).absoluteFilePath();
}

void TForm1::SaveRaw1Click() { SaveWith(RawSave); }
void TForm1::SaveC64Prg1Click() { SaveWith(ProgramSave); }
void TForm1::ExportPreviewClick() { SaveWith(PreviewSave); }

}  // namespace morvalen
