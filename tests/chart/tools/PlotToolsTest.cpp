// The chart tools of the PlotTools unit on a drawn chart: the colour line's
// clamping, styles, hit tolerance, dragging and pixels; the nearest-point
// tool's search (ties, the plotting rectangle, nulls), its mouse and leave
// handling and its marker; the unit's registration.
#include "chart/tools/PlotTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"

#include <gtest/gtest.h>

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
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 4);
    f.Draw();
    const int y = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    line->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(4), y);
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), y);
    EXPECT_NEAR(line->Value(), 6, 0.05);
    // The old line is erased, the new one drawn (pen red, inverted over white: red).
    EXPECT_EQ(f.Pixel(f.X(4), y), clWhite);
    EXPECT_NE(f.Pixel(f.X(line->Value()), y), clWhite);
    line->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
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

TEST(PlotToolsUnit, RegistersItsToolsAndTakesThemBack) {
    PlotToolsInitialization();
    ASSERT_NE(PlotToolTypes, nullptr);
    const int n = PlotToolTypes->Count();
    ASSERT_GE(n, 2);
    EXPECT_EQ(PlotToolTypes->Get(n - 2), TNearestTool::StaticClass());
    EXPECT_EQ(PlotToolTypes->Get(n - 1), TColorLineTool::StaticClass());
    PlotToolsFinalization();
    EXPECT_EQ(PlotToolTypes->IndexOf(TNearestTool::StaticClass()), -1);
    EXPECT_EQ(PlotToolTypes->IndexOf(TColorLineTool::StaticClass()), -1);
}

}  // namespace
