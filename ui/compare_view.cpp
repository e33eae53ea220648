#include "ui/compare_view.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "ui/preview_view.h"
#include "ui/score_text.h"

namespace morvalen {
namespace {

// The list is as wide as this many average characters.
constexpr int ListColumns = 34;
// Room between the cases, each of two lines.
constexpr int ListSpacing = 3;
// Room the view takes besides the large picture: list, margins, caption and buttons.
constexpr QSize AroundPicture(56, 96);

}  // namespace

CompareView::CompareView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CompareView"));
    setWindowTitle(tr("Compare"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("CompareList"));
    List->setMinimumWidth(List->fontMetrics().averageCharWidth() * ListColumns);
    List->setSpacing(ListSpacing);
    Large = new PreviewView(Waiting, this);
    Large->setObjectName(QStringLiteral("CompareLarge"));
    Caption = new QLabel(this);
    Caption->setObjectName(QStringLiteral("CompareCaption"));
    auto* buttons = new QDialogButtonBox(this);
    Use = buttons->addButton(tr("&Use This Setting"), QDialogButtonBox::AcceptRole);
    Use->setObjectName(QStringLiteral("CompareUse"));
    Use->setDefault(true);
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::accepted, this, &CompareView::UsePicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QListWidget::currentRowChanged, this, &CompareView::ShowPicked);
    connect(List, &QListWidget::itemActivated, this, &CompareView::UsePicked);

    auto* picture = new QVBoxLayout;
    picture->addWidget(Large, 0, Qt::AlignCenter);
    picture->addWidget(Caption);
    picture->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(List);
    columns->addLayout(picture, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);
}

void CompareView::Compare(const WindowCapture& window, std::vector<CompareCase> cases, int current, int zoom,
                          QRect screen) {
    ++Run;
    Done = 0;
    Current = current;
    const std::size_t count = cases.size();
    Names.clear();
    Found.assign(count, ConversionSettings{});
    Results.assign(count, PreviewSurface{});
    Scores.assign(count, 0.0);
    Ready.assign(count, false);
    const QSignalBlocker quiet(List);
    List->clear();
    for (std::size_t i = 0; i < count; ++i) {
        Names.push_back(cases[i].name);
        List->addItem(QString());
        const int index = static_cast<int>(i);
        const int run = Run;
        auto* watcher = new QFutureWatcher<Outcome>(this);
        connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, index, run] {
            Show(index, run, watcher->result());
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run([window, test = cases[i]] {
            ConversionSettings settings = test.settings;
            if (test.suggestColors) settings.colors = PictureDocument::SuggestApart(window, settings);
            return Outcome{PictureDocument::ConvertApart(window, settings), settings};
        }));
    }
    // The largest zoom up to the window's whose view fits the screen.
    const auto fits = [&screen, this](int shown) {
        const QSize view = PreviewDisplaySize({shown}) + AroundPicture + QSize(List->minimumWidth(), 0);
        return screen.isEmpty() || (view.width() <= screen.width() && view.height() <= screen.height());
    };
    int shown = std::max(zoom, 1);
    while (shown > 1 && !fits(shown)) --shown;
    Large->SetScale({shown});
    List->setCurrentRow(std::clamp(current, 0, static_cast<int>(count) - 1));
    ShowMarks();
    ShowPicked();
    adjustSize();
    List->setFocus();
}

int CompareView::Best() const {
    int best = -1;
    for (std::size_t i = 0; i < Ready.size(); ++i)
        if (Ready[i] && (best < 0 || Scores[i] < Scores[static_cast<std::size_t>(best)])) best = static_cast<int>(i);
    return best;
}

int CompareView::Picked() const { return List->currentRow(); }

void CompareView::Pick(int index) { List->setCurrentRow(index); }

void CompareView::UsePicked() {
    const int picked = Picked();
    if (picked < 0 || !Ready[static_cast<std::size_t>(picked)]) return;
    emit Chosen(Found[static_cast<std::size_t>(picked)]);
    accept();
}

void CompareView::Show(int index, int run, const Outcome& outcome) {
    if (run != Run) return;
    const auto i = static_cast<std::size_t>(index);
    Found[i] = outcome.settings;
    Results[i] = outcome.conversion.result;
    Scores[i] = outcome.conversion.score;
    Ready[i] = true;
    ++Done;
    ShowMarks();
    if (index == Picked()) ShowPicked();
}

// The best is marked once every case is in, so that the mark does not move
// about while they come.
void CompareView::ShowMarks() {
    const int best = Done == Cases() ? Best() : -1;
    for (int row = 0; row < Cases(); ++row) {
        const auto i = static_cast<std::size_t>(row);
        QStringList marks;
        if (row == Current) marks << tr("in use");
        if (row == best) marks << tr("best");
        QString text = Names[i] + QStringLiteral("\n") + (Ready[i] ? ScoreText(Scores[i]) : tr("converting…"));
        if (!marks.isEmpty()) text += QStringLiteral("  ·  ") + marks.join(QStringLiteral(", "));
        QListWidgetItem* item = List->item(row);
        item->setText(text);
        QFont font = item->font();
        font.setBold(row == best);
        item->setFont(font);
    }
}

void CompareView::ShowPicked() {
    const int picked = Picked();
    const bool ready = picked >= 0 && Ready[static_cast<std::size_t>(picked)];
    Large->ShowSurface(ready ? Results[static_cast<std::size_t>(picked)] : Waiting);
    Caption->setText(picked >= 0 ? List->item(picked)->text().replace(QLatin1Char('\n'), QStringLiteral(" — "))
                                 : QString());
    Use->setEnabled(ready);
}

}  // namespace morvalen
