// PlotPolar: the polar, radar and polar bar series.
#include "chart/series/PlotPolar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

// Draws series on a circle, where a point's angle and its value on the vertical axis are turned
// into pixels by CalcXYPos. Before the values, the first active series of a family fits the circle
// and paints the background; the axes follow at once or wait for the last series of the family,
// depending on whether they lie behind. Each point is then joined to the previous one through OldX
// and OldY, or the whole line is drawn in one go when nothing varies along it. The radar uses the
// same code but replaces the circle by a polygon, and the polar bar series replaces the joining
// line by spokes.
AnsiString PlotPolarDegreeSymbol = "\xB0";   // "°" in code page 1251

namespace {
const bool gPlotPolarStreamClasses = (RegisterClasses({TPolarSeries::StaticClass(), TPolarBarSeries::StaticClass(),
                                              TRadarSeries::StaticClass()}),
                             true);

// The constructor and IsRadiusValuesStored must compare the same text. As a static inside the
// function it is built at the first call, whatever order other static objects are set up in.
const AnsiString& RadiusListName() {
    static const AnsiString name("Radius");
    return name;
}

// More grid steps than this round the circle draw no spokes: a tiny angle
// step would otherwise hold the paint for ever (the rings have the same cap).
constexpr double MaxGridSteps = 10000;

// An automatic colour has no fixed value to draw with, so the grid uses a mid grey in its place.
TColor GridPenColor(TChartPen* Pen) { return Pen->Color() == clPlotAuto ? static_cast<TColor>(0x808080) : Pen->Color(); }
}  // namespace

KW_IMPLEMENT_CLASS(TCustomPolarSeries)
void TCustomPolarSeries::DescribeClass(TClassBuilder<TCustomPolarSeries>& c) {
    using T = TCustomPolarSeries;
    // The general names are kept out of the stream; AngleValues and RadiusValues below are the
    // names meant for storing.
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues).Stored(false);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("AngleValues", &T::AngleValues, &T::SetAngleValues);
    c.Property("RadiusValues", &T::RadiusValues, &T::SetRadiusValues).Stored(&T::IsRadiusValuesStored);
    c.Property("CircleGradient", &T::CircleGradient, &T::SetCircleGradient);
    c.Property("CircleLabels", &T::CircleLabels, &T::SetCircleLabels).Default(false);
    c.Property("CircleLabelsFont", &T::CircleLabelsFont, &T::SetCircleLabelsFont);
    c.Property("CircleLabelsInside", &T::CircleLabelsInside, &T::SetCircleLabelsInside).Default(false);
    c.Property("CircleLabelsRotated", &T::CircleLabelsRotated, &T::SetCircleLabelsRotated).Default(false);
    c.Property("CirclePen", &T::CirclePen, &T::SetCirclePen);
    c.Property("ClockWiseLabels", &T::ClockWiseLabels, &T::SetClockWiseLabels).Default(false);
    c.Property("CloseCircle", &T::CloseCircle, &T::SetCloseCircle).Default(true);
    c.Property("LabelsMargin", &T::LabelsMargin, &T::SetLabelsMargin).Default(3);
    c.Property("Pointer", &T::Pointer, &T::SetPointer);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("OnGetPointerStyle", &T::OnGetPointerStyle);
    // The grid's steps live on the series' axes; the series offers them too.
    c.Property("AngleIncrement", &T::AngleIncrement, &T::SetAngleIncrement);
    c.Property("RadiusIncrement", &T::RadiusIncrement, &T::SetRadiusIncrement);
}

KW_IMPLEMENT_CLASS(TPolarSeries)
// The radar turns its circle itself each time it is drawn, so only the polar
// series offers the turn as a setting (the wind rose and clock their own).
void TPolarSeries::DescribeClass(TClassBuilder<TPolarSeries>& c) {
    c.Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle).Default(0);
}
KW_IMPLEMENT_CLASS(TPolarBarSeries)
void TPolarBarSeries::DescribeClass(TClassBuilder<TPolarBarSeries>&) {}
KW_IMPLEMENT_CLASS(TRadarSeries)
void TRadarSeries::DescribeClass(TClassBuilder<TRadarSeries>&) {}

TCustomPolarSeries::TCustomPolarSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    FPointer = new TSeriesPointer(this);
    YValues()->SetName(RadiusListName());
    // No fill by default. SetSeriesColor and CanDrawLineAtOnce test for this style, and
    // DrawSegmentTo fills a fan only when it has been changed.
    Brush()->SetStyle(bsClear);
    Brush()->DefaultStyle = bsClear;
    FCircleLabelsFont = new TPlotFont(TNotifyEvent(this, &TCustomPolarSeries::SubChanged));
    FCirclePen = CreateChartPen();
}

TCustomPolarSeries::~TCustomPolarSeries() {
    delete FCirclePen;
    delete FCircleLabelsFont;
    delete FPointer;
}

// True once the list differs from the state the constructor leaves it in: another name, date
// values, a sort order or a value source.
bool TCustomPolarSeries::IsRadiusValuesStored() const {
    const TChartValueList* v = YValues();
    return v->Name() != RadiusListName() || v->DateTime() || v->Order != loNone || !v->ValueSource().IsEmpty();
}

