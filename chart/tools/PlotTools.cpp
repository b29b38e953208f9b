// PlotTools: the colour line and the nearest-point tool.
#include "chart/tools/PlotTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
const bool gRegistered = [] {
    RegisterClasses({TColorLineTool::StaticClass(), TNearestTool::StaticClass(), TColorBandTool::StaticClass(),
                     TGridBandTool::StaticClass(), TCursorTool::StaticClass(), TMarksTipTool::StaticClass()});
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

// --- colour band --------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TColorBandTool)
void TColorBandTool::DescribeClass(TClassBuilder<TColorBandTool>& c) {
    c.Property("Color", &TColorBandTool::Color, &TColorBandTool::SetColor).Default(clWhite);
    c.Property("Cursor", &TColorBandTool::Cursor).Default(0);
    c.Property("DrawBehind", &TColorBandTool::DrawBehind, &TColorBandTool::SetDrawBehind).Default(true);
    c.Property("DrawBehindAxes", &TColorBandTool::DrawBehindAxes, &TColorBandTool::SetDrawBehindAxes).Default(false);
    c.Property("EndLinePen", &TColorBandTool::EndLinePen, &TColorBandTool::SetEndLinePen);
    c.Property("EndValue", &TColorBandTool::EndValue, &TColorBandTool::SetEndValue);
    c.Property("Gradient", &TColorBandTool::Gradient, &TColorBandTool::SetGradient);
    c.Property("ResizeEnd", &TColorBandTool::ResizeEnd, &TColorBandTool::SetResizeEnd).Default(false);
    c.Property("ResizeStart", &TColorBandTool::ResizeStart, &TColorBandTool::SetResizeStart).Default(false);
    c.Property("StartLinePen", &TColorBandTool::StartLinePen, &TColorBandTool::SetStartLinePen);
    c.Property("StartValue", &TColorBandTool::StartValue, &TColorBandTool::SetStartValue);
    c.Property("Transparency", &TColorBandTool::Transparency, &TColorBandTool::SetTransparency).Default(0);
    c.Property("OnClick", &TColorBandTool::OnClick);
}

TColorBandTool::TColorBandTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {
    FGradient = new TPlotGradient(TNotifyEvent(this, &TColorBandTool::CanvasChanged));
    FStartLine = NewColorLine();
    FEndLine = NewColorLine();
}

TColorBandTool::~TColorBandTool() {
    delete FStartLine;
    delete FEndLine;
    delete FGradient;
}

TColorLineTool* TColorBandTool::NewColorLine() {
    auto* line = new TColorLineTool(nullptr);
    line->SetActive(false);
    line->SetDragRepaint(true);
    line->OnDragLine = TColorLineToolOnDrag(this, &TColorBandTool::DragLine);
    line->InternalOnEndDragLine = TColorLineToolOnDrag(this, &TColorBandTool::EndDragLine);
    line->Pen()->OnChange = TNotifyEvent(this, &TColorBandTool::CanvasChanged);
    return line;
}

AnsiString TColorBandTool::Description() const {
    return PlotExtended::PlotMsg_ColorBandTool;
}

void TColorBandTool::SetColor(TColor Value) {
    SetColorProperty(FColor, Value);
}

void TColorBandTool::SetDrawBehind(bool Value) {
    SetBooleanProperty(FDrawBehind, Value);
}

void TColorBandTool::SetDrawBehindAxes(bool Value) {
    SetBooleanProperty(FDrawBehindAxes, Value);
}

void TColorBandTool::SetTransparency(TPlotTransparency Value) {
    SetIntegerProperty(FTransparency, Value);
}

void TColorBandTool::SetStartValue(double Value) {
    SetDoubleProperty(FStartValue, Value);
    SetLines();
}

void TColorBandTool::SetEndValue(double Value) {
    SetDoubleProperty(FEndValue, Value);
    SetLines();
}

void TColorBandTool::SetLines() {
    FEndLine->SetValue(FEndValue);
    FStartLine->SetValue(FStartValue);
}

void TColorBandTool::SetResizeStart(bool Value) {
    FStartLine->SetActive(Value);
    Repaint();
}

void TColorBandTool::SetResizeEnd(bool Value) {
    FEndLine->SetActive(Value);
    Repaint();
}

void TColorBandTool::SetAxis(TChartAxis* Value) {
    TPlotCustomToolAxis::SetAxis(Value);
    // The edge lines work through the band, never from the chart's tool list.
    for (TColorLineTool* line : {FStartLine, FEndLine}) {
        line->SetAxis(Value);
        line->SetParentChart(nullptr);
    }
}

void TColorBandTool::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomToolAxis::SetParentChart(Value);
    FStartLine->OwnerChart = FParentChart;
    FEndLine->OwnerChart = FParentChart;
}

