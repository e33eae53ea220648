// The window's file commands: Open Image, a dropped file, and the saves.
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>
#include <optional>

#include "core/user_error.h"
#include "document/picture_document.h"
#include "ui/busy_cursor.h"
#include "ui/conversion_scheduler.h"
#include "ui/preferences.h"
#include "ui/product_names.h"
#include "ui/progress_display.h"
#include "ui/recent_files.h"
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
    const char* title;
    const char* filter;
    const char* extension;
    void (PictureDocument::*save)(const std::string&) const;
};

namespace {

constexpr SaveCommand RawSave{"Save Raw Image", "Raw Data file (*.raw)", "raw", &PictureDocument::SaveRaw};
constexpr SaveCommand ProgramSave{"Save C64 Program", "C64 Executable (*.prg)", "prg", &PictureDocument::SaveProgram};
constexpr SaveCommand PreviewSave{"Export Preview", "PNG Image (*.png)", "png", &PictureDocument::SavePreviewPng};
constexpr SaveCommand DiskSave{"Save Disk Image", "1541 Disk Image (*.d64)", "d64", &PictureDocument::SaveDiskImage};

}  // namespace

void TForm1::OpenImage1Click() {
    if (const auto path = Dialogs->OpenImageFile()) OpenImageFile(*path);
}

void TForm1::OpenImageFile(const QString& path) { OpenPicture(path, {}); }

// A picture that fails to open leaves the window as it was and says why in
// the error box, naming the file; so does one that opens only in part.
void TForm1::OpenPicture(const QString& path, const QString& savedAs) {
    try {
        const ProgressDisplay::Hold hold(*Display);
        const BusyCursor busy;
        const std::string file = QFile::encodeName(path).toStdString();
        Document_->SetDiskPicture({});
        OpenResult opened = Document_->Open(file, *this);
        if (opened.outcome == OpenOutcome::NeedsSpriteColor) {
            const std::optional<int> sprite = RawSpriteColor(path);
            if (!sprite) return;
            Document_->SetRawSpriteColor(sprite);
            opened = Document_->Open(file, *this);
            Document_->SetRawSpriteColor(std::nullopt);
        }
        if (opened.finished && opened.outcome == OpenOutcome::Opened) {
            // A disk image of several pictures: the one chosen, the first unless another is.
            const std::vector<std::string>& pictures = Document_->Finished()->diskPictures;
            if (pictures.size() > 1) {
                QStringList names;
                for (const std::string& name : pictures) names.push_back(QString::fromLatin1(name.c_str()));
                const std::optional<QString> chosen = Dialogs->AskDiskPicture(QFileInfo(path).fileName(), names);
                if (chosen && *chosen != names.front()) {
                    Document_->SetDiskPicture(chosen->toLatin1().toStdString());
                    Document_->Open(file, *this);
                    Document_->SetDiskPicture({});
                }
            }
            ShowFinishedPicture(path);
            return;
        }
        if (opened.outcome == OpenOutcome::CannotOpen) {
            Recent->Remove(QFileInfo(path).absoluteFilePath());
            ShowOpenProblem(path, QString::fromStdString(opened.problem));
            return;
        }
        if (opened.outcome == OpenOutcome::NotAPicture) {
            // An empty file is no picture of any kind; saying so tells more.
            ShowOpenProblem(path, QFileInfo(path).size() == 0 ? tr("the file is empty")
                                                              : QString::fromUtf8(NotAPictureMessage));
            return;
        }
    } catch (const UserError& error) {
        ProgressBar1->setValue(0);
        ShowOpenProblem(path, QString::fromUtf8(error.what()));
        return;
    }

    SourceNote->hide();
    ScrollBar1->setEnabled(true);
    ScrollBar2->setEnabled(true);
    FollowFraming();
    ProgressBar1->setValue(0);
    BitBtn1->setEnabled(true);
    SuggestButton->setEnabled(true);
    for (QAction* action : {ConvertAction, SuggestAction, CompareAction}) action->setEnabled(true);
    RedrawSource();
    for (PreviewView* view : {Image1, Image2}) view->SetHint({});
    const QFileInfo file(path);
    PictureFile = file.absoluteFilePath();
    SaveBeside = savedAs.isEmpty() ? PictureFile : savedAs;
    ++PictureNumber;
    Orientation = {};
    // The title's mark shows while the result has not been saved.
    setWindowTitle(file.fileName() + QStringLiteral("[*] - ") + QString::fromUtf8(ProductName));
    ProgramFile.clear();
    // A picture opened from a copy is not where the user keeps pictures.
    if (savedAs.isEmpty()) {
        Recent->Add(PictureFile);
        Prefs->SetLastFolder(file.absolutePath());
        Dialogs->StartIn(file.absolutePath());
    }
    // The Undo history belongs to the picture it was made on.
    UndoStack->clear();
    Shown = CurrentState();
    RequestConversion();
    UpdateResultMark();
    // The picture did open: a warning, not an error.
    if (Document_->LoadedPicture().dataEndsEarly)
        Dialogs->ShowWarning(NamingFile(path, QString::fromUtf8(DataEndsEarlyWarning)));
}

