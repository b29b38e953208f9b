// Point series replot: an 800 x 600 chart (axes, grid, labels) with a point
// series of 100k points (2D squares of 4 pixels), against the peer plotting
// widget's replot of the same data at the same size without antialiasing (its
// scatter with squares), timed in alternating blocks in the same run. Goal:
// 0.5x or below. (Bars are compared in bench_bars, the peer told our ticks.)
#include "chart/engine/PlotSeries.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-3) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TPointSeries> {
    explicit OurChart(long n) {
        Fill(n, Value);
        series->Marks()->SetVisible(false);
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerScatter : BenchPeerPlot {
    explicit PeerScatter(long n) : BenchPeerPlot(n, Value) {
        plot.addGraph();
        plot.graph(0)->setData(x, y, true);
        plot.graph(0)->setLineStyle(QCPGraph::lsNone);
        plot.graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::black, Qt::red, 9));
        plot.xAxis->setRange(-1, static_cast<double>(n));
        plot.yAxis->setRange(0, 100);
        plot.show();
    }
};
#endif

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    const long points = 100000;
    const int runs = 41;
    OurChart ourPoints(points);
#ifdef KW_HAVE_QCUSTOMPLOT
    {
        PeerScatter peer(points);
        const auto [ours, theirs] = AlternatingMedians([&] { ourPoints.Draw(); }, [&] { peer.Replot(); }, runs);
        std::printf("point series replot 800x600, %ld points: %.0f us\n", points, ours);
        std::printf("peer scatter replot, same data and size, no antialiasing: %.0f us\n", theirs);
        std::printf("ratio ours / peer, points: %.2fx (goal <= 0.5x)\n", ours / theirs);
    }
#else
    std::printf("point series replot 800x600, %ld points: %.0f us\n", points, MedianMicros([&] { ourPoints.Draw(); }, runs));
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
