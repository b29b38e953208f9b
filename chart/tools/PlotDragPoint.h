// PlotDragPoint: the drag point tool, with which the user moves the points of
// a series with the mouse (X, Y or both follow it); and the unit's start-up
// that registers it with the engine.
#pragma once

#include "chart/engine/PlotEngine.h"

enum TDragPointStyle { dsX, dsY, dsBoth };
KW_ENUM_INFO(TDragPointStyle, dsX, dsY, dsBoth)

class TDragPointTool;
using TDragPointToolEvent = TClosure<TDragPointTool*, int>;

class TDragPointTool : public TPlotCustomToolSeries {
    KW_CLASS(TDragPointTool, TPlotCustomToolSeries)
public:
    explicit TDragPointTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    TDragPointStyle DragStyle = dsBoth;
    TDragPointToolEvent OnDragPoint;
    // The point being dragged; -1 for none.
    int IDragging = -1;

    void SetSeries(TChartSeries* Value) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TDragPointToolEdit"; }
};

void PlotDragPointInitialization();
void PlotDragPointFinalization();
