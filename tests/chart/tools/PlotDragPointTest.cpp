// The drag point tool: mouse sequences that move a point's X, Y or both, and
// an axis without range that is widened before a pixel is converted.
#include "chart/tools/PlotDragPoint.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Drives the drag point tool with made-up mouse events on a small chart drawn into a 400 by 300
// bitmap. The fixture gives both axes the range 0 to 10 and draws once, so the tests can turn axis
// values into pixels, send a press, move and release there, and read back the stored values. A
// press must land on a point for the hit test to give an index, which the tool keeps in IDragging
// until the release. The last test follows the tool's entry in the shared type list.
class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(40, 20, 380, 230));
        CalcSize3DWalls();
    }
};

class Dots : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    // The hit area is a square of 7 by 7 pixels around each point, and the lowest index wins where
    // squares overlap. The -1 for a miss is also what IDragging holds when nothing is dragged.
    int Clicked(int X, int Y) override {
        for (int i = 0; i < Count(); ++i)
            if (std::abs(CalcXPos(i) - X) <= 3 && std::abs(CalcYPos(i) - Y) <= 3) return i;
        return -1;
    }
};

struct Fixture {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    // Declared after the bitmap and so destroyed before it: the chart, series and tool belong to
    // this owner and go while the bitmap still exists.
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    TPlotCanvas3D& canvas = *new TPlotCanvas3D;
    Dots* series = new Dots(owner.get());
    TDragPointTool* tool = new TDragPointTool(owner.get());
    Fixture() {
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->AddSeries(series);
        series->AddXY(2, 2);
        series->AddXY(6, 6);
        chart->BottomAxis()->SetMinMax(0, 10);
        chart->LeftAxis()->SetMinMax(0, 10);
        chart->Tools()->Add(tool);
        tool->SetSeries(series);
        // Drawn last, so the axis positions behind X and Y come from the finished set-up.
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    int X(double v) { return chart->BottomAxis()->CalcPosValue(v); }
    int Y(double v) { return chart->LeftAxis()->CalcPosValue(v); }
};

TEST(DragPointTool, MovesThePointAlongItsStyle) {
    struct Case {
        TDragPointStyle style;
        double x, y;
    };
    // The point starts at (6, 6) and the mouse goes to (4, 8); a style for one axis must leave the
    // other value at 6.
    for (const Case& c : {Case{dsBoth, 4, 8}, Case{dsX, 4, 6}, Case{dsY, 6, 8}}) {
        Fixture f;
        f.tool->DragStyle = c.style;
        std::vector<int> dragged;
        struct Sink : TObject {
            // A local class cannot use the function's local variables, so the log is reached
            // through a pointer.
            std::vector<int>* log;
            void Drag(TDragPointTool*, int index) { log->push_back(index); }
        } sink;
        sink.log = &dragged;
        f.tool->OnDragPoint = TDragPointToolEvent(&sink, &Sink::Drag);
        f.chart->CancelMouse = false;
        f.tool->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(6), f.Y(6));
        EXPECT_TRUE(f.chart->CancelMouse);
        EXPECT_EQ(f.tool->IDragging, 1);
        f.tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(4), f.Y(8));
        f.tool->ChartMouseEvent(cmeUp, mbLeft, {}, f.X(4), f.Y(8));
        // Pixels are whole numbers: over walls of 340 by 210 pixels one pixel is about 0.029
        // across and 0.048 up, both inside the tolerance.
        EXPECT_NEAR(f.series->XValues()->Value(1), c.x, 0.05);
        EXPECT_NEAR(f.series->YValues()->Value(1), c.y, 0.05);
        EXPECT_EQ(dragged, std::vector<int>{1});
        EXPECT_EQ(f.tool->IDragging, -1);
        // A move with nothing held changes nothing.
        f.tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(1), f.Y(1));
        EXPECT_EQ(dragged.size(), 1u);
    }
}

TEST(DragPointTool, AnAxisWithoutRangeIsWidenedFirst) {
    Fixture f;
    TChartAxis* left = f.chart->LeftAxis();
    f.tool->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(6), f.Y(6));
    ASSERT_EQ(f.tool->IDragging, 1);
    left->SetMinMax(5, 6);
    // Lowering the maximum onto the minimum leaves the range 5 to 5. The automatic flag goes on
    // afterwards, so the move has something to switch off.
    left->SetMaximum(5);
    left->SetAutomaticMaximum(true);
    ASSERT_EQ(left->Maximum(), left->Minimum());
    f.tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), 100);
    EXPECT_FALSE(left->AutomaticMaximum());
    EXPECT_DOUBLE_EQ(left->Maximum(), 5 + 0.1 * MinAxisIncrement);
    EXPECT_TRUE(std::isfinite(f.series->YValues()->Value(1)));
    // A point that went away since the press is not written.
    f.series->Delete(1);
    // The tool was never released and still holds index 1, while the series now has only index 0.
    f.tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(3), f.Y(3));
    EXPECT_EQ(f.series->Count(), 1);
}

TEST(DragPointTool, TheUnitRegistersTheTool) {
    PlotDragPointInitialization();
    ASSERT_NE(PlotToolTypes, nullptr);
    EXPECT_GE(PlotToolTypes->IndexOf(TDragPointTool::StaticClass()), 0);
    EXPECT_EQ(TDragPointTool(nullptr).Description(), "Drag Point");
    PlotDragPointFinalization();
    EXPECT_EQ(PlotToolTypes->IndexOf(TDragPointTool::StaticClass()), -1);
}

}  // namespace
