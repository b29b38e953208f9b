// The chart editor opened on a chart of 50 series of 100,000 points each:
// created, given the chart, shown modally until its first page is up, closed
// and freed, against the same chart's window alone (shown and painted once)
// in the same run. The editor must walk no points: goal under 300 ms.
// Run with QT_QPA_PLATFORM=offscreen.
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/DialogService.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr int kSeries = 50;
constexpr int kPoints = 100000;

double BestSeconds(const std::function<void()>& f, int runs) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
}  // namespace

int main() {
    InitApplication();
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 640, 480);
    auto* chart = new TChart(form.get());
    chart->SetAlign(alClient);
    chart->SetParent(form.get());
    for (int s = 0; s < kSeries; ++s) {
        auto* line = new TLineSeries(form.get());
        chart->AddSeries(line);
        for (int i = 0; i < kPoints; ++i) line->AddXY(i, (i * (s + 1)) % 1000);
    }

    TScriptedDialogs dialogs;
    TDialogService* previous = SetDialogService(&dialogs);
    int pagesUp = 0;
    const double editor = BestSeconds([&] {
        std::unique_ptr<TChartEditForm> e(NewForm<TChartEditForm>(nullptr));
        e->RememberPosition = e->RememberSize = false;
        e->SetChart(chart);
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
            Application->ProcessMessages();
            FlushPaint();
            if (e->LBSeries->Items()->Count() == kSeries) ++pagesUp;
            e->BClose->Click();
        });
        e->ShowModal();
    }, 5);
    SetDialogService(previous);

    const double window = BestSeconds([&] {
        form->Show();
        chart->Invalidate();
        Application->ProcessMessages();
        FlushPaint();
        form->Hide();
        Application->ProcessMessages();
    }, 1);  // one paint of five million points takes long enough

    std::printf("editor showed the %d series %d times\n", kSeries, pagesUp);
    std::printf("chart editor opened on %d series x %d points: %.1f ms (goal < 300 ms) / the chart's window shown "
                "and painted: %.1f ms: ratio %.3f\n",
                kSeries, kPoints, editor * 1e3, window * 1e3, editor / window);
    return 0;
}
