// A conversion observer that records every call, for checking the protocol.
#pragma once

#include <string>
#include <vector>

#include "core/conversion_observer.h"
#include "core/picture_geometry.h"

namespace morvalen::testing {

// One recorded call: "P<row>", "S<text>" or "R<ink>|<paper>|<sprite>".
inline std::string ProgressEvent(int row) {
    std::string e = "P";
    e += std::to_string(row);
    return e;
}
inline std::string StatusEvent(std::string_view text) {
    std::string e = "S";
    e += text;
    return e;
}
inline std::string RolesEvent(std::string_view ink, std::string_view paper, std::string_view sprite) {
    std::string e = "R";
    e += ink;
    e += '|';
    e += paper;
    e += '|';
    e += sprite;
    return e;
}

// What a stage that walks every row reports: 0..199, then 0.
inline std::vector<std::string> RowProgressEvents() {
    std::vector<std::string> events;
    for (int y = 0; y < PictureHeight; ++y) events.push_back(ProgressEvent(y));
    events.push_back(ProgressEvent(0));
    return events;
}

struct RecordingObserver final : ConversionObserver {
    std::vector<std::string> events;

    void Progress(int row) override { events.push_back(ProgressEvent(row)); }
    void Status(std::string_view text) override { events.push_back(StatusEvent(text)); }
    void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) override {
        events.push_back(RolesEvent(ink, paper, sprite));
    }
};

// Swallows everything; for tests that look only at the results.
struct NullObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace morvalen::testing
