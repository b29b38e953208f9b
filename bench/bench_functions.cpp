// Computing functions against plain loops over std::vector<double> in the
// same run (the floor): simple, exponential and Bollinger averages and the
// commodity channel index over 1M points with periods 14 and 1000; the
// interpolating smoothing of 20,000 points against a plain tridiagonal solve
// (and 40,000, to show it grows linearly); down-sampling 10M points to about
// 2,000 by grouping and by Douglas-Peucker, and Douglas-Peucker on a curve
// that splits one point at a time, 1M and 10M points kept whole and 10M down
// to 2,000 (n log n against the grouping floor, constant stack); a redraw of
// 100k and 200k candles with long
// runs of equal closes. Goal: within 3x of the floor for period 14.
// And a recalculation of 1M points (moving average, curve fitting) against
// the same recalculation with warm memory (the C library told to keep every
// freed block, so no page goes back and is faulted in again): goal about 1,
// as the output's memory is reused. These run last, as the setting stays.
#include "chart/engine/PlotEngine.h"
#include "chart/functions/CurvFitt.h"
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotDownSampling.h"
#include "chart/functions/PlotSpline.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"

#include "../tests/support/SeriesPlot.h"
#include "BenchRatio.h"

#include <malloc.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr long kPoints = 1000000;
double Value(long t) { return 100 + 40 * std::sin(t * 1e-4) + 5 * std::sin(t * 0.37); }

// A chart with a 1M-point source and an output series computed by a function.
struct Computed {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    TChartSeries* source;
    TChartSeries* out;
    Computed(TPlotFunction* f, double period, long n = kPoints, TChartSeries* src = nullptr) {
        source = src ? src : new TChartSeries(owner.get());
        chart->AddSeries(source);
        if (!src)
            for (long t = 0; t < n; ++t) source->AddXY(static_cast<double>(t), Value(t));
        out = new TChartSeries(owner.get());
        chart->AddSeries(out);
        f->InternalSetPeriod(period);
        out->SetFunction(f);
    }
    void Run() { out->AddValues(source); }
};

std::vector<double> Values(long n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (long t = 0; t < n; ++t) v[static_cast<size_t>(t)] = Value(t);
    return v;
}

// --- moving averages ---------------------------------------------------------------
void Ours_SMA(benchmark::State& st) {
    Computed c(new TMovingAverageFunction(nullptr), static_cast<double>(st.range(0)));
    for (auto _ : st) c.Run();
}
void Floor_SMA(benchmark::State& st) {
    const std::vector<double> v = Values(kPoints);
    const int p = static_cast<int>(st.range(0));
    for (auto _ : st) {
        std::vector<double> x, y;
        for (long i = p - 1; i < kPoints; ++i) {
            double s = 0;
            for (long j = i - p + 1; j <= i; ++j) s += v[static_cast<size_t>(j)];
            x.push_back(static_cast<double>(i));
            y.push_back(s / p);
        }
        benchmark::DoNotOptimize(y.data());
    }
}

void Ours_EMA(benchmark::State& st) {
    Computed c(new TExpMovAveFunction(nullptr), static_cast<double>(st.range(0)));
    for (auto _ : st) c.Run();
}
void Floor_EMA(benchmark::State& st) {
    const std::vector<double> v = Values(kPoints);
    const double k = 2.0 / (static_cast<double>(st.range(0)) + 1);
    for (auto _ : st) {
        std::vector<double> x, y;
        double e = v[0];
        for (long i = 0; i < kPoints; ++i) {
            if (i) e = v[static_cast<size_t>(i)] * k + (1 - k) * e;
            x.push_back(static_cast<double>(i));
            y.push_back(e);
        }
        benchmark::DoNotOptimize(y.data());
    }
}

