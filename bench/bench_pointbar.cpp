// Point and bar series replot: an 800 x 600 chart (axes, grid, labels) with a
// point series of 100k points (2D squares of 4 pixels) and with a bar series
// of 10k bars, against the peer plotting widget's replot of the same data at
// the same size in the same run (its scatter with squares, and its bars).
// No goal yet: the ratios are reported.
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/win/Forms.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

double MedianMicros(const std::function<void()>& f, int runs) {
    for (int t = 0; t < 3; ++t) f();
    std::vector<double> times;
    for (int t = 0; t < runs; ++t) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Value(long t) { return 50 + 40 * std::sin(t * 2e-3) + 5 * std::sin(t * 0.37); }

class BenchChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, kWidth - 20, kHeight - 40));
        CalcSize3DWalls();
    }
};

template <class S>
struct OurChart {
    explicit OurChart(long n) {
        chart = new BenchChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kWidth, kHeight);
        series = new S(owner.get());
        chart->AddSeries(series);
        series->XValues()->SetCapacity(static_cast<int>(n + 1));
        series->YValues()->SetCapacity(static_cast<int>(n + 1));
        for (long t = 0; t < n; ++t) series->AddXY(static_cast<double>(t), Value(t));
        series->Marks()->SetVisible(false);
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    BenchChart* chart;
    S* series;
    TBitmap target;
};

#ifdef KW_HAVE_QCUSTOMPLOT
double PeerScatter(long n, int runs) {
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    QVector<double> x(n), y(n);
    for (long t = 0; t < n; ++t) {
        x[t] = static_cast<double>(t);
        y[t] = Value(t);
    }
    plot.addGraph();
    plot.graph(0)->setData(x, y, true);
    plot.graph(0)->setLineStyle(QCPGraph::lsNone);
    plot.graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::black, Qt::red, 9));
    plot.xAxis->setRange(-1, static_cast<double>(n));
    plot.yAxis->setRange(0, 100);
    plot.show();
    return MedianMicros([&] { plot.replot(QCustomPlot::rpImmediateRefresh); }, runs);
}

double PeerBars(long n, int runs) {
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    QVector<double> x(n), y(n);
    for (long t = 0; t < n; ++t) {
        x[t] = static_cast<double>(t);
        y[t] = Value(t);
    }
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setData(x, y, true);
    bars->setWidth(0.7);
    bars->setPen(QPen(Qt::black));
    bars->setBrush(Qt::red);
    plot.xAxis->setRange(-1, static_cast<double>(n));
    plot.yAxis->setRange(0, 100);
    plot.show();
    return MedianMicros([&] { plot.replot(QCustomPlot::rpImmediateRefresh); }, runs);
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
