#include "ui/user_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

#include "ui/error_box.h"
#include "ui/scale_entry.h"

namespace morvalen {
namespace {

// Pictures are recognised by their first bytes; the listing shows the usual names.
constexpr const char* PictureFilter = "JPEG, PNG and BMP pictures (*.jpg *.jpeg *.png *.bmp)";
// Decimals of the scale the dialog starts from.
constexpr int ScaleDecimals = 2;

std::optional<QString> RunDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtUserDialogs::OpenImageFile() {
    QFileDialog dialog(Parent, QObject::tr("Open Image"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromLatin1(PictureFilter));
    if (!Folder.isEmpty()) dialog.setDirectory(Folder);
    return RunDialog(dialog);
}

// The dialog asks before returning an existing file's name. It is given no
// default suffix: the window adds the extension and asks about that name itself.
std::optional<QString> QtUserDialogs::SaveFile(const QString& filter, const QString& proposed) {
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    return RunDialog(dialog);
}

// Worded as the file dialog's own question, No being the default answer.
bool QtUserDialogs::ConfirmReplace(const QString& path) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    QObject::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, Parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The dialog names the range and asks again after refusing a value outside it.
std::optional<double> QtUserDialogs::AskScale(double current, double minimum, double maximum) {
    QString typed = QLocale().toString(current, 'f', ScaleDecimals);
    for (;;) {
        bool ok = false;
        typed = QInputDialog::getText(Parent, QObject::tr("Scale"),
                                      QObject::tr("Scale of the picture in percent (%1–%2 %):").arg(minimum).arg(maximum),
                                      QLineEdit::Normal, typed, &ok);
        if (!ok) return std::nullopt;
        if (const auto percent = ParseScalePercent(typed, minimum, maximum)) return percent;
        QMessageBox::warning(Parent, QCoreApplication::applicationName(), ScaleRangeMessage(minimum, maximum));
    }
}

void QtUserDialogs::ShowError(const QString& message) { ShowErrorBox(Parent, message); }

}  // namespace morvalen
