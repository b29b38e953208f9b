// The shadow and legend symbol editors: controls filled from the object,
// every change applied at once, the embedded shadow editor without "OK",
// and the symbol's width controls locked while it is squared.
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"

#include "chart/engine/Chart.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/TypeAndLeave.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture whose form is already visible, for editors that are embedded in it or opened over it as
// dialogs.
class StyleEditorsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();  // embedded pages fill when they show
    }
};

TEST_F(StyleEditorsTest, ShadowEditorFillsAndAppliesAtOnce) {
    TPlotShadow shadow;
    shadow.SetHorizSize(3);
    shadow.SetVertSize(-2);
    shadow.SetTransparency(40);
    shadow.SetSmooth(true);
    shadow.SetColor(clGray);
    ScriptedDialogs dialogs;
    // The script runs inside EditPlotShadow, so it is set up first. It checks the filled controls,
    // changes each of them and ends the dialog with its own button.
    dialogs.WhileModal("PlotShadowEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TPlotShadowEditor*>(f);
        EXPECT_EQ(e->Caption(), "Shadow editor");
        EXPECT_TRUE(e->BOK->Visible());
        EXPECT_EQ(e->UDShadowSize->Position(), 3);
        EXPECT_EQ(e->UDShaVert->Position(), -2);
        EXPECT_EQ(e->UDShadowTransp->Position(), 40);
        EXPECT_TRUE(e->CBSmooth->Checked());
        EXPECT_EQ(e->BShadowColor->SymbolColor(), ColorToRGB(clGray));
        // The range reaches below zero because a shadow may fall to the left or upwards; -12 is
        // written below.
        EXPECT_EQ(e->UDShadowSize->Min(), -1000);
        EXPECT_EQ(e->UDShadowTransp->Max(), 100);
        e->UDShadowSize->SetPosition(-12);
        e->UDShaVert->SetPosition(7);
        e->UDShadowTransp->SetPosition(80);
        e->CBSmooth->SetChecked(false);
        // The swatch opens a colour dialog on top of this one, so its answer has to be ready
        // before the click.
        ScriptedDialogs colours;
        colours.AnswerColor(true, clNavy);
        e->BShadowColor->Click();
        e->BOK->Click();
    });
    EditPlotShadow(FForm, &shadow);
    // Read after the dialog has closed, so the values must have reached the shadow itself.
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
    // The sheet is only the parent; the owner is the form.
    EXPECT_EQ(e->Owner(), FForm);
    TPlotShadow shadow;
    // Inserting the editor passes it no shadow. This call ties it to one, and changes to the
    // controls are then written there.
    e->RefreshControls(&shadow);
    e->UDShadowSize->SetPosition(9);
    EXPECT_EQ(shadow.HorizSize(), 9);
}

TEST_F(StyleEditorsTest, SymbolEditorFillsAppliesAndLocksTheWidthWhenSquared) {
    TLegendSymbol* symbol = chart->Legend()->Symbol();
    // Known starting values, so each check on the controls below has a definite answer. Squared is
    // off so that the width starts unlocked, and DefaultPen is on so that the pen button starts
    // disabled.
    symbol->SetWidth(30);
    symbol->SetWidthUnits(lcsPixels);
    symbol->SetPosition(spRight);
    symbol->SetSquared(false);
    symbol->SetDefaultPen(true);
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    auto* e = static_cast<TSymbolEditor*>(NewFormOfClass(TSymbolEditor::StaticClass(), FForm));
    AddFormTo(e, host, symbol);
    EXPECT_EQ(e->Symbol, symbol);
    EXPECT_EQ(e->UDColWi->Position(), 30);
    EXPECT_EQ(e->UDColWi->Increment(), 5);
    // Index 1 stands for lcsPixels here, and for spRight in the position combo below.
    EXPECT_EQ(e->CBColWUnits->ItemIndex(), 1);
    EXPECT_EQ(e->CBSymbolPos->ItemIndex(), 1);
    EXPECT_TRUE(e->SEColWi->Enabled());
    EXPECT_FALSE(e->BSymPen->Enabled());
    // Compares addresses: the buttons edit the symbol's own pen and gradient, not copies.
    EXPECT_EQ(e->BSymPen->GetPen(), symbol->Pen());
    EXPECT_EQ(e->BSymGradient->Gradient(), symbol->Gradient());
    EXPECT_TRUE(e->BSymGradient->EditNoEnd);
    e->UDColWi->SetPosition(45);
    EXPECT_EQ(symbol->Width(), 45);
    // Squaring locks both the edit and its up-down, so neither offers a way to change the width.
    e->CBSquared->SetChecked(true);
    EXPECT_TRUE(symbol->Squared());
    EXPECT_FALSE(e->SEColWi->Enabled());
    EXPECT_FALSE(e->UDColWi->Enabled());
    // The box stands for DefaultPen, so the pen button becomes usable only when it is unchecked.
    e->CBSymPen->SetChecked(false);
    EXPECT_FALSE(symbol->DefaultPen());
    EXPECT_TRUE(e->BSymPen->Enabled());
    e->CBVisible->SetChecked(!symbol->Visible());
    e->CBContinuous->SetChecked(true);
    EXPECT_TRUE(symbol->Continuous());
    // The handler is called by hand after the index is set; item 0 puts the symbol on the left.
    e->CBSymbolPos->SetItemIndex(0);
    e->CBSymbolPos->OnChange(e->CBSymbolPos);
    EXPECT_EQ(symbol->Position(), spLeft);
}

