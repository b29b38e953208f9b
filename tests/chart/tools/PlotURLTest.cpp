// Files and downloads of the chart: which texts are addresses, downloads
// against a loopback server (a non-2xx answer is an error, never content),
// a chart and series data loaded from an address or a file, the web source,
// the picture cache (one key for an address in any case of its scheme and
// host, failures kept out, bounded), and what a
// large body costs in memory.
#include "chart/tools/PlotURL.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotHtml.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotXML.h"
#include "platform/services/WinInet.h"
#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PeakMemory.h"
#include "support/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
std::string Bytes(TMemoryStream& s) { return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())); }

std::string ChartStream(TCustomChart* chart) {
    TMemoryStream s;
    SaveChartToStream(chart, &s, true, false);
    return Bytes(s);
}

class PlotURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClasses({TChartSeries::StaticClass()});
        PlotURLInitialization();
        PlotURLClearCache();
    }
    void TearDown() override { PlotURLFinalization(); }
    LoopbackHttpServer server;
};

TEST(PlotIsURL, AWebOrFileTransferSchemeAnywhereInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"http://host/a.plot", true},
        {"  HTTPS://host/a.plot  ", true},
        {"Http://host", true},
        {"ftp://host/a.plot", true},
        {" FTP://HOST/A.PLOT", true},
        {"see http://host/a.plot", true},
        {"C:\\data\\HTTP://x.plot", true},
        {"C:\\data\\a.plot", false},
        {"/home/u/data.xml", false},
        {"data.xml", false},
        {"", false},
        {"http:/host", false},
        {"sftp:/host", false},
    };
    for (const auto& [text, url] : cases) EXPECT_EQ(PlotIsURL(text), url) << text;
}

TEST_F(PlotURLTest, DownloadsGiveTheBodyOrAnErrorCode) {
    server.Set("/ok", LoopbackHttpServer::Ok("hello"));
    server.Set("/fail", {"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 5", "oops!"});
    TMemoryStream s;
    s.WriteBuffer("old", 3);
    EXPECT_EQ(DownloadURL(server.Url("/ok").c_str(), &s), 0);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(Bytes(s).substr(0, 5), "hello");
    TMemoryStream bad;
    for (const char* path : {"/missing", "/fail"}) {
        const int code = DownloadURL(server.Url(path).c_str(), &bad);
        EXPECT_EQ(code, static_cast<int>(ERROR_INTERNET_HTTP_STATUS)) << path;
        EXPECT_EQ(bad.Size(), 0) << "an error page is no content";
    }
    EXPECT_NE(PlotURLErrorMessage(ERROR_INTERNET_HTTP_STATUS).Pos("HTTP status 500"), 0);
    const AnsiString message = PlotURLErrorMessage(ERROR_INTERNET_TIMEOUT);
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_NE(message[message.Length()], '.');
    EXPECT_GT(static_cast<unsigned char>(message[message.Length()]), ' ');
}

TEST_F(PlotURLTest, ChartsLoadFromAnAddressAndAFailureKeepsTheChart) {
    TChart source(nullptr);
    auto* series = new TChartSeries(&source);
    series->SetName("Remote");
    source.AddSeries(series);
    series->AddXY(1, 2);
    server.Set("/chart.plot", LoopbackHttpServer::Ok(ChartStream(&source)));

    TChart target(nullptr);
    target.AddSeries(new TChartSeries(&target));
    TCustomChart* c = &target;
    try {
        LoadChartFromURL(c, server.Url("/gone.plot").c_str());
        ADD_FAILURE() << "a 404 loaded";
    } catch (const ChartException& e) {
        const std::string text = e.Message.str();
        EXPECT_EQ(text.rfind("Error code: 12990 downloading Chart from URL: \r" + server.Url("/gone.plot") + "\r", 0), 0u)
            << text;
    }
    EXPECT_EQ(target.SeriesCount(), 1);

    TChartWebSource web(nullptr);
    web.Execute();   // no chart, no address: nothing
    web.SetChart(&target);
    web.Execute();
    EXPECT_EQ(server.Requests().size(), 1u);
    web.SetURL(server.Url("/chart.plot").c_str());
    web.Execute();
    ASSERT_EQ(target.SeriesCount(), 1);
    EXPECT_EQ(target.GetSeries(0)->Name(), "Remote");
    EXPECT_EQ(target.GetSeries(0)->YValue(0), 2);
}

