// PlotUnits: the start-up table of the chart units, their series, functions,
// tools and editor pages, in the order they depend on each other.
#include "chart/editors/editor/PlotUnits.h"

#include "chart/editors/seriespages/Plot3DSeriesPages.h"
#include "chart/editors/chartpages/PlotChartPages.h"
#include "chart/editors/editor/PlotEditPro.h"
#include "chart/editors/functionpages/PlotFunctionPages.h"
#include "chart/editors/toolpages/PlotToolPages.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotProcs.h"
#include "chart/functions/CurvFitt.h"
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotCLVFunction.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "chart/functions/PlotCount.h"
#include "chart/functions/PlotCumu.h"
#include "chart/functions/PlotDownSampling.h"
#include "chart/functions/PlotOBVFunction.h"
#include "chart/functions/PlotPVOFunction.h"
#include "chart/functions/PlotSpline.h"
#include "chart/functions/StatChar.h"
#include "chart/series/BigCandl.h"
#include "chart/series/CandleCh.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/ImaPoint.h"
#include "chart/series/PlotArrow.h"
#include "chart/series/PlotBarSeriesUnits.h"
#include "chart/series/PlotBezie.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotBubble.h"
#include "chart/series/PlotCalendar.h"
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotFunnel.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotMapSeries.h"
#include "chart/series/PlotPoin3.h"
#include "chart/series/PlotPointFigure.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotPyramid.h"
#include "chart/series/PlotRose.h"
#include "chart/series/PlotShape.h"
#include "chart/series/PlotSmith.h"
#include "chart/series/PlotStandardSeries.h"
#include "chart/series/PlotTriSurface.h"
#include "chart/series/PlotVolumePipe.h"
#include "chart/tools/DizOzaduceTool.h"
#include "chart/tools/PlotDataTableTool.h"
#include "chart/tools/PlotDragPoint.h"
#include "chart/tools/PlotExport.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotLegendScrollBar.h"
#include "chart/tools/PlotLighting.h"
#include "chart/tools/PlotPageNumTool.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSelectorTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotTransposeTool.h"
#include "chart/tools/PlotXML.h"
#include "platform/rtl/Classes.h"

