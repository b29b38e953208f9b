// PlotSmith: the Smith chart series.
#include "chart/series/PlotSmith.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>

using namespace PlotExtended;

namespace {
// The comma expression runs RegisterClasses while statics are initialised; the constant exists
// only to give that call a place.
const bool gPlotSmithStreamClasses = (RegisterClasses({TSmithSeries::StaticClass()}), true);

// Each value but 0 gives two arcs, one for +x and one for -x, so these twelve values draw 22 arcs
// and one straight line.
const double ReactanceGrid[] = {0, 0.1, 0.3, 0.5, 0.8, 1, 1.5, 2, 3, 5, 7, 10};
// Resistance 0 gives the outer rim itself. The circles shrink towards the right end as the value
// grows.
const double ResistanceGrid[] = {0, 0.2, 0.5, 1, 2, 5, 10};
}  // namespace

KW_IMPLEMENT_CLASS(TSmithSeries)
void TSmithSeries::DescribeClass(TClassBuilder<TSmithSeries>& c) {
    using T = TSmithSeries;
    // X holds the resistance and Y the reactance, the order in which ZToPos receives them.
    // Stored(false) keeps these two out of the saved properties, where the lists appear as
    // ResistanceValues and ReactanceValues.
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues).Stored(false);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("ResistanceValues", &T::ResistanceValues, &T::SetResistanceValues);
    c.Property("ReactanceValues", &T::ReactanceValues, &T::SetReactanceValues);
    c.Property("CircleGradient", &T::CircleGradient, &T::SetCircleGradient);
    c.Property("CirclePen", &T::CirclePen, &T::SetCirclePen);
    c.Property("ImagSymbol", &T::ImagSymbol, &T::SetImagSymbol);
    c.Property("Pointer", &T::Pointer, &T::SetPointer);
    c.Property("OnGetPointerStyle", &T::OnGetPointerStyle);
    // The grid's pens, flags and fonts are the axes' own; the series saves
    // them too, and reading them back sets the axes.
    c.Property("CCirclePen", &T::CCirclePen, &T::SetCCirclePen);
    c.Property("RCirclePen", &T::RCirclePen, &T::SetRCirclePen);
    c.Property("CLabels", &T::CLabels, &T::SetCLabels);
    c.Property("RLabels", &T::RLabels, &T::SetRLabels);
    c.Property("CLabelsFont", &T::CLabelsFont, &T::SetCLabelsFont);
    c.Property("RLabelsFont", &T::RLabelsFont, &T::SetRLabelsFont);
}

TSmithSeries::TSmithSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    XValues()->SetName(PlotMsg_SmithResistance);
    // The line joins points in the order they were added. Sorting by resistance would change the
    // path it takes.
    XValues()->InitOrder(loNone);
    YValues()->SetName(PlotMsg_SmithReactance);
    FCirclePen = CreateChartPen();
    FPointer = new TSeriesPointer(this);
}

// The pen and the pointer belong to the series, unlike the grid pens and label fonts, which belong
// to the axes.
TSmithSeries::~TSmithSeries() {
    delete FPointer;
    delete FCirclePen;
}

// --- the grid's settings live on the axes -------------------------------------------
TChartPen* TSmithSeries::CCirclePen() const { return GetVertAxis() ? GetVertAxis()->Grid() : Pen(); }
// The C settings sit on the vertical axis and style the reactance arcs; the R settings sit on the
// horizontal axis and style the resistance circles. Series on the same axis therefore share them.
// Without an axis the setters drop the value and the getters fall back to the series' own pen or
// marks font, or to true for the label flags.
void TSmithSeries::SetCCirclePen(TChartPen* Value) {
    if (GetVertAxis()) GetVertAxis()->Grid()->Assign(Value);
}
TChartPen* TSmithSeries::RCirclePen() const { return GetHorizAxis() ? GetHorizAxis()->Grid() : Pen(); }
void TSmithSeries::SetRCirclePen(TChartPen* Value) {
    if (GetHorizAxis()) GetHorizAxis()->Grid()->Assign(Value);
}
bool TSmithSeries::CLabels() const { return GetVertAxis() ? GetVertAxis()->Labels() : true; }
void TSmithSeries::SetCLabels(bool Value) {
    if (GetVertAxis()) GetVertAxis()->SetLabels(Value);
}
bool TSmithSeries::RLabels() const { return GetHorizAxis() ? GetHorizAxis()->Labels() : true; }
void TSmithSeries::SetRLabels(bool Value) {
    if (GetHorizAxis()) GetHorizAxis()->SetLabels(Value);
}
TPlotFont* TSmithSeries::CLabelsFont() const {
    return GetVertAxis() ? GetVertAxis()->LabelsFont() : Marks()->Font();
}
void TSmithSeries::SetCLabelsFont(TPlotFont* Value) {
    if (GetVertAxis()) GetVertAxis()->SetLabelsFont(Value);
}
TPlotFont* TSmithSeries::RLabelsFont() const {
    return GetHorizAxis() ? GetHorizAxis()->LabelsFont() : Marks()->Font();
}
void TSmithSeries::SetRLabelsFont(TPlotFont* Value) {
    if (GetHorizAxis()) GetHorizAxis()->SetLabelsFont(Value);
}

