// Line series replot: an 800 x 600 chart (axes, grid, labels) with one line
// series of 1k, 100k, 1M and 10M noisy points, against the peer plotting widget's
// replot of the same data at the same size without antialiasing (told our
// axis ranges and label steps: the same labels and grid lines), timed in
// alternating blocks in the same run. Goal: 0.5x the peer or below; at 10M
// points 0.1x, also with one value changed before each drawing. Both
// draw every point's segment (ours through the points each pixel column
// needs, the same pixels; the peer's own reduction by pixel column).
#include "chart/engine/PlotSeries.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-5) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TLineSeries> {
    explicit OurChart(long n) {
        Fill(n, Value);
        series->Marks()->SetVisible(false);
        chart->BottomAxis()->SetMinMax(0, static_cast<double>(n - 1));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

}  // namespace

// "bench_lineseries draw N [runs]" times our redraw of N points alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 1, [](char** a) {
            return BenchDraw{std::string("line series replot 800x600, ") + a[0] + " points",
                             [c = std::make_shared<OurChart>(std::atol(a[0]))] { c->Draw(); }};
        }))
        return 0;
    for (long n : {1000L, 100000L, 1000000L, 10000000L}) {
        const int runs = n >= 10000000L ? 15 : 41;
        OurChart c(n);
#ifdef KW_HAVE_QCUSTOMPLOT
        BenchPeerPlot peer(n, Value);
        peer.plot.addGraph();
        peer.plot.graph(0)->setData(peer.x, peer.y, true);
        // The same ranges, labels and grid lines on both sides.
        c.Draw();
        BenchPeerSameTicks(peer.plot.xAxis, c.chart->BottomAxis());
        BenchPeerSameTicks(peer.plot.yAxis, c.chart->LeftAxis());
        peer.plot.show();
        const auto [ours, theirs] = AlternatingMedians([&] { c.Draw(); }, [&] { peer.Replot(); }, runs);
        std::printf("line series replot 800x600, %ld points: %.0f us\n", n, ours);
        std::printf("peer replot, same data and size, no antialiasing: %.0f us\n", theirs);
        std::printf("ratio ours / peer at %ld points: %.2fx (goal <= %.1fx)\n", n, ours / theirs,
                    n >= 10000000L ? 0.1 : 0.5);
        if (n >= 10000000L) {
            // One value changed before each drawing, on both sides.
            const int at = static_cast<int>(n / 3);
            int flips = 0;
            const auto [changed, theirsChanged] = AlternatingMedians(
                [&] {
                    c.series->SetYValue(at, (++flips % 2) ? 20.0 : 80.0);
                    c.Draw();
                },
                [&] {
                    (peer.plot.graph(0)->data()->begin() + at)->value = (++flips % 2) ? 20.0 : 80.0;
                    peer.Replot();
                },
                runs);
            std::printf("line, one value changed before each drawing, %ld points: %.0f us, peer: %.0f us\n", n, changed,
                        theirsChanged);
            std::printf("ratio ours / peer, line %ld points one value changed: %.2fx (goal <= 0.1x)\n", n,
                        changed / theirsChanged);
        }
#else
        std::printf("line series replot 800x600, %ld points: %.0f us\n", n, MedianMicros([&] { c.Draw(); }, runs));
#endif
    }
#ifndef KW_HAVE_QCUSTOMPLOT
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
