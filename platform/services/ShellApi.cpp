// ShellApi: opening links through the desktop (see the header).
#include "platform/services/ShellApi.h"

#include "platform/win/DialogService.h"
#include "platform/rtl/System.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdint>
#include <string>

namespace {
// Opens addresses and files by way of the dialog service. Both calls check the verb and target,
// build a TOpenUrlRequest with the encoded address and a function that does the opening, and turn
// the service's answer into a handle-sized number. ShellExecute returns that number, while
// ShellExecuteEx stores it in hInstApp and returns TRUE or FALSE.
HINSTANCE Result(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }
}  // namespace

HINSTANCE ShellExecute(HWND, const char* operation, const char* file, const char*, const char*, int) {
    const std::string verb = operation ? operation : "open";
    if (verb != "open" || !file) return Result(SE_ERR_NOASSOC);
    const std::string utf8 = AnsiString(file).ToUtf8();
    const QUrl url(QString::fromStdString(utf8).trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A file: address, or text without a scheme, ends here with 5, before the dialog service is
    // asked.
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto"))
        return Result(SE_ERR_ACCESSDENIED);
    const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
    TOpenUrlRequest request;
    request.Url = AnsiString::FromUtf8(encoded);
    // The lambda holds its own copy of the address, so it does not depend on this call's locals.
    request.Perform = [url] { return QDesktopServices::openUrl(url); };
    const bool opened = DialogService().OpenUrl(request);
    // 42 stands for success only by being above 32.
    return Result(opened ? 42 : SE_ERR_NOASSOC);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* Info) {
    if (!Info) return FALSE;
    // The temporary string lives until the whole initialisation is done, so its characters are
    // copied in time.
    const std::string verb = Info->lpVerb ? AnsiString(Info->lpVerb).LowerCase().c_str() : "open";
    const QString target = Info->lpFile ? QString::fromStdString(AnsiString(Info->lpFile).ToUtf8()).trimmed() : QString();
    if (verb != "open" || target.isEmpty()) {
        Info->hInstApp = Result(SE_ERR_NOASSOC);
        return FALSE;
    }
    // A scheme of one letter is a drive, not an address.
    QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().size() < 2) {
        const QString folder = Info->lpDirectory ? QString::fromStdString(AnsiString(Info->lpDirectory).ToUtf8()) : QDir::currentPath();
        url = QUrl::fromLocalFile(QFileInfo(QDir(folder), target).absoluteFilePath());
    }
    TOpenUrlRequest request;
    request.Url = AnsiString::FromUtf8(url.toString(QUrl::FullyEncoded).toStdString());
    request.Perform = [url] { return QDesktopServices::openUrl(url); };
    const bool opened = DialogService().OpenUrl(request);
    Info->hInstApp = Result(opened ? 42 : SE_ERR_NOASSOC);
    return opened ? TRUE : FALSE;
}
