// PlotDownSampling: the down-sampling function.
#include "chart/functions/PlotDownSampling.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

using namespace PlotExtended;

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

void Grouped(double tol, const double* X, const double* Y, int n, TDownSampleMethod m, std::vector<double>& ox,
             std::vector<double>& oy) {
    int s = 0;
    while (s < n) {
        double sum = Y[s], mx = Y[s], mn = Y[s];
        int e = s;
        while (e + 1 < n && std::fabs(X[e + 1] - X[s]) < tol) {
            ++e;
            sum += Y[e];
            if (Y[e] > mx) mx = Y[e];
            if (Y[e] < mn) mn = Y[e];
        }
        const double mid = (X[s] + X[e]) / 2;
        switch (m) {
            case dsMax: ox.push_back(mid); oy.push_back(mx); break;
            case dsMin: ox.push_back(mid); oy.push_back(mn); break;
            case dsAverage: ox.push_back(mid); oy.push_back(sum / (e - s + 1)); break;
            default:
                // Two points for every group, the last groups included: the
                // output has room for them (a fixed array of Count points would
                // drop the pairs near the end).
                ox.push_back(X[s]);
                oy.push_back(mn);
                ox.push_back(X[e]);
                oy.push_back(mx);
                break;
        }
        s = e + 1;
    }
}

// One range of Douglas-Peucker: its first point A and the segment to its last
// point B, as the distance below reads them.
struct TSegment {
    double x0, y0, vx, vy, L, xb, yb;
};

TSegment SegmentOf(const double* X, const double* Y, int a, int b) {
    const double x0 = X[a], y0 = Y[a], vx = X[b] - x0, vy = Y[b] - y0;
    return {x0, y0, vx, vy, vx * vx + vy * vy, X[b], Y[b]};
}

// The squared distance of (x, y) from the segment. Every point that is kept is
// chosen by this very formula, rounding included, however the search found
// it: the result never depends on the search.
inline double Distance2(const TSegment& s, double x, double y) {
    const double wx = x - s.x0, wy = y - s.y0;
    const double dot = wx * s.vx + wy * s.vy;
    double px, py;
    if (dot <= 0) {
        px = s.x0;
        py = s.y0;
    } else if (dot > s.L) {
        px = s.xb;
        py = s.yb;
    } else {
        double r = dot / s.L;
        if (!std::isfinite(r)) r = 0;   // a failing division counts as 0
        px = s.x0 + r * s.vx;
        py = s.y0 + r * s.vy;
    }
    const double dx = x - px, dy = y - py;
    return dx * dx + dy * dy;
}

// The farthest point seen so far: the first one on equal distances, whatever
// order the points are offered in. A NaN distance is never taken.
struct TFarthest {
    double q = -1;
    int k = -1;
    void Offer(double d, int i) {
        if (d > q || (d == q && i < k)) {
            q = d;
            k = i;
        }
    }
};

void ScanFarthest(const TSegment& s, const double* X, const double* Y, int lo, int hi, TFarthest& f) {
    for (int k = lo; k <= hi; ++k) f.Offer(Distance2(s, X[k], Y[k]), k);
}

// Finds the farthest point of a range from a segment in about log n steps
// instead of a scan of the range, so that a curve splitting one point at a
// time costs n log n rather than n²/2.
//
// A tree over blocks of kLeaf points keeps, for every node, how far its finite
// points reach in 16 directions (a polygon around them, whose axis-parallel
// sides are the exact bounding box). The farthest point from a segment lies no
// farther than the farthest of that polygon, so a node whose bound is below
// the best distance found cannot hold the answer. The bound is widened by the
// rounding that the distance formula can make (relative to the coordinates'
// size), and only the formula itself picks among the points that remain: the
// first of equal distances wins as in a plain scan. Points of equal distance
// (rounding decides between them) are all looked at; on a horizontal or
// vertical segment, where flat runs make such ties common, the bound follows
// the formula's rounding exactly so the later ones are passed over.
class TFarthestTree {
public:
    static constexpr int kLeaf = 128;
    static constexpr int kEnds = 4;   // points looked at first at each end of a range

