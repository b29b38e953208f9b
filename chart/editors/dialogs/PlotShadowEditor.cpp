// PlotShadowEditor: the shadow editor.
#include "chart/editors/dialogs/PlotShadowEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Edits a shadow that belongs to the caller, writing each change straight into it. RefreshControls
// copies the shadow into the controls, and the handlers copy single values back. FLoading
// separates the two directions: it is set from FormCreate until the end of FormShow and again
// during each refill, so filling a control does not write to the shadow through the handlers that
// ask CanChange. The form is either placed in a tab sheet or run modally, and the two functions at
// the end set up these cases.
const bool gShadowEditorForm = RegisterFormResource("TPlotShadowEditor",
#include "PlotShadowEditor.dfm.inc"
);
// The comma expression yields true after RegisterClasses has run, which lets the call happen as
// the initialiser of a constant, before any form is made.
const bool gPlotShadowEditorClasses = (RegisterClasses({TEdit::StaticClass(), TButtonColor::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TPlotShadowEditor)
void TPlotShadowEditor::DescribeClass(TClassBuilder<TPlotShadowEditor>& c) {
    c.Field("Label1", &TPlotShadowEditor::Label1);
    c.Field("Edit1", &TPlotShadowEditor::Edit1);
    c.Field("UDShadowSize", &TPlotShadowEditor::UDShadowSize);
    c.Field("Label2", &TPlotShadowEditor::Label2);
    c.Field("EVertSize", &TPlotShadowEditor::EVertSize);
    c.Field("UDShaVert", &TPlotShadowEditor::UDShaVert);
    c.Field("Label3", &TPlotShadowEditor::Label3);
    c.Field("EShadowTransp", &TPlotShadowEditor::EShadowTransp);
    c.Field("UDShadowTransp", &TPlotShadowEditor::UDShadowTransp);
    c.Field("CBSmooth", &TPlotShadowEditor::CBSmooth);
    c.Field("BShadowColor", &TPlotShadowEditor::BShadowColor);
    c.Field("BOK", &TPlotShadowEditor::BOK);
    c.Method("FormCreate", &TPlotShadowEditor::FormCreate);
    c.Method("FormShow", &TPlotShadowEditor::FormShow);
    c.Method("Edit1Change", &TPlotShadowEditor::Edit1Change);
    c.Method("EVertSizeChange", &TPlotShadowEditor::EVertSizeChange);
    c.Method("EShadowTranspChange", &TPlotShadowEditor::EShadowTranspChange);
    c.Method("CBSmoothClick", &TPlotShadowEditor::CBSmoothClick);
    c.Method("BShadowColorClick", &TPlotShadowEditor::BShadowColorClick);
}

TPlotShadowEditor::TPlotShadowEditor(TComponent* AOwner) : TForm(AOwner) {}

// Change events raised between creation and FormShow are ignored.
void TPlotShadowEditor::FormCreate(TObject*) { FLoading = true; }

// Passing null unbinds the editor: the controls keep their last values, and the handlers do
// nothing from then on.
void TPlotShadowEditor::RefreshControls(TPlotShadow* Shadow) {
    TheShadow = Shadow;
    if (!TheShadow) return;
    // The earlier state is put back rather than false. A call before the form is shown therefore
    // leaves the handlers locked until FormShow, while a later call leaves them active.
    const bool loading = FLoading;
    FLoading = true;
    UDShadowSize->SetPosition(TheShadow->HorizSize());
    UDShaVert->SetPosition(TheShadow->VertSize());
    UDShadowTransp->SetPosition(TheShadow->Transparency());
    CBSmooth->SetChecked(TheShadow->Smooth());
    BShadowColor->SetSymbolColor(TheShadow->Color());
    BShadowColor->Invalidate();
    FLoading = loading;
}

void TPlotShadowEditor::FormShow(TObject*) {
    if (TheShadow) {
        RefreshControls(TheShadow);
        PlotTranslateControl(this);
    }
    // Done without a shadow too, so that an editor bound later through RefreshControls responds to
    // the user.
    FLoading = false;
}

void TPlotShadowEditor::Edit1Change(TObject*) {
    // The value is taken from the up-down and not parsed from the edit's text; the two handlers
    // below do the same.
    if (CanChange()) TheShadow->SetHorizSize(UDShadowSize->Position());
}
void TPlotShadowEditor::EVertSizeChange(TObject*) {
    if (CanChange()) TheShadow->SetVertSize(UDShaVert->Position());
}
void TPlotShadowEditor::EShadowTranspChange(TObject*) {
    if (CanChange()) TheShadow->SetTransparency(UDShadowTransp->Position());
}
void TPlotShadowEditor::CBSmoothClick(TObject*) {
    if (CanChange()) TheShadow->SetSmooth(CBSmooth->Checked());
}
void TPlotShadowEditor::BShadowColorClick(TObject*) {
    // The button holds the chosen colour itself, so no colour dialog is opened here.
    if (TheShadow) TheShadow->SetColor(BShadowColor->SymbolColor());
}

// The sheet's owner owns the form, so the caller must not delete it. No shadow is bound yet: the
// caller does that with RefreshControls, and until then edits have no effect.
TPlotShadowEditor* InsertPlotShadowEditor(TTabSheet* Sheet) {
    auto* editor = static_cast<TPlotShadowEditor*>(NewFormOfClass(TPlotShadowEditor::StaticClass(), Sheet->Owner()));
    editor->BOK->SetVisible(false);
    AddFormTo(editor, Sheet);
    return editor;
}

void EditPlotShadow(TComponent* AOwner, TPlotShadow* Shadow) {
    std::unique_ptr<TPlotShadowEditor> editor(
        static_cast<TPlotShadowEditor*>(PlotCreateForm(TPlotShadowEditor::StaticClass(), AOwner)));
    // Set before ShowModal, because FormShow fills the controls from it. The shadow must outlive
    // the dialog, and changes stay however the dialog is closed, as nothing is saved for undoing
    // them.
    editor->TheShadow = Shadow;
    editor->BOK->SetVisible(true);
    editor->ShowModal();
}
