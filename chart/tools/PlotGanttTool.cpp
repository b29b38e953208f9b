// PlotGanttTool: the gantt tool (see the header).
#include "chart/tools/PlotGanttTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotGantt.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <cstdlib>

// Turns mouse presses and moves over a gantt series into changes of its start and end values. A
// press picks a bar and the part to move, FBar keeps it until the release, and FGrab holds the
// last pointer place in axis units. With a bar held, each move shifts the stored values, fires the
// matching event and repaints; with none held, a move can only change the cursor.
KW_IMPLEMENT_CLASS(TGanttTool)
void TGanttTool::DescribeClass(TClassBuilder<TGanttTool>& c) {
    using T = TGanttTool;
    // It draws nothing: no brush, no pen to edit or store.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    // Each Default repeats the initial value in the header; change both together, or the declared
    // default no longer matches a new tool.
    c.Property("AllowDrag", &T::AllowDrag).Default(true);
    c.Property("AllowResize", &T::AllowResize).Default(true);
    c.Property("CursorDrag", &T::CursorDrag).Idents(&CursorIdents()).Default(crHandPoint);
    c.Property("CursorResize", &T::CursorResize).Idents(&CursorIdents()).Default(crSizeWE);
    c.Property("MinPixels", &T::MinPixels).Default(5);
    c.Property("Series", &T::Series, &T::SetSeries);
    c.Property("OnDragBar", &T::OnDragBar);
    c.Property("OnResizeBar", &T::OnResizeBar);
}

AnsiString TGanttTool::Description() const { return PlotExtended::PlotMsg_GanttTool; }

TGanttSeries* TGanttTool::Gantt() const { return dynamic_cast<TGanttSeries*>(Series()); }

void TGanttTool::SetSeries(TChartSeries* Value) {
    // FBar is an index into the old series and means nothing in another one, so a change of series
    // ends the drag.
    if (Value != Series()) FBar = -1;
    TPlotCustomToolSeries::SetSeries(Value);
}

// Needs a gantt series, as Gantt() is used unchecked. Part is written only when a bar is found.
int TGanttTool::EdgeAt(int X, int Y, TGanttToolBarPart& Part) const {
    TGanttSeries* g = Gantt();
    TChartAxis* h = g->GetHorizAxis();
    TChartAxis* v = g->GetVertAxis();
    const int half = g->Pointer()->VertSize() / 2;
    for (int i = 0; i < g->Count(); ++i) {
        const int y = v->CalcPosValue(g->YValues()->Value(i));
        // The bar covers half the pointer's height on either side of its Y value.
        if (Y < y - half || Y > y + half) continue;
        // The distance is strict: with MinPixels 5, a pointer 4 pixels away hits and one 5 away
        // does not. The start is tested first, so it wins on a bar too short to tell the edges
        // apart.
        if (std::abs(X - h->CalcPosValue(g->StartValues()->Value(i))) < MinPixels) {
            Part = pbStart;
            return i;
        }
        if (std::abs(X - h->CalcPosValue(g->EndValues()->Value(i))) < MinPixels) {
            Part = pbEnd;
            return i;
        }
    }
    return -1;
}

void TGanttTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    TGanttSeries* g = Gantt();
    if (!g) return;
    TChartAxis* h = g->GetHorizAxis();
    switch (Event) {
    case cmeDown: {
        FBar = -1;
        FGrab = h->CalcPosPoint(X);
        TGanttToolBarPart part = pbAll;
        // Edges go before the body, because a point near an edge usually lies on the bar too and
        // would otherwise start a drag.
        if (AllowResize) FBar = EdgeAt(X, Y, part);
        if (FBar == -1 && AllowDrag) {
            FBar = g->Clicked(X, Y);
            part = pbAll;
        }
        FPart = part;
        // A bar being dragged must not also zoom or scroll the chart.
        if (FBar != -1 && FParentChart) FParentChart->CancelMouse = true;
        return;
    }
    case cmeMove: {
        if (FBar != -1) {
            // The series may have lost points since the press.
            if (FBar >= g->Count()) {
                FBar = -1;
                return;
            }
            // The shift since the last event, in axis units. With FGrab 10 and the pointer now at
            // 12.5, delta is 2.5 and a start of 8 becomes 10.5.
            const double delta = h->CalcPosPoint(X) - FGrab;
            TChartValueList* starts = g->StartValues();
            TChartValueList* ends = g->EndValues();
            switch (FPart) {
            case pbStart:
                starts->SetValue(FBar, starts->Value(FBar) + delta);
                // The start may not pass the end: if the end is 10, a start of 10.5 is set back to
                // 10.
                if (ends->Value(FBar) < starts->Value(FBar)) starts->SetValue(FBar, ends->Value(FBar));
                if (OnResizeBar) OnResizeBar(this, FBar, pbStart);
                break;
            case pbAll:
                starts->SetValue(FBar, starts->Value(FBar) + delta);
                ends->SetValue(FBar, ends->Value(FBar) + delta);
                if (OnDragBar) OnDragBar(this, FBar);
                break;
            case pbEnd:
                ends->SetValue(FBar, ends->Value(FBar) + delta);
                if (starts->Value(FBar) > ends->Value(FBar)) ends->SetValue(FBar, starts->Value(FBar));
                if (OnResizeBar) OnResizeBar(this, FBar, pbEnd);
                break;
            }
            // The next delta counts from here; without this, each move would add the whole
            // distance since the press again.
            FGrab = h->CalcPosPoint(X);
            g->Repaint();
            return;
        }
        if (!FParentChart) return;
        TGanttToolBarPart part;
        if (AllowResize && EdgeAt(X, Y, part) != -1) {
            FParentChart->SetCursor(CursorResize);
            FParentChart->CancelMouse = true;
        } else if (AllowDrag && g->Clicked(X, Y) != -1) {
            FParentChart->SetCursor(CursorDrag);
            FParentChart->CancelMouse = true;
        }
        return;
    }
    case cmeUp:
        FBar = -1;
        return;
    }
}

void PlotGanttToolInitialization() { RegisterPlotTools({TGanttTool::StaticClass()}); }

void PlotGanttToolFinalization() { UnRegisterPlotTools({TGanttTool::StaticClass()}); }
