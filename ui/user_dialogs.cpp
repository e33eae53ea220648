#include "ui/user_dialogs.h"

#include <QFileDialog>

#include "ui/error_box.h"

namespace morvalen {
namespace {

// Pictures are recognised by their first bytes; the listing shows the usual names.
constexpr const char* PictureFilter = "JPEG and BMP pictures (*.jpg *.jpeg *.bmp)";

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
    return RunDialog(dialog);
}

std::optional<QString> QtUserDialogs::SaveFile(const QString& filter) {
    // No default suffix: a name typed without an extension is used as typed.
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    if (!LastSaveName.isEmpty()) dialog.selectFile(LastSaveName);
    auto chosen = RunDialog(dialog);
    if (chosen) LastSaveName = *chosen;
    return chosen;
}

void QtUserDialogs::ShowError(const QString& message) { ShowErrorBox(Parent, message); }

}  // namespace morvalen
