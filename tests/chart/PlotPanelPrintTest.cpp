// Printing a chart panel on the PDF printer and into any canvas (scaled by
// the map mode, proportional margins, print resolution, failures), and its
// pictures: bitmap, metafile, files, clipboard and the smoothed bitmap.
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotEngine.h"

#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Printers.h"
#include "platform/win/Clipbrd.h"

#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {
// Paints the panel background, then the chart rectangle red.
class TPrintedPanel : public TCustomPlotPanelExtended {
    KW_CLASS(TPrintedPanel, TCustomPlotPanelExtended)
public:
    explicit TPrintedPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {
        SetBevelOuter(bvNone);
        SetColor(clYellow);
    }
    // Fail is asked before anything is painted, so the exception leaves from the midst of the
    // engine's print or picture code. Stripes fills the whole of UserRect and returns, so no red
    // chart lies over the columns.
    void InternalDraw(const TRect& UserRect) override {
        if (Fail) throw std::runtime_error("drawing failed");
        PanelPaint(UserRect);
        TCanvas3D* c = Canvas3D();
        c->Brush()->SetStyle(bsSolid);
        if (Stripes) {
            // Black columns on even pixels of a white panel.
            c->Brush()->SetColor(clWhite);
            c->FillRect(UserRect);
            c->Brush()->SetColor(clBlack);
            for (int x = UserRect.Left; x < UserRect.Right; x += 2)
                c->FillRect(TRect(x, UserRect.Top, x + 1, UserRect.Bottom));
            return;
        }
        c->Brush()->SetColor(clRed);
        c->FillRect(ChartRect);
    }
    bool Fail = false;
    bool Stripes = false;
};
}  // namespace
KW_IMPLEMENT_CLASS(TPrintedPanel)
void TPrintedPanel::DescribeClass(TClassBuilder<TPrintedPanel>&) {}

namespace {
// Nothing is painted here: the tests that look for clWhite count on a freshly sized bitmap being
// white.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// The printer and its job list are shared by the whole process, so SetUp chooses the one and
// empties the other, and TearDown takes the printer away before its folder goes. The panel is a
// member, so it is built before SetUp and freed after TearDown.
class PlotPanelPrint : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: the tests may run at once in separate processes.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_panel_print_") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
        UsePdfPrinter("PDF", FFolder.string().c_str(), 150);
        ClearPrintJobs();
    }
    void TearDown() override {
        UseNoPrinters();
        std::filesystem::remove_all(FFolder);
    }
    std::filesystem::path FFolder;
    std::unique_ptr<TPrintedPanel> panel{new TPrintedPanel(nullptr)};
};

// The rule of the proportional margins with a page of PW x PH.
int RuleMargin(double page, double other) {
    return static_cast<int>(std::nearbyint((page - 0.7 * other) * 100 / page)) / 2;
}
}  // namespace

TEST(PlotPanelPrintMargins, LongerSideTakesSeventyPercentNeverLessThanNothing) {
    // The wide panel takes 15 % left and right and the rule's margin above and below. The tall one
    // swaps the roles: 0.7 * 6600 * 0.625 = 2887.5 of 4800 leaves 39.8 %, rounded to 40, so 20
    // left and right.
    EXPECT_EQ(PlotProportionalMargins(400, 250, 4800, 6600, 1), TRect(15, 34, 15, 34));
    EXPECT_EQ(PlotProportionalMargins(250, 400, 4800, 6600, 1), TRect(RuleMargin(4800, 6600 * 0.625), 15,
                                                                      RuleMargin(4800, 6600 * 0.625), 15));
    // Nearly square on a wide page: the rule gives a negative margin.
    ASSERT_LT(RuleMargin(1000, 0.7 * 2000 * 0.99 / 0.7), 0);
    // The width takes 1400 of 2000, so the height would be 1386 on a page of 1000: -38.6 % rounds
    // to -39, halved to -19, and the margin is held at 0.
    EXPECT_EQ(PlotProportionalMargins(1000, 990, 2000, 1000, 1), TRect(15, 0, 15, 0));
    EXPECT_EQ(PlotProportionalMargins(0, 250, 4800, 6600, 1), TRect(15, 15, 15, 15)) << "empty panel";
    EXPECT_EQ(PlotProportionalMargins(400, 250, 0, 0, 1), TRect(15, 15, 15, 15)) << "empty page";
}