void TColorBandTool::Loaded() {
    TPlotCustomToolAxis::Loaded();
    SetLines();
}

int TColorBandTool::ZPosition() const {
    return FDrawBehind && FParentChart ? FParentChart->Width3D : 0;
}

TRect TColorBandTool::BoundsRect() const {
    TChartAxis* axis = Axis();
    if (!axis || !FParentChart) return TRect(0, 0, 0, 0);
    TRect r = FParentChart->ChartRect;
    double a = FStartValue, b = FEndValue;
    if (axis->Inverted() ? a < b : a > b) std::swap(a, b);
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo <= axis->Maximum() && hi >= axis->Minimum())) return TRect(0, 0, 0, 0);
    if (axis->Horizontal()) {
        r.Left = std::max(axis->StartPos(), axis->CalcPosValue(a));
        r.Right = std::min(axis->EndPos(), axis->CalcPosValue(b));
        if (Pen()->Visible()) ++r.Right;
    } else {
        r.Top = std::max(axis->StartPos(), axis->CalcPosValue(b));
        r.Bottom = std::min(axis->EndPos(), axis->CalcPosValue(a));
        ++r.Left;
        ++r.Bottom;
        if (!Pen()->Visible()) {
            ++r.Bottom;
            ++r.Right;
        }
    }
    return r;
}

void TColorBandTool::PaintBand() {
    if (!Axis() || !FParentChart || !FParentChart->Canvas3D()) return;
    TRect r = BoundsRect();
    if (r.Width() <= 0 || r.Height() <= 0) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->AssignBrush(Brush(), FColor);
    canvas->AssignVisiblePen(Pen());
    const int z = ZPosition();
    const bool is3D = FParentChart->View3D();
    if (FGradient->Visible() && FParentChart->View3DOptions()->Orthogonal()) {
        FGradient->Draw(canvas, canvas->CalcRect3D(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), z));
        canvas->Brush()->SetStyle(bsClear);
    }
    auto draw = [&] {
        if (is3D)
            canvas->RectangleWithZ(r, z);
        else
            canvas->Rectangle(r);
    };
    if (FTransparency == 0) {
        draw();
    } else {
        TPlotBlend* blend = canvas->BeginBlending(is3D ? canvas->RectFromRectZ(r, z) : r, FTransparency);
        draw();
        canvas->EndBlending(blend);
    }
    for (auto [line, value] : {std::pair{FEndLine, FEndValue}, std::pair{FStartLine, FStartValue}}) {
        if (!line->Active()) continue;
        line->SetValue(value);
        line->InternalDrawLine(FDrawBehind);
    }
}

bool TColorBandTool::Clicked(int X, int Y) const {
    if (!FParentChart || !FParentChart->Canvas3D()) return false;
    const TRect r = BoundsRect();
    if (r.Width() <= 0 || r.Height() <= 0) return false;
    const TFourPoints p = FParentChart->Canvas3D()->FourPointsFromRect(r, ZPosition());
    return PointInPolygon(TPoint(X, Y), p.data(), 4);
}

void TColorBandTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolAxis::ChartEvent(Event);
    if (Event == cteAfterDraw && !FDrawBehind && !FDrawBehindAxes)
        PaintBand();
    else if (Event == cteBeforeDrawSeries && FDrawBehind && !FDrawBehindAxes)
        PaintBand();
    else if (Event == cteBeforeDrawAxes && FDrawBehindAxes)
        PaintBand();
}

void TColorBandTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FStartLine->Active()) FStartLine->ChartMouseEvent(Event, Button, Shift, X, Y);
    if (FEndLine->Active() && FParentChart && !FParentChart->CancelMouse)
        FEndLine->ChartMouseEvent(Event, Button, Shift, X, Y);
    if (Event == cmeDown) {
        if (OnClick && Clicked(X, Y)) OnClick(this, Button, Shift, X, Y);
    } else if (Event == cmeMove && FParentChart) {
        if (Cursor != 0 && !FParentChart->CancelMouse && Clicked(X, Y)) {
            FParentChart->SetCursor(Cursor);
            FParentChart->CancelMouse = true;
        }
    }
}

void TColorBandTool::DragLine(TColorLineTool* Line) {
    if (!Line->DragRepaint()) return;
    if (Line == FStartLine)
        SetStartValue(Line->Value());
    else
        SetEndValue(Line->Value());
}

void TColorBandTool::EndDragLine(TColorLineTool* Line) {
    if (Line->DragRepaint()) return;
    if (Line == FStartLine)
        SetStartValue(Line->Value());
    else
        SetEndValue(Line->Value());
}

// --- grid band -----------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TGridBandBrush)
void TGridBandBrush::DescribeClass(TClassBuilder<TGridBandBrush>& c) {
    c.Property("BackColor", &TGridBandBrush::BackColor, &TGridBandBrush::SetBackColor).Default(clNone);
    c.Property("Gradient", &TGridBandBrush::Gradient, &TGridBandBrush::SetGradient);
    c.Property("Transparency", &TGridBandBrush::Transparency, &TGridBandBrush::SetTransparency).Default(0);
}

TGridBandBrush::TGridBandBrush(TNotifyEvent onChange) : TChartBrush(onChange) {
    FGradient = new TPlotGradient(onChange);
}

TGridBandBrush::~TGridBandBrush() {
    delete FGradient;
}

void TGridBandBrush::SetBackColor(TColor Value) {
    if (FBackColor == Value) return;
    FBackColor = Value;
    if (OnChange) OnChange(this);
}

void TGridBandBrush::SetTransparency(TPlotTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    if (OnChange) OnChange(this);
}

void TGridBandBrush::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGridBandBrush*>(Source)) {
        FGradient->Assign(s->FGradient);
        FBackColor = s->FBackColor;
        FTransparency = s->FTransparency;
    }
    TChartBrush::Assign(Source);
}

KW_IMPLEMENT_CLASS(TGridBandTool)
void TGridBandTool::DescribeClass(TClassBuilder<TGridBandTool>& c) {
    c.Property("Band1", &TGridBandTool::Band1, &TGridBandTool::SetBand1);
    c.Property("Band2", &TGridBandTool::Band2, &TGridBandTool::SetBand2);
}

TGridBandTool::TGridBandTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {
    FBand1 = new TGridBandBrush(TNotifyEvent(this, &TGridBandTool::CanvasChanged));
    FBand2 = new TGridBandBrush(TNotifyEvent(this, &TGridBandTool::CanvasChanged));
}

TGridBandTool::~TGridBandTool() {
    if (Axis()) Axis()->GridsHook = nullptr;
    delete FBand1;
    delete FBand2;
}

AnsiString TGridBandTool::Description() const {
    return PlotExtended::PlotMsg_GridBandTool;
}

void TGridBandTool::SetAxis(TChartAxis* Value) {
    if (Axis()) Axis()->GridsHook = nullptr;
    TPlotCustomToolAxis::SetAxis(Value);
    if (Axis()) Axis()->GridsHook = TNotifyEvent(this, &TGridBandTool::GridsHook);
}

void TGridBandTool::GridsHook(TObject* Sender) {
    DrawGrids(dynamic_cast<TChartAxis*>(Sender));
}

TColor TGridBandTool::BandBackColor(TGridBandBrush* Band) const {
    if (Band->BackColor() != clNone || !FParentChart) return Band->BackColor();
    // The back wall belongs to the chart component; a bare panel shows its own colour.
    return FParentChart->GetBackColor();
}

