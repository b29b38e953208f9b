// PlotToolPages: registers the tool editor pages.
#include "chart/editors/toolpages/PlotToolPages.h"

#include "chart/editors/toolpages/DizOzaduceTool.h"
#include "chart/editors/toolpages/PlotAnnToolEdit.h"
#include "chart/editors/toolpages/PlotAxisArrowEdit.h"
#include "chart/editors/toolpages/PlotAxisToolEdit.h"
#include "chart/editors/toolpages/PlotColorBandEdit.h"
#include "chart/editors/toolpages/PlotColorLineEditor.h"
#include "chart/editors/toolpages/PlotCursorEdit.h"
#include "chart/editors/toolpages/PlotDataTableEditor.h"
#include "chart/editors/toolpages/PlotDragMarksEdit.h"
#include "chart/editors/toolpages/PlotDragPoint.h"
#include "chart/editors/toolpages/PlotDrawLineEditor.h"
#include "chart/editors/toolpages/PlotExtraLegendTool.h"
#include "chart/editors/toolpages/PlotGanttTool.h"
#include "chart/editors/toolpages/PlotGridBandToolEdit.h"
#include "chart/editors/toolpages/PlotImageToolEdit.h"
#include "chart/editors/toolpages/PlotLegendScrollBar.h"
#include "chart/editors/toolpages/PlotLighting.h"
#include "chart/editors/toolpages/PlotMarksTipToolEdit.h"
#include "chart/editors/toolpages/PlotNearestToolEditor.h"
#include "chart/editors/toolpages/PlotPieTool.h"
#include "chart/editors/toolpages/PlotRotateToolEditor.h"
#include "chart/editors/toolpages/PlotSelectorTool.h"
#include "chart/editors/toolpages/PlotSeriesAnimEdit.h"
#include "chart/editors/toolpages/PlotSeriesBandTool.h"
#include "chart/editors/toolpages/PlotToolSeriesEdit.h"
#include "chart/editors/toolpages/PlotTransposeTool.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"

// Makes the tool pages usable at start-up in two independent steps. The first hands the page
// classes to the class registry, and a static counter lets only the first call do so. The second
// fills those dialog hooks of the page kit that are still unset, which gives the pages' pointer
// and legend buttons something to open. Neither step calls the other, so a program that wants both
// has to call both.
void PlotToolPagesInitialization() {
    static int counter = 0;
    // Tested before it is raised: the first call sees 0 and goes on, later calls see 1, 2 and so
    // on and return.
    if (counter++) return;
    // A new page class has to be added here along with its include, or this start-up does not
    // register it.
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

// Fills a hook only while it is null, so a dialog set earlier by the program stays in force and a
// second call changes nothing.
void PlotToolPageDialogsInitialization() {
    // The lambda captures nothing, which is what lets it convert to the hook's plain function
    // pointer. The same holds for the legend hook below.
    if (!PlotToolPagePointerDialog)
        PlotToolPagePointerDialog = [](TComponent* AOwner, TSeriesPointer* Pointer) { EditSeriesPointer(AOwner, Pointer); };
    if (!PlotToolPageLegendDialog)
        PlotToolPageLegendDialog = [](TComponent* AOwner, TChartLegend* Legend) { EditChartLegend(AOwner, Legend); };
}
