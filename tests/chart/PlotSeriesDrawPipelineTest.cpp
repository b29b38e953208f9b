// Line and point series drawn by the axis panel's whole drawing pipeline:
// the pointers' margins widen the automatic axes, and lines and pointers
// land where the widened axes put the points.
#include "chart/engine/PlotSeries.h"

#include "support/WallsChart.h"

#include <gtest/gtest.h>

namespace {

struct Fixture : WallsChart {
    Fixture() : WallsChart(400, 300, TRect(40, 20, 380, 230), pf24bit) {}
};

}  // namespace

TEST(PlotSeriesDrawPipeline, PointerMarginsWidenTheAxesAndSeriesDrawInside) {
    Fixture f;
    auto* line = new TLineSeries(f.owner.get());
    f.chart->AddSeries(line);
    line->SetSeriesColor(clBlue);
    auto* points = new TPointSeries(f.owner.get());
    f.chart->AddSeries(points);
    points->SetSeriesColor(clRed);
    for (auto* s : {static_cast<TChartSeries*>(line), static_cast<TChartSeries*>(points)}) {
        s->AddXY(0, 0);
        s->AddXY(10, 10);
    }
    f.Draw();
    const TColor back = f.At(210, 150);   // the panel's background, off the line
    EXPECT_NE(back, clBlue);
    // The pointers (half size 4) ask for 5 pixels on every side: X 0 .. 10
    // spans pixels 45 .. 375, Y 0 .. 10 rows 225 .. 25.
    EXPECT_EQ(points->CalcXPos(0), 45);
    EXPECT_EQ(points->CalcXPos(1), 375);
    EXPECT_EQ(points->CalcYPos(0), 225);
    EXPECT_EQ(points->CalcYPos(1), 25);
    // The point series is drawn after the line: its pointers lie on top.
    EXPECT_EQ(f.At(45, 225), clRed);
    EXPECT_EQ(f.At(41, 221), clBlack);   // the pointer's frame
    EXPECT_EQ(f.At(40, 225), back);
    EXPECT_EQ(f.At(375, 25), clRed);
    // The line between the points, outside the pointers.
    EXPECT_EQ(f.At(210, 125), clBlue);
    EXPECT_EQ(f.At(210, 120), back);
}

TEST(PlotSeriesDrawPipeline, MarksAreLiftedByTheCalloutAboveTheirPoints) {
    Fixture f;
    auto* line = new TLineSeries(f.owner.get());
    f.chart->AddSeries(line);
    line->AddXY(0, 0, "a");
    line->AddXY(10, 10, "b");
    line->Marks()->SetVisible(true);
    line->Marks()->Callout()->SetDistance(3);
    f.Draw();
    for (int i : {0, 1}) {
        TSeriesMarkPosition* pos = line->Marks()->Positions().Get(i);
        ASSERT_NE(pos, nullptr) << i;
        const int y = line->CalcYPos(i);
        EXPECT_EQ(pos->ArrowStart.y, y - 3) << i;       // the distance
        EXPECT_EQ(pos->ArrowEnd.y, y - 8 - 3) << i;     // length and distance
        EXPECT_EQ(pos->TopLeft.y + pos->Height - 1, y - 11) << i;
    }
    // The top margin made room for the lift: the highest point sits 11
    // pixels below the chart's top.
    EXPECT_EQ(line->CalcYPos(1), f.chart->ChartRect.Top + 11);
}