void TGridBandTool::DrawGrids(TChartAxis* Sender) {
    TChartAxis* axis = Sender;
    if (!Active() || !axis || !FParentChart || !FParentChart->Canvas3D()) return;
    const std::vector<int>& ticks = axis->TickPixels;
    if (ticks.size() < 2) return;
    if (FBand1->Style() == bsClear && FBand2->Style() == bsClear) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const TRect R = FParentChart->ChartRect;
    const int depth = FParentChart->Width3D;
    const bool is3D = FParentChart->View3D();
    std::unique_ptr<TPlotBlend, std::function<void(TPlotBlend*)>> blend(
        canvas->BeginBlending(TRect(0, 0, 0, 0), 0), [canvas](TPlotBlend* b) { canvas->EndBlending(b); });
    canvas->Pen()->SetStyle(psClear);
    TGridBandBrush* band = FBand1;
    auto next = [&] { band = band == FBand1 ? FBand2 : FBand1; };
    auto stripe = [&](int p1, int p2) {
        if (p1 > p2) std::swap(p1, p2);
        if (band->Style() != bsClear) {
            const TRect s = axis->Horizontal() ? TRect(p1, R.Top + 1, p2, R.Bottom) : TRect(R.Left + 1, p1, R.Right, p2 + 1);
            if (band->Transparency() && blend) blend->SetRectangle(is3D ? canvas->CalcRect3D(s, depth) : s);
            if (band->Gradient()->Visible()) {
                band->Gradient()->Draw(canvas, is3D ? canvas->CalcRect3D(s, depth) : TRect(s.Left, s.Top, s.Right, s.Bottom - 1));
            } else {
                canvas->AssignBrushColor(band, band->Color(), BandBackColor(band));
                canvas->Pen()->SetStyle(psClear);
                if (is3D)
                    canvas->RectangleWithZ(s, depth);
                else
                    canvas->Rectangle(TRect(s.Left, s.Top, s.Right + 1, s.Bottom));
            }
            if (band->Transparency() && blend) blend->DoBlend(band->Transparency());
        }
        next();
    };
    const int first = ticks.front(), last = ticks.back();
    if (axis->Horizontal()) {
        if (first < axis->EndPos()) stripe(axis->EndPos() - 1, first);
    } else {
        if (first > axis->StartPos()) stripe(axis->StartPos() + 1, first);
    }
    if (ticks.size() >= 3) {
        for (size_t i = 1; i < ticks.size(); ++i) stripe(ticks[i - 1], ticks[i]);
        if (axis->Horizontal()) {
            if (last > axis->StartPos()) stripe(last, axis->StartPos());
        } else {
            if (last < axis->EndPos()) stripe(last, axis->EndPos());
        }
    }
}

// --- cursor ----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TCursorTool)
void TCursorTool::DescribeClass(TClassBuilder<TCursorTool>& c) {
    c.Property("ClickTolerance", &TCursorTool::ClickTolerance).Default(3);
    c.Property("FollowMouse", &TCursorTool::FollowMouse).Default(false);
    c.Property("Series", &TCursorTool::Series, &TCursorTool::SetSeries);
    c.Property("Snap", &TCursorTool::Snap).Default(false);
    c.Property("Style", &TCursorTool::Style, &TCursorTool::SetStyle).Default(cssBoth);
    c.Property("UseSeriesZ", &TCursorTool::UseSeriesZ, &TCursorTool::SetUseSeriesZ).Default(false);
    c.Property("OnChange", &TCursorTool::OnChange);
    c.Property("OnSnapChange", &TCursorTool::OnSnapChange);
}

TCursorTool::TCursorTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}

AnsiString TCursorTool::Description() const {
    return PlotExtended::PlotMsg_CursorTool;
}

int TCursorTool::Z() const {
    return FUseSeriesZ && Series() ? Series()->StartZ : 0;
}

TPoint TCursorTool::To2D(int AX, int AY) const {
    if (FUseSeriesZ && FParentChart && FParentChart->Canvas3D())
        FParentChart->Canvas3D()->Calculate2DPosition(AX, AY, Z());
    return TPoint(AX, AY);
}

