// Runs the searches that quick per-cell conversions leave (Convert As You
// Change while something is being dragged) on the thread pool, so that the
// window stays fluid: one at a time, the latest waiting while one runs and
// any older waiting one dropped. Each finished search is handed to the
// window, which puts it in place through the document while it still
// belongs to the last conversion. Finish waits for both, for commands that
// use the result (saves, Copy, the emulator and the network).
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "document/picture_document.h"

namespace morvalen {

class CellSearchRunner final : public QObject {
public:
    using Searched = std::shared_ptr<const CellColorChoice>;
    using Adopt = std::function<void(const PendingSearch&, const CellColorChoice&)>;

    explicit CellSearchRunner(Adopt adopt, QObject* parent = nullptr);

    void Start(PendingSearch search);
    // Waits for the search under way and the one waiting, and hands both over.
    void Finish();
    bool Busy() const { return Running.has_value() || Waiting.has_value(); }

private:
    void Launch(PendingSearch search);
    // Hands over the search that ran, once, and starts the one waiting.
    void Finished();
    // Hands over the search under way, whose result is ready.
    void HandOverRunning();

    Adopt AdoptSearch;
    QFutureWatcher<Searched> Watcher;
    std::optional<PendingSearch> Running;
    std::optional<PendingSearch> Waiting;
};

}  // namespace morvalen