// Falls back to 10 degrees, that is 36 spokes, when there is no chart or axis or the increment is
// 0. DrawPolarCircle and DrawCircleGradient also take the angle between their corners from here.
double TCustomPolarSeries::AngleIncrement() const {
    TChartAxis* h = GetHorizAxis();
    if (!FParentChart || !h || h->Increment() == 0) return 10;
    return h->Increment();
}

void TCustomPolarSeries::SetAngleIncrement(double Value) {
    // The step is kept by the axis and not by the series: without a chart the value is dropped,
    // and series on the same axis share it.
    if (FParentChart && GetHorizAxis()) GetHorizAxis()->SetDesiredIncrement(Value);
}

double TCustomPolarSeries::RadiusIncrement() const {
    TChartAxis* v = GetVertAxis();
    return FParentChart && v ? v->Increment() : 0;
}

void TCustomPolarSeries::SetRadiusIncrement(double Value) {
    if (FParentChart && GetVertAxis()) GetVertAxis()->SetDesiredIncrement(Value);
}

// --- family -----------------------------------------------------------------------
TCustomPolarSeries* TCustomPolarSeries::FirstOfFamily() const {
    if (!FParentChart) return nullptr;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // The family is made of active series of this object's own class or one derived from it,
        // so polar and radar series do not count as one family unless their classes are related.
        // The test also makes the cast valid.
        if (s->Active() && s->InheritsFrom(ClassType())) return static_cast<TCustomPolarSeries*>(s);
    }
    return nullptr;
}

bool TCustomPolarSeries::IsLastOfFamily() const {
    if (!FParentChart) return true;
    const int self = FParentChart->SeriesList()->IndexOf(const_cast<TCustomPolarSeries*>(this));
    // Only later series matter. An inactive one is not drawn and cannot be left to finish the
    // family's work.
    for (int t = self + 1; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s->Active() && s->InheritsFrom(ClassType())) return false;
    }
    return true;
}

bool TCustomPolarSeries::DrawAxesBehind() {
    if (!FParentChart) return true;
    bool behind = FParentChart->AxisBehind();
    TView3DOptions* o = FParentChart->View3DOptions();
    // In a free 3D view the back wall can come after the series in drawing order, and the axes
    // then change sides along with it.
    if (FParentChart->View3D() && o && !o->Orthogonal() && FParentChart->DrawBackWallAfter(FParentChart->Width3D))
        behind = !behind;
    return behind;
}

// --- geometry ---------------------------------------------------------------------
namespace {
// Equal ends: the axis keeps equal ends MinAxisRange apart, as the smallest
// range it has, and such a scale has no radius to spread points on.
bool EqualEnds(double mn, double mx) { return !(mx - mn > 0) || mx <= mn + MinAxisRange; }

// Pixels from the centre, held well inside the integers: a point far beyond
// the circle keeps its direction, and adding the centre cannot overflow.
double Saturated(double pixels) {
    // Far below the limit of a 32-bit integer, about 2.1e9. NaN is replaced first, because clamp
    // would pass it on and its conversion to int is undefined.
    constexpr double kFar = 1e8;
    return std::isnan(pixels) ? 0 : std::clamp(pixels, -kFar, kFar);
}
}  // namespace

// Gives the pixel radii for a value on the vertical axis. On an axis from 0 to 200 with a circle
// radius of 100, the value 50 is a quarter of the way and gives 25. Without an axis, or with equal
// ends, both stay 0.
void TCustomPolarSeries::CalcXYRadius(double Value, int& XR, int& YR) {
    XR = YR = 0;
    TChartAxis* v = GetVertAxis();
    if (!v) return;
    if (EqualEnds(v->Minimum(), v->Maximum())) return;
    const double f = (Value - v->Minimum()) / (v->Maximum() - v->Minimum());
    XR = RoundInt(Saturated(XRadius() * f));
    YR = RoundInt(Saturated(f * YRadius()));
}

void TCustomPolarSeries::CalcXYPos(int ValueIndex, double RadiusX, double RadiusY, int& X, int& Y) {
    // The centre is set first, so each early return below leaves the point there.
    X = CircleXCenter();
    Y = CircleYCenter();
    TChartAxis* v = GetVertAxis();
    if (!v) return;
    const double mn = v->Minimum(), mx = v->Maximum(), dif = mx - mn;
    const double y = GetyValue(ValueIndex);
    const bool inverted = v->Inverted(), log = v->Logarithmic();
    // The distance from the end of the scale that lies at the centre. On an axis from 0 to 200 a
    // value of 50 is 50 away, or 150 when inverted; with a circle radius of 100 that gives 25 or
    // 75 pixels.
    const double d = inverted ? mx - y : y - mn;
    // The negated comparisons send NaN to the centre as well. A logarithmic scale also leaves a
    // distance of exactly 0 there.
    if (EqualEnds(mn, mx) || (log ? !(d > 0) : !(d >= 0))) return;
    double rx, ry;
    if (log) {
        // No logarithm of 0 or less: such a scale puts the point at the centre.
        if (!(mn > 0) || !(mx > mn) || !(y > 0)) return;
        const double range = std::log(mx) - std::log(mn);
        // On an axis from 1 to 1000 the value 10 lies a third of the way out, so a circle radius
        // of 150 gives 50 pixels.
        const double f = inverted ? std::log(mx) - std::log(y) : std::log(y) - std::log(mn);
        rx = RoundInt(Saturated(RadiusX * f / range));
        ry = RoundInt(Saturated(RadiusY * f / range));
    } else {
        rx = Saturated(d * RadiusX / dif);
        ry = Saturated(d * RadiusY / dif);
    }
    // X follows from the horizontal radius alone and Y from the vertical
    // one: both from one angle.
    AngleToPos(GetxValue(ValueIndex) * PiDegree, rx, ry, X, Y);
}

