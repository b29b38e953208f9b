// Message dispatch cost: a window message sent through the window manager to a
// plain window procedure and to a control's handler chain, and a message
// posted, retrieved and dispatched through the queue.
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <benchmark/benchmark.h>

namespace {

LRESULT CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The result is the wParam plus one, so a caller can check or chain it; a WM_USER with 4 gives
    // 5. Other messages go on to DefWindowProc.
    if (msg == WM_USER) return static_cast<LRESULT>(wp + 1);
    return DefWindowProc(wnd, msg, wp, lp);
}

HWND PlainWindow() {
    // The static initializer registers the class and creates the window on the first call only;
    // both benchmarks that use this window then share one handle.
    static HWND wnd = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "KwBenchPlain";
        RegisterClass(&wc);
        return CreateWindowEx(0, "KwBenchPlain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }();
    return wnd;
}

void BM_SendMessagePlainWindow(benchmark::State& state) {
    HWND wnd = PlainWindow();
    WPARAM n = 0;
    // Each send passes on the result of the one before (0, 1, 2 and so on), so every call depends
    // on the last.
    for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessage(wnd, WM_USER, n, 0)));
}
BENCHMARK(BM_SendMessagePlainWindow);

void BM_SendMessageControl(benchmark::State& state) {
    InitApplication();
    // Static because the benchmark library may call this function several times with growing
    // iteration counts; the form is built once, outside the timed loop.
    static TForm* form = NewForm<TForm>(nullptr);
    HWND wnd = form->Handle();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(wnd, CM_HITTEST, 0, 0));
}
BENCHMARK(BM_SendMessageControl);

void BM_PerformControl(benchmark::State& state) {
    InitApplication();
    static TForm* form = NewForm<TForm>(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(form->Perform(CM_HITTEST, 0, 0));
}
BENCHMARK(BM_PerformControl);

void BM_PostAndDispatch(benchmark::State& state) {
    HWND wnd = PlainWindow();
    const int batch = static_cast<int>(state.range(0));
    MSG m;
    for (auto _ : state) {
        // Fills the queue with the whole batch, then drains it until PeekMessage finds it empty;
        // with a batch of 100, one iteration posts and dispatches 100 messages.
        for (int i = 0; i < batch; ++i) PostMessage(wnd, WM_USER, static_cast<WPARAM>(i), 0);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
