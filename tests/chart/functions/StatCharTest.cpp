// Window statistics: each function against a textbook formula written here,
// over a table of sources and periods; the examples of their definitions; the
// guards for periods below one point, cancellation and short sources.
#include "chart/functions/StatChar.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>

namespace {

using Window = std::function<double(const std::vector<double>& v, const std::vector<double>& x, int a, int b)>;

// Both bounds are inclusive, so the end iterator is b + 1 and the divisor b - a + 1, and b must
// not be below a. The 0.0 start value makes accumulate add in double; a plain 0 would cut each
// partial sum to an int.
double Mean(const std::vector<double>& v, int a, int b) {
    return std::accumulate(v.begin() + a, v.begin() + b + 1, 0.0) / (b - a + 1);
}
double SumSq(const std::vector<double>& v, int a, int b) {
    double s = 0;
    for (int i = a; i <= b; ++i) s += v[static_cast<size_t>(i)] * v[static_cast<size_t>(i)];
    return s;
}
// Takes two passes, the mean first and then the squared distances from it. Near 1e9 the squares
// are about 1e18, where neighbouring doubles lie 128 apart, so a formula that subtracts sums of
// squares would lose the small spread this reference has to show.
double Dev2(const std::vector<double>& v, int a, int b) {
    const double m = Mean(v, a, b);
    double s = 0;
    for (int i = a; i <= b; ++i) s += (v[static_cast<size_t>(i)] - m) * (v[static_cast<size_t>(i)] - m);
    return s;
}

// One row of the table: make builds the function for the given owner, and ref gives the expected Y
// for the points a to b, both included. The name is only used in failure messages.
struct Case {
    const char* name;
    std::function<TPlotFunction*(TComponent*)> make;
    bool moving;   // one point per full window at its last X; else groups of Period at their centre
    Window ref;
};

TEST(StatChar, FunctionsMatchTextbookFormulas) {
    const std::vector<Case> cases{
        {"sma", [](TComponent* o) { return new TMovingAverageFunction(o); }, true,
         [](auto& v, auto&, int a, int b) { return Mean(v, a, b); }},
        {"wma-index",
         [](TComponent* o) {
             auto* f = new TMovingAverageFunction(o);
             f->SetWeightedIndex(true);
             return f;
         },
         true,
         [](auto& v, auto&, int a, int b) {
             double t = 0, w = 0;
             // The weight is the place in the window, 1 for the oldest point up to the period for
             // the newest, whatever the X values are.
             for (int i = a; i <= b; ++i) t += v[static_cast<size_t>(i)] * (i - a + 1), w += i - a + 1;
             return t / w;
         }},
        {"wma-x",
         [](TComponent* o) {
             auto* f = new TMovingAverageFunction(o);
             f->SetWeighted(true);
             return f;
         },
         true,
         [](auto& v, auto& x, int a, int b) {
             double t = 0, w = 0;
             // Here the X value itself is the weight: 3 and 1 at X 1 and 1.5 give (3 + 1.5) / 2.5
             // = 1.8.
             for (int i = a; i <= b; ++i) t += v[static_cast<size_t>(i)] * x[static_cast<size_t>(i)], w += x[static_cast<size_t>(i)];
             return w != 0 ? t / w : 0;
         }},
        {"momentum", [](TComponent* o) { return new TMomentumFunction(o); }, true,
         [](auto& v, auto&, int a, int b) { return v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)]; }},
        {"momentum-div", [](TComponent* o) { return new TMomentumDivFunction(o); }, true,
         [](auto& v, auto&, int a, int b) {
             // A window that starts at 0 has no ratio and is expected to give 0. The second source
             // reaches this with its zero at index 1.
             return v[static_cast<size_t>(a)] == 0 ? 0 : 100 * v[static_cast<size_t>(b)] / v[static_cast<size_t>(a)];
         }},
        {"rms", [](TComponent* o) { return new TRMSFunction(o); }, false,
         [](auto& v, auto&, int a, int b) { return b - a + 1 < 2 ? 0 : std::sqrt(SumSq(v, a, b) / (b - a)); }},
        {"stddev", [](TComponent* o) { return new TStdDeviationFunction(o); }, false,
         [](auto& v, auto&, int a, int b) { return b - a + 1 < 2 ? 0 : std::sqrt(Dev2(v, a, b) / (b - a)); }},
        {"stddev-complete",
         [](TComponent* o) {
             auto* f = new TStdDeviationFunction(o);
             // Complete is expected to change the divisor from n - 1 to n, which the reference
             // below mirrors with b - a + 1 in place of b - a.
             f->SetComplete(true);
             return f;
         },
         false, [](auto& v, auto&, int a, int b) { return b - a + 1 < 2 ? 0 : std::sqrt(Dev2(v, a, b) / (b - a + 1)); }},
        {"variance", [](TComponent* o) { return new TVarianceFunction(o); }, false,
         [](auto& v, auto&, int a, int b) { return Dev2(v, a, b) / (b - a + 1); }},
    };
    // An ordinary run of small numbers, then mixed signs and sizes with a zero and repeated
    // values, then values near 1e9 that differ by 0.12 at the most.
    const std::vector<std::vector<double>> sources{
        {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4},
        {-2.5, 0, 1e3, -7, 0.125, 42, 42, 42, -1e-3, 5},
        {1e9 + 0.1, 1e9, 1e9 + 0.05, 1e9 - 0.02, 1e9 + 0.07, 1e9, 1e9 + 0.1},
    };
    for (const Case& c : cases)
        for (const auto& v : sources)
            for (int p : {1, 2, 3, 5}) {
                FunctionFixture f;
                Points pts;
                std::vector<double> x;
                for (size_t i = 0; i < v.size(); ++i) {
                    // X starts at 1 and moves by 0.5, so it differs from the index: an output
                    // placed by index would show up, and the X weights never add up to 0.
                    x.push_back(1 + static_cast<double>(i) * 0.5);
                    pts.emplace_back(x.back(), v[i]);
                }
                TChartSeries* out = f.Computed(c.make(f.owner.get()), {f.Source(pts)}, p);
                Points expect;
                const int n = static_cast<int>(v.size());
                if (c.moving) {
                    // The first full window ends at index p - 1, so n - p + 1 points are expected:
                    // 7 values with a period of 5 give 3.
                    for (int b = p - 1; b < n; ++b) expect.emplace_back(x[static_cast<size_t>(b)], c.ref(v, x, b - p + 1, b));
                } else {
                    // Groups do not overlap, and an incomplete last one is dropped: 7 values with
                    // a period of 3 give the groups 0 to 2 and 3 to 5, and the last value is left
                    // out.
                    for (int a = 0; a + p <= n; a += p)
                        expect.emplace_back((x[static_cast<size_t>(a)] + x[static_cast<size_t>(a + p - 1)]) / 2, c.ref(v, x, a, a + p - 1));
                }
                const Points got = PointsOf(out);
                // The sizes must agree before the loop below indexes both lists; a mismatch ends
                // the whole test, later cases included.
                ASSERT_EQ(got.size(), expect.size()) << c.name << " P=" << p;
                for (size_t k = 0; k < got.size(); ++k) {
                    EXPECT_TRUE(Close(got[k].first, expect[k].first)) << c.name << " P=" << p << " #" << k;
                    // Near 1e9 the sums carry about 1e-7 of rounding: the
                    // deviation of 0.05 must still come out to a few digits.
                    EXPECT_TRUE(Close(got[k].second, expect[k].second, 1e-6)) << c.name << " P=" << p << " #" << k << ": "
                                                                               << got[k].second << " vs " << expect[k].second;
                }
            }
}

