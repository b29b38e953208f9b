// PlotURL: files, downloads and their cache.
#include "chart/tools/PlotURL.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotHtml.h"
#include "chart/tools/PlotStore.h"
#include "platform/kernel/WinBase.h"
#include "platform/services/SysInfo.h"
#include "platform/services/WinInet.h"

#include <algorithm>
#include <deque>
#include <vector>

KW_IMPLEMENT_CLASS(TPlotSeriesSourceFile)
void TPlotSeriesSourceFile::DescribeClass(TClassBuilder<TPlotSeriesSourceFile>&) {}
KW_IMPLEMENT_CLASS(TChartWebSource)
void TChartWebSource::DescribeClass(TClassBuilder<TChartWebSource>& c) {
    c.Property("Chart", &TChartWebSource::Chart, &TChartWebSource::SetChart);
    c.Property("URL", &TChartWebSource::URL, &TChartWebSource::SetURL);
}
KW_IMPLEMENT_CLASS(TCachedStream)
void TCachedStream::DescribeClass(TClassBuilder<TCachedStream>&) {}

HMODULE PlotWinInetDLL = 0;

namespace {
using TInternetOpen = HINTERNET (*)(const char*, DWORD, const char*, const char*, DWORD);
using TInternetOpenUrl = HINTERNET (*)(HINTERNET, const char*, const char*, DWORD, DWORD, std::uintptr_t);
using TInternetReadFile = BOOL (*)(HINTERNET, void*, DWORD, DWORD*);
using TInternetCloseHandle = BOOL (*)(HINTERNET);

struct TWinInet {
    TInternetOpen Open = nullptr;
    TInternetOpenUrl OpenUrl = nullptr;
    TInternetReadFile Read = nullptr;
    TInternetCloseHandle Close = nullptr;
    bool Tried = false;
    bool Ready() const { return Open && OpenUrl && Read && Close; }
};

TWinInet& WinInet() {
    static TWinInet library;
    if (!library.Tried) {
        library.Tried = true;
        PlotWinInetDLL = PlotLoadLibrary("wininet.dll");
        if (PlotWinInetDLL) {
            library.Open = reinterpret_cast<TInternetOpen>(GetProcAddress(PlotWinInetDLL, "InternetOpenA"));
            library.OpenUrl = reinterpret_cast<TInternetOpenUrl>(GetProcAddress(PlotWinInetDLL, "InternetOpenUrlA"));
            library.Read = reinterpret_cast<TInternetReadFile>(GetProcAddress(PlotWinInetDLL, "InternetReadFile"));
            library.Close = reinterpret_cast<TInternetCloseHandle>(GetProcAddress(PlotWinInetDLL, "InternetCloseHandle"));
        }
    }
    return library;
}

std::deque<std::unique_ptr<TCachedStream>>& Cache() {
    static std::deque<std::unique_ptr<TCachedStream>> cache;
    return cache;
}

// The key of an address in the cache: trimmed, with the scheme and the host
// name in lower case, as they mean the same in any letter case. The user,
// the path and the query stay as written: a server may hold /a.png and
// /A.png apart, and one entry for both would show the wrong picture.
AnsiString CacheKey(const AnsiString& URL) {
    AnsiString key = URL.Trim();
    std::string& text = key.str();
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return key;
    const size_t authority = scheme + 3;
    const size_t end = std::min(text.find_first_of("/?#", authority), text.size());
    const size_t at = text.find_last_of('@', end == 0 ? 0 : end - 1);
    const size_t host = at != std::string::npos && at >= authority ? at + 1 : authority;
    auto lower = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    };
    lower(0, scheme);
    lower(host, end);
    return key;
}

long long CacheBytes() {
    long long total = 0;
    for (const auto& entry : Cache()) total += entry->Stream->Size();
    return total;
}
}  // namespace

