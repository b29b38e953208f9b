// Fuzz target of the XML series reader: the input is the document's text,
// loaded into a target series with a third value list and into a chart that
// makes one series per element. Failures must be exceptions; no crash, no
// read out of bounds, no leak of the series made.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/tools/PlotXML.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
const AnsiString LineDescription = "Line";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    PlotSetConstants();
    ChartInitialization();
    RegisterPlotSeries(TChartSeries::StaticClass(), &LineDescription);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TStringList lines;
    lines.SetText(AnsiString(std::string(reinterpret_cast<const char*>(data), size)));
    TXmlDomDocument document;
    try {
        if (!OpenXMLDocument(document, &lines, "")) return 0;
    } catch (const Exception&) {
        return 0;
    }
    TChartSeries series(nullptr);
    auto* extra = new TChartValueList(&series, "Z");
    (void)extra;
    TPlotXMLTarget target;
    target.Series = &series;
    target.Append = true;
    try {
        LoadXMLSeries(document, target);
    } catch (const Exception&) {
    }
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    TPlotXMLTarget whole;
    whole.Chart = chart;
    whole.Owner = owner.get();
    try {
        LoadXMLSeries(document, whole);
    } catch (const Exception&) {
    }
    TStringList titles;
    XMLSeriesTitles(document, &titles);
    return 0;
}
