// Map series redraw: a 1024 x 768 chart holding a map of 1,000 filled
// polygons of 100 outline points each (100k points), against the peer
// plotting widget drawing the same outlines as 1,000 filled closed curves at
// the same size without antialiasing, timed in alternating blocks in the same
// run. Goal: 1.5x or below. Also reports the time of one click on the map
// (the polygons' bounding boxes are tested before their outlines).
#include "chart/series/PlotMapSeries.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMapWidth = 1024, kMapHeight = 768;
constexpr int kColumns = 40, kRows = 25, kOutline = 100;

// Polygon k: a wavy ring inside its cell of the 40 x 25 grid.
void Outline(int k, std::vector<double>& x, std::vector<double>& y) {
    const double cx = k % kColumns + 0.5, cy = k / kColumns + 0.5;
    x.resize(kOutline);
    y.resize(kOutline);
    for (int t = 0; t < kOutline; ++t) {
        const double a = 2 * M_PI * t / kOutline, r = 0.4 + 0.05 * std::sin(7 * a + k);
        x[static_cast<size_t>(t)] = cx + r * std::cos(a);
        y[static_cast<size_t>(t)] = cy + r * std::sin(a);
    }
}

class MapChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, kMapWidth - 20, kMapHeight - 40));
        CalcSize3DWalls();
    }
};

struct OurMap {
    OurMap() {
        chart = new MapChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kMapWidth, kMapHeight);
        map = new TMapSeries(owner.get());
        chart->AddSeries(map);
        map->Marks()->SetVisible(false);
        std::vector<double> x, y;
        for (int k = 0; k < kColumns * kRows; ++k) {
            Outline(k, x, y);
            TPlotPolygon* p = map->Shapes()->Add();
            p->Points()->BeginUpdate();
            for (int t = 0; t < kOutline; ++t) p->AddXY(x[static_cast<size_t>(t)], y[static_cast<size_t>(t)]);
            p->Points()->EndUpdate();
            p->SetZ(k % 97);
        }
        chart->BottomAxis()->SetMinMax(0, kColumns);
        chart->LeftAxis()->SetMinMax(0, kRows);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kMapWidth, kMapHeight);
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kMapWidth, kMapHeight)); }

    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    MapChart* chart;
    TMapSeries* map;
    TBitmap target;
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerMap {
    PeerMap() {
        plot.resize(kMapWidth, kMapHeight);
        plot.setNotAntialiasedElements(QCP::aeAll);
        std::vector<double> x, y;
        for (int k = 0; k < kColumns * kRows; ++k) {
            Outline(k, x, y);
            auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
            QVector<double> t(kOutline + 1), cx(kOutline + 1), cy(kOutline + 1);
            for (int i = 0; i <= kOutline; ++i) {
                t[i] = i;
                cx[i] = x[static_cast<size_t>(i % kOutline)];
                cy[i] = y[static_cast<size_t>(i % kOutline)];
            }
            curve->setData(t, cx, cy, true);
            curve->setPen(QPen(Qt::black));
            curve->setBrush(QColor::fromHsv((k * 37) % 360, 200, 220));
        }
        plot.xAxis->setRange(0, kColumns);
        plot.yAxis->setRange(0, kRows);
        plot.show();
    }
    void Replot() { plot.replot(QCustomPlot::rpImmediateRefresh); }
    QCustomPlot plot;
};
#endif

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    const int runs = 21;
    OurMap ours;
    ours.Draw();
    // Clicks over the whole plot, most inside a polygon, some between them.
    long hits = 0;
    const int clicks = 2000;
    const double clickMicros = MedianMicros(
        [&] {
            for (int i = 0; i < clicks; ++i) {
                const int x = 60 + (i * 7919) % (kMapWidth - 80), y = 20 + (i * 104729) % (kMapHeight - 60);
                hits += ours.map->Clicked(x, y) >= 0;
            }
        },
        5, 1);
    std::printf("map of %d polygons, %d outline points: one click %.2f us (%ld hits)\n", kColumns * kRows,
                kColumns * kRows * kOutline, clickMicros / clicks, hits);
#ifdef KW_HAVE_QCUSTOMPLOT
    PeerMap peer;
    const auto [our, theirs] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, runs);
    std::printf("map redraw %dx%d: %.0f us\n", kMapWidth, kMapHeight, our);
    std::printf("peer filled curves replot, same outlines and size, no antialiasing: %.0f us\n", theirs);
    std::printf("ratio ours / peer, map: %.2fx (goal <= 1.5x)\n", our / theirs);
#else
    std::printf("map redraw %dx%d: %.0f us\n", kMapWidth, kMapHeight, MedianMicros([&] { ours.Draw(); }, runs));
    std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    return 0;
}
