// Chart data: adding points through a series against the floor of a plain
// pair of std::vector<double> (the goal is at most 3x), extremes queried
// after every live add, the binary search of the drawn range, and writing
// and reading the point block of a million points. The program ends with the
// series/vector ratios measured in the same run.
#include "chart/engine/PlotEngine.h"

#include "platform/win/Forms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void VectorPair(int n) {
    std::vector<double> x, y;
    for (int i = 0; i < n; ++i) {
        x.push_back(i);
        y.push_back(i * 0.5);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
}

void SeriesAdd(int n) {
    TChartSeries s(nullptr);
    for (int i = 0; i < n; ++i) s.AddXY(i, i * 0.5);
    benchmark::DoNotOptimize(s.Count());
}

void BM_VectorPairAdd(benchmark::State& state) {
    for (auto _ : state) VectorPair(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorPairAdd)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_SeriesAddXY(benchmark::State& state) {
    for (auto _ : state) SeriesAdd(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SeriesAddXY)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// A live chart: after every add the axes ask for the extremes.
void BM_SeriesLiveAddWithExtremes(benchmark::State& state) {
    for (auto _ : state) {
        TChartSeries s(nullptr);
        double sum = 0;
        for (int i = 0; i < state.range(0); ++i) {
            s.AddXY(i, (i * 7919) % 1000);
            sum += s.YValues()->GetMaxValue() - s.YValues()->GetMinValue() + s.XValues()->GetMaxValue();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SeriesLiveAddWithExtremes)->Arg(1000000)->Unit(benchmark::kMillisecond);

struct DrawnRange {
    std::unique_ptr<TCustomAxisPanel> chart{new TCustomAxisPanel(nullptr)};
    TChartSeries* series = new TChartSeries(nullptr);
    explicit DrawnRange(int n) {
        chart->RecalcWidthHeight(TRect{0, 0, 800, 600});
        chart->AddSeries(series);
        series->BeginUpdate();
        for (int i = 0; i < n; ++i) series->AddXY(i, i % 100);
        series->EndUpdate();
        TChartAxis* x = chart->BottomAxis();
        x->SetMinMax(n * 0.4, n * 0.4 + 500);
        x->InternalCalcPositions();
        x->AdjustMaxMin();
    }
    ~DrawnRange() { delete series; }
};

void BM_DrawnRangeSearch(benchmark::State& state) {
    DrawnRange d(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        d.series->CalcFirstLastVisibleIndex();
        benchmark::DoNotOptimize(d.series->LastDrawnIndex);
    }
}
BENCHMARK(BM_DrawnRangeSearch)->Arg(1000000)->Arg(10000000);

void BM_PointBlockWrite(benchmark::State& state) {
    TChartSeries s(nullptr);
    for (int i = 0; i < state.range(0); ++i) s.AddXY(i * 0.5, i % 17);
    for (auto _ : state) {
        TMemoryStream m;
        s.WriteData(&m);
        benchmark::DoNotOptimize(m.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointBlockWrite)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PointBlockRead(benchmark::State& state) {
    TChartSeries s(nullptr);
    for (int i = 0; i < state.range(0); ++i) s.AddXY(i * 0.5, i % 17);
    TMemoryStream m;
    s.WriteData(&m);
    for (auto _ : state) {
        m.SetPosition(0);
        TChartSeries back(nullptr);
        back.ReadData(&m);
        benchmark::DoNotOptimize(back.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointBlockRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Processor time, not wall time: the machine is shared, and waiting for a
// core says nothing about the code.
template <class F>
double BestSeconds(F f, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const std::clock_t t0 = std::clock();
        f();
        best = std::min(best, static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    InitApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int n : {1000000, 10000000}) {
        const double floor = BestSeconds([n] { VectorPair(n); }, 9);
        const double series = BestSeconds([n] { SeriesAdd(n); }, 9);
        std::printf("adding %d points (processor time): series %.1f ms, vector pair %.1f ms, ratio %.2f (goal <= 3)\n", n,
                    series * 1e3, floor * 1e3, series / floor);
    }
    benchmark::Shutdown();
    return 0;
}
