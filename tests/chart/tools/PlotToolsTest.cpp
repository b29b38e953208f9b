// The chart tools of the PlotTools unit on a drawn chart: the colour line's
// clamping, styles, hit tolerance, dragging and pixels (also a drag without
// repaint on a shown grey chart); the grid band's back colour; the nearest-point
// tool's search (ties, the plotting rectangle, nulls), its mouse and leave
// handling and its marker; the unit's registration; on a shown chart, the
// rotate tool's stored pen, the clip series tool's series, an axis dragged
// without zooming and the rectangle tool's picture.
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotStore.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    TRect walls{40, 20, 380, 230};
    void CalcWallsRect() override {
        RecalcWidthHeight(walls);
        CalcSize3DWalls();
    }
};

class Dots : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    // A point is hit within 3 pixels.
    int Clicked(int X, int Y) override {
        for (int i = 0; i < Count(); ++i)
            if (std::abs(CalcXPos(i) - X) <= 3 && std::abs(CalcYPos(i) - Y) <= 3) return i;
        return -1;
    }
};

struct Fixture {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    TPlotCanvas3D& canvas = *new TPlotCanvas3D;
    Fixture() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->BottomAxis()->SetMinMax(0, 10);
        chart->LeftAxis()->SetMinMax(0, 10);
    }
    Dots* Series(std::initializer_list<std::pair<double, double>> points) {
        auto* s = new Dots(owner.get());
        chart->AddSeries(s);
        for (auto [x, y] : points) s->AddXY(x, y);
        return s;
    }
    template <class T>
    T* Tool() {
        auto* t = new T(owner.get());
        chart->Tools()->Add(t);
        return t;
    }
    void Draw() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 400, 300));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    TColor Pixel(int x, int y) { return bitmap->Canvas()->Pixels(x, y); }
    int X(double v) { return chart->BottomAxis()->CalcPosValue(v); }
    int Y(double v) { return chart->LeftAxis()->CalcPosValue(v); }
};

TColorLineTool* Line(Fixture& f, TChartAxis* axis, double value) {
    auto* line = f.Tool<TColorLineTool>();
    line->SetAxis(axis);
    line->SetValue(value);
    line->Pen()->SetColor(clRed);
    return line;
}

TEST(ColorLineTool, ADraggableLineIsKeptInsideTheVisibleRange) {
    Fixture f;
    f.Series({{1, 1}});
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 25);
    f.Draw();
    EXPECT_DOUBLE_EQ(line->Value(), 10);
    const int x = f.X(10);
    EXPECT_EQ(f.Pixel(x, (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2), clRed);

    Fixture g;
    g.Series({{1, 1}});
    TColorLineTool* free = Line(g, g.chart->LeftAxis(), -4);
    free->SetNoLimitDrag(true);
    g.Draw();
    EXPECT_DOUBLE_EQ(free->Value(), -4);
    // A horizontal line at the value of a vertical axis.
    TColorLineTool* mid = Line(g, g.chart->LeftAxis(), 2);
    mid->SetStyle(clCenter);
    g.Draw();
    EXPECT_DOUBLE_EQ(mid->CalcValue(), 5);
    EXPECT_EQ(g.Pixel((g.chart->ChartRect.Left + g.chart->ChartRect.Right) / 2, g.Y(5)), clRed);
    // Setting a value makes the style custom again.
    mid->SetStyle(clMaximum);
    mid->SetValue(3);
    EXPECT_EQ(mid->Style(), clCustom);
    EXPECT_DOUBLE_EQ(mid->CalcValue(), 3);
    EXPECT_EQ(line->Description(), PlotExtended::PlotMsg_ColorLineTool);
}

TEST(ColorLineTool, PressWithinTwoPixelsDragsAndTheLineFollows) {
    Fixture f;
    f.Series({{1, 1}});
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 4);
    line->SetDragRepaint(true);
    f.Draw();
    const int x = f.X(4), y = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    struct Case {
        int dx, y;
        bool hit;
    };
    for (const Case& c : {Case{2, y, true}, Case{-2, y, true}, Case{3, y, false}, Case{-3, y, false},
                          Case{0, f.chart->ChartRect.Bottom, true}, Case{0, f.chart->ChartRect.Bottom + 1, false}}) {
        line->ChartMouseEvent(cmeDown, mbLeft, {}, x + c.dx, c.y);
        EXPECT_EQ(line->Dragging(), c.hit) << c.dx << " " << c.y;
        EXPECT_EQ(f.chart->CancelMouse, c.hit);
        line->ChartMouseEvent(cmeUp, mbLeft, {}, x + c.dx, c.y);
    }
    line->ChartMouseEvent(cmeDown, mbRight, {}, x, y);
    EXPECT_FALSE(line->Dragging());

    std::vector<std::string> events;
    struct Sink : TObject {
        std::vector<std::string>* log;
        void Begin(TColorLineTool*) { log->push_back("begin"); }
        void Drag(TColorLineTool*) { log->push_back("drag"); }
        void End(TColorLineTool*) { log->push_back("end"); }
    } sink;
    sink.log = &events;
    line->OnBeginDragLine = TColorLineToolOnDrag(&sink, &Sink::Begin);
    line->OnDragLine = TColorLineToolOnDrag(&sink, &Sink::Drag);
    line->OnEndDragLine = TColorLineToolOnDrag(&sink, &Sink::End);
    line->ChartMouseEvent(cmeDown, mbLeft, {}, x, y);
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(7), y);
    EXPECT_NEAR(line->Value(), 7, 0.05);
    // Beyond the axis the value stops at its end.
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.chart->ChartRect.Right + 50, y);
    EXPECT_DOUBLE_EQ(line->Value(), 10);
    line->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    EXPECT_FALSE(line->Dragging());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));

    // Hovering over the line shows the split cursor; a line that may not be dragged ignores the mouse.
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(10), y);
    EXPECT_EQ(f.chart->Cursor(), crHSplit);
    line->SetAllowDrag(false);
    line->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(10), y);
    EXPECT_FALSE(line->Dragging());
}

TEST(ColorLineTool, AnInvertingDragLeavesOneLineAndRepaintsAtTheEnd) {
    Fixture f;
    f.Series({{1, 1}});
    f.chart->SetColor(clWhite);
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 4.5);
    f.Draw();
    const int y = f.Y(4.5);   // off the grid lines
    line->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(4.5), y);
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6.5), y);
    EXPECT_NEAR(line->Value(), 6.5, 0.05);
    // Without a back buffer the repaint shows the move: the line only at its
    // new place, inverted in the colour that shows the pen's over the back.
    f.Draw();
    EXPECT_EQ(f.Pixel(f.X(4.5), y), clWhite);
    EXPECT_EQ(f.Pixel(f.X(line->Value()), y), clRed);
    EXPECT_EQ(f.canvas.Pen()->Mode(), pmCopy);
    line->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    f.Draw();
    EXPECT_EQ(f.Pixel(f.X(line->Value()), y), clRed);
    EXPECT_EQ(f.canvas.Pen()->Mode(), pmCopy);
}

TEST(NearestTool, FindsTheNearestPointInsideThePlotArea) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {4, 2}, {6, 2}, {9.9, 9.9}});
    f.Draw();
    const int y = f.Y(2);
    // Halfway between the first two: the lower index.
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, (f.X(2) + f.X(4)) / 2, y), 0);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4) + 1, y + 1), 1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(9.9), f.Y(9.9)), 3);
    // Scrolled out of view: never the nearest, however close.
    f.chart->BottomAxis()->SetMinMax(0, 5);
    f.Draw();
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(6), y), 1);
    // Nulls are skipped unless asked for.
    s->SetNull(1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4), y), 0);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4), y, true), 1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(f.Series({}), 100, 100), -1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(nullptr, 100, 100), -1);
}

// The plotting rectangle's edges belong to it: the first and last points of a
// series on axes that end at them are found with the mouse right on them.
TEST(NearestTool, FindsPointsOnEveryEdgeOfThePlotArea) {
    Fixture f;
    Dots* s = f.Series({{0, 0}, {0.3, 0.3}, {5, 5}, {9.7, 9.7}, {10, 10}, {0.2, 9.8}, {10, 0}});
    auto* tool = f.Tool<TNearestTool>();
    tool->SetSeries(s);
    f.Draw();
    const TRect r = f.chart->ChartRect;
    ASSERT_EQ(TPoint(f.X(0), f.Y(0)), TPoint(r.Left, r.Bottom));
    ASSERT_EQ(TPoint(f.X(10), f.Y(10)), TPoint(r.Right, r.Top));
    const struct {
        const char* name;
        int index;
    } cases[]{{"left bottom corner", 0}, {"right top corner", 4}, {"right bottom corner", 6}};
    for (const auto& c : cases) {
        const int x = s->CalcXPos(c.index), y = s->CalcYPos(c.index);
        EXPECT_EQ(TNearestTool::GetNearestPoint(s, x, y), c.index) << c.name;
        tool->ChartMouseEvent(cmeMove, mbLeft, {}, x, y);
        EXPECT_EQ(tool->Point, c.index) << c.name;
    }
}

TEST(NearestTool, FollowsTheMouseAndForgetsThePointWhenItLeaves) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {5, 5}, {8, 3}});
    auto* tool = f.Tool<TNearestTool>();
    EXPECT_EQ(tool->Point, -1);
    EXPECT_EQ(tool->Size(), 20);
    EXPECT_EQ(tool->Style(), hsCircle);
    EXPECT_EQ(tool->Pen()->Style(), psDot);
    EXPECT_EQ(tool->Brush()->Style(), bsClear);
    f.Draw();
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Changed(TObject*) { ++*n; }
    } sink;
    sink.n = &changes;
    tool->OnChange = TNotifyEvent(&sink, &Sink::Changed);
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(5), f.Y(5));
    EXPECT_EQ(tool->Point, -1);   // no series: nothing
    EXPECT_EQ(changes, 0);
    tool->SetSeries(s);
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(8) - 3, f.Y(3) + 2);
    EXPECT_EQ(tool->Point, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(f.chart->CancelMouse);
    tool->ChartEvent(cteMouseLeave);
    EXPECT_EQ(tool->Point, -1);
    // The series goes: the tool forgets it.
    delete s;
    EXPECT_EQ(tool->Series(), nullptr);
}

