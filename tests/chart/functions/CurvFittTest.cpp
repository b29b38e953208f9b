// Curve fitting, trend, exponential trend and correlation: fits against
// polynomials and lines known in advance and against textbook least squares;
// the range limits, the refused degrees and indexes, and the degenerate cases.
#include "chart/functions/CurvFitt.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

namespace {

// Coefficients run from the constant upwards: p holds the current power of x and is multiplied
// only after its term is added, so {3, 2} at x = 4 gives 3 + 2 * 4 = 11. The result is a
// one-element vector, which is why callers take [0].
std::vector<double> Poly(const std::vector<double>& c, double x) {
    double r = 0, p = 1;
    for (double a : c) r += a * p, p *= x;
    return {r};
}

TEST(CurvFitt, FitsRecoverKnownPolynomials) {
    // Exact data of a polynomial of degree T-1 gives back its values (a looser
    // tolerance: the normal equations lose digits as the degree grows).
    const std::vector<std::vector<double>> polys{{7}, {3, 2}, {1, -2, 0.5}, {-4, 0.25, 1, -0.1}, {2, 0, 0, 0, 0.01}};
    for (const auto& c : polys) {
        FunctionFixture f;
        Points pts;
        // X runs from -1 to 4.5 in halves, which doubles hold exactly; 12 points are more than the
        // largest case, with its five coefficients, needs.
        for (int k = 0; k < 12; ++k) pts.emplace_back(k * 0.5 - 1, Poly(c, k * 0.5 - 1)[0]);
        auto* fn = new TCurveFittingFunction(f.owner.get());
        // The degree set here counts coefficients, not the highest power: {3, 2} is a straight
        // line and sets 2.
        fn->SetPolyDegree(static_cast<int>(c.size()));
        TChartSeries* src = f.Source(pts);
        TChartSeries* out = f.Computed(fn, {src});
        const Points got = PointsOf(out);
        ASSERT_EQ(got.size(), pts.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_TRUE(Close(got[k].first, pts[k].first));
            EXPECT_TRUE(Close(got[k].second, pts[k].second, 1e-7)) << c.size() << " #" << k;
        }
        // 4.25 falls between the samples at 4 and 4.5, so this checks the fitted curve itself and
        // not just its values at the source points.
        EXPECT_TRUE(Close(fn->GetCurveYValue(src, 4.25), Poly(c, 4.25)[0], 1e-6));
    }
}

TEST(CurvFitt, LineExampleAndMeanOfConstantFit) {
    FunctionFixture f;
    TChartSeries* src = f.Source(Points{{0, 3}, {1, 5}, {2, 7}, {3, 9}, {4, 11}});
    auto* fn = new TCurveFittingFunction(f.owner.get());
    fn->SetPolyDegree(2);
    f.Computed(fn, {src});
    // Answers are indexed from 1. The data lie on y = 2x + 3, yet the first answer is 0 and not
    // the intercept 3: measured from the mean point (2, 7) the line is y - 7 = 2(x - 2), which has
    // no constant term. GetCurveYValue still answers in source coordinates, 2 * 10 + 3 = 23.
    EXPECT_NEAR(fn->AnswerVector(1), 0, 1e-12);
    EXPECT_TRUE(Close(fn->AnswerVector(2), 2));
    EXPECT_TRUE(Close(fn->GetCurveYValue(src, 10), 23));
    fn->SetPolyDegree(1);   // the constant through the mean
    EXPECT_TRUE(Close(fn->GetCurveYValue(src, 2), 7));
}

TEST(CurvFitt, RefusalsAndSingularFits) {
    FunctionFixture f;
    auto* fn = new TCurveFittingFunction(f.owner.get());
    // The two values sit just outside each end of the accepted range. ADD_FAILURE is reached only
    // if the setter does not throw.
    for (int bad : {0, 21}) {
        try {
            fn->SetPolyDegree(bad);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Polynomial degree must be between 1 and 20");
        }
    }
    // A refused degree leaves the previous one in place. That 5 is also the upper bound in the
    // index message below.
    EXPECT_EQ(fn->PolyDegree(), 5);
    for (int bad : {0, 6}) {
        try {
            fn->AnswerVector(bad);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Answer Vector index must be between 1 and 5");
        }
    }
    // Three points on x = 2 cannot fix a line: the normal equations have the matrix {3, 6; 6, 12},
    // whose determinant is 3 * 12 - 6 * 6 = 0.
    TChartSeries* same = f.Source(Points{{2, 1}, {2, 2}, {2, 3}});
    auto* line = new TCurveFittingFunction(f.owner.get());
    line->InternalSetPeriod(1);
    TChartSeries* out = new TChartSeries(f.owner.get());
    f.chart->AddSeries(out);
    out->SetFunction(line);
    line->SetPolyDegree(2);
    try {
        // Adding the source is what runs the fit, so the function and its degree are set
        // beforehand and only this call stands in the try.
        out->DataSources().Add(same);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot process fitting");
    }
    EXPECT_EQ(out->Count(), 0);
}

TEST(CurvFitt, FactorAndRanges) {
    FunctionFixture f;
    TChartSeries* src = f.Source(Points{{0, 1}, {1, 3}, {3, 2}});
    auto* fn = new TCurveFittingFunction(f.owner.get());
    fn->SetPolyDegree(3);
    fn->SetFactor(4);
    TChartSeries* out = f.Computed(fn, {src});
    const Points p = PointsOf(out);
    // Each of the two gaps is split into four steps, plus the closing point: 2 * 4 + 1 = 9. Steps
    // follow the gap's own width, so index 1 is 0 + 1/4, and index 5 is one step of 2/4 past x =
    // 1.
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p[1].first, 0.25);
    EXPECT_EQ(p[5].first, 1.5);
    fn->SetFactor(0);
    EXPECT_EQ(fn->Factor(), 1);
    // Drawn ranges beyond the points are cut to them; first after last draws nothing.
    fn->SetFirstPoint(-5);
    fn->SetLastPoint(99);
    // The count is read straight after a setter, here and below, so each setter has to recompute
    // the output by itself.
    EXPECT_EQ(out->Count(), 3);
    fn->SetFirstPoint(2);
    fn->SetLastPoint(1);
    EXPECT_EQ(out->Count(), 0);
    // -1 lifts both drawing limits again, so the empty result below comes from the calculation
    // range alone, which starts at 7 when the last index is 2.
    fn->SetLastPoint(-1);
    fn->SetFirstPoint(-1);
    fn->SetFirstCalcPoint(7);
    EXPECT_EQ(out->Count(), 0);
    fn->SetFirstCalcPoint(-1);
    fn->SetLastCalcPoint(50);
    EXPECT_EQ(out->Count(), 3);
    // A huge Factor is bounded by the output limit of one calculation.
    fn->SetFactor(2000000000);
    EXPECT_LE(out->Count(), 4000001);
    EXPECT_GT(out->Count(), 3);
}

