// PlotPieTool: the pie tool, which highlights the pie slice under the mouse by
// outlining it or by exploding it out in steps; and the unit's start-up that
// registers it.
#pragma once

#include "chart/engine/PlotEngine.h"

enum TPieToolStyle { ptFocus, ptExplode };
KW_ENUM_INFO(TPieToolStyle, ptFocus, ptExplode)

class TPieSeries;

class TPieTool : public TPlotCustomToolSeries {
    KW_CLASS(TPieTool, TPlotCustomToolSeries)
public:
    explicit TPieTool(TComponent* AOwner);

    // Pen (the element's): the outline of the focused slice, 4 pixels wide.
    TPieToolStyle Style = ptFocus;

    // The slice under the mouse; -1 for none.
    int Slice() const { return FSlice; }
    void FocusSlice(int Index, bool Focus);
    // The series when it is a pie, else none.
    TPieSeries* Pie() const;

    void SetSeries(TChartSeries* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TPieToolEditor"; }

private:
    // The outline of slice Index on Canvas; the rectangle it covers.
    TRect DrawOutline(TCanvas3D* Canvas, int Index);
    int FSlice = -1;
};

void PlotPieToolInitialization();
void PlotPieToolFinalization();
