// Downloads through the built-in internet library against a loopback server:
// the bytes arrive whole and in chunks, the request asks for a fresh copy,
// and every failure (status, scheme, size, redirect, time-out, bad handle)
// comes back as a code with a readable message; ftp addresses alike.
#include "platform/services/WinInet.h"

#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Sanitizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {
struct Download {
    bool ok = false;
    DWORD error = 0;
    std::string bytes;
};

// The way the chart's loader uses the library: by name through LoadLibrary.
Download Fetch(const std::string& url) {
    using OpenFn = HINTERNET (*)(const char*, DWORD, const char*, const char*, DWORD);
    using OpenUrlFn = HINTERNET (*)(HINTERNET, const char*, const char*, DWORD, DWORD, std::uintptr_t);
    using ReadFn = BOOL (*)(HINTERNET, void*, DWORD, DWORD*);
    using CloseFn = BOOL (*)(HINTERNET);
    HMODULE lib = LoadLibrary("WinInet.dll");
    EXPECT_NE(lib, nullptr);
    auto open = reinterpret_cast<OpenFn>(GetProcAddress(lib, "InternetOpenA"));
    auto openUrl = reinterpret_cast<OpenUrlFn>(GetProcAddress(lib, "InternetOpenUrlA"));
    auto read = reinterpret_cast<ReadFn>(GetProcAddress(lib, "InternetReadFile"));
    auto close = reinterpret_cast<CloseFn>(GetProcAddress(lib, "InternetCloseHandle"));
    Download d;
    HINTERNET session = open("Plot", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 4);
    HINTERNET file = openUrl(session, url.c_str(), nullptr, 0x80000000u, 0x84000500u, 0);
    if (!file) {
        d.error = GetLastError();
    } else {
        char buf[7];   // small on purpose: the body comes in several reads
        DWORD n = 0;
        while (read(file, buf, sizeof buf, &n) && n > 0) d.bytes.append(buf, n);
        d.ok = true;
        close(file);
    }
    close(session);
    return d;
}
}  // namespace

TEST(WinInet, DownloadsTheWholeBodyFreshFromTheServer) {
    LoopbackHttpServer server;
    const std::string body = "<chart>\r\n" + std::string(5000, 'x') + "\r\n</chart>";
    server.Set("/chart.plot", LoopbackHttpServer::Ok(body));
    const Download d = Fetch(server.Url("/chart.plot"));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.bytes, body);
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string head = server.Requests()[0];
    EXPECT_NE(head.find("User-Agent: Plot\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(head.find("Pragma: no-cache\r\n"), std::string::npos);
}

TEST(WinInet, FailuresComeBackAsCodesWithMessages) {
    LoopbackHttpServer server;
    server.Set("/big", LoopbackHttpServer::Ok(std::string(3000, 'b')));
    server.Set("/to-ftp", {"HTTP/1.0 302 Found\r\nLocation: ftp://127.0.0.1/file\r\nContent-Length: 0", ""});
    server.Set("/slow", {"", "", true});
    server.Set("/broken", {"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 5", "oops!"});
    server.Set("/nowhere", {"HTTP/1.0 300 Multiple Choices\r\nContent-Length: 4", "list"});
    server.Set("/not-http", {"SSH-2.0-OpenSSH_9.2", "garbage"});
    server.Set("/long-line", {"HTTP/1.0 200 OK\r\nX-Long: " + std::string(200000, 'a'), "body"});
    server.Set("/long-location", {"HTTP/1.0 302 Found\r\nLocation: /" + std::string(200000, 'l'), ""});
    InternetLimits().MaxBytes = 2048;
    InternetLimits().TimeoutMs = 500;
    struct Case {
        std::string url;
        DWORD error;
        const char* inMessage;
    };
    const Case cases[] = {
        {server.Url("/missing"), ERROR_INTERNET_HTTP_STATUS, "HTTP status 404"},
        {"gopher://127.0.0.1/file", ERROR_INTERNET_UNRECOGNIZED_SCHEME, "protocol"},
        {"no url at all", ERROR_INTERNET_INVALID_URL, "invalid"},
        {server.Url("/big"), ERROR_INTERNET_SIZE_LIMIT, "size limit"},
        {server.Url("/to-ftp"), ERROR_HTTP_REDIRECT_FAILED, "redirection"},
        {server.Url("/slow"), ERROR_INTERNET_TIMEOUT, "timed out"},
        {server.Url("/broken"), ERROR_INTERNET_HTTP_STATUS, "HTTP status 500"},
        {server.Url("/nowhere"), ERROR_INTERNET_HTTP_STATUS, "HTTP status 300"},
        // No redirect happened: an answer that cannot be read.
        {server.Url("/not-http"), ERROR_HTTP_INVALID_SERVER_RESPONSE, "not HTTP"},
        {server.Url("/long-line"), ERROR_HTTP_INVALID_SERVER_RESPONSE, "too long"},
        {server.Url("/long-location"), ERROR_HTTP_INVALID_SERVER_RESPONSE, "too long"},
    };
    for (const Case& c : cases) {
        const Download d = Fetch(c.url);
        EXPECT_FALSE(d.ok) << c.url;
        EXPECT_EQ(d.error, c.error) << c.url;
        char text[256] = {};
        HMODULE lib = LoadLibrary("wininet.dll");
        const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_HMODULE, lib, d.error, 0, text, sizeof text, nullptr);
        EXPECT_GT(n, 0u) << c.url;
        EXPECT_NE(std::string(text).find(c.inMessage), std::string::npos) << text;
        EXPECT_EQ(std::string(text).substr(n - 3), ".\r\n");
    }
    InternetLimits() = TInternetLimits();
}

