// The surface nearest tool: the selected cell's row and column, the highlight
// put on the points only while the series draws (the user's own colours
// given back, and never in a chart written meanwhile), leaving the surface,
// a series that is no surface, and a surface freed while highlighted.
#include "chart/tools/DizOzaduceTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/DizOzadu.h"

#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

namespace {

// A surface whose point under the mouse the test names: the hit test is the
// series' own business.
class PickedSurface : public TSurfaceSeries {
public:
    using TSurfaceSeries::TSurfaceSeries;
    int picked = -1;
    int Clicked(int, int) override { return picked; }
};

// A 3 x 3 grid, X and Z 1..3, point i at X = i % 3 + 1, Z = i / 3 + 1.
struct SurfacePlot : SeriesPlot {
    PickedSurface* surface = new PickedSurface(owner.get());
    TSurfaceNearestTool* tool = new TSurfaceNearestTool(owner.get());
    int selected = 0;
    struct Sink : TObject {
        int* count = nullptr;
        void Select(TObject*) { ++*count; }
    } sink;
    SurfacePlot() : SeriesPlot(true) {
        chart->AddSeries(surface);
        for (int z = 1; z <= 3; ++z)
            for (int x = 1; x <= 3; ++x) surface->AddXYZ(x, x + z, z);
        chart->Tools()->Add(tool);
        tool->SetSeries(surface);
        sink.count = &selected;
        tool->OnSelectCell = TNotifyEvent(&sink, &Sink::Select);
    }
    void Pick(int index) {
        surface->picked = index;
        tool->ChartMouseEvent(cmeMove, mbLeft, {}, 50, 50);
    }
    TColor Own(int i) {
        const auto& c = surface->PointColors();
        return static_cast<size_t>(i) < c.size() ? c[static_cast<size_t>(i)] : clPlotAuto;
    }
};

TEST(SurfaceNearestTool, TheCellRowAndColumnAreHighlightedWhileDrawing) {
    SurfacePlot p;
    p.surface->SetValueColor(0, clYellow);
    p.surface->SetValueColor(8, clFuchsia);
    p.Pick(4);  // X 2, Z 2
    EXPECT_EQ(p.tool->SelectedPoint(), 4);
    EXPECT_EQ(p.selected, 1);
    TCellsOrientation o;
    p.surface->CellsOrientation(o);
    double cx, cz;
    p.tool->GetRowCol(cx, cz);
    EXPECT_EQ(cx, o.XStep == 1 ? 1 : 2);
    EXPECT_EQ(cz, o.ZStep == -1 ? 3 : 2);
    // The highlight exists only between the series' drawing stages.
    EXPECT_EQ(p.Own(4), clPlotAuto);
    p.tool->ChartEvent(cteBeforeDrawSeries);
    for (int i = 0; i < 9; ++i) {
        const double x = i % 3 + 1, z = i / 3 + 1;
        const TColor expected = x == cx && z == cz ? clRed : x == cx ? clBlue : z == cz ? clGreen
                                : i == 0           ? clYellow
                                : i == 8           ? clFuchsia
                                                   : clPlotAuto;
        EXPECT_EQ(p.Own(i), expected) << i;
    }
    p.tool->ChartEvent(cteAfterDrawSeries);
    EXPECT_EQ(p.Own(0), clYellow);
    EXPECT_EQ(p.Own(8), clFuchsia);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(p.Own(i), clPlotAuto) << i;
    // The same point again is no new selection; leaving the surface is.
    p.Pick(4);
    EXPECT_EQ(p.selected, 1);
    p.Pick(-1);
    EXPECT_EQ(p.selected, 2);
    p.tool->GetRowCol(cx, cz);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(cz, -1);
    p.tool->ChartEvent(cteBeforeDrawSeries);
    EXPECT_EQ(p.Own(4), clPlotAuto);
    EXPECT_EQ(p.Own(0), clYellow);
    p.tool->ChartEvent(cteAfterDrawSeries);
}

TEST(SurfaceNearestTool, OnlyASurfaceAndNoFreedOne) {
    SurfacePlot p;
    auto* line = p.Add<TLineSeries>({{1, 1}});
    p.tool->SetSeries(line);
    EXPECT_EQ(p.tool->Series(), nullptr);
    p.tool->ChartMouseEvent(cmeMove, mbLeft, {}, 50, 50);
    EXPECT_EQ(p.selected, 0);
    p.tool->SetSeries(p.surface);
    EXPECT_EQ(p.tool->Series(), p.surface);
    // Freed while its highlight is on: nothing is given back to it.
    p.Pick(2);
    p.tool->ChartEvent(cteBeforeDrawSeries);
    delete p.surface;
    EXPECT_EQ(p.tool->Series(), nullptr);
    p.tool->ChartEvent(cteAfterDrawSeries);
    p.tool->ChartMouseEvent(cmeMove, mbLeft, {}, 50, 50);
    EXPECT_EQ(p.tool->Description(), "Surface Nearest");
}

}  // namespace
