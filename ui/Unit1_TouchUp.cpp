// The window around the touch-up tools: their place in the window, the
// question before a conversion replaces touch-ups, and a picture this program
// saved opened straight into the edit mode.
#include "ui/Unit1.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>

#include "document/picture_document.h"
#include "ui/conversion_scheduler.h"
#include "ui/emulator_menu.h"
#include "ui/network_menu.h"
#include "ui/preferences.h"
#include "ui/product_names.h"
#include "ui/progress_display.h"
#include "ui/recent_files.h"
#include "ui/score_text.h"
#include "ui/touch_up_command.h"
#include "ui/touch_up_tools.h"
#include "ui/user_dialogs.h"

namespace morvalen {

void TForm1::CreateTouchUp() {
    TouchUpTools::Window window{
        [this] { TouchedUp(); },
        [this] { ShowScore(ResultOutOfDate()); },
        [this](const QString& text) { Display->Status(text); },
    };
    TouchUp = new TouchUpTools(*Document_, *Image2, *UndoStack, std::move(window), this);
    SourceNote = new QLabel(Image1);
    SourceNote->setObjectName(QStringLiteral("SourceNote"));
    SourceNote->setWordWrap(true);
    SourceNote->setAlignment(Qt::AlignCenter);
    SourceNote->setStyleSheet(QStringLiteral("QLabel { color: white; padding: 8px; }"));
    SourceNote->hide();
}

void TForm1::TouchedUp() {
    Image2->update();
    ResultSaved = false;
    setWindowModified(true);
}

bool TForm1::DiscardTouchUps() {
    if (!Document_->Edited()) return true;
    if (!Dialogs->ConfirmDiscardTouchUps()) return false;
    const ImageState edited = Document_->Image();
    const auto restore = [this, edited] {
        // The conversion an Undo before this one asked for comes first.
        Scheduler->Flush();
        Document_->RestoreImage(edited, true);
        TouchedUp();
        ShowScore(ResultOutOfDate());
    };
    const auto discard = [this] { Scheduler->ConvertNow(); };
    UndoStack->push(new DiscardTouchUpsCommand(tr("Discard Touch-Ups"), restore, discard));
    // The result is the conversion's again, to be made anew.
    Document_->RestoreImage(edited, false);
    return true;
}

std::optional<int> TForm1::RawSpriteColor(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    if (const std::optional<int> kept = Prefs->RawSpriteColor(file)) return kept;
    const std::optional<int> asked = Dialogs->AskSpriteColor(QFileInfo(path).fileName());
    if (asked) Prefs->SetRawSpriteColor(file, *asked);
    return asked;
}

void TForm1::ShowFinishedPicture(const QString& path) {
    const QFileInfo file(path);
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    BitBtn1->setEnabled(false);
    SuggestButton->setEnabled(false);
    for (QAction* action : {ConvertAction, SuggestAction, CompareAction}) action->setEnabled(false);
    PictureFile = file.absoluteFilePath();
    ++PictureNumber;
    Orientation = {};
    ResultFile = PictureFile;
    ResultPicture = PictureNumber;
    SaveName = PictureFile;
    ProgramFile.clear();
    ResultSaved = true;
    setWindowTitle(file.fileName() + QStringLiteral("[*] - ") + QString::fromUtf8(ProductName));
    setWindowModified(false);
    Recent->Add(PictureFile);
    Prefs->SetLastFolder(file.absolutePath());
    Dialogs->StartIn(file.absolutePath());
    UndoStack->clear();
    Shown = CurrentState();
    ResultState = Shown;
    const FinishedPicture& finished = *Document_->Finished();
    const QString from = finished.kind == FinishedKind::Disk
                             ? tr("%1 on %2").arg(QString::fromLatin1(finished.diskName.c_str()), file.fileName())
                             : file.fileName();
    SourceNote->setText(tr("No photo behind this picture: it was opened as saved, from %1. Touch it up on the right; "
                           "a photo opened next is converted as always.")
                            .arg(from));
    SourceNote->resize(Image1->size());
    SourceNote->show();
    Image1->update();
    Emulator->SetConverted(true);
    Network->SetConverted(true);
    for (QAction* save : SaveActions) save->setEnabled(true);
    CopyAction->setEnabled(true);
    TouchUp->SetAvailable(true);
    TouchUp->SetActive(true);
    UpdateResultMark();
    Image2->update();
    Display->Status(tr("Loaded %1 for touching up").arg(from));
}

}  // namespace morvalen
