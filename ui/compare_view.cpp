#include "ui/compare_view.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "ui/preview_view.h"
#include "ui/score_text.h"

namespace morvalen {
namespace {

// The scroll area's frame and bars beside the pictures, and the dialog's margins.
constexpr int ScrollRoom = 48;
constexpr QSize TileMargins(16, 48);

}  // namespace

CompareView::CompareView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CompareView"));
    setWindowTitle(tr("Compare"));
    auto* inside = new QWidget;
    Grid = new QGridLayout(inside);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(inside);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
}

void CompareView::Compare(const WindowCapture& window, std::vector<CompareCase> cases, int columns) {
    ++Run;
    Done = 0;
    for (QToolButton* tile : Tiles) delete tile;
    Tiles.clear();
    Found.assign(cases.size(), ConversionSettings{});
    Names.clear();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto* tile = new QToolButton(Grid->parentWidget());
        tile->setObjectName(QStringLiteral("CompareTile%1").arg(i));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setIconSize(PreviewDisplaySize({}));
        // As large as its picture and two lines of text before either comes.
        tile->setMinimumSize(PreviewDisplaySize({}) + TileMargins);
        tile->setText(tr("%1\nconverting…").arg(cases[i].name));
        tile->setEnabled(false);
        tile->setToolTip(tr("Take this setting"));
        Grid->addWidget(tile, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        Tiles.push_back(tile);
        Names.push_back(cases[i].name);
        const int index = static_cast<int>(i);
        connect(tile, &QToolButton::clicked, this, [this, index] { emit Chosen(Found[static_cast<std::size_t>(index)]); });

        auto* watcher = new QFutureWatcher<Outcome>(tile);
        const int run = Run;
        connect(watcher, &QFutureWatcher<Outcome>::finished, this,
                [this, watcher, index, run] { Show(index, run, watcher->result()); });
        watcher->setFuture(QtConcurrent::run([window, test = cases[i]] {
            ConversionSettings settings = test.settings;
            if (test.suggestColors) settings.colors = PictureDocument::SuggestApart(window, settings);
            return Outcome{PictureDocument::ConvertApart(window, settings), settings};
        }));
    }
    // As large as the pictures need, within the screen.
    constexpr double MostOfTheScreen = 0.9;
    const QSize room = screen() != nullptr ? screen()->availableGeometry().size() * MostOfTheScreen : QSize();
    const QSize wanted = Grid->parentWidget()->sizeHint() + QSize(ScrollRoom, ScrollRoom);
    resize(room.isValid() ? wanted.boundedTo(room) : wanted);
}

void CompareView::Show(int index, int run, const Outcome& outcome) {
    if (run != Run) return;
    const auto i = static_cast<std::size_t>(index);
    Found[i] = outcome.settings;
    QToolButton* tile = Tiles[i];
    tile->setIcon(QPixmap::fromImage(PreviewImage(outcome.conversion.result)));
    tile->setText(QStringLiteral("%1\n%2").arg(Names[i], ScoreText(outcome.conversion.score)));
    tile->setEnabled(true);
    ++Done;
}

}  // namespace morvalen
