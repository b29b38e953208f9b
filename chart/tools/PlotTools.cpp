// PlotTools: the colour line and the nearest-point tool.
#include "chart/tools/PlotTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
// Runs during static initialisation, before any function of the program is called by name, so a
// component reader can already make these six classes from the names in a stream. The lambda
// returns true merely so that the registration can stand as the initialiser of a constant.
const bool gPlotToolsRegistered = [] {
    RegisterClasses({TColorLineTool::StaticClass(), TNearestTool::StaticClass(), TColorBandTool::StaticClass(),
                     TGridBandTool::StaticClass(), TCursorTool::StaticClass(), TMarksTipTool::StaticClass()});
    return true;
}();

// True while the component's properties are coming from a stream. The setters that ask for it must
// then take a stored value as it is: the colour line keeps its style, and the cursor does not snap
// to a series whose points may still be missing.
bool Reading(const TComponent* c) {
    return c->ComponentState().Contains(csReading) || c->ComponentState().Contains(csLoading);
}
}  // namespace

// --- colour line ------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TColorLineTool)
void TColorLineTool::DescribeClass(TClassBuilder<TColorLineTool>& c) {
    // A default names the value the stream may leave out, so it has to agree with what a newly
    // made tool holds. Changing one without the other makes old streams load with a different
    // setting.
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
    // A value given by code or by a drag makes the line custom, since CalcValue would otherwise go
    // on answering with the axis's maximum, centre or minimum. While loading the style is left
    // alone: Style and Value are both stored, and reading the value must not undo the style.
    if (!Reading(this)) FStyle = clCustom;
    if (!FDragging || FDragRepaint) {
        if (FValue == Value) return;
        FValue = Value;
        Repaint();
    } else {
        // During a drag without repaint the mouse handler moves the line by inversion in the back
        // buffer, so the value is stored silently here. A repaint for each step would be what
        // DragRepaint false is meant to avoid.
        FValue = Value;
    }
}

// The value the line stands at, as opposed to FValue, which counts for the custom style or when
// there is no axis. On an axis from 20 to 80 the styles give 80, 50 and 20, and they follow the
// axis when it is scrolled or zoomed.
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

// Clamps to the values found at the two pixel ends of the axis, the range a mouse can reach. With
// a vertical axis from pixel 10 at the top to pixel 210 at the bottom showing 0 to 100, p1 is 210
// and gives 0, p2 is 10 and gives 100, so 130 comes back as 100.
double TColorLineTool::LimitValue(double Value) const {
    TChartAxis* axis = Axis();
    if (!axis) return Value;
    int p1 = axis->EndPos(), p2 = axis->StartPos();
    // Pixels grow to the right but downwards, so the smaller value is at the start of a horizontal
    // axis and at the end of a vertical one. The two swaps, this one and the one for an inverted
    // axis, make p1 the pixel of the lower value in all four cases; the comparisons below rely on
    // it.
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
    // The hit zone reaches two pixels to either side: a vertical line at pixel 100 is hit from 98
    // to 102 and missed at 103. Along its length the line counts as far as the chart rectangle
    // goes, edges included.
    const int p = axis->CalcPosValue(CalcValue());
    const TRect& r = chart->ChartRect;
    if (axis->Horizontal()) return std::abs(X - p) < 3 && Y >= r.Top && Y <= r.Bottom;
    return std::abs(Y - p) < 3 && X >= r.Left && X <= r.Right;
}

// Draws one half of the line with the pen already set on the canvas; InternalDrawLine and
// DrawInverted choose it first. The back half is the edge along the depth at the bottom or left
// and the line on the rear plane, the front half the edge at the top or right and the line at
// depth 0. Together they run once around the chart's box.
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
    // In a flat chart both halves fall on the same pixels, and an inverted line drawn twice takes
    // itself away. So the front half gives way while the line is being dragged by inversion, and
    // the back half alone shows it.
    if (!chart->View3D() && FDragging && !FDragRepaint) return;
    if (axis->Horizontal()) {
        if (FDraw3D) canvas->ZLine3D(p, r.Top, 0, d);
        if (!FDrawBehind) canvas->VertLine3D(p, r.Top, r.Bottom, 0);
    } else {
        if (FDraw3D) canvas->ZLine3D(r.Right, p, 0, d);
        if (!FDrawBehind) canvas->HorizLine3D(r.Left, r.Right, p, 0);
    }
}

// Also called by the colour band for its two edge lines, which get no chart events of their own.
// It sets the pen and a transparent background before handing over to DrawColorLine, so callers
// need not prepare the canvas.
void TColorLineTool::InternalDrawLine(bool Back) {
    TCustomAxisPanel* chart = Chart();
    if (!chart || !chart->Canvas3D()) return;
    if (InvertedDrag()) {
        // Left out of the picture until it is complete, then drawn inverted.
        if (!Back) DrawInverted(chart->Canvas3D());
        return;
    }
    chart->Canvas3D()->AssignVisiblePen(Pen());
    chart->Canvas3D()->SetBackMode(cbmTransparent);
    DrawColorLine(Back);
}

// Drawing the same line a second time restores the pixels beneath it, which is how the mouse
// handler erases. That holds as long as value, style and pen are unchanged between the two calls.
// The copy mode is put back at the end, or whatever the canvas draws next would be inverted as
// well.
void TColorLineTool::DrawInverted(TCanvas3D* Canvas) {
    Canvas->AssignVisiblePenColor(Pen(), TToolFeedback::InvertingColor(Chart(), Pen()->Color()));
    Canvas->SetBackMode(cbmTransparent);
    Canvas->Pen()->SetMode(pmNotXor);
    DrawColorLine(true);
    DrawColorLine(false);
    Canvas->Pen()->SetMode(pmCopy);
}

void TColorLineTool::DoEndDragLine() {
    // The internal handler goes first, so an owner such as the colour band can take over the value
    // before the user's handler looks at it.
    if (InternalOnEndDragLine) InternalOnEndDragLine(this);
    if (OnEndDragLine) OnEndDragLine(this);
}

void TColorLineTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolAxis::ChartEvent(Event);
    if (!Axis()) return;
    // The back half is drawn before the series and the front half once the chart is finished, so
    // the series lie between them.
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
        // A press that misses the line clears the flag, so a drag cannot be left over from an
        // earlier press. CancelMouse tells the chart that the press is taken and must not start a
        // zoom or a scroll.
        FDragging = Clicked(X, Y);
        chart->CancelMouse = FDragging;
        // The picture is drawn again with the line inverted, for the moves to erase.
        if (InvertedDrag()) chart->Invalidate();
        if (FDragging && OnBeginDragLine) OnBeginDragLine(this);
        return;
    case cmeMove:
        if (FDragging) {
            double v = axis->CalcPosPoint(axis->Horizontal() ? X : Y);
            if (!FNoLimitDrag) v = LimitValue(v);
            // Without repaint the line moves by inversion in the chart's back
            // buffer: the old line drawn again (which erases it), then the
            // new one. While a repaint is pending, that repaint shows the
            // line at its new place.
            const bool invert = !FDragRepaint && v != CalcValue();
            // For as long as this object lives the chart's canvas draws into the back buffer; when
            // it goes out of scope it puts the canvas back and invalidates the area collected by
            // Include. With a null chart it does nothing, which is the case when the line is
            // repainted normally or has not moved.
            TToolFeedback feedback(invert ? chart : nullptr);
            TCanvas3D* canvas = feedback.PictureValid() ? feedback.Canvas() : nullptr;
            // Called once before the value changes and once after it. Both calls add their area,
            // so the window is refreshed at the old place of the line as well as at the new one.
            const auto drawInverted = [&] {
                DrawInverted(canvas);
                const int p = axis->CalcPosValue(CalcValue());
                const TRect r = chart->ChartRect;
                // In 3D the line also runs along the depth.
                const TRect area = chart->View3D()        ? chart->ChartBounds
                                   : axis->Horizontal() ? TRect(p, r.Top, p, r.Bottom)
                                                        : TRect(r.Left, p, r.Right, p);
                feedback.Include(area, Pen()->Width() + 2);
            };
            if (FDragRepaint) {
                SetValue(v);
            } else if (invert) {
                // The fields still hold the old place here, so this drawing is the one that
                // erases. Moving it below the assignments would leave the old line in the picture.
                if (canvas) drawInverted();
                // A line that stood at the axis's maximum, centre or minimum becomes a custom one
                // with its first step, since CalcValue would ignore FValue under the other styles.
                FStyle = clCustom;
                FValue = v;
            }
            chart->CancelMouse = true;
            // The handler runs between erasing and drawing again. If it changes the value, the
            // second drawing uses the changed one, and the erased line is not affected.
            if (OnDragLine) OnDragLine(this);
            if (invert) {
                // Without a valid picture in the buffer there was nothing to invert, so the whole
                // chart is painted again and shows the line at its new place.
                if (canvas) drawInverted();
                else chart->Invalidate();
            }
        } else if (Clicked(X, Y)) {
            chart->SetCursor(axis->Horizontal() ? crHSplit : crVSplit);
            chart->CancelMouse = true;
        }
        return;
    case cmeUp:
        if (!FDragging) return;
        // Brings back the line in its normal pen after a drag by inversion. With DragRepaint the
        // last step has already asked for a repaint.
        if (!FDragRepaint) chart->Invalidate();
        DoEndDragLine();
        // Cleared after the handlers, which therefore still see the drag as running; a value they
        // set without DragRepaint is stored silently and shown by the repaint asked for above.
        FDragging = false;
        return;
    }
}

// Copies the fields directly, which avoids a repaint for each setter and keeps the style from
// being turned to custom by the value. A source of another class gives just what the base class
// can take; the drag events are not copied here.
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
    // A clear brush leaves the point visible inside the circle, rectangle or diamond drawn around
    // it.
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

// Finds the drawn point closest to a pixel by measuring each in turn, and returns -1 for no
// series, no points or no point inside the chart rectangle. Points at a distance of 10000 pixels
// or more are not found either, as that is where the search starts.
int TNearestTool::GetNearestPoint(TChartSeries* Series, int X, int Y, bool IncludeNulls) {
    if (!Series) return -1;
    TCustomAxisPanel* chart = Series->ParentChart();
    const int count = Series->Count();
    int first = Series->FirstDrawnIndex, last = Series->LastDrawnIndex;
    // The range last drawn is used, with -1 standing for not known. Five points and -1 for both
    // ends give 0 to 4; an empty series gives a last index of -1 and is refused on the next test.
    if (first < 0) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    if (count <= 0 || first > count || last > count || last < first) return -1;
    // A series with Z values has its points at different depths. Their pixels are then projected
    // to the screen before they are compared with the mouse; without that the nearest point of a
    // turned chart would be looked for where it is not drawn.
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
            // The edges are inside: points at the axes' ends are drawn on them.
            if (px < r.Left || px > r.Right || py < r.Top || py > r.Bottom) continue;
        }
        // Distances compare as whole pixels, halves rounded to even.
        const double d = std::nearbyint(std::hypot(double(X - px), double(Y - py)));
        // The strict comparison keeps the earlier point on a tie. As distances are rounded first,
        // a point 4.2 pixels away and a later one at 3.9 both count as 4, and the first of them
        // stays.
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

// Draws the shape around the point and the line from the mouse to it. Without FullRepaint the pen
// inverts, so a second call with the same Point, MouseX and MouseY takes the hint away again; the
// event handlers below are built on that and must call it before they change those fields.
void TNearestTool::PaintHint() {
    TChartSeries* series = Series();
    TCustomAxisPanel* chart = FParentChart;
    // Point may be older than the series' data: when points have been deleted since the last mouse
    // move its index can lie past the end, and nothing is drawn.
    if (!series || !chart || !chart->Canvas3D() || Point == -1 || Point >= series->Count()) return;
    TCanvas3D* canvas = chart->Canvas3D();
    canvas->AssignVisiblePen(Pen());
    if (!FullRepaint) canvas->Pen()->SetMode(pmNotXor);
    const int px = series->CalcXPos(Point), py = series->CalcYPos(Point);
    // The depth at which the series starts, unless the series has a list named Z: then the point's
    // own value, taken through the depth axis, says where the shape belongs.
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
            // FSize is the distance from the centre to each corner, so a size of 20 gives a
            // diamond 40 pixels wide, as it does for the circle and the rectangle.
            canvas->PolygonWithZ({TPoint(px, py - s), TPoint(px + s, py), TPoint(px, py + s), TPoint(px - s, py)}, pz);
            break;
        default: break;
        }
    }
    if (DrawLine()) {
        canvas->AssignVisiblePen(FLinePen);
        // Assigning the line's pen is followed by setting the mode again, so that the line inverts
        // like the shape does.
        if (!FullRepaint) canvas->Pen()->SetMode(pmNotXor);
        canvas->MoveTo(MouseX, MouseY);
        if (is3D)
            canvas->LineTo3D(px, py, pz);
        else
            canvas->LineTo(px, py);
    }
    // The canvas is shared with the chart, so it must not be left in the inverting mode.
    if (!FullRepaint) canvas->Pen()->SetMode(pmCopy);
}

void TNearestTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event == cteAfterDraw) {
        PaintHint();
    } else if (Event == cteMouseLeave) {
        // The order differs between the two ways of drawing. An inverted hint has to be drawn once
        // more while Point still names it; with FullRepaint the point is forgotten first and the
        // new picture is painted without a hint.
        if (!FullRepaint) PaintHint();
        Point = -1;
        if (FullRepaint) Repaint();
    }
}

void TNearestTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    if (Event != cmeMove || !Series()) return;
    // Erase, move, draw: the first call still sees the old point and mouse position and removes
    // the old hint, the second one shows the new. OnChange runs after Point is up to date. The
    // event is not taken from the chart, so a zoom or a scroll can go on over the tool.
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
    c.Property("Cursor", &TColorBandTool::Cursor).Idents(&CursorIdents()).Default(crDefault);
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
    // The two edge lines belong to the band, which deletes them in its destructor. They have no
    // owner component and serve for dragging and drawing the edges.
    FStartLine = NewColorLine();
    FEndLine = NewColorLine();
}

TColorBandTool::~TColorBandTool() {
    delete FStartLine;
    delete FEndLine;
    delete FGradient;
}

// Makes an edge line, inactive until ResizeStart or ResizeEnd turns it on. With DragRepaint set,
// each step of a drag comes back through DragLine; EndDragLine is the way for a line whose
// DragRepaint has been turned off. A change of its pen is reported to the band, which is the one
// that repaints.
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

// Stores the value and hands it on to the edge lines, so that a later press is tested against the
// edge as it stands now.
void TColorBandTool::SetStartValue(double Value) {
    SetDoubleProperty(FStartValue, Value);
    SetLines();
}

void TColorBandTool::SetEndValue(double Value) {
    SetDoubleProperty(FEndValue, Value);
    SetLines();
}

// Copies both values into the edge lines. During a drag this is reached from the line's own
// SetValue by way of DragLine and SetStartValue or SetEndValue; the line then already holds the
// value and its setter returns at once, which ends the circle.
void TColorBandTool::SetLines() {
    FEndLine->SetValue(FEndValue);
    FStartLine->SetValue(FStartValue);
}

void TColorBandTool::SetResizeStart(bool Value) {
    // The property has no field of its own here: an edge can be resized exactly when its line is
    // active, and an active line is also drawn.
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
        // Set after the axis, so whatever chart the line may have been given along with its axis
        // is dropped again.
        line->SetParentChart(nullptr);
    }
}

void TColorBandTool::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomToolAxis::SetParentChart(Value);
    // The edge lines are in no tool list, so this is how they learn which chart to draw on and to
    // test the mouse against.
    FStartLine->OwnerChart = FParentChart;
    FEndLine->OwnerChart = FParentChart;
}

void TColorBandTool::Loaded() {
    TPlotCustomToolAxis::Loaded();
    SetLines();
}

// The band lies on the rear plane when it is drawn behind the series, otherwise on the front one.
// Painting and hit testing both use this, so they agree on the plane in 3D.
int TColorBandTool::ZPosition() const {
    return FDrawBehind && FParentChart ? FParentChart->Width3D : 0;
}

// The band in pixels, before any projection, cut off at the ends of the axis. It is empty without
// axis or chart and when the band lies wholly outside the visible range; callers test the width
// and height for that.
TRect TColorBandTool::BoundsRect() const {
    TChartAxis* axis = Axis();
    if (!axis || !FParentChart) return TRect(0, 0, 0, 0);
    TRect r = FParentChart->ChartRect;
    double a = FStartValue, b = FEndValue;
    // Orders the values so that a belongs to the start of a horizontal axis and b to its end,
    // whichever of StartValue and EndValue is larger. With 0 to 100 on pixels 50 to 250, a band
    // from 80 to 120 gives a left side of 210 and a right side cut at 250, or 251 with a visible
    // pen.
    if (axis->Inverted() ? a < b : a > b) std::swap(a, b);
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo <= axis->Maximum() && hi >= axis->Minimum())) return TRect(0, 0, 0, 0);
    if (axis->Horizontal()) {
        r.Left = std::max(axis->StartPos(), axis->CalcPosValue(a));
        r.Right = std::min(axis->EndPos(), axis->CalcPosValue(b));
        if (Pen()->Visible()) ++r.Right;
    } else {
        // On a vertical axis the higher value is nearer the top, so b gives the top side and a the
        // bottom one.
        r.Top = std::max(axis->StartPos(), axis->CalcPosValue(b));
        r.Bottom = std::min(axis->EndPos(), axis->CalcPosValue(a));
        ++r.Left;
        ++r.Bottom;
        // Without a frame a rectangle is filled one pixel short at the right and bottom, so both
        // sides move out by a pixel to fill the same area.
        if (!Pen()->Visible()) {
            ++r.Bottom;
            ++r.Right;
        }
    }
    return r;
}

// Paints the band in the order fill, frame, edge lines. The gradient comes first and is used in an
// orthogonal view, where the projected band is still an upright rectangle.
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
        // With the gradient in place the rectangle drawn next must not fill over it, so the brush
        // is cleared and the rectangle adds just its frame.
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
        // The area to be mixed is named before the drawing and has to cover it; in 3D that is the
        // rectangle around the projected band. EndBlending then mixes what was drawn with what was
        // there before.
        TPlotBlend* blend = canvas->BeginBlending(is3D ? canvas->RectFromRectZ(r, z) : r, FTransparency);
        draw();
        canvas->EndBlending(blend);
    }
    // The end line is drawn first, so the start line lies on top where the two meet. That matches
    // the mouse, which is offered to the start line first.
    for (auto [line, value] : {std::pair{FEndLine, FEndValue}, std::pair{FStartLine, FStartValue}}) {
        if (!line->Active()) continue;
        // Painting a line that can be dragged limits its own value to the visible range. The
        // band's value is therefore put back before each drawing; otherwise an edge that was once
        // out of view would stay at the old limit after the axis had moved.
        line->SetValue(value);
        line->InternalDrawLine(FDrawBehind);
    }
}

bool TColorBandTool::Clicked(int X, int Y) const {
    if (!FParentChart || !FParentChart->Canvas3D()) return false;
    TRect r = BoundsRect();
    if (r.Width() <= 0 || r.Height() <= 0) return false;
    // A flat rectangle without a frame is filled one pixel short of its right
    // and bottom edges; the band is hit where it is drawn.
    if (!Pen()->Visible() && !FParentChart->View3D()) {
        --r.Right;
        --r.Bottom;
    }
    // The corners are projected at the band's depth and the mouse is tested against the resulting
    // four-sided shape, so a turned chart is hit where the band appears.
    const TFourPoints p = FParentChart->Canvas3D()->FourPointsFromRect(r, ZPosition());
    return PointInPolygon(TPoint(X, Y), p.data(), 4);
}

// One of the three moments applies for a given setting. DrawBehindAxes goes before DrawBehind: a
// band behind the axes is painted before them whatever the other flag says, and DrawBehind then
// just decides its depth.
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
    // The end line is asked when nothing has taken the mouse yet. Where the two edges lie on each
    // other, a drag therefore moves the start edge and not both.
    if (FEndLine->Active() && FParentChart && !FParentChart->CancelMouse)
        FEndLine->ChartMouseEvent(Event, Button, Shift, X, Y);
    if (Event == cmeDown) {
        if (OnClick && Clicked(X, Y)) OnClick(this, Button, Shift, X, Y);
    } else if (Event == cmeMove && FParentChart) {
        // The cursor number 0 is the default cursor and means that the band leaves the pointer
        // alone.
        if (Cursor != 0 && !FParentChart->CancelMouse && Clicked(X, Y)) {
            FParentChart->SetCursor(Cursor);
            // A zoom rectangle or a scroll by mouse goes on across the band.
            const bool dragging = FParentChart->Zoom()->Active || FParentChart->Panning()->Active;
            if (!dragging) FParentChart->CancelMouse = true;
        }
    }
}

// Takes over the value of an edge at each step of a drag. It and EndDragLine share the work by the
// line's DragRepaint flag: with repaint the band follows the mouse here, without it the band takes
// the value once at the end, so exactly one of them acts.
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
    // The gradient reports to the same handler as the brush, so the owner hears of a change in
    // either through one callback.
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

// The extra settings are copied when the source is a band brush as well; any other brush gives
// just its inherited part, and back colour, gradient and transparency stay as they were.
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
    // Its bands are its brushes; it draws no pen of its own.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("Band1", &TGridBandTool::Band1, &TGridBandTool::SetBand1);
    c.Property("Band2", &TGridBandTool::Band2, &TGridBandTool::SetBand2);
}

TGridBandTool::TGridBandTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {
    FBand1 = new TGridBandBrush(TNotifyEvent(this, &TGridBandTool::CanvasChanged));
    FBand2 = new TGridBandBrush(TNotifyEvent(this, &TGridBandTool::CanvasChanged));
}

TGridBandTool::~TGridBandTool() {
    // The hook holds a pointer to this tool, so it has to be gone before the tool is: the axis
    // would otherwise call DrawGrids on freed memory with its next drawing.
    if (Axis()) Axis()->GridsHook.Remove(this);
    delete FBand1;
    delete FBand2;
}

AnsiString TGridBandTool::Description() const {
    return PlotExtended::PlotMsg_GridBandTool;
}

void TGridBandTool::SetAxis(TChartAxis* Value) {
    // The hook moves with the axis. It is removed before the base call, since afterwards Axis()
    // already names the new one and the old axis would keep calling this tool.
    if (Axis()) Axis()->GridsHook.Remove(this);
    TPlotCustomToolAxis::SetAxis(Value);
    if (Axis()) Axis()->GridsHook.Add(this, [this](TChartAxis* Sender) { DrawGrids(Sender); });
}

// The colour that shows between the lines of a hatched band. The band's own back colour goes
// first, then that of the chart's back wall, then the panel's, and clNone when there is no chart.
TColor TGridBandTool::BandBackColor(TGridBandBrush* Band) const {
    if (Band->BackColor() != clNone) return Band->BackColor();
    // The wall's brush colour, whether the wall is filled or transparent; an
    // axis panel without walls has only its own colour to offer.
    if (auto* chart = dynamic_cast<TCustomChart*>(FParentChart)) return chart->BackWall()->Brush()->Color();
    return FParentChart ? FParentChart->Color() : clNone;
}