void Ours_Bollinger(benchmark::State& st) {
    Computed c(new TBollingerFunction(nullptr), static_cast<double>(st.range(0)));
    for (auto _ : st) c.Run();
}
void Floor_Bollinger(benchmark::State& st) {
    const std::vector<double> v = Values(kPoints);
    const int p = static_cast<int>(st.range(0));
    const double k = 2.0 / (p + 1);
    for (auto _ : st) {
        std::vector<double> x, up, low;
        double e = v[0];
        for (int i = 1; i < p; ++i) e = v[static_cast<size_t>(i)] * k + (1 - k) * e;
        for (long i = p; i <= kPoints; ++i) {
            double m = 0, q = 0;
            for (long j = i - p; j < i; ++j) m += v[static_cast<size_t>(j)];
            m /= p;
            for (long j = i - p; j < i; ++j) q += (v[static_cast<size_t>(j)] - m) * (v[static_cast<size_t>(j)] - m);
            const double sd = std::sqrt(q / p);
            x.push_back(static_cast<double>(i - 1));
            up.push_back(e + 2 * sd);
            low.push_back(e - 2 * sd);
            if (i < kPoints) e = v[static_cast<size_t>(i)] * k + (1 - k) * e;
        }
        benchmark::DoNotOptimize(low.data());
    }
}

TCandleSeries* CandleSource(TComponent* owner, long n) {
    auto* s = new TCandleSeries(owner);
    for (long t = 0; t < n; ++t) {
        const double c = Value(t);
        s->AddCandle(static_cast<double>(t), c - 1, c + 2, c - 3, c);
    }
    return s;
}

void Ours_CCI(benchmark::State& st) {
    std::unique_ptr<TComponent> holder(new TComponent(nullptr));
    Computed c(new TCCIFunction(nullptr), static_cast<double>(st.range(0)), kPoints, CandleSource(holder.get(), kPoints));
    for (auto _ : st) c.Run();
}
void Floor_CCI(benchmark::State& st) {
    std::vector<double> tp(static_cast<size_t>(kPoints));
    for (long t = 0; t < kPoints; ++t) {
        const double c = Value(t);
        tp[static_cast<size_t>(t)] = (c + (c + 2) + (c - 3)) / 3;
    }
    const int p = static_cast<int>(st.range(0));
    for (auto _ : st) {
        std::vector<double> x, y;
        for (long i = p - 1; i < kPoints; ++i) {
            double m = 0, md = 0;
            for (long a = i - p + 1; a <= i; ++a) m += tp[static_cast<size_t>(a)];
            m /= p;
            for (long a = i - p + 1; a <= i; ++a) md += std::fabs(m - tp[static_cast<size_t>(a)]);
            md /= p;
            if (md != 0) {
                x.push_back(static_cast<double>(i));
                y.push_back((tp[static_cast<size_t>(i)] - m) / (md * 0.015));
            }
        }
        benchmark::DoNotOptimize(y.data());
    }
}

// --- smoothing ------------------------------------------------------------------------
void Ours_Smoothing(benchmark::State& st) {
    Computed c(new TSmoothingFunction(nullptr), 1, st.range(0));
    for (auto _ : st) c.Run();
}
void Floor_Tridiagonal(benchmark::State& st) {
    const long n = st.range(0);
    const std::vector<double> v = Values(n);
    for (auto _ : st) {
        std::vector<double> b(static_cast<size_t>(n), 2.0 / 3), dx(static_cast<size_t>(n)), dy(v);
        b.front() = b.back() = 1;
        for (long i = 0; i < n; ++i) dx[static_cast<size_t>(i)] = static_cast<double>(i);
        for (long i = 1; i < n; ++i) {
            const double a = i == n - 1 ? 0 : 1.0 / 6, c = i == 1 ? 0 : 1.0 / 6;
            const double f = a / b[static_cast<size_t>(i - 1)];
            b[static_cast<size_t>(i)] -= f * c;
            dx[static_cast<size_t>(i)] -= f * dx[static_cast<size_t>(i - 1)];
            dy[static_cast<size_t>(i)] -= f * dy[static_cast<size_t>(i - 1)];
        }
        for (long i = n - 2; i >= 0; --i) {
            dx[static_cast<size_t>(i)] = (dx[static_cast<size_t>(i)] - dx[static_cast<size_t>(i + 1)] / 6) / b[static_cast<size_t>(i)];
            dy[static_cast<size_t>(i)] = (dy[static_cast<size_t>(i)] - dy[static_cast<size_t>(i + 1)] / 6) / b[static_cast<size_t>(i)];
        }
        benchmark::DoNotOptimize(dy.data());
    }
}

