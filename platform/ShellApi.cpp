// ShellApi: opening links through the desktop (see the header).
#include "platform/ShellApi.h"

#include "platform/System.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdint>
#include <string>

namespace {
// Opens a link through the desktop and answers with a Windows-style result code. ShellExecute
// refuses any verb but open, parses the text as a URL and accepts http, https and mailto; the link
// then goes to the installed hook, in encoded form, or without a hook to QDesktopServices.
std::function<bool(const char*)>& OpenHook() {
    static std::function<bool(const char*)> hook;
    return hook;
}

HINSTANCE Result(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }
}  // namespace

void SetShellOpenHook(std::function<bool(const char*)> hook) { OpenHook() = std::move(hook); }

HINSTANCE ShellExecute(HWND, const char* operation, const char* file, const char*, const char*, int) {
    const std::string verb = operation ? operation : "open";
    if (verb != "open" || !file) return Result(SE_ERR_NOASSOC);
    const std::string utf8 = AnsiString(file).ToUtf8();
    const QUrl url(QString::fromStdString(utf8).trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto"))
        return Result(SE_ERR_ACCESSDENIED);
    const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
    const bool opened = OpenHook() ? OpenHook()(encoded.c_str()) : QDesktopServices::openUrl(url);
    // By the Windows convention a value above 32 means success, hence 42.
    return Result(opened ? 42 : SE_ERR_NOASSOC);
}