TEST_F(PlotPanelPrint, PrintPutsTheProportionalChartOnOnePage) {
    static_cast<TComponent*>(panel.get())->SetName("TesterChart");
    const int pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
    const int m = RuleMargin(ph, pw * 0.625);
    EXPECT_EQ(panel->CalcProportionalMargins(), TRect(15, m, 15, m));
    // ChartPrintRect also stores the proportional margins in PrintMargins, overwriting what was
    // there. The percentages become page pixels, and the bottom margin is taken off the page
    // height.
    const TRect r = panel->ChartPrintRect();
    EXPECT_EQ(panel->PrintMargins, TRect(15, m, 15, m));
    EXPECT_EQ(r.Left, static_cast<int>(std::nearbyint(15 * pw / 100.0)));
    EXPECT_EQ(r.Bottom, ph - static_cast<int>(std::nearbyint(m * ph / 100.0)));
    panel->Print();
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Title, "TesterChart");
    EXPECT_EQ(PrintJobs()[0].Pages, 1);
    EXPECT_FALSE(PrintJobs()[0].Aborted);
    EXPECT_FALSE(panel->Printing);

    // Without PrintProportional the margins set by hand must come through a print unchanged.
    panel->PrintProportional = false;
    panel->PrintMargins = TRect(10, 10, 10, 10);
    panel->PrintLandscape();
    EXPECT_EQ(PrintJobs().back().Orientation, poLandscape);
    EXPECT_EQ(Printer()->Orientation(), poPortrait) << "the orientation is restored";
    EXPECT_EQ(panel->PrintMargins, TRect(10, 10, 10, 10));
}

TEST_F(PlotPanelPrint, AFailedPrintAbortsTheJobAndRestoresEverything) {
    // The throw comes while the job is open and the panel is printing. The job must end as
    // aborted, the original exception must reach the caller, and the flags must be back, or the
    // next repaint would still act as a print.
    panel->Fail = true;
    EXPECT_THROW(panel->Print(), std::runtime_error);
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_TRUE(PrintJobs()[0].Aborted);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_FALSE(panel->Printing);
    EXPECT_FALSE(panel->Canvas3D()->Metafiling);
    EXPECT_TRUE(panel->GetBufferedDisplay());

    auto target = WhiteBitmap(100, 100);
    // A partial print changes the map mode of a canvas that belongs to the caller. Left in place,
    // the mode would scale whatever the caller draws next.
    EXPECT_THROW(panel->PrintPartialCanvas(target->Canvas(), TRect(0, 0, 100, 100)), std::runtime_error);
    EXPECT_EQ(GetMapMode(target->Canvas()->Handle()), MM_TEXT);
}

TEST_F(PlotPanelPrint, WithoutAPrinterTheMarginsComeFromTheScreen) {
    UseNoPrinters();
    const TRect m = panel->CalcProportionalMargins();
    EXPECT_EQ(m.Left, 15);
    // At 1920 x 1080 the rule gives (1080 - 840) * 100 / 1080 = 22.2, so 22 / 2 = 11. A screen
    // more than about 2.3 times as wide as high gives a negative value, hence the maximum with 0.
    EXPECT_EQ(m.Top, std::max(0, RuleMargin(Screen->Height(), Screen->Width() * 0.625)));
    EXPECT_THROW(panel->Print(), EPrinter);
}

