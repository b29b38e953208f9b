// The live chart of the main window at the worker's fastest: one "ga"
// reading handed over (live points, labels, panes) and the window repainted,
// up to the frame in the window, in main-thread time per reading. The goal
// is under 1 ms.
// BM_HandOverDrawn is the program idle and connected: a hand-over of the
// readings of 400 ms and the chart drawn once for them, as the pacing does;
// under callgrind (--toggle-collect=*DrawHandOver*) it gives the
// instructions of one redraw. BM_HandOverDrawnCold is the same from emptied
// caches, the state the idle program's main thread wakes in.
#include "app/UnitMainV2.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TForm_Main_* MainWindow() {
    static TForm_Main_* form = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        InitApplication();
        Application->Initialize();
        TForm_Main_* f = nullptr;
        Application->CreateForm(f);
        f->Show();
        Application->ProcessMessages();
        FlushPaint();
        return f;
    }();
    return form;
}

void BM_ReadingAddedAndRepainted(benchmark::State& state) {
    TForm_Main_* form = MainWindow();
    TDeviceReadings r;
    r.Read = 0xFFFF;   // readings of every value, as the tester's "ga" gives them
    int n = 0;
    for (auto _ : state) {
        r.T1 = 25 + std::sin(n * 0.01);
        r.T2 = 10 + std::cos(n * 0.013);
        ++n;
        form->ShowReadings(r, dcModeIdle, static_cast<Cardinal>(n * 25));
        FlushPaint();
        // The window repainted from the paints at once, not at the window
        // system's next paced update: the frame is in the window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->repaint();
    }
    state.counters["points kept"] = static_cast<double>(form->LiveChart().Hot().size());
}
BENCHMARK(BM_ReadingAddedAndRepainted)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One hand-over of eighteen readings (the worker's 400 ms at its poll gap),
// the chart drawn, the frame in the window. The temperatures are the tester's:
// two decimals, near the room's when idle.
[[gnu::noinline]] void DrawHandOver(TForm_Main_* form, int& n) {
    std::vector<IDeviceMainWindow::TTimedReadings> batch(18);
    for (auto& item : batch) {
        item.Readings.Read = 0xFFFF;
        item.Readings.T1 = std::round(2500 + 3 * std::sin(n * 0.05)) / 100;
        item.Readings.T2 = std::round(2490 + 4 * std::cos(n * 0.07)) / 100;
        item.Mode = dcModeIdle;
        item.ElapsedMs = static_cast<Cardinal>(++n * 22);
    }
    form->ShowReadingsBatch(batch);
    // Drawn whatever the clock says, as the pacing does once per hand-over.
    form->Chart_Tcoldhot->Invalidate();
    FlushPaint();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
}

void BM_HandOverDrawn(benchmark::State& state) {
    TForm_Main_* form = MainWindow();
    int n = 0;
    for (auto _ : state) DrawHandOver(form, n);
    state.counters["points kept"] = static_cast<double>(form->LiveChart().Hot().size());
}
BENCHMARK(BM_HandOverDrawn)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The same with the caches emptied before each hand-over, as the idle program
// meets it between two wakes (other work has used the caches meanwhile).
void BM_HandOverDrawnCold(benchmark::State& state) {
    TForm_Main_* form = MainWindow();
    static std::vector<char> other(64 << 20, 1);
    int n = 0;
    long sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other.size(); i += 64) sum += ++other[i];
        state.ResumeTiming();
        DrawHandOver(form, n);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_HandOverDrawnCold)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
