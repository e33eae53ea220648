// The Picture menu: the framings, the picture's scale steps and Scale…, the
// turns, and PAL Pixel Aspect. Their commands are in Unit1_View.cpp.
#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "ui/picture_orientation.h"

namespace morvalen {

// Picture: how large the picture is shown in the source preview, and whether
// it is widened for the C64's narrow pixels.
void TForm1::CreatePictureMenu() {
    QMenu* picture = menuBar()->addMenu(tr("&Picture"));
    picture->setObjectName(QStringLiteral("PictureMenu"));
    struct Item {
        const char* name;
        const char* text;
        QList<QKeySequence> shortcuts;
        void (TForm1::*handler)();
    };
    // Scale Up and Down change the picture's scale; the View menu's zooms the
    // size of the previews. Both take the desktop's standard zoom keys, and
    // Ctrl+= as well, where + needs Shift.
    const QList<QKeySequence> scaleUpKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn)
                                            << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    const std::array<Item, 6> items = {{
        {"FitPicture", "&Fit", {QKeySequence(Qt::CTRL | Qt::Key_F)}, &TForm1::FitClick},
        {"FillPicture", "F&ill", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, &TForm1::FillClick},
        {"ActualSize", "&Actual Size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TForm1::ActualSizeClick},
        {"ZoomIn", "Scale &Up", scaleUpKeys, &TForm1::ZoomInClick},
        {"ZoomOut", "Scale &Down", QKeySequence::keyBindings(QKeySequence::ZoomOut), &TForm1::ZoomOutClick},
        {"SetScale", "&Scale...", {}, &TForm1::SetScaleClick},
    }};
    // The first three are the framings, checked only while the picture is
    // framed so; another scale checks none.
    auto* framings = new QActionGroup(this);
    framings->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = picture->addAction(tr(items[i].text), this, items[i].handler);
        action->setObjectName(QString::fromLatin1(items[i].name));
        action->setShortcuts(items[i].shortcuts);
        if (i < FramingActions.size()) {
            action->setCheckable(true);
            framings->addAction(action);
            FramingActions[i] = action;
        }
    }
    picture->addSeparator();
    const struct {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        PictureTurn turn;
    } turns[] = {
        {"RotateLeft", "Rotate &Left", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), PictureTurn::Left},
        {"RotateRight", "Rotate &Right", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), PictureTurn::Right},
        {"FlipPicture", "Fli&p Left to Right", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), PictureTurn::Flip},
    };
    for (const auto& item : turns) {
        QAction* action = picture->addAction(tr(item.text), this, [this, turn = item.turn] { TurnClick(turn); });
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
    }
    picture->setToolTipsVisible(true);
    picture->actions().constLast()->setToolTip(tr("Mirror the picture: its left side goes to the right"));
    picture->addSeparator();
    PalAspectAction = picture->addAction(tr("PAL Pixel Aspect"));
    PalAspectAction->setObjectName(QStringLiteral("PalPixelAspect"));
    PalAspectAction->setCheckable(true);
    connect(PalAspectAction, &QAction::toggled, this, &TForm1::PalPixelAspectToggled);
}

}  // namespace morvalen
