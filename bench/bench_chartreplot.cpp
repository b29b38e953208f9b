// A full redraw of an 800 x 600 chart (axes, grid, labels, one line series of
// 1000 points) against the peer plotting widget's replot of the same data at
// the same size, in the same run; the ratio's goal is 1.0x or below. And the
// main window's live chart: one point added, the chart invalidated, painted
// and shown, in main-thread time; the goal is under 1 ms.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "tests/support/LiveChart.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 1000;

// Each timing: a warm-up of five calls, then the median of 60 (or more).
constexpr int kRuns = 60, kWarmUps = 5;

double Value(int t) { return 50 + 40 * std::sin(t * 0.02) + 5 * std::sin(t * 0.37); }

// The chart drawn whole into an off-screen bitmap, as the panel paints it.
double OurRedraw() {
    RegisterClasses({TLineSeries::StaticClass()});
    TChart chart(nullptr);
    chart.SetView3D(false);
    chart.Legend()->SetVisible(false);
    chart.SetBounds(0, 0, kWidth, kHeight);
    auto* series = new TLineSeries(nullptr);
    chart.AddSeries(series);
    for (int t = 0; t < kPoints; ++t) series->AddXY(t, Value(t));
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(kWidth, kHeight);
    const TRect rect(0, 0, kWidth, kHeight);
    return MedianMicros([&] { chart.Draw(target.Canvas(), rect); }, kRuns, kWarmUps);
}

#ifdef KW_HAVE_QCUSTOMPLOT
double PeerReplot() {
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    QVector<double> x(kPoints), y(kPoints);
    for (int t = 0; t < kPoints; ++t) {
        x[t] = t;
        y[t] = Value(t);
    }
    plot.addGraph();
    plot.graph(0)->setData(x, y, true);
    plot.xAxis->setLabel("X");
    plot.yAxis->setLabel("Y");
    plot.rescaleAxes();
    // Our chart draws without antialiasing: so does the peer, for the same work.
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.show();
    return MedianMicros([&] { plot.replot(QCustomPlot::rpImmediateRefresh); }, kRuns, kWarmUps);
}
#endif

// One reading added to the live chart on the shown main-window-sized form,
// and the repaint it asks for done and shown.
double LiveAddPoint() {
    LiveChart live;
    live.form.SetBounds(0, 0, 260, 200);
    live.form.Show();
    for (int t = 0; t < 400; ++t) live.AddReading(Value(t) * 0.5, Value(t + 100) * 0.2);
    Application->ProcessMessages();
    FlushPaint();
    int n = 400;
    return MedianMicros(
        [&] {
            live.AddReading(Value(n) * 0.5, Value(n + 100) * 0.2);
            ++n;
            FlushPaint();
        },
        2000, kWarmUps);
}

}  // namespace

// "bench_chartreplot redraw" measures our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    const double ours = OurRedraw();
    std::printf("chart full redraw 800x600, 1000-point line: %.1f us\n", ours);
    if (argc > 1 && std::strcmp(argv[1], "redraw") == 0) return 0;
#ifdef KW_HAVE_QCUSTOMPLOT
    const double peer = PeerReplot();
    std::printf("peer replot, same data and size:           %.1f us\n", peer);
    std::printf("ratio ours / peer: %.2fx (goal <= 1.0x)\n", ours / peer);
#else
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    const double live = LiveAddPoint();
    std::printf("live chart add one point, invalidate, paint, present: %.1f us (goal < 1000 us)\n", live);
    return 0;
}
