// The series gallery's first page with smooth drawing on, made and shown
// (goal under 200 ms), against the floor: the same sample charts drawn
// straight into bitmaps without smoothing. Run with QT_QPA_PLATFORM=offscreen;
// the ratio is of the same run.
#include "BenchChart.h"
#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/engine/PlotConst.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>


int main() {
    InitApplication();
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 520, 420);
    form->Show();
    TBitmap target;
    target.SetSize(500, 400);
    int charts = 0;

    const double ours = BestSeconds([&] {
        auto* panel = new TChartGalleryPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 500, 400);
        panel->SetSmooth(true);
        panel->CreateGalleryPage(PlotMsg_GalleryStandard);
        charts = static_cast<int>(panel->Charts().size());
        form->PaintTo(target.Canvas()->Handle(), 0, 0);
        panel->SetSmooth(TChartGalleryPanel::DefaultSmooth());
        delete panel;
    }, 5);

    // The floor: the same charts made once, each drawn plainly into a bitmap.
    auto* panel = new TChartGalleryPanel(form.get());
    panel->SetBounds(0, 0, 500, 400);
    panel->CreateGalleryPage(PlotMsg_GalleryStandard);
    const double floor = BestSeconds([&] {
        for (TGalleryChart* chart : panel->Charts()) {
            TBitmap bitmap;
            bitmap.SetSize(chart->Width(), chart->Height());
            chart->Draw(bitmap.Canvas(), TRect(0, 0, chart->Width(), chart->Height()));
        }
    }, 5);
    delete panel;

    std::printf("series gallery, first page of %d smooth sample charts made and shown: %.1f ms (goal < 200 ms); "
                "the same charts drawn plainly into bitmaps %.1f ms: ratio %.2f\n",
                charts, ours * 1e3, floor * 1e3, ours / floor);
    return 0;
}