// A message that names the file already is shown as it is.
QString TForm1::NamingFile(const QString& path, const QString& problem) {
    return problem.contains(path) ? problem : path + QStringLiteral(": ") + problem;
}

void TForm1::ShowOpenProblem(const QString& path, const QString& problem) {
    Dialogs->ShowError(NamingFile(path, problem));
}

// Open Recent lists the files when it opens, so that one opened in another
// window shows too.
void TForm1::CreateRecentMenu(QMenu* file) {
    RecentMenu = file->addMenu(tr("Open &Recent"));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    connect(RecentMenu, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
    FillRecentMenu();
}

void TForm1::FillRecentMenu() {
    RecentMenu->clear();
    const QStringList files = Recent->Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // &1 .. &9, then &0 for the tenth.
        const QString text = QStringLiteral("&%1 %2").arg((i + 1) % RecentFiles::Most).arg(QFileInfo(path).fileName());
        QAction* action = RecentMenu->addAction(text, this, [this, path] { OpenImageFile(path); });
        action->setToolTip(path);
        action->setStatusTip(path);
    }
    RecentMenu->addSeparator();
    QAction* clear = RecentMenu->addAction(tr("&Clear List"), this, [this] {
        Recent->Clear();
        FillRecentMenu();
    });
    clear->setObjectName(QStringLiteral("ClearRecent"));
    clear->setEnabled(!files.isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

// Opened once the drop has ended: an error box shown inside the drop would
// hold the program the file was dragged from until it closes.
void TForm1::dropEvent(QDropEvent* event) {
    const auto path = DroppedFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, file = *path] { OpenImageFile(file); });
}


// Saves what the controls show: a change still waiting for its live
// conversion is converted first, and a search under way finished. The file
// dialog asks before returning an existing name; a name completed with the
// extension afterwards is asked about here.
// The name proposed is that of the picture shown (or of the file last saved
// from it): a result left from another picture is made again from this one.
void TForm1::SaveWith(const SaveCommand& command) {
    SettleResult();
    if (!Document_->Converted()) {
        Display->Status(tr("Nothing converted yet"));
        return;
    }
    const QString extension = QString::fromLatin1(command.extension);
    const auto chosen =
        Dialogs->SaveFile(tr(command.title), tr(command.filter), ProposedSaveName(SaveName, extension, Prefs->SaveFolder(extension)));
    if (!chosen) return;
    const QString path = WithExtension(*chosen, extension);
    if (path != *chosen && QFileInfo::exists(path) && !Dialogs->ConfirmReplace(path)) {
        Display->Status(tr("Not saved: %1 is kept as it was").arg(path));
        return;
    }
    SaveInto(command, path);
}

void TForm1::SaveInto(const SaveCommand& command, const QString& path) {
    SettleResult();
    if (!Document_->Converted()) return;
    try {
        ((*Document_).*command.save)(QFile::encodeName(path).toStdString());
    } catch (const UserError& error) {
        Dialogs->ShowError(QString::fromUtf8(error.what()));
        return;
    }
    SaveName = QFileInfo(path).absoluteFilePath();
    if (&command == &ProgramSave) ProgramFile = SaveName;
    ResultSaved = true;
    setWindowModified(false);
    Prefs->SetSaveFolder(QString::fromLatin1(command.extension), QFileInfo(path).absolutePath());
    Display->Status(tr("Saved %1").arg(path));
}

// Saving from the question saves the program file as Save C64 Prg does;
// a save cancelled or failed keeps the window open.
void TForm1::closeEvent(QCloseEvent* event) {
    Scheduler->Flush();
    if (Document_->Converted() && !ResultSaved && Prefs->AskBeforeQuitting()) {
        using Choice = UserDialogs::QuitChoice;
        const UserDialogs::QuitAnswer answer = Dialogs->AskQuitUnsaved();
        if (answer.choice == Choice::Save) SaveC64Prg1Click();
        if (answer.choice == Choice::Stay || (answer.choice == Choice::Save && !ResultSaved)) {
            event->ignore();
            return;
        }
        if (answer.stopAsking) AskBeforeQuitting->setChecked(false);
    }
    QMainWindow::closeEvent(event);
}

void TForm1::SaveRaw1Click() { SaveWith(RawSave); }

// After the first save of this picture's program file, into the same file.
void TForm1::SaveC64Prg1Click() {
    if (ProgramFile.isEmpty())
        SaveWith(ProgramSave);
    else
        SaveInto(ProgramSave, ProgramFile);
}

void TForm1::SaveC64PrgAsClick() { SaveWith(ProgramSave); }

void TForm1::RunsOnAnyC64Toggled(bool on) {
    Prefs->SetRunsOnAnyC64(on);
    Document_->SetProgramMachine(on ? ViewerMachine::Any : ViewerMachine::Pal);
}
void TForm1::ExportPreviewClick() { SaveWith(PreviewSave); }
void TForm1::SaveDiskImageClick() { SaveWith(DiskSave); }

}  // namespace morvalen
