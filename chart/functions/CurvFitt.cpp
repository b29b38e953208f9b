// CurvFitt: curve fitting, trend and correlation functions.
#include "chart/functions/CurvFitt.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace PlotExtended;

// --- curve fitting ---------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomFittingFunction)
void TCustomFittingFunction::DescribeClass(TClassBuilder<TCustomFittingFunction>&) {}

TCustomFittingFunction::TCustomFittingFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    PeriodAllowed = false;
    InternalSetPeriod(1);
}

// Zero and negative values become 1 before they are stored, because AddFittedPoints divides each
// interval between two points by this number.
void TCustomFittingFunction::SetFactor(int Value) { Store(FFactor, std::max(1, Value)); }

// The degree is used as a count of coefficients: AnswerVector accepts 1 to FPolyDegree, and
// AddPoints wants at least that many source points. A value out of range throws before the field
// changes, so the old degree stays in force.
void TCustomFittingFunction::SetPolyDegree(int Value) {
    if (FPolyDegree == Value) return;
    if (Value < 1 || Value > MaxPolyTerms) throw Exception(PlotMsg_PolyDegreeRange);
    FPolyDegree = Value;
    ReCalculate();
}

void TCustomFittingFunction::SetTypeFitting(TTypeFitting Value) {
    if (FTypeFitting == Value) return;
    FTypeFitting = Value;
    ReCalculate();
}

// Index counts from 1: with FPolyDegree at 5, indexes 1 to 5 read FAnswer[0] to FAnswer[4], while
// 0 and 6 throw. The coefficients belong to the shifted data of AddPoints (x less its minimum, y
// less FYOffset), so they don't give the curve for raw x and y.
double TCustomFittingFunction::AnswerVector(int Index) const {
    if (Index < 1 || Index > FPolyDegree) throw Exception(Format(PlotMsg_AnswerVectorIndex, FPolyDegree));
    return static_cast<double>(FAnswer[Index - 1]);
}

// Repeats the shifts of the fit: the minimum x is taken off and FYOffset put back. The answer is
// right only after a calculation has filled FAnswer and FYOffset, and for a Source with the same
// minimum x as the one fitted.
double TCustomFittingFunction::GetCurveYValue(TChartSeries* Source, double X) {
    return static_cast<double>(CalcFitting(FPolyDegree, FAnswer, X - Source->XValues()->MinValue())) + FYOffset;
}

// The output is cleared before the point count is checked, so a source with too few points leaves
// an empty result instead of the previous curve.
void TCustomFittingFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    const int count = Source->Count();
    if (count < FPolyDegree) return;
    TChartValueList* V = ValueList(Source);
    TChartValueList* XL = Source->XValues();
    const double xmin = XL->MinValue();
    FYOffset = V->MinValue();
    const int first = FFirstCalcPoint == -1 ? 0 : std::max(0, FFirstCalcPoint);
    // -1 leaves an end open, and other values are cut to what both lists hold. With 10 points, a
    // first of 2 and a last of 20, the range is 2 to 9 and n is 8.
    const int last = std::min({count - 1, V->Count() - 1, XL->Count() - 1,
                               FLastCalcPoint == -1 ? count - 1 : FLastCalcPoint});
    const int n = last - first + 1;
    if (n <= 0) return;
    // The fitting arrays count from 1 and slot 0 carries no point, hence the extra element. With
    // first at 2, slot 1 takes the value at index 2.
    FFitX.resize(static_cast<size_t>(n) + 1);
    FFitY.resize(static_cast<size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        // Widened to long double before the subtraction, so the shift itself loses no digits.
        // GetCurveYValue and AddFittedPoints must use the same two offsets, or the curve lands in
        // the wrong place.
        FFitX[static_cast<size_t>(k)] = static_cast<long double>(XL->Values()[first + k - 1]) - xmin;
        FFitY[static_cast<size_t>(k)] = static_cast<long double>(V->Values()[first + k - 1]) - FYOffset;
    }
    PolyFitting(n, FPolyDegree, FFitX, FFitY, FAnswer);
    AddFittedPoints(Source);
}

