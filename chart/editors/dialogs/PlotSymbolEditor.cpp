// PlotSymbolEditor: the legend symbol editor.
#include "chart/editors/dialogs/PlotSymbolEditor.h"

#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits a legend symbol that it finds for itself when it is shown. FormShow looks for the symbol,
// fills the controls and links the pen and gradient buttons to the symbol's own objects; after
// that each handler writes one property back. FLoading is set from FormCreate to the end of
// FormShow, so the handlers that test it ignore the events caused by filling. Two settings also
// govern other controls: a squared symbol disables the width, and the default pen disables the pen
// button.
const bool gSymbolEditorForm = RegisterFormResource("TSymbolEditor",
#include "PlotSymbolEditor.dfm.inc"
);
// Registration happens while the program's static data is initialised; the comma expression only
// turns the call into a bool initialiser.
const bool gPlotSymbolEditorClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(), TButtonPen::StaticClass(),
                                        TButtonGradient::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TSymbolEditor)
void TSymbolEditor::DescribeClass(TClassBuilder<TSymbolEditor>& c) {
    c.Field("Label1", &TSymbolEditor::Label1);
    c.Field("SEColWi", &TSymbolEditor::SEColWi);
    c.Field("UDColWi", &TSymbolEditor::UDColWi);
    c.Field("Label2", &TSymbolEditor::Label2);
    c.Field("CBColWUnits", &TSymbolEditor::CBColWUnits);
    c.Field("Label3", &TSymbolEditor::Label3);
    c.Field("CBSymbolPos", &TSymbolEditor::CBSymbolPos);
    c.Field("CBContinuous", &TSymbolEditor::CBContinuous);
    c.Field("CBVisible", &TSymbolEditor::CBVisible);
    c.Field("CBSymPen", &TSymbolEditor::CBSymPen);
    c.Field("BSymPen", &TSymbolEditor::BSymPen);
    c.Field("CBSquared", &TSymbolEditor::CBSquared);
    c.Field("BSymGradient", &TSymbolEditor::BSymGradient);
    c.Method("FormCreate", &TSymbolEditor::FormCreate);
    c.Method("FormShow", &TSymbolEditor::FormShow);
    c.Method("SEColWiChange", &TSymbolEditor::SEColWiChange);
    c.Method("CBColWUnitsChange", &TSymbolEditor::CBColWUnitsChange);
    c.Method("CBSymbolPosChange", &TSymbolEditor::CBSymbolPosChange);
    c.Method("CBContinuousClick", &TSymbolEditor::CBContinuousClick);
    c.Method("CBVisibleClick", &TSymbolEditor::CBVisibleClick);
    c.Method("CBSymPenClick", &TSymbolEditor::CBSymPenClick);
    c.Method("CBSquaredClick", &TSymbolEditor::CBSquaredClick);
}

TSymbolEditor::TSymbolEditor(TComponent* AOwner) : TForm(AOwner) {}

void TSymbolEditor::FormCreate(TObject*) { FLoading = true; }

// A squared symbol takes no width of its own, so the edit and its up-down are disabled together.
// They are disabled as well when there is no symbol.
void TSymbolEditor::EnableWidth() {
    const bool on = Symbol && !Symbol->Squared();
    SEColWi->SetEnabled(on);
    UDColWi->SetEnabled(on);
}

void TSymbolEditor::FormShow(TObject*) {
    // The symbol comes from the page's binding (cleared if the symbol's
    // owner goes) or, for a plain object, from the Tag.
    Symbol = PlotPageElement<TLegendSymbol>(this);
    // The Tag must be 0 or the address of a TObject, stored as a TObject pointer, since it is cast
    // back as one. An object of another class gives null here, and the form then shows without a
    // symbol.
    if (!Symbol && Tag()) Symbol = dynamic_cast<TLegendSymbol*>(reinterpret_cast<TObject*>(Tag()));
    if (Symbol) {
        FLoading = true;
        UDColWi->SetPosition(Symbol->Width());
        // Enum values serve directly as item indexes here and in the handlers, so the items of
        // both combo boxes must stay in the order of their enums.
        CBColWUnits->SetItemIndex(static_cast<int>(Symbol->WidthUnits()));
        CBSymbolPos->SetItemIndex(static_cast<int>(Symbol->Position()));
        CBContinuous->SetChecked(Symbol->Continuous());
        CBSquared->SetChecked(Symbol->Squared());
        EnableWidth();
        CBVisible->SetChecked(Symbol->Visible());
        CBSymPen->SetChecked(Symbol->DefaultPen());
        // The button receives the symbol's pen object itself, which is why no handler here copies
        // pen settings back; the gradient button below works the same way.
        BSymPen->LinkPen(Symbol->Pen());
        BSymPen->SetEnabled(!Symbol->DefaultPen());
        BSymGradient->LinkGradient(Symbol->Gradient());
        BSymGradient->EditNoEnd = true;
    }
    PlotTranslateControl(this);
    // Cleared without a symbol too; the handlers then stop at their test of Symbol.
    FLoading = false;
}

void TSymbolEditor::SEColWiChange(TObject*) {
    if (!FLoading && Symbol) Symbol->SetWidth(UDColWi->Position());
}
void TSymbolEditor::CBColWUnitsChange(TObject*) {
    // The index is -1 while nothing is chosen; the test keeps that value out of the enum cast.
    if (Symbol && CBColWUnits->ItemIndex() >= 0)
        Symbol->SetWidthUnits(static_cast<TLegendSymbolSize>(CBColWUnits->ItemIndex()));
}
void TSymbolEditor::CBSymbolPosChange(TObject*) {
    if (Symbol && CBSymbolPos->ItemIndex() >= 0)
        Symbol->SetPosition(static_cast<TLegendSymbolPosition>(CBSymbolPos->ItemIndex()));
}
void TSymbolEditor::CBContinuousClick(TObject*) {
    if (!FLoading && Symbol) Symbol->SetContinuous(CBContinuous->Checked());
}
void TSymbolEditor::CBVisibleClick(TObject*) {
    if (!FLoading && Symbol) Symbol->SetVisible(CBVisible->Checked());
}
void TSymbolEditor::CBSymPenClick(TObject*) {
    if (FLoading || !Symbol) return;
    Symbol->SetDefaultPen(CBSymPen->Checked());
    // A checked box means the default pen, so the button for a pen of its own is enabled only when
    // the box is clear.
    BSymPen->SetEnabled(!CBSymPen->Checked());
}
void TSymbolEditor::CBSquaredClick(TObject*) {
    if (FLoading || !Symbol) return;
    Symbol->SetSquared(CBSquared->Checked());
    // Must follow SetSquared, because EnableWidth asks the symbol and not the check box.
    EnableWidth();
}
