// PlotPieTool: the pie tool (see the header).
#include "chart/tools/PlotPieTool.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/PlotTools.h"
#include "platform/rtl/TypInfoWithdraw.h"

KW_IMPLEMENT_CLASS(TPieTool)
void TPieTool::DescribeClass(TClassBuilder<TPieTool>& c) {
    // The slice is outlined, never filled: only the pen is the tool's.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    c.Property("Series", &TPieTool::Series, &TPieTool::SetSeries);
    c.Property("Style", &TPieTool::Style).Default(ptFocus);
}

TPieTool::TPieTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {
    Pen()->SetWidth(4);
    Pen()->SetStyle(psSolid);
}

AnsiString TPieTool::Description() const { return PlotExtended::PlotMsg_PieTool; }

TPieSeries* TPieTool::Pie() const { return dynamic_cast<TPieSeries*>(Series()); }

void TPieTool::SetSeries(TChartSeries* Value) {
    if (Value != Series()) FSlice = -1;
    TPlotCustomToolSeries::SetSeries(Value);
}

void TPieTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    TChartSeries* s = Series();
    if (Event != cmeMove || !s) return;
    const int j = s->Clicked(X, Y);
    if (j == FSlice) return;
    // The repaint that takes the old outline away draws the focused slice
    // again: it must no longer be the old one.
    const int old = FSlice;
    FSlice = -1;
    if (old != -1) FocusSlice(old, false);
    FSlice = j;
    if (j != -1) FocusSlice(j, true);
}

TRect TPieTool::DrawOutline(TCanvas3D* Canvas, int Index) {
    TPieSeries* pie = Pie();
    if (!pie || Index < 0 || Index >= static_cast<int>(pie->Angles().size())) return TRect();
    Canvas->Brush()->SetStyle(bsClear);
    TColor color = Pen()->Color();
    if (pie->GetValueColor(Index) == color) color = color == clBlack ? clWhite : clBlack;
    Canvas->AssignVisiblePenColor(Pen(), color);
    const auto& angles = pie->Angles();
    if (FParentChart->View3D() || pie->DonutPercent() > 0) {
        pie->DrawPie(Index);
        return FParentChart->ChartRect;
    }
    // The slice from the previous slice's end to its own end, unfilled.
    const double start = angles[static_cast<size_t>(Index == 0 ? angles.size() - 1 : Index - 1)].EndAngle;
    int dx, dy;
    pie->CalcExplodedOffset(Index, dx, dy);
    int x0, y0, x1, y1;
    pie->AngleToPos(start, pie->XRadius(), pie->YRadius(), x0, y0);
    pie->AngleToPos(angles[static_cast<size_t>(Index)].EndAngle, pie->XRadius(), pie->YRadius(), x1, y1);
    const TRect& r = pie->CircleRect();
    Canvas->Pie(r.Left + dx, r.Top - dy, r.Right + dx, r.Bottom - dy, x0 + dx, y0 - dy, x1 + dx, y1 - dy);
    return TRect(r.Left + dx - Pen()->Width(), r.Top - dy - Pen()->Width(), r.Right + dx + Pen()->Width(),
                 r.Bottom - dy + Pen()->Width());
}

void TPieTool::FocusSlice(int Index, bool Focus) {
    TPieSeries* pie = Pie();
    if (!pie || !FParentChart) return;
    if (Style == ptExplode) {
        if (Index < 0 || Index >= pie->Count()) return;
        if (!Focus) {
            // Back in its place at once.
            pie->ExplodedSlice().Put(Index, 0);
            FParentChart->Repaint();
            return;
        }
        for (int k = 1; k <= 20; ++k) {
            pie->ExplodedSlice().Put(Index, 2 * k);
            FParentChart->Repaint();
        }
        return;
    }
    if (!Focus) {
        FParentChart->Repaint();
        return;
    }
    // Shown now on the back buffer, and again after every drawing while
    // the slice keeps the focus.
    TToolFeedback feedback(FParentChart);
    if (TCanvas3D* canvas = feedback.Canvas()) feedback.Include(DrawOutline(canvas, Index));
}

void TPieTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event == cteAfterDraw && Active() && Style == ptFocus && FSlice != -1 && FParentChart &&
        FParentChart->Canvas3D())
        DrawOutline(FParentChart->Canvas3D(), FSlice);
}

void PlotPieToolInitialization() { RegisterPlotTools({TPieTool::StaticClass()}); }

void PlotPieToolFinalization() { UnRegisterPlotTools({TPieTool::StaticClass()}); }
