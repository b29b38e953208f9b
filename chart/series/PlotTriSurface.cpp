// PlotTriSurface: the triangle surface series.
#include "chart/series/PlotTriSurface.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <utility>

// ---------------------------------------------------------------------------
// Triangulation.
//
// The points are added in order of their distance from the middle of the
// closest pair, so each new point lies outside the border built so far: it is
// joined to the part of the border it sees, each new triangle is tested once
// against the one behind its border line, and the sides those exchanges touch
// are checked again, pass by pass, until a pass exchanges nothing. Where
// diagonals tie (points on one circle, every cell of a regular grid) the
// result follows from this order, from the numbering and from the order of
// equal distances, so these are kept exactly. The border is a linked ring with
// a hash by angle around the first triangle's centre, so finding the visible
// part costs O(1) on average; the sides are half-edges with their opposite, so
// an exchange is O(1).

int TriExchangeTest(const double* X, const double* Z, int I1, int I2, int I3, int I4) {
    const double x1 = X[I1], z1 = Z[I1], x2 = X[I2], z2 = Z[I2];
    const double x3 = X[I3], z3 = Z[I3], x4 = X[I4], z4 = Z[I4];
    const double u3 = (z1 - z3) * (x2 - x3) - (x1 - x3) * (z2 - z3);
    const double u4 = (z2 - z4) * (x1 - x4) - (x2 - x4) * (z1 - z4);
    if (!(u3 * u4 > 0)) return 0;
    auto sq = [](double dx, double dz) { return dx * dx + dz * dz; };
    const double a1 = sq(x1 - x3, z1 - z3), b1 = sq(x1 - x4, z1 - z4), c1 = sq(x3 - x4, z3 - z4);
    const double a2 = sq(x2 - x4, z2 - z4), b2 = sq(x2 - x3, z2 - z3), c3 = sq(x2 - x1, z2 - z1);
    const double u1 = (z4 - z1) * (x3 - x1) - (x4 - x1) * (z3 - z1);
    const double u2 = (z3 - z2) * (x4 - x2) - (x3 - x2) * (z4 - z2);
    const double s1 = u1 * u1 / (c1 * std::max(a1, b1));
    const double s2 = u2 * u2 / (c1 * std::max(a2, b2));
    const double s3 = u3 * u3 / (c3 * std::max(b2, a1));
    const double s4 = u4 * u4 / (c3 * std::max(b1, a2));
    return std::min(s3, s4) > std::min(s1, s2) ? 1 : 0;
}

namespace {

inline int NextEdge(int e) { return e % 3 == 2 ? e - 2 : e + 1; }
inline int PrevEdge(int e) { return e % 3 == 0 ? e + 2 : e - 1; }

class TTriBuilder {
public:
    TTriBuilder(const double* X, const double* Z, int Count) : x(X), z(Z), n(Count) {}
    void Run(TTriangulation& Result);

private:
    // Twice the signed area of (a, b, c): positive when counter-clockwise.
    double Orient(int a, int b, int c) const {
        return (x[b] - x[a]) * (z[c] - z[a]) - (z[b] - z[a]) * (x[c] - x[a]);
    }
    // p lies strictly right of the border line a->b (outside the ring). The
    // tolerance keeps points on the line's extension from making flat triangles.
    bool Sees(int p, int a, int b) const {
        const double d = Orient(a, b, p);
        const double scale = (std::fabs(x[b] - x[a]) + std::fabs(z[b] - z[a])) *
                             (std::fabs(x[p] - x[a]) + std::fabs(z[p] - z[a]));
        return d < -1e-12 * scale;
    }
    // Seen from p, q lies further round than the candidate c: counter-clockwise
    // (Turn > 0) or clockwise (Turn < 0); within a millionth of the candidate's
    // squared distance the nearer point wins.
    bool Beyond(int p, int q, int c, int Turn) const {
        const double dx = x[q] - x[p], dz = z[q] - z[p], dxm = x[c] - x[p], dzm = z[c] - z[p];
        const double dm = dxm * dxm + dzm * dzm, t = 1e-6 * dm, v = (dz * dxm - dx * dzm) * Turn;
        return v > t || (std::fabs(v) <= t && dx * dx + dz * dz < dm);
    }
    int HashKey(int p) const;
    int AddTriangle(int a, int b, int c, int ab, int bc, int ca);
    void Link(int e, int opposite);
    // The side a->b of a triangle, -1 when no triangle has it (a walk round a).
    int Side(int a, int b) const;
    // Exchanges the diagonal of the two triangles on the side e and its
    // opposite f: e's triangle (a, b, oa) becomes (oa, a, ob), f's becomes
    // (ob, b, oa), or (b, oa, ob) when ThirdInMiddle.
    void Exchange(int e, int f, bool ThirdInMiddle);
    void Improve();
    void FillNotches(int& HullStart);
    // The points are numbered from 1, point 0 taking the last number; ties in
    // the order of construction go by these numbers.
    int Rank(int p) const { return p == 0 ? n : p; }
    bool SelectSeed(const std::vector<int>& kept, int& s1, int& s2, double& dmin) const;

