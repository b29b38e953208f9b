// A tiny HTTP/1.0 server on 127.0.0.1 for download tests: it answers each
// request from a table of canned responses keyed by path, on its own thread,
// and records the request heads it saw. A path without an entry gets 404.
// A response may go on without end (a hostile server): a piece sent over and
// over until the client closes, or for a bounded time at most.
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Response {
        std::string head;   // status line and headers, without the blank line
        std::string body;
        bool stall = false; // accept and never answer (time-out tests)
        // After the body, this many bytes more of `fill`, made as they are
        // sent: a large body the server does not hold, so that it is no part
        // of the memory a download is measured by in this process.
        long long fillBytes = 0;
        char fill = 0;
    };

    LoopbackHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        for (int c : stalled_) ::close(c);
        ::close(fd_);
    }

    void Set(const std::string& path, Response r) {
        std::lock_guard lock(mutex_);
        responses_[path] = std::make_shared<const Response>(std::move(r));
    }
    // An answer without end: the head (and a body), then the piece again and
    // again until the client closes.
    void SetEndless(const std::string& path, const std::string& head, const std::string& piece,
                    const std::string& body = "") {
        std::lock_guard lock(mutex_);
        responses_[path] = std::make_shared<const Response>(Response{head, body});
        endless_[path] = piece;
    }
    static Response Ok(const std::string& body) {
        return {"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                    std::to_string(body.size()),
                body};
    }
    // A body of `bytes` bytes of `c`, with its length announced.
    static Response OkFilled(long long bytes, char c) {
        Response r{"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(bytes),
                   ""};
        r.fillBytes = bytes;
        r.fill = c;
        return r;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 2000) <= 0) break;
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
            const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
            // Shared, not copied: a large body is held once, so the memory a
            // download costs can be measured in this process.
            auto r = std::make_shared<const Response>(Response{"HTTP/1.0 404 Not Found\r\nContent-Length: 0", ""});
            std::string repeat;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                if (auto it = responses_.find(path); it != responses_.end()) r = it->second;
                if (auto it = endless_.find(path); it != endless_.end()) repeat = it->second;
            }
            if (r->stall) {
                stalled_.push_back(c);
                continue;
            }
            // Bounded, yet long enough for a sanitizer's build to read a body
            // the size of the download limit.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            auto sendAll = [&](const std::string& out) {
                for (size_t sent = 0; sent < out.size();) {
                    pollfd q{c, POLLOUT, 0};
                    if (stop_ || std::chrono::steady_clock::now() > deadline) return false;
                    if (::poll(&q, 1, 100) <= 0) continue;
                    if (q.revents & (POLLERR | POLLHUP)) return false;
                    const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
                    if (n <= 0) return false;
                    sent += static_cast<size_t>(n);
                }
                return true;
            };
            bool sending = sendAll(r->head + "\r\n\r\n") && sendAll(r->body);
            if (sending && r->fillBytes > 0) {
                const std::string piece(64 * 1024, r->fill);
                for (long long left = r->fillBytes; sending && left > 0; left -= static_cast<long long>(piece.size()))
                    sending = sendAll(left >= static_cast<long long>(piece.size()) ? piece
                                                                                  : piece.substr(0, static_cast<size_t>(left)));
            }
            if (sending && !repeat.empty())
                while (sendAll(repeat)) {
                }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Response>> responses_;
    std::map<std::string, std::string> endless_;
    std::vector<std::string> requests_;
    std::vector<int> stalled_;
};
