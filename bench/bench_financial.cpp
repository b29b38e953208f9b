// Candle and OHLC bar series replot: an 800 x 600 chart (axes, grid, labels)
// with one candle series of 10k and of 100k candles (candle sticks 5 pixels
// wide, up white, down red, black outline and wicks; and bars with open and
// close ticks, up blue, down red), against the peer plotting widget's
// financial chart of the same data, style, colours and pixel width at the
// same size without antialiasing, told our axis ranges and label steps,
// timed in alternating blocks in the same run. Goal: 0.5x the peer or below.
#include "chart/series/CandleCh.h"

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

// A random walk with its open, high, low and close per step.
struct Ohlc {
    double open, high, low, close;
};
Ohlc Candle(long t) {
    const double base = 50 + 30 * std::sin(t * 7e-4) + 8 * std::sin(t * 0.031);
    const double move = 4 * std::sin(t * 1.7) + 2 * std::sin(t * 0.23);
    const double open = base - move / 2, close = base + move / 2;
    const double spread = 1 + std::fabs(3 * std::sin(t * 0.53));
    return {open, std::max(open, close) + spread, std::min(open, close) - spread, close};
}

struct OurChart : BenchSeriesChart<TCandleSeries> {
    OurChart(long n, TCandleStyle style) {
        for (auto* list : {series->XValues(), series->OpenValues(), series->HighValues(), series->LowValues(),
                           series->CloseValues()})
            list->SetCapacity(static_cast<int>(n + 1));
        for (long t = 0; t < n; ++t) {
            const Ohlc c = Candle(t);
            series->AddOHLC(static_cast<double>(t), c.open, c.high, c.low, c.close);
        }
        series->Marks()->SetVisible(false);
        series->SetCandleStyle(style);
        if (style == csCandleBar) series->SetUpCloseColor(clBlue);
        chart->BottomAxis()->SetMinMax(-1, static_cast<double>(n));
        chart->LeftAxis()->SetMinMax(0, 100);
    }
};

const char* Name(TCandleStyle style) { return style == csCandleStick ? "candles" : "OHLC bars"; }

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerChart : BenchPeerPlot {
    PeerChart(long n, TCandleStyle style) : BenchPeerPlot(0, nullptr) {
        auto* f = new QCPFinancial(plot.xAxis, plot.yAxis);
        QVector<double> keys, open, high, low, close;
        for (long t = 0; t < n; ++t) {
            const Ohlc c = Candle(t);
            keys.push_back(static_cast<double>(t));
            open.push_back(c.open);
            high.push_back(c.high);
            low.push_back(c.low);
            close.push_back(c.close);
        }
        f->setData(keys, open, high, low, close, true);
        f->setChartStyle(style == csCandleStick ? QCPFinancial::csCandlestick : QCPFinancial::csOhlc);
        f->setWidthType(QCPFinancial::wtAbsolute);
        f->setWidth(5);
        f->setTwoColored(true);
        if (style == csCandleStick) {
            f->setPenPositive(QPen(Qt::black));
            f->setPenNegative(QPen(Qt::black));
            f->setBrushPositive(Qt::white);
            f->setBrushNegative(Qt::red);
        } else {
            f->setPenPositive(QPen(Qt::blue));
            f->setPenNegative(QPen(Qt::red));
        }
        plot.xAxis->setRange(-1, static_cast<double>(n));
        plot.yAxis->setRange(0, 100);
        plot.show();
    }
};
#endif

}  // namespace

// "bench_financial draw candles|bars N [runs]" times our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 2, [](char** a) {
            const TCandleStyle style = std::strcmp(a[0], "candles") == 0 ? csCandleStick : csCandleBar;
            return BenchDraw{std::string("candle series replot 800x600, ") + a[1] + " " + Name(style),
                             [c = std::make_shared<OurChart>(std::atol(a[1]), style)] { c->Draw(); }};
        }))
        return 0;
    for (TCandleStyle style : {csCandleStick, csCandleBar}) {
        for (long n : {10000L, 100000L}) {
            OurChart c(n, style);
#ifdef KW_HAVE_QCUSTOMPLOT
            PeerChart peer(n, style);
            c.Draw();
            BenchPeerSameTicks(peer.plot.xAxis, c.chart->BottomAxis());
            BenchPeerSameTicks(peer.plot.yAxis, c.chart->LeftAxis());
            const auto [ours, theirs] = AlternatingMedians([&] { c.Draw(); }, [&] { peer.Replot(); }, 41);
            std::printf("candle series replot 800x600, %ld %s: %.0f us, peer: %.0f us\n", n, Name(style), ours,
                        theirs);
            std::printf("ratio ours / peer, %s %ld: %.2fx (goal <= 0.5x)\n", Name(style), n, ours / theirs);
#else
            std::printf("candle series replot 800x600, %ld %s: %.0f us (peer not built: no ratio)\n", n,
                        Name(style), MedianMicros([&] { c.Draw(); }, 41));
#endif
        }
    }
    return 0;
}