// --- down-sampling ----------------------------------------------------------------------
constexpr long kDense = 10000000;
const std::vector<double>& DenseX() {
    static const std::vector<double> x = [] {
        std::vector<double> r(static_cast<size_t>(kDense));
        for (long t = 0; t < kDense; ++t) r[static_cast<size_t>(t)] = static_cast<double>(t);
        return r;
    }();
    return x;
}
const std::vector<double>& DenseY() {
    static const std::vector<double> y = Values(kDense);
    return y;
}
void Ours_GroupTo2000(benchmark::State& st) {
    DenseX();
    DenseY();
    std::vector<double> ox, oy;
    for (auto _ : st)
        benchmark::DoNotOptimize(GroupDownSample(kDense / 2000.0, DenseX().data(), DenseY().data(), static_cast<int>(kDense),
                                                 dsAverage, ox, oy));
    st.counters["out"] = static_cast<double>(ox.size());
}
void Floor_GroupTo2000(benchmark::State& st) {
    const std::vector<double>& x = DenseX();
    const std::vector<double>& y = DenseY();
    for (auto _ : st) {
        std::vector<double> ox, oy;
        ox.reserve(2048);
        oy.reserve(2048);
        const double tol = kDense / 2000.0;
        for (size_t s = 0; s < x.size();) {
            size_t e = s;
            double sum = y[s];
            while (e + 1 < x.size() && x[e + 1] - x[s] < tol) sum += y[++e];
            ox.push_back((x[s] + x[e]) / 2);
            oy.push_back(sum / static_cast<double>(e - s + 1));
            s = e + 1;
        }
        benchmark::DoNotOptimize(oy.data());
    }
}
// The tolerance is above the ripple (±5, 10 from crest to trough): the slow wave stays.
void Ours_DouglasOf10M(benchmark::State& st) {
    DenseX();
    DenseY();
    std::vector<double> ox, oy;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            GroupDownSample(12.0, DenseX().data(), DenseY().data(), static_cast<int>(kDense), dsDouglas, ox, oy));
    st.counters["out"] = static_cast<double>(ox.size());
}
// A zigzag of growing amplitude: the farthest point of every range is the one
// before its end, so each split takes off one point (depth n; a scan of every
// range would take n²/2 distances, the search n log n).
void DeepZigzag(long n, std::vector<double>& x, std::vector<double>& y) {
    x.resize(static_cast<size_t>(n));
    y.resize(static_cast<size_t>(n));
    for (long t = 0; t < n; ++t) {
        x[static_cast<size_t>(t)] = static_cast<double>(t);
        y[static_cast<size_t>(t)] = t % 2 ? -static_cast<double>(t) : static_cast<double>(t);
    }
}
// Every point kept: n splits.
void Ours_DouglasDeep(benchmark::State& st) {
    std::vector<double> x, y, ox, oy;
    DeepZigzag(st.range(0), x, y);
    for (auto _ : st)
        benchmark::DoNotOptimize(
            GroupDownSample(1e-9, x.data(), y.data(), static_cast<int>(x.size()), dsDouglas, ox, oy));
    st.counters["out"] = static_cast<double>(ox.size());
}
// Down to about 2,000 points: the point k of the zigzag lies about 1.41 k off
// the diagonal, so the tolerance keeps the last 2,000; every split still scans
// almost the whole range when each range is scanned.
void Ours_DouglasDeepTo2000(benchmark::State& st) {
    std::vector<double> x, y, ox, oy;
    DeepZigzag(kDense, x, y);
    const double tol = 1.4142 * static_cast<double>(kDense - 2000);
    for (auto _ : st)
        benchmark::DoNotOptimize(
            GroupDownSample(tol, x.data(), y.data(), static_cast<int>(x.size()), dsDouglas, ox, oy));
    st.counters["out"] = static_cast<double>(ox.size());
}

