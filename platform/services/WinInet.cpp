// WinInet: the download routines over Qt Network (see the header).
#include "platform/services/WinInet.h"

#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

enum class HandleKind { Session, Url };

struct TInternetHandle {
    HandleKind Kind;
    QByteArray Agent;                 // session
    std::vector<char> Body;           // url
    size_t ReadPos = 0;
};

// Handles live in this set so a stale or foreign pointer is refused, not followed.
std::vector<std::unique_ptr<TInternetHandle>>& Handles() {
    static std::vector<std::unique_ptr<TInternetHandle>> list;
    return list;
}

TInternetHandle* Find(HINTERNET h, HandleKind kind) {
    for (auto& p : Handles())
        if (reinterpret_cast<HINTERNET>(p.get()) == h) return p->Kind == kind ? p.get() : nullptr;
    return nullptr;
}

thread_local std::map<DWORD, AnsiString> LastDetail;

BOOL Fail(DWORD code, const AnsiString& detail = AnsiString()) {
    if (detail.IsEmpty()) LastDetail.erase(code);
    else LastDetail[code] = detail;
    SetLastError(code);
    return FALSE;
}

DWORD CodeOf(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::HostNotFoundError: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case QNetworkReply::ConnectionRefusedError: return ERROR_INTERNET_CANNOT_CONNECT;
    case QNetworkReply::RemoteHostClosedError: return ERROR_INTERNET_CONNECTION_ABORTED;
    case QNetworkReply::TimeoutError: return ERROR_INTERNET_TIMEOUT;
    case QNetworkReply::OperationCanceledError: return ERROR_INTERNET_OPERATION_CANCELLED;
    case QNetworkReply::SslHandshakeFailedError: return ERROR_INTERNET_SEC_CERT_ERRORS;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return ERROR_HTTP_REDIRECT_FAILED;
    case QNetworkReply::ProtocolUnknownError: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case QNetworkReply::ProtocolFailure: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default: return ERROR_INTERNET_CONNECTION_RESET;
    }
}

AnsiString FixedMessage(DWORD code) {
    switch (code) {
    case ERROR_INTERNET_TIMEOUT: return "The operation timed out";
    case ERROR_INTERNET_INTERNAL_ERROR: return "An internal error occurred";
    case ERROR_INTERNET_INVALID_URL: return "The URL is invalid";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return "The URL does not use a recognized protocol (only http and https are)";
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

QNetworkAccessManager& Manager() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager;   // lives for the run
    return *manager;
}

}  // namespace

TInternetLimits& InternetLimits() {
    static TInternetLimits limits;
    return limits;
}

AnsiString InternetErrorMessage(DWORD code) {
    AnsiString text;
    if (auto it = LastDetail.find(code); it != LastDetail.end()) text = it->second;
    else text = FixedMessage(code);
    return text.IsEmpty() ? text : text + ".\r\n";
}

