// PlotToolPages: registers the tool editor pages.
#include "chart/editors/PlotToolPages.h"

#include "chart/editors/DizOzaduceTool.h"
#include "chart/editors/PlotAnnToolEdit.h"
#include "chart/editors/PlotAxisArrowEdit.h"
#include "chart/editors/PlotAxisToolEdit.h"
#include "chart/editors/PlotColorBandEdit.h"
#include "chart/editors/PlotColorLineEditor.h"
#include "chart/editors/PlotCursorEdit.h"
#include "chart/editors/PlotDataTableEditor.h"
#include "chart/editors/PlotDragMarksEdit.h"
#include "chart/editors/PlotDragPoint.h"
#include "chart/editors/PlotDrawLineEditor.h"
#include "chart/editors/PlotExtraLegendTool.h"
#include "chart/editors/PlotGanttTool.h"
#include "chart/editors/PlotGridBandToolEdit.h"
#include "chart/editors/PlotImageToolEdit.h"
#include "chart/editors/PlotLegendScrollBar.h"
#include "chart/editors/PlotLighting.h"
#include "chart/editors/PlotMarksTipToolEdit.h"
#include "chart/editors/PlotNearestToolEditor.h"
#include "chart/editors/PlotPieTool.h"
#include "chart/editors/PlotRotateToolEditor.h"
#include "chart/editors/PlotSelectorTool.h"
#include "chart/editors/PlotSeriesAnimEdit.h"
#include "chart/editors/PlotSeriesBandTool.h"
#include "chart/editors/PlotToolSeriesEdit.h"
#include "chart/editors/PlotTransposeTool.h"

// Enters the tool editor pages in the class registry, from which a tool's page can then be created
// by its class name. It may be called from several places: a counter that lives as long as the
// program lets the first call through and turns the later ones into no-ops. It has to run before
// the first page is asked for by name, since nothing in this unit calls it at start-up.
void PlotToolPagesInitialization() {
    static int counter = 0;
    // The counter is tested before it is raised: the first call sees 0 and goes on, the second
    // sees 1 and returns.
    if (counter++) return;
    // A new tool page has to be added here as well as included above. Naming the classes also
    // makes this unit refer to their units, so a linker keeps pages that the rest of a program
    // reaches by name alone.
    RegisterClasses({
        TSeriesToolEditor::StaticClass(),
        TAxisToolEditor::StaticClass(),
        TAxisArrowToolEditor::StaticClass(),
        TColorLineToolEditor::StaticClass(),
        TColorBandToolEditor::StaticClass(),
        TGridBandToolEdit::StaticClass(),
        TAnnotationToolEdit::StaticClass(),
        TRotateToolEditor::StaticClass(),
        TSelectorToolEditor::StaticClass(),
        TLightToolEditor::StaticClass(),
        TScrollbarEditor::StaticClass(),
        TDataTableEditor::StaticClass(),
        TCursorToolEditor::StaticClass(),
        TDragMarksToolEditor::StaticClass(),
        TDrawLineEdit::StaticClass(),
        TChartImageToolEditor::StaticClass(),
        TMarksTipToolEdit::StaticClass(),
        TNearestToolEdit::StaticClass(),
        TSeriesAnimToolEditor::StaticClass(),
        TDragPointToolEdit::StaticClass(),
        TSeriesBandToolEdit::StaticClass(),
        TExtraLegendEditor::StaticClass(),
        TGanttToolEditor::StaticClass(),
        TPieToolEditor::StaticClass(),
        TSurfaceNearest::StaticClass(),
        TGridTransposeToolEdit::StaticClass(),
    });
}