TEST_F(PlotPanelPrint, PartialPrintScalesThePanelIntoTheRectangle) {
    // The panel keeps its 400 x 250 pixels and the targets are 800 x 500, so at resolution 0 the
    // drawing is stretched by two. At -100 the logical size doubles instead, and pixel margins are
    // not stretched.
    struct Case {
        TRect target;
        int resolution;
        TPlotUnits units;
        int redFrom;  // first red column
    } cases[] = {
        {TRect(0, 0, 800, 500), 0, muPercent, 24},      // margins 3 % of 400 = 12, doubled
        {TRect(800, 500, 0, 0), 0, muPercent, 24},      // given right-to-left, bottom-to-top
        {TRect(0, 0, 800, 500), 0, muPixels, 6},        // 3 pixels doubled
        {TRect(0, 0, 800, 500), -100, muPixels, 3},     // drawn at 800 x 500: 3 pixels stay 3
    };
    for (const Case& c : cases) {
        auto target = WhiteBitmap(800, 500);
        panel->PrintResolution = c.resolution;
        panel->SetMarginUnits(c.units);
        panel->PrintPartialCanvas(target->Canvas(), c.target);
        TCanvas* t = target->Canvas();
        EXPECT_EQ(t->Pixels(c.redFrom, 250), clRed) << c.redFrom;
        EXPECT_EQ(t->Pixels(c.redFrom - 1, 250), clWhite) << "printing leaves out the panel colour";
        EXPECT_EQ(GetMapMode(t->Handle()), MM_TEXT);
        EXPECT_FALSE(panel->Printing);
    }
}

// The logical extent takes the print resolution's share of the panel rounded
// to nearest with halves to even, and the target's edges map into it alike.
TEST_F(PlotPanelPrint, MetaBoundsRoundHalvesToEven) {
    // logical is width minus the rounded share: 403 at 50 % takes off 202 and leaves 201, while
    // -100 takes off -400 and gives 800.
    struct Case {
        int width, resolution, logical;
    } cases[] = {
        {401, 50, 201},  // 200.5 -> 200 taken off
        {403, 50, 201},  // 201.5 -> 202
        {10, 25, 8},     // 2.5 -> 2
        {400, -100, 800},
    };
    for (const Case& c : cases) {
        panel->SetBounds(0, 0, c.width, 100);
        panel->PrintResolution = c.resolution;
        TRect r(0, 0, c.width, 100);
        int lw = 0, lh = 0, rw = 0, rh = 0;
        panel->CalcMetaBounds(r, panel->GetRectangle(), lw, lh, rw, rh);
        EXPECT_EQ(lw, c.logical) << c.width << " at " << c.resolution;
    }
    // A 10 x 10 panel at 50 %: 5 x 5 logical pixels on a target 2 x 2 wide.
    panel->SetBounds(0, 0, 10, 10);
    panel->PrintResolution = 50;
    // Five logical pixels on two target pixels make a factor of 2.5: the left edge 3 becomes 7.5
    // and rounds to 8, the top edge 5 becomes 12.5 and rounds to the even 12.
    TRect r(3, 5, 5, 7);
    int lw = 0, lh = 0, rw = 0, rh = 0;
    panel->CalcMetaBounds(r, panel->GetRectangle(), lw, lh, rw, rh);
    EXPECT_EQ(r, TRect(8, 12, 12, 18));  // 7.5, 12.5, 12.5, 17.5
}

TEST_F(PlotPanelPrint, BeforePrintSeesTheTargetAndAnEmptyTargetDrawsNothing) {
    struct Hook : TObject {
        int calls = 0;
        TRect seen;
        void BeforePrint(TCustomPlotPanel* panel, TCanvas*, TRect& r) {
            ++calls;
            seen = r;
            EXPECT_TRUE(panel->Printing);
        }
    } hook;
    // The event keeps the address of hook, a local, so the panel must not print after this test
    // body ends.
    panel->OnBeforePrint = TPlotPrintEvent(&hook, &Hook::BeforePrint);
    auto target = WhiteBitmap(400, 250);
    panel->PrintPartialCanvas(target->Canvas(), TRect(0, 0, 400, 250));
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(hook.seen, TRect(0, 0, 400, 250));
    panel->PrintPartialCanvas(target->Canvas(), TRect(50, 50, 50, 200));
    panel->PrintPartialCanvas(target->Canvas(), TRect(50, 50, 300, 50));
    EXPECT_EQ(hook.calls, 1);
    // An empty panel has no size to scale from; the call must return without an exception and
    // without the event.
    panel->SetBounds(0, 0, 0, 0);
    EXPECT_NO_THROW(panel->PrintPartialCanvas(target->Canvas(), TRect(0, 0, 400, 250)));
    EXPECT_EQ(hook.calls, 1);
}

