// Point and bar series replot: an 800 x 600 chart (axes, grid, labels) with a
// point series of 100k points (2D squares of 4 pixels) and with a bar series
// of 10k bars, against the peer plotting widget's replot of the same data at
// the same size in the same run (its scatter with squares, and its bars).
// No goal yet: the ratios are reported.
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-3) + 5 * std::sin(t * 0.37); }

template <class S>
struct OurChart : BenchSeriesChart<S> {
    explicit OurChart(long n) {
        this->Fill(n, Value);
        this->series->Marks()->SetVisible(false);
        this->chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        this->chart->LeftAxis()->SetMinMax(0, 100);
    }
};

#ifdef KW_HAVE_QCUSTOMPLOT
double PeerScatter(long n, int runs) {
    BenchPeerPlot peer(n, Value);
    QCustomPlot& plot = peer.plot;
    plot.addGraph();
    plot.graph(0)->setData(peer.x, peer.y, true);
    plot.graph(0)->setLineStyle(QCPGraph::lsNone);
    plot.graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::black, Qt::red, 9));
    plot.xAxis->setRange(-1, static_cast<double>(n));
    plot.yAxis->setRange(0, 100);
    return peer.MedianReplot(runs);
}

double PeerBars(long n, int runs) {
    BenchPeerPlot peer(n, Value);
    QCustomPlot& plot = peer.plot;
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setData(peer.x, peer.y, true);
    bars->setWidth(0.7);
    bars->setPen(QPen(Qt::black));
    bars->setBrush(Qt::red);
    plot.xAxis->setRange(-1, static_cast<double>(n));
    plot.yAxis->setRange(0, 100);
    return peer.MedianReplot(runs);
}
#endif

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    const long points = 100000, bars = 10000;
    const int runs = 21;
    double ourPoints, ourBars;
    {
        OurChart<TPointSeries> c(points);
        ourPoints = MedianMicros([&] { c.Draw(); }, runs);
    }
    std::printf("point series replot 800x600, %ld points: %.0f us\n", points, ourPoints);
    {
        OurChart<TBarSeries> c(bars);
        ourBars = MedianMicros([&] { c.Draw(); }, runs);
    }
    std::printf("bar series replot 800x600, %ld bars: %.0f us\n", bars, ourBars);
#ifdef KW_HAVE_QCUSTOMPLOT
    const double peerPoints = PeerScatter(points, runs);
    std::printf("peer scatter replot, same data and size: %.0f us\n", peerPoints);
    std::printf("ratio ours / peer, points: %.2fx\n", ourPoints / peerPoints);
    const double peerBars = PeerBars(bars, runs);
    std::printf("peer bars replot, same data and size:    %.0f us\n", peerBars);
    std::printf("ratio ours / peer, bars: %.2fx\n", ourBars / peerBars);
#else
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
