// Functions: periods by points and by range, all points, moving, many
// sources, the basic calculations, the custom function, recalculation, and
// the guards against periods that loop or explode.
#include "chart/engine/PlotFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

Points PointsOf(TChartSeries* s) {
    Points r;
    for (int t = 0; t < s->Count(); ++t) r.emplace_back(s->XValue(t), s->YValue(t));
    return r;
}

struct FunctionFixture {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    TChartSeries* Source(const Points& points, const char* name = "") {
        auto* s = new TChartSeries(owner.get());
        if (*name) s->SetName(name);
        chart->AddSeries(s);
        for (auto [x, y] : points) s->AddXY(x, y);
        return s;
    }
    // A series computed by F from Sources.
    TChartSeries* Computed(TPlotFunction* f, std::initializer_list<TChartSeries*> sources, double period = 0) {
        auto* s = new TChartSeries(owner.get());
        chart->AddSeries(s);
        f->InternalSetPeriod(period);
        s->SetFunction(f);
        for (TChartSeries* src : sources) s->DataSources().Add(src);
        return s;
    }
};

TEST(PlotFunctions, AddOverAllPointsAsLevelOrPoint) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 1}, {1, 2}, {2, 3}});
    auto* out = new TChartSeries(f.owner.get());
    out->FunctionResultAsPoint = false;
    f.chart->AddSeries(out);
    out->SetFunction(new TAddPlotFunction(f.owner.get()));
    out->SetDataSource(src);
    EXPECT_EQ(PointsOf(out), (Points{{0, 6}, {2, 6}}));
    TChartSeries* single = f.Computed(new TAddPlotFunction(f.owner.get()), {src});
    EXPECT_EQ(PointsOf(single), (Points{{1, 6}}));
}

TEST(PlotFunctions, AverageByPointsDropsTheIncompletePeriod) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    TChartSeries* out = f.Computed(new TAveragePlotFunction(f.owner.get()), {src}, 2);
    EXPECT_EQ(PointsOf(out), (Points{{0.5, 1.5}, {2.5, 3.5}}));
    out->GetFunction()->SetPeriodAlign(TFunctionPeriodAlign::paFirst);
    EXPECT_EQ(PointsOf(out), (Points{{0, 1.5}, {2, 3.5}}));
    out->GetFunction()->SetPeriodAlign(TFunctionPeriodAlign::paLast);
    EXPECT_EQ(PointsOf(out), (Points{{1, 1.5}, {3, 3.5}}));
}

TEST(PlotFunctions, RangePeriodsMakeZeroPointsForEmptyPeriods) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 2}, {0.5, 4}, {3, 7}});
    auto* fn = new THighPlotFunction(f.owner.get());
    fn->SetPeriodStyle(psRange);
    TChartSeries* out = f.Computed(fn, {src}, 1);
    const Points p = PointsOf(out);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].second, 4);   // [0, 1) holds two points
    EXPECT_EQ(p[1].second, 0);   // [1, 2) empty
    EXPECT_EQ(p[2].second, 0);   // [2, 3) empty
    EXPECT_EQ(p[3].second, 7);   // [3, 4)
    EXPECT_NEAR(p[0].first, 0.4995, 1e-12);
}

TEST(PlotFunctions, MovingFunctionStartsAtThePeriodThPoint) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}});
    struct Avg : TPlotMovingFunction {
        using TPlotMovingFunction::TPlotMovingFunction;
        double Calculate(TChartSeries* s, int a, int b) override {
            double r = 0;
            for (int t = a; t <= b; ++t) r += s->YValue(t);
            return r / (b - a + 1);
        }
    };
    auto* fn = new Avg(f.owner.get());
    TChartSeries* out = f.Computed(fn, {src}, 3);
    EXPECT_EQ(PointsOf(out), (Points{{12, 2}, {13, 3}, {14, 4}}));
    fn->SetPeriod(0);   // taken as one point: one output per point, from the first
    EXPECT_EQ(out->Count(), 5);
    EXPECT_EQ(out->XValue(0), 10);
}

