// PlotGauges: the gauge series.
#include "chart/series/PlotGauges.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {
// The registration runs as a side effect of initialising this constant; its value is not used for
// anything else.
const bool gPlotGaugesStreamClasses = (RegisterClasses({TGaugeSeries::StaticClass()}), true);

// A scale never gets more major ticks than this: a tiny increment would
// otherwise keep the paint busy for ever.
constexpr int MaxGaugeTicks = 1000;
// ValueAngle answers in degrees while CalcPoint expects radians; this factor converts between
// them.
constexpr double Rad = M_PI / 180.0;
}  // namespace

// The value lives in point 0 of the Y values, and the dial's look comes from the vertical axis.
// ValueAngle maps a value to a direction and CalcPoint maps a direction to a pixel; ticks, labels
// and hand all go through this pair, so they stay aligned.
KW_IMPLEMENT_CLASS(TGaugeSeries)
void TGaugeSeries::DescribeClass(TClassBuilder<TGaugeSeries>& c) {
    using T = TGaugeSeries;
    c.Property("Center", &T::Center, &T::SetCenter);
    c.Property("Circled", &TCircledSeries::Circled, &TCircledSeries::SetCircled).Default(true);
    c.Property("CircleGradient", &TCircledSeries::CircleGradient, &TCircledSeries::SetCircleGradient);
    c.Property("EndPoint", &T::EndPoint, &T::SetEndPoint);
    c.Property("FullRepaint", &T::FullRepaint, &T::SetFullRepaint).Default(false);
    c.Property("HandDistance", &T::HandDistance, &T::SetHandDistance).Default(30);
    c.Property("HandStyle", &T::HandStyle, &T::SetHandStyle).Default(hsLine);
    c.Property("LabelsInside", &T::LabelsInside, &T::SetLabelsInside).Default(true);
    c.Property("Maximum", &T::Maximum, &T::SetMaximum);
    c.Property("Minimum", &T::Minimum, &T::SetMinimum).Default(0);
    c.Property("MinorTickDistance", &T::MinorTickDistance, &T::SetMinorTickDistance).Default(0);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen);
    c.Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle).Default(135);
    c.Property("ShowInLegend", &TCustomChartSeries::ShowInLegend, &TCustomChartSeries::SetShowInLegend)
        .Default(false);
    c.Property("TotalAngle", &T::TotalAngle, &T::SetTotalAngle);
    c.Property("Value", &T::Value, &T::SetValue).Default(0);
    c.Property("OnChange", &T::OnChange);
}

// The series owns both knobs and frees them in its destructor. The values set here match the
// defaults declared in DescribeClass and have to change together with them.
TGaugeSeries::TGaugeSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    FHandDistance = 30;
    SetCircled(true);
    SetShowInLegend(false);
    FLabelsInside = true;
    FCenter = new TSeriesPointer(this);
    FCenter->Brush()->SetStyle(bsSolid);
    FCenter->Brush()->SetColor(clBlack);
    FCenter->Brush()->DefaultColor = clBlack;
    FCenter->SetDefaultStyle(psCircle);
    FCenter->ChangeHorizSize(8);
    FCenter->ChangeVertSize(8);
    FCenter->Gradient()->SetVisible(true);
    FCenter->Gradient()->KeepStartingValues();
    FEndPoint = new TSeriesPointer(this);
    FEndPoint->Brush()->SetStyle(bsSolid);
    FEndPoint->Brush()->SetColor(clWhite);
    FEndPoint->Brush()->DefaultColor = clWhite;
    FEndPoint->SetDefaultStyle(psCircle);
    FEndPoint->ChangeHorizSize(3);
    FEndPoint->ChangeVertSize(3);
    FEndPoint->SetVisible(false);
    // Comes after style, size and visibility are set, so both knobs are in their finished starting
    // state.
    FCenter->KeepStartingValues();
    FEndPoint->KeepStartingValues();
    // The gauge starts with its single point, so Value and SetValue have a point 0 to work on.
    Add(0);
    FMaximum = 100;
    FTotalAngle = 90;
    SetRotationAngle(135);
}

