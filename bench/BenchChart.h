// BenchChart: what the chart benchmarks share: the median and best times of a call, the
// profiling mode that times our drawing alone, and an 800 x 600 2D chart with one
// series, its walls inside fixed margins, drawn whole into an off-screen bitmap.
#pragma once

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int kWidth = 800, kHeight = 600;

// Median time of one call in microseconds, after a warm-up of `warmUps` calls.
inline double MedianMicros(const std::function<void()>& f, int runs, int warmUps = 3) {
    for (int t = 0; t < warmUps; ++t) f();
    std::vector<double> times;
    for (int t = 0; t < runs; ++t) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Best wall-clock time of `runs` calls, in seconds.
inline double BestSeconds(const std::function<void()>& f, int runs) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Median microseconds of each of two calls, timed in alternating blocks of
// five warm calls (each block after two untimed ones): a machine busier in
// one part of the run weighs on both alike.
inline std::pair<double, double> AlternatingMedians(const std::function<void()>& a, const std::function<void()>& b,
                                                    int runs) {
    constexpr int kBlock = 5, kBlockWarmUps = 2;
    std::vector<double> ta, tb;
    auto block = [](const std::function<void()>& f, std::vector<double>& times) {
        for (int t = 0; t < kBlockWarmUps; ++t) f();
        for (int t = 0; t < kBlock; ++t) {
            const auto start = std::chrono::steady_clock::now();
            f();
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    };
    while (static_cast<int>(ta.size()) < runs) {
        block(a, ta);
        block(b, tb);
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

// What the profiling mode times: its name in the printed line, and our drawing.
struct BenchDraw {
    std::string what;
    std::function<void()> draw;
};

// The profiling mode of a drawing benchmark, "PROGRAM draw ARG... [runs]" with
// `args` arguments: `make` builds our chart from them, and the median of its
// drawing (`runs` calls unless the line gives their number) is printed as
// "<what>: <us> us", with no peer beside it for a profiler to see. Answers
// whether the command line asked for it.
inline bool BenchDrawCommand(int argc, char** argv, int args, const std::function<BenchDraw(char** args)>& make,
                             int runs = 41, int warmUps = 3) {
    if (argc < 2 + args || std::strcmp(argv[1], "draw") != 0) return false;
    const BenchDraw d = make(argv + 2);
    if (argc > 2 + args) runs = std::max(1, std::atoi(argv[2 + args]));
    std::printf("%s: %.0f us\n", d.what.c_str(), MedianMicros(d.draw, runs, warmUps));
    return true;
}

// A chart with its walls inside fixed margins, so that the axes have room.
class BenchChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, kWidth - 20, kHeight - 40));
        CalcSize3DWalls();
    }
};

// A 2D chart of kWidth x kHeight holding one series of S, and the 32-bit
// bitmap it is drawn into.
template <class S>
struct BenchSeriesChart {
    BenchSeriesChart() {
        chart = new BenchChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kWidth, kHeight);
        series = new S(owner.get());
        chart->AddSeries(series);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
    }
    // The points (t, value(t)) for t = 0 .. n - 1, in room made beforehand.
    void Fill(long n, double (*value)(long)) {
        series->XValues()->SetCapacity(static_cast<int>(n + 1));
        series->YValues()->SetCapacity(static_cast<int>(n + 1));
        for (long t = 0; t < n; ++t) series->AddXY(static_cast<double>(t), value(t));
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }

    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    BenchChart* chart;
    S* series;
    TBitmap target;
};
