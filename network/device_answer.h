// What the device's answer to "run this program" means. Every answer of the
// REST interface (Ultimate firmware 3.11 and later) is a JSON object with an
// `errors` list of strings, empty when the command worked. Since firmware
// 3.12 a device with a network password answers 403 to a request without the
// right one; older firmware has no such route and answers 404.
#pragma once

#include <optional>
#include <string>

namespace morvalen {

struct DeviceAnswer {
    long status = 0;   // the HTTP status
    std::string body;  // as received, at most MaxAnswerBytes
    bool cutShort = false;  // the answer went on past MaxAnswerBytes
};

// The most of an answer that is read: a device answers in a few dozen bytes.
inline constexpr std::size_t MaxAnswerBytes = 64 * 1024;

// Why the program did not run, as one sentence naming the device as `host`;
// nothing when it runs.
std::optional<std::string> AnswerProblem(const DeviceAnswer& answer, const std::string& host, bool passwordGiven);

}  // namespace morvalen
