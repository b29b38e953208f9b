// PlotRose: the wind rose and clock series.
#include "chart/series/PlotRose.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <cmath>

using namespace PlotExtended;

namespace {
// Labels the spokes of flat polar charts with compass points or hours, and draws clock hands from
// the time of day. The clock holds a single point at (0, 0) which DrawAllValues does not read;
// ClockTime supplies the time anew for each drawing and legend text. Its timer asks for a repaint,
// and UpdateTimer decides whether it runs on, as it does after a change of parent or active state.
// While in a chart the clock hides the axes, keeping their former visibility in FOldAxesVisible to
// put back when it leaves.
const bool gPlotRoseStreamClasses = (RegisterClasses({TWindRoseSeries::StaticClass(), TClockSeries::StaticClass()}), true);


// Halves to the even neighbour, as every rounding of the chart.
int RoundHalfEven(double v) {
    // Converting a value outside the integer range is undefined, so such values and NaN become 0.
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
    return static_cast<int>(std::nearbyint(v));
}

// The angles run counterclockwise from north, so 90 is west and 270 east. Only multiples of 15
// have a name; 0 and 360 both mean north, which a mirrored 0 needs.
const char* CompassLabel(int v) {
    switch (v) {
    case 0: case 360: return "N";
    case 15: return "NNNW";
    case 30: return "NNW";
    case 45: return "NW";
    case 60: return "NWW";
    case 75: return "NWWW";
    case 90: return "W";
    case 105: return "SWWW";
    case 120: return "SWW";
    case 135: return "SW";
    case 150: return "SSW";
    case 165: return "SSSW";
    case 180: return "S";
    case 195: return "SSSE";
    case 210: return "SSE";
    case 225: return "SE";
    case 240: return "SEE";
    case 255: return "SEEE";
    case 270: return "E";
    case 285: return "NEEE";
    case 300: return "NEE";
    case 315: return "NE";
    case 330: return "NNE";
    case 345: return "NNNE";
    default: return "";
    }
}
}  // namespace

// --- flat polar base ------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustom2DPolarSeries)
void TCustom2DPolarSeries::DescribeClass(TClassBuilder<TCustom2DPolarSeries>&) {}

void TCustom2DPolarSeries::GalleryChanged3D(bool Value) {
    TCustomPolarSeries::GalleryChanged3D(Value);
    // The view is made flat whatever Value asks for.
    if (FParentChart) FParentChart->SetView3D(false);
}

void TCustom2DPolarSeries::PrepareForGallery(bool IsEnabled) {
    TCustomPolarSeries::PrepareForGallery(IsEnabled);
    CircleLabelsFont()->SetSize(6);
    Pointer()->SetHorizSize(2);
    Pointer()->SetVertSize(2);
}

// --- wind rose ------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TWindRoseSeries)
void TWindRoseSeries::DescribeClass(TClassBuilder<TWindRoseSeries>& c) {
    using T = TWindRoseSeries;
    c.Property("CircleLabels", &TCustomPolarSeries::CircleLabels, &TCustomPolarSeries::SetCircleLabels)
        .Default(true);
    c.Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle).Default(90);
    c.Property("MirrorLabels", &T::MirrorLabels, &T::SetMirrorLabels).Default(false);
}

TWindRoseSeries::TWindRoseSeries(TComponent* AOwner) : TCustom2DPolarSeries(AOwner) {
    // These match the defaults declared in DescribeClass. A property at its default is left out of
    // the stream, so a different starting value would come back wrong after a load.
    SetCircleLabels(true);
    SetRotationAngle(90);
}

AnsiString TWindRoseSeries::GetCircleLabel(double Angle, int) {
    // Mirroring reverses the direction of the compass: 90 becomes 270 and reads "E" instead of
    // "W", while north and south stay in place.
    return CompassLabel(RoundHalfEven(FMirrorLabels ? 360 - Angle : Angle));
}

void TWindRoseSeries::PrepareForGallery(bool IsEnabled) {
    TCustom2DPolarSeries::PrepareForGallery(IsEnabled);
    // A step of 45 degrees leaves eight directions, few enough for a small gallery picture.
    SetAngleIncrement(45);
}

void TWindRoseSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TWindRoseSeries*>(Source)) FMirrorLabels = s->FMirrorLabels;
    TCustom2DPolarSeries::Assign(Source);
}

