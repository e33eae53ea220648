#include "cli/parallel_batch.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "cli/batch.h"
#include "cli/picture_messages.h"
#include "core/interruption.h"
#include "document/silent_observer.h"

namespace morvalen {

namespace {

// How often the waiting thread wakes to let the progress line count down.
constexpr auto TickInterval = std::chrono::milliseconds(100);

// One input, as its worker leaves it for the printing thread. The done flag
// is guarded by the batch's mutex; the messages and the outcome are read only
// once done is seen under it.
struct PictureSlot {
    PictureMessages messages;
    InputOutcome outcome = InputOutcome::NotDone;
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

void Work(std::stop_token stop, SharedBatch& batch, const std::vector<std::string>& inputs,
          const InputConversion& convert) {
    // The progress line counts whole pictures, so a worker's reports go nowhere.
    SilentObserver observer;
    // After a request to end, no picture is started; those under way finish.
    while (!stop.stop_requested() && InterruptSignal() == 0) {
        const std::size_t index = batch.next++;
        if (index >= inputs.size()) return;
        PictureSlot& slot = batch.slots[index];
        InputOutcome outcome = InputOutcome::NotDone;
        std::exception_ptr failure;
        try {
            outcome = convert(index, inputs[index], observer, slot.messages.Out(), slot.messages.Err());
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(batch.mutex);
            slot.outcome = outcome;
            slot.failure = failure;
            slot.done = true;
        }
        batch.changed.notify_all();
    }
}

// Waits until the slot's worker is done, keeping the progress line going.
// Returns false when the program is to end: every worker then finishes what
// it does, and the slot is done only if its picture had been started.
bool WaitUntilDone(SharedBatch& batch, std::vector<std::jthread>& workers, const PictureSlot& slot,
                   ProgressLine& progress) {
    std::unique_lock lock(batch.mutex);
    while (!batch.changed.wait_for(lock, TickInterval, [&] { return slot.done; })) {
        lock.unlock();
        if (InterruptSignal() != 0) {
            workers.clear();  // joined
            return slot.done;
        }
        progress.Tick();
        lock.lock();
    }
    return true;
}

}  // namespace

int ConvertInParallel(const std::vector<std::string>& inputs, int jobs, const InputConversion& convert,
                      ProgressLine& progress, std::ostream& out, std::ostream& err) {
    SharedBatch batch(inputs.size());
    // Declared after the batch: on any way out, the workers are stopped and
    // joined before the batch they work on goes away.
    std::vector<std::jthread> workers;
    for (int i = 0; i < jobs; ++i) workers.emplace_back(Work, std::ref(batch), std::cref(inputs), std::cref(convert));

    int status = ExitSuccess;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        const PictureSlot& slot = batch.slots[index];
        if (!WaitUntilDone(batch, workers, slot, progress)) break;
        if (slot.failure) {
            progress.Clear();
            std::rethrow_exception(slot.failure);
        }
        if (slot.outcome == InputOutcome::NotDone) break;
        if (!slot.messages.Empty()) progress.Clear();
        slot.messages.WriteTo(out, err);
        progress.PictureDone();
        if (slot.outcome == InputOutcome::Failed) status = ExitSomeFailed;
    }
    return status;
}

}  // namespace morvalen