TEST_F(PlotURLTest, AChartLoadsFromAnFtpAddress) {
    LoopbackFtpServer ftp;
    ASSERT_TRUE(ftp.Ready());
    TChart source(nullptr);
    auto* series = new TChartSeries(&source);
    series->SetName("Remote");
    source.AddSeries(series);
    series->AddXY(1, 7);
    ftp.Put("chart.plot", ChartStream(&source));

    TChart target(nullptr);
    TChartWebSource web(nullptr);
    web.SetChart(&target);
    web.SetURL(ftp.Url("/chart.plot").c_str());
    web.Execute();
    ASSERT_EQ(target.SeriesCount(), 1);
    EXPECT_EQ(target.GetSeries(0)->YValue(0), 7);
}

// The size an FTP server gives is checked: one that is no number refuses
// the download, and a body shorter than the size is an error, never a chart
// cut short.
TEST_F(PlotURLTest, AnFtpSizeThatIsNoSizeOrAShortBodyIsAnError) {
    TChart source(nullptr);
    auto* series = new TChartSeries(&source);
    series->SetName("Remote");
    source.AddSeries(series);
    for (int i = 0; i < 400; ++i) series->AddXY(i, i % 7);
    const std::string body = ChartStream(&source);
    const std::string size = std::to_string(body.size());
    struct Case {
        std::string sizeAnswer;
        long long sent;
        DWORD code;
    };
    const Case cases[] = {
        {"213 -5", -1, ERROR_HTTP_INVALID_SERVER_RESPONSE},
        {"213 +" + size, -1, ERROR_HTTP_INVALID_SERVER_RESPONSE},
        {"213 size " + size, -1, ERROR_HTTP_INVALID_SERVER_RESPONSE},
        {"213 ", -1, ERROR_HTTP_INVALID_SERVER_RESPONSE},
        {"213 " + size, 5, ERROR_INTERNET_CONNECTION_ABORTED},
        {"213 " + size, static_cast<long long>(body.size()) - 1, ERROR_INTERNET_CONNECTION_ABORTED},
    };
    for (const Case& c : cases) {
        ScriptedFtpServer ftp(body, c.sizeAnswer, c.sent);
        TMemoryStream stream;
        EXPECT_EQ(DownloadURL(ftp.Url("/chart.plot").c_str(), &stream), static_cast<int>(c.code)) << c.sizeAnswer;
        EXPECT_EQ(stream.Size(), 0) << c.sizeAnswer;

        TChart target(nullptr);
        target.AddSeries(new TChartSeries(&target));
        TCustomChart* chart = &target;
        try {
            LoadChartFromURL(chart, ftp.Url("/chart.plot").c_str());
            ADD_FAILURE() << c.sizeAnswer << ", " << c.sent << " bytes: loaded";
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message.str().rfind("Error code: " + std::to_string(c.code) + " downloading Chart from URL: ", 0), 0u)
                << e.Message.str();
        }
        EXPECT_EQ(target.SeriesCount(), 1) << c.sizeAnswer;
        EXPECT_EQ(target.GetSeries(0)->Count(), 0) << c.sizeAnswer;
    }
    // The whole body gives the chart, with a true size and with a size
    // smaller than the file (the body is never cut at the size).
    for (const std::string& answer : {"213 " + size, std::string("213 5")}) {
        ScriptedFtpServer ftp(body, answer);
        TChart target(nullptr);
        TCustomChart* chart = &target;
        LoadChartFromURL(chart, ftp.Url("/chart.plot").c_str());
        ASSERT_EQ(target.SeriesCount(), 1) << answer;
        EXPECT_EQ(target.GetSeries(0)->Count(), 400) << answer;
        TMemoryStream stream;
        EXPECT_EQ(DownloadURL(ftp.Url("/chart.plot").c_str(), &stream), 0) << answer;
        EXPECT_EQ(stream.Size(), static_cast<Int64>(body.size())) << answer;
    }
}