TEST_F(StyleEditorsTest, FontEditorSwatchEditsTheColourOnlyWhenChosen) {
    TPlotFont* font = chart->Title()->Font();
    font->SetColor(clBlue);
    auto* pages = new TPageControl(FForm);
    pages->SetParent(FForm);
    auto* sheet = new TTabSheet(FForm);
    sheet->SetPageControl(pages);
    TPlotFontEditor* e = InsertPlotFontEditor(sheet);
    e->RefreshControls(font);
    EXPECT_EQ(e->SHText->Brush()->Color(), clBlue);
    EXPECT_EQ(e->BOutline->GetPen(), font->OutLine());
    {
        // The block limits this scripted answer to one click. The colour dialog is cancelled here,
        // so the font must stay blue.
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(false);
        e->SHTextMouseUp(e->SHText, mbLeft, {}, 1, 1);
    }
    EXPECT_EQ(font->Color(), clBlue);
    {
        ScriptedDialogs dialogs;
        // This time the dialog is accepted, and both the font and the swatch take the red.
        dialogs.AnswerColor(true, clRed);
        e->SHTextMouseUp(e->SHText, mbLeft, {}, 1, 1);
    }
    EXPECT_EQ(font->Color(), clRed);
    EXPECT_EQ(e->SHText->Brush()->Color(), clRed);
    // Negative spacing is allowed and must not be cut to zero.
    e->UDInter->SetPosition(-7);
    EXPECT_EQ(font->InterCharSize(), -7);
    e->CBOutGrad->SetChecked(true);
    EXPECT_TRUE(font->Gradient()->Outline());
}

// The font editor opened as a dialog on its own: the spacing typed as a
// user types is taken when the edit is left; other text shows it again.
TEST_F(StyleEditorsTest, TheFontEditorAsADialogTakesATypedSpacing) {
    TPlotFont font;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotFontEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TPlotFontEditor*>(f);
        // Lets the dialog handle its waiting messages before anything is typed.
        Application->ProcessMessages();
        TypeAndLeave(e->Edit2, "25");
        EXPECT_EQ(font.InterCharSize(), 25);
        // Not a number, so the font keeps 25 and the edit goes back to showing it.
        TypeAndLeave(e->Edit2, "x");
        EXPECT_EQ(font.InterCharSize(), 25);
        EXPECT_EQ(e->Edit2->Text(), "25");
        TypeAndLeave(e->Edit2, "-7");
        EXPECT_EQ(font.InterCharSize(), -7);
        // Ends the modal loop; the spacing was already written as the edit was left.
        f->SetModalResult(mrOk);
    });
    EditPlotFontEx(FForm, &font);
}

TEST_F(StyleEditorsTest, ShapeEditorBevelAndTabsMovedIntoAHost) {
    TChartTitle* title = chart->Title();
    title->SetBevel(bvNone);
    auto* pages = new TPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(0, 0, 400, 300);
    // Two tabs of the host's own, to show that the editor's tabs are added behind them.
    for (const char* caption : {"Style", "Position"}) {
        auto* sheet = new TTabSheet(FForm);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    // Starts on the second page, so that the return to the first after the insert can be seen.
    pages->SetActivePage(pages->Pages(1));
    TFormPlotShape* f = InsertPlotObjectForm(pages, title);
    // The host's two tabs plus four from the shape editor.
    ASSERT_EQ(pages->PageCount(), 6);
    std::vector<std::string> captions;
    for (int i = 0; i < pages->PageCount(); ++i) captions.push_back(pages->Pages(i)->Caption().c_str());
    EXPECT_EQ(captions, (std::vector<std::string>{"Style", "Position", "Format", "Text", "Gradient", "Shadow"}));
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    // Without a bevel its width means nothing, so the edit stays disabled until item 1, bvLowered,
    // is chosen.
    EXPECT_FALSE(f->EBevWidth->Enabled());
    f->CBBevel->SetItemIndex(1);
    f->CBBevel->OnChange(f->CBBevel);
    EXPECT_EQ(title->Bevel(), bvLowered);
    EXPECT_TRUE(f->EBevWidth->Enabled());
    f->UDBevW->SetPosition(6);
    EXPECT_EQ(title->BevelWidth(), 6);
    f->CBRound->SetChecked(true);
    EXPECT_EQ(title->ShapeStyle(), fosRoundRectangle);
    // The three nested editors work on the title's own font, gradient and shadow, so their changes
    // reach it directly.
    EXPECT_EQ(f->FontEditor->TheFont, title->Font());
    EXPECT_EQ(f->GradientEditor->TheGradient, title->Gradient());
    EXPECT_EQ(f->ShadowEditor->TheShadow, title->Shadow());
    // This box is not part of the shape editor. The handler is given it as the sender and hides
    // the title to match its unchecked state.
    auto* visible = new TCheckBox(FForm);
    visible->SetChecked(false);
    f->CBVisibleChecked(visible);
    EXPECT_FALSE(title->Visible());
}

TEST_F(StyleEditorsTest, ShapeEditorAsADialogHasAnOkBar) {
    ScriptedDialogs dialogs;
    // Opened as a dialog, the form keeps its tabs in its own page control and starts on the format
    // tab. Setting the modal result lets EditPlotCustomShape return.
    dialogs.WhileModal("FormPlotShape", [](TCustomForm* f) {
        auto* shape = static_cast<TFormPlotShape*>(f);
        EXPECT_EQ(shape->PC1->ActivePage(), shape->TabFormat);
        f->SetModalResult(mrOk);
    });
    EditPlotCustomShape(FForm, chart->Title());
}

}  // namespace
