// The grid series against plain computations and the peer plot: a colour
// grid of 1000 x 1000 cells drawn into a 1024 x 768 chart against the peer's
// colour map of the same data; the level lines of a noisy 1000 x 1000 field
// with 50 levels against a plain marching-squares pass joined through an
// end-point map; the index of an irregular 1000 x 1000 grid against sorting
// and de-duplicating its X and Z values.
#include "chart/series/DizOzadu.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Both drawing sides use the same pixel size, so they fill equal pictures. kCells is the side of
// all three test grids: 1000 x 1000 gives 1,000,000 points, which still fits the int counts and
// capacities used below.
constexpr int kGridWidth = 1024, kGridHeight = 768, kCells = 1000;

// A smooth field: the waves stay within -50 to 50 and the slope adds at most 30 at position (1000,
// 1000). Being a pure function of the position, it gives our grid and the peer the same data
// without a shared array.
double Field(int x, int z) {
    return std::sin(x * 0.011) * std::cos(z * 0.007) * 50 + 0.02 * x + 0.01 * z;
}
// Noise that does not repeat along a row: a hash of the position.
double Noise(int x, int z) {
    // The arithmetic is unsigned on purpose: the products may overflow, and unsigned overflow
    // wraps by definition, so a position gives the same value in every run.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits become 0 to 1 and then -0.5 to 0.5, both ends included.
    return (h & 0xFFFF) / 65535.0 - 0.5;
}

class GridChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    // Fixed margins give a plot area from (60, 20) to (1004, 728), 944 x 708 pixels.
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, kGridWidth - 20, kGridHeight - 40));
        CalcSize3DWalls();
    }
};

// The owner is initialised before the constructor body runs, so the chart and the series can be
// handed to it there. They are raw pointers that the owner frees; do not delete them separately.
struct OurColorGrid {
    OurColorGrid() {
        chart = new GridChart(owner.get());
        chart->SetView3D(false);
        chart->SetBounds(0, 0, kGridWidth, kGridHeight);
        series = new TColorGridSeries(owner.get());
        chart->AddSeries(series);
        // With 1000 cells across 944 pixels a cell is narrower than a pixel, so outlines would
        // cover the colours and add work that the peer does not do.
        series->Pen()->SetVisible(false);
        for (TChartValueList* l : {series->XValues(), series->YValues(), series->ZValues()})
            l->SetCapacity(kCells * kCells);
        for (int z = 1; z <= kCells; ++z)
            for (int x = 1; x <= kCells; ++x) series->AddXYZ(x, Field(x, z), z);
        // The peer's axes get this same range, 1 to 1001, so both sides scale the cells alike.
        chart->BottomAxis()->SetMinMax(1, kCells + 1);
        chart->LeftAxis()->SetMinMax(1, kCells + 1);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kGridWidth, kGridHeight);
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kGridWidth, kGridHeight)); }
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    GridChart* chart;
    TColorGridSeries* series;
    TBitmap target;
};

#ifdef KW_HAVE_QCUSTOMPLOT
struct PeerColorMap {
    PeerColorMap() {
        plot.resize(kGridWidth, kGridHeight);
        plot.setNotAntialiasedElements(QCP::aeAll);
        // The plot takes ownership of the map through its axes, so there is no delete here.
        map = new QCPColorMap(plot.xAxis, plot.yAxis);
        map->data()->setSize(kCells, kCells);
        // The range names the centres of the first and last cells, not their outer edges: 1 to
        // 1000 over 1000 cells puts cell index i at position i + 1, hence the + 1 in the calls of
        // Field below.
        map->data()->setRange(QCPRange(1, kCells), QCPRange(1, kCells));
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) map->data()->setCell(x, z, Field(x + 1, z + 1));
        map->setGradient(QCPColorGradient::gpGrayscale);
        // This takes the smallest and largest value from the cells, so it has to follow the
        // filling loop.
        map->rescaleDataRange();
        plot.xAxis->setRange(1, kCells + 1);
        plot.yAxis->setRange(1, kCells + 1);
        // An immediate refresh repaints only a visible widget, so the plot is shown even though
        // nobody looks at it.
        plot.show();
    }
    // Our grid colours its cells at every drawing: the peer is made to as
    // well (a changed cell has it colour its whole picture again).
    void Replot() {
        // The value is the one already stored in that cell, so the picture stays the same from run
        // to run.
        map->data()->setCell(0, 0, Field(1, 1));
        // The immediate refresh repaints within the call; a queued one would fall outside the
        // measured time.
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    QCustomPlot plot;
    QCPColorMap* map;
};
#endif

