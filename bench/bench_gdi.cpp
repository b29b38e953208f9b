// Device-context throughput: lines, polylines, rectangles, polygons, text runs
// and blits through the drawing layer, beside the same work done with a raw
// QPainter on the same image (built when the Qt headers are visible to the
// benchmarks). Clearing a window's back buffer is set against filling the
// same image with Qt, and the ratios close the run.
#include "platform/gdi/GdiSurface.h"
#include "platform/gdi/WinGdi.h"
#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#if __has_include(<QPainter>)
#include "platform/gdi/GdiQt.h"
#include <QPainter>
// Turns on the raw QPainter half further down, which needs both Qt's own header and the
// conversions in GdiQt.h.
#define KW_BENCH_QT 1
#endif

namespace {

// Image size in pixels. The fill benchmarks count pixels as items: 800 * 600 = 480,000 per
// iteration.
constexpr int kW = 800, kH = 600;

// x advances by 7 and wraps at the image width, so point 114 lies at 798 and point 115 at 5: the
// line leaps back across the image there. y swings between 50 and 550, which keeps the points
// inside the image. A caller that reads pts[0] needs n of at least 1.
std::vector<POINT> Zigzag(int n) {
    std::vector<POINT> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pts[static_cast<size_t>(i)] = POINT{(i * 7) % kW, static_cast<LONG>(300 + 250 * std::sin(i * 0.05))};
    return pts;
}

// Each run makes its own, so a background mode, pen or clip set in one run does not reach the
// next. Not to be copied, since the destructor frees both handles.
struct Target {
    Target() : surface(CreateGdiSurface(kW, kH)), dc(CreateSurfaceDC(surface, POINT{0, 0}, nullptr)) {}
    ~Target() {
        DeleteDC(dc);
        DestroyGdiSurface(surface);
    }
    // Declared before dc because members are initialised in this order and dc is made from
    // surface.
    GdiSurface* surface;
    HDC dc;
};

void BM_GdiLineTo(benchmark::State& state) {
    Target t;
    auto pts = Zigzag(1000);
    for (auto _ : state) {
        // Back to the start each round, or the first LineTo would draw from the last point of the
        // round before. That first call has no length, so 1000 calls give 999 segments.
        MoveToEx(t.dc, pts[0].x, pts[0].y, nullptr);
        for (const POINT& p : pts) LineTo(t.dc, p.x, p.y);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GdiLineTo);

void BM_GdiPolyline(benchmark::State& state) {
    Target t;
    auto pts = Zigzag(1000);
    // The same path in one call, still counted as 1000 items so that the rate compares with
    // BM_GdiLineTo.
    for (auto _ : state) Polyline(t.dc, pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GdiPolyline);

void BM_GdiRectangle(benchmark::State& state) {
    Target t;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) Rectangle(t.dc, i, i, i + 50, i + 30);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GdiRectangle);

void BM_GdiPolygon(benchmark::State& state) {
    Target t;
    // With 200 points the zigzag wraps once and the closed outline crosses itself, so the fill
    // rule matters.
    auto pts = Zigzag(200);
    for (auto _ : state) Polygon(t.dc, pts.data(), static_cast<int>(pts.size()));
}
BENCHMARK(BM_GdiPolygon);

void BM_GdiTextOut(benchmark::State& state) {
    Target t;
    // Glyphs only, with no background box behind them, as QPainter draws text by default. The 32
    // below is the length of the literal and must change with it.
    SetBkMode(t.dc, TRANSPARENT);
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) TextOut(t.dc, 10, 10 + i * 14, "Current 1.234 A  Voltage 5.678 V", 32);
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_GdiTextOut);

void BM_GdiBitBlt(benchmark::State& state) {
    Target t;
    HDC mem = CreateCompatibleDC(t.dc);
    HBITMAP bm = CreateBitmap(200, 150, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bm);
    for (auto _ : state)
        for (int i = 0; i < 10; ++i) BitBlt(t.dc, i * 20, i * 10, 200, 150, mem, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 10);
    // The bitmap is taken out of the memory context first: GDI does not delete an object that is
    // still selected.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}
BENCHMARK(BM_GdiBitBlt);

// A window's background erase: the whole back buffer filled with a solid
// brush through a window's device context, clipped as a paint is.
void BM_GdiClearBackBuffer(benchmark::State& state) {
    GdiSurface* surface = CreateGdiSurface(kW, kH);
    HRGN visible = CreateRectRgn(0, 0, kW, kH);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, visible);
    // A system brush, shared and owned by the system, so it is not deleted at the end.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const RECT all{0, 0, kW, kH};
    for (auto _ : state) FillRect(dc, &all, face);
    state.SetItemsProcessed(state.iterations() * kW * kH);
    // The context goes before the region and the surface it was made with.
    DeleteDC(dc);
    DeleteObject(visible);
    DestroyGdiSurface(surface);
}
BENCHMARK(BM_GdiClearBackBuffer);

// A long dashed wide path of which a small clip shows a part (a zoomed
// chart): only what can reach the clip is stroked. Against the same path
// drawn whole.
void DashedWidePath(benchmark::State& state, bool clipped) {
    Target t;
    std::vector<POINT> pts(20000);
    // Multiplied before divided, as i / pts.size() alone would be 0 in integers. 20,000 points
    // over 800 columns put 25 in each: point 25 is the first with x = 1.
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = POINT{LONG(i * kW / pts.size()), static_cast<LONG>(300 + 250 * std::sin(double(i) * 0.01))};
    LOGBRUSH lb{BS_SOLID, 0x000000, 0};
    // A geometric pen, because a cosmetic one is limited to a width of one pixel.
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(t.dc, pen);
    // 40 columns of 25 points: about 1,000 of the 20,000 points lie within the clip's width.
    if (clipped) IntersectClipRect(t.dc, 380, 250, 420, 350);
    for (auto _ : state) Polyline(t.dc, pts.data(), static_cast<int>(pts.size()));
    SelectObject(t.dc, old);
    DeleteObject(pen);
}
void BM_GdiDashedWidePathClipped(benchmark::State& state) { DashedWidePath(state, true); }
BENCHMARK(BM_GdiDashedWidePathClipped)->Unit(benchmark::kMillisecond);
void BM_GdiDashedWidePathWhole(benchmark::State& state) { DashedWidePath(state, false); }
BENCHMARK(BM_GdiDashedWidePathWhole)->Unit(benchmark::kMillisecond);

#ifdef KW_BENCH_QT
// The same work with a raw QPainter on the surface's image.
void BM_QtLines(benchmark::State& state) {
    Target t;
    auto pts = Zigzag(1000);
    // Declared after the target, so the painter ends before the surface under it is destroyed.
    // This order holds in each Qt benchmark that paints.
    QPainter p(&GdiSurfaceImage(t.surface));
    p.setPen(QPen(Qt::black, 0));
    for (auto _ : state)
        for (size_t i = 1; i < pts.size(); ++i) p.drawLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QtLines);

void BM_QtPolyline(benchmark::State& state) {
    Target t;
    auto pts = Zigzag(1000);
    QPolygon poly;
    // Converted ahead of the loop, so that only the drawing is timed.
    for (const POINT& q : pts) poly << QPoint(q.x, q.y);
    QPainter p(&GdiSurfaceImage(t.surface));
    p.setPen(QPen(Qt::black, 0));
    for (auto _ : state) p.drawPolyline(poly);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QtPolyline);

void BM_QtRectangle(benchmark::State& state) {
    Target t;
    QPainter p(&GdiSurfaceImage(t.surface));
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // The one-pixel outline adds one to each side: 49 x 29 covers the 50 x 30 pixels of GDI's
    // Rectangle, which leaves out its right and bottom edge.
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) p.drawRect(i, i, 49, 29);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QtRectangle);