// Computes the whole position and gives back half of it; code that needs both coordinates does
// better to call CalcXYPos once.
int TCustomPolarSeries::CalcXPos(int ValueIndex) {
    int x, y;
    CalcXYPos(ValueIndex, XRadius(), YRadius(), x, y);
    return x;
}

int TCustomPolarSeries::CalcYPos(int ValueIndex) {
    int x, y;
    CalcXYPos(ValueIndex, XRadius(), YRadius(), x, y);
    return y;
}

TPoint TCustomPolarSeries::CircleCorner(double Degrees, int XR, int YR) const {
    TPoint p;
    AngleToPos(Degrees * PiDegree, XR, YR, p.x, p.y);
    return p;
}

void TCustomPolarSeries::FillTriangle(const TPoint& P0, const TPoint& P1, int Z) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // The pen is cleared while filling, or the triangle's two sides towards the centre would show
    // as lines. The old style is put back for the outline the callers draw next.
    const TPenStyle old = canvas->Pen()->Style();
    canvas->Pen()->SetStyle(psClear);
    canvas->TriangleWithZ(P0, P1, TPoint(CircleXCenter(), CircleYCenter()), Z);
    canvas->Pen()->SetStyle(old);
}

void TCustomPolarSeries::DrawPolarCircle(int XR, int YR, int Z) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const int cx = CircleXCenter(), cy = CircleYCenter();
    if (PolygonSides <= 0) {
        canvas->EllipseWithZ(cx - XR, cy - YR, cx + XR, cy + YR, Z);
        return;
    }
    const double step = AngleIncrement();
    TPoint prev = CircleCorner(0, XR, YR);
    // Runs one past the last side to close the outline: 5 sides with a step of 72 visit 0, 72,
    // 144, 216, 288 and 360 degrees. The first round has equal ends and only starts the chain.
    for (int k = 0; k <= PolygonSides; ++k) {
        const TPoint p = CircleCorner(k * step, XR, YR);
        // The fill goes first, so that the outline lies on top of it.
        if (canvas->Brush()->Style() != bsClear) FillTriangle(prev, p, Z);
        canvas->LineWithZ(prev.x, prev.y, p.x, p.y, Z);
        prev = p;
    }
}

void TCustomPolarSeries::DrawRing(double Value, int Z) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    int xr, yr;
    CalcXYRadius(Value, xr, yr);
    // A filled ring would cover the smaller rings and whatever else lies inside it.
    canvas->Brush()->SetStyle(bsClear);
    DrawPolarCircle(xr, yr, Z);
}

void TCustomPolarSeries::DrawZone(double Min, double Max, int Z) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const int cx = CircleXCenter(), cy = CircleYCenter();
    int xr, yr;
    CalcXYRadius(Min, xr, yr);
    // The inner circle becomes the clip before the outer one is filled, so that only the band
    // between the two radii is painted. The clip has to be removed afterwards, or it would affect
    // later drawing.
    canvas->ClipEllipse(TRect(cx - xr, cy - yr, cx + xr, cy + yr), true);
    CalcXYRadius(Max, xr, yr);
    canvas->EllipseWithZ(cx - xr, cy - yr, cx + xr, cy + yr, Z);
    canvas->UnClipRectangle();
}

void TCustomPolarSeries::DrawCircleGradient() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (PolygonSides <= 0) {
        TCircledSeries::DrawCircleGradient();
        return;
    }
    const double step = AngleIncrement();
    std::vector<TPoint> points;
    for (int k = 0; k < PolygonSides; ++k) {
        // One corner per side and no repeated last one, unlike the outline, because a polygon
        // closes by itself.
        TPoint p = CircleCorner(k * step, CircleWidth() / 2, CircleHeight() / 2);
        // Clipping works on screen positions, so in 3D the corners are projected first, onto the
        // depth where the chart's back lies.
        if (Is3D()) p = canvas->Calculate3DPosition(p.x, p.y, FParentChart->Width3D);
        points.push_back(p);
    }
    canvas->ClipPolygon(points.data(), static_cast<int>(points.size()));
    // The gradient fills the rectangle around the corners, and the clip cuts it down to the
    // polygon.
    CircleGradient()->Draw(canvas, RectFromPolygon(points.data(), static_cast<int>(points.size())));
    canvas->UnClipRectangle();
}