TEST(StatChar, DefinitionExamples) {
    FunctionFixture f;
    TChartSeries* ten = f.Source(std::vector<double>{10, 20, 30});
    // With the weight of 0.2 each value mixes the source point with the source point before it,
    // not with the previous average: 20 * 0.2 + 10 * 0.8 = 12, then 30 * 0.2 + 20 * 0.8 = 22.
    EXPECT_EQ(YsOf(f.Computed(new TExpAverageFunction(f.owner.get()), {ten}, 1)), (std::vector<double>{10, 12, 22}));
    TChartSeries* ema = f.Computed(new TExpMovAveFunction(f.owner.get()), {f.Source(std::vector<double>{2, 4, 6})});
    ema->GetFunction()->SetPeriod(3);
    // The factor is 2 / (3 + 1) = 0.5, applied to the previous average: (4 + 2) / 2 = 3, then (6 +
    // 3) / 2 = 4.5. With period 1 it becomes 1 and the source comes back unchanged.
    EXPECT_EQ(YsOf(ema), (std::vector<double>{2, 3, 4.5}));
    ema->GetFunction()->SetPeriod(1);
    EXPECT_EQ(YsOf(ema), (std::vector<double>{2, 4, 6}));
    TChartSeries* five = f.Source(std::vector<double>{1, 2, 3, 4, 5});
    auto* wi = new TMovingAverageFunction(f.owner.get());
    wi->SetWeightedIndex(true);
    const std::vector<double> w = YsOf(f.Computed(wi, {five}, 3));
    ASSERT_EQ(w.size(), 3u);
    // (1 * 1 + 2 * 2 + 3 * 3) / (1 + 2 + 3) = 14 / 6.
    EXPECT_TRUE(Close(w[0], 14.0 / 6));
    EXPECT_TRUE(Close(YsOf(f.Computed(new TMomentumDivFunction(f.owner.get()), {f.Source(std::vector<double>{5, 7, 4})}, 2))[1],
                      400.0 / 7));
    auto* rms = new TRMSFunction(f.owner.get());
    TChartSeries* r = f.Computed(rms, {f.Source(std::vector<double>{3, 4})}, 0);
    // Period 0 takes the whole source as one group: sqrt((9 + 16) / 1) = 5 with the n - 1 divisor,
    // and sqrt(25 / 2) once complete.
    EXPECT_EQ(YsOf(r), (std::vector<double>{5}));
    rms->SetComplete(true);
    EXPECT_TRUE(Close(YsOf(r)[0], std::sqrt(12.5)));
    auto* sd = new TStdDeviationFunction(f.owner.get());
    sd->SetComplete(true);
    // The mean is 5 and the squared distances add up to 32, so sqrt(32 / 8) = 2.
    EXPECT_EQ(YsOf(f.Computed(sd, {f.Source(std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9})}, 0)), (std::vector<double>{2}));
    EXPECT_EQ(YsOf(f.Computed(new TVarianceFunction(f.owner.get()), {f.Source(std::vector<double>{1, 2, 3, 4})}, 0)),
              (std::vector<double>{1.25}));
}