TEST(PlotFunctions, PeriodsThatCannotLoopOrExplode) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 1}, {1, 2}, {2, 3}});
    TChartSeries* out = f.Computed(new TAddPlotFunction(f.owner.get()), {src}, 0.3);
    EXPECT_EQ(PointsOf(out), (Points{{0, 1}, {1, 2}, {2, 3}}));
    // A step too small to move the period forward ends the calculation.
    TChartSeries* far = f.Source({{1e20, 1}, {2e20, 2}});
    auto* fn = new TAddPlotFunction(f.owner.get());
    fn->SetPeriodStyle(psRange);
    TChartSeries* out2 = f.Computed(fn, {far}, 1);
    EXPECT_LE(out2->Count(), 1);
}

// Zero points at From, From + 1, ...
Points Zeros(double from, int count) {
    Points r;
    for (int k = 0; k < count; ++k) r.emplace_back(from + k, 0);
    return r;
}

Points Join(std::initializer_list<Points> parts) {
    Points r;
    for (const Points& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Every empty range period gives its zero point, however many there are, and
// the points beyond them are still reached.
TEST(PlotFunctions, EmptyRangePeriodsGiveAZeroPointEach) {
    struct Case {
        const char* name;
        Points source;
        Points expected;
    };
    const Case cases[]{
        {"one empty period", {{0, 1}, {1.5, 2}}, {{0.4995, 1}, {1.4995, 2}}},
        {"two", {{0, 1}, {2.5, 2}}, {{0.4995, 1}, {1.4995, 0}, {2.4995, 2}}},
        {"five", {{0, 1}, {5.5, 2}}, Join({{{0.4995, 1}}, Zeros(1.4995, 4), {{5.4995, 2}}})},
        {"a gap between two pairs", {{0, 1}, {1, 2}, {6, 3}, {7, 4}},
         Join({{{0.4995, 1}, {1.4995, 2}}, Zeros(2.4995, 4), {{6.4995, 3}, {7.4995, 4}}})},
        {"a gap of 12,000 periods", {{0, 1}, {12001.5, 2}},
         Join({{{0.4995, 1}}, Zeros(1.4995, 12000), {{12001.4995, 2}}})},
        {"a gap of 20,000 periods and one of two", {{0, 1}, {20001, 2}, {20004, 4}},
         Join({{{0.4995, 1}}, Zeros(1.4995, 20000), {{20001.4995, 2}}, Zeros(20002.4995, 2), {{20004.4995, 4}}})},
        // Not a number at all: the walk ends instead of stepping towards it.
        {"an infinite position", {{0, 1}, {HUGE_VAL, 2}}, {{0.4995, 1}}},
        {"a position that is not a number", {{0, 1}, {0.5, 3}, {NAN, 2}}, {{0.4995, 4}}},
    };
    for (const Case& c : cases) {
        FunctionFixture f;
        auto* fn = new TAddPlotFunction(f.owner.get());
        fn->SetPeriodStyle(psRange);
        const Points got = PointsOf(f.Computed(fn, {f.Source(c.source)}, 1));
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        int wrong = 0;
        for (size_t i = 0; i < got.size() && wrong < 5; ++i) {
            const bool same = std::fabs(got[i].first - c.expected[i].first) <= 1e-3 &&
                              got[i].second == c.expected[i].second;
            if (!same) ++wrong;
            EXPECT_TRUE(same) << c.name << " " << i << ": (" << got[i].first << ", " << got[i].second << ")";
        }
    }
}

// A gap too wide to give all its zero points, whether a step of 1 reaches
// its end or not, ends the calculation at the output stop.
TEST(PlotFunctions, ARunawayGapEndsAtTheOutputStop) {
    const int stop = TPlotFunction::MaxOutputPoints;
    for (double far : {1e9, 1e300}) {
        FunctionFixture f;
        auto* fn = new TAddPlotFunction(f.owner.get());
        fn->SetPeriodStyle(psRange);
        TChartSeries* out = f.Computed(fn, {f.Source({{0, 1}, {far, 2}})}, 1);
        ASSERT_EQ(out->Count(), stop) << far;
        EXPECT_EQ(out->YValue(0), 1) << far;
        EXPECT_NEAR(out->XValue(stop - 1), stop - 1 + 0.4995, 1e-3) << far;
        EXPECT_EQ(out->YValue(stop - 1), 0) << far;
    }
}

// A source of more points than the gap is wide changes nothing: a zero
// point for every empty period.
TEST(PlotFunctions, ZeroPointsDoNotDependOnTheSourcesPointCount) {
    const int n = 10010;
    Points source;
    for (int k = 0; k < n - 1; ++k) source.emplace_back(k, 1);
    source.emplace_back(3.0 * n, 1);   // a gap of 2n + 1 empty periods
    FunctionFixture f;
    auto* fn = new TAddPlotFunction(f.owner.get());
    fn->SetPeriodStyle(psRange);
    const Points got = PointsOf(f.Computed(fn, {f.Source(source)}, 1));
    int zeros = 0;
    for (const auto& p : got) zeros += p.second == 0;
    EXPECT_EQ(zeros, 2 * n + 1);
    ASSERT_FALSE(got.empty());
    EXPECT_NEAR(got.back().first, 3.0 * n + 0.4995, 1e-3);
}

TEST(PlotFunctions, ManySourcesCombinePerIndex) {
    FunctionFixture f;
    TChartSeries* a = f.Source({{0, 10}, {1, 20}}, "A");
    TChartSeries* b = f.Source({{0, 1}, {1, 2}}, "B");
    TChartSeries* zero = f.Source({{0, 0}, {1, 4}}, "Z");
    EXPECT_EQ(PointsOf(f.Computed(new TSubtractPlotFunction(f.owner.get()), {a, b})), (Points{{0, 9}, {1, 18}}));
    EXPECT_EQ(PointsOf(f.Computed(new TMultiplyPlotFunction(f.owner.get()), {a, b})), (Points{{0, 10}, {1, 40}}));
    EXPECT_EQ(PointsOf(f.Computed(new TDividePlotFunction(f.owner.get()), {a, zero})), (Points{{0, 10}, {1, 5}}));
    EXPECT_EQ(PointsOf(f.Computed(new TAddPlotFunction(f.owner.get()), {a, b})), (Points{{0, 11}, {1, 22}}));
    // High over sources where the first is shorter than the index.
    TChartSeries* s1 = f.Source({{0, -9}}, "S1");
    TChartSeries* s2 = f.Source({{0, -5}, {1, -3}}, "S2");
    TChartSeries* s3 = f.Source({{0, -7}, {1, -1}, {2, 0}}, "S3");
    TChartSeries* high = f.Computed(new THighPlotFunction(f.owner.get()), {s1, s2, s3});
    EXPECT_EQ(high->Count(), 3);
    EXPECT_EQ(high->YValue(1), -1);
    TChartSeries* low = f.Computed(new TLowPlotFunction(f.owner.get()), {s1, s2, s3});
    EXPECT_EQ(low->YValue(1), -3);
}

TEST(PlotFunctions, SortedFunctionsAndNulls) {
    struct Case {
        TPlotFunction* (*make)(TComponent*);
        Points points;
        double result;
    };
    auto median = [](TComponent* o) -> TPlotFunction* { return new TMedianPlotFunction(o); };
    auto mode = [](TComponent* o) -> TPlotFunction* { return new TModePlotFunction(o); };
    const Case cases[] = {
        {median, {{0, 3}, {1, 1}, {2, 2}}, 2},
        {median, {{0, 4}, {1, 1}, {2, 3}, {3, 2}}, 2.5},
        {mode, {{0, 3}, {1, 2}, {2, 3}, {3, 1}, {4, 2}}, 2},
        {mode, {{0, 5}, {1, 4}, {2, 6}}, 4},
        {median, {{0, 7}}, 7},
    };
    for (const Case& c : cases) {
        FunctionFixture f;
        TChartSeries* src = f.Source(c.points);
        TChartSeries* out = f.Computed(c.make(f.owner.get()), {src});
        ASSERT_EQ(out->Count(), 1);
        EXPECT_EQ(out->YValue(0), c.result);
    }
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 2}});
    src->AddNullXY(1, 100);
    src->AddXY(2, 4);
    auto* avg = new TAveragePlotFunction(f.owner.get());
    TChartSeries* out = f.Computed(avg, {src}, 3);
    EXPECT_EQ(out->YValue(0), 106.0 / 3);
    avg->SetIncludeNulls(false);
    EXPECT_EQ(out->YValue(0), 3);
}

