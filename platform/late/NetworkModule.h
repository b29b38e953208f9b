// NetworkModule: what the download routines ask of the network module, a
// library of its own that is loaded on the first download (LateModules), so
// the transfer library and what it pulls in (TLS, Kerberos) are not loaded
// and relocated at every start of the program. Both sides are built from this
// header in one tree; the module uses Qt's core library (addresses, texts)
// and libcurl (http, https and ftp), none of our libraries.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <sys/mman.h>

#include <cstring>
#include <deque>
#include <new>
#include <utility>

constexpr int kNetworkModuleVersion = 4;
constexpr const char* kNetworkModuleFile = "kwnetwork.so";
constexpr const char* kNetworkModuleEntry = "KwNetworkModule";

// A block of a body, mapped from the system on its own: freed, it goes back
// to the system at once, where a block of the allocator's heap would stay
// with the process while the next body grows.
class TBodyBlock {
public:
    static constexpr std::size_t Capacity = std::size_t(1) << 20;
    TBodyBlock() {
        void* p = ::mmap(nullptr, Capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        FBytes = static_cast<char*>(p);
    }
    TBodyBlock(TBodyBlock&& other) noexcept
        : FBytes(std::exchange(other.FBytes, nullptr)), FSize(std::exchange(other.FSize, 0)) {}
    TBodyBlock& operator=(TBodyBlock&& other) noexcept {
        std::swap(FBytes, other.FBytes);
        std::swap(FSize, other.FSize);
        return *this;
    }
    TBodyBlock(const TBodyBlock&) = delete;
    TBodyBlock& operator=(const TBodyBlock&) = delete;
    ~TBodyBlock() {
        if (FBytes) ::munmap(FBytes, Capacity);
    }
    const char* Bytes() const { return FBytes; }
    std::size_t Size() const { return FSize; }
    std::size_t Room() const { return Capacity - FSize; }
    void Append(const char* data, std::size_t n) {   // n <= Room()
        std::memcpy(FBytes + FSize, data, n);
        FSize += n;
    }

private:
    char* FBytes = nullptr;
    std::size_t FSize = 0;
};

// One GET (or ftp RETR) with the library's limits: never from or into a
// cache, redirects only to http and https.
struct TDownloadRequest {
    QUrl Url;              // http, https or ftp, already checked
    QByteArray Agent;      // the User-Agent header
    int TimeoutMs = 0;     // the whole request, and any stall in it
    long long MaxBytes = 0;
    int MaxRedirects = 0;
};

struct TDownloadResult {
    enum TOutcome {
        Done,          // Body holds the answer; Status may still be an error status
        TooBig,        // the body passed MaxBytes
        BadRedirect,   // too many redirects, or one to another protocol
        TimedOut,
        Failed,        // the network's error (Error, Reason)
    };
    // What failed, for Failed.
    enum TFailure {
        OtherFailure,
        HostNotFound,
        ConnectionRefused,
        RemoteHostClosed,
        Timeout,
        Cancelled,
        SslHandshakeFailed,
        RedirectRefused,
        ProtocolUnknown,
        ProtocolFailure,
        LoginFailed,       // the ftp server refused the user
        NotFound,          // the ftp server has no such file
        InvalidUrl,        // the address cannot be sent as it is
    };
    TOutcome Outcome = Failed;
    TFailure Failure = OtherFailure;
    int Status = 0;         // the HTTP status, 0 when none came
    QString Reason;         // the network's text of the failure
    // The body in blocks: whoever takes it frees each block once copied, so
    // the body is never held twice.
    std::deque<TBodyBlock> Body;
    long long BodyBytes = 0;
};

// The table the module's entry point (kNetworkModuleEntry, extern "C",
// taking nothing and answering const void*) points to.
struct TNetworkModule {
    int Version;
    // Runs the request to its end with a local event loop (timers and
    // painting go on, input waits); needs the application object.
    void (*Download)(const TDownloadRequest& request, TDownloadResult& result);
};