    TFarthestTree(const double* X, const double* Y, int n) : FX(X), FY(Y), FCount(n) {
        FLeaves = n / kLeaf + (n % kLeaf != 0);
        const size_t nodes = 2 * static_cast<size_t>(FLeaves);
        FReach.assign(nodes * kDirs, -kInf);
        FInfinite.assign(nodes, 0);
        FStart.assign(nodes, 0);
        for (int l = 0; l < FLeaves; ++l) BuildLeaf(l);
        for (int i = FLeaves - 1; i >= 1; --i) {
            double* r = Reach(i);
            const double *a = Reach(2 * i), *b = Reach(2 * i + 1);
            for (int j = 0; j < kDirs; ++j) r[j] = std::max(a[j], b[j]);
            FInfinite[static_cast<size_t>(i)] =
                FInfinite[static_cast<size_t>(2 * i)] | FInfinite[static_cast<size_t>(2 * i + 1)];
            FStart[static_cast<size_t>(i)] =
                std::min(FStart[static_cast<size_t>(2 * i)], FStart[static_cast<size_t>(2 * i + 1)]);
        }
    }

    // Offers to F every point of [lo, hi] that may be the farthest from S with
    // a squared distance above T2. S's ends are finite and at most 1e150; the
    // range is longer than 2 kEnds.
    void Search(const TSegment& s, int lo, int hi, double t2, TFarthest& f) {
        Prepare(s);
        const int l = lo / kLeaf, r = hi / kLeaf;
        if (l == r) {
            ScanFarthest(s, FX, FY, lo, hi, f);
            return;
        }
        // A few points at both ends first: a deep curve has its farthest point
        // there, and it prunes the rest at once (the partial blocks included).
        ScanFarthest(s, FX, FY, lo, lo + kEnds - 1, f);
        ScanFarthest(s, FX, FY, hi - kEnds + 1, hi, f);
        int first = l, last = r;
        if (lo != l * kLeaf) {
            if (MayWin(Bound(FLeaves + l), lo, t2, f)) ScanFarthest(s, FX, FY, lo + kEnds, (l + 1) * kLeaf - 1, f);
            ++first;
        }
        if (hi != LeafLast(r)) {
            if (MayWin(Bound(FLeaves + r), r * kLeaf, t2, f)) ScanFarthest(s, FX, FY, r * kLeaf, hi - kEnds, f);
            --last;
        }
        FHeap.clear();
        for (int a = first + FLeaves, b = last + 1 + FLeaves; a < b; a >>= 1, b >>= 1) {
            if (a & 1) Consider(a++, t2, f);
            if (b & 1) Consider(--b, t2, f);
        }
        while (!FHeap.empty()) {
            std::pop_heap(FHeap.begin(), FHeap.end(), Lower);
            const TCandidate c = FHeap.back();
            FHeap.pop_back();
            // The heap gives the highest bound first (the earliest on equal
            // bounds): once that one cannot win, none can.
            if (!MayWin(c.bound, c.start, t2, f)) break;
            if (c.node >= FLeaves) {
                const int leaf = c.node - FLeaves;
                ScanFarthest(s, FX, FY, leaf * kLeaf, LeafLast(leaf), f);
            } else {
                Consider(2 * c.node, t2, f);
                Consider(2 * c.node + 1, t2, f);
            }
        }
    }

private:
    static constexpr int kDirs = 16;   // every 22.5 degrees; 0 and 4 are +x and +y
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kU = std::numeric_limits<double>::epsilon() / 2;   // unit roundoff
    static constexpr double kPi = 3.14159265358979323846;
    // Directions 0..3 (0, 22.5, 45, 67.5 degrees); the others are these turned
    // by quarter turns, exactly.
    static constexpr double kCos[4] = {1, 0.92387953251128674, 0.70710678118654757, 0.38268343236508984};
    static constexpr double kSin[4] = {0, 0.38268343236508978, 0.70710678118654746, 0.92387953251128674};