TEST(NearestTool, DrawsItsMarkerAroundThePoint) {
    Fixture f;
    Dots* s = f.Series({{5, 5}});
    auto* tool = f.Tool<TNearestTool>();
    tool->SetSeries(s);
    tool->Pen()->SetStyle(psSolid);
    tool->Pen()->SetColor(clRed);
    tool->SetSize(7);
    tool->SetDrawLine(false);
    f.Draw();
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(5), f.Y(5));
    ASSERT_EQ(tool->Point, 0);
    f.Draw();
    const int x = f.X(5), y = f.Y(5);
    EXPECT_EQ(f.Pixel(x - 7, y), clRed);
    EXPECT_EQ(f.Pixel(x, y - 7), clRed);
    EXPECT_NE(f.Pixel(x + 3, y), clBlack);   // a clear brush fills nothing
    tool->SetStyle(hsRectangle);
    f.Draw();
    EXPECT_EQ(f.Pixel(x - 7, y - 7), clRed);
    EXPECT_EQ(tool->Description(), PlotExtended::PlotMsg_NearestTool);
}

int Count(Fixture& f, TColor colour, const TRect& area) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) n += f.Pixel(x, y) == colour;
    return n;
}

TColorBandTool* Band(Fixture& f, double start, double end) {
    auto* band = f.Tool<TColorBandTool>();
    band->SetAxis(f.chart->BottomAxis());
    band->SetColor(clYellow);
    band->Pen()->SetVisible(false);
    band->SetStartValue(start);
    band->SetEndValue(end);
    return band;
}

TEST(ColorBandTool, PaintsTheStripBetweenItsValuesInEitherOrder) {
    Fixture a, b;
    a.Series({{1, 1}});
    b.Series({{1, 1}});
    TColorBandTool* forward = Band(a, 2, 5);
    TColorBandTool* backward = Band(b, 5, 2);
    a.Draw();
    b.Draw();
    const TRect all(0, 0, 400, 300);
    EXPECT_GT(Count(a, clYellow, all), 0);
    EXPECT_EQ(Count(a, clYellow, all), Count(b, clYellow, all));
    EXPECT_EQ(forward->BoundsRect(), backward->BoundsRect());
    const int mid = (a.chart->ChartRect.Top + a.chart->ChartRect.Bottom) / 2;
    EXPECT_EQ(a.Pixel(a.X(3.5), mid), clYellow);
    EXPECT_NE(a.Pixel(a.X(6.5), mid), clYellow);
    EXPECT_NE(a.Pixel(a.X(1.5), mid), clYellow);
    EXPECT_TRUE(forward->Clicked(a.X(3.5), mid));
    EXPECT_FALSE(forward->Clicked(a.X(7), mid));

    // Wholly outside the axis range: nothing painted, nothing hit.
    Fixture c;
    c.Series({{1, 1}});
    TColorBandTool* outside = Band(c, 12, 15);
    c.Draw();
    EXPECT_EQ(Count(c, clYellow, all), 0);
    EXPECT_FALSE(outside->Clicked(c.X(10) - 1, mid));
}

TEST(ColorBandTool, ItsEdgeLinesAreDraggedThroughTheBand) {
    Fixture f;
    f.Series({{1, 1}});
    TColorBandTool* band = Band(f, 2, 5);
    EXPECT_FALSE(band->ResizeStart());
    band->SetResizeStart(true);
    EXPECT_TRUE(band->StartLine()->Active());
    // The edge lines never sit in the chart's tool list.
    EXPECT_EQ(f.chart->Tools()->Count(), 1);
    EXPECT_EQ(band->StartLine()->Chart(), f.chart);
    f.Draw();
    const int mid = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    band->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(2), mid);
    EXPECT_TRUE(band->StartLine()->Dragging());
    band->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(3), mid);
    EXPECT_NEAR(band->StartValue(), 3, 0.05);
    band->ChartMouseEvent(cmeUp, mbLeft, {}, f.X(3), mid);
    // The end line is off: a press on it does nothing.
    band->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(5), mid);
    EXPECT_FALSE(band->EndLine()->Dragging());
    EXPECT_DOUBLE_EQ(band->EndValue(), 5);
}

// Over the band its cursor shows; the band takes the mouse only when the
// chart is not drawing a zoom rectangle or scrolling, which must go on.
TEST(ColorBandTool, ItsCursorShowsWithoutStoppingAZoomOrAScroll) {
    struct Case {
        const char* what;
        bool zooming, panning, taken;
    };
    for (const Case& c : {Case{"idle", false, false, true}, Case{"zooming", true, false, false},
                          Case{"scrolling", false, true, false}}) {
        Fixture f;
        f.Series({{1, 1}});
        TColorBandTool* band = Band(f, 2, 5);
        band->Cursor = crHandPoint;
        f.Draw();
        f.chart->Zoom()->Active = c.zooming;
        f.chart->Panning()->Active = c.panning;
        f.chart->SetCursor(crDefault);
        f.chart->CancelMouse = false;
        const int mid = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
        band->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(3.5), mid);
        EXPECT_EQ(f.chart->Cursor(), crHandPoint) << c.what;
        EXPECT_EQ(f.chart->CancelMouse, c.taken) << c.what;
    }
}

TEST(ColorBandTool, ABandReadFromAStreamHandsItsAxisToItsEdges) {
    Fixture f;
    TColorBandTool* band = Band(f, 2, 5);
    band->SetResizeEnd(true);
    auto* copy = f.Tool<TColorBandTool>();
    TMemoryStream stream;
    {
        TWriter w(&stream, 1024);
        w.WriteListBegin();
        w.WriteProperties(band);
        w.WriteListEnd();
    }
    stream.SetPosition(0);
    TReader r(&stream, 1024);
    r.ReadListBegin();
    while (!r.EndOfList()) r.ReadProperty(copy);
    r.ReadListEnd();
    copy->Loaded();
    EXPECT_EQ(copy->Axis(), f.chart->BottomAxis());
    EXPECT_EQ(copy->EndLine()->Axis(), f.chart->BottomAxis());
    EXPECT_EQ(copy->StartLine()->Axis(), f.chart->BottomAxis());
    EXPECT_TRUE(copy->ResizeEnd());
    EXPECT_DOUBLE_EQ(copy->EndLine()->Value(), 5);
    EXPECT_DOUBLE_EQ(copy->StartLine()->Value(), 2);
    EXPECT_EQ(f.chart->Tools()->Count(), 2);   // the edges stay out of the list
}

TEST(GridBandTool, PaintsStripesBetweenTheAxisTicks) {
    Fixture f;
    f.Series({{1, 1}});
    auto* tool = f.Tool<TGridBandTool>();
    tool->SetAxis(f.chart->BottomAxis());
    tool->Band1()->SetColor(clYellow);
    tool->Band2()->SetColor(clAqua);
    f.Draw();
    TChartAxis* axis = f.chart->BottomAxis();
    const TRect all(0, 0, 400, 300);
    EXPECT_GT(Count(f, clYellow, all), 0);
    EXPECT_GT(Count(f, clAqua, all), 0);
    const int mid = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    const std::vector<int> ticks = axis->TickPixels;
    ASSERT_GE(ticks.size(), 3u);
    // Consecutive stripes alternate.
    const int between1 = (ticks[1] + ticks[2]) / 2, between2 = (ticks[2] + ticks[3 % ticks.size()]) / 2;
    EXPECT_NE(f.Pixel(between1, mid), f.Pixel(between2, mid));

    // One tick: nothing; two: only the stripe between the axis end and the first tick.
    for (size_t n : {size_t(1), size_t(2)}) {
        f.bitmap->Canvas()->Brush()->SetColor(clWhite);
        f.bitmap->Canvas()->FillRect(all);
        axis->TickPixels = {f.X(3), f.X(6)};
        axis->TickPixels.resize(n);
        tool->DrawGrids(axis);
        const int painted = Count(f, clYellow, all) + Count(f, clAqua, all);
        if (n == 1) {
            EXPECT_EQ(painted, 0);
        } else {
            EXPECT_GT(painted, 0);
            EXPECT_EQ(Count(f, clAqua, all), 0);
            EXPECT_EQ(f.Pixel(f.X(3) + 5, mid), clYellow);
            EXPECT_EQ(f.Pixel(f.X(3) - 5, mid), clWhite);
        }
    }
    // The axis hook goes with the tool.
    delete tool;
    EXPECT_FALSE(axis->GridsHook);
}

// Two grid bands share an axis: each paints, freeing or rebinding one leaves
// the other hooked.
TEST(GridBandTool, SharesTheAxisHookWithAnotherBand) {
    Fixture f;
    f.Series({{1, 1}});
    TChartAxis* bottom = f.chart->BottomAxis();
    auto* first = f.Tool<TGridBandTool>();
    auto* second = f.Tool<TGridBandTool>();
    first->SetAxis(bottom);
    second->SetAxis(bottom);
    EXPECT_EQ(bottom->GridsHook.Count(), 2);
    second->SetAxis(bottom);   // rebinding to the same axis adds nothing
    EXPECT_EQ(bottom->GridsHook.Count(), 2);

    second->SetAxis(f.chart->LeftAxis());
    EXPECT_TRUE(bottom->GridsHook.Contains(first));
    EXPECT_FALSE(bottom->GridsHook.Contains(second));
    EXPECT_TRUE(f.chart->LeftAxis()->GridsHook.Contains(second));

    delete first;
    EXPECT_FALSE(bottom->GridsHook);
    EXPECT_TRUE(f.chart->LeftAxis()->GridsHook.Contains(second));
    second->Band1()->SetColor(clYellow);
    f.Draw();   // the freed band is not called
    EXPECT_GT(Count(f, clYellow, TRect(0, 0, 400, 300)), 0);
}

// The shared hook list: a handler that removes itself and a later entry while
// the list runs; an entry added meanwhile waits for the next run.
TEST(PlotHookList, RunsInOrderAndHonoursChangesMadeWhileRunning) {
    TPlotHookList<int&> hooks;
    std::vector<char> calls;
    int a = 0, b = 0, c = 0, late = 0;
    hooks.Add(&a, [&](int& v) {
        calls.push_back('a');
        v += 1;
        hooks.Remove(&a);
        hooks.Remove(&c);
        hooks.Add(&late, [&](int&) { calls.push_back('l'); });
    });
    hooks.Add(&b, [&](int& v) {
        calls.push_back('b');
        v *= 10;
    });
    hooks.Add(&c, [&](int&) { calls.push_back('c'); });
    int value = 2;
    hooks(value);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    hooks(value);
    EXPECT_EQ(calls, (std::vector<char>{'b', 'l'}));
    // A second Add by one owner replaces its entry.
    hooks.Add(&b, [&](int&) { calls.push_back('B'); });
    calls.clear();
    hooks(value);
    EXPECT_EQ(calls, (std::vector<char>{'B', 'l'}));
    EXPECT_EQ(hooks.Count(), 2);
}