// A server's answer quoted in an error text shows its control bytes escaped.
TEST_F(PlotURLTest, ControlBytesOfAnAnswerAreShownEscaped) {
    ScriptedFtpServer ftp("x", std::string("213 \x1b[31m1\x07\0002", 13));
    TChart target(nullptr);
    TCustomChart* chart = &target;
    try {
        LoadChartFromURL(chart, ftp.Url("/a.plot").c_str());
        ADD_FAILURE() << "loaded";
    } catch (const ChartException& e) {
        const std::string text = e.Message.str();
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
        EXPECT_NE(text.find("\\x1B[31m1\\x07\\x002"), std::string::npos) << text;
    }
}

// An address the transfer refuses to send is an invalid address, whatever
// part of it is at fault; and a password in an address is never shown.
TEST_F(PlotURLTest, ARefusedAddressIsInvalidAndItsPasswordIsNotShown) {
    ScriptedFtpServer ftp("x", "213 1");
    const std::string host = ftp.Url("");   // ftp://127.0.0.1:port
    const std::string at = host.substr(6);
    const std::string refused[] = {
        host + "/a%0Ab.plot",
        host + "/a%0D%0ADELE%20b.plot",
        host + "/a%00b.plot",
        "ftp://us%0Aer@" + at + "/a.plot",
        "ftp://user:pa%0Dss@" + at + "/a.plot",
        host + "/" + std::string(120000, 'a') + ".plot",
    };
    for (const std::string& url : refused) {
        TMemoryStream stream;
        EXPECT_EQ(DownloadURL(url.c_str(), &stream), static_cast<int>(ERROR_INTERNET_INVALID_URL)) << url.substr(0, 80);
    }
    for (const auto& c : ftp.Commands()) ADD_FAILURE() << "a refused address reached the server: " << c.substr(0, 60);

    // The password stays out of the error text, of the web and of ftp; also
    // when the download arrived and is not what it should be.
    server.Set("/bad.xml", LoopbackHttpServer::Ok("no document"));
    {
        TChart target(nullptr);
        auto* series = new TChartSeries(&target);
        target.AddSeries(series);
        TPlotXMLSource xml(nullptr);
        xml.SetSeries(series);
        xml.SetFileName(("http://user:s3cret@" + server.Url("/bad.xml").substr(7)).c_str());
        try {
            xml.Load();
            ADD_FAILURE() << "loaded";
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message.str().find("s3cret"), std::string::npos) << e.Message.str();
            EXPECT_NE(e.Message.str().find("user@127.0.0.1"), std::string::npos) << e.Message.str();
        }
    }
    for (const std::string& url : {"http://user:s3cret@" + server.Url("/gone.plot").substr(7),
                                   "ftp://user:s3cret@" + at + "/a%0Ab.plot"}) {
        TChart target(nullptr);
        TCustomChart* chart = &target;
        try {
            LoadChartFromURL(chart, url.c_str());
            ADD_FAILURE() << url;
        } catch (const ChartException& e) {
            const std::string text = e.Message.str();
            EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
            EXPECT_NE(text.find("user@127.0.0.1"), std::string::npos) << "the rest of the address is shown: " << text;
        }
        auto* series = new TChartSeries(&target);
        target.AddSeries(series);
        TPlotXMLSource xml(nullptr);
        xml.SetSeries(series);
        xml.SetFileName(url.c_str());
        try {
            xml.Load();
            ADD_FAILURE() << url;
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message.str().find("s3cret"), std::string::npos) << e.Message.str();
        }
    }
}

