// A full redraw of an 800 x 600 chart (axes, grid, labels, one line series of
// 1000 points) against the peer plotting widget's replot of the same data at
// the same size, both told the same axis ranges and label steps, in the same
// run; the ratio's goal is 1.0x or below. And the
// main window's live chart: one point added, the chart invalidated, painted
// and shown, in main-thread time; the goal is under 1 ms.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "tests/support/LiveChart.h"

#include "BenchChart.h"

#include <QApplication>
#include <QWidget>

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kPoints = 1000;

// Each timing: a warm-up of five calls, then the median of 60 (or more).
constexpr int kRuns = 60, kWarmUps = 5;

double Value(long t) { return 50 + 40 * std::sin(t * 0.02) + 5 * std::sin(t * 0.37); }

// Our chart, drawn whole into an off-screen bitmap as the panel paints it.
struct OurChart {
    explicit OurChart(int points = kPoints) {
        RegisterClasses({TLineSeries::StaticClass()});
        chart.SetView3D(false);
        chart.Legend()->SetVisible(false);
        chart.SetBounds(0, 0, kWidth, kHeight);
        // Axis titles, as the live chart has and the peer gets below.
        chart.BottomAxis()->Title()->SetCaption("X");
        chart.LeftAxis()->Title()->SetCaption("Y");
        auto* series = new TLineSeries(nullptr);
        chart.AddSeries(series);
        for (int t = 0; t < points; ++t) series->AddXY(t, Value(t));
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
    }
    void Draw() { chart.Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }
    TChart chart{nullptr};
    TBitmap target;
};

#ifdef KW_HAVE_QCUSTOMPLOT
// The peer's plot of the same data at the same size, replotted and shown.
struct PeerPlot : BenchPeerPlot {
    explicit PeerPlot(int points = kPoints) : BenchPeerPlot(points, Value) {
        plot.addGraph();
        plot.graph(0)->setData(x, y, true);
        plot.xAxis->setLabel("X");
        plot.yAxis->setLabel("Y");
        plot.rescaleAxes();
        // Our chart draws without antialiasing: so does the peer, for the same work.
        plot.setNotAntialiasedElements(QCP::aeAll);
        plot.show();
    }
};
#endif

// The frame shown: our paints done and presented, and the window repainted
// from them at once (the whole window, as the peer's immediate replot does),
// instead of at the window system's next paced update.
void PresentFrame() {
    FlushPaint();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
}

// One reading added to the live chart on the shown main-window-sized form,
// and the repaint it asks for done, up to the frame in the window.
std::function<void()> LiveAddPoint(LiveChart& live) {
    live.form.SetBounds(0, 0, 260, 200);
    live.form.Show();
    for (int t = 0; t < 400; ++t) live.AddReading(Value(t) * 0.5, Value(t + 100) * 0.2);
    Application->ProcessMessages();
    PresentFrame();
    return [&live, n = 400]() mutable {
        live.AddReading(Value(n) * 0.5, Value(n + 100) * 0.2);
        ++n;
        PresentFrame();
    };
}

