// StatChar: statistical and financial functions, and the histogram series.
#include "chart/functions/StatChar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/AssertPlace.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
// The range First..Last of V (-1: the whole list), clamped to V; false when empty.
bool Range(TChartValueList* V, int& First, int& Last) {
    // Only First is tested for -1; Last is then replaced whatever it was. For a list of 5 values,
    // 3..9 becomes 3..4, and an empty list ends as 0..-1, which is reported as empty. After true,
    // both ends are valid indexes.
    if (First == -1) {
        First = 0;
        Last = V->Count() - 1;
    }
    First = std::max(First, 0);
    Last = std::min(Last, V->Count() - 1);
    return Last >= First;
}
bool HasIndex(TChartValueList* V, int Index) { return Index >= 0 && Index < V->Count(); }
}  // namespace

// Defines the DoCalculation of a function that works on windows: a period that rounds below 1 has
// no window, so the base calculation is not started and no points are added.
#define KW_MOVING_DO_CALCULATION(Class)                                                       \
    void Class::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {    \
        if (RoundInt(Period()) < 1) return;                                                   \
        TPlotMovingFunction::DoCalculation(Source, NotMandatorySource);                       \
    }

// --- moving average -----------------------------------------------------------
KW_IMPLEMENT_CLASS(TMovingAverageFunction)
void TMovingAverageFunction::DescribeClass(TClassBuilder<TMovingAverageFunction>& c) {
    c.Property("Weighted", &TMovingAverageFunction::Weighted, &TMovingAverageFunction::SetWeighted).Default(false);
    c.Property("WeightedIndex", &TMovingAverageFunction::WeightedIndex, &TMovingAverageFunction::SetWeightedIndex)
        .Default(false);
}
// A period of 0 is refused whichever way the calculation is reached: through
// the series as much as by a direct Calculate.
void TMovingAverageFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    AssertAtPlace(Period() > 0, "Period must be bigger than zero.");
    // A positive period passes the check above and can still round to 0; it then has no whole
    // window to average.
    if (RoundInt(Period()) < 1) return;
    TPlotMovingFunction::DoCalculation(Source, NotMandatorySource);
}

void TMovingAverageFunction::SetWeighted(bool Value) {
    // An unchanged value returns early, which spares a recalculation; the other setters with this
    // test work the same way.
    if (FWeighted == Value) return;
    FWeighted = Value;
    ReCalculate();
}
void TMovingAverageFunction::SetWeightedIndex(bool Value) {
    if (FWeightedIndex == Value) return;
    FWeightedIndex = Value;
    ReCalculate();
}

double TMovingAverageFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    AssertAtPlace(Period() > 0, "Period must be bigger than zero.");
    TChartValueList* V = ValueList(Source);
    // Range narrows the two local indexes, so the loops below can use them without further tests.
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
    double total = 0, weights = 0;
    // FWeighted wins when both flags are set. For the values 10, 20, 30 the plain average is 20,
    // and the index weights 1, 2, 3 give (10 + 40 + 90) / 6 = 23.33.
    if (FWeighted) {
        // The points' X values are the weights (not their positions in the window).
        TChartValueList* X = Source->XValues();
        // The X list may be shorter than the value list; points without an X value then count in
        // neither sum.
        const int last = std::min(LastIndex, X->Count() - 1);
        for (int i = FirstIndex; i <= last; ++i) {
            const double w = X->Values()[i];
            total += v[i] * w;
            weights += w;
        }
    } else if (FWeightedIndex) {
        for (int i = FirstIndex; i <= LastIndex; ++i) {
            // Counted from the window's start, so each window of the same length has the same
            // weights, with the newest point the heaviest.
            const double w = i - FirstIndex + 1;
            total += v[i] * w;
            weights += w;
        }
    } else {
        for (int i = FirstIndex; i <= LastIndex; ++i) total += v[i];
        return total / (LastIndex - FirstIndex + 1);
    }
    // X weights can cancel, as -1 and 1 do, or the loop may have found no X at all; the result is
    // then 0 instead of a division by 0.
    return weights != 0 ? total / weights : 0;
}

// --- exponential moving average ------------------------------------------------
KW_IMPLEMENT_CLASS(TExpMovAveFunction)
void TExpMovAveFunction::DescribeClass(TClassBuilder<TExpMovAveFunction>&) {}

TExpMovAveFunction::TExpMovAveFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    PeriodAllowed = false;
    OneSourceOnly = true;
    InternalSetPeriod(10);
}

// Works through the source in one pass instead of window by window, since each average needs only
// the one before it. It gives one output point per source point, which TMACDFunction relies on to
// match points by index.
void TExpMovAveFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    // Cleared before the checks below, so a source of fewer than two points or an unusable period
    // leaves the output empty.
    out->Clear();
    TChartValueList* V = ValueList(Source);
    TChartValueList* X = Source->NonMandatoryList();
    const int n = std::min(V->Count(), X->Count());
    // The negated comparison turns away a NaN period as well as 0 and negative ones.
    if (!(Period() > 0) || n < 2) return;
    // A period of 9 gives k = 0.2: after an average of 10, a value of 20 moves it to 20 · 0.2 +
    // 0.8 · 10 = 12.
    const double k = 2 / (Period() + 1);
    const double* v = V->Values();
    const double* x = X->Values();
    // Seeded with the first value, so the output starts at the first point.
    double e = v[0];
    out->AddXY(x[0], e);
    for (int i = 1; i < n; ++i) {
        e = v[i] * k + (1 - k) * e;
        out->AddXY(x[i], e);
    }
}

// --- exponential average -------------------------------------------------------
KW_IMPLEMENT_CLASS(TExpAverageFunction)
void TExpAverageFunction::DescribeClass(TClassBuilder<TExpAverageFunction>& c) {
    c.Property("Weight", &TExpAverageFunction::Weight, &TExpAverageFunction::SetWeight);
}
KW_MOVING_DO_CALCULATION(TExpAverageFunction)

void TExpAverageFunction::SetWeight(double Value) {
    // NaN fails both comparisons and is refused as well. The exception comes before the
    // assignment, so the old weight stays.
    if (!(Value >= 0 && Value <= 1)) throw Exception(PlotMsg_ExpAverageWeight);
    if (FWeight == Value) return;
    FWeight = Value;
    ReCalculate();
}

// Only the last value and its predecessor matter, not the whole window. With weight 0.2, a
// predecessor of 10 and a last value of 20 the result is 12. The predecessor is read from the
// list, even when the window holds a single point.
double TExpAverageFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
    // The first value of the list has no predecessor and stands for itself.
    if (LastIndex == 0) return v[0];
    return FWeight * v[LastIndex] + (1 - FWeight) * v[LastIndex - 1];
}

