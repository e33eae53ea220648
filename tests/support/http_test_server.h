// A small HTTP server on 127.0.0.1 that stands in for an Ultimate's REST
// interface: it records every request it is sent (method, path, headers,
// body) and gives each the answer it was told to, after a delay if asked.
// It serves from a thread of its own until it goes, and cuts a delay short
// then, so no test waits for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvalen::testing {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    bool Has(const std::string& header) const { return headers.contains(header); }
};

struct ScriptedAnswer {
    int status = 200;
    std::string body = R"({"errors":[]})";
    std::chrono::milliseconds delay{0};  // before answering
    std::string headerLine{};            // one more header line, without its line break
};

class HttpTestServer {
public:
    explicit HttpTestServer(ScriptedAnswer answer = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:PORT", as a user gives the device.
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<RecordedRequest> Requests() const;

private:
    void Serve();
    void Answer(int connection);

    ScriptedAnswer answer_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that serves nothing, for as long as it lives, bound so
// that nobody else takes it. One that refuses every connection is a machine
// without the service; a silent one, a machine switched off: it listens, but
// its queue is kept full and never served, so the system drops every new
// connection's first packet unanswered.
class UnservedPort {
public:
    enum class Kind { Refusing, Silent };
    explicit UnservedPort(Kind kind);
    ~UnservedPort();
    UnservedPort(const UnservedPort&) = delete;
    UnservedPort& operator=(const UnservedPort&) = delete;
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
    std::vector<int> waiting_;  // silent: the connections that fill the queue
};

}  // namespace morvalen::testing