TEST(CurvFitt, TrendAgainstLeastSquares) {
    const std::vector<Points> cases{
        {{1, 2}, {2, 4}, {3, 6}},
        {{0, 1}, {1, 3}, {2, 2}, {5, 9}, {7, -1}},
        {{-3, 0.5}, {-1, 0.25}, {4, 8}, {4.5, 7.5}},
    };
    for (const Points& pts : cases) {
        FunctionFixture f;
        TChartSeries* out = f.Computed(new TTrendFunction(f.owner.get()), {f.Source(pts)});
        double mx = 0, my = 0;
        for (auto [x, y] : pts) mx += x, my += y;
        mx /= pts.size();
        my /= pts.size();
        double sxy = 0, sxx = 0;
        for (auto [x, y] : pts) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
        // The least squares line passes through the mean point. For the first case the mean is (2,
        // 4), sxy = 4 and sxx = 2, giving m = 2 and b = 0.
        const double m = sxy / sxx, b = my - m * mx;
        const Points got = PointsOf(out);
        ASSERT_EQ(got.size(), 2u);
        // The trend is drawn by its two ends only. The cases list X in ascending order, so front
        // and back are also the extremes.
        EXPECT_EQ(got[0].first, pts.front().first);
        EXPECT_EQ(got[1].first, pts.back().first);
        for (auto [x, y] : got) EXPECT_TRUE(Close(y, m * x + b, 1e-12));
    }
}

