// PlotADXFuncEditor: the ADX options.
#include "chart/editors/functionpages/PlotADXFuncEditor.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/series/CandleCh.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Options page of the ADX function. FormShow binds the function, if there is one, and links the
// two pen buttons straight to its pens, so pen edits skip Apply. The period waits in the up-down
// control until FormCloseQuery, which does the work of Apply and creates the function when none is
// bound. Notification clears the pointer if the function is freed in between.
const bool gPlotADXFuncEditorForm = RegisterFormResource("TADXFuncEditor",
#include "PlotADXFuncEditor.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TADXFuncEditor)
void TADXFuncEditor::DescribeClass(TClassBuilder<TADXFuncEditor>& c) {
    using T = TADXFuncEditor;
    c.Field("Label1", &T::Label1);
    c.Field("EPeriod", &T::EPeriod);
    c.Field("UDPeriod", &T::UDPeriod);
    c.Field("BUp", &T::BUp);
    c.Field("BDown", &T::BDown);
    c.Method("FormShow", &T::FormShow);
    c.Method("FormCloseQuery", &T::FormCloseQuery);
    c.Method("EPeriodChange", &T::EPeriodChange);
}

TADXFuncEditor::TADXFuncEditor(TComponent* AOwner) : TForm(AOwner) {}

void PlotADXFuncEditorInitialization() {
    // The form resource names these classes, so they must be registered before the page is
    // created.
    RegisterClasses({TADXFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TButtonPen::StaticClass()});
}

namespace {
const bool gPlotADXFuncEditorRegistered = (PlotADXFuncEditorInitialization(), true);
}  // namespace

void TADXFuncEditor::FormShow(TObject*) {
    ADX = PlotPageElement<TADXFunction>(this);
    // Without a function the controls keep the values from the form resource, and the pen buttons
    // have no pen to edit.
    if (!ADX) return;
    ADX->FreeNotification(this);
    // Setting the position changes the linked edit, and EPeriodChange would take that for an edit
    // by the user.
    FLoading = true;
    UDPeriod->SetPosition(PlotRoundedPeriod(ADX->Period()));
    BUp->LinkPen(ADX->UpLinePen());
    BDown->LinkPen(ADX->DownLinePen());
    FLoading = false;
}

void TADXFuncEditor::FormCloseQuery(TObject*, bool& CanClose) {
    if (!ADX) {
        TChartSeries* series = PlotFunctionPageSeries(this);
        // Owned by the series' owner, or by nobody when the page has no series.
        ADX = new TADXFunction(series ? series->Owner() : nullptr);
        ADX->FreeNotification(this);
    }
    // The period is set before the function is attached, so a new one already has it when it joins
    // the series.
    ADX->SetPeriod(UDPeriod->Position());
    PlotAttachNewFunction(this, ADX);
    CanClose = true;
}

void TADXFuncEditor::EPeriodChange(TObject*) {
    if (!FLoading) PlotEnableFunctionApply(this);
}

void TADXFuncEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == ADX) ADX = nullptr;
}
