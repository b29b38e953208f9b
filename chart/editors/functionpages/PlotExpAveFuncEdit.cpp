// PlotExpAveFuncEdit: the exponential average options.
#include "chart/editors/functionpages/PlotExpAveFuncEdit.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Binds the exponential average page to its form resource and carries the weight between its one
// field and a TExpAverageFunction. SetFunction shows the weight, an edit by the user enables
// Apply, and ApplyFormChanges converts the text and writes it back.
const bool gPlotExpAveFuncEditForm = RegisterFormResource("TExpAveFuncEditor",
#include "PlotExpAveFuncEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TExpAveFuncEditor)
void TExpAveFuncEditor::DescribeClass(TClassBuilder<TExpAveFuncEditor>& c) {
    c.Field("Label1", &TExpAveFuncEditor::Label1);
    c.Field("Edit1", &TExpAveFuncEditor::Edit1);
    c.Method("Edit1Change", &TExpAveFuncEditor::Edit1Change);
}

TExpAveFuncEditor::TExpAveFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotExpAveFuncEditInitialization() {
    RegisterClasses({TExpAveFuncEditor::StaticClass(), TEdit::StaticClass()});
}

namespace {
const bool gPlotExpAveFuncEditRegistered = (PlotExpAveFuncEditInitialization(), true);
}  // namespace

void TExpAveFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    // With no function, or one of another class, the field keeps the text it had.
    if (auto* f = dynamic_cast<TExpAverageFunction*>(TheFunction)) Edit1->SetText(FloatToStr(f->Weight()));
}

void TExpAveFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    // Strict: a text that is no number raises before anything is written.
    const double weight = StrToFloat(Edit1->Text());
    // The conversion comes before this cast, so a bad text raises even when there is no
    // exponential average to write to.
    if (auto* f = dynamic_cast<TExpAverageFunction*>(TheFunction)) f->SetWeight(weight);
}

void TExpAveFuncEditor::Edit1Change(TObject*) {
    if (!Loading()) EnableApply();
}
