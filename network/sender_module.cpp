// The sender module: one POST through libcurl's multi interface, so that the
// caller's cancel is looked at every few milliseconds however long the device
// keeps the transfer waiting. Built as a shared object of its own
// (sender_module.h); it shares no state with the program that opens it.
#include "network/sender_module.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "network/send_program.h"

namespace {

constexpr const char* PasswordHeader = "X-Password: ";
constexpr const char* UserAgent = "morvalen-hires/" MORVALEN_VERSION;
// How long one wait for the network lasts before the cancel is looked at.
constexpr int PollMilliseconds = 20;

// curl's global set-up, once for the module and before any transfer.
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
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<MorvalenTransfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer.answerSize + bytes > transfer.answerCapacity) {
        transfer.answerCutShort = 1;
        return 0;  // ends the transfer
    }
    std::memcpy(transfer.answer + transfer.answerSize, data, bytes);
    transfer.answerSize += bytes;
    return bytes;
}

List Headers(const std::string& password) {
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    list = curl_slist_append(list, "Accept: application/json");
    // Without this curl asks "Expect: 100-continue" for a body this large and
    // waits a second for an answer that the device's small server never sends.
    list = curl_slist_append(list, "Expect:");
    if (!password.empty()) list = curl_slist_append(list, (PasswordHeader + password).c_str());
    return List(list);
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
                return cannot + "it did not answer within " + std::to_string(morvalen::ConnectTimeout.count()) +
                       " seconds (is the machine switched on and on this network?)";
            return cannot + "it gave no answer within " + std::to_string(morvalen::TotalTimeout.count()) + " seconds";
        }
        case CURLE_GOT_NOTHING: return cannot + "it closed the connection without an answer";
        // How curl refuses a header line beyond its limit.
        case CURLE_OUT_OF_MEMORY:
            return host + " answered with headers longer than any device sends: it does not look like an Ultimate 64 "
                          "or 1541 Ultimate";
        case CURLE_ABORTED_BY_CALLBACK: return cannot + "the transfer was interrupted";
        default: break;
    }
    return cannot + (detail[0] != '\0' ? detail : curl_easy_strerror(code));
}

void SetOptions(CURL* e, const MorvalenTransfer& t, curl_slist* headers, curl_slist* resolve, char* detail) {
    curl_easy_setopt(e, CURLOPT_URL, t.url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    if (resolve != nullptr) curl_easy_setopt(e, CURLOPT_RESOLVE, resolve);
    // The device is on the home network: a proxy set for the internet would
    // see the password, and could not reach it anyway.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.bodySize));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(t.connectMilliseconds, 1L));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(t.totalMilliseconds, 1L));
    // Timeouts without SIGALRM, which would reach other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
}

// Runs the transfer until it ends or the caller cancels it.
CURLcode Perform(CURLM* multi, CURL* easy, int (*cancelled)()) {
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running != 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running == 0) break;
        if (cancelled()) {
            curl_multi_remove_handle(multi, easy);
            return CURLE_ABORTED_BY_CALLBACK;
        }
        curl_multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
    }
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    curl_multi_remove_handle(multi, easy);
    return result;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void morvalen_send(MorvalenTransfer* transfer) {
    MorvalenTransfer& t = *transfer;
    const std::string host = t.host;
    const auto fail = [&t](const std::string& sentence) {
        std::snprintf(t.problem, sizeof t.problem, "%s", sentence.c_str());
    };
    UseCurl();
    const Easy easy(curl_easy_init());
    const Multi multi(curl_multi_init());
    if (!easy || !multi) return fail("Could not send to " + host + ": the network library could not start");
    const List headers = Headers(t.password);
    const List resolve(t.resolve != nullptr ? curl_slist_append(nullptr, t.resolve) : nullptr);
    char detail[CURL_ERROR_SIZE] = "";
    SetOptions(easy.get(), t, headers.get(), resolve.get(), detail);
    const CURLcode code = Perform(multi.get(), easy.get(), t.cancelled);
    // An answer cut short ends the transfer as a failed write; what is wrong is the answer.
    if (code != CURLE_OK && t.answerCutShort == 0) return fail(TransferProblem(easy.get(), code, host, detail));
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &t.status);
}