HINTERNET InternetOpenA(const char* agent, DWORD, const char*, const char*, DWORD) {
    auto h = std::make_unique<TInternetHandle>();
    h->Kind = HandleKind::Session;
    h->Agent = agent ? QByteArray(agent) : QByteArray();
    Handles().push_back(std::move(h));
    return reinterpret_cast<HINTERNET>(Handles().back().get());
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char*, DWORD, DWORD, std::uintptr_t) {
    TInternetHandle* session = Find(internet, HandleKind::Session);
    if (!session) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE), nullptr;
    if (!QCoreApplication::instance()) return Fail(ERROR_INTERNET_INTERNAL_ERROR), nullptr;
    const QUrl target(QString::fromUtf8(AnsiString(url ? url : "").ToUtf8().c_str()), QUrl::StrictMode);
    if (!target.isValid() || target.host().isEmpty()) return Fail(ERROR_INTERNET_INVALID_URL), nullptr;
    const QString scheme = target.scheme().toLower();
    if (scheme != "http" && scheme != "https") return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME), nullptr;

    const TInternetLimits limits = InternetLimits();
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::UserAgentHeader, session->Agent);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.MaxRedirects);
    request.setTransferTimeout(limits.TimeoutMs);

    QNetworkReply* reply = Manager().get(request);
    std::vector<char> body;
    bool tooBig = false, badRedirect = false, expired = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!reply->isOpen()) return;
        const QByteArray chunk = reply->readAll();
        if (static_cast<long long>(body.size()) + chunk.size() > limits.MaxBytes) {
            tooBig = true;
            reply->abort();
            return;
        }
        body.insert(body.end(), chunk.begin(), chunk.end());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Redirects to another scheme than http/https are refused outright.
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
        const QString s = to.scheme().toLower();
        if (s != "http" && s != "https") {
            badRedirect = true;
            reply->abort();
        }
    });
    QTimer guard;   // the transfer timeout covers stalls; this covers the whole request
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, [&] {
        expired = true;
        reply->abort();
    });
    guard.start(limits.TimeoutMs + 1000);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    guard.stop();

    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString reason = reply->errorString();
    // Qt ends a stalled transfer as cancelled; we cancel only for size and redirects.
    const bool timedOut = expired || (error == QNetworkReply::OperationCanceledError && !tooBig && !badRedirect);
    reply->deleteLater();

    if (tooBig || static_cast<long long>(body.size()) + rest.size() > limits.MaxBytes)
        return Fail(ERROR_INTERNET_SIZE_LIMIT), nullptr;
    if (status >= 400)
        return Fail(ERROR_INTERNET_HTTP_STATUS, "The server answered with HTTP status " + IntToStr(status)), nullptr;
    // A redirect that was not followed (too many, or to another protocol).
    if (badRedirect || (error != QNetworkReply::NoError && status >= 300 && status < 400))
        return Fail(ERROR_HTTP_REDIRECT_FAILED), nullptr;
    if (timedOut) return Fail(ERROR_INTERNET_TIMEOUT), nullptr;
    if (error != QNetworkReply::NoError) {
        const DWORD code = CodeOf(error);
        return Fail(code, AnsiString::FromUtf8(reason.toUtf8().toStdString())), nullptr;
    }
    // Only a 2xx answer is the resource: a 3xx that leads nowhere (no
    // place to go, not modified) carries no content of it either.
    if (status != 0 && (status < 200 || status > 299))
        return Fail(ERROR_INTERNET_HTTP_STATUS, "The server answered with HTTP status " + IntToStr(status)), nullptr;
    body.insert(body.end(), rest.begin(), rest.end());
    auto h = std::make_unique<TInternetHandle>();
    h->Kind = HandleKind::Url;
    h->Body = std::move(body);
    Handles().push_back(std::move(h));
    return reinterpret_cast<HINTERNET>(Handles().back().get());
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read) {
    TInternetHandle* h = Find(file, HandleKind::Url);
    if (read) *read = 0;
    if (!h || !read || (!buffer && toRead)) return Fail(ERROR_INVALID_HANDLE);
    const size_t n = std::min<size_t>(toRead, h->Body.size() - h->ReadPos);
    if (n) std::memcpy(buffer, h->Body.data() + h->ReadPos, n);
    h->ReadPos += n;
    *read = static_cast<DWORD>(n);
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
    auto& list = Handles();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return reinterpret_cast<HINTERNET>(p.get()) == handle; });
    if (it == list.end()) return Fail(ERROR_INVALID_HANDLE);
    list.erase(it);
    return TRUE;
}

void RegisterWinInetLibrary() {
    RegisterBuiltInLibrary("wininet.dll", {{"InternetOpenA", reinterpret_cast<FARPROC>(&InternetOpenA)},
                                           {"InternetOpenUrlA", reinterpret_cast<FARPROC>(&InternetOpenUrlA)},
                                           {"InternetReadFile", reinterpret_cast<FARPROC>(&InternetReadFile)},
                                           {"InternetCloseHandle", reinterpret_cast<FARPROC>(&InternetCloseHandle)}});
    RegisterBuiltInMessages("wininet.dll", &InternetErrorMessage);
}