TGaugeSeries::~TGaugeSeries() {
    delete FCenter;
    delete FEndPoint;
}

double TGaugeSeries::Value() const { return Count() > 0 ? YValues()->Value(0) : 0; }

// Point 0 is created again if the points were cleared. An unchanged value returns early, without a
// redraw or OnChange.
void TGaugeSeries::SetValue(double Value) {
    if (Count() == 0) Add(0);
    if (Value == this->Value()) return;
    // Tells NotifyNewValue that the change comes from here, so that it does not call SetValue
    // again.
    FSettingValue = true;
    if (FFullRepaint) {
        YValues()->SetValue(0, Value);
        Repaint();
    } else {
        DrawHandOutsidePaint();  // the not-xor pen erases the old hand
        YValues()->SetValue(0, Value);
        // This call has to follow the store, because the hand's position is worked out from the
        // current value each time.
        DrawHandOutsidePaint();
    }
    FSettingValue = false;
    // Told last, when the new value is stored and the flag is cleared, so a handler may itself
    // call SetValue.
    if (OnChange) OnChange(this);
}

// Raising the minimum above the value takes the value along: with a value of 10, a minimum of 20
// makes it 20 and OnChange is told. The this-> is needed because the parameter hides the method
// Value.
void TGaugeSeries::SetMinimum(double Value) {
    SetDoubleProperty(FMinimum, Value);
    if (this->Value() < Value) SetValue(Value);
}

// The counterpart of SetMinimum: a value above the new maximum is pulled down to it.
void TGaugeSeries::SetMaximum(double Value) {
    SetDoubleProperty(FMaximum, Value);
    if (this->Value() > Value) SetValue(Value);
}

void TGaugeSeries::SetHandStyle(THandStyle Value) {
    if (FHandStyle == Value) return;
    FHandStyle = Value;
    Repaint();
}

// While SetValue is at work the copying is skipped, but the base class is notified in either case.
void TGaugeSeries::NotifyNewValue(TChartSeries* Sender, int ValueIndex) {
    // The gauge holds one value: a point added or edited becomes point 0's
    // value, through SetValue so that only a real change is told.
    if (!FSettingValue && ValueIndex >= 0 && ValueIndex < Count())
        SetValue(MandatoryValueList()->Value(ValueIndex));
    TCircledSeries::NotifyNewValue(Sender, ValueIndex);
}

void TGaugeSeries::SetParentChart(TCustomAxisPanel* Value) {
    TCircledSeries::SetParentChart(Value);
    // The destructor frees both knobs, so they are left alone once destruction has begun. A null
    // parent, by contrast, is still passed on to them, and only the chart styling below is
    // skipped.
    if (IsDestroying()) return;
    FCenter->SetParent(Value);
    FEndPoint->SetParent(Value);
    if (!Value) return;
    if (auto* chart = dynamic_cast<TCustomChart*>(Value)) {
        chart->Walls()->SetVisible(false);
        chart->Frame()->SetVisible(false);
    }
    // Attaching the gauge changes the chart itself: walls, frame and 3D view are switched off, and
    // the axis's tick lengths are replaced by the dial's own.
    Value->SetView3D(false);
    if (TChartAxis* axis = Axis()) {
        axis->SetTickLength(14);
        axis->SetMinorTickLength(6);
    }
}

// --- geometry ---------------------------------------------------------------------------
double TGaugeSeries::ValueAngle(double V) const {
    const double range = FMaximum - FMinimum;
    // An empty range has no proportion to work out and would divide by zero, so the hand points
    // straight up.
    if (range == 0) return 90;
    double s = 360 - (FTotalAngle - FTotalAngle * (V - FMinimum) / range) + RotationAngle();
    s = std::fmod(s, 360.0);
    // The remainder from fmod keeps the sign of its input, so a negative angle needs one more turn
    // to land in the promised range.
    if (s < 0) s += 360;
    return s;
}

