// PlotCustomShapeEditor: the framed text box editor.
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Edits a text box shape directly: the handlers write each control's value to TheShape, and
// RefreshControls carries the shape's values back to the controls. FLoading separates the two
// directions, holding back most handlers while controls are being filled. FormCreate puts the
// gradient, font and shadow editors on their tabs without a subject, and RefreshControls later
// hands each its part of the shape. CreateForm binds the shape before the form is shown, so that
// FormShow can fill the controls; InsertPlotObjectForm moves the tabs to another page control and
// does the filling itself.
const bool gShapeForm = RegisterFormResource("TFormPlotShape",
#include "PlotCustomShapeEditor.dfm.inc"
);
// The form resource names these control classes, so they must be registered before a form is
// created from it.
const bool gPlotCustomShapeEditorClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(), TButtonColor::StaticClass(),
                                        TButtonPen::StaticClass()}),
                       true);
// Indexed by the row of CBBevel; RefreshControls holds the reverse mapping, so a change of order
// has to be made in both.
const TBevelCut kBevels[3] = {bvNone, bvLowered, bvRaised};
}  // namespace

KW_IMPLEMENT_CLASS(TFormPlotShape)
void TFormPlotShape::DescribeClass(TClassBuilder<TFormPlotShape>& c) {
    c.Field("PC1", &TFormPlotShape::PC1);
    c.Field("TabFormat", &TFormPlotShape::TabFormat);
    c.Field("BBackColor", &TFormPlotShape::BBackColor);
    c.Field("Button4", &TFormPlotShape::Button4);
    c.Field("Button6", &TFormPlotShape::Button6);
    c.Field("CBRound", &TFormPlotShape::CBRound);
    c.Field("CBTransparent", &TFormPlotShape::CBTransparent);
    c.Field("Label1", &TFormPlotShape::Label1);
    c.Field("CBBevel", &TFormPlotShape::CBBevel);
    c.Field("Label2", &TFormPlotShape::Label2);
    c.Field("EBevWidth", &TFormPlotShape::EBevWidth);
    c.Field("UDBevW", &TFormPlotShape::UDBevW);
    c.Field("Label3", &TFormPlotShape::Label3);
    c.Field("EShadowTransp", &TFormPlotShape::EShadowTransp);
    c.Field("UDShadowTransp", &TFormPlotShape::UDShadowTransp);
    c.Field("TabText", &TFormPlotShape::TabText);
    c.Field("TabGradient", &TFormPlotShape::TabGradient);
    c.Field("TabShadow", &TFormPlotShape::TabShadow);
    c.Method("FormCreate", &TFormPlotShape::FormCreate);
    c.Method("FormShow", &TFormPlotShape::FormShow);
    c.Method("BBackColorClick", &TFormPlotShape::BBackColorClick);
    c.Method("Button6Click", &TFormPlotShape::Button6Click);
    c.Method("CBRoundClick", &TFormPlotShape::CBRoundClick);
    c.Method("CBTransparentClick", &TFormPlotShape::CBTransparentClick);
    c.Method("CBBevelChange", &TFormPlotShape::CBBevelChange);
    c.Method("EBevWidthChange", &TFormPlotShape::EBevWidthChange);
    c.Method("EShadowTranspChange", &TFormPlotShape::EShadowTranspChange);
}

TFormPlotShape::TFormPlotShape(TComponent* AOwner) : TForm(AOwner) {}

void TFormPlotShape::FormCreate(TObject*) {
    // Stays true until the first RefreshControls ends, so change events raised while the form is
    // being built do not reach the shape.
    FLoading = true;
    // Starts with no gradient; the shape's own arrives through RefreshGradient. The form is the
    // owner of this editor and the two below.
    GradientEditor = new TPlotGradientEditor(this, nullptr);
    AddFormTo(GradientEditor, TabGradient);
    GradientEditor->SetAlign(alClient);
    FontEditor = static_cast<TPlotFontEditor*>(NewFormOfClass(TPlotFontEditor::StaticClass(), this));
    AddFormTo(FontEditor, TabText);
    ShadowEditor = static_cast<TPlotShadowEditor*>(NewFormOfClass(TPlotShadowEditor::StaticClass(), this));
    // On a tab there is no separate dialog for this button to close.
    ShadowEditor->BOK->SetVisible(false);
    AddFormTo(ShadowEditor, TabShadow);
}

TFormPlotShape* TFormPlotShape::CreateForm(TComponent* AOwner, TPlotCustomShape* Shape, TWinControl* AParent) {
    auto* form = static_cast<TFormPlotShape*>(NewFormOfClass(TFormPlotShape::StaticClass(), AOwner));
    // Must come before Show, because FormShow fills the controls from TheShape.
    form->TheShape = Shape;
    PlotKeepSpinEdits(form);
    // Without a parent the form is returned unshown and its controls unfilled; showing it or
    // calling RefreshControls is left to the caller.
    if (AParent) {
        form->SetBorderStyle(bsNone);
        form->SetParent(AParent);
        PlotTranslateControl(form);
        form->SetAlign(alClient);
        form->Show();
    }
    return form;
}

void TFormPlotShape::FormShow(TObject*) {
    PC1->SetActivePage(TabFormat);
    if (TheShape) RefreshControls(TheShape);
    PlotTranslateControl(this);
}

