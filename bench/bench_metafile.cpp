// Metafiles: an 800 x 600 chart-like drawing (a 1000-point series, a dotted
// grid, 50 labels) drawn straight into a bitmap, recorded through a metafile
// canvas, and replayed at 1x and 2x. Prints the ratio of replay at 1x to
// drawing directly (goal <= 1.5).
#include "platform/gdi/Graphics.h"
#include "platform/win/Forms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;

void DrawChart(TCanvas* c) {
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, kW, kH));
    // Grid.
    c->Pen()->SetColor(clSilver);
    c->Pen()->SetStyle(psDot);
    // Lines at x = 60, 100 up to 780 make 19 verticals; the rows below run from y = 20 to 540,
    // which makes 14.
    for (int x = 60; x <= kW - 20; x += 40) { c->MoveTo(x, 20); c->LineTo(x, kH - 40); }
    for (int y = 20; y <= kH - 40; y += 40) { c->MoveTo(60, y); c->LineTo(kW - 20, y); }
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clBlack);
    c->MoveTo(60, 20);
    c->LineTo(60, kH - 40);
    c->LineTo(kW - 20, kH - 40);
    // Labels.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("Arial");
    c->Font()->SetSize(8);
    // Counts down from 1.5 at y = 20 to 0.3 at y = 524.
    for (int i = 0; i < 25; ++i) c->TextOut(4, 20 + i * 21, FloatToStr(1.5 - i * 0.05));
    for (int i = 0; i < 25; ++i) c->TextOut(60 + i * 29, kH - 34, IntToStr(i * 20));
    // The series.
    std::vector<TPoint> pts;
    // The integer division maps the 1000 points onto x = 60 to 779, so some neighbours share a
    // pixel column. The height stays within 200 pixels of the middle, between 100 and 500.
    for (int i = 0; i < 1000; ++i)
        pts.push_back(TPoint(60 + i * (kW - 80) / 1000, static_cast<int>(kH / 2 + 200 * std::sin(i * 0.02) * std::cos(i * 0.003))));
    c->Pen()->SetColor(clRed);
    c->Polyline(pts);
    // Undoes the clear style set for the labels, since the next call on the same canvas begins by
    // filling the background with this brush.
    c->Brush()->SetStyle(bsSolid);
}

TMetafile& Recorded() {
    static TMetafile* m = [] {
        auto* mf = new TMetafile;
        mf->SetWidth(kW);
        mf->SetHeight(kH);
        {
            // The inner block destroys the canvas before the metafile is handed out, because a
            // metafile canvas passes its recording to the metafile when it is destroyed.
            TMetafileCanvas mc(mf, nullptr);
            DrawChart(&mc);
        }
        return mf;
    }();
    return *m;
}

void BM_DrawDirect(benchmark::State& state) {
    TBitmap b;
    b.SetSize(kW, kH);
    for (auto _ : state) DrawChart(b.Canvas());
}
BENCHMARK(BM_DrawDirect)->Unit(benchmark::kMillisecond);

void BM_Record(benchmark::State& state) {
    for (auto _ : state) {
        TMetafile mf;
        mf.SetWidth(kW);
        mf.SetHeight(kH);
        // Declared after the metafile, so it is destroyed first, while its target still exists;
        // that also puts the handing over of the recording inside the timed iteration.
        TMetafileCanvas mc(&mf, nullptr);
        DrawChart(&mc);
    }
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    TBitmap b;
    b.SetSize(kW * k, kH * k);
    // Fetched before the loop, so that making the recording is not timed as part of the replay.
    TMetafile& mf = Recorded();
    for (auto _ : state) b.Canvas()->StretchDraw(Rect(0, 0, kW * k, kH * k), &mf);
}
BENCHMARK(BM_Replay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Processor time, not wall time: the machine is shared.
template <class F>
double BestSeconds(F f, int runs) {
    // Larger than any real timing, so the first run replaces it. Taking the minimum drops runs
    // slowed by other load.
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const std::clock_t t0 = std::clock();
        f();
        best = std::min(best, static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    InitApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    TBitmap direct, replay;
    direct.SetSize(kW, kH);
    replay.SetSize(kW, kH);
    TMetafile& mf = Recorded();
    // Ten drawings per run make the time long enough for the clock's resolution; the best of five
    // runs is kept, and the replay is measured the same way.
    const double d = BestSeconds([&] { for (int i = 0; i < 10; ++i) DrawChart(direct.Canvas()); }, 5);
    const double r = BestSeconds([&] { for (int i = 0; i < 10; ++i) replay.Canvas()->Draw(0, 0, &mf); }, 5);
    int differences = 0;
    // Compares 200 rows of 800 pixels, 160,000 in all; each mismatch adds one.
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; ++x) differences += direct.Canvas()->Pixels(x, y) != replay.Canvas()->Pixels(x, y);
    // The timings are seconds for ten drawings, so times 100 gives milliseconds for one: 0.05 s
    // becomes 5 ms.
    std::printf("800x600 chart (processor time): direct %.2f ms, replay at 1x %.2f ms, ratio %.2f (goal <= 1.5); "
                "%zu bytes recorded; %d pixels of every third row differ\n",
                d * 100, r * 100, r / d, mf.Data().size(), differences);
    benchmark::Shutdown();
    return 0;
}