TEST_F(PlotURLTest, SeriesDataFromAnAddressOrAFile) {
    const std::string document =
        "<series title=\"A\"><points count=\"2\"><point Y=\"5\"/><point Y=\"6\"/></points></series>";
    server.Set("/data.xml", LoopbackHttpServer::Ok(document));
    TChart chart(nullptr);
    auto* target = new TChartSeries(&chart);
    chart.AddSeries(target);
    auto source = std::make_unique<TPlotXMLSource>(nullptr);
    source->SetSeries(target);
    source->SetFileName(server.Url("/data.xml").c_str());
    source->Load();
    ASSERT_EQ(target->Count(), 2);
    EXPECT_EQ(target->YValue(1), 6);

    source->SetFileName(server.Url("/absent.xml").c_str());
    try {
        source->Load();
        ADD_FAILURE() << "a 404 loaded";
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message.str().rfind("Error code: 12990 downloading Series data from URL: ", 0), 0u) << e.Message.str();
    }

    const auto file = std::filesystem::path(::testing::TempDir()) / "plot_url_data.xml";
    std::ofstream(file) << document;
    source->SetFileName(file.string().c_str());
    source->SetLoadMode(lmAppend);
    source->Load();
    EXPECT_EQ(target->Count(), 4);
    std::filesystem::remove(file);

    // The base reads nothing and asks for a series.
    TPlotSeriesSourceFile bare(nullptr);
    TMemoryStream empty;
    try {
        bare.LoadFromStream(&empty);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "No Series selected");
    }
}

TEST_F(PlotURLTest, TheCacheServesExactAddressesOnce) {
    server.Set("/a.png", LoopbackHttpServer::Ok("A"));
    server.Set("/A.png", LoopbackHttpServer::Ok("upper"));
    TMemoryStream s;
    ASSERT_EQ(GraphicDownload(server.Url("/a.png").c_str(), &s), 0);
    EXPECT_EQ(Bytes(s), "A");
    ASSERT_EQ(GraphicDownload(server.Url("/a.png").c_str(), &s), 0);
    EXPECT_EQ(Bytes(s), "A");
    EXPECT_EQ(server.Requests().size(), 1u) << "the second came from the cache";
    // Another letter case is another address.
    ASSERT_EQ(GraphicDownload(server.Url("/A.png").c_str(), &s), 0);
    EXPECT_EQ(Bytes(s), "upper");
    EXPECT_EQ(server.Requests().size(), 2u);

    // A failure leaves no entry: the next request asks again.
    EXPECT_NE(GraphicDownload(server.Url("/later.png").c_str(), &s), 0);
    EXPECT_EQ(PlotURLCacheCount(), 2);
    server.Set("/later.png", LoopbackHttpServer::Ok("now"));
    EXPECT_EQ(GraphicDownload(server.Url("/later.png").c_str(), &s), 0);
    EXPECT_EQ(Bytes(s), "now");
}

// The scheme and the host name of an address are the same in any letter
// case: a picture asked for again with them written otherwise comes from the
// cache. The path stays exact, as a server may hold /a.png and /A.png apart.
TEST_F(PlotURLTest, TheCacheTakesSchemeAndHostInAnyLetterCase) {
    server.Set("/pic.png", LoopbackHttpServer::Ok("P"));
    server.Set("/PIC.png", LoopbackHttpServer::Ok("other"));
    server.Set("/pic.png?v=1", LoopbackHttpServer::Ok("P"));
    server.Set("/pic.png?V=1", LoopbackHttpServer::Ok("P"));
    const std::string port = server.Url("").substr(std::string("http://127.0.0.1").size());
    const struct {
        std::string address;
        const char* bytes;
        size_t requests;  // after this download
    } steps[] = {
        {"http://localhost" + port + "/pic.png", "P", 1},
        {"HTTP://LOCALHOST" + port + "/pic.png", "P", 1},
        {"  Http://LocalHost" + port + "/pic.png ", "P", 1},
        {"http://localhost" + port + "/PIC.png", "other", 2},
        {"HTTP://LOCALHOST" + port + "/PIC.png", "other", 2},
        {"http://localhost" + port + "/pic.png?v=1", "P", 3},
        {"http://localhost" + port + "/pic.png?V=1", "P", 4},
    };
    for (const auto& step : steps) {
        TMemoryStream s;
        ASSERT_EQ(GraphicDownload(step.address.c_str(), &s), 0) << step.address;
        EXPECT_EQ(Bytes(s), step.bytes) << step.address;
        EXPECT_EQ(server.Requests().size(), step.requests) << step.address;
    }
}