AnsiString PlotShownAddress(const AnsiString& URL) {
    std::string text = URL.str();
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return URL;
    const size_t start = scheme + 3;
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    if (end == start) return URL;
    const size_t at = text.rfind('@', end - 1);
    if (at == std::string::npos || at < start) return URL;
    const size_t colon = text.find(':', start);
    if (colon < at) text.erase(colon, at - colon);
    return AnsiString(text);
}

int DownloadURL(const char* URL, TStream* Stream) {
    TWinInet& library = WinInet();
    if (!library.Ready()) {
        ShowMessageUser(AnsiString("Cannot load WinInet.dll to access RazArade file: ") + (URL ? URL : ""));
        return -1;
    }
    HINTERNET internet = library.Open("Plot", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 4);
    if (!internet) return static_cast<int>(GetLastError());
    int result = -1;
    HINTERNET file = library.OpenUrl(internet, URL ? URL : "", nullptr, 0x80000000u,
                                     INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                         INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_HYPERLINK,
                                     0);
    if (!file) {
        result = static_cast<int>(GetLastError());
    } else {
        Stream->SetPosition(0);
        std::vector<char> buffer(0x20000);
        for (;;) {
            DWORD read = 0;
            if (!library.Read(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
                result = static_cast<int>(GetLastError());
                break;
            }
            if (read == 0) {
                Stream->SetPosition(0);
                result = 0;
                break;
            }
            Stream->WriteBuffer(buffer.data(), static_cast<int>(read));
        }
        if (!library.Close(file)) result = static_cast<int>(GetLastError());
    }
    if (!library.Close(internet)) result = static_cast<int>(GetLastError());
    return result;
}

AnsiString PlotURLErrorMessage(int Code) {
    char buffer[1024] = {};
    WinInet();
    const HMODULE module = PlotWinInetDLL;
    if (!module) return AnsiString();
    const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, module,
                                  static_cast<DWORD>(Code), 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) < '!' || text.back() == '.')) text.pop_back();
    return AnsiString(text);
}

bool PlotIsURL(const AnsiString& Text) {
    const AnsiString s = Text.Trim().UpperCase();
    // Secure web addresses are addresses too, though "HTTP://" is not in them.
    return s.Pos("HTTP://") > 0 || s.Pos("HTTPS://") > 0 || s.Pos("FTP://") > 0;
}

void LoadChartFromURL(TCustomChart*& Chart, const AnsiString& URL) {
    TMemoryStream stream;
    const int code = DownloadURL(URL.Trim().c_str(), &stream);
    if (code != 0)
        throw ChartException(Format(PlotMsg_CannotLoadChartFromURL, code,
                                    AnsiString("\r") + PlotShownAddress(URL) + "\r" + PlotURLErrorMessage(code)));
    const int left = Chart->Left(), top = Chart->Top(), width = Chart->Width(), height = Chart->Height();
    stream.SetPosition(0);
    LoadChartFromStream(Chart, &stream);
    if (Chart->ComponentState().Contains(csDesigning)) Chart->SetBounds(left, top, width, height);
}

// Series sources on files and addresses.

void TPlotSeriesSourceFile::SetFileName(const AnsiString& Value) {
    if (FFileName == Value) return;
    Close();
    FFileName = Value;
}

void TPlotSeriesSourceFile::Load() {
    if (!Series() || FFileName.IsEmpty()) return;
    // The address that is checked is the one fetched: blanks around it go first.
    const AnsiString address = FFileName.Trim();
    if (PlotIsURL(address)) LoadFromURL(address);
    else LoadFromFile(FFileName);
}

void TPlotSeriesSourceFile::ReadFile(const AnsiString& FileName, TMemoryStream& Bytes) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    // Measured before it is read: a file past the limit is refused whole.
    if (file.Size() > PlotURLMaxBytes)
        throw ChartException("The file " + FileName + " is larger than " +
                             IntToStr(static_cast<int>(PlotURLMaxBytes / (1024 * 1024))) + " MiB");
    Bytes.SetSize(0);
    Bytes.CopyFrom(&file, file.Size());
    Bytes.SetPosition(0);
}