TEST_F(PlotPanelPrint, BitmapsMetafilesFilesAndClipboard) {
    // The caller owns the returned picture. (5, 5) lies in the margin, which is 12 pixels wide (3
    // % of 400), so unlike a print the bitmap shows the panel colour there.
    std::unique_ptr<TBitmap> bitmap(panel->PlotCreateBitmap());
    EXPECT_EQ(bitmap->Width(), 400);
    EXPECT_EQ(bitmap->Height(), 250);
    EXPECT_EQ(bitmap->Canvas()->Pixels(5, 5), clYellow);
    EXPECT_EQ(bitmap->Canvas()->Pixels(200, 120), clRed);
    EXPECT_TRUE(panel->GetBufferedDisplay());

    TBitmap assigned;
    assigned.Assign(panel.get());
    EXPECT_EQ(assigned.Width(), 400);
    EXPECT_EQ(assigned.Canvas()->Pixels(200, 120), clRed);

    std::unique_ptr<TMetafile> empty(panel->PlotCreateMetafile(true, TRect(0, 0, 0, 0)));
    EXPECT_EQ(empty->Width(), 1);
    EXPECT_EQ(empty->Height(), 1);
    std::unique_ptr<TMetafile> meta(panel->PlotCreateMetafile(true, panel->GetRectangle()));
    EXPECT_EQ(meta->Width(), 400);
    EXPECT_FALSE(meta->Empty());
    EXPECT_FALSE(panel->Canvas3D()->Metafiling);
    auto replay = WhiteBitmap(400, 250);
    replay->Canvas()->Draw(0, 0, meta.get());
    EXPECT_EQ(replay->Canvas()->Pixels(200, 120), clRed);

    const std::string bmp = (FFolder / "chart.bmp").string(), emf = (FFolder / "chart.emf").string();
    panel->SaveToBitmapFile(bmp.c_str());
    TBitmap loaded;
    loaded.LoadFromFile(bmp.c_str());
    EXPECT_EQ(loaded.Width(), 400);
    EXPECT_EQ(loaded.Canvas()->Pixels(200, 120), clRed);
    panel->SaveToMetafileEnh(emf.c_str());
    TMetafile loadedMeta;
    loadedMeta.LoadFromFile(emf.c_str());
    EXPECT_EQ(loadedMeta.Width(), 400);
    EXPECT_THROW(panel->SaveToMetafile((FFolder / "missing" / "x.wmf").string().c_str()), EInOutError);

    panel->CopyToClipboardBitmap();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    panel->CopyToClipboardMetafile(true);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
}

TEST_F(PlotPanelPrint, AntiAliasAveragesFourPixels) {
    // A result pixel stands for a 2 x 2 block, and the stripes give such a block one black and one
    // white column. 510 div 4 is 127, or 7F; rounding up would give 80.
    panel->Stripes = true;
    panel->SetBounds(0, 0, 40, 30);
    std::unique_ptr<TBitmap> smooth(PlotAntiAlias(panel.get()));
    EXPECT_EQ(smooth->Width(), 40);
    EXPECT_EQ(smooth->Height(), 30);
    // Two black and two white pixels: (0 + 0 + 255 + 255) div 4 per channel.
    EXPECT_EQ(smooth->Canvas()->Pixels(10, 10), TColorOf(0x7F7F7F));
    EXPECT_TRUE(panel->AutoRepaint);
    EXPECT_EQ(panel->View3DOptions()->FontZoom(), 100);
}