// A series' user events stay beside the tools' hooks, nested around them.
TEST(PlotHookList, SeriesKeepsTheUsersDrawEvents) {
    Fixture f;
    Dots* s = f.Series({{1, 1}, {2, 2}});
    std::vector<std::string> calls;
    struct Sink : TObject {
        std::vector<std::string>* calls;
        void Before(TObject*) { calls->push_back("user before"); }
        void After(TObject*) { calls->push_back("user after"); }
    } sink;
    sink.calls = &calls;
    s->BeforeDrawValues = TNotifyEvent(&sink, &Sink::Before);
    s->AfterDrawValues = TNotifyEvent(&sink, &Sink::After);
    int tool = 0;
    s->BeforeDrawHooks.Add(&tool, [&](TChartSeries*) { calls.push_back("tool before"); });
    s->AfterDrawHooks.Add(&tool, [&](TChartSeries*) { calls.push_back("tool after"); });
    f.Draw();
    EXPECT_EQ(calls, (std::vector<std::string>{"user before", "tool before", "tool after", "user after"}));
}

TEST(CursorTool, IsPlacedInTheMiddleOnceAndSnapsToPoints) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {6, 7}, {9, 4}});
    auto* cursor = f.Tool<TCursorTool>();
    cursor->Snap = true;
    cursor->SetSeries(s);
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Changed(TCursorTool*, int, int, double, double, TChartSeries*, int) { ++*n; }
    } sink;
    sink.n = &changes;
    cursor->OnChange = TCursorToolChangeEvent(&sink, &Sink::Changed);
    EXPECT_EQ(cursor->X, -1);
    f.Draw();
    // The middle (5, 5) snapped to the nearest point (6, 7).
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(cursor->XValue(), 6);
    EXPECT_DOUBLE_EQ(cursor->YValue(), 7);
    EXPECT_EQ(cursor->X, f.X(6));
    EXPECT_EQ(cursor->Y, f.Y(7));
    f.Draw();
    EXPECT_EQ(changes, 1);

    // Horizontal only: dragging moves Y, snapping compares Y values only.
    cursor->SetStyle(cssHorizontal);
    f.Draw();
    EXPECT_EQ(cursor->Clicked(cursor->X + 50, cursor->Y + 3), TCursorClicked::ccHorizontal);
    EXPECT_EQ(cursor->Clicked(cursor->X + 50, cursor->Y + 4), TCursorClicked::ccNone);
    cursor->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(1), cursor->Y);
    EXPECT_TRUE(f.chart->CancelMouse);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(1), f.Y(4.4));
    EXPECT_DOUBLE_EQ(cursor->XValue(), 6);
    EXPECT_DOUBLE_EQ(cursor->YValue(), 4);   // the point at Y 4
    cursor->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    EXPECT_EQ(cursor->IDragging, TCursorClicked::ccNone);
}

// The cursor's area includes its right and bottom edges, whether it is the
// axes' extent or the plotting rectangle, on inverted axes too.
TEST(CursorTool, ItsAreaIncludesEveryEdge) {
    for (bool chartRect : {false, true})
        for (bool inverted : {false, true}) {
            Fixture f;
            f.Series({{2, 2}});
            auto* cursor = f.Tool<TCursorTool>();
            cursor->SetUseChartRect(chartRect);
            f.chart->BottomAxis()->SetInverted(inverted);
            f.chart->LeftAxis()->SetInverted(inverted);
            f.Draw();
            const TRect r = cursor->GetAxisRect();
            const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
            const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
            const struct {
                int x, y;
                bool inside;
            } cases[]{{left, top, true},          {right, bottom, true},     {right, top, true},
                      {left, bottom, true},       {right + 1, top, false},   {left, bottom + 1, false},
                      {left - 1, bottom, false},  {right, top - 1, false}};
            for (const auto& c : cases)
                EXPECT_EQ(cursor->InAxisRectangle(c.x, c.y), c.inside)
                    << c.x << ", " << c.y << (chartRect ? " chart rectangle" : " axes") << (inverted ? " inverted" : "");
            // Dragged to the bottom right corner, it follows there.
            cursor->SetStyle(cssBoth);
            cursor->ChartMouseEvent(cmeDown, mbLeft, {}, cursor->X, cursor->Y);
            cursor->ChartMouseEvent(cmeMove, mbLeft, {}, right, bottom);
            EXPECT_EQ(TPoint(cursor->X, cursor->Y), TPoint(right, bottom));
            cursor->ChartMouseEvent(cmeUp, mbLeft, {}, right, bottom);
        }
}

TEST(CursorTool, DrawsByInversionAndHoverSetsTheChartCursor) {
    Fixture f;
    f.Series({{2, 2}});
    auto* cursor = f.Tool<TCursorTool>();
    f.Draw();   // placed in the middle first
    cursor->SetXValue(4.5);
    cursor->SetYValue(6.5);
    f.Draw();
    const int x = f.X(4.5), y = f.Y(6.5);
    EXPECT_EQ(cursor->X, x);
    const TColor away = f.Pixel(x + 20, y + 20);
    EXPECT_NE(f.Pixel(x + 20, y), f.Pixel(x + 20, y + 20));   // the horizontal line
    cursor->RedrawCursor();                                   // drawn again: erased
    EXPECT_EQ(f.Pixel(x + 20, y), away);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x, y);
    EXPECT_EQ(f.chart->Cursor(), crSizeAll);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x + 3, y + 30);
    EXPECT_EQ(f.chart->Cursor(), crHSplit);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x + 30, y + 30);
    EXPECT_FALSE(f.chart->CancelMouse);
}

TEST(MarksTipTool, ShowsTheMarkTextOfThePointUnderTheMouse) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {6, 7}});
    s->SetXLabel(1, "second");
    auto* tip = f.Tool<TMarksTipTool>();
    f.Draw();
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "second");
    EXPECT_TRUE(f.chart->ShowHint());
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(4), f.Y(4));
    EXPECT_EQ(f.chart->Hint(), "");
    // Click mode ignores moves.
    tip->SetMouseAction(mtmClick);
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "");
    tip->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "second");
    // With a second tip tool, moving off a point leaves the hint to it.
    tip->SetMouseAction(mtmMove);
    f.chart->SetHint("kept");
    f.Tool<TMarksTipTool>();
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(4), f.Y(4));
    EXPECT_EQ(f.chart->Hint(), "kept");
    tip->SetActive(false);
    EXPECT_EQ(f.chart->Hint(), "");
    // The delay is the program's one hint pause.
    tip->SetMouseDelay(321);
    EXPECT_EQ(Application->HintPause, 321);
    tip->SetMouseDelay(500);
}

TEST(PlotToolsUnit, RegistersItsToolsAndTakesThemBack) {
    PlotToolsInitialization();
    ASSERT_NE(PlotToolTypes, nullptr);
    // The gallery's sixteen tools in their order, with their texts.
    struct Entry {
        int place;
        TClass cls;
        const char* description;
        AnsiString (*describe)();
    };
    const Entry entries[] = {
        {1, TCursorTool::StaticClass(), "Cursor", [] { return TCursorTool(nullptr).Description(); }},
        {2, TDragMarksTool::StaticClass(), "Drag Marks", [] { return TDragMarksTool(nullptr).Description(); }},
        {3, TAxisArrowTool::StaticClass(), "Axis Arrows", [] { return TAxisArrowTool(nullptr).Description(); }},
        {4, TDrawLineTool::StaticClass(), "Draw Line", [] { return TDrawLineTool(nullptr).Description(); }},
        {5, TNearestTool::StaticClass(), "Nearest Point", [] { return TNearestTool(nullptr).Description(); }},
        {6, TColorBandTool::StaticClass(), "Color Band", [] { return TColorBandTool(nullptr).Description(); }},
        {7, TColorLineTool::StaticClass(), "Color Line", [] { return TColorLineTool(nullptr).Description(); }},
        {8, TRotateTool::StaticClass(), "Rotate", [] { return TRotateTool(nullptr).Description(); }},
        {9, TChartImageTool::StaticClass(), "Image", [] { return TChartImageTool(nullptr).Description(); }},
        {10, TMarksTipTool::StaticClass(), "Mark Tips", [] { return TMarksTipTool(nullptr).Description(); }},
        {11, TAnnotationTool::StaticClass(), "Annotation", [] { return TAnnotationTool(nullptr).Description(); }},
        {12, TSeriesAnimationTool::StaticClass(), "Series Animation", [] { return TSeriesAnimationTool(nullptr).Description(); }},
        {13, TGridBandTool::StaticClass(), "Grid Band", [] { return TGridBandTool(nullptr).Description(); }},
        {14, TAxisScrollTool::StaticClass(), "Axis Scroll", [] { return TAxisScrollTool(nullptr).Description(); }},
        {15, TRectangleTool::StaticClass(), "Rectangle", [] { return TRectangleTool(nullptr).Description(); }},
        {16, TClipSeriesTool::StaticClass(), "Clip Series", [] { return TClipSeriesTool(nullptr).Description(); }},
    };
    int previous = -1;
    for (const Entry& e : entries) {
        const int at = PlotToolTypes->IndexOf(e.cls);
        EXPECT_GT(at, previous) << "place " << e.place;
        previous = at;
        EXPECT_EQ(e.describe(), e.description) << "place " << e.place;
    }
    EXPECT_EQ(PlotToolTypes->IndexOf(TClipSeriesTool::StaticClass()) -
                  PlotToolTypes->IndexOf(TCursorTool::StaticClass()),
              15);
    PlotToolsFinalization();
    for (const Entry& e : entries) EXPECT_EQ(PlotToolTypes->IndexOf(e.cls), -1);
}

}  // namespace

// --- drawn lines, axis tools, annotations, clipping and animation -------------------------

namespace {

struct MouseStep {
    TChartMouseEvent event;
    int x, y;
};

// Replays a press, moves and a release (left button) through a tool.
void Replay(TPlotCustomTool* tool, const std::vector<MouseStep>& steps) {
    for (const MouseStep& s : steps) {
        tool->ParentChart()->CancelMouse = false;
        tool->ChartMouseEvent(s.event, mbLeft, {}, s.x, s.y);
    }
}

}  // namespace

