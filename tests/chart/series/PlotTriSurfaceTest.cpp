// The triangle surface series: the triangulation checked against an
// independent Delaunay check (empty circumcircles, triangle count and area
// against a separately built convex hull), its degenerate inputs and the
// exchange test; the series keeps its triangulation until the points change,
// draws the triangles farthest first and reports the frontmost under a click.
#include "chart/series/PlotTriSurface.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Points {
    std::vector<double> x, z;
    void Add(double X, double Z) {
        x.push_back(X);
        z.push_back(Z);
    }
    int Count() const { return static_cast<int>(x.size()); }
    TTriangulation Triangulate() const {
        TTriangulation t;
        TriangulateXZ(x.data(), z.data(), Count(), t);
        return t;
    }
};

double Cross(const Points& p, int a, int b, int c) {
    return (p.x[b] - p.x[a]) * (p.z[c] - p.z[a]) - (p.z[b] - p.z[a]) * (p.x[c] - p.x[a]);
}

// Convex hull by the monotone chain, strictly convex corners only.
std::vector<int> Hull(const Points& p) {
    std::vector<int> idx(p.Count());
    for (int i = 0; i < p.Count(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](int a, int b) { return p.x[a] < p.x[b] || (p.x[a] == p.x[b] && p.z[a] < p.z[b]); });
    std::vector<int> h(2 * idx.size());
    std::size_t k = 0;
    for (int i : idx) {
        while (k >= 2 && Cross(p, h[k - 2], h[k - 1], i) <= 0) --k;
        h[k++] = i;
    }
    for (std::size_t t = idx.size() - 1, lower = k + 1; t-- > 0;) {
        const int i = idx[t];
        while (k >= lower && Cross(p, h[k - 2], h[k - 1], i) <= 0) --k;
        h[k++] = i;
    }
    h.resize(k - 1);
    return h;
}

double PolygonArea2(const Points& p, const std::vector<int>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int u = ring[i], v = ring[(i + 1) % ring.size()];
        a += p.x[u] * p.z[v] - p.x[v] * p.z[u];
    }
    return a;
}

// True when d lies strictly inside the circumcircle of the counter-clockwise a, b, c.
bool InCircle(const Points& p, int a, int b, int c, int d) {
    const double adx = p.x[a] - p.x[d], adz = p.z[a] - p.z[d];
    const double bdx = p.x[b] - p.x[d], bdz = p.z[b] - p.z[d];
    const double cdx = p.x[c] - p.x[d], cdz = p.z[c] - p.z[d];
    const double ad = adx * adx + adz * adz, bd = bdx * bdx + bdz * bdz, cd = cdx * cdx + cdz * cdz;
    const double det = adx * (bdz * cd - bd * cdz) - adz * (bdx * cd - bd * cdx) + ad * (bdx * cdz - bdz * cdx);
    const double scale = (std::fabs(adx) + std::fabs(adz)) * (std::fabs(bdx) + std::fabs(bdz)) * (cd + ad + bd);
    return det > 1e-10 * scale;
}

