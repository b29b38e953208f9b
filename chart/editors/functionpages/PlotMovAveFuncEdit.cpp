// PlotMovAveFuncEdit: the moving average options.
#include "chart/editors/functionpages/PlotMovAveFuncEdit.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/engine/PlotButtons.h"
#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Edits the period and weighting of a moving average function on a page registered during static
// initialization. SetFunction turns the function's two weighting flags into one combo index, the
// change handlers enable Apply, and ApplyFormChanges turns the index back into the two flags.
const bool gPlotMovAveFuncEditForm = RegisterFormResource("TMovAveFuncEditor",
#include "PlotMovAveFuncEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TMovAveFuncEditor)
void TMovAveFuncEditor::DescribeClass(TClassBuilder<TMovAveFuncEditor>& c) {
    using T = TMovAveFuncEditor;
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("Label2", &T::Label2);
    c.Field("CBStyle", &T::CBStyle);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBStyleChange", &T::CBStyleChange);
}

TMovAveFuncEditor::TMovAveFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotMovAveFuncEditInitialization() {
    RegisterClasses({TMovAveFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TComboFlat::StaticClass()});
}

namespace {
const bool gPlotMovAveFuncEditRegistered = (PlotMovAveFuncEditInitialization(), true);
}  // namespace

void TMovAveFuncEditor::DoCreate() {
    TBaseFunctionEditor::DoCreate();
    // Runs after the base creation and makes the page fill the client area of its parent.
    SetAlign(alClient);
}

void TMovAveFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TMovingAverageFunction*>(TheFunction);
    if (!f) return;
    UpDown1->SetPosition(PlotRoundedPeriod(f->Period()));
    // Folds two flags into one choice: Weighted gives 1, WeightedIndex alone gives 2, neither
    // gives 0. With both set, Weighted wins and the combo shows 1.
    CBStyle->SetItemIndex(f->Weighted() ? 1 : f->WeightedIndex() ? 2 : 0);
}

void TMovAveFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TMovingAverageFunction*>(TheFunction);
    if (!f) return;
    f->SetPeriod(UpDown1->Position());
    // Both flags are written each time, so at most one ends up true: index 2 stores false here and
    // true below, while 0 or no selection clears both. The item order in the form must match these
    // numbers.
    f->SetWeighted(CBStyle->ItemIndex() == 1);
    f->SetWeightedIndex(CBStyle->ItemIndex() == 2);
}

void TMovAveFuncEditor::Edit1Change(TObject*) {
    // Ignores changes made while the page loads, so Apply reacts only to later ones.
    if (!Loading()) EnableApply();
}
void TMovAveFuncEditor::CBStyleChange(TObject*) {
    if (!Loading()) EnableApply();
}
