// The box plot's statistics of 1M samples (quartiles, fences, adjacent
// points, through the series) against std::sort of the same samples in the
// same run (goal: at most 2x the sort). And an 800 x 600 chart of 10 and of
// 100 box plots of 1000 samples each, redrawn with its samples unchanged,
// against the peer plotting widget's statistical boxes of the same
// statistics, outliers and box width at the same size without
// antialiasing, with our axis ranges and label steps, timed in alternating
// blocks (goal: 0.5x or below).
#include "chart/series/PlotBoxPlot.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 1000000, kBoxSamples = 1000;

// Samples in no order, with a few far ones.
std::vector<double> Samples(int n, std::uint32_t seed, double spread) {
    std::vector<double> v(static_cast<size_t>(n));
    std::uint32_t x = seed;
    for (int t = 0; t < n; ++t) {
        x = x * 1664525u + 1013904223u;
        v[static_cast<size_t>(t)] = 50 + spread * std::sin(t * 0.001) + (x >> 8) * 1e-6 * spread +
                                    (t % 9973 == 0 ? 5 * spread : 0) - (t % 997 == 5 ? 2.5 * spread : 0);
    }
    return v;
}

double StatisticsRatio() {
    TBoxSeries s(nullptr);
    const std::vector<double> samples = Samples(kSamples, 12345, 20);
    for (double v : samples) s.Add(v);
    std::vector<double> work;
    const auto [ours, sort] = AlternatingMedians(
        [&] { s.RecalcStats(); },
        [&] {
            work = samples;
            std::sort(work.begin(), work.end());
        },
        15);
    std::printf("box statistics of %d samples: %.0f us, std::sort of a copy: %.0f us\n", kSamples, ours, sort);
    return ours / sort;
}

// Box k's samples: centred on 50, spread by k.
std::vector<double> BoxSamples(int k) { return Samples(kBoxSamples, 777u + static_cast<std::uint32_t>(k), 3 + k % 7); }

struct OurBoxes {
    explicit OurBoxes(int boxes) {
        chart = new BenchChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kWidth, kHeight);
        for (int k = 0; k < boxes; ++k) {
            auto* s = new TBoxSeries(owner.get());
            s->SetPosition(k);
            for (double v : BoxSamples(k)) s->Add(v);
            chart->AddSeries(s);
            series.push_back(s);
        }
        chart->BottomAxis()->SetMinMax(-1, boxes);
        chart->LeftAxis()->SetMinMax(0, 100);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
        // Boxes 0.3 of their spacing wide, as the peer's are told below.
        Draw();
        const double spacing = chart->BottomAxis()->CalcXPosValue(1) - chart->BottomAxis()->CalcXPosValue(0);
        for (TBoxSeries* s : series) s->Box()->SetHorizSize(std::max(1, static_cast<int>(0.15 * spacing)));
        boxWidth = 2.0 * series.front()->Box()->HorizSize() / spacing;
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    BenchChart* chart;
    std::vector<TBoxSeries*> series;
    TBitmap target;
    double boxWidth = 0.3;   // in axis units
};

#ifdef KW_HAVE_QCUSTOMPLOT
// The peer's boxes: the statistics our series computed, and the samples
// outside the whiskers as its outliers.
struct PeerBoxes : BenchPeerPlot {
    explicit PeerBoxes(const OurBoxes& ours) : BenchPeerPlot(0, nullptr) {
        auto* boxes = new QCPStatisticalBox(plot.xAxis, plot.yAxis);
        boxes->setWidth(ours.boxWidth);
        boxes->setWhiskerWidth(ours.boxWidth);
        boxes->setPen(QPen(Qt::black));
        boxes->setBrush(Qt::white);
        boxes->setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
        for (size_t k = 0; k < ours.series.size(); ++k) {
            const TBoxSeries* s = ours.series[k];
            QVector<double> outliers;
            for (int t = 0; t < s->Count(); ++t) {
                const double v = s->YValue(t);
                if (v < s->AdjacentPoint1() || v > s->AdjacentPoint3()) outliers.push_back(v);
            }
            boxes->addData(static_cast<double>(k), s->AdjacentPoint1(), s->Quartile1(), s->Median(), s->Quartile3(),
                           s->AdjacentPoint3(), outliers);
        }
        BenchPeerSameTicks(plot.xAxis, ours.chart->BottomAxis());
        BenchPeerSameTicks(plot.yAxis, ours.chart->LeftAxis());
        plot.show();
    }
};
#endif

}  // namespace

// "bench_boxplot draw BOXES [runs]" times our redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 1, [](char** a) {
            return BenchDraw{std::string("box plot redraw, ") + a[0] + " boxes",
                             [c = std::make_shared<OurBoxes>(std::atoi(a[0]))] { c->Draw(); }};
        }))
        return 0;
    std::printf("ratio box statistics / std::sort, 1M samples: %.2fx (goal <= 2.0x)\n", StatisticsRatio());
    for (int boxes : {10, 100}) {
        OurBoxes ours(boxes);
        ours.Draw();
#ifdef KW_HAVE_QCUSTOMPLOT
        PeerBoxes peer(ours);
        const auto [our, theirs] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, 41);
        std::printf("box plot redraw 800x600, %d boxes of %d samples: %.0f us, peer: %.0f us\n", boxes, kBoxSamples,
                    our, theirs);
        std::printf("ratio ours / peer, box plot %d boxes: %.2fx (goal <= 0.5x)\n", boxes, our / theirs);
#else
        std::printf("box plot redraw 800x600, %d boxes: %.0f us (peer not built: no ratio)\n", boxes,
                    MedianMicros([&] { ours.Draw(); }, 41));
#endif
    }
    return 0;
}
