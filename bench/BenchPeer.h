// BenchPeer: the peer plotting widget the chart benchmarks compare with (bench
// builds with libqcustomplot-dev only): a plot of the benchmark size holding
// the points (t, value(t)) for t = 0 .. n - 1, replotted as its repaint does.
#pragma once

#include "BenchChart.h"

#include <qcustomplot.h>

// The peer's axis told our axis's range and label step, so that both sides
// draw the same labels and grid lines.
inline void BenchPeerSameTicks(QCPAxis* Peer, TChartAxis* Ours) {
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(Ours->CalcIncrement());
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    Peer->setTicker(ticker);
    Peer->setRange(Ours->Minimum(), Ours->Maximum());
}

struct BenchPeerPlot {
    BenchPeerPlot(long n, double (*value)(long)) : x(qsizetype(n)), y(qsizetype(n)) {
        plot.resize(kWidth, kHeight);
        // Our chart draws without antialiasing: so does the peer, for the same work.
        plot.setNotAntialiasedElements(QCP::aeAll);
        for (long t = 0; t < n; ++t) {
            x[t] = static_cast<double>(t);
            y[t] = value(t);
        }
    }
    void Replot() { plot.replot(QCustomPlot::rpImmediateRefresh); }
    // Shown, then the median of `runs` replots.
    double MedianReplot(int runs) {
        plot.show();
        return MedianMicros([&] { Replot(); }, runs);
    }

    QCustomPlot plot;
    QVector<double> x, y;
};
