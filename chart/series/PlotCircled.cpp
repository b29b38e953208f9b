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
}  // namespace

KW_IMPLEMENT_CLASS(TCircledSeries)
void TCircledSeries::DescribeClass(TClassBuilder<TCircledSeries>& c) {
    using T = TCircledSeries;
    c.Property("CircleBackColor", &T::CircleBackColor, &T::SetCircleBackColor).Default(clPlotAuto);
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
    RestoreView();
    delete FOldChartRanges;
    delete FCircleGradient;
}

bool TCircledSeries::SameOrAncestorClass(TChartSeries* Other) const {
    return Other && InheritsFrom(Other->ClassType()) && dynamic_cast<TCircledSeries*>(Other);
}

void TCircledSeries::SetCircled(bool Value) {
    auto apply = [&](TCircledSeries* s) {
        s->SetBooleanProperty(s->FCircled, Value);
        if (!s->IsLoading()) {
            s->FCustomXRadius = 0;
            s->FCustomYRadius = 0;
        }
    };
    apply(this);
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s != this && SameOrAncestorClass(s)) apply(static_cast<TCircledSeries*>(s));
    }
}

void TCircledSeries::SetCustomXRadius(int Value) {
    SetIntegerProperty(FCustomXRadius, Value);
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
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
    FRotDegree = FRotationAngle * PiDegree;
}

void TCircledSeries::Rotate(int Degrees) { SetRotationAngle(Degrees + FRotationAngle); }

void TCircledSeries::AngleToPos(double Angle, double AXRadius, double AYRadius, int& X, int& Y) const {
    const double a = Angle + FRotDegree;
    X = FCircleXCenter + RoundInt(std::cos(a) * AXRadius);
    Y = FCircleYCenter - RoundInt(std::sin(a) * AYRadius);
}

double TCircledSeries::PointToAngle(int X, int Y) const {
    constexpr double pi = std::numbers::pi;
    double result;
    if (X == FCircleXCenter) result = Y > FCircleYCenter ? -pi / 2 : pi / 2;
    else if (FXRadius == 0 || FYRadius == 0) result = 0;
    else
        result = std::atan2(static_cast<double>(FCircleYCenter - Y) / FYRadius,
                            static_cast<double>(X - FCircleXCenter) / FXRadius);
    if (result < 0) result += 2 * pi;
    result -= FRotDegree;
    if (result < 0) result += 2 * pi;
    return result;
}

double TCircledSeries::PointToRadius(int X, int Y) {
    TChartAxis* v = GetVertAxis();
    if (!v && FParentChart) v = FParentChart->LeftAxis();
    const double minimum = v ? v->Minimum() : 0;
    double r = v ? v->Maximum() - minimum : 0;
    if (FXRadius == 0 || FYRadius == 0) return minimum;
    const double dx = r * (X - FCircleXCenter) / FXRadius;
    const double dy = r * (Y - FCircleYCenter) / FYRadius;
    return minimum + std::sqrt(dx * dx + dy * dy);
}

TColor TCircledSeries::CalcCircleBackColor() {
    TColor result = FCircleBackColor;
    if (result != clPlotAuto || !FParentChart) return result;
    if (FParentChart->Printing) return clWhite;
    if (auto* chart = dynamic_cast<TCustomChart*>(FParentChart)) {
        TChartBackWall* wall = chart->BackWall();
        if (!wall->Transparent()) result = wall->Color();
    }
    if (result == clPlotAuto) result = FParentChart->Color();
    return result;
}

void TCircledSeries::SetCircleRect(const TRect& Value) {
    FCircleRect = Value;
    AdjustCircleRect();
}

