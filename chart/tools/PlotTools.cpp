// PlotTools: the colour line and the nearest-point tool.
#include "chart/tools/PlotTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/Classes.h"

#include <cmath>
#include <cstdlib>

namespace {
const bool gRegistered = [] {
    RegisterClasses({TColorLineTool::StaticClass(), TNearestTool::StaticClass()});
    return true;
}();

bool Reading(const TComponent* c) {
    return c->ComponentState().Contains(csReading) || c->ComponentState().Contains(csLoading);
}
}  // namespace

// --- colour line ------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TColorLineTool)
void TColorLineTool::DescribeClass(TClassBuilder<TColorLineTool>& c) {
    c.Property("AllowDrag", &TColorLineTool::AllowDrag, &TColorLineTool::SetAllowDrag).Default(true);
    c.Property("DragRepaint", &TColorLineTool::DragRepaint, &TColorLineTool::SetDragRepaint).Default(false);
    c.Property("Draw3D", &TColorLineTool::Draw3D, &TColorLineTool::SetDraw3D).Default(true);
    c.Property("DrawBehind", &TColorLineTool::DrawBehind, &TColorLineTool::SetDrawBehind).Default(false);
    c.Property("NoLimitDrag", &TColorLineTool::NoLimitDrag, &TColorLineTool::SetNoLimitDrag).Default(false);
    c.Property("Style", &TColorLineTool::Style, &TColorLineTool::SetStyle).Default(clCustom);
    c.Property("Value", &TColorLineTool::Value, &TColorLineTool::SetValue);
    c.Property("OnBeginDragLine", &TColorLineTool::OnBeginDragLine);
    c.Property("OnDragLine", &TColorLineTool::OnDragLine);
    c.Property("OnEndDragLine", &TColorLineTool::OnEndDragLine);
}

TColorLineTool::TColorLineTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {}

AnsiString TColorLineTool::Description() const {
    return PlotExtended::PlotMsg_ColorLineTool;
}

void TColorLineTool::SetStyle(TColorLineStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

void TColorLineTool::SetValue(double Value) {
    if (!Reading(this)) FStyle = clCustom;
    if (!FDragging || FDragRepaint) {
        if (FValue == Value) return;
        FValue = Value;
        Repaint();
    } else {
        FValue = Value;
    }
}

double TColorLineTool::CalcValue() const {
    TChartAxis* axis = Axis();
    if (!axis) return FValue;
    switch (FStyle) {
    case clMaximum: return axis->Maximum();
    case clCenter: return (axis->Maximum() + axis->Minimum()) * 0.5;
    case clMinimum: return axis->Minimum();
    default: return FValue;
    }
}

double TColorLineTool::LimitValue(double Value) const {
    TChartAxis* axis = Axis();
    if (!axis) return Value;
    int p1 = axis->EndPos(), p2 = axis->StartPos();
    if (axis->Horizontal()) std::swap(p1, p2);
    if (axis->Inverted()) std::swap(p1, p2);
    const double a = axis->CalcPosPoint(p1);
    if (Value < a) return a;
    const double b = axis->CalcPosPoint(p2);
    return Value > b ? b : Value;
}

bool TColorLineTool::Clicked(int X, int Y) const {
    TChartAxis* axis = Axis();
    TCustomAxisPanel* chart = Chart();
    if (!axis || !chart) return false;
    const int p = axis->CalcPosValue(CalcValue());
    const TRect& r = chart->ChartRect;
    if (axis->Horizontal()) return std::abs(X - p) < 3 && Y >= r.Top && Y <= r.Bottom;
    return std::abs(Y - p) < 3 && X >= r.Left && X <= r.Right;
}

void TColorLineTool::DrawColorLine(bool Back) {
    TChartAxis* axis = Axis();
    TCustomAxisPanel* chart = Chart();
    if (!axis || !chart || !chart->Canvas3D()) return;
    TCanvas3D* canvas = chart->Canvas3D();
    // A line the user may drag never stays outside the range it can reach.
    if (FAllowDrag && !FNoLimitDrag) FValue = LimitValue(FValue);
    const int p = axis->CalcPosValue(CalcValue());
    const TRect r = chart->ChartRect;
    const int d = chart->Width3D;
    if (Back) {
        if (axis->Horizontal()) {
            if (FDraw3D) canvas->ZLine3D(p, r.Bottom, 0, d);
            if (FDrawBehind || FDraw3D) canvas->VertLine3D(p, r.Top, r.Bottom, d);
        } else {
            if (FDraw3D) canvas->ZLine3D(r.Left, p, 0, d);
            if (FDrawBehind || FDraw3D) canvas->HorizLine3D(r.Left, r.Right, p, d);
        }
        return;
    }
    if (!chart->View3D() && FDragging && !FDragRepaint) return;
    if (axis->Horizontal()) {
        if (FDraw3D) canvas->ZLine3D(p, r.Top, 0, d);
        if (!FDrawBehind) canvas->VertLine3D(p, r.Top, r.Bottom, 0);
    } else {
        if (FDraw3D) canvas->ZLine3D(r.Right, p, 0, d);
        if (!FDrawBehind) canvas->HorizLine3D(r.Left, r.Right, p, 0);
    }
}

void TColorLineTool::InternalDrawLine(bool Back) {
    TCustomAxisPanel* chart = Chart();
    if (!chart || !chart->Canvas3D()) return;
    chart->Canvas3D()->AssignVisiblePen(Pen());
    chart->Canvas3D()->SetBackMode(cbmTransparent);
    DrawColorLine(Back);
}

void TColorLineTool::DoEndDragLine() {
    if (InternalOnEndDragLine) InternalOnEndDragLine(this);
    if (OnEndDragLine) OnEndDragLine(this);
}

void TColorLineTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolAxis::ChartEvent(Event);
    if (!Axis()) return;
    if (Event == cteBeforeDrawSeries)
        InternalDrawLine(true);
    else if (Event == cteAfterDraw)
        InternalDrawLine(false);
}

void TColorLineTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState, int X, int Y) {
    TChartAxis* axis = Axis();
    TCustomAxisPanel* chart = Chart();
    if (!FAllowDrag || !axis || !chart) return;
    switch (Event) {
    case cmeDown:
        if (Button != mbLeft) return;
        FDragging = Clicked(X, Y);
        chart->CancelMouse = FDragging;
        if (FDragging && OnBeginDragLine) OnBeginDragLine(this);
        return;
    case cmeMove:
        if (FDragging) {
            double v = axis->CalcPosPoint(axis->Horizontal() ? X : Y);
            if (!FNoLimitDrag) v = LimitValue(v);
            bool inverted = false;
            TCanvas3D* canvas = chart->Canvas3D();
            if (FDragRepaint) {
                SetValue(v);
            } else if (v != CalcValue() && canvas) {
                // The old line is erased by drawing it again inverted.
                canvas->AssignVisiblePen(Pen());
                canvas->Pen()->SetMode(pmNotXor);
                DrawColorLine(true);
                DrawColorLine(false);
                FStyle = clCustom;
                FValue = v;
                inverted = true;
            }
            chart->CancelMouse = true;
            if (OnDragLine) OnDragLine(this);
            if (inverted) {
                DrawColorLine(true);
                DrawColorLine(false);
                canvas->Pen()->SetMode(pmCopy);
            }
        } else if (Clicked(X, Y)) {
            chart->SetCursor(axis->Horizontal() ? crHSplit : crVSplit);
            chart->CancelMouse = true;
        }
        return;
    case cmeUp:
        if (!FDragging) return;
        if (!FDragRepaint) chart->Invalidate();
        DoEndDragLine();
        FDragging = false;
        return;
    }
}

void TColorLineTool::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TColorLineTool*>(Source)) {
        FAllowDrag = s->FAllowDrag;
        FDragRepaint = s->FDragRepaint;
        FDraw3D = s->FDraw3D;
        FDrawBehind = s->FDrawBehind;
        FNoLimitDrag = s->FNoLimitDrag;
        FStyle = s->FStyle;
        FValue = s->FValue;
    }
    TPlotCustomToolAxis::Assign(Source);
}

// --- nearest point ------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TNearestTool)
void TNearestTool::DescribeClass(TClassBuilder<TNearestTool>& c) {
    c.Property("DrawLine", &TNearestTool::DrawLine, &TNearestTool::SetDrawLine).Default(true);
    c.Property("FullRepaint", &TNearestTool::FullRepaint).Default(true);
    c.Property("LinePen", &TNearestTool::LinePen, &TNearestTool::SetLinePen);
    c.Property("Series", &TNearestTool::Series, &TNearestTool::SetSeries);
    c.Property("Size", &TNearestTool::Size, &TNearestTool::SetSize).Default(20);
    c.Property("Style", &TNearestTool::Style, &TNearestTool::SetStyle).Default(hsCircle);
    c.Property("OnChange", &TNearestTool::OnChange);
}

TNearestTool::TNearestTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {
    FLinePen = new TChartPen(TNotifyEvent(this, &TNearestTool::CanvasChanged));
    Brush()->SetStyle(bsClear);
    Pen()->SetStyle(psDot);
    Pen()->SetColor(clWhite);
}

TNearestTool::~TNearestTool() {
    delete FLinePen;
}

AnsiString TNearestTool::Description() const {
    return PlotExtended::PlotMsg_NearestTool;
}

