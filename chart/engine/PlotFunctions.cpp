// PlotFunctions: the basic functions.
#include "chart/engine/PlotFunctions.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"

#include <algorithm>

namespace {
// The range First..Last of the function's list, -1 meaning every point;
// false for an empty range.
bool Range(TChartValueList* l, int& first, int& last) {
    // The -1 markers are resolved before the clamping, so first = -1 and last = 9 over 5 values
    // become 0 and 4. An empty list leaves last at -1 against first at 0 and gives false, which
    // lets callers read both ends without a check of their own.
    if (first == -1) first = 0;
    if (last == -1) last = l->Count() - 1;
    first = std::max(first, 0);
    last = std::min(last, l->Count() - 1);
    return last >= first;
}
// Sources may differ in length. The CalculateMany methods leave out a series that has no point at
// the index, instead of treating it as a zero.
bool HasIndex(TChartSeries* s, int index) { return index >= 0 && index < s->Count(); }
}  // namespace

KW_IMPLEMENT_CLASS(TAddPlotFunction)
void TAddPlotFunction::DescribeClass(TClassBuilder<TAddPlotFunction>&) {}

// A FirstIndex of -1 takes the list's own total without a loop, whatever LastIndex says. Other
// ranges are clamped by Range and summed, and an empty one gives 0.
double TAddPlotFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* l = ValueList(Source);
    if (FirstIndex == -1) return l->GetTotal();
    if (!Range(l, FirstIndex, LastIndex)) return 0;
    double r = 0;
    for (int t = FirstIndex; t <= LastIndex; ++t) r += l->Values()[t];
    return r;
}

// With 2 and 5 at the index and a third source too short to have one, the result is 7. If no
// source reaches the index the result is 0.
double TAddPlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    double r = 0;
    for (TChartSeries* s : List)
        if (HasIndex(s, ValueIndex)) r += ValueList(s)->GetValue(ValueIndex);
    return r;
}

KW_IMPLEMENT_CLASS(TManySeriesPlotFunction)
void TManySeriesPlotFunction::DescribeClass(TClassBuilder<TManySeriesPlotFunction>&) {}

// Folds the values in list order through CalculateValue, so the order of the sources matters to
// subtract and divide: 10, 3, 2 subtracted gives (10 - 3) - 2 = 5. With no value at the index the
// result is 0.
double TManySeriesPlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    bool first = true;
    double r = 0;
    for (TChartSeries* s : List) {
        if (!HasIndex(s, ValueIndex)) continue;
        const double v = ValueList(s)->GetValue(ValueIndex);
        // The first value found seeds the result and is not passed to CalculateValue. Starting
        // from 0 instead would hold a product or a quotient at 0. If the first source is too
        // short, the next one that reaches the index becomes the seed.
        if (first) {
            r = v;
            first = false;
        } else {
            CalculateValue(r, v);
        }
    }
    return r;
}

KW_IMPLEMENT_CLASS(TSubtractPlotFunction)
void TSubtractPlotFunction::DescribeClass(TClassBuilder<TSubtractPlotFunction>&) {}
KW_IMPLEMENT_CLASS(TMultiplyPlotFunction)
void TMultiplyPlotFunction::DescribeClass(TClassBuilder<TMultiplyPlotFunction>&) {}
KW_IMPLEMENT_CLASS(TDividePlotFunction)
void TDividePlotFunction::DescribeClass(TClassBuilder<TDividePlotFunction>&) {}

