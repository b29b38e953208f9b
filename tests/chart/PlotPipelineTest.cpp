// The chart drawing pipeline of the axis panel: the order of its stages and
// tool events, z orders, series margins, plain and grouped series drawing,
// clipping, and what a failing stage leaves behind.
#include "chart/engine/PlotEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// Runs the panel's drawing with subclasses that write a word to one shared log at each overridden
// hook, so a test can compare stages, tool events and drawn points as a list of strings. The
// fixture joins an owner, a panel and a canvas over a 400 x 300 bitmap; a test adds series and
// tools, draws, and then reads the log, the panel's geometry or the bitmap's pixels. Setting up
// must log nothing, because the mouse test compares the log without a drawing first.
class RecordingPanel : public TCustomAxisPanel {
public:
    RecordingPanel(TComponent* AOwner, Log* ALog) : TCustomAxisPanel(AOwner), log(ALog) {}
    Log* log;
    // Fixed walls keep pixel positions free of titles and legend. The space left around them is
    // where the clipping and zoom tests look for pixels.
    TRect walls{40, 20, 380, 230};
    void PanelPaint(const TRect&) override { log->push_back("PanelPaint"); }
    void CalcWallsRect() override {
        log->push_back("CalcWallsRect");
        RecalcWidthHeight(walls);
        CalcSize3DWalls();
    }
    void DrawTitlesAndLegend(bool BeforeSeries) override {
        log->push_back(BeforeSeries ? "TitlesBefore" : "TitlesAfter");
    }
    void DrawWalls() override { log->push_back("Walls"); }
    void DoOnBeforeDrawAxes() override { log->push_back("OnBeforeDrawAxes"); }
    void DoOnBeforeDrawChart() override { log->push_back("OnBeforeDrawChart"); }
    void DoOnBeforeDrawSeries() override { log->push_back("OnBeforeDrawSeries"); }
    void DoOnAfterDraw() override { log->push_back("OnAfterDraw"); }
};

class RecordingTool : public TPlotCustomTool {
public:
    RecordingTool(TComponent* AOwner, Log* ALog, std::string AName) : TPlotCustomTool(AOwner), log(ALog), name(AName) {}
    Log* log;
    std::string name;
    void ChartEvent(TChartToolEvent Event) override {
        // Indexed by the enumerator's value, so the words must stand in the order of
        // TChartToolEvent. The index is not checked: a seventh event would read past the array.
        static const char* const names[] = {"AfterDraw", "BeforeDrawSeries", "BeforeDraw",
                                            "BeforeDrawAxes", "AfterDrawSeries", "MouseLeave"};
        log->push_back(name + ":" + names[Event]);
    }
};

class RecordingSeries : public TChartSeries {
public:
    RecordingSeries(TComponent* AOwner, Log* ALog, std::string AName) : TChartSeries(AOwner), log(ALog), name(AName) {}
    Log* log;
    std::string name;
    // Point index at which DrawValue throws; -1 matches no point.
    int throwAt = -1;
    int marginLeft = 0, marginRight = 0;
    void DrawValue(int ValueIndex) override {
        // Throws before logging or painting, so the failing point leaves no trace while the points
        // before it are already drawn.
        if (ValueIndex == throwAt) throw std::runtime_error("drawing failed");
        log->push_back(name + std::to_string(ValueIndex));
        // A 7 x 7 block at the point, so clipping shows in the pixels.
        TCanvas3D* c = ParentChart()->Canvas3D();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clRed);
        const int x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
        // Right and bottom are exclusive: x - 3 to x + 4 fills the seven columns x - 3 .. x + 3.
        c->FillRect(TRect(x - 3, y - 3, x + 4, y + 4));
    }
    void DoBeforeDrawValues() override { log->push_back(name + ":Before"); }
    void DoAfterDrawValues() override { log->push_back(name + ":After"); }
    void CalcHorizMargins(int& Left, int& Right) override {
        Left = marginLeft;
        Right = marginRight;
    }
};

