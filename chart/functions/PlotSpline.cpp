// PlotSpline: the B-spline and the smoothing function.
#include "chart/functions/PlotSpline.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

using namespace PlotExtended;
#include "chart/functions/PlotDownSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Keeps a list of points as the control polygon of a uniform cubic B-spline and evaluates the
// curve, then uses it to turn a source series into a smoothed one. A change of points, knuckles or
// interpolation drops the control vertices, and the next Value or NumberOfVertices builds them
// again. TSmoothingFunction::AddPoints fills a local spline from the source, picks the number of
// fragments and writes samples at even steps of t into the parent series.
void TBSpline::AddPoint(double X, double Y) {
    // The vectors grow geometrically: adding n points costs O(n).
    FPoints.push_back({X, Y});
    // One flag per point: FKnuckles must stay as long as FPoints, since both are read with the
    // same index.
    FKnuckles.push_back(0);
    Unbuild();
}

void TBSpline::SetPoint(int Index, const TVertex& Value) {
    // Index 0 wraps to a huge size_t, so at() throws for it as for an index past the end, before
    // anything is changed.
    FPoints.at(static_cast<size_t>(Index - 1)) = Value;
    Unbuild();
}

bool TBSpline::Knuckle(int Index) const {
    // A flag stored for an end point is ignored here, but takes effect once a point added after it
    // makes it an inner one.
    if (Index <= 1 || Index >= NumberOfPoints()) return false;
    return FKnuckles.at(static_cast<size_t>(Index - 1)) != 0;
}

void TBSpline::SetKnuckle(int Index, bool Value) {
    FKnuckles.at(static_cast<size_t>(Index - 1)) = Value ? 1 : 0;
    Unbuild();
}

void TBSpline::SetInterpolated(bool Value) {
    if (FInterpolated == Value) return;
    FInterpolated = Value;
    Unbuild();
}

// No Unbuild is needed: the fragments only tell a caller how densely to sample and have no part in
// the vertices.
void TBSpline::SetFragments(int Value) { FFragments = std::min(Value, 600); }

int TBSpline::NumberOfVertices() {
    if (!FBuilt) Rebuild();
    return FNumVertices;
}

void TBSpline::Clear() {
    FPoints = {};
    FKnuckles = {};
    Unbuild();
    FNumVertices = 0;
    FInterpolated = false;
    FFragments = 100;
}

void TBSpline::Rebuild() {
    const int points = NumberOfPoints();
    int n = 0;
    for (int i = 1; i <= points; ++i) n += Knuckle(i) ? 3 : 1;
    FNumVertices = n;
    // Four points with the second a knuckle give n = 6 and eight slots: vertices 1..6 and the
    // phantoms 0 and 7.
    FVertices.assign(static_cast<size_t>(n + 2), TVertex{});
    int v = 1;
    for (int i = 1; i <= points; ++i)
        for (int r = Knuckle(i) ? 3 : 1; r > 0; --r) FVertices[static_cast<size_t>(v++)] = FPoints[static_cast<size_t>(i - 1)];
    // At vertex i the curve is V[i-1]/6 + 2·V[i]/3 + V[i+1]/6; setting that equal to the point
    // gives one row per inner vertex. For X values 0, 3, 0 the middle vertex becomes 3 / (2/3) =
    // 4.5.
    if (FInterpolated && n > 2) {
        // The system is tridiagonal (1/6, 2/3, 1/6; unit rows at the ends and
        // where three vertices coincide): solved in O(n) memory and time with
        // the same elimination order as a full matrix without pivoting.
        const size_t N = static_cast<size_t>(n) + 1;
        std::vector<double> a(N, 0), b(N, 1), c(N, 0);
        for (int i = 2; i <= n - 1; ++i) {
            a[static_cast<size_t>(i)] = 1.0 / 6;
            b[static_cast<size_t>(i)] = 2.0 / 3;
            c[static_cast<size_t>(i)] = 1.0 / 6;
        }
        auto same = [&](int i, int j) {
            const TVertex& p = FVertices[static_cast<size_t>(i)];
            const TVertex& q = FVertices[static_cast<size_t>(j)];
            return std::fabs(p.X - q.X) <= 1e-5 && std::fabs(p.Y - q.Y) <= 1e-5;
        };
        // Here i is the middle of a possible triple. End points are never knuckles, so a knuckle's
        // triple lies within 2..n-1.
        for (int i = 3; i <= n - 2;) {
            if (same(i - 1, i) && same(i, i + 1)) {
                for (int r = i - 1; r <= i + 1; ++r) {
                    a[static_cast<size_t>(r)] = 0;
                    b[static_cast<size_t>(r)] = 1;
                    c[static_cast<size_t>(r)] = 0;
                }
                i += 3;
            } else {
                ++i;
            }
        }
        std::vector<double> dx(N), dy(N);
        for (int i = 1; i <= n; ++i) {
            dx[static_cast<size_t>(i)] = FVertices[static_cast<size_t>(i)].X;
            dy[static_cast<size_t>(i)] = FVertices[static_cast<size_t>(i)].Y;
        }
        // Forward sweep: row i loses its a term by subtracting a multiple of row i - 1, which must
        // already be reduced.
        for (size_t i = 2; i <= static_cast<size_t>(n); ++i) {
            const double f = a[i] / b[i - 1];
            b[i] -= f * c[i - 1];
            dx[i] -= f * dx[i - 1];
            dy[i] -= f * dy[i - 1];
        }
        const size_t last = static_cast<size_t>(n);
        FVertices[last] = {dx[last] / b[last], dy[last] / b[last]};
        // Runs downwards because each vertex needs the final value of the one after it.
        for (size_t i = last - 1; i >= 1; --i)
            FVertices[i] = {(dx[i] - c[i] * FVertices[i + 1].X) / b[i], (dy[i] - c[i] * FVertices[i + 1].Y) / b[i]};
    }
    FBuilt = true;
    if (n >= 2) {
        const TVertex& v1 = FVertices[1];
        const TVertex& v2 = FVertices[2];
        const TVertex& vn = FVertices[static_cast<size_t>(n)];
        const TVertex& vp = FVertices[static_cast<size_t>(n - 1)];
        // The phantom mirrors vertex 2 about vertex 1, so (V0 + 4·V1 + V2) / 6 is exactly V1 and
        // the curve starts there. It must use the solved vertices, hence its place after the
        // elimination.
        FVertices[0] = {2 * v1.X - v2.X, 2 * v1.Y - v2.Y};
        FVertices[static_cast<size_t>(n + 1)] = {2 * vn.X - vp.X, 2 * vn.Y - vp.Y};
    }
}

