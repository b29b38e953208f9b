// An anonymous, read-only FTP server on 127.0.0.1 for download tests: the
// distribution's pyftpdlib (package python3-pyftpdlib) run by the system's
// Python in a process of its own, sharing a temporary folder the test fills.
// It is stopped, and the folder removed, with the object.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class LoopbackFtpServer {
public:
    LoopbackFtpServer() {
        char dir[] = "/tmp/kwftpXXXXXX";
        if (::mkdtemp(dir)) folder_ = dir;
        port_ = FreePort();
        const std::string port = std::to_string(port_);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Quiet: its log of every command would fill the test's output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", port.c_str(), "-d",
                    folder_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready when it takes a connection (a few seconds at most).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;   // it could not start (pyftpdlib missing?)
                break;
            }
            ready_ = Connects();
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~LoopbackFtpServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    bool Ready() const { return ready_; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(port_) + path; }
    std::string Url(const std::string& user, const std::string& path) const {
        return "ftp://" + user + "@127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }
    bool Connects() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};