    const double* x;
    const double* z;
    int n;
    std::vector<int> tri;        // three point indexes per triangle
    std::vector<int> opp;        // opposite half-edge, -1 on the border
    std::vector<int> pointEdge;  // a half-edge leaving each point
    std::vector<int> hullNext, hullPrev, hullTri, hash;
    std::vector<std::pair<int, int>> queue, checking;  // sides to check again
    double cx = 0, cz = 0;
    int hashSize = 1;
    std::int64_t flipBudget = 0;
};

int TTriBuilder::HashKey(int p) const {
    const double dx = x[p] - cx, dz = z[p] - cz;
    const double s = std::fabs(dx) + std::fabs(dz);
    // A monotone stand-in for the angle, in [0, 1).
    double a = 0;
    if (s > 0) {
        const double q = dx / s;
        a = (dz > 0 ? 3 - q : 1 + q) / 4;
    }
    int k = static_cast<int>(std::floor(a * hashSize));
    if (k < 0) k = 0;
    return k % hashSize;
}

void TTriBuilder::Link(int e, int opposite) {
    opp[e] = opposite;
    if (opposite >= 0)
        opp[opposite] = e;
    else
        hullTri[tri[e]] = e;  // the border side leaving that point
}

int TTriBuilder::AddTriangle(int a, int b, int c, int ab, int bc, int ca) {
    const int t = static_cast<int>(tri.size());
    tri.insert(tri.end(), {a, b, c});
    opp.insert(opp.end(), {-1, -1, -1});
    for (int k = 0; k < 3; ++k) pointEdge[tri[t + k]] = t + k;
    Link(t, ab);
    Link(t + 1, bc);
    Link(t + 2, ca);
    return t;
}

int TTriBuilder::Side(int a, int b) const {
    const int start = pointEdge[a];
    int e = start;
    do {
        if (tri[NextEdge(e)] == b) return e;
        e = opp[PrevEdge(e)];
    } while (e >= 0 && e != start);
    if (e == start) return -1;
    // The border stopped the turn: the other way round.
    for (e = start;;) {
        const int o = opp[e];
        if (o < 0) return -1;
        e = NextEdge(o);
        if (e == start) return -1;
        if (tri[NextEdge(e)] == b) return e;
    }
}

void TTriBuilder::Exchange(int e, int f, bool ThirdInMiddle) {
    const int t1 = e - e % 3, t2 = f - f % 3;
    const int a = tri[e], b = tri[NextEdge(e)], oa = tri[PrevEdge(e)], ob = tri[PrevEdge(f)];
    const int xOaA = opp[PrevEdge(e)], xBOa = opp[NextEdge(e)];
    const int xAOb = opp[NextEdge(f)], xObB = opp[PrevEdge(f)];
    tri[t1] = oa;
    tri[t1 + 1] = a;
    tri[t1 + 2] = ob;
    // s2 is where the second triangle's side ob->b lands.
    const int s2 = ThirdInMiddle ? t2 + 2 : t2;
    tri[s2] = ob;
    tri[NextEdge(s2)] = b;
    tri[PrevEdge(s2)] = oa;
    for (int k = 0; k < 3; ++k) {
        pointEdge[tri[t1 + k]] = t1 + k;
        pointEdge[tri[t2 + k]] = t2 + k;
    }
    Link(t1, xOaA);
    Link(t1 + 1, xAOb);
    Link(s2, xObB);
    Link(NextEdge(s2), xBOa);
    opp[t1 + 2] = PrevEdge(s2);
    opp[PrevEdge(s2)] = t1 + 2;
}

// A join takes a border point within its tolerance of the line through its
// neighbours as in line, so rounding can leave the border turning the wrong
// way there by a hair; each such notch gets its triangle (and the sides it
// touches are checked), so the border is convex and the surface has no hole.
void TTriBuilder::FillNotches(int& HullStart) {
    int size = 0, v = HullStart;
    do {
        ++size;
        v = hullNext[v];
    } while (v != HullStart);
    for (int unchanged = 0; unchanged < size && size > 3;) {
        const int a = hullPrev[v], b = hullNext[v];
        if (!(Orient(a, v, b) < 0)) {
            v = b;
            ++unchanged;
            continue;
        }
        AddTriangle(b, v, a, hullTri[v], hullTri[a], -1);
        hullNext[v] = -1;
        hullNext[a] = b;
        hullPrev[b] = a;
        if (HullStart == v) HullStart = a;
        --size;
        queue.push_back({b, v});
        queue.push_back({v, a});
        Improve();
        v = a;   // a may turn the wrong way now
        unchanged = 0;
    }
}

// The sides queued by the joins and exchanges are checked again, pass by
// pass, until a pass exchanges nothing (at most 100 passes).
void TTriBuilder::Improve() {
    for (int pass = 0; pass < 100 && !queue.empty(); ++pass) {
        checking.swap(queue);
        queue.clear();
        for (const auto& [a, b] : checking) {
            const int e = Side(a, b);
            const int f = e < 0 ? -1 : opp[e];
            if (f < 0) continue;
            // The newer triangle first.
            const int o1 = e > f ? tri[PrevEdge(e)] : tri[PrevEdge(f)];
            const int o2 = e > f ? tri[PrevEdge(f)] : tri[PrevEdge(e)];
            // Floating-point ties could make exchanges cycle: a budget ends them.
            if (flipBudget <= 0 || TriExchangeTest(x, z, o1, o2, a, b) == 0) continue;
            --flipBudget;
            const int oa = tri[PrevEdge(e)], ob = tri[PrevEdge(f)];
            Exchange(e, f, false);
            queue.push_back({a, oa});
            queue.push_back({oa, b});
            queue.push_back({b, ob});
            queue.push_back({ob, a});
        }
    }
    queue.clear();
}

// The closest pair of the kept points (a sweep by X with the active points
// ordered by Z). Of equally close pairs the one first in the order of the
// points' numbers wins, point 0 counting as the last (see Rank).
bool TTriBuilder::SelectSeed(const std::vector<int>& kept, int& s1, int& s2, double& dmin) const {
    std::vector<int> byX(kept);
    std::sort(byX.begin(), byX.end(), [this](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && a < b); });
    std::set<std::pair<double, int>> active;
    double best = INFINITY;
    int bi = -1, bj = -1;
    std::size_t left = 0;
    for (int p : byX) {
        // A little wider than the best distance, so that rounding in the root
        // drops no pair as close as the best one.
        const double w = std::sqrt(best) * (1 + 1e-9);
        while (left < byX.size() && x[byX[left]] < x[p] - w) {
            active.erase({z[byX[left]], byX[left]});
            ++left;
        }
        for (auto it = active.lower_bound({z[p] - w, -1}); it != active.end() && it->first <= z[p] + w; ++it) {
            const int q = it->second;
            const double dx = x[p] - x[q], dz = z[p] - z[q];
            const double d = dx * dx + dz * dz;
            const int i = std::min(Rank(p), Rank(q)), j = std::max(Rank(p), Rank(q));
            if (d < best || (d == best && (i < bi || (i == bi && j < bj)))) {
                best = d;
                bi = i;
                bj = j;
            }
        }
        active.insert({z[p], p});
    }
    if (bi < 0) return false;
    s1 = bi % n;
    s2 = bj % n;
    dmin = best;
    return true;
}