// --- geometry -------------------------------------------------------------------------
bool TSmithSeries::ZToPos(double Resistance, double Reactance, int& X, int& Y) const {
    // X and Y start at the centre, so they are defined even when the result is false. CalcXPos and
    // CalcYPos rely on this, as they ignore the result.
    X = CircleXCenter();
    Y = CircleYCenter();
    // This is (z - 1) / (z + 1) split into real and imaginary parts, with d = |z + 1| squared. For
    // z = 1 + 1i, s is 2 and d is 5, which gives 0.2 across and 0.4 up, in radii. Y is subtracted
    // because screen rows grow downwards.
    const double s = Resistance * Resistance + Reactance * Reactance;
    const double d = s + 2 * Resistance + 1;
    // z = -1 reflects nothing back: it has no point.
    if (!(d != 0) || !std::isfinite(d)) return false;
    const double k = 1 / d;
    X = CircleXCenter() + RoundInt(XRadius() * (s - 1) * k);
    Y = CircleYCenter() - RoundInt(YRadius() * 2 * Reactance * k);
    return true;
}

bool TSmithSeries::PosToZ(int X, int Y, double& Resistance, double& Reactance) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    Resistance = Reactance = inf;
    if (XRadius() == 0 || YRadius() == 0) return false;
    const double u = static_cast<double>(X - CircleXCenter()) / XRadius();
    const double v = static_cast<double>(CircleYCenter() - Y) / YRadius();
    const double c = u * u + v * v;
    const double d = c - 2 * u + 1;
    // The right end of the diameter is an infinite impedance.
    if (d == 0) return false;
    const double k = 1 / d;
    Resistance = (1 - c) * k;
    Reactance = 2 * v * k;
    return true;
}

int TSmithSeries::CalcXPos(int ValueIndex) {
    int x, y;
    ZToPos(GetxValue(ValueIndex), GetyValue(ValueIndex), x, y);
    return x;
}

int TSmithSeries::CalcYPos(int ValueIndex) {
    int x, y;
    ZToPos(GetxValue(ValueIndex), GetyValue(ValueIndex), x, y);
    return y;
}

// DrawXCircle draws its arcs only when this is true: in a flat chart or in an orthogonal 3D view.
// A 3D chart without view options counts as not flat.
bool TSmithSeries::FlatArcs() const {
    if (!Is3D()) return true;
    TView3DOptions* o = FParentChart->View3DOptions();
    return o && o->Orthogonal();
}

// Picks the one series that draws the background and grid for all, the first active one in chart
// order whose class is or descends from this one's. Returns null without a chart or a match, so
// callers must test it.
TSmithSeries* TSmithSeries::FirstOfFamily() const {
    if (!FParentChart) return nullptr;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s->Active() && s->InheritsFrom(ClassType())) return static_cast<TSmithSeries*>(s);
    }
    return nullptr;
}