class Curve : public TObject {
public:
    std::vector<double> xs;
    void Calc(TCustomPlotFunction*, double x, double& y) {
        xs.push_back(x);
        y = x * x;
    }
};

TEST(PlotFunctions, CustomFunctionComputesWithoutSource) {
    FunctionFixture f;
    Curve curve;
    auto* fn = new TCustomPlotFunction(f.owner.get());
    EXPECT_TRUE(fn->SourceNotRequired);
    EXPECT_EQ(fn->Period(), 1);
    fn->BeginUpdate();
    fn->OnCalculate = TCalculateEvent(&curve, &Curve::Calc);
    fn->SetNumPoints(4);
    fn->SetPeriod(0.5);
    auto* out = new TChartSeries(f.owner.get());
    f.chart->AddSeries(out);
    out->SetFunction(fn);
    fn->EndUpdate();
    EXPECT_EQ(curve.xs, (std::vector<double>{0, 0.5, 1, 1.5}));
    EXPECT_EQ(PointsOf(out), (Points{{0, 0}, {0.5, 0.25}, {1, 1}, {1.5, 2.25}}));
}

// The hints the function editors read: a plain function uses a period, needs
// a source, takes several and shows their value lists; a moving function
// takes one source; hiding the sources is the flag the editor reads.
TEST(PlotFunctions, EditorHintsStartAsTheFunctionKindSays) {
    TAddPlotFunction plain(nullptr);
    EXPECT_TRUE(plain.PeriodAllowed);
    EXPECT_FALSE(plain.SourceNotRequired);
    EXPECT_FALSE(plain.OneSourceOnly);
    EXPECT_FALSE(plain.HideSources);
    plain.HideSources = true;
    EXPECT_TRUE(plain.HideValueListChoice);
    TPlotMovingFunction moving(nullptr);
    EXPECT_TRUE(moving.OneSourceOnly);
    EXPECT_EQ(moving.Period(), 1);
}