void TCircledSeries::AdjustCircleRect() {
    TRect& r = FCircleRect;
    if ((r.Right - r.Left) % 2 != 0) --r.Right;
    if ((r.Bottom - r.Top) % 2 != 0) --r.Bottom;
    if (r.Right - r.Left < 4) r.Right = r.Left + 4;
    if (r.Bottom - r.Top < 4) r.Bottom = r.Top + 4;
    FCircleWidth = r.Right - r.Left;
    FCircleHeight = r.Bottom - r.Top;
    FCircleXCenter = r.Left + FCircleWidth / 2;
    FCircleYCenter = r.Top + FCircleHeight / 2;
}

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
    SetCircleRect(Area);
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (canvas && Marks()->Visible()) {
        int length = Marks()->Callout()->Length();
        if (Marks()->Pen()->Visible()) length += 2 * Marks()->Pen()->Width();
        canvas->AssignFont(Marks()->Font());
        const int vertical = length + canvas->GetFontHeight();
        const int horizontal = canvas->TextWidth("W") + FParentChart->MaxMarkWidth() + length;
        FCircleRect.Top += vertical;
        FCircleRect.Bottom -= vertical;
        FCircleRect.Left += horizontal;
        FCircleRect.Right -= horizontal;
        AdjustCircleRect();
    } else if (!Marks()->Visible()) {
        CheckOtherSeriesMarks();
    }
    if (FCircled && canvas) {
        double x = 1;
        if (TCanvas* ref = canvas->ReferenceCanvas()) {
            const int w = GetDeviceCaps(ref->Handle(), HORZRES), h = GetDeviceCaps(ref->Handle(), VERTRES);
            if (h > 0) {
                x = static_cast<double>(w) / h;
                const double ratio = ScreenRatio(ref);
                if (ratio != 0) x /= ratio;
            }
        }
        CalcRadius();
        const int c = RoundInt(FYRadius * x);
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
    CalcRadius();
}

void TCircledSeries::CheckOtherSeriesMarks() {
    if (!FParentChart) return;
    const int self = FParentChart->SeriesList()->IndexOf(this);
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s == this || !s->Active() || s->ClassType() != ClassType() || !s->Marks()->Visible()) continue;
        auto* other = static_cast<TCircledSeries*>(s);
        // A series later in the list has not fitted its circle yet.
        if (t > self) other->FitCircle(FParentChart->ChartRect);
        FCircleRect = other->FCircleRect;
        AdjustCircleRect();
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
    if (is3D && !(view && view->Orthogonal())) return;
    TRect r(FCircleXCenter - FCircleWidth / 2, FCircleYCenter - FCircleHeight / 2, FCircleXCenter + FCircleWidth / 2,
            FCircleYCenter + FCircleHeight / 2);
    if (is3D) {
        const TPoint a = canvas->Calculate3DPosition(r.Left, r.Top, EndZ);
        const TPoint b = canvas->Calculate3DPosition(r.Right, r.Bottom, EndZ);
        r = TRect(a.x, a.y, b.x, b.y);
    }
    canvas->ClipEllipse(r, false);
    FCircleGradient->Draw(canvas, r);
    canvas->UnClipRectangle();
}

void TCircledSeries::SetParentProperties(bool Restore) {
    if (!FParentChart || FParentChart->ComponentState().Contains(csDestroying)) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    TView3DOptions* options = FParentChart->View3DOptions();
    if (!options || (canvas && canvas->GetSupportsFullRotation())) return;
    if (!Restore || (Active() && !IsDestroying())) {
        if (!FOldChartRanges) {
            FOldChartRanges = new TView3DOptions(nullptr);
            FOldChartRanges->Assign(options);
            const bool old = FParentChart->AutoRepaint;
            FParentChart->AutoRepaint = false;
            InitCustom3DOptions();
            FParentChart->AutoRepaint = old;
        }
    } else {
        RestoreView();
    }
}

void TCircledSeries::RestoreView() {
    if (!FOldChartRanges) return;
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
    SetParentProperties(!Value);
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart == Value) return;
    RestoreView();
    TChartSeries::SetParentChart(Value);
    if (FParentChart) SetParentProperties(false);
}

void TCircledSeries::PrepareLegendCanvas(int, TColor& BackColor, TBrushStyle&) {
    BackColor = CalcCircleBackColor();
}

void TCircledSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCircledSeries*>(Source)) {
        FCircled = s->FCircled;
        SetRotationAngle(s->FRotationAngle);
        FCustomXRadius = s->FCustomXRadius;
        FCustomYRadius = s->FCustomYRadius;
        FCircleBackColor = s->FCircleBackColor;
        FCircleGradient->Assign(s->FCircleGradient);
    }
    TChartSeries::Assign(Source);
}
