// The gantt tool: mouse sequences that move a bar or drag one of its edges
// (an edge never passes the other), the events of every step, the cursor and
// the mouse-taken flag while hovering and pressing, and a series that is no
// gantt.
#include "chart/tools/PlotGanttTool.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotGantt.h"

#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two bars on the shared plot (X value v at pixel 10 + v, Y value v at
// pixel 110 - v): bar 0 from 20 to 60 at row 60, bar 1 from 70 to 90 at row
// 90; bars are 4 pixels high.
struct GanttPlot : SeriesPlot {
    TGanttSeries* gantt = Add<TGanttSeries>();
    TGanttTool* tool = new TGanttTool(owner.get());
    std::vector<std::pair<int, TGanttToolBarPart>> log;
    struct Sink : TObject {
        GanttPlot* plot = nullptr;
        void Drag(TGanttTool*, int bar) { plot->log.push_back({bar, pbAll}); }
        void Resize(TGanttTool*, int bar, TGanttToolBarPart part) { plot->log.push_back({bar, part}); }
    } sink;
    GanttPlot() {
        gantt->AddGantt(20, 60, 50);
        gantt->AddGantt(70, 90, 20);
        chart->Tools()->Add(tool);
        tool->SetSeries(gantt);
        Draw(gantt);
        sink.plot = this;
        tool->OnDragBar = TGanttDragEvent(&sink, &Sink::Drag);
        tool->OnResizeBar = TGanttResizeEvent(&sink, &Sink::Resize);
    }
    void Mouse(TChartMouseEvent e, int x, int y) { tool->ChartMouseEvent(e, mbLeft, {}, x, y); }
    double Start(int i) { return gantt->StartValues()->Value(i); }
    double End(int i) { return gantt->EndValues()->Value(i); }
};

TEST(GanttTool, MouseSequencesMoveBarsAndEdges) {
    struct Case {
        const char* what;
        int downX, downY;
        std::vector<int> movesX;
        int bar;
        TGanttToolBarPart part;
        double start0, end0;
    };
    const Case cases[] = {
        {"the bar's middle moves the whole bar", 50, 60, {55, 45}, 0, pbAll, 15, 55},
        {"the start edge resizes", 31, 60, {36, 41}, 0, pbStart, 30, 60},
        {"the start stops at the end", 30, 60, {60, 90}, 0, pbStart, 60, 60},
        {"the end edge resizes", 69, 61, {79}, 0, pbEnd, 20, 70},
        {"the end stops at the start", 70, 60, {20, 0}, 0, pbEnd, 20, 20},
    };
    for (const Case& c : cases) {
        GanttPlot p;
        p.chart->CancelMouse = false;
        p.Mouse(cmeDown, c.downX, c.downY);
        EXPECT_EQ(p.tool->DragBar(), c.bar) << c.what;
        EXPECT_EQ(p.tool->DragPart(), c.part) << c.what;
        // A bar being dragged takes the mouse from the chart's zoom.
        EXPECT_TRUE(p.chart->CancelMouse) << c.what;
        for (int x : c.movesX) p.Mouse(cmeMove, x, c.downY);
        p.Mouse(cmeUp, c.movesX.back(), c.downY);
        EXPECT_EQ(p.tool->DragBar(), -1) << c.what;
        EXPECT_NEAR(p.Start(0), c.start0, 0.01) << c.what;
        EXPECT_NEAR(p.End(0), c.end0, 0.01) << c.what;
        EXPECT_EQ(p.Start(1), 70) << c.what;
        // One event a move step, naming the bar and the part.
        ASSERT_EQ(p.log.size(), c.movesX.size()) << c.what;
        for (auto [bar, part] : p.log) {
            EXPECT_EQ(bar, c.bar) << c.what;
            EXPECT_EQ(part, c.part) << c.what;
        }
        // Released: moves change nothing.
        p.Mouse(cmeMove, 5, c.downY);
        EXPECT_EQ(p.log.size(), c.movesX.size()) << c.what;
    }
}

TEST(GanttTool, PressAndHoverFindEdgesBeforeBars) {
    GanttPlot p;
    // Hovering on an edge shows the resize cursor, on a bar the drag cursor.
    p.chart->CancelMouse = false;
    p.Mouse(cmeMove, 72, 60);
    EXPECT_EQ(p.chart->Cursor(), crSizeWE);
    EXPECT_TRUE(p.chart->CancelMouse);
    p.chart->CancelMouse = false;
    p.Mouse(cmeMove, 50, 61);
    EXPECT_EQ(p.chart->Cursor(), crHandPoint);
    EXPECT_TRUE(p.chart->CancelMouse);
    // Off the bars nothing is taken.
    p.chart->CancelMouse = false;
    p.Mouse(cmeMove, 50, 75);
    EXPECT_FALSE(p.chart->CancelMouse);
    p.Mouse(cmeDown, 50, 75);
    EXPECT_EQ(p.tool->DragBar(), -1);
    EXPECT_FALSE(p.chart->CancelMouse);
    // An edge five pixels away is no edge: the press drags the bar.
    p.Mouse(cmeDown, 35, 60);
    EXPECT_EQ(p.tool->DragPart(), pbAll);
    // Without resizing an edge press drags; without dragging a bar press does nothing.
    p.tool->AllowResize = false;
    p.Mouse(cmeDown, 30, 60);
    EXPECT_EQ(p.tool->DragPart(), pbAll);
    EXPECT_EQ(p.tool->DragBar(), 0);
    p.tool->AllowDrag = false;
    p.Mouse(cmeDown, 50, 60);
    EXPECT_EQ(p.tool->DragBar(), -1);
}

TEST(GanttTool, OnlyAGanttSeriesIsDragged) {
    GanttPlot p;
    auto* line = p.Add<TPointSeries>({{50, 50}});
    p.tool->SetSeries(line);
    EXPECT_EQ(p.tool->Gantt(), nullptr);
    p.chart->CancelMouse = false;
    p.Mouse(cmeDown, 60, 60);
    EXPECT_EQ(p.tool->DragBar(), -1);
    EXPECT_FALSE(p.chart->CancelMouse);
    // Points deleted while a bar is held are not written.
    p.tool->SetSeries(p.gantt);
    p.Mouse(cmeDown, 85, 90);
    ASSERT_EQ(p.tool->DragBar(), 1);
    p.gantt->Delete(1);
    p.Mouse(cmeMove, 95, 90);
    EXPECT_EQ(p.gantt->Count(), 1);
    EXPECT_EQ(p.tool->DragBar(), -1);
}

TEST(GanttTool, TheUnitRegistersTheTool) {
    PlotGanttToolInitialization();
    EXPECT_GE(PlotToolTypes->IndexOf(TGanttTool::StaticClass()), 0);
    EXPECT_EQ(TGanttTool(nullptr).Description(), "Gantt Drag");
    EXPECT_EQ(TGanttTool(nullptr).GetEditorClass(), "TGanttToolEditor");
    PlotGanttToolFinalization();
    EXPECT_EQ(PlotToolTypes->IndexOf(TGanttTool::StaticClass()), -1);
}

}  // namespace
