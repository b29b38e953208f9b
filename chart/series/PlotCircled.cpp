// PlotCircled: the circled series base.
#include "chart/series/PlotCircled.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// cos and sin of A to within a few units in the last place, without the
// library's rounding-mode switch: the reduction by pi/2 in three parts and
// the usual polynomials of the quarter circle. False outside the range
// where the reduction stays exact.
bool QuickCosSin(double A, double& Cos, double& Sin) {
    // Written as a negated comparison so that NaN is refused too, which a plain >= test would let
    // through.
    if (!(std::fabs(A) < 65536)) return false;
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2_1 = 1.57079632673412561417e+00;   // first 33 bits of pi/2
    constexpr double pio2_2 = 6.07710050630396597660e-11;   // next 33 bits
    constexpr double pio2_2t = 2.02226624879595063154e-21;  // pi/2 - pio2_1 - pio2_2
    // k is the nearest whole number of quarter turns. The cast cuts towards zero, so the half
    // added has the sign of A. For A = 2: 1.273 + 0.5 gives k = 1 and leaves r = 2 - 1.5708 =
    // 0.4292.
    const long long k = static_cast<long long>(A * twoOverPi + (A < 0 ? -0.5 : 0.5));
    const double kd = static_cast<double>(k);
    // The order of the subtractions matters. |k| stays below 2^16 here, so k times a 33-bit part
    // fits a double without rounding; merging the three parts into one constant would lose the low
    // bits of r.
    const double r = ((A - kd * pio2_1) - kd * pio2_2) - kd * pio2_2t;
    // Pairs of terms side by side: short chains of dependent steps.
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double sp = (-1.66666666666666324348e-01 + z * 8.33333333332248946124e-03) +
                      z2 * (-1.98412698298579493134e-04 + z * 2.75573137070700676789e-06) +
                      z4 * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10);
    const double cp = (4.16666666666666019037e-02 + z * -1.38888888888741095749e-03) +
                      z2 * (2.48015872894767294178e-05 + z * -2.75573143513906633035e-07) +
                      z4 * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11);
    const double sn = r + r * z * sp, cs = (1 - 0.5 * z) + z2 * cp;
    // An odd quarter turn swaps the two functions. For A = 2, k = 1: Cos takes sin(0.4292) = 0.416
    // and Sin takes cos(0.4292) = 0.909.
    const bool odd = k & 1;
    Cos = odd ? sn : cs;
    Sin = odd ? cs : sn;
    // Cosine is negative for k mod 4 of 1 and 2, sine for 2 and 3. With k = 1 the cosine becomes
    // -0.416 and the sine stays positive. The bit tests also hold for negative k: -1 behaves like
    // 3.
    if ((k + 1) & 2) Cos = -Cos;
    if (k & 2) Sin = -Sin;
    return true;
}

// V rounded as RoundInt rounds the exact product would be, when V lies
// clearly away from a half: the quick cosine's error moves it by far less
// than the margin.
bool ClearlyRounded(double V, double Radius, int& Out) {
    // Refuses NaN as well, and keeps the cast to int below within range.
    if (!(std::fabs(V) < 1e9)) return false;
    // To the nearest whole number by adding and taking away 1.5 * 2^52.
    constexpr double kShift = 6755399441055744.0;
    // Doubles of this size are spaced one apart, so the addition itself rounds V. It must stay as
    // two separate steps: an optimiser allowed to reorder floating point would cancel them and
    // leave V unrounded.
    const double n = (V + kShift) - kShift;
    // The cosine's error is multiplied by the radius, so the margin grows with it: 2e-9 for a
    // radius of 1000.
    const double margin = 1e-9 + 1e-12 * std::fabs(Radius);
    // V = 2.5 is refused, because its distance from n is exactly a half; V = 2.4 is 0.1 away from
    // that and gives 2. Out is left untouched on refusal.
    if (std::fabs(std::fabs(V - n) - 0.5) <= margin) return false;
    Out = static_cast<int>(n);
    return true;
}
}  // namespace

void CirclePointOffset(double Angle, double XRadius, double YRadius, int& DX, int& DY) {
    double c, s;
    // The && chain keeps c and s from being read when QuickCosSin declines. DX may already be set
    // when the Y offset is refused; the fallback below then works out both again.
    if (QuickCosSin(Angle, c, s) && ClearlyRounded(c * XRadius, XRadius, DX) && ClearlyRounded(s * YRadius, YRadius, DY))
        return;
    DX = RoundInt(std::cos(Angle) * XRadius);
    DY = RoundInt(std::sin(Angle) * YRadius);
}