// Orders the points by distance as a selection sort does (each place takes
// the first of the nearest remaining points and gives its own point that
// one's place), which decides the order of equally distant points; a tree of
// minima makes each place O(log n).
void SelectionOrder(std::vector<std::pair<double, int>>& order) {
    const std::size_t m = order.size();
    std::size_t size = 1;
    while (size < m) size *= 2;
    // Leaf i stands for place i while it is unsettled (else for none, m);
    // an inner node holds the place of the first minimum below it.
    std::vector<std::size_t> best(2 * size, m);
    auto first = [&](std::size_t a, std::size_t b) {
        if (a == m) return b;
        if (b == m) return a;
        return order[b].first < order[a].first || (order[b].first == order[a].first && b < a) ? b : a;
    };
    for (std::size_t i = 0; i < m; ++i) best[size + i] = i;
    for (std::size_t k = size - 1; k >= 1; --k) best[k] = first(best[2 * k], best[2 * k + 1]);
    auto update = [&](std::size_t i, std::size_t leaf) {
        std::size_t k = size + i;
        best[k] = leaf;
        for (k /= 2; k >= 1; k /= 2) best[k] = first(best[2 * k], best[2 * k + 1]);
    };
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const std::size_t j = best[1];
        std::swap(order[i], order[j]);
        update(i, m);
        if (j != i) update(j, j);
    }
}

