// A recalculation of a function over many points takes no large block of
// memory anew when its output keeps its size: the large heap allocations of
// a recalculation are counted (a fresh block's pages cost far more than the
// calculation writing them). It replaces the global operator new, so it is
// compiled on its own (KW_TEST_GLOBAL_SCOPE).
#include "chart/engine/PlotEngine.h"
#include "chart/functions/CurvFitt.h"
#include "chart/functions/StatChar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

namespace {
constexpr std::size_t kLarge = 64 * 1024;
std::atomic<long> gLargeAllocations{0};
void* Allocate(std::size_t size) {
    if (size >= kLarge) ++gLargeAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(FunctionAlloc, ARecalculationOfTheSameSizeTakesNoLargeBlockAnew) {
    const std::vector<std::pair<const char*, std::function<TPlotFunction*()>>> functions{
        {"moving average", [] { return new TMovingAverageFunction(nullptr); }},
        {"curve fitting", [] { return new TCurveFittingFunction(nullptr); }},
    };
    for (const auto& [name, make] : functions) {
        auto owner = std::make_unique<TComponent>(nullptr);
        auto* chart = new TCustomAxisPanel(owner.get());
        auto* source = new TChartSeries(owner.get());
        chart->AddSeries(source);
        for (int t = 0; t < 100000; ++t) source->AddXY(t, t % 7);
        auto* out = new TChartSeries(owner.get());
        chart->AddSeries(out);
        TPlotFunction* f = make();
        f->InternalSetPeriod(10);
        out->SetFunction(f);
        out->SetDataSource(source);
        const int count = out->Count();
        ASSERT_GT(count, 10000) << name;
        source->YValues()->SetValue(5, 3);
        const long before = gLargeAllocations;
        source->RefreshSeries();
        EXPECT_EQ(gLargeAllocations - before, 0) << name;
        EXPECT_EQ(out->Count(), count) << name;
    }
}

}  // namespace