// As a chart text meets it: a picture named with its scheme and host in
// capitals shows from the one download of the same picture in small letters.
TEST_F(PlotURLTest, AChartTextsPictureInCapitalsComesFromTheCache) {
    TBitmap red;
    red.SetPixelFormat(pf24bit);
    red.SetSize(6, 4);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 6, 4));
    TMemoryStream bmp;
    red.SaveToStream(&bmp);
    server.Set("/p.bmp", LoopbackHttpServer::Ok(Bytes(bmp)));
    GraphicFileExtension = [](const AnsiString& extension) -> TGraphic* {
        return extension == ".BMP" ? new TBitmap : nullptr;
    };
    const std::string port = server.Url("").substr(std::string("http://127.0.0.1").size());
    for (const char* host : {"http://localhost", "HTTP://LOCALHOST"}) {
        SCOPED_TRACE(host);
        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(40, 20);
        TPlotCanvas3D canvas;
        canvas.SetUseBuffer(false);
        canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, TRect(0, 0, 40, 20));
        canvas.ResetState();
        HtmlTextOut(&canvas, 0, 0, AnsiString(("<IMG SRC=\"" + std::string(host) + port + "/p.bmp\">").c_str()));
        EXPECT_EQ(target.Canvas()->Pixels(2, 2), clRed) << "the picture shows";
        EXPECT_EQ(server.Requests().size(), 1u);
    }
    GraphicFileExtension = nullptr;
    HtmlReloadPictures();
}

TEST_F(PlotURLTest, TheCacheIsBounded) {
    for (int t = 0; t <= PlotURLCacheEntries; ++t) {
        const std::string path = "/p" + std::to_string(t);
        server.Set(path, LoopbackHttpServer::Ok("x"));
        TMemoryStream s;
        ASSERT_EQ(PlotCachedDownload(server.Url(path).c_str(), &s), 0);
    }
    EXPECT_EQ(PlotURLCacheCount(), PlotURLCacheEntries);
    // The oldest went first.
    TMemoryStream s;
    const size_t before = server.Requests().size();
    ASSERT_EQ(PlotCachedDownload(server.Url("/p0").c_str(), &s), 0);
    EXPECT_EQ(server.Requests().size(), before + 1);
    ASSERT_EQ(PlotCachedDownload(server.Url("/p" + std::to_string(PlotURLCacheEntries)).c_str(), &s), 0);
    EXPECT_EQ(server.Requests().size(), before + 1);
}
}  // namespace