KW_IMPLEMENT_CLASS(TCircledSeries)
void TCircledSeries::DescribeClass(TClassBuilder<TCircledSeries>& c) {
    using T = TCircledSeries;
    c.Property("CircleBackColor", &T::CircleBackColor, &T::SetCircleBackColor).Default(clPlotAuto);
    // The setter clears the custom radii except while the series is loading, so radii read from a
    // stream survive whatever order the properties come in.
    c.Property("Circled", &T::Circled, &T::SetCircled).Default(false);
    c.Property("CustomXRadius", &T::CustomXRadius, &T::SetCustomXRadius).Default(0);
    c.Property("CustomYRadius", &T::CustomYRadius, &T::SetCustomYRadius).Default(0);
}

TCircledSeries::TCircledSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    XValues()->SetName(PlotMsg_ValuesAngle);
    LimitToVisiblePoints = false;
    FCircleGradient = new TPlotGradient(TNotifyEvent(static_cast<TCustomChartElement*>(this),
                                                     &TCustomChartElement::CanvasChanged));
}

TCircledSeries::~TCircledSeries() {
    // Must run before the deletes: it either hands the saved options to another circled series,
    // gives them back to the chart or frees them, and leaves FOldChartRanges null each time it
    // held something.
    RestoreView();
    delete FOldChartRanges;
    delete FCircleGradient;
}

bool TCircledSeries::SameOrAncestorClass(TChartSeries* Other) const {
    // True when Other is of this series' class or of an ancestor class, not of a descendant. The
    // dynamic_cast rules out ancestors above TCircledSeries, which the callers' static_cast relies
    // on.
    return Other && InheritsFrom(Other->ClassType()) && dynamic_cast<TCircledSeries*>(Other);
}

// Sets the flag here and on the matching series of the chart, so that circles sharing the chart
// keep the same shape. The custom radii are dropped even when the flag does not change.
void TCircledSeries::SetCircled(bool Value) {
    auto apply = [&](TCircledSeries* s) {
        s->SetBooleanProperty(s->FCircled, Value);
        // Tested for each series by itself: one that is still loading keeps the radii it has read.
        if (!s->IsLoading()) {
            s->FCustomXRadius = 0;
            s->FCustomYRadius = 0;
        }
    };
    apply(this);
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // Uses the lambda and not SetCircled, since each series' setter would walk the list again
        // and call back into this one.
        if (s != this && SameOrAncestorClass(s)) apply(static_cast<TCircledSeries*>(s));
    }
}

void TCircledSeries::SetCustomXRadius(int Value) {
    SetIntegerProperty(FCustomXRadius, Value);
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // Writes the field directly. Calling the setter would make two series of one class call
        // each other without end.
        if (s != this && SameOrAncestorClass(s)) static_cast<TCircledSeries*>(s)->FCustomXRadius = Value;
    }
}

void TCircledSeries::SetCustomYRadius(int Value) {
    SetIntegerProperty(FCustomYRadius, Value);
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s != this && SameOrAncestorClass(s)) static_cast<TCircledSeries*>(s)->FCustomYRadius = Value;
    }
}

void TCircledSeries::SetRotationAngle(int Value) {
    // A negative angle turns the other way round: kept within 0..359.
    const int v = ((Value % 360) + 360) % 360;
    SetIntegerProperty(FRotationAngle, v);
    // The radians used by AngleToPos and PointToAngle are set only here, so a change of
    // FRotationAngle has to go through this setter.
    FRotDegree = FRotationAngle * PiDegree;
}

void TCircledSeries::Rotate(int Degrees) { SetRotationAngle(Degrees + FRotationAngle); }

void TCircledSeries::AngleToPos(double Angle, double AXRadius, double AYRadius, int& X, int& Y) const {
    int dx, dy;
    CirclePointOffset(Angle + FRotDegree, AXRadius, AYRadius, dx, dy);
    X = FCircleXCenter + dx;
    // Screen Y grows downwards, so the offset is subtracted. With centre (200, 150), radius 100
    // and no rotation, an angle of pi/2 gives (200, 50).
    Y = FCircleYCenter - dy;
}