TVertex TBSpline::Value(double t) {
    const int points = NumberOfPoints();
    // One point is its own curve (it is never moved to the origin).
    if (points == 1) return FPoints[0];
    if (points < 2) return {};
    if (!FBuilt) Rebuild();
    const int n = FNumVertices;
    // Maps t in 0..1 to u in 1..n. With five vertices t = 0.5 gives u = 3 and the weights 1/6,
    // 2/3, 1/6 on vertices 2, 3 and 4.
    const double u = (n - 1) * t + 1;
    const double cu = std::floor(u - 1);
    // Clamped as a double first, because converting an out-of-range double to int is undefined.
    const int c = std::isfinite(cu) ? static_cast<int>(std::clamp(cu, 0.0, static_cast<double>(n + 1))) : 0;
    TVertex r;
    for (int i = std::min(n + 1, c); i <= std::min(c + 3, n + 1); ++i) {
        const double d = std::fabs(i - u);
        // Written as a negation so that a NaN distance is skipped too.
        if (!(d < 2)) continue;
        const double w = d < 1 ? 2.0 / 3 - d * d + d * d * d / 2 : (2 - d) * (2 - d) * (2 - d) / 6;
        r.X += w * FVertices[static_cast<size_t>(i)].X;
        r.Y += w * FVertices[static_cast<size_t>(i)].Y;
    }
    return r;
}

KW_IMPLEMENT_CLASS(TSmoothingFunction)
void TSmoothingFunction::DescribeClass(TClassBuilder<TSmoothingFunction>& c) {
    c.Property("Interpolate", &TSmoothingFunction::Interpolate, &TSmoothingFunction::SetInterpolate).Default(true);
    c.Property("Factor", &TSmoothingFunction::Factor, &TSmoothingFunction::SetFactor).Default(4);
}

TSmoothingFunction::TSmoothingFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    PeriodAllowed = false;
    OneSourceOnly = true;
    InternalSetPeriod(1);
}

void TSmoothingFunction::SetInterpolate(bool Value) {
    if (FInterpolate == Value) return;
    FInterpolate = Value;
    ReCalculate();
}

void TSmoothingFunction::SetFactor(int Value) {
    Value = std::max(1, Value);
    if (FFactor == Value) return;
    FFactor = Value;
    ReCalculate();
}

void TSmoothingFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    // Cleared before the count is tested, so an empty source leaves an empty output.
    out->Clear();
    if (!out->UsesZValues) PrepareReshapedOutput(out, Source);
    const int count = Source->Count();
    if (count == 0) return;
    TChartValueList* V = ValueList(Source);
    const double* xs = Source->NonMandatoryList()->Values();
    const bool vertical = out->YIsMandatory();
    TBSpline spline;
    for (int i = 0; i < count; ++i) {
        const double v = i < V->Count() ? V->Values()[i] : 0;
        if (vertical)
            spline.AddPoint(xs[i], v);
        else
            spline.AddPoint(v, xs[i]);
    }
    spline.SetInterpolated(FInterpolate);
    // Multiplied in 64 bits, as count times factor can exceed an int. Ten points with factor 4
    // give 40 fragments and 41 output points. Both numbers are at least 1 here, so the division by
    // fragments below is defined.
    spline.SetFragments(static_cast<int>(std::min<std::int64_t>(600, static_cast<std::int64_t>(count) * FFactor)));
    const int fragments = spline.Fragments();
    for (int k = 0; k <= fragments; ++k) {
        const TVertex p = spline.Value(static_cast<double>(k) / fragments);
        if (vertical)
            out->AddXY(p.X, p.Y);
        else
            out->AddXY(p.Y, p.X);
    }
}

void PlotSplineInitialization() {
    RegisterPlotFunction(TSmoothingFunction::StaticClass(), &PlotMsg_FunctionSmooth, &PlotMsg_GalleryExtended, 1);
}
void PlotSplineFinalization() { UnRegisterPlotFunctions({TSmoothingFunction::StaticClass()}); }
