// Colour grid redraw: an 800 x 600 chart of a 1000 x 1000 colour grid
// coloured by its value range, redrawn unchanged and with one cell's value
// changed before each drawing, against the peer plotting widget's colour map
// of the same values, size and gradient ends without antialiasing or
// interpolation, changed the same way, timed in alternating blocks in the
// same run. Goal: 0.5x or below, both.
#include "chart/series/DizOzadu.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include "BenchPeer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

constexpr int kCells = 1000;

double Value(int x, int z) { return 50 + 30 * std::sin(x * 0.013) * std::cos(z * 0.007) + (x * 7 + z * 13) % 17; }

struct OurGrid {
    OurGrid() {
        chart = new BenchChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kWidth, kHeight);
        grid = new TColorGridSeries(owner.get());
        grid->Pen()->SetVisible(false);
        grid->SetStartColor(clRed);
        grid->SetEndColor(clBlue);
        chart->AddSeries(grid);
        for (TChartValueList* l : {grid->XValues(), grid->YValues(), grid->ZValues()}) l->SetCapacity(kCells * kCells);
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) grid->AddXYZ(x, Value(x, z), z);
        chart->BottomAxis()->SetMinMax(0, kCells);
        chart->LeftAxis()->SetMinMax(0, kCells);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kWidth, kHeight);
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kWidth, kHeight)); }
    // One cell inside the value range, changed back and forth.
    void ChangeOneCell() {
        const int i = (kCells / 2) * kCells + kCells / 3;
        grid->YValues()->SetValue(i, (++changes % 2) ? 55.0 : 56.0);
    }
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    BenchChart* chart;
    TColorGridSeries* grid;
    TBitmap target;
    int changes = 0;
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerGrid : BenchPeerPlot {
    PeerGrid() : BenchPeerPlot(0, nullptr) {
        map = new QCPColorMap(plot.xAxis, plot.yAxis);
        map->data()->setSize(kCells, kCells);
        map->data()->setRange(QCPRange(0.5, kCells - 0.5), QCPRange(0.5, kCells - 0.5));
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) map->data()->setCell(x, z, Value(x, z));
        QCPColorGradient g;
        g.setColorStopAt(0, Qt::blue);
        g.setColorStopAt(1, Qt::red);
        g.setLevelCount(256);
        map->setGradient(g);
        map->setInterpolate(false);
        map->rescaleDataRange(true);
        plot.xAxis->setRange(0, kCells);
        plot.yAxis->setRange(0, kCells);
        plot.show();
    }
    void ChangeOneCell() { map->data()->setCell(kCells / 3, kCells / 2, (++changes % 2) ? 55.0 : 56.0); }
    QCPColorMap* map;
    int changes = 0;
};
#endif

}  // namespace

// "bench_colorgrid draw [runs]" times our unchanged redraw alone, for a profiler.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    if (BenchDrawCommand(argc, argv, 0, [](char**) {
            return BenchDraw{"colour grid redraw, unchanged", [c = std::make_shared<OurGrid>()] { c->Draw(); }};
        }))
        return 0;
    const int runs = 41;
    OurGrid ours;
    ours.Draw();
#ifdef KW_HAVE_QCUSTOMPLOT
    PeerGrid peer;
    peer.Replot();
    {
        const auto [our, theirs] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, runs);
        std::printf("colour grid %dx%d redraw 800x600, unchanged: %.0f us, peer: %.0f us\n", kCells, kCells, our, theirs);
        std::printf("ratio ours / peer, colour grid unchanged: %.2fx (goal <= 0.5x)\n", our / theirs);
    }
    {
        const auto [our, theirs] = AlternatingMedians(
            [&] {
                ours.ChangeOneCell();
                ours.Draw();
            },
            [&] {
                peer.ChangeOneCell();
                peer.Replot();
            },
            runs);
        std::printf("colour grid %dx%d redraw 800x600, one cell changed: %.0f us, peer: %.0f us\n", kCells, kCells, our,
                    theirs);
        std::printf("ratio ours / peer, colour grid one cell changed: %.2fx (goal <= 0.5x)\n", our / theirs);
    }
#else
    std::printf("colour grid %dx%d redraw 800x600, unchanged: %.0f us (peer not built: no ratio)\n", kCells, kCells,
                MedianMicros([&] { ours.Draw(); }, runs));
#endif
    return 0;
}
