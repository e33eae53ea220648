#include "ui/cell_search_runner.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace morvalen {

CellSearchRunner::CellSearchRunner(Adopt adopt, QObject* parent) : QObject(parent), AdoptSearch(std::move(adopt)) {
    connect(&Watcher, &QFutureWatcher<Searched>::finished, this, &CellSearchRunner::Finished);
}

void CellSearchRunner::Start(PendingSearch search) {
    if (Running) {
        Waiting = std::move(search);
        return;
    }
    Launch(std::move(search));
}

void CellSearchRunner::Launch(PendingSearch search) {
    Running = std::move(search);
    Watcher.setFuture(QtConcurrent::run([job = Running->job]() -> Searched {
        return std::make_shared<const CellColorChoice>(SearchCellColors(*job));
    }));
}

void CellSearchRunner::HandOverRunning() {
    const PendingSearch search = *std::exchange(Running, std::nullopt);
    AdoptSearch(search, *Watcher.result());
}

void CellSearchRunner::Finished() {
    if (!Running) return;  // already handed over by Finish
    HandOverRunning();
    if (Waiting) Launch(*std::exchange(Waiting, std::nullopt));
}

void CellSearchRunner::Finish() {
    if (Running) {
        Watcher.waitForFinished();
        HandOverRunning();
    }
    if (Waiting) {
        const PendingSearch search = *std::exchange(Waiting, std::nullopt);
        AdoptSearch(search, SearchCellColors(*search.job));
    }
}

}  // namespace morvalen