// --- drawing ----------------------------------------------------------------------
void TCustomPolarSeries::DoBeforeDrawValues() {
    FChartRectSaved = false;
    if (FParentChart) {
        // Saved before the labels shrink the rectangle; DoAfterDrawValues puts it back. The flag
        // tells it whether there is something to restore.
        FOldChartRect = FParentChart->ChartRect;
        FChartRectSaved = true;
    }
    TCircledSeries::DoBeforeDrawValues();
    TCanvas3D* canvas = Canvas3D();
    TCustomPolarSeries* first = FirstOfFamily();
    if (!canvas || !first) return;
    // Every series of the family takes the labels' room of the first one, so
    // all share its circle; the rectangle is given back after the series.
    if (first->FCircleLabels && !first->FCircleLabelsInside) {
        // The font must be chosen before measuring, since height and width depend on it. "360" is
        // the widest number expected round the circle.
        canvas->AssignFont(first->FCircleLabelsFont);
        const int h = canvas->GetFontHeight() + 2, w = canvas->TextWidth("360");
        TRect& r = FParentChart->ChartRect;
        // Room is taken on both sides so that the circle keeps its centre: a font height of 14
        // removes 16 rows above and 16 below.
        r.Top += h;
        r.Bottom -= h;
        r.Left += w;
        r.Right -= w;
        FitCircle(r);
    }
    // Later series of the family stop here; a second background would cover the series already
    // drawn.
    if (first != this) return;
    DrawPolarBackground();
    if (DrawAxesBehind()) DrawAxis();
}

void TCustomPolarSeries::DrawPolarBackground() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (HasBackColor()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(CalcCircleBackColor());
    } else {
        canvas->Brush()->SetStyle(bsClear);
    }
    auto* panel = dynamic_cast<TCustomPlotPanelExtended*>(FParentChart);
    TView3DOptions* o = FParentChart->View3DOptions();
    // The image is clipped by an ellipse, which fits the circle only in a flat or orthogonal view.
    if (panel && panel->HasBackImage() && panel->BackImage()->Inside() && (!Is3D() || (o && o->Orthogonal()))) {
        TRect r = CircleRect();
        r = TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        if (Is3D()) r = canvas->CalcRect3D(r, FParentChart->Width3D);
        canvas->ClipEllipse(r, false);
        canvas->StretchDraw(r, panel->BackImage()->Graphic());
        canvas->UnClipRectangle();
    }
    // The outline comes after the image, which would otherwise hide it.
    canvas->AssignVisiblePen(FCirclePen);
    DrawPolarCircle(CircleWidth() / 2, CircleHeight() / 2, EndZ);
    if (CircleGradient()->Visible()) DrawCircleGradient();
}

void TCustomPolarSeries::DoAfterDrawValues() {
    // The counterpart to the call in DoBeforeDrawValues: axes in front wait until the last active
    // series of the family is done, so no series covers them. The test must give the same answer
    // both times, or the axes would be drawn twice or not at all.
    if (!DrawAxesBehind() && IsLastOfFamily()) DrawAxis();
    // Given back before the next series starts; otherwise each series of the family would take the
    // labels' room from an already reduced rectangle.
    if (FChartRectSaved && FParentChart) FParentChart->ChartRect = FOldChartRect;
    FChartRectSaved = false;
    TCircledSeries::DoAfterDrawValues();
}

// Index -1 asks for the series as a whole and uses the series colour, whatever the pen's own is.
// For a point, the pen's colour wins unless it is automatic.
void TCustomPolarSeries::LinePrepareCanvas(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (Pen()->Visible()) {
        TColor c = Pen()->Color();
        if (ValueIndex == -1) c = GetSeriesColor();
        else if (c == clPlotAuto) c = GetValueColor(ValueIndex);
        canvas->AssignVisiblePenColor(Pen(), c);
    } else {
        // A hidden pen must still be cleared on the canvas, because the segment code draws its
        // lines without asking again.
        canvas->Pen()->SetStyle(psClear);
    }
    canvas->SetBackMode(cbmTransparent);
}

void TCustomPolarSeries::DrawValue(int ValueIndex) {
    int x, y;
    CalcXYPos(ValueIndex, XRadius(), YRadius(), x, y);
    LinePrepareCanvas(ValueIndex);
    InternalDrawValue(ValueIndex, x, y);
    // Stored after the drawing, which needs the previous point in these fields as the start of its
    // segment.
    OldX = x;
    OldY = y;
}

// Draws from OldX, OldY to the given position, so the caller has to have the start in those
// fields. With a brush set, the triangle to the centre is filled first; the triangles of all
// segments together form the filled area.
void TCustomPolarSeries::DrawSegmentTo(int ValueIndex, int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (Brush()->Style() != bsClear) {
        canvas->AssignBrush(Brush(), GetValueColor(ValueIndex));
        const TPoint a{OldX, OldY}, b{X, Y};
        TPlotBlend* blend = nullptr;
        if (FTransparency > 0) {
            // Blending works on a screen rectangle, so the three corners are projected before the
            // rectangle round them is taken.
            const TPoint c = canvas->Calculate3DPosition(CircleXCenter(), CircleYCenter(), StartZ);
            const TPoint p = canvas->Calculate3DPosition(a, StartZ), q = canvas->Calculate3DPosition(b, StartZ);
            blend = canvas->BeginBlending(RectFromTriangle(c, p, q), FTransparency);
        }
        FillTriangle(a, b, StartZ);
        // The blend ends before the line is drawn, so the transparency applies to the fill alone.
        if (blend) canvas->EndBlending(blend);
        // Filling has changed the canvas state, so pen and back mode are set again for the line.
        LinePrepareCanvas(ValueIndex);
    }
    canvas->LineWithZ(OldX, OldY, X, Y, StartZ);
}