void TTriBuilder::Run(TTriangulation& Result) {
    Result.Clear();
    // Usable points: finite, and the first of each repeated (X, Z).
    std::vector<int> kept;
    kept.reserve(n);
    for (int i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(z[i])) kept.push_back(i);
    std::sort(kept.begin(), kept.end(), [this](int a, int b) {
        if (x[a] != x[b]) return x[a] < x[b];
        if (z[a] != z[b]) return z[a] < z[b];
        return a < b;
    });
    kept.erase(std::unique(kept.begin(), kept.end(), [this](int a, int b) { return x[a] == x[b] && z[a] == z[b]; }),
               kept.end());
    if (kept.size() < 3) return;

    int s1 = 0, s2 = 0;
    double dmin = 0;
    if (!SelectSeed(kept, s1, s2, dmin)) return;
    const double mx = (x[s1] + x[s2]) / 2, mz = (z[s1] + z[s2]) / 2;
    std::vector<std::pair<double, int>> order;
    order.reserve(kept.size());
    std::sort(kept.begin(), kept.end(), [this](int a, int b) { return Rank(a) < Rank(b); });
    for (int p : kept)
        if (p != s1 && p != s2) {
            const double dx = x[p] - mx, dz = z[p] - mz;
            order.push_back({dx * dx + dz * dz, p});
        }
    SelectionOrder(order);

    // The third point: the nearest that is off the pair's line.
    std::size_t third = order.size();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int p = order[k].second;
        const double c = (z[p] - z[s1]) * (x[s2] - x[s1]) - (x[p] - x[s1]) * (z[s2] - z[s1]);
        if (std::fabs(c) > dmin * 1e-6) {
            third = k;
            break;
        }
    }
    if (third == order.size()) return;  // all on one line: no triangles
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(third),
                order.begin() + static_cast<std::ptrdiff_t>(third) + 1);
    int s3 = order[0].second;
    if ((z[s3] - z[s1]) * (x[s2] - x[s1]) - (x[s3] - x[s1]) * (z[s2] - z[s1]) < 0) std::swap(s1, s2);

    const std::size_t m = kept.size();
    tri.reserve(3 * (2 * m));
    opp.reserve(3 * (2 * m));
    pointEdge.assign(n, -1);
    hullTri.assign(n, -1);
    hullNext.assign(n, -1);
    hullPrev.assign(n, -1);
    flipBudget = 100 * static_cast<std::int64_t>(m) + 1000;
    hashSize = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m)))));
    hash.assign(hashSize, -1);
    cx = (x[s1] + x[s2] + x[s3]) / 3;
    cz = (z[s1] + z[s2] + z[s3]) / 3;

    hullNext[s1] = s2;
    hullNext[s2] = s3;
    hullNext[s3] = s1;
    hullPrev[s2] = s1;
    hullPrev[s3] = s2;
    hullPrev[s1] = s3;
    AddTriangle(s1, s2, s3, -1, -1, -1);
    hash[HashKey(s1)] = s1;
    hash[HashKey(s2)] = s2;
    hash[HashKey(s3)] = s3;
    int hullStart = s1;
    std::vector<int> chain;

    for (std::size_t k = 1; k < order.size(); ++k) {
        const int p = order[k].second;
        // A border point near p's angle, then back one to be before the visible part.
        int start = -1;
        const int key = HashKey(p);
        for (int j = 0; j < hashSize; ++j) {
            start = hash[(key + j) % hashSize];
            if (start >= 0 && hullNext[start] >= 0) break;
            start = -1;
        }
        if (start < 0) start = hullStart;
        start = hullPrev[start];
        int e = start;
        while (!Sees(p, e, hullNext[e])) {
            e = hullNext[e];
            if (e == start) {
                e = -1;
                break;
            }
        }
        if (e < 0) continue;  // not outside the border (within rounding): left out

        // The border points seen furthest round either way: the lines between
        // them are joined to p, from the counter-clockwise end on.
        int first = e, last = hullNext[e];
        for (std::size_t guard = 0; guard < m && hullPrev[first] != last && Beyond(p, hullPrev[first], first, 1); ++guard)
            first = hullPrev[first];
        for (std::size_t guard = 0; guard < m && hullNext[last] != first && Beyond(p, hullNext[last], last, -1); ++guard)
            last = hullNext[last];
        chain.clear();
        for (int v = first; v != last; v = hullNext[v]) chain.push_back(v);
        chain.push_back(last);

        int previous = -1;  // the side p->a of the triangle made before
        for (std::size_t c = 0; c + 1 < chain.size(); ++c) {
            const int a = chain[c], b = chain[c + 1];
            const int r = hullTri[a];
            const int t = AddTriangle(b, a, p, r, previous, -1);
            const int r3 = tri[PrevEdge(r)];
            if (flipBudget > 0 && TriExchangeTest(x, z, p, r3, b, a) == 1) {
                --flipBudget;
                // The recorded triangle turns round to p, and the new one
                // takes the recorded triangle's third point as its middle.
                Exchange(r, t, true);
                queue.push_back({r3, a});
                queue.push_back({b, r3});
            }
            previous = t + 2;
        }
        for (std::size_t c = 1; c + 1 < chain.size(); ++c) hullNext[chain[c]] = -1;  // no longer on the border
        hullTri[p] = previous;
        hullNext[first] = p;
        hullPrev[p] = first;
        hullNext[p] = last;
        hullPrev[last] = p;
        hullStart = first;
        hash[HashKey(p)] = p;
        hash[HashKey(first)] = first;
        Improve();
    }

    FillNotches(hullStart);

    Result.Triangles.resize(tri.size() / 3);
    for (std::size_t i = 0; i < Result.Triangles.size(); ++i)
        Result.Triangles[i] = {tri[3 * i], tri[3 * i + 1], tri[3 * i + 2]};
    int v = hullStart;
    do {
        Result.Border.push_back({v, hullNext[v], hullTri[v] / 3});
        v = hullNext[v];
    } while (v != hullStart);
}

}  // namespace