// The drawn range is clamped to the source's points (nothing when it is
// empty), and Factor is cut so that one curve stays within the output limit
// of a calculation: a huge Factor would ask for billions of points.
void TCustomFittingFunction::AddFittedPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (!out) return;
    TChartValueList* V = ValueList(Source);
    TChartValueList* XL = Source->XValues();
    FYOffset = V->MinValue();
    const double xmin = XL->MinValue();
    const int count = std::min(Source->Count(), XL->Count());
    const int first = FFirstPoint == -1 ? 0 : std::max(0, FFirstPoint);
    const int last = FLastPoint == -1 ? count - 1 : std::min(count - 1, FLastPoint);
    if (first > last) return;
    FFactor = std::max(1, FFactor);
    const std::int64_t intervals = last - first;
    // If the limit were 1000, 300 intervals would allow 1000 / 300 = 3 steps each, so a Factor of
    // 10 is cut to 3. With more intervals than the limit the quotient is 0, and the inner max
    // keeps one step per interval. A single point has no intervals and must bypass the division.
    const int factor =
        intervals > 0 ? static_cast<int>(std::min<std::int64_t>(FFactor, std::max<std::int64_t>(1, MaxOutputPoints / intervals)))
                      : FFactor;
    auto fitted = [&](double x) {
        return static_cast<double>(CalcFitting(FPolyDegree, FAnswer, static_cast<long double>(x) - xmin)) + FYOffset;
    };
    const double* xs = XL->Values();
    // Each interval adds its start and the steps inside it but not its end, which the next
    // interval adds; the last x follows after the loop. For x at 0, 10 and 20 with a factor of 2
    // this gives 0, 5, 10, 15 and then 20, with no x twice.
    for (int i = first; i < last; ++i) {
        const double x0 = xs[i];
        const double step = (xs[i + 1] - x0) / factor;
        for (int s = 0; s < factor; ++s) {
            const double x = x0 + s * step;
            out->AddXY(x, fitted(x));
        }
    }
    out->AddXY(xs[last], fitted(xs[last]));
}

KW_IMPLEMENT_CLASS(TCurveFittingFunction)
void TCurveFittingFunction::DescribeClass(TClassBuilder<TCurveFittingFunction>& c) {
    // The two Calc properties limit the points that are fitted, FirstPoint and LastPoint the
    // stretch that is drawn, so a curve fitted to a few points can run on over the others. -1
    // leaves that end open.
    c.Property("Factor", &TCurveFittingFunction::Factor, &TCurveFittingFunction::SetFactor).Default(1);
    c.Property("FirstPoint", &TCurveFittingFunction::FirstPoint, &TCurveFittingFunction::SetFirstPoint).Default(-1);
    c.Property("FirstCalcPoint", &TCurveFittingFunction::FirstCalcPoint, &TCurveFittingFunction::SetFirstCalcPoint)
        .Default(-1);
    c.Property("LastPoint", &TCurveFittingFunction::LastPoint, &TCurveFittingFunction::SetLastPoint).Default(-1);
    c.Property("LastCalcPoint", &TCurveFittingFunction::LastCalcPoint, &TCurveFittingFunction::SetLastCalcPoint)
        .Default(-1);
    c.Property("PolyDegree", &TCurveFittingFunction::PolyDegree, &TCurveFittingFunction::SetPolyDegree).Default(5);
    c.Property("TypeFitting", &TCurveFittingFunction::TypeFitting, &TCurveFittingFunction::SetTypeFitting)
        .Default(cfPolynomial);
}

// --- trends ---------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomTrendFunction)
void TCustomTrendFunction::DescribeClass(TClassBuilder<TCustomTrendFunction>&) {}

