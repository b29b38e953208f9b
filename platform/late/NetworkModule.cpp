// NetworkModule: downloads over Qt Network (http, https) and libcurl (ftp),
// in a module loaded on first use (see the header).
#include "platform/late/NetworkModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

QNetworkAccessManager& Manager() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager;   // lives for the run
    return *manager;
}

TDownloadResult::TFailure FailureOf(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::HostNotFoundError: return TDownloadResult::HostNotFound;
    case QNetworkReply::ConnectionRefusedError: return TDownloadResult::ConnectionRefused;
    case QNetworkReply::RemoteHostClosedError: return TDownloadResult::RemoteHostClosed;
    case QNetworkReply::TimeoutError: return TDownloadResult::Timeout;
    case QNetworkReply::OperationCanceledError: return TDownloadResult::Cancelled;
    case QNetworkReply::SslHandshakeFailedError: return TDownloadResult::SslHandshakeFailed;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return TDownloadResult::RedirectRefused;
    case QNetworkReply::ProtocolUnknownError: return TDownloadResult::ProtocolUnknown;
    case QNetworkReply::ProtocolFailure: return TDownloadResult::ProtocolFailure;
    default: return TDownloadResult::OtherFailure;
    }
}

// What the network layer may hold of a body before we take it: without a
// bound it reads the socket as fast as the server sends, ahead of the
// size check, into memory of its own.
constexpr qint64 ReadBufferBytes = 1 << 16;

void KeepBody(TDownloadResult& result, const char* data, qsizetype n) {
    result.BodyBytes += n;
    while (n > 0) {
        if (result.Body.empty() || result.Body.back().Room() == 0) result.Body.emplace_back();
        TBodyBlock& block = result.Body.back();
        const qsizetype take = std::min<qsizetype>(n, static_cast<qsizetype>(block.Room()));
        block.Append(data, static_cast<std::size_t>(take));
        data += take;
        n -= take;
    }
}

void Download(const TDownloadRequest& r, TDownloadResult& result) {
    result = TDownloadResult{};
    QNetworkRequest request(r.Url);
    request.setHeader(QNetworkRequest::UserAgentHeader, r.Agent);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Nothing is decompressed: the bytes counted against the limit are the
    // bytes the server sent and the bytes kept.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(r.MaxRedirects);
    request.setTransferTimeout(r.TimeoutMs);

    QNetworkReply* reply = Manager().get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    bool tooBig = false, badRedirect = false, expired = false;
    QEventLoop loop;
    auto refuse = [&] {
        tooBig = true;
        result.Body.clear();
        result.BodyBytes = 0;
        reply->abort();
    };
    // An announced length past the limit is refused before any of the body.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) return;   // a redirect's own body is not kept
        bool known = false;
        const qlonglong length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > r.MaxBytes) refuse();
    });
    // Counted as the bytes arrive, however the server frames them (length,
    // chunks, or until it closes); kept in the pieces they come in.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!reply->isOpen() || tooBig) return;
        if (result.BodyBytes + reply->bytesAvailable() > r.MaxBytes) {
            refuse();
            return;
        }
        const QByteArray piece = reply->readAll();
        KeepBody(result, piece.constData(), piece.size());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Redirects to another scheme than http/https are refused outright.
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
        const QString s = to.scheme().toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https")) {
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
    guard.start(r.TimeoutMs + 1000);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    guard.stop();

    const QByteArray rest = reply->isOpen() && !tooBig ? reply->readAll() : QByteArray();
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    result.Failure = FailureOf(error);
    result.Reason = reply->errorString();
    // Qt ends a stalled transfer as cancelled; we cancel only for size and redirects.
    const bool timedOut = expired || (error == QNetworkReply::OperationCanceledError && !tooBig && !badRedirect);
    reply->deleteLater();

    if (tooBig || result.BodyBytes + rest.size() > r.MaxBytes) {
        result.Outcome = TDownloadResult::TooBig;
    } else if (result.Status >= 400) {
        result.Outcome = TDownloadResult::Done;   // the caller reports the status
    } else if (badRedirect || (error != QNetworkReply::NoError && result.Status >= 300 && result.Status < 400)) {
        // A redirect that was not followed (too many, or to another protocol).
        result.Outcome = TDownloadResult::BadRedirect;
    } else if (timedOut) {
        result.Outcome = TDownloadResult::TimedOut;
    } else if (error != QNetworkReply::NoError) {
        result.Outcome = TDownloadResult::Failed;
    } else {
        result.Outcome = TDownloadResult::Done;
        KeepBody(result, rest.constData(), rest.size());
    }
    if (result.Outcome != TDownloadResult::Done) {
        result.Body.clear();
        result.BodyBytes = 0;
    }
}

// ftp, through libcurl on a thread of its own while a local event loop
// keeps timers and painting going, as a web download does.
struct TFtpTransfer {
    const TDownloadRequest* Request = nullptr;
    TDownloadResult* Result = nullptr;
    bool TooBig = false;
    long long Size = -1;      // the server's answer to SIZE, when it gave one
    QByteArray BadSize;       // an answer to SIZE that is no size
    std::atomic<bool> Done{false};
};