double TCircledSeries::PointToAngle(int X, int Y) const {
    constexpr double pi = std::numbers::pi;
    double result;
    // Straight above or below the centre the angle needs no radius. The centre itself counts as
    // above and gives pi/2 before rotation.
    if (X == FCircleXCenter) result = Y > FCircleYCenter ? -pi / 2 : pi / 2;
    else if (FXRadius == 0 || FYRadius == 0) result = 0;
    else
        result = std::atan2(static_cast<double>(FCircleYCenter - Y) / FYRadius,
                            static_cast<double>(X - FCircleXCenter) / FXRadius);
    if (result < 0) result += 2 * pi;
    result -= FRotDegree;
    // The angle and the rotation are both at least 0 and below a full turn, so the difference is
    // above minus one turn and a single addition is enough. A point at 0 degrees with a rotation
    // of 90 gives 270.
    if (result < 0) result += 2 * pi;
    return result;
}

// Turns a point's distance from the centre into a value on the vertical axis, or on the chart's
// left axis when the series has none: the minimum lies at the centre, the maximum on the edge. For
// an axis of 0 to 50 and radii of 100, a point 60 across and 80 down gives dx = 30, dy = 40 and so
// 50.
double TCircledSeries::PointToRadius(int X, int Y) {
    TChartAxis* v = GetVertAxis();
    if (!v && FParentChart) v = FParentChart->LeftAxis();
    const double minimum = v ? v->Minimum() : 0;
    double r = v ? v->Maximum() - minimum : 0;
    // Before the first fit the radii are still 0; returning here avoids dividing by them.
    if (FXRadius == 0 || FYRadius == 0) return minimum;
    const double dx = r * (X - FCircleXCenter) / FXRadius;
    const double dy = r * (Y - FCircleYCenter) / FYRadius;
    return minimum + std::sqrt(dx * dx + dy * dy);
}

TColor TCircledSeries::CalcCircleBackColor() {
    TColor result = FCircleBackColor;
    // A colour set by hand wins, even when printing. Only the automatic colour goes on to paper
    // white, then a wall that is not transparent, then the chart's own colour.
    if (result != clPlotAuto || !FParentChart) return result;
    if (FParentChart->Printing) return clWhite;
    if (auto* chart = dynamic_cast<TCustomChart*>(FParentChart)) {
        TChartBackWall* wall = chart->BackWall();
        if (!wall->Transparent()) result = wall->Color();
    }
    // Tested again because the wall may be transparent, missing, or itself set to the automatic
    // colour.
    if (result == clPlotAuto) result = FParentChart->Color();
    return result;
}

void TCircledSeries::SetCircleRect(const TRect& Value) {
    FCircleRect = Value;
    AdjustCircleRect();
}

void TCircledSeries::AdjustCircleRect() {
    TRect& r = FCircleRect;
    // Even sizes put the centre on a whole pixel with equal halves. Left 10 and right 111 give a
    // width of 101, cut to 100, so the centre is 60 and the radius 50.
    if ((r.Right - r.Left) % 2 != 0) --r.Right;
    if ((r.Bottom - r.Top) % 2 != 0) --r.Bottom;
    // Also repairs a rectangle that the mark margins in FitCircle have turned inside out: a
    // negative width becomes 4, measured from the left edge.
    if (r.Right - r.Left < 4) r.Right = r.Left + 4;
    if (r.Bottom - r.Top < 4) r.Bottom = r.Top + 4;
    FCircleWidth = r.Right - r.Left;
    FCircleHeight = r.Bottom - r.Top;
    FCircleXCenter = r.Left + FCircleWidth / 2;
    FCircleYCenter = r.Top + FCircleHeight / 2;
}

// Takes the radii from the custom values or from half the fitted size, then rebuilds the rectangle
// around the centre. The centre must already be set by AdjustCircleRect. A custom radius is not
// limited to the available area.
void TCircledSeries::CalcRadius() {
    if (FCustomXRadius != 0) {
        FXRadius = FCustomXRadius;
        FCircleWidth = 2 * FXRadius;
    } else {
        FXRadius = FCircleWidth / 2;
    }
    if (FCustomYRadius != 0) {
        FYRadius = FCustomYRadius;
        FCircleHeight = 2 * FYRadius;
    } else {
        FYRadius = FCircleHeight / 2;
    }
    FCircleRect = TRect(FCircleXCenter - FXRadius, FCircleYCenter - FYRadius, FCircleXCenter + FXRadius,
                        FCircleYCenter + FYRadius);
}