void TNearestTool::SetStyle(TNearestToolStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

int TNearestTool::GetNearestPoint(TChartSeries* Series, int X, int Y, bool IncludeNulls) {
    if (!Series) return -1;
    TCustomAxisPanel* chart = Series->ParentChart();
    const int count = Series->Count();
    int first = Series->FirstDrawnIndex, last = Series->LastDrawnIndex;
    if (first < 0) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    if (count <= 0 || first > count || last > count || last < first) return -1;
    TChartValueList* z = nullptr;
    if (Series->UsesZValues)
        for (int i = 0; i < Series->ValuesList().Count(); ++i)
            if (Series->ValuesList()[i]->Name() == "Z") z = Series->ValuesList()[i];
    int result = -1;
    double best = 10000;
    for (int i = first; i <= last; ++i) {
        if (!IncludeNulls && Series->IsNull(i)) continue;
        int px = Series->CalcXPos(i), py = Series->CalcYPos(i);
        if (z && chart && chart->Canvas3D()) {
            const int pz = chart->DepthAxis()->CalcPosValue(z->Value(i));
            const TPoint p = chart->Canvas3D()->Calculate3DPosition(px, py, pz);
            px = p.x;
            py = p.y;
        }
        if (chart) {
            const TRect& r = chart->ChartRect;
            if (px < r.Left || px >= r.Right || py < r.Top || py >= r.Bottom) continue;
        }
        // Distances compare as whole pixels, halves rounded to even.
        const double d = std::nearbyint(std::hypot(double(X - px), double(Y - py)));
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

int TNearestTool::ZAxisCalc(double Value) const {
    return FParentChart ? FParentChart->DepthAxis()->CalcPosValue(Value) : 0;
}

void TNearestTool::PaintHint() {
    TChartSeries* series = Series();
    TCustomAxisPanel* chart = FParentChart;
    if (!series || !chart || !chart->Canvas3D() || Point == -1 || Point >= series->Count()) return;
    TCanvas3D* canvas = chart->Canvas3D();
    canvas->AssignVisiblePen(Pen());
    if (!FullRepaint) canvas->Pen()->SetMode(pmNotXor);
    const int px = series->CalcXPos(Point), py = series->CalcYPos(Point);
    int pz = series->StartZ;
    if (series->UsesZValues)
        for (int i = 0; i < series->ValuesList().Count(); ++i)
            if (series->ValuesList()[i]->Name() == "Z") pz = ZAxisCalc(series->ValuesList()[i]->Value(Point));
    const bool is3D = chart->View3D();
    if (FStyle != hsNone) {
        canvas->AssignBrush(Brush(), clBlack);
        const int s = FSize;
        switch (FStyle) {
        case hsCircle:
            if (is3D)
                canvas->EllipseWithZ(px - s, py - s, px + s, py + s, pz);
            else
                canvas->Ellipse(px - s, py - s, px + s, py + s);
            break;
        case hsRectangle:
            if (is3D)
                canvas->RectangleWithZ(TRect(px - s, py - s, px + s, py + s), pz);
            else
                canvas->Rectangle(px - s, py - s, px + s, py + s);
            break;
        case hsDiamond:
            canvas->PolygonWithZ({TPoint(px, py - s), TPoint(px + s, py), TPoint(px, py + s), TPoint(px - s, py)}, pz);
            break;
        default: break;
        }
    }
    if (DrawLine()) {
        canvas->AssignVisiblePen(FLinePen);
        if (!FullRepaint) canvas->Pen()->SetMode(pmNotXor);
        canvas->MoveTo(MouseX, MouseY);
        if (is3D)
            canvas->LineTo3D(px, py, pz);
        else
            canvas->LineTo(px, py);
    }
    if (!FullRepaint) canvas->Pen()->SetMode(pmCopy);
}

void TNearestTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event == cteAfterDraw) {
        PaintHint();
    } else if (Event == cteMouseLeave) {
        if (!FullRepaint) PaintHint();
        Point = -1;
        if (FullRepaint) Repaint();
    }
}

void TNearestTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    if (Event != cmeMove || !Series()) return;
    if (!FullRepaint) PaintHint();
    Point = GetNearestPoint(Series(), X, Y);
    MouseX = X;
    MouseY = Y;
    if (!FullRepaint) PaintHint();
    if (OnChange) OnChange(this);
    if (FullRepaint) Repaint();
}

// --- unit start-up -------------------------------------------------------------------

void PlotToolsInitialization() {
    RegisterPlotTools({TNearestTool::StaticClass(), TColorLineTool::StaticClass()});
}

void PlotToolsFinalization() {
    UnRegisterPlotTools({TNearestTool::StaticClass(), TColorLineTool::StaticClass()});
}