void TPlotSeriesSourceFile::ReadURL(const AnsiString& URL, TMemoryStream& Bytes) {
    Bytes.SetSize(0);
    const int code = DownloadURL(URL.c_str(), &Bytes);
    if (code != 0)
        throw ChartException(
            Format(PlotMsg_CannotLoadSeriesDataFromURL, code, PlotShownAddress(URL) + " " + PlotURLErrorMessage(code)));
    Bytes.SetPosition(0);
}

void TPlotSeriesSourceFile::LoadFromFile(const AnsiString& FileName) {
    TMemoryStream bytes;
    ReadFile(FileName, bytes);
    LoadFromStream(&bytes);
}

void TPlotSeriesSourceFile::LoadFromURL(const AnsiString& URL) {
    TMemoryStream bytes;
    ReadURL(URL, bytes);
    LoadFromStream(&bytes);
}

void TPlotSeriesSourceFile::LoadFromStream(TStream*) {
    if (!Series()) throw Exception(PlotMsg_NoSeriesSelected);
}

// The web source.

TChartWebSource::TChartWebSource(TComponent* AOwner) : TComponent(AOwner) {}

TChartWebSource::~TChartWebSource() {
    if (FChart) FChart->RemoveFreeNotification(this);
}

void TChartWebSource::SetChart(TCustomChart* Value) {
    if (FChart == Value) return;
    if (FChart) FChart->RemoveFreeNotification(this);
    FChart = Value;
    if (FChart) FChart->FreeNotification(this);
}

void TChartWebSource::Execute() {
    if (!FChart || FURL.IsEmpty()) return;
    TCustomChart* chart = FChart;
    LoadChartFromURL(chart, FURL);
}

void TChartWebSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FChart) FChart = nullptr;
}

// The cache.

int PlotCachedDownload(const AnsiString& URL, TMemoryStream* Stream) {
    auto& cache = Cache();
    const AnsiString key = CacheKey(URL);
    for (auto& entry : cache)
        if (entry->URL == key) {
            Stream->SetSize(0);
            Stream->CopyFrom(entry->Stream.get(), 0);
            Stream->SetPosition(0);
            return 0;
        }
    // A picture is fetched while a chart is drawn: it waits less than a download the user asked for.
    TInternetLimits& limits = InternetLimits();
    const int timeout = limits.TimeoutMs;
    limits.TimeoutMs = std::min(timeout, PlotURLPictureTimeoutMs);
    // Fetched straight into the caller's stream: a download larger than the
    // whole cache is handed over, not kept, and so held only once.
    Stream->SetSize(0);
    const int code = DownloadURL(URL.Trim().c_str(), Stream);
    limits.TimeoutMs = timeout;
    if (code != 0) {
        Stream->SetSize(0);
        return code;
    }
    Stream->SetPosition(0);
    if (Stream->Size() > PlotURLCacheBytes) return 0;
    auto entry = std::make_unique<TCachedStream>(key);
    entry->Stream->CopyFrom(Stream, 0);
    entry->Stream->SetPosition(0);
    Stream->SetPosition(0);
    cache.push_back(std::move(entry));
    while (static_cast<int>(cache.size()) > PlotURLCacheEntries || CacheBytes() > PlotURLCacheBytes) cache.pop_front();
    return 0;
}

int PlotURLCacheCount() { return static_cast<int>(Cache().size()); }
void PlotURLClearCache() { Cache().clear(); }

void PlotURLInitialization() {
    RegisterClasses({TChartWebSource::StaticClass()});
    GraphicDownload = [](const AnsiString& URL, TMemoryStream* Stream) { return PlotCachedDownload(URL, Stream); };
}

void PlotURLFinalization() {
    GraphicDownload = nullptr;
    PlotURLClearCache();
}