TEST(CurvFitt, TrendDegenerateCases) {
    FunctionFixture f;
    // Same X everywhere: no line (not y = x), no exponential curve (no growth of 1).
    EXPECT_EQ(f.Computed(new TTrendFunction(f.owner.get()), {f.Source(Points{{2, 1}, {2, 5}})})->Count(), 0);
    EXPECT_EQ(f.Computed(new TTrendFunction(f.owner.get()), {f.Source(Points{{2, 1}})})->Count(), 0);
    EXPECT_EQ(f.Computed(new TExpTrendFunction(f.owner.get()), {f.Source(Points{{2, 1}, {2, 5}, {2, 3}})})->Count(), 0);
    // Exponential: A = 1, B = 1 through (0, 1), (1, e), (2, e²); values with
    // no logarithm are left out.
    const double e = std::exp(1.0);
    TChartSeries* exp = f.Computed(new TExpTrendFunction(f.owner.get()),
                                   {f.Source(Points{{0, 1}, {0.5, 0}, {1, e}, {1.5, -3}, {2, e * e}})});
    const Points p = PointsOf(exp);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Close(p[0].second, 1));
    EXPECT_TRUE(Close(p[1].second, e * e));
    // Only (2, 3) has a logarithm, and a single remaining point has no spread in X to fit.
    EXPECT_EQ(f.Computed(new TExpTrendFunction(f.owner.get()), {f.Source(Points{{0, 0}, {1, -1}, {2, 3}})})->Count(), 0);
}

TEST(CurvFitt, Correlation) {
    FunctionFixture f;
    auto r = [&](const Points& pts) {
        TChartSeries* out = f.Computed(new TCorrelationFunction(f.owner.get()), {f.Source(pts)});
        return YsOf(out);
    };
    EXPECT_TRUE(Close(r({{1, 1}, {2, 2}, {3, 3}})[0], 1));
    EXPECT_TRUE(Close(r({{1, 3}, {2, 2}, {3, 1}})[0], -1));
    // Constant Y makes both the covariance and the Y spread zero, so the textbook ratio would be
    // 0/0; the expected answer is 1.
    EXPECT_EQ(r({{1, 4}, {2, 4}, {3, 4}}), (std::vector<double>{1}));
    // Textbook r on scattered data.
    const Points pts{{1, 2}, {2, 1}, {4, 5}, {5, 4}, {7, 9}};
    double mx = 0, my = 0;
    // The divisor 5 is the number of points in pts and must change with it.
    for (auto [x, y] : pts) mx += x / 5, my += y / 5;
    double sxy = 0, sxx = 0, syy = 0;
    for (auto [x, y] : pts) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my);
    // Here sxy = 27.2, sxx = 22.8 and syy = 38.8, so r is about 0.9145.
    EXPECT_TRUE(Close(r(pts)[0], sxy / std::sqrt(sxx * syy), 1e-12));
    // Into a series that draws a level: a segment across the source's X range.
    auto* out = new TChartSeries(f.owner.get());
    // Set before the source is added, because that is when the points are produced.
    out->SinglePointResult = false;
    f.chart->AddSeries(out);
    out->SetFunction(new TCorrelationFunction(f.owner.get()));
    out->DataSources().Add(f.Source(Points{{1, 1}, {2, 2}, {5, 5}}));
    EXPECT_EQ(PointsOf(out).size(), 2u);
    EXPECT_EQ(out->XValue(0), 1);
    EXPECT_EQ(out->XValue(1), 5);
}