void TCursorTool::CalcValuePositions(int AX, int AY) {
    const TPoint p = To2D(AX, AY);
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (!h || !v) return;
    switch (IDragging) {
    case TCursorClicked::ccHorizontal: FYValue = v->CalcPosPoint(p.y); break;
    case TCursorClicked::ccVertical: FXValue = h->CalcPosPoint(p.x); break;
    default:
        FXValue = h->CalcPosPoint(p.x);
        FYValue = v->CalcPosPoint(p.y);
        break;
    }
}

void TCursorTool::CalcScreenPositions() {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (!h || !v) return;
    if (X == -1 || Y == -1) {
        X = (h->StartPos() + h->EndPos()) / 2;
        Y = (v->StartPos() + v->EndPos()) / 2;
        CalcValuePositions(X, Y);
        const int i = SnapToPoint();
        // Now placed: the pixels follow the values.
        X = h->CalcPosValue(FXValue);
        Y = v->CalcPosValue(FYValue);
        Changed(i);
        return;
    }
    X = h->CalcPosValue(FXValue);
    Y = v->CalcPosValue(FYValue);
}

int TCursorTool::NearestPoint(TCursorToolStyle AStyle, double& Difference) const {
    Difference = -1;
    TChartSeries* s = Series();
    if (!s) return -1;
    const int count = s->Count();
    int first = s->FirstDrawnIndex, last = s->LastDrawnIndex;
    if (first < 0) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    if (count <= 0 || first > count || last > count || last < first) return -1;
    int result = -1;
    for (int i = first; i <= last; ++i) {
        const double dx = FXValue - s->XValues()->Value(i), dy = FYValue - s->YValues()->Value(i);
        double d;
        switch (AStyle) {
        case cssHorizontal: d = std::fabs(dy); break;
        case cssVertical: d = std::fabs(dx); break;
        default: d = std::sqrt(dx * dx + dy * dy); break;
        }
        if (Difference == -1 || d < Difference) {
            Difference = d;
            result = i;
        }
    }
    return result;
}

int TCursorTool::SnapToPoint() {
    if (!Series() || !Snap) return -1;
    double difference;
    const int i = NearestPoint(FStyle, difference);
    if (i != -1) {
        if (FStyle != cssVertical) FYValue = Series()->YValues()->Value(i);
        if (FStyle != cssHorizontal) FXValue = Series()->XValues()->Value(i);
    }
    return i;
}

TRect TCursorTool::GetAxisRect() const {
    TRect r;
    if (FUseChartRect && FParentChart) {
        r = FParentChart->ChartRect;
    } else {
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        if (h && v) r = TRect(h->StartPos(), v->StartPos(), h->EndPos(), v->EndPos());
    }
    if (OnAxisRectangle) OnAxisRectangle(const_cast<TCursorTool*>(this), r);
    return r;
}

