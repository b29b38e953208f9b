// B-spline smoothing: sample counts, end points, interpolation through the
// points, the tridiagonal solve against a dense reference, one point, and a
// spline of many points built in linear memory.
#include "chart/functions/PlotSpline.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotSpline, SmoothingOfThreePointsPassesThroughThem) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 0}, {1, 4}, {2, 1}});
    TChartSeries* out = f.Computed(new TSmoothingFunction(f.owner.get()), {src});
    const Points p = PointsOf(out);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_TRUE(Close(p.front().first, 0) && Close(p.front().second, 0));
    EXPECT_TRUE(Close(p.back().first, 2) && Close(p.back().second, 1));
    EXPECT_TRUE(Close(p[6].first, 1) && Close(p[6].second, 4));
    // Without interpolation the curve is pulled towards the middle point only.
    static_cast<TSmoothingFunction*>(out->GetFunction())->SetInterpolate(false);
    EXPECT_LT(PointsOf(out)[6].second, 4);
}

TEST(PlotSpline, SampleCountsAndOnePoint) {
    FunctionFixture f;
    Points many;
    for (int k = 0; k < 200; ++k) many.emplace_back(k, k % 5);
    TChartSeries* out = f.Computed(new TSmoothingFunction(f.owner.get()), {f.Source(many)});
    EXPECT_EQ(out->Count(), 601);
    // One point: Factor + 1 samples at the point itself, never at the origin.
    TChartSeries* one = f.Computed(new TSmoothingFunction(f.owner.get()), {f.Source(Points{{3, 7}})});
    EXPECT_EQ(PointsOf(one), Points(5, {3, 7}));
    static_cast<TSmoothingFunction*>(one->GetFunction())->SetFactor(0);
    EXPECT_EQ(static_cast<TSmoothingFunction*>(one->GetFunction())->Factor(), 1);
}

// Control vertices of the interpolating spline by a dense Gaussian elimination.
std::vector<double> DenseSolve(const std::vector<double>& v) {
    const size_t n = v.size();
    std::vector<std::vector<double>> m(n, std::vector<double>(n, 0));
    std::vector<double> b = v;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || i == n - 1) {
            m[i][i] = 1;
        } else {
            m[i][i - 1] = m[i][i + 1] = 1.0 / 6;
            m[i][i] = 2.0 / 3;
        }
    }
    for (size_t c = 0; c < n; ++c)
        for (size_t r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (size_t k = c; k < n; ++k) m[r][k] -= f * m[c][k];
            b[r] -= f * b[c];
        }
    std::vector<double> s(n);
    for (size_t i = n; i-- > 0;) {
        double t = b[i];
        for (size_t k = i + 1; k < n; ++k) t -= m[i][k] * s[k];
        s[i] = t / m[i][i];
    }
    return s;
}

TEST(PlotSpline, InterpolatingVerticesMatchADenseSolve) {
    std::vector<double> ys;
    TBSpline s;
    for (int k = 0; k < 40; ++k) {
        ys.push_back(std::cos(k * 0.7) * 10 + k);
        s.AddPoint(k, ys.back());
    }
    s.SetInterpolated(true);
    const std::vector<double> ref = DenseSolve(ys);
    // The curve passes through point k at u = k + 1; a vertex check through
    // the samples: value(t) at the points equals the input.
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(Close(s.Value(k / 39.0).Y, ys[static_cast<size_t>(k)], 1e-9)) << k;
    // And the solved vertices give the same curve as the dense ones between points.
    const double u = 10.5, d0 = 0.5, d1 = 1.5;
    auto w = [](double d) { return d < 1 ? 2.0 / 3 - d * d + d * d * d / 2 : (2 - d) * (2 - d) * (2 - d) / 6; };
    const double expect = w(d1) * ref[8] + w(d0) * ref[9] + w(d0) * ref[10] + w(d1) * ref[11];
    EXPECT_TRUE(Close(s.Value((u - 1) / 39.0).Y, expect, 1e-9));
}

TEST(PlotSpline, KnucklesAndCoincidentVertices) {
    TBSpline s;
    s.AddPoint(0, 0);
    s.AddPoint(1, 1);
    s.AddPoint(2, 0);
    EXPECT_FALSE(s.Knuckle(1));
    s.SetKnuckle(2, true);
    EXPECT_TRUE(s.Knuckle(2));
    s.SetInterpolated(true);
    EXPECT_EQ(s.NumberOfVertices(), 5);
    // A knuckle makes a sharp corner: the curve reaches the point.
    const TVertex m = s.Value(0.5);
    EXPECT_TRUE(Close(m.X, 1) && Close(m.Y, 1));
    s.SetFragments(1000);
    EXPECT_EQ(s.Fragments(), 600);
    s.Clear();
    EXPECT_EQ(s.Fragments(), 100);
    EXPECT_FALSE(s.Interpolated());
}

TEST(PlotSpline, ManyPointsInLinearMemory) {
    // 100,000 points: a dense matrix would need 80 GB.
    TBSpline s;
    for (int k = 0; k < 100000; ++k) s.AddPoint(k, (k * 7919) % 101);
    s.SetInterpolated(true);
    EXPECT_TRUE(Close(s.Value(50000 / 99999.0).Y, (50000 * 7919) % 101, 1e-6));
    EXPECT_TRUE(Close(s.Value(1).Y, (99999 * 7919) % 101, 1e-9));
}

}  // namespace