// Positions far from 0 against their spread: date-times a minute apart, and
// plain numbers near 1e9. The line, the exponential curve and the coefficient
// come out as for the same data moved to 0.
TEST(CurvFitt, TrendAndCorrelationWithLargePositions) {
    struct Case {
        const char* name;
        double origin, step;
    };
    // One day is 1, so a minute is 1/1440. Near 1e9 the squares of X reach 1e18, where
    // neighbouring doubles are 128 apart, while the whole squared spread of the 60 positions is
    // only 17995: sums of raw squares would drown it.
    const Case cases[]{{"minutes of a date", 46000.5, 1.0 / 1440}, {"near 1e9", 1e9, 1}, {"near 0", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = 60;
        Points line, growth;
        for (int i = 0; i < n; ++i) {
            const double x = c.origin + i * c.step;
            // A repeatable disturbance cycling through -0.2, 0, 0.2, -0.1, 0.1. It keeps the
            // correlation below 1, so the coefficient is tested on imperfect data.
            const double wobble = ((i * 7) % 5 - 2) * 0.1;
            // Y depends on the index and not on x, so the same expected values hold for every
            // origin and step.
            line.emplace_back(x, 1.4 + 0.8 * i + wobble);
            growth.emplace_back(x, std::exp(0.05 * i + wobble));
        }
        FunctionFixture f;
        // The expected values from the positions counted from the first one.
        auto fit = [&](const Points& pts, bool logs) {
            double mi = 0, my = 0;
            for (int i = 0; i < n; ++i) mi += i, my += logs ? std::log(pts[i].second) : pts[i].second;
            mi /= n;
            my /= n;
            double sxy = 0, sxx = 0, syy = 0;
            for (int i = 0; i < n; ++i) {
                const double dy = (logs ? std::log(pts[i].second) : pts[i].second) - my;
                sxy += (i - mi) * dy, sxx += (i - mi) * (i - mi), syy += dy * dy;
            }
            // The fitted values at index 0 and n - 1, the two places where a trend has points, and
            // the coefficient. None of them changes when X is shifted or scaled by a positive
            // step, so the slope per index needs no conversion.
            struct {
                double first, last, r;
            } r{my - sxy / sxx * mi, my + sxy / sxx * (n - 1 - mi), sxy / std::sqrt(sxx * syy)};
            return r;
        };
        const auto straight = fit(line, false);
        const Points trend = PointsOf(f.Computed(new TTrendFunction(f.owner.get()), {f.Source(line)}));
        ASSERT_EQ(trend.size(), 2u);
        EXPECT_EQ(trend[0].first, line.front().first);
        EXPECT_NEAR(trend[0].second, straight.first, 1e-6);
        EXPECT_NEAR(trend[1].second, straight.last, 1e-6);

        const auto curved = fit(growth, true);
        const Points exp = PointsOf(f.Computed(new TExpTrendFunction(f.owner.get()), {f.Source(growth)}));
        ASSERT_EQ(exp.size(), 2u);
        // The fit was made on logarithms, so its end values go through exp before they are
        // compared.
        EXPECT_NEAR(exp[0].second, std::exp(curved.first), 1e-6);
        EXPECT_NEAR(exp[1].second, std::exp(curved.last), 1e-6);

        const std::vector<double> r = YsOf(f.Computed(new TCorrelationFunction(f.owner.get()), {f.Source(line)}));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0], straight.r, 1e-9);
        EXPECT_LE(std::fabs(r[0]), 1.0);
        // A perfect line correlates exactly, never beyond 1.
        Points exact;
        for (int i = 0; i < n; ++i) exact.emplace_back(c.origin + i * c.step, 3 - 0.25 * i);
        const std::vector<double> minusOne =
            YsOf(f.Computed(new TCorrelationFunction(f.owner.get()), {f.Source(exact)}));
        ASSERT_EQ(minusOne.size(), 1u);
        EXPECT_NEAR(minusOne[0], -1, 1e-12);
        // The tolerance above would accept a value slightly below -1 caused by rounding; this
        // bound does not.
        EXPECT_GE(minusOne[0], -1);
    }
}

}  // namespace
