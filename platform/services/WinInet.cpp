// WinInet: the download routines over the network module (see the header).
#include "platform/services/WinInet.h"

#include "platform/rtl/QtText.h"
#include "platform/rtl/SysUtils.h"

#include "platform/late/NetworkModule.h"
#include "platform/services/LateModules.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace {

// Keeps downloads behind opaque handles. A session supplies the agent text, and opening a URL
// through it runs the whole download before a Url handle to the finished body is returned. Reads
// then drain that body block by block, and closing frees whatever is left. Both kinds of handle
// sit in one list that is searched on each call. Failures go through one helper that sets the
// thread's last error and keeps any detail text for the later message lookup.
enum class HandleKind { Session, Url };

// Kind decides which fields mean anything: a session uses Agent, a Url handle uses Body and
// ReadPos.
struct TInternetHandle {
    HandleKind Kind;
    QByteArray Agent;                 // session
    std::deque<TBodyBlock> Body;      // url: the blocks not yet read, each freed once read
    size_t ReadPos = 0;               // in the first block
};

// Handles live in this set so a stale or foreign pointer is refused, not followed.
std::vector<std::unique_ptr<TInternetHandle>>& Handles() {
    // The list may move its pointers as it grows, but the objects stay put, so an address given
    // out as a handle holds until that handle is closed.
    static std::vector<std::unique_ptr<TInternetHandle>> list;
    return list;
}

// A handle of the other kind gives nullptr just like an unknown one. The address is compared
// before anything is read through it.
TInternetHandle* Find(HINTERNET h, HandleKind kind) {
    for (auto& p : Handles())
        if (reinterpret_cast<HINTERNET>(p.get()) == h) return p->Kind == kind ? p.get() : nullptr;
    return nullptr;
}

// Per thread, like the last error itself, and keyed by code, so the detail of one code survives a
// later failure with another.
thread_local std::map<DWORD, AnsiString> LastDetail;

BOOL Fail(DWORD code, const AnsiString& detail = AnsiString()) {
    // A failure without detail must drop the older one, or the message would show the text of an
    // earlier failure of the same code.
    if (detail.IsEmpty()) LastDetail.erase(code);
    else LastDetail[code] = detail;
    SetLastError(code);
    return FALSE;
}

// Used for the Failed outcome only. Failures with no case of their own end up as a reset
// connection.
DWORD CodeOf(TDownloadResult::TFailure f) {
    switch (f) {
    case TDownloadResult::HostNotFound: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case TDownloadResult::ConnectionRefused: return ERROR_INTERNET_CANNOT_CONNECT;
    case TDownloadResult::RemoteHostClosed: return ERROR_INTERNET_CONNECTION_ABORTED;
    case TDownloadResult::Timeout: return ERROR_INTERNET_TIMEOUT;
    case TDownloadResult::Cancelled: return ERROR_INTERNET_OPERATION_CANCELLED;
    case TDownloadResult::SslHandshakeFailed: return ERROR_INTERNET_SEC_CERT_ERRORS;
    case TDownloadResult::RedirectRefused: return ERROR_HTTP_REDIRECT_FAILED;
    case TDownloadResult::ProtocolUnknown: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case TDownloadResult::ProtocolFailure: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case TDownloadResult::LoginFailed: return ERROR_INTERNET_LOGIN_FAILURE;
    case TDownloadResult::NotFound: return ERROR_INTERNET_EXTENDED_ERROR;
    case TDownloadResult::InvalidUrl: return ERROR_INTERNET_INVALID_URL;
    default: return ERROR_INTERNET_CONNECTION_RESET;
    }
}

