// NetworkModule: downloads over libcurl (http, https, ftp), in a module
// loaded on first use (see the header).
#include "platform/late/NetworkModule.h"

#include <QEventLoop>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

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

// Through libcurl on a thread of its own while a local event loop keeps
// timers and painting going. libcurl reads the socket only as the pieces
// are kept (in the same thread, one piece at a time), so no layer reads ahead
// of the size check into memory of its own: a web library that reads on a
// thread of its own ran ahead by most of a body whenever the thread taking
// the pieces was slow to run (a busy machine held a body about twice).
struct TTransfer {
    const TDownloadRequest* Request = nullptr;
    TDownloadResult* Result = nullptr;
    bool TooBig = false;
    long long HeaderBytes = 0; // header and trailer lines so far
    bool HeadersTooBig = false;
    long long Size = -1;      // the server's answer to SIZE, when it gave one
    QByteArray BadSize;       // an answer to SIZE that is no size
    std::atomic<bool> Done{false};
};

// Header and trailer lines (and an FTP server's answers) are kept by the
// transfer library: their bytes are bounded like the body's, or a server
// that sends trailer lines without end would fill the memory.
constexpr long long MaxHeaderBytes = 256 * 1024;

// Every header line, trailer line and FTP answer passes here. The FTP
// transfer asks SIZE itself (the library is told to rely on no announced
// length, so it never ends a body early at a size the server understated):
// its 213 answer must be a plain non-negative number, anything else refuses
// the download.
size_t CheckHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TTransfer*>(user);
    const size_t n = size * count;
    t->HeaderBytes += static_cast<long long>(n);
    if (t->HeaderBytes > MaxHeaderBytes) {
        t->HeadersTooBig = true;
        return 0;   // libcurl ends the transfer with a write error
    }
    if (!t->Request->Url.scheme().startsWith(QLatin1String("ftp"), Qt::CaseInsensitive)) return n;
    QByteArray line(data, static_cast<qsizetype>(n));
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    if (line.startsWith("213")) {
        const QByteArray text = line.mid(4);
        bool digits = line.size() > 4 && line[3] == ' ' && text.size() <= 18;
        for (char c : text) digits = digits && c >= '0' && c <= '9';
        if (!digits) {
            t->BadSize = line.left(64);
            return 0;
        }
        t->Size = text.toLongLong();
    }
    return n;
}

size_t KeepPiece(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TTransfer*>(user);
    const size_t n = size * count;
    if (t->Result->BodyBytes + static_cast<long long>(n) > t->Request->MaxBytes) {
        t->TooBig = true;
        return 0;   // libcurl ends the transfer with a write error
    }
    KeepBody(*t->Result, data, static_cast<qsizetype>(n));
    return n;
}

// A server's answer quoted in an error text: its control bytes (an escape
// sequence, a bell, a NUL that would end the text) are shown as \xNN.
QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

TDownloadResult::TFailure FailureOf(CURLcode code) {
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
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return TDownloadResult::SslHandshakeFailed;
    case CURLE_ABORTED_BY_CALLBACK: return TDownloadResult::Cancelled;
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

void Download(const TDownloadRequest& r, TDownloadResult& result) {
    result = TDownloadResult{};
    const bool ftp = r.Url.scheme().toLower() == QLatin1String("ftp");
    if (ftp && !FtpAddressSendable(r.Url)) {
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
        result.Reason = QStringLiteral("The transfer library could not be started");
        return;
    }
    TTransfer transfer;
    transfer.Request = &r;
    transfer.Result = &result;
    char reason[CURL_ERROR_SIZE] = {};
    const QByteArray url = r.Url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepPiece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Pieces of up to 256 KiB: fewer, larger copies into the body's blocks.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    // Straight to the server: the environment's proxy settings are not used.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CheckHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_slist* headers = nullptr;
    curl_slist* sizeCommand = nullptr;
    if (ftp) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // The body runs until the server closes the data connection; the
        // size, asked just before the file (a server without SIZE may
        // refuse it), tells a body cut short.
        curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        const QString file = r.Url.fileName(QUrl::FullyDecoded);
        if (!file.isEmpty()) {
            sizeCommand = curl_slist_append(sizeCommand, ("*SIZE " + file.toUtf8()).constData());
            curl_easy_setopt(curl, CURLOPT_PREQUOTE, sizeCommand);
        }
    } else {
        const bool secure = r.Url.scheme().toLower() == QLatin1String("https");
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects stay within the web and never go from https to http.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(r.MaxRedirects));
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_USERAGENT, r.Agent.constData());
        // Never from a cache; nothing is asked compressed, so the bytes
        // counted against the limit are the bytes sent and the bytes kept.
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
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
    long status = 0, redirects = 0;
    if (!ftp) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
    }
    result.Status = static_cast<int>(status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(sizeCommand);

    if (!transfer.BadSize.isEmpty()) {
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::ProtocolFailure;
        result.Reason = QStringLiteral("The FTP server gave no valid file size (") + QString::fromLatin1(transfer.BadSize) +
                        QStringLiteral(")");
    } else if (transfer.TooBig || transfer.HeadersTooBig || code == CURLE_FILESIZE_EXCEEDED) {
        result.Outcome = TDownloadResult::TooBig;
    } else if (code == CURLE_OK && transfer.Size >= 0 && result.BodyBytes < transfer.Size) {
        // The data connection closed before the size the server gave.
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::RemoteHostClosed;
        result.Reason = QStringLiteral("The FTP server sent %1 of %2 bytes").arg(result.BodyBytes).arg(transfer.Size);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.Outcome = TDownloadResult::TimedOut;
    } else if (!ftp && (code == CURLE_TOO_MANY_REDIRECTS || (code == CURLE_UNSUPPORTED_PROTOCOL && (redirects > 0 || (status >= 300 && status <= 399))))) {
        // The first address is http or https: an unsupported one came from a redirect.
        result.Outcome = TDownloadResult::BadRedirect;
    } else if (!ftp && (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_OUT_OF_MEMORY)) {
        // An answer that is no HTTP, or a header line (a Location) longer
        // than the library takes: the answer cannot be read.
        result.Outcome = TDownloadResult::Failed;
        result.Failure = TDownloadResult::ProtocolFailure;
        result.Reason = code == CURLE_UNSUPPORTED_PROTOCOL
                            ? QStringLiteral("The server's answer is not HTTP")
                            : QStringLiteral("A header line of the server's answer is too long");
    } else if (code != CURLE_OK) {
        result.Outcome = TDownloadResult::Failed;
        result.Failure = FailureOf(code);
        result.Reason = QString::fromUtf8(reason[0] ? reason : curl_easy_strerror(code));
        if (ftp && result.Failure == TDownloadResult::NotFound)
            result.Reason = QStringLiteral("The FTP server refused the file (") + result.Reason + QStringLiteral(")");
        else if (ftp && result.Failure == TDownloadResult::LoginFailed)
            result.Reason = QStringLiteral("The FTP server refused the login (") + result.Reason + QStringLiteral(")");
    } else {
        result.Outcome = TDownloadResult::Done;
    }
    result.Reason = Printable(result.Reason);
    if (result.Outcome != TDownloadResult::Done) {
        result.Body.clear();
        result.BodyBytes = 0;
    }
}

const TNetworkModule gModule{kNetworkModuleVersion, &Download};

}  // namespace

// The loader calls it as a function answering an untyped table.
extern "C" __attribute__((visibility("default"))) const void* KwNetworkModule() { return &gModule; }
