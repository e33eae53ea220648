/*
 * Serves scripted HTTP answers to tests over real loopback sockets, and holds ports where a
 * connection is refused or left hanging. The constructor binds, listens and starts a thread; that
 * thread accepts one connection at a time, reads a whole request, records it, waits out the delay
 * and replies before closing. The request list and the stop flag are shared with the test's thread
 * under one mutex, and a condition variable lets shutdown interrupt the delay.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace morvalen::testing {

namespace {

// Bounds how long an idle server takes to notice that it should stop.
constexpr int PollMilliseconds = 50;
constexpr int ReadMilliseconds = 5000;  // a client that sends nothing for this long is dropped
constexpr std::size_t MaxRequestBytes = 1 << 20;

// A TCP socket bound to 127.0.0.1 on a port the system chooses; its port.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing leaves the port at 0, which asks the system for a free one; getsockname then reads
    // back which it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a socket on 127.0.0.1");
    port = ntohs(address.sin_port);
    return fd;
}

std::string Lower(std::string text) {
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Reads more of the request into text; false at its end, on an error or when
// the client stays silent.
bool ReadMore(int connection, std::string& text) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, ReadMilliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
    // The limit covers head and body together and is checked after appending, so exactly 1,048,576
    // bytes still pass.
    return text.size() <= MaxRequestBytes;
}

RecordedRequest ParseHead(const std::string& head) {
    RecordedRequest request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const auto space = first.find(' ');
    request.method = first.substr(0, space);
    // For "PUT /v1/x HTTP/1.1" the spaces are at 3 and 9, so the path is the 9 - 3 - 1 = 5
    // characters from 4.
    request.path = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
    for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
        lineEnd = head.find("\r\n", start);
        // The head comes without its closing blank line, so the last header has no line break of
        // its own.
        if (lineEnd == std::string::npos) lineEnd = head.size();
        const std::string line = head.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        // Splitting at the first colon keeps later ones in the value, as in a host with a port. A
        // repeated header keeps its last value.
        if (colon != std::string::npos) request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    return request;
}

std::string StatusLine(int status) {
    switch (status) {
        case 200: return "200 OK";
        case 403: return "403 Forbidden";
        case 404: return "404 Not Found";
        default: return std::to_string(status) + " Status";
    }
}

}  // namespace

HttpTestServer::HttpTestServer(ScriptedAnswer answer) : answer_(std::move(answer)) {
    listener_ = BindLoopback(port_);
    ::listen(listener_, SOMAXCONN);
    // Started last, since the thread uses the listener at once.
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The listener may be closed only after the join, because the thread still polls it until
    // then.
    thread_.join();
    ::close(listener_);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::Serve() {
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listener_, POLLIN, 0};
        // A timeout leads back to the stop check; a blocking accept would never get there.
        if (::poll(&waiting, 1, PollMilliseconds) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void HttpTestServer::Answer(int connection) {
    std::string text;
    std::size_t headEnd;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(connection, text)) return;
    RecordedRequest request = ParseHead(text.substr(0, headEnd));
    const std::size_t length =
        request.Has("content-length") ? std::stoul(request.headers.at("content-length")) : std::size_t{0};
    // Reading the head may already have brought in part of the body. With the head ending at 60
    // and a length of 10, 60 + 4 + 10 = 74 bytes are needed.
    while (text.size() < headEnd + 4 + length)
        if (!ReadMore(connection, text)) return;
    request.body = text.substr(headEnd + 4, length);
    {
        std::unique_lock lock(mutex_);
        // Recorded before the delay, so a test can see a request whose answer is still pending.
        requests_.push_back(std::move(request));
        // The wait releases the mutex, so Requests() isn't blocked meanwhile; when stopping, the
        // connection closes without a reply.
        if (stopped_.wait_for(lock, answer_.delay, [this] { return stopping_; })) return;
    }
    const std::string reply = "HTTP/1.1 " + StatusLine(answer_.status) +
                              "\r\nContent-Type: application/json\r\nConnection: close\r\n" +
                              (answer_.headerLine.empty() ? "" : answer_.headerLine + "\r\n") + "Content-Length: " +
                              std::to_string(answer_.body.size()) + "\r\n\r\n" + answer_.body;
    // The client may have given up already; that is no signal to this process.
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

UnservedPort::UnservedPort(Kind kind) {
    socket_ = BindLoopback(port_);
    // Bound but not listening, the port makes the system refuse connections.
    if (kind == Kind::Refusing) return;
    ::listen(socket_, 0);
    // A queue of length 0 still holds one; a few more make sure it is full.
    constexpr int Fillers = 3;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    for (int i = 0; i < Fillers; ++i) {
        // Non-blocking, so connect returns at once even when the full queue leaves the handshake
        // unfinished.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting_.push_back(filler);
    }
}

UnservedPort::~UnservedPort() {
    for (const int filler : waiting_) ::close(filler);
    ::close(socket_);
}

}  // namespace morvalen::testing