// Texts carry no final period, since InternetErrorMessage adds it. An empty result means the code
// is not known here.
AnsiString FixedMessage(DWORD code) {
    switch (code) {
    case ERROR_INTERNET_TIMEOUT: return "The operation timed out";
    case ERROR_INTERNET_INTERNAL_ERROR: return "An internal error occurred";
    case ERROR_INTERNET_INVALID_URL: return "The URL is invalid";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return "The URL does not use a recognized protocol (only http, https and ftp are)";
    case ERROR_INTERNET_EXTENDED_ERROR: return "The server refused the request";
    case ERROR_INTERNET_LOGIN_FAILURE: return "The login request was denied";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "The server name or address could not be resolved";
    case ERROR_INTERNET_OPERATION_CANCELLED: return "The operation was cancelled";
    case ERROR_INTERNET_INCORRECT_HANDLE_TYPE: return "The handle is not of the correct type";
    case ERROR_INTERNET_CANNOT_CONNECT: return "A connection with the server could not be established";
    case ERROR_INTERNET_CONNECTION_ABORTED: return "The connection with the server was terminated abnormally";
    case ERROR_INTERNET_CONNECTION_RESET: return "The connection with the server was reset";
    case ERROR_INTERNET_SEC_CERT_ERRORS: return "The server's certificate could not be verified";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: return "The server response could not be parsed";
    case ERROR_HTTP_REDIRECT_FAILED: return "The redirection failed (too many, or to another protocol)";
    case ERROR_INTERNET_HTTP_STATUS: return "The server answered with an error status";
    case ERROR_INTERNET_SIZE_LIMIT: return "The download exceeds the size limit";
    default: return AnsiString();
    }
}

}  // namespace

// Changes through the reference apply from the next download on.
TInternetLimits& InternetLimits() {
    static TInternetLimits limits;
    return limits;
}

AnsiString InternetErrorMessage(DWORD code) {
    AnsiString text;
    if (auto it = LastDetail.find(code); it != LastDetail.end()) text = it->second;
    else text = FixedMessage(code);
    // An unknown code stays empty instead of turning into a lone period. For example, 12002
    // without detail gives "The operation timed out.\r\n".
    return text.IsEmpty() ? text : text + ".\r\n";
}

// Access type, proxy settings and flags are ignored. A null agent becomes an empty one.
HINTERNET InternetOpenA(const char* agent, DWORD, const char*, const char*, DWORD) {
    auto h = std::make_unique<TInternetHandle>();
    h->Kind = HandleKind::Session;
    h->Agent = agent ? QByteArray(agent) : QByteArray();
    Handles().push_back(std::move(h));
    return reinterpret_cast<HINTERNET>(Handles().back().get());
}

