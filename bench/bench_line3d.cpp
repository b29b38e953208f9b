// 3D line against the 2D line: an 800 x 600 chart (axes, grid, labels) with
// one line series of 10k, 100k and 1M noisy points drawn in the default 3D
// view (each segment a band in depth), against the same chart and points
// drawn flat, timed in alternating blocks in the same run (a redraw with
// nothing changed: the 3D line puts back the pixels it kept). Goals: 1M
// points well under a second, and 2.0x the 2D line or below. The first
// paint is timed too: a drawing after one value changed, which draws every
// band again.
#include "chart/engine/PlotSeries.h"

#include "BenchChart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-5) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TLineSeries> {
    OurChart(long n, bool view3D) {
        Fill(n, Value);
        series->Marks()->SetVisible(false);
        chart->SetView3D(view3D);
        chart->BottomAxis()->SetMinMax(0, static_cast<double>(n - 1));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

double OnceMicros(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// "bench_line3d draw N [runs]" times our 3D first paint of N points alone (one
// value changed before each drawing), for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (argc > 2 && std::strcmp(argv[1], "draw") == 0) {
        OurChart c(std::atol(argv[2]), true);
        const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
        const int at = static_cast<int>(std::atol(argv[2]) / 2);
        int flip = 0;
        auto edited = [&] {
            const double y = c.series->YValues()->Value(at);
            c.series->YValues()->SetValue(at, y + ((flip++ & 1) ? -1 : 1));
            c.Draw();
        };
        std::printf("3D line first paint 800x600, %s points: %.0f us\n", argv[2], MedianMicros(edited, runs, 1));
        return 0;
    }
    for (long n : {10000L, 100000L, 1000000L}) {
        OurChart flat(n, false), deep(n, true);
        auto draw3D = [&] { deep.Draw(); };
        auto draw2D = [&] { flat.Draw(); };
        // The first drawing draws every band; the redraws after it put back what it kept.
        const double first = OnceMicros(draw3D);
        const auto [ours, theirs] = AlternatingMedians(draw3D, draw2D, 21);
        std::printf("3D first paint, %ld points: %.0f us\n", n, first);
        std::printf("line series replot 800x600 in 3D, %ld points: %.0f us\n", n, ours);
        std::printf("the same flat (2D), same data and size: %.0f us\n", theirs);
        std::printf("ratio 3D / 2D at %ld points: %.2fx (goal <= 2.0x)\n", n, ours / theirs);
        // One value moved up and back at every other drawing: each is a first paint.
        int flip = 0;
        auto edited3D = [&] {
            const double y = deep.series->YValues()->Value(static_cast<int>(n / 2));
            deep.series->YValues()->SetValue(static_cast<int>(n / 2), y + ((flip++ & 1) ? -1 : 1));
            deep.Draw();
        };
        std::printf("3D first paint (after one value changed), %ld points: %.0f us\n", n,
                    MedianMicros(edited3D, n >= 1000000 ? 3 : 7, 1));
    }
    return 0;
}
