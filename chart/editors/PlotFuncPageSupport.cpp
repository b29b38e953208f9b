// PlotFuncPageSupport: the routines the function pages share.
#include "chart/editors/PlotFuncPageSupport.h"

#include "chart/editors/PlotADXFuncEditor.h"
#include "chart/editors/PlotAvgFuncEditor.h"
#include "chart/editors/PlotBollingerEditor.h"
#include "chart/editors/PlotCCIFunction.h"
#include "chart/editors/PlotCLVFunction.h"
#include "chart/editors/PlotCandlEdi.h"
#include "chart/editors/PlotCompressOHLC.h"
#include "chart/editors/PlotCustomFuncEditor.h"
#include "chart/editors/PlotExpAveFuncEdit.h"
#include "chart/editors/PlotFuncEdit.h"
#include "chart/editors/PlotHistoEdit.h"
#include "chart/editors/PlotMACDFuncEdit.h"
#include "chart/editors/PlotMovAveFuncEdit.h"
#include "chart/editors/PlotOBVFunction.h"
#include "chart/editors/PlotPVOFunction.h"
#include "chart/editors/PlotPointFigure.h"
#include "chart/editors/PlotRMSFuncEdit.h"
#include "chart/editors/PlotSmoothFuncEdit.h"
#include "chart/editors/PlotVolEd.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Gives a function's option page a way back to the function editor that hosts it, and runs the
// start-up of the page units. The link is ownership: a page whose Owner is not a TPlotFuncEditor,
// or a null page, yields no host, and the helpers then do nothing or answer null.
TPlotFuncEditor* FunctionPage(TCustomForm* Page) {
    return Page ? dynamic_cast<TPlotFuncEditor*>(Page->Owner()) : nullptr;
}
}  // namespace

void PlotEnableFunctionApply(TCustomForm* Page) {
    // The host is tested apart from its button, because an editor may exist while BApply is still
    // null.
    if (TPlotFuncEditor* host = FunctionPage(Page); host && host->BApply) host->BApply->SetEnabled(true);
}

TChartSeries* PlotFunctionPageSeries(TCustomForm* Page) {
    TPlotFuncEditor* host = FunctionPage(Page);
    // Null can mean no host or a host without a series; callers can't tell the two apart.
    return host ? host->TheSeries : nullptr;
}

void PlotAttachNewFunction(TCustomForm* Page, TPlotFunction* Function) {
    TChartSeries* series = PlotFunctionPageSeries(Page);
    // A function the series already has is kept. Function is then left as it was, and the caller
    // gets no sign of it.
    if (series && Function && !series->FunctionType()) series->SetFunction(Function);
}

void PlotFunctionPagesInitialization() {
    // A page unit that is not in this list does not get its start-up run from here.
    PlotAvgFuncEditorInitialization();
    PlotRMSFuncEditInitialization();
    PlotMovAveFuncEditInitialization();
    PlotExpAveFuncEditInitialization();
    PlotMACDFuncEditInitialization();
    PlotBollingerEditorInitialization();
    PlotSmoothFuncEditInitialization();
    PlotPVOFunctionEditorInitialization();
    PlotCCIFunctionEditorInitialization();
    PlotOBVFunctionEditorInitialization();
    PlotCLVFunctionEditorInitialization();
    PlotCompressOHLCEditorInitialization();
    PlotADXFuncEditorInitialization();
    PlotCustomFuncEditorInitialization();
    PlotCandlEdiInitialization();
    PlotVolEdInitialization();
    PlotHistoEditInitialization();
    PlotPointFigureEditorInitialization();
}