// Members are destroyed in reverse order: the owner, with the panel, series and tools it owns,
// goes before the log they point to and before the bitmap. Keep the declarations in this order.
struct Fixture {
    // Outlives the panel, whose canvas draws on it.
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    Log log;
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    RecordingPanel* chart = new RecordingPanel(owner.get(), &log);
    TPlotCanvas3D& canvas = *new TPlotCanvas3D;   // the panel owns it
    explicit Fixture(bool view3D = false) {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(view3D);
        chart->SetInternalCanvas(&canvas);
        // Without the buffer the drawing lands on the bitmap itself, where Red and the zoom test
        // read it.
        canvas.SetUseBuffer(false);
        // The same 400 x 300 is used for the bitmap, this window, ChartBounds and the rectangle in
        // Draw; change them together.
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, view3D, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
    }
    RecordingSeries* Add(const std::string& name, std::initializer_list<double> ys) {
        auto* s = new RecordingSeries(owner.get(), &log, name);
        chart->AddSeries(s);
        // A value added without an X gets its index, so three values stand at X 0, 1 and 2.
        for (double y : ys) s->Add(y);
        return s;
    }
    RecordingTool* Tool(const std::string& name) {
        auto* t = new RecordingTool(owner.get(), &log, name);
        chart->Tools()->Add(t);
        return t;
    }
    void Draw() {
        // Cleared first, so the log holds one drawing's entries, also when that drawing throws
        // halfway.
        log.clear();
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    // Counts pixels that are exactly clRed, the colour of the series' blocks. Right and bottom are
    // exclusive, and an empty area gives 0.
    int Red(const TRect& area) {
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) n += bitmap->Canvas()->Pixels(x, y) == clRed;
        return n;
    }
};
}  // namespace

// The two lists differ in where the pair of axes entries stands: between the walls and the series,
// or after the series and before the second titles stage. Whole logs are compared, so an extra,
// missing or swapped entry fails.
TEST(PlotPipeline, StagesAndToolEventsInOrderAxesBehindOrInFront) {
    const Log behind = {"PanelPaint",      "T:BeforeDraw",        "OnBeforeDrawChart", "TitlesBefore",
                        "CalcWallsRect",   "Walls",               "T:BeforeDrawAxes",  "OnBeforeDrawAxes",
                        "T:BeforeDrawSeries", "OnBeforeDrawSeries", "A:Before",        "A0",
                        "A1",              "A:After",             "T:AfterDrawSeries", "TitlesAfter",
                        "T:AfterDraw",     "OnAfterDraw"};
    const Log front = {"PanelPaint",      "T:BeforeDraw",        "OnBeforeDrawChart", "TitlesBefore",
                       "CalcWallsRect",   "Walls",               "T:BeforeDrawSeries", "OnBeforeDrawSeries",
                       "A:Before",        "A0",                  "A1",                "A:After",
                       "T:AfterDrawSeries", "T:BeforeDrawAxes",  "OnBeforeDrawAxes",  "TitlesAfter",
                       "T:AfterDraw",     "OnAfterDraw"};
    for (bool axisBehind : {true, false}) {
        Fixture f;
        f.Add("A", {3, 5});
        f.Tool("T");
        f.Tool("Off")->SetActive(false);   // an inactive tool hears nothing
        f.chart->SetAxisBehind(axisBehind);
        f.Draw();
        EXPECT_EQ(f.log, axisBehind ? behind : front) << "AxisBehind " << axisBehind;
    }
}

// Hiding the axes silences the panel's own hook but not the tools' event, so a tool may not take
// BeforeDrawAxes as a sign that axes follow.
TEST(PlotPipeline, HiddenAxesRaiseNoAxesEventButToolsStillHearTheStage) {
    Fixture f;
    f.Add("A", {1});
    f.Tool("T");
    f.chart->SetAxisVisible(false);
    f.Draw();
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "T:BeforeDrawAxes"), f.log.end());
    EXPECT_EQ(std::find(f.log.begin(), f.log.end(), "OnBeforeDrawAxes"), f.log.end());
}