    struct TCandidate {
        double bound;
        int start, node;
    };
    static bool Lower(const TCandidate& a, const TCandidate& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.start > b.start);
    }

    // The last point of block L (kept in range near the largest counts).
    int LeafLast(int l) const {
        return static_cast<int>(std::min<long long>(FCount, (static_cast<long long>(l) + 1) * kLeaf) - 1);
    }

    double* Reach(int node) { return &FReach[static_cast<size_t>(node) * kDirs]; }
    const double* Reach(int node) const { return &FReach[static_cast<size_t>(node) * kDirs]; }

    void BuildLeaf(int l) {
        const int node = FLeaves + l, from = l * kLeaf, to = LeafLast(l) + 1;
        FStart[static_cast<size_t>(node)] = from;
        double* r = Reach(node);
        bool finite = true;
        for (int k = from; k < to; ++k) finite = finite && FX[k] - FX[k] == 0 && FY[k] - FY[k] == 0;
        if (!finite) {
            BuildLeafSlowly(node, from, to);
            return;
        }
        // Two passes of four directions each keep the running extremes in registers.
        Extremes(from, to, kCos[0], kSin[0], kCos[2], kSin[2], r, 0, 2);
        Extremes(from, to, kCos[1], kSin[1], kCos[3], kSin[3], r, 1, 3);
    }

    // The extremes of the points' projections on directions i and j, and on
    // both turned by a quarter (i + 4, j + 4); the opposite directions take
    // the minima.
    void Extremes(int from, int to, double ci, double si, double cj, double sj, double* r, int i, int j) const {
        double hi0 = -kInf, hi1 = -kInf, hi2 = -kInf, hi3 = -kInf, lo0 = kInf, lo1 = kInf, lo2 = kInf, lo3 = kInf;
        for (int k = from; k < to; ++k) {
            const double x = FX[k], y = FY[k];
            const double p0 = ci * x + si * y, p1 = ci * y - si * x, p2 = cj * x + sj * y, p3 = cj * y - sj * x;
            hi0 = p0 > hi0 ? p0 : hi0;
            lo0 = p0 < lo0 ? p0 : lo0;
            hi1 = p1 > hi1 ? p1 : hi1;
            lo1 = p1 < lo1 ? p1 : lo1;
            hi2 = p2 > hi2 ? p2 : hi2;
            lo2 = p2 < lo2 ? p2 : lo2;
            hi3 = p3 > hi3 ? p3 : hi3;
            lo3 = p3 < lo3 ? p3 : lo3;
        }
        r[i] = hi0;
        r[i + 8] = -lo0;
        r[i + 4] = hi1;
        r[i + 12] = -lo1;
        r[j] = hi2;
        r[j + 8] = -lo2;
        r[j + 4] = hi3;
        r[j + 12] = -lo3;
    }

    void BuildLeafSlowly(int node, int from, int to) {
        double hi[8], lo[8];
        for (int j = 0; j < 8; ++j) {
            hi[j] = -kInf;
            lo[j] = kInf;
        }
        for (int k = from; k < to; ++k) {
            const double x = FX[k], y = FY[k];
            if (!(x - x == 0 && y - y == 0)) {
                // An infinite point (no NaN) is farther than any finite one from
                // a finite segment; a NaN point never counts.
                if (!std::isnan(x) && !std::isnan(y)) FInfinite[static_cast<size_t>(node)] = 1;
                continue;
            }
            for (int j = 0; j < 4; ++j) {
                const double p = kCos[j] * x + kSin[j] * y, q = kCos[j] * y - kSin[j] * x;
                hi[j] = std::max(hi[j], p);
                lo[j] = std::min(lo[j], p);
                hi[j + 4] = std::max(hi[j + 4], q);
                lo[j + 4] = std::min(lo[j + 4], q);
            }
        }
        double* r = Reach(node);
        for (int j = 0; j < 8; ++j) {
            r[j] = hi[j];
            r[j + 8] = -lo[j];
        }
    }

    // What every bound of one search shares.
    void Prepare(const TSegment& s) {
        FS = s;
        FLen = 0;
        double ex = 1, ey = 0;
        // Shorter than 1e-150 counts as the point A: the bound's absolute slack covers it.
        if (s.L >= 1e-300) {
            FLen = std::sqrt(s.L);
            ex = s.vx / FLen;
            ey = s.vy / FLen;
        }
        FNormalA = ex * s.y0 - ey * s.x0;
        FAlongA = ex * s.x0 + ey * s.y0;
        // The sector of the segment's direction and its weights on the sector's
        // two sides; the normal and the opposite directions are 4, 8 and 12 sectors on.
        double phi = std::atan2(ey, ex);
        if (phi < 0) phi += 2 * kPi;
        const double step = kPi / 8, t = phi / step;
        FSector = static_cast<int>(t);
        double frac = t - FSector;
        if (FSector >= kDirs) FSector = 0, frac = 0;
        frac = std::clamp(frac, 0.0, 1.0);
        FAlpha = std::sin((1 - frac) * step) / std::sin(step);
        FBeta = std::sin(frac * step) / std::sin(step);
        FXLo = std::min(s.x0, s.xb);
        FXHi = std::max(s.x0, s.xb);
        FYLo = std::min(s.y0, s.yb);
        FYHi = std::max(s.y0, s.yb);
        // How far the formula's foot on a horizontal (vertical) segment can be
        // from the point's own X (Y) by rounding: about five roundings of
        // r * v relative to |v|, one of adding A relative to |A| or |B|, and an
        // absolute term for results near the smallest doubles.
        FAlongSlack = 5.5 * kU * std::fabs(s.vx) + 1.1 * kU * std::max(std::fabs(s.x0), std::fabs(s.xb)) + 1e-150;
        FAcrossSlack = 5.5 * kU * std::fabs(s.vy) + 1.1 * kU * std::max(std::fabs(s.y0), std::fabs(s.yb)) + 1e-150;
    }

    // At least the largest squared distance the formula can give for a point of the node.
    double Bound(int node) const {
        if (FInfinite[static_cast<size_t>(node)]) return kInf;
        const double* h = Reach(node);
        const double xmax = h[0], xmin = -h[8], ymax = h[4], ymin = -h[12];
        if (!(xmin <= xmax)) return -kInf;   // no finite point
        const double bxlo = std::min(xmin, FXLo), bxhi = std::max(xmax, FXHi);
        const double bylo = std::min(ymin, FYLo), byhi = std::max(ymax, FYHi);
        const double size = std::max(std::max(-bxlo, bxhi), std::max(-bylo, byhi));
        if (!(size <= 1e150)) return kInf;   // squares could overflow: let the formula judge
        const double extent = std::max(bxhi - bxlo, byhi - bylo);
        auto reach = [&](int sector) { return FAlpha * h[sector & 15] + FBeta * h[(sector + 1) & 15]; };
        // Every point's distance is at most the root of (distance across the
        // segment's line)² + (distance beyond its nearer end)².
        const double across = std::max(std::max(reach(FSector + 4) - FNormalA, reach(FSector + 12) + FNormalA), 0.0);
        const double beyond =
            std::max(std::max(reach(FSector + 8) + FAlongA, reach(FSector) - FAlongA - FLen), 0.0);
        const double d = std::sqrt(across * across + beyond * beyond);
        // Rounding of the polygon, of this bound and of the distance formula.
        const double t = (d + 256 * kU * (extent + size) + 1e-149) * (1 + 1e-14);
        double bound = t * t * (1 + 1e-14) + 1e-300;
        if (FS.vx == 0 || FS.vy == 0) bound = std::min(bound, AxisBound(xmin, xmax, ymin, ymax));
        return bound;
    }

    // On a horizontal or vertical segment the formula's foot keeps the point's
    // other coordinate exactly, so the largest |dx| and |dy| bound the result
    // as rounded: equal distances there are found equal, not merely close.
    double AxisBound(double xmin, double xmax, double ymin, double ymax) const {
        const TSegment& s = FS;
        auto both = [](double c0, double lo, double hi) { return std::max(std::max(hi - c0, c0 - lo), 0.0); };
        // Before A the foot is A, past B it is B, between them within Slack.
        auto along = [](double c0, double cb, double v, double lo, double hi, double slack) {
            return v > 0 ? std::max(slack, std::max(c0 - lo, hi - cb)) : std::max(slack, std::max(hi - c0, cb - lo));
        };
        double dx, dy;
        if (s.vx == 0 && s.vy == 0) {
            dx = both(s.x0, xmin, xmax);
            dy = both(s.y0, ymin, ymax);
        } else if (s.vy == 0) {
            dx = along(s.x0, s.xb, s.vx, xmin, xmax, FAlongSlack);
            dy = both(s.y0, ymin, ymax);
        } else {
            dx = both(s.x0, xmin, xmax);
            dy = along(s.y0, s.yb, s.vy, ymin, ymax, FAcrossSlack);
        }
        return dx * dx + dy * dy;
    }

    static bool MayWin(double bound, int start, double t2, const TFarthest& f) {
        return bound > t2 && (bound > f.q || (bound == f.q && start < f.k));
    }

    void Consider(int node, double t2, const TFarthest& f) {
        const double b = Bound(node);
        const int start = FStart[static_cast<size_t>(node)];
        if (!MayWin(b, start, t2, f)) return;
        FHeap.push_back({b, start, node});
        std::push_heap(FHeap.begin(), FHeap.end(), Lower);
    }

    const double *FX, *FY;
    int FCount, FLeaves;
    std::vector<double> FReach;   // kDirs per node: the largest projection on each direction
    std::vector<char> FInfinite;
    std::vector<int> FStart;   // the node's first point
    std::vector<TCandidate> FHeap;
    TSegment FS{};
    double FLen = 0, FNormalA = 0, FAlongA = 0, FAlpha = 1, FBeta = 0;
    int FSector = 0;
    double FXLo = 0, FXHi = 0, FYLo = 0, FYHi = 0, FAlongSlack = 0, FAcrossSlack = 0;
};