namespace {
// Blanks around an address: it is an address, and the one fetched.
TEST_F(PlotURLTest, BlanksAroundAnAddressAreTrimmedBeforeTheDownload) {
    server.Set("/data.xml", LoopbackHttpServer::Ok("<series><points><point Y=\"5\"/></points></series>"));
    TChart chart(nullptr);
    auto* target = new TChartSeries(&chart);
    chart.AddSeries(target);
    auto source = std::make_unique<TPlotXMLSource>(nullptr);
    source->SetSeries(target);
    source->SetFileName(("  " + server.Url("/data.xml") + " ").c_str());
    source->Load();
    ASSERT_EQ(target->Count(), 1);
    EXPECT_EQ(target->YValue(0), 5);
    TStringList titles;
    source->FillSeries(&titles);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// A picture is drawn while the chart paints: an address that does not
// answer holds the paint for a bounded time, shorter than a download's.
TEST_F(PlotURLTest, APictureWaitsABoundedTime) {
    server.Set("/still.png", {"", "", true});
    ASSERT_GT(InternetLimits().TimeoutMs, PlotURLPictureTimeoutMs);
    TMemoryStream s;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(GraphicDownload(server.Url("/still.png").c_str(), &s), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, PlotURLPictureTimeoutMs / 1000.0 + 2);
    EXPECT_EQ(InternetLimits().TimeoutMs, TInternetLimits().TimeoutMs) << "the limit of other downloads is kept";
}
}  // namespace

// A body near the limit costs little more than itself: it is never held
// twice on its way into the stream, on the data road or the picture road
// (which keeps no copy of a body larger than its cache).
TEST_F(PlotURLTest, AnAcceptedBodyIsHeldAboutOnce) {
    const long long data = 60LL << 20, picture = 50LL << 20;
    // Made as they are sent: bodies the server held would be memory of this
    // process that the kernel may swap out and read back in meanwhile.
    server.Set("/data", LoopbackHttpServer::OkFilled(data, 'd'));
    server.Set("/picture.bmp", LoopbackHttpServer::OkFilled(picture, 'p'));
    {
        TMemoryStream stream;
        const long long growth = PeakMemory::Growth([&] { EXPECT_EQ(DownloadURL(server.Url("/data").c_str(), &stream), 0); });
        ASSERT_EQ(stream.Size(), data);
        EXPECT_TRUE(Bytes(stream) == std::string(static_cast<size_t>(data), 'd'));
        std::printf("data road: %.2f times the body\n", static_cast<double>(growth) / static_cast<double>(data));
        if (PeakMemory::Measured) {
            EXPECT_LT(growth, data + data / 4) << (growth >> 20) << " MiB";
        }
    }
    {
        TMemoryStream stream;
        const long long growth =
            PeakMemory::Growth([&] { EXPECT_EQ(GraphicDownload(server.Url("/picture.bmp").c_str(), &stream), 0); });
        ASSERT_EQ(stream.Size(), picture);
        EXPECT_TRUE(Bytes(stream) == std::string(static_cast<size_t>(picture), 'p'));
        EXPECT_EQ(PlotURLCacheCount(), 0);
        std::printf("picture road: %.2f times the body\n", static_cast<double>(growth) / static_cast<double>(picture));
        if (PeakMemory::Measured) {
            EXPECT_LT(growth, picture + picture / 4) << (growth >> 20) << " MiB";
        }
    }
}

// The same on a busy machine: the process shares one core with two threads
// that never wait, so the thread that takes the body's pieces often waits
// its turn. No layer below may read ahead of it meanwhile.
TEST_F(PlotURLTest, ABodyIsHeldAboutOnceOnABusyCore) {
    if (!PeakMemory::Measured) GTEST_SKIP() << "memory is not measured under a sanitizer";
    const long long size = 32LL << 20;
    server.Set("/body", LoopbackHttpServer::OkFilled(size, 'b'));
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int core = 0;
    while (!CPU_ISSET(core, &allowed)) ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    // Every thread of the process (the network's too), and those started later.
    auto pinAll = [](const cpu_set_t& set) {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            sched_setaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof set, &set);
    };
    pinAll(one);
    std::atomic<bool> busy{true};
    std::vector<std::thread> others;
    for (int i = 0; i < 2; ++i)
        others.emplace_back([&] {
            while (busy.load(std::memory_order_relaxed)) {
            }
        });
    for (int i = 0; i < 4; ++i) {
        TMemoryStream stream;
        const long long growth = PeakMemory::Growth([&] { EXPECT_EQ(DownloadURL(server.Url("/body").c_str(), &stream), 0); });
        EXPECT_EQ(stream.Size(), size);
        EXPECT_LT(growth, size + size / 4) << "download " << i << ": " << (growth >> 20) << " MiB";
    }
    busy = false;
    for (auto& t : others) t.join();
    pinAll(allowed);
}
