// UnitZmeter: the Z-meter window and its measurement procedure.
#include "app/UnitZmeter.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The tester samples every (k + 1) * 20 ms.
constexpr int StepUnitMs = 20;

}  // namespace

// Kinds 11 to 14 become variants 0 to 3, and any other kind is clamped to the nearer end, so
// FVariant can index four-entry tables. The view pointer is only stored here, which lets a window
// pass itself in while it is still being constructed.
TZMeterProcedure::TZMeterProcedure(int kind, IZMeterView* view, TPoster poster)
    : FKind(kind), FVariant(std::clamp(kind - 11, 0, 3)), FView(view), FPoster(std::move(poster)) {
    // The sample buffers get their full size once. DeliverSample writes by index and does not grow
    // them, so its range check must use the same ZMeterMaxSamples.
    for (int p = 0; p < 2; ++p) {
        UTotal[p].assign(ZMeterMaxSamples, 0.0);
        USeebeck[p].assign(ZMeterMaxSamples, 0.0);
    }
}

// An empty poster means the application's own device queue; a given one takes the place of that
// queue. False means the command was not taken, and the caller decides whether that matters.
bool TZMeterProcedure::Post(Word code, const AnsiString& text) {
    return FPoster ? FPoster(code, text) : PostDeviceCommand(code, text);
}

