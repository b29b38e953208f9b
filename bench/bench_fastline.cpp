// Fast line series replot: an 800 x 600 chart (axes, grid, labels) with one
// fast line series of 100k, 1M and 10M noisy points drawn with DrawAllPoints
// on (its default: every point, the whole noise band), against the peer
// plotting widget's replot of the same data at the same size without
// antialiasing (told our axis ranges and label steps: the same labels and
// grid lines), timed in alternating blocks in the same run. Goals: 0.5x /
// 0.3x / 0.1x the peer, and 10M below one pass over its X and Y values.
// DrawAllPoints off is reported apart: it draws another picture (the first
// point of each pixel column, so the noise band thins to one line).
// And one point appended to a 10M-point series and the chart redrawn (goal
// below 1 ms), and appended with the series' own repaint off.
#include "chart/engine/PlotFastLine.h"

#include "BenchChart.h"
#include "platform/win/WinUser.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

double Value(long t) { return 50 + 40 * std::sin(t * 2e-5) + 5 * std::sin(t * 0.37); }

struct OurChart : BenchSeriesChart<TFastLineSeries> {
    explicit OurChart(long n) {
        Fill(n, Value);
        // Fixed ranges, as the peer's are set once before its replots.
        chart->BottomAxis()->SetMinMax(0, static_cast<double>(n - 1));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

// One pass over the X and Y values: the floor of any drawing that reads them.
double OnePassMicros(TChartSeries* s, int runs) {
    const double* xs = s->XValues()->Values();
    const double* ys = s->YValues()->Values();
    const int n = s->Count();
    volatile double sink = 0;
    return MedianMicros(
        [&] {
            double a = 0, b = 0;
            for (int i = 0; i < n; ++i) {
                a += xs[i];
                b += ys[i];
            }
            sink = a + b;
        },
        runs);
}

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

// "bench_fastline draw N [runs]" times our redraw of N points alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 1, [](char** a) {
            return BenchDraw{std::string("fast line replot 800x600, ") + a[0] + " points",
                             [c = std::make_shared<OurChart>(std::atol(a[0]))] { c->Draw(); }};
        }))
        return 0;
    const double goals[] = {0.5, 0.3, 0.1};
    int g = 0;
    for (long n : {100000L, 1000000L, 10000000L}) {
        const int runs = n >= 10000000L ? 15 : 41;
        const double goal = goals[g++];
        OurChart c(n);
        auto drawAll = [&] {
            c.series->SetDrawAllPoints(true);
            c.Draw();
        };
        auto drawFirst = [&] {
            c.series->SetDrawAllPoints(false);
            c.Draw();
        };
#ifdef KW_HAVE_QCUSTOMPLOT
        BenchPeerPlot peer(n, Value);
        peer.plot.addGraph();
        peer.plot.graph(0)->setData(peer.x, peer.y, true);
        // The same ranges, labels and grid lines on both sides.
        c.Draw();
        BenchPeerSameTicks(peer.plot.xAxis, c.chart->BottomAxis());
        BenchPeerSameTicks(peer.plot.yAxis, c.chart->LeftAxis());
        peer.plot.show();
        const auto [ours, theirs] = AlternatingMedians(drawAll, [&] { peer.Replot(); }, runs);
        std::printf("fast line replot 800x600, %ld points, DrawAllPoints on:  %.0f us\n", n, ours);
        std::printf("peer replot, same data and size, no antialiasing:       %.0f us\n", theirs);
        std::printf("ratio ours / peer at %ld points: %.2fx (goal <= %.1fx)\n", n, ours / theirs, goal);
        const auto [first, theirs2] = AlternatingMedians(drawFirst, [&] { peer.Replot(); }, runs);
        std::printf("  DrawAllPoints off (another picture: the first point of each column): %.0f us, %.2fx the peer\n",
                    first, first / theirs2);
#else
        const double ours = MedianMicros(drawAll, runs);
        std::printf("fast line replot 800x600, %ld points, DrawAllPoints on: %.0f us\n", n, ours);
        std::printf("  DrawAllPoints off (another picture): %.0f us\n", MedianMicros(drawFirst, runs));
#endif
        const double pass = OnePassMicros(c.series, runs);
        std::printf("  one pass over the X and Y values: %.0f us; replot / pass: %.2fx%s\n", pass, ours / pass,
                    n >= 10000000L ? " (goal < 1x)" : "");
#ifdef KW_HAVE_QCUSTOMPLOT
        if (n >= 10000000L) {
            // One value changed before each drawing, on both sides.
            c.series->SetDrawAllPoints(true);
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
            std::printf("fast line, one value changed before each drawing, %ld points: %.0f us, peer: %.0f us\n", n,
                        changed, theirsChanged);
            std::printf("ratio ours / peer, fast line %ld points one value changed: %.2fx (goal <= 0.1x)\n", n,
                        changed / theirsChanged);
        }
#endif
        if (n >= 10000000L) {
            c.series->SetDrawAllPoints(true);
            long next = n;
            const double us = MedianMicros(
                [&] {
                    c.series->AddXY(static_cast<double>(next), Value(next));
                    ++next;
                    c.Draw();
                },
                runs);
            std::printf("append one point to %ld points and redraw the chart: %.0f us (goal < 1000 us)\n", n, us);
        }
    }
#ifndef KW_HAVE_QCUSTOMPLOT
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    for (long n : {1000L, 1000000L})
        std::printf("append one point, series repaint off, %ld points: %.1f us\n", n, AppendMicros(n));
    return 0;
}