// The plain marching squares: each cell's crossings of a level, one or two
// segments by the corners' signs, joined into polylines through a map from
// the end points to the polylines ending there.
struct PlainContour {
    struct P {
        double x, z;
    };
    struct Line {
        std::vector<P> pts;
    };
    // Two neighbouring cells compute the crossing on their common edge in opposite directions, so
    // the results may differ in the last bits. Rounding to millionths lets such points meet: 2.3
    // and 2.3000000001 both become 2300000.
    static std::uint64_t Key(const P& p) {
        const auto qx = static_cast<std::int64_t>(std::llround(p.x * 1e6));
        const auto qz = static_cast<std::int64_t>(std::llround(p.z * 1e6));
        return static_cast<std::uint64_t>(qx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(qz);
    }
    // Expects n x n values in y, row by row, with point (x, z) at z * n + x. Each level starts
    // with an empty list and map, and only the number of polylines is kept, summed over the
    // levels.
    size_t Run(const std::vector<double>& y, int n, const std::vector<double>& levels) {
        size_t lines = 0;
        for (double level : levels) {
            std::vector<Line> out;
            // Holds indices into out rather than pointers, because out may move its elements as it
            // grows.
            std::unordered_map<std::uint64_t, int> ends;
            auto add = [&](const P& a, const P& b) {
                auto ia = ends.find(Key(a)), ib = ends.find(Key(b));
                if (ia == ends.end() && ib == ends.end()) {
                    out.push_back({{a, b}});
                    const int id = static_cast<int>(out.size()) - 1;
                    ends[Key(a)] = id;
                    ends[Key(b)] = id;
                } else if (ia != ends.end()) {
                    // The index is copied first, since erasing the entry makes the iterator
                    // invalid.
                    const int id = ia->second;
                    ends.erase(ia);
                    out[static_cast<size_t>(id)].pts.push_back(b);
                    ends[Key(b)] = id;
                } else {
                    const int id = ib->second;
                    ends.erase(ib);
                    out[static_cast<size_t>(id)].pts.push_back(a);
                    ends[Key(a)] = id;
                }
            };
            for (int z = 0; z + 1 < n; ++z)
                for (int x = 0; x + 1 < n; ++x) {
                    // Values and corner positions go round the cell in the same order, so edge k
                    // joins corner k to corner (k + 1) % 4.
                    const double v[4] = {y[static_cast<size_t>(z) * n + x], y[static_cast<size_t>(z) * n + x + 1],
                                         y[static_cast<size_t>(z + 1) * n + x + 1], y[static_cast<size_t>(z + 1) * n + x]};
                    const P c[4] = {{double(x), double(z)}, {x + 1.0, double(z)}, {x + 1.0, z + 1.0}, {double(x), z + 1.0}};
                    // Bit k is set when corner k lies above the level; a value equal to the level
                    // counts as not above. Codes 0 and 15 have all corners on one side, so no edge
                    // is crossed.
                    int code = 0;
                    for (int k = 0; k < 4; ++k) code |= (v[k] > level ? 1 : 0) << k;
                    if (code == 0 || code == 15) continue;
                    P cross[4];
                    int m = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int k2 = (k + 1) % 4;
                        if ((v[k] > level) != (v[k2] > level)) {
                            // The two corners lie on different sides, so the divisor is never
                            // zero. With corner values 2 and 6 and level 3, t is 0.25 and the
                            // crossing lies a quarter of the way along the edge.
                            const double t = (level - v[k]) / (v[k2] - v[k]);
                            cross[m++] = {c[k].x + t * (c[k2].x - c[k].x), c[k].z + t * (c[k2].z - c[k].z)};
                        }
                    }
                    // Going round the ring the side changes an even number of times, so here m is
                    // 2 or 4 and the first two entries are set. Four crossings mean that diagonal
                    // corners agree (codes 5 and 10); they are paired in edge order, which cuts
                    // off corners 1 and 3.
                    add(cross[0], cross[1]);
                    if (m == 4) add(cross[2], cross[3]);
                }
            lines += out.size();
        }
        return lines;
    }
};

}  // namespace

