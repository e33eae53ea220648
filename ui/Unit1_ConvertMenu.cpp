// The Convert menu: Convert, Suggest Colors and Compare, the two colour
// modes and Defaults, each with its key. The commands are those of the
// buttons and the colour mode choice below the pictures.
#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace morvalen {

// Convert: the commands of the conversion, each with its key.
void TForm1::CreateConvertMenu() {
    QMenu* convert = menuBar()->addMenu(tr("&Convert"));
    convert->setObjectName(QStringLiteral("ConvertMenu"));
    convert->setToolTipsVisible(true);
    ConvertAction = convert->addAction(tr("&Convert"), this, &TForm1::BitBtn1Click);
    ConvertAction->setObjectName(QStringLiteral("ConvertAction"));
    ConvertAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    SuggestAction = convert->addAction(tr("&Suggest Colors"), this, &TForm1::SuggestClick);
    SuggestAction->setObjectName(QStringLiteral("SuggestAction"));
    SuggestAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    CompareAction = convert->addAction(tr("Co&mpare..."), this, &TForm1::CompareClick);
    CompareAction->setObjectName(QStringLiteral("CompareAction"));
    CompareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    CompareAction->setToolTip(tr("The window in every dithering, and per cell against three colors, side by side"));
    for (QAction* action : {ConvertAction, SuggestAction, CompareAction}) action->setEnabled(false);
    convert->addSeparator();
    auto* modes = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        QKeyCombination key;
    } items[] = {{"ThreeColors", "&Three Colors", Qt::CTRL | Qt::Key_T}, {"PerCell", "&Per Cell", Qt::CTRL | Qt::Key_L}};
    for (std::size_t i = 0; i < ColorModeActions.size(); ++i) {
        QAction* action = convert->addAction(tr(items[i].text));
        action->setObjectName(QString::fromLatin1(items[i].name));
        action->setShortcut(items[i].key);
        action->setCheckable(true);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { ColorModeChoice->setCurrentIndex(static_cast<int>(i)); });
        ColorModeActions[i] = action;
    }
    convert->addSeparator();
    QAction* defaults = convert->addAction(tr("&Defaults"), BitBtn2, &QPushButton::click);
    defaults->setObjectName(QStringLiteral("DefaultsAction"));
}

}  // namespace morvalen
