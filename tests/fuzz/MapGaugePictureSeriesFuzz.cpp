// Fuzz target of the map, gauge, funnel, pyramid, volume pipe, donut, Bezier
// and picture series read from a component stream and drawn: the first byte
// picks the series type (and 2D or 3D), the rest is the text of the series'
// properties (the map's polygon collection with each polygon's "Data" block,
// gauge ranges and tick sizes, Bezier styles and piece counts, funnel quotes,
// pipe cones, ...) inside a chart on a form. What reads is drawn into a
// 200 x 150 bitmap and clicked. No crash, no hang, no runaway memory.
#include "chart/series/ImaPoint.h"
#include "chart/series/ImageBar.h"
#include "chart/series/MyPoint.h"
#include "chart/series/PlotBezie.h"
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotFunnel.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotMapSeries.h"
#include "chart/series/PlotPyramid.h"
#include "chart/series/PlotVolumePipe.h"

#include "chart/engine/Chart.h"
#include "FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
const char* const Types[] = {"TMapSeries",        "TGaugeSeries",     "TFunnelSeries",    "TPyramidSeries",
                             "TVolumePipeSeries", "TDonutSeries",     "TBezierSeries",    "TImageBarSeries",
                             "TImagePointSeries", "TDeltaPointSeries", "TMyPointSeries",   "TBarJoinSeries"};
constexpr int NumTypes = sizeof(Types) / sizeof(Types[0]);
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TChart::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    const int type = data[0] % NumTypes;
    const bool is3D = (data[0] / NumTypes) & 1;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = std::string("object F: TForm\n  object C: TChart\n    View3D = ") +
                             (is3D ? "True" : "False") + "\n    object S: " + Types[type] + "\n" + rest +
                             "\n    end\n  end\nend\n";
    TForm form(nullptr);
    if (!FuzzReadForm(text, form)) return 0;
    auto* chart = dynamic_cast<TChart*>(form.FindComponent("C"));
    if (!chart) return 0;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(200, 150);
    try {
        chart->Draw(bitmap.Canvas(), TRect(0, 0, 200, 150));
        if (auto* s = dynamic_cast<TChartSeries*>(form.FindComponent("S")))
            for (int y = 10; y < 150; y += 35)
                for (int x = 10; x < 200; x += 45) s->Clicked(x, y);
    } catch (const Exception&) {
    }
    return 0;
}