// --- momentum -----------------------------------------------------------------
KW_IMPLEMENT_CLASS(TMomentumFunction)
void TMomentumFunction::DescribeClass(TClassBuilder<TMomentumFunction>&) {}
KW_MOVING_DO_CALCULATION(TMomentumFunction)

double TMomentumFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    // The window 10, 12, 15 gives 5; a window of one point gives 0.
    return V->Values()[LastIndex] - V->Values()[FirstIndex];
}

KW_IMPLEMENT_CLASS(TMomentumDivFunction)
void TMomentumDivFunction::DescribeClass(TClassBuilder<TMomentumDivFunction>&) {}
KW_MOVING_DO_CALCULATION(TMomentumDivFunction)

double TMomentumDivFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double first = V->Values()[FirstIndex];
    // The last value as a percentage of the first: 10 to 15 gives 150, and 100 means no change. A
    // first value of 0 has no ratio and gives 0.
    return first == 0 ? 0 : 100 * V->Values()[LastIndex] / first;
}

// --- root mean square -------------------------------------------------------------
KW_IMPLEMENT_CLASS(TRMSFunction)
void TRMSFunction::DescribeClass(TClassBuilder<TRMSFunction>& c) {
    c.Property("Complete", &TRMSFunction::Complete, &TRMSFunction::SetComplete).Default(false);
}

void TRMSFunction::SetComplete(bool Value) {
    if (FComplete == Value) return;
    FComplete = Value;
    ReCalculate();
}

// The count and the sum are members shared by Calculate and CalculateMany, so both zero them
// before the first call.
void TRMSFunction::Accumulate(double Value) {
    ++FCount;
    FSumSquares += Value * Value;
}

// Over N - 1 unless Complete (the sample form, as the standard deviation).
double TRMSFunction::CalculateRMS() const {
    // The values 3 and 4 have a sum of squares of 25: the result is 5 over N - 1 and sqrt(12.5) =
    // 3.54 when Complete. The divisor test covers an empty sum and a single value in the sample
    // form.
    const int d = FComplete ? FCount : FCount - 1;
    return d > 0 ? std::sqrt(FSumSquares / d) : 0;
}

double TRMSFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    FCount = 0;
    FSumSquares = 0;
    // The members are zeroed before this return, so no sums of an earlier window remain. One value
    // gives 0 even with Complete, where the formula itself would have an answer.
    if (!Range(V, FirstIndex, LastIndex) || LastIndex - FirstIndex + 1 < 2) return 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) Accumulate(V->Values()[i]);
    return CalculateRMS();
}

double TRMSFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    FCount = 0;
    FSumSquares = 0;
    // Goes across the series at one index. A series too short to have that index is not counted,
    // so the divisor follows the values really found.
    for (TChartSeries* s : List)
        if (HasIndex(ValueList(s), ValueIndex)) Accumulate(ValueList(s)->Values()[ValueIndex]);
    // Needs two values, as Calculate does, so both ways agree on a single value.
    return FCount > 1 ? CalculateRMS() : 0;
}

// --- standard deviation -------------------------------------------------------------
KW_IMPLEMENT_CLASS(TStdDeviationFunction)
void TStdDeviationFunction::DescribeClass(TClassBuilder<TStdDeviationFunction>& c) {
    c.Property("Complete", &TStdDeviationFunction::Complete, &TStdDeviationFunction::SetComplete).Default(false);
}

void TStdDeviationFunction::SetComplete(bool Value) {
    if (FComplete == Value) return;
    FComplete = Value;
    ReCalculate();
}

// Running mean and sum of squared differences in one pass (Welford's method). For 2, 4, 6 the mean
// goes 2, 3, 4 and FSquares 0, 2, 8.
void TStdDeviationFunction::Accumulate(double Value) {
    ++FCount;
    // The difference to the old mean must be taken before FMean moves; the product below needs
    // both the old and the new one.
    const double d = Value - FMean;
    FMean += d / FCount;
    FSquares += d * (Value - FMean);
}

// Population (over N) with Complete, sample (over N - 1) otherwise.
double TStdDeviationFunction::CalculateDeviation() const {
    // For 2, 4, 6 FSquares is 8: the sample deviation is sqrt(8 / 2) = 2, the population one
    // sqrt(8 / 3) = 1.63.
    const int d = FComplete ? FCount : FCount - 1;
    if (d <= 0) return 0;
    const double v = FSquares / d;
    // The comparison is false for NaN, which therefore gives 0.
    return v >= 0 ? std::sqrt(v) : 0;
}

double TStdDeviationFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    Reset();
    if (!Range(V, FirstIndex, LastIndex) || LastIndex - FirstIndex + 1 < 2) return 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) Accumulate(V->Values()[i]);
    return CalculateDeviation();
}

double TStdDeviationFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    Reset();
    for (TChartSeries* s : List)
        if (HasIndex(ValueList(s), ValueIndex)) Accumulate(ValueList(s)->Values()[ValueIndex]);
    return FCount > 1 ? CalculateDeviation() : 0;
}

// --- variance -------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TVarianceFunction)
void TVarianceFunction::DescribeClass(TClassBuilder<TVarianceFunction>&) {}

// Two passes (mean first): the differences do not cancel as Σv² - (Σv)²/n would.
double TVarianceFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    // Reads the mandatory list directly, where the neighbouring functions ask ValueList;
    // CalculateMany does the same, so the two forms match.
    TChartValueList* V = Source->MandatoryList();
    // Range expands only a First of -1. With a real First, a Last of -1 has to be replaced here,
    // or the range would count as empty.
    if (LastIndex == -1) LastIndex = V->Count() - 1;
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
    const int n = LastIndex - FirstIndex + 1;
    double mean = 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) mean += v[i];
    mean /= n;
    double s = 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) s += (v[i] - mean) * (v[i] - mean);
    // Divides by n, the population form: 2, 4, 6 have mean 4 and give 8 / 3 = 2.67. A single value
    // gives 0.
    return s / n;
}

// Sources without a value at the index are left out (as RMS and deviation do).
double TVarianceFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    std::vector<double> values;
    for (TChartSeries* s : List)
        if (HasIndex(s->MandatoryList(), ValueIndex)) values.push_back(s->MandatoryList()->Values()[ValueIndex]);
    // Without any value both divisions below would be by 0.
    if (values.empty()) return 0;
    double mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double s = 0;
    for (double v : values) s += (v - mean) * (v - mean);
    return s / static_cast<double>(values.size());
}


