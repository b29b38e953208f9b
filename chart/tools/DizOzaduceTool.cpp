// DizOzaduceTool: the surface nearest tool (see the header).
#include "chart/tools/DizOzaduceTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/DizOzadu.h"

#include <algorithm>

// Tracks the surface point under the mouse and colours its cell, row and column while the series
// is being drawn. ChartMouseEvent records the point and cell values and invalidates the chart; on
// the following drawing, ChartEvent calls Apply before the series and Restore after it. The two
// share FSaved, FAppliedTo and FApplied, and each Apply starts with a Restore so that highlight
// colours are not saved as the points' own.
KW_IMPLEMENT_CLASS(TSurfaceNearestTool)
void TSurfaceNearestTool::DescribeClass(TClassBuilder<TSurfaceNearestTool>& c) {
    using T = TSurfaceNearestTool;
    c.Property("CellColor", &T::CellColor, &T::SetCell).Default(clRed);
    c.Property("ColumnColor", &T::ColumnColor, &T::SetColumn).Default(clGreen);
    c.Property("RowColor", &T::RowColor, &T::SetRow).Default(clBlue);
    c.Property("Series", &T::Series, &T::SetSeries);
    c.Property("OnSelectCell", &T::OnSelectCell);
}

TSurfaceNearestTool::~TSurfaceNearestTool() { Restore(); }

AnsiString TSurfaceNearestTool::Description() const { return PlotExtended::PlotMsg_SurfaceNearestTool; }

TSurfaceSeries* TSurfaceNearestTool::Surface() const { return dynamic_cast<TSurfaceSeries*>(Series()); }

void TSurfaceNearestTool::SetSeries(TChartSeries* Value) {
    auto* surface = dynamic_cast<TSurfaceSeries*>(Value);
    if (surface != Series()) {
        // Must run before the inherited setter changes the series, because Restore gives colours
        // back only while FAppliedTo is still the current surface.
        Restore();
        FPoint = -1;
        FCellX = FCellZ = -1;
    }
    TPlotCustomToolSeries::SetSeries(surface);
}

void TSurfaceNearestTool::Notification(TComponent* AComponent, TOperation Operation) {
    // A series going away keeps no colours to give back.
    if (Operation == opRemove && AComponent == FAppliedTo) {
        FApplied = false;
        FAppliedTo = nullptr;
    }
    TPlotCustomToolSeries::Notification(AComponent, Operation);
}

void TSurfaceNearestTool::GetRowCol(double& X, double& Z) const {
    X = FCellX;
    Z = FCellZ;
}

TColor TSurfaceNearestTool::HighlightColor(int Index) const {
    TSurfaceSeries* s = Surface();
    if (FPoint == -1 || !s || Index < 0 || Index >= s->Count()) return clPlotAuto;
    // Points are matched by exact X and Z values. Points sharing the cell's X get the row colour
    // and those sharing its Z the column colour; clPlotAuto means the point is left as it is.
    const bool x = s->XValues()->Value(Index) == FCellX;
    const bool z = s->ZValues()->Value(Index) == FCellZ;
    if (x && z) return FCellColor;
    if (x) return FRowColor;
    if (z) return FColumnColor;
    return clPlotAuto;
}

void TSurfaceNearestTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    TSurfaceSeries* s = Surface();
    if (Event != cmeMove || !s) return;
    const int p = s->Clicked(X, Y);
    // Moving within the same point causes neither a redraw nor another OnSelectCell.
    if (p == FPoint) return;
    FPoint = p;
    FCellX = FCellZ = -1;
    if (p >= 0 && p < s->Count()) {
        TCellsOrientation o;
        s->CellsOrientation(o);
        FCellX = s->XValues()->Value(p);
        FCellZ = s->ZValues()->Value(p);
        // The cell's coordinates are shifted by one according to the direction in which cells are
        // laid out. A hit at X = 5, Z = 3 with XStep 1 and ZStep -1 selects 4, 4.
        if (o.XStep == 1) FCellX -= 1;
        if (o.ZStep == -1) FCellZ += 1;
    } else {
        FPoint = -1;
    }
    if (FParentChart) FParentChart->Invalidate();
    if (OnSelectCell) OnSelectCell(this);
}

void TSurfaceNearestTool::Apply() {
    Restore();
    TSurfaceSeries* s = Surface();
    if (!s || FPoint == -1 || !Active()) return;
    FSaved = s->PointColors();
    // The colour list may be shorter than the point count, so it is padded with clPlotAuto to give
    // every point a saved colour.
    FSaved.resize(static_cast<size_t>(s->Count()), clPlotAuto);
    FAppliedTo = s;
    FApplied = true;
    const bool repaint = FParentChart ? FParentChart->AutoRepaint : false;
    // Automatic repainting is off while colours change, since this runs in the middle of a
    // drawing; the former setting is put back afterwards.
    if (FParentChart) FParentChart->AutoRepaint = false;
    for (int i = 0; i < s->Count(); ++i) {
        const TColor c = HighlightColor(i);
        if (c != clPlotAuto) s->SetValueColor(i, c);
    }
    if (FParentChart) FParentChart->AutoRepaint = repaint;
}

void TSurfaceNearestTool::Restore() {
    if (!FApplied) return;
    // The state is cleared before the early return below, so colours of a series that is no longer
    // current are not applied later.
    FApplied = false;
    TSurfaceSeries* s = FAppliedTo;
    FAppliedTo = nullptr;
    // The series may have gone or lost points meanwhile.
    if (!s || s != Surface()) return;
    const bool repaint = FParentChart ? FParentChart->AutoRepaint : false;
    if (FParentChart) FParentChart->AutoRepaint = false;
    const int n = std::min(s->Count(), static_cast<int>(FSaved.size()));
    for (int i = 0; i < n; ++i) {
        const auto& now = s->PointColors();
        const TColor own = FSaved[static_cast<size_t>(i)];
        // Only colours that differ are written, so points the highlight did not touch are left
        // alone.
        if (static_cast<size_t>(i) < now.size() && now[static_cast<size_t>(i)] != own) s->SetValueColor(i, own);
    }
    if (FParentChart) FParentChart->AutoRepaint = repaint;
    FSaved.clear();
}

void TSurfaceNearestTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event == cteBeforeDrawSeries) Apply();
    else if (Event == cteAfterDrawSeries) Restore();
}

void DizOzaduceToolInitialization() { RegisterPlotTools({TSurfaceNearestTool::StaticClass()}); }

void DizOzaduceToolFinalization() { UnRegisterPlotTools({TSurfaceNearestTool::StaticClass()}); }
