// The View menu: Convert As You Change, Show Before Conversion, the palette,
// the display zooms (one that does not fit the screen says why), and the
// emulator's and the network's items, which their own menus fill.
#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "document/picture_document.h"
#include "ui/emulator_menu.h"
#include "ui/network_menu.h"
#include "ui/progress_display.h"

namespace morvalen {

// View: live conversion, the display zoom, the emulator and the C64 on the network.
void TForm1::CreateViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    // A zoom that does not fit the screen says why in its tooltip.
    view->setToolTipsVisible(true);
    ConvertAsYouChange = view->addAction(tr("Convert As You Change"));
    ConvertAsYouChange->setObjectName(QStringLiteral("ConvertAsYouChange"));
    ConvertAsYouChange->setCheckable(true);
    connect(ConvertAsYouChange, &QAction::toggled, this, &TForm1::ConvertAsYouChangeToggled);
    BeforeAfter = view->addAction(tr("Show &Before Conversion"));
    BeforeAfter->setObjectName(QStringLiteral("BeforeAfter"));
    BeforeAfter->setCheckable(true);
    BeforeAfter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    BeforeAfter->setToolTip(tr("Show the adjusted picture in place of the result (or hold Space over the result)"));
    connect(BeforeAfter, &QAction::toggled, this, &TForm1::UpdateResultMark);
    CreatePaletteMenu(view);
    view->addSeparator();

    constexpr std::array<QKeyCombination, MaxZoom> zoomKeys = {Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2,
                                                               Qt::CTRL | Qt::Key_3, Qt::CTRL | Qt::Key_4};
    auto* zooms = new QActionGroup(this);
    for (int i = 0; i < MaxZoom; ++i) {
        const int zoom = i + 1;
        QAction* action = view->addAction(tr("Zoom %1×").arg(zoom), this, [this, zoom] { ZoomClick(zoom); });
        action->setObjectName(QStringLiteral("Zoom%1x").arg(zoom));
        action->setShortcut(zoomKeys[static_cast<std::size_t>(i)]);
        action->setCheckable(true);
        action->setChecked(zoom == Scale.zoom);
        // A disabled zoom still shows its tooltip, which says why.
        action->setToolTip(action->text());
        zooms->addAction(action);
        ZoomActions[static_cast<std::size_t>(i)] = action;
    }
    view->addSeparator();
    const auto settledConversion = [this]() -> const PictureDocument* {
        SettleResult();
        return Document_->Converted() ? Document_.get() : nullptr;
    };
    const auto pictureName = [this] {
        return SaveName.isEmpty() ? QStringLiteral("picture") : QFileInfo(SaveName).completeBaseName();
    };
    Emulator = new EmulatorMenu(*view, *Dialogs, *Prefs, {settledConversion, pictureName}, this);
    view->addSeparator();
    const auto status = [this](const QString& text) { Display->Status(text); };
    Network = new NetworkMenu(*view, *Dialogs, *Prefs, {settledConversion, status}, this);
}

}  // namespace morvalen
