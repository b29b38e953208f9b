// PlotGanttTool: the gantt tool, which lets the user move gantt bars along the
// horizontal axis and drag their start or end edges; and the unit's start-up
// that registers it.
#pragma once

#include "chart/engine/PlotEngine.h"

class TGanttSeries;

enum TGanttToolBarPart { pbStart, pbAll, pbEnd };
KW_ENUM_INFO(TGanttToolBarPart, pbStart, pbAll, pbEnd)

class TGanttTool;
using TGanttDragEvent = TClosure<TGanttTool*, int>;
using TGanttResizeEvent = TClosure<TGanttTool*, int, TGanttToolBarPart>;

class TGanttTool : public TPlotCustomToolSeries {
    KW_CLASS(TGanttTool, TPlotCustomToolSeries)
public:
    explicit TGanttTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}

    bool AllowDrag = true;
    bool AllowResize = true;
    TCursor CursorDrag = crHandPoint;
    TCursor CursorResize = crSizeWE;
    int MinPixels = 5;
    TGanttDragEvent OnDragBar;
    TGanttResizeEvent OnResizeBar;

    // The series when it is a gantt series, else none.
    TGanttSeries* Gantt() const;
    // The bar being dragged (-1 for none) and which part of it.
    int DragBar() const { return FBar; }
    TGanttToolBarPart DragPart() const { return FPart; }

    void SetSeries(TChartSeries* Value) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TGanttToolEditor"; }

private:
    // The first bar with an edge near (X, Y) and which edge; -1 for none.
    int EdgeAt(int X, int Y, TGanttToolBarPart& Part) const;
    int FBar = -1;
    TGanttToolBarPart FPart = pbAll;
    double FGrab = 0;
};

void PlotGanttToolInitialization();
void PlotGanttToolFinalization();
