#include "network/device_answer.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "core/shown_text.h"

namespace morvalen {

namespace {

constexpr long Forbidden = 403;
constexpr long NotFound = 404;
constexpr long FirstSuccess = 200;
constexpr long PastSuccess = 300;

// The device's own words are shown, but a misbehaving one cannot fill the
// error box: a few of them, each cut short, with control characters escaped.
constexpr std::size_t MaxErrorsShown = 4;
constexpr std::size_t MaxErrorLength = 160;
constexpr std::size_t BytesPerKilobyte = 1024;

std::string NotAnUltimate(const std::string& host, const std::string& what) {
    return host + " answered " + what + ": it does not look like an Ultimate 64 or 1541 Ultimate";
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string joined;
    for (std::size_t i = 0; i < errors.size() && i < MaxErrorsShown; ++i)
        joined.append(i == 0 ? "" : "; ").append(ShownText(errors[i], MaxErrorLength));
    if (errors.size() > MaxErrorsShown) joined += " (and " + std::to_string(errors.size() - MaxErrorsShown) + " more)";
    return joined;
}

// The strings of the answer's `errors` list, or nothing when the answer is no
// JSON object holding such a list.
std::optional<std::vector<std::string>> ErrorsList(const std::string& body, bool& isJson) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    isJson = !json.is_discarded();
    if (!json.is_object()) return std::nullopt;
    const auto errors = json.find("errors");
    if (errors == json.end() || !errors->is_array()) return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& error : *errors) {
        if (!error.is_string()) return std::nullopt;
        strings.push_back(error.get<std::string>());
    }
    return strings;
}

}  // namespace

std::optional<std::string> AnswerProblem(const DeviceAnswer& answer, const std::string& host, bool passwordGiven) {
    if (answer.cutShort) return NotAnUltimate(host, "with more than " + std::to_string(MaxAnswerBytes / BytesPerKilobyte) + " KB");
    if (answer.status == Forbidden)
        return passwordGiven ? host + " did not accept the network password given (403 Forbidden)"
                             : host + " asks for a network password (403 Forbidden), and none was given";
    if (answer.status == NotFound)
        return host + " has no REST interface to run programs (404 Not Found): it needs Ultimate firmware 3.11 or later";
    bool isJson = false;
    const auto errors = ErrorsList(answer.body, isJson);
    if (errors && !errors->empty()) return host + " could not run the picture: " + JoinErrors(*errors);
    if (answer.status < FirstSuccess || answer.status >= PastSuccess)
        return host + " answered with HTTP status " + std::to_string(answer.status) + " instead of running the picture";
    if (!isJson) return NotAnUltimate(host, "with something other than JSON");
    if (!errors) return NotAnUltimate(host, "without the list of errors an Ultimate sends");
    return std::nullopt;
}

}  // namespace morvalen
