// The box plot's statistics of 1M samples (quartiles, fences, adjacent
// points, through the series) against std::sort of the same samples in the
// same run. Goal: at most 2x the sort.
#include "chart/series/PlotBoxPlot.h"

#include "BenchRatio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 1000000;

// Samples in no order, with a few far ones.
std::vector<double> Samples() {
    std::vector<double> v(kSamples);
    std::uint32_t x = 12345;
    for (int t = 0; t < kSamples; ++t) {
        x = x * 1664525u + 1013904223u;
        v[static_cast<size_t>(t)] = 50 + 20 * std::sin(t * 0.001) + (x >> 8) * 1e-6 + (t % 9973 == 0 ? 500 : 0);
    }
    return v;
}

void Ours_BoxStatistics(benchmark::State& st) {
    TBoxSeries s(nullptr);
    for (double v : Samples()) s.Add(v);
    for (auto _ : st) {
        s.RecalcStats();
        benchmark::DoNotOptimize(s.Median());
    }
}

void Peer_StdSort(benchmark::State& st) {
    const std::vector<double> samples = Samples();
    std::vector<double> work;
    for (auto _ : st) {
        work = samples;
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

}  // namespace

BENCHMARK(Ours_BoxStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer_StdSort)->Unit(benchmark::kMillisecond);

KW_BENCHMARK_MAIN_WITH_RATIOS({{"Ours_BoxStatistics", "Peer_StdSort"}})