// --- companions -------------------------------------------------------------------
namespace {
// A companion series draws with the function's series: same chart and
// vertical axis, same kind of X values, same draw handlers.
void BindCompanion(TChartSeries* Companion, TChartSeries* Own) {
    // Called at each calculation of the owning function, so a changed chart, axis or draw handler
    // of the own series reaches the companion with the next one.
    if (Companion->ParentChart() != Own->ParentChart()) Companion->SetParentChart(Own->ParentChart());
    if (Companion->CustomVertAxis() != Own->CustomVertAxis()) Companion->SetCustomVertAxis(Own->CustomVertAxis());
    if (Companion->VertAxis() != Own->VertAxis()) Companion->SetVertAxis(Own->VertAxis());
    Companion->XValues()->SetDateTime(Own->XValues()->DateTime());
    Companion->AfterDrawValues = Own->AfterDrawValues;
    Companion->BeforeDrawValues = Own->BeforeDrawValues;
}
// Owned by the function, out of the legend, the editor and the stream.
template <class S>
S* MakeCompanion(TComponent* Owner, TColor Color) {
    auto* s = new S(Owner);
    s->SetShowInLegend(false);
    s->IsInternal = true;
    s->ShowInEditor = false;
    s->SetSeriesColor(Color);
    return s;
}
}  // namespace

// --- MACD --------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TMACDFunction)
void TMACDFunction::DescribeClass(TClassBuilder<TMACDFunction>& c) {
    c.Property("Period2", &TMACDFunction::Period2, &TMACDFunction::SetPeriod2);
    c.Property("Period3", &TMACDFunction::Period3, &TMACDFunction::SetPeriod3).Default(9);
    c.Property("MACDPen", &TMACDFunction::MACDPen, &TMACDFunction::SetMACDPen);
    c.Property("MACDExpPen", &TMACDFunction::MACDExpPen, &TMACDFunction::SetMACDExpPen);
    c.Property("HistogramPen", &TMACDFunction::HistogramPen, &TMACDFunction::SetHistogramPen);
}

// Sets up a chain of four inner series: two hidden ones for the short and long averages, the
// signal line, and the bars of the difference. The periods start at 12, 26 and 9; the long one is
// also this function's own Period.
TMACDFunction::TMACDFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {
    OneSourceOnly = true;
    // Made without an owner, unlike the two companions below, so the destructor has to free it;
    // the same goes for FLongSeries.
    FShortSeries = new TChartSeries(nullptr);
    FShortAverage = new TExpMovAveFunction(nullptr);
    FShortAverage->InternalSetPeriod(12);
    FShortSeries->SetFunction(FShortAverage);
    FLongSeries = new TChartSeries(nullptr);
    FLongAverage = new TExpMovAveFunction(nullptr);
    FLongAverage->InternalSetPeriod(26);
    FLongSeries->SetFunction(FLongAverage);
    InternalSetPeriod(26);
    FSignalLine = MakeCompanion<TFastLineSeries>(this, clGreen);
    auto* signal = new TExpMovAveFunction(nullptr);
    signal->InternalSetPeriod(9);
    FSignalLine->SetFunction(signal);
    FHistogramBars = MakeCompanion<TVolumeSeries>(this, clRed);
    // Bars start from 0, because the difference they show can have either sign.
    FHistogramBars->SetUseYOrigin(true);
    FHistogramBars->SetYOrigin(0);
}

TMACDFunction::~TMACDFunction() {
    // The signal line and the bars are not deleted here: they were made with this function as
    // their owner.
    delete FShortSeries;
    delete FLongSeries;
}

// The second and third periods have no field of their own; they are kept in the average functions
// of the short series and the signal line.
double TMACDFunction::Period2() const { return FShortAverage->Period(); }
void TMACDFunction::SetPeriod2(double Value) {
    if (FShortAverage->Period() == Value) return;
    // Kept at 1 or more, so the short average has a usable period. InternalSetPeriod is followed
    // by one ReCalculate of the whole chain.
    FShortAverage->InternalSetPeriod(std::max(1.0, Value));
    ReCalculate();
}
int TMACDFunction::Period3() const { return RoundInt(FSignalLine->GetFunction()->Period()); }
void TMACDFunction::SetPeriod3(int Value) {
    FSignalLine->GetFunction()->SetPeriod(Value);
    ReCalculate();
}

void TMACDFunction::Clear() {
    FSignalLine->Clear();
    FHistogramBars->Clear();
}

// Runs in a fixed order, each step reading the one before: the two averages, their difference into
// the own series, the signal from that series, and the bars from both. A short average of 15 and a
// long one of 12 give a MACD of 3; with a signal of 2 the bar is 1.
void TMACDFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* own = ParentSeries();
    if (Updating || !Source || !own) return;
    own->Clear();
    if (Source->Count() > 1) {
        // The hidden series take over the own series' value source before the averages run, so all
        // of them work on the same choice of source values.
        const AnsiString valueSource = own->MandatoryList()->ValueSource();
        FShortSeries->MandatoryList()->SetValueSource(valueSource);
        FLongSeries->MandatoryList()->SetValueSource(valueSource);
        FShortAverage->AddPoints(Source);
        // Copied at each calculation, because this function's Period can change after construction
        // and the inner average keeps a copy.
        FLongAverage->InternalSetPeriod(Period());
        FLongAverage->AddPoints(Source);
        // Both averages put one point out per source point, so equal indexes mean the same source
        // point. The minimum also covers an average that added nothing.
        const int n = std::min({Source->XValues()->Count(), FShortSeries->Count(), FLongSeries->Count()});
        const double* x = Source->XValues()->Values();
        const double* s = FShortSeries->YValues()->Values();
        const double* l = FLongSeries->YValues()->Values();
        for (int i = 0; i < n; ++i) own->AddXY(x[i], s[i] - l[i]);
        // The two averages are only intermediate results; once subtracted, their points are not
        // kept.
        FShortSeries->Clear();
        FLongSeries->Clear();
    }
    // Outside the test on the source's count: with too short a source the companions are still
    // bound and computed again from the empty line, so no old signal remains.
    BindCompanion(FSignalLine, own);
    if (own->SeriesColor() == clWhite) own->SetSeriesColor(clBlue);
    // The signal is the exponential average of the MACD line: recomputed
    // from the function's series (linked when there is a chart to link in).
    FSignalLine->SetDataSource(nullptr);
    if (own->ParentChart())
        FSignalLine->SetDataSource(own);
    else
        FSignalLine->AddValues(own);
    if (FHistogramBars->Active()) {
        BindCompanion(FHistogramBars, own);
        FHistogramBars->BeginUpdate();
        FHistogramBars->Clear();
        // The signal can be shorter than the MACD line, since its average adds nothing for fewer
        // than two points.
        const int n = std::min(FSignalLine->Count(), own->Count());
        for (int i = 0; i < n; ++i)
            FHistogramBars->AddXY(FSignalLine->XValue(i), own->YValue(i) - FSignalLine->YValue(i));
        FHistogramBars->EndUpdate();
    }
}