namespace {
// Shared scan for high and low. better(a, b) tells whether a should replace b; both callers pass a
// strict comparison, so equal values cause no replacement.
template <class Better>
double Extreme(TPlotFunction* f, TChartSeries* Source, int First, int Last, Better better) {
    TChartValueList* l = f->ValueList(Source);
    if (!Range(l, First, Last)) return 0;
    // Seeded from the range itself rather than from 0, so a range of -5, -3 has a high of -3.
    // Range has already made sure that the element at First exists.
    double r = l->Values()[First];
    for (int t = First + 1; t <= Last; ++t)
        if (better(l->Values()[t], r)) r = l->Values()[t];
    return r;
}
// The same choice across sources at one index. Sources without a point there take no part, and 0
// comes back if none has one.
template <class Better>
double ExtremeMany(TPlotFunction* f, const std::vector<TChartSeries*>& List, int ValueIndex, Better better) {
    bool first = true;
    double r = 0;
    for (TChartSeries* s : List) {
        if (!HasIndex(s, ValueIndex)) continue;
        const double v = f->ValueList(s)->GetValue(ValueIndex);
        // The first value is taken before better is asked, so the starting 0 of r is not compared
        // with real data.
        if (first || better(v, r)) r = v;
        first = false;
    }
    return r;
}
}  // namespace

KW_IMPLEMENT_CLASS(THighPlotFunction)
void THighPlotFunction::DescribeClass(TClassBuilder<THighPlotFunction>&) {}
// The whole list is answered by the list's own maximum; only a partial range is scanned.
double THighPlotFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    if (FirstIndex == -1) return ValueList(Source)->GetMaxValue();
    return Extreme(this, Source, FirstIndex, LastIndex, [](double a, double b) { return a > b; });
}
double THighPlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    return ExtremeMany(this, List, ValueIndex, [](double a, double b) { return a > b; });
}

KW_IMPLEMENT_CLASS(TLowPlotFunction)
void TLowPlotFunction::DescribeClass(TClassBuilder<TLowPlotFunction>&) {}
// Mirrors the high function: the list's own minimum for the whole list, a scan with the comparison
// reversed for a partial range.
double TLowPlotFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    if (FirstIndex == -1) return ValueList(Source)->GetMinValue();
    return Extreme(this, Source, FirstIndex, LastIndex, [](double a, double b) { return a < b; });
}
double TLowPlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    return ExtremeMany(this, List, ValueIndex, [](double a, double b) { return a < b; });
}

KW_IMPLEMENT_CLASS(TAveragePlotFunction)
void TAveragePlotFunction::DescribeClass(TClassBuilder<TAveragePlotFunction>& c) {
    c.Property("IncludeNulls", &TAveragePlotFunction::IncludeNulls, &TAveragePlotFunction::SetIncludeNulls)
        .Default(true);
}
// Recalculates only on a real change, so setting the same value again costs nothing.
void TAveragePlotFunction::SetIncludeNulls(bool Value) {
    if (FIncludeNulls == Value) return;
    FIncludeNulls = Value;
    ReCalculate();
}
// Nulls left out affect both the sum and the divisor: 4, null, 8 averages (4 + 8) / 2 = 6.
double TAveragePlotFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* l = ValueList(Source);
    // The shortcut through the total holds only while nulls count as points. With nulls left out,
    // even the whole list must go through the loop below. The count is tested first so that an
    // empty source gives 0 rather than a division by zero.
    if (FirstIndex == -1 && FIncludeNulls) return Source->Count() > 0 ? l->GetTotal() / Source->Count() : 0;
    if (!Range(l, FirstIndex, LastIndex)) return 0;
    double sum = 0;
    int n = 0;
    for (int t = FirstIndex; t <= LastIndex; ++t) {
        if (!FIncludeNulls && Source->IsNull(t)) continue;
        sum += l->Values()[t];
        ++n;
    }
    // n is 0 when every point in the range was a null that is left out; the result is then 0.
    return n ? sum / n : 0;
}
// The divisor is the number of sources that contributed, not the size of the list. With 6, 10 and
// a source too short for the index, the result is 16 / 2 = 8.
double TAveragePlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    double sum = 0;
    int n = 0;
    for (TChartSeries* s : List) {
        if (!HasIndex(s, ValueIndex)) continue;
        if (!FIncludeNulls && s->IsNull(ValueIndex)) continue;
        sum += ValueList(s)->GetValue(ValueIndex);
        ++n;
    }
    return n ? sum / n : 0;
}