TEST(DrawLineTool, MouseSequencesDrawSelectAndDragLines) {
    struct Case {
        const char* name;
        bool enableDraw;
        bool refuseSelection;
        // A line from (2, 2) to (8, 2) exists and is selected beforehand.
        bool preselect;
        std::vector<std::array<double, 4>> press;   // x, y of press, moves, release in axis units
        int lines;
        std::array<double, 4> first;   // the first line after the sequence
        bool selected;                 // a line is selected afterwards
    };
    const std::vector<Case> cases = {
        {"draws a new line", true, false, false, {{1, 5, 0, 0}, {3, 6, 0, 0}, {4, 7, 0, 0}}, 2, {2, 2, 8, 2}, true},
        {"a click in place adds nothing", true, false, false, {{1, 5, 0, 0}, {1, 5, 0, 0}}, 1, {2, 2, 8, 2}, false},
        {"no drawing: only clears the selection", false, false, true, {{1, 5, 0, 0}, {4, 7, 0, 0}}, 1, {2, 2, 8, 2},
         false},
        {"drags a selected line whole", true, false, true, {{5, 2, 0, 0}, {6, 3, 0, 0}, {6, 4, 0, 0}}, 1, {3, 4, 9, 4},
         true},
        {"drags the end handle", true, false, true, {{8, 2, 0, 0}, {8, 6, 0, 0}}, 1, {2, 2, 8, 6}, true},
        {"an unselected line is selected and dragged", true, false, false, {{5, 2, 0, 0}, {5, 3, 0, 0}}, 1,
         {2, 3, 8, 3}, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Series({{0, 0}, {10, 10}});
        auto* tool = f.Tool<TDrawLineTool>();
        tool->EnableDraw = c.enableDraw;
        f.Draw();
        auto* line = new TDrawLine(tool->Lines(), 2, 2, 8, 2);
        if (c.preselect) tool->SetSelected(line);
        std::vector<MouseStep> steps;
        for (size_t i = 0; i < c.press.size(); ++i) {
            const TChartMouseEvent e = i == 0 ? cmeDown : (i + 1 == c.press.size() ? cmeUp : cmeMove);
            if (e == cmeUp) steps.push_back({cmeMove, f.X(c.press[i][0]), f.Y(c.press[i][1])});
            steps.push_back({e, f.X(c.press[i][0]), f.Y(c.press[i][1])});
        }
        Replay(tool, {steps.begin(), steps.begin() + 1});
        EXPECT_EQ(f.chart->CancelMouse, c.enableDraw || c.press[0][1] == 2) << c.name;
        Replay(tool, {steps.begin() + 1, steps.end()});
        ASSERT_EQ(tool->Lines()->Count(), c.lines) << c.name;
        TDrawLine* first = tool->Lines()->Get(0);
        EXPECT_NEAR(first->X0(), c.first[0], 0.1) << c.name;
        EXPECT_NEAR(first->Y0(), c.first[1], 0.1) << c.name;
        EXPECT_NEAR(first->X1(), c.first[2], 0.1) << c.name;
        EXPECT_NEAR(first->Y1(), c.first[3], 0.1) << c.name;
        EXPECT_EQ(tool->Selected() != nullptr, c.selected) << c.name;
        EXPECT_FALSE(tool->Drawing()) << c.name;
        EXPECT_EQ(tool->Dragging(), chNone) << c.name;
        if (c.lines == 2) {
            EXPECT_NEAR(tool->Lines()->Get(1)->X0(), 1, 0.1);
            EXPECT_NEAR(tool->Lines()->Get(1)->Y1(), 7, 0.1);
            EXPECT_EQ(tool->Selected(), tool->Lines()->Get(1));
        }
    }
}

// A line whose selection the handler refuses is neither selected nor dragged,
// and the release leaves the selected line where it was.
TEST(DrawLineTool, ARefusedSelectionDragsNothing) {
    Fixture f;
    f.Series({{0, 0}, {10, 10}});
    auto* tool = f.Tool<TDrawLineTool>();
    f.Draw();
    auto* kept = new TDrawLine(tool->Lines(), 2, 8, 8, 8);
    auto* refused = new TDrawLine(tool->Lines(), 2, 2, 8, 2);
    tool->SetSelected(kept);
    struct Refuse : TObject {
        int asked = 0;
        void Selecting(TDrawLineTool*, TDrawLine*, bool& allow) {
            ++asked;
            allow = false;
        }
    } handler;
    tool->OnSelecting = TDrawLineSelecting(&handler, &Refuse::Selecting);
    Replay(tool, {{cmeDown, f.X(5), f.Y(2)}, {cmeMove, f.X(5), f.Y(5)}, {cmeUp, f.X(5), f.Y(5)}});
    EXPECT_EQ(handler.asked, 1);
    EXPECT_EQ(tool->Selected(), kept);
    EXPECT_NEAR(kept->Y0(), 8, 0.1);
    EXPECT_NEAR(kept->Y1(), 8, 0.1);
    EXPECT_NEAR(refused->Y0(), 2, 0.1);
    // Freeing the selected line clears the selection.
    delete kept;
    EXPECT_EQ(tool->Selected(), nullptr);
    EXPECT_EQ(tool->Lines()->Count(), 1);
}

TEST(DrawLineTool, ParallelLinesAreHitOnTheirTwoSegmentsOnly) {
    Fixture f;
    f.Series({{0, 0}, {10, 10}});
    auto* tool = f.Tool<TDrawLineTool>();
    f.Draw();
    auto* line = new TDrawLine(tool->Lines(), 2, 2, 8, 6);
    line->SetStyle(dlHorizParallel);
    EXPECT_EQ(tool->Clicked(f.X(5), f.Y(2)), line);
    EXPECT_EQ(tool->Clicked(f.X(5), f.Y(6)), line);
    EXPECT_EQ(tool->Clicked(f.X(5), f.Y(4)), nullptr);
    line->SetStyle(dlVertParallel);
    EXPECT_EQ(tool->Clicked(f.X(2), f.Y(4)), line);
    EXPECT_EQ(tool->Clicked(f.X(8), f.Y(4)), line);
    EXPECT_EQ(tool->Clicked(f.X(5), f.Y(4)), nullptr);
}

TEST(DrawLineTool, LinesAreStreamedWithTheirOwnPensOnly) {
    Fixture f;
    auto* tool = f.Tool<TDrawLineTool>();
    new TDrawLine(tool->Lines(), 1, 2, 3, 4);
    auto* second = new TDrawLine(tool->Lines(), 5, 6, 7, 8);
    second->SetStyle(dlVertParallel);
    second->Pen()->SetColor(clRed);
    EXPECT_FALSE(tool->Lines()->Get(0)->HasPen());
    TMemoryStream stream;
    {
        TWriter w(&stream, 1024);
        w.WriteListBegin();
        w.WriteProperties(tool);
        w.WriteListEnd();
    }
    auto* copy = f.Tool<TDrawLineTool>();
    stream.SetPosition(0);
    TReader r(&stream, 1024);
    r.ReadListBegin();
    while (!r.EndOfList()) r.ReadProperty(copy);
    r.ReadListEnd();
    ASSERT_EQ(copy->Lines()->Count(), 2);
    EXPECT_FALSE(copy->Lines()->Get(0)->HasPen());
    EXPECT_DOUBLE_EQ(copy->Lines()->Get(0)->Y1(), 4);
    TDrawLine* line = copy->Lines()->Get(1);
    EXPECT_EQ(line->Style(), dlVertParallel);
    ASSERT_TRUE(line->HasPen());
    EXPECT_EQ(line->Pen()->Color(), clRed);
    EXPECT_DOUBLE_EQ(line->X0(), 5);
    // Assigning copies the source's own pen, or drops the target's.
    copy->Lines()->Get(0)->Assign(line);
    EXPECT_TRUE(copy->Lines()->Get(0)->HasPen());
    line->Assign(tool->Lines()->Get(0));
    EXPECT_FALSE(line->HasPen());
    EXPECT_EQ(copy->Description(), PlotExtended::PlotMsg_DrawLineTool);
}

// The rubber band goes into the back buffer, inverted: a second drawing
// restores the pixels; the canvas keeps its target.
TEST(DrawLineTool, TheRubberBandIsDrawnIntoTheBackBuffer) {
    Fixture f;
    f.Series({{0, 0}, {10, 10}});
    auto* tool = f.Tool<TDrawLineTool>();
    f.canvas.SetUseBuffer(true);
    f.canvas.InitWindow(f.bitmap->Canvas(), f.chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
    f.chart->InternalDraw(TRect(0, 0, 400, 300));
    f.canvas.ShowImage(f.bitmap->Canvas(), f.bitmap->Canvas(), TRect(0, 0, 400, 300));
    TBitmap* buffer = f.canvas.Bitmap();
    ASSERT_NE(buffer, nullptr);
    const int y = f.Y(5);
    const TColor before = buffer->Canvas()->Pixels(f.X(5), y);
    const TColor onWindow = f.Pixel(f.X(5), y);
    tool->FromPoint = TPoint(f.X(1), y);
    tool->ToPoint = TPoint(f.X(9), y);
    tool->RedrawLine(nullptr);
    EXPECT_NE(buffer->Canvas()->Pixels(f.X(5), y), before);
    EXPECT_EQ(f.Pixel(f.X(5), y), onWindow);   // nothing reached the target outside a paint
    EXPECT_EQ(f.canvas.ReferenceCanvas(), f.bitmap->Canvas());
    tool->RedrawLine(nullptr);
    EXPECT_EQ(buffer->Canvas()->Pixels(f.X(5), y), before);
}

TEST(AxisArrowTool, ClickingAnArrowScrollsTheAxis) {
    struct Case {
        const char* name;
        int percent;
        bool refuse;
        bool atEnd;
        double min, max;
        int clicks;   // OnClick calls
    };
    for (const Case& c : {Case{"end arrow", 10, false, true, -5, 45, 1}, Case{"start arrow", 10, false, false, 5, 55, 1},
                          Case{"no scrolling", 0, false, true, 0, 50, 0}, Case{"refused", 10, true, true, 0, 50, 1}}) {
        Fixture f;
        f.Series({{0, 0}, {50, 10}});
        f.chart->BottomAxis()->SetMinMax(0, 50);
        auto* tool = f.Tool<TAxisArrowTool>();
        tool->SetAxis(f.chart->BottomAxis());
        tool->ScrollPercent = c.percent;
        f.Draw();
        struct Sink : TObject {
            std::vector<bool> atStart;
            bool refuse = false;
            void Click(TAxisArrowTool*, bool s) { atStart.push_back(s); }
            void Allow(TChartAxis*, double& aMin, double& aMax, bool& allow) {
                aMin = 1000;
                aMax = 2000;
                if (refuse) allow = false;
            }
        } sink;
        sink.refuse = c.refuse;
        tool->OnClick = TAxisArrowClickEvent(&sink, &Sink::Click);
        f.chart->OnAllowScroll = TChartAllowScrollEvent(&sink, &Sink::Allow);
        TChartAxis* axis = f.chart->BottomAxis();
        const int x = c.atEnd ? axis->EndPos() - 5 : axis->StartPos() + 5;
        Replay(tool, {{cmeMove, x, axis->PosAxis() + 2}});
        EXPECT_TRUE(f.chart->CancelMouse) << c.name;
        EXPECT_EQ(f.chart->Cursor(), crHandPoint) << c.name;
        Replay(tool, {{cmeDown, x, axis->PosAxis()}});
        EXPECT_DOUBLE_EQ(axis->Minimum(), c.min) << c.name;
        EXPECT_DOUBLE_EQ(axis->Maximum(), c.max) << c.name;
        ASSERT_EQ(static_cast<int>(sink.atStart.size()), c.clicks) << c.name;
        if (c.clicks) {
            EXPECT_EQ(sink.atStart[0], !c.atEnd) << c.name;
        }
        // Three pixels off the axis line is no hit.
        EXPECT_EQ(tool->ClickedArrow(x, axis->PosAxis() + 3), -1);
    }
}

TEST(AxisScrollTool, DraggingAnAxisScrollsItAndTakesThePress) {
    for (bool inverted : {false, true}) {
        Fixture f;
        f.Series({{0, 0}, {10, 10}});
        TChartAxis* left = f.chart->LeftAxis();
        left->SetInverted(inverted);
        auto* tool = f.Tool<TAxisScrollTool>();
        f.Draw();
        const int x = left->PosAxis() - 5, y = f.Y(5);
        ASSERT_TRUE(left->Clicked(x, y));
        Replay(tool, {{cmeDown, x, y}});
        EXPECT_TRUE(f.chart->CancelMouse);
        EXPECT_EQ(tool->InAxis, left);
        // Upward by a tenth of the axis.
        const int d = left->IAxisSize() / 10;
        Replay(tool, {{cmeMove, x, y - d}, {cmeUp, x, y - d}});
        const double moved = left->Minimum();
        EXPECT_NEAR(std::abs(moved), 10.0 * d / left->IAxisSize(), 1e-9);
        EXPECT_EQ(moved < 0, !inverted) << inverted;
        EXPECT_EQ(tool->InAxis, nullptr);
    }
}

TEST(RotateTool, RotationAndElevationChangesFollowTheirRules) {
    struct Case {
        bool full;
        int value, change, rotation, elevation;
    };
    for (const Case& c : {Case{false, 10, 0, 10, 10}, Case{false, 350, 20, 10, 360}, Case{false, 10, -20, 350, 270},
                          Case{true, 10, -20, 0, 0}, Case{false, 300, 20, 320, 320}, Case{false, 300, -40, 260, 270},
                          Case{true, 300, -40, 260, 260}}) {
        EXPECT_EQ(TRotateTool::RotationChange(c.full, c.value, c.change), c.rotation) << c.value << " " << c.change;
        EXPECT_EQ(TRotateTool::ElevationChange(c.full, c.value, c.change), c.elevation) << c.value << " " << c.change;
    }
}

TEST(RotateTool, DraggingTurnsTheChartAndANullSizeIsSkipped) {
    Fixture f;
    f.Series({{0, 0}, {10, 10}});
    auto* tool = f.Tool<TRotateTool>();
    f.chart->View3DOptions()->SetRotation(345);
    f.chart->View3DOptions()->SetElevation(345);
    // No size: no angle, no division by zero.
    f.chart->SetBounds(0, 0, 0, 0);
    Replay(tool, {{cmeDown, 100, 100}, {cmeMove, 150, 80}});
    EXPECT_EQ(f.chart->View3DOptions()->Rotation(), 345);
    Replay(tool, {{cmeUp, 150, 80}});
    f.chart->SetBounds(0, 0, 360, 180);
    Replay(tool, {{cmeDown, 100, 100}, {cmeMove, 120, 90}, {cmeUp, 120, 90}});
    EXPECT_TRUE(f.chart->View3D());
    EXPECT_FALSE(f.chart->View3DOptions()->Orthogonal());
    EXPECT_EQ(f.chart->View3DOptions()->Rotation(), 350);   // 20 * 90 / 360 = 5
    EXPECT_EQ(f.chart->View3DOptions()->Elevation(), 350);  // 10 * 90 / 180 = 5
    EXPECT_FALSE(tool->Dragging());
}

// Each move turns by its share of a quarter turn, halves going to the even
// angle: half a degree turns nothing, one and a half turn two.
TEST(RotateTool, AMoveTurnsByItsRoundedShare) {
    Fixture f;
    f.Series({{0, 0}, {10, 10}});
    auto* tool = f.Tool<TRotateTool>();
    f.chart->SetBounds(0, 0, 360, 180);
    f.chart->View3DOptions()->SetRotation(345);
    f.chart->View3DOptions()->SetElevation(345);
    struct Step {
        int x, y, rotation, elevation;
    };
    Replay(tool, {{cmeDown, 100, 100}});
    for (const Step& s : {Step{102, 99, 345, 345}, Step{108, 96, 347, 347}, Step{110, 95, 347, 347},
                          Step{116, 92, 349, 349}}) {
        Replay(tool, {{cmeMove, s.x, s.y}});
        EXPECT_EQ(f.chart->View3DOptions()->Rotation(), s.rotation) << s.x;
        EXPECT_EQ(f.chart->View3DOptions()->Elevation(), s.elevation) << s.y;
    }
    Replay(tool, {{cmeUp, 116, 92}});
}

// The worked example: ppRightBottom on a 400 x 300 chart; a text W pixels
// wide on one line of H pixels has its origin at (400 - W - 8, 300 - H - 8)
// and its box from 4, 2 before it, W + 6 by H + 4 (W 100, H 13: (292, 279)
// and (288, 277, 394, 294)).
TEST(AnnotationTool, CornerGeometryOnA400By300Chart) {
    Fixture f;
    f.chart->SetBounds(0, 0, 400, 300);
    auto* tool = f.Tool<TAnnotationTool>();
    tool->SetText("Thermoelectric");
    tool->SetPosition(ppRightBottom);
    f.canvas.AssignFont(tool->Shape()->Font());
    int lines = 0;
    const int w = f.chart->MultiLineTextWidth("Thermoelectric", lines);
    const int h = f.canvas.GetFontHeight();
    int n = 0, x = 0, y = 0;
    const TRect box = tool->GetTextBounds(n, x, y);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(x, 400 - w - 8);
    EXPECT_EQ(y, 300 - h - 8);
    EXPECT_EQ(box, TRect(x - 4, y - 2, x - 4 + w + 6, y - 2 + h + 4));
    EXPECT_TRUE(tool->Clicked(box.Right, box.Bottom));
    EXPECT_FALSE(tool->Clicked(box.Right + 1, box.Bottom));
    // An empty text is sized for one blank; two lines are twice as high.
    tool->SetText("");
    tool->GetTextBounds(n, x, y);
    EXPECT_EQ(n, 1);
    tool->SetText(AnsiString("a") + PlotLineSeparator + "b");
    const TRect two = tool->GetTextBounds(n, x, y);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(two.Bottom - two.Top, 2 * h + 4);
    // Setting a width switches AutoSize off.
    tool->SetWidth(80);
    EXPECT_FALSE(tool->AutoSize());
}

// A place in percent of the chart's size lands on the nearest pixel, halves
// on the even one.
TEST(AnnotationTool, APlaceInPercentRoundsToTheEvenPixel) {
    Fixture f;
    auto* tool = f.Tool<TAnnotationTool>();
    tool->SetText("Q");
    tool->SetPositionUnits(muPercent);
    tool->Shape()->SetCustomPosition(true);
    tool->Shape()->SetLeft(50);
    tool->Shape()->SetTop(50);
    struct Case {
        int width, height, x, y;
    };
    for (const Case& c : {Case{401, 301, 200, 150}, Case{403, 303, 202, 152}, Case{400, 300, 200, 150}}) {
        f.chart->SetBounds(0, 0, c.width, c.height);
        int n = 0, x = 0, y = 0;
        tool->GetTextBounds(n, x, y);
        EXPECT_EQ(x, c.x) << c.width;
        EXPECT_EQ(y, c.y) << c.height;
    }
}

TEST(RectangleTool, MovesAndResizesButNeverBelowThreePixels) {
    Fixture f;
    f.chart->SetBounds(0, 0, 400, 300);
    auto* tool = f.Tool<TRectangleTool>();
    EXPECT_FALSE(tool->AutoSize());
    EXPECT_EQ(tool->Bounds(), TRect(10, 10, 59, 59));   // 50 by 50
    // Grab inside and move by (30, 20).
    Replay(tool, {{cmeDown, 30, 30}, {cmeMove, 60, 50}, {cmeUp, 60, 50}});
    EXPECT_EQ(tool->Bounds(), TRect(40, 30, 89, 79));
    // Drag the right edge far to the left: three pixels remain.
    Replay(tool, {{cmeDown, 90, 50}});
    EXPECT_EQ(tool->Resizing(), 2);
    Replay(tool, {{cmeMove, 0, 50}, {cmeUp, 0, 50}});
    EXPECT_EQ(tool->Bounds(), TRect(40, 30, 43, 79));
    // The bottom edge far upward.
    tool->SetBounds(TRect(40, 30, 90, 80));
    Replay(tool, {{cmeDown, 60, 80}, {cmeMove, 60, 0}, {cmeUp, 60, 0}});
    EXPECT_EQ(tool->Bounds(), TRect(40, 30, 90, 33));
    // Hover over an edge.
    Replay(tool, {{cmeMove, 40, 31}});
    EXPECT_TRUE(f.chart->CancelMouse);
}

// A second series is hooked as well: the first keeps its hooks, the user's
// own drawing events of both stay.
TEST(ClipSeriesTool, HooksItsSeriesBesideTheUsersEvents) {
    Fixture f;
    Dots* a = f.Series({{1, 1}});
    Dots* b = f.Series({{2, 2}});
    int userCalls = 0;
    struct Sink : TObject {
        int* calls;
        void Before(TObject*) { ++*calls; }
    } sink;
    sink.calls = &userCalls;
    a->BeforeDrawValues = TNotifyEvent(&sink, &Sink::Before);
    auto* clip = f.Tool<TClipSeriesTool>();
    clip->SetSeries(a);
    EXPECT_TRUE(a->BeforeDrawHooks.Contains(clip));
    clip->SetSeries(b);
    EXPECT_TRUE(a->BeforeDrawHooks.Contains(clip));
    EXPECT_TRUE(a->AfterDrawHooks.Contains(clip));
    EXPECT_TRUE(b->BeforeDrawHooks.Contains(clip));
    EXPECT_TRUE(a->BeforeDrawValues);
    f.Draw();
    EXPECT_EQ(userCalls, 1);
    EXPECT_FALSE(clip->IsClipped());   // the clip is removed after the series
    delete clip;
    for (Dots* s : {a, b}) {
        EXPECT_FALSE(s->BeforeDrawHooks);
        EXPECT_FALSE(s->AfterDrawHooks);
    }

    // The series freed first: the tool forgets it without reaching into it.
    auto* second = f.Tool<TClipSeriesTool>();
    second->SetSeries(a);
    delete a;
    EXPECT_EQ(second->Series(), nullptr);
    f.Draw();
}

TEST(SeriesAnimationTool, GroupsEndAtTheRealValues) {
    Fixture f;
    Dots* s = f.Series({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
    auto* anim = f.Tool<TSeriesAnimationTool>();
    anim->SetSeries(s);
    anim->DrawEvery = 3;
    anim->Steps = 2;
    anim->StartAtMin = false;
    anim->StartValue = 0;
    struct Sink : TObject {
        Dots* s;
        std::vector<std::vector<double>> frames;
        void Step(TSeriesAnimationTool*, int) {
            std::vector<double> v;
            for (int i = 0; i < s->Count(); ++i) v.push_back(s->YValues()->Value(i));
            frames.push_back(v);
        }
    } sink;
    sink.s = s;
    anim->OnStep = TSeriesAnimationStep(&sink, &Sink::Step);
    anim->Execute();
    // Three groups (3, 3, 1 points), three frames each.
    ASSERT_EQ(sink.frames.size(), 9u);
    EXPECT_EQ(sink.frames[2], (std::vector<double>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(sink.frames[4], (std::vector<double>{1, 2, 3, 2, 2.5, 3, 0}));
    EXPECT_EQ(sink.frames[8], (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(anim->Running());
    // Steps of 0 or less run as one step.
    anim->Steps = 0;
    sink.frames.clear();
    anim->Execute();
    EXPECT_EQ(sink.frames.size(), 6u);
    EXPECT_DOUBLE_EQ(s->YValues()->Value(6), 7);
}

// Handlers that stop the run, add points or free the series in the middle.
TEST(SeriesAnimationTool, AChangeDuringAStepEndsTheRunSafely) {
    enum Action { stop, addPoint, freeSeries };
    for (Action action : {stop, addPoint, freeSeries}) {
        Fixture f;
        Dots* s = f.Series({{0, 1}, {1, 2}, {2, 3}});
        auto* anim = f.Tool<TSeriesAnimationTool>();
        anim->SetSeries(s);
        anim->Steps = 4;
        struct Sink : TObject {
            Dots* s;
            Action action;
            int steps = 0;
            void Step(TSeriesAnimationTool* tool, int) {
                if (++steps != 2) return;
                if (action == stop) tool->Stop();
                if (action == addPoint) s->AddXY(3, 4);
                if (action == freeSeries) delete s;
            }
        } sink;
        sink.s = s;
        sink.action = action;
        anim->OnStep = TSeriesAnimationStep(&sink, &Sink::Step);
        anim->Execute();
        EXPECT_FALSE(anim->Running());
        EXPECT_LE(sink.steps, 3) << action;
        if (action == freeSeries) {
            EXPECT_EQ(anim->Series(), nullptr);
            continue;
        }
        if (action == stop) {
            EXPECT_EQ(sink.steps, 2);
            EXPECT_DOUBLE_EQ(s->YValues()->Value(0), 1);
            EXPECT_DOUBLE_EQ(s->YValues()->Value(2), 3);
        }
        if (action == addPoint) {
            EXPECT_EQ(s->Count(), 4);
        }
    }
}

TEST(DragMarksTool, ADraggedMarkKeepsItsPlace) {
    Fixture f;
    Dots* s = f.Series({{3, 3}, {7, 7}});
    s->Marks()->SetVisible(true);
    auto* tool = f.Tool<TDragMarksTool>();
    f.Draw();
    TSeriesMarkPosition* p = s->Marks()->Positions().Get(1);
    ASSERT_NE(p, nullptr);
    const TRect before = p->Bounds();
    const int x = (before.Left + before.Right) / 2, y = (before.Top + before.Bottom) / 2;
    ASSERT_EQ(s->Marks()->Clicked(x, y), 1);
    Replay(tool, {{cmeMove, x, y}});
    EXPECT_TRUE(f.chart->CancelMouse);
    EXPECT_EQ(f.chart->Cursor(), crHandPoint);
    Replay(tool, {{cmeDown, x, y}});
    EXPECT_TRUE(f.chart->CancelMouse);
    EXPECT_EQ(tool->DragSeries(), s);
    Replay(tool, {{cmeMove, x + 10, y + 5}, {cmeMove, x + 12, y + 9}, {cmeUp, x + 12, y + 9}});
    EXPECT_EQ(tool->DragSeries(), nullptr);
    p = s->Marks()->Positions().Get(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsCustom);
    f.Draw();
    p = s->Marks()->Positions().Get(1);
    EXPECT_EQ(p->TopLeft.x, before.Left + 12);
    EXPECT_EQ(p->TopLeft.y, before.Top + 9);
    // The series is cleared while a mark is held: the next move touches nothing.
    Replay(tool, {{cmeDown, x + 12, y + 9}});
    s->Clear();
    Replay(tool, {{cmeMove, x + 20, y + 20}, {cmeUp, x + 20, y + 20}});
}

namespace {
// A chart with one line series on a shown form, read back from its window.
class ToolsOnAForm : public ChartOnAForm {
protected:
    TChart* MakeChart() {
        TChart* chart = NewChartOnForm();
        chart->SetView3D(false);
        auto* s = new TLineSeries(FForm);
        s->SetParentChart(chart);
        s->SetSeriesColor(clGreen);
        for (double y : {3.0, 1.0, 4.0, 1.0, 5.0}) s->Add(y);
        return chart;
    }
    int Count(TChart* chart, TColor colour) {
        int n = 0;
        for (int y = chart->ChartRect.Top; y < chart->ChartRect.Bottom; ++y)
            for (int x = chart->ChartRect.Left; x < chart->ChartRect.Right; ++x)
                n += GetWindowPixel(chart->Handle(), x, y) == COLORREF(colour);
        return n;
    }
};
}  // namespace

// A hatched band without its own back colour fills between its hatch lines
// with the colour of the back wall's brush, whether the wall is transparent
// or filled with a colour of its own.
TEST_F(ToolsOnAForm, AGridBandWithoutBackColourTakesTheBackWallsBrushColour) {
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent wall" : "filled wall");
        TChart* chart = MakeChart();
        chart->SetColor(clWhite);
        chart->BackWall()->SetTransparent(transparent);
        chart->BackWall()->SetColor(clSilver);
        chart->BackWall()->Brush()->SetColor(clYellow);
        auto* tool = new TGridBandTool(FForm);
        tool->SetParentChart(chart);
        tool->SetAxis(chart->BottomAxis());
        for (TGridBandBrush* band : {tool->Band1(), tool->Band2()}) {
            band->SetStyle(bsDiagCross);
            band->SetColor(clNavy);
        }
        FForm->Show();
        Settle();
        const int area = chart->ChartRect.Width() * chart->ChartRect.Height();
        EXPECT_GT(Count(chart, clNavy), area / 20) << "the hatch lines";
        EXPECT_GT(Count(chart, clYellow), area / 2) << "between them, the wall brush's colour";
        EXPECT_LT(Count(chart, clWhite) + Count(chart, clSilver), area / 50);
        delete FForm;
        FForm = nullptr;
    }
}

// A colour line dragged without repainting, on a grey chart: at every move
// the window shows the line at the mouse only, its old place as it was
// before the line came there; the release draws it for good.
TEST_F(ToolsOnAForm, AColourLineDraggedWithoutRepaintLeavesNoGhost) {
    TChart* chart = MakeChart();
    chart->SetColor(clGray);
    if (chart->HasGradient()) chart->Gradient()->SetVisible(false);
    auto* line = new TColorLineTool(FForm);
    line->SetParentChart(chart);
    line->SetAxis(chart->BottomAxis());
    line->SetValue(1);
    line->Pen()->SetColor(clRed);
    line->SetActive(false);
    FForm->Show();
    Settle();
    const TRect r = chart->ChartRect;
    const int mid = (r.Top + r.Bottom) / 2;
    const int x0 = chart->BottomAxis()->CalcPosValue(1), x1 = chart->BottomAxis()->CalcPosValue(2),
              x2 = chart->BottomAxis()->CalcPosValue(3);
    const auto column = [&](int x) {
        std::vector<COLORREF> c;
        for (int y = r.Top + 1; y < r.Bottom; ++y) c.push_back(GetWindowPixel(chart->Handle(), x, y));
        return c;
    };
    // How many pixels of the column differ from the chart without the line.
    std::map<int, std::vector<COLORREF>> clean;
    for (int x : {x0, x1, x2}) clean[x] = column(x);
    const auto changed = [&](int x) {
        const std::vector<COLORREF> now = column(x);
        int n = 0;
        for (size_t i = 0; i < now.size(); ++i) n += now[i] != clean[x][i];
        return n;
    };
    const int height = r.Bottom - r.Top - 1;
    ASSERT_GT(height, 40);
    line->SetActive(true);
    Settle();
    ASSERT_EQ(changed(x0), height);

    struct Moves : TObject {
        std::vector<double> values;
        void Drag(TColorLineTool* Sender) { values.push_back(Sender->Value()); }
    } moves;
    line->OnDragLine = TColorLineToolOnDrag(&moves, &Moves::Drag);
    const auto mouse = [&](UINT msg, WPARAM keys, int x) {
        SendMessage(chart->Handle(), msg, keys, MAKELPARAM(x, mid));
        Settle();
    };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, x0);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, x1);
    EXPECT_EQ(changed(x0), 0) << "no ghost at the first place";
    EXPECT_EQ(changed(x1), height) << "the line shows at the mouse";
    const auto red = [&](int x) {
        const std::vector<COLORREF> c = column(x);
        return std::count(c.begin(), c.end(), COLORREF(clRed));
    };
    EXPECT_GT(red(x1), height * 3 / 4) << "in the pen's colour over the grey back";
    mouse(WM_MOUSEMOVE, MK_LBUTTON, x2);
    EXPECT_EQ(changed(x0), 0);
    EXPECT_EQ(changed(x1), 0) << "no ghost at the place it passed";
    EXPECT_EQ(changed(x2), height);
    EXPECT_EQ(moves.values.size(), 2u);
    mouse(WM_LBUTTONUP, 0, x2);
    EXPECT_EQ(changed(x0), 0);
    EXPECT_EQ(changed(x1), 0);
    EXPECT_EQ(changed(x2), height);
    EXPECT_EQ(GetWindowPixel(chart->Handle(), x2, mid), COLORREF(clRed)) << "drawn for good in the pen's colour";
    EXPECT_NEAR(line->Value(), 3, 0.05);
}

// A rotate tool's pen starts hidden, and hidden is what its stream leaves
// out: a fresh tool writes no pen visibility, a shown outline pen writes it
// and reads back shown.
TEST_F(ToolsOnAForm, ARotateToolStoresItsPenOnlyWhenShown) {
    TChart* chart = MakeChart();
    auto* tool = new TRotateTool(FForm);
    tool->SetName("Rotate1");
    tool->SetParentChart(chart);
    FForm->Show();
    Settle();
    const auto toolText = [&] {
        const std::string text = ComponentToText(FForm);
        const size_t at = text.find("object Rotate1");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("end", at) - at);
    };
    ASSERT_FALSE(toolText().empty());
    EXPECT_EQ(toolText().find("Pen.Visible"), std::string::npos) << toolText();
    tool->Pen()->SetVisible(true);
    const std::string shown = toolText();
    EXPECT_NE(shown.find("Pen.Visible = True"), std::string::npos) << shown;
    delete tool;
    auto* read = new TRotateTool(FForm);
    ComponentFromText("object Rotate2: TRotateTool\n  Pen.Visible = True\nend\n", read);
    EXPECT_TRUE(read->Pen()->Visible());
}

// An axis arrow is clicked where it is drawn: in a 3D view the arrows of an
// axis on the far side sit at the chart's depth, and in a turned view every
// arrow is turned with the chart. A click on the middle of the drawn end
// arrow scrolls the axis back by a tenth of its range; a click on the spot
// the arrow would have in a flat chart, off the drawing, does nothing.
TEST_F(ToolsOnAForm, AnAxisArrowIsClickedWhereItIsDrawn) {
    struct Case {
        const char* name;
        bool top;   // the axis on the far side
        bool orthogonal;
        int rotation;
    };
    for (const Case& c : {Case{"top axis, square view", true, true, 345}, Case{"bottom axis, turned view", false, false, 330}}) {
        SCOPED_TRACE(c.name);
        TChart* chart = MakeChart();
        chart->SetColor(clWhite);
        if (chart->HasGradient()) chart->Gradient()->SetVisible(false);
        chart->SetView3D(true);
        chart->View3DOptions()->SetOrthogonal(c.orthogonal);
        chart->View3DOptions()->SetRotation(c.rotation);
        chart->Set3DPercent(40);
        TChartAxis* axis = c.top ? chart->TopAxis() : chart->BottomAxis();
        if (c.top) chart->GetSeries(0)->SetHorizAxis(aTopAxis);
        axis->SetMinMax(0, 50);
        auto* tool = new TAxisArrowTool(FForm);
        tool->SetParentChart(chart);
        tool->SetAxis(axis);
        tool->Brush()->SetColor(clRed);
        tool->SetPosition(aaEnd);
        FForm->Show();
        Settle();
        // The middle of the drawn arrow's fill.
        long sumX = 0, sumY = 0, n = 0;
        for (int y = 0; y < chart->Height(); ++y)
            for (int x = 0; x < chart->Width(); ++x)
                if (GetWindowPixel(chart->Handle(), x, y) == COLORREF(clRed)) {
                    sumX += x;
                    sumY += y;
                    ++n;
                }
        ASSERT_GT(n, 20);
        const TPoint drawn(static_cast<int>(sumX / n), static_cast<int>(sumY / n));
        const TPoint flat(axis->EndPos() - tool->Length() / 2, axis->PosAxis());
        ASSERT_NE(GetWindowPixel(chart->Handle(), flat.x, flat.y), COLORREF(clRed)) << "the flat spot is off the drawing";
        ClickAndSettle(chart, flat);
        EXPECT_DOUBLE_EQ(axis->Minimum(), 0) << "the flat spot";
        ClickAndSettle(chart, drawn);
        EXPECT_DOUBLE_EQ(axis->Minimum(), -5) << "the drawn arrow";
        EXPECT_DOUBLE_EQ(axis->Maximum(), 45) << "the drawn arrow";
        delete FForm;
        FForm = nullptr;
    }
}

// A rotate tool with a shown pen: while the mouse drags, the window shows
// the chart as it was with the box outline at the new angle, and nothing is
// drawn anew; the release draws the chart once, turned. A flat chart has no
// depth yet, and its outline is still seen.
TEST_F(ToolsOnAForm, ARotateToolsOutlineShowsWhileDraggingAndTheReleaseRepaintsOnce) {
    for (bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat chart" : "3D chart");
        TChart* chart = MakeChart();
        chart->SetView3D(!flat);
        chart->SetColor(clWhite);
        if (chart->HasGradient()) chart->Gradient()->SetVisible(false);
        auto* tool = new TRotateTool(FForm);
        tool->SetParentChart(chart);
        tool->Pen()->SetVisible(true);
        struct Sink : TObject {
            int paints = 0;
            void Painted(TObject*) { ++paints; }
        } sink;
        chart->OnAfterDraw = TNotifyEvent(&sink, &Sink::Painted);
        FForm->Show();
        Settle();
        std::vector<COLORREF> before;
        for (int y = 0; y < chart->Height(); ++y)
            for (int x = 0; x < chart->Width(); ++x) before.push_back(GetWindowPixel(chart->Handle(), x, y));
        const auto changed = [&] {
            int n = 0;
            for (int y = 0; y < chart->Height(); ++y)
                for (int x = 0; x < chart->Width(); ++x)
                    n += GetWindowPixel(chart->Handle(), x, y) != before[static_cast<size_t>(y * chart->Width() + x)];
            return n;
        };
        sink.paints = 0;
        const TPoint p = chart->ClientToScreen(TPoint(200, 150));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Settle();
        for (int step = 1; step <= 3; ++step) {
            InputMouseMove(POINT{p.x + 12 * step, p.y - 6 * step});
            Settle();
            EXPECT_GT(changed(), 500) << "the outline at move " << step;
        }
        EXPECT_EQ(sink.paints, 0);
        InputMouseButton(POINT{p.x + 36, p.y - 18}, MouseButton::Left, false);
        FNow += 2000;
        Settle();
        EXPECT_EQ(sink.paints, 1);
        EXPECT_TRUE(chart->View3D());
        delete FForm;
        FForm = nullptr;
    }
}

// A clip series tool clips its series to the rectangle of its axes (here the
// left axis covers the upper half of the plotting area); given another
// series, it clips that one and keeps clipping the first.
TEST_F(ToolsOnAForm, AClipSeriesToolKeepsClippingASeriesItWasGivenBefore) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    chart->SetColor(clWhite);
    const auto line = [&](TColor colour, std::initializer_list<double> ys) {
        auto* s = new TLineSeries(FForm);
        s->SetParentChart(chart);
        s->SetSeriesColor(colour);
        for (double y : ys) s->Add(y);
        return s;
    };
    TLineSeries* first = line(clGreen, {4, -4, 4, -4, 4});
    TLineSeries* second = line(clBlue, {-4, 4, -4, 4, -4});
    chart->LeftAxis()->SetMinMax(0, 5);
    chart->LeftAxis()->SetEndPosition(50);
    auto* tool = new TClipSeriesTool(FForm);
    tool->SetParentChart(chart);
    tool->SetSeries(first);
    FForm->Show();
    Settle();
    const TRect r = chart->ChartRect;
    // Below the left axis' end: only what the clipping lets through.
    const TRect below(r.Left + 1, chart->LeftAxis()->EndPos() + 2, r.Right, r.Bottom);
    const auto shown = [&](TColor colour) {
        int n = 0;
        for (int y = below.Top; y < below.Bottom; ++y)
            for (int x = below.Left; x < below.Right; ++x) n += GetWindowPixel(chart->Handle(), x, y) == COLORREF(colour);
        return n;
    };
    EXPECT_EQ(shown(clGreen), 0) << "the series is clipped";
    EXPECT_GT(shown(clBlue), 100) << "another series is not";
    tool->SetSeries(second);
    chart->Invalidate();
    Settle();
    EXPECT_EQ(shown(clBlue), 0) << "the new series is clipped";
    EXPECT_EQ(shown(clGreen), 0) << "the first one still is";
    // The first series goes, then the tool: neither reaches the other.
    delete first;
    Settle();
    delete tool;
    chart->Invalidate();
    Settle();
    EXPECT_GT(shown(clBlue), 100) << "no clipping without the tool";
}

// Dragging an axis with the axis scroll tool scrolls it and nothing else:
// the press is the tool's, so a drag that ends right of and above where it
// began does not also zoom the chart.
TEST_F(ToolsOnAForm, DraggingAnAxisScrollsWithoutZooming) {
    TChart* chart = MakeChart();
    TChartAxis* bottom = chart->BottomAxis();
    TChartAxis* left = chart->LeftAxis();
    bottom->SetMinMax(0, 4);
    left->SetMinMax(0, 6);
    auto* tool = new TAxisScrollTool(FForm);
    tool->SetParentChart(chart);
    FForm->Show();
    Settle();
    const auto mouse = [&](UINT msg, WPARAM keys, int x, int y) {
        SendMessage(chart->Handle(), msg, keys, MAKELPARAM(x, y));
        Settle();
    };
    const int x = bottom->CalcPosValue(2), y = bottom->PosAxis() + 5;
    mouse(WM_MOUSEMOVE, 0, x, y);
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, x + 30, y - 40);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, x + 60, y - 80);
    mouse(WM_LBUTTONUP, 0, x + 60, y - 80);
    // Dragged 60 pixels to the right: the range moves left by that share.
    const double shift = 4.0 * 60 / bottom->IAxisSize();
    EXPECT_NEAR(bottom->Minimum(), -shift, 1e-9);
    EXPECT_NEAR(bottom->Maximum(), 4 - shift, 1e-9);
    EXPECT_DOUBLE_EQ(left->Minimum(), 0) << "no zoom";
    EXPECT_DOUBLE_EQ(left->Maximum(), 6) << "no zoom";
}

// The picture under a rectangle tool's box: drawn anew without the box, or
// taken from what the chart shows, box included, also right after a drawing
// anew (which goes through the chart's own canvas).
TEST_F(ToolsOnAForm, ARectangleToolsBitmapHoldsTheChartUnderItsBox) {
    TChart* chart = MakeChart();
    chart->SetColor(clWhite);
    auto* tool = new TRectangleTool(FForm);
    tool->SetParentChart(chart);
    tool->Shape()->SetColor(clBlue);
    tool->SetBounds(TRect(100, 100, 149, 139));
    FForm->Show();
    Settle();
    const COLORREF box = GetWindowPixel(chart->Handle(), 110, 110);
    ASSERT_NE(box, COLORREF(clWhite));
    const auto middle = [](TBitmap* b) { return COLORREF(ColorToRGB(b->Canvas()->Pixels(10, 10))); };
    for (bool redrawFirst : {false, true}) {
        SCOPED_TRACE(redrawFirst ? "after a drawing anew" : "first");
        if (redrawFirst) {
            std::unique_ptr<TBitmap> anew(tool->Bitmap(true));
            EXPECT_EQ(anew->Width(), 50);
            EXPECT_EQ(anew->Height(), 40);
            EXPECT_EQ(middle(anew.get()), COLORREF(clWhite)) << "drawn without the box";
            EXPECT_TRUE(tool->Active());
        }
        std::unique_ptr<TBitmap> shown(tool->Bitmap(false));
        EXPECT_EQ(middle(shown.get()), box) << "the box as the window shows it";
    }
}

// A box of a set size covers that many pixels: a new rectangle tool's 50 by
// 50 and an annotation's own width and height without AutoSize, each drawn
// from its left and top edge on a shown chart.
TEST_F(ToolsOnAForm, AToolsBoxCoversItsWidthAndHeightInPixels) {
    struct Case {
        bool rectangle;
        int width, height;
    };
    for (const Case k : {Case{true, 50, 50}, Case{false, 80, 40}}) {
        SCOPED_TRACE(k.rectangle ? "rectangle" : "annotation");
        TChart* chart = MakeChart();
        TAnnotationTool* tool = k.rectangle ? new TRectangleTool(FForm) : new TAnnotationTool(FForm);
        tool->SetParentChart(chart);
        if (!k.rectangle) {
            tool->Shape()->SetLeft(150);
            tool->Shape()->SetTop(100);
            tool->SetWidth(k.width);
            tool->SetHeight(k.height);
        }
        EXPECT_EQ(tool->Width(), k.width);
        EXPECT_EQ(tool->Height(), k.height);
        tool->Shape()->SetColor(clFuchsia);
        tool->Shape()->Pen()->SetColor(clLime);
        tool->Shape()->SetTransparency(0);
        tool->Shape()->SetShadowSize(0);
        FForm->Show();
        Settle();
        const int left = tool->Shape()->Left(), top = tool->Shape()->Top();
        auto ofBox = [&](int x, int y) {
            const COLORREF c = GetWindowPixel(chart->Handle(), x, y);
            return c == COLORREF(ColorToRGB(clFuchsia)) || c == COLORREF(ColorToRGB(clLime));
        };
        // Across the middle row and down the middle column.
        int first = -1, last = -1;
        for (int x = left - 5; x < left + k.width + 5; ++x)
            if (ofBox(x, top + k.height / 2)) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, left);
        EXPECT_EQ(last - first + 1, k.width);
        first = last = -1;
        for (int y = top - 5; y < top + k.height + 5; ++y)
            if (ofBox(left + k.width / 2, y)) {
                if (first < 0) first = y;
                last = y;
            }
        EXPECT_EQ(first, top);
        EXPECT_EQ(last - first + 1, k.height);
        delete FForm;
        FForm = nullptr;
    }
}