// Headers, flags and context are ignored, so INTERNET_FLAG_ASYNC does not make the call return
// early. The checks run from the cheapest on, and the network module is asked for only once the
// address is acceptable.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char*, DWORD, DWORD, std::uintptr_t) {
    TInternetHandle* session = Find(internet, HandleKind::Session);
    // The comma runs Fail for its effect, drops its FALSE and returns a null handle.
    if (!session) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE), nullptr;
    if (!QCoreApplication::instance()) return Fail(ERROR_INTERNET_INTERNAL_ERROR), nullptr;
    const QUrl target(ToQString(AnsiString(url ? url : "")), QUrl::StrictMode);
    // A null url arrives here as empty text and is refused. The host test also catches well-formed
    // addresses without a server, such as a file path with three slashes, before their scheme is
    // looked at.
    if (!target.isValid() || target.host().isEmpty()) return Fail(ERROR_INTERNET_INVALID_URL), nullptr;
    const QString scheme = target.scheme().toLower();
    if (scheme != "http" && scheme != "https" && scheme != "ftp")
        return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME), nullptr;

    AnsiString missing;
    const TNetworkModule* network = NetworkModule(&missing);
    if (!network) return Fail(ERROR_INTERNET_INTERNAL_ERROR, "The network library could not be loaded: " + missing), nullptr;

    // A copy, so one download keeps the same limits from start to end.
    const TInternetLimits limits = InternetLimits();
    TDownloadRequest request;
    request.Url = target;
    // The session is last used here, before Download. Timers run during the download, so the
    // pointer should not be relied on after it.
    request.Agent = session->Agent;
    request.TimeoutMs = limits.TimeoutMs;
    request.MaxBytes = limits.MaxBytes;
    request.MaxRedirects = limits.MaxRedirects;
    TDownloadResult result;
    network->Download(request, result);

    switch (result.Outcome) {
    case TDownloadResult::TooBig: return Fail(ERROR_INTERNET_SIZE_LIMIT), nullptr;
    case TDownloadResult::BadRedirect: return Fail(ERROR_HTTP_REDIRECT_FAILED), nullptr;
    case TDownloadResult::TimedOut: return Fail(ERROR_INTERNET_TIMEOUT), nullptr;
    case TDownloadResult::Failed: {
        // The network's text may quote the address: its password stays out.
        QString reason = result.Reason;
        // Both spellings are tried because the text may quote either. With the password p@ss,
        // ":p%40ss@" matches in the encoded round and becomes "@", leaving the user name and host
        // readable.
        for (const QString& password : {target.password(QUrl::FullyDecoded), target.password(QUrl::FullyEncoded)})
            if (!password.isEmpty()) reason.replace(QLatin1Char(':') + password + QLatin1Char('@'), QStringLiteral("@"));
        return Fail(CodeOf(result.Failure), FromQString(reason)), nullptr;
    }
    case TDownloadResult::Done: break;
    }
    // Only a 2xx answer is the resource: a 3xx that leads nowhere (no
    // place to go, not modified) carries no content of it either.
    if (result.Status != 0 && (result.Status < 200 || result.Status > 299))
        return Fail(ERROR_INTERNET_HTTP_STATUS, "The server answered with HTTP status " + IntToStr(result.Status)), nullptr;
    auto h = std::make_unique<TInternetHandle>();
    h->Kind = HandleKind::Url;
    // Moved, so the blocks are not held twice.
    h->Body = std::move(result.Body);
    Handles().push_back(std::move(h));
    return reinterpret_cast<HINTERNET>(Handles().back().get());
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read) {
    TInternetHandle* h = Find(file, HandleKind::Url);
    // Cleared before the checks, so a failed call also reports 0 bytes. A null buffer is accepted
    // only when toRead is 0.
    if (read) *read = 0;
    if (!h || !read || (!buffer && toRead)) return Fail(ERROR_INVALID_HANDLE);
    size_t n = 0;
    // With blocks of 5 and 3 bytes and toRead 6, the first round takes 5 and drops the block, the
    // second takes 1 and leaves ReadPos at 1. The next call returns 2, the one after it 0.
    while (n < toRead && !h->Body.empty()) {
        const TBodyBlock& block = h->Body.front();
        const size_t take = std::min<size_t>(toRead - n, block.Size() - h->ReadPos);
        std::memcpy(static_cast<char*>(buffer) + n, block.Bytes() + h->ReadPos, take);
        n += take;
        h->ReadPos += take;
        // An empty block also meets this test and is dropped, so the loop cannot stall on it. The
        // reference to the block is dead after pop_front.
        if (h->ReadPos == block.Size()) {
            h->Body.pop_front();
            h->ReadPos = 0;
        }
    }
    *read = static_cast<DWORD>(n);
    return TRUE;
}

// Takes either kind. Closing a session leaves its Url handles readable, because they keep no link
// to it.
BOOL InternetCloseHandle(HINTERNET handle) {
    auto& list = Handles();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return reinterpret_cast<HINTERNET>(p.get()) == handle; });
    if (it == list.end()) return Fail(ERROR_INVALID_HANDLE);
    list.erase(it);
    return TRUE;
}

// The casts erase the signatures, so a caller must cast each entry back to its declared type. The
// message function is registered under the same library name.
void RegisterWinInetLibrary() {
    RegisterBuiltInLibrary("wininet.dll", {{"InternetOpenA", reinterpret_cast<FARPROC>(&InternetOpenA)},
                                           {"InternetOpenUrlA", reinterpret_cast<FARPROC>(&InternetOpenUrlA)},
                                           {"InternetReadFile", reinterpret_cast<FARPROC>(&InternetReadFile)},
                                           {"InternetCloseHandle", reinterpret_cast<FARPROC>(&InternetCloseHandle)}});
    RegisterBuiltInMessages("wininet.dll", &InternetErrorMessage);
}
