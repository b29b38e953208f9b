// PlotURL: chart data from a local file or from the web. The download goes
// through the system's internet library, loaded at the first download; a
// failure is an error code with the library's message. The base of the
// series sources that read a file or an address, a chart stream loaded from
// an address, and the cached download that the chart texts use for their
// pictures (fetched once per address, within a bounded cache).
#pragma once

#include "chart/engine/Chart.h"
#include "platform/rtl/Classes.h"
#include "platform/services/SysInfo.h"

#include <memory>

// 0 on success, with the stream holding the bytes from position 0 and set
// to 0; otherwise an error code (-1: the internet library is missing, which
// the user is told).
int DownloadURL(const char* URL, TStream* Stream);
// The internet library's module: 0 until the first download loads it.
extern HMODULE PlotWinInetDLL;
// The internet library's text for the code, without trailing blanks, line
// ends and "."; empty when it has none.
AnsiString PlotURLErrorMessage(int Code);
// An address to download: after trimming, it holds "http://", "https://" or
// "ftp://" anywhere, in any letter case. Anything else is a file name.
bool PlotIsURL(const AnsiString& Text);

// The address as an error text shows it: a password in it is left out
// ("ftp://user:secret@host/a" shows as "ftp://user@host/a").
AnsiString PlotShownAddress(const AnsiString& URL);

// Downloads a chart stream and loads it into the chart; a chart being
// designed keeps its place and size. Raises ChartException with the code,
// the address and the message.
void LoadChartFromURL(TCustomChart*& Chart, const AnsiString& URL);

// Files and downloads read by a series source are at most this large.
constexpr long long PlotURLMaxBytes = 64LL * 1024 * 1024;

// The base of the series sources that read a file or a web address.
class TPlotSeriesSourceFile : public TPlotSeriesSource {
    KW_CLASS(TPlotSeriesSourceFile, TPlotSeriesSource)
public:
    explicit TPlotSeriesSourceFile(TComponent* AOwner) : TPlotSeriesSource(AOwner) {}
    const AnsiString& FileName() const { return FFileName; }
    // A different name closes the source first.
    void SetFileName(const AnsiString& Value);

    // With a series and a file name: the address or the file, through LoadFromStream.
    void Load() override;
    void LoadFromFile(const AnsiString& FileName);
    void LoadFromURL(const AnsiString& URL);
    // The base only checks that a series is set ("No Series selected").
    virtual void LoadFromStream(TStream* Stream);

    // The bytes of the file or the address (at most PlotURLMaxBytes), as
    // LoadFromFile and LoadFromURL read them.
    static void ReadFile(const AnsiString& FileName, TMemoryStream& Bytes);
    static void ReadURL(const AnsiString& URL, TMemoryStream& Bytes);

private:
    AnsiString FFileName;
};

// Loads a chart stream from an address into a chart.
class TChartWebSource : public TComponent {
    KW_CLASS(TChartWebSource, TComponent)
public:
    explicit TChartWebSource(TComponent* AOwner);
    ~TChartWebSource() override;
    TCustomChart* Chart() const { return FChart; }
    void SetChart(TCustomChart* Value);
    const AnsiString& URL() const { return FURL; }
    void SetURL(const AnsiString& Value) { FURL = Value; }
    // With a chart and an address: LoadChartFromURL.
    void Execute();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomChart* FChart = nullptr;
    AnsiString FURL;
};

// One entry of the download cache: the address (its scheme and host in lower
// case, the rest as asked) and its bytes.
class TCachedStream : public TObject {
    KW_CLASS(TCachedStream, TObject)
public:
    explicit TCachedStream(const AnsiString& AURL) : URL(AURL), Stream(std::make_unique<TMemoryStream>()) {}
    AnsiString URL;
    std::unique_ptr<TMemoryStream> Stream;
};

// The cache keeps the latest PlotURLCacheEntries downloads and at most
// PlotURLCacheBytes of them; older entries go first.
constexpr int PlotURLCacheEntries = 64;
constexpr long long PlotURLCacheBytes = 32LL * 1024 * 1024;
// The picture download of the chart texts: from the cache, else downloaded
// and kept. A failed download keeps nothing.
// It waits at most PlotURLPictureTimeoutMs for an address (a chart text
// remembers one that failed and does not wait on it again).
int PlotCachedDownload(const AnsiString& URL, TMemoryStream* Stream);
constexpr int PlotURLPictureTimeoutMs = 5000;
int PlotURLCacheCount();
void PlotURLClearCache();

// The unit's start-up (the cached download installed in the chart texts) and end.
void PlotURLInitialization();
void PlotURLFinalization();