// --- stochastic ---------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TStochasticFunction)
void TStochasticFunction::DescribeClass(TClassBuilder<TStochasticFunction>&) {}
KW_MOVING_DO_CALCULATION(TStochasticFunction)

TStochasticFunction::TStochasticFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
}

void TStochasticFunction::AddPoints(TChartSeries* Source) {
    // Sized before the base class runs, because its calculation reaches Calculate, which stores
    // its results by index. The fill with 0 also removes what an earlier source left.
    Numerators.assign(Source ? static_cast<size_t>(Source->Count()) : 0, 0.0);
    Denominators.assign(Numerators.size(), 0.0);
    TPlotMovingFunction::AddPoints(Source);
}

// Places the last close within the window's range of lows and highs, in percent. With a lowest low
// of 8, a highest high of 14 and a close of 13 the result is 100 · 5 / 6 = 83.3.
double TStochasticFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* low = Source->GetYValueList(PlotMsg_ValuesLow);
    TChartValueList* high = Source->GetYValueList(PlotMsg_ValuesHigh);
    TChartValueList* close = ValueList(Source);
    // An index must exist in all three lists, so the shortest one sets the limit.
    const int count = std::min({low->Count(), high->Count(), close->Count()});
    FirstIndex = std::max(FirstIndex, 0);
    LastIndex = std::min(LastIndex, count - 1);
    if (LastIndex < FirstIndex) return 0;
    double lowest = low->Values()[FirstIndex], highest = high->Values()[FirstIndex];
    for (int i = FirstIndex + 1; i <= LastIndex; ++i) {
        lowest = std::min(lowest, low->Values()[i]);
        highest = std::max(highest, high->Values()[i]);
    }
    const double num = close->Values()[LastIndex] - lowest, den = highest - lowest;
    // Calculate can be reached without AddPoints having sized the arrays; the result is then
    // returned but not stored.
    if (LastIndex < static_cast<int>(Numerators.size())) {
        Numerators[static_cast<size_t>(LastIndex)] = num;
        Denominators[static_cast<size_t>(LastIndex)] = den;
    }
    // A flat window has no range to divide by and gives 0; the numerator and the denominator are
    // stored all the same.
    return lowest == highest ? 0 : 100 * num / den;
}

// --- Bollinger bands -------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TBollingerFunction)
void TBollingerFunction::DescribeClass(TClassBuilder<TBollingerFunction>& c) {
    c.Property("Exponential", &TBollingerFunction::Exponential, &TBollingerFunction::SetExponential).Default(true);
    c.Property("Deviation", &TBollingerFunction::Deviation, &TBollingerFunction::SetDeviation);
    c.Property("UpperBandPen", &TBollingerFunction::UpperBandPen, &TBollingerFunction::SetUpperBandPen);
    c.Property("LowBandPen", &TBollingerFunction::LowBandPen, &TBollingerFunction::SetLowBandPen);
}

TBollingerFunction::TBollingerFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    FLowerBand = MakeCompanion<TFastLineSeries>(this, clPlotAuto);
    InternalSetPeriod(10);
}

// The pointer may be null here after Notification, and deleting null does nothing.
TBollingerFunction::~TBollingerFunction() { delete FLowerBand; }

void TBollingerFunction::SetExponential(bool Value) {
    if (FExponential == Value) return;
    FExponential = Value;
    ReCalculate();
}
void TBollingerFunction::SetDeviation(double Value) {
    if (FDeviation == Value) return;
    FDeviation = Value;
    ReCalculate();
}

// The chart frees every series in its list, the lower band among them, before
// the function's own series frees the function: the band is then forgotten
// here, so that it is not freed twice, and made again if it is needed.
void TBollingerFunction::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotFunction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLowerBand) FLowerBand = nullptr;
}

void TBollingerFunction::Clear() {
    // The band can be gone between its removal and the next AddPoints, hence the test.
    if (FLowerBand) FLowerBand->Clear();
}

// One rounded period P (at least one point) for the windows and the divisors;
// without one both bands are empty.
void TBollingerFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* own = ParentSeries();
    if (Updating || !Source || !own) return;
    // Makes the band again after Notification has forgotten it.
    if (!FLowerBand) FLowerBand = MakeCompanion<TFastLineSeries>(this, clPlotAuto);
    BindCompanion(FLowerBand, own);
    // The two bands are one pair: the lower one takes the colour the upper
    // one is drawn in (its automatic colour when it has none of its own).
    if (FLowerBand->GetSeriesColor() != own->GetSeriesColor()) FLowerBand->SetSeriesColor(own->GetSeriesColor());
    if (FLowerBand->ClassType() == own->ClassType()) FLowerBand->Pen()->Assign(own->Pen());
    own->Clear();
    FLowerBand->BeginUpdate();
    FLowerBand->Clear();
    const int P = RoundInt(Period());
    TChartValueList* V = ValueList(Source);
    const int n = std::min(V->Count(), Source->XValues()->Count());
    // Fewer than P points hold no whole window, and both bands stay empty. This test also makes
    // v[0] below valid.
    if (P >= 1 && n >= P) {
        const double* v = V->Values();
        const double* x = Source->XValues()->Values();
        // The exponential average is that of the period as set (as the
        // exponential moving average function's), the windows are whole.
        const double k = 2.0 / (Period() + 1);
        // Seeded with the first value and then run up to index P - 1, the last point of the first
        // window, before anything is put out.
        double ema = v[0];
        // The exponential average runs one step behind the window's end.
        for (int i = 1; i < P; ++i) ema = v[i] * k + (1 - k) * ema;
        // Here i is one past the window's end: the window is a..i-1 and its result belongs to
        // x[i-1]. With P = 3 the first output is at x[2], and n points give n - P + 1 outputs.
        for (int i = P; i <= n; ++i) {
            const int a = i - P;
            double mean = 0;
            for (int j = a; j < i; ++j) mean += v[j];
            mean /= P;
            double sq = 0;
            for (int j = a; j < i; ++j) sq += (v[j] - mean) * (v[j] - mean);
            // Divides by P, the population form. The window 2, 4, 6 has mean 4 and deviation 1.63;
            // with FDeviation at 2 and the simple mean as centre the bands are at 7.27 and 0.73.
            const double sd = sq > 0 ? std::sqrt(sq / P) : 0;
            // Only the centre changes with FExponential; the deviation is measured from the
            // window's simple mean in both cases.
            const double centre = FExponential ? ema : mean;
            own->AddXY(x[i - 1], centre + FDeviation * sd);
            FLowerBand->AddXY(x[i - 1], centre - FDeviation * sd);
            // Moved on only after the output above has used it. The last round is left out,
            // because v[n] lies past the list.
            if (i < n) ema = v[i] * k + (1 - k) * ema;
        }
    }
    FLowerBand->EndUpdate();
}