// Called by the axis through its hook while the grid is being drawn, so TickPixels holds the ticks
// of the current drawing. The space between neighbouring ticks is filled with the two bands in
// turn. Fewer than two ticks, or two clear brushes, leave nothing to do.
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
    // One blending, started with an empty rectangle, serves all the stripes: each stripe that is
    // transparent sets its own area and mixes it. The deleter ends the blending however the
    // function is left, an exception included.
    std::unique_ptr<TPlotBlend, std::function<void(TPlotBlend*)>> blend(
        canvas->BeginBlending(TRect(0, 0, 0, 0), 0), [canvas](TPlotBlend* b) { canvas->EndBlending(b); });
    canvas->Pen()->SetStyle(psClear);
    TGridBandBrush* band = FBand1;
    // Changes to the other band. It is called after each stripe, also after one whose brush is
    // clear, so that leaving one band out does not make the other fill its place.
    auto next = [&] { band = band == FBand1 ? FBand2 : FBand1; };
    auto stripe = [&](int p1, int p2) {
        if (p1 > p2) std::swap(p1, p2);
        if (band->Style() != bsClear) {
            const TRect s = axis->Horizontal() ? TRect(p1, R.Top + 1, p2, R.Bottom) : TRect(R.Left + 1, p1, R.Right, p2 + 1);
            // The area has to be set before the stripe is drawn and mixed right after it; the next
            // stripe reuses the same blending for another place.
            if (band->Transparency() && blend) blend->SetRectangle(is3D ? canvas->CalcRect3D(s, depth) : s);
            if (band->Gradient()->Visible()) {
                band->Gradient()->Draw(canvas, is3D ? canvas->CalcRect3D(s, depth) : TRect(s.Left, s.Top, s.Right, s.Bottom - 1));
            } else {
                // The pen is cleared again after the brush is assigned, so the stripes get no
                // outline on the grid lines.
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
    // The ticks come with the rightmost first on a horizontal axis and the topmost first on a
    // vertical one. Ticks 230, 170 and 110 on an axis from 50 to 250 give Band1 from 230 to 249,
    // Band2 to 170, Band1 to 110 and Band2 down to 50.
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

// --- live feedback -----------------------------------------------------------------------

TToolFeedback::TToolFeedback(TCustomAxisPanel* Chart) : FChart(Chart) {
    // Needs a canvas that keeps its picture in a bitmap. Without one FCanvas stays unset, users
    // find no canvas to draw on, and the destructor has nothing to undo.
    auto* canvas = Chart ? dynamic_cast<TPlotCanvas3D*>(Chart->Canvas3D()) : nullptr;
    if (!canvas || !canvas->Bitmap()) return;
    FCanvas = canvas;
    // The current target is remembered because the whole chart shares this canvas. While the
    // object lives, drawing by others on the same canvas also ends up in the bitmap, so it should
    // be kept to a short scope.
    FOldTarget = canvas->ReferenceCanvas();
    canvas->SetCanvas(canvas->Bitmap()->Canvas());
}

// False when the buffer holds no current picture. Inverting lines there would leave marks that the
// coming repaint knows nothing of, so callers ask for a repaint instead.
bool TToolFeedback::PictureValid() const {
    auto* canvas = dynamic_cast<TPlotCanvas3D*>(FCanvas);
    return canvas && canvas->PictureValid();
}

// Picks the pen colour that, drawn with pmNotXor over the chart's back colour, comes out as the
// wanted one. For a single channel with back F0 and colour 20: FF less F0 is 0F, 20 xor 0F is 2F;
// the drawing then gives not (2F xor F0), which is 20 again. Over other colours the result differs
// but can still be undone.
TColor TToolFeedback::InvertingColor(TCustomAxisPanel* Chart, TColor Colour) {
    const TColor back = static_cast<TColor>(ColorToRGB(Chart->GetBackColor()) & 0xFFFFFF);
    return static_cast<TColor>((ColorToRGB(Colour) ^ (0xFFFFFF - back)) & 0xFFFFFF);
}

TToolFeedback::~TToolFeedback() {
    if (!FCanvas) return;
    // Copy mode and the old target are put back first, so the painting that follows from the
    // invalidation finds the canvas as it was.
    FCanvas->Pen()->SetMode(pmCopy);
    if (FOldTarget) FCanvas->SetCanvas(FOldTarget);
    // Asks the window to refresh just the touched area, and without erasing it, which avoids
    // flicker. A control that has no window yet is not made to create one for this.
    if (FDirty.Left < FDirty.Right && FDirty.Top < FDirty.Bottom && FChart->HandleAllocated()) {
        const RECT r{FDirty.Left, FDirty.Top, FDirty.Right, FDirty.Bottom};
        InvalidateRect(FChart->Handle(), &r, FALSE);
    }
}

void TToolFeedback::Include(const TRect& R, int Margin) {
    // Puts the corners in order, as a line may run in either direction, and adds one at the right
    // and bottom because those sides are not part of a rectangle. A line from (100, 10) to (100,
    // 210) with margin 3 becomes 97, 7, 104, 214.
    TRect r(std::min(R.Left, R.Right) - Margin, std::min(R.Top, R.Bottom) - Margin, std::max(R.Left, R.Right) + Margin + 1,
            std::max(R.Top, R.Bottom) + Margin + 1);
    // An empty area is replaced, not joined: joining would pull its own corner in and refresh far
    // more than was drawn.
    if (FDirty.Left >= FDirty.Right || FDirty.Top >= FDirty.Bottom) {
        FDirty = r;
        return;
    }
    FDirty = TRect(std::min(FDirty.Left, r.Left), std::min(FDirty.Top, r.Top), std::max(FDirty.Right, r.Right),
                   std::max(FDirty.Bottom, r.Bottom));
}

// --- drag marks ---------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TDragMarksTool)
void TDragMarksTool::DescribeClass(TClassBuilder<TDragMarksTool>& c) {
    c.Property("Series", &TDragMarksTool::Series, &TDragMarksTool::SetSeries);
}

AnsiString TDragMarksTool::Description() const { return PlotExtended::PlotMsg_DragMarksTool; }

void TDragMarksTool::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotCustomToolSeries::Notification(AComponent, Operation);
    // The dragged series may be another one than the tool's own, so it is watched separately. When
    // it goes, the drag ends and no pointer to it remains.
    if (Operation == opRemove && AComponent == FDragSeries) {
        FDragSeries = nullptr;
        FDragIndex = -1;
    }
}

// Looks for a mark under the mouse, in the tool's series when it has one, else through the chart's
// series from last to first, so the one drawn on top wins. Hit and Index are written on success
// alone. VisibleOnly also leaves out series whose marks are hidden.
bool TDragMarksTool::MarkAt(int X, int Y, bool VisibleOnly, TChartSeries*& Hit, int& Index) const {
    auto test = [&](TChartSeries* s) {
        if (!s || !s->Active() || (VisibleOnly && !s->Marks()->Visible())) return false;
        const int i = s->Marks()->Clicked(X, Y);
        if (i == -1) return false;
        Hit = s;
        Index = i;
        return true;
    };
    if (Series()) return test(Series());
    if (!FParentChart) return false;
    for (int t = FParentChart->SeriesCount() - 1; t >= 0; --t)
        if (test(FParentChart->GetSeries(t))) return true;
    return false;
}

void TDragMarksTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    if (!FParentChart) return;
    TChartSeries* hit = nullptr;
    int index = -1;
    switch (Event) {
    case cmeDown:
        // A mark can be dragged when the series keeps a position for it, as that entry is what the
        // drag changes.
        if (MarkAt(X, Y, false, hit, index) && hit->Marks()->Positions().Get(index)) {
            // The tool's own series is already watched by the base class. A foreign one needs a
            // notification of its own while it is dragged, and the request to the one before is
            // withdrawn, but not if that is the tool's series, whose notification must stay.
            if (FDragSeries && FDragSeries != Series()) FDragSeries->RemoveFreeNotification(this);
            FDragSeries = hit;
            FDragIndex = index;
            if (hit != Series()) hit->FreeNotification(this);
            FOldX = X;
            FOldY = Y;
            FParentChart->CancelMouse = true;
        }
        return;
    case cmeMove:
        if (FDragSeries) {
            // The series may have dropped its positions since the press.
            TSeriesMarkPosition* p = FDragSeries->Marks()->Positions().Get(FDragIndex);
            if (!p) return;
            // Marks the position as one set by hand. The text box and the end of its arrow are
            // then shifted by the same distance, so the mark keeps its shape while it moves.
            p->Custom() = true;
            const int dx = X - FOldX, dy = Y - FOldY;
            p->LeftTop().x += dx;
            p->LeftTop().y += dy;
            p->ArrowTo().x += dx;
            p->ArrowTo().y += dy;
            // Each step adds the distance since the last one, so the old mouse position has to
            // follow; otherwise the mark would run ahead of the mouse.
            FOldX = X;
            FOldY = Y;
            FParentChart->CancelMouse = true;
            Repaint();
        } else if (MarkAt(X, Y, true, hit, index)) {
            FParentChart->SetCursor(crHandPoint);
            FParentChart->CancelMouse = true;
        }
        return;
    case cmeUp:
        FDragSeries = nullptr;
        FDragIndex = -1;
        return;
    }
}

// --- draw line ----------------------------------------------------------------------------

TClass PlotDrawLineClass = nullptr;

KW_IMPLEMENT_CLASS(TDrawLine)
void TDrawLine::DescribeClass(TClassBuilder<TDrawLine>& c) {
    c.Property("Pen", &TDrawLine::Pen, &TDrawLine::SetPen).Stored(&TDrawLine::IsPenStored);
    c.Property("Style", &TDrawLine::Style, &TDrawLine::SetStyle).Default(dlLine);
    c.Property("X0", &TDrawLine::X0, &TDrawLine::SetX0);
    c.Property("Y0", &TDrawLine::Y0, &TDrawLine::SetY0);
    c.Property("X1", &TDrawLine::X1, &TDrawLine::SetX1);
    c.Property("Y1", &TDrawLine::Y1, &TDrawLine::SetY1);
}

TDrawLine::TDrawLine(TCollection* Collection) : TCollectionItem(Collection) {}

TDrawLine::TDrawLine(TCollection* Collection, double X0, double Y0, double X1, double Y1)
    : TCollectionItem(Collection) {
    StartPos = {X0, Y0};
    EndPos = {X1, Y1};
    // The base constructor has already put the line into the collection, but at this point it gets
    // its coordinates, so the repaint is asked for here.
    if (TDrawLineTool* tool = GetParent()) tool->Repaint();
}

TDrawLine::~TDrawLine() {
    // Tells the tool before the line goes, so that a selected line does not stay behind as a
    // dangling pointer. A line outside a tool's collection has nobody to tell.
    if (TDrawLineTool* tool = GetParent()) tool->LineFreed(this);
    delete FPen;
}

// The tool is found through the owner of the collection. The result is null for a line in no
// collection or in one that belongs to something else, and callers have to test for it.
TDrawLineTool* TDrawLine::GetParent() const {
    return Collection() ? dynamic_cast<TDrawLineTool*>(Collection()->GetOwner()) : nullptr;
}

void TDrawLine::SetCoord(double& Variable, double Value) {
    if (Variable == Value) return;
    Variable = Value;
    if (TDrawLineTool* tool = GetParent()) tool->Repaint();
}

void TDrawLine::SetStyle(TDrawLineStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    if (TDrawLineTool* tool = GetParent()) tool->Repaint();
}

// Makes a pen for this line at the first request, as a copy of the tool's. From then on the line
// no longer follows changes of the tool's pen, so merely reading through this method has an
// effect; drawing goes through DrawPen, which creates nothing.
TChartPen* TDrawLine::Pen() {
    if (!FPen) {
        TDrawLineTool* tool = GetParent();
        FPen = tool ? new TChartPen(TNotifyEvent(tool, &TDrawLineTool::CanvasChanged)) : new TChartPen();
        if (tool) FPen->Assign(tool->Pen());
    }
    return FPen;
}

void TDrawLine::SetPen(TChartPen* Value) {
    // Null gives up the line's own pen, and the line follows the tool's pen again.
    if (!Value) {
        delete FPen;
        FPen = nullptr;
        if (TDrawLineTool* tool = GetParent()) tool->Repaint();
        return;
    }
    Pen()->Assign(Value);
}

TChartPen* TDrawLine::DrawPen() const {
    if (FPen) return FPen;
    TDrawLineTool* tool = GetParent();
    return tool ? tool->Pen() : nullptr;
}

void TDrawLine::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TDrawLine*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    StartPos = s->StartPos;
    EndPos = s->EndPos;
    FStyle = s->FStyle;
    // Passes the source's field and not its Pen(), so a source without a pen of its own gets none
    // made, and this line then gives up its own as well.
    SetPen(s->FPen);
}

// A square of three pixels to either side of the end point. InBounds counts the edges in, so the
// mouse hits seven pixels across.
static TRect HandleAround(const TPoint& P) { return TRect(P.x - 3, P.y - 3, P.x + 3, P.y + 3); }

TRect TDrawLine::StartHandle() const {
    TDrawLineTool* tool = GetParent();
    return tool ? HandleAround(tool->AxisPoint(StartPos)) : TRect(0, 0, 0, 0);
}

TRect TDrawLine::EndHandle() const {
    TDrawLineTool* tool = GetParent();
    return tool ? HandleAround(tool->AxisPoint(EndPos)) : TRect(0, 0, 0, 0);
}

void TDrawLine::DrawHandles() {
    TDrawLineTool* tool = GetParent();
    if (!tool || !tool->ParentChart() || !tool->ParentChart()->Canvas3D()) return;
    TCanvas3D* canvas = tool->ParentChart()->Canvas3D();
    canvas->Brush()->SetStyle(bsSolid);
    // Black handles would vanish on a black chart, so they are silver there.
    canvas->Brush()->SetColor(tool->ParentChart()->Color() == clBlack ? clSilver : clBlack);
    canvas->Pen()->SetStyle(psClear);
    canvas->RectangleWithZ(StartHandle(), 0);
    canvas->RectangleWithZ(EndHandle(), 0);
}

static bool InBounds(const TRect& R, const TPoint& P) {
    return P.x >= R.Left && P.x <= R.Right && P.y >= R.Top && P.y <= R.Bottom;
}

// Tests one part of the line. For the start and the end it is the handle's square, and Tolerance
// plays no part; any other value tests the line itself, in the shape its style draws.
bool TDrawLine::Clicked(int X, int Y, TDrawLineHandle AHandle, int Tolerance) const {
    TDrawLineTool* tool = GetParent();
    if (!tool) return false;
    const TPoint P{X, Y};
    if (AHandle == chStart) return InBounds(StartHandle(), P);
    if (AHandle == chEnd) return InBounds(EndHandle(), P);
    const TPoint S = tool->AxisPoint(StartPos), E = tool->AxisPoint(EndPos);
    switch (FStyle) {
    case dlHorizParallel:
        // The two styles with parallels draw a pair of lines between the corners. From (10, 20) to
        // (110, 60) the horizontal pair runs from 10 to 110 at heights 20 and 60, and a point on
        // the diagonal between them is no hit.
        return PointInLine(P, S.x, S.y, E.x, S.y, Tolerance) || PointInLine(P, S.x, E.y, E.x, E.y, Tolerance);
    case dlVertParallel:
        return PointInLine(P, S.x, S.y, S.x, E.y, Tolerance) || PointInLine(P, E.x, S.y, E.x, E.y, Tolerance);
    default:
        return PointInLine(P, S.x, S.y, E.x, E.y, Tolerance);
    }
}

KW_IMPLEMENT_CLASS(TDrawLines)
void TDrawLines::DescribeClass(TClassBuilder<TDrawLines>&) {}

TDrawLines::TDrawLines(TPersistent* AOwner) : TOwnedCollection(AOwner, TDrawLine::StaticClass()) {}

KW_IMPLEMENT_CLASS(TDrawLineTool)
void TDrawLineTool::DescribeClass(TClassBuilder<TDrawLineTool>& c) {
    using T = TDrawLineTool;
    c.Property("Button", &T::Button).Default(mbLeft);
    c.Property("ClickTolerance", &T::ClickTolerance).Default(0);
    c.Property("EnableDraw", &T::EnableDraw).Default(true);
    c.Property("EnableSelect", &T::EnableSelect, &T::SetEnableSelect).Default(true);
    c.Property("Lines", &T::Lines, &T::SetLines);
    c.Property("SelectNewLines", &T::SelectNewLines).Default(true);
    c.Property("Series", &T::Series, &T::SetSeries);
    c.Property("OnDraggedLine", &T::OnDraggedLine);
    c.Property("OnDragLine", &T::OnDragLine);
    c.Property("OnNewLine", &T::OnNewLine);
    c.Property("OnSelect", &T::OnSelect);
    c.Property("OnSelecting", &T::OnSelecting);
}

TDrawLineTool::TDrawLineTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {
    FLines = new TDrawLines(this);
    FLines->SetPropName("Lines");
}