// Everything a Delaunay triangulation of points in general position has.
void ExpectDelaunay(const Points& p, const TTriangulation& t) {
    const std::vector<int> hull = Hull(p);
    const int n = p.Count(), h = static_cast<int>(hull.size());
    ASSERT_EQ(static_cast<int>(t.Triangles.size()), 2 * n - 2 - h);
    double area = 0;
    std::map<std::pair<int, int>, int> sides;  // directed side -> uses
    for (const auto& tr : t.Triangles) {
        const double a = Cross(p, tr[0], tr[1], tr[2]);
        EXPECT_GT(a, 0) << "not counter-clockwise";
        area += a;
        for (int k = 0; k < 3; ++k) ++sides[{tr[k], tr[(k + 1) % 3]}];
    }
    EXPECT_NEAR(area, PolygonArea2(p, hull), 1e-9 * std::fabs(PolygonArea2(p, hull)));
    for (const auto& [side, uses] : sides) EXPECT_EQ(uses, 1);
    // The border is the hull, counter-clockwise, each line in its recorded triangle
    // and on no other.
    ASSERT_EQ(static_cast<int>(t.Border.size()), h);
    std::set<int> hullSet(hull.begin(), hull.end());
    for (std::size_t i = 0; i < t.Border.size(); ++i) {
        const TTriBorderLine& b = t.Border[i];
        EXPECT_EQ(b.P2, t.Border[(i + 1) % t.Border.size()].P1);
        EXPECT_TRUE(hullSet.count(b.P1));
        EXPECT_EQ(sides.count({b.P2, b.P1}), 0u) << "a border line with a triangle outside";
        const auto& tr = t.Triangles.at(b.Triangle);
        bool holds = false;
        for (int k = 0; k < 3; ++k) holds |= tr[k] == b.P1 && tr[(k + 1) % 3] == b.P2;
        EXPECT_TRUE(holds) << "line " << i;
    }
    for (const auto& tr : t.Triangles)
        for (int d = 0; d < n; ++d)
            if (d != tr[0] && d != tr[1] && d != tr[2]) {
                ASSERT_FALSE(InCircle(p, tr[0], tr[1], tr[2], d)) << "point " << d << " in a circumcircle";
            }
}

}  // namespace

TEST(PlotTriSurface, RandomPointsGiveTheDelaunayTriangulation) {
    std::mt19937 rng(20261213);
    for (int n : {3, 4, 10, 57, 400, 1500}) {
        Points p;
        std::uniform_real_distribution<double> u(-1000, 1000);
        for (int i = 0; i < n; ++i) p.Add(u(rng), u(rng));
        SCOPED_TRACE(n);
        ExpectDelaunay(p, p.Triangulate());
    }
    // Clustered and far-spread points, and a thin strip.
    Points p;
    std::normal_distribution<double> g(0, 1);
    for (int i = 0; i < 300; ++i) p.Add(g(rng) * (i % 3 == 0 ? 1e4 : 1), g(rng) * (i % 3 == 0 ? 1e4 : 1));
    for (int i = 0; i < 200; ++i) p.Add(g(rng) * 1e3, 5e4 + g(rng) * 0.01);
    ExpectDelaunay(p, p.Triangulate());
}

// Thin strips far from a cluster: hull points within a hair of the line
// through their neighbours; the border stays convex with no point left out.
TEST(PlotTriSurface, ThinStripsLeaveNoNotchInTheBorder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Points p;
        for (int i = 0; i < 60; ++i) p.Add(u(rng) * 1e4, u(rng) * 1e4);
        for (int i = 0; i < 80; ++i) p.Add(u(rng) * 1e3, 5e4 + u(rng) * 0.01);
        const TTriangulation t = p.Triangulate();
        ASSERT_EQ(static_cast<int>(t.Triangles.size()), 2 * p.Count() - 2 - static_cast<int>(t.Border.size()));
        for (std::size_t i = 0; i < t.Border.size(); ++i) {
            const int a = t.Border[i].P1, v = t.Border[i].P2, b = t.Border[(i + 1) % t.Border.size()].P2;
            ASSERT_GE(Cross(p, a, v, b), 0) << "the border turns the wrong way at point " << v;
        }
    }
}

TEST(PlotTriSurface, PointsOnACircleAndAGridStayValid) {
    // Co-circular and grid points are not in general position: any of the
    // equally good diagonals may be chosen, but the triangulation stays whole.
    auto valid = [](const Points& p, int expected) {
        const TTriangulation t = p.Triangulate();
        EXPECT_EQ(static_cast<int>(t.Triangles.size()), expected);
        double area = 0;
        for (const auto& tr : t.Triangles) {
            EXPECT_GT(Cross(p, tr[0], tr[1], tr[2]), 0);
            area += Cross(p, tr[0], tr[1], tr[2]);
        }
        EXPECT_NEAR(area, PolygonArea2(p, Hull(p)), 1e-6);
    };
    Points circle;
    for (int i = 0; i < 64; ++i) circle.Add(std::cos(i * M_PI / 32), std::sin(i * M_PI / 32));
    valid(circle, 62);
    Points grid;  // 20 x 20: 19 * 19 cells of two triangles
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) grid.Add(i, j);
    valid(grid, 2 * 19 * 19);
}