void TCustomPolarSeries::InternalDrawValue(int ValueIndex, int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // The first point has nothing to be joined to and only moves the pen. A point on the same
    // pixel as the previous one adds nothing and is skipped.
    if (ValueIndex == FirstDrawnIndex) canvas->MoveTo3D(X, Y, StartZ);
    else if (X != OldX || Y != OldY) DrawSegmentTo(ValueIndex, X, Y);
    // Closes the line from the last drawn point to point 0, even if drawing started at a later
    // index.
    if (ValueIndex == LastDrawnIndex && FCloseCircle && Count() > 0) {
        const int x0 = CalcXPos(0), y0 = CalcYPos(0);
        if (x0 == X && y0 == Y) return;
        if (ColorEachPoint() && canvas->Brush()->Style() != bsClear)
            canvas->AssignVisiblePenColor(Pen(), GetValueColor(0));
        const int ox = OldX, oy = OldY;
        // The closing segment starts at the last point, which DrawValue has not stored yet. The
        // old values are put back afterwards, as DrawValue updates them itself.
        OldX = X;
        OldY = Y;
        DrawSegmentTo(ValueIndex, x0, y0);
        OldX = ox;
        OldY = oy;
    }
}

void TPolarBarSeries::InternalDrawValue(int ValueIndex, int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    // Each bar is a spoke of its own, so a null point simply leaves a gap, and neither the
    // previous point nor the closing segment plays a part.
    if (!canvas || IsNull(ValueIndex)) return;
    canvas->AssignVisiblePenColor(Pen(), GetValueColor(ValueIndex));
    canvas->LineWithZ(CircleXCenter(), CircleYCenter(), X, Y, StartZ);
}

// A flat line of one colour, with a thin solid pen and no fan under it:
// what DrawValue draws point by point, drawn as one line.
bool TCustomPolarSeries::CanDrawLineAtOnce() {
    // Whatever could change from one segment to the next rules the shortcut out: fills, depth and
    // point colours. The polar bars are excluded because their lines start at the centre and do
    // not join.
    return PlotLineColumnReduction && !Is3D() && Brush()->Style() == bsClear && Pen()->Visible() &&
           PlotPenDrawsThinSolid(Pen()) && !ColorEachPoint() && !HasPointColors() &&
           !dynamic_cast<TPolarBarSeries*>(this);
}

// Each point is placed once, and runs of points in one pixel column are
// drawn through the few that add pixels: the same pixels as the segments
// one by one.
void TCustomPolarSeries::DrawLineAtOnce() {
    TCanvas3D* canvas = Canvas3D();
    if (FirstDrawnIndex < 0) return;
    // Setting the pen once is enough, because the caller has made sure that all points share one
    // colour.
    LinePrepareCanvas(FirstDrawnIndex);
    TColumnPolyline line(canvas, FLineBuffer);
    const double xr = XRadius(), yr = YRadius();
    int x = 0, y = 0;
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex; ++t) {
        CalcXYPos(t, xr, yr, x, y);
        if (t == FirstDrawnIndex) {
            canvas->MoveTo3D(x, y, StartZ);
        } else if (x != OldX || y != OldY) {
            line.MoveTo(OldX, OldY);
            line.LineTo(x, y);
        }
        // Updated even when the point fell on the same pixel. After the loop x and y hold the last
        // point, where the closing segment starts.
        OldX = x;
        OldY = y;
    }
    if (FCloseCircle && Count() > 0) {
        int x0, y0;
        CalcXYPos(0, xr, yr, x0, y0);
        if (x0 != x || y0 != y) {
            line.MoveTo(x, y);
            line.LineTo(x0, y0);
        }
    }
    line.Finish();
}

void TCustomPolarSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (CanDrawLineAtOnce()) DrawLineAtOnce();
    else TCircledSeries::DrawAllValues();
    // The markers are drawn in a second pass, so that no line or fill of a later segment covers
    // them.
    if (!FPointer->Visible() || FirstDrawnIndex < 0) return;
    const bool is3D = Is3D();
    // The extra test against Count keeps the index valid should the drawn range reach past the
    // points.
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t) {
        const TColor color = GetValueColor(t);
        if (color == clNone) continue;
        TSeriesPointerStyle style = FPointer->Style();
        if (OnGetPointerStyle) OnGetPointerStyle(this, t, style);
        FPointer->PrepareCanvas(canvas, color);
        FPointer->DrawPointer(canvas, is3D, CalcXPos(t), CalcYPos(t), FPointer->HorizSize(), FPointer->VertSize(),
                              color, style);
    }
}

