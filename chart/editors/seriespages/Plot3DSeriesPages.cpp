// Plot3DSeriesPages: the start-up of the 3D series' editor pages.
#include "chart/editors/seriespages/Plot3DSeriesPages.h"

#include "chart/editors/seriespages/PlotCalendarEditor.h"
#include "chart/editors/seriespages/PlotColorGridEditor.h"
#include "chart/editors/seriespages/PlotContourEdit.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/seriespages/PlotPo3DEdit.h"
#include "chart/editors/seriespages/PlotSurfEdit.h"
#include "chart/editors/seriespages/PlotTowerEdit.h"
#include "chart/editors/seriespages/PlotTriSurfEdit.h"
#include "chart/editors/seriespages/PlotVectorEdit.h"
#include "chart/editors/seriespages/PlotWaterFallEdit.h"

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