// Angle is in radians. Both offsets are subtracted, which puts 0 at the left and a quarter turn at
// the top: centre (100, 100) with radius 50 and angle pi/2 gives (100, 50).
TPoint TGaugeSeries::CalcPoint(double Angle, const TPoint& Center, double RadiusX, double RadiusY) {
    // Stored values can be anything: an offset that is not a number, or far
    // beyond any screen, is kept within reach of the pixel type.
    auto offset = [](double v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(Round(std::clamp(v, -1e7, 1e7)));
    };
    return TPoint(Center.x - offset(std::cos(Angle) * RadiusX), Center.y - offset(std::sin(Angle) * RadiusY));
}

// The knob's full height in pixels, outline included: a VertSize of 8 with a visible pen 1 wide
// gives 17, and a hidden knob counts as 0. The sum is made in 64 bits and clamped so that extreme
// sizes cannot overflow an int.
int TGaugeSeries::SizePointer(TSeriesPointer* Pointer) {
    if (!Pointer->Visible()) return 0;
    long long result = 2LL * Pointer->VertSize();
    if (Pointer->Pen()->Visible()) result += Pointer->Pen()->Width();
    return static_cast<int>(std::clamp<long long>(result, -10000000, 10000000));
}

// Works out the hand from the current value. Drawing, erasing and hit testing all call it, so they
// see the same line as long as value and settings stay the same between calls.
void TGaugeSeries::CalcLinePoints(TPoint& Start, TPoint& End) {
    const TPoint c = DialCenter();
    const double angle = FMaximum == FMinimum ? M_PI / 2 : ValueAngle(Value()) * Rad;
    End = CalcPoint(angle, c, XRadius(), YRadius());
    // The end starts on the rim and is pulled back towards the centre by the tip knob's size plus
    // the hand distance: 30 pixels with the default hidden knob. A sum of zero or less leaves it
    // on the rim.
    const long long shorter = static_cast<long long>(SizePointer(FEndPoint)) + FHandDistance;
    if (shorter > 0) End = PointAtDistance(c, End, static_cast<int>(std::min<long long>(shorter, 10000000)));
    Start = c;
    // With a round centre knob the hand starts at the knob's edge instead of its middle, so it is
    // not drawn across the knob.
    if (FCenter->Visible() && FCenter->Style() == psCircle)
        Start = PointAtDistance(End, c, SizePointer(FCenter) / 2);
}

// The distance between major ticks, taken from the axis increment, or 10 when there is no axis or
// the increment is 0. A range of 1,000,000 with an increment of 1 exceeds the limit, so the step
// becomes 1000. Minor ticks use the same step and so fit between the major ones.
double TGaugeSeries::SafeStep() const {
    const double range = std::fabs(FMaximum - FMinimum);
    double step = GetVertAxis() ? std::fabs(GetVertAxis()->Increment()) : 0;
    if (step == 0) step = 10;
    if (range > 0 && range / step > MaxGaugeTicks) step = range / MaxGaugeTicks;
    return step;
}

// From 0 to 100 by 30 the result is 0, 30, 60 and 90; the maximum gets a tick only when a step
// lands on it. An empty, reversed or infinite range gives no ticks.
std::vector<double> TGaugeSeries::TickValues() const {
    std::vector<double> result;
    const double range = FMaximum - FMinimum;
    if (range <= 0 || !std::isfinite(range)) return result;
    const double step = SafeStep();
    // Ticks are counted, never accumulated, so rounding cannot drop the last
    // one (0 to 0.6 by 0.1 has seven); the full circle does not repeat the
    // first label at the maximum.
    const double tolerance = step * 1e-9;
    const bool fullCircle = FTotalAngle >= 360;
    for (int k = 0; k <= MaxGaugeTicks; ++k) {
        const double offset = k * step;
        // On a full circle from 0 to 360 by 90 the list stops at 270, as 360 would fall on the
        // place of 0.
        if (fullCircle ? offset >= range - tolerance : offset > range + tolerance) break;
        // The tolerance may let an offset pass the end by a rounding error, so the value is capped
        // at the maximum.
        result.push_back(std::min(FMinimum + offset, FMaximum));
    }
    return result;
}

