// PlotBaseFuncEdit: the base of the function option pages.
#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/Chart.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

namespace {
// Shared frame of the function option pages. FormShow binds the function and lets SetFunction fill
// the controls, with FLoading set meanwhile. FormCloseQuery carries out Apply: it finds or creates
// the function, runs ApplyFormChanges inside one update block and attaches the result to the
// series. Watch keeps a free notification on the bound function, so a function deleted elsewhere
// leaves no dangling pointer.
const bool gPlotBaseFuncEditForm = RegisterFormResource("TBaseFunctionEditor",
#include "PlotBaseFuncEdit.dfm.inc"
);
// Option pages are found by the name their function gives.
const bool gPlotBaseFuncEditClasses = (RegisterClasses({TBaseFunctionEditor::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBaseFunctionEditor)
void TBaseFunctionEditor::DescribeClass(TClassBuilder<TBaseFunctionEditor>& c) {
    c.Method("FormShow", &TBaseFunctionEditor::FormShow);
    c.Method("FormCloseQuery", &TBaseFunctionEditor::FormCloseQuery);
}

TBaseFunctionEditor::TBaseFunctionEditor(TComponent* AOwner) : TForm(AOwner) {}

void TBaseFunctionEditor::EnableApply() { PlotEnableFunctionApply(this); }

// Keeps exactly one notification in force. Repeated calls with the same function do nothing, so
// callers may call it freely.
void TBaseFunctionEditor::Watch(TPlotFunction* Function) {
    if (FWatched == Function) return;
    if (FWatched) FWatched->RemoveFreeNotification(this);
    FWatched = Function;
    if (FWatched) FWatched->FreeNotification(this);
}

void TBaseFunctionEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == FWatched) FWatched = nullptr;
    // Tested apart from FWatched because the two pointers can differ when TheFunction was changed
    // without a call to Watch.
    if (AComponent == TheFunction) TheFunction = nullptr;
}

void TBaseFunctionEditor::FormShow(TObject*) {
    TheFunction = PlotPageElement<TPlotFunction>(this);
    Watch(TheFunction);
    if (!TheFunction) return;
    FLoading = true;
    try {
        SetFunction();
    } catch (...) {
        // A flag left set would make pages that test it ignore every later edit.
        FLoading = false;
        throw;
    }
    FLoading = false;
}

void TBaseFunctionEditor::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
    // Never shown: load the bound function first, so its settings are not
    // overwritten by the controls' first values.
    if (!TheFunction && PlotPageElement<TPlotFunction>(this)) FormShow(this);
    // Catches up if TheFunction was changed since the last call.
    Watch(TheFunction);
    TChartSeries* series = PlotFunctionPageSeries(this);
    // An existing function decides the class; otherwise the class chosen on the page is used. With
    // neither there is nothing to apply, and the page may still close.
    TClass functionClass = TheFunction ? TheFunction->ClassType() : PlotFunctionPageClass(this);
    if (!functionClass) return;
    if (!TheFunction) {
        if (!series) return;
        TheFunction = CreateNewPlotFunction(series, functionClass);
        Watch(TheFunction);
    }
    // Groups the option changes into one update. EndUpdate must run on the exception path as well,
    // or the function would stay in its updating state.
    TheFunction->BeginUpdate();
    try {
        ApplyFormChanges();
    } catch (...) {
        TheFunction->EndUpdate();
        throw;
    }
    TheFunction->EndUpdate();
    // Runs after the options are written, and only fills an empty place: a function the series
    // already has is not replaced.
    if (series && !series->GetFunction()) series->SetFunction(TheFunction);
}