// --- grid -----------------------------------------------------------------------------
void TSmithSeries::DrawRCircle(double Value, int Z, bool WithLabel) {
    TCanvas3D* canvas = Canvas3D();
    // r = -1 and below have no circle inside the chart.
    if (!canvas || !(Value > -1)) return;
    // A circle of constant resistance has radius 1 / (r + 1) and touches the right end of the
    // diameter. With a radius of 100 pixels, r = 1 gives w = 100 and h = 50, so it spans from the
    // centre to the right end. The label goes at its left end, where the reactance is 0.
    const double b = 1 / (Value + 1);
    const int w = 2 * RoundInt(XRadius() * b), h = RoundInt(b * YRadius());
    const int right = CircleRect().Right, cy = CircleYCenter();
    canvas->EllipseWithZ(right - w, cy - h, right, cy + h, Z);
    if (!WithLabel || !GetHorizAxis() || !GetHorizAxis()->Visible()) return;
    canvas->AssignFont(RLabelsFont());
    canvas->SetBackMode(cbmTransparent);
    canvas->SetTextAlign(TA_CENTER);
    canvas->TextOut3D(right - w, cy, EndZ, FloatToStr(Value));
}

AnsiString TSmithSeries::GetXCircleLabel(double Value) const { return FloatToStr(Value) + FImagSymbol; }

void TSmithSeries::DrawXLabel(const AnsiString& Text, int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (!GetVertAxis() || !GetVertAxis()->Visible()) return;
    canvas->AssignFont(CLabelsFont());
    const int h = canvas->GetFontHeight();
    // Brings the angle below 360 so that a full turn is treated as 0 by the exact comparisons that
    // follow.
    double a = PointToAngle(X, Y) / PiDegree;
    while (a >= 360) a -= 360;
    // Text hangs down from Y, so labels on the upper half move up by their full height to stay
    // outside the circle, those at the two ends by half, and those on the lower half not at all.
    if (a == 0 || a == 180) Y -= h / 2;
    else if (0 < a && a < 180) Y -= h;
    int align;
    if (a == 90 || a == 270) align = TA_CENTER;
    else if (a <= 90 || a >= 270) align = TA_LEFT;
    else align = TA_RIGHT;
    // Half a digit's width keeps the labels at the two ends off the rim.
    const int w = canvas->TextWidth("0") / 2;
    if (a == 0) X += w;
    else if (a == 180) X -= w;
    canvas->SetBackMode(cbmTransparent);
    canvas->SetTextAlign(align);
    canvas->TextOut3D(X, Y, EndZ, Text);
}

void TSmithSeries::DrawXCircle(double Value, int Z, bool WithLabel) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const TRect r = CircleRect();
    const int yc = CircleYCenter();
    // Zero reactance is the horizontal diameter. It is handled first because 1 / Value has no
    // finite result for it, and it gets a single label at the left end, where z = 0 lies.
    if (Value == 0) {
        canvas->HorizLine3D(r.Left, r.Right, yc, MiddleZ);
        if (WithLabel) DrawXLabel(GetXCircleLabel(0), r.Left, yc);
        return;
    }
    // The circle for reactance x has radius 1 / x and its centre straight above the right end, or
    // below it for -x. With a radius of 100 pixels, x = 2 gives dx = dy = 50, and the upper arc
    // leaves the rim 60 pixels right of the centre and 80 above it.
    const double c = 1 / Value;
    const int dx = RoundInt(c * XRadius()), dy = RoundInt(YRadius() * c);
    int p0x, p0y, p100x, p100y, n0x, n0y;
    // Resistance 0 lies on the rim. Resistance 100 stands in for the infinite end, which ZToPos
    // cannot map, and lies close to the right end.
    if (!ZToPos(0, Value, p0x, p0y) || !ZToPos(100, Value, p100x, p100y) || !ZToPos(0, -Value, n0x, n0y)) return;
    if (WithLabel) DrawXLabel(GetXCircleLabel(Value), p0x, p0y);
    if (FlatArcs()) {
        // Arc takes plain canvas points, so in an orthogonal 3D view each corner and end point is
        // projected at depth Z beforehand.
        auto at = [&](int x, int y) { return Is3D() ? canvas->Calculate3DPosition(x, y, Z) : TPoint(x, y); };
        const TPoint a0 = at(r.Right - dx, yc), a1 = at(r.Right + dx, yc - 2 * dy), b1 = at(r.Right + dx, yc + 2 * dy);
        const TPoint s0 = at(p0x, p0y), s1 = at(p100x, p100y), e1 = at(n0x, n0y);
        // The upper arc runs from the rim to the right end and the lower one from the right end to
        // the rim, so both turn counterclockwise. Swapping the ends of either would select the
        // rest of its circle.
        canvas->Arc(a0.x, a0.y, a1.x, a1.y, s0.x, s0.y, s1.x, s1.y);
        canvas->Arc(a0.x, a0.y, b1.x, b1.y, s1.x, s1.y, e1.x, e1.y);
    }
    if (WithLabel) DrawXLabel(GetXCircleLabel(-Value), n0x, n0y);
}

