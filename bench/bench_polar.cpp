// Polar line replot: an 800 x 600 chart holding one polar series of 1k and
// 100k points (the angle once round the circle, a noisy radius) with its
// angle labels, spokes, rings and four radius scales, against the peer plotting widget's polar
// graph of the same data at the same size, told the same angle step, radius
// range, ring step and scales (the same spokes, rings and labels on both
// sides),
// without antialiasing, timed in alternating blocks in the same run. Goal:
// 0.5x the peer or below.
#include "chart/engine/Chart.h"
#include "chart/series/PlotPolar.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

double Radius(long t) { return 50 + 30 * std::sin(t * 7e-4) + 5 * std::sin(t * 0.37); }

struct OurPolar {
    explicit OurPolar(long n) {
        chart.SetView3D(false);
        chart.Legend()->SetVisible(false);
        chart.SetBounds(0, 0, kWidth, kHeight);
        series = new TPolarSeries(nullptr);
        series->SetCircleLabels(true);
        series->Pointer()->SetVisible(false);
        chart.AddSeries(series);
        series->XValues()->SetCapacity(static_cast<int>(n + 1));
        series->YValues()->SetCapacity(static_cast<int>(n + 1));
        for (long t = 0; t < n; ++t) series->AddXY(t * 360.0 / static_cast<double>(n), Radius(t));
        chart.LeftAxis()->SetMinMax(0, 100);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
    }
    void Draw() { chart.Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }
    TChart chart{nullptr};
    TPolarSeries* series;
    TBitmap target;
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerPolar : BenchPeerPlot {
    PeerPolar(long n, double angleStep, double radiusStep) : BenchPeerPlot(n, Radius) {
        for (long t = 0; t < n; ++t) x[t] = t * 360.0 / static_cast<double>(n);
        plot.plotLayout()->clear();
        plot.xAxis = plot.yAxis = plot.xAxis2 = plot.yAxis2 = nullptr;
        auto* angular = new QCPPolarAxisAngular(&plot);
        plot.plotLayout()->addElement(0, 0, angular);
        angular->setRange(0, 360);
        QSharedPointer<QCPAxisTickerFixed> angles(new QCPAxisTickerFixed);
        angles->setTickStep(angleStep);
        angles->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        angular->setTicker(angles);
        // Four radius scales, one a quarter, as ours has on its four axes.
        QSharedPointer<QCPAxisTickerFixed> rings(new QCPAxisTickerFixed);
        rings->setTickStep(radiusStep);
        rings->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        for (int k = 1; k < 4; ++k) angular->addRadialAxis();
        for (int k = 0; k < 4; ++k) {
            QCPPolarAxisRadial* scale = angular->radialAxis(k);
            scale->setRange(0, 100);
            scale->setAngle(90.0 * k);
            scale->setTicker(rings);
        }
        QCPPolarAxisRadial* radial = angular->radialAxis();
        auto* graph = new QCPPolarGraph(angular, radial);
        graph->setData(x, y, true);
        plot.setNotAntialiasedElements(QCP::aeAll);
        plot.show();
    }
};
#endif

}  // namespace

// "bench_polar draw N [runs]" times our redraw of N points alone, for a
// profiler; "bench_polar save N FILE" writes both pictures (FILE, FILE.peer.png).
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (argc > 2 && std::strcmp(argv[1], "draw") == 0) {
        OurPolar c(std::atol(argv[2]));
        const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 41;
        std::printf("polar line replot 800x600, %s points: %.0f us\n", argv[2], MedianMicros([&] { c.Draw(); }, runs));
        return 0;
    }
    if (argc > 3 && std::strcmp(argv[1], "save") == 0) {
        OurPolar c(std::atol(argv[2]));
        c.Draw();
        c.target.SaveToFile(argv[3]);
#ifdef KW_HAVE_QCUSTOMPLOT
        PeerPolar peer(std::atol(argv[2]), c.series->AngleIncrement(), c.chart.LeftAxis()->CalcIncrement());
        peer.Replot();
        peer.plot.toPixmap().save(QString(argv[3]) + ".peer.png");
#endif
        return 0;
    }
    for (long n : {1000L, 100000L}) {
        OurPolar c(n);
        c.Draw();
#ifdef KW_HAVE_QCUSTOMPLOT
        const double angleStep = c.series->AngleIncrement(), radiusStep = c.chart.LeftAxis()->CalcIncrement();
        std::printf("  spokes every %g degrees, rings every %g\n", angleStep, radiusStep);
        PeerPolar peer(n, angleStep, radiusStep);
        const auto [ours, theirs] = AlternatingMedians([&] { c.Draw(); }, [&] { peer.Replot(); }, 41);
        std::printf("polar line replot 800x600, %ld points: %.0f us\n", n, ours);
        std::printf("peer polar graph, same data, spokes, rings and size: %.0f us\n", theirs);
        std::printf("ratio ours / peer, polar line %ld points: %.2fx (goal <= 0.5x)\n", n, ours / theirs);
#else
        std::printf("polar line replot 800x600, %ld points: %.0f us\n", n, MedianMicros([&] { c.Draw(); }, 41));
#endif
    }
#ifndef KW_HAVE_QCUSTOMPLOT
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
