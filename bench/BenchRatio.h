// BenchRatio: a console reporter that also keeps each benchmark's time, so a
// benchmark program can close with the ratio of our figure against its peer
// measured in the same run (below 1: we are faster).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    TRatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) FTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "ours / peer" for each pair whose both halves ran.
    void PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        for (const auto& [ours, peer] : pairs) {
            auto a = FTimes.find(ours), b = FTimes.find(peer);
            if (a == FTimes.end() || b == FTimes.end() || b->second <= 0) continue;
            std::printf("ratio %s / %s: %.2f\n", ours.c_str(), peer.c_str(), a->second / b->second);
        }
    }

private:
    std::map<std::string, double> FTimes;
};

// BENCHMARK_MAIN with the ratios printed at the end.
#define KW_BENCHMARK_MAIN_WITH_RATIOS(...)                                 \
    int main(int argc, char** argv) {                                      \
        benchmark::Initialize(&argc, argv);                                \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;  \
        TRatioReporter reporter;                                           \
        benchmark::RunSpecifiedBenchmarks(&reporter);                      \
        reporter.PrintRatios(__VA_ARGS__);                                 \
        benchmark::Shutdown();                                             \
        return 0;                                                          \
    }
