// Draw-line drag over a chart of 1M points: at each mouse move the tool
// erases and draws its rubber band by inversion in the chart's back buffer,
// and the paint that follows blits that buffer to the window; the series are
// not drawn again. Beside it, a bare Qt widget's way of doing the same: blit
// its cached image and draw the band over it. The ratio is ours / Qt's (the
// target is at most 2).
#include "BenchChart.h"
#include "BenchRatio.h"

#include "chart/engine/PlotFastLine.h"
#include "chart/tools/PlotTools.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

double Wave(long t) { return std::sin(t * 0.0007) * 100 + (t % 97); }

void BM_DrawLineDrag(benchmark::State& state) {
    static BenchSeriesChart<TFastLineSeries>* fixture = [] {
        auto* f = new BenchSeriesChart<TFastLineSeries>();
        f->Fill(1000000, &Wave);
        return f;
    }();
    auto* tool = new TDrawLineTool(fixture->owner.get());
    fixture->chart->Tools()->Add(tool);
    fixture->Draw();
    auto* canvas = dynamic_cast<TPlotCanvas3D*>(fixture->chart->Canvas3D());
    if (!canvas || !canvas->Bitmap()) {
        state.SkipWithError("no back buffer");
        return;
    }
    tool->FromPoint = TPoint(100, 100);
    tool->ToPoint = TPoint(200, 300);
    tool->RedrawLine(nullptr);
    int step = 0;
    for (auto _ : state) {
        tool->RedrawLine(nullptr);
        tool->ToPoint = TPoint(200 + step % 400, 300 - step % 200);
        ++step;
        tool->RedrawLine(nullptr);
        // The paint: the back buffer onto the window.
        canvas->TransferBitmap(0, 0, fixture->target.Canvas());
    }
    tool->RedrawLine(nullptr);
    delete tool;
}
BENCHMARK(BM_DrawLineDrag)->Unit(benchmark::kMicrosecond);

void BM_QtCachedBlitAndBand(benchmark::State& state) {
    QImage cached(kWidth, kHeight, QImage::Format_RGB32);
    cached.fill(Qt::white);
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        QPainter p(&window);
        p.drawImage(0, 0, cached);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(100, 100, 200 + step % 400, 300 - step % 200);
        ++step;
    }
    benchmark::DoNotOptimize(window.bits());
}
BENCHMARK(BM_QtCachedBlitAndBand)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitApplication();
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"BM_DrawLineDrag", "BM_QtCachedBlitAndBand"}});
    benchmark::Shutdown();
    return 0;
}
