// Shows what the core reports while one picture of a batch converts: a
// progress line that rewrites itself on a terminal.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "core/conversion_observer.h"

namespace morvalen {

// What leads the progress line of input `index` (from 0) of `count`: "[2/5] cat.jpg".
std::string ProgressLabel(std::size_t index, std::size_t count, const std::string& input);

class BatchObserver final : public ConversionObserver {
public:
    // The progress line goes to terminal, and only when showProgress is set.
    BatchObserver(std::ostream& terminal, bool showProgress) : terminal_(terminal), showProgress_(showProgress) {}

    // Starts the next picture; label leads its progress line, e.g. "[2/5] cat.jpg".
    void Begin(std::string label);
    // Erases the progress line so that other output starts on a clean line.
    void Clear();
    bool ShowsProgress() const { return showProgress_; }

    void Progress(int row) override;
    void Status(std::string_view text) override;
    void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) override;

private:
    void Redraw(int row);

    std::ostream& terminal_;
    bool showProgress_;
    bool lineShown_ = false;
    std::string label_;
    std::string status_;
};

}  // namespace morvalen