TDrawLineTool::~TDrawLineTool() {
    FSelected = nullptr;
    // The lines must not call back into a tool that is going away.
    TDrawLines* lines = FLines;
    // LineFreed returns at once when FLines is null, so the destructors of the lines, which still
    // find this tool through their collection, cannot start a repaint here.
    FLines = nullptr;
    lines->Clear();
    delete lines;
}

AnsiString TDrawLineTool::Description() const { return PlotExtended::PlotMsg_DrawLineTool; }

// Called from the destructor of a line. When it is the selected one, selection and drag end
// together: a drag going on without its line would have nothing to write its result to.
void TDrawLineTool::LineFreed(TDrawLine* Line) {
    if (!FLines || Line != FSelected) return;
    FSelected = nullptr;
    FDragging = chNone;
    Repaint();
}

void TDrawLineTool::SetEnableSelect(bool Value) {
    if (FEnableSelect == Value) return;
    FEnableSelect = Value;
    // Without selection there must be no selected line left, as its handles would still be drawn
    // and dragged.
    if (!Value) SetSelected(nullptr);
}

void TDrawLineTool::SetSelected(TDrawLine* Value) {
    FSelected = Value;
    Repaint();
}

// Takes axis values and returns pixels; ScreenPoint goes the other way. Lines are kept in axis
// values so that they follow a zoom or a scroll, while a drag works in pixels. A missing axis
// gives 0 for its coordinate.
TPoint TDrawLineTool::AxisPoint(const TFloatPoint& P) const {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    return TPoint(h ? h->CalcPosValue(P.x) : 0, v ? v->CalcPosValue(P.y) : 0);
}

TFloatPoint TDrawLineTool::ScreenPoint(const TPoint& P) const {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    return TFloatPoint{h ? h->CalcPosPoint(P.x) : 0, v ? v->CalcPosPoint(P.y) : 0};
}

TDrawLine* TDrawLineTool::InternalClicked(int X, int Y, int Tolerance, TDrawLineHandle Handle) const {
    // Takes the mouse position back to the front plane, at depth 0, where the lines are drawn; X
    // and Y are changed in place. In 3D the tests below would otherwise compare different planes.
    if (FParentChart && FParentChart->Canvas3D()) FParentChart->Canvas3D()->Calculate2DPosition(X, Y, 0);
    // The selected line is asked first, so its handles can be reached even where another line lies
    // over them. After that the collection's order decides.
    if (FSelected && FSelected->Clicked(X, Y, Handle, Tolerance)) return FSelected;
    for (int t = 0; t < FLines->Count(); ++t)
        if (FLines->Get(t)->Clicked(X, Y, Handle, Tolerance)) return FLines->Get(t);
    return nullptr;
}

TDrawLine* TDrawLineTool::Clicked(int X, int Y, int Tolerance) const {
    // Tries the bodies of the lines first and their end squares last, so a press on a handle
    // beyond the end of its line still finds the line.
    for (TDrawLineHandle h : {chNone, chStart, chEnd})
        if (TDrawLine* line = InternalClicked(X, Y, Tolerance, h)) return line;
    return nullptr;
}

// Draws the shape of a style between two pixel positions on the front plane, with the pen set by
// the caller. Both the normal painting and RedrawLine use it, so the inverted line covers the
// pixels of the painted one.
void TDrawLineTool::DrawLine(TCanvas3D* Canvas, const TPoint& P0, const TPoint& P1, TDrawLineStyle Style) {
    if (FParentChart && FParentChart->View3D()) {
        switch (Style) {
        case dlHorizParallel:
            Canvas->HorizLine3D(P0.x, P1.x, P0.y, 0);
            Canvas->HorizLine3D(P0.x, P1.x, P1.y, 0);
            break;
        case dlVertParallel:
            Canvas->VertLine3D(P0.x, P0.y, P1.y, 0);
            Canvas->VertLine3D(P1.x, P0.y, P1.y, 0);
            break;
        default:
            Canvas->MoveTo3D(P0.x, P0.y, 0);
            Canvas->LineTo3D(P1.x, P1.y, 0);
        }
        return;
    }
    switch (Style) {
    case dlHorizParallel:
        Canvas->DoHorizLine(P0.x, P1.x, P0.y);
        Canvas->DoHorizLine(P0.x, P1.x, P1.y);
        break;
    case dlVertParallel:
        Canvas->DoVertLine(P0.x, P0.y, P1.y);
        Canvas->DoVertLine(P1.x, P0.y, P1.y);
        break;
    default:
        Canvas->Line(P0.x, P0.y, P1.x, P1.y);
    }
}

// Draws the line between FromPoint and ToPoint by inversion in the back buffer, so two calls with
// the same points cancel out. A null Line stands for one that is still being drawn: it has the
// tool's pen and the plain style. HasPen is asked first because Pen() would create a pen.
void TDrawLineTool::RedrawLine(TDrawLine* Line) {
    TToolFeedback feedback(FParentChart);
    TCanvas3D* canvas = feedback.Canvas();
    if (!canvas) return;
    TChartPen* pen = Line && Line->HasPen() ? Line->Pen() : Pen();
    canvas->AssignVisiblePenColor(pen, TToolFeedback::InvertingColor(FParentChart, pen->Color()));
    canvas->Pen()->SetMode(pmNotXor);
    DrawLine(canvas, FromPoint, ToPoint, Line ? Line->Style() : dlLine);
    TPoint a = FromPoint, b = ToPoint;
    // The area to refresh is counted in screen pixels, so in 3D the ends have to be projected
    // before they are handed to Include; the margin allows for the width of the pen.
    if (FParentChart->View3D()) {
        a = canvas->Calculate3DPosition(a.x, a.y, 0);
        b = canvas->Calculate3DPosition(b.x, b.y, 0);
    }
    feedback.Include(TRect(a.x, a.y, b.x, b.y), pen->Width() + 2);
}

void TDrawLineTool::ClipDrawingRegion() {
    if (!FParentChart || !FParentChart->CanClip()) return;
    TRect R = FParentChart->ChartRect;
    if (Series()) {
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        // With a series the lines stay within the area of its own axes, which can be a part of the
        // chart rectangle when the chart has several axes.
        if (h && v) R = TRect(h->StartPos(), v->StartPos(), h->EndPos(), v->EndPos());
    }
    FParentChart->Canvas3D()->ClipCube(R, 0, FParentChart->Width3D);
}

void TDrawLineTool::DeleteSelected() {
    if (!FSelected) return;
    FDrawing = false;
    FDragging = chNone;
    TDrawLine* line = FSelected;
    // Cleared before the delete, so LineFreed finds no match and the repaint is asked for once,
    // below.
    FSelected = nullptr;
    delete line;
    Repaint();
}

void TDrawLineTool::ChartEvent(TChartToolEvent Event) {
    if (Event != cteAfterDraw || !FParentChart || !FParentChart->Canvas3D() || FLines->Count() == 0) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->SetBackMode(cbmTransparent);
    ClipDrawingRegion();
    for (int t = 0; t < FLines->Count(); ++t) {
        TDrawLine* line = FLines->Get(t);
        canvas->AssignVisiblePen(line->DrawPen());
        DrawLine(canvas, AxisPoint(line->StartPos), AxisPoint(line->EndPos), line->Style());
    }
    // Drawn after the lines, so the handles are not covered by them, and still within the clipped
    // region.
    if (FSelected) FSelected->DrawHandles();
    canvas->UnClipRectangle();
}

void TDrawLineTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton AButton, TShiftState, int X, int Y) {
    TCustomAxisPanel* chart = FParentChart;
    if (!chart) return;
    switch (Event) {
    case cmeDown: {
        if (AButton != Button) return;
        TDrawLine* line = FEnableSelect ? Clicked(X, Y) : nullptr;
        if (line) {
            // A second press on the selected line starts a drag, and the place of the press says
            // of what. The start is tested before the end, so on a line so short that the handles
            // overlap the start is moved; away from both handles the whole line is.
            if (line == FSelected) {
                FromPoint = AxisPoint(line->StartPos);
                ToPoint = AxisPoint(line->EndPos);
                FromDrag = TPoint(X, Y);
                if (InternalClicked(X, Y, ClickTolerance, chStart) == line)
                    FDragging = chStart;
                else if (InternalClicked(X, Y, ClickTolerance, chEnd) == line)
                    FDragging = chEnd;
                else
                    FDragging = chSeries;
            } else {
                bool allow = true;
                if (OnSelecting) OnSelecting(this, line, allow);
                // A refused line is neither selected nor dragged: a drag
                // would end in the line that stays selected.
                if (allow) {
                    // Handles of an earlier selection can only be removed by painting the chart
                    // again. When nothing was selected before, it is enough to add the new handles
                    // to the picture in the buffer.
                    const bool hadSelection = FSelected != nullptr;
                    FSelected = line;
                    if (hadSelection) {
                        chart->Invalidate();
                    } else {
                        TToolFeedback feedback(chart);
                        if (feedback.Canvas()) {
                            line->DrawHandles();
                            feedback.Include(line->StartHandle());
                            feedback.Include(line->EndHandle());
                        }
                    }
                    FromPoint = AxisPoint(line->StartPos);
                    ToPoint = AxisPoint(line->EndPos);
                    FromDrag = TPoint(X, Y);
                    FDragging = chSeries;
                    if (OnSelect) OnSelect(this);
                }
            }
            chart->CancelMouse = true;
            return;
        }
        // A press beside the lines gives up the selection, also when drawing is off.
        if (FSelected) SetSelected(nullptr);
        if (!EnableDraw) return;
        FDrawing = true;
        FromPoint = ToPoint = TPoint(X, Y);
        // Draws the new line at its starting point, so that the first move, which begins by
        // drawing it again, has something to erase.
        RedrawLine(nullptr);
        chart->CancelMouse = true;
        return;
    }
    case cmeMove:
        if (FDrawing || (FDragging != chNone && FSelected)) {
            TDrawLine* line = FDrawing ? nullptr : FSelected;
            // Erases the line at its old place before the points change. At the first step of
            // dragging an existing line the painted one is there, not an inverted one; this works
            // as well, since inverting pixels of the pen's colour with InvertingColor turns them
            // into the chart's back colour.
            RedrawLine(line);
            if (FDrawing) {
                ToPoint = TPoint(X, Y);
            } else if (FDragging == chStart) {
                FromPoint = TPoint(X, Y);
            } else if (FDragging == chEnd) {
                ToPoint = TPoint(X, Y);
            } else {
                // Moves both ends by the distance since the last step, so the line keeps its
                // length and direction on the screen.
                const int dx = X - FromDrag.x, dy = Y - FromDrag.y;
                FromPoint = TPoint(FromPoint.x + dx, FromPoint.y + dy);
                ToPoint = TPoint(ToPoint.x + dx, ToPoint.y + dy);
                FromDrag = TPoint(X, Y);
            }
            RedrawLine(line);
            chart->CancelMouse = true;
            FMoved = true;
            if (OnDragLine) OnDragLine(this);
        } else if (FEnableSelect) {
            bool taken = false;
            // Handles count for the selected line alone, as it is the one that shows them. They
            // are tested before the lines, so that the cross wins over the hand at the ends.
            if (FSelected && (InternalClicked(X, Y, ClickTolerance, chStart) == FSelected ||
                              InternalClicked(X, Y, ClickTolerance, chEnd) == FSelected)) {
                chart->SetCursor(crCross);
                taken = true;
            } else if (Clicked(X, Y)) {
                chart->SetCursor(crHandPoint);
                taken = true;
            }
            chart->CancelMouse = taken;
        }
        return;
    case cmeUp:
        if (AButton != Button) return;
        if (FDragging != chNone) {
            // The part is remembered and the state cleared first, so a handler or repaint that
            // follows does not find a drag still going on.
            const TDrawLineHandle part = FDragging;
            FDragging = chNone;
            if (FSelected) {
                // Converts back to axis values just what was moved. The other end keeps its exact
                // value and does not pick up the rounding to whole pixels.
                if (part == chStart || part == chSeries) FSelected->StartPos = ScreenPoint(FromPoint);
                if (part == chEnd || part == chSeries) FSelected->EndPos = ScreenPoint(ToPoint);
            }
            Repaint();
            // A press and release without a move in between is no drag, and the event is left out.
            if (FMoved) {
                FMoved = false;
                if (OnDraggedLine) OnDraggedLine(this);
            }
        } else if (FDrawing) {
            FDrawing = false;
            FMoved = false;
            // A line without length is not created; the press was a plain click.
            if (FromPoint.x != ToPoint.x || FromPoint.y != ToPoint.y) {
                // A program can have its own kind of line made here by setting PlotDrawLineClass.
                // The class has to descend from TDrawLine, as the cast below does not check it;
                // null falls back to the plain line.
                TClass cls = PlotDrawLineClass ? PlotDrawLineClass : TDrawLine::StaticClass();
                auto* line = static_cast<TDrawLine*>(cls->CreateItem(FLines));
                if (line->Collection() != FLines) line->SetCollection(FLines);
                line->StartPos = ScreenPoint(FromPoint);
                line->EndPos = ScreenPoint(ToPoint);
                if (SelectNewLines) {
                    // The points are taken again from the stored values, which may lie a pixel
                    // from where the mouse was.
                    FromPoint = AxisPoint(line->StartPos);
                    ToPoint = AxisPoint(line->EndPos);
                    FSelected = line;
                }
                Repaint();
                if (OnNewLine) OnNewLine(this);
            } else {
                // Erases the dot the press drew.
                Repaint();
            }
        }
        return;
    }
}

