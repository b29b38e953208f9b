// Line series drawing: a series of 1M points (and 10k) drawn on an 800 x 600
// chart, as plain lines and as stairs, beside the same points drawn as
// MoveTo/LineTo pairs straight on a device context. The difference is the
// series' own cost per point (positions, colours, canvas preparation).
#include "chart/engine/PlotSeries.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win/Forms.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;

struct SeriesChart {
    explicit SeriesChart(int n, bool stairs) {
        InitApplication();
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(kW, kH);
        chart = new TCustomAxisPanel(owner.get());
        chart->SetView3D(false);
        auto& canvas = *static_cast<TPlotCanvas3D*>(chart->Canvas3D());
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap.Canvas(), nullptr, clWhite, false, TRect(0, 0, kW, kH));
        canvas.ResetState();
        chart->RecalcWidthHeight(TRect(0, 0, kW, kH));
        series = new TLineSeries(owner.get());
        chart->AddSeries(series);
        series->SetStairs(stairs);
        series->XValues()->SetCapacity(n);
        series->YValues()->SetCapacity(n);
        for (int t = 0; t < n; ++t) series->AddXY(t, (t * 7919) % 1000);
        chart->BottomAxis()->SetMinMax(0, n);
        chart->LeftAxis()->SetMinMax(0, 1000);
        chart->CalcAxesScales();
        series->CalcFirstLastVisibleIndex();
    }
    TBitmap bitmap;
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart;
    TLineSeries* series;
};

void BM_LineSeries(benchmark::State& state) {
    SeriesChart c(static_cast<int>(state.range(0)), false);
    for (auto _ : state) c.series->DrawAllValues();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineSeries)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StairsSeries(benchmark::State& state) {
    SeriesChart c(static_cast<int>(state.range(0)), true);
    for (auto _ : state) c.series->DrawAllValues();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StairsSeries)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same pixels as pairs of device-context calls, positions computed ahead.
void BM_RawLines(benchmark::State& state) {
    InitApplication();
    const int n = static_cast<int>(state.range(0));
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(kW, kH);
    HDC dc = bitmap.Canvas()->Handle();
    std::vector<POINT> pts(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t)
        pts[static_cast<size_t>(t)] = {static_cast<int>(static_cast<double>(t) * kW / n),
                                       kH - static_cast<int>(((t * 7919) % 1000) * kH / 1000.0)};
    for (auto _ : state)
        for (int t = 1; t < n; ++t) {
            MoveToEx(dc, pts[static_cast<size_t>(t - 1)].x, pts[static_cast<size_t>(t - 1)].y, nullptr);
            LineTo(dc, pts[static_cast<size_t>(t)].x, pts[static_cast<size_t>(t)].y);
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawLines)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
