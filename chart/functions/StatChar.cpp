// StatChar: statistical and financial functions, and the histogram series.
#include "chart/functions/StatChar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
// Nearest integer, halves to even, within the integer range.
int RoundInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}
// The range First..Last of V (-1: the whole list), clamped to V; false when empty.
bool Range(TChartValueList* V, int& First, int& Last) {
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
KW_MOVING_DO_CALCULATION(TMovingAverageFunction)

void TMovingAverageFunction::SetWeighted(bool Value) {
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
    if (!(Period() > 0)) throw EAssertionFailed("Period must be bigger than zero.");
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
    double total = 0, weights = 0;
    if (FWeighted) {
        // The points' X values are the weights (not their positions in the window).
        TChartValueList* X = Source->XValues();
        const int last = std::min(LastIndex, X->Count() - 1);
        for (int i = FirstIndex; i <= last; ++i) {
            const double w = X->Values()[i];
            total += v[i] * w;
            weights += w;
        }
    } else if (FWeightedIndex) {
        for (int i = FirstIndex; i <= LastIndex; ++i) {
            const double w = i - FirstIndex + 1;
            total += v[i] * w;
            weights += w;
        }
    } else {
        for (int i = FirstIndex; i <= LastIndex; ++i) total += v[i];
        return total / (LastIndex - FirstIndex + 1);
    }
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

void TExpMovAveFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    TChartValueList* V = ValueList(Source);
    TChartValueList* X = Source->NonMandatoryList();
    const int n = std::min(V->Count(), X->Count());
    if (!(Period() > 0) || n < 2) return;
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
    if (!(Value >= 0 && Value <= 1)) throw Exception(PlotMsg_ExpAverageWeight);
    if (FWeight == Value) return;
    FWeight = Value;
    ReCalculate();
}

double TExpAverageFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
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
    return V->Values()[LastIndex] - V->Values()[FirstIndex];
}

KW_IMPLEMENT_CLASS(TMomentumDivFunction)
void TMomentumDivFunction::DescribeClass(TClassBuilder<TMomentumDivFunction>&) {}
KW_MOVING_DO_CALCULATION(TMomentumDivFunction)

double TMomentumDivFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double first = V->Values()[FirstIndex];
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

void TRMSFunction::Accumulate(double Value) {
    ++FCount;
    FSumSquares += Value * Value;
}

// Over N - 1 unless Complete (the sample form, as the standard deviation).
double TRMSFunction::CalculateRMS() const {
    const int d = FComplete ? FCount : FCount - 1;
    return d > 0 ? std::sqrt(FSumSquares / d) : 0;
}

double TRMSFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* V = ValueList(Source);
    FCount = 0;
    FSumSquares = 0;
    if (!Range(V, FirstIndex, LastIndex) || LastIndex - FirstIndex + 1 < 2) return 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) Accumulate(V->Values()[i]);
    return CalculateRMS();
}

double TRMSFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    FCount = 0;
    FSumSquares = 0;
    for (TChartSeries* s : List)
        if (HasIndex(ValueList(s), ValueIndex)) Accumulate(ValueList(s)->Values()[ValueIndex]);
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

void TStdDeviationFunction::Accumulate(double Value) {
    ++FCount;
    const double d = Value - FMean;
    FMean += d / FCount;
    FSquares += d * (Value - FMean);
}

// Population (over N) with Complete, sample (over N - 1) otherwise.
double TStdDeviationFunction::CalculateDeviation() const {
    const int d = FComplete ? FCount : FCount - 1;
    if (d <= 0) return 0;
    const double v = FSquares / d;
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
    TChartValueList* V = Source->MandatoryList();
    if (LastIndex == -1) LastIndex = V->Count() - 1;
    if (!Range(V, FirstIndex, LastIndex)) return 0;
    const double* v = V->Values();
    const int n = LastIndex - FirstIndex + 1;
    double mean = 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) mean += v[i];
    mean /= n;
    double s = 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) s += (v[i] - mean) * (v[i] - mean);
    return s / n;
}

// Sources without a value at the index are left out (as RMS and deviation do).
double TVarianceFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    std::vector<double> values;
    for (TChartSeries* s : List)
        if (HasIndex(s->MandatoryList(), ValueIndex)) values.push_back(s->MandatoryList()->Values()[ValueIndex]);
    if (values.empty()) return 0;
    double mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double s = 0;
    for (double v : values) s += (v - mean) * (v - mean);
    return s / static_cast<double>(values.size());
}

// --- registration ------------------------------------------------------------
void StatCharInitialization() {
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
}

void StatCharFinalization() {
    UnRegisterPlotFunctions({TMovingAverageFunction::StaticClass(), TExpMovAveFunction::StaticClass(),
                             TExpAverageFunction::StaticClass(), TMomentumFunction::StaticClass(),
                             TMomentumDivFunction::StaticClass(), TStdDeviationFunction::StaticClass(),
                             TRMSFunction::StaticClass(), TVarianceFunction::StaticClass()});
}
