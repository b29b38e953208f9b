// WinBase: clock, sleep, thread numbers, the message calls over the threads'
// queues, and the serial port calls over POSIX termios and poll.
#include "platform/kernel/WinBase.h"

#include "platform/rtl/DateUtils.h"
#include "platform/kernel/ThreadQueue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <termios.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Last error

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// ---------------------------------------------------------------------------
// Clock: the class library's monotonic clock (DateUtils) is the one clock;
// these are its operating-system names.

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

int GetLocaleInfo(LCID, LCTYPE LCType, char* Data, int Size) {
    const char* value = nullptr;
    switch (LCType) {
    case LOCALE_IFIRSTDAYOFWEEK: value = "0"; break;
    default: return 0;
    }
    const int needed = static_cast<int>(std::char_traits<char>::length(value)) + 1;
    if (Size == 0) return needed;
    if (!Data || Size < needed) return 0;
    std::copy(value, value + needed, Data);
    return needed;
}

void SetTickCountHook(std::function<ULONGLONG()> hook) { SetTickCountSource(std::move(hook)); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---------------------------------------------------------------------------
// Thread numbers and message calls

namespace {
constinit std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;
}  // namespace

DWORD NewThreadId() {
    DWORD id = nextThreadId.fetch_add(1);
    if (id == 0) id = nextThreadId.fetch_add(1);
    return id;
}

void AdoptThreadId(DWORD threadId) { currentThreadId = threadId; }

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = NewThreadId();
    return currentThreadId;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<TThreadQueue> queue = FindThreadQueue(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    MSG message;
    message.message = msg;
    message.wParam = wParam;
    message.lParam = lParam;
    queue->Post(message);
    return TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const TMessageFilter filter{hWnd, filterMin, filterMax};
    return CurrentThreadQueue()->Peek(*msg, (removeMsg & PM_REMOVE) != 0, filter) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const TMessageFilter filter{hWnd, filterMin, filterMax};
    std::shared_ptr<TThreadQueue> queue = CurrentThreadQueue();
    while (!queue->Take(*msg, INFINITE, filter)) {
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// ---------------------------------------------------------------------------
// Serial ports

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// A failed read with no time limit of its own still waits this long, so a
// caller that retries does not spin after the device went away.
constexpr Milliseconds kErrorBackOff{100};
// A read on a line that has gone fails after the time the read was allowed,
// but never later than this: a read of many bytes may be allowed minutes,
// and no caller should sit that long on a line that will not come back.
constexpr Milliseconds kGoneWaitLimit{1000};
// Readiness without data (the line is going away under the read): the read
// waits this long before it looks again, rather than asking again at once.
constexpr Milliseconds kNoDataPause{1};

struct BaudEntry {
    DWORD Rate;
    speed_t Speed;
};
constexpr BaudEntry kBaudRates[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400},
    {460800, B460800}, {921600, B921600},
};

std::optional<speed_t> SpeedOfRate(DWORD rate) {
    for (const BaudEntry& e : kBaudRates)
        if (e.Rate == rate) return e.Speed;
    return std::nullopt;
}

DWORD RateOfSpeed(speed_t speed) {
    for (const BaudEntry& e : kBaudRates)
        if (e.Speed == speed) return e.Rate;
    return 0;
}

class SerialPort {
public:
    explicit SerialPort(int fd) : FFd(fd) {}
    ~SerialPort() { ::close(FFd); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int Fd() const { return FFd; }
    // Set when its handle is closed; calls already running finish.
    bool Closed() const { return FClosed.load(std::memory_order_acquire); }
    void SetClosed() { FClosed.store(true, std::memory_order_release); }

    COMMTIMEOUTS Timeouts() const {
        std::lock_guard lock(FMutex);
        return FTimeouts;
    }
    void SetTimeouts(const COMMTIMEOUTS& t) {
        std::lock_guard lock(FMutex);
        FTimeouts = t;
    }
    DWORD EventMask() const { return FEventMask.load(std::memory_order_relaxed); }
    void SetEventMask(DWORD mask) { FEventMask.store(mask, std::memory_order_relaxed); }

    // Bytes read from the device ahead of the caller: a read takes what has
    // arrived in one system call, so a caller that reads byte by byte does
    // not make two system calls per byte.
    DWORD TakeBuffered(unsigned char* out, DWORD max) {
        std::lock_guard lock(FMutex);
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(max, FIn.size() - FInPos));
        std::copy_n(FIn.begin() + static_cast<std::ptrdiff_t>(FInPos), n, out);
        FInPos += n;
        if (FInPos == FIn.size()) {
            FIn.clear();
            FInPos = 0;
        }
        return n;
    }
    // As TakeBuffered, ending after the first `last`.
    DWORD TakeBufferedTo(unsigned char* out, DWORD max, unsigned char last) {
        std::lock_guard lock(FMutex);
        const unsigned char* from = FIn.data() + FInPos;
        std::size_t n = std::min<std::size_t>(max, FIn.size() - FInPos);
        if (n == 0) return 0;
        if (const void* at = std::memchr(from, last, n))
            n = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - from) + 1;
        std::copy_n(from, n, out);
        FInPos += n;
        if (FInPos == FIn.size()) {
            FIn.clear();
            FInPos = 0;
        }
        return static_cast<DWORD>(n);
    }
    void KeepBuffered(const unsigned char* bytes, std::size_t count) {
        std::lock_guard lock(FMutex);
        FIn.insert(FIn.end(), bytes, bytes + count);
    }
    std::size_t Buffered() const {
        std::lock_guard lock(FMutex);
        return FIn.size() - FInPos;
    }
    void ClearBuffered() {
        std::lock_guard lock(FMutex);
        FIn.clear();
        FInPos = 0;
    }

private:
    const int FFd;
    std::atomic<bool> FClosed{false};
    mutable std::mutex FMutex;
    COMMTIMEOUTS FTimeouts;  // all 0 after opening: reads wait until done
    std::atomic<DWORD> FEventMask{EV_RXCHAR};
    std::vector<unsigned char> FIn;
    std::size_t FInPos = 0;
};

// What one read asks the device for at least.
constexpr std::size_t kReadAhead = 512;

// Handles are numbers of our own, never reused, so a stale handle cannot reach
// a port opened later.
struct HandleTable {
    std::mutex Mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<SerialPort>> Ports;
    std::uintptr_t Next = 0x1000;
};

// Never destroyed: a thread may close its port while the program exits.
HandleTable& Handles() {
    static HandleTable& table = *new HandleTable;
    return table;
}

HANDLE AddPort(std::shared_ptr<SerialPort> port) {
    HandleTable& table = Handles();
    std::lock_guard lock(table.Mutex);
    const std::uintptr_t key = table.Next;
    table.Next += 4;
    table.Ports.emplace(key, std::move(port));
    return reinterpret_cast<HANDLE>(key);
}

// The port behind a handle, kept alive for the duration of a call even if
// another thread closes the handle meanwhile. A thread that talks to one port
// byte by byte finds it again without the table's lock: it keeps the last
// handle it used with a weak reference, which neither keeps the device open
// nor outlives the handle's closing.
std::shared_ptr<SerialPort> FindPort(HANDLE handle) {
    struct TLastPort {
        std::uintptr_t Key = 0;
        std::weak_ptr<SerialPort> Port;
    };
    thread_local TLastPort last;
    const auto key = reinterpret_cast<std::uintptr_t>(handle);
    if (key == last.Key) {
        if (std::shared_ptr<SerialPort> port = last.Port.lock(); port && !port->Closed()) return port;
    }
    HandleTable& table = Handles();
    std::shared_ptr<SerialPort> port;
    {
        std::lock_guard lock(table.Mutex);
        auto it = table.Ports.find(key);
        if (it != table.Ports.end()) port = it->second;
    }
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    last.Key = key;
    last.Port = port;
    return port;
}

// "COMn" or "\\.\COMn" (any letter case), n >= 1; 0 when the name is not a port.
int PortNumberOfName(const std::string& name) {
    std::string s = name;
    if (s.rfind("\\\\.\\", 0) == 0) s.erase(0, 4);
    if (s.size() < 4 || s.size() > 7) return 0;
    for (int i = 0; i < 3; ++i) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (s.compare(0, 3, "COM") != 0) return 0;
    int n = 0;
    for (std::size_t i = 3; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

std::string PortsFolder() {
    if (const char* dir = std::getenv("KW4170_PORTS_DIR"); dir && *dir) return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/kw4170/ports";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/kw4170/ports";
    return {};
}

// A link COMn in the ports folder wins; a broken link fails rather than
// falling back, since the user chose that device.
std::string DevicePathOfPort(int number) {
    const std::string folder = PortsFolder();
    if (!folder.empty()) {
        const std::string link = folder + "/COM" + std::to_string(number);
        struct stat st;
        if (::lstat(link.c_str(), &st) == 0) return link;
    }
    return "/dev/ttyS" + std::to_string(number - 1);
}

DWORD ErrorOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// The port behaves as a plain byte pipe: no echo, no line editing, no
// character translation, no software flow control unless asked for, modem
// lines ignored for reading.
void MakeRaw(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

int PollFor(int fd, short events, int timeoutMs, short& revents) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    revents = r > 0 ? p.revents : 0;
    return r;
}

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left + 1, 1 << 30));
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
    const int number = fileName ? PortNumberOfName(fileName) : 0;
    if (number < 1) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = DevicePathOfPort(number);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetLastError(ErrorOfErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto fail = [fd](DWORD error) {
        ::close(fd);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    };
    if (!::isatty(fd)) return fail(ERROR_FILE_NOT_FOUND);
    // The lock keeps out a second opener even where TIOCEXCL does not (root).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(ERROR_ACCESS_DENIED);
    ::ioctl(fd, TIOCEXCL);
    termios t;
    if (::tcgetattr(fd, &t) != 0) return fail(ErrorOfErrno(errno));
    MakeRaw(t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return fail(ErrorOfErrno(errno));
    SetLastError(ERROR_SUCCESS);
    return AddPort(std::make_shared<SerialPort>(fd));
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<SerialPort> port;
    {
        HandleTable& table = Handles();
        std::lock_guard lock(table.Mutex);
        auto it = table.Ports.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == table.Ports.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        port = std::move(it->second);
        table.Ports.erase(it);
    }
    port->SetClosed();
    return TRUE;  // the device closes when the last call using it returns
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    if (bytesRead) *bytesRead = 0;
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (overlapped || (!buffer && bytesToRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (bytesToRead == 0) return TRUE;

    // Bytes read ahead that fill the request need neither the time-outs nor
    // the clock: a caller reading a line byte by byte mostly takes these.
    auto* out = static_cast<unsigned char*>(buffer);
    DWORD got = port->TakeBuffered(out, bytesToRead);
    if (got == bytesToRead) {
        if (bytesRead) *bytesRead = got;
        return TRUE;
    }

    const COMMTIMEOUTS t = port->Timeouts();
    const auto start = Clock::now();
    const bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                           t.ReadTotalTimeoutConstant == 0;
    const bool firstByteEnds = t.ReadIntervalTimeout == MAXDWORD &&
                               t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                               t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;
    std::optional<Clock::time_point> deadline;
    if (firstByteEnds) {
        deadline = start + Milliseconds(t.ReadTotalTimeoutConstant);
    } else if (!immediate && (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant)) {
        deadline = start + Milliseconds(static_cast<ULONGLONG>(t.ReadTotalTimeoutMultiplier) * bytesToRead +
                                        t.ReadTotalTimeoutConstant);
    }
    const bool useInterval = !immediate && !firstByteEnds && t.ReadIntervalTimeout != 0 &&
                             t.ReadIntervalTimeout != MAXDWORD;

    if (got > 0 && firstByteEnds) {
        if (bytesRead) *bytesRead = got;
        return TRUE;
    }
    Clock::time_point lastByte = start;
    bool gone = false;
    for (;;) {
        int waitMs = -1;
        if (immediate) {
            waitMs = 0;
        } else {
            if (deadline) waitMs = MillisecondsUntil(*deadline);
            if (useInterval && got > 0) {
                const int intervalLeft = MillisecondsUntil(lastByte + Milliseconds(t.ReadIntervalTimeout));
                waitMs = waitMs < 0 ? intervalLeft : std::min(waitMs, intervalLeft);
            }
            if (deadline && Clock::now() >= *deadline) waitMs = 0;
        }
        short revents = 0;
        const int ready = PollFor(port->Fd(), POLLIN, waitMs, revents);
        if (ready < 0) {
            gone = true;
            break;
        }
        if (revents & POLLIN) {
            // A short read takes what has arrived; the bytes beyond the
            // request wait in the port for the next read.
            const std::size_t want = bytesToRead - got;
            unsigned char ahead[kReadAhead];
            const bool viaAhead = want < kReadAhead;
            const ssize_t n = ::read(port->Fd(), viaAhead ? ahead : out + got, viaAhead ? kReadAhead : want);
            if (n > 0 && viaAhead) {
                const std::size_t use = std::min(want, static_cast<std::size_t>(n));
                std::copy_n(ahead, use, out + got);
                port->KeepBuffered(ahead + use, static_cast<std::size_t>(n) - use);
            }
            if (n > 0) {
                got += static_cast<DWORD>(std::min(want, static_cast<std::size_t>(n)));
                lastByte = Clock::now();
                if (got == bytesToRead || firstByteEnds) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                // Readable, yet nothing came: pause, then go by the limits
                // like a poll that ran its time.
                if (immediate || (deadline && Clock::now() >= *deadline)) break;
                std::this_thread::sleep_for(kNoDataPause);
                continue;
            }
            // Nothing to read although the device said there was: end of
            // file, i.e. the line hung up.
            gone = true;
            break;
        } else if (revents & kGone) {
            gone = true;
            break;
        }
        if (ready == 0 && waitMs >= 0) {
            // The poll ran its time: stop when a limit has been reached.
            const auto now = Clock::now();
            if (immediate) break;
            if (deadline && now >= *deadline) break;
            if (useInterval && got > 0 && now - lastByte >= Milliseconds(t.ReadIntervalTimeout)) break;
        }
    }
    if (bytesRead) *bytesRead = got;
    if (gone && got == 0) {
        // Report the failure only after the time the read was allowed to
        // take, so a caller that retries does not spin; capped, so none waits
        // long on a line that is gone.
        if (deadline) {
            std::this_thread::sleep_until(std::min(*deadline, start + kGoneWaitLimit));
        } else {
            std::this_thread::sleep_for(kErrorBackOff);
        }
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

DWORD ReadReceived(HANDLE handle, LPVOID buffer, DWORD bytesToRead, char last) {
    if (!buffer || bytesToRead == 0) return 0;
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return 0;
    return port->TakeBufferedTo(static_cast<unsigned char*>(buffer), bytesToRead, static_cast<unsigned char>(last));
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (overlapped || (!buffer && bytesToWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The time-outs and the clock matter only once the device holds back:
    // a write that goes out at once (nearly all) needs neither.
    const auto* in = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    bool timed = false;
    std::optional<Clock::time_point> deadline;
    while (done < bytesToWrite) {
        const ssize_t n = ::write(port->Fd(), in + done, bytesToWrite - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (bytesWritten) *bytesWritten = done;
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        if (!timed) {
            timed = true;
            const COMMTIMEOUTS t = port->Timeouts();
            if (t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant)
                deadline = Clock::now() + Milliseconds(static_cast<ULONGLONG>(t.WriteTotalTimeoutMultiplier) *
                                                           bytesToWrite +
                                                       t.WriteTotalTimeoutConstant);
        }
        const int waitMs = deadline ? MillisecondsUntil(*deadline) : -1;
        short revents = 0;
        if (waitMs == 0 || PollFor(port->Fd(), POLLOUT, waitMs, revents) == 0) {
            if (bytesWritten) *bytesWritten = done;
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
        if ((revents & kGone) && !(revents & POLLOUT)) {
            if (bytesWritten) *bytesWritten = done;
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
    }
    if (bytesWritten) *bytesWritten = done;
    return TRUE;
}

BOOL GetCommState(HANDLE handle, LPDCB dcb) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (!dcb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    termios t;
    if (::tcgetattr(port->Fd(), &t) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }
    DCB d;
    d.BaudRate = RateOfSpeed(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: d.ByteSize = 5; break;
    case CS6: d.ByteSize = 6; break;
    case CS7: d.ByteSize = 7; break;
    default: d.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB)) {
        d.Parity = NOPARITY;
    } else if (t.c_cflag & CMSPAR) {
        d.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    } else {
        d.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    }
    d.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    d.fParity = (t.c_iflag & INPCK) ? 1 : 0;
    d.fOutxCtsFlow = (t.c_cflag & CRTSCTS) ? 1 : 0;
    d.fOutX = (t.c_iflag & IXON) ? 1 : 0;
    d.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
    d.XonChar = static_cast<char>(t.c_cc[VSTART]);
    d.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    // Devices without modem lines (pseudo-terminals) report both as enabled.
    int lines = 0;
    const bool haveLines = ::ioctl(port->Fd(), TIOCMGET, &lines) == 0;
    d.fDtrControl = (!haveLines || (lines & TIOCM_DTR)) ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    if (t.c_cflag & CRTSCTS) {
        d.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else {
        d.fRtsControl = (!haveLines || (lines & TIOCM_RTS)) ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    }
    *dcb = d;
    return TRUE;
}

BOOL SetCommState(HANDLE handle, LPDCB dcb) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    auto invalid = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    };
    if (!dcb) return invalid();
    const std::optional<speed_t> speed = SpeedOfRate(dcb->BaudRate);
    if (!speed || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY ||
        dcb->StopBits > TWOSTOPBITS || (dcb->StopBits == ONE5STOPBITS && dcb->ByteSize != 5) ||
        (dcb->StopBits == TWOSTOPBITS && dcb->ByteSize == 5))
        return invalid();

    termios t;
    if (::tcgetattr(port->Fd(), &t) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }
    MakeRaw(t);
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[dcb->ByteSize - 5];
    switch (dcb->Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (dcb->StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
    // The line has one switch for both directions: it follows the output side,
    // so a caller that turns CTS output flow off gets writes that never wait
    // for CTS, whatever RTS mode it keeps from GetCommState.
    if (dcb->fOutxCtsFlow) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF);
    if (dcb->fParity) t.c_iflag |= INPCK;
    if (dcb->fOutX) t.c_iflag |= IXON;
    if (dcb->fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(dcb->XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(dcb->XoffChar);
    if (::tcsetattr(port->Fd(), TCSANOW, &t) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }

    // Modem lines change only when asked to differ from what they are, so a
    // caller that passes back what GetCommState gave leaves them untouched.
    int lines = 0;
    if (::ioctl(port->Fd(), TIOCMGET, &lines) == 0) {
        auto setLine = [&](int bit, bool on) {
            if (((lines & bit) != 0) == on) return;
            ::ioctl(port->Fd(), on ? TIOCMBIS : TIOCMBIC, &bit);
        };
        if (dcb->fDtrControl != DTR_CONTROL_HANDSHAKE) setLine(TIOCM_DTR, dcb->fDtrControl == DTR_CONTROL_ENABLE);
        if (dcb->fRtsControl == RTS_CONTROL_ENABLE || dcb->fRtsControl == RTS_CONTROL_DISABLE)
            setLine(TIOCM_RTS, dcb->fRtsControl == RTS_CONTROL_ENABLE);
    }
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (!timeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    port->SetTimeouts(*timeouts);
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (!timeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *timeouts = port->Timeouts();
    return TRUE;
}

BOOL SetCommMask(HANDLE handle, DWORD eventMask) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    port->SetEventMask(eventMask);
    return TRUE;
}

BOOL GetCommMask(HANDLE handle, LPDWORD eventMask) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    if (!eventMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *eventMask = port->EventMask();
    return TRUE;
}

BOOL PurgeComm(HANDLE handle, DWORD flags) {
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    const bool rx = flags & PURGE_RXCLEAR;
    const bool tx = flags & PURGE_TXCLEAR;
    if (!rx && !tx) return TRUE;
    if (rx) port->ClearBuffered();
    const int queue = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
    if (::tcflush(port->Fd(), queue) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL ClearCommError(HANDLE handle, LPDWORD errors, LPCOMSTAT stat) {
    if (errors) *errors = 0;
    std::shared_ptr<SerialPort> port = FindPort(handle);
    if (!port) return FALSE;
    int waiting = 0;
    if (::ioctl(port->Fd(), FIONREAD, &waiting) != 0) waiting = 0;
    waiting = std::max(waiting, 0) + static_cast<int>(std::min<std::size_t>(port->Buffered(), 1 << 20));
    int unsent = 0;
    if (::ioctl(port->Fd(), TIOCOUTQ, &unsent) != 0) unsent = 0;
    if (stat) {
        *stat = COMSTAT{};
        stat->cbInQue = static_cast<DWORD>(std::max(waiting, 0));
        stat->cbOutQue = static_cast<DWORD>(std::max(unsent, 0));
    }
    if (waiting <= 0) {
        short revents = 0;
        if (PollFor(port->Fd(), POLLIN, 0, revents) < 0 || (revents & kGone)) {
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Waiting

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask) {
    constexpr DWORD kMaxHandles = 63;
    if (fWaitAll || nCount > kMaxHandles || (nCount > 0 && !pHandles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // A thread may wait many times a second: nothing here allocates, and the
    // only system call of a quiet wait is the one poll. The ports stay open
    // for the wait even if another thread closes them.
    std::array<std::shared_ptr<SerialPort>, kMaxHandles> ports;
    std::array<pollfd, kMaxHandles + 1> fds;
    for (DWORD i = 0; i < nCount; ++i) {
        ports[i] = FindPort(pHandles[i]);
        if (!ports[i]) return WAIT_FAILED;
        const bool bytes = ports[i]->EventMask() & EV_RXCHAR;
        if (bytes && ports[i]->Buffered() > 0) return WAIT_OBJECT_0 + i;
        // Without POLLIN the poll still reports the device going away.
        fds[i] = {ports[i]->Fd(), static_cast<short>(bytes ? POLLIN : 0), 0};
    }
    nfds_t count = nCount;
    std::shared_ptr<TThreadQueue> queue;
    if (dwWakeMask != 0) {
        queue = CurrentThreadQueue();
        if (queue->Count() > 0) return WAIT_OBJECT_0 + nCount;
        // Readable on every post and wake, also those before this wait.
        const int wakeFd = queue->WakeDescriptor();
        if (wakeFd >= 0) fds[count++] = {wakeFd, POLLIN, 0};
    }
    const bool queueByDescriptor = count > nCount;
    std::optional<Clock::time_point> deadline;
    if (dwMilliseconds != INFINITE) deadline = Clock::now() + Milliseconds(dwMilliseconds);
    for (;;) {
        int waitMs = deadline ? MillisecondsUntil(*deadline) : -1;
        // Without a descriptor for the queue it is looked at now and then.
        constexpr int kQueueLookMs = 10;
        if (queue && !queueByDescriptor && (waitMs < 0 || waitMs > kQueueLookMs)) waitMs = kQueueLookMs;
        for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
        const int ready = ::poll(fds.data(), count, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            SetLastError(ERROR_GEN_FAILURE);
            return WAIT_FAILED;
        }
        for (DWORD i = 0; i < nCount; ++i)
            if (fds[i].revents & (POLLIN | kGone)) return WAIT_OBJECT_0 + i;
        if (queueByDescriptor) {
            // The leftover signal of a message taken since is no reason to wake.
            if (fds[nCount].revents && queue->TakeWakeSignal()) return WAIT_OBJECT_0 + nCount;
        } else if (queue && queue->Count() > 0) {
            return WAIT_OBJECT_0 + nCount;
        }
        if (deadline && Clock::now() >= *deadline) return WAIT_TIMEOUT;
    }
}

// ---------------------------------------------------------------------------
// Memory status

namespace {
std::function<void(MEMORYSTATUS&)>& MemoryStatusHook() {
    static std::function<void(MEMORYSTATUS&)> hook;
    return hook;
}

// A "Name:   1234 kB" line of /proc/meminfo in bytes; false when absent.
bool MemInfoValue(const char* name, SIZE_T& bytes) {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return false;
    char line[256];
    bool found = false;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, name, n) != 0 || line[n] != ':') continue;
        unsigned long long kb = 0;
        if (std::sscanf(line + n + 1, "%llu", &kb) == 1) {
            bytes = static_cast<SIZE_T>(kb) * 1024;
            found = true;
        }
        break;
    }
    std::fclose(f);
    return found;
}
}  // namespace

void SetMemoryStatusHook(std::function<void(MEMORYSTATUS&)> hook) { MemoryStatusHook() = std::move(hook); }

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
    if (!lpBuffer) return;
    MEMORYSTATUS m;
    m.dwLength = sizeof(MEMORYSTATUS);
    if (MemoryStatusHook()) {
        MemoryStatusHook()(m);
    } else {
        struct sysinfo si {};
        if (sysinfo(&si) == 0) {
            const SIZE_T unit = si.mem_unit ? si.mem_unit : 1;
            m.dwTotalPhys = static_cast<SIZE_T>(si.totalram) * unit;
            m.dwAvailPhys = static_cast<SIZE_T>(si.freeram + si.bufferram) * unit;
            SIZE_T available = 0;
            if (MemInfoValue("MemAvailable", available)) m.dwAvailPhys = std::min(available, m.dwTotalPhys);
            m.dwTotalPageFile = m.dwTotalPhys + static_cast<SIZE_T>(si.totalswap) * unit;
            m.dwAvailPageFile = m.dwAvailPhys + static_cast<SIZE_T>(si.freeswap) * unit;
        }
    }
    if (m.dwTotalPhys > 0)
        m.dwMemoryLoad = static_cast<DWORD>((m.dwTotalPhys - std::min(m.dwAvailPhys, m.dwTotalPhys)) * 100 / m.dwTotalPhys);
    *lpBuffer = m;
}