#ifdef KW_HAVE_QCUSTOMPLOT
// The peer's live chart of the same size and data: two curves on two axes,
// the oldest 50 points dropped once 500 are kept, replotted to the window.
struct PeerLive {
    QCustomPlot plot;
    int n = 0;
    PeerLive() {
        plot.resize(260, 200);
        plot.setNotAntialiasedElements(QCP::aeAll);
        plot.addGraph(plot.xAxis, plot.yAxis)->setPen(QPen(Qt::red));
        plot.addGraph(plot.xAxis, plot.yAxis2)->setPen(QPen(Qt::blue));
        plot.yAxis2->setVisible(true);
        plot.xAxis->setLabel("Points");
        plot.yAxis->setLabel("Thot, C");
        plot.yAxis2->setLabel("Tcold, C");
        plot.xAxis->setRange(1, 500);
        plot.yAxis->setRange(-20, 80);
        plot.yAxis2->setRange(-20, 80);
        for (int t = 0; t < 400; ++t) Add();
        plot.show();
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    void Add() {
        plot.graph(0)->addData(n, Value(n) * 0.5);
        plot.graph(1)->addData(n, Value(n + 100) * 0.2);
        ++n;
        if (plot.graph(0)->dataCount() >= 500) {
            for (int g = 0; g < 2; ++g) plot.graph(g)->data()->removeBefore(n - 450);
            plot.xAxis->setRange(n - 450, n + 50);
        }
    }
    void AddAndShow() {
        Add();
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
};
#endif

}  // namespace

// "bench_chartreplot redraw [runs]" times our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    OurChart ours;
    if (argc > 1 && std::strcmp(argv[1], "redraw") == 0) {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : kRuns;
        std::printf("chart full redraw 800x600, 1000-point line: %.1f us\n", MedianMicros([&] { ours.Draw(); }, runs, kWarmUps));
        return 0;
    }
#ifdef KW_HAVE_QCUSTOMPLOT
    // The peer on its own automatic ticks draws fewer labels and grid lines
    // than our chart does: timed for reference only.
    PeerPlot peerOwnTicks;
    const auto [ourRef, theirRef] = AlternatingMedians([&] { ours.Draw(); }, [&] { peerOwnTicks.Replot(); }, kRuns);
    std::printf("peer on its own ticks (fewer labels and grid lines): ours %.1f us, peer %.1f us (%.2fx)\n", ourRef,
                theirRef, ourRef / theirRef);
    // The comparison: the peer told our axis ranges and label steps, so both
    // sides draw the same labels, grid lines and line.
    ours.Draw();
    PeerPlot peer;
    BenchPeerSameTicks(peer.plot.xAxis, ours.chart.BottomAxis());
    BenchPeerSameTicks(peer.plot.yAxis, ours.chart.LeftAxis());
    const auto [our, their] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, kRuns);
    std::printf("chart full redraw 800x600, 1000-point line: %.1f us\n", our);
    std::printf("peer replot, same data, size, labels and grid: %.1f us\n", their);
    std::printf("ratio ours / peer: %.2fx (goal <= 1.0x)\n", our / their);
    {
        // The frame alone: axes, grid and labels round a 2-point line, the
        // peer told our axis ranges and label steps (the same labels and
        // grid lines on both sides).
        OurChart frame(2);
        frame.Draw();
        PeerPlot peerFrame(2);
        for (auto [axis, ourAxis] : {std::pair{peerFrame.plot.xAxis, frame.chart.BottomAxis()},
                                     std::pair{peerFrame.plot.yAxis, frame.chart.LeftAxis()}}) {
            std::printf("  axis %g .. %g, labels every %g\n", ourAxis->Minimum(), ourAxis->Maximum(),
                        ourAxis->CalcIncrement());
            BenchPeerSameTicks(axis, ourAxis);
        }
        const auto [ourFrame, theirFrame] =
            AlternatingMedians([&] { frame.Draw(); }, [&] { peerFrame.Replot(); }, kRuns);
        std::printf("frame alone (axes, grid, labels, a 2-point line): %.1f us, peer: %.1f us\n", ourFrame, theirFrame);
        std::printf("ratio ours / peer, frame alone: %.2fx (goal <= 0.5x)\n", ourFrame / theirFrame);
    }
#else
    std::printf("chart full redraw 800x600, 1000-point line: %.1f us\n", MedianMicros([&] { ours.Draw(); }, kRuns, kWarmUps));
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    LiveChart live;
    auto addOurs = LiveAddPoint(live);
#ifdef KW_HAVE_QCUSTOMPLOT
    PeerLive peerLive;
    const auto [liveOurs, liveTheirs] = AlternatingMedians(addOurs, [&] { peerLive.AddAndShow(); }, 2000);
    std::printf("live chart add one point, up to the frame in the window: %.1f us (goal < 1000 us)\n", liveOurs);
    std::printf("peer live chart, same size and data, replotted to the window: %.1f us\n", liveTheirs);
    std::printf("ratio ours / peer, live chart: %.2fx\n", liveOurs / liveTheirs);
#else
    std::printf("live chart add one point, up to the frame in the window: %.1f us (goal < 1000 us)\n",
                MedianMicros(addOurs, 2000, kWarmUps));
#endif
    return 0;
}
