// PlotPVOFunction (editors): the volume oscillator options.
#include "chart/editors/functionpages/PlotPVOFunction.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/PlotPVOFunction.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Edits a volume oscillator function's two periods and its percentage flag on a page registered
// during static initialization. SetFunction loads the controls from TheFunction, EPeriodChange
// enables Apply, and ApplyFormChanges writes the values back, so the function keeps its old
// settings until then.
const bool gPlotPVOFunctionForm = RegisterFormResource("TPVOFuncEditor",
#include "PlotPVOFunction.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TPVOFuncEditor)
void TPVOFuncEditor::DescribeClass(TClassBuilder<TPVOFuncEditor>& c) {
    using T = TPVOFuncEditor;
    c.Field("Label1", &T::Label1);
    c.Field("EPeriod", &T::EPeriod);
    c.Field("UDPeriod", &T::UDPeriod);
    c.Field("Label2", &T::Label2);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDPeriod2", &T::UDPeriod2);
    c.Field("CBPercent", &T::CBPercent);
    c.Method("EPeriodChange", &T::EPeriodChange);
}

TPVOFuncEditor::TPVOFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotPVOFunctionEditorInitialization() {
    RegisterClasses({TPVOFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TCheckBox::StaticClass()});
}

namespace {
const bool gPlotPVOFunctionRegistered = (PlotPVOFunctionEditorInitialization(), true);
}  // namespace

void TPVOFuncEditor::SetFunction() {
    // The base class goes first, here and in ApplyFormChanges, before this page handles its own
    // controls.
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TPVOFunction*>(TheFunction);
    if (!f) return;
    // Only the first period passes through PlotRoundedPeriod; the second goes to its up-down as it
    // is.
    UDPeriod->SetPosition(PlotRoundedPeriod(f->Period()));
    UDPeriod2->SetPosition(f->Period2());
    CBPercent->SetChecked(f->Percentage());
}

void TPVOFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TPVOFunction*>(TheFunction);
    // With no function, or one of another type, nothing beyond the base class's work is applied.
    if (!f) return;
    f->SetPeriod(UDPeriod->Position());
    f->SetPeriod2(UDPeriod2->Position());
    f->SetPercentage(CBPercent->Checked());
}

void TPVOFuncEditor::EPeriodChange(TObject*) {
    // The Loading() test keeps the filling of the controls from enabling Apply.
    if (!Loading()) EnableApply();
}