// Sends a command that the running measurement depends on. A failure ends the measurement and
// tells the operator, so callers need not report it again. It also returns false when nothing is
// being measured, which lets a chain of calls stop at the first one that fails. EndMeasure comes
// before the box because the box runs a message loop in which timer ticks and reports still
// arrive.
bool TZMeterProcedure::PostMeasuring(Word code, const AnsiString& text) {
    if (!Measuring) return false;
    if (Post(code, text)) return true;
    EndMeasure();
    Box(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
    return false;
}

int TZMeterProcedure::Box(const AnsiString& text, const AnsiString& caption, UINT flags) {
    return Application->MessageBox(text, caption, flags);
}

void TZMeterProcedure::PostMode() {
    Post(FVariant <= 1 ? dcModeZMeter : dcModeZMeterStab, "");
}

// One button both starts and cancels, and Measuring decides which. FAsking is true only while
// CancelMeasure has its question open.
void TZMeterProcedure::MeasureClick(const TZMeterInputs& inputs) {
    // The question below runs a loop of its own: a second press meanwhile is
    // not a new command.
    if (FAsking) return;
    if (!Measuring)
        StartMeasure(inputs);
    else
        CancelMeasure();
}

// Checks the inputs before it changes anything, so a refused start leaves the previous curves,
// buffers and results as they were. Past the checks it resets the state of both polarities and
// posts the commands for the first; the second is started later by TimerTick.
void TZMeterProcedure::StartMeasure(const TZMeterInputs& inputs) {
    // The tester samples every (k + 1) * 20 ms, k being step / 20 - 1 to the
    // nearest integer (a half to the even one); the fit must use that step.
    const double code = std::isfinite(inputs.TimeStep) ? std::nearbyint(inputs.TimeStep / StepUnitMs - 1) : 1.0;
    // A step of 50 gives 50 / 20 - 1 = 1.5, which rounds to the even 2, so the step used is (2 +
    // 1) * 20 = 60 ms. A step of 30 gives 0.5, then 0, so 20 ms. The clamp keeps the conversion to
    // long and the product in range, and an input that is not finite falls back to 40 ms.
    const long step = (static_cast<long>(std::clamp(code, 0.0, 1e6)) + 1) * StepUnitMs;
    // A time that is not finite becomes 0, which gives 0 samples and is refused below as too
    // short.
    const long time = std::isfinite(inputs.MeasuringTime) ? std::lround(inputs.MeasuringTime) : 0;
    // Whole samples per polarity, rounded down: 20 s at 40 ms gives 500, at 60 ms 333.
    const long samples = time > 0 ? time * 1000 / step : 0;
    if (samples < MinSamples) {
        Box("The measuring time is too short for the time step: a measurement needs at least 10 samples "
            "per polarity.",
            "Error.", MB_OK | MB_ICONERROR);
        return;
    }
    // Equality is refused too. AfterAdd asks for the stop only once more than PlannedSamples have
    // come, so index PlannedSamples itself must still lie inside the buffers.
    if (samples >= ZMeterMaxSamples) {
        Box("The measuring time is too long for the time step: a measurement takes at most 65534 samples "
            "per polarity.",
            "Error.", MB_OK | MB_ICONERROR);
        return;
    }
    // A negative current, or one that is not finite, is sent as 0.
    const double current = std::isfinite(inputs.Current) ? std::max(0.0, inputs.Current) : 0.0;

    // The new number lets CancelMeasure see whether its question was asked about this measurement
    // or an earlier one.
    ++FMeasureId;
    // Must be set before the commands below, since PostMeasuring refuses to send anything while
    // Measuring is false.
    Measuring = true;
    FView->SetMeasureCaption("Cancel Measure");
    // Zeroing matters for the fit as well: it reads PlannedSamples values whatever number arrived,
    // so a sample that was not delivered counts as 0 and not as a value of the previous
    // measurement.
    for (int p = 0; p < 2; ++p) {
        std::fill(UTotal[p].begin(), UTotal[p].end(), 0.0);
        std::fill(USeebeck[p].begin(), USeebeck[p].end(), 0.0);
        FStopPosted[p] = false;
        FEnded[p] = false;
    }
    FWaiting = false;
    FView->SetTimer(false);
    // These counters supply the x of the next chart point, so they have to be reset together with
    // the chart's series.
    std::fill(std::begin(SeriesCount), std::end(SeriesCount), 0);
    FView->ClearSeries();
    // Keeps the rounded step, not the one typed in; the fit, the drawn curve and the command to
    // the tester all work from it.
    TimeStep = static_cast<int>(step);
    MeasuringTime = static_cast<int>(time);
    PlannedSamples = static_cast<int>(samples);
    CurrentText = IntToStr(static_cast<int>(std::lround(current)));
    // The voltage axis starts at 1 and is widened by AfterAdd. The bottom axis counts samples, not
    // seconds.
    LeftMax = 1;
    BottomMax = PlannedSamples;
    FView->SetAxes(LeftMax, BottomMax);
    // Current, polarity and step go out before the measure command. The step is sent as its code
    // k, so 60 ms goes as 2. If one command fails, the rest are not sent, and PostMeasuring has
    // already ended the measurement.
    if (!PostMeasuring(dcZCurrent, CurrentText) || !PostMeasuring(dcZPolarity, "0") ||
        !PostMeasuring(dcZStep, IntToStr(TimeStep / StepUnitMs - 1)))
        return;
    PostMeasuring(dcZMeasure, "");
}

// The question runs a message loop, so samples, timer ticks and errors go on behind it. The id is
// taken beforehand, and the answer counts only if that same measurement is still running.
void TZMeterProcedure::CancelMeasure() {
    const unsigned id = FMeasureId;
    FAsking = true;
    const int answer = Box("Are you sure?", "Questions", MB_YESNO);
    FAsking = false;
    // The measurement may have ended while the question was up.
    if (answer != IDYES || !Measuring || id != FMeasureId) return;
    // Uses Post and not PostMeasuring: the measurement ends here whether or not the command is
    // taken, so a failure needs no box.
    Post(dcZCancel, "");
    EndMeasure();
}

// The common end for a finished, cancelled or failed measurement. It resets the state and the
// window only and sends nothing to the tester; a caller that wants the tester to stop must post
// that itself.
void TZMeterProcedure::EndMeasure() {
    FWaiting = false;
    FView->SetTimer(false);
    FView->SetMeasureCaption("Measure");
    // The countdown and "Second Polarity" belong to the measurement only.
    FView->ShowStatus("");
    Measuring = false;
}

// Stores one sample for the fit and draws it. Samples that come after their polarity has ended are
// dropped, so they cannot change data that has already been fitted.
void TZMeterProcedure::DeliverSample(int polarity, int index, double totalVoltage, double seebeckVoltage,
                                     double seconds) {
    if (!Measuring || polarity < 0 || polarity > 1 || FEnded[polarity]) return;
    if (index < 0 || index >= ZMeterMaxSamples) return;
    UTotal[polarity][index] = totalVoltage;
    USeebeck[polarity][index] = seebeckVoltage;
    // Series 0 and 2 show the measured points of the two polarities; 1 and 3 are the fitted curves
    // that OnPolarityMeasured adds.
    const int series = polarity == 0 ? 0 : 2;
    // The x is the number of points drawn so far, not `index`. A repeated index therefore
    // overwrites its buffer entry but still adds a point to the chart.
    FView->AddPoint(series, SeriesCount[series], seebeckVoltage, FormatFloat("0.00", seconds));
    ++SeriesCount[series];
    AfterAdd(series, seebeckVoltage);
}

void TZMeterProcedure::AfterAdd(int series, double y) {
    // Testing with 1.2 and growing to 1.5 leaves headroom, so the axis is not rescaled at each new
    // maximum. With LeftMax 1, a sample of 0.9 gives 1.08 and moves it to 1.35; the next change
    // comes above 1.125.
    if (y * 1.2 > LeftMax) {
        LeftMax = y * 1.5;
        FView->SetAxes(LeftMax, BottomMax);
    }
    const int polarity = series == 0 ? 0 : 1;
    // One stop per polarity: samples that come before the stop acts are kept.
    if (SeriesCount[series] > PlannedSamples && !FStopPosted[polarity]) {
        FStopPosted[polarity] = true;
        PostMeasuring(dcZStop, "");
    }
}

// Only stores the values. OnPolarityMeasured reads them, so they count for a polarity if they
// arrive before its end is reported.
void TZMeterProcedure::DeliverZTemperatures(int polarity, double first, double second) {
    if (polarity < 0 || polarity > 1) return;
    FirstT[polarity] = first;
    SecondT[polarity] = second;
}

// Used when the results are computed after the second polarity, so it has to arrive before that
// polarity's end.
void TZMeterProcedure::DeliverResistance(double resistance) {
    ACR = resistance;
}

void TZMeterProcedure::DeliverPolarityEnd(int polarity) {
    // Each polarity ends once, in order.
    if (!Measuring || polarity < 0 || polarity > 1 || FEnded[polarity]) return;
    // The second polarity cannot end before the first has, nor during the pause between them, when
    // its commands have not been sent yet.
    if (polarity == 1 && (!FEnded[0] || FWaiting)) return;
    // Set before the evaluation, so that the polarity is closed to further samples and to a second
    // end report.
    FEnded[polarity] = true;
    OnPolarityMeasured(polarity);
}

void TZMeterProcedure::DeliverMeasureError(int error) {
    OnMeasureError(error);
}

// Gathers the values the correction functions need. Call it after OnPolarityMeasured has updated
// Ta and TModule. The current is read back from the text that was posted, so it is the rounded
// value and not the one typed in.
TZMeterConditions TZMeterProcedure::Conditions() const {
    TZMeterConditions c;
    c.Variant = FVariant;
    c.Ta = Ta;
    c.TModule = TModule;
    c.ACR = ACR;
    c.Current = StrToFloatDef(CurrentText, 0.0);
    return c;
}

// Fits and draws one finished polarity. After the first it starts the pause and returns with
// Measuring still true; after the second it averages both, applies the cooler's corrections, shows
// the results, adds the history row and ends the measurement.
void TZMeterProcedure::OnPolarityMeasured(int p) {
    Ta = FirstT[p];
    // In variants 2 and 3 the first temperature serves as both Ta and the module temperature, and
    // the second one is kept for the history row.
    if (FVariant >= 2) {
        TSecond = SecondT[p];
        TModule = FirstT[p];
    }
    // Samples beyond PlannedSamples, which can arrive before the stop acts, are not fitted.
    FFit.LoadSamples(USeebeck[p].data(), PlannedSamples, TimeStep);
    const TTransientFitResult fit = FFit.FitExponential(TimeStep, MeasuringTime);
    Ua[p] = fit.Ua;
    Tau[p] = fit.Tau;
    const int curve = p == 0 ? 1 : 3;
    // Runs over both ends: 20 s at 40 ms gives k = 0 to 500. One point per step from x = 0 puts
    // the curve over the measured points. The model takes seconds, hence the division by 1000. A
    // fit that yields no finite value draws nothing.
    for (int k = 0; static_cast<long>(k) * TimeStep <= MeasuringTime * 1000L; ++k) {
        const double y = TransientModel(k * TimeStep / 1000.0, Ua[p], Tau[p]);
        if (!std::isfinite(y)) break;
        FView->AddPoint(curve, SeriesCount[curve], y, "");
        ++SeriesCount[curve];
    }
    Ur[p] = ResistiveVoltage(UTotal[p].data(), USeebeck[p].data(), PlannedSamples);
    Zpol[p] = ZFromVoltages(Ta, Ua[p], Ur[p]);

    if (p == 0) {
        // A fit without a time constant waits the longest time it could have
        // found; a negative one does not wait.
        const double tau = Tau[0];
        // Tau is in seconds and the wait in milliseconds: 12.5 gives 12500. With a measuring time
        // of 20 s the wait cannot exceed 20000.
        const double ms = std::isfinite(tau) ? std::clamp(tau * 1000.0, 0.0, MeasuringTime * 1000.0)
                                             : MeasuringTime * 1000.0;
        WaitLeft = static_cast<int>(std::lround(ms));
        FWaiting = true;
        FView->SetTimer(true);
        return;
    }

    Z = (Zpol[0] + Zpol[1]) / 2.0;
    const TZMeterConditions cond = Conditions();
    const TPhysicalConstants& constants = GlobalSettings.Constants;
    // The cooler is asked for now and not when the window opened, so a selection made in between
    // is used.
    const TEC_kw4170* cooler = FCoolerSource ? FCoolerSource() : nullptr;
    FCorrected = cooler != nullptr;
    if (cooler) {
        Zp = (CorrectedZ(Ta, Ua[0], Ur[0], cooler, constants, cond) +
              CorrectedZ(Ta, Ua[1], Ur[1], cooler, constants, cond)) / 2.0;
        Terms = CorrectionTerms(cooler, constants, cond);
        Corr = Terms.Corr;
        // Only variant 3 yields material properties.
        if (FVariant == 3) ComputeMaterialProperties(cooler, FKappaN, FKappaP, ACR, Z, Zp, FirstT, Material);
    } else {
        // Without a cooler Z` is 0 and nothing is corrected (factor 1); the
        // history's correction columns say "-". The material properties are
        // not computed: "-", not the values of an earlier measurement.
        Zp = 0;
        Corr = 1;
        Terms = TCorrectionTerms{};
        Material = TMaterialProperties{};
    }
    ShowZMeterResults();

    THistoryRowValues row;
    row.Ta = Ta;
    row.ACR = ACR;
    row.Tref = Tref;
    row.MeasuringTime = MeasuringTime;
    row.CurrentText = CurrentText;
    row.Z = Z;
    row.Zp = Zp;
    row.TauMean = (Tau[0] + Tau[1]) / 2.0;
    row.HasCooler = FCorrected;
    row.HasKappa = KappaGiven();
    row.Terms = Terms;
    row.TModule = TModule;
    row.TSecond = TSecond;
    row.UaMean = (Ua[0] + Ua[1]) / 2.0;
    row.Material = Material;
    // From here CloseQuery offers to save the history.
    HistorySaved = false;
    FView->AddHistoryRow(HistoryRowCells(FKind, row));
    EndMeasure();
}

// Counts the pause between the polarities down and then starts the second one. The tick that
// brings WaitLeft to 0 or below still only shows the countdown; the next one goes on. Seconds are
// cut off, not rounded: 2900 ms left reads as 2.
void TZMeterProcedure::TimerTick() {
    if (!FWaiting) return;
    if (WaitLeft > 0) {
        WaitLeft -= TimerInterval;
        FView->ShowStatus("Wait for " + IntToStr(std::max(0, WaitLeft) / 1000) + " [sec]");
        return;
    }
    // Must be cleared before the commands go out: DeliverPolarityEnd rejects the second polarity
    // while FWaiting is set, and a further tick would post the commands again.
    FWaiting = false;
    FView->SetTimer(false);
    FView->ShowStatus("Second Polarity");
    // Current and step are not sent again; they were posted in StartMeasure and hold for both
    // polarities.
    if (PostMeasuring(dcZPolarity, "1")) PostMeasuring(dcZStream, "");
}

void TZMeterProcedure::OnMeasureError(int error) {
    if (!Measuring) return;
    // The state goes first: the box below runs a loop in which reports go on.
    EndMeasure();
    // The main window's box tells of the lost tester: one fault, one box.
    if (error == weTesterLost) return;
    AnsiString text;
    switch (error) {
    case weResistanceHigh: text = "Measuring failed. Check TE Cooler."; break;
    case weStreamSilent: text = "Measuring failed. The tester sent no data for 5 seconds."; break;
    case weStreamEndMark: text = "Measuring failed. The tester ended the measurement."; break;
    case weCommandFailed: text = "Measuring failed. The tester did not take a command of the measurement."; break;
    default: text = "Measuring failed. The tester's answer could not be read."; break;
    }
    Box(text, "Error.", MB_OK | MB_ICONERROR);
}

// Both polynomials are needed; one alone does not count.
bool TZMeterProcedure::KappaGiven() const {
    return FKappaN.Given && FKappaP.Given;
}

// Writes the results to the labels of the current variant. Values that were not computed show
// NotComputedText, so they cannot be mistaken for a measured zero.
void TZMeterProcedure::ShowZMeterResults() {
    auto show = [&](const char* label, const char* format, double value, bool computed = true) {
        FView->ShowResult(label, computed ? FormatFloat(format, value) : AnsiString(NotComputedText));
    };
    if (FVariant <= 2) {
        show("Label_Ta", "0.0", Ta);
        show("Label_ACR", "0.00", ACR);
        show("Label_Tr", "0.0", Tref);
        show("Label_ACRp", "0.00", ReducedResistance(Ta, Tref, ACR));
        show("Label_Z", "0.000", Z);
        show("Label_Zp", "0.000", Zp);
        show("Label_TC", "0.0", (Tau[0] + Tau[1]) / 2.0);
        // The correction is shown as a percentage without its sign: factors of 0.97 and 1.03 both
        // read 3.000, and the factor 1 used without a cooler reads 0.000.
        show("Label_Corr", "0.000", std::fabs(1.0 - Corr) * 100.0);
        return;
    }
    show("Label_ACR", "0.00", ACR);
    show("Label_Z", "0.000", Z);
    show("Label_Zp", "0.000", Zp);
    // The first three material values need only a cooler; kappa and the two alfa values need the
    // polynomials as well. The factors below scale the displayed text only, and the history row
    // gets the unscaled values.
    const bool material = FCorrected, kappa = material && KappaGiven();
    show("Label_Rme", "0.000", Material.Rme * 10000.0, material);
    show("Label_Rpellet", "0.000", Material.Rpellet, material);
    show("Label_sigma", "0.000", Material.Sigma * 0.01, material);
    show("Label_kappa", "0.000", Material.Kappa, kappa);
    show("Label_alfa", "0.000", Material.Alfa * 1000000.0, kappa);
    show("Label_alfap", "0.000", Material.Alfap * 1000000.0, kappa);
}

// Refuses while measuring, then asks for confirmation, and asks about saving only when rows were
// added since the last save. The saving itself is left to the caller's function, because the
// procedure knows neither the file dialog nor the table.
bool TZMeterProcedure::CloseQuery(const std::function<void()>& saveHistory) {
    if (Measuring) {
        Box("Can close window while mesuaring.", "Inforamtion ...", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (Box("Do you want exit from test?", "Question ...", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    if (!HistorySaved &&
        Box("The measuring history not saved.\nDo you want save it?", "Question ...", MB_YESNO | MB_ICONQUESTION) ==
            IDYES &&
        saveHistory)
        saveHistory();
    return true;
}

// The counterpart of PostMode; called once closing has been agreed.
void TZMeterProcedure::Closing() {
    Post(dcModeIdle, "");
}

// ---------------------------------------------------------------------------
// The window

namespace {
// The variable exists for its initializer, which registers the form's data before the program
// creates a window of this class.
const bool gZMeterForm = RegisterFormResource("TForm_ZMeter",
#include "UnitZmeter.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitZmeterFormClasses = (RegisterClasses({TKwLabel::StaticClass(), TKwPanel::StaticClass(), TKwGroupBox::StaticClass(), TKwBitBtn::StaticClass(), TChart::StaticClass(), TLineSeries::StaticClass(), TChartEditor::StaticClass(), TKwSpinEdit::StaticClass(), TKwBmpButton::StaticClass(), TKwSplitter::StaticClass()}), true);

// Indexed by variant, so the order must follow the constructor's mapping from kind to variant.
const char* const kTitles[4] = {
    "Z - Meter : TE Module Free in the Air",
    "Z - Meter : TE Module Free in the Vacuum",
    "Z - Meter : TE Module with the Hot Side Temperature Stabilized",
    "Z - Meter : TE Materials Properties Testing",
};
}  // namespace

KW_IMPLEMENT_CLASS(TForm_ZMeter)
void TForm_ZMeter::DescribeClass(TClassBuilder<TForm_ZMeter>& c) {
    // The result boxes and their labels are not listed here; ResultBox and ResultLabel look them
    // up by component name.
    c.Field("Panel_Top", &TForm_ZMeter::Panel_Top);
    c.Field("Panel_TopClose", &TForm_ZMeter::Panel_TopClose);
    c.Field("Label_TopName", &TForm_ZMeter::Label_TopName);
    c.Field("BmpButton_Close", &TForm_ZMeter::BmpButton_Close);
    c.Field("GroupBox_Result", &TForm_ZMeter::GroupBox_Result);
    c.Field("Splitter", &TForm_ZMeter::Splitter);
    c.Field("Panel_Bottom", &TForm_ZMeter::Panel_Bottom);
    c.Field("Panel_Graph", &TForm_ZMeter::Panel_Graph);
    c.Field("Chart", &TForm_ZMeter::Chart);
    c.Field("GroupBox_ToolPanel", &TForm_ZMeter::GroupBox_ToolPanel);
    c.Field("Panel_Reference", &TForm_ZMeter::Panel_Reference);
    c.Field("SpinEdit_RefT", &TForm_ZMeter::SpinEdit_RefT);
    c.Field("SpinEdit_I", &TForm_ZMeter::SpinEdit_I);
    c.Field("SpinEdit_Time", &TForm_ZMeter::SpinEdit_Time);
    c.Field("SpinEdit_ZF", &TForm_ZMeter::SpinEdit_ZF);
    c.Field("BitBtn_Measure", &TForm_ZMeter::BitBtn_Measure);
    c.Field("ChartEditor1", &TForm_ZMeter::ChartEditor1);
    c.Field("Timer1", &TForm_ZMeter::Timer1);
    c.Field("SaveDialog", &TForm_ZMeter::SaveDialog);
    c.Method("FormCreate", &TForm_ZMeter::FormCreate);
    c.Method("FormCloseQuery", &TForm_ZMeter::FormCloseQuery);
    c.Method("FormClose", &TForm_ZMeter::FormClose);
    c.Method("FormResize", &TForm_ZMeter::FormResize);
    c.Method("BmpButton_CloseClick", &TForm_ZMeter::BmpButton_CloseClick);
    c.Method("BitBtn_MeasureClick", &TForm_ZMeter::BitBtn_MeasureClick);
    c.Method("SpinEdit_RefTChange", &TForm_ZMeter::SpinEdit_RefTChange);
    c.Method("Timer1Timer", &TForm_ZMeter::Timer1Timer);
}

// The controls are still null at this point. That is acceptable because the procedure's
// constructor does not call its view.
TForm_ZMeter::TForm_ZMeter(TComponent* AOwner, int kind, IZMeterHost* host)
    : TForm(AOwner), FKind(kind), FHost(host), FProcedure(std::make_unique<TZMeterProcedure>(kind, this)) {}

TForm_ZMeter::~TForm_ZMeter() {
    // Reports must not reach a window that is going.
    if (FHost) FHost->ZMeterClosed(this);
}

// AfterConstruction runs once the object is complete, so create the window through this function
// and not with a plain new.
TForm_ZMeter* TForm_ZMeter::Create(TComponent* owner, int kind, IZMeterHost* host) {
    auto* form = new TForm_ZMeter(owner, kind, host);
    form->AfterConstruction();
    return form;
}

// Adds the prefix itself: "Ta" finds GroupBox_Ta. ResultLabel takes the full name, such as
// "Label_Ta". Both return null when there is no such component or it is of another class.
TKwGroupBox* TForm_ZMeter::ResultBox(const AnsiString& name) const {
    return dynamic_cast<TKwGroupBox*>(FindComponent("GroupBox_" + name));
}

TKwLabel* TForm_ZMeter::ResultLabel(const AnsiString& name) const {
    return dynamic_cast<TKwLabel*>(FindComponent(name));
}

void TForm_ZMeter::FormCreate(TObject*) {
    const int variant = FProcedure->Variant();
    const TEC_kw4170* cooler = FHost ? FHost->SelectedCooler() : nullptr;
    // Reads FHost at each call and not once, so after FormClose has cleared it the procedure
    // simply gets no cooler.
    FProcedure->SetCoolerSource([this] { return FHost ? FHost->SelectedCooler() : nullptr; });
    if (FHost) {
        FHost->ShowHistoryMenu(true);
        FHost->EnableCorrectionsPane(cooler != nullptr);
    }
    // Only a notice: measuring works without a cooler, but the corrections and material properties
    // are left out.
    if (!cooler)
        Application->MessageBox("TE Cooler not selected.\nAll corrections not be calculated.", "Information ...",
                                MB_OK | MB_ICONINFORMATION);
    // The last values used, or defaults on the first run: 20 s at 40 ms, which makes 500 samples
    // per polarity.
    SpinEdit_I->SetValue(ReadIntegerSetting("ZMeter", "I", 20));
    SpinEdit_Time->SetValue(ReadIntegerSetting("ZMeter", "Tm", 20));
    SpinEdit_ZF->SetValue(ReadIntegerSetting("ZMeter", "Tstep", 40));
    SpinEdit_RefT->SetValue(ReadIntegerSetting("ZMeter", "Tr", 20));
    // Set explicitly, so the procedure has its reference temperature even if setting the control
    // raised no change event.
    FProcedure->SetTref(static_cast<double>(SpinEdit_RefT->GetValue()));
    Label_TopName->SetCaption(kTitles[variant]);
    Panel_Reference->SetVisible(variant <= 1);
    Panel_Reference->SetHeight(SpinEdit_RefT->Height() + 6);
    if (variant == 3) {
        try {
            const TKappaPolynomial n = ReadKappaPolynomial(KappaSectionN), p = ReadKappaPolynomial(KappaSectionP);
            FProcedure->SetKappaPolynomials(n, p);
            // Without them kappa and alfa would be numbers of no material.
            const AnsiString missing = MissingKappaPolynomialsText(n, p);
            if (!missing.IsEmpty())
                Application->MessageBox(missing, "Information ...", MB_OK | MB_ICONINFORMATION);
        } catch (Exception& e) {
            // Shown once; the material properties then stay without a result.
            Application->ShowException(&e);
        }
    }
    FProcedure->PostMode();
    // Owned by the application and not by this form, so the history window outlives it.
    FHistory = THistoryForm::Create(Application, FKind);
    if (FHost) FHost->SetHistoryWindow(FHistory);
    // The new history has no rows yet, so closing now must not ask about saving.
    FProcedure->HistorySaved = true;
    FormResize(this);
}

TZMeterInputs TForm_ZMeter::Inputs() const {
    TZMeterInputs in;
    in.Current = static_cast<double>(SpinEdit_I->GetValue());
    // Capped at 300 s. Even at the shortest step of 20 ms that makes 15000 samples, well below the
    // procedure's upper limit.
    in.MeasuringTime = std::min(static_cast<double>(SpinEdit_Time->GetValue()), 300.0);
    in.TimeStep = static_cast<double>(SpinEdit_ZF->GetValue());
    return in;
}

void TForm_ZMeter::BitBtn_MeasureClick(TObject*) {
    FProcedure->MeasureClick(Inputs());
    // The step the tester samples with is the one shown.
    if (FProcedure->Measuring) SpinEdit_ZF->SetValue(FProcedure->TimeStep);
}

void TForm_ZMeter::SpinEdit_RefTChange(TObject*) {
    FProcedure->SetTref(static_cast<double>(SpinEdit_RefT->GetValue()));
}

void TForm_ZMeter::Timer1Timer(TObject*) {
    FProcedure->TimerTick();
}

void TForm_ZMeter::BmpButton_CloseClick(TObject*) {
    Close();
}

// The menu is hidden and the tester set idle only after the operator has agreed; a refused close
// changes neither.
void TForm_ZMeter::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = FProcedure->CloseQuery([this] { SaveZMeterHistory(); });
    if (!CanClose) return;
    if (FHost) FHost->ShowHistoryMenu(false);
    FProcedure->Closing();
}

void TForm_ZMeter::FormClose(TObject*, TCloseAction& Action) {
    Timer1->SetEnabled(false);
    // Its history stays as it is, shown until the program ends or the
    // operator closes it.
    if (FHost) FHost->ZMeterClosed(this);
    // Keeps the destructor from reporting the same window a second time.
    FHost = nullptr;
    // A closed test window goes; the next menu choice makes a new one.
    Action = caFree;
}

void TForm_ZMeter::FormResize(TObject*) {
    // A resize can arrive before the controls have been read from the form; there is nothing to
    // arrange then.
    if (!Panel_Top) return;
    BmpButton_Close->SetLeft(Panel_TopClose->Width() - BmpButton_Close->Width() - 1);
    BmpButton_Close->SetTop(1);
    Panel_Graph->SetWidth(static_cast<int>(std::lround(Panel_Bottom->Width() / 2.0)));
    ArrangeResultBoxes(FProcedure->Variant());
}

// Hides all the result boxes, then shows those of the variant in two rows of equal cells.
void TForm_ZMeter::ArrangeResultBoxes(int variant) {
    // The boxes tile the whole group, its caption's strip included.
    const int W = GroupBox_Result->Width(), H = GroupBox_Result->Height();
    static const std::vector<const char*> all = {"Ta",  "To",   "ACR",     "ACRp",  "Z",    "Zp",    "TC",   "CORR",
                                                 "dT",  "Rme",  "Rpellet", "sigma", "alfa", "kappa", "Alfap"};
    std::vector<const char*> row1, row2;
    int perRow = 4;
    if (variant <= 1) {
        row1 = {"Ta", "ACR", "To", "ACRp"};
        row2 = {"Z", "Zp", "CORR", "TC"};
    } else if (variant == 2) {
        perRow = 3;
        row1 = {"Ta", "ACR", "Z"};
        row2 = {"Zp", "CORR", "TC"};
    } else {
        row1 = {"ACR", "Z", "Zp", "kappa"};
        row2 = {"Rpellet", "sigma", "alfa", "Alfap"};
    }
    // The list has to contain each name used in the rows above, or a box of another layout could
    // stay visible.
    for (const char* name : all)
        if (TKwGroupBox* box = ResultBox(name)) box->SetVisible(false);
    // Whole pixels: a width of 800 gives 200 for four boxes, or 266 for three with 2 pixels left
    // over at the right.
    const int w = W / perRow, h = H / 2;
    auto place = [&](const std::vector<const char*>& row, int top) {
        int left = 0;
        for (const char* name : row) {
            TKwGroupBox* box = ResultBox(name);
            box->SetBounds(left, top, w, h);
            box->SetVisible(true);
            left += w;
        }
    };
    place(row1, 0);
    place(row2, h);
}

// True when there was nothing to save or the file was written; false when the dialog was cancelled
// or writing failed. The dialog keeps its file name, so a name is proposed only for the first save
// from this window.
bool TForm_ZMeter::SaveZMeterHistory() {
    if (FProcedure->HistorySaved) return true;
    if (SaveDialog->FileName.IsEmpty()) {
        SaveDialog->FileName = ProposedHistoryFileName(FHost ? FHost->SelectedCooler() : nullptr, Now());
    }
    if (!SaveDialog->Execute()) return false;
    try {
        WriteHistoryTable(FHistory->HGrid, SaveDialog->FileName);
    } catch (Exception& e) {
        // The rows stay unsaved, so closing asks again.
        Application->MessageBox("The measuring history could not be saved. " + e.Message, "Error.",
                                MB_OK | MB_ICONERROR);
        return false;
    }
    FProcedure->HistorySaved = true;
    return true;
}

// Clears the fitted curves as well as the measured points. The procedure's own point counters are
// separate, and StartMeasure resets them.
void TForm_ZMeter::ClearSeries() {
    for (int s = 0; s < Chart->SeriesCount(); ++s) Chart->GetSeries(s)->Clear();
}

void TForm_ZMeter::AddPoint(int series, double x, double y, const AnsiString& label) {
    if (series < 0 || series >= Chart->SeriesCount()) return;
    Chart->GetSeries(series)->AddXY(x, y, label);
}

void TForm_ZMeter::SetAxes(double leftMax, double bottomMax) {
    Chart->LeftAxis()->SetMinMax(0, leftMax);
    Chart->BottomAxis()->SetMinMax(0, bottomMax);
}

void TForm_ZMeter::SetMeasureCaption(const AnsiString& caption) {
    BitBtn_Measure->SetCaption(caption);
}

// The countdown appears in the host's window; once this window has closed the text is dropped.
void TForm_ZMeter::ShowStatus(const AnsiString& text) {
    if (FHost) FHost->ShowCountdown(text);
}

void TForm_ZMeter::ShowResult(const AnsiString& label, const AnsiString& text) {
    if (TKwLabel* l = ResultLabel(label)) l->SetCaption(text);
}

// The leading :: selects the free function that fills the grid; the plain name would mean this
// method.
void TForm_ZMeter::AddHistoryRow(const std::vector<AnsiString>& cells) {
    ::AddHistoryRow(FHistory->HGrid, cells);
    FHistory->HGrid->Invalidate();
}

void TForm_ZMeter::SetTimer(bool enabled) {
    Timer1->SetEnabled(enabled);
}

// This and the methods below only pass reports on. Whether a report still belongs to the running
// measurement is decided in the procedure, so that such checks stay in one place.
void TForm_ZMeter::DeliverSample(int p, int i, double x, double y, double s) {
    FProcedure->DeliverSample(p, i, x, y, s);
}
void TForm_ZMeter::DeliverZTemperatures(int p, double a, double b) {
    FProcedure->DeliverZTemperatures(p, a, b);
}
void TForm_ZMeter::DeliverResistance(double r) {
    FProcedure->DeliverResistance(r);
}
void TForm_ZMeter::DeliverPolarityEnd(int p) {
    FProcedure->DeliverPolarityEnd(p);
}
void TForm_ZMeter::DeliverMeasureError(int e) {
    FProcedure->DeliverMeasureError(e);
}