// --- drawing ----------------------------------------------------------------------------
void TGaugeSeries::DrawAllValues() {
    if (!FParentChart) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    if (CircleGradient()->Visible()) DrawCircleGradient();
    if (FCenter->Visible()) {
        FCenter->PrepareCanvas(canvas, FCenter->Brush()->Color());
        FCenter->Draw(CircleXCenter(), CircleYCenter(), FCenter->Brush()->Color(), FCenter->Style());
    }
    // The scale checks for a missing axis itself, while DrawArc relies on the test below.
    DrawScale();
    if (TChartAxis* axis = Axis(); axis && axis->Axis()->Visible()) DrawArc();
    if (Pen()->Visible()) DrawValueLine();
}

void TGaugeSeries::DrawScale() {
    TChartAxis* axis = Axis();
    if (!axis) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const TPoint c = DialCenter();
    const double rx = XRadius(), ry = YRadius();
    const std::vector<double> ticks = TickValues();
    // Ticks and labels share one loop because an inside label is placed from the tick's inner end;
    // either can be shown without the other.
    if (axis->Ticks()->Visible() || axis->Labels()) {
        canvas->AssignFont(axis->LabelsFont());
        canvas->AssignVisiblePen(axis->Ticks());
        canvas->SetBackMode(cbmTransparent);
        const int tickLength = axis->TickLength();
        const int fontHeight = canvas->GetFontHeight();
        for (double v : ticks) {
            const double s = ValueAngle(v);
            const double a = s * Rad;
            const TPoint inner = CalcPoint(a, c, rx - tickLength, ry - tickLength);
            if (axis->Ticks()->Visible()) canvas->Line(inner, CalcPoint(a, c, rx, ry));
            if (!axis->Labels()) continue;
            const AnsiString text = FormatFloat(ValueFormat(), v);
            const int width = canvas->TextWidth(text);
            // Outside labels are placed one font height beyond the rim.
            TPoint p = FLabelsInside ? inner : CalcPoint(a, c, rx + fontHeight, ry + fontHeight);
            p.x -= static_cast<int>(Round(width * 0.5));
            if (FLabelsInside) {
                // Shifts the centred text towards the middle of the dial. At the far left the
                // cosine is 1, so the text begins at the tick's inner end; at the far right it is
                // -1 and the text ends there.
                p.x += static_cast<int>(Round(width * 0.5 * std::cos(a)));
                // In the lower half the sine is negative, which lifts the text: at the very bottom
                // by a full font height, so that it stands above the tick instead of running over
                // it.
                if (s > 180 && s < 360) p.y += static_cast<int>(Round(fontHeight * std::sin(a)));
            }
            canvas->TextOut(p.x, p.y, text);
        }
    }
    const int minorCount = axis->MinorTickCount();
    if (axis->MinorTicks()->Visible() && minorCount > 0 && !ticks.empty()) {
        canvas->AssignVisiblePen(axis->MinorTicks());
        // Four minor ticks divide a step of 10 into five parts of 2, giving 2, 4, 6 and 8 after
        // each major tick.
        const double minorStep = SafeStep() / (minorCount + 1);
        const int outer = FMinorTickDistance, inner = axis->MinorTickLength() + FMinorTickDistance;
        for (double v : ticks) {
            if (v >= FMaximum) break;
            for (int i = 1; i <= minorCount; ++i) {
                const double u = v + i * minorStep;
                // The last major tick may be less than a full step from the maximum, so minor
                // ticks stop where the scale ends.
                if (u > FMaximum) break;
                const double a = ValueAngle(u) * Rad;
                canvas->Line(CalcPoint(a, c, rx - outer, ry - outer), CalcPoint(a, c, rx - inner, ry - inner));
            }
        }
    }
}

