// Down-sampling: the grouping methods, Douglas-Peucker against a plain
// recursive reference and against a scan of every range (rounding and ties
// included, on inputs made to tie, go deep or carry NaN and infinities), the
// pairs of dsMinMax up to the last group, and a curve that splits one point at
// a time (deep) without growing the stack.
#include "chart/functions/PlotDownSampling.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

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

// A series of one point is already as small as it gets: every method keeps it.
TEST(PlotDownSampling, ALonePointIsKeptByEveryMethod) {
    for (TDownSampleMethod m : {dsDouglas, dsMax, dsMin, dsMinMax, dsAverage}) {
        const Points got = Reduce(1, {{2, 7}}, m);
        ASSERT_FALSE(got.empty()) << m;
        for (const auto& p : got) EXPECT_EQ(p, (std::pair<double, double>{2, 7})) << m;
    }
    FunctionFixture f;
    TChartSeries* out = f.Computed(new TDownSamplingFunction(f.owner.get()), {f.Source(Points{{3, -1}})});
    EXPECT_EQ(PointsOf(out), (Points{{3, -1}}));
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
    Points wave;
    for (int k = 0; k < 300; ++k) wave.emplace_back(k * 0.1, std::sin(k * 0.37) * (1 + k % 7));
    for (double tol : {0.0, 0.05, 0.5, 3.0}) EXPECT_EQ(Reduce(tol, wave, dsDouglas), ReferenceDouglas(wave, tol)) << tol;
}