TEST(StatChar, RefusalsAndGuards) {
    FunctionFixture f;
    auto* ea = new TExpAverageFunction(f.owner.get());
    // NaN is neither below 0 nor above 1, so a check made only of those two comparisons would
    // accept it.
    for (double bad : {-0.1, 1.5, std::nan("")}) {
        try {
            ea->SetWeight(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "ExpAverage Weight must be between 0 and 1");
        }
    }
    // The refused values must leave the weight as it was.
    EXPECT_EQ(ea->Weight(), 0.2);
    // A period that rounds to 0 has no window: no output, nothing read before point 0.
    TChartSeries* src = f.Source(std::vector<double>{1, 2, 3});
    for (TPlotFunction* fn : std::initializer_list<TPlotFunction*>{
             new TMovingAverageFunction(f.owner.get()), new TMomentumFunction(f.owner.get()),
             new TMomentumDivFunction(f.owner.get()), new TExpAverageFunction(f.owner.get())})
        EXPECT_EQ(f.Computed(fn, {src}, 0.4)->Count(), 0) << fn->ClassName().c_str();
    // A sample deviation of values near 1e9 with a spread of 0.1 is not 0.
    auto* sd = new TStdDeviationFunction(f.owner.get());
    // Each value lies 0.05 from the mean, so the result is sqrt(0.005 / 1) = 0.1 / sqrt(2).
    // Doubles near 1e9 are about 1.2e-7 apart, which limits how tight the tolerance can be.
    const double got = YsOf(f.Computed(sd, {f.Source(std::vector<double>{1e9, 1e9 + 0.1})}, 0))[0];
    EXPECT_TRUE(Close(got, 0.1 / std::sqrt(2.0), 1e-6)) << got;
}