namespace {

// The diagonal of every cell of a whole-number grid, rows from Z = 0 up,
// separated by spaces: '/' joins (x, z) and (x + 1, z + 1), a backslash joins
// (x + 1, z) and (x, z + 1), '?' for neither or both.
std::string Diagonals(const Points& p, int nx, int nz) {
    const TTriangulation t = p.Triangulate();
    auto at = [&](int x, int z) {
        for (int i = 0; i < p.Count(); ++i)
            if (p.x[i] == x && p.z[i] == z) return i;
        return -1;
    };
    std::set<std::pair<int, int>> sides;
    for (const auto& tr : t.Triangles)
        for (int k = 0; k < 3; ++k) sides.insert(std::minmax(tr[k], tr[(k + 1) % 3]));
    std::string s;
    for (int z = 0; z + 1 < nz; ++z) {
        if (z > 0) s += ' ';
        for (int x = 0; x + 1 < nx; ++x) {
            const bool up = sides.count(std::minmax(at(x, z), at(x + 1, z + 1))) > 0;
            const bool down = sides.count(std::minmax(at(x + 1, z), at(x, z + 1))) > 0;
            s += up && !down ? '/' : down && !up ? '\\' : '?';
        }
    }
    return s;
}

}  // namespace

TEST(PlotTriSurface, TiedDiagonalsFollowTheOrderOfConstruction) {
    // Every cell of a regular grid has two equally good diagonals; the one
    // drawn follows from the closest pair (the first in the points' numbering,
    // point 0 numbered last), the order of equal distances from its middle and
    // the order in which the border is joined.
    {
        // Points 1 and 2 are the closest pair (the first of many), so (1, 1)
        // comes third; (2, 1), (0, 0) and (0, 1) follow.
        Points p;
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 3; ++x) p.Add(x, z);
        const TTriangulation t = p.Triangulate();
        const std::vector<std::array<int, 3>> expected = {{1, 2, 4}, {4, 2, 5}, {1, 4, 0}, {0, 4, 3}};
        EXPECT_EQ(t.Triangles, expected);
        EXPECT_EQ(Diagonals(p, 3, 2), "/\\");
    }
    {
        // Twelve points on one circle: every exchange ties, so the zigzag
        // across it is the one the joins leave.
        Points p;
        const int ring[12][2] = {{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3},
                                 {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
        for (const auto& r : ring) p.Add(r[0], r[1]);
        const std::vector<std::array<int, 3>> expected = {{1, 2, 3},   {1, 3, 0},  {0, 3, 11}, {11, 3, 4},
                                                          {11, 4, 10}, {10, 4, 5}, {10, 5, 9}, {9, 5, 6},
                                                          {9, 6, 8},   {8, 6, 7}};
        EXPECT_EQ(p.Triangulate().Triangles, expected);
    }
    struct Case {
        int nx, nz;
        bool columns;   // X outer when adding
        bool reversed;  // added from the last point back
        const char* diagonals;
    };
    const Case cases[] = {
        {5, 4, false, false, "/\\\\\\ /\\\\\\ /\\\\\\"},
        {4, 4, true, false, "/// \\\\\\ \\\\\\"},
        {4, 3, false, true, "\\\\/ \\\\/"},
        {6, 3, true, true, "\\\\\\\\\\ /////"},
    };
    for (const Case& c : cases) {
        Points p;
        for (int i = 0; i < c.nx * c.nz; ++i) {
            const int k = c.reversed ? c.nx * c.nz - 1 - i : i;
            if (c.columns)
                p.Add(k / c.nz, k % c.nz);
            else
                p.Add(k % c.nx, k / c.nx);
        }
        EXPECT_EQ(Diagonals(p, c.nx, c.nz), c.diagonals) << c.nx << "x" << c.nz << (c.columns ? " by columns" : "")
                                                         << (c.reversed ? " reversed" : "");
    }
}

TEST(PlotTriSurface, SmallAndDegenerateInputs) {
    Points none;
    EXPECT_TRUE(none.Triangulate().Triangles.empty());
    Points two;
    two.Add(0, 0);
    two.Add(1, 1);
    EXPECT_TRUE(two.Triangulate().Triangles.empty());

    // Three points, given clockwise: one counter-clockwise triangle, three border lines.
    Points three;
    three.Add(0, 0);
    three.Add(0, 1);
    three.Add(1, 0);
    TTriangulation t = three.Triangulate();
    ASSERT_EQ(t.Triangles.size(), 1u);
    EXPECT_GT(Cross(three, t.Triangles[0][0], t.Triangles[0][1], t.Triangles[0][2]), 0);
    ASSERT_EQ(t.Border.size(), 3u);
    for (const auto& b : t.Border) EXPECT_EQ(b.Triangle, 0);

    // All on one line (exactly, and within rounding): nothing, and no failure.
    Points line, nearLine;
    for (int i = 0; i < 50; ++i) {
        line.Add(i, 2 * i);
        nearLine.Add(0.1 * i, 0.3 * i);
    }
    EXPECT_TRUE(line.Triangulate().Triangles.empty());
    EXPECT_TRUE(line.Triangulate().Border.empty());
    EXPECT_TRUE(nearLine.Triangulate().Triangles.empty());

    // Repeated (X, Z): the later point is left out; two distinct points remain.
    Points repeated;
    repeated.Add(0, 0);
    repeated.Add(1, 0);
    repeated.Add(0, 0);
    repeated.Add(1, 0);
    EXPECT_TRUE(repeated.Triangulate().Triangles.empty());
    repeated.Add(0.5, 1);
    repeated.Add(0.5, 1);
    t = repeated.Triangulate();
    ASSERT_EQ(t.Triangles.size(), 1u);
    for (int v : t.Triangles[0]) EXPECT_TRUE(v == 0 || v == 1 || v == 4) << v;

    // Non-finite coordinates are left out.
    Points nonFinite;
    nonFinite.Add(0, 0);
    nonFinite.Add(NAN, 1);
    nonFinite.Add(1, 0);
    nonFinite.Add(0, INFINITY);
    nonFinite.Add(0, 1);
    t = nonFinite.Triangulate();
    ASSERT_EQ(t.Triangles.size(), 1u);
    for (int v : t.Triangles[0]) EXPECT_TRUE(v == 0 || v == 2 || v == 4) << v;
}

TEST(PlotTriSurface, SquareAndCollinearHullPoints) {
    // A square: two triangles, whichever diagonal.
    Points square;
    square.Add(0, 0);
    square.Add(1, 0);
    square.Add(1, 1);
    square.Add(0, 1);
    EXPECT_EQ(square.Triangulate().Triangles.size(), 2u);
    // A row of points and one apart: every row point is on the border, so
    // n - 2 triangles fan out to the apex.
    Points fan;
    for (int i = 0; i < 8; ++i) fan.Add(i, 0);
    fan.Add(3.5, 5);
    const TTriangulation t = fan.Triangulate();
    EXPECT_EQ(t.Triangles.size(), 7u);
    EXPECT_EQ(t.Border.size(), 9u);
}

TEST(PlotTriSurface, ExchangeTestPrefersTheLargerSmallestAngle) {
    // Quadrilateral P1, P2 across the diagonal P3-P4.
    struct Case {
        double x1, z1, x2, z2, x3, z3, x4, z4;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 5, -0.5, 5, 0.5, 0},   // the short diagonal of a long flat quad stays
        {5, -0.5, 5, 0.5, 0, 0, 10, 0, 1},   // the long one is exchanged for it
        {0, 0, 1, 1, 1, 0, 0, 1, 0},         // square: both equal, no exchange
        {0, 0, 3, 0, 1, 1, 2, 5, 0},         // not convex (P3 inside): never
    };
    for (const Case& c : cases) {
        const double x[] = {c.x1, c.x2, c.x3, c.x4}, z[] = {c.z1, c.z2, c.z3, c.z4};
        EXPECT_EQ(TriExchangeTest(x, z, 0, 1, 2, 3), c.expected) << c.x1 << "," << c.z1 << " " << c.x3 << "," << c.z3;
    }
}

