#include "network/send_program.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/user_error.h"
#include "network/device_answer.h"

namespace morvalen {

namespace {

constexpr const char* RunProgramPath = "/v1/runners:run_prg";
constexpr const char* PasswordHeader = "X-Password: ";
constexpr const char* UserAgent = "morvalen-hires/" MORVALEN_VERSION;

// curl's global set-up, once for the process and before any transfer.
class CurlLibrary {
public:
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
};

void UseCurl() { static const CurlLibrary library; }

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

struct Received {
    std::string body;
    bool tooLong = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& received = *static_cast<Received*>(context);
    const std::size_t bytes = size * count;
    if (received.body.size() + bytes > MaxAnswerBytes) {
        received.tooLong = true;
        return 0;  // ends the transfer
    }
    received.body.append(data, bytes);
    return bytes;
}

HeaderList Headers(const std::string& password) {
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    list = curl_slist_append(list, "Accept: application/json");
    // Without this curl asks "Expect: 100-continue" for a body this large and
    // waits a second for an answer that the device's small server never sends.
    list = curl_slist_append(list, "Expect:");
    if (!password.empty()) list = curl_slist_append(list, (PasswordHeader + password).c_str());
    return HeaderList(list);
}

long Milliseconds(std::chrono::seconds time) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
}

// One sentence for a transfer that got no answer from the device.
std::string TransferProblem(CURL* easy, CURLcode code, const std::string& host, const char* detail) {
    const std::string cannot = "Could not send to " + host + ": ";
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST: return cannot + "no machine of that name was found on the network";
        case CURLE_COULDNT_CONNECT: {
            long error = 0;
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &error);
            if (error == ECONNREFUSED) return cannot + "nothing there accepts connections on that port (is the machine's "
                                                      "network interface switched on?)";
            break;
        }
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
            if (connected == 0)
                return cannot + "it did not answer within " + std::to_string(ConnectTimeout.count()) +
                       " seconds (is the machine switched on and on this network?)";
            return cannot + "it gave no answer within " + std::to_string(TotalTimeout.count()) + " seconds";
        }
        case CURLE_GOT_NOTHING: return cannot + "it closed the connection without an answer";
        default: break;
    }
    return cannot + (detail[0] != '\0' ? detail : curl_easy_strerror(code));
}

}  // namespace

bool IsSendablePassword(const std::string& password) {
    return std::ranges::none_of(password, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; });
}

void SendProgram(const DeviceAddress& device, std::span<const std::uint8_t> program, const std::string& password) {
    if (!IsSendablePassword(password))
        throw UserError("The network password may not hold line breaks or other control characters");
    UseCurl();
    const Easy easy(curl_easy_init());
    if (!easy) throw UserError("Could not send to " + device.Text() + ": the network library could not start");
    CURL* e = easy.get();
    const std::string url = "http://" + device.Authority() + RunProgramPath;
    const HeaderList headers = Headers(password);
    Received received;
    char detail[CURL_ERROR_SIZE] = "";

    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    // The device is on the home network: a proxy set for the internet would
    // see the password, and could not reach it anyway.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, program.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(program.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(ConnectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(TotalTimeout));
    // Timeouts without SIGALRM, which would reach other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);

    const CURLcode code = curl_easy_perform(e);
    const std::string host = device.Text();
    // An answer cut short ends the transfer as a failed write; what is wrong is the answer.
    if (code != CURLE_OK && !received.tooLong) throw UserError(TransferProblem(e, code, host, detail));
    DeviceAnswer answer{0, std::move(received.body), received.tooLong};
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &answer.status);
    if (auto problem = AnswerProblem(answer, host, !password.empty())) throw UserError(*problem);
}

}  // namespace morvalen