bool Moderate(double x, double y) { return std::fabs(x) <= 1e150 && std::fabs(y) <= 1e150; }

// Douglas-Peucker over an explicit stack of ranges: a curve that splits one
// point at a time would otherwise recurse as deep as it has points. Long
// ranges ask the tree for their farthest point; short ones, and ranges whose
// ends are not finite (the formula's NaN and infinity cases), are scanned.
void Douglas(double tol, const double* X, const double* Y, int n, std::vector<double>& ox, std::vector<double>& oy) {
    // A lone point is its own simplest line, as the grouping methods keep it.
    if (n == 1) {
        ox.push_back(X[0]);
        oy.push_back(Y[0]);
    }
    if (n < 2) return;
    constexpr int kScanAtMost = 4 * TFarthestTree::kLeaf;
    std::vector<char> keep(static_cast<size_t>(n), 0);
    keep[0] = keep[static_cast<size_t>(n - 1)] = 1;
    const double t2 = tol * tol;
    std::unique_ptr<TFarthestTree> tree;
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(0, n - 1);
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (a + 1 >= b) continue;
        const TSegment s = SegmentOf(X, Y, a, b);
        TFarthest f;
        if (b - a - 1 <= kScanAtMost || !Moderate(X[a], Y[a]) || !Moderate(X[b], Y[b])) {
            ScanFarthest(s, X, Y, a + 1, b - 1, f);
        } else {
            if (!tree) tree = std::make_unique<TFarthestTree>(X, Y, n);
            tree->Search(s, a + 1, b - 1, t2, f);
        }
        if (f.k >= 0 && f.q > t2) {
            const int m = f.k;
            keep[static_cast<size_t>(m)] = 1;
            // The first half is taken first, as the recursion would.
            stack.emplace_back(m, b);
            stack.emplace_back(a, m);
        }
    }
    size_t kept = 0;
    for (char k : keep) kept += static_cast<size_t>(k);
    ox.reserve(kept);
    oy.reserve(kept);
    for (int k = 0; k < n; ++k)
        if (keep[static_cast<size_t>(k)]) {
            ox.push_back(X[k]);
            oy.push_back(Y[k]);
        }
}

}  // namespace

