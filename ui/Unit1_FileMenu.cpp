// The File menu: Open Image with the recent files, the four saves (enabled
// once there is a result), the program files' choice of C64s, the quit
// question's switch and Exit. The commands themselves are in Unit1_File.cpp.
#include "ui/Unit1.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "ui/preferences.h"

namespace morvalen {

void TForm1::CreateFileMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    struct Item {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        void (TForm1::*handler)();
    };
    // The program file first, as the save of the conversion; the items that
    // ask in a dialog say so with "…". Save C64 Prg asks only the first time.
    const std::array<Item, 6> items = {{
        {"OpenImage1", "&Open Image…", QKeySequence::Open, &TForm1::OpenImage1Click},
        {"SaveC64Prg1", "Save C64 &Prg", QKeySequence::Save, &TForm1::SaveC64Prg1Click},
        {"SaveC64PrgAs", "Save C64 Prg &As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SaveC64PrgAsClick},
        {"SaveRaw1", "Save &Raw…", QKeySequence(Qt::CTRL | Qt::Key_R), &TForm1::SaveRaw1Click},
        {"SaveDiskImage", "Save &Disk Image…", QKeySequence(Qt::CTRL | Qt::Key_D), &TForm1::SaveDiskImageClick},
        {"ExportPreview", "&Export Preview…", QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::ExportPreviewClick},
    }};
    for (const Item& item : items) {
        QAction* action = file->addAction(tr(item.text), this, item.handler);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        if (item.handler == &TForm1::OpenImage1Click) {
            CreateRecentMenu(file);
            file->addSeparator();
        } else {
            SaveActions.push_back(action);
        }
    }
    file->addSeparator();
    // Until the first conversion there is nothing to save.
    for (QAction* save : SaveActions) save->setEnabled(false);
    RunsOnAnyC64 = file->addAction(tr("Runs on Any C64 (PAL and NTSC)"));
    RunsOnAnyC64->setObjectName(QStringLiteral("RunsOnAnyC64"));
    RunsOnAnyC64->setCheckable(true);
    connect(RunsOnAnyC64, &QAction::toggled, this, &TForm1::RunsOnAnyC64Toggled);
    QAction* ask = file->addAction(tr("Ask Before Quitting Unsaved"));
    ask->setObjectName(QStringLiteral("AskBeforeQuitting"));
    ask->setCheckable(true);
    ask->setChecked(Prefs->AskBeforeQuitting());
    connect(ask, &QAction::toggled, this, [this](bool on) { Prefs->SetAskBeforeQuitting(on); });
    AskBeforeQuitting = ask;
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence::Quit);
}

}  // namespace morvalen
