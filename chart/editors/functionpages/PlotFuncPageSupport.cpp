// PlotFuncPageSupport: the routines the function pages share.
#include "chart/editors/functionpages/PlotFuncPageSupport.h"

#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Finds the function page through the owner of an option page and gives access to its Apply
// button, series and chosen class. A page that is nil or owned by something else yields nil here,
// and the routines below then do nothing or return nil.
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
    // When the series already has a function, Function stays unattached and remains with the
    // caller.
    if (series && Function && !series->FunctionType()) series->SetFunction(Function);
}

TClass PlotFunctionPageClass(TCustomForm* Page) {
    TPlotFuncEditor* host = FunctionPage(Page);
    return host ? host->FunctionClass() : nullptr;
}
