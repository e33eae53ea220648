// The Help menu: how to use the window, a sample picture to try it on, and
// the About window.
#include "ui/Unit1.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "ui/product_names.h"
#include "ui/user_dialogs.h"
#include "ui/using_help.h"

namespace morvalen {
namespace {

constexpr const char* SampleResource = ":/samples/coffee.jpg";

}  // namespace

// Help: how to use the program, from the README, and the About window.
void TForm1::CreateHelpMenu() {
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* use = help->addAction(tr("&Using %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::UsingClick);
    use->setObjectName(QStringLiteral("UsingHelp"));
    use->setShortcut(QKeySequence::HelpContents);
    QAction* sample = help->addAction(tr("Open &Sample Picture"), this, &TForm1::OpenSampleClick);
    sample->setObjectName(QStringLiteral("OpenSample"));
    help->addSeparator();
    QAction* about = help->addAction(tr("&About %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::About1Click);
    about->setObjectName(QStringLiteral("About1"));
}

void TForm1::UsingClick() { ShowWindowHelp(this); }

// The sample is built in; it opens from a copy that lasts as long as the
// window, and its saves are proposed in the home folder.
void TForm1::OpenSampleClick() {
    if (!SampleFolder) SampleFolder = std::make_unique<QTemporaryDir>();
    const QString copy = SampleFolder->filePath(QFileInfo(QString::fromLatin1(SampleResource)).fileName());
    if (!QFileInfo::exists(copy) && !QFile::copy(QString::fromLatin1(SampleResource), copy)) {
        Dialogs->ShowError(tr("The sample picture could not be copied to %1").arg(SampleFolder->path()));
        return;
    }
    OpenPicture(copy, QDir::home().filePath(QFileInfo(copy).fileName()));
}

void TForm1::About1Click() {
    if (Form2 != nullptr) Form2->exec();
}

}  // namespace morvalen
