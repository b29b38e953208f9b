// Triangle surface of 1k, 5k and 20k scattered points on a 1024 x 768 chart:
// the triangulation alone against Qhull's Delaunay triangulation of the same
// points (Debian's libqhull-dev), timed in alternating blocks in the same run
// (goal: 10x or below), and the drawing reported apart: a drawing after the
// points changed (triangulation and drawing) and a second drawing without a
// change, which must cost the drawing only.
#include "chart/engine/Chart.h"
#include "chart/series/PlotTriSurface.h"

#include "BenchChart.h"

#ifdef KW_HAVE_QHULL
#include <libqhull_r/qhull_ra.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kSurfaceWidth = 1024, kSurfaceHeight = 768;

class SurfaceChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, kSurfaceWidth - 20, kSurfaceHeight - 40));
        CalcSize3DWalls();
    }
};

struct Surface {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    SurfaceChart* chart = new SurfaceChart(owner.get());
    TTriSurfaceSeries* series = new TTriSurfaceSeries(owner.get());
    TBitmap target;
    std::vector<double> x, z;

    explicit Surface(int n) {
        chart->SetBounds(0, 0, kSurfaceWidth, kSurfaceHeight);
        chart->AddSeries(series);
        series->GalleryChanged3D(true);  // the 3D view of the gallery
        series->Marks()->SetVisible(false);
        target.SetPixelFormat(pf32bit);
        target.SetSize(kSurfaceWidth, kSurfaceHeight);
        std::mt19937 rng(n);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < n; ++i) {
            x.push_back(u(rng));
            z.push_back(u(rng));
            series->AddXYZ(x.back(), std::exp(2 * z.back()) * std::cos(6 * x.back() * z.back()), z.back());
        }
    }
    void Draw() { chart->Draw(target.Canvas(), TRect(0, 0, kSurfaceWidth, kSurfaceHeight)); }
    // A change that leaves the points where they are but makes the series
    // triangulate again.
    void Touch() { series->SetZValue(0, series->GetZValue(0)); }
};

#ifdef KW_HAVE_QHULL
// Qhull's Delaunay triangulation of the same points; returns its triangle count.
int QhullDelaunay(std::vector<coordT>& points) {
    qhT qhStorage;
    qhT* qh = &qhStorage;
    qh_zero(qh, stderr);
    char flags[] = "qhull d Qt Qbb";
    int triangles = -1;
    if (qh_new_qhull(qh, 2, static_cast<int>(points.size() / 2), points.data(), False, flags, nullptr, stderr) == 0) {
        triangles = 0;
        facetT* facet;
        FORALLfacets {
            if (!facet->upperdelaunay) ++triangles;
        }
    }
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return triangles;
}
#endif

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    for (int n : {1000, 5000, 20000}) {
        Surface s(n);
        const int runs = n >= 20000 ? 15 : 31;
        TTriangulation tri;
        auto ours = [&] { TriangulateXZ(s.x.data(), s.z.data(), n, tri); };
#ifdef KW_HAVE_QHULL
        std::vector<coordT> points;
        for (int i = 0; i < n; ++i) {
            points.push_back(s.x[static_cast<size_t>(i)]);
            points.push_back(s.z[static_cast<size_t>(i)]);
        }
        int theirTriangles = 0;
        const auto [triangulation, peer] =
            AlternatingMedians(ours, [&] { theirTriangles = QhullDelaunay(points); }, runs);
        std::printf("triangulation of %d points: %.0f us (%zu triangles)\n", n, triangulation, tri.Triangles.size());
        std::printf("Qhull Delaunay of the same points: %.0f us (%d triangles)\n", peer, theirTriangles);
        std::printf("ratio ours / Qhull, %d points: %.2fx (goal <= 10x)\n", n, triangulation / peer);
#else
        std::printf("triangulation of %d points: %.0f us\n", n, MedianMicros(ours, runs));
        std::printf("Qhull not built (libqhull-dev missing): no ratio\n");
#endif
        s.Draw();
        const int before = s.series->Triangulations();
        const double again = MedianMicros([&] { s.Draw(); }, runs);
        const int built = s.series->Triangulations() - before;
        const double changed = MedianMicros(
            [&] {
                s.Touch();
                s.Draw();
            },
            runs);
        std::printf("drawing 1024x768 after a change of the points (triangulation and drawing): %.0f us\n", changed);
        std::printf("second drawing without a change: %.0f us, triangulations built meanwhile: %d\n", again, built);
    }
    return 0;
}
