// PlotSmoothFuncEdit: the smoothing options.
#include "chart/editors/functionpages/PlotSmoothFuncEdit.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/PlotSpline.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Edits the interpolation flag and the factor of a smoothing function on a page registered during
// static initialization. SetFunction loads both from TheFunction, and ApplyFormChanges writes both
// back once the user applies.
const bool gPlotSmoothFuncEditForm = RegisterFormResource("TSmoothFuncEditor",
#include "PlotSmoothFuncEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TSmoothFuncEditor)
void TSmoothFuncEditor::DescribeClass(TClassBuilder<TSmoothFuncEditor>& c) {
    using T = TSmoothFuncEditor;
    c.Field("CBInterp", &T::CBInterp);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Method("CBInterpClick", &T::CBInterpClick);
}

TSmoothFuncEditor::TSmoothFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotSmoothFuncEditInitialization() {
    RegisterClasses({TSmoothFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TCheckBox::StaticClass()});
}

namespace {
// The bool exists only so that the registration runs during static initialization; its value is
// always true.
const bool gPlotSmoothFuncEditRegistered = (PlotSmoothFuncEditInitialization(), true);
}  // namespace

void TSmoothFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    // The cast guards the page against a null function or one of another type; the controls are
    // then left as they are.
    auto* f = dynamic_cast<TSmoothingFunction*>(TheFunction);
    if (!f) return;
    CBInterp->SetChecked(f->Interpolate());
    UpDown1->SetPosition(f->Factor());
}

void TSmoothFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TSmoothingFunction*>(TheFunction);
    if (!f) return;
    // Both values are written on every Apply, even when just one of them was changed.
    f->SetInterpolate(CBInterp->Checked());
    f->SetFactor(UpDown1->Position());
}

void TSmoothFuncEditor::CBInterpClick(TObject*) {
    // A check set by SetFunction during loading is no edit, so Apply is enabled only outside it.
    if (!Loading()) EnableApply();
}