void TGaugeSeries::DrawArc() {
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->AssignVisiblePen(Axis()->Axis());
    canvas->Brush()->SetStyle(bsClear);
    TRect r = FParentChart->ChartRect;
    if (Circled()) {
        // Uses the largest centred square: in a 300 by 200 area at the origin it runs from 50 to
        // 250 across and 0 to 200 down. Adding the whole side to the left and top edges keeps an
        // odd size exact.
        const int side = std::min(r.Width(), r.Height());
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        r = TRect(cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side);
    }
    const TPoint c = DialCenter();
    // The arc starts at the maximum's end and finishes at the minimum's. With the defaults these
    // are 135 and 405 degrees; the latter needs no reduction, since sine and cosine repeat after a
    // full turn.
    const TPoint from = CalcPoint(RotationAngle() * Rad, c, CircleWidth(), CircleHeight());
    const TPoint to = CalcPoint((360 - FTotalAngle + RotationAngle()) * Rad, c, CircleWidth(), CircleHeight());
    canvas->Arc(r.Left + 1, r.Top + 1, r.Right, r.Bottom, from.x, from.y, to.x, to.y);
}

// Runs both in a normal paint and from DrawHandOutsidePaint. In not-xor mode a second call with
// the same value and settings removes the hand again.
void TGaugeSeries::DrawValueLine() {
    if (!FParentChart) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    TPoint start, end;
    CalcLinePoints(start, end);
    const TPenMode mode = FFullRepaint ? pmCopy : pmNotXor;
    canvas->AssignVisiblePen(Pen());
    canvas->Pen()->SetMode(mode);
    if (FHandStyle == hsLine) {
        canvas->Line(start, end);
    } else {
        // Base 8 pixels wide, centred on the start, across the hand.
        const double dx = end.x - start.x, dy = end.y - start.y;
        // The lower limit of 1 avoids dividing by zero when start and end coincide. For a hand
        // from (100, 100) up to (100, 40) the offset is (4, 0), so the base runs from (96, 100) to
        // (104, 100).
        const double length = std::max(1.0, std::hypot(dx, dy));
        const int ox = static_cast<int>(Round(-dy / length * 4)), oy = static_cast<int>(Round(dx / length * 4));
        canvas->AssignBrush(Brush(), GetSeriesColor());
        canvas->Polygon({TPoint(start.x + ox, start.y + oy), end, TPoint(start.x - ox, start.y - oy)});
    }
    if (FEndPoint->Visible()) {
        const int half = SizePointer(FEndPoint) / 2;
        // The negative distance moves away from the centre, so the knob sits beyond the hand's end
        // with its near edge touching it. CalcLinePoints has already shortened the hand by the
        // knob's size to make room.
        const TPoint tip = PointAtDistance(DialCenter(), end, -half);
        const TColor color = FEndPoint->Brush()->Color();
        FEndPoint->PrepareCanvas(canvas, color);
        // PrepareCanvas has set up the canvas for the knob, so the mode is chosen again; the knob
        // must be drawn in the same mode as the hand to be erased with it.
        canvas->Pen()->SetMode(mode);
        if (!FFullRepaint) canvas->Brush()->SetStyle(bsClear);
        FEndPoint->DrawPointer(canvas, false, tip.x, tip.y, FEndPoint->HorizSize(), FEndPoint->VertSize(), color,
                               FEndPoint->Style());
    }
    // Puts the normal mode back so that whatever is drawn next is not combined with the pixels
    // below it.
    canvas->Pen()->SetMode(pmCopy);
}

