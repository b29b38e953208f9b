// The start-up of each tool unit of the selection, table, legend, pie, gantt,
// lighting and grid tools: its tool enters the tools registry with its
// description and editor, and leaves it at shut-down; the tools in a chart
// file, read back with their settings and series.
#include "chart/tools/DizOzaduceTool.h"
#include "chart/tools/PlotDataTableTool.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotLegendScrollBar.h"
#include "chart/tools/PlotLighting.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSelectorTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotTransposeTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/PlotStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks ten tool units through the registry they share, PlotToolTypes, and through a saved chart.
// The first test starts, inspects and stops one unit at a time. The second keeps all ten started
// while it fills a chart with one tool of each, saves it in two formats and compares what a fresh
// chart reads back. In both, each start-up has its matching shut-down, because the registry is
// state that outlives a single test.
TEST(ToolUnits, EachRegistersItsToolWithItsTexts) {
    struct Case {
        void (*start)();
        void (*stop)();
        TClass tool;
        const char* description;
        const char* editor;
    };
    // The editor names follow no single pattern ("TSeriesBandToolEdit", "TSurfaceNearest",
    // "TScrollBarEditor"), so each row spells its own out in full.
    const Case cases[] = {
        {PlotSelectorToolInitialization, PlotSelectorToolFinalization, TSelectorTool::StaticClass(), "Selector",
         "TSelectorToolEditor"},
        {PlotSeriesBandToolInitialization, PlotSeriesBandToolFinalization, TSeriesBandTool::StaticClass(),
         "Series Band", "TSeriesBandToolEdit"},
        {DizOzaduceToolInitialization, DizOzaduceToolFinalization, TSurfaceNearestTool::StaticClass(),
         "Surface Nearest", "TSurfaceNearest"},
        {PlotTransposeToolInitialization, PlotTransposeToolFinalization, TGridTransposeTool::StaticClass(),
         "3D Grid Transpose", "TGridTransposeToolEdit"},
        {PlotDataTableToolInitialization, PlotDataTableToolFinalization, TDataTableTool::StaticClass(), "Data Table",
         "TDataTableEditor"},
        {PlotLegendScrollBarInitialization, PlotLegendScrollBarFinalization, TLegendScrollBar::StaticClass(),
         "Legend Scrollbar", "TScrollBarEditor"},
        {PlotExtraLegendToolInitialization, PlotExtraLegendToolFinalization, TExtraLegendTool::StaticClass(),
         "Extra Legend", "TExtraLegendEditor"},
        {PlotPieToolInitialization, PlotPieToolFinalization, TPieTool::StaticClass(), "Pie Slices", "TPieToolEditor"},
        {PlotGanttToolInitialization, PlotGanttToolFinalization, TGanttTool::StaticClass(), "Gantt Drag",
         "TGanttToolEditor"},
        {PlotLightingInitialization, PlotLightingFinalization, TLightTool::StaticClass(), "2D Lighting",
         "TLightToolEditor"},
    };
    for (const Case& c : cases) {
        c.start();
        ASSERT_NE(PlotToolTypes, nullptr);
        // Position 0 is a valid find; a missing class gives -1, which the check after shut-down
        // relies on.
        EXPECT_GE(PlotToolTypes->IndexOf(c.tool), 0) << c.description;
        // Made through the class reference with no owner, so the smart pointer alone frees it. It
        // lives to the end of the loop body, so the unit's shut-down runs while one of its tools
        // still exists.
        std::unique_ptr<TComponent> made(c.tool->CreateComponent(nullptr));
        auto* tool = dynamic_cast<TPlotCustomTool*>(made.get());
        ASSERT_NE(tool, nullptr) << c.description;
        EXPECT_EQ(tool->Description(), c.description);
        EXPECT_EQ(tool->GetEditorClass(), c.editor) << c.description;
        c.stop();
        // The registry is used again here, so a shut-down may remove its entry but not the list
        // itself.
        EXPECT_EQ(PlotToolTypes->IndexOf(c.tool), -1) << c.description;
    }
}

// Returns the first tool that is a T or derives from it, or null when there is none. The chart
// below gets one tool of each kind, so the first match is the one meant.
template <class T>
T* Find(TCustomChart* chart) {
    for (int t = 0; t < chart->Tools()->Count(); ++t)
        if (auto* tool = dynamic_cast<T*>(chart->Tools()->Get(t))) return tool;
    return nullptr;
}