int GroupDownSample(double Tolerance, const double* X, const double* Y, int Count, TDownSampleMethod Method,
                    std::vector<double>& OutX, std::vector<double>& OutY) {
    OutX.clear();
    OutY.clear();
    if (Count <= 0) return 0;
    if (Method == dsDouglas)
        Douglas(Tolerance, X, Y, Count, OutX, OutY);
    else
        Grouped(Tolerance, X, Y, Count, Method, OutX, OutY);
    return static_cast<int>(OutX.size());
}

void PrepareReshapedOutput(TChartSeries* Output, TChartSeries* Source) {
    if (Output->YIsMandatory() == Source->YIsMandatory()) {
        Output->NonMandatoryList()->Order = loAscending;
        Output->MandatoryList()->Order = loNone;
        Output->SearchVisibleRange = true;
    } else {
        Output->NonMandatoryList()->Order = loNone;
        Output->MandatoryList()->Order = loAscending;
        Output->SearchVisibleRange = false;
    }
}

KW_IMPLEMENT_CLASS(TDownSamplingFunction)
void TDownSamplingFunction::DescribeClass(TClassBuilder<TDownSamplingFunction>& c) {
    c.Property("DownSampleMethod", &TDownSamplingFunction::DownSampleMethod,
               &TDownSamplingFunction::SetDownSampleMethod)
        .Default(dsDouglas);
    c.Property("Tolerance", &TDownSamplingFunction::Tolerance, &TDownSamplingFunction::SetTolerance);
}