// Leaves N, the means, the x range and the centred sums in the fields that CalculateTrend,
// Coefficient and CalculatePeriod read afterwards; each call overwrites those of the last. False
// means fewer than two usable points.
bool TCustomTrendFunction::CalculateValues(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* XL = Source->NonMandatoryList();
    TChartValueList* V = ValueList(Source);
    const int count = std::min({Source->Count(), XL->Count(), V->Count()});
    // A first index of -1 asks for all points and overrides whatever LastIndex was passed.
    if (FirstIndex == -1) {
        FirstIndex = 0;
        LastIndex = count - 1;
    }
    FirstIndex = std::max(FirstIndex, 0);
    LastIndex = std::min(LastIndex, count - 1);
    MeanX = MeanY = Sxx = Sxy = Syy = 0;
    N = 0;
    if (LastIndex - FirstIndex + 1 <= 1) return false;
    const double* xs = XL->Values();
    const double* vs = V->Values();
    const bool exponential = TrendStyle == 2;
    // ln of a value that is not positive does not exist: left out.
    auto usable = [&](int i, double& y) {
        // For an exponential trend y comes back as its logarithm, so all later sums and MeanY are
        // in ln units. The negated test also leaves out NaN. N can therefore be smaller than the
        // index range.
        y = vs[i];
        if (!exponential) return true;
        if (!(y > 0)) return false;
        y = std::log(y);
        return true;
    };
    // The sums are taken about the means: raw sums of x² and x·y cancel to
    // nothing when x is large against its spread (date-times, for one).
    // Whole straight-line ranges take the means from the lists' cached totals.
    const bool totals = !exponential && FirstIndex == 0 && LastIndex == Source->Count() - 1 &&
                        XL->Count() == Source->Count() && V->Count() == Source->Count();
    if (totals) {
        N = LastIndex + 1;
        MeanX = XL->Total() / N;
        MeanY = V->Total() / N;
        MinX = XL->MinValue();
        MaxX = XL->MaxValue();
    } else {
        double sumX = 0, sumY = 0;
        for (int i = FirstIndex; i <= LastIndex; ++i) {
            double y;
            if (!usable(i, y)) continue;
            const double x = xs[i];
            // The first usable point seeds both ends, as the fields still hold the range of an
            // earlier call.
            if (N == 0) MinX = MaxX = x;
            MinX = std::min(MinX, x);
            MaxX = std::max(MaxX, x);
            sumX += x;
            sumY += y;
            ++N;
        }
        if (N <= 1) return false;
        MeanX = sumX / N;
        MeanY = sumY / N;
    }
    // The second pass also takes up what rounding left in the means.
    double dx = 0, dy = 0;
    for (int i = FirstIndex; i <= LastIndex; ++i) {
        double y;
        if (!usable(i, y)) continue;
        const double cx = xs[i] - MeanX, cy = y - MeanY;
        dx += cx;
        dy += cy;
        Sxx += cx * cx;
        Sxy += cx * cy;
        Syy += cy * cy;
    }
    // A mean that is off by d makes Sxx too large by N·d², which is dx·dx / N. For x = 1, 2, 3 and
    // a mean of 1.9, dx is 0.3 and Sxx 2.03; taking off 0.09 / 3 gives the true 2, and the mean
    // moves by 0.3 / 3 to 2.
    Sxx -= dx * dx / N;
    Sxy -= dx * dy / N;
    Syy -= dy * dy / N;
    MeanX += dx / N;
    MeanY += dy / N;
    return N > 1;
}

// What m and b mean depends on TrendStyle: for 0 they are slope and intercept of m·x + b, for 2
// factor and rate of m·e^(b·x). Points (1, 2), (2, 4), (3, 6) give Sxx 2 and Sxy 4, so m is 2 and
// b is 4 - 2·2 = 0. On false both are left untouched.
bool TCustomTrendFunction::CalculateTrend(double& m, double& b, TChartSeries* Source, int FirstIndex, int LastIndex) {
    if (!CalculateValues(Source, FirstIndex, LastIndex)) return false;
    // Every x the same: no line has a slope there (no y = x stand-in).
    if (MinX == MaxX || !(Sxx > 0)) return false;
    const double slope = Sxy / Sxx;
    if (TrendStyle == 0) {
        m = slope;
        b = MeanY - slope * MeanX;
        return true;
    }
    m = std::exp(MeanY - slope * MeanX);
    b = slope;
    return true;
}