// --- cross points -----------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCrossPointsFunction)
void TCrossPointsFunction::DescribeClass(TClassBuilder<TCrossPointsFunction>&) {}

TCrossPointsFunction::TCrossPointsFunction(TComponent* AOwner) : TPlotFunction(AOwner) { PeriodAllowed = false; }

namespace {
struct TVec {
    double x, y;
};
// Positive when b lies counter-clockwise of a, as for (1, 0) and (0, 1), and 0 when they are
// parallel.
double Cross(TVec a, TVec b) { return a.x * b.y - a.y * b.x; }
double Dot(TVec a, TVec b) { return a.x * b.x + a.y * b.y; }
// The angle from a to b, counter-clockwise, in [0, 2π).
double Turn(TVec a, TVec b) {
    // atan2 answers in -π..π, so negative angles are moved up by a full turn: from (1, 0) to (0,
    // -1) gives 3π/2 instead of -π/2.
    const double t = std::atan2(Cross(a, b), Dot(a, b));
    return t < 0 ? t + 2 * M_PI : t;
}
// Which side of the path In -> centre -> Out the direction D leaves the centre
// on: 1 or 2, or 0 along one of the path's two arms.
int SideOfPath(TVec In, TVec Out, TVec D) {
    // Both arms point away from the centre, In back to where the path comes from. No cross product
    // and a positive dot product mean that D runs along the arm itself.
    for (TVec arm : {In, Out})
        if (Cross(arm, D) == 0 && Dot(arm, D) > 0) return 0;
    // The two arms split the plane into two sectors. With In = (-1, 0) and Out = (1, 0) the turn
    // is π: D = (0, -1) turns π/2 and is on side 1, D = (0, 1) turns 3π/2 and is on side 2.
    return Turn(In, D) < Turn(In, Out) ? 1 : 2;
}
}  // namespace

void TCrossPointsFunction::AddPoints(TChartSeries*) {
    TChartSeries* out = ParentSeries();
    // The parameter is not used: the function needs two sources at once and takes the first two
    // from the output's own list. With fewer, the output is left as it was.
    if (Updating || !out || out->DataSources().Count() < 2) return;
    auto* A = dynamic_cast<TChartSeries*>(out->DataSources()[0]);
    auto* B = dynamic_cast<TChartSeries*>(out->DataSources()[1]);
    if (!A || !B) return;
    out->Clear();
    TChartValueList* ax = A->NonMandatoryList();
    TChartValueList* ay = ValueList(A);
    TChartValueList* bx = B->NonMandatoryList();
    TChartValueList* by = ValueList(B);
    const int na = std::min(ax->Count(), ay->Count()), nb = std::min(bx->Count(), by->Count());
    if (na < 2 || nb < 2) return;
    const double *pax = ax->Values(), *pay = ay->Values(), *pbx = bx->Values(), *pby = by->Values();
    int i = 0, j = 0;
    // Walks both lines together like a merge, one segment of each at a time, so the work grows
    // with na + nb and not with their product. This needs both argument lists in ascending order.
    while (i < na - 1 && j < nb - 1) {
        // Parametric: P(t) = A[i] + t·r, Q(u) = B[j] + u·s; no slopes, so
        // upright segments need no special case.
        const double rx = pax[i + 1] - pax[i], ry = pay[i + 1] - pay[i];
        const double sx = pbx[j + 1] - pbx[j], sy = pby[j + 1] - pby[j];
        const double den = rx * sy - ry * sx;
        // A den of 0 means parallel or overlapping segments, which have no single meeting point. A
        // coordinate that is not finite is turned away here too.
        if (den != 0 && std::isfinite(den)) {
            const double qx = pbx[j] - pax[i], qy = pby[j] - pay[i];
            // For A from (0, 0) to (2, 2) and B from (0, 2) to (2, 0), den is -8, q is (0, 2), and
            // t and u are both 0.5: they meet at (1, 1).
            const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
            // The start of a segment counts only when another segment leads to it: at a line's
            // very first point there is no earlier side to cross from.
            const bool atA = t == 0 && i > 0, atB = u == 0 && j > 0;
            // Half-open, with t = 1 left out: a vertex shared by two segments belongs to the later
            // one and is reported once.
            const bool inA = (t > 0 || atA) && t < 1;
            const bool inB = (u > 0 || atB) && u < 1;
            bool crosses = inA && inB;
            if (crosses && (atA || atB)) {
                // Met at a vertex: a crossing only when B passes from one
                // side of A's path there to the other, not when it touches.
                const TVec c{pax[i] + t * rx, pay[i] + t * ry};
                // The arm back along A: to the previous vertex when the lines meet at a vertex of
                // A, otherwise simply against the segment's direction.
                const TVec aIn = atA ? TVec{pax[i - 1] - c.x, pay[i - 1] - c.y} : TVec{-rx, -ry};
                const TVec bIn = atB ? TVec{pbx[j - 1] - c.x, pby[j - 1] - c.y} : TVec{-sx, -sy};
                const TVec aOut{pax[i + 1] - c.x, pay[i + 1] - c.y}, bOut{pbx[j + 1] - c.x, pby[j + 1] - c.y};
                const int from = SideOfPath(aIn, aOut, bIn), to = SideOfPath(aIn, aOut, bOut);
                // A side of 0 means that B runs along A there, which does not count as a crossing.
                crosses = from != 0 && to != 0 && from != to;
            }
            if (crosses) out->AddXY(pax[i] + t * rx, pay[i] + t * ry);
        }
        // Moves on along the line whose segment ends first, since the other one can still meet
        // what follows. On equal ends A moves first and B follows in a later round.
        if (pbx[j + 1] >= pax[i + 1])
            ++i;
        else
            ++j;
    }
}

// --- performance --------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPerformanceFunction)
void TPerformanceFunction::DescribeClass(TClassBuilder<TPerformanceFunction>&) {}
KW_MOVING_DO_CALCULATION(TPerformanceFunction)

double TPerformanceFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    // The only use of FirstIndex: -1 stands for the whole list and moves the end to its last
    // value.
    if (FirstIndex == -1) LastIndex = V->Count() - 1;
    if (LastIndex < 0 || LastIndex >= V->Count()) return 0;
    // The base is the first value of the list, not of the window, so the results show the growth
    // since the start: 50 to 60 gives 20 percent.
    const double first = V->Values()[0];
    return first == 0 ? 0 : 100 * (V->Values()[LastIndex] - first) / first;
}

// --- perimeter ----------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPerimeterFunction)
void TPerimeterFunction::DescribeClass(TClassBuilder<TPerimeterFunction>&) {}

TPerimeterFunction::TPerimeterFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    PeriodAllowed = false;
    OneSourceOnly = true;
}

void TPerimeterFunction::ChartLaidOut() {
    // Does its work once per wait: AddPoints sets the flag when it finds no axis positions.
    if (!FWaiting) return;
    // Cleared before ReCalculate, because the calculation may have to set it again.
    FWaiting = false;
    ReCalculate();
}

namespace {
bool AxesHavePositions(TChartSeries* Source) {
    TChartAxis* h = Source->GetHorizAxis();
    TChartAxis* v = Source->GetVertAxis();
    // An axis size of 0 is taken as the sign that the chart has not been laid out yet.
    return h && v && h->AxisSize() != 0 && v->AxisSize() != 0;
}
}  // namespace

// Before its first drawing a chart's axes have no positions: it is drawn once,
// into a bitmap of its size, to get them (not while it is read from a file or
// has no size; the outline then follows its first drawing).
void TPerimeterFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    if (Source->Count() == 0) return;
    TCustomAxisPanel* chart = Source->ParentChart();
    // FDrawingChart stops a recursion: if the drawing below makes this function calculate again,
    // that inner call must not start another drawing.
    if (chart && !AxesHavePositions(Source) && !FDrawingChart && chart->Width() > 0 && chart->Height() > 0 &&
        !chart->ComponentState().Contains(csLoading) && !chart->ComponentState().Contains(csDestroying)) {
        // With the flag down, a ChartLaidOut that arrives during the drawing does nothing; this
        // call goes on with the points itself.
        FWaiting = false;
        FDrawingChart = true;
        try {
            TBitmap picture;
            picture.SetSize(chart->Width(), chart->Height());
            chart->Draw(picture.Canvas(), TRect(0, 0, chart->Width(), chart->Height()));
        } catch (...) {
            // The flag has to go down on failure too, or later calculations would never draw the
            // chart again.
            FDrawingChart = false;
            throw;
        }
        FDrawingChart = false;
    }
    // Tested again, since the drawing may have been skipped or may have given no positions. The
    // output stays empty until ChartLaidOut calls for a new calculation.
    if (!chart || !AxesHavePositions(Source)) {
        FWaiting = true;
        return;
    }
    FWaiting = false;
    TPointArray points;
    points.reserve(static_cast<size_t>(Source->Count()));
    const bool is3D = chart->View3D();
    for (int i = 0; i < Source->Count(); ++i) {
        if (!std::isfinite(Source->XValue(i)) || !std::isfinite(Source->YValue(i))) continue;
        // The hull is formed from pixel positions, so it fits the picture at the current axis
        // scales; the corners are turned back into values further down.
        TPoint p(Source->CalcXPos(i), Source->CalcYPos(i));
        if (is3D) p = chart->Canvas3D()->Calculate3DPosition(p.x, p.y, Source->MiddleZ);
        points.push_back(p);
    }
    ConvexHull(points);
    // The corners must stay in the order of the outline, in which X goes forth and back; sorting
    // by X would scramble the shape.
    out->XValues()->Order = loNone;
    for (const TPoint& p : points) out->AddXY(out->XScreenToValue(p.x), out->YScreenToValue(p.y));
    // The first corner is added once more to close the outline.
    if (!points.empty()) out->AddXY(out->XScreenToValue(points[0].x), out->YScreenToValue(points[0].y));
}