// --- axis arrows ----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TAxisArrowTool)
void TAxisArrowTool::DescribeClass(TClassBuilder<TAxisArrowTool>& c) {
    using T = TAxisArrowTool;
    c.Property("Brush", &T::Brush, &T::SetBrush);
    c.Property("HeadWidth", &T::HeadWidth, &T::SetHeadWidth).Default(8);
    c.Property("Length", &T::Length, &T::SetLength).Default(16);
    c.Property("Position", &T::Position, &T::SetPosition).Default(aaBoth);
    c.Property("ScrollInverted", &T::ScrollInverted).Default(false);
    c.Property("ScrollPercent", &T::ScrollPercent).Default(10);
    c.Property("SizePercent", &T::SizePercent, &T::SetSizePercent).Default(50);
    c.Property("OnClick", &T::OnClick);
}

AnsiString TAxisArrowTool::Description() const { return PlotExtended::PlotMsg_AxisArrowTool; }

void TAxisArrowTool::SetPosition(TAxisArrowToolPosition Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    Repaint();
}

// An axis on the far side of a 3D chart is drawn at the chart's depth, and its arrows go with it.
// ClickedArrow and ChartEvent both use this depth.
int TAxisArrowTool::ArrowDepth() const {
    return FParentChart && FParentChart->View3D() && Axis() && Axis()->OtherSide() ? FParentChart->Width3D : 0;
}

// Tested where the arrow is drawn: the point is taken back along the
// projected arrow, so a 3D view (an axis at the chart's depth, a turned
// chart) hits its drawing as a flat one does.
int TAxisArrowTool::ClickedArrow(int X, int Y) const {
    TChartAxis* axis = Axis();
    if (!axis) return -1;
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    const int z = ArrowDepth();
    const int a = axis->PosAxis();
    const auto onScreen = [&](int along) {
        const TPoint p = axis->Horizontal() ? TPoint(along, a) : TPoint(a, along);
        return canvas && FParentChart->View3D() ? canvas->Calculate3DPosition(p.x, p.y, z) : p;
    };
    // The arrow from its head at P, its tail at P + L: how far (X, Y) lies
    // from the head along it, and across it, in pixels of the axis.
    const auto hit = [&](int p, int l) {
        const TPoint head = onScreen(p), tail = onScreen(p + l);
        const double dx = tail.x - head.x, dy = tail.y - head.y, length = std::hypot(dx, dy);
        // Head and tail can fall on one pixel, with a length of 0 or when the axis is seen end on.
        // There is no direction then, and the divisions below must not be reached.
        if (length == 0) return false;
        const double mx = X - head.x, my = Y - head.y;
        // The projections of the mouse onto the arrow and onto its normal. With the head at (50,
        // 200), the tail at (66, 200) and the mouse at (60, 201), along is 10 and across is -1,
        // which is a hit: less than 3 beside the arrow and between its ends.
        const double along = (mx * dx + my * dy) / length, across = (mx * dy - my * dx) / length;
        return std::abs(across) < 3 && 0 < along && along < length;
    };
    // 0 stands for the arrow at the start of the axis and 1 for the one at its end. Both tests
    // have to match the conditions and lengths used for drawing in ChartEvent, or an arrow would
    // react where none is shown.
    if (FPosition != aaEnd && hit(axis->StartPos(), FLength)) return 0;
    if (FPosition != aaStart && hit(axis->EndPos(), -FLength)) return 1;
    return -1;
}

void TAxisArrowTool::ChartEvent(TChartToolEvent Event) {
    TChartAxis* axis = Axis();
    if (Event != cteAfterDraw || !axis || !FParentChart || !FParentChart->Canvas3D()) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->AssignBrush(Brush(), Brush()->Color());
    canvas->AssignVisiblePen(Pen());
    const int z = ArrowDepth();
    const int a = axis->PosAxis();
    // The head is at the end of the axis and the tail lies inside it, which is why the second
    // arrow gets a negative length: both arrows point outwards.
    auto arrow = [&](int p, int l) {
        const TPoint from = axis->Horizontal() ? TPoint(p + l, a) : TPoint(a, p + l);
        const TPoint to = axis->Horizontal() ? TPoint(p, a) : TPoint(a, p);
        canvas->Arrow(true, from, to, FHeadWidth, FHeadWidth, z, FSizePercent);
    };
    if (FPosition != aaEnd) arrow(axis->StartPos(), FLength);
    if (FPosition != aaStart) arrow(axis->EndPos(), -FLength);
}

void TAxisArrowTool::DoScroll(double Offset) {
    TChartAxis* axis = Axis();
    TCustomAxisPanel* chart = FParentChart;
    bool allow = true;
    // The handler sees the limits the axis would get and can refuse. Its answer is taken from
    // allow; the scroll itself is made with Offset.
    if (chart->OnAllowScroll) {
        double aMin = axis->Minimum() + Offset, aMax = axis->Maximum() + Offset;
        chart->OnAllowScroll(axis, aMin, aMax, allow);
    }
    if (!allow) return;
    axis->Scroll(Offset, false);
    // A series drawn on both axes of the pair moves on the opposite one too.
    TChartAxis* other = nullptr;
    if (axis == chart->BottomAxis()) other = chart->TopAxis();
    else if (axis == chart->TopAxis()) other = chart->BottomAxis();
    else if (axis == chart->LeftAxis()) other = chart->RightAxis();
    else if (axis == chart->RightAxis()) other = chart->LeftAxis();
    if (other) {
        for (int t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            const bool both = axis->Horizontal() ? s->HorizAxis() == aBothHorizAxis : s->VertAxis() == aBothVertAxis;
            if (both && s->AssociatedToAxis(axis)) {
                other->Scroll(Offset, false);
                // One series on both axes is enough: the opposite axis moves once, however many
                // such series there are.
                break;
            }
        }
    }
    chart->OnScroll(chart);
}

void TAxisArrowTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    TChartAxis* axis = Axis();
    if (!axis || !axis->Visible() || !FParentChart) return;
    if (Event == cmeMove) {
        if (ClickedArrow(X, Y) != -1) {
            FParentChart->SetCursor(crHandPoint);
            FParentChart->CancelMouse = true;
        }
        return;
    }
    // A percentage of 0 turns the clicking off altogether: no scroll, no event, and the press is
    // left to the chart.
    if (Event != cmeDown || ScrollPercent == 0) return;
    const int hit = ClickedArrow(X, Y);
    if (hit == -1) return;
    // The step is a part of the visible range. On an axis from 0 to 200 with 10 percent it is 20:
    // the arrow at the start adds 20 to both limits, the one at the end takes 20 off, and
    // ScrollInverted swaps the two.
    double delta = (axis->Maximum() - axis->Minimum()) * ScrollPercent / 100.0;
    if (ScrollInverted) delta = -delta;
    DoScroll(hit == 0 ? delta : -delta);
    FParentChart->CancelMouse = true;
    if (OnClick) OnClick(this, hit == 0);
}

// --- axis scroll ----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TAxisScrollTool)
void TAxisScrollTool::DescribeClass(TClassBuilder<TAxisScrollTool>& c) {
    // It draws nothing: no brush, no pen to edit or store.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("ScrollInverted", &TAxisScrollTool::ScrollInverted).Default(false);
}

AnsiString TAxisScrollTool::Description() const { return PlotExtended::PlotMsg_AxisScrollTool; }

// A tool with an axis of its own answers for that one; otherwise the first visible axis under the
// mouse is taken, in the order of the chart's list.
TChartAxis* TAxisScrollTool::AxisAt(int X, int Y) const {
    if (Axis()) return Axis()->Visible() && Axis()->Clicked(X, Y) ? Axis() : nullptr;
    if (!FParentChart) return nullptr;
    TChartAxes* axes = FParentChart->Axes();
    for (int t = 0; t < axes->Count(); ++t)
        if (axes->Get(t)->Visible() && axes->Get(t)->Clicked(X, Y)) return axes->Get(t);
    return nullptr;
}

void TAxisScrollTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    if (!Active() || !FParentChart) return;
    TCustomAxisPanel* chart = FParentChart;
    switch (Event) {
    case cmeDown:
        // A press beside the axes stores null, so the moves that follow just set the pointer.
        InAxis = AxisAt(X, Y);
        OldX = X;
        OldY = Y;
        // Taken on a hit: the chart would otherwise zoom on the same press.
        if (InAxis) chart->CancelMouse = true;
        return;
    case cmeMove:
        if (InAxis) {
            // The axis may have gone since the press.
            if (chart->Axes()->IndexOf(InAxis) < 0) {
                InAxis = nullptr;
                return;
            }
            const bool horiz = InAxis->Horizontal();
            // The sign makes the drawing follow the mouse. A horizontal axis moved 10 pixels to
            // the left gives 10 and scrolls to higher values; on a vertical axis pixels run
            // against the values, so the sign is turned unless ScrollInverted asks for the
            // opposite.
            int d = horiz ? OldX - X : OldY - Y;
            if (InAxis->Inverted()) d = -d;
            if ((horiz && ScrollInverted) || (!horiz && !ScrollInverted)) d = -d;
            auto scroll = [d](TChartAxis* a) {
                // Turns pixels into a part of the axis's own range: 10 pixels on an axis of 200
                // pixels showing 0 to 100 give 5. An axis without size would divide by zero and is
                // left alone.
                if (a->IAxisSize() != 0) a->Scroll((a->Maximum() - a->Minimum()) * d / a->IAxisSize(), false);
            };
            scroll(InAxis);
            TChartAxes* axes = chart->Axes();
            // Axes of the same direction that share a series with the dragged one move by the same
            // number of pixels, each in its own range, so the series keeps its place against both.
            // The inner break keeps an axis from being scrolled once for each shared series.
            for (int t = 0; t < axes->Count(); ++t) {
                TChartAxis* a = axes->Get(t);
                if (a == InAxis || a->Horizontal() != horiz) continue;
                for (int k = 0; k < chart->SeriesCount(); ++k) {
                    TChartSeries* s = chart->GetSeries(k);
                    if (s->AssociatedToAxis(InAxis) && s->AssociatedToAxis(a)) {
                        scroll(a);
                        break;
                    }
                }
            }
            OldX = X;
            OldY = Y;
            chart->CancelMouse = true;
        } else if (AxisAt(X, Y)) {
            chart->SetCursor(crHandPoint);
            chart->CancelMouse = true;
        }
        return;
    case cmeUp:
        InAxis = nullptr;
        return;
    }
}

// --- rotate ---------------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TRotateTool)
void TRotateTool::DescribeClass(TClassBuilder<TRotateTool>& c) {
    // Its outline is never filled: no brush to edit or store.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    c.Property("Button", &TRotateTool::Button).Default(mbLeft);
    c.Property("Inverted", &TRotateTool::Inverted).Default(false);
    c.Property("Style", &TRotateTool::Style).Default(rsAll);
    c.Property("OnRotate", &TRotateTool::OnRotate);
}

TRotateTool::TRotateTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {
    // No outline unless asked for; the stream stores only a shown pen.
    Pen()->SetDefaultVisible(false);
    Pen()->SetColor(clWhite);
    Pen()->SetMode(pmXor);
    // White in the xor mode is where it starts: black or the copy mode is written.
    Pen()->KeepStartingValues();
}

AnsiString TRotateTool::Description() const { return PlotExtended::PlotMsg_RotateTool; }

// Adds a change to an angle and keeps it within 0 to 360: 350 plus 20 gives 10, and 5 less 10
// gives 355. With FullRotation a turn backwards stops at 0 instead. One turn is corrected at most,
// which is enough for the steps of a drag.
int TRotateTool::RotationChange(bool FullRotation, int Rotation, int Change) {
    if (Change == 0) return Rotation;
    const int r = Rotation + Change;
    if (Change > 0) return r > 360 ? r - 360 : r;
    if (FullRotation) return std::max(0, r);
    return r < 0 ? r + 360 : r;
}

// The elevation stops at its limits and does not wrap: from 275 a change of -10 gives 270, from
// 355 a change of 10 gives 360. FullRotation lowers the bottom limit to 0.
int TRotateTool::ElevationChange(bool FullRotation, int Elevation, int Change) {
    if (Change == 0) return Elevation;
    if (Change < 0) return std::max(FullRotation ? 0 : 270, Elevation + Change);
    return std::min(360, Elevation + Change);
}

// Draws the chart's box into the back buffer in the mode of the tool's pen. With the inverting
// mode the tool starts with, a second call under the same projection erases it, so nothing may
// change the projection between drawing and erasing.
void TRotateTool::DrawOutline() {
    TToolFeedback feedback(FParentChart);
    TCanvas3D* canvas = feedback.Canvas();
    if (!canvas) return;
    canvas->Brush()->SetStyle(bsClear);
    canvas->AssignVisiblePen(Pen());
    canvas->Pen()->SetMode(Pen()->Mode());
    const TRect r = FParentChart->ChartRect;
    const int depth = FParentChart->Width3D;
    canvas->RectangleWithZ(r, 0);
    // A chart drawn flat has no depth yet: its back face would lie on the
    // front one and the inverting pen would take the box away again.
    if (depth != 0) {
        canvas->RectangleWithZ(r, depth);
        for (const TPoint& p :
             {TPoint(r.Left, r.Top), TPoint(r.Right, r.Top), TPoint(r.Left, r.Bottom), TPoint(r.Right, r.Bottom)}) {
            canvas->MoveTo3D(p.x, p.y, 0);
            canvas->LineTo3D(p.x, p.y, depth);
        }
    }
    // The projected box stays within the chart's own bounds.
    feedback.Include(FParentChart->ChartBounds, 0);
}

// Brings an angle back by one full turn, so it is right for values from -360 to 720.
static int WrapAngle(int V) { return V > 360 ? V - 360 : (V < 0 ? V + 360 : V); }

void TRotateTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton AButton, TShiftState, int X, int Y) {
    TCustomAxisPanel* chart = FParentChart;
    if (!chart) return;
    const bool outline = Pen()->Visible();
    switch (Event) {
    case cmeDown:
        if (AButton != Button) return;
        FDragging = true;
        FOldX = X;
        FOldY = Y;
        FFirstTime = true;
        chart->CancelMouse = true;
        return;
    case cmeMove: {
        // Moves count after a press on the tool's button; before that the mouse is left to the
        // chart.
        if (!FDragging) return;
        // A chart of no width or height gives no angle.
        if (chart->Width() <= 0 || chart->Height() <= 0) return;
        // A move across the whole width or height turns the chart by 90 degrees. On a chart 400
        // pixels wide, 40 pixels to the right give 9 degrees. The elevation is reckoned the other
        // way round because pixels grow downwards.
        int r = static_cast<int>(Round((X - FOldX) * 90.0 / chart->Width()));
        int e = static_cast<int>(Round((FOldY - Y) * 90.0 / chart->Height()));
        if (Inverted) {
            r = -r;
            e = -e;
        }
        if (outline) {
            if (FFirstTime) {
                // With an outline the chart must not repaint while its angles change below, so
                // AutoRepaint is switched off at the first move and the old setting kept for the
                // release. At that move there is no outline to erase yet; at the later ones the
                // old box is removed while the old angles still apply.
                FOldRepaint = chart->AutoRepaint;
                chart->AutoRepaint = false;
                FFirstTime = false;
            } else {
                DrawOutline();
            }
        }
        // Rotation shows in a 3D view that is not orthogonal, so the first move switches the chart
        // to one.
        chart->SetView3D(true);
        TView3DOptions* o = chart->View3DOptions();
        o->SetOrthogonal(false);
        // A canvas that supports full rotation lets both angles wrap around; for others rotation
        // wraps and elevation stops at its limits.
        const bool full = chart->Canvas3D() && chart->Canvas3D()->GetSupportsFullRotation();
        if (Style != rsElevation) o->SetRotation(full ? WrapAngle(o->Rotation() + r) : RotationChange(false, o->Rotation(), r));
        if (Style != rsRotation)
            o->SetElevation(full ? WrapAngle(o->Elevation() + e) : ElevationChange(false, o->Elevation(), e));
        FOldX = X;
        FOldY = Y;
        chart->CancelMouse = true;
        if (outline) {
            if (auto* c = dynamic_cast<TPlotCanvas3D*>(chart->Canvas3D())) {
                // No repaint happens during the drag, so nothing else would bring the canvas's
                // projection up to the new angles. Without these two calls the new outline would
                // be drawn in the old position.
                c->ProjectionState().InitView(o, true);
                c->Projection(chart->Width3D, chart->ChartBounds, chart->ChartRect);
            }
            DrawOutline();
        }
        if (OnRotate) OnRotate(this);
        return;
    }
    case cmeUp:
        if (!FDragging) return;
        FDragging = false;
        // The first move is what switches AutoRepaint off, so a press without a move has nothing
        // to restore, and FOldRepaint may hold a value from an earlier drag.
        if (outline && !FFirstTime) {
            chart->AutoRepaint = FOldRepaint;
            chart->Invalidate();
        }
        return;
    }
}

// --- annotation -----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TPlotShapePosition)
void TPlotShapePosition::DescribeClass(TClassBuilder<TPlotShapePosition>& c) {
    using P = TPlotShapePosition;
    c.Property("CustomPosition", &P::CustomPosition, &P::SetCustomPosition).Stored(&P::IsPositionStored);
    c.Property("Left", &P::Left, &P::SetLeft).Stored(&P::IsPositionStored);
    c.Property("Top", &P::Top, &P::SetTop).Stored(&P::IsPositionStored);
    PublishShape(c, false);
}

KW_IMPLEMENT_CLASS(TAnnotationCallout)
void TAnnotationCallout::DescribeClass(TClassBuilder<TAnnotationCallout>& c) {
    using C = TAnnotationCallout;
    c.Property("XPosition", &C::XPosition, &C::SetXPosition).Default(0);
    c.Property("YPosition", &C::YPosition, &C::SetYPosition).Default(0);
    c.Property("ZPosition", &C::ZPosition, &C::SetZPosition).Default(0);
}

TAnnotationCallout::TAnnotationCallout() : TCallout(nullptr) {
    SetVisible(false);
    // Hidden from the start: a shown arrow is what the stream writes.
    Arrow()->SetDefaultVisible(false);
}

// Shared by the setters of the three coordinates: stores the value and reports the change, unless
// it is the same.
void TAnnotationCallout::SetPos(int& Variable, int Value) {
    if (Variable == Value) return;
    Variable = Value;
    CanvasChanged(this);
}

// The place on the box where the callout's arrow starts: the nearer side where the target lies
// outside, the middle where it lies between the sides. For a box 10, 10, 110, 50 and a target at
// (200, 20) this is (110, 30), the middle of the right side; a target inside gives the centre.
TPoint TAnnotationCallout::CloserPoint(const TRect& R, const TPoint& P) {
    const int x = P.x < R.Left ? R.Left : (P.x > R.Right ? R.Right : (R.Left + R.Right) / 2);
    const int y = P.y < R.Top ? R.Top : (P.y > R.Bottom ? R.Bottom : (R.Top + R.Bottom) / 2);
    return TPoint(x, y);
}

void TAnnotationCallout::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAnnotationCallout*>(Source)) {
        FX = s->FX;
        FY = s->FY;
        FZ = s->FZ;
    }
    TCallout::Assign(Source);
}

KW_IMPLEMENT_CLASS(TAnnotationTool)
void TAnnotationTool::DescribeClass(TClassBuilder<TAnnotationTool>& c) {
    using T = TAnnotationTool;
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("Callout", &T::Callout, &T::SetCallout);
    c.Property("Cursor", &T::Cursor).Idents(&CursorIdents()).Default(0);
    c.Property("Position", &T::Position, &T::SetPosition).Default(ppLeftTop);
    c.Property("PositionUnits", &T::PositionUnits, &T::SetPositionUnits).Default(muPixels);
    c.Property("Shape", &T::Shape, &T::SetShape);
    c.Property("Text", &T::Text, &T::SetText);
    c.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustify);
    c.Property("Height", &T::Height, &T::SetHeight).Stored(&T::IsSizeStored);
    c.Property("Width", &T::Width, &T::SetWidth).Stored(&T::IsSizeStored);
    c.Property("OnClick", &T::OnClick);
}

TAnnotationTool::TAnnotationTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {
    // Shape and callout are made without a parent and get the chart in SetParentChart. The tool
    // owns both.
    FShape = new TPlotShapePosition(nullptr);
    FCallout = new TAnnotationCallout();
}

TAnnotationTool::~TAnnotationTool() {
    delete FCallout;
    delete FShape;
}

AnsiString TAnnotationTool::Description() const { return PlotExtended::PlotMsg_AnnotationTool; }

void TAnnotationTool::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomTool::SetParentChart(Value);
    // A tool that is being destroyed leaves its shape and callout alone, as they are about to go
    // too.
    if (ComponentState().Contains(csDestroying)) return;
    FShape->SetParent(Value);
    FCallout->SetParent(Value);
    Repaint();
}

void TAnnotationTool::SetPosition(TAnnotationPosition Value) {
    // Done before the comparison, so choosing the corner that is already set also ends a custom
    // position.
    FShape->SetCustomPosition(false);
    if (FPosition == Value) return;
    FPosition = Value;
    Repaint();
}

void TAnnotationTool::SetPositionUnits(TPlotUnits Value) {
    if (FPositionUnits == Value) return;
    FPositionUnits = Value;
    Repaint();
}

void TAnnotationTool::SetText(const AnsiString& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

void TAnnotationTool::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Repaint();
}

void TAnnotationTool::SetWidth(int Value) {
    if (Width() == Value) return;
    // A size given by hand ends the automatic one, which would otherwise replace it at the next
    // drawing.
    FAutoSize = false;
    FShape->SetWidth(Value);
    Repaint();
}

void TAnnotationTool::SetHeight(int Value) {
    if (Height() == Value) return;
    FAutoSize = false;
    FShape->SetHeight(Value);
    Repaint();
}

void TAnnotationTool::SetLeft(int Value) {
    // The width is taken before the edge moves and put back afterwards, so the box is moved, not
    // stretched.
    const int w = FShape->ShapeBounds.Right - FShape->ShapeBounds.Left;
    FShape->SetLeft(Value);
    FShape->ShapeBounds.Right = FShape->ShapeBounds.Left + w;
}

void TAnnotationTool::SetTop(int Value) {
    const int h = FShape->ShapeBounds.Bottom - FShape->ShapeBounds.Top;
    FShape->SetTop(Value);
    FShape->ShapeBounds.Bottom = FShape->ShapeBounds.Top + h;
}

void TAnnotationTool::SetBounds(const TRect& Value) {
    FShape->ShapeBounds = Value;
    Repaint();
}

// Works out the box, and in X and Y the place of the text within it: 4 pixels from the left and 2
// from the top. Text of 60 by 16 pixels at the left top starts at (10, 10), and its box is 6, 8,
// 72, 28. Nothing is stored, so drawing and hit testing can both call it.
TRect TAnnotationTool::GetTextBounds(int& NumLines, int& X, int& Y) {
    AnsiString text = GetText();
    // Empty text is measured as a blank, so the box keeps the height of one line.
    if (text.IsEmpty()) text = " ";
    TCustomAxisPanel* chart = FParentChart;
    int w = 0, h = 0;
    NumLines = 1;
    if (chart && chart->Canvas3D()) {
        chart->Canvas3D()->AssignFont(FShape->Font());
        const int width = chart->MultiLineTextWidth(text, NumLines);
        // With a custom position and a fixed size the text's own measures are not needed below, so
        // they stay 0; the call before is still made for the number of lines.
        if (!(FShape->CustomPosition() && !FAutoSize)) {
            h = NumLines * chart->Canvas3D()->GetFontHeight();
            w = width;
        }
    }
    const int cw = chart ? chart->Width() : 0, ch = chart ? chart->Height() : 0;
    if (FShape->CustomPosition()) {
        if (FPositionUnits == muPixels) {
            // The margins added here are taken off again in the result, so in pixel units the box
            // begins exactly at the shape's left and top.
            X = FShape->Left() + 4;
            Y = FShape->Top() + 2;
        } else {
            // In percent units the same two numbers are parts of the chart's size: a left of 50 on
            // a chart 400 pixels wide puts the text at 200.
            X = static_cast<int>(Round(FShape->Left() * cw * 0.01));
            Y = static_cast<int>(Round(FShape->Top() * ch * 0.01));
        }
    } else {
        switch (FPosition) {
        case ppLeftTop: X = 10, Y = 10; break;
        case ppLeftBottom: X = 10, Y = ch - h - 8; break;
        // At the right and bottom the text's size is taken off the chart's, so text growing in
        // length extends to the left and stays in view.
        case ppRightTop: X = cw - w - 8, Y = 10; break;
        case ppRightBottom: X = cw - w - 8, Y = ch - h - 8; break;
        }
    }
    const int bw = FAutoSize ? w + 6 : FShape->Width();
    const int bh = FAutoSize ? h + 4 : FShape->Height();
    return TRect(X - 4, Y - 2, X - 4 + bw, Y - 2 + bh);
}

void TAnnotationTool::DrawText() {
    TCustomAxisPanel* chart = FParentChart;
    if (!chart || !chart->Canvas3D()) return;
    TCanvas3D* canvas = chart->Canvas3D();
    // The shape's bounds are borrowed for the drawing and given back at the end, as the stored
    // position must not turn into the corner computed for this chart size.
    const TRect old = FShape->ShapeBounds;
    AnsiString text = GetText();
    if (text.IsEmpty()) text = " ";
    int lines = 0, x = 0, y = 0;
    const TRect box = GetTextBounds(lines, x, y);
    FShape->ShapeBounds = box;
    if (FShape->Visible()) FShape->Draw();
    canvas->AssignFont(FShape->Font());
    canvas->SetBackMode(cbmTransparent);
    int tx = x;
    switch (FTextAlignment) {
    case taCenter:
        canvas->SetTextAlign(TA_CENTER);
        // With a centred or right alignment the canvas counts the text from its middle or right
        // end, so the starting point moves to the middle or right side of the box.
        tx = (box.Left + box.Right) / 2 + 2;
        break;
    case taRightJustify:
        canvas->SetTextAlign(TA_RIGHT);
        tx = box.Right - 2;
        break;
    default:
        canvas->SetTextAlign(TA_LEFT);
    }
    const int fh = canvas->GetFontHeight();
    int i = 0, start = 1;
    const int n = text.Length();
    // Cuts the text at the line separators. Positions count from 1, and the extra step past the
    // end writes the last line. For AB, a separator and C the cuts come at 3 and 5 and give two
    // characters from 1 and one from 4.
    for (int k = 1; k <= n + 1; ++k) {
        if (k == n + 1 || text[k] == PlotLineSeparator) {
            canvas->TextOut(tx, y + i * fh, text.SubString(start, k - start));
            ++i;
            start = k + 1;
        }
    }
    if (FCallout->Visible() || FCallout->Arrow()->Visible()) {
        TPoint p(FCallout->XPosition(), FCallout->YPosition());
        // The arrow runs from the side of the box that faces the target, so it does not cross the
        // text.
        const TPoint q = TAnnotationCallout::CloserPoint(box, p);
        if (FCallout->Distance() != 0) p = PointAtDistance(q, p, FCallout->Distance());
        FCallout->Draw(clNone, p, FCallout->ZPosition(), q);
    }
    if (FAutoSize) {
        // With automatic size the measured width and height are kept at the old left and top, so
        // Width and Height answer with what was drawn last. With a fixed size the bounds go back
        // entirely.
        const int w = FShape->ShapeBounds.Right - FShape->ShapeBounds.Left;
        const int h = FShape->ShapeBounds.Bottom - FShape->ShapeBounds.Top;
        FShape->ShapeBounds = TRect(old.Left, old.Top, old.Left + w, old.Top + h);
    } else {
        FShape->ShapeBounds = old;
    }
}

