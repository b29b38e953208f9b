// Fuzz target of chart files in their text form: any bytes converted to the
// binary chart stream (PlotStreamToBinary) and, when that works, loaded into
// a chart and converted back to text. Failures must be exceptions; a chart
// that fails to load keeps its series; nothing may crash or hang.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotStore.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TLineSeries::StaticClass(), TPointSeries::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    TMemoryStream text;
    text.WriteBuffer(data, static_cast<int>(size));
    text.SetPosition(0);
    TMemoryStream binary;
    try {
        PlotStreamToBinary(&text, &binary);
    } catch (const Exception&) {
        return 0;
    }
    binary.SetPosition(0);
    auto chart = std::make_unique<TChart>(nullptr);
    auto* kept = new TLineSeries(chart.get());
    chart->AddSeries(kept);
    kept->Add(1);
    TCustomChart* c = chart.get();
    try {
        LoadChartFromStream(c, &binary);
    } catch (const Exception&) {
        if (chart->SeriesCount() != 1 || chart->GetSeries(0) != kept) __builtin_trap();
        return 0;
    }
    TMemoryStream saved, back;
    try {
        SaveChartToStream(c, &saved, true, true);
        saved.SetPosition(0);
        PlotStreamToBinary(&saved, &back);
    } catch (const Exception&) {
    }
    return 0;
}