void TriangulateXZ(const double* X, const double* Z, int Count, TTriangulation& Result) {
    TTriBuilder(X, Z, Count).Run(Result);
}

// ---------------------------------------------------------------------------
// The series.

using namespace PlotExtended;

namespace {
const bool gPlotTriSurfaceStreamClasses = (RegisterClasses({TTriSurfaceSeries::StaticClass()}), true);

TRect TriangleBounds(const TPoint* P) {
    TRect r(P[0].x, P[0].y, P[0].x, P[0].y);
    for (int k = 1; k < 3; ++k) {
        r.Left = std::min(r.Left, P[k].x);
        r.Top = std::min(r.Top, P[k].y);
        r.Right = std::max(r.Right, P[k].x);
        r.Bottom = std::max(r.Bottom, P[k].y);
    }
    return TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
}
}  // namespace

KW_IMPLEMENT_CLASS(TCustomTriSurfaceSeries)
void TCustomTriSurfaceSeries::DescribeClass(TClassBuilder<TCustomTriSurfaceSeries>&) {}

KW_IMPLEMENT_CLASS(TTriSurfaceSeries)
void TTriSurfaceSeries::DescribeClass(TClassBuilder<TTriSurfaceSeries>& c) {
    using T = TCustomTriSurfaceSeries;
    c.Property("Border", &T::Border, &T::SetBorder);
    c.Property("FastBrush", &T::FastBrush, &T::SetFastBrush).Default(false);
    c.Property("HideTriangles", &T::HideTriangles, &T::SetHideTriangles).Default(true);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
}

