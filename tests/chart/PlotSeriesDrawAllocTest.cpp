// The drawing path of a line series allocates nothing per point: the heap
// allocations of one drawing are counted for a short and a long series.
// It replaces the global operator new, so it is compiled on its own
// (KW_TEST_GLOBAL_SCOPE).
#include "chart/engine/PlotSeries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The non-throwing forms too (std::stable_sort's buffer uses them): every
// allocation of the program must pair with the replaced delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations of one drawing of a line series of N points on an 800 x 600 chart.
long AllocationsOfOneDrawing(int n, bool pointers, bool stairs) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(800, 600);
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    chart->SetView3D(false);
    auto& canvas = *static_cast<TPlotCanvas3D*>(chart->Canvas3D());
    canvas.SetUseBuffer(false);
    canvas.InitWindow(bitmap.Canvas(), nullptr, clWhite, false, TRect(0, 0, 800, 600));
    canvas.ResetState();
    chart->RecalcWidthHeight(TRect(0, 0, 800, 600));
    auto* s = new TLineSeries(owner.get());
    chart->AddSeries(s);
    s->SetStairs(stairs);
    s->Pointer()->SetVisible(pointers);
    s->XValues()->SetCapacity(n);
    s->YValues()->SetCapacity(n);
    for (int t = 0; t < n; ++t) s->AddXY(t, (t * 7919) % 1000);
    chart->BottomAxis()->SetMinMax(0, n);
    chart->LeftAxis()->SetMinMax(0, 1000);
    chart->CalcAxesScales();
    s->CalcFirstLastVisibleIndex();
    s->DrawAllValues();   // the first drawing may make the canvas' objects
    const long before = gAllocations.load();
    s->DrawAllValues();
    const long used = gAllocations.load() - before;
    
    return used;
}

}  // namespace

TEST(PlotSeriesDrawAlloc, LineDrawingAllocatesNothingPerPoint) {
    for (bool stairs : {false, true}) {
        const long few = AllocationsOfOneDrawing(100, false, stairs);
        const long many = AllocationsOfOneDrawing(100000, false, stairs);
        EXPECT_EQ(many, few) << "stairs " << stairs;
        EXPECT_LE(many, 4) << "stairs " << stairs;
    }
}