// A rectangle tool's picture is as large as its box and holds the chart
// under the box pixel for pixel, not squeezed: the same pixels the chart
// shows there with the tool switched off.
TEST_F(ToolsOnAForm, ARectangleToolsBitmapIsTheChartUnderItsBoxUnsqueezed) {
    TChart* chart = MakeChart();
    chart->SetColor(clWhite);
    auto* tool = new TRectangleTool(FForm);
    tool->SetParentChart(chart);
    FForm->Show();
    Settle();
    // Across the line, the grid and the left axis.
    const TRect& cr = chart->ChartRect;
    tool->Shape()->SetLeft(cr.Left - 20);
    tool->Shape()->SetTop(cr.Top + 20);
    tool->SetWidth(120);
    tool->SetHeight(90);
    tool->SetActive(false);
    Settle();
    TBitmap seen;
    GrabChart(chart, seen);
    tool->SetActive(true);
    Settle();
    std::unique_ptr<TBitmap> picture(tool->Bitmap(true));
    ASSERT_EQ(picture->Width(), 120);
    ASSERT_EQ(picture->Height(), 90);
    const int left = tool->Shape()->Left(), top = tool->Shape()->Top();
    int differing = 0, detail = 0;
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 119; ++x) {
            const TColor want = seen.Canvas()->Pixels(left + x, top + y);
            differing += picture->Canvas()->Pixels(x, y) != want;
            detail += want != seen.Canvas()->Pixels(left, top);
        }
    ASSERT_GT(detail, 100) << "the box covers nothing to tell a squeeze by";
    EXPECT_EQ(differing, 0);
}