void TCustomPolarSeries::DrawAxis() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    FParentChart->DoOnBeforeDrawAxes();
    const int cx = CircleXCenter(), cy = CircleYCenter();
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    // Spokes and angle labels.
    if (h && (h->Grid()->Visible() || FCircleLabels)) {
        // An increment of 0 or less would never get round the circle, so 10 degrees are used.
        double step = h->Increment();
        if (step <= 0) step = 10;
        // A step of 10 gives 36 spokes and passes; a step of 0.01 would give 36000, and neither
        // spokes nor labels are drawn.
        if (360.0 / step < MaxGridSteps) {
            canvas->Brush()->SetStyle(bsClear);
            canvas->SetBackMode(cbmTransparent);
            const bool grid = h->Grid()->Visible();
            for (int k = 0;; ++k) {
                // Multiplied rather than summed up, so rounding errors do not build up from spoke
                // to spoke.
                const double angle = k * step;
                // A step of 90 gives 0, 90, 180 and 270. The angle 360 is left out, as it would
                // repeat the spoke at 0, and the small margin catches a last step that rounding
                // leaves just below it.
                if (!(angle < 360 - MinAxisIncrement)) break;
                if (FCircleLabels) DrawCircleLabel(angle, k);
                if (grid) {
                    canvas->AssignVisiblePenColor(h->Grid(), GridPenColor(h->Grid()));
                    const TPoint p = CircleCorner(angle, XRadius(), YRadius());
                    canvas->LineWithZ(cx, cy, p.x, p.y, EndZ);
                }
            }
        }
    }
    // Rings.
    if (v && v->Grid()->Visible()) {
        const double step = v->CalcIncrement();
        const double mx = v->Maximum(), mn = v->Minimum();
        // Besides limiting the number of rings, this keeps the quotient within integer range and
        // refuses steps of 0 or less, by which the next lines would divide.
        if (step > 0 && std::fabs(mx / step) < 2147483647.0 && std::fabs((mx - mn) / step) < MaxGridSteps) {
            canvas->AssignVisiblePenColor(v->Grid(), GridPenColor(v->Grid()));
            canvas->SetBackMode(cbmTransparent);
            // With a maximum of 95 and a step of 20 the rings start at the rounded 80, or at 95
            // itself without rounding, and go inwards from there.
            const double start = v->RoundFirstLabel() ? std::trunc(mx / step) * step : mx;
            // Counted steps: the value never sticks on a step too small for it.
            const int limit = static_cast<int>(MaxGridSteps) + 4;
            int k = 0;
            auto value = [&] { return start - k * step; };
            // Decides whether rings on the very ends are drawn. From 0 to 80 in steps of 20 this
            // branch draws 80, 60, 40, 20 and 0, the other one only 60, 40 and 20. The leading
            // loop skips starts beyond the maximum: truncating -15 by a step of 10 gives -10.
            if (v->LabelsOnAxis()) {
                while (k < limit && value() > mx) ++k;
                for (; k < 2 * limit && value() >= mn; ++k) DrawRing(value(), EndZ);
            } else {
                while (k < limit && value() >= mx) ++k;
                for (; k < 2 * limit && value() > mn; ++k) DrawRing(value(), EndZ);
            }
        }
    }
    // The chart's axes as radius scales.
    if (!FParentChart->AxisVisible() || !v) return;
    const double mn = v->Minimum(), mx = v->Maximum(), inc = v->Increment();
    // The axis settings are changed for a moment while the chart is being painted, and that must
    // not call for another repaint.
    TNoRepaint guard(FParentChart);
    // Borrows one of the chart's axes to show the radius scale: it takes on the vertical axis'
    // range, increment and logarithmic setting for a single drawing and then gets its own settings
    // back.
    auto drawScale = [&](TChartAxis* a, int pos, int start, int end, int side, bool inverted) {
        if (!a || !a->Visible()) return;
        const bool oldLog = a->Logarithmic(), oldInverted = a->Inverted();
        a->SetLogarithmic(v->Logarithmic());
        a->InternalSetInverted(inverted);
        // Side is 1 for right or below and -1 for left or above. At position 200 with ticks of 4
        // pixels the labels start at 204, or at 196 on the other side, and the title lies beyond
        // them.
        const int labels = pos + side * a->SizeTickAxis();
        const int title = labels + side * a->SizeLabels();
        try {
            a->CustomDrawMinMaxStartEnd(labels, title, pos, false, mn, mx, inc, start, end);
        } catch (...) {
            // The settings are restored on failure too, or the chart's axis would keep the
            // borrowed ones.
            a->InternalSetInverted(oldInverted);
            a->SetLogarithmic(oldLog);
            throw;
        }
        a->InternalSetInverted(oldInverted);
        a->SetLogarithmic(oldLog);
    };
    TChartAxis* right = FParentChart->RightAxis();
    // Runs from the top of the circle down to the centre. It is the only scale of a polygon, where
    // it follows the vertical axis' direction.
    drawScale(right, cx, cy - YRadius(), cy, 1, PolygonSides > 0 ? v->Inverted() : right->Inverted());
    if (PolygonSides > 0) return;
    // Here the centre is at the start of the stretch, not at its end, so the scale is inverted to
    // keep its minimum at the centre. The same holds for the top axis, whose centre lies at the
    // right end.
    drawScale(FParentChart->LeftAxis(), cx, cy, cy + YRadius(), -1, true);
    drawScale(FParentChart->TopAxis(), cy, cx - XRadius(), cx, -1, true);
    drawScale(FParentChart->BottomAxis(), cy, cx, cx + XRadius(), 1, FParentChart->BottomAxis()->Inverted());
}

