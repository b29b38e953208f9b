// PlotDragPoint: the drag point tool (see the header).
#include "chart/tools/PlotDragPoint.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

// Lets the user drag a point of the tool's series. A press stores the index of the point hit, each
// move turns the mouse pixels into axis values and writes them to that point, and the release
// clears the index. IDragging carries the state between these events, so moves without a hit
// change nothing.
KW_IMPLEMENT_CLASS(TDragPointTool)
void TDragPointTool::DescribeClass(TClassBuilder<TDragPointTool>& c) {
    c.Property("DragStyle", &TDragPointTool::DragStyle).Default(dsBoth);
    c.Property("Series", &TDragPointTool::Series, &TDragPointTool::SetSeries);
    c.Property("OnDragPoint", &TDragPointTool::OnDragPoint);
}

AnsiString TDragPointTool::Description() const { return PlotExtended::PlotMsg_DragPoint; }

void TDragPointTool::SetSeries(TChartSeries* Value) {
    // The index means nothing in another series, so a change of series ends the drag.
    if (Value != Series()) IDragging = -1;
    TPlotCustomToolSeries::SetSeries(Value);
}

// An axis whose maximum equals its minimum converts no pixel: it is widened first.
static double ValueAt(TChartAxis* Axis, int Pixel) {
    if (Axis->Maximum() == Axis->Minimum()) {
        // Automatic scaling goes off first so that the widened maximum holds; the axis keeps this
        // fixed maximum afterwards.
        Axis->SetAutomaticMaximum(false);
        Axis->SetMaximum(Axis->Maximum() + 0.1 * MinAxisIncrement);
    }
    return Axis->CalcPosPoint(Pixel);
}

void TDragPointTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    TChartSeries* s = Series();
    if (!s) return;
    switch (Event) {
    case cmeDown:
        IDragging = s->Clicked(X, Y);
        if (IDragging != -1 && FParentChart) FParentChart->CancelMouse = true;
        return;
    case cmeMove: {
        // The series may have lost points since the press.
        if (IDragging < 0 || IDragging >= s->Count()) return;
        s->BeginUpdate();
        if (DragStyle == dsX || DragStyle == dsBoth) s->SetXValue(IDragging, ValueAt(s->GetHorizAxis(), X));
        if (DragStyle == dsY || DragStyle == dsBoth) s->SetYValue(IDragging, ValueAt(s->GetVertAxis(), Y));
        s->EndUpdate();
        // Raised after EndUpdate, when both coordinates are in place.
        if (OnDragPoint) OnDragPoint(this, IDragging);
        return;
    }
    case cmeUp:
        IDragging = -1;
        return;
    }
}

void PlotDragPointInitialization() { RegisterPlotTools({TDragPointTool::StaticClass()}); }

void PlotDragPointFinalization() { UnRegisterPlotTools({TDragPointTool::StaticClass()}); }