// The style is switched to 0 for the call so that an exponential trend is measured on its plain
// values, not their logarithms. For x = 1, 2, 3 and y = 1, 3, 2, Sxy is 1 and Sxx and Syy are 2,
// giving 0.5. Too few points, or x or y without any spread, give 1.
double TCustomTrendFunction::Coefficient(TChartSeries* Source, int FirstIndex, int LastIndex) {
    const Byte style = TrendStyle;
    TrendStyle = 0;
    const bool ok = CalculateValues(Source, FirstIndex, LastIndex);
    TrendStyle = style;
    if (!ok) return 1;
    const double s = std::sqrt(Sxx * Syy);
    if (!(s > 0)) return 1;
    // Rounding can put the quotient a hair outside -1..1.
    return std::clamp(Sxy / s, -1.0, 1.0);
}

// An empty source passes a last index of -1; CalculateValues then returns false and nothing is
// added.
void TCustomTrendFunction::CalculateAllPoints(TChartSeries* Source, TChartValueList*) {
    CalculatePeriod(Source, 0, 0, Source->Count() - 1);
}

void TCustomTrendFunction::CalculatePeriod(TChartSeries* Source, double, int FirstIndex, int LastIndex) {
    double m = 0, b = 0;
    if (!CalculateTrend(m, b, Source, FirstIndex, LastIndex)) return;
    TChartValueList* XL = Source->NonMandatoryList();
    double ends[2];
    // A sorted list has the range's outer x values at its first and last index. Without an order
    // those could lie anywhere, so the minimum and maximum of the whole list are taken.
    if (XL->Order != loNone) {
        ends[0] = XL->GetValue(FirstIndex);
        ends[1] = XL->GetValue(std::min(LastIndex, XL->Count() - 1));
    } else {
        ends[0] = XL->MinValue();
        ends[1] = XL->MaxValue();
    }
    TChartSeries* out = ParentSeries();
    for (double x : ends) {
        // From the means: A·e^(B·x) and m·x + b lose everything when x is
        // large (A under- or overflows; m·x and b cancel).
        const double y = TrendStyle == 2 ? std::exp(MeanY + b * (x - MeanX)) : MeanY + m * (x - MeanX);
        // When the source's values are its X, the trend was computed with the axes exchanged, so
        // the pair is swapped back here.
        if (Source->YIsMandatory())
            out->AddXY(x, y);
        else
            out->AddXY(y, x);
    }
}

KW_IMPLEMENT_CLASS(TTrendFunction)
void TTrendFunction::DescribeClass(TClassBuilder<TTrendFunction>&) {}
KW_IMPLEMENT_CLASS(TExpTrendFunction)
void TExpTrendFunction::DescribeClass(TClassBuilder<TExpTrendFunction>&) {}
KW_IMPLEMENT_CLASS(TCorrelationFunction)
void TCorrelationFunction::DescribeClass(TClassBuilder<TCorrelationFunction>&) {}

void TCorrelationFunction::CalculatePeriod(TChartSeries* Source, double, int FirstIndex, int LastIndex) {
    const double r = Calculate(Source, FirstIndex, LastIndex);
    TChartSeries* out = ParentSeries();
    // Either the coefficient alone is added as one value, or the same r at both ends of the
    // source's range, which draws as a level line.
    if (out->SinglePointResult) {
        out->Add(r);
        return;
    }
    TChartValueList* XL = Source->NonMandatoryList();
    for (double x : {XL->MinValue(), XL->MaxValue()}) {
        if (out->YIsMandatory())
            out->AddXY(x, r);
        else
            out->AddXY(r, x);
    }
}

void CurvFittInitialization() {
    RegisterPlotFunction(TCurveFittingFunction::StaticClass(), &PlotMsg_FunctionCurveFitting,
                         &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TTrendFunction::StaticClass(), &PlotMsg_FunctionTrend, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TExpTrendFunction::StaticClass(), &PlotMsg_FunctionExpTrend, &PlotMsg_GalleryExtended, 1);
    RegisterPlotFunction(TCorrelationFunction::StaticClass(), &PlotMsg_FunctionCorrelation,
                         &PlotMsg_GalleryExtended, 1);
}

// Must name the same classes as CurvFittInitialization; a function added there has to be added
// here too.
void CurvFittFinalization() {
    UnRegisterPlotFunctions({TCurveFittingFunction::StaticClass(), TTrendFunction::StaticClass(),
                             TExpTrendFunction::StaticClass(), TCorrelationFunction::StaticClass()});
}