bool TAnnotationTool::Clicked(int X, int Y) {
    int lines = 0, x = 0, y = 0;
    // The box is computed anew, so the answer follows the present text and chart size even before
    // the next drawing.
    return InBounds(GetTextBounds(lines, x, y), TPoint(X, Y));
}

void TAnnotationTool::ChartEvent(TChartToolEvent Event) {
    if (Event == cteAfterDraw) DrawText();
}

void TAnnotationTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FParentChart) return;
    if (Event == cmeMove && Cursor != 0 && Clicked(X, Y)) {
        FParentChart->SetCursor(Cursor);
        FParentChart->CancelMouse = true;
    } else if (Event == cmeDown && OnClick && Clicked(X, Y)) {
        OnClick(this, Button, Shift, X, Y);
    }
}

// --- rectangle ------------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TRectangleTool)
void TRectangleTool::DescribeClass(TClassBuilder<TRectangleTool>& c) {
    c.Property("AutoSize", &TRectangleTool::AutoSize, &TRectangleTool::SetAutoSize).Default(false);
    c.Property("OnDragging", &TRectangleTool::OnDragging);
    c.Property("OnResizing", &TRectangleTool::OnResizing);
}

TRectangleTool::TRectangleTool(TComponent* AOwner) : TAnnotationTool(AOwner) {
    FAutoSize = false;
    Shape()->SetCustomPosition(true);
    // The box starts at (10, 10), and the next two lines give it a width and height of 50. The
    // custom position set before makes these bounds count, where the base class would place the
    // box in a corner.
    Shape()->ShapeBounds = TRect(10, 10, 10, 10);
    Shape()->SetWidth(50);
    Shape()->SetHeight(50);
    Shape()->SetShadowSize(0);
    Shape()->SetTransparency(75);
    // A box with a shadow or opaque is written, though the defaults say so.
    Shape()->KeepStartingValues();
    Cursor = crHandPoint;
}

AnsiString TRectangleTool::Description() const { return PlotExtended::PlotMsg_RectangleTool; }

// Says which side of the box is within three pixels of the mouse: 0 left, 1 top, 2 right, 3
// bottom, and -1 inside or outside. The order decides at the corners: in a box 10, 10, 60, 60 the
// point (12, 12) counts as the left side.
int TRectangleTool::ClickedEdge(int X, int Y) {
    if (!Clicked(X, Y)) return -1;
    const TRect R = Shape()->ShapeBounds;
    if (std::abs(X - R.Left) < 4) return 0;
    if (std::abs(Y - R.Top) < 4) return 1;
    if (std::abs(X - R.Right) < 4) return 2;
    if (std::abs(Y - R.Bottom) < 4) return 3;
    return -1;
}

// Returns a new bitmap that the caller has to delete; without a chart it is an empty picture of
// the box's size. With Redraw it shows what lies beneath the box, else what is in the chart's
// buffer.
TBitmap* TRectangleTool::Bitmap(bool Redraw) {
    const TRect R = Shape()->ShapeBounds;
    auto* result = new TBitmap();
    result->SetSize(std::max(0, Shape()->Width()), std::max(0, Shape()->Height()));
    TCustomAxisPanel* chart = FParentChart;
    if (!chart) return result;
    const TRect dest(0, 0, result->Width() - 1, result->Height() - 1);
    if (Redraw) {
        const bool old = Active();
        // Switched off so that the chart is drawn without the box. The old state is put back on
        // both ways out, also when the drawing raises, in which case the bitmap is deleted here
        // because the caller does not get it.
        SetActive(false);
        std::unique_ptr<TBitmap> whole(new TBitmap());
        try {
            whole->SetSize(chart->Width(), chart->Height());
            whole->Canvas()->Brush()->SetColor(chart->Color());
            whole->Canvas()->FillRect(TRect(0, 0, chart->Width(), chart->Height()));
            chart->Draw(whole->Canvas(), TRect(0, 0, chart->Width(), chart->Height()));
            result->Canvas()->CopyRect(dest, whole->Canvas(), R);
        } catch (...) {
            SetActive(old);
            delete result;
            throw;
        }
        SetActive(old);
        return result;
    }
    auto* canvas = dynamic_cast<TPlotCanvas3D*>(chart->Canvas3D());
    if (!canvas) return result;
    // Drawn first when there is no picture yet or a repaint is due: a
    // drawing anew above leaves the buffer without the box until then.
    if (!canvas->PictureValid()) chart->Draw();
    if (canvas->Bitmap()) result->Canvas()->CopyRect(dest, canvas->Bitmap()->Canvas(), R);
    return result;
}

void TRectangleTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The base class goes first and raises OnClick; the pointer it may choose for the inside of
    // the box is settled again below, where the sides have their own.
    TAnnotationTool::ChartMouseEvent(Event, Button, Shift, X, Y);
    TCustomAxisPanel* chart = FParentChart;
    if (!Active() || !chart) return;
    TRect& R = Shape()->ShapeBounds;
    switch (Event) {
    case cmeDown: {
        if (Button != mbLeft) return;
        const int e = ClickedEdge(X, Y);
        if (e == -1) {
            if (!Clicked(X, Y)) return;
            // Remembers where in the box it was taken, so it does not jump to the mouse. With the
            // left side at 10 and a press at 25 the distance is 15, and a mouse at 40 puts the
            // side at 25.
            FGrabX = X - Shape()->Left();
            FGrabY = Y - Shape()->Top();
            FMoving = true;
        } else {
            FEdge = e;
            // For the right and bottom sides the distance is counted from the side itself, since
            // that is what the move sets.
            FGrabX = e == 2 ? X - R.Right : X - Shape()->Left();
            FGrabY = e == 3 ? Y - R.Bottom : Y - Shape()->Top();
        }
        chart->CancelMouse = true;
        return;
    }
    case cmeMove:
        if (FMoving) {
            // Every step moves, also one to the corner (0, 0).
            const int w = R.Right - R.Left, h = R.Bottom - R.Top;
            R = TRect(X - FGrabX, Y - FGrabY, X - FGrabX + w, Y - FGrabY + h);
            chart->CancelMouse = true;
            Repaint();
            if (OnDragging) OnDragging(this);
        } else if (FEdge != -1) {
            switch (FEdge) {
            // A side stops 3 pixels before the opposite one, so the box cannot be turned inside
            // out. The opposite side stays where it is.
            case 0: R.Left = std::min(R.Right - 3, X - FGrabX); break;
            case 1: R.Top = std::min(R.Bottom - 3, Y - FGrabY); break;
            case 2: R.Right = std::max(R.Left + 3, X - FGrabX); break;
            default: R.Bottom = std::max(R.Top + 3, Y - FGrabY); break;
            }
            chart->CancelMouse = true;
            Repaint();
            if (OnResizing) OnResizing(this);
        } else {
            const int e = ClickedEdge(X, Y);
            bool taken = true;
            // The sides show in which direction they can be drawn, and the inside shows the tool's
            // cursor. Elsewhere the mouse is given back to the chart.
            if (e == 0 || e == 2) chart->SetCursor(crSizeWE);
            else if (e == 1 || e == 3) chart->SetCursor(crSizeNS);
            else if (Cursor != 0 && Clicked(X, Y)) chart->SetCursor(Cursor);
            else taken = false;
            chart->CancelMouse = taken;
        }
        return;
    case cmeUp:
        FMoving = false;
        FEdge = -1;
        return;
    }
}

// --- chart image ----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TChartImageTool)
void TChartImageTool::DescribeClass(TClassBuilder<TChartImageTool>& c) {
    c.Property("Picture", &TChartImageTool::Picture, &TChartImageTool::SetPicture);
    c.Property("Series", &TChartImageTool::Series, &TChartImageTool::SetSeries);
}

TChartImageTool::TChartImageTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {
    FPicture = new TPicture();
    FPicture->OnChange = TNotifyEvent(this, &TChartImageTool::PictureChanged);
}

TChartImageTool::~TChartImageTool() { delete FPicture; }

AnsiString TChartImageTool::Description() const { return PlotExtended::PlotMsg_ImageTool; }

// Copies the picture; the caller keeps its own.
void TChartImageTool::SetPicture(TPicture* Value) { FPicture->Assign(Value); }

void TChartImageTool::SetSeries(TChartSeries* Value) {
    TPlotCustomToolSeries::SetSeries(Value);
    Repaint();
}

// The rectangle the picture is stretched over: the range of the series' values when there is a
// series, else the visible range of the axes. The top comes from the highest value, as pixels grow
// downwards. Without both axes it is empty.
TRect TChartImageTool::ImageRect() const {
    if (TChartSeries* s = Series())
        return TRect(s->CalcXPosValue(s->MinXValue()), s->CalcYPosValue(s->MaxYValue()), s->CalcXPosValue(s->MaxXValue()),
                     s->CalcYPosValue(s->MinYValue()));
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (!h || !v) return TRect(0, 0, 0, 0);
    return TRect(h->CalcPosValue(h->Minimum()), v->CalcPosValue(v->Maximum()), h->CalcPosValue(h->Maximum()),
                 v->CalcPosValue(v->Minimum()));
}

void TChartImageTool::ChartEvent(TChartToolEvent Event) {
    TCustomAxisPanel* chart = FParentChart;
    // Drawn before the series, so the picture lies behind them.
    if (Event != cteBeforeDrawSeries || !chart || !chart->Canvas3D() || !FPicture->Graphic()) return;
    TCanvas3D* canvas = chart->Canvas3D();
    const TRect R = ImageRect();
    // Asked once and kept, so that the clipping is taken off exactly when it was set.
    const bool clip = chart->CanClip();
    if (clip) canvas->ClipCube(chart->ChartRect, 0, chart->Width3D);
    // In a flat or orthogonal view the rear plane is still an upright rectangle, and the picture
    // can be stretched into its projection. Otherwise the canvas has to draw it at that depth
    // itself.
    if (!chart->View3D() || chart->View3DOptions()->Orthogonal())
        canvas->StretchDraw(canvas->CalcRect3D(R, chart->Width3D), FPicture->Graphic());
    else
        canvas->StretchDraw(R, FPicture->Graphic(), chart->Width3D);
    if (clip) canvas->UnClipRectangle();
}

// --- clip series ----------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TClipSeriesTool)
void TClipSeriesTool::DescribeClass(TClassBuilder<TClipSeriesTool>& c) {
    c.Property("Series", &TClipSeriesTool::Series, &TClipSeriesTool::SetSeries);
}

TClipSeriesTool::~TClipSeriesTool() {
    for (TChartSeries* s : FHooked) {
        // A series that is being destroyed has already lost its hook lists and must not be
        // touched.
        if (s->ComponentState().Contains(csDestroying)) continue;
        s->BeforeDrawHooks.Remove(this);
        s->AfterDrawHooks.Remove(this);
        s->RemoveFreeNotification(this);
    }
}

AnsiString TClipSeriesTool::Description() const { return PlotExtended::PlotMsg_ClipSeries; }

void TClipSeriesTool::Hook(TChartSeries* Value) {
    // Heard when it goes, also once it is no longer the tool's series.
    Value->FreeNotification(this);
    // A series that is chosen a second time still has its hooks; adding them again would clip it
    // twice.
    if (std::find(FHooked.begin(), FHooked.end(), Value) != FHooked.end()) return;
    FHooked.push_back(Value);
    Value->BeforeDrawHooks.Add(this, [this](TChartSeries* s) { AddClip(s); });
    Value->AfterDrawHooks.Add(this, [this](TChartSeries* s) { RemoveClip(s); });
}

// The new series is hooked beside its user's own events; a series bound
// before keeps its hooks and is clipped to the current series' axes too.
void TClipSeriesTool::SetSeries(TChartSeries* Value) {
    if (Value == Series()) return;
    TPlotCustomToolSeries::SetSeries(Value);
    // Asked for again after the base call, which may have withdrawn the notification of the series
    // it lets go, although its hooks still point here.
    for (TChartSeries* s : FHooked) s->FreeNotification(this);
    if (Value) Hook(Value);
}

void TClipSeriesTool::AddClip(TChartSeries*) {
    // The clip follows the axes of the tool's present series, whichever hooked series is about to
    // be drawn; the argument is not used.
    TChartSeries* s = Series();
    TCustomAxisPanel* chart = FParentChart;
    if (!s || !chart || !chart->CanClip() || !chart->Canvas3D() || !Active()) return;
    TChartAxis* h = s->GetHorizAxis();
    TChartAxis* v = s->GetVertAxis();
    chart->Canvas3D()->ClipRectangle(TRect(h->StartPos(), v->StartPos(), h->EndPos(), v->EndPos()));
    // Tells RemoveClip that there is a clip to take off. Without the flag a series drawn while the
    // tool is inactive would remove a clip that somebody else has set.
    FClipped = true;
}