// Starts the chart library by handing InitializeUnits one table, in which each row holds a unit
// name, its start-up routine and its finalization routine. The rows run from the helpers and the
// chart engine through functions, tools, storage and export to the editor and its pages, and end
// with the series and the further functions. The position of a row is therefore part of its
// meaning: a unit belongs below the units whose registrations it relies on.
void InitializePlotUnits() {
    // When adding a unit, choose its place by what its start-up needs, not by the alphabet or by
    // the order of the includes above. A third value of nullptr marks a unit that gives no
    // finalization routine, as with the page registrations and PlotStandardSeries; the other rows
    // pair both routines of the same unit, so a copied row needs all three entries changed. A new
    // series goes after PlotStandardSeries to keep the gallery order described below.
    InitializeUnits({{"PlotProcs", &PlotProcsInitialization, &PlotProcsFinalization},
                     {"Chart", &ChartInitialization, &ChartFinalization},
                     {"PlotEngine", &PlotEngineInitialization, &PlotEngineFinalization},
                     {"PlotFunctions", &PlotFunctionsInitialization, &PlotFunctionsFinalization},
                     {"PlotTools", &PlotToolsInitialization, &PlotToolsFinalization},
                     {"PlotDragPoint", &PlotDragPointInitialization, &PlotDragPointFinalization},
                     {"PlotPageNumTool", &PlotPageNumToolInitialization, &PlotPageNumToolFinalization},
                     {"PlotExtraLegendTool", &PlotExtraLegendToolInitialization, &PlotExtraLegendToolFinalization},
                     {"PlotPieTool", &PlotPieToolInitialization, &PlotPieToolFinalization},
                     {"PlotGanttTool", &PlotGanttToolInitialization, &PlotGanttToolFinalization},
                     {"PlotLighting", &PlotLightingInitialization, &PlotLightingFinalization},
                     {"PlotSelectorTool", &PlotSelectorToolInitialization, &PlotSelectorToolFinalization},
                     {"PlotSeriesBandTool", &PlotSeriesBandToolInitialization, &PlotSeriesBandToolFinalization},
                     {"PlotDataTableTool", &PlotDataTableToolInitialization, &PlotDataTableToolFinalization},
                     {"PlotLegendScrollBar", &PlotLegendScrollBarInitialization, &PlotLegendScrollBarFinalization},
                     {"DizOzaduceTool", &DizOzaduceToolInitialization, &DizOzaduceToolFinalization},
                     {"PlotTransposeTool", &PlotTransposeToolInitialization, &PlotTransposeToolFinalization},
                     {"PlotURL", &PlotURLInitialization, &PlotURLFinalization},
                     {"PlotXML", &PlotXMLInitialization, &PlotXMLFinalization},
                     {"PlotExport", &PlotExportInitialization, &PlotExportFinalization},
                     {"PlotEditPro", &PlotEditProInitialization, &PlotEditProFinalization},
                     // The editor pages, registered under the names their elements ask for.
                     {"PlotChartPages", &RegisterPlotChartPages, nullptr},
                     {"PlotToolPages", &PlotToolPagesInitialization, nullptr},
                     {"PlotToolPageDialogs", &PlotToolPageDialogsInitialization, nullptr},
                     {"Plot3DSeriesPages", &Plot3DSeriesPagesInitialization, nullptr},
                     {"PlotFunctionPages", &PlotFunctionPagesInitialization, nullptr},
                     // The standard series enter the type registry with the
                     // editor's gallery, before every other series unit, so
                     // that they lead the "Standard" page.
                     {"PlotStandardSeries", &RegisterPlotStandardSeries, nullptr},
                     {"PlotBubble", &PlotBubbleInitialization, &PlotBubbleFinalization},
                     {"PlotGantt", &PlotGanttInitialization, &PlotGanttFinalization},
                     {"PlotArrow", &PlotArrowInitialization, &PlotArrowFinalization},
                     {"PlotShape", &PlotShapeInitialization, &PlotShapeFinalization},
                     {"CurvFitt", &CurvFittInitialization, &CurvFittFinalization},
                     {"StatChar", &StatCharInitialization, &StatCharFinalization},
                     {"CandleCh", &CandleChInitialization, &CandleChFinalization},
                     {"BigCandl", &BigCandlInitialization, &BigCandlFinalization},
                     {"PlotPointFigure", &PlotPointFigureInitialization, &PlotPointFigureFinalization},
                     {"DizOzadu", &DizOzaduInitialization, &DizOzaduFinalization},
                     {"PlotPolar", &PlotPolarInitialization, &PlotPolarFinalization},
                     {"PlotRose", &PlotRoseInitialization, &PlotRoseFinalization},
                     {"PlotSmith", &PlotSmithInitialization, &PlotSmithFinalization},
                     {"ErrorBar", &ErrorBarInitialization, &ErrorBarFinalization},
                     {"PlotBoxPlot", &PlotBoxPlotInitialization, &PlotBoxPlotFinalization},
                     {"PlotPVOFunction", &PlotPVOFunctionInitialization, &PlotPVOFunctionFinalization},
                     {"PlotCCIFunction", &PlotCCIFunctionInitialization, &PlotCCIFunctionFinalization},
                     {"PlotOBVFunction", &PlotOBVFunctionInitialization, &PlotOBVFunctionFinalization},
                     {"PlotCLVFunction", &PlotCLVFunctionInitialization, &PlotCLVFunctionFinalization},
                     {"PlotCompressOHLC", &PlotCompressOHLCInitialization, &PlotCompressOHLCFinalization},
                     {"PlotDownSampling", &PlotDownSamplingInitialization, &PlotDownSamplingFinalization},
                     {"PlotSpline", &PlotSplineInitialization, &PlotSplineFinalization},
                     {"PlotCount", &PlotCountInitialization, &PlotCountFinalization},
                     {"PlotCumu", &PlotCumuInitialization, &PlotCumuFinalization},
                     {"PlotTriSurface", &PlotTriSurfaceInitialization, &PlotTriSurfaceFinalization},
                     {"PlotPoin3", &PlotPoin3Initialization, &PlotPoin3Finalization},
                     {"Bar3D", &Bar3DInitialization, &Bar3DFinalization},
                     {"PlotCalendar", &PlotCalendarInitialization, &PlotCalendarFinalization},
                     {"PlotMapSeries", &PlotMapSeriesInitialization, &PlotMapSeriesFinalization},
                     {"PlotGauges", &PlotGaugesInitialization, &PlotGaugesFinalization},
                     {"PlotFunnel", &PlotFunnelInitialization, &PlotFunnelFinalization},
                     {"PlotPyramid", &PlotPyramidInitialization, &PlotPyramidFinalization},
                     {"PlotVolumePipe", &PlotVolumePipeInitialization, &PlotVolumePipeFinalization},
                     {"PlotDonut", &PlotDonutInitialization, &PlotDonutFinalization},
                     {"PlotBezie", &PlotBezieInitialization, &PlotBezieFinalization},
                     {"ImageBar", &ImageBarInitialization, &ImageBarFinalization},
                     {"ImaPoint", &ImaPointInitialization, &ImaPointFinalization},
                     {"MyPoint", &MyPointInitialization, &MyPointFinalization}});
}
