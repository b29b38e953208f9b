// PlotCCIFunction (editors): the commodity channel index options.
#include "chart/editors/functionpages/PlotCCIFunction.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/PlotCCIFunction.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Binds the commodity channel index page to its form resource and carries the constant and the
// period between the controls and a TCCIFunction. DoCreate puts a starting constant in the field,
// SetFunction replaces it with the function's value, and ApplyFormChanges writes both options
// back. User edits only enable Apply.
const bool gPlotCCIFunctionForm = RegisterFormResource("TCCIFuncEditor",
#include "PlotCCIFunction.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TCCIFuncEditor)
void TCCIFuncEditor::DescribeClass(TClassBuilder<TCCIFuncEditor>& c) {
    using T = TCCIFuncEditor;
    c.Field("Label1", &T::Label1);
    c.Field("EConst", &T::EConst);
    c.Field("Label2", &T::Label2);
    c.Field("EPeriod", &T::EPeriod);
    c.Field("UDPeriod", &T::UDPeriod);
    c.Method("EConstChange", &T::EConstChange);
}

TCCIFuncEditor::TCCIFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotCCIFunctionEditorInitialization() {
    RegisterClasses({TCCIFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass()});
}

namespace {
const bool gPlotCCIFunctionRegistered = (PlotCCIFunctionEditorInitialization(), true);
}  // namespace

// The user's decimal separator, not the resource's.
void TCCIFuncEditor::DoCreate() {
    TBaseFunctionEditor::DoCreate();
    // This text stays when SetFunction finds no function yet, so a function created by the first
    // Apply gets 0.015 unless the user types something else.
    EConst->SetText(FloatToStr(0.015));
}

void TCCIFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TCCIFunction*>(TheFunction);
    if (!f) return;
    EConst->SetText(FloatToStr(f->Constant()));
    UDPeriod->SetPosition(PlotRoundedPeriod(f->Period()));
}

void TCCIFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TCCIFunction*>(TheFunction);
    if (!f) return;
    double constant;
    // Unlike a strict conversion, a text that is no number does not stop the apply: with a
    // constant of 0.02 and the text "abc", 0.02 is written again and the period still follows.
    if (!TryStrToFloat(EConst->Text(), constant)) constant = f->Constant();
    f->SetConstant(constant);
    f->SetPeriod(UDPeriod->Position());
}

void TCCIFuncEditor::EConstChange(TObject*) {
    if (!Loading()) EnableApply();
}