// Douglas-Peucker as a scan of every range: the distance formula and the
// choice (the first of the farthest) exactly as the function makes them. The
// function searches long ranges another way; it must keep the same points.
std::vector<int> ScannedDouglas(double tol, const std::vector<double>& X, const std::vector<double>& Y) {
    const int n = static_cast<int>(X.size());
    std::vector<int> kept;
    if (n < 2) return kept;
    std::vector<char> keep(static_cast<size_t>(n), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<int, int>> ranges{{0, n - 1}};
    while (!ranges.empty()) {
        const auto [a, b] = ranges.back();
        ranges.pop_back();
        if (a + 1 >= b) continue;
        const double x0 = X[a], y0 = Y[a], vx = X[b] - x0, vy = Y[b] - y0, L = vx * vx + vy * vy;
        double best = -1;
        int m = -1;
        for (int k = a + 1; k < b; ++k) {
            const double wx = X[k] - x0, wy = Y[k] - y0, dot = wx * vx + wy * vy;
            double px, py;
            if (dot <= 0) {
                px = x0;
                py = y0;
            } else if (dot > L) {   // NaN falls through to the last case
                px = X[b];
                py = Y[b];
            } else {
                double r = dot / L;
                if (!std::isfinite(r)) r = 0;
                px = x0 + r * vx;
                py = y0 + r * vy;
            }
            const double dx = X[k] - px, dy = Y[k] - py, q = dx * dx + dy * dy;
            if (q > best) best = q, m = k;
        }
        if (m >= 0 && best > tol * tol) {
            keep[static_cast<size_t>(m)] = 1;
            ranges.emplace_back(m, b);
            ranges.emplace_back(a, m);
        }
    }
    for (int k = 0; k < n; ++k)
        if (keep[static_cast<size_t>(k)]) kept.push_back(k);
    return kept;
}

struct TCurve {
    std::string name;
    std::vector<double> x, y;
};

// Inputs long enough for the function's search (ranges over a few hundred
// points), each made to catch one way of choosing another point.
std::vector<TCurve> Curves() {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<TCurve> c;
    auto add = [&](const std::string& name, int n, const std::function<std::pair<double, double>(int)>& at) {
        TCurve t{name, {}, {}};
        for (int k = 0; k < n; ++k) {
            auto [x, y] = at(k);
            t.x.push_back(x);
            t.y.push_back(y);
        }
        c.push_back(std::move(t));
    };
    const int n = 2500;
    add("random", n, [&](int k) { return std::pair{double(k), 50 * unit(rng)}; });
    add("random cloud", n, [&](int) { return std::pair{100 * unit(rng), 100 * unit(rng)}; });
    double walk = 0;
    add("random walk", n, [&](int k) { return std::pair{double(k), walk += unit(rng)}; });
    // Each range's farthest point is the one before its end: one point per split.
    add("deep zigzag", n, [](int k) { return std::pair{double(k), k % 2 ? -double(k) : double(k)}; });
    add("deep zigzag, far from 0", n,
        [](int k) { return std::pair{1e6 + k * 1e-3, 5 + (k % 2 ? -1e-3 : 1e-3) * k}; });
    // Exact ties on horizontal segments, where the first must win.
    add("square wave", n, [](int k) { return std::pair{double(k), double(k % 2)}; });
    // Pairs of equal peaks: whichever of a pair is taken first leaves the other
    // out (within 1 of the next chords). The seed at the range's end meets
    // the second of the last pair first.
    auto pairs = [](int k) { return k == 200 || k == 201 || k == 900 || k == 901 || k == 2495 || k == 2496; };
    add("pairs of equal peaks", n + 1, [&](int k) { return std::pair{double(k), pairs(k) ? 2.0 : 0.0}; });
    // The same with X so large that the foot's rounding breaks the ties.
    add("pairs of equal peaks, far", n + 1, [&](int k) { return std::pair{k * 0.37e11, pairs(k) ? 2.0 : 0.0}; });
    add("pulses", n, [](int k) { return std::pair{double(k), (k / 37) % 3 == 0 ? 1.0 : 0.0}; });
    add("staircase", n, [](int k) { return std::pair{double(k), std::floor(k / 7.0)}; });
    add("vertical runs", n, [](int k) { return std::pair{std::floor(k / 50.0), std::sin(k * 1.0)}; });
    add("collinear", n, [](int k) { return std::pair{k * 0.1, 3 + 0.07 * k}; });
    add("collinear, back and forth", n, [](int k) { return std::pair{double(k % 100), 2.0 * (k % 100)}; });
    add("equal points", n, [](int) { return std::pair{2.5, -1.0}; });
    add("equal but one", n, [](int k) { return std::pair{k == 1700 ? 3.0 : 2.5, -1.0}; });
    add("circle", n, [](int k) { return std::pair{10 * std::cos(k * 0.01), 10 * std::sin(k * 0.01)}; });
    add("small integer grid", n, [&](int) { return std::pair{double(rng() % 8), double(rng() % 8)}; });
    add("large offset", n, [](int k) { return std::pair{1e9 + k, 1e-3 * std::sin(k * 0.1)}; });
    add("negative zeros", n, [](int k) { return std::pair{double(k), k % 97 == 0 ? 1.0 : (k % 2 ? -0.0 : 0.0)}; });
    add("huge", n, [&](int k) { return std::pair{k * 1e198, 1e200 * unit(rng)}; });
    add("tiny", n, [&](int k) { return std::pair{k * 1e-198, 1e-200 * unit(rng)}; });
    add("huge and small", n, [&](int k) { return std::pair{double(k), k % 500 == 3 ? 1e160 : unit(rng)}; });
    add("NaN points", n, [&](int k) {
        return std::pair{k % 31 == 5 ? nan : double(k), k % 13 == 0 ? nan : 50 * unit(rng)};
    });
    add("NaN ends", n, [&](int k) { return std::pair{double(k), k == 0 || k == n - 1 ? nan : unit(rng)}; });
    add("infinities", n, [&](int k) {
        return std::pair{k % 401 == 7 ? -inf : double(k), k % 211 == 9 ? inf : 50 * unit(rng)};
    });
    // Infinite points become ends of ranges, where the formula meets NaN.
    add("infinities on a circle", n, [inf](int k) {
        return std::pair{k % 199 == 7 ? inf : 1000 * std::cos(k * 0.1),
                         k % 173 == 5 ? -inf : 1000 * std::sin(k * 0.1)};
    });
    add("infinite end", n, [&](int k) { return std::pair{k == n - 1 ? inf : double(k), unit(rng)}; });
    return c;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST(PlotDownSampling, DouglasPeuckerKeepsWhatAScanOfEveryRangeKeeps) {
    const double tols[] = {0, 1e-9, 0.3, 1, 25, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    for (const TCurve& c : Curves())
        for (double tol : tols) {
            std::vector<double> ex, ey, ox, oy;
            for (int k : ScannedDouglas(tol, c.x, c.y)) {
                ex.push_back(c.x[static_cast<size_t>(k)]);
                ey.push_back(c.y[static_cast<size_t>(k)]);
            }
            const int kept =
                GroupDownSample(tol, c.x.data(), c.y.data(), static_cast<int>(c.x.size()), dsDouglas, ox, oy);
            EXPECT_EQ(kept, static_cast<int>(ex.size())) << c.name << ", tolerance " << tol;
            EXPECT_TRUE(SameBits(ox, ex) && SameBits(oy, ey)) << c.name << ", tolerance " << tol;
        }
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

// Null points count with the values they hold, as they always have.
TEST(PlotDownSampling, FunctionReducesNullPointsByTheirValues) {
    FunctionFixture f;
    auto* src = new TChartSeries(f.owner.get());
    f.chart->AddSeries(src);
    std::vector<double> x, y;
    for (int k = 0; k < 1500; ++k) {
        x.push_back(k);
        y.push_back(k % 50 == 7 ? 40 : std::sin(k * 0.05) * 10);
        if (k % 50 == 7)
            src->AddNullXY(x.back(), y.back());
        else
            src->AddXY(x.back(), y.back());
    }
    auto* fn = new TDownSamplingFunction(f.owner.get());
    fn->SetTolerance(0.5);
    TChartSeries* out = f.Computed(fn, {src});
    Points expected;
    for (int k : ScannedDouglas(0.5, x, y))
        expected.emplace_back(x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]);
    EXPECT_EQ(PointsOf(out), expected);
    EXPECT_EQ(fn->ReducedCount(), static_cast<int>(expected.size()));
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
