// NetworkModule: what the download routines ask of the network module, a
// library of its own that is loaded on the first download (LateModules), so
// Qt's network library and what it pulls in (Kerberos, proxy lookup) are not
// loaded and relocated at every start of the program. Both sides are built from
// this header in one tree; the module uses Qt alone, none of our libraries.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

constexpr int kNetworkModuleVersion = 2;
constexpr const char* kNetworkModuleFile = "kwnetwork.so";
constexpr const char* kNetworkModuleEntry = "KwNetworkModule";

// One GET with the library's limits: never from or into a cache, redirects
// only to http and https.
struct TDownloadRequest {
    QUrl Url;              // http or https, already checked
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
    };
    TOutcome Outcome = Failed;
    TFailure Failure = OtherFailure;
    int Status = 0;         // the HTTP status, 0 when none came
    QString Reason;         // the network's text of the failure
    // Grown in place as it arrives, so a body near the limit never needs
    // twice its size in memory.
    QByteArray Body;
};

// The table the module's entry point (kNetworkModuleEntry, extern "C",
// taking nothing and answering const void*) points to.
struct TNetworkModule {
    int Version;
    // Runs the request to its end with a local event loop (timers and
    // painting go on, input waits); needs the application object.
    void (*Download)(const TDownloadRequest& request, TDownloadResult& result);
};