TEST(PlotPipeline, SeriesWithoutPointsToDrawRaiseNoValueEvents) {
    Fixture f;
    f.Add("E", {});
    RecordingSeries* outside = f.Add("O", {1, 2, 3});   // X 0..2, ordered
    f.Add("V", {4});
    // The points of O at X 0 to 2 all fall below 100, so O has points but none to draw, while E
    // has none at all.
    f.chart->BottomAxis()->SetMinMax(100, 200);
    (void)outside;
    f.Draw();
    for (const char* e : {"E:Before", "E:After", "O:Before", "O:After", "O0"})
        EXPECT_EQ(std::find(f.log.begin(), f.log.end(), e), f.log.end()) << e;
}

// In 3D the series added first gets the highest order, 2 of 0..2, and the last gets 0; an inverted
// depth axis turns this round. Without 3D they share order 0.
TEST(PlotPipeline, ZOrdersWithApplyZOrderIn3D) {
    struct Case {
        bool view3D;
        bool depthInverted;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{true, false, {2, 1, 0}}, Case{true, true, {0, 1, 2}}, Case{false, false, {0, 0, 0}}}) {
        Fixture f(c.view3D);
        // A braced list is evaluated from left to right, so the series are added as A, B, C and
        // the expected orders read in that sequence.
        std::vector<RecordingSeries*> s{f.Add("A", {1}), f.Add("B", {2}), f.Add("C", {3})};
        f.chart->DepthAxis()->SetInverted(c.depthInverted);
        f.Draw();
        std::vector<int> got;
        for (RecordingSeries* x : s) got.push_back(x->InternalZOrder);
        EXPECT_EQ(got, c.expected) << "3D " << c.view3D << " inverted " << c.depthInverted;
        EXPECT_EQ(f.chart->MaxZOrder, c.view3D ? 2 : 0);
    }
}

// Series sharing a Z order take turns at each index: A0 B0, A1 B1, then A2 alone because B has two
// points. The Before events all come ahead of the first value and the After events behind the
// last.
TEST(PlotPipeline, SeriesOfOneZOrderIn3DInterleaveByPointIndex) {
    Fixture f(true);
    RecordingSeries* a = f.Add("A", {1, 2, 3});
    RecordingSeries* b = f.Add("B", {2, 3});
    a->SetZOrder(0);
    b->SetZOrder(0);
    f.Draw();
    const Log expected = {"A:Before", "B:Before", "A0", "B0", "A1", "B1", "A2", "A:After", "B:After"};
    Log got;
    for (const std::string& e : f.log)
        if (e[0] == 'A' || e[0] == 'B') got.push_back(e);
    EXPECT_EQ(got, expected);
}

TEST(PlotPipeline, AutomaticMinimumFalseIgnoresTheLeftMargin) {
    for (bool automaticMinimum : {true, false}) {
        Fixture f;
        RecordingSeries* s = f.Add("A", {1, 2, 3});   // X 0..2
        s->marginLeft = 20;
        s->marginRight = 10;
        TChartAxis* bottom = f.chart->BottomAxis();
        if (!automaticMinimum) {
            // The fixed minimum is 0, which is also the smallest X, so the two runs differ in the
            // automatic flag and not in the range of the data.
            bottom->SetAutomaticMinimum(false);
            bottom->SetMinimum(0);
        }
        f.Draw();
        // The margins widen the range by their pixels: value 0 sits 20
        // pixels inside the axis, value 2 ten pixels inside its end.
        EXPECT_EQ(bottom->CalcPosValue(0), bottom->StartPixel + (automaticMinimum ? 20 : 0));
        EXPECT_EQ(bottom->CalcPosValue(2), bottom->EndPixel - 10);
        if (!automaticMinimum) {
            EXPECT_EQ(bottom->ScaleMinimum, 0);
        }
    }
}