void TCustomPolarSeries::DrawCircleLabel(double Angle, int Index) {
    TCanvas3D* canvas = Canvas3D();
    canvas->AssignFont(FCircleLabelsFont);
    const int h = canvas->GetFontHeight();
    double a = Angle;
    if (a >= 360) a -= 360;
    // The text is taken before the rotation is added below, so it names the angle on the scale and
    // not the one on the screen.
    const AnsiString text = GetCircleLabel(a, Index);
    double rx = XRadius(), ry = YRadius();
    double m = FLabelsMargin / 100.0;
    // Inside labels first give up room for their own text, and the negative margin then moves them
    // further inwards.
    if (FCircleLabelsInside) {
        rx -= canvas->TextWidth("   ");
        ry -= h;
        m = -m;
    }
    // The margin is a percentage of the radius: with a radius of 200 and a margin of 3 the label
    // sits at 206.
    rx += RoundInt(rx * m);
    ry += RoundInt(ry * m);
    int x, y;
    AngleToPos(a * PiDegree, rx, ry, x, y);
    // From here on the angle is the one seen on the screen, which decides how the text is aligned.
    a += RotationAngle();
    while (a >= 360) a -= 360;
    canvas->SetBackMode(cbmTransparent);
    // True for the left half of the circle, where text has to end at the circle and not begin
    // there.
    const bool back = 90 < a && a < 270;
    if (FCircleLabelsRotated) {
        const int s = back ? 1 : -1;
        // Moves the text by half its height across its own direction, so that its middle and not
        // its edge lies on the spoke.
        x += s * RoundInt(std::sin(a * PiDegree) * h / 2);
        y += s * RoundInt(std::cos(a * PiDegree) * h / 2);
        canvas->SetTextAlign(back ? TA_RIGHT : TA_LEFT);
        // On the left half the text is turned by another 180 degrees, so that it does not stand
        // upside down; the right alignment chosen above makes up for it.
        canvas->RotateLabel3D(x, y, EndZ, text, back ? a + 180 : a);
        return;
    }
    // The position is the text's upper edge. Labels at the sides are centred on their spoke,
    // labels in the upper half move up by their full height, and those below stay.
    if (a == 0 || a == 180) y -= h / 2;
    else if (0 < a && a < 180) y -= h;
    int align;
    // Straight up or down the text is centred. Elsewhere it points away from the circle, or
    // towards the centre when the labels are inside.
    if (a == 90 || a == 270) align = TA_CENTER;
    else if (FCircleLabelsInside) align = back ? TA_LEFT : TA_RIGHT;
    else align = back ? TA_RIGHT : TA_LEFT;
    const int w = canvas->TextWidth("0") / 2;
    // At the two sides the text would touch the circle, so it is moved off by half the width of a
    // digit.
    if (a == 0) x += w;
    else if (a == 180) x -= w;
    canvas->SetTextAlign(align);
    canvas->TextOut3D(x, y, EndZ, text);
}

AnsiString TCustomPolarSeries::GetCircleLabel(double Angle, int) {
    // Counts the other way round: 90 becomes 270. Angle 0 would become 360 and is brought back to
    // 0.
    double a = FClockWiseLabels ? 360 - Angle : Angle;
    if (a == 360) a = 0;
    return FloatToStr(a) + PlotPolarDegreeSymbol;
}

void TCustomPolarSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    Marks()->Callout()->ApplyArrowLength(&APosition);
    TCircledSeries::DrawMark(ValueIndex, St, APosition);
}

// --- mouse and legend ---------------------------------------------------------------
int TCustomPolarSeries::Clicked(int X, int Y) {
    // One mapping serves for all points, because the whole series lies in the plane at StartZ. X
    // and Y are changed for the base class and the marker test alike.
    if (TCanvas3D* canvas = Canvas3D()) canvas->Calculate2DPosition(X, Y, StartZ);
    const int result = TCircledSeries::Clicked(X, Y);
    // The base class' result wins; the markers are tried only after it has found nothing, and the
    // lowest index among them is returned.
    if (result != -1 || !FPointer->Visible() || FirstDrawnIndex < 0) return result;
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t)
        if (std::abs(CalcXPos(t) - X) < FPointer->HorizSize() && std::abs(CalcYPos(t) - Y) < FPointer->VertSize())
            return t;
    return -1;
}

void TCustomPolarSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const bool line = Pen()->Visible();
    if (line) {
        // For an index of -1 this chooses the series colour, the same one the pointer below gets.
        LinePrepareCanvas(ValueIndex);
        canvas->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
    }
    if (FPointer->Visible())
        PlotPointerDrawLegend(FPointer, ValueIndex == -1 ? GetSeriesColor() : GetValueColor(ValueIndex), Rect, line);
    else if (!line)
        TCircledSeries::DrawLegendShape(ValueIndex, Rect);
}

// --- settings -----------------------------------------------------------------------
void TCustomPolarSeries::SetSeriesColor(TColor Value) {
    TCircledSeries::SetSeriesColor(Value);
    // Without a fill the line is what shows the series, so its pen takes the series colour.
    if (Brush()->Style() == bsClear) Pen()->SetColor(Value);
}

void TCustomPolarSeries::SetParentChart(TCustomAxisPanel* Value) {
    TCircledSeries::SetParentChart(Value);
    // Applies only while the chart is being designed; at run time the chart's 3D setting is left
    // alone.
    if (Value && ComponentState().Contains(csDesigning)) Value->SetView3D(false);
}

void TCustomPolarSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomPolarSeries*>(Source)) {
        FCircleLabels = s->FCircleLabels;
        // Font, pen and pointer are copied by content, so each series keeps its own objects. The
        // base class follows last and also takes sources of other classes.
        FCircleLabelsFont->Assign(s->FCircleLabelsFont);
        FCircleLabelsInside = s->FCircleLabelsInside;
        FCircleLabelsRotated = s->FCircleLabelsRotated;
        FCirclePen->Assign(s->FCirclePen);
        FLabelsMargin = s->FLabelsMargin;
        FClockWiseLabels = s->FClockWiseLabels;
        FCloseCircle = s->FCloseCircle;
        FPointer->Assign(s->FPointer);
        FTransparency = s->FTransparency;
    }
    TCircledSeries::Assign(Source);
}