// A disk that fills up during a picture save: the old picture stays whole and
// the error names the file and the reason, for every metafile save.
TEST_F(PlotPanelPrint, AFailedMetafileSaveKeepsTheOldFileAndSaysWhy) {
    const std::string name = (FFolder / "chart.emf").string();
    const std::string old = "the picture saved before";
    struct Case {
        const char* what;
        void (*save)(TCustomPlotPanel*, const AnsiString&);
    };
    const Case cases[] = {
        {"SaveToMetafile", [](TCustomPlotPanel* p, const AnsiString& f) { p->SaveToMetafile(f); }},
        {"SaveToMetafileEnh", [](TCustomPlotPanel* p, const AnsiString& f) { p->SaveToMetafileEnh(f); }},
        {"SaveToMetafileRect",
         [](TCustomPlotPanel* p, const AnsiString& f) { p->SaveToMetafileRect(true, f, TRect(0, 0, 200, 100)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(name, std::ios::binary) << old;
        }
        std::string message;
        {
            // The limit of 64 bytes makes the write fail. It ends with this block, before the file
            // is read and before the next round writes.
            FileSizeLimit limit(64);
            try {
                // If nothing is thrown, message stays empty and both searches below fail.
                c.save(panel.get(), name.c_str());
            } catch (const EInOutError& e) {
                message = e.Message.c_str();
            } catch (const Exception& e) {
                message = std::string("wrong error: ") + e.Message.c_str();
            }
        }
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find("too large"), std::string::npos) << message;
        EXPECT_EQ(FileBytes(name), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 1) << "no temporary file left";
    }
}

namespace {
// A paged chart of 25 points, 10 to a page, that notes the page it draws and
// fails on a chosen page.
class TPagedPanel : public TCustomAxisPanel {
public:
    // AOwner owns the series, so it is not deleted by hand. 25 points at 10 a page make three
    // pages, the last with 5 points.
    explicit TPagedPanel(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
        auto* s = new TChartSeries(AOwner);
        AddSeries(s);
        for (int t = 0; t < 25; ++t) s->AddXY(t, t);
        SetMaxPointsPerPage(10);
    }
    void InternalDraw(const TRect&) override {
        // The page is noted before the throw, so a failed page is in the list too. failOn 0
        // matches no page, as pages count from 1.
        if (Printing) drawn.push_back(Page());
        if (Page() == failOn) throw std::runtime_error("drawing failed");
    }
    std::vector<int> drawn;
    int failOn = 0;
};
}  // namespace

TEST_F(PlotPanelPrint, PrintPagesPrintsEachPageOnItsSheetAndShowsThePageAgain) {
    TComponent owner(nullptr);
    auto* paged = new TPagedPanel(&owner);
    static_cast<TComponent*>(paged)->SetName("PagedChart");
    // Page 2 is neither the first nor the last page printed, so finding it again afterwards proves
    // that it was restored.
    paged->SetPage(2);
    paged->PrintPages();
    EXPECT_EQ(paged->drawn, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Title, "PagedChart");
    EXPECT_EQ(PrintJobs()[0].Pages, 3);
    EXPECT_EQ(paged->Page(), 2);

    paged->drawn.clear();
    paged->PrintPages(2, 3);
    EXPECT_EQ(paged->drawn, (std::vector<int>{2, 3}));
    EXPECT_EQ(PrintJobs().back().Pages, 2);

    paged->drawn.clear();
    // Starting from page 1 and failing on page 2 makes the shown page differ from the one where
    // the print stopped; page 3 must not be tried.
    paged->SetPage(1);
    paged->failOn = 2;
    EXPECT_THROW(paged->PrintPages(), std::runtime_error);
    EXPECT_EQ(paged->drawn, (std::vector<int>{1, 2}));
    EXPECT_TRUE(PrintJobs().back().Aborted);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(paged->Page(), 1) << "the page shown before is restored";
}