// --- candles with flat runs ----------------------------------------------------------------
void Ours_CandleRedraw(benchmark::State& st) {
    SeriesPlot p;
    auto* s = p.Add<TCandleSeries>();
    s->SetColorStyle(cssRelativeToClose);
    const long n = st.range(0);
    for (long t = 0; t < n; ++t) {
        // Runs of 10,000 equal closes.
        const double c = 50 + static_cast<double>(t / 10000 % 5);
        s->AddCandle(static_cast<double>(t), c, c + 1, c - 1, c);
    }
    p.chart->BottomAxis()->SetMinMax(0, static_cast<double>(n));
    for (auto _ : st) p.Draw(s);
}

// --- memory reuse ------------------------------------------------------------------------
void Ours_Fitting(benchmark::State& st) {
    Computed c(new TCurveFittingFunction(nullptr), 1);
    for (auto _ : st) c.Run();
}
// Freed memory stays in the process from here on: what a run costs when
// every page it writes is warm.
void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}
void Warm_SMA(benchmark::State& st) {
    KeepFreedMemory();
    Computed c(new TMovingAverageFunction(nullptr), static_cast<double>(st.range(0)));
    c.Run();
    for (auto _ : st) c.Run();
}
void Warm_Fitting(benchmark::State& st) {
    KeepFreedMemory();
    Computed c(new TCurveFittingFunction(nullptr), 1);
    c.Run();
    for (auto _ : st) c.Run();
}

}  // namespace

BENCHMARK(Ours_SMA)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_SMA)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_EMA)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_EMA)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Bollinger)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Bollinger)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_CCI)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_CCI)->Arg(14)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Smoothing)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Tridiagonal)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GroupTo2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_GroupTo2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_DouglasOf10M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ours_DouglasDeep)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ours_DouglasDeepTo2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ours_CandleRedraw)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Fitting)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Warm_SMA)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(Warm_Fitting)->Unit(benchmark::kMillisecond)->MinTime(2);

KW_BENCHMARK_MAIN_WITH_RATIOS({{"Ours_SMA/14", "Floor_SMA/14"},
                               {"Ours_SMA/1000", "Floor_SMA/1000"},
                               {"Ours_EMA/14", "Floor_EMA/14"},
                               {"Ours_Bollinger/14", "Floor_Bollinger/14"},
                               {"Ours_Bollinger/1000", "Floor_Bollinger/1000"},
                               {"Ours_CCI/14", "Floor_CCI/14"},
                               {"Ours_CCI/1000", "Floor_CCI/1000"},
                               {"Ours_Smoothing/20000", "Floor_Tridiagonal/20000"},
                               {"Ours_Smoothing/40000", "Ours_Smoothing/20000"},
                               {"Ours_GroupTo2000", "Floor_GroupTo2000"},
                               {"Ours_DouglasOf10M/iterations:2", "Floor_GroupTo2000"},
                               {"Ours_DouglasDeep/1000000/iterations:1", "Floor_GroupTo2000"},
                               {"Ours_DouglasDeep/10000000/iterations:1", "Floor_GroupTo2000"},
                               {"Ours_DouglasDeep/10000000/iterations:1", "Ours_DouglasDeep/1000000/iterations:1"},
                               {"Ours_DouglasDeepTo2000/iterations:2", "Floor_GroupTo2000"},
                               {"Ours_CandleRedraw/200000", "Ours_CandleRedraw/100000"},
                               {"Ours_SMA/14", "Warm_SMA/14"},
                               {"Ours_Fitting/min_time:2.000", "Warm_Fitting/min_time:2.000"}})
