// The page preview: the sheet in the page's proportions, the chart image
// inside its print margins, the mouse zones, margin and move drags, and
// printing through the PDF printer.
#include "chart/tools/PlotPreviewPanel.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/services/Printers.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {
// A chart that fills its whole rectangle red.
class TRedPanel : public TCustomPlotPanelExtended {
    KW_CLASS(TRedPanel, TCustomPlotPanelExtended)
public:
    explicit TRedPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {
        SetBevelOuter(bvNone);
        SetColor(clRed);
        SetBounds(0, 0, 400, 250);
    }
    // Fills exactly UserRect, so a red pixel marks where the preview placed the image. With Fail
    // set it throws before it paints, which stands for a chart that breaks down in the middle of a
    // print job.
    void InternalDraw(const TRect& UserRect) override {
        if (Fail) throw std::runtime_error("drawing failed");
        Canvas3D()->Brush()->SetStyle(bsSolid);
        Canvas3D()->Brush()->SetColor(clRed);
        Canvas3D()->FillRect(UserRect);
    }
    bool Fail = false;
};
}  // namespace
KW_IMPLEMENT_CLASS(TRedPanel)
void TRedPanel::DescribeClass(TClassBuilder<TRedPanel>&) {}

namespace {
// Takes the preview's events into std::function handlers.
class Handlers : public TObject {
public:
    // The three methods pass the event straight on. An empty std::function throws
    // std::bad_function_call when called, so a test fills the handler before it connects the
    // event.
    void Paper(TObject*, TRect& r) { paper(r); }
    void Margins(TObject*, bool disable, const TRect& r) { margins(disable, r); }
    void AfterDraw(TObject*) { afterDraw(); }
    std::function<void(TRect&)> paper;
    std::function<void(bool, const TRect&)> margins;
    std::function<void()> afterDraw;
};

// Red, also after smoothing.
bool IsRed(TColor c) {
    // A TColor holds red in its lowest byte, then green, then blue. Pure red is 0x0000FF; 0x0F0FF0
    // still passes, while 0x0010FF fails because its green is 16.
    return (c & 0xFF) >= 240 && ((c >> 8) & 0xFF) < 16 && ((c >> 16) & 0xFF) < 16;
}

class PlotPreviewPanelTest : public ::testing::Test {
protected:
    // The printer is shared by the whole process, and some tests turn it to landscape. Orientation
    // and job list are therefore set again here, after the PDF printer is installed, so that no
    // test depends on the one before it.
    void SetUp() override {
        // The test's name is part of the folder name, so two tests of this fixture never write to
        // the same folder.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_preview_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
        UsePdfPrinter("PDF", FFolder.string().c_str(), 150);
        Printer()->SetOrientation(poPortrait);
        ClearPrintJobs();
        preview->SetBevelOuter(bvNone);
        // With PrintProportional on, the page's own rule would replace the margins when the
        // preview draws. It has to be off for the next line's 15 percent to last.
        chart->PrintProportional = false;
        chart->PrintMargins = TRect(15, 15, 15, 15);
    }
    void TearDown() override {
        UseNoPrinters();
        std::filesystem::remove_all(FFolder);
    }
    // Draws the preview into a white bitmap of its size.
    std::unique_ptr<TBitmap> DrawPreview() {
        // The drawing also brings the layout up to date: tests that read PaperRect or MarginsRect,
        // or that send mouse events, call this first. After a change of the margins it has to be
        // called again.
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(preview->Width(), preview->Height());
        preview->Draw(bitmap->Canvas(), TRect(0, 0, preview->Width(), preview->Height()));
        return bitmap;
    }
    // A sheet of 200 x 300 pixels at (100, 50) whatever the page.
    void FixedPaper() {
        // Round numbers for the margin sums: one percent is 2 pixels across and 3 pixels down. The
        // handler overwrites the rectangle that the preview worked out from the page.
        handlers.paper = [](TRect& r) { r = TRect(100, 50, 300, 350); };
        preview->OnPaperRect = TPaperRectEvent(&handlers, &Handlers::Paper);
    }
    std::filesystem::path FFolder;
    // Members are destroyed in reverse order, so the preview goes first, while the chart it shows
    // and the handlers its events point to still exist. Keep this order.
    Handlers handlers;
    std::unique_ptr<TRedPanel> chart{new TRedPanel(nullptr)};
    std::unique_ptr<TPlotPreviewPanel> preview{new TPlotPreviewPanel(nullptr)};
};

TEST_F(PlotPreviewPanelTest, NewPanelDefaults) {
    EXPECT_EQ(preview->Width(), 432);
    EXPECT_EQ(preview->Height(), 312);
    EXPECT_TRUE(preview->AllowMove());
    EXPECT_TRUE(preview->AllowResize());
    EXPECT_FALSE(preview->AsBitmap());
    EXPECT_TRUE(preview->ShowImage());
    EXPECT_TRUE(preview->SmoothBitmap());
    EXPECT_EQ(preview->PaperColor(), clWhite);
    EXPECT_EQ(preview->ShadowColor(), static_cast<TColor>(0x808080));
    EXPECT_EQ(preview->ShadowSize(), 4);
    EXPECT_EQ(preview->Margins()->Style(), psDot);
    EXPECT_TRUE(preview->Margins()->SmallDots());
    EXPECT_EQ(preview->Panel(), nullptr);
}

TEST_F(PlotPreviewPanelTest, SheetTakesThePageProportionsInsideTheClientArea) {
    const double pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
    // The numbers below hold for a page taller than wide, where the height sets the scale.
    ASSERT_GT(ph, pw);
    // Top is a tenth of 312, cut to 31, and the height is what two such borders leave: 312 - 62 =
    // 250. The width follows from the page: one of 1000 x 1500 would give 166 pixels, centred at
    // Left = 133.
    const TRect r = preview->CalcPaperRect();
    EXPECT_EQ(r.Top, 31);
    EXPECT_EQ(r.Height(), 250);
    EXPECT_EQ(r.Width(), static_cast<int>(250 * pw / ph));
    EXPECT_EQ(r.Left, (432 - r.Width()) / 2);
    // A landscape page in a tall panel: the width rule.
    Printer()->SetOrientation(poLandscape);
    // Now the width sets the scale: a tenth of 300 on both sides leaves 240. A page of 1500 x 1000
    // would be 160 pixels high and start at Top = 220.
    preview->SetBounds(0, 0, 300, 600);
    const TRect w = preview->CalcPaperRect();
    EXPECT_EQ(w.Left, 30);
    EXPECT_EQ(w.Width(), 240);
    EXPECT_EQ(w.Height(), static_cast<int>(240 * static_cast<double>(Printer()->PageHeight()) / Printer()->PageWidth()));
    EXPECT_EQ(w.Top, (600 - w.Height()) / 2);
}

TEST_F(PlotPreviewPanelTest, OrientationTurnsThePrinterBeforeDrawing) {
    // SetUp left the printer in portrait, so landscape can come from nowhere but the preview. The
    // printer is read after CalcPaperRect, so the test leaves open which of the two calls turns
    // it.
    preview->SetOrientation(ppoLandscape);
    const TRect r = preview->CalcPaperRect();
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_GT(r.Width(), r.Height());
}

TEST_F(PlotPreviewPanelTest, WithoutAPrinterTheScreenGivesTheProportions) {
    UseNoPrinters();
    const TRect r = preview->CalcPaperRect();
    const double sw = Screen->Width(), sh = Screen->Height();
    // The two aspect ratios compared without a division: is the screen narrower for its height
    // than the panel of 432 x 312? A screen of 1920 x 1080 gives 599040 against 466560, so there
    // the width rule holds, with 43 pixels free on both sides.
    if (sw * 312 < sh * 432)
        EXPECT_EQ(r.Height(), 250);
    else
        EXPECT_EQ(r.Width(), 432 - 86);
}

TEST_F(PlotPreviewPanelTest, ChartImageLiesInsideTheMarginsOnTheSheet) {
    FixedPaper();
    preview->SetPanel(chart.get());
    preview->SetShadowSize(0);
    // The chart reaches the sheet either as a metafile or as a bitmap, and both ways must put it
    // in the same place.
    for (bool asBitmap : {false, true}) {
        SCOPED_TRACE(asBitmap ? "bitmap" : "metafile");
        preview->SetAsBitmap(asBitmap);
        auto bitmap = DrawPreview();
        EXPECT_EQ(preview->PaperRect(), TRect(100, 50, 300, 350));
        // 15 % of 200 and of 300 pixels.
        const TRect m = preview->MarginsRect();
        // Left is 100 + 30, Top 50 + 45, Right 300 - 30 and Bottom 350 - 45: the percentages count
        // from the sheet's edges, not from the panel's.
        EXPECT_EQ(m, TRect(130, 95, 270, 305));
        TCanvas* c = bitmap->Canvas();
        EXPECT_TRUE(IsRed(c->Pixels(200, 200))) << "image centre";
        // The probes stay two pixels inside the image and four outside it, clear of the edge
        // itself, where smoothing and the margin lines can change the colour.
        EXPECT_TRUE(IsRed(c->Pixels(m.Left + 2, m.Top + 2)));
        EXPECT_TRUE(IsRed(c->Pixels(m.Right - 2, m.Bottom - 2)));
        EXPECT_EQ(c->Pixels(m.Left - 4, 200), clWhite) << "sheet left of the image";
        EXPECT_EQ(c->Pixels(200, m.Bottom + 4), clWhite) << "sheet under the image";
        EXPECT_EQ(c->Pixels(100, 200), clBlack) << "sheet's frame";
        // The flag must be down again after a preview, because parts of a chart draw differently
        // while it is up; the selector tool, for one, leaves out its handles.
        EXPECT_FALSE(chart->Printing);
    }
}

TEST_F(PlotPreviewPanelTest, MouseZonesFollowTheMarginsAndTheSwitches) {
    FixedPaper();
    preview->SetPanel(chart.get());
    DrawPreview();
    const TRect m = preview->MarginsRect();
    struct Case {
        int x, y, zone;
    };
    // Zones 1 to 4 are the left, top, right and bottom margin, 6 to 9 the corners top left, top
    // right, bottom left and bottom right, 5 the image and 0 nothing. A corner wins over the two
    // lines that meet there. A line is caught up to 4 pixels away: with Left at 130, x = 126 is
    // zone 1 and x = 125 is zone 0.
    const Case cases[] = {
        {m.Left, m.Top, 6},      {m.Left + 3, m.Bottom - 2, 8}, {m.Right, m.Top - 4, 7}, {m.Right, m.Bottom, 9},
        {m.Left - 4, 200, 1},    {200, m.Top, 2},               {m.Right + 1, 200, 3},    {200, m.Bottom, 4},
        {200, 200, 5},           {110, 60, 0},                  {m.Left - 5, 200, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(preview->WhereIsCursor(c.x, c.y), c.zone) << c.x << "," << c.y;
    // The cursor shows the direction of the drag: sideways for the left margin, up and down for
    // the bottom one, and for a corner the diagonal it lies on.
    EXPECT_EQ(TPlotPreviewPanel::ZoneCursor(1), crHSplit);
    EXPECT_EQ(TPlotPreviewPanel::ZoneCursor(4), crVSplit);
    EXPECT_EQ(TPlotPreviewPanel::ZoneCursor(5), crPlotHand);
    EXPECT_EQ(TPlotPreviewPanel::ZoneCursor(9), crSizeNWSE);
    EXPECT_EQ(TPlotPreviewPanel::ZoneCursor(8), crSizeNESW);
    // Without resizing the margin lines catch nothing, and the move zone grows to the full image:
    // x = 130, zone 1 until now, becomes zone 5.
    preview->SetAllowResize(false);
    EXPECT_EQ(preview->WhereIsCursor(m.Left - 1, 200), 0) << "the margin line, left of the image";
    EXPECT_EQ(preview->WhereIsCursor(m.Left, 200), 5) << "the image's first column";
    EXPECT_EQ(preview->WhereIsCursor(200, 200), 5);
    preview->SetAllowMove(false);
    EXPECT_EQ(preview->WhereIsCursor(200, 200), 0);
}

TEST_F(PlotPreviewPanelTest, DraggingTheLeftMarginChangesThePanelsPrintMargins) {
    FixedPaper();
    // This first drawing runs with the page's rule on, which may change the margins. The flag and
    // the margins are then put back, so that the drag starts from a known 15 percent.
    chart->PrintProportional = true;
    preview->SetPanel(chart.get());
    DrawPreview();
    chart->PrintProportional = false;   // the page's rule gave these margins
    chart->PrintMargins = TRect(15, 15, 15, 15);
    DrawPreview();
    TRect reported;
    int reports = 0;
    handlers.margins = [&](bool disable, const TRect& r) {
        EXPECT_TRUE(disable);
        reported = r;
        ++reports;
    };
    preview->OnChangeMargins = TOnChangeMarginsEvent(&handlers, &Handlers::Margins);
    // Switched on without a new drawing, so the layout still has the left margin at 130. The drag
    // has to switch it off again, or the next drawing would replace the dragged margin.
    chart->PrintProportional = true;
    preview->MouseDown(mbLeft, TShiftState(), 130, 200);
    preview->MouseMove(TShiftState{ssLeft}, 150, 200);
    preview->MouseUp(mbLeft, TShiftState(), 150, 200);
    EXPECT_FALSE(chart->PrintProportional);
    // 20 pixels are 10 percent of the sheet's 200, so the left margin goes from 15 to 25 and the
    // other three stay. The whole drag sends one report.
    EXPECT_EQ(chart->PrintMargins, TRect(25, 15, 15, 15));
    EXPECT_EQ(reported, TRect(25, 15, 15, 15));
    EXPECT_EQ(reports, 1);
    // The left edge cannot pass the right margin.
    DrawPreview();
    // The margin now lies at 100 + 50 = 150, so the press has to start there. The right margin is
    // at 270; a move to 280 is refused as a whole and not cut back to the nearest allowed place.
    preview->MouseDown(mbLeft, TShiftState(), 150, 200);
    preview->MouseMove(TShiftState{ssLeft}, 280, 200);
    preview->MouseUp(mbLeft, TShiftState(), 280, 200);
    EXPECT_EQ(chart->PrintMargins.Left, 25);
}

TEST_F(PlotPreviewPanelTest, MovingKeepsTheImageOnTheSheet) {
    FixedPaper();
    preview->SetPanel(chart.get());
    DrawPreview();
    // Right by 20 pixels (10 %), down by 30 (10 %).
    preview->MouseDown(mbLeft, TShiftState(), 200, 200);
    preview->MouseMove(TShiftState{ssLeft}, 220, 230);
    // A move shifts opposite margins against each other, so the image keeps its size: left and top
    // gain 10, right and bottom lose 10.
    EXPECT_EQ(chart->PrintMargins, TRect(25, 25, 5, 5));
    // Further right would leave the sheet: nothing changes.
    preview->MouseMove(TShiftState{ssLeft}, 240, 230);
    // Another 20 pixels would take the right margin from 5 to -5. The step is dropped, not
    // shortened to a margin of 0.
    EXPECT_EQ(chart->PrintMargins, TRect(25, 25, 5, 5));
    preview->MouseUp(mbLeft, TShiftState(), 240, 230);
}

TEST_F(PlotPreviewPanelTest, PrintingSendsOneJobAndNothingWithoutPanels) {
    preview->Print();
    EXPECT_TRUE(PrintJobs().empty());
    preview->SetPanel(chart.get());
    preview->Title = "Preview job";
    int afterDraw = 0;
    // The event has to come while the job is still open. The counter proves that the handler ran
    // at all, once for each of the two print runs.
    handlers.afterDraw = [&] {
        ++afterDraw;
        EXPECT_TRUE(Printer()->Printing());
    };
    preview->OnAfterDraw = TNotifyEvent(&handlers, &Handlers::AfterDraw);
    for (bool asBitmap : {false, true}) {
        ClearPrintJobs();
        preview->SetAsBitmap(asBitmap);
        preview->Print();
        ASSERT_EQ(PrintJobs().size(), 1u);
        EXPECT_EQ(PrintJobs()[0].Title, "Preview job");
        EXPECT_EQ(PrintJobs()[0].Pages, 1);
        EXPECT_FALSE(PrintJobs()[0].Aborted);
    }
    EXPECT_EQ(afterDraw, 2);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(PlotPreviewPanelTest, AFailedPanelAbortsTheJob) {
    preview->SetPanel(chart.get());
    chart->Fail = true;
    for (bool asBitmap : {false, true}) {
        ClearPrintJobs();
        preview->SetAsBitmap(asBitmap);
        // The exception must reach the caller, but only after the job is aborted and both Printing
        // flags are down. Otherwise the second pass would start with a busy printer.
        EXPECT_THROW(preview->Print(), std::runtime_error);
        ASSERT_EQ(PrintJobs().size(), 1u);
        EXPECT_TRUE(PrintJobs()[0].Aborted);
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_FALSE(chart->Printing);
    }
}

TEST_F(PlotPreviewPanelTest, APanelThatGoesLeavesThePreview) {
    preview->SetPanel(chart.get());
    EXPECT_EQ(preview->Panel(), chart.get());
    // A refused panel leaves the earlier one in place; it does not clear it.
    preview->SetPanel(preview.get());
    EXPECT_EQ(preview->Panel(), chart.get()) << "a preview of itself is refused";
    // The chart goes before the preview here, against the usual order. The preview has to forget
    // its pointer, and the drawing at the end would touch freed memory if it did not.
    chart.reset();
    EXPECT_EQ(preview->Panel(), nullptr);
    DrawPreview();
}
// A shown preview driven by the mouse, the sheet fixed at 200 x 300 pixels.
class PlotPreviewPanelShown : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_preview_shown_") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
        UsePdfPrinter("PDF", FFolder.string().c_str(), 150);
        FForm = new TForm(nullptr);
        FForm->SetBounds(50, 50, 500, 420);
        // The form owns the chart, but the chart gets no parent, so it appears on the screen
        // through the preview alone.
        chart = new TRedPanel(FForm);
        chart->PrintProportional = false;
        chart->PrintMargins = TRect(15, 15, 15, 15);
        preview = new TPlotPreviewPanel(FForm);
        preview->SetParent(FForm);
        // Higher than the default 312, because the fixed sheet reaches down to 350 and the mouse
        // must be able to reach its lower margin.
        preview->SetBounds(0, 0, 432, 400);
        handlers.paper = [](TRect& r) { r = TRect(100, 50, 300, 350); };
        preview->OnPaperRect = TPaperRectEvent(&handlers, &Handlers::Paper);
        preview->SetPanel(chart);
        FForm->Show();
        Settle();
    }
    void TearDown() override {
        FormTest::TearDown();
        UseNoPrinters();
        std::filesystem::remove_all(FFolder);
    }
    // At is in the preview's own coordinates. Press above 0 pushes the left button after the move,
    // below 0 releases it, and 0 just moves. The messages are handled before the return, so a test
    // can check the result at once.
    void MouseTo(TPoint At, int Press = 0) {
        const TPoint p = preview->ClientToScreen(At);
        InputMouseMove(POINT{p.x, p.y});
        if (Press) InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, Press > 0);
        Application->ProcessMessages();
    }
    std::filesystem::path FFolder;
    Handlers handlers;
    TRedPanel* chart = nullptr;
    TPlotPreviewPanel* preview = nullptr;
};

// Without resizing, the whole drawn image moves, its first column and
// first row too; the line above it and the column left of it do not.
TEST_F(PlotPreviewPanelShown, WithoutResizingTheWholeImageMoves) {
    preview->SetAllowResize(false);
    const TRect m = preview->MarginsRect();
    ASSERT_EQ(m, TRect(130, 95, 270, 305));
    struct Case {
        TPoint at;
        bool moves;
    };
    // The image is half open: columns 130 to 269 and rows 95 to 304 belong to it, while 270 and
    // 305 do not.
    const Case cases[] = {
        {TPoint(m.Left, 200), true},       {TPoint(200, m.Top), true},         {TPoint(m.Right - 1, 200), true},
        {TPoint(200, m.Bottom - 1), true}, {TPoint(m.Left - 1, 200), false},   {TPoint(200, m.Top - 1), false},
        {TPoint(m.Right, 200), false},     {TPoint(200, m.Bottom), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // Setting the margins on the chart does not move the preview's layout by itself; the
        // repaint that follows brings the image back to its starting place for the next case.
        chart->PrintMargins = TRect(15, 15, 15, 15);
        preview->Invalidate();
        Settle();
        MouseTo(c.at);
        EXPECT_EQ(preview->Cursor(), c.moves ? crPlotHand : crDefault);
        MouseTo(c.at, +1);
        MouseTo(TPoint(c.at.x + 10, c.at.y), -1);
        FNow += 2000;
        // 10 pixels are 5 percent of 200, so left goes to 20 and right to 10.
        EXPECT_EQ(chart->PrintMargins, c.moves ? TRect(20, 15, 10, 15) : TRect(15, 15, 15, 15));
    }
}

// Every published setting, changed, comes back from a save and a load; the
// previewed chart too, and the bitmap choice made for it stays.
TEST_F(PlotPreviewPanelShown, SettingsComeBackFromTheComponentStream) {
    // The loader creates components from the class names in the text, so both classes have to be
    // known before ComponentFromText runs.
    RegisterClasses({TRedPanel::StaticClass(), TPlotPreviewPanel::StaticClass()});
    TForm saved(nullptr);
    auto* red = new TRedPanel(&saved);
    static_cast<TComponent*>(red)->SetName("Chart1");
    red->SetParent(&saved);
    auto* p = new TPlotPreviewPanel(&saved);
    static_cast<TComponent*>(p)->SetName("Preview1");
    p->SetParent(&saved);
    p->SetPanel(red);
    // The values differ from the defaults checked in NewPanelDefaults. A setting left at its
    // default would pass here even if it were never saved.
    p->SetAllowMove(false);
    p->SetAllowResize(false);
    p->SetAsBitmap(true);
    p->SetDragImage(true);
    p->Margins()->SetStyle(psSolid);
    p->Margins()->SetSmallDots(false);
    p->Margins()->SetColor(clRed);
    p->SetOrientation(ppoLandscape);
    p->SetPaperColor(clAqua);
    p->SetShadowColor(clRed);
    p->SetShadowSize(7);
    p->SetShowImage(false);
    p->SetSmoothBitmap(false);
    p->SetTitle("Job");
    TForm loaded(nullptr);
    ComponentFromText(ComponentToText(&saved), &loaded);
    auto* q = dynamic_cast<TPlotPreviewPanel*>(loaded.FindComponent("Preview1"));
    ASSERT_NE(q, nullptr);
    // The link must lead to the chart in the loaded form, not back to the one that was saved.
    EXPECT_EQ(q->Panel(), loaded.FindComponent("Chart1"));
    EXPECT_FALSE(q->AllowMove());
    EXPECT_FALSE(q->AllowResize());
    EXPECT_TRUE(q->AsBitmap());
    EXPECT_TRUE(q->DragImage());
    EXPECT_EQ(q->Margins()->Style(), psSolid);
    EXPECT_FALSE(q->Margins()->SmallDots());
    EXPECT_EQ(q->Margins()->Color(), clRed);
    EXPECT_EQ(q->Orientation(), ppoLandscape);
    EXPECT_EQ(q->PaperColor(), clAqua);
    EXPECT_EQ(q->ShadowColor(), clRed);
    EXPECT_EQ(q->ShadowSize(), 7);
    EXPECT_FALSE(q->ShowImage());
    EXPECT_FALSE(q->SmoothBitmap());
    EXPECT_EQ(q->GetTitle(), "Job");
}
}  // namespace
