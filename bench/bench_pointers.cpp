// Point series replot with circle and with square pointers: an 800 x 600
// chart (axes, grid, labels) with one point series of 10k, 100k and 1M noisy
// points (pointers 9 x 9 pixels, black border, red inside), against the peer
// plotting widget's replot of the same data at the same size without
// antialiasing (its scatter of the same shape and size), timed in alternating
// blocks in the same run. Goal: 0.5x the peer or below.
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

double Value(long t) { return 50 + 40 * std::sin(t * 2e-3) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TPointSeries> {
    OurChart(long n, TSeriesPointerStyle style) {
        Fill(n, Value);
        series->Marks()->SetVisible(false);
        series->SetSeriesColor(clRed);
        series->Pointer()->SetStyle(style);
        series->Pointer()->SetSize(4);   // 9 x 9 pixels
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

const char* Name(TSeriesPointerStyle style) { return style == psCircle ? "circles" : "squares"; }

}  // namespace

// "bench_pointers draw circles|squares N [runs]" times our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 2, [](char** a) {
            const TSeriesPointerStyle style = std::strcmp(a[0], "circles") == 0 ? psCircle : psRectangle;
            return BenchDraw{std::string("point series replot 800x600, ") + a[1] + " " + Name(style),
                             [c = std::make_shared<OurChart>(std::atol(a[1]), style)] { c->Draw(); }};
        }))
        return 0;
    for (TSeriesPointerStyle style : {psCircle, psRectangle}) {
        for (long n : {10000L, 100000L, 1000000L}) {
            const int runs = n >= 1000000L ? 21 : 41;
            OurChart c(n, style);
#ifdef KW_HAVE_QCUSTOMPLOT
            BenchPeerPlot peer(n, Value);
            peer.plot.addGraph();
            peer.plot.graph(0)->setData(peer.x, peer.y, true);
            peer.plot.graph(0)->setLineStyle(QCPGraph::lsNone);
            peer.plot.graph(0)->setScatterStyle(QCPScatterStyle(
                style == psCircle ? QCPScatterStyle::ssCircle : QCPScatterStyle::ssSquare, Qt::black, Qt::red, 9));
            peer.plot.xAxis->setRange(-1, static_cast<double>(n));
            peer.plot.yAxis->setRange(0, 100);
            peer.plot.show();
            const auto [ours, theirs] = AlternatingMedians([&] { c.Draw(); }, [&] { peer.Replot(); }, runs);
            std::printf("point series replot 800x600, %ld %s: %.0f us\n", n, Name(style), ours);
            std::printf("peer scatter replot, same data and size, no antialiasing: %.0f us\n", theirs);
            std::printf("ratio ours / peer, %s at %ld points: %.2fx (goal <= 0.5x)\n", Name(style), n, ours / theirs);
#else
            std::printf("point series replot 800x600, %ld %s: %.0f us\n", n, Name(style),
                        MedianMicros([&] { c.Draw(); }, runs));
#endif
        }
    }
#ifndef KW_HAVE_QCUSTOMPLOT
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
