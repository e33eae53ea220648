// The Help menu: how to use the window, and the About window.
#include "ui/Unit1.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/product_names.h"
#include "ui/using_help.h"

namespace morvalen {

// Help: how to use the program, from the README, and the About window.
void TForm1::CreateHelpMenu() {
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* use = help->addAction(tr("&Using %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::UsingClick);
    use->setObjectName(QStringLiteral("UsingHelp"));
    use->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    QAction* about = help->addAction(tr("&About %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::About1Click);
    about->setObjectName(QStringLiteral("About1"));
}

void TForm1::UsingClick() { ShowUseSection(this); }

void TForm1::About1Click() {
    if (Form2 != nullptr) Form2->exec();
}

}  // namespace morvalen
