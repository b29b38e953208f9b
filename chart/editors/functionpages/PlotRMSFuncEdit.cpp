// PlotRMSFuncEdit: the root mean square and standard deviation options.
#include "chart/editors/functionpages/PlotRMSFuncEdit.h"

#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Adds one check box, the complete form, to the generic period page and serves two function
// classes with it. SetFunction and ApplyFormChanges each let TPlotFunctionEditor handle its part
// first, then find out which of the two classes TheFunction is. A click on the box only enables
// Apply.
const bool gPlotRMSFuncEditForm = RegisterFormResource("TRMSFuncEditor",
#include "PlotRMSFuncEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TRMSFuncEditor)
void TRMSFuncEditor::DescribeClass(TClassBuilder<TRMSFuncEditor>& c) {
    c.Field("CBComplete", &TRMSFuncEditor::CBComplete);
    c.Method("CBCompleteClick", &TRMSFuncEditor::CBCompleteClick);
}

TRMSFuncEditor::TRMSFuncEditor(TComponent* AOwner) : TPlotFunctionEditor(AOwner) {}

void PlotRMSFuncEditInitialization() { RegisterClasses({TRMSFuncEditor::StaticClass(), TCheckBox::StaticClass()}); }

namespace {
const bool gPlotRMSFuncEditRegistered = (PlotRMSFuncEditInitialization(), true);
}  // namespace

void TRMSFuncEditor::SetFunction() {
    TPlotFunctionEditor::SetFunction();
    // The two classes are tried in turn, each through its own Complete accessor. If neither
    // matches, the box keeps its state.
    if (auto* f = dynamic_cast<TRMSFunction*>(TheFunction))
        CBComplete->SetChecked(f->Complete());
    else if (auto* d = dynamic_cast<TStdDeviationFunction*>(TheFunction))
        CBComplete->SetChecked(d->Complete());
}

void TRMSFuncEditor::ApplyFormChanges() {
    TPlotFunctionEditor::ApplyFormChanges();
    // This must test the same classes as SetFunction, or a value could be shown for a function and
    // never written back to it.
    if (auto* f = dynamic_cast<TRMSFunction*>(TheFunction))
        f->SetComplete(CBComplete->Checked());
    else if (auto* d = dynamic_cast<TStdDeviationFunction*>(TheFunction))
        d->SetComplete(CBComplete->Checked());
}

void TRMSFuncEditor::CBCompleteClick(TObject*) {
    if (!Loading()) EnableApply();
}