// A moving average without a period is refused with the same message whether
// it is asked directly or recalculated for its series, and the series is left
// without points. The message names the unit and the line of the check.
TEST(StatChar, MovingAverageWithoutAPeriodIsRefusedOnEveryRoad) {
    // True only for an EAssertionFailed with the expected text and a positive line number. A road
    // that does not throw gives false, and an exception of another type leaves the lambda and
    // fails the test.
    auto refused = [](const std::function<void()>& road) {
        try {
            road();
        } catch (const EAssertionFailed& e) {
            const std::string text = e.Message.c_str();
            const std::string head = "Period must be bigger than zero. (StatChar, line ";
            if (text.compare(0, head.size(), head) != 0 || text.back() != ')') {
                ADD_FAILURE() << text;
                return false;
            }
            const std::string line = text.substr(head.size(), text.size() - head.size() - 1);
            // The digits are checked before stoi runs, so an empty or non-numeric text gives false
            // instead of throwing. The number itself is left open, so moving the check within its
            // unit does not break the test.
            return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos && std::stoi(line) > 0;
        }
        return false;
    };
    FunctionFixture f;
    TChartSeries* src = f.Source(std::vector<double>{1, 2, 3, 4});
    auto* direct = new TMovingAverageFunction(f.owner.get());
    direct->InternalSetPeriod(0);
    EXPECT_TRUE(refused([&] { direct->Calculate(src, 0, 3); })) << "direct";
    delete direct;

    auto* fn = new TMovingAverageFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {src}, 2);
    // The series must hold points first; otherwise the counts of 0 below would not show that the
    // refusal empties it.
    ASSERT_EQ(out->Count(), 3);
    EXPECT_TRUE(refused([&] { fn->SetPeriod(0); })) << "a new period";
    EXPECT_EQ(out->Count(), 0);
    src->Add(5);
    // The period is still 0, so the refresh has to run into the same refusal, and the series stays
    // empty.
    EXPECT_TRUE(refused([&] { src->RefreshSeries(); })) << "the source's refresh";
    EXPECT_EQ(out->Count(), 0);

    auto* later = new TMovingAverageFunction(f.owner.get());
    EXPECT_TRUE(refused([&] { f.Computed(later, {src}, 0); })) << "a new source";
}

TEST(StatChar, ManySourcesSkipShortOnes) {
    FunctionFixture f;
    TChartSeries* a = f.Source(std::vector<double>{1, 2, 3});
    TChartSeries* b = f.Source(std::vector<double>{3, 4});
    TChartSeries* var = f.Computed(new TVarianceFunction(f.owner.get()), {a, b});
    // With two sources the statistic runs across them at each index: 1 and 3 give 1, 2 and 4 give
    // 1. At index 2 only the first source has a value, and a single value has a variance of 0.
    EXPECT_EQ(YsOf(var), (std::vector<double>{1, 1, 0}));
    TChartSeries* sd = f.Computed(new TStdDeviationFunction(f.owner.get()), {a, b});
    EXPECT_TRUE(Close(YsOf(sd)[0], std::sqrt(2.0)));
    EXPECT_EQ(YsOf(sd)[2], 0);
}

}  // namespace

namespace {

TEST(StatChar, RecalculatedWhenTheSourceChanges) {
    FunctionFixture f;
    TChartSeries* src = f.Source(std::vector<double>{1, 2, 3});
    TChartSeries* out = f.Computed(new TMovingAverageFunction(f.owner.get()), {src}, 2);
    EXPECT_EQ(YsOf(out), (std::vector<double>{1.5, 2.5}));
    // Single adds reach plain copies only; the source's refresh recomputes.
    src->Add(7);
    src->RefreshSeries();
    EXPECT_EQ(YsOf(out), (std::vector<double>{1.5, 2.5, 5}));
    src->SetYValue(0, 3);
    src->RefreshSeries();
    // Only the first window holds the changed point: (3 + 2) / 2 = 2.5.
    EXPECT_EQ(YsOf(out)[0], 2.5);
    src->Delete(0);
    src->RefreshSeries();
    // Three points are left after the delete, which makes two windows of 2.
    EXPECT_EQ(out->Count(), 2);
}

}  // namespace