// --- samples and gallery ---------------------------------------------------------------
void TCustomPolarSeries::AddSampleValues(int NumValues, bool) {
    // Spreads the points evenly round the circle: four of them lie at 90, 180, 270 and 360
    // degrees. The added 1 lifts a random radius of 0 off the centre.
    for (int t = 1; t <= NumValues; ++t) AddXY(t * 360.0 / NumValues, RandomValue(1000) + 1);
}

void TCustomPolarSeries::PrepareForGallery(bool IsEnabled) {
    TCircledSeries::PrepareForGallery(IsEnabled);
    SetCircled(true);
    if (!FParentChart) return;
    // Four spokes are enough for a small picture.
    if (GetHorizAxis()) GetHorizAxis()->SetDesiredIncrement(90);
    FParentChart->Set3DPercent(5);
    FParentChart->RightAxis()->SetLabels(false);
    FParentChart->TopAxis()->SetLabels(false);
    if (TView3DOptions* o = FParentChart->View3DOptions()) {
        o->SetOrthogonal(false);
        o->SetElevation(360);
        o->SetZoom(90);
    }
}

void TCustomPolarSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCircledSeries::CreateSubGallery(AddSubChart);
    // The order must match the cases of SetSubGallery, from PlotMsg_NoPoint as 1 to
    // PlotMsg_NoCircle as 6. Other indexes go on to the base class there.
    for (const AnsiString* name : {&PlotMsg_NoPoint, &PlotMsg_NoLine, &PlotMsg_Filled, &PlotMsg_Labels,
                                   &PlotMsg_NoBorder, &PlotMsg_NoCircle})
        AddSubChart(*name);
}

void TCustomPolarSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustomPolarSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->Pointer()->SetVisible(false); break;
    case 2: s->Pen()->SetVisible(false); break;
    case 3: s->Brush()->SetStyle(bsSolid); break;
    case 4: s->SetCircleLabels(true); break;
    case 5: s->Pointer()->Pen()->SetVisible(false); break;
    case 6: s->CirclePen()->SetVisible(false); break;
    default: TCircledSeries::SetSubGallery(Series, Index); break;
    }
}

// --- radar -----------------------------------------------------------------------------
void TRadarSeries::DoBeforeDrawChart() {
    TCustomPolarSeries::DoBeforeDrawChart();
    // Settings of the drawing itself: no repaint may follow from them.
    TNoRepaint guard(FParentChart);
    // Turns the circle by a quarter, so that the first corner stands at the top instead of at the
    // right.
    SetRotationAngle(90);
    // The fullest series of the chart sets the number of corners for all. Without values it is 0,
    // and the drawing code falls back to a plain circle.
    PolygonSides = FParentChart ? FParentChart->GetMaxValuesCount() : 0;
    // Five corners give 72 degrees. AngleIncrement reads this step back, so polygon, spokes and
    // points share the same corners.
    if (PolygonSides > 0 && GetHorizAxis()) GetHorizAxis()->SetDesiredIncrement(360.0 / PolygonSides);
}

// The angle comes from the point's index and not from its X value: with 5 corners point 2 lies at
// 144 degrees. Clockwise order mirrors the index, so point 1 of 5 takes place 3, at 216 degrees.
double TRadarSeries::GetxValue(int Index) const {
    const int j = ClockWiseLabels() ? Count() - Index - 1 : Index;
    return PolygonSides <= 0 ? 0 : 360.0 / PolygonSides * j;
}

AnsiString TRadarSeries::GetCircleLabel(double, int Index) {
    // Mirrored with the same formula as GetxValue, so that a label stays with its point in either
    // direction. A point without a label is shown by its number.
    const int j = ClockWiseLabels() ? Count() - Index - 1 : Index;
    const AnsiString label = j >= 0 ? GetXLabel(j) : AnsiString();
    return label.IsEmpty() ? IntToStr(j) : label;
}

void TRadarSeries::AddSampleValues(int NumValues, bool) {
    const AnsiString* labels[5] = {&PlotMsg_PieSample1, &PlotMsg_PieSample2, &PlotMsg_PieSample3,
                                   &PlotMsg_PieSample4, &PlotMsg_PieSample5};
    // The five sample names repeat when more values are asked for.
    for (int t = 0; t < NumValues; ++t) Add(RandomValue(1000), *labels[t % 5]);
}

void TRadarSeries::PrepareForGallery(bool IsEnabled) {
    TCustomPolarSeries::PrepareForGallery(IsEnabled);
    // Five points give the preview a pentagon.
    FillSampleValues(5);
}

void PlotPolarInitialization() {
    RegisterPlotSeries(TPolarSeries::StaticClass(), &PlotMsg_GalleryPolar, &PlotMsg_GalleryExtended, 2);
    RegisterPlotSeries(TRadarSeries::StaticClass(), &PlotMsg_GalleryRadar, &PlotMsg_GalleryExtended, 2);
    RegisterPlotSeries(TPolarBarSeries::StaticClass(), &PlotMsg_GalleryPolarBar, &PlotMsg_GalleryExtended, 2);
}

void PlotPolarFinalization() {
    // Has to list the same three classes that the initialization registers.
    UnRegisterPlotSeries(
        {TPolarSeries::StaticClass(), TRadarSeries::StaticClass(), TPolarBarSeries::StaticClass()});
}