bool TCursorTool::InAxisRectangle(int AX, int AY) const {
    const TPoint p = To2D(AX, AY);
    const TRect r = GetAxisRect();
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

TCursorClicked TCursorTool::Clicked(int AX, int AY) const {
    if (!InAxisRectangle(AX, AY)) return TCursorClicked::ccNone;
    const TPoint p = To2D(AX, AY);
    const int t = ClickTolerance;
    const bool nearY = std::abs(p.y - Y) <= t, nearX = std::abs(p.x - X) <= t;
    if (FStyle == cssBoth && nearY && nearX) return TCursorClicked::ccBoth;
    if ((FStyle == cssHorizontal || FStyle == cssBoth) && nearY) return TCursorClicked::ccHorizontal;
    if ((FStyle == cssVertical || FStyle == cssBoth) && nearX) return TCursorClicked::ccVertical;
    return TCursorClicked::ccNone;
}

void TCursorTool::RedrawCursor() {
    if (!FParentChart || !FParentChart->Canvas3D()) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    TColor back = FParentChart->Color();
    if (back == clPlotAuto || back == clDefault) back = clBtnFace;
    canvas->AssignVisiblePenColor(Pen(), static_cast<TColor>(ColorToRGB(Pen()->Color()) ^ ColorToRGB(back)));
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetMode(pmXor);
    const TRect r = GetAxisRect();
    const bool is3D = FParentChart->View3D();
    if (FStyle != cssVertical) {
        if (is3D)
            canvas->HorizLine3D(r.Left, r.Right, Y, Z());
        else
            canvas->DoHorizLine(r.Left, r.Right, Y);
    }
    if (FStyle != cssHorizontal) {
        if (is3D)
            canvas->VertLine3D(X, r.Top, r.Bottom, Z());
        else
            canvas->DoVertLine(X, r.Top, r.Bottom);
    }
    canvas->Pen()->SetMode(pmCopy);
    canvas->Invalidate();
}

void TCursorTool::Changed(int ValueIndex) {
    if (OnChange) OnChange(this, X, Y, FXValue, FYValue, Series(), ValueIndex);
}

void TCursorTool::DoChange() {
    CalcScreenPositions();
    Changed(-1);
    Repaint();
}

void TCursorTool::SetXValue(double Value) {
    if (FXValue == Value) return;
    FXValue = Value;
    LastSnap = -1;
    DoChange();
}

void TCursorTool::SetYValue(double Value) {
    if (FYValue == Value) return;
    FYValue = Value;
    LastSnap = -1;
    DoChange();
}

void TCursorTool::SetStyle(TCursorToolStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    SnapToPoint();
    Repaint();
}

void TCursorTool::SetUseChartRect(bool Value) {
    SetBooleanProperty(FUseChartRect, Value);
}

void TCursorTool::SetUseSeriesZ(bool Value) {
    SetBooleanProperty(FUseSeriesZ, Value);
}

void TCursorTool::SetSeries(TChartSeries* Value) {
    TPlotCustomToolSeries::SetSeries(Value);
    LastSnap = -1;
    if (Value && !Reading(this)) {
        SnapToPoint();
        Repaint();
    }
}

void TCursorTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event != cteAfterDraw) return;
    CalcScreenPositions();
    RedrawCursor();
}

void TCursorTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int AX, int AY) {
    if (!FParentChart) return;
    switch (Event) {
    case cmeDown:
        if (FollowMouse) return;
        IDragging = Clicked(AX, AY);
        if (IDragging != TCursorClicked::ccNone) FParentChart->CancelMouse = true;
        return;
    case cmeMove:
        if ((IDragging != TCursorClicked::ccNone || FollowMouse) && InAxisRectangle(AX, AY)) {
            RedrawCursor();
            CalcValuePositions(AX, AY);
            const int i = SnapToPoint();
            CalcScreenPositions();
            RedrawCursor();
            Changed(i);
            if (OnSnapChange && i != LastSnap) OnSnapChange(this, X, Y, FXValue, FYValue, Series(), i);
            LastSnap = i;
        } else {
            const TCursorClicked hit = Clicked(AX, AY);
            if (hit == TCursorClicked::ccHorizontal)
                FParentChart->SetCursor(crVSplit);
            else if (hit == TCursorClicked::ccVertical)
                FParentChart->SetCursor(crHSplit);
            else if (hit == TCursorClicked::ccBoth)
                FParentChart->SetCursor(crSizeAll);
            FParentChart->CancelMouse = hit != TCursorClicked::ccNone;
        }
        return;
    case cmeUp: IDragging = TCursorClicked::ccNone; return;
    }
}

// --- mark tips ---------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TMarksTipTool)
void TMarksTipTool::DescribeClass(TClassBuilder<TMarksTipTool>& c) {
    c.Property("MouseAction", &TMarksTipTool::MouseAction, &TMarksTipTool::SetMouseAction).Default(mtmMove);
    c.Property("MouseDelay", &TMarksTipTool::MouseDelay, &TMarksTipTool::SetMouseDelay).Default(500);
    c.Property("Series", &TMarksTipTool::Series, &TMarksTipTool::SetSeries);
    c.Property("Style", &TMarksTipTool::Style).Default(smsLabel);
    c.Property("OnGetText", &TMarksTipTool::OnGetText);
}

