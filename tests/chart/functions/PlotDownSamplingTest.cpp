// Down-sampling: the grouping methods, Douglas-Peucker against a plain
// recursive reference, the pairs of dsMinMax up to the last group, and a
// curve that splits one point at a time (deep) without growing the stack.
#include "chart/functions/PlotDownSampling.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Points Reduce(double tol, const Points& in, TDownSampleMethod m) {
    std::vector<double> x, y, ox, oy;
    for (auto [a, b] : in) {
        x.push_back(a);
        y.push_back(b);
    }
    const int n = GroupDownSample(tol, x.data(), y.data(), static_cast<int>(x.size()), m, ox, oy);
    Points r;
    for (int k = 0; k < n; ++k) r.emplace_back(ox[static_cast<size_t>(k)], oy[static_cast<size_t>(k)]);
    return r;
}

TEST(PlotDownSampling, GroupingMethods) {
    const Points in{{0, 1}, {0.5, 3}, {1, 2}, {1.5, 5}};
    EXPECT_EQ(Reduce(1, in, dsMax), (Points{{0.25, 3}, {1.25, 5}}));
    EXPECT_EQ(Reduce(1, in, dsMin), (Points{{0.25, 1}, {1.25, 2}}));
    EXPECT_EQ(Reduce(1, in, dsAverage), (Points{{0.25, 2}, {1.25, 3.5}}));
    // Every group gives its pair, the last one too.
    EXPECT_EQ(Reduce(1, in, dsMinMax), (Points{{0, 1}, {0.5, 3}, {1, 2}, {1.5, 5}}));
    EXPECT_EQ(Reduce(0, in, dsMax).size(), 4u);   // tolerance 0: every point its own group
    EXPECT_TRUE(Reduce(1, {}, dsMax).empty());
}

// The textbook recursion, for small inputs.
Points ReferenceDouglas(const Points& p, double tol) {
    std::vector<bool> keep(p.size(), false);
    keep.front() = keep.back() = true;
    std::function<void(size_t, size_t)> step = [&](size_t a, size_t b) {
        if (a + 1 >= b) return;
        double best = -1;
        size_t m = a;
        for (size_t k = a + 1; k < b; ++k) {
            const double vx = p[b].first - p[a].first, vy = p[b].second - p[a].second;
            const double wx = p[k].first - p[a].first, wy = p[k].second - p[a].second;
            const double L = vx * vx + vy * vy, t = L > 0 ? std::clamp((wx * vx + wy * vy) / L, 0.0, 1.0) : 0;
            const double dx = wx - t * vx, dy = wy - t * vy, q = dx * dx + dy * dy;
            if (q > best) best = q, m = k;
        }
        if (best > tol * tol) {
            keep[m] = true;
            step(a, m);
            step(m, b);
        }
    };
    step(0, p.size() - 1);
    Points r;
    for (size_t k = 0; k < p.size(); ++k)
        if (keep[k]) r.push_back(p[k]);
    return r;
}

TEST(PlotDownSampling, DouglasPeuckerKeepsFarPointsAndEnds) {
    const Points in{{0, 0}, {1, 0.1}, {2, -0.1}, {3, 5}, {4, 6}};
    EXPECT_EQ(Reduce(0.5, in, dsDouglas), (Points{{0, 0}, {2, -0.1}, {3, 5}, {4, 6}}));
    EXPECT_TRUE(Reduce(0.5, {{1, 1}}, dsDouglas).empty());
    Points wave;
    for (int k = 0; k < 300; ++k) wave.emplace_back(k * 0.1, std::sin(k * 0.37) * (1 + k % 7));
    for (double tol : {0.0, 0.05, 0.5, 3.0}) EXPECT_EQ(Reduce(tol, wave, dsDouglas), ReferenceDouglas(wave, tol)) << tol;
}

TEST(PlotDownSampling, DeepSplitsDoNotRecurse) {
    // A zigzag of growing amplitude: the farthest point of every range is the
    // one before its end, so each split takes off one point (depth n for a recursion).
    std::vector<double> x, y, ox, oy;
    const int n = 30000;
    for (int k = 0; k < n; ++k) {
        x.push_back(k);
        y.push_back(k % 2 ? -k : k);
    }
    const int kept = GroupDownSample(1e-9, x.data(), y.data(), n, dsDouglas, ox, oy);
    EXPECT_EQ(kept, n);
    EXPECT_EQ(ox.front(), 0);
    EXPECT_EQ(ox.back(), n - 1);
}

TEST(PlotDownSampling, FunctionFillsItsSeriesAndKeepsTolerancePositive) {
    FunctionFixture f;
    TChartSeries* src = f.Source({{0, 1}, {0.5, 3}, {1, 2}, {1.5, 5}});
    auto* fn = new TDownSamplingFunction(f.owner.get());
    fn->SetDownSampleMethod(dsMax);
    TChartSeries* out = f.Computed(fn, {src});
    EXPECT_EQ(PointsOf(out), (Points{{0.25, 3}, {1.25, 5}}));
    EXPECT_EQ(fn->ReducedCount(), 2);
    EXPECT_EQ(out->XValues()->Order, loAscending);
    fn->SetTolerance(-1);
    EXPECT_EQ(fn->Tolerance(), 0);
    EXPECT_EQ(out->Count(), 4);
}

}  // namespace
