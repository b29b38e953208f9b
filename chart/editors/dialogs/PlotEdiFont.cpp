// PlotEdiFont: the font editor.
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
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
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Edits a chart font directly, either on a tab or as a dialog. RefreshControls binds TheFont and
// loads the controls with FLoading set, so that filling them does not write back; after that the
// handlers write to the font or open a further editor on it. The outline and gradient buttons are
// linked to the font's own objects and need no handler here. Until a font is bound, the handlers
// do nothing.
const bool gFontEditorForm = RegisterFormResource("TPlotFontEditor",
#include "PlotEdiFont.dfm.inc"
);
const bool gPlotEdiFontClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(),
                                        TButtonGradient::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TPlotFontEditor)
void TPlotFontEditor::DescribeClass(TClassBuilder<TPlotFontEditor>& c) {
    c.Field("SHText", &TPlotFontEditor::SHText);
    c.Field("Button3", &TPlotFontEditor::Button3);
    c.Field("Label1", &TPlotFontEditor::Label1);
    c.Field("Edit2", &TPlotFontEditor::Edit2);
    c.Field("UDInter", &TPlotFontEditor::UDInter);
    c.Field("BOutline", &TPlotFontEditor::BOutline);
    c.Field("BShadow", &TPlotFontEditor::BShadow);
    c.Field("CBOutGrad", &TPlotFontEditor::CBOutGrad);
    c.Field("BGradient", &TPlotFontEditor::BGradient);
    c.Method("FormShow", &TPlotFontEditor::FormShow);
    c.Method("SHTextMouseUp", &TPlotFontEditor::SHTextMouseUp);
    c.Method("Button3Click", &TPlotFontEditor::Button3Click);
    c.Method("Edit2Change", &TPlotFontEditor::Edit2Change);
    c.Method("BShadowClick", &TPlotFontEditor::BShadowClick);
    c.Method("CBOutGradClick", &TPlotFontEditor::CBOutGradClick);
}

TPlotFontEditor::TPlotFontEditor(TComponent* AOwner) : TForm(AOwner) {}

void TPlotFontEditor::RefreshControls(TPlotFont* Font) {
    TheFont = Font;
    // A null font unbinds the editor but leaves the controls showing the old values.
    if (!TheFont) return;
    FLoading = true;
    SHText->Brush()->SetColor(TheFont->Color());
    UDInter->SetPosition(TheFont->InterCharSize());
    BOutline->LinkPen(TheFont->OutLine());
    CBOutGrad->SetChecked(TheFont->Gradient()->Outline());
    BGradient->LinkGradient(TheFont->Gradient());
    FLoading = false;
}

void TPlotFontEditor::FormShow(TObject*) {
    // Fills the controls when only TheFont was set, as EditPlotFontEx does.
    if (TheFont) RefreshControls(TheFont);
    PlotTranslateControl(this);
}

void TPlotFontEditor::SHTextMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (!TheFont) return;
    // The dialog works on a local copy, so cancelling it leaves both the font and the swatch
    // alone.
    TColor color = TheFont->Color();
    if (EditColorDialog(this, color)) {
        TheFont->SetColor(color);
        SHText->Brush()->SetColor(color);
    }
}

void TPlotFontEditor::Button3Click(TObject*) {
    if (!TheFont) return;
    EditPlotFont(this, TheFont);
    // Run whatever the outcome: the font dialog may have changed the colour, and after a cancel
    // this sets the same one again.
    SHText->Brush()->SetColor(TheFont->Color());
}

void TPlotFontEditor::Edit2Change(TObject*) {
    // Besides loading, changes that arrive while the editor is not showing are ignored, so only an
    // edit on a visible form sets the spacing.
    if (!FLoading && TheFont && Showing()) TheFont->SetInterCharSize(UDInter->Position());
}

void TPlotFontEditor::BShadowClick(TObject*) {
    if (TheFont) EditPlotShadow(Owner(), TheFont->Shadow());
}

void TPlotFontEditor::CBOutGradClick(TObject*) {
    // Changes just the gradient's outline flag; the rest of the gradient is edited through
    // BGradient.
    if (!FLoading && TheFont) TheFont->Gradient()->SetOutline(CBOutGrad->Checked());
}

TPlotFontEditor* InsertPlotFontEditor(TTabSheet* Sheet) {
    // The sheet's owner becomes the editor's owner and frees it; the caller keeps only a
    // reference.
    auto* editor = static_cast<TPlotFontEditor*>(NewFormOfClass(TPlotFontEditor::StaticClass(), Sheet->Owner()));
    AddFormTo(editor, Sheet);
    return editor;
}

void EditPlotFontEx(TComponent* AOwner, TPlotFont* Font) {
    std::unique_ptr<TPlotFontEditor> editor(
        static_cast<TPlotFontEditor*>(NewFormOfClass(TPlotFontEditor::StaticClass(), AOwner)));
    editor->SetBorderStyle(bsDialog);
    // Setting the pointer is enough here, since FormShow loads the controls when ShowModal shows
    // the form.
    editor->TheFont = Font;
    // The spacing typed is taken when its edit is left, as where it is embedded.
    PlotKeepSpinEdits(editor.get());
    editor->ShowModal();
}