int main() {
    // The last argument 0 keeps a platform already set in the environment. This has to come before
    // the Qt application is made, which reads the variable.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    const int runs = 11;

    {
        // Each benchmark has its own block, so its million points are released before the next one
        // starts.
        OurColorGrid ours;
#ifdef KW_HAVE_QCUSTOMPLOT
        PeerColorMap peer;
        const auto [a, b] = AlternatingMedians([&] { ours.Draw(); }, [&] { peer.Replot(); }, runs);
        std::printf("colour grid 1000x1000 in 1024x768: %.0f us; peer colour map, same data: %.0f us\n", a, b);
        std::printf("ratio ours / peer, colour grid: %.2fx (goal <= 1.5x)\n", a / b);
#else
        std::printf("colour grid 1000x1000 in 1024x768: %.0f us\n", MedianMicros([&] { ours.Draw(); }, runs));
        std::printf("peer not built (libqcustomplot-dev missing): no ratio\n");
#endif
    }

    {
        std::unique_ptr<TComponent> owner(new TComponent(nullptr));
        auto* contour = new TContourSeries(owner.get());
        std::vector<double> field(static_cast<size_t>(kCells) * kCells);
        for (TChartValueList* l : {contour->XValues(), contour->YValues(), contour->ZValues()})
            l->SetCapacity(kCells * kCells);
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) {
                // The noise shifts a value by at most 1.5 either way, which breaks the smooth
                // level lines into many small pieces.
                const double v = Field(x, z) + 3 * Noise(x, z);
                field[static_cast<size_t>(z) * kCells + x] = v;
                contour->AddXYZ(x, v, z);
            }
        contour->SetNumLevels(50);
        contour->DoBeforeDrawChart();
        std::vector<double> levels;
        // The plain pass gets the series' own level values, so both trace the same 50 levels over
        // the same field.
        for (int i = 0; i < contour->Levels()->Count(); ++i) levels.push_back(contour->Levels()->Get(i)->UpToValue());
        PlainContour plain;
        size_t plainLines = 0;
        const auto [a, b] = AlternatingMedians([&] { contour->TraceLevels(); },
                                               [&] { plainLines = plain.Run(field, kCells, levels); }, 5);
        size_t ourLines = 0;
        for (int i = 0; i < contour->Levels()->Count(); ++i) ourLines += contour->Levels()->Get(i)->Segments.size();
        std::printf("contour of a noisy 1000x1000 field, 50 levels: %.0f us (%zu polylines); "
                    "plain marching squares joined by an end-point map: %.0f us (%zu polylines)\n",
                    a, ourLines, b, plainLines);
        std::printf("ratio ours / plain, contour: %.2fx (goal <= 3x)\n", a / b);
    }

    {
        std::unique_ptr<TComponent> owner(new TComponent(nullptr));
        auto* grid = new TColorGridSeries(owner.get());
        grid->SetIrregularGrid(true);
        for (TChartValueList* l : {grid->XValues(), grid->YValues(), grid->ZValues()}) l->SetCapacity(kCells * kCells);
        // Uneven, non-integer positions, added row by row.
        std::vector<double> xs(kCells), zs(kCells);
        for (int i = 0; i < kCells; ++i) {
            // The noise moves a position by at most 0.125, so neighbours stay at least 1.12 apart
            // in X and 0.66 in Z. All positions are therefore distinct and rising: 1000 of each.
            xs[static_cast<size_t>(i)] = i * 1.37 + 0.25 * Noise(i, 7);
            zs[static_cast<size_t>(i)] = i * 0.91 + 0.25 * Noise(3, i);
        }
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) grid->AddXYZ(xs[static_cast<size_t>(x)], x + z, zs[static_cast<size_t>(z)]);
        // Taken after the last point is added, as adding could move the storage.
        const double* xv = grid->XValues()->Values();
        const double* zv = grid->ZValues()->Values();
        const int n = grid->Count();
        size_t distinct = 0;
        // A value written in place makes the index be built again.
        const auto [a, b] = AlternatingMedians(
            [&] {
                grid->XValues()->SetValue(0, grid->XValues()->Value(0));
                grid->FillGridIndex();
            },
                                               [&] {
                                                   // Fresh copies keep the series' own order intact and
                                                   // give every run unsorted input; the copying is part
                                                   // of the measured time.
                                                   std::vector<double> x(xv, xv + n), z(zv, zv + n);
                                                   std::sort(x.begin(), x.end());
                                                   // unique drops only adjacent equals, hence the sort
                                                   // before it. Exact comparison is enough because
                                                   // repeated positions come from the same stored
                                                   // double.
                                                   x.erase(std::unique(x.begin(), x.end()), x.end());
                                                   std::sort(z.begin(), z.end());
                                                   z.erase(std::unique(z.begin(), z.end()), z.end());
                                                   // A sum, not a product: 1000 X and 1000 Z values
                                                   // give 2000, to be compared with the two counts
                                                   // printed for our index.
                                                   distinct = x.size() + z.size();
                                               },
                                               runs);
        std::printf("irregular grid index of 1000x1000 points: %.0f us (%d x %d); sort and unique of X and Z: %.0f us (%zu)\n",
                    a, grid->NumXValues(), grid->NumZValues(), b, distinct);
        std::printf("ratio ours / sort, irregular grid index: %.2fx (goal <= 2x)\n", a / b);
    }
    return 0;
}
