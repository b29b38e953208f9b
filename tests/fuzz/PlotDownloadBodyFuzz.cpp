// Fuzz target of downloaded and file bodies: the bytes a file or web address
// gave, handed to the XML series source (into one series, and into a chart
// that makes a series per element) and to the chart loader as the body of a
// chart download. Failures must be exceptions; a series or chart that fails
// to load keeps what it had. No crash, hang or unbounded allocation.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotXML.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
const AnsiString LineDescription = "Line";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    PlotSetConstants();
    ChartInitialization();
    RegisterPlotSeries(TLineSeries::StaticClass(), &LineDescription);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    auto body = [&] {
        auto stream = std::make_unique<TMemoryStream>();
        stream->WriteBuffer(data, static_cast<int>(size));
        stream->SetPosition(0);
        return stream;
    };
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TChart(owner.get());
    auto* series = new TLineSeries(owner.get());
    chart->AddSeries(series);
    {
        auto* source = new TPlotXMLSource(owner.get());
        source->SetSeries(series);
        series->Clear();
        series->AddXY(1, 2, "kept");
        auto stream = body();
        try {
            source->LoadFromStream(stream.get());
        } catch (const Exception&) {
            // A document that fails leaves the series as it was.
            if (series->Count() != 1 || series->YValue(0) != 2) __builtin_trap();
        }
    }
    {
        auto* source = new TPlotXMLSource(owner.get());
        source->SetChart(chart);
        auto stream = body();
        const int before = chart->SeriesCount();
        try {
            source->LoadFromStream(stream.get());
        } catch (const Exception&) {
            // ... and the chart with the series it had.
            if (chart->SeriesCount() != before || chart->GetSeries(0) != series) __builtin_trap();
        }
    }
    auto target = std::make_unique<TChart>(nullptr);
    auto* kept = new TLineSeries(target.get());
    target->AddSeries(kept);
    TCustomChart* c = target.get();
    auto stream = body();
    try {
        LoadChartFromStream(c, stream.get());
    } catch (const Exception&) {
        if (target->SeriesCount() != 1 || target->GetSeries(0) != kept) __builtin_trap();
    }
    return 0;
}
