// Fuzz target of chart files: any bytes loaded into a chart as a chart stream
// (binary with its header, or text), with the series point blocks after the
// components tried. No crash, no read out of bounds; every failure is an
// exception that leaves the chart as it was (its series and their points),
// and the chart stays usable (it is drawn afterwards).
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotTools.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TChartSeries::StaticClass(), TAveragePlotFunction::StaticClass(),
                     TAddPlotFunction::StaticClass(), TColorLineTool::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int>(size));
    stream.SetPosition(0);
    auto chart = std::make_unique<TChart>(nullptr);
    chart->SetBounds(0, 0, 120, 90);
    auto* before = new TChartSeries(chart.get());
    chart->AddSeries(before);
    before->AddXY(1, 2);
    before->AddXY(2, 3);
    TCustomChart* c = chart.get();
    try {
        LoadChartFromStream(c, &stream);
    } catch (const Exception&) {
        if (chart->SeriesCount() != 1 || chart->GetSeries(0) != before || before->Count() != 2) __builtin_trap();
    }
    TBitmap bitmap;
    bitmap.SetSize(120, 90);
    try {
        chart->Draw(bitmap.Canvas(), TRect(0, 0, 120, 90));
    } catch (const Exception&) {
    }
    return 0;
}
