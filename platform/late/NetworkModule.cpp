// NetworkModule: downloads over Qt Network, in a module loaded on first use
// (see the header). Only Qt is called here.
#include "platform/late/NetworkModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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
    QByteArray& body = result.Body;
    bool tooBig = false, badRedirect = false, expired = false;
    QEventLoop loop;
    auto refuse = [&] {
        tooBig = true;
        body = QByteArray();
        reply->abort();
    };
    // An announced length past the limit is refused before any of the body.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) return;   // a redirect's own body is not kept
        bool known = false;
        const qlonglong length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // The body is given its room once: growing it step by step would
        // copy it, holding it twice. Room not written to takes no memory.
        if (known && length > r.MaxBytes) refuse();
        else if (known && length > 0) body.reserve(length);
        else if (!known) body.reserve(r.MaxBytes);
    });
    // Counted as the bytes arrive, however the server frames them (length,
    // chunks, or until it closes).
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!reply->isOpen() || tooBig) return;
        if (body.size() + reply->bytesAvailable() > r.MaxBytes) {
            refuse();
            return;
        }
        body.append(reply->readAll());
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

    if (tooBig || body.size() + rest.size() > r.MaxBytes) {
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
        body.append(rest);
    }
    if (result.Outcome != TDownloadResult::Done) body = QByteArray();
}

const TNetworkModule gModule{kNetworkModuleVersion, &Download};

}  // namespace

// The loader calls it as a function answering an untyped table.
extern "C" __attribute__((visibility("default"))) const void* KwNetworkModule() { return &gModule; }