namespace {

// Four points whose (X, Z) give three triangles around P3 and whose heights
// make the two back triangles overlap the front one on the flat chart:
// screen points P0 (20, 100), P1 (100, 100), P2 (60, 60), P3 (60, 20).
struct TriPlot : SeriesPlot {
    TTriSurfaceSeries* s = Add<TTriSurfaceSeries>();
    TriPlot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        chart->DepthAxis()->SetMinMax(0, 100);
        s->SetUseColorRange(false);
        s->Pen()->SetVisible(false);
        s->AddXYZ(10, 10, 10, "", clRed);
        s->AddXYZ(90, 10, 10, "", clLime);
        s->AddXYZ(50, 50, 90, "", clBlue);
        s->AddXYZ(50, 90, 50, "", clYellow);
    }
    // The number of the triangle with these three points.
    int Number(std::set<int> corners) {
        const auto& t = s->Triangulation().Triangles;
        for (size_t i = 0; i < t.size(); ++i)
            if (std::set<int>(t[i].begin(), t[i].end()) == corners) return static_cast<int>(i) + 1;
        return -1;
    }
};

}  // namespace

TEST(PlotTriSurface, FrontmostTriangleIsDrawnLastAndClickedFirst) {
    TriPlot p;
    ASSERT_EQ(p.s->NumTriangles(), 3);
    const int front = p.Number({0, 1, 3}), backRight = p.Number({1, 2, 3}), backLeft = p.Number({0, 2, 3});
    ASSERT_GT(front, 0);
    ASSERT_GT(backRight, 0);
    ASSERT_GT(backLeft, 0);
    p.Draw(p.s);
    // Highest Z first; the two back triangles share their depth and keep their order.
    std::vector<int> order = p.s->DrawnOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), front);
    EXPECT_EQ(p.s->Clicked(78, 70), front);  // over the front and the back right one
    EXPECT_EQ(p.s->Clicked(60, 70), front);  // the front one alone
    EXPECT_EQ(p.s->Clicked(10, 10), -1);
    // Each triangle in its first corner's colour; the front one covers the others.
    const int firstCorner = p.s->Triangulation().Triangles[static_cast<size_t>(front - 1)][0];
    EXPECT_EQ(p.At(78, 70), p.s->GetValueColor(firstCorner));

    // With the depth axis inverted the order turns round: the back triangles come last.
    p.chart->DepthAxis()->SetInverted(true);
    p.Draw(p.s);
    order = p.s->DrawnOrder();
    EXPECT_EQ(order.front(), front);
    EXPECT_EQ(p.s->Clicked(78, 70), backRight);
    EXPECT_EQ(p.s->Clicked(60, 70), front);

    // Without depth sorting every triangle is tested in number order.
    p.chart->DepthAxis()->SetInverted(false);
    p.s->SetHideTriangles(false);
    p.Draw(p.s);
    EXPECT_EQ(p.s->Clicked(78, 70), std::min(front, backRight));
}