// --- histogram ------------------------------------------------------------------------
namespace {
// Registers both classes during static initialization, apart from StatCharInitialization; the
// constant exists only so that its initializer runs.
const bool gStatCharStreamClasses =
    (RegisterClasses({THistogramSeries::StaticClass(), THorizHistogramSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(THistogramSeries)
void THistogramSeries::DescribeClass(TClassBuilder<THistogramSeries>& c) {
    // The same pen as Pen, which carries it in the stream.
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen).Stored(false);
    c.Property("LinesPen", &THistogramSeries::LinesPen, &THistogramSeries::SetLinesPen);
    c.Property("Transparency", &THistogramSeries::Transparency, &THistogramSeries::SetTransparency).Default(0);
}

THistogramSeries::THistogramSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    // The pen reports its changes through CanvasChanged; it belongs to this series and is freed in
    // the destructor.
    FLinesPen = new TChartHiddenPen(TNotifyEvent(this, &THistogramSeries::CanvasChanged));
}

THistogramSeries::~THistogramSeries() { delete FLinesPen; }

void THistogramSeries::SetTransparency(TPlotTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

int THistogramSeries::VisiblePoints() const {
    // With paging the page's capacity counts, not the number of points, so the bars of a partly
    // filled last page keep their width.
    if (FParentChart && FParentChart->MaxPointsPerPage() != 0) return FParentChart->MaxPointsPerPage();
    return Count();
}

int THistogramSeries::HalfWidth(TChartAxis* Axis) const {
    const int points = VisiblePoints();
    if (!Axis || points <= 0) return 0;
    // Half of one point's share of the axis, in whole pixels: 405 pixels and 10 points give 40 and
    // then 20.
    return Axis->AxisSize() / points / 2;
}

void THistogramSeries::CalcFirstLastVisibleIndex() {
    TCustomLineSeries::CalcFirstLastVisibleIndex();
    // A bar reaches half its width beyond its point, so one whose point lies just outside the view
    // can still be partly seen. One more index is taken at each end where there is one.
    if (FirstDrawnIndex > 0) --FirstDrawnIndex;
    if (LastDrawnIndex >= 0 && LastDrawnIndex < Count() - 1) ++LastDrawnIndex;
}

// With no visible point there is no bar width (never a division by 0).
TRect THistogramSeries::CalcRect(int ValueIndex) {
    if (VisiblePoints() <= 0) return TRect(0, 0, 0, 0);
    const int half = HalfWidth(GetHorizAxis());
    TRect r;
    // The bars are laid one after the other across the screen: rightwards
    // unless the drawing order and the axis run opposite ways (a view turned
    // to the left drawing backwards, or an inverted axis drawn forwards).
    TChartAxis* h = GetHorizAxis();
    // True when exactly one of the two holds: drawn forwards on a normal axis, or backwards on an
    // inverted one.
    const bool rightwards = DrawValuesForward() != (h && h->Inverted());
    // The first bar is centred on its point and the others start at FPrevEdge, so rounding leaves
    // no gaps. This needs calls in drawing order, starting with the first bar. For half = 10 and x
    // = 100 the bar is 91..111 and FPrevEdge 110; the next one, at x = 120, is 110..131.
    if (ValueIndex == FirstDisplayedIndex()) {
        const int x = CalcXPos(ValueIndex);
        r.Left = x - half + 1;
        r.Right = x + half + 1;
        // Left is the edge the drawing comes from, so in a leftward layout it is greater than
        // Right. Clicked sorts the edges before it compares.
        if (!rightwards) std::swap(r.Left, r.Right);
    } else {
        r.Left = FPrevEdge;
        r.Right = rightwards ? CalcXPos(ValueIndex) + half + 1 : CalcXPos(ValueIndex) - half - 1;
    }
    FPrevEdge = r.Right - 1;
    r.Top = CalcYPos(ValueIndex);
    TChartAxis* v = GetVertAxis();
    // Bars stand on the far end of the vertical axis, or on its start when it is inverted; without
    // an axis the bar has no height.
    r.Bottom = v ? (v->Inverted() ? v->StartPos() : v->EndPos()) : r.Top;
    return r;
}

void THistogramSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustomLineSeries::CalcHorizMargins(Left, Right);
    const int pen = Pen()->Visible() ? Pen()->Width() : 0;
    // The outer bars reach half a bar width beyond their points, so the axis needs that much room
    // at both ends. For horizontal bars the same room is added in CalcVerticalMargins.
    if (MandatoryIsY()) {
        const int half = HalfWidth(GetHorizAxis());
        Left += half;
        Right += half + pen;
    } else {
        Right += pen;
    }
}

void THistogramSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustomLineSeries::CalcVerticalMargins(Top, Bottom);
    const int pen = Pen()->Visible() ? Pen()->Width() : 0;
    if (MandatoryIsY()) {
        Top += pen;
    } else {
        const int half = HalfWidth(GetVertAxis());
        Top += half;
        Bottom += half + pen;
    }
}

void THistogramSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas) return;
    const bool is3D = FParentChart->View3D();
    const bool vertical = MandatoryIsY();
    // Called once per bar: CalcRect moves FPrevEdge on, so a second call for the same bar would
    // start at its own far edge.
    TRect r = CalcRect(ValueIndex);
    const bool first = ValueIndex == FirstDisplayedIndex();
    const bool forward = DrawValuesForward();
    const int last = forward ? LastDrawnIndex : FirstDrawnIndex;
    // The bar drawn just before this one: its neighbour on the side the
    // drawing comes from (a view turned to the left draws backwards).
    const int previous = forward ? ValueIndex - 1 : ValueIndex + 1;
    // The fill is drawn without a border; the outline follows separately, because neighbouring
    // bars share their edges.
    canvas->Pen()->SetStyle(psClear);
    if (Brush()->Style() != bsClear) {
        canvas->AssignBrush(Brush(), GetValueColor(ValueIndex));
        TChartAxis* v = GetVertAxis();
        const int keepTop = r.Top;
        if (v && v->Inverted()) ++r.Top;
        TPlotBlend* blend = nullptr;
        if (FTransparency > 0) blend = canvas->BeginBlending(is3D ? canvas->CalcRect3D(r, MiddleZ) : r, FTransparency);
        if (is3D)
            canvas->RectangleWithZ(TRect(r.Left, r.Top, r.Right - 1, r.Bottom), MiddleZ);
        else
            canvas->Rectangle(r);
        if (blend) canvas->EndBlending(blend);
        // The shift was only for the fill; the outline below needs the real top.
        r.Top = keepTop;
    }
    // Lines run from their first point to their second, which is left out.
    auto hline = [&](int x0, int x1, int y) {
        if (is3D)
            canvas->HorizLine3D(x0, x1, y, MiddleZ);
        else
            canvas->DoHorizLine(x0, x1, y);
    };
    auto vline = [&](int x, int y0, int y1) {
        if (is3D)
            canvas->VertLine3D(x, y0, y1, MiddleZ);
        else
            canvas->DoVertLine(x, y0, y1);
    };
    if (Pen()->Visible()) {
        canvas->AssignVisiblePen(Pen());
        if (vertical) {
            // The first bar gets its whole left side. A later one gets only the step between its
            // own top and the previous bar's, so the outline follows the heights without lines
            // between the bars.
            if (first)
                vline(r.Left, r.Bottom, r.Top);
            else
                vline(r.Left, r.Top, CalcYPos(previous));
            hline(r.Left, r.Right, r.Top);
            // Only the last bar drawn closes the outline down to the base, because each other far
            // side is handled by the next bar's step.
            if (ValueIndex == last) vline(r.Right - 1, r.Top, r.Bottom);
        } else {
            hline(first ? r.Left : CalcXPos(previous), r.Right, r.Bottom - 1);
            vline(r.Right - Pen()->Width(), r.Top, r.Bottom);
            if (ValueIndex == last) hline(r.Left, r.Right, r.Top);
        }
    }
    // These lines separate neighbouring bars, so the first bar, which has none before it, gets no
    // line.
    if (!first && FLinesPen->Visible()) {
        canvas->AssignVisiblePen(FLinesPen);
        if (vertical) {
            TChartAxis* v = GetVertAxis();
            const int prev = CalcYPos(previous);
            // Goes from the base to the top of the lower of the two bars; beyond that the outline
            // already has the step. On a normal axis the lower bar has the greater pixel value:
            // for tops at 50 and 80 the line ends at 80.
            int e = v && v->Inverted() ? std::min(prev, r.Top) : std::max(prev, r.Top);
            if (!Pen()->Visible()) --e;
            vline(r.Left, r.Bottom, e);
        } else {
            TChartAxis* h = GetHorizAxis();
            const int prev = CalcXPos(previous);
            int e = h && h->Inverted() ? std::min(prev, r.Right) : std::max(prev, r.Left);
            if (!Pen()->Visible()) --e;
            hline(r.Left, e, r.Bottom - 1);
        }
    }
}