// --- drawing --------------------------------------------------------------------------
void TSmithSeries::DoBeforeDrawValues() {
    // Cleared first so that, without a chart, DoAfterDrawValues cannot put back a rectangle from
    // an earlier draw.
    FChartRectSaved = false;
    TCanvas3D* canvas = Canvas3D();
    TSmithSeries* first = FirstOfFamily();
    if (FParentChart) {
        FOldChartRect = FParentChart->ChartRect;
        FChartRectSaved = true;
        // Every series of the family takes the labels' room of the first one,
        // so all share its circle; the rectangle is given back afterwards.
        if (canvas && first && first->CLabels()) {
            // With a font height of 12 and "360" 20 pixels wide, the rectangle loses 14 at top and
            // bottom and 20 at each side. This has to come before the inherited call, so that the
            // circle is laid out in the reduced rectangle.
            const int h = canvas->GetFontHeight() + 2, w = canvas->TextWidth("360");
            TRect& r = FParentChart->ChartRect;
            r.Top += h;
            r.Bottom -= h;
            r.Left += w;
            r.Right -= w;
        }
    }
    TCircledSeries::DoBeforeDrawValues();
    // Past this point the chart is known to exist, since FirstOfFamily returns null without one.
    if (!canvas || first != this) return;
    if (HasBackColor()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(CalcCircleBackColor());
    } else {
        canvas->Brush()->SetStyle(bsClear);
    }
    canvas->AssignVisiblePen(FCirclePen);
    const int cx = CircleXCenter(), cy = CircleYCenter(), w = CircleWidth() / 2, h = CircleHeight() / 2;
    canvas->EllipseWithZ(cx - w, cy - h, cx + w, cy + h, EndZ);
    if (CircleGradient()->Visible()) DrawCircleGradient();
    if (!FParentChart->AxisVisible() || !FParentChart->AxisBehind()) return;
    // Run before each circle because drawing a label changes the canvas state. The clear brush
    // matters for the resistance ellipses, which would otherwise fill over the background and the
    // arcs already drawn.
    auto prepare = [&](TChartPen* pen) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->SetBackMode(cbmTransparent);
        canvas->AssignVisiblePen(pen);
    };
    if (GetVertAxis() && GetVertAxis()->Visible()) {
        const bool labels = CLabels();
        for (double x : ReactanceGrid) {
            prepare(CCirclePen());
            DrawXCircle(x, MiddleZ, labels);
        }
    }
    if (GetHorizAxis() && GetHorizAxis()->Visible()) {
        const bool labels = RLabels();
        for (double r : ResistanceGrid) {
            prepare(RCirclePen());
            DrawRCircle(r, MiddleZ, labels);
        }
    }
}

// Must follow each DoBeforeDrawValues, or the chart rectangle would stay reduced and shrink again
// on the next draw.
void TSmithSeries::DoAfterDrawValues() {
    if (FChartRectSaved && FParentChart) FParentChart->ChartRect = FOldChartRect;
    FChartRectSaved = false;
    TCircledSeries::DoAfterDrawValues();
}

// An index of -1 asks for the series colour instead of a point's own. A hidden pen becomes a clear
// one, so DrawValue can go on tracking points without a visible line.
void TSmithSeries::LinePrepareCanvas(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (Pen()->Visible())
        canvas->AssignVisiblePenColor(Pen(), ValueIndex == -1 ? GetSeriesColor() : GetValueColor(ValueIndex));
    else
        canvas->Pen()->SetStyle(psClear);
    canvas->SetBackMode(cbmTransparent);
}

void TSmithSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // The line starts at the first point drawn, the last one when a turned
    // view draws the points backwards.
    if (ValueIndex == FirstDisplayedIndex()) FHasOld = false;
    int x, y;
    // A point without a reflection coefficient is left out; the line starts
    // again at the next point.
    if (!ZToPos(GetxValue(ValueIndex), GetyValue(ValueIndex), x, y)) {
        FHasOld = false;
        return;
    }
    // The pen is set for the point being reached, so each segment takes the colour of its end
    // point in drawing order.
    LinePrepareCanvas(ValueIndex);
    // Points falling on the same pixel add no segment.
    if (!FHasOld) canvas->MoveTo3D(x, y, StartZ);
    else if (x != OldX || y != OldY) canvas->LineWithZ(OldX, OldY, x, y, StartZ);
    OldX = x;
    OldY = y;
    FHasOld = true;
}

void TSmithSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Pointers come after the inherited drawing so that they lie on top of the line.
    TCircledSeries::DrawAllValues();
    if (!FPointer->Visible() || FirstDrawnIndex < 0) return;
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t) {
        int x, y;
        const TColor color = GetValueColor(t);
        if (color == clNone || !ZToPos(GetxValue(t), GetyValue(t), x, y)) continue;
        // Read afresh for each point, so a style chosen by the event handler applies to that point
        // alone.
        TSeriesPointerStyle style = FPointer->Style();
        if (OnGetPointerStyle) OnGetPointerStyle(this, t, style);
        FPointer->PrepareCanvas(canvas, color);
        FPointer->DrawPointer(canvas, Is3D(), x, y, FPointer->HorizSize(), FPointer->VertSize(), color, style);
    }
}

int TSmithSeries::Clicked(int X, int Y) {
    // Brings the mouse position into the plane at StartZ, where DrawValue puts the line, so it can
    // be compared with ZToPos results.
    if (TCanvas3D* canvas = Canvas3D()) canvas->Calculate2DPosition(X, Y, StartZ);
    const int result = TCircledSeries::Clicked(X, Y);
    if (result != -1 || !FPointer->Visible() || FirstDrawnIndex < 0) return result;
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t) {
        int x, y;
        if (!ZToPos(GetxValue(t), GetyValue(t), x, y)) continue;
        // The comparison is strict: a size of 4 accepts up to 3 pixels from the centre. Where
        // pointers overlap, the lowest index wins.
        if (std::abs(x - X) < FPointer->HorizSize() && std::abs(y - Y) < FPointer->VertSize()) return t;
    }
    return -1;
}

void TSmithSeries::SetParentChart(TCustomAxisPanel* Value) {
    TCircledSeries::SetParentChart(Value);
    // Only in the designer does attaching the series switch the chart to 2D; at run time the view
    // is left as it is.
    if (Value && ComponentState().Contains(csDesigning)) Value->SetView3D(false);
}

void TSmithSeries::AddSampleValues(int NumValues, bool) {
    // Resistances rise evenly from 0 to just under 6.5: four values give 0, 1.625, 3.25 and 4.875.
    // A count of zero adds nothing and never reaches the division.
    for (int t = 0; t < NumValues; ++t) AddXY(6.5 * t / NumValues, (RandomValue(t) + 3.8) / NumValues);
}

void TSmithSeries::PrepareForGallery(bool IsEnabled) {
    // Calls TChartSeries directly, passing over TCircledSeries. The settings below belong to the
    // chart, so they affect every series in it.
    TChartSeries::PrepareForGallery(IsEnabled);
    if (!FParentChart) return;
    FParentChart->Set3DPercent(5);
    FParentChart->RightAxis()->SetLabels(false);
    FParentChart->TopAxis()->SetLabels(false);
    if (TView3DOptions* o = FParentChart->View3DOptions()) {
        o->SetOrthogonal(false);
        o->SetElevation(360);
        o->SetZoom(90);
    }
}

void TSmithSeries::Assign(TPersistent* Source) {
    // A source of another class skips this block and goes only through the inherited Assign. The
    // pen and pointer are copied by content, so each series keeps its own objects.
    if (auto* s = dynamic_cast<TSmithSeries*>(Source)) {
        FCirclePen->Assign(s->FCirclePen);
        FImagSymbol = s->FImagSymbol;
        FPointer->Assign(s->FPointer);
    }
    TCircledSeries::Assign(Source);
}

void PlotSmithInitialization() {
    RegisterPlotSeries(TSmithSeries::StaticClass(), &PlotMsg_GallerySmith, &PlotMsg_GalleryExtended, 2);
}

void PlotSmithFinalization() { UnRegisterPlotSeries({TSmithSeries::StaticClass()}); }