TCustomTriSurfaceSeries::TCustomTriSurfaceSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    FBorder = new TChartHiddenPen(TNotifyEvent(this, &TCustomTriSurfaceSeries::CanvasChanged));
    FBorder->SetColor(clWhite);
    FBorder->KeepStartingValues();
}

TCustomTriSurfaceSeries::~TCustomTriSurfaceSeries() { delete FBorder; }

void TCustomTriSurfaceSeries::SetFastBrush(bool Value) {
    if (PlotSetDCBrushColor) FFastBrush = Value;
}

void TCustomTriSurfaceSeries::SetTransparency(TPlotTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

const TTriangulation& TCustomTriSurfaceSeries::Triangulation() {
    const unsigned xc = XValues()->Changes(), zc = ZValues()->Changes();
    if (FTriValid && xc == FXChanges && zc == FZChanges && Count() == FTriCount) return FTri;
    if (Count() < 3)
        FTri.Clear();
    else {
        TriangulateXZ(XValues()->Values(), ZValues()->Values(), Count(), FTri);
        ++FTriangulations;
    }
    FTriValid = true;
    FXChanges = xc;
    FZChanges = zc;
    FTriCount = Count();
    return FTri;
}

void TCustomTriSurfaceSeries::CalcPointResult(int Point, TPoint3D& Result) {
    Result.x = CalcXPos(Point);
    Result.y = CalcYPos(Point);
    Result.z = CalcZPos(Point);
}

void TCustomTriSurfaceSeries::TrianglePoints(int Triangle, TPoint3D& P0, TPoint3D& P1, TPoint3D& P2) {
    const auto& t = Triangulation().Triangles.at(static_cast<size_t>(Triangle - 1));
    CalcPointResult(t[0], P0);
    CalcPointResult(t[1], P1);
    CalcPointResult(t[2], P2);
}

void TCustomTriSurfaceSeries::TrianglePointsTo2D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2,
                                                 TPoint& Q0, TPoint& Q1, TPoint& Q2) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) {
        Q0 = TPoint(P0.x, P0.y);
        Q1 = TPoint(P1.x, P1.y);
        Q2 = TPoint(P2.x, P2.y);
        return;
    }
    Q0 = canvas->Calculate3DPosition(P0);
    Q1 = canvas->Calculate3DPosition(P1);
    Q2 = canvas->Calculate3DPosition(P2);
}

int TCustomTriSurfaceSeries::IDxchg(int I1, int I2, int I3, int I4) const {
    return TriExchangeTest(XValues()->Values(), ZValues()->Values(), I1, I2, I3, I4);
}

void TCustomTriSurfaceSeries::ClearTriangles() {
    FEntries.clear();
    FOrder.clear();
    FHitStart = false;
}

std::vector<int> TCustomTriSurfaceSeries::DrawnOrder() const {
    std::vector<int> result;
    result.reserve(FOrder.size());
    for (int e : FOrder) result.push_back(FEntries[static_cast<size_t>(e)].Triangle);
    return result;
}

void TCustomTriSurfaceSeries::DoBeforeDrawValues() {
    TCustom3DPaletteSeries::DoBeforeDrawValues();
    Triangulation();
}