void TClipSeriesTool::RemoveClip(TChartSeries*) {
    if (!FClipped) return;
    FClipped = false;
    if (FParentChart && FParentChart->Canvas3D()) FParentChart->Canvas3D()->UnClipRectangle();
}

void TClipSeriesTool::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        const auto hooked = std::find(FHooked.begin(), FHooked.end(), AComponent);
        if (hooked != FHooked.end()) {
            // A series being destroyed is told after its own parts are gone:
            // its hook lists went with it.
            if (!AComponent->ComponentState().Contains(csDestroying)) {
                (*hooked)->BeforeDrawHooks.Remove(this);
                (*hooked)->AfterDrawHooks.Remove(this);
            }
            FHooked.erase(hooked);
        }
    }
    TPlotCustomToolSeries::Notification(AComponent, Operation);
}

// --- series animation -----------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TSeriesAnimationTool)
void TSeriesAnimationTool::DescribeClass(TClassBuilder<TSeriesAnimationTool>& c) {
    using T = TSeriesAnimationTool;
    c.Property("DrawEvery", &T::DrawEvery).Default(0);
    c.Property("Loop", &T::Loop).Default(salNo);
    c.Property("Series", &T::Series, &T::SetSeries);
    c.Property("StartAtMin", &T::StartAtMin).Default(true);
    c.Property("StartValue", &T::StartValue);
    c.Property("Steps", &T::Steps).Default(100);
    c.Property("OnStep", &T::OnStep);
}

TSeriesAnimationTool::~TSeriesAnimationTool() {
    // Points to a variable of a running Execute. The handler or message that deletes the tool
    // returns into that run, which sees the flag and leaves without touching a member.
    if (FDestroyed) *FDestroyed = true;
}

AnsiString TSeriesAnimationTool::Description() const { return PlotExtended::PlotMsg_SeriesAnimTool; }

void TSeriesAnimationTool::SetSeries(TChartSeries* Value) {
    if (Value != Series() && !FStopped) {
        // Another series during a run breaks it off: the run then neither restores the values nor
        // writes new ones, as its copy belongs to the old series.
        FBroken = true;
        FStopped = true;
    }
    TPlotCustomToolSeries::SetSeries(Value);
}

void TSeriesAnimationTool::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == Series() && !FStopped) {
        FBroken = true;
        FStopped = true;
    }
    TPlotCustomToolSeries::Notification(AComponent, Operation);
}

void TSeriesAnimationTool::Refresh() {
    if (FParentChart) FParentChart->Invalidate();
    // Lets the window paint the step, but also handles whatever else is waiting, so the series,
    // its points or the tool itself may be gone when this returns. Execute tests for that after
    // each refresh.
    Application->ProcessMessages();
}

// The series' values are backed up and written back by index; a handler that
// runs during a step may free the series or change its points: the run then
// ends at once and writes nothing more (back by the smaller count).
void TSeriesAnimationTool::Execute() {
    TChartSeries* series = Series();
    // FStopped is false while a run is going on, so a second call from a handler or a waiting
    // message returns at once.
    if (!series || !FStopped || series->Count() == 0) return;
    TChartValueList* list = series->MandatoryValueList();
    if (!list) return;
    const int count = list->Count();
    const std::vector<double> backup(list->Values(), list->Values() + count);
    // At least one step, as the step size below divides by this number.
    const int steps = std::max(1, Steps);
    bool destroyed = false;
    FDestroyed = &destroyed;
    FBroken = false;
    FStopped = false;
    series->BeginUpdate();
    // False once the run must not touch the series any more.
    auto intact = [&] { return !destroyed && !FBroken && Series() == series && list->Count() == count; };
    auto restore = [&] {
        // The flag on the stack is tested first, because after the tool's end even reading FBroken
        // would be a mistake. The same order is kept in the helpers below.
        if (destroyed || FBroken || Series() != series) return;
        const int n = std::min(count, list->Count());
        for (int i = 0; i < n; ++i) list->SetValue(i, backup[static_cast<size_t>(i)]);
    };
    auto refresh = [&] {
        if (destroyed) return;
        Refresh();
    };
    auto finish = [&] {
        if (destroyed) return;
        // The variable it points to ends with this call, so the pointer must not outlive it.
        FDestroyed = nullptr;
        FStopped = true;
        if (Series() == series && !FBroken) series->EndUpdate();
    };
    try {
        bool forward = true;
        do {
            double start = StartValue;
            // Taken from the copy, as the list itself is about to be overwritten.
            if (StartAtMin) start = *std::min_element(backup.begin(), backup.end());
            for (int i = 0; i < count; ++i) list->SetValue(i, start);
            refresh();
            // The number of points that move together. Ten points with a DrawEvery of 4 move as 0
            // to 3, then 4 to 7, then 8 and 9; with 0 the whole series moves at once. Groups whose
            // turn is still to come stay at the start value.
            const int group = DrawEvery > 0 ? DrawEvery : count;
            const double d = 1.0 / steps;
            bool stopped = false;
            for (int first = 0; first < count && !stopped; first += group) {
                const int last = std::min(count, first + group);
                for (int e = 0; e <= steps; ++e) {
                    // Tested before each write, since the last refresh or handler may have changed
                    // the series. The count is part of the test because the copy is read by index.
                    if (!intact()) {
                        stopped = true;
                        break;
                    }
                    // Goes in a straight line from the start value to the point's own one: f is
                    // the part done and g what is left of the start. From 10 to 30 in 4 steps the
                    // first gives a quarter of 30 plus 7.5, which is 15.
                    double f = e * d, g = start - start * f;
                    if (Loop == salCircular && !forward) {
                        g = 0;
                        f = d * (steps - e);
                    }
                    for (int i = first; i < last; ++i) list->SetValue(i, f * backup[static_cast<size_t>(i)] + g);
                    if (OnStep) OnStep(this, e);
                    // The local variable is all that may be read here if the handler has deleted
                    // the tool; FStopped comes after both tests.
                    if (destroyed) return;
                    refresh();
                    if (destroyed) return;
                    if (FStopped) {
                        stopped = true;
                        break;
                    }
                }
            }
            // Writes the exact values back after each pass, so neither an early end nor rounding
            // leaves the data changed.
            restore();
            refresh();
            if (destroyed) return;
            forward = !forward;
        } while (Loop != salNo && !FStopped && intact());
    } catch (...) {
        // Values and update state are put back before the exception goes on to the caller.
        restore();
        finish();
        throw;
    }
    finish();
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
    // A cursor drawn at the depth of its series needs the mouse taken back to that plane; the
    // coordinates are changed in place. Otherwise it lies on the front plane and the pixels are
    // used as they are.
    if (FUseSeriesZ && FParentChart && FParentChart->Canvas3D())
        FParentChart->Canvas3D()->Calculate2DPosition(AX, AY, Z());
    return TPoint(AX, AY);
}

// Sets the values from a mouse position, limited to the line being dragged: moving the horizontal
// line changes just the Y value. Both change when the crossing is dragged, when the cursor follows
// the mouse and when it is placed for the first time.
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

// The values lead and the pixels follow them, so the cursor stays at its value when the axes are
// scrolled or zoomed.
void TCursorTool::CalcScreenPositions() {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (!h || !v) return;
    // -1 means not placed yet. The cursor then goes to the middle of the axes and snaps to a point
    // if asked to; the pixels are taken again from the values afterwards, and the change is
    // reported once.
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

// The closest point in axis values, not in pixels: by the Y distance for a horizontal line, the X
// distance for a vertical one, and both together for the crossing. Of equal distances the first
// point wins. Difference is -1 when nothing was found.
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
        // Only the value that the style shows is moved to the point; a vertical line keeps the Y
        // value it had.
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
    // The handler is called last and can change the rectangle, so drawing and hit testing both
    // follow what it sets.
    if (OnAxisRectangle) OnAxisRectangle(const_cast<TCursorTool*>(this), r);
    return r;
}

bool TCursorTool::InAxisRectangle(int AX, int AY) const {
    const TPoint p = To2D(AX, AY);
    const TRect r = GetAxisRect();
    // Edges included, in whichever order the axes give the corners.
    return p.x >= std::min(r.Left, r.Right) && p.x <= std::max(r.Left, r.Right) && p.y >= std::min(r.Top, r.Bottom) &&
           p.y <= std::max(r.Top, r.Bottom);
}

TCursorClicked TCursorTool::Clicked(int AX, int AY) const {
    if (!InAxisRectangle(AX, AY)) return TCursorClicked::ccNone;
    const TPoint p = To2D(AX, AY);
    const int t = ClickTolerance;
    const bool nearY = std::abs(p.y - Y) <= t, nearX = std::abs(p.x - X) <= t;
    // The crossing is tested first, since near it each of the two lines would match as well.
    if (FStyle == cssBoth && nearY && nearX) return TCursorClicked::ccBoth;
    if ((FStyle == cssHorizontal || FStyle == cssBoth) && nearY) return TCursorClicked::ccHorizontal;
    if ((FStyle == cssVertical || FStyle == cssBoth) && nearX) return TCursorClicked::ccVertical;
    return TCursorClicked::ccNone;
}

// Draws the cursor with an xor pen, so a second call at the same X and Y erases it. The colour is
// mixed with the back colour beforehand: drawn over that, the back colour cancels out and the
// pen's own colour is seen.
void TCursorTool::RedrawCursor() {
    if (!FParentChart || !FParentChart->Canvas3D()) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    TColor back = FParentChart->Color();
    // The automatic colours name no colour of their own to mix with, so the button face stands in
    // for them.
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

// For values set by code: the pixels are brought up to date first, so OnChange reports the new
// place. The index is -1 because no point was snapped to.
void TCursorTool::DoChange() {
    CalcScreenPositions();
    Changed(-1);
    Repaint();
}

void TCursorTool::SetXValue(double Value) {
    if (FXValue == Value) return;
    FXValue = Value;
    // Forgets the last point, so the next snap by mouse is reported even when it leads to the same
    // one.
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
    // While loading there is no snap, as it would replace the stored values.
    if (Value && !Reading(this)) {
        SnapToPoint();
        Repaint();
    }
}

void TCursorTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event != cteAfterDraw) return;
    // The picture is new at this point and has no cursor in it, so drawing once puts it there.
    CalcScreenPositions();
    RedrawCursor();
}

void TCursorTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int AX, int AY) {
    if (!FParentChart) return;
    switch (Event) {
    case cmeDown:
        // A cursor that follows the mouse needs no press, and the press is left to the chart.
        if (FollowMouse) return;
        IDragging = Clicked(AX, AY);
        if (IDragging != TCursorClicked::ccNone) FParentChart->CancelMouse = true;
        return;
    case cmeMove:
        if ((IDragging != TCursorClicked::ccNone || FollowMouse) && InAxisRectangle(AX, AY)) {
            // Erase, compute, draw: the first call needs the old X and Y, which
            // CalcScreenPositions replaces. The second one shows the cursor at its new place,
            // after a snap has had its say.
            RedrawCursor();
            CalcValuePositions(AX, AY);
            const int i = SnapToPoint();
            CalcScreenPositions();
            RedrawCursor();
            Changed(i);
            // Raised when the point differs from the one before, also when it changes to none,
            // which is -1. OnChange is raised for each move.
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
    // The chart of the series goes first, so the tip appears on the chart that shows it.
    return Series() ? Series()->ParentChart() : FParentChart;
}

int TMarksTipTool::MouseDelay() const {
    // The delay is the application's hint pause, not a field of the tool. Setting it therefore
    // changes the delay of the hints in the whole program, and 500 is the answer when there is no
    // application.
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
    // A hint shown under the old action would otherwise stay until the mouse finds another point.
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
        // From last to first, so the series drawn on top answers first. Inactive ones are not
        // shown and have no tip.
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
    // The mark's text is made in the tool's style by switching the style of the series' marks for
    // a moment. AutoRepaint is off meanwhile, so the switch is not painted, and both are put back
    // also when making the text raises.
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
    // The handler gets the text last and can change it before it is compared and shown.
    if (OnGetText) OnGetText(this, text);
    // The hint is started again when its text changes, so moving the mouse within one point does
    // not make it flicker.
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
        TDragMarksTool::StaticClass(),   /*  2 */      \
        TAxisArrowTool::StaticClass(),   /*  3 */      \
        TDrawLineTool::StaticClass(),    /*  4 */      \
        TNearestTool::StaticClass(),     /*  5 */      \
        TColorBandTool::StaticClass(),   /*  6 */      \
        TColorLineTool::StaticClass(),   /*  7 */      \
        TRotateTool::StaticClass(),      /*  8 */      \
        TChartImageTool::StaticClass(),  /*  9 */      \
        TMarksTipTool::StaticClass(),    /* 10 */      \
        TAnnotationTool::StaticClass(),  /* 11 */      \
        TSeriesAnimationTool::StaticClass(),/* 12 */      \
        TGridBandTool::StaticClass(),    /* 13 */      \
        TAxisScrollTool::StaticClass(),  /* 14 */      \
        TRectangleTool::StaticClass(),   /* 15 */      \
        TClipSeriesTool::StaticClass(),  /* 16 */      \
    }

void PlotToolsInitialization() {
    // The class used for lines drawn by mouse is set to the plain one here; a program that wants
    // its own has to replace it after this call.
    PlotDrawLineClass = TDrawLine::StaticClass();
    RegisterPlotTools(KW_PLOT_TOOLS);
}

void PlotToolsFinalization() {
    // Takes back exactly what the start-up registered; the shared list is what keeps the two calls
    // in step.
    UnRegisterPlotTools(KW_PLOT_TOOLS);
}
