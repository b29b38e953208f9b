// PlotAvgFuncEditor: the average options.
#include "chart/editors/functionpages/PlotAvgFuncEditor.h"

#include "chart/engine/PlotFunctions.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Adds a box for counting null points to the generic period page. Both overrides run the base step
// first and then handle their own option: SetFunction copies it from the function to the box, and
// ApplyFormChanges copies it back.
const bool gPlotAvgFuncEditorForm = RegisterFormResource("TAverageFuncEditor",
#include "PlotAvgFuncEditor.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TAverageFuncEditor)
void TAverageFuncEditor::DescribeClass(TClassBuilder<TAverageFuncEditor>& c) {
    c.Field("CBNulls", &TAverageFuncEditor::CBNulls);
    c.Method("CBNullsClick", &TAverageFuncEditor::CBNullsClick);
}

TAverageFuncEditor::TAverageFuncEditor(TComponent* AOwner) : TPlotFunctionEditor(AOwner) {}

void PlotAvgFuncEditorInitialization() {
    RegisterClasses({TAverageFuncEditor::StaticClass(), TCheckBox::StaticClass()});
}

namespace {
const bool gPlotAvgFuncEditorRegistered = (PlotAvgFuncEditorInitialization(), true);
}  // namespace

void TAverageFuncEditor::SetFunction() {
    TPlotFunctionEditor::SetFunction();
    // The cast gives null for another function type or for no function, and the box is then left
    // as it is.
    if (auto* f = dynamic_cast<TAveragePlotFunction*>(TheFunction)) CBNulls->SetChecked(f->IncludeNulls());
}

void TAverageFuncEditor::ApplyFormChanges() {
    TPlotFunctionEditor::ApplyFormChanges();
    if (auto* f = dynamic_cast<TAveragePlotFunction*>(TheFunction)) f->SetIncludeNulls(CBNulls->Checked());
}

void TAverageFuncEditor::CBNullsClick(TObject*) {
    // Loading guards against the click event that SetChecked can raise while the page is being
    // filled.
    if (!Loading()) EnableApply();
}
