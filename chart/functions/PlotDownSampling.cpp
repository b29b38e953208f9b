// PlotDownSampling: the down-sampling function.
#include "chart/functions/PlotDownSampling.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

using namespace PlotExtended;

#include <cmath>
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

// Douglas-Peucker over an explicit stack of ranges: a curve that splits one
// point at a time would otherwise recurse as deep as it has points.
void Douglas(double tol, const double* X, const double* Y, int n, std::vector<double>& ox, std::vector<double>& oy) {
    if (n < 2) return;
    std::vector<char> keep(static_cast<size_t>(n), 0);
    keep[0] = keep[static_cast<size_t>(n - 1)] = 1;
    const double t2 = tol * tol;
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(0, n - 1);
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (a + 1 >= b) continue;
        const double x0 = X[a], y0 = Y[a], vx = X[b] - x0, vy = Y[b] - y0;
        const double L = vx * vx + vy * vy;
        double best = -1;
        int m = -1;
        for (int k = a + 1; k < b; ++k) {
            const double wx = X[k] - x0, wy = Y[k] - y0;
            const double dot = wx * vx + wy * vy;
            double px, py;
            if (dot <= 0) {
                px = x0;
                py = y0;
            } else if (dot > L) {
                px = X[b];
                py = Y[b];
            } else {
                double r = dot / L;
                if (!std::isfinite(r)) r = 0;   // a failing division counts as 0
                px = x0 + r * vx;
                py = y0 + r * vy;
            }
            const double dx = X[k] - px, dy = Y[k] - py;
            const double q = dx * dx + dy * dy;
            if (q > best) {   // the first one wins on ties
                best = q;
                m = k;
            }
        }
        if (m >= 0 && best > t2) {
            keep[static_cast<size_t>(m)] = 1;
            // The first half is taken first, as the recursion would.
            stack.emplace_back(m, b);
            stack.emplace_back(a, m);
        }
    }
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