TEST(PlotTriSurface, FastBrushAndTransparencyFillAlike) {
    TriPlot plain;
    plain.Draw(plain.s);
    TriPlot fast;
    fast.s->SetFastBrush(true);
    fast.Draw(fast.s);
    for (auto [x, y] : {std::pair{78, 70}, std::pair{60, 70}, std::pair{45, 85}, std::pair{10, 10}})
        EXPECT_EQ(fast.At(x, y), plain.At(x, y)) << x << "," << y;
    // Half transparent over white: a lighter shade of the triangle's colour.
    TriPlot glass;
    glass.s->SetTransparency(50);
    glass.Draw(glass.s);
    const TColor c = glass.At(60, 70), solid = plain.At(60, 70);
    EXPECT_NE(c, solid);
    EXPECT_NE(c, clWhite);
    EXPECT_EQ(glass.s->DrawnOrder(), plain.s->DrawnOrder());
}

TEST(PlotTriSurface, FastBrushNeedsThePlatformsBrushColourCall) {
    // Where the platform cannot set the device context's brush colour, both
    // surfaces refuse the fast brush and a series that had it on fills
    // through the canvas brush.
    TriPlot fast;
    fast.s->SetFastBrush(true);
    TriPlot plain;
    plain.Draw(plain.s);
    const TPlotSetDCColor saved = PlotSetDCBrushColor;
    struct Restore {
        TPlotSetDCColor call;
        ~Restore() { PlotSetDCBrushColor = call; }
    } restore{saved};
    PlotSetDCBrushColor = nullptr;
    TTriSurfaceSeries tri(nullptr);
    TSurfaceSeries surface(nullptr);
    tri.SetFastBrush(true);
    surface.SetFastBrush(true);
    EXPECT_FALSE(tri.FastBrush());
    EXPECT_FALSE(surface.FastBrush());
    fast.Draw(fast.s);
    for (auto [x, y] : {std::pair{78, 70}, std::pair{60, 70}, std::pair{45, 85}})
        EXPECT_EQ(fast.At(x, y), plain.At(x, y)) << x << "," << y;
    PlotSetDCBrushColor = saved;
    tri.SetFastBrush(true);
    EXPECT_TRUE(tri.FastBrush());
}

