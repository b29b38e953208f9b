// UnitZmeter: the Z-meter window and its measurement procedure.
#include "app/UnitZmeter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>

namespace {

// The tester samples every (k + 1) * 20 ms.
constexpr int StepUnitMs = 20;

}  // namespace

TZMeterProcedure::TZMeterProcedure(int kind, IZMeterView* view, TPoster poster)
    : FKind(kind), FVariant(std::clamp(kind - 11, 0, 3)), FView(view), FPoster(std::move(poster)) {
    for (int p = 0; p < 2; ++p) {
        UTotal[p].assign(ZMeterMaxSamples, 0.0);
        USeebeck[p].assign(ZMeterMaxSamples, 0.0);
    }
}

void TZMeterProcedure::Post(Word code, const AnsiString& text) {
    if (FPoster)
        FPoster(code, text);
    else
        PostDeviceCommand(code, text);
}

int TZMeterProcedure::Box(const AnsiString& text, const AnsiString& caption, UINT flags) {
    return Application->MessageBox(text, caption, flags);
}

void TZMeterProcedure::PostMode() {
    Post(FVariant <= 1 ? dcModeZMeter : dcModeZMeterStab, "");
}

void TZMeterProcedure::MeasureClick(const TZMeterInputs& inputs) {
    // The question below runs a loop of its own: a second press meanwhile is
    // not a new command.
    if (FAsking) return;
    if (!Measuring)
        StartMeasure(inputs);
    else
        CancelMeasure();
}

void TZMeterProcedure::StartMeasure(const TZMeterInputs& inputs) {
    // The tester samples only at multiples of 20 ms; the fit must use the step
    // the tester uses.
    long step = std::lround(std::isfinite(inputs.TimeStep) ? inputs.TimeStep / StepUnitMs : 1.0) * StepUnitMs;
    step = std::max<long>(step, StepUnitMs);
    const long time = std::isfinite(inputs.MeasuringTime) ? std::lround(inputs.MeasuringTime) : 0;
    const long samples = time > 0 ? time * 1000 / step : 0;
    if (samples < MinSamples) {
        Box("The measuring time is too short for the time step: a measurement needs at least 10 samples "
            "per polarity.",
            "Error.", MB_OK | MB_ICONERROR);
        return;
    }
    if (samples >= ZMeterMaxSamples) {
        Box("The measuring time is too long for the time step: a measurement takes at most 65534 samples "
            "per polarity.",
            "Error.", MB_OK | MB_ICONERROR);
        return;
    }
    const double current = std::isfinite(inputs.Current) ? std::max(0.0, inputs.Current) : 0.0;

    ++FMeasureId;
    Measuring = true;
    FView->SetMeasureCaption("Cancel Measure");
    for (int p = 0; p < 2; ++p) {
        std::fill(UTotal[p].begin(), UTotal[p].end(), 0.0);
        std::fill(USeebeck[p].begin(), USeebeck[p].end(), 0.0);
        FStopPosted[p] = false;
        FEnded[p] = false;
    }
    FWaiting = false;
    FView->SetTimer(false);
    std::fill(std::begin(SeriesCount), std::end(SeriesCount), 0);
    FView->ClearSeries();
    TimeStep = static_cast<int>(step);
    MeasuringTime = static_cast<int>(time);
    PlannedSamples = static_cast<int>(samples);
    CurrentText = IntToStr(static_cast<int>(std::lround(current)));
    LeftMax = 1;
    BottomMax = PlannedSamples;
    FView->SetAxes(LeftMax, BottomMax);
    Post(dcZCurrent, CurrentText);
    Post(dcZPolarity, "0");
    Post(dcZStep, IntToStr(TimeStep / StepUnitMs - 1));
    Post(dcZMeasure, "");
}

void TZMeterProcedure::CancelMeasure() {
    const unsigned id = FMeasureId;
    FAsking = true;
    const int answer = Box("Are you sure?", "Questions", MB_YESNO);
    FAsking = false;
    // The measurement may have ended while the question was up.
    if (answer != IDYES || !Measuring || id != FMeasureId) return;
    FWaiting = false;
    FView->SetTimer(false);
    FView->SetMeasureCaption("Measure");
    Post(dcZCancel, "");
    Measuring = false;
}

void TZMeterProcedure::EndMeasure() {
    FWaiting = false;
    FView->SetTimer(false);
    FView->SetMeasureCaption("Measure");
    Measuring = false;
}

void TZMeterProcedure::DeliverSample(int polarity, int index, double totalVoltage, double seebeckVoltage,
                                     double seconds) {
    if (!Measuring || polarity < 0 || polarity > 1 || FEnded[polarity]) return;
    if (index < 0 || index >= ZMeterMaxSamples) return;
    UTotal[polarity][index] = totalVoltage;
    USeebeck[polarity][index] = seebeckVoltage;
    const int series = polarity == 0 ? 0 : 2;
    FView->AddPoint(series, SeriesCount[series], seebeckVoltage, FormatFloat("0.00", seconds));
    ++SeriesCount[series];
    AfterAdd(series, seebeckVoltage);
}

void TZMeterProcedure::AfterAdd(int series, double y) {
    if (y * 1.2 > LeftMax) {
        LeftMax = y * 1.5;
        FView->SetAxes(LeftMax, BottomMax);
    }
    const int polarity = series == 0 ? 0 : 1;
    // One stop per polarity: samples that come before the stop acts are kept.
    if (SeriesCount[series] > PlannedSamples && !FStopPosted[polarity]) {
        FStopPosted[polarity] = true;
        Post(dcZStop, "");
    }
}

