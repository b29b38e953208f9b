// PlotToolPages: registers the tool editor pages.
#include "chart/editors/PlotToolPages.h"

#include "chart/editors/PlotAnnToolEdit.h"
#include "chart/editors/PlotAxisArrowEdit.h"
#include "chart/editors/PlotColorBandEdit.h"
#include "chart/editors/PlotColorLineEditor.h"
#include "chart/editors/PlotDataTableEditor.h"
#include "chart/editors/PlotGridBandToolEdit.h"
#include "chart/editors/PlotLegendScrollBar.h"
#include "chart/editors/PlotLighting.h"
#include "chart/editors/PlotRotateToolEditor.h"
#include "chart/editors/PlotSelectorTool.h"
#include "chart/editors/PlotAxisToolEdit.h"
#include "chart/editors/PlotToolSeriesEdit.h"

void PlotToolPagesInitialization() {
    static int counter = 0;
    if (counter++) return;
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
    });
}