TEST(ToolUnits, ToolsComeBackFromAChartFile) {
    for (auto start : {PlotSelectorToolInitialization, PlotSeriesBandToolInitialization, DizOzaduceToolInitialization,
                       PlotTransposeToolInitialization, PlotDataTableToolInitialization,
                       PlotLegendScrollBarInitialization, PlotExtraLegendToolInitialization, PlotPieToolInitialization,
                       PlotGanttToolInitialization, PlotLightingInitialization})
        start();
    // The tools refer to series, so the series classes must be known to the reader as well as the
    // tool classes.
    RegisterClasses({TLineSeries::StaticClass(), TGanttSeries::StaticClass(), TPieSeries::StaticClass(),
                     TSurfaceSeries::StaticClass()});
    std::unique_ptr<TChart> source(new TChart(nullptr));
    TChart* s = source.get();
    // The name is set because it identifies a series after loading: the copy has its own objects,
    // so pointers cannot be compared with the source.
    const auto add = [&](TChartSeries* series, const char* name) {
        series->SetName(name);
        s->AddSeries(series);
        return series;
    };
    auto* low = add(new TLineSeries(s), "Low");
    auto* high = add(new TLineSeries(s), "High");
    auto* gantt = static_cast<TGanttSeries*>(add(new TGanttSeries(s), "Tasks"));
    auto* pie = add(new TPieSeries(s), "Shares");
    auto* surface = static_cast<TSurfaceSeries*>(add(new TSurfaceSeries(s), "Field"));
    gantt->AddGantt(1, 2, 3);
    // Returns the base type, as the series helper does, so callers cast back to the class they
    // have just created.
    const auto tool = [&](TPlotCustomTool* t, const char* name) {
        t->SetName(name);
        s->Tools()->Add(t);
        return t;
    };
    auto* selector = static_cast<TSelectorTool*>(tool(new TSelectorTool(s), "Selector1"));
    selector->AllowResizeChart = true;
    selector->SetHandleSize(5);
    auto* band = static_cast<TSeriesBandTool*>(tool(new TSeriesBandTool(s), "Band1"));
    // Two different series, so that a mix-up of the two links on reading would show in the names.
    band->SetSeries(low);
    band->SetSeries2(high);
    band->SetDrawBehind(false);
    band->SetTransparency(30);
    auto* nearest = static_cast<TSurfaceNearestTool*>(tool(new TSurfaceNearestTool(s), "Nearest1"));
    nearest->SetSeries(surface);
    nearest->SetCell(clYellow);
    auto* transpose = static_cast<TGridTransposeTool*>(tool(new TGridTransposeTool(s), "Transpose1"));
    transpose->SetSeries(surface);
    auto* table = static_cast<TDataTableTool*>(tool(new TDataTableTool(s), "Table1"));
    table->SetInverted(true);
    table->Legend()->SetOtherSide(true);
    table->Legend()->SetFontSeriesColor(true);
    // A setting two objects deep, the symbol inside the tool's own legend, to prove that nested
    // parts are written too.
    table->Legend()->Symbol()->SetWidth(33);
    auto* bar = static_cast<TLegendScrollBar*>(tool(new TLegendScrollBar(s), "Bar1"));
    bar->DrawStyle = dsWhenNeeded;
    bar->SetSize(12);
    auto* extra = static_cast<TExtraLegendTool*>(tool(new TExtraLegendTool(s), "Extra1"));
    extra->SetSeries(pie);
    extra->Legend()->SetLeft(40);
    auto* pieTool = static_cast<TPieTool*>(tool(new TPieTool(s), "Pie1"));
    pieTool->SetSeries(pie);
    pieTool->Style = ptExplode;
    auto* ganttTool = static_cast<TGanttTool*>(tool(new TGanttTool(s), "Gantt1"));
    ganttTool->SetSeries(gantt);
    ganttTool->MinPixels = 7;
    auto* light = static_cast<TLightTool*>(tool(new TLightTool(s), "Light1"));
    light->SetFactor(25);
    light->SetStyle(lsSpotLight);
    light->SetLeft(12);

    // The same source is saved once with the text flag on and once with it off. The loader is not
    // told which, so it has to cope with either.
    for (bool text : {true, false}) {
        TMemoryStream stream;
        SaveChartToStream(s, &stream, true, text);
        // Writing leaves the position at the end, so without this the load would find nothing to
        // read.
        stream.SetPosition(0);
        std::unique_ptr<TChart> copy(new TChart(nullptr));
        TCustomChart* c = copy.get();
        LoadChartFromStream(c, &stream);
        // One tool for each of the ten units. This stops the test on a mismatch, since the lines
        // below use the results of Find without a null check.
        ASSERT_EQ(c->Tools()->Count(), 10) << text;
        EXPECT_TRUE(Find<TSelectorTool>(c)->AllowResizeChart);
        EXPECT_EQ(Find<TSelectorTool>(c)->HandleSize(), 5);
        auto* b = Find<TSeriesBandTool>(c);
        ASSERT_NE(b->Series(), nullptr);
        EXPECT_EQ(b->Series()->Name(), "Low");
        ASSERT_NE(b->Series2(), nullptr);
        EXPECT_EQ(b->Series2()->Name(), "High");
        // Restoring the pointer is not enough: the band must also have attached itself to the
        // loaded series' drawing hooks.
        EXPECT_TRUE(b->Series2()->BeforeDrawHooks.Count() > 0) << "hooked when read";
        EXPECT_FALSE(b->DrawBehindSeries());
        EXPECT_EQ(b->Transparency(), 30);
        EXPECT_EQ(Find<TSurfaceNearestTool>(c)->CellColor(), clYellow);
        ASSERT_NE(Find<TSurfaceNearestTool>(c)->Series(), nullptr);
        ASSERT_NE(Find<TGridTransposeTool>(c)->Series(), nullptr);
        EXPECT_EQ(Find<TGridTransposeTool>(c)->Series()->Name(), "Field");
        auto* t = Find<TDataTableTool>(c);
        EXPECT_TRUE(t->Inverted());
        EXPECT_TRUE(t->Legend()->OtherSide());
        EXPECT_TRUE(t->Legend()->FontSeriesColor());
        EXPECT_EQ(t->Legend()->Symbol()->Width(), 33);
        // Not set above, so this value comes from the table's legend itself and must survive
        // loading.
        EXPECT_TRUE(t->Legend()->Transparent());
        EXPECT_EQ(Find<TLegendScrollBar>(c)->DrawStyle, dsWhenNeeded);
        EXPECT_EQ(Find<TLegendScrollBar>(c)->Size(), 12);
        // The hook must be on the copy's legend, which shows that the loaded bar attached itself
        // to its new chart.
        EXPECT_TRUE(c->Legend()->CalcSizeHooks.Contains(Find<TLegendScrollBar>(c)));
        EXPECT_EQ(Find<TExtraLegendTool>(c)->Legend()->Left(), 40);
        // Only the left position, 40, was set on the source; a custom position is expected to
        // follow from it.
        EXPECT_TRUE(Find<TExtraLegendTool>(c)->Legend()->CustomPosition());
        EXPECT_EQ(Find<TPieTool>(c)->Style, ptExplode);
        EXPECT_EQ(Find<TPieTool>(c)->Pen()->Width(), 4);
        EXPECT_EQ(Find<TGanttTool>(c)->MinPixels, 7);
        ASSERT_NE(Find<TGanttTool>(c)->Gantt(), nullptr);
        EXPECT_EQ(Find<TLightTool>(c)->Factor(), 25);
        EXPECT_EQ(Find<TLightTool>(c)->Style(), lsSpotLight);
        EXPECT_EQ(Find<TLightTool>(c)->Left(), 12);
        // Only Left was changed, to 12, so Top must still read -1.
        EXPECT_EQ(Find<TLightTool>(c)->Top(), -1);
    }
    // Shut-down goes in the same order as start-up, not in reverse, and runs while the source
    // chart and its tools are still alive.
    for (auto stop : {PlotSelectorToolFinalization, PlotSeriesBandToolFinalization, DizOzaduceToolFinalization,
                      PlotTransposeToolFinalization, PlotDataTableToolFinalization, PlotLegendScrollBarFinalization,
                      PlotExtraLegendToolFinalization, PlotPieToolFinalization, PlotGanttToolFinalization,
                      PlotLightingFinalization})
        stop();
}

}  // namespace
