// A conversion observer that records every call, for checking the protocol.
#pragma once

#include <string>
#include <vector>

#include "core/conversion_observer.h"

namespace morvalen::testing {

struct RecordingObserver final : ConversionObserver {
    // One entry per call: "P<row>", "S<text>" or "R<ink>|<paper>|<sprite>".
    std::vector<std::string> events;

    void Progress(int row) override { events.push_back("P" + std::to_string(row)); }
    void Status(std::string_view text) override { events.push_back("S" + std::string(text)); }
    void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) override {
        events.push_back("R" + std::string(ink) + "|" + std::string(paper) + "|" + std::string(sprite));
    }
};

// Swallows everything; for tests that look only at the results.
struct NullObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace morvalen::testing
