// Shows what the core reports while one picture of a batch converts: a
// progress line that rewrites itself on a terminal, and the role names that
// the summary line prints afterwards.
#pragma once

#include <ostream>
#include <string>

#include "core/conversion_observer.h"

namespace morvalen {

class BatchObserver final : public ConversionObserver {
public:
    // The progress line goes to terminal, and only when showProgress is set.
    BatchObserver(std::ostream& terminal, bool showProgress) : terminal_(terminal), showProgress_(showProgress) {}

    // Starts the next picture; label leads its progress line, e.g. "[2/5] cat.jpg".
    void Begin(std::string label);
    // Erases the progress line so that other output starts on a clean line.
    void Clear();

    const std::string& Ink() const { return ink_; }
    const std::string& Paper() const { return paper_; }
    const std::string& Sprite() const { return sprite_; }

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
    std::string ink_;
    std::string paper_;
    std::string sprite_;
};

}  // namespace morvalen