bool TCustomTriSurfaceSeries::DepthDescending() {
    TChartAxis* depth = DepthAxisOf();
    const bool inverted = depth && depth->Inverted();
    bool result = !inverted;
    if (FParentChart && FParentChart->View3D()) {
        TView3DOptions* v = FParentChart->View3DOptions();
        if (v && !v->Orthogonal() && v->Rotation() > 90 && v->Rotation() < 270) result = inverted;
    }
    return result;
}

void TCustomTriSurfaceSeries::DrawUnsorted(TCanvas3D* Canvas, bool FullRotation) {
    const TTriangulation& tri = Triangulation();
    TPlotBlend* blend = nullptr;
    for (size_t i = 0; i < tri.Triangles.size(); ++i) {
        const auto& t = tri.Triangles[i];
        std::array<TPoint3D, 3> p;
        for (int k = 0; k < 3; ++k) CalcPointResult(t[static_cast<size_t>(k)], p[static_cast<size_t>(k)]);
        std::array<TColor, 3> colors;
        colors[0] = GetValueColor(t[0]);
        colors[1] = FullRotation ? GetValueColor(t[1]) : colors[0];
        colors[2] = FullRotation ? GetValueColor(t[2]) : colors[0];
        if (FTransparency > 0) {
            TPoint q[3];
            TrianglePointsTo2D(p[0], p[1], p[2], q[0], q[1], q[2]);
            if (!blend)
                blend = Canvas->BeginBlending(TriangleBounds(q), FTransparency);
            else
                blend->SetRectangle(TriangleBounds(q));
        }
        Canvas->Triangle3D(p, colors);
        if (blend) blend->DoBlend(FTransparency);
    }
    delete blend;
}

void TCustomTriSurfaceSeries::DrawSorted(TCanvas3D* Canvas) {
    const TTriangulation& tri = Triangulation();
    const double* z = ZValues()->Values();
    ClearTriangles();
    FEntries.resize(tri.Triangles.size());
    for (size_t i = 0; i < tri.Triangles.size(); ++i) {
        const auto& t = tri.Triangles[i];
        TDrawEntry& e = FEntries[i];
        e.Triangle = static_cast<int>(i) + 1;
        e.Color = GetValueColor(t[0]);
        TPoint3D p0, p1, p2;
        CalcPointResult(t[0], p0);
        CalcPointResult(t[1], p1);
        CalcPointResult(t[2], p2);
        TrianglePointsTo2D(p0, p1, p2, e.P[0], e.P[1], e.P[2]);
        e.Key = std::max({z[t[0]], z[t[1]], z[t[2]]});
    }
    // Farther triangles first; equal depths keep their order.
    FOrder.resize(FEntries.size());
    std::iota(FOrder.begin(), FOrder.end(), 0);
    const bool descending = DepthDescending();
    std::stable_sort(FOrder.begin(), FOrder.end(), [this, descending](int a, int b) {
        const double ka = FEntries[static_cast<size_t>(a)].Key, kb = FEntries[static_cast<size_t>(b)].Key;
        return descending ? ka > kb : ka < kb;
    });

    HDC dc = nullptr;
    HGDIOBJ oldBrush = nullptr;
    TPlotBlend* blend = nullptr;
    TPointArray points(3);
    for (size_t k = 0; k < FOrder.size(); ++k) {
        const TDrawEntry& e = FEntries[static_cast<size_t>(FOrder[k])];
        if (FTransparency > 0) {
            if (!blend)
                blend = Canvas->BeginBlending(TriangleBounds(e.P), FTransparency);
            else
                blend->SetRectangle(TriangleBounds(e.P));
        }
        if (dc) {
            // Only the colour of the device context's own brush changes.
            PlotSetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(e.Color)));
            const POINT p[3] = {{e.P[0].x, e.P[0].y}, {e.P[1].x, e.P[1].y}, {e.P[2].x, e.P[2].y}};
            ::Polygon(dc, p, 3);
        } else {
            Canvas->Brush()->SetColor(e.Color);
            for (int j = 0; j < 3; ++j) points[static_cast<size_t>(j)] = e.P[j];
            Canvas->Polygon(points);
            // The first polygon went through the canvas, so its pen is in the
            // device context; from here on the stock brush fills.
            if (FFastBrush && PlotSetDCBrushColor && k == 0 && (dc = Canvas->GetHandle()) != nullptr)
                oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        }
        if (blend) blend->DoBlend(FTransparency);
    }
    if (dc && oldBrush) SelectObject(dc, oldBrush);
    delete blend;
    FHitStart = !FOrder.empty();
}