KW_IMPLEMENT_CLASS(TCustomPlotFunction)
void TCustomPlotFunction::DescribeClass(TClassBuilder<TCustomPlotFunction>& c) {
    c.Property("NumPoints", &TCustomPlotFunction::NumPoints, &TCustomPlotFunction::SetNumPoints).Default(100);
    c.Property("StartX", &TCustomPlotFunction::StartX, &TCustomPlotFunction::SetStartX);
    c.Property("OnCalculate", &TCustomPlotFunction::OnCalculate);
}
// The period serves as the x step in AddPoints, so 1 spaces the points one unit apart by default.
// SourceNotRequired marks the function as one that computes without a source series.
TCustomPlotFunction::TCustomPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    InternalSetPeriod(1);
    SourceNotRequired = true;
}
void TCustomPlotFunction::SetNumPoints(int Value) {
    if (FNumPoints == Value) return;
    FNumPoints = Value;
    ReCalculate();
}
void TCustomPlotFunction::SetStartX(double Value) {
    if (FStartX == Value) return;
    FStartX = Value;
    ReCalculate();
}
// Fills the parent series directly instead of returning values through Calculate, and ignores its
// source argument.
void TCustomPlotFunction::AddPoints(TChartSeries*) {
    TChartSeries* parent = ParentSeries();
    // These tests must stay ahead of Clear: with no handler assigned, or while Updating is set,
    // the parent keeps the points it has.
    if (Updating || !OnCalculate || !parent) return;
    parent->Clear();
    double x = FStartX;
    // With StartX 0, a period of 1 and 100 points, x runs from 0 to 99. A NumPoints of 0 or less
    // leaves the parent cleared and empty.
    for (int t = 0; t < FNumPoints; ++t) {
        CurrentX = x;
        double y = 0;   // each call starts from 0
        OnCalculate(this, x, y);
        // When the parent's mandatory values lie on the X axis the pair is swapped, so the
        // computed value still lands in the mandatory list.
        if (parent->MandatoryIsY())
            parent->AddXY(x, y);
        else
            parent->AddXY(y, x);
        x += Period();
    }
}

KW_IMPLEMENT_CLASS(TCustomSortedFunction)
void TCustomSortedFunction::DescribeClass(TClassBuilder<TCustomSortedFunction>&) {}
void TCustomSortedFunction::SetIncludeNulls(bool Value) {
    if (FIncludeNulls == Value) return;
    FIncludeNulls = Value;
    ReCalculate();
}
// Sorts a copy, so the order of points in the source does not change. Nulls are filtered before
// the sort, because afterwards a value can no longer be matched to its point index.
double TCustomSortedFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* l = Source->MandatoryValueList();
    if (!Range(l, FirstIndex, LastIndex)) return 0;
    std::vector<double> values;
    values.reserve(static_cast<size_t>(LastIndex - FirstIndex + 1));
    for (int t = FirstIndex; t <= LastIndex; ++t)
        if (FIncludeNulls || !Source->IsNull(t)) values.push_back(l->Values()[t]);
    // CalcResult reads elements without testing the size, so an empty set has to stop here, also
    // when the range held nothing but nulls.
    if (values.empty()) return 0;
    std::stable_sort(values.begin(), values.end());
    return CalcResult(values);
}
// Collects one value from each source that reaches the index, then follows the same path of
// sorting and CalcResult as Calculate.
double TCustomSortedFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    std::vector<double> values;
    for (TChartSeries* s : List) {
        if (!HasIndex(s, ValueIndex)) continue;
        if (!FIncludeNulls && s->IsNull(ValueIndex)) continue;
        values.push_back(s->MandatoryValueList()->GetValue(ValueIndex));
    }
    if (values.empty()) return 0;
    std::stable_sort(values.begin(), values.end());
    return CalcResult(values);
}

