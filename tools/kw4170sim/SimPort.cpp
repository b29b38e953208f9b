// SimPort: the pseudo-terminal runner of the tester simulator (POSIX).
#include "SimPort.h"

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace kwsim {

// Carries bytes between a host program and the simulated tester over a pseudo-terminal pair. Run's
// loop collects the device's due output in Pending, writes it to the master side, then waits for
// host input and passes it to the device. Open has to succeed first, since LinkAs needs its device
// path and Run merely idles without a master. Lock guards the device and line state, because the
// loop may be on Start's thread while other threads call the accessors.
struct SimPort::Impl {
    explicit Impl(SimOptions options) : Device(std::move(options)) {}
    std::mutex Lock;
    SimDevice Device;
    int Master = -1;
    int Slave = -1;          // held open so the line stays up between host sessions
    bool HungUp = false;
    bool HangupDue = false;  // the device has hung up; the line closes once the host has read what was sent
    SimTime HangupDeadline{};
    std::string Pending;     // output the line could not take yet
    std::thread Thread;
    std::atomic<bool> StopRequested{false};

    // Resetting both descriptors to -1 makes a second call harmless, as when the destructor
    // follows a hangup, and tells Run that the line is gone.
    void CloseLine() {
        if (Master >= 0) ::close(Master);
        if (Slave >= 0) ::close(Slave);
        Master = Slave = -1;
    }
};

SimPort::SimPort(SimOptions options) : F(std::make_unique<Impl>(std::move(options))) {}

SimPort::~SimPort() {
    // The thread has to be joined before the descriptors it polls are closed.
    Stop();
    F->CloseLine();
}

bool SimPort::Open(std::string* error) {
    auto fail = [&](const char* what) {
        // The errno text is taken before CloseLine, whose close calls could overwrite it.
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        F->CloseLine();
        return false;
    };
    F->Master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (F->Master < 0) return fail("posix_openpt");
    if (::grantpt(F->Master) != 0 || ::unlockpt(F->Master) != 0) return fail("grantpt");
    const char* name = ::ptsname(F->Master);
    if (!name) return fail("ptsname");
    FDevicePath = name;
    F->Slave = ::open(name, O_RDWR | O_NOCTTY);
    if (F->Slave < 0) return fail("open slave");
    termios tio{};
    if (::tcgetattr(F->Slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(F->Slave, TCSANOW, &tio);
    }
    // Run writes while holding Lock, so a full line has to make write return at once instead of
    // blocking.
    int flags = ::fcntl(F->Master, F_GETFL);
    ::fcntl(F->Master, F_SETFL, flags | O_NONBLOCK);
    return true;
}

bool SimPort::LinkAs(const std::string& linkPath, std::string* error) {
    std::error_code ec;
    // A failed removal needs no check of its own: create_symlink then fails on the existing name
    // and reports that.
    std::filesystem::remove(linkPath, ec);
    std::filesystem::create_symlink(FDevicePath, linkPath, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

namespace {
// Removes the ports folders ("kw4170-ports-<pid>-XXXXXX") that killed
// simulators left behind: real folders of this user whose process has gone.
void RemoveStalePortsFolders(const std::filesystem::path& base) {
    const std::string prefix = "kw4170-ports-";
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        // Accepts 1 to 10 digits, a dash and six characters: "123-abcdef" has its dash at 3 and a
        // size of 10, which is 3 + 7.
        if (dash == 0 || dash == std::string::npos || dash > 10 || rest.size() != dash + 7) continue;
        if (!std::all_of(rest.begin(), rest.begin() + long(dash), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (pid <= 0 || pid == long(::getpid())) continue;
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone;
        // EPERM means it lives under another user, so its folder stays.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        stale.push_back(e.path());
    }
    // Deleting in a second pass keeps the directory unchanged while it is being iterated.
    for (const auto& p : stale) {
        struct stat st;
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            std::filesystem::remove_all(p, ec);
    }
}

// A ports folder private to this process, removed when it ends; its name
// carries the process id so that a later start can remove it when the
// simulator was killed.
struct TPortsFolder {
    std::string Path;
    TPortsFolder() {
        const auto base = std::filesystem::temp_directory_path();
        RemoveStalePortsFolders(base);
        std::string pattern = (base / ("kw4170-ports-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        // mkdtemp fills in the X characters in place, so pattern then holds the real name. On
        // failure Path stays empty, which LinkAsComPort reports.
        if (::mkdtemp(pattern.data())) Path = pattern;
    }
    ~TPortsFolder() {
        std::error_code ec;
        if (!Path.empty()) std::filesystem::remove_all(Path, ec);
    }
};
}  // namespace

bool SimPort::LinkAsComPort(int number, std::string* error) {
    // Created on the first call and shared by every port in the process, so different COM numbers
    // sit side by side.
    static TPortsFolder folder;
    if (folder.Path.empty()) {
        if (error) *error = "cannot create a ports folder";
        return false;
    }
    ::setenv("KW4170_PORTS_DIR", folder.Path.c_str(), 1);
    return LinkAs(folder.Path + "/COM" + std::to_string(number), error);
}

void SimPort::Start() {
    // Cleared before the thread starts, so a port can run again after Stop. Any earlier thread
    // must be joined by then, as assigning over a joinable std::thread terminates the program.
    F->StopRequested = false;
    F->Thread = std::thread([this] { Run([this] { return F->StopRequested.load(); }); });
}

void SimPort::Stop() {
    F->StopRequested = true;
    if (F->Thread.joinable()) F->Thread.join();
}

void SimPort::Run(const std::function<bool()>& stop) {
    using namespace std::chrono;
    char buffer[4096];
    while (!stop()) {
        int timeoutMs = 20;
        {
            std::lock_guard<std::mutex> guard(F->Lock);
            if (F->Master < 0) {
                timeoutMs = -2;   // line gone: idle until stopped
            } else {
                SimTime now = SimClock::now();
                bool hangup = false;
                // New output is appended behind unsent bytes, which keeps the order when the line
                // was full.
                F->Pending += F->Device.TakeDue(now, hangup);
                while (!F->Pending.empty()) {
                    ssize_t n = ::write(F->Master, F->Pending.data(), F->Pending.size());
                    if (n <= 0) break;
                    F->Pending.erase(0, static_cast<size_t>(n));
                }
                if (hangup) {
                    F->HangupDue = true;
                    F->HangupDeadline = now + milliseconds(2000);
                }
                if (F->HangupDue && F->Pending.empty()) {
                    // "Vanishes after N frames" means after the host got them:
                    // closing at once would drop what a busy host had not read yet.
                    int unread = 0;
                    // Bytes waiting on the slave side are those the host has not read yet. The
                    // deadline stops a host that never reads from holding the line open.
                    if (::ioctl(F->Slave, FIONREAD, &unread) != 0 || unread <= 0 || now >= F->HangupDeadline) {
                        F->HungUp = true;
                        F->HangupDue = false;
                        F->CloseLine();
                        continue;
                    }
                }
                if (auto due = F->Device.NextDue()) {
                    auto wait = duration_cast<milliseconds>(*due - SimClock::now()).count();
                    // Output due in 7 ms waits 7, overdue output waits 0, and output due in 500 ms
                    // waits 20, so stop is still checked often.
                    timeoutMs = static_cast<int>(std::clamp<long long>(wait, 0, 20));
                }
                // poll watches only for input and would not wake when the host drains the line,
                // hence the 1 ms retry.
                if (!F->Pending.empty() || F->HangupDue) timeoutMs = std::min(timeoutMs, 1);
            }
        }
        if (timeoutMs == -2) {
            std::this_thread::sleep_for(milliseconds(10));
            continue;
        }
        pollfd p{F->Master, POLLIN, 0};
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready > 0 && (p.revents & POLLIN)) {
            std::lock_guard<std::mutex> guard(F->Lock);
            ssize_t n = ::read(F->Master, buffer, sizeof buffer);
            if (n > 0) F->Device.Receive(std::string_view(buffer, static_cast<size_t>(n)), SimClock::now());
        } else if (ready > 0 && (p.revents & (POLLHUP | POLLERR))) {
            // No host has the device open (only possible once our own slave is
            // gone); wait for one.
            std::this_thread::sleep_for(milliseconds(5));
        }
    }
}

// The action runs with Lock held and the mutex is not recursive, so it must not call this port's
// locking methods. A slow action also stalls the line.
void SimPort::WithDevice(const std::function<void(SimDevice&)>& action) {
    std::lock_guard<std::mutex> guard(F->Lock);
    action(F->Device);
}

std::string SimPort::Received() {
    std::lock_guard<std::mutex> guard(F->Lock);
    return F->Device.Received();
}

std::vector<std::string> SimPort::Commands() {
    std::lock_guard<std::mutex> guard(F->Lock);
    return F->Device.Commands();
}

// Turns true only once the line has closed, not while unread output still delays the hangup.
bool SimPort::HungUp() {
    std::lock_guard<std::mutex> guard(F->Lock);
    return F->HungUp;
}

}  // namespace kwsim