// --- clock ----------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TClockSeries)
void TClockSeries::DescribeClass(TClassBuilder<TClockSeries>& c) {
    using T = TClockSeries;
    c.Property("Circled", &TCircledSeries::Circled, &TCircledSeries::SetCircled).Default(true);
    c.Property("CircleLabels", &TCustomPolarSeries::CircleLabels, &TCustomPolarSeries::SetCircleLabels)
        .Default(true);
    c.Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle).Default(90);
    c.Property("ShowInLegend", &TCustomChartSeries::ShowInLegend, &TCustomChartSeries::SetShowInLegend)
        .Default(false);
    c.Property("PenHours", &T::PenHours, &T::SetPenHours);
    c.Property("PenMinutes", &T::PenMinutes, &T::SetPenMinutes);
    c.Property("PenSeconds", &T::PenSeconds, &T::SetPenSeconds);
    c.Property("Style", &T::Style, &T::SetStyle).Default(cssRoman);
    c.Property("OnGetTime", &T::OnGetTime);
}

TClockSeries::TClockSeries(TComponent* AOwner) : TCustom2DPolarSeries(AOwner) {
    Pointer()->SetVisible(false);
    Brush()->SetStyle(bsSolid);
    Brush()->DefaultStyle = bsSolid;
    SetCircleLabels(true);
    SetRotationAngle(90);
    SetCircled(true);
    // The published default: a clock has no legend item unless asked.
    SetShowInLegend(false);
    AddXY(0, 0);
    FPenHours = CreateChartPen();
    FPenMinutes = CreateChartPen();
    FPenSeconds = CreateChartPen();
    // The timer starts disabled; UpdateTimer switches it on once the clock is active in a chart.
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1000);
    FTimer->SetOnTimer(TNotifyEvent(this, &TClockSeries::OnTimerExpired));
}

TClockSeries::~TClockSeries() {
    // The axes are given back only to a chart that lives on; one being destroyed is left alone.
    if (FParentChart && !FParentChart->ChartDestroying()) FParentChart->SetAxisVisible(FOldAxesVisible);
    delete FTimer;
    // UpdateTimer tests this pointer, so it must not keep the deleted address.
    FTimer = nullptr;
    delete FPenSeconds;
    delete FPenMinutes;
    delete FPenHours;
}

