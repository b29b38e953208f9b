// The pie tool: the slice under the mouse outlined in the pen's colour (black
// or white where the slice has that colour), the outline kept by every
// drawing while the slice has the focus, exploding in steps, and no series.
#include "chart/tools/PlotPieTool.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotPie.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 2D pie of two halves on a 220 x 220 bitmap: centre (110, 110), radii
// 100; slice 0 is the upper half, slice 1 the lower.
struct PieToolChart : ChartOnBitmap {
    TPieSeries* pie = new TPieSeries(chart.get());
    TPieTool* tool = new TPieTool(chart.get());
    explicit PieToolChart(TColor upper = clRed, TColor lower = clBlue) : ChartOnBitmap(false, 220, 220) {
        chart->AddSeries(pie);
        pie->Marks()->SetVisible(false);
        pie->Add(1, AnsiString(), upper);
        pie->Add(1, AnsiString(), lower);
        chart->Tools()->Add(tool);
        tool->SetSeries(pie);
        Draw();
    }
    void Draw() {
        target->Canvas()->Brush()->SetColor(clWhite);
        target->Canvas()->FillRect(TRect(0, 0, 220, 220));
        pie->DoBeforeDrawChart();
        pie->CalcZOrder();
        pie->CalcDepthPositions();
        pie->CalcFirstLastVisibleIndex();
        pie->DoBeforeDrawValues();
        pie->DrawAllValues();
        pie->DoAfterDrawValues();
        tool->ChartEvent(cteAfterDraw);
    }
    void Move(int x, int y) { tool->ChartMouseEvent(cmeMove, mbLeft, {}, x, y); }
};

TEST(PieTool, TheFocusedSliceIsOutlinedAtEveryDrawing) {
    struct Case {
        TColor pen, upper, outline;
    };
    const Case cases[] = {
        {clYellow, clRed, clYellow},  // the pen's own colour
        {clRed, clRed, clBlack},      // the slice has the pen's colour: black
        {clBlack, clBlack, clWhite},  // ... and white for a black pen
    };
    for (const Case& c : cases) {
        PieToolChart p(c.upper);
        p.tool->Pen()->SetColor(c.pen);
        EXPECT_EQ(p.Pixel(110, 11), c.upper);
        p.Move(110, 50);
        ASSERT_EQ(p.tool->Slice(), 0);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 11), c.outline) << "the upper slice's rim";
        EXPECT_EQ(p.Pixel(110, 60), c.upper) << "unfilled";
        EXPECT_EQ(p.Pixel(110, 208), clBlue) << "the lower slice stays";
        // Moving to the other slice outlines that one in the next drawing.
        p.Move(110, 170);
        EXPECT_EQ(p.tool->Slice(), 1);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 11), c.upper);
        EXPECT_NE(p.Pixel(110, 208), clBlue);
        // Off the pie nothing is focused.
        p.Move(215, 215);
        EXPECT_EQ(p.tool->Slice(), -1);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 208), clBlue);
    }
}

TEST(PieTool, ExplodeStepsOutAndComesBack) {
    PieToolChart p;
    p.tool->Style = ptExplode;
    p.Move(110, 50);
    EXPECT_EQ(p.pie->ExplodedSlice()[0], 40);
    EXPECT_EQ(p.pie->ExplodedSlice()[1], 0);
    p.Move(110, 170);
    EXPECT_EQ(p.pie->ExplodedSlice()[0], 0);
    EXPECT_EQ(p.pie->ExplodedSlice()[1], 40);
    // The mouse never taken.
    EXPECT_FALSE(p.chart->CancelMouse);
}

TEST(PieTool, NothingWithoutASeries) {
    PieToolChart p;
    p.tool->SetSeries(nullptr);
    p.Move(110, 50);
    EXPECT_EQ(p.tool->Slice(), -1);
    p.Draw();
    EXPECT_EQ(p.Pixel(110, 11), clRed);
    EXPECT_EQ(p.tool->Pen()->Width(), 4);
    EXPECT_EQ(p.tool->Description(), "Pie Slices");
}

}  // namespace