TMarksTipTool::TMarksTipTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}

AnsiString TMarksTipTool::Description() const {
    return PlotExtended::PlotMsg_MarksTipTool;
}

TCustomAxisPanel* TMarksTipTool::Chart() const {
    return Series() ? Series()->ParentChart() : FParentChart;
}

int TMarksTipTool::MouseDelay() const {
    return Application ? Application->HintPause : 500;
}

void TMarksTipTool::SetMouseDelay(int Value) {
    if (Application) Application->HintPause = Value;
}

void TMarksTipTool::ClearHint() {
    if (TCustomAxisPanel* chart = Chart()) chart->SetHint("");
}

void TMarksTipTool::SetMouseAction(TMarkToolMouseAction Value) {
    FMouseAction = Value;
    ClearHint();
}

void TMarksTipTool::SetActive(bool Value) {
    TPlotCustomToolSeries::SetActive(Value);
    if (!Active()) ClearHint();
}

void TMarksTipTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    if ((FMouseAction == mtmMove && Event != cmeMove) || (FMouseAction == mtmClick && Event != cmeDown)) return;
    TCustomAxisPanel* chart = Chart();
    if (!chart) return;
    TChartSeries* series = Series();
    int index = -1;
    if (series) {
        index = series->Clicked(X, Y);
    } else {
        for (int i = chart->SeriesCount() - 1; i >= 0 && index == -1; --i) {
            TChartSeries* s = chart->Series(i);
            if (!s->Active()) continue;
            index = s->Clicked(X, Y);
            if (index != -1) series = s;
        }
    }
    if (index == -1) {
        // With a second tip tool on the chart the hint is left to it.
        for (int t = 0; t < chart->Tools()->Count(); ++t) {
            TPlotCustomTool* other = chart->Tools()->Get(t);
            if (other != this && dynamic_cast<TMarksTipTool*>(other)) return;
        }
        chart->SetHint("");
        if (Application) Application->CancelHint();
        return;
    }
    AnsiString text;
    const TSeriesMarksStyle oldStyle = series->Marks()->Style();
    const bool oldRepaint = chart->AutoRepaint;
    chart->AutoRepaint = false;
    try {
        series->Marks()->SetStyle(Style);
        text = series->GetMarkText(index);
    } catch (...) {
        series->Marks()->SetStyle(oldStyle);
        chart->AutoRepaint = oldRepaint;
        throw;
    }
    series->Marks()->SetStyle(oldStyle);
    chart->AutoRepaint = oldRepaint;
    if (OnGetText) OnGetText(this, text);
    if (text != chart->Hint()) {
        chart->SetShowHint(true);
        chart->SetHint(text);
        if (Application) Application->ActivateHint(chart->ClientToScreen(TPoint(X, Y)));
    }
}

// --- unit start-up -------------------------------------------------------------------

// The sixteen tools of this unit, in the order the tools gallery shows them;
// a tool not built yet keeps its place as a comment until it is.
#define KW_PLOT_TOOLS                                  \
    {                                                  \
        TCursorTool::StaticClass(),      /*  1 */      \
        /* TDragMarksTool                    2 */      \
        /* TAxisArrowTool                    3 */      \
        /* TDrawLineTool                     4 */      \
        TNearestTool::StaticClass(),     /*  5 */      \
        TColorBandTool::StaticClass(),   /*  6 */      \
        TColorLineTool::StaticClass(),   /*  7 */      \
        /* TRotateTool                       8 */      \
        /* TChartImageTool                   9 */      \
        TMarksTipTool::StaticClass(),    /* 10 */      \
        /* TAnnotationTool                  11 */      \
        /* TSeriesAnimationTool             12 */      \
        TGridBandTool::StaticClass(),    /* 13 */      \
        /* TAxisScrollTool                  14 */      \
        /* TRectangleTool                   15 */      \
        /* TClipSeriesTool                  16 */      \
    }

void PlotToolsInitialization() {
    RegisterPlotTools(KW_PLOT_TOOLS);
}

void PlotToolsFinalization() {
    UnRegisterPlotTools(KW_PLOT_TOOLS);
}