void TZMeterProcedure::DeliverZTemperatures(int polarity, double first, double second) {
    if (polarity < 0 || polarity > 1) return;
    FirstT[polarity] = first;
    SecondT[polarity] = second;
}

void TZMeterProcedure::DeliverResistance(double resistance) {
    ACR = resistance;
}

void TZMeterProcedure::DeliverPolarityEnd(int polarity) {
    // Each polarity ends once, in order.
    if (!Measuring || polarity < 0 || polarity > 1 || FEnded[polarity]) return;
    if (polarity == 1 && (!FEnded[0] || FWaiting)) return;
    FEnded[polarity] = true;
    OnPolarityMeasured(polarity);
}

void TZMeterProcedure::DeliverMeasureError(int error) {
    OnMeasureError(error);
}

TZMeterConditions TZMeterProcedure::Conditions() const {
    TZMeterConditions c;
    c.Variant = FVariant;
    c.Ta = Ta;
    c.TModule = TModule;
    c.ACR = ACR;
    c.Current = StrToFloatDef(CurrentText, 0.0);
    return c;
}

void TZMeterProcedure::OnPolarityMeasured(int p) {
    Ta = FirstT[p];
    if (FVariant >= 2) {
        TSecond = SecondT[p];
        TModule = FirstT[p];
    }
    FFit.LoadSamples(USeebeck[p].data(), PlannedSamples, TimeStep);
    const TTransientFitResult fit = FFit.FitExponential(TimeStep, MeasuringTime);
    Ua[p] = fit.Ua;
    Tau[p] = fit.Tau;
    const int curve = p == 0 ? 1 : 3;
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
    if (FCooler) {
        Zp = (CorrectedZ(Ta, Ua[0], Ur[0], FCooler, constants, cond) +
              CorrectedZ(Ta, Ua[1], Ur[1], FCooler, constants, cond)) / 2.0;
        Terms = CorrectionTerms(FCooler, constants, cond);
        Corr = Terms.Corr;
        if (FVariant == 3) ComputeMaterialProperties(FCooler, FKappaN, FKappaP, ACR, Z, Zp, FirstT, Material);
    } else {
        Zp = 0;
        Corr = 1;
        Terms = TCorrectionTerms{};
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
    row.HasCooler = FCooler != nullptr;
    row.Terms = Terms;
    row.TModule = TModule;
    row.TSecond = TSecond;
    row.UaMean = (Ua[0] + Ua[1]) / 2.0;
    row.Material = Material;
    HistorySaved = false;
    FView->AddHistoryRow(HistoryRowCells(FKind, row));
    EndMeasure();
}

void TZMeterProcedure::TimerTick() {
    if (!FWaiting) return;
    if (WaitLeft > 0) {
        WaitLeft -= TimerInterval;
        FView->ShowStatus("Wait for " + IntToStr(std::max(0, WaitLeft) / 1000) + " [sec]");
        return;
    }
    FWaiting = false;
    FView->SetTimer(false);
    FView->ShowStatus("Second Polarity");
    Post(dcZPolarity, "1");
    Post(dcZStream, "");
}

void TZMeterProcedure::OnMeasureError(int error) {
    if (!Measuring) return;
    // The state goes first: the box below runs a loop in which reports go on.
    EndMeasure();
    AnsiString text;
    switch (error) {
    case weResistanceHigh: text = "Measuring failed. Check TE Cooler."; break;
    case weStreamSilent: text = "Measuring failed. The tester sent no data for 5 seconds."; break;
    case weStreamEndMark: text = "Measuring failed. The tester ended the measurement."; break;
    default: text = "Measuring failed. The tester's answer could not be read."; break;
    }
    Box(text, "Error.", MB_OK | MB_ICONERROR);
}

void TZMeterProcedure::ShowZMeterResults() {
    auto show = [&](const char* label, const char* format, double value) {
        FView->ShowResult(label, FormatResult(format, value));
    };
    if (FVariant <= 2) {
        show("Label_Ta", "0.0", Ta);
        show("Label_ACR", "0.00", ACR);
        show("Label_Tr", "0.0", Tref);
        show("Label_ACRp", "0.00", ReducedResistance(Ta, Tref, ACR));
        show("Label_Z", "0.000", Z);
        show("Label_Zp", "0.000", Zp);
        show("Label_TC", "0.0", (Tau[0] + Tau[1]) / 2.0);
        show("Label_Corr", "0.000", std::fabs(1.0 - Corr) * 100.0);
        return;
    }
    show("Label_ACR", "0.00", ACR);
    show("Label_Z", "0.000", Z);
    show("Label_Zp", "0.000", Zp);
    show("Label_Rme", "0.000", Material.Rme * 10000.0);
    show("Label_Rpellet", "0.000", Material.Rpellet);
    show("Label_sigma", "0.000", Material.Sigma * 0.01);
    show("Label_kappa", "0.000", Material.Kappa);
    show("Label_alfa", "0.000", Material.Alfa * 1000000.0);
    show("Label_alfap", "0.000", Material.Alfap * 1000000.0);
}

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

void TZMeterProcedure::Closing() {
    Post(dcModeIdle, "");
}
