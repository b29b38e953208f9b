// The shadow and legend symbol editors: controls filled from the object,
// every change applied at once, the embedded shadow editor without "OK",
// and the symbol's width controls locked while it is squared.
#include "chart/editors/PlotEdiGrad.h"
#include "chart/editors/PlotPenDlg.h"
#include "chart/editors/PlotShadowEditor.h"
#include "chart/editors/PlotSymbolEditor.h"

#include "chart/engine/Chart.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

// Opens the shadow and legend symbol editors on an object, changes their controls and reads the
// result from the object itself. The shadow editor is run both ways, as a modal dialog of its own
// and embedded in a tab sheet, while the symbol editor is put on a panel. The object is set to
// known values first, because the controls are filled from it when the editor opens or is
// refreshed. The host form has to be shown beforehand, or embedded pages stay unfilled.
class StyleEditorsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();  // embedded pages fill when they show
    }
};

TEST_F(StyleEditorsTest, ShadowEditorFillsAndAppliesAtOnce) {
    TPlotShadow shadow;
    // Each property gets a value of its own, so a control filled from the wrong one is noticed;
    // the negative size shows that offsets to the other side are kept.
    shadow.SetHorizSize(3);
    shadow.SetVertSize(-2);
    shadow.SetTransparency(40);
    shadow.SetSmooth(true);
    shadow.SetColor(clGray);
    ScriptedDialogs dialogs;
    // The checks are registered here but run inside EditPlotShadow below, which returns after the
    // click on BOK.
    dialogs.WhileModal("PlotShadowEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TPlotShadowEditor*>(f);
        EXPECT_EQ(e->Caption(), "Shadow editor");
        EXPECT_TRUE(e->BOK->Visible());
        EXPECT_EQ(e->UDShadowSize->Position(), 3);
        EXPECT_EQ(e->UDShaVert->Position(), -2);
        EXPECT_EQ(e->UDShadowTransp->Position(), 40);
        EXPECT_TRUE(e->CBSmooth->Checked());
        // The button holds a plain RGB value, so the expected colour is converted the same way
        // before comparing.
        EXPECT_EQ(e->BShadowColor->SymbolColor(), ColorToRGB(clGray));
        EXPECT_EQ(e->UDShadowSize->Min(), -1000);
        EXPECT_EQ(e->UDShadowTransp->Max(), 100);
        e->UDShadowSize->SetPosition(-12);
        e->UDShaVert->SetPosition(7);
        e->UDShadowTransp->SetPosition(80);
        e->CBSmooth->SetChecked(false);
        // The colour dialog opens on top of the editor, so its answer needs a script of its own,
        // ready before the click.
        ScriptedDialogs colours;
        colours.AnswerColor(true, clNavy);
        e->BShadowColor->Click();
        e->BOK->Click();
    });
    EditPlotShadow(FForm, &shadow);
    EXPECT_EQ(shadow.HorizSize(), -12);
    EXPECT_EQ(shadow.VertSize(), 7);
    EXPECT_EQ(shadow.Transparency(), 80);
    EXPECT_FALSE(shadow.Smooth());
    EXPECT_EQ(shadow.Color(), clNavy);
}

TEST_F(StyleEditorsTest, TheEmbeddedShadowEditorHasNoOkButton) {
    auto* pages = new TPageControl(FForm);
    pages->SetParent(FForm);
    auto* sheet = new TTabSheet(FForm);
    sheet->SetPageControl(pages);
    TPlotShadowEditor* e = InsertPlotShadowEditor(sheet);
    EXPECT_FALSE(e->BOK->Visible());
    EXPECT_EQ(e->Parent(), sheet);
    // The sheet is the parent but the form is the owner, so it is the form that frees the editor.
    EXPECT_EQ(e->Owner(), FForm);
    TPlotShadow shadow;
    // This ties the editor to the shadow; from here on a moved control writes to it without any
    // confirmation.
    e->RefreshControls(&shadow);
    e->UDShadowSize->SetPosition(9);
    EXPECT_EQ(shadow.HorizSize(), 9);
}

TEST_F(StyleEditorsTest, SymbolEditorFillsAppliesAndLocksTheWidthWhenSquared) {
    TLegendSymbol* symbol = chart->Legend()->Symbol();
    // The symbol starts not squared and with the default pen, so the width controls begin open and
    // the pen button closed, and both can be seen to switch.
    symbol->SetWidth(30);
    symbol->SetWidthUnits(lcsPixels);
    symbol->SetPosition(spRight);
    symbol->SetSquared(false);
    symbol->SetDefaultPen(true);
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    auto* e = static_cast<TSymbolEditor*>(NewFormOfClass(TSymbolEditor::StaticClass(), FForm));
    // The symbol is handed over together with the host, and the controls are filled from it in
    // this call.
    AddFormTo(e, host, symbol);
    EXPECT_EQ(e->Symbol, symbol);
    EXPECT_EQ(e->UDColWi->Position(), 30);
    EXPECT_EQ(e->UDColWi->Increment(), 5);
    // The combo positions stand for enum values: item 1 of the units is lcsPixels, and of the
    // positions item 1 is spRight and item 0 spLeft.
    EXPECT_EQ(e->CBColWUnits->ItemIndex(), 1);
    EXPECT_EQ(e->CBSymbolPos->ItemIndex(), 1);
    EXPECT_TRUE(e->SEColWi->Enabled());
    EXPECT_FALSE(e->BSymPen->Enabled());
    EXPECT_EQ(e->BSymPen->GetPen(), symbol->Pen());
    EXPECT_EQ(e->BSymGradient->Gradient(), symbol->Gradient());
    EXPECT_TRUE(e->BSymGradient->EditNoEnd);
    e->UDColWi->SetPosition(45);
    EXPECT_EQ(symbol->Width(), 45);
    // A squared symbol takes no width of its own, so both the edit and its up-down are locked.
    e->CBSquared->SetChecked(true);
    EXPECT_TRUE(symbol->Squared());
    EXPECT_FALSE(e->SEColWi->Enabled());
    EXPECT_FALSE(e->UDColWi->Enabled());
    // Giving up the default pen is what opens the button for editing a custom one.
    e->CBSymPen->SetChecked(false);
    EXPECT_FALSE(symbol->DefaultPen());
    EXPECT_TRUE(e->BSymPen->Enabled());
    e->CBVisible->SetChecked(!symbol->Visible());
    e->CBContinuous->SetChecked(true);
    EXPECT_TRUE(symbol->Continuous());
    e->CBSymbolPos->SetItemIndex(0);
    // The handler is called by hand, as setting the index from code does not stand for a user's
    // choice.
    e->CBSymbolPos->OnChange(e->CBSymbolPos);
    EXPECT_EQ(symbol->Position(), spLeft);
}

}  // namespace