// The width controls are usable only while the shape has a bevel, so this runs after each load and
// each change of bevel.
void TFormPlotShape::EnableBevel() {
    const bool on = TheShape && TheShape->Bevel() != bvNone;
    EBevWidth->SetEnabled(on);
    UDBevW->SetEnabled(on);
}

void TFormPlotShape::RefreshControls(TPlotCustomShape* Shape) {
    TheShape = Shape;
    // A null shape unbinds the form: the controls keep their old contents, but the handlers here
    // test TheShape and do nothing.
    if (!TheShape) return;
    FLoading = true;
    CBRound->SetChecked(TheShape->ShapeStyle() == fosRoundRectangle);
    CBTransparent->SetChecked(TheShape->Transparent());
    const TBevelCut bevel = TheShape->Bevel();
    // A bevel other than lowered or raised shows as row 0, the row that stands for bvNone.
    CBBevel->SetItemIndex(bevel == bvLowered ? 1 : bevel == bvRaised ? 2 : 0);
    UDBevW->SetPosition(TheShape->BevelWidth());
    UDShadowTransp->SetPosition(TheShape->Transparency());
    GradientEditor->RefreshGradient(TheShape->Gradient());
    FontEditor->RefreshControls(TheShape->Font());
    ShadowEditor->RefreshControls(TheShape->Shadow());
    // The button is linked to the pen itself, so the form needs no handler for it.
    Button4->LinkPen(TheShape->Pen());
    BBackColor->SetSymbolColor(TheShape->Color());
    BBackColor->Invalidate();
    EnableBevel();
    FLoading = false;
}

// The form has no visibility box of its own, so the box comes in as Sender; a sender that is not a
// check box is ignored.
void TFormPlotShape::CBVisibleChecked(TObject* Sender) {
    if (auto* box = dynamic_cast<TCheckBox*>(Sender); box && TheShape) TheShape->SetVisible(box->Checked());
}

void TFormPlotShape::BBackColorClick(TObject*) {
    if (TheShape) TheShape->SetColor(BBackColor->SymbolColor());
}

void TFormPlotShape::Button6Click(TObject*) {
    // The result can be ignored: the brush dialog edits the brush directly and puts it back itself
    // when cancelled.
    if (TheShape) EditChartBrush(this, TheShape->Brush());
}

void TFormPlotShape::CBRoundClick(TObject*) {
    if (!FLoading && TheShape) TheShape->SetShapeStyle(CBRound->Checked() ? fosRoundRectangle : fosRectangle);
}

void TFormPlotShape::CBTransparentClick(TObject*) {
    if (!FLoading && TheShape) TheShape->SetTransparent(CBTransparent->Checked());
}

void TFormPlotShape::CBBevelChange(TObject*) {
    const int item = CBBevel->ItemIndex();
    // No selection gives -1, so this also keeps the index within kBevels.
    if (!TheShape || item < 0 || item > 2) return;
    TheShape->SetBevel(kBevels[item]);
    EnableBevel();
}

void TFormPlotShape::EBevWidthChange(TObject*) {
    // Takes the number from the up-down control rather than parsing the edit's text.
    if (!FLoading && TheShape) TheShape->SetBevelWidth(UDBevW->Position());
}

void TFormPlotShape::EShadowTranspChange(TObject*) {
    // Despite the control's name, this sets the transparency of the shape itself; the shadow is
    // handled by ShadowEditor.
    if (!FLoading && TheShape) TheShape->SetTransparency(UDShadowTransp->Position());
}

TFormPlotShape* InsertPlotObjectForm(TPageControl* Pages, TPlotCustomShape* Shape) {
    // No parent is passed, so CreateForm does not show the form, and the filling has to be done by
    // RefreshControls below.
    TFormPlotShape* form = TFormPlotShape::CreateForm(Pages->Owner(), Shape);
    form->SetBorderStyle(bsNone);
    form->SetParent(Pages);
    // Only the sheets move. The form remains the object behind their handlers and must live as
    // long as they are in use.
    for (TTabSheet* sheet : {form->TabFormat, form->TabText, form->TabGradient, form->TabShadow})
        sheet->SetPageControl(Pages);
    // Page 0 is the host's own first tab if it had one, otherwise the Format tab.
    if (Pages->PageCount() > 0) Pages->SetActivePage(Pages->Pages(0));
    form->RefreshControls(Shape);
    PlotTranslateControl(form);
    return form;
}

void EditPlotCustomShape(TComponent* AOwner, TPlotCustomShape* Shape) {
    // Deleting the form at the end also deletes the bar and the button, which it owns.
    std::unique_ptr<TFormPlotShape> form(TFormPlotShape::CreateForm(AOwner, Shape));
    form->SetBorderStyle(bsDialog);
    form->SetHeight(form->Height() + 30);
    auto* bar = new TPanel(form.get());
    bar->SetParent(form.get());
    bar->SetBevelOuter(bvNone);
    bar->SetHeight(34);
    bar->SetAlign(alBottom);
    auto* ok = new TButton(form.get());
    ok->SetParent(bar);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    // With a client width of 400 the button spans 302 to 377, leaving 23 pixels at the right; 4 +
    // 25 = 29 fits the bar's height of 34.
    ok->SetBounds(form->ClientWidth() - 98, 4, 75, 25);
    // The result is not used: edits are already in the shape, and closing the dialog another way
    // does not undo them.
    form->ShowModal();
}