void TClockSeries::SetStyle(TClockSeriesStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

// Ticks only while the clock is shown: a clock outside a chart or switched
// off has nothing to repaint.
void TClockSeries::UpdateTimer() {
    if (FTimer) FTimer->SetEnabled(FParentChart != nullptr && Active() && !IsDestroying());
}

void TClockSeries::OnTimerExpired(TObject*) {
    // Switching off and on again starts a full new interval after the repaint request, and
    // UpdateTimer leaves the timer off if the clock was hidden meanwhile.
    FTimer->SetEnabled(false);
    Repaint();
    UpdateTimer();
}

TDateTime TClockSeries::ClockTime() {
    TDateTime t = Now();
    // The handler gets the time by reference and runs for each drawing and each legend text, so it
    // may be called more than once per picture.
    if (OnGetTime) OnGetTime(this, t);
    return t;
}

void TClockSeries::SetParentChart(TCustomAxisPanel* Value) {
    // Setting the same chart again must stop here: the axes are already hidden, and saving that
    // state would lose the visibility to be restored.
    if (Value == FParentChart) return;
    // This comes before the base call, while FParentChart still points to the chart being left.
    if (!Value && FParentChart) FParentChart->SetAxisVisible(FOldAxesVisible);
    TCustom2DPolarSeries::SetParentChart(Value);
    // 30 degrees is one hour on the dial, 360 / 12.
    SetAngleIncrement(30);
    if (FParentChart) {
        FOldAxesVisible = FParentChart->AxisVisible();
        FParentChart->SetAxisVisible(false);
    }
    UpdateTimer();
}

void TClockSeries::Removed() {
    // As in SetParentChart, the axes are restored before the base class handles the removal.
    if (FParentChart) FParentChart->SetAxisVisible(FOldAxesVisible);
    TCustom2DPolarSeries::Removed();
    UpdateTimer();
}

void TClockSeries::SetActive(bool Value) {
    TCustom2DPolarSeries::SetActive(Value);
    UpdateTimer();
}

void TClockSeries::DoBeforeDrawValues() {
    TCanvas3D* canvas = Canvas3D();
    if (Transparency() <= 0 || !canvas) {
        TCustom2DPolarSeries::DoBeforeDrawValues();
        return;
    }
    // Each BeginBlending needs its EndBlending, so the block is closed on the exception path too
    // before the exception goes on.
    TPlotBlend* blend = canvas->BeginBlending(FParentChart->ChartRect, Transparency());
    try {
        TCustom2DPolarSeries::DoBeforeDrawValues();
    } catch (...) {
        canvas->EndBlending(blend);
        throw;
    }
    canvas->EndBlending(blend);
}

TPoint TClockSeries::HandPoint(double Degrees, double Factor) const {
    TPoint p;
    // The factor counts in half radii: 2 reaches the circle, and 1.8 with a radius of 100 gives a
    // hand of 90. The two radii are scaled apart, so the hands also fit an ellipse.
    AngleToPos(Degrees * PiDegree, XRadius() * Factor / 2, YRadius() * Factor / 2, p.x, p.y);
    return p;
}

void TClockSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    Word h, m, s, ms;
    DecodeTime(ClockTime(), h, m, s, ms);
    const TPoint centre{CircleXCenter(), CircleYCenter()};
    canvas->AssignBrush(Brush(), GetSeriesColor());
    if (FPenHours->Visible()) {
        canvas->AssignVisiblePen(FPenHours);
        // Dial angles grow counterclockwise, hence the subtraction from 360. At 3:30 the 210
        // minutes give 105 degrees and the hand goes to 255. Afternoon hours simply make a second
        // turn: 15:30 gives -105, the same direction.
        canvas->Arrow(true, centre, HandPoint(360 - (h * 60 + m) * 360.0 / 720, 1.3), 14, 20, EndZ, 50);
    }
    if (FPenMinutes->Visible()) {
        canvas->AssignVisiblePen(FPenMinutes);
        canvas->Arrow(true, centre, HandPoint(360 - m * 360.0 / 60, 1.7), 10, 16, EndZ, 50);
    }
    // Worked out even when the second hand is hidden, because the pointer below is drawn at its
    // tip. Milliseconds count: 30.5 seconds is 183 degrees, so the angle is 177.
    const TPoint second = HandPoint(360 - (s + ms / 1000.0) * 360.0 / 60, 1.8);
    if (FPenSeconds->Visible()) {
        canvas->AssignVisiblePen(FPenSeconds);
        canvas->LineWithZ(centre.x, centre.y, second.x, second.y, EndZ);
    }
    if (Pointer()->Visible()) {
        const TColor color = Pointer()->Brush()->Color();
        Pointer()->PrepareCanvas(canvas, color);
        Pointer()->DrawPointer(canvas, Is3D(), second.x, second.y, Pointer()->HorizSize(), Pointer()->VertSize(),
                               color, Pointer()->Style());
    }
}

AnsiString TClockSeries::GetCircleLabel(double Angle, int) {
    static const char* const roman[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // Undoes the counterclockwise angle: 330 gives hour 1 and 0 gives 12.
    const int hour = RoundHalfEven((360 - Angle) / 30);
    if (FStyle == cssDecimal) return IntToStr(hour);
    // Angles off the dial's hours (another angle step) have no numeral.
    return hour >= 1 && hour <= 12 ? AnsiString(roman[hour - 1]) : AnsiString();
}

AnsiString TClockSeries::LegendString(int, TLegendTextStyle) { return TimeToStr(ClockTime()); }

void TClockSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TClockSeries*>(Source)) {
        // Each clock owns its pens, so their contents are copied and not the pointers.
        FPenHours->Assign(s->FPenHours);
        FPenMinutes->Assign(s->FPenMinutes);
        FPenSeconds->Assign(s->FPenSeconds);
        FStyle = s->FStyle;
    }
    TCustom2DPolarSeries::Assign(Source);
}

void PlotRoseInitialization() {
    RegisterPlotSeries(TWindRoseSeries::StaticClass(), &PlotMsg_GalleryWindRose, &PlotMsg_GallerySamples, 1);
    RegisterPlotSeries(TClockSeries::StaticClass(), &PlotMsg_GalleryClock, &PlotMsg_GallerySamples, 1);
}

void PlotRoseFinalization() { UnRegisterPlotSeries({TWindRoseSeries::StaticClass(), TClockSeries::StaticClass()}); }
