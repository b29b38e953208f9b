// Chart canvas overhead: lines, polylines and filled polygons drawn through
// the chart engine's 3D canvas into an 800 x 600 buffer, in 2D and projected
// (orthogonal 3D), beside the same figures drawn with raw device-context
// calls on the same kind of bitmap. The difference is the engine's own cost
// per primitive. The 1M-point polyline is also set against Qt's raster
// engine drawing the same points on an image of the same size, and counts
// the memory allocations a call makes (there should be none).
#include "chart/engine/PlotCanvas.h"
#include "BenchRatio.h"

#include "platform/win/Forms.h"
#include "platform/gdi/WinGdi.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the program is counted, so a benchmark can tell how
// many a call makes.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kW = 800, kH = 600;

TPointArray Zigzag(int n) {
    TPointArray pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = {(i * 7) % kW, static_cast<int>(300 + 250 * std::sin(i * 0.05))};
    return pts;
}

TPointArray Star() {
    TPointArray pts;
    for (int i = 0; i < 10; ++i) {
        const double a = i * 3.14159265358979 / 5, r = i % 2 ? 60 : 150;
        pts.push_back({400 + static_cast<int>(r * std::cos(a)), 300 + static_cast<int>(r * std::sin(a))});
    }
    return pts;
}

// A chart canvas bound to its own 800 x 600 buffer.
struct Engine {
    explicit Engine(bool is3D) {
        InitApplication();
        screen.SetSize(kW, kH);
        canvas.InitWindow(screen.Canvas(), &view, clWhite, is3D, TRect(0, 0, kW, kH));
        canvas.Projection(100, TRect(0, 0, kW, kH), TRect(0, 0, kW, kH));
        canvas.ResetState();
    }
    TBitmap screen;
    TView3DOptions view{nullptr};
    TPlotCanvas3D canvas;
};

// A raw device context on an 800 x 600 bitmap.
struct Raw {
    Raw() {
        InitApplication();
        bitmap.SetSize(kW, kH);
        dc = bitmap.Canvas()->Handle();
    }
    TBitmap bitmap;
    HDC dc;
};

void BM_EngineLine2D(benchmark::State& state) {
    Engine e(false);
    int i = 0;
    for (auto _ : state) {
        e.canvas.Line(i % kW, 0, kW - 1 - i % kW, kH - 1);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineLine2D);

void BM_EngineLine3D(benchmark::State& state) {
    Engine e(true);
    int i = 0;
    for (auto _ : state) {
        e.canvas.LineWithZ(i % kW, 0, kW - 1 - i % kW, kH - 1, i % 50);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineLine3D);

void BM_RawLine(benchmark::State& state) {
    Raw r;
    int i = 0;
    for (auto _ : state) {
        MoveToEx(r.dc, i % kW, 0, nullptr);
        LineTo(r.dc, kW - 1 - i % kW, kH - 1);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawLine);

void BM_EnginePolyline2D(benchmark::State& state) {
    Engine e(false);
    const TPointArray pts = Zigzag(static_cast<int>(state.range(0)));
    for (auto _ : state) e.canvas.Polyline(pts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnginePolyline2D)->Arg(100)->Arg(1000);

void BM_EnginePolyline3D(benchmark::State& state) {
    Engine e(true);
    const TPointArray pts = Zigzag(static_cast<int>(state.range(0)));
    for (auto _ : state) e.canvas.Polyline(pts, 20);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnginePolyline3D)->Arg(100)->Arg(1000);

void BM_RawPolyline(benchmark::State& state) {
    Raw r;
    const TPointArray zig = Zigzag(static_cast<int>(state.range(0)));
    std::vector<POINT> pts;
    for (const TPoint& p : zig) pts.push_back({p.x, p.y});
    for (auto _ : state) Polyline(r.dc, pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawPolyline)->Arg(100)->Arg(1000);

void BM_EnginePolygon2D(benchmark::State& state) {
    Engine e(false);
    const TPointArray pts = Star();
    e.canvas.Brush()->SetColor(clRed);
    for (auto _ : state) e.canvas.Polygon(pts);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnginePolygon2D);

void BM_EnginePolygon3D(benchmark::State& state) {
    Engine e(true);
    const TPointArray pts = Star();
    e.canvas.Brush()->SetColor(clRed);
    for (auto _ : state) e.canvas.PolygonWithZ(pts, 20);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnginePolygon3D);

void BM_RawPolygon(benchmark::State& state) {
    Raw r;
    r.bitmap.Canvas()->Brush()->SetColor(clRed);
    r.bitmap.Canvas()->FillRect(TRect(0, 0, 1, 1));  // selects the red brush into the context
    std::vector<POINT> pts;
    for (const TPoint& p : Star()) pts.push_back({p.x, p.y});
    for (auto _ : state) Polygon(r.dc, pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawPolygon);

// A polyline of a million points, as a long series is drawn: through the
// chart canvas in 2D and projected, against QPainter::drawPolyline with a
// 1-pixel pen on an image of the same size.
constexpr int kMillion = 1000000;

// A measured series squeezed into the chart's width: the x steps are
// fractions of a pixel, the y values a slow wave with noise on it.
const TPointArray& MillionPoints() {
    static const TPointArray pts = [] {
        TPointArray v(kMillion);
        for (int i = 0; i < kMillion; ++i)
            v[size_t(i)] = {20 + int(std::int64_t(i) * (kW - 40) / kMillion),
                            300 + int(200 * std::sin(i * 3.0e-5)) + int(std::int64_t(i) * 7919 % 41) - 20};
        return v;
    }();
    return pts;
}

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations())));
}

void BM_CanvasPolyline1M_2D(benchmark::State& state) {
    Engine e(false);
    const TPointArray& pts = MillionPoints();
    e.canvas.Polyline(pts);
    const long long before = gAllocations.load();
    for (auto _ : state) e.canvas.Polyline(pts);
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_CanvasPolyline1M_2D)->Unit(benchmark::kMillisecond);

void BM_CanvasPolyline1M_3D(benchmark::State& state) {
    Engine e(true);
    const TPointArray& pts = MillionPoints();
    e.canvas.Polyline(pts, 20);
    const long long before = gAllocations.load();
    for (auto _ : state) e.canvas.Polyline(pts, 20);
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_CanvasPolyline1M_3D)->Unit(benchmark::kMillisecond);

void BM_QtPolyline1M(benchmark::State& state) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    const TPointArray& pts = MillionPoints();
    QPolygon poly;
    poly.reserve(kMillion);
    for (const TPoint& p : pts) poly << QPoint(p.x, p.y);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, state.range(0)));
    painter.drawPolyline(poly);
    for (auto _ : state) painter.drawPolyline(poly);
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_QtPolyline1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

KW_BENCHMARK_MAIN_WITH_RATIOS({{"BM_CanvasPolyline1M_2D", "BM_QtPolyline1M/0"}, {"BM_CanvasPolyline1M_3D", "BM_QtPolyline1M/0"}})