KW_IMPLEMENT_CLASS(TMedianPlotFunction)
void TMedianPlotFunction::DescribeClass(TClassBuilder<TMedianPlotFunction>& c) {
    c.Property("IncludeNulls", &TMedianPlotFunction::IncludeNulls, &TMedianPlotFunction::SetIncludeNulls)
        .Default(true);
}
// Relies on ascending order. Five values give index (5 + 1) / 2 - 1 = 2, the middle one; four
// values give the mean of indexes 1 and 2.
double TMedianPlotFunction::CalcResult(const std::vector<double>& v) {
    const size_t k = v.size();
    if (k % 2) return v[(k + 1) / 2 - 1];
    return (v[k / 2 - 1] + v[k / 2]) * 0.5;
}

KW_IMPLEMENT_CLASS(TModePlotFunction)
void TModePlotFunction::DescribeClass(TClassBuilder<TModePlotFunction>& c) {
    c.Property("IncludeNulls", &TModePlotFunction::IncludeNulls, &TModePlotFunction::SetIncludeNulls)
        .Default(true);
}
// Sorting puts equal values side by side, so the most frequent value is the longest run: 1, 2, 2,
// 3, 3, 3 gives 3. If all the values differ, each run is 1 long and the smallest value is
// returned.
double TModePlotFunction::CalcResult(const std::vector<double>& v) {
    double best = v[0];
    size_t bestRun = 0;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j < v.size() && v[j] == v[i]) ++j;
        if (j - i > bestRun) {   // equal runs: the smaller value, met first, stays
            bestRun = j - i;
            best = v[i];
        }
        // Jumping to the end of the run means each value starts at most one run. j is at least i +
        // 1 for values equal to themselves, which moves the loop forward.
        i = j;
    }
    return best;
}

// Each class is registered with the address of its message. A class added here needs its entry in
// PlotFunctionsFinalization too.
void PlotFunctionsInitialization() {
    RegisterPlotBasicFunction(TAddPlotFunction::StaticClass(), &PlotMsg_FunctionAdd);
    RegisterPlotBasicFunction(TSubtractPlotFunction::StaticClass(), &PlotMsg_FunctionSubtract);
    RegisterPlotBasicFunction(TMultiplyPlotFunction::StaticClass(), &PlotMsg_FunctionMultiply);
    RegisterPlotBasicFunction(TDividePlotFunction::StaticClass(), &PlotMsg_FunctionDivide);
    RegisterPlotBasicFunction(THighPlotFunction::StaticClass(), &PlotMsg_FunctionHigh);
    RegisterPlotBasicFunction(TLowPlotFunction::StaticClass(), &PlotMsg_FunctionLow);
    RegisterPlotBasicFunction(TAveragePlotFunction::StaticClass(), &PlotMsg_FunctionAverage);
    RegisterPlotBasicFunction(TCustomPlotFunction::StaticClass(), &PlotMsg_FunctionCustom);
    RegisterPlotBasicFunction(TMedianPlotFunction::StaticClass(), &PlotMsg_FunctionMedian);
    RegisterPlotBasicFunction(TModePlotFunction::StaticClass(), &PlotMsg_FunctionMode);
}

// Must name the same classes as PlotFunctionsInitialization, or a registration would outlast this
// call.
void PlotFunctionsFinalization() {
    UnRegisterPlotFunctions({TAddPlotFunction::StaticClass(), TSubtractPlotFunction::StaticClass(),
                             TMultiplyPlotFunction::StaticClass(), TDividePlotFunction::StaticClass(),
                             THighPlotFunction::StaticClass(), TLowPlotFunction::StaticClass(),
                             TAveragePlotFunction::StaticClass(), TCustomPlotFunction::StaticClass(),
                             TMedianPlotFunction::StaticClass(), TModePlotFunction::StaticClass()});
}
