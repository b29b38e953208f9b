// Plot3DSeriesPages: the start-up of the 3D series' editor pages.
#include "chart/editors/Plot3DSeriesPages.h"

#include "chart/editors/PlotCalendarEditor.h"
#include "chart/editors/PlotColorGridEditor.h"
#include "chart/editors/PlotContourEdit.h"
#include "chart/editors/PlotGriEd.h"
#include "chart/editors/PlotPo3DEdit.h"
#include "chart/editors/PlotSurfEdit.h"
#include "chart/editors/PlotTowerEdit.h"
#include "chart/editors/PlotTriSurfEdit.h"
#include "chart/editors/PlotVectorEdit.h"
#include "chart/editors/PlotWaterFallEdit.h"

void Plot3DSeriesPagesInitialization() {
    // Calling each unit's start-up also keeps it in the program: the pages
    // are reached only by name.
    PlotGriEdInitialization();
    PlotSurfEditInitialization();
    PlotWaterFallEditInitialization();
    PlotContourEditInitialization();
    PlotColorGridEditorInitialization();
    PlotTowerEditInitialization();
    PlotVectorEditInitialization();
    PlotTriSurfEditInitialization();
    PlotPo3DEditInitialization();
    PlotCalendarEditorInitialization();
}
