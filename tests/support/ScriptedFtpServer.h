// A one-file FTP server on 127.0.0.1 whose answers a test chooses, for the
// faults a real server does not make on demand: what it answers to SIZE, and
// how many bytes of the file it sends before it closes the data connection.
// It runs on a thread of its own, takes one control connection at a time,
// answers the commands a download sends (passive mode only) and records them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedFtpServer {
public:
    // body: the file; sizeAnswer: the whole answer to SIZE ("213 8211");
    // sent: the bytes of the body sent, the whole body when negative.
    ScriptedFtpServer(std::string body, std::string sizeAnswer, long long sent = -1)
        : body_(std::move(body)), sizeAnswer_(std::move(sizeAnswer)), sent_(sent) {
        fd_ = Listen(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedFtpServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> Commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    static int Listen(int& port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        return fd;
    }
    // Waits for a connection on fd, giving up when the server stops or after 10 s.
    int Accept(int fd) {
        for (int waited = 0; !stop_ && waited < 10000; waited += 50) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) return ::accept(fd, nullptr, nullptr);
        }
        return -1;
    }
    static void Send(int c, const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::send(c, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    void Serve() {
        while (!stop_) {
            const int c = Accept(fd_);
            if (c < 0) continue;
            Talk(c);
            ::close(c);
        }
    }
    void Talk(int c) {
        Send(c, "220 ready\r\n");
        std::string pending;
        int data = -1;
        char buf[4096];
        while (!stop_) {
            const size_t eol = pending.find("\r\n");
            if (eol == std::string::npos) {
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                pending.append(buf, static_cast<size_t>(n));
                continue;
            }
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 2);
            {
                std::lock_guard lock(mutex_);
                commands_.push_back(line);
            }
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "USER") Send(c, "331 password please\r\n");
            else if (verb == "PASS") Send(c, "230 logged in\r\n");
            else if (verb == "PWD") Send(c, "257 \"/\"\r\n");
            else if (verb == "CWD") Send(c, "250 done\r\n");
            else if (verb == "TYPE") Send(c, "200 type set\r\n");
            else if (verb == "SIZE") Send(c, sizeAnswer_ + "\r\n");
            else if (verb == "EPSV" || verb == "PASV") {
                if (data >= 0) ::close(data);
                int port = 0;
                data = Listen(port);
                if (verb == "EPSV")
                    Send(c, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n");
                else
                    Send(c, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                                std::to_string(port % 256) + ")\r\n");
            } else if (verb == "RETR" && data >= 0) {
                Send(c, "150 Opening BINARY mode data connection\r\n");
                const int d = Accept(data);
                if (d >= 0) {
                    const size_t n = sent_ < 0 ? body_.size() : std::min(body_.size(), static_cast<size_t>(sent_));
                    Send(d, body_.substr(0, n));
                    ::shutdown(d, SHUT_WR);
                    ::close(d);
                }
                Send(c, "226 Transfer complete\r\n");
            } else if (verb == "QUIT") {
                Send(c, "221 bye\r\n");
                break;
            } else {
                Send(c, "502 not implemented\r\n");
            }
        }
        if (data >= 0) ::close(data);
    }

    std::string body_, sizeAnswer_;
    long long sent_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> commands_;
};