void BM_QtPolygon(benchmark::State& state) {
    Target t;
    auto pts = Zigzag(200);
    QPolygon poly;
    for (const POINT& q : pts) poly << QPoint(q.x, q.y);
    QPainter p(&GdiSurfaceImage(t.surface));
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // Odd-even matches GDI's default polygon fill mode, which BM_GdiPolygon leaves unchanged.
    for (auto _ : state) p.drawPolygon(poly, Qt::OddEvenFill);
}
BENCHMARK(BM_QtPolygon);

void BM_QtText(benchmark::State& state) {
    Target t;
    QPainter p(&GdiSurfaceImage(t.surface));
    // The stock font that GDI selects into a new context. drawText takes the baseline where
    // TextOut takes the top by default, hence 20 and not 10 for the first line.
    p.setFont(GdiQFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))));
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) p.drawText(10, 20 + i * 14, QStringLiteral("Current 1.234 A  Voltage 5.678 V"));
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_QtText);

void BM_QtBlit(benchmark::State& state) {
    Target t;
    QImage src(200, 150, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels.
    src.fill(Qt::white);
    QPainter p(&GdiSurfaceImage(t.surface));
    for (auto _ : state)
        for (int i = 0; i < 10; ++i) p.drawImage(i * 20, i * 10, src);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_QtBlit);

void BM_QtFillImage(benchmark::State& state) {
    Target t;
    // A reference, not a copy: filling a copy would detach it and time an allocation as well, and
    // leave the surface untouched.
    QImage& image = GdiSurfaceImage(t.surface);
    for (auto _ : state) image.fill(QColor(0xD4, 0xD0, 0xC8));
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_QtFillImage);

void BM_QtFillRect(benchmark::State& state) {
    Target t;
    QPainter p(&GdiSurfaceImage(t.surface));
    for (auto _ : state) p.fillRect(0, 0, kW, kH, QColor(0xD4, 0xD0, 0xC8));
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_QtFillRect);
#endif

}  // namespace

// Pairs are matched by the benchmarks' names as text, so a renamed benchmark must be renamed here
// too.
KW_BENCHMARK_MAIN_WITH_RATIOS({{"BM_GdiClearBackBuffer", "BM_QtFillImage"},
                               {"BM_GdiClearBackBuffer", "BM_QtFillRect"},
                               {"BM_GdiPolyline", "BM_QtPolyline"},
                               {"BM_GdiTextOut", "BM_QtText"},
                               {"BM_GdiDashedWidePathClipped", "BM_GdiDashedWidePathWhole"}});