int THistogramSeries::Clicked(int X, int Y) {
    if (FirstDrawnIndex < 0 || LastDrawnIndex < 0) return -1;
    int x = X, y = Y;
    // Brings the mouse position back to the plane at MiddleZ, where the bars' rectangles are
    // computed.
    if (FParentChart && FParentChart->View3D()) FParentChart->Canvas3D()->Calculate2DPosition(x, y, MiddleZ);
    // Each bar starts at the edge of the one drawn before it, so the bars are
    // laid in the drawing's order (backwards in a view turned to the left).
    const int last = std::min(LastDrawnIndex, Count() - 1);
    const bool forward = DrawValuesForward();
    // No bar can be tested alone: CalcRect builds on the edge left by the bar before it, so the
    // walk always starts at the first one drawn.
    for (int k = FirstDrawnIndex; k <= last; ++k) {
        // Drawn backwards, the indexes 2..5 are visited as 5, 4, 3, 2.
        const int t = forward ? k : last - (k - FirstDrawnIndex);
        TRect r = CalcRect(t);
        // Sorting changes only this copy; FPrevEdge has already been set from the unsorted edges.
        if (r.Left > r.Right) std::swap(r.Left, r.Right);
        if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
        // Neighbouring bars overlap by one pixel, and a click there goes to the bar drawn first.
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return t;
    }
    return -1;
}

void THistogramSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomLineSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The order of these four entries must match the cases 1 to 4 in SetSubGallery.
    AddSubChart(PlotMsg_Hollow);
    AddSubChart(PlotMsg_NoBorder);
    AddSubChart(PlotMsg_Lines);
    AddSubChart(PlotMsg_Transparency);
}

void THistogramSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<THistogramSeries*>(Series);
    // A series of another class is left untouched.
    if (!s) return;
    switch (Index) {
        case 1: s->Brush()->SetStyle(bsClear); break;
        case 2: s->Pen()->SetVisible(false); break;
        case 3: s->LinesPen()->SetVisible(true); break;
        case 4: s->SetTransparency(30); break;
        default: break;
    }
}

void THistogramSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<THistogramSeries*>(Source)) {
        Pen()->Assign(s->Pen());
        // The pen's settings are copied, not the pointer, as each series frees its own pen.
        FLinesPen->Assign(s->FLinesPen);
        Brush()->Assign(s->Brush());
        FTransparency = s->FTransparency;
    }
    // Runs for any source, so another kind of series still hands over what the base class can
    // take.
    TCustomLineSeries::Assign(Source);
}

KW_IMPLEMENT_CLASS(THorizHistogramSeries)
void THorizHistogramSeries::DescribeClass(TClassBuilder<THorizHistogramSeries>&) {}

THorizHistogramSeries::THorizHistogramSeries(TComponent* AOwner) : THistogramSeries(AOwner) {
    SetHorizontal();
    // The roles of the lists are exchanged: Y holds the positions and is kept ascending, while X
    // holds the bar lengths and must not be sorted.
    XValues()->InitOrder(loNone);
    YValues()->InitOrder(loAscending);
}

TRect THorizHistogramSeries::CalcRect(int ValueIndex) {
    if (VisiblePoints() <= 0) return TRect(0, 0, 0, 0);
    const int half = HalfWidth(GetVertAxis());
    TRect r;
    // As in the upright form, the first bar is centred and the others join the one before, here
    // going up the screen. For half = 10 and y = 100 the bar is 91..111 and FPrevEdge 92; the next
    // one, at y = 80, is 70..92.
    if (ValueIndex == FirstDisplayedIndex()) {
        const int y = CalcYPos(ValueIndex);
        r.Top = y - half + 1;
        r.Bottom = y + half + 1;
    } else {
        r.Bottom = FPrevEdge;
        r.Top = CalcYPos(ValueIndex) - half;
    }
    FPrevEdge = r.Top + 1;
    r.Right = CalcXPos(ValueIndex) + 1;
    TChartAxis* h = GetHorizAxis();
    // The bars start from the left end of the horizontal axis, or from its other end when it is
    // inverted; without an axis the bar has no length.
    r.Left = h ? (h->Inverted() ? h->EndPos() : h->StartPos()) : r.Right;
    return r;
}

// --- registration ------------------------------------------------------------
void StatCharInitialization() {
    RegisterPlotSeries(THistogramSeries::StaticClass(), &PlotMsg_GalleryHistogram, &PlotMsg_GalleryStats, 1);
    RegisterPlotSeries(THorizHistogramSeries::StaticClass(), &PlotMsg_GalleryHorizHistogram, &PlotMsg_GalleryStats,
                       1);
    RegisterPlotFunction(TMovingAverageFunction::StaticClass(), &PlotMsg_FunctionMovingAverage,
                         &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TExpMovAveFunction::StaticClass(), &PlotMsg_FunctionExpMovAve, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TExpAverageFunction::StaticClass(), &PlotMsg_FunctionExpAverage, &PlotMsg_GalleryExtended,
                         1);
    RegisterPlotFunction(TMomentumFunction::StaticClass(), &PlotMsg_FunctionMomentum, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TMomentumDivFunction::StaticClass(), &PlotMsg_FunctionMomentumDiv,
                         &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TStdDeviationFunction::StaticClass(), &PlotMsg_FunctionStdDeviation,
                         &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TRMSFunction::StaticClass(), &PlotMsg_FunctionRMS, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TVarianceFunction::StaticClass(), &PlotMsg_FunctionVariance, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TMACDFunction::StaticClass(), &PlotMsg_FunctionMACD, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TStochasticFunction::StaticClass(), &PlotMsg_FunctionStochastic, &PlotMsg_GalleryFinancial,
                         1);
    RegisterPlotFunction(TBollingerFunction::StaticClass(), &PlotMsg_FunctionBollinger, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TCrossPointsFunction::StaticClass(), &PlotMsg_FunctionCross, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TPerformanceFunction::StaticClass(), &PlotMsg_FunctionPerf, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TPerimeterFunction::StaticClass(), &PlotMsg_FunctionPerimeter, &PlotMsg_GalleryExtended, 1);
}

void StatCharFinalization() {
    // Takes out the same two series and fourteen functions that StatCharInitialization registers;
    // a class added there has to be added here as well.
    UnRegisterPlotSeries({THistogramSeries::StaticClass(), THorizHistogramSeries::StaticClass()});
    UnRegisterPlotFunctions({TMovingAverageFunction::StaticClass(), TExpMovAveFunction::StaticClass(),
                             TExpAverageFunction::StaticClass(), TMomentumFunction::StaticClass(),
                             TMomentumDivFunction::StaticClass(), TStdDeviationFunction::StaticClass(),
                             TRMSFunction::StaticClass(), TVarianceFunction::StaticClass(),
                             TMACDFunction::StaticClass(), TStochasticFunction::StaticClass(),
                             TBollingerFunction::StaticClass(), TCrossPointsFunction::StaticClass(),
                             TPerformanceFunction::StaticClass(), TPerimeterFunction::StaticClass()});
}
