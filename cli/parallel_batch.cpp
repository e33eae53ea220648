#include "cli/parallel_batch.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "cli/batch.h"
#include "cli/picture_messages.h"

namespace morvalen {

namespace {

// A progress or status report, kept to be replayed in the input's turn.
struct Report {
    bool isStatus = false;
    int row = 0;
    std::string status;
};

// One input, as its worker leaves it for the printing thread. Reports and
// the done flag are guarded by the batch's mutex; the messages and the outcome
// are read only once done is seen under it.
struct PictureSlot {
    std::vector<Report> reports;
    PictureMessages messages;
    bool converted = false;
    std::exception_ptr failure;
    bool done = false;
};

struct SharedBatch {
    explicit SharedBatch(std::size_t count) : slots(count) {}

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PictureSlot> slots;
    std::atomic<std::size_t> next{0};
};

// Hands a worker's reports to the printing thread; without a progress line
// there is nothing to replay, so nothing is kept.
class RelayObserver final : public ConversionObserver {
public:
    RelayObserver(SharedBatch& batch, PictureSlot& slot, bool keepReports)
        : batch_(batch), slot_(slot), keepReports_(keepReports) {}

    void Progress(int row) override { Keep({false, row, {}}); }
    void Status(std::string_view text) override { Keep({true, 0, std::string(text)}); }
    void Roles(std::string_view, std::string_view, std::string_view) override {}

private:
    void Keep(Report report) {
        if (!keepReports_) return;
        {
            const std::lock_guard lock(batch_.mutex);
            slot_.reports.push_back(std::move(report));
        }
        batch_.changed.notify_all();
    }

    SharedBatch& batch_;
    PictureSlot& slot_;
    bool keepReports_;
};

void Work(std::stop_token stop, SharedBatch& batch, const std::vector<std::string>& inputs,
          const InputConversion& convert, bool keepReports) {
    while (!stop.stop_requested()) {
        const std::size_t index = batch.next++;
        if (index >= inputs.size()) return;
        PictureSlot& slot = batch.slots[index];
        RelayObserver observer(batch, slot, keepReports);
        bool converted = false;
        std::exception_ptr failure;
        try {
            converted = convert(index, inputs[index], observer, slot.messages.Out(), slot.messages.Err());
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(batch.mutex);
            slot.converted = converted;
            slot.failure = failure;
            slot.done = true;
        }
        batch.changed.notify_all();
    }
}

// Replays the slot's reports to observer as they come, until its worker is done.
void FollowUntilDone(SharedBatch& batch, const PictureSlot& slot, ConversionObserver& observer) {
    std::size_t replayed = 0;
    for (bool done = false; !done;) {
        std::vector<Report> fresh;
        {
            std::unique_lock lock(batch.mutex);
            batch.changed.wait(lock, [&] { return slot.done || slot.reports.size() > replayed; });
            fresh.assign(slot.reports.begin() + static_cast<std::ptrdiff_t>(replayed), slot.reports.end());
            done = slot.done;
        }
        replayed += fresh.size();
        for (const Report& report : fresh) {
            if (report.isStatus)
                observer.Status(report.status);
            else
                observer.Progress(report.row);
        }
    }
}

}  // namespace

int ConvertInParallel(const std::vector<std::string>& inputs, int jobs, const InputConversion& convert,
                      BatchObserver& observer, std::ostream& out, std::ostream& err) {
    SharedBatch batch(inputs.size());
    // Declared after the batch: on any way out, the workers are stopped and
    // joined before the batch they work on goes away.
    std::vector<std::jthread> workers;
    for (int i = 0; i < jobs; ++i)
        workers.emplace_back(Work, std::ref(batch), std::cref(inputs), std::cref(convert), observer.ShowsProgress());

    int status = ExitSuccess;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        const PictureSlot& slot = batch.slots[index];
        observer.Begin(ProgressLabel(index, inputs.size(), inputs[index]));
        FollowUntilDone(batch, slot, observer);
        observer.Clear();
        if (slot.failure) std::rethrow_exception(slot.failure);
        slot.messages.WriteTo(out, err);
        if (!slot.converted) status = ExitSomeFailed;
    }
    return status;
}

}  // namespace morvalen