TEST(PlotTriSurface, TriangulationIsKeptUntilThePointsChange) {
    TriPlot p;
    p.Draw(p.s);
    p.Draw(p.s);
    EXPECT_EQ(p.s->Triangulations(), 1);
    p.s->SetYValue(0, 40);  // heights do not move the triangles
    p.Draw(p.s);
    EXPECT_EQ(p.s->Triangulations(), 1);
    p.s->SetZValue(3, 5);  // P3 leaves the middle: the hull is now all four points
    p.Draw(p.s);
    EXPECT_EQ(p.s->Triangulations(), 2);
    EXPECT_EQ(p.s->NumTriangles(), 2);
    p.s->AddXYZ(50, 50, 50);
    EXPECT_EQ(p.s->NumTriangles(), 4);
    p.s->Delete(4);
    EXPECT_EQ(p.s->NumTriangles(), 2);
    p.s->Clear();
    EXPECT_EQ(p.s->NumTriangles(), 0);
    p.Draw(p.s);
    EXPECT_EQ(p.s->Clicked(60, 70), -1);
}

TEST(PlotTriSurface, DegeneratePointsDrawNothingAndKeepTheSeries) {
    TriPlot p;
    p.s->Clear();
    // Two points, then points on one line: no triangle, no failure, nothing drawn.
    p.s->AddXYZ(10, 10, 10);
    p.s->AddXYZ(20, 20, 20);
    p.Draw(p.s);
    EXPECT_EQ(p.s->NumTriangles(), 0);
    p.s->AddXYZ(30, 30, 30);
    p.s->Border()->SetVisible(true);
    p.Draw(p.s);
    EXPECT_EQ(p.s->NumTriangles(), 0);
    EXPECT_EQ(p.Count(clWhite), 200 * 150);
    // A repeated (X, Z) is left out of the triangles, not out of the series.
    p.s->AddXYZ(10, 70, 10);
    p.s->AddXYZ(90, 10, 10);
    EXPECT_EQ(p.s->Count(), 5);
    for (const auto& t : p.s->Triangulation().Triangles)
        for (int v : t) EXPECT_NE(v, 3);
}

TEST(PlotTriSurface, BorderAndRegistration) {
    TriPlot p;
    p.s->Brush()->SetStyle(bsClear);
    p.s->Border()->SetVisible(true);
    p.s->Border()->SetColor(clBlack);
    p.Draw(p.s);
    // The hull P0-P1-P2 is outlined; the inner lines to P3 are not.
    EXPECT_EQ(p.At(60, 100), clBlack);
    EXPECT_EQ(p.At(60, 40), clWhite);

    PlotTriSurfaceInitialization();
    TPlotSeriesType* t = PlotSeriesTypes->Find(TTriSurfaceSeries::StaticClass());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Description, &PlotExtended::PlotMsg_GalleryTriSurface);
    EXPECT_EQ(t->GalleryPage, &PlotExtended::PlotMsg_Gallery3D);
    EXPECT_EQ(t->NumGallerySeries, 1);
    PlotTriSurfaceFinalization();
}
