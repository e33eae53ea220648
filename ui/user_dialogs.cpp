#include "ui/user_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "core/palette.h"
#include "ui/error_box.h"
#include "ui/network_settings_dialog.h"
#include "ui/scale_entry.h"

namespace morvalen {
namespace {

// Pictures are recognised by their first bytes; the listing shows the usual names.
constexpr const char* PictureFilter = "Pictures (*.jpg *.jpeg *.png *.bmp *.webp *.heic *.heif *.avif)";
// What this program saves opens too, to touch it up.
constexpr const char* FinishedFilter = "Saved C64 pictures (*.prg *.raw *.d64)";
constexpr const char* AnyFileFilter = "All files (*)";
constexpr const char* PaletteFilter = "VICE palette files (*.vpl);;All files (*)";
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
    dialog.setNameFilters({QString::fromLatin1(PictureFilter), QString::fromLatin1(FinishedFilter),
                           QString::fromLatin1(AnyFileFilter)});
    if (!Folder.isEmpty()) dialog.setDirectory(Folder);
    return RunDialog(dialog);
}

std::optional<QString> QtUserDialogs::OpenPaletteFile() {
    QFileDialog dialog(Parent, QObject::tr("Load Palette File"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromLatin1(PaletteFilter));
    return RunDialog(dialog);
}

// The dialog asks before returning an existing file's name. It is given no
// default suffix: the window adds the extension and asks about that name itself.
std::optional<QString> QtUserDialogs::SaveFile(const QString& title, const QString& filter, const QString& proposed) {
    QFileDialog dialog(Parent, title);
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

// A program name or path, with a button to pick the file, and the machine.
// The dialog says which emulator it means and where to get it, and OK takes
// only a program that is there (or none, for VICE's from the PATH).
std::optional<EmulatorChoice> QtUserDialogs::AskEmulator(const EmulatorChoice& current) {
    QDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("EmulatorSettingsDialog"));
    dialog.setWindowTitle(QObject::tr("Emulator Settings"));
    auto* about = new QLabel(QObject::tr("The result is shown in VICE, the C64 emulator. Install it from your "
                                         "distribution (Debian: the <i>vice</i> package, which needs the C64's ROMs) "
                                         "or from <a href=\"%1\">%1</a>.")
                                 .arg(QString::fromLatin1(ViceHome)),
                             &dialog);
    about->setWordWrap(true);
    about->setOpenExternalLinks(true);
    auto* program = new QLineEdit(current.program, &dialog);
    program->setObjectName(QStringLiteral("EmulatorProgram"));
    program->setPlaceholderText(QObject::tr("%1 or %2 from the PATH")
                                    .arg(QString::fromLatin1(ViceEmulators[0]), QString::fromLatin1(ViceEmulators[1])));
    program->setMinimumWidth(program->fontMetrics().averageCharWidth() * 40);
    auto* browse = new QPushButton(QObject::tr("Browse…"), &dialog);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, program] {
        const QString file = QFileDialog::getOpenFileName(&dialog, QObject::tr("Emulator Program"), program->text());
        if (!file.isEmpty()) program->setText(file);
    });
    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("EmulatorProblem"));
    problem->setWordWrap(true);
    problem->hide();
    auto* ntsc = new QCheckBox(QObject::tr("NTSC C64 (starts the emulator with -ntsc)"), &dialog);
    ntsc->setChecked(current.ntsc);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, program, problem] {
        const QString typed = program->text().trimmed();
        if (typed.isEmpty() || !FindEmulator({typed, false}).isEmpty()) {
            dialog.accept();
            return;
        }
        problem->setText(QObject::tr("%1 is not there or cannot be run. Choose the emulator program, or leave "
                                     "the box empty for %2 from the PATH.")
                             .arg(typed, QString::fromLatin1(ViceEmulators[0])));
        problem->show();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* programRow = new QHBoxLayout;
    programRow->addWidget(program);
    programRow->addWidget(browse);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(about);
    layout->addRow(QObject::tr("Emulator program:"), programRow);
    layout->addRow(problem);
    layout->addRow(ntsc);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return EmulatorChoice{program->text().trimmed(), ntsc->isChecked()};
}

std::optional<NetworkChoice> QtUserDialogs::AskNetwork(const NetworkChoice& current, PasswordPlace place) {
    NetworkSettingsDialog dialog(current, place, Parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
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

// Saving is the default, so that Enter never loses the result; Escape stays.
UserDialogs::QuitAnswer QtUserDialogs::AskQuitUnsaved() {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    QObject::tr("The last result was not saved. Save it before quitting?"), QMessageBox::NoButton,
                    Parent);
    box.setObjectName(QStringLiteral("QuitQuestion"));
    QPushButton* save = box.addButton(QObject::tr("&Save…"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QObject::tr("&Quit Without Saving"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.setEscapeButton(stay);
    auto* stop = new QCheckBox(QObject::tr("Do not ask again"), &box);
    box.setCheckBox(stop);
    box.exec();
    const QuitChoice choice = box.clickedButton() == save      ? QuitChoice::Save
                              : box.clickedButton() == discard ? QuitChoice::Discard
                                                               : QuitChoice::Stay;
    return {choice, choice != QuitChoice::Stay && stop->isChecked()};
}

bool QtUserDialogs::ConfirmDiscardTouchUps() {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    QObject::tr("Converting again replaces the touch-ups of the result. Discard them? (Undo brings "
                                "them back.)"),
                    QMessageBox::NoButton, Parent);
    box.setObjectName(QStringLiteral("DiscardTouchUpsQuestion"));
    QPushButton* discard = box.addButton(QObject::tr("&Discard Touch-Ups"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QObject::tr("&Keep Them"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == discard;
}

std::optional<int> QtUserDialogs::AskSpriteColor(const QString& file) {
    constexpr int LastColor = 15;
    QStringList names;
    for (int color = 0; color <= LastColor; ++color)
        names.push_back(QStringLiteral("%1 %2").arg(color).arg(QString::fromUtf8(ColorNames[color].data(),
                                                                               static_cast<qsizetype>(ColorNames[color].size()))));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        Parent, QCoreApplication::applicationName(),
        QObject::tr("%1 is a raw image, which does not hold its sprite color. Which color do its sprites show?").arg(file),
        names, 0, false, &ok);
    if (!ok) return std::nullopt;
    return static_cast<int>(names.indexOf(chosen));
}

std::optional<QString> QtUserDialogs::AskDiskPicture(const QString& file, const QStringList& pictures) {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(Parent, QCoreApplication::applicationName(),
                              QObject::tr("%1 holds %2 pictures. Which one to open?").arg(file).arg(pictures.size()),
                              pictures, 0, false, &ok);
    if (!ok) return std::nullopt;
    return chosen;
}

void QtUserDialogs::ShowError(const QString& message) { ShowErrorBox(Parent, message); }

void QtUserDialogs::ShowWarning(const QString& message) {
    QMessageBox::warning(Parent, QCoreApplication::applicationName(), ErrorBoxText(message));
}

}  // namespace morvalen