TEST(WinInet, ForeignAndClosedHandlesAreRefused) {
    int dummy = 0;
    DWORD n = 99;
    char buf[4];
    EXPECT_FALSE(InternetReadFile(reinterpret_cast<HINTERNET>(&dummy), buf, sizeof buf, &n));
    EXPECT_EQ(n, 0u);
    HINTERNET session = InternetOpenA("Plot", 0, nullptr, nullptr, 0);
    EXPECT_FALSE(InternetReadFile(session, buf, sizeof buf, &n));   // a session is not a file
    EXPECT_TRUE(InternetCloseHandle(session));
    EXPECT_FALSE(InternetCloseHandle(session));
    EXPECT_EQ(InternetOpenUrlA(session, "http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
}

namespace {
// A gzip member whose deflate data (fixed codes: a zero, then copies of 258
// bytes at distance 1) grows to `bytes` zeros: a decompression bomb.
std::string GzipOfZeros(long long bytes) {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    unsigned bits = 0;
    int count = 0;
    auto put = [&](unsigned value, int n) {   // value's n bits, least significant first
        for (int i = 0; i < n; ++i) {
            bits |= ((value >> i) & 1u) << count;
            if (++count == 8) out += static_cast<char>(bits), bits = 0, count = 0;
        }
    };
    auto code = [&](unsigned value, int n) {   // a Huffman code, most significant bit first
        for (int i = n - 1; i >= 0; --i) put((value >> i) & 1u, 1);
    };
    put(1, 1);         // the last block
    put(1, 2);         // fixed codes
    code(0x30, 8);     // the literal 0
    for (long long made = 1; made + 258 <= bytes; made += 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);        // end of block
    if (count) out += static_cast<char>(bits);
    out.append(8, '\0');   // check sum and size: a bomb goes off before they are read
    return out;
}
}  // namespace

// A server that sends without end (chunked, or until it closes), one that
// announces more than the limit, and a compressed bomb: the download is
// refused (or kept as the compressed bytes it is) and the process never
// holds much more than the limit, however fast the bytes come.
TEST(WinInet, HostileBodiesStayWithinTheLimit) {
    LoopbackHttpServer server;
    const std::string piece(1 << 16, 'x');
    char size[16];
    std::snprintf(size, sizeof size, "%zx", piece.size());
    server.SetEndless("/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close",
                      std::string(size) + "\r\n" + piece + "\r\n");
    server.SetEndless("/plain", "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream", piece);
    server.SetEndless("/announced", "HTTP/1.0 200 OK\r\nContent-Length: 100000000", piece);
    const std::string bomb = GzipOfZeros(128LL << 20);
    server.Set("/bomb", {"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()),
                         bomb});
    const long long limit = InternetLimits().MaxBytes;
    struct Case {
        const char* path;
        long long most;   // peak growth allowed
    };
    for (const Case& c : {Case{"/chunked", limit + (8 << 20)}, Case{"/plain", limit + (8 << 20)},
                          Case{"/announced", 16 << 20}}) {
        Download d;
        const auto start = std::chrono::steady_clock::now();
        const long long growth = PeakMemory::Growth([&] { d = Fetch(server.Url(c.path)); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(d.ok) << c.path;
        EXPECT_EQ(d.error, ERROR_INTERNET_SIZE_LIMIT) << c.path;
        EXPECT_LT(seconds, Sanitizer::Active ? 100 : 15) << c.path;  // (a sanitizer's build is slower)
        std::printf("%s: refused in %.2f s, peak growth %lld MiB\n", c.path, seconds, growth >> 20);
        if (PeakMemory::Measured) {
            EXPECT_LT(growth, c.most) << c.path << ": " << (growth >> 20) << " MiB";
        }
    }
    // Trailer lines without end after a chunked body: the library would keep
    // every one of them.
    server.SetEndless("/trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close",
                      "X-Trailer: " + std::string(1000, 't') + "\r\n", "5\r\nhello\r\n0\r\n");
    {
        Download d;
        const long long growth = PeakMemory::Growth([&] { d = Fetch(server.Url("/trailers")); });
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, ERROR_INTERNET_SIZE_LIMIT);
        if (PeakMemory::Measured) {
            EXPECT_LT(growth, 16 << 20) << (growth >> 20) << " MiB";
        }
    }
    // Nothing is decompressed: the bytes are the ones sent.
    Download d;
    const long long growth = PeakMemory::Growth([&] { d = Fetch(server.Url("/bomb")); });
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.bytes.size(), bomb.size());
    EXPECT_EQ(d.bytes == bomb, true);
    if (PeakMemory::Measured) {
        EXPECT_LT(growth, 16 << 20) << (growth >> 20) << " MiB";
    }
    for (const auto& head : server.Requests()) EXPECT_EQ(head.find("gzip"), std::string::npos) << head;
}

// ftp addresses come through the same routines, with the same limits and
// coded failures, against a real FTP server on the loopback address.
TEST(WinInet, FtpAddressesDownloadWithTheSameLimitsAndCodes) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.Ready()) << "an FTP server (/usr/bin/python3 -m pyftpdlib) could not be started";
    const std::string body = "<chart>\r\n" + std::string(300000, 'f') + "\r\n</chart>";
    server.Put("chart.plot", body);
    server.Put("big.plot", std::string(3000, 'b'));

    const Download d = Fetch(server.Url("/chart.plot"));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.bytes == body, true) << d.bytes.size() << " bytes";

    // A server that takes the connection and never greets.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::listen(silent, 4);
    socklen_t len = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string silentUrl = "ftp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/a.plot";

    InternetLimits().MaxBytes = 2048;
    struct Case {
        std::string url;
        DWORD error;
        const char* inMessage;
        int timeoutMs;   // the server waits some seconds before it refuses a login
    };
    const Case cases[] = {
        {server.Url("/missing.plot"), ERROR_INTERNET_EXTENDED_ERROR, "refused the file", 5000},
        {server.Url("/big.plot"), ERROR_INTERNET_SIZE_LIMIT, "size limit", 5000},
        {server.Url("someone:secret", "/chart.plot"), ERROR_INTERNET_LOGIN_FAILURE, "refused the login", 8000},
        {silentUrl, ERROR_INTERNET_TIMEOUT, "timed out", 1000},
    };
    for (const Case& c : cases) {
        InternetLimits().TimeoutMs = c.timeoutMs;
        const auto start = std::chrono::steady_clock::now();
        const Download failed = Fetch(c.url);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(failed.ok) << c.url;
        EXPECT_EQ(failed.error, c.error) << c.url;
        EXPECT_LT(seconds, c.timeoutMs / 1000.0 + 2) << c.url;
        const AnsiString message = InternetErrorMessage(failed.error);
        EXPECT_NE(message.Pos(c.inMessage), 0) << c.url << ": " << message.str();
        EXPECT_EQ(message.SubString(message.Length() - 2, 3), ".\r\n") << c.url << ": " << message.str();
    }
    InternetLimits() = TInternetLimits();
    ::close(silent);
}