// A colour band's cursor is a cursor like a control's: a chart text names it
// by its identifier, saving writes that identifier back, and the loaded band
// shows it under the pointer.
TEST_F(ToolsOnAForm, AColourBandsCursorIsReadAndWrittenByItsName) {
    TChart* chart = MakeChart();
    const std::string text =
        "object TChart\n  object TColorBandTool\n    Cursor = crHandPoint\n    EndValue = 3.0\n"
        "    StartValue = 1.0\n    AxisID = 2\n  end\nend\n";
    TMemoryStream in;
    in.WriteBuffer(text.data(), static_cast<int>(text.size()));
    in.SetPosition(0);
    std::vector<std::string> errors;
    TCustomChart* target = chart;
    LoadChartFromStreamCheck(target, &in, [&](const AnsiString& m) { errors.push_back(m.c_str()); return true; }, false);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(chart->Tools()->Count(), 1);
    auto* band = dynamic_cast<TColorBandTool*>(chart->Tools()->Get(0));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Cursor, crHandPoint);

    TMemoryStream out;
    SaveChartToStream(chart, &out, false, true);
    const std::string saved(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
    EXPECT_NE(saved.find("Cursor = crHandPoint"), std::string::npos) << saved;

    // The file held no series: the band needs an axis range to be under the pointer.
    chart->LeftAxis()->SetMinMax(0, 10);
    FForm->Show();
    Settle();
    const int y = chart->LeftAxis()->CalcPosValue(2);
    for (int dx : {1, 0}) {
        FNow += 50;
        const TPoint at = chart->ClientToScreen(TPoint(chart->BottomAxis()->CalcPosValue(2) + dx, y));
        InputMouseMove(POINT{at.x, at.y});
        Application->ProcessMessages();
    }
    EXPECT_EQ(GetCursorStandardId(GetCursor()), IDC_HAND);
}

