// Bar and error series replot: an 800 x 600 chart (axes, grid, labels) with
// one bar series of 1k, 10k and 100k bars (red inside, black outline), and
// one error series of 10k and 100k points (black whiskers above and below
// each value, capped), against the peer plotting widget's bars, and its
// error bars on an invisible graph, of the same data at the same size
// without antialiasing, told our axis ranges and label steps, timed in
// alternating blocks in the same run. Goal: 0.5x the peer or below.
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBar.h"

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

double Value(long t) { return 50 + 40 * std::sin(t * 2e-3) + 5 * std::sin(t * 0.37); }
double Error(long t) { return 2 + 1.5 * std::sin(t * 0.11); }

struct OurBars : BenchSeriesChart<TBarSeries> {
    explicit OurBars(long n) {
        Fill(n, Value);
        series->Marks()->SetVisible(false);
        series->SetSeriesColor(clRed);
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

struct OurErrors : BenchSeriesChart<TErrorSeries> {
    explicit OurErrors(long n) {
        series->XValues()->SetCapacity(static_cast<int>(n + 1));
        series->YValues()->SetCapacity(static_cast<int>(n + 1));
        series->ErrorValues()->SetCapacity(static_cast<int>(n + 1));
        for (long t = 0; t < n; ++t) series->AddErrorBar(static_cast<double>(t), Value(t), Error(t));
        series->Marks()->SetVisible(false);
        series->SetSeriesColor(clBlack);
        series->SetErrorWidthUnits(ewuPixels);
        series->SetErrorWidth(6);
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerBars : BenchPeerPlot {
    explicit PeerBars(long n) : BenchPeerPlot(n, Value) {
        auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
        bars->setData(x, y, true);
        bars->setWidth(0.7);
        bars->setPen(QPen(Qt::black));
        bars->setBrush(Qt::red);
        plot.xAxis->setRange(-1, static_cast<double>(n));
        plot.yAxis->setRange(0, 100);
        plot.show();
    }
};

struct PeerErrors : BenchPeerPlot {
    explicit PeerErrors(long n) : BenchPeerPlot(n, Value) {
        plot.addGraph();
        plot.graph(0)->setData(x, y, true);
        plot.graph(0)->setLineStyle(QCPGraph::lsNone);
        auto* errors = new QCPErrorBars(plot.xAxis, plot.yAxis);
        errors->setDataPlottable(plot.graph(0));
        QVector<double> e(static_cast<qsizetype>(n));
        for (long t = 0; t < n; ++t) e[t] = Error(t);
        errors->setData(e);
        errors->setWhiskerWidth(6);
        errors->setPen(QPen(Qt::black));
        plot.xAxis->setRange(-1, static_cast<double>(n));
        plot.yAxis->setRange(0, 100);
        plot.show();
    }
};
#endif

template <class Ours, class Peer>
void Compare(const char* what, long n) {
    Ours ours(n);
#ifdef KW_HAVE_QCUSTOMPLOT
    Peer peer(n);
    ours.Draw();
    BenchPeerSameTicks(peer.plot.xAxis, ours.chart->BottomAxis());
    BenchPeerSameTicks(peer.plot.yAxis, ours.chart->LeftAxis());
    const auto [our, theirs] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, 41);
    std::printf("%s replot 800x600, %ld: %.0f us, peer: %.0f us\n", what, n, our, theirs);
    std::printf("ratio ours / peer, %s %ld: %.2fx (goal <= 0.5x)\n", what, n, our / theirs);
#else
    std::printf("%s replot 800x600, %ld: %.0f us (peer not built: no ratio)\n", what, n,
                MedianMicros([&] { ours.Draw(); }, 41));
#endif
}

#ifndef KW_HAVE_QCUSTOMPLOT
struct PeerBars {};
struct PeerErrors {};
#endif

}  // namespace

// "bench_bars draw bars|errors N [runs]" times our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 2, [](char** a) {
            const long n = std::atol(a[1]);
            std::function<void()> draw;
            if (std::strcmp(a[0], "bars") == 0)
                draw = [c = std::make_shared<OurBars>(n)] { c->Draw(); };
            else
                draw = [c = std::make_shared<OurErrors>(n)] { c->Draw(); };
            return BenchDraw{std::string(a[0]) + " replot 800x600, " + std::to_string(n), draw};
        }))
        return 0;
    for (long n : {1000L, 10000L, 100000L}) Compare<OurBars, PeerBars>("bars", n);
    for (long n : {10000L, 100000L}) Compare<OurErrors, PeerErrors>("error bars", n);
    return 0;
}