TEST(PlotFunctions, PeriodRulesAndRecalculation) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 1}, {1, 2}});
    auto* fn = new TAddPlotFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {src});
    try {
        fn->SetPeriod(-1);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "Function Period should be >= 0");
    }
    EXPECT_EQ(fn->Period(), 0);
    src->AddXY(2, 3);   // single adds reach only plain copies
    EXPECT_EQ(out->YValue(0), 3);
    src->RefreshSeries();   // a refresh recomputes the result
    EXPECT_EQ(out->YValue(0), 6);
    out->Clear();
    fn->SetPeriod(0);   // unchanged: no recalculation
    EXPECT_EQ(out->Count(), 0);
    auto* other = new TAveragePlotFunction(f.owner.get());
    other->Assign(fn);
    EXPECT_EQ(other->PeriodAlign(), TFunctionPeriodAlign::paCenter);
    EXPECT_EQ(other->GetEditorClass(), "TAverageFuncEditor");
    EXPECT_EQ(fn->GetEditorClass(), "TPlotFunctionEditor");
    delete fn;   // the series forgets its function
    EXPECT_EQ(out->GetFunction(), nullptr);
}

// A recalculation refills the output in the arrays it had: a refill of the
// same size takes no new memory (fresh pages cost far more than the
// calculation), a much smaller one gives the excess back, and a plain Clear
// still gives everything back.
TEST(PlotFunctions, ARecalculationRefillsTheOutputInItsOwnArrays) {
    FunctionFixture f;
    Points pts;
    for (int t = 0; t < 5000; ++t) pts.emplace_back(t, t % 7);
    TChartSeries* src = f.Source(pts);
    auto* fn = new TAveragePlotFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {src}, 2);
    ASSERT_EQ(out->Count(), 2500);
    const double* xs = out->XValues()->Values();
    const double* ys = out->YValues()->Values();
    src->YValues()->SetValue(0, 100);
    src->RefreshSeries();
    EXPECT_EQ(out->Count(), 2500);
    EXPECT_EQ(out->YValue(0), 50.5);
    EXPECT_EQ(out->XValues()->Values(), xs);
    EXPECT_EQ(out->YValues()->Values(), ys);
    // Far fewer points: the array shrinks to them.
    fn->SetPeriod(1000);
    EXPECT_EQ(out->Count(), 5);
    EXPECT_LE(out->YValues()->Capacity(), PlotDefaultCapacity);
    out->Clear();
    EXPECT_EQ(out->YValues()->Capacity(), 0);
}

}  // namespace
