// PlotCLVFunction (editors): the close location value options.
#include "chart/editors/functionpages/PlotCLVFunction.h"

#include "chart/editors/functionpages/PlotOBVFunction.h"
#include "chart/engine/PlotButtons.h"
#include "chart/functions/PlotCLVFunction.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Binds the close location value page to its form resource and moves the volume series and the
// accumulate flag between the controls and a TCLVFunction. SetFunction fills the series list for
// the function being edited, and ApplyFormChanges turns the selected item back into a series.
const bool gPlotCLVFunctionForm = RegisterFormResource("TCLVFuncEditor",
#include "PlotCLVFunction.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TCLVFuncEditor)
void TCLVFuncEditor::DescribeClass(TClassBuilder<TCLVFuncEditor>& c) {
    c.Field("Label1", &TCLVFuncEditor::Label1);
    c.Field("CBVolume", &TCLVFuncEditor::CBVolume);
    c.Field("CBAccumulate", &TCLVFuncEditor::CBAccumulate);
    c.Method("CBVolumeChange", &TCLVFuncEditor::CBVolumeChange);
}

TCLVFuncEditor::TCLVFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotCLVFunctionEditorInitialization() {
    RegisterClasses({TCLVFuncEditor::StaticClass(), TComboFlat::StaticClass(), TCheckBox::StaticClass()});
}

namespace {
const bool gPlotCLVFunctionRegistered = (PlotCLVFunctionEditorInitialization(), true);
}  // namespace

void TCLVFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TCLVFunction*>(TheFunction);
    // Without a function the volume list is not filled, since the fill needs the function.
    if (!f) return;
    CBAccumulate->SetChecked(f->Accumulate());
    PlotFillVolumeSeries(CBVolume, f, f->Volume());
}

void TCLVFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TCLVFunction*>(TheFunction);
    if (!f) return;
    // This is the counterpart of PlotFillVolumeSeries: both get the same combo and function, and
    // they must agree on which series an item stands for.
    f->SetVolume(PlotSelectedVolumeSeries(CBVolume, f));
    f->SetAccumulate(CBAccumulate->Checked());
}

void TCLVFuncEditor::CBVolumeChange(TObject*) {
    // The guard keeps changes made by SetFunction from enabling Apply before the user has edited
    // anything.
    if (!Loading()) EnableApply();
}
