// StatChar: statistical and financial functions, and the histogram series.
#include "chart/functions/StatChar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotCanvas.h"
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


// --- companions -------------------------------------------------------------------
namespace {
// A companion series draws with the function's series: same chart and
// vertical axis, same kind of X values, same draw handlers.
void BindCompanion(TChartSeries* Companion, TChartSeries* Own) {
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
}

TMACDFunction::TMACDFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {
    OneSourceOnly = true;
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
    FHistogramBars->SetUseYOrigin(true);
    FHistogramBars->SetYOrigin(0);
}

TMACDFunction::~TMACDFunction() {
    delete FShortSeries;
    delete FLongSeries;
}

double TMACDFunction::Period2() const { return FShortAverage->Period(); }
void TMACDFunction::SetPeriod2(double Value) {
    if (FShortAverage->Period() == Value) return;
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

void TMACDFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* own = ParentSeries();
    if (Updating || !Source || !own) return;
    own->Clear();
    if (Source->Count() > 1) {
        const AnsiString valueSource = own->MandatoryList()->ValueSource();
        FShortSeries->MandatoryList()->SetValueSource(valueSource);
        FLongSeries->MandatoryList()->SetValueSource(valueSource);
        FShortAverage->AddPoints(Source);
        FLongAverage->InternalSetPeriod(Period());
        FLongAverage->AddPoints(Source);
        const int n = std::min({Source->XValues()->Count(), FShortSeries->Count(), FLongSeries->Count()});
        const double* x = Source->XValues()->Values();
        const double* s = FShortSeries->YValues()->Values();
        const double* l = FLongSeries->YValues()->Values();
        for (int i = 0; i < n; ++i) own->AddXY(x[i], s[i] - l[i]);
        FShortSeries->Clear();
        FLongSeries->Clear();
    }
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

TStochasticFunction::TStochasticFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) { OneSourceOnly = true; }

void TStochasticFunction::AddPoints(TChartSeries* Source) {
    Numerators.assign(Source ? static_cast<size_t>(Source->Count()) : 0, 0.0);
    Denominators.assign(Numerators.size(), 0.0);
    TPlotMovingFunction::AddPoints(Source);
}

double TStochasticFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* low = Source->GetYValueList(PlotMsg_ValuesLow);
    TChartValueList* high = Source->GetYValueList(PlotMsg_ValuesHigh);
    TChartValueList* close = ValueList(Source);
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
    if (LastIndex < static_cast<int>(Numerators.size())) {
        Numerators[static_cast<size_t>(LastIndex)] = num;
        Denominators[static_cast<size_t>(LastIndex)] = den;
    }
    return lowest == highest ? 0 : 100 * num / den;
}

// --- Bollinger bands -------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TBollingerFunction)
void TBollingerFunction::DescribeClass(TClassBuilder<TBollingerFunction>& c) {
    c.Property("Exponential", &TBollingerFunction::Exponential, &TBollingerFunction::SetExponential).Default(true);
    c.Property("Deviation", &TBollingerFunction::Deviation, &TBollingerFunction::SetDeviation);
}

TBollingerFunction::TBollingerFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    FLowerBand = MakeCompanion<TFastLineSeries>(this, clPlotAuto);
    InternalSetPeriod(10);
}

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

void TBollingerFunction::Clear() { FLowerBand->Clear(); }

// One rounded period P (at least one point) for the windows, the divisors and
// the average; without one both bands are empty.
void TBollingerFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* own = ParentSeries();
    if (Updating || !Source || !own) return;
    BindCompanion(FLowerBand, own);
    if (FLowerBand->ClassType() == own->ClassType()) FLowerBand->Pen()->Assign(own->Pen());
    own->Clear();
    FLowerBand->BeginUpdate();
    FLowerBand->Clear();
    const int P = RoundInt(Period());
    TChartValueList* V = ValueList(Source);
    const int n = std::min(V->Count(), Source->XValues()->Count());
    if (P >= 1 && n >= P) {
        const double* v = V->Values();
        const double* x = Source->XValues()->Values();
        const double k = 2.0 / (P + 1);
        double ema = v[0];
        // The exponential average runs one step behind the window's end.
        for (int i = 1; i < P; ++i) ema = v[i] * k + (1 - k) * ema;
        for (int i = P; i <= n; ++i) {
            const int a = i - P;
            double mean = 0;
            for (int j = a; j < i; ++j) mean += v[j];
            mean /= P;
            double sq = 0;
            for (int j = a; j < i; ++j) sq += (v[j] - mean) * (v[j] - mean);
            const double sd = sq > 0 ? std::sqrt(sq / P) : 0;
            const double centre = FExponential ? ema : mean;
            own->AddXY(x[i - 1], centre + FDeviation * sd);
            FLowerBand->AddXY(x[i - 1], centre - FDeviation * sd);
            if (i < n) ema = v[i] * k + (1 - k) * ema;
        }
    }
    FLowerBand->EndUpdate();
}

