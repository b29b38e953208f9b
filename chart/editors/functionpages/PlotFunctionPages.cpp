// PlotFunctionPages: the table that starts the pages of the functions and the
// financial series, apart from the routines those pages share, so that no
// page's unit and this table include each other.
#include "chart/editors/functionpages/PlotFunctionPages.h"

#include "chart/editors/functionpages/PlotADXFuncEditor.h"
#include "chart/editors/functionpages/PlotAvgFuncEditor.h"
#include "chart/editors/functionpages/PlotBollingerEditor.h"
#include "chart/editors/functionpages/PlotCCIFunction.h"
#include "chart/editors/functionpages/PlotCLVFunction.h"
#include "chart/editors/functionpages/PlotCompressOHLC.h"
#include "chart/editors/functionpages/PlotCustomFuncEditor.h"
#include "chart/editors/functionpages/PlotExpAveFuncEdit.h"
#include "chart/editors/functionpages/PlotMACDFuncEdit.h"
#include "chart/editors/functionpages/PlotMovAveFuncEdit.h"
#include "chart/editors/functionpages/PlotOBVFunction.h"
#include "chart/editors/functionpages/PlotPVOFunction.h"
#include "chart/editors/functionpages/PlotRMSFuncEdit.h"
#include "chart/editors/functionpages/PlotSmoothFuncEdit.h"
#include "chart/editors/seriespages/PlotCandlEdi.h"
#include "chart/editors/seriespages/PlotHistoEdit.h"
#include "chart/editors/seriespages/PlotPointFigure.h"
#include "chart/editors/seriespages/PlotVolEd.h"

// Runs the registration routines of the function pages and financial series pages one after
// another. Each call also refers to the page's unit, so a linker taking units from a static
// library keeps it, along with the static constants that register its form resource. A new page
// with such a routine needs its include and its call here. TPlotFunctionEditor has no call, since
// its unit registers itself by static constants alone.
void PlotFunctionPagesInitialization() {
    PlotAvgFuncEditorInitialization();
    PlotRMSFuncEditInitialization();
    PlotMovAveFuncEditInitialization();
    PlotExpAveFuncEditInitialization();
    PlotMACDFuncEditInitialization();
    // This routine and others in the list also run from a static constant in their own unit, so
    // the calls here repeat a registration.
    PlotBollingerEditorInitialization();
    PlotSmoothFuncEditInitialization();
    PlotPVOFunctionEditorInitialization();
    PlotCCIFunctionEditorInitialization();
    PlotOBVFunctionEditorInitialization();
    PlotCLVFunctionEditorInitialization();
    PlotCompressOHLCEditorInitialization();
    PlotADXFuncEditorInitialization();
    PlotCustomFuncEditorInitialization();
    // From here on the calls start the pages of the financial series.
    PlotCandlEdiInitialization();
    PlotVolEdInitialization();
    PlotHistoEditInitialization();
    PlotPointFigureEditorInitialization();
}