// The server's answers pass here line by line. A download asks no file time,
// so a 213 answers SIZE: the library would take the digits at its end as the
// size ("213 -5" as 5 bytes) and end the transfer there, so anything but a
// plain non-negative number refuses the download.
size_t CheckFtpAnswer(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TFtpTransfer*>(user);
    const size_t n = size * count;
    QByteArray line(data, static_cast<qsizetype>(n));
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    if (line.startsWith("213")) {
        const QByteArray text = line.mid(4);
        bool digits = line.size() > 4 && line[3] == ' ' && text.size() <= 18;
        for (char c : text) digits = digits && c >= '0' && c <= '9';
        if (!digits) {
            t->BadSize = line.left(64);
            return 0;   // libcurl ends the transfer with a write error
        }
        t->Size = text.toLongLong();
    }
    return n;
}

size_t KeepFtpPiece(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TFtpTransfer*>(user);
    const size_t n = size * count;
    if (t->Result->BodyBytes + static_cast<long long>(n) > t->Request->MaxBytes) {
        t->TooBig = true;
        return 0;   // libcurl ends the transfer with a write error
    }
    KeepBody(*t->Result, data, static_cast<qsizetype>(n));
    return n;
}

TDownloadResult::TFailure FtpFailureOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return TDownloadResult::HostNotFound;
    case CURLE_COULDNT_CONNECT: return TDownloadResult::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT: return TDownloadResult::Timeout;
    case CURLE_LOGIN_DENIED: return TDownloadResult::LoginFailed;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED: return TDownloadResult::NotFound;
    case CURLE_UNSUPPORTED_PROTOCOL: return TDownloadResult::ProtocolUnknown;
    case CURLE_URL_MALFORMAT: return TDownloadResult::InvalidUrl;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return TDownloadResult::RemoteHostClosed;
    default: return TDownloadResult::ProtocolFailure;
    }
}

// An FTP command carries a part of the address as it is, on one line and
// with the length libcurl allows a command (64000 bytes): a control
// character, or a longer part, cannot be sent. libcurl refuses them too, but
// only after it has logged in, and a long part as if memory had run out.
constexpr qsizetype MaxFtpArgument = 60000;

bool FtpAddressSendable(const QUrl& url) {
    QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    parts << url.userName(QUrl::FullyDecoded) << url.password(QUrl::FullyDecoded);
    for (const QString& part : parts) {
        const QByteArray bytes = part.toUtf8();
        if (bytes.size() > MaxFtpArgument) return false;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void DownloadFtp(const TDownloadRequest& r, TDownloadResult& result) {
    result = TDownloadResult{};
    if (!FtpAddressSendable(r.Url)) {
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::InvalidUrl;
        result.Reason = QStringLiteral("The URL is invalid (a part of it holds a control character or is too long "
                                       "for an FTP command)");
        return;
    }
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* curl = ready ? curl_easy_init() : nullptr;
    if (!curl) {
        result.Outcome = TDownloadResult::Failed;
        result.Reason = QStringLiteral("The ftp library could not be started");
        return;
    }
    TFtpTransfer transfer;
    transfer.Request = &r;
    transfer.Result = &result;
    char reason[CURL_ERROR_SIZE] = {};
    const QByteArray url = r.Url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepFtpPiece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CheckFtpAnswer);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // A size the server tells in advance is checked before the transfer.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.MaxBytes));
    // The whole request, and any stall in it (less than a byte a second).
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.TimeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.TimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(r.TimeoutMs / 1000)));

    CURLcode code = CURLE_OK;
    QEventLoop loop;
    std::thread worker([&] {
        code = curl_easy_perform(curl);
        transfer.Done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // The loop may be asked to quit before it runs: it is checked first.
    if (!transfer.Done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    curl_easy_cleanup(curl);

    if (!transfer.BadSize.isEmpty()) {
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::ProtocolFailure;
        result.Reason = QStringLiteral("The FTP server gave no valid file size (") + QString::fromLatin1(transfer.BadSize) +
                        QStringLiteral(")");
    } else if (transfer.TooBig || code == CURLE_FILESIZE_EXCEEDED) {
        result.Outcome = TDownloadResult::TooBig;
    } else if (code == CURLE_OK && transfer.Size >= 0 && result.BodyBytes != transfer.Size) {
        // The data connection closed before (or after) the size the server gave.
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::RemoteHostClosed;
        result.Reason = QStringLiteral("The FTP server sent %1 of %2 bytes").arg(result.BodyBytes).arg(transfer.Size);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.Outcome = TDownloadResult::TimedOut;
    } else if (code != CURLE_OK) {
        result.Outcome = TDownloadResult::Failed;
        result.Failure = FtpFailureOf(code);
        result.Reason = QString::fromUtf8(reason[0] ? reason : curl_easy_strerror(code));
        if (result.Failure == TDownloadResult::NotFound)
            result.Reason = QStringLiteral("The FTP server refused the file (") + result.Reason + QStringLiteral(")");
        else if (result.Failure == TDownloadResult::LoginFailed)
            result.Reason = QStringLiteral("The FTP server refused the login (") + result.Reason + QStringLiteral(")");
    } else {
        result.Outcome = TDownloadResult::Done;
    }
    if (result.Outcome != TDownloadResult::Done) {
        result.Body.clear();
        result.BodyBytes = 0;
    }
}

void DownloadAny(const TDownloadRequest& r, TDownloadResult& result) {
    if (r.Url.scheme().toLower() == QLatin1String("ftp")) DownloadFtp(r, result);
    else Download(r, result);
}

const TNetworkModule gModule{kNetworkModuleVersion, &DownloadAny};

}  // namespace

// The loader calls it as a function answering an untyped table.
extern "C" __attribute__((visibility("default"))) const void* KwNetworkModule() { return &gModule; }