TDownSamplingFunction::TDownSamplingFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    PeriodAllowed = false;
    OneSourceOnly = true;
    InternalSetPeriod(1);
}

void TDownSamplingFunction::SetDownSampleMethod(TDownSampleMethod Value) {
    if (FMethod == Value) return;
    FMethod = Value;
    ReCalculate();
}

void TDownSamplingFunction::SetTolerance(double Value) {
    if (!(Value > 0)) Value = 0;   // negatives (and NaN) store 0
    if (FTolerance == Value) return;
    FTolerance = Value;
    ReCalculate();
}

void TDownSamplingFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out || Source->Count() == 0) return;
    out->Clear();
    PrepareReshapedOutput(out, Source);
    const int n = std::min(Source->XValues()->Count(), Source->YValues()->Count());
    std::vector<double> ox, oy;
    FReducedCount = GroupDownSample(FTolerance, Source->XValues()->Values(), Source->YValues()->Values(), n, FMethod,
                                    ox, oy);
    for (int k = 0; k < FReducedCount; ++k) out->AddXY(ox[static_cast<size_t>(k)], oy[static_cast<size_t>(k)]);
}

void PlotDownSamplingInitialization() {
    RegisterPlotFunction(TDownSamplingFunction::StaticClass(), &PlotMsg_FunctionDownSampling,
                         &PlotMsg_GalleryExtended, 1);
}
void PlotDownSamplingFinalization() { UnRegisterPlotFunctions({TDownSamplingFunction::StaticClass()}); }