// A colour band is clicked where it is drawn: on either axis, with its frame
// shown or hidden, a press on its first and last drawn pixel, along the axis
// and across it, fires OnClick, and a press on the pixel beside does not.
TEST_F(ToolsOnAForm, AColourBandIsClickedOnItsDrawnPixelsOnly) {
    struct Clicks : TObject {
        int n = 0;
        void Click(TObject*, TMouseButton, TShiftState, int, int) { ++n; }
    };
    struct Case {
        bool vertical, framed;
    };
    for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.vertical ? "left axis" : "bottom axis") + (c.framed ? ", framed" : ", no frame"));
        TChart* chart = MakeChart();
        chart->SetColor(clWhite);
        chart->LeftAxis()->Grid()->SetVisible(false);
        chart->BottomAxis()->Grid()->SetVisible(false);
        TChartAxis* axis = c.vertical ? chart->LeftAxis() : chart->BottomAxis();
        axis->SetMinMax(0, 10);
        auto* band = new TColorBandTool(FForm);
        band->SetParentChart(chart);
        band->SetAxis(axis);
        band->SetStartValue(2);
        band->SetEndValue(5);
        band->SetDrawBehind(false);
        band->SetColor(clYellow);
        band->Pen()->SetColor(clRed);
        band->Pen()->SetVisible(c.framed);
        Clicks clicks;
        band->OnClick = TMouseEvent(&clicks, &Clicks::Click);
        FForm->Show();
        Settle();
        // The drawn run of the band through (along, across) in one direction.
        const auto run = [&](bool alongAxis, int through) {
            std::pair<int, int> r{10000, -1};
            for (int p = 0; p < 400; ++p) {
                const bool horizontalRun = alongAxis != c.vertical;
                const int x = horizontalRun ? p : through, y = horizontalRun ? through : p;
                const COLORREF seen = GetWindowPixel(chart->Handle(), x, y);
                if (seen == COLORREF(clYellow) || seen == COLORREF(clRed)) r = {std::min(r.first, p), std::max(r.second, p)};
            }
            return r;
        };
        const TRect plot = chart->ChartRect;
        const int midAcross = c.vertical ? (plot.Left + plot.Right) / 2 : (plot.Top + plot.Bottom) / 2;
        const int midAlong = axis->CalcPosValue(3.5);
        for (bool alongAxis : {true, false}) {
            const auto [first, last] = run(alongAxis, alongAxis ? midAcross : midAlong);
            ASSERT_LT(first, last);
            for (auto [at, hits] : {std::pair{first - 1, false}, {first, true}, {last, true}, {last + 1, false}}) {
                const bool horizontalRun = alongAxis != c.vertical;
                const int x = horizontalRun ? at : (alongAxis ? midAcross : midAlong);
                const int y = horizontalRun ? (alongAxis ? midAcross : midAlong) : at;
                clicks.n = 0;
                SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                EXPECT_EQ(clicks.n, hits ? 1 : 0) << (alongAxis ? "along" : "across") << " at " << at << ", drawn " << first
                                                   << ".." << last;
            }
        }
        delete FForm;
        FForm = nullptr;
    }
}
