// Fuzz target of the chart's mouse tools: the input starts with a chart
// stream (two bytes of length, then the stream: tools with their lines, axis
// numbers, patterns, texts and pictures), the rest is a mouse sequence of
// five-byte steps (kind, button, x, y, shift). The chart is drawn into a back
// buffer, every step goes through the chart's own mouse handling and is
// drawn again now and then; an animation runs a few steps. No crash, no hang.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/DizOzaduceTool.h"
#include "chart/tools/PlotDataTableTool.h"
#include "chart/tools/PlotDragPoint.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotLegendScrollBar.h"
#include "chart/tools/PlotLighting.h"
#include "chart/tools/PlotPageNumTool.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSelectorTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotTransposeTool.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    PlotToolsInitialization();
    PlotDragPointInitialization();
    PlotPageNumToolInitialization();
    PlotSelectorToolInitialization();
    PlotSeriesBandToolInitialization();
    DizOzaduceToolInitialization();
    PlotTransposeToolInitialization();
    PlotDataTableToolInitialization();
    PlotLegendScrollBarInitialization();
    PlotExtraLegendToolInitialization();
    PlotPieToolInitialization();
    PlotGanttToolInitialization();
    PlotLightingInitialization();
    RegisterClasses({TLineSeries::StaticClass(), TGanttSeries::StaticClass(), TPieSeries::StaticClass(),
                     TSurfaceSeries::StaticClass()});
    RegisterClasses({TChartSeries::StaticClass(), TDragMarksTool::StaticClass(), TDragPointTool::StaticClass(),
                     TDrawLineTool::StaticClass(), TAxisArrowTool::StaticClass(), TAxisScrollTool::StaticClass(),
                     TRotateTool::StaticClass(), TPageNumTool::StaticClass(), TAnnotationTool::StaticClass(),
                     TRectangleTool::StaticClass(), TChartImageTool::StaticClass(), TClipSeriesTool::StaticClass(),
                     TSeriesAnimationTool::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 16) return 0;
    const std::size_t length = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    TMemoryStream stream;
    stream.WriteBuffer(data + 2, static_cast<int>(length));
    stream.SetPosition(0);
    auto chart = std::make_unique<TChart>(nullptr);
    chart->SetBounds(0, 0, 160, 120);
    TCustomChart* c = chart.get();
    try {
        LoadChartFromStream(c, &stream);
    } catch (const Exception&) {
    }
    TBitmap bitmap;
    bitmap.SetSize(160, 120);
    auto draw = [&] {
        try {
            chart->Draw(bitmap.Canvas(), TRect(0, 0, 160, 120));
        } catch (const Exception&) {
        }
    };
    draw();
    const std::uint8_t* p = data + 2 + length;
    std::size_t left = size - 2 - length;
    for (int step = 0; left >= 5 && step < 256; ++step, p += 5, left -= 5) {
        const TMouseButton button = static_cast<TMouseButton>(p[1] % 3);
        const int x = p[2] - 16, y = p[3] - 16;
        TShiftState shift;
        if (p[4] & 1) shift << ssShift;
        if (p[4] & 2) shift << ssCtrl;
        try {
            switch (p[0] % 4) {
            case 0: chart->MouseDown(button, shift, x, y); break;
            case 1: chart->MouseMove(shift, x, y); break;
            case 2: chart->MouseUp(button, shift, x, y); break;
            default: draw(); break;
            }
        } catch (const Exception&) {
        }
    }
    for (int t = 0; t < chart->Tools()->Count(); ++t) {
        if (auto* anim = dynamic_cast<TSeriesAnimationTool*>(chart->Tools()->Get(t))) {
            // Bounded: a looping animation runs until stopped.
            if (anim->Series() && anim->Series()->Count() > 64) continue;
            anim->Steps = std::min(anim->Steps, 4);
            anim->DrawEvery = std::max(anim->DrawEvery, 0);
            anim->Loop = salNo;
            try {
                anim->Execute();
            } catch (const Exception&) {
            }
        }
        if (auto* line = dynamic_cast<TDrawLineTool*>(chart->Tools()->Get(t))) line->DeleteSelected();
    }
    draw();
    return 0;
}