// --- cross points -----------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCrossPointsFunction)
void TCrossPointsFunction::DescribeClass(TClassBuilder<TCrossPointsFunction>&) {}

TCrossPointsFunction::TCrossPointsFunction(TComponent* AOwner) : TPlotFunction(AOwner) { PeriodAllowed = false; }

void TCrossPointsFunction::AddPoints(TChartSeries*) {
    TChartSeries* out = ParentSeries();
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
    while (i < na - 1 && j < nb - 1) {
        // Parametric: P(t) = A[i] + t·r, Q(u) = B[j] + u·s; no slopes, so
        // upright segments need no special case.
        const double rx = pax[i + 1] - pax[i], ry = pay[i + 1] - pay[i];
        const double sx = pbx[j + 1] - pbx[j], sy = pby[j + 1] - pby[j];
        const double den = rx * sy - ry * sx;
        if (den != 0 && std::isfinite(den)) {
            const double qx = pbx[j] - pax[i], qy = pby[j] - pay[i];
            const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
            const bool inA = (t > 0 || (t == 0 && i > 0)) && t < 1;
            const bool inB = (u > 0 || (u == 0 && j > 0)) && u < 1;
            if (inA && inB) out->AddXY(pax[i] + t * rx, pay[i] + t * ry);
        }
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
    if (FirstIndex == -1) LastIndex = V->Count() - 1;
    if (LastIndex < 0 || LastIndex >= V->Count()) return 0;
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
    if (!FWaiting) return;
    FWaiting = false;
    ReCalculate();
}

void TPerimeterFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    if (Source->Count() == 0) return;
    TCustomAxisPanel* chart = Source->ParentChart();
    TChartAxis* h = Source->GetHorizAxis();
    TChartAxis* v = Source->GetVertAxis();
    if (!chart || !h || !v || h->AxisSize() == 0 || v->AxisSize() == 0) {
        FWaiting = true;
        return;
    }
    FWaiting = false;
    TPointArray points;
    points.reserve(static_cast<size_t>(Source->Count()));
    const bool is3D = chart->View3D();
    for (int i = 0; i < Source->Count(); ++i) {
        if (!std::isfinite(Source->XValue(i)) || !std::isfinite(Source->YValue(i))) continue;
        TPoint p(Source->CalcXPos(i), Source->CalcYPos(i));
        if (is3D) p = chart->Canvas3D()->Calculate3DPosition(p.x, p.y, Source->MiddleZ);
        points.push_back(p);
    }
    ConvexHull(points);
    out->XValues()->Order = loNone;
    for (const TPoint& p : points) out->AddXY(out->XScreenToValue(p.x), out->YScreenToValue(p.y));
    if (!points.empty()) out->AddXY(out->XScreenToValue(points[0].x), out->YScreenToValue(points[0].y));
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
    RegisterPlotFunction(TMACDFunction::StaticClass(), &PlotMsg_FunctionMACD, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TStochasticFunction::StaticClass(), &PlotMsg_FunctionStochastic, &PlotMsg_GalleryFinancial,
                         1);
    RegisterPlotFunction(TBollingerFunction::StaticClass(), &PlotMsg_FunctionBollinger, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TCrossPointsFunction::StaticClass(), &PlotMsg_FunctionCross, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TPerformanceFunction::StaticClass(), &PlotMsg_FunctionPerf, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TPerimeterFunction::StaticClass(), &PlotMsg_FunctionPerimeter, &PlotMsg_GalleryExtended, 1);
}

void StatCharFinalization() {
    UnRegisterPlotFunctions({TMovingAverageFunction::StaticClass(), TExpMovAveFunction::StaticClass(),
                             TExpAverageFunction::StaticClass(), TMomentumFunction::StaticClass(),
                             TMomentumDivFunction::StaticClass(), TStdDeviationFunction::StaticClass(),
                             TRMSFunction::StaticClass(), TVarianceFunction::StaticClass(),
                             TMACDFunction::StaticClass(), TStochasticFunction::StaticClass(),
                             TBollingerFunction::StaticClass(), TCrossPointsFunction::StaticClass(),
                             TPerformanceFunction::StaticClass(), TPerimeterFunction::StaticClass()});
}