void TCircledSeries::FitCircle(const TRect& Area) {
    // Starts again from the whole area each time, so the margins taken off below do not add up
    // from one drawing to the next.
    SetCircleRect(Area);
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (canvas && Marks()->Visible()) {
        int length = Marks()->Callout()->Length();
        if (Marks()->Pen()->Visible()) length += 2 * Marks()->Pen()->Width();
        // The font has to be selected before the text is measured below.
        canvas->AssignFont(Marks()->Font());
        const int vertical = length + canvas->GetFontHeight();
        const int horizontal = canvas->TextWidth("W") + FParentChart->MaxMarkWidth() + length;
        FCircleRect.Top += vertical;
        FCircleRect.Bottom -= vertical;
        FCircleRect.Left += horizontal;
        FCircleRect.Right -= horizontal;
        AdjustCircleRect();
    } else if (!Marks()->Visible()) {
        // Without marks of its own the series takes over the circle of one that has them, so that
        // the two lie on top of each other.
        CheckOtherSeriesMarks();
    }
    if (FCircled && canvas) {
        // The device's pixels across per pixel down for the same length: its
        // dots per inch, exact, where the millimetre sizes are rounded and
        // would squeeze the circle by a few pixels.
        double x = 1;
        if (TCanvas* ref = canvas->ReferenceCanvas()) {
            const int across = GetDeviceCaps(ref->Handle(), LOGPIXELSX), down = GetDeviceCaps(ref->Handle(), LOGPIXELSY);
            if (across > 0 && down > 0) x = static_cast<double>(across) / down;
        }
        // Brings the radii up to date with the rectangle just changed; the comparison below needs
        // them.
        CalcRadius();
        const int c = RoundInt(FYRadius * x);
        // Only the longer direction is shortened, so the circle stays inside the area. With x = 1,
        // radii of 150 and 100 give c = 100 and take 50 off each side; radii of 80 and 100 take 20
        // off top and bottom.
        if (c < FXRadius) {
            FCircleRect.Left += FXRadius - c;
            FCircleRect.Right -= FXRadius - c;
        } else if (x != 0) {
            const int d = FYRadius - RoundInt(FXRadius / x);
            FCircleRect.Top += d;
            FCircleRect.Bottom -= d;
        }
        AdjustCircleRect();
    }
    // Runs last so that the radii match the final rectangle, and custom radii replace the fitted
    // ones.
    CalcRadius();
}

void TCircledSeries::CheckOtherSeriesMarks() {
    if (!FParentChart) return;
    const int self = FParentChart->SeriesList()->IndexOf(this);
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // The exact class is required, which also justifies the cast below. Since the other series
        // must have visible marks, its FitCircle does not come back here, and the two cannot call
        // each other endlessly.
        if (s == this || !s->Active() || s->ClassType() != ClassType() || !s->Marks()->Visible()) continue;
        auto* other = static_cast<TCircledSeries*>(s);
        // A series later in the list has not fitted its circle yet.
        if (t > self) other->FitCircle(FParentChart->ChartRect);
        FCircleRect = other->FCircleRect;
        AdjustCircleRect();
        // The first match decides; later series are not looked at.
        return;
    }
}

void TCircledSeries::DoBeforeDrawValues() {
    TChartSeries::DoBeforeDrawValues();
    if (FParentChart) FitCircle(FParentChart->ChartRect);
}

void TCircledSeries::DrawCircleGradient() {
    if (!FParentChart) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const bool is3D = FParentChart->View3D();
    TView3DOptions* view = FParentChart->View3DOptions();
    // In 3D the rectangle is carried over by two corners alone, so the gradient is drawn only for
    // an orthogonal view.
    if (is3D && !(view && view->Orthogonal())) return;
    TRect r(FCircleXCenter - FCircleWidth / 2, FCircleYCenter - FCircleHeight / 2, FCircleXCenter + FCircleWidth / 2,
            FCircleYCenter + FCircleHeight / 2);
    if (is3D) {
        const TPoint a = canvas->Calculate3DPosition(r.Left, r.Top, EndZ);
        const TPoint b = canvas->Calculate3DPosition(r.Right, r.Bottom, EndZ);
        r = TRect(a.x, a.y, b.x, b.y);
    }
    // The clip keeps the gradient inside the ellipse and has to be lifted afterwards, or later
    // drawing would be cut as well.
    canvas->ClipEllipse(r, false);
    FCircleGradient->Draw(canvas, r);
    canvas->UnClipRectangle();
}

