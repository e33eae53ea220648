#include "network/send_program.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/interruption.h"
#include "core/shown_text.h"
#include "core/user_error.h"
#include "network/device_answer.h"
#include "network/name_lookup.h"
#include "network/sender_module.h"

namespace morvalen {

namespace {

constexpr const char* RunProgramPath = "/v1/runners:run_prg";

int EndRequested() { return InterruptSignal() != 0 ? 1 : 0; }

bool IsNumericAddress(const std::string& host) {
    std::array<unsigned char, 16> address{};
    return ::inet_pton(AF_INET, host.c_str(), address.data()) == 1 || ::inet_pton(AF_INET6, host.c_str(), address.data()) == 1;
}

// Where the sender module lies beside the program: installed, in the library
// folder next to the program's own; in the build tree, where it was built.
std::vector<std::filesystem::path> SenderPlaces() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::vector<std::filesystem::path> places = {program.parent_path() / MORVALEN_SENDER_BESIDE_PROGRAM};
    const std::filesystem::path built = std::filesystem::weakly_canonical(MORVALEN_BUILD_DIR, error);
    if (!error && program.string().starts_with(built.string() + "/")) places.emplace_back(MORVALEN_SENDER_BUILT);
    return places;
}

// The module's entry, opened once for the process; the reason when it cannot be.
struct Sender {
    MorvalenSendFunction send = nullptr;
    std::string problem;
};

const Sender& OpenSender() {
    static const Sender sender = [] {
        Sender opened;
        for (const auto& place : SenderPlaces()) {
            void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                if (opened.problem.empty()) opened.problem = ::dlerror();
                continue;
            }
            opened.send = reinterpret_cast<MorvalenSendFunction>(::dlsym(module, SenderEntryName));
            if (opened.send != nullptr) return opened;
            opened.problem = ::dlerror();
        }
        if (opened.problem.empty()) opened.problem = "it is not installed";
        return opened;
    }();
    return sender;
}

std::chrono::milliseconds Left(std::chrono::seconds budget, std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(budget - (std::chrono::steady_clock::now() - start));
}

// curl's entry that takes the addresses looked up for the name, so that curl
// does not look it up again with the system's resolver and its own waits.
std::string ResolveEntry(const DeviceAddress& device, const std::vector<std::string>& addresses) {
    std::string entry = device.host + ":" + std::to_string(device.port.value_or(DefaultDevicePort)) + ":";
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const bool ipv6 = addresses[i].find(':') != std::string::npos;
        entry.append(i == 0 ? "" : ",").append(ipv6 ? "[" + addresses[i] + "]" : addresses[i]);
    }
    return entry;
}

}  // namespace

bool IsSendablePassword(const std::string& password) {
    return std::ranges::none_of(password, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; });
}

void SendProgram(const DeviceAddress& device, std::span<const std::uint8_t> program, const std::string& password) {
    if (!IsSendablePassword(password))
        throw UserError("The network password may not hold line breaks or other control characters");
    const auto start = std::chrono::steady_clock::now();
    const std::string host = ShownText(device.Text());
    const std::string cannot = "Could not send to " + host + ": ";

    // The name is looked up within the connect time, as a connection is made.
    std::string resolve;
    if (!IsNumericAddress(device.host)) {
        const NameLookup found = LookUpName(device.host, ConnectTimeout, [] { return EndRequested() != 0; });
        switch (found.outcome) {
            case NameLookup::Outcome::Found: resolve = ResolveEntry(device, found.addresses); break;
            case NameLookup::Outcome::NotFound: throw UserError(cannot + "no machine of that name was found on the network");
            case NameLookup::Outcome::TimedOut:
                throw UserError(cannot + "its name could not be looked up within " + std::to_string(ConnectTimeout.count()) +
                                " seconds (does the network's name server answer?)");
            case NameLookup::Outcome::Cancelled: throw UserError(cannot + "the transfer was interrupted");
        }
    }

    const Sender& sender = OpenSender();
    if (sender.send == nullptr) throw UserError(cannot + "the program's network module could not be loaded: " + sender.problem);
    const std::string url = "http://" + device.Authority() + RunProgramPath;
    std::vector<char> answer(MaxAnswerBytes);
    MorvalenTransfer transfer{};
    transfer.url = url.c_str();
    transfer.resolve = resolve.empty() ? nullptr : resolve.c_str();
    transfer.password = password.c_str();
    transfer.body = program.data();
    transfer.bodySize = program.size();
    transfer.host = host.c_str();
    transfer.connectMilliseconds = Left(ConnectTimeout, start).count();
    transfer.totalMilliseconds = Left(TotalTimeout, start).count();
    transfer.cancelled = EndRequested;
    transfer.answer = answer.data();
    transfer.answerCapacity = answer.size();
    sender.send(&transfer);
    // The sentence may carry libcurl's own words about what came back.
    if (transfer.problem[0] != '\0') throw UserError(ShownText(transfer.problem));

    const DeviceAnswer received{transfer.status, std::string(answer.data(), transfer.answerSize), transfer.answerCutShort != 0};
    if (auto problem = AnswerProblem(received, host, !password.empty())) throw UserError(*problem);
}

}  // namespace morvalen
