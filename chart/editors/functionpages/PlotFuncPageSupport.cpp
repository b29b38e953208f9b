// PlotFuncPageSupport: the routines the function pages share.
#include "chart/editors/functionpages/PlotFuncPageSupport.h"

#include "chart/editors/functionpages/PlotADXFuncEditor.h"
#include "chart/editors/functionpages/PlotAvgFuncEditor.h"
#include "chart/editors/functionpages/PlotBollingerEditor.h"
#include "chart/editors/functionpages/PlotCCIFunction.h"
#include "chart/editors/functionpages/PlotCLVFunction.h"
#include "chart/editors/seriespages/PlotCandlEdi.h"
#include "chart/editors/functionpages/PlotCompressOHLC.h"
#include "chart/editors/functionpages/PlotCustomFuncEditor.h"
#include "chart/editors/functionpages/PlotExpAveFuncEdit.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/seriespages/PlotHistoEdit.h"
#include "chart/editors/functionpages/PlotMACDFuncEdit.h"
#include "chart/editors/functionpages/PlotMovAveFuncEdit.h"
#include "chart/editors/functionpages/PlotOBVFunction.h"
#include "chart/editors/functionpages/PlotPVOFunction.h"
#include "chart/editors/seriespages/PlotPointFigure.h"
#include "chart/editors/functionpages/PlotRMSFuncEdit.h"
#include "chart/editors/functionpages/PlotSmoothFuncEdit.h"
#include "chart/editors/seriespages/PlotVolEd.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
TPlotFuncEditor* FunctionPage(TCustomForm* Page) {
    return Page ? dynamic_cast<TPlotFuncEditor*>(Page->Owner()) : nullptr;
}
}  // namespace

void PlotEnableFunctionApply(TCustomForm* Page) {
    if (TPlotFuncEditor* host = FunctionPage(Page); host && host->BApply) host->BApply->SetEnabled(true);
}

TChartSeries* PlotFunctionPageSeries(TCustomForm* Page) {
    TPlotFuncEditor* host = FunctionPage(Page);
    return host ? host->TheSeries : nullptr;
}

void PlotAttachNewFunction(TCustomForm* Page, TPlotFunction* Function) {
    TChartSeries* series = PlotFunctionPageSeries(Page);
    if (series && Function && !series->FunctionType()) series->SetFunction(Function);
}

void PlotFunctionPagesInitialization() {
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