void TCustomTriSurfaceSeries::DrawAllValues() {
    FHitStart = false;
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (Pen()->Visible() || Brush()->Style() != bsClear) {
        canvas->AssignBrush(Brush(), Brush()->Color());
        canvas->AssignVisiblePen(Pen());
        const bool fullRotation = canvas->GetSupportsFullRotation();
        if (!FHideTriangles || fullRotation || canvas->Brush()->Style() != bsSolid)
            DrawUnsorted(canvas, fullRotation);
        else
            DrawSorted(canvas);
    }
    if (FBorder->Visible()) {
        canvas->AssignVisiblePen(FBorder);
        for (const TTriBorderLine& b : Triangulation().Border) {
            TPoint3D p, q;
            CalcPointResult(b.P1, p);
            CalcPointResult(b.P2, q);
            canvas->MoveTo3D(p.x, p.y, p.z);
            canvas->LineTo3D(q.x, q.y, q.z);
        }
    }
}

int TCustomTriSurfaceSeries::Clicked(int X, int Y) {
    const TPoint click(X, Y);
    if (FHitStart) {
        for (size_t k = FOrder.size(); k-- > 0;) {
            const TDrawEntry& e = FEntries[static_cast<size_t>(FOrder[k])];
            if (PointInPolygon(click, e.P, 3)) return e.Triangle;
        }
        return -1;
    }
    const int n = NumTriangles();
    for (int t = 1; t <= n; ++t) {
        TPoint3D p0, p1, p2;
        TrianglePoints(t, p0, p1, p2);
        TPoint q[3];
        TrianglePointsTo2D(p0, p1, p2, q[0], q[1], q[2]);
        if (PointInPolygon(click, q, 3)) return t;
    }
    return -1;
}

void TCustomTriSurfaceSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    Marks()->ZPosition = CalcZPos(ValueIndex);
    Marks()->ApplyArrowLength(APosition);
    TCustom3DPaletteSeries::DrawMark(ValueIndex, St, APosition);
}

void TCustomTriSurfaceSeries::Clear() {
    TCustom3DPaletteSeries::Clear();
    FTriValid = false;
    ClearTriangles();
}

void TCustomTriSurfaceSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomTriSurfaceSeries*>(Source)) {
        FBorder->Assign(s->FBorder);
        FHideTriangles = s->FHideTriangles;
        FTransparency = s->FTransparency;
    }
    TCustom3DPaletteSeries::Assign(Source);
}

void TCustomTriSurfaceSeries::AddSampleValues(int NumValues, bool) {
    const int n = std::max(NumValues, 3);
    for (int t = 0; t < n; ++t) {
        const double x = RandomValue(1000) / 1000.0;
        const double z = RandomValue(1000) / 1000.0;
        const double e = std::exp(z);
        AddXYZ(x, e * e * std::cos(x * z), z);
    }
}

void TCustomTriSurfaceSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DPaletteSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(NumSampleValues());
}

void TCustomTriSurfaceSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DPaletteSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    AddSubChart(PlotMsg_WireFrame);
    AddSubChart(PlotMsg_NoLine);
    AddSubChart(PlotMsg_Border);
}

void TCustomTriSurfaceSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustomTriSurfaceSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 2: s->Brush()->SetStyle(bsClear); break;
    case 3: s->Pen()->SetVisible(false); break;
    case 4: s->Border()->SetVisible(true); break;
    default: TCustom3DPaletteSeries::SetSubGallery(Series, Index); break;
    }
}

void PlotTriSurfaceInitialization() {
    RegisterPlotSeries(TTriSurfaceSeries::StaticClass(), &PlotMsg_GalleryTriSurface, &PlotMsg_Gallery3D, 1);
}
void PlotTriSurfaceFinalization() { UnRegisterPlotSeries({TTriSurfaceSeries::StaticClass()}); }
