// Chart canvas overhead: lines, polylines and filled polygons drawn through
// the chart engine's 3D canvas into an 800 x 600 buffer, in 2D and projected
// (orthogonal 3D), beside the same figures drawn with raw device-context
// calls on the same kind of bitmap. The difference is the engine's own cost
// per primitive.
#include "chart/engine/PlotCanvas.h"

#include "platform/win/Forms.h"
#include "platform/gdi/WinGdi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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

}  // namespace

BENCHMARK_MAIN();
