// WinInet: downloading a URL the way the internet library of the system does
// it (open a session, open the URL, read it in chunks, close both), built on
// libcurl (http, https, ftp) in the network module, loaded on the first
// download. Only http, https and ftp are fetched; always from the
// network, never from or into a cache; with a time limit, a size limit and a
// bounded number of redirects that stay within http and https; server
// certificates are verified. Any status but 2xx (after redirects) is a
// failure. A body is held once: each piece is freed as it is read. The library is a built-in
// one: LoadLibrary("wininet.dll") finds it with the four entry points by name.
#pragma once

#include "platform/rtl/System.h"
#include "platform/services/SysInfo.h"
#include "platform/kernel/WinBase.h"

#include <cstdint>

struct HINTERNET__;
using HINTERNET = HINTERNET__*;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_FLAG_ASYNC = 0x10000000;
constexpr DWORD INTERNET_FLAG_FROM_CACHE = 0x01000000;
constexpr DWORD INTERNET_FLAG_OFFLINE = INTERNET_FLAG_FROM_CACHE;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD INTERNET_FLAG_HYPERLINK = 0x00000400;

// Error codes (GetLastError after a failed call) and their texts (FormatMessage
// on the library's module).
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_SEC_CERT_ERRORS = 12055;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;
// Our own: the server answered with a status other than 2xx, and the body
// would pass the size limit.
constexpr DWORD ERROR_INTERNET_HTTP_STATUS = 12990;
constexpr DWORD ERROR_INTERNET_SIZE_LIMIT = 12991;

// The session handle; agent is sent as the User-Agent header.
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass,
                        DWORD flags);
// Fetches the whole resource before it returns (input stays blocked, timers
// and painting go on); nullptr on failure with the code in GetLastError.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers, DWORD headersLength,
                           DWORD flags, std::uintptr_t context);
// Copies up to toRead bytes of what InternetOpenUrlA fetched; 0 bytes read = the end.
BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read);
BOOL InternetCloseHandle(HINTERNET handle);

// The library's message for a code: the text of the last failure of that code
// on this thread when it had details (the HTTP status, the network's reason),
// else a fixed text. Ends with ".\r\n" as system messages do.
AnsiString InternetErrorMessage(DWORD code);

// Limits of one download (a test may lower them).
struct TInternetLimits {
    int TimeoutMs = 30000;
    long long MaxBytes = 64LL * 1024 * 1024;
    int MaxRedirects = 5;
};
TInternetLimits& InternetLimits();

// The internet library as a built-in module (SysInfo's LoadLibrary calls it once).
void RegisterWinInetLibrary();
