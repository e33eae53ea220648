// What the result preview shows and whether it can be trusted: the mark of a
// result made from another picture or other settings, and the adjusted
// picture shown in its place for comparison (View › Show Before Conversion,
// or Space held over the result).
#include "ui/Unit1.h"

#include <QAction>
#include <QFrame>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "document/picture_document.h"
#include "ui/progress_display.h"
#include "ui/score_text.h"
#include "ui/touch_up_tools.h"

namespace morvalen {
namespace {

bool IsUndoKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
}

}  // namespace

bool TForm1::ResultOutOfDate() const {
    // A finished picture opened has nothing to be converted from.
    return Document_->Converted() && !Document_->Finished() &&
           (ResultPicture != PictureNumber || ResultState != CurrentState());
}

// With "Convert As You Change" on, the result follows by itself. The
// adjusted picture shown in its place is current by definition.
void TForm1::UpdateResultMark() {
    const bool stale = !ConvertAsYouChange->isChecked() && ResultOutOfDate();
    const bool before = BeforeAfter->isChecked();
    if (before) {
        Before = Document_->AdjustedPreview(ReadSettings());
        Image2->ShowSurface(Before);
    } else {
        Image2->ShowSurface(Document_->ResultPreview());
    }
    Image2->SetDimmed(stale && !before);
    BeforeMark->setVisible(before);
    // The picture is named only when it is not the one open.
    const QString made = ResultPicture != PictureNumber ? tr("Result of %1").arg(QFileInfo(ResultFile).fileName())
                                                        : tr("Settings changed");
    ResultMark->setText(stale ? tr("%1 — Convert to update").arg(made) : QString());
    ResultMark->setVisible(stale);
    // What the conversion said of the result ("Done") is no longer true of it.
    if (stale && !ResultStatus.isEmpty() && StatusPanel->text() == ResultStatus) Display->Status(QString());
    ShowScore(ResultOutOfDate());
}

// Whatever the document reports as the score; none for a result that no
// longer belongs to the picture and settings shown.
void TForm1::ShowScore(bool stale) {
    if (!Document_->Scored() || stale) return ScoreLabel->setText(QString());
    // While touching up, the clash at cell edges is shown too.
    constexpr int ClashDecimals = 2;
    ScoreLabel->setText(TouchUp->Active() ? tr("%1, clash %2")
                                                .arg(ScoreText(Document_->Score()))
                                                .arg(Document_->Clash(), 0, 'f', ClashDecimals)
                                          : ScoreText(Document_->Score()));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A number box would take Undo and Redo for its own text; the window's
    // history holds what it typed, so the keys go to Edit › Undo and Redo.
    if (event->type() == QEvent::ShortcutOverride && IsUndoKey(*static_cast<QKeyEvent*>(event)) &&
        std::find(Edits.begin(), Edits.end(), watched) != Edits.end())
        return true;
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // A preview with the focus shows it in its frame, which turns the
    // colour of a selection.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == Image1 || watched == Image2)) {
        QFrame* panel = watched == Image1 ? Panel1 : Panel2;
        const bool focused = event->type() == QEvent::FocusIn;
        panel->setFrameStyle(focused ? QFrame::Box | QFrame::Plain : QFrame::Panel | QFrame::Sunken);
        QPalette colours = panel->palette();
        colours.setColor(QPalette::WindowText, palette().color(focused ? QPalette::Highlight : QPalette::WindowText));
        panel->setPalette(colours);
    }
    // While touching up, the keys over the result move its cell cursor.
    if (event->type() == QEvent::KeyPress && (watched == Image1 || (watched == Image2 && !TouchUp->Active())) &&
        PanByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (key && isActiveWindow()) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Space && press->modifiers() == Qt::NoModifier && Image2->underMouse()) {
            if (!press->isAutoRepeat()) BeforeAfter->setChecked(event->type() == QEvent::KeyPress);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace morvalen
