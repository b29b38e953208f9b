// The start-up of each tool unit of the selection, table, legend, pie, gantt,
// lighting and grid tools: its tool enters the tools registry with its
// description and editor, and leaves it at shut-down.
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

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ToolUnits, EachRegistersItsToolWithItsTexts) {
    struct Case {
        void (*start)();
        void (*stop)();
        TClass tool;
        const char* description;
        const char* editor;
    };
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
        EXPECT_GE(PlotToolTypes->IndexOf(c.tool), 0) << c.description;
        std::unique_ptr<TComponent> made(c.tool->CreateComponent(nullptr));
        auto* tool = dynamic_cast<TPlotCustomTool*>(made.get());
        ASSERT_NE(tool, nullptr) << c.description;
        EXPECT_EQ(tool->Description(), c.description);
        EXPECT_EQ(tool->GetEditorClass(), c.editor) << c.description;
        c.stop();
        EXPECT_EQ(PlotToolTypes->IndexOf(c.tool), -1) << c.description;
    }
}

}  // namespace