// SetValue calls this once before and once after storing the value. Each call marks the area of
// the hand it drew, so both the old and the new place are shown again.
void TGaugeSeries::DrawHandOutsidePaint() {
    TCustomAxisPanel* chart = FParentChart;
    if (!chart || !Active() || !Pen()->Visible()) return;
    auto* canvas = dynamic_cast<TPlotCanvas3D*>(chart->Canvas3D());
    TBitmap* buffer = canvas && canvas->GetUseBuffer() ? canvas->Bitmap() : nullptr;
    // Without a drawn buffer (nothing shown yet) the next paint draws the
    // hand in its new place anyway.
    if (!buffer || !chart->HandleAllocated() || buffer->Width() == 0) {
        chart->Invalidate();
        return;
    }
    TPoint start, end;
    CalcLinePoints(start, end);
    // DrawValueLine draws on the chart's canvas, so that canvas is pointed at the buffer's bitmap
    // for the call and then given its earlier target back.
    TCanvas* saved = canvas->ReferenceCanvas();
    canvas->SetCanvas(buffer->Canvas());
    DrawValueLine();
    canvas->SetCanvas(saved);
    // The margin covers the pen, the tip knob and the triangle's base, which reaches 4 pixels to
    // each side of the line.
    const int pad = Pen()->Width() + SizePointer(FEndPoint) + 6;
    // The right and bottom edges of a RECT are exclusive, hence the extra 1.
    RECT dirty{std::min(start.x, end.x) - pad, std::min(start.y, end.y) - pad, std::max(start.x, end.x) + pad + 1,
               std::max(start.y, end.y) + pad + 1};
    InvalidateRect(chart->Handle(), &dirty, FALSE);
}

// Only the hand's line counts as a hit, within a tolerance of 2; the answer is 0, the one point,
// or -1. In a 3D view the mouse position is first converted to the plane the series is drawn on.
int TGaugeSeries::Clicked(int X, int Y) {
    if (!FParentChart) return -1;
    int x = X, y = Y;
    if (FParentChart->View3D()) FParentChart->Canvas3D()->Calculate2DPosition(x, y, MiddleZ);
    TPoint start, end;
    CalcLinePoints(start, end);
    return PointInLine(TPoint(x, y), start, end, 2) ? 0 : -1;
}

// --- samples and gallery ----------------------------------------------------------------
void TGaugeSeries::AddSampleValues(int, bool) { SetValue(FMinimum + Random() * (FMaximum - FMinimum)); }

// Shrinks hand distance, knob and ticks to suit a small preview, and draws the hand with the plain
// copy pen by turning full repaint on.
void TGaugeSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    if (TChartAxis* axis = Axis()) {
        axis->SetMinorTickCount(1);
        axis->SetTickLength(4);
        axis->SetMinorTickLength(2);
        axis->SetDesiredIncrement(25);
    }
    FHandDistance = 3;
    FCenter->ChangeHorizSize(2);
    FCenter->ChangeVertSize(2);
    FFullRepaint = true;
    Pen()->SetColor(IsEnabled ? TColor(0xFF0000) : TColor(0x808080));
}

// The gauge stays flat and round whichever way the gallery's 3D switch is set.
void TGaugeSeries::GalleryChanged3D(bool Value) {
    TCircledSeries::GalleryChanged3D(Value);
    if (FParentChart) FParentChart->SetView3D(false);
    SetCircled(true);
}

// The fields are copied directly because SetMinimum and SetMaximum could move this gauge's value
// and tell OnChange while only half the range has been taken over.
void TGaugeSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGaugeSeries*>(Source)) {
        FMinimum = s->FMinimum;
        FMaximum = s->FMaximum;
        FTotalAngle = s->FTotalAngle;
        FHandStyle = s->FHandStyle;
        FHandDistance = s->FHandDistance;
        FCenter->Assign(s->FCenter);
        FEndPoint->Assign(s->FEndPoint);
        FFullRepaint = s->FFullRepaint;
        FMinorTickDistance = s->FMinorTickDistance;
        FLabelsInside = s->FLabelsInside;
    }
    TCircledSeries::Assign(Source);
}

void PlotGaugesInitialization() {
    RegisterPlotSeries(TGaugeSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryGauge, &PlotMsg_GalleryExtended, 1);
}
// Undoes the gallery registration made by PlotGaugesInitialization.
void PlotGaugesFinalization() { UnRegisterPlotSeries({TGaugeSeries::StaticClass()}); }