TEST(PlotPipeline, ClipPointsKeepsPointsInsideTheChartRectangle) {
    for (bool clip : {true, false}) {
        Fixture f;
        f.Add("A", {0, 10, 5});
        // Value 0 lies (2 - 0) / (8 - 2), a third of the axis length, beyond its low end, far
        // enough for its whole block to fall outside.
        f.chart->LeftAxis()->SetMinMax(2, 8);   // 0 and 10 lie beyond the axis
        f.chart->SetClipPoints(clip);
        f.Draw();
        const TRect r = f.chart->ChartRect;
        // The row at r.Bottom counts as inside, hence the + 1. Both strips span the full bitmap
        // width, and ChartRect is read after the drawing because the drawing sets it.
        const int outside = f.Red(TRect(0, 0, 400, r.Top)) + f.Red(TRect(0, r.Bottom + 1, 400, 300));
        if (clip)
            EXPECT_EQ(outside, 0);
        else
            EXPECT_GT(outside, 0);
    }
}

TEST(PlotPipeline, AFailingSeriesLeavesRepaintsOnAndNoClip) {
    Fixture f;
    RecordingSeries* s = f.Add("A", {1, 2, 3});
    // Point 0 is drawn and point 1 throws, so the error strikes while the series is being drawn
    // and its clip is set.
    s->throwAt = 1;
    // Without this precondition the check after the failure would prove nothing about restoring
    // the flag.
    ASSERT_TRUE(f.chart->AutoRepaint);
    EXPECT_THROW(f.Draw(), std::runtime_error);
    EXPECT_TRUE(f.chart->AutoRepaint);
    // The series clip is gone: the whole bitmap takes a fill again.
    f.canvas.Brush()->SetStyle(bsSolid);
    f.canvas.Brush()->SetColor(clRed);
    f.canvas.FillRect(TRect(0, 0, 400, 300));
    EXPECT_EQ(f.Red(TRect(0, 0, 400, 300)), 400 * 300);
}

// The left and bottom axes move their edges inwards, while the top and right edges stay on the
// walls. Each axis line then lies exactly on the edge its axis moved.
TEST(PlotPipeline, AxesTakeTheirRoomAndDrawOnTheCanvas) {
    Fixture f;
    f.Add("A", {1, 2, 3});
    f.Draw();
    const TRect r = f.chart->ChartRect;
    // Labels, ticks and the axis line take room inside the walls' rectangle.
    EXPECT_GT(r.Left, f.chart->walls.Left);
    EXPECT_LT(r.Bottom, f.chart->walls.Bottom);
    EXPECT_EQ(r.Top, f.chart->walls.Top);
    EXPECT_EQ(r.Right, f.chart->walls.Right);
    EXPECT_TRUE(f.chart->LeftAxis()->VisibleInDrawing);
    EXPECT_FALSE(f.chart->RightAxis()->VisibleInDrawing);
    EXPECT_EQ(f.chart->LeftAxis()->AxisLinePos, r.Left);
    EXPECT_EQ(f.chart->BottomAxis()->AxisLinePos, r.Bottom);
    EXPECT_FALSE(f.chart->LeftAxis()->TickPixels.empty());
}

TEST(PlotPipeline, AZoomDragInProgressShowsItsRectangle) {
    for (bool active : {false, true}) {
        Fixture f;
        f.Add("A", {1});
        TPlotZoom* zoom = f.chart->Zoom();
        zoom->Active = active;
        // The rectangle 5..30 by 5..15 lies left of and above the walls at 40, 20, so an inactive
        // zoom leaves these pixels white.
        zoom->X0 = 5;
        zoom->Y0 = 5;
        zoom->X1 = 30;
        zoom->Y1 = 15;
        f.Draw();
        int changed = 0;
        // Follows the top edge over 25 pixels. More than 20 must change, which leaves room for up
        // to four that do not.
        for (int x = 5; x < 30; ++x) changed += f.bitmap->Canvas()->Pixels(x, 5) != clWhite;
        if (active)
            EXPECT_GT(changed, 20);
        else
            EXPECT_EQ(changed, 0);
    }
}

TEST(PlotPipeline, ActiveToolsHearTheMouseLeave) {
    Fixture f;
    f.Tool("T");
    f.Tool("Off")->SetActive(false);
    // No drawing is involved: the message itself reaches the tools before Perform returns, and the
    // inactive one stays out of the log.
    f.chart->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.log, Log{"T:MouseLeave"});
}