void TCircledSeries::SetParentProperties(bool Restore) {
    if (!FParentChart || FParentChart->ComponentState().Contains(csDestroying)) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    TView3DOptions* options = FParentChart->View3DOptions();
    // A canvas with full rotation keeps the chart's view as it is: nothing is saved or imposed.
    if (!options || (canvas && canvas->GetSupportsFullRotation())) return;
    // Even with Restore set, a series that is active and not being destroyed imposes its view;
    // otherwise the view is given back.
    if (!Restore || (Active() && !IsDestroying())) {
        if (!FOldChartRanges) {
            // Another circled series shown already holds the chart's own view.
            if (!OtherShownCircled(true)) {
                FOldChartRanges = new TView3DOptions(nullptr);
                FOldChartRanges->Assign(options);
            }
            const bool old = FParentChart->AutoRepaint;
            // Holds back repainting while InitCustom3DOptions changes the options one after
            // another; the former setting is put back afterwards.
            FParentChart->AutoRepaint = false;
            InitCustom3DOptions();
            FParentChart->AutoRepaint = old;
        }
    } else {
        RestoreView();
    }
}

// A circled series of the same chart, other than this one, that is shown
// (and, with Holding, keeps the chart's own view).
TCircledSeries* TCircledSeries::OtherShownCircled(bool Holding) const {
    if (!FParentChart) return nullptr;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        auto* s = dynamic_cast<TCircledSeries*>(FParentChart->GetSeries(t));
        if (s && s != this && s->Active() && !s->IsDestroying() && (!Holding || s->FOldChartRanges)) return s;
    }
    return nullptr;
}

void TCircledSeries::RestoreView() {
    if (!FOldChartRanges) return;
    // While another circled series is shown the chart keeps a circled view:
    // that series keeps the chart's own view until it is hidden in turn.
    if (FParentChart && !FParentChart->ComponentState().Contains(csDestroying))
        if (TCircledSeries* other = OtherShownCircled(false); other && !other->FOldChartRanges) {
            // Ownership moves to the other series, and the pointer here is cleared so that it is
            // not freed twice. With A holding the view and B shown, hiding A passes it to B, and
            // hiding B then gives it back to the chart.
            other->FOldChartRanges = FOldChartRanges;
            FOldChartRanges = nullptr;
            const bool old = FParentChart->AutoRepaint;
            FParentChart->AutoRepaint = false;
            // The other series may be of another class with a different view, so it imposes its
            // own.
            other->InitCustom3DOptions();
            FParentChart->AutoRepaint = old;
            return;
        }
    // When the chart is being destroyed its options are left alone and only the saved copy is
    // freed.
    if (FParentChart && !FParentChart->ComponentState().Contains(csDestroying))
        if (TView3DOptions* options = FParentChart->View3DOptions()) options->Assign(FOldChartRanges);
    delete FOldChartRanges;
    FOldChartRanges = nullptr;
}

void TCircledSeries::Removed() {
    RestoreView();
    TChartSeries::Removed();
}

void TCircledSeries::SetActive(bool Value) {
    TChartSeries::SetActive(Value);
    // Follows the base call because SetParentProperties reads Active(): hiding must already have
    // taken effect for the view to be restored.
    SetParentProperties(!Value);
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart == Value) return;
    // Has to happen while FParentChart is still the old chart, whose options the saved copy
    // belongs to.
    RestoreView();
    TChartSeries::SetParentChart(Value);
    if (FParentChart) SetParentProperties(false);
}

void TCircledSeries::PrepareLegendCanvas(int, TColor& BackColor, TBrushStyle&) {
    BackColor = CalcCircleBackColor();
}

void TCircledSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCircledSeries*>(Source)) {
        // Fields are copied directly: SetCircled would clear the custom radii and change the other
        // series of the chart.
        FCircled = s->FCircled;
        // Goes through the setter so that the radians follow the degrees.
        SetRotationAngle(s->FRotationAngle);
        FCustomXRadius = s->FCustomXRadius;
        FCustomYRadius = s->FCustomYRadius;
        FCircleBackColor = s->FCircleBackColor;
        FCircleGradient->Assign(s->FCircleGradient);
    }
    TChartSeries::Assign(Source);
}
