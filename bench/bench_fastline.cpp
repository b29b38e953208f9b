// Fast line series replot: an 800 x 600 chart (axes, grid, labels) with one
// fast line series of 100k, 1M and 10M points drawn with DrawAllPoints off
// (one point a pixel column), against the peer plotting widget's replot of the
// same data at the same size in the same run (it samples too). Goal: 0.5x or
// below. And one point appended to a 1M-point series with the series' own
// repaint off: its cost must not grow with the count.
#include "chart/engine/PlotFastLine.h"

#include "BenchChart.h"
#include "platform/win/WinUser.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-5) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TFastLineSeries> {
    explicit OurChart(long n) {
        series->SetDrawAllPoints(false);
        Fill(n, Value);
        // Fixed ranges, as the peer's are set once before its replots.
        chart->BottomAxis()->SetMinMax(0, static_cast<double>(n - 1));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

#ifdef KW_HAVE_QCUSTOMPLOT
double PeerReplot(long n, int runs) {
    BenchPeerPlot peer(n, Value);
    peer.plot.addGraph();
    peer.plot.graph(0)->setData(peer.x, peer.y, true);
    peer.plot.rescaleAxes();
    return peer.MedianReplot(runs);
}
#endif

// One point appended with the series' repaint off, on a shown form: the
// segment into the chart's buffer and its area shown.
double AppendMicros(long n) {
    TForm* form = NewForm<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kWidth, kHeight);
    auto* chart = new BenchChart(form);
    chart->SetBounds(0, 0, kWidth, kHeight);
    chart->SetView3D(false);
    chart->SetParent(form);
    auto* series = new TFastLineSeries(form);
    chart->AddSeries(series);
    series->SetDrawAllPoints(false);
    for (long t = 0; t < n; ++t) series->AddXY(static_cast<double>(t), Value(t));
    chart->BottomAxis()->SetMinMax(0, static_cast<double>(n) * 2);
    form->Show();
    Application->ProcessMessages();
    FlushPaint();
    series->AutoRepaint = false;
    long next = n;
    const double us = MedianMicros(
        [&] {
            series->AddXY(static_cast<double>(next), Value(next));
            ++next;
            FlushPaint();
        },
        2000);
    delete form;
    return us;
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    for (long n : {100000L, 1000000L, 10000000L}) {
        const int runs = n >= 10000000L ? 7 : 21;
        double ours;
        {
            OurChart c(n);
            ours = MedianMicros([&] { c.Draw(); }, runs);
        }
        std::printf("fast line replot 800x600, %ld points: %.0f us\n", n, ours);
#ifdef KW_HAVE_QCUSTOMPLOT
        const double peer = PeerReplot(n, runs);
        std::printf("peer replot, same data and size:        %.0f us\n", peer);
        std::printf("ratio ours / peer at %ld points: %.2fx (goal <= 0.5x)\n", n, ours / peer);
#endif
    }
#ifndef KW_HAVE_QCUSTOMPLOT
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    for (long n : {1000L, 1000000L})
        std::printf("append one point, series repaint off, %ld points: %.1f us\n", n, AppendMicros(n));
    return 0;
}
