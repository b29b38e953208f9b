// The editors' small controls: the colour button bound to a property, the
// shared custom colours of the colour dialog, and the flat combo box.
#include "chart/engine/PlotButtons.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Each test puts a control on a fresh form and checks its state, its painted pixels, or both.
// Colour dialogs are answered by ScriptedDialogs, so an answer has to be scripted before the call
// that opens the dialog. Pixel checks need the form shown first, since they read the form's
// window.
struct Clicks : TObject {
    int count = 0;
    void Clicked(TObject*) { ++count; }
};
}  // namespace

class PlotButtonsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(50, 50, 300, 200);
        FForm->SetColor(clBtnFace);
    }
    TButtonColor* AddColorButton() {
        auto* b = new TButtonColor(FForm);
        b->SetCaption("");
        b->SetBounds(10, 10, 75, 25);
        b->SetParent(FForm);
        b->OnClick = TNotifyEvent(&FClicks, &Clicks::Clicked);
        return b;
    }
    // Adds the control's Left and Top to reach form coordinates, so the control must sit directly
    // on FForm: (60, 12) in a button at (10, 10) reads (70, 22). Flushing first lets a pending
    // repaint, such as one after a colour change, land before the read.
    COLORREF Pixel(TControl* c, int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), c->Left() + x, c->Top() + y);
    }
    Clicks FClicks;
};

TEST_F(PlotButtonsTest, ColourButtonShowsAndEditsTheLinkedProperty) {
    auto* panel = new TPanel(FForm);
    panel->SetColor(clBlue);
    TButtonColor* b = AddColorButton();
    b->LinkProperty(panel, "Color");
    EXPECT_EQ(b->SymbolColor(), clBlue);

    // The swatch: (W-19, H-(H div 4)*3, W-6, H - H div 4) = (56,7)-(69,19)
    // for 75x25, outlined by the pen and filled with the colour.
    EXPECT_EQ(b->SymbolRectangle(), TRect(56, 7, 69, 19));
    FForm->Show();
    EXPECT_EQ(Pixel(b, 60, 12), static_cast<COLORREF>(ColorToRGB(clBlue)));
    EXPECT_EQ(Pixel(b, 56, 12), static_cast<COLORREF>(ColorToRGB(clBlack)));

    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clRed);
        b->Click();
    }
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_EQ(FClicks.count, 1);
    EXPECT_EQ(Pixel(b, 60, 12), static_cast<COLORREF>(ColorToRGB(clRed)));

    // The editor's colour query wins over the linked property.
    b->GetColorProc = [] { return clLime; };
    // The panel is still clRed here, so lime can only come from the callback.
    EXPECT_EQ(b->SymbolColor(), clLime);
}

TEST_F(PlotButtonsTest, CancelAndSameColourChangeNothingAndFireNoClick) {
    TButtonColor* b = AddColorButton();
    b->SetSymbolColor(clGreen);
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(false);
    b->Click();
    EXPECT_EQ(b->SymbolColor(), clGreen);
    TColor c = clGreen;
    dialogs.AnswerColor(false);
    EXPECT_FALSE(EditColorDialog(nullptr, c));
    // Accepting the colour already held counts as no change, so the result is false just as for a
    // cancel.
    dialogs.AnswerColor(true, clGreen);
    EXPECT_FALSE(EditColorDialog(nullptr, c));
    EXPECT_EQ(FClicks.count, 0);
}

TEST_F(PlotButtonsTest, NoSwatchForClNone) {
    TButtonColor* b = AddColorButton();
    b->SetSymbolColor(clNone);
    FForm->Show();
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    // These are the points where the first test finds the outline and the fill, so neither may be
    // painted for clNone.
    EXPECT_EQ(Pixel(b, 56, 12), face);
    EXPECT_EQ(Pixel(b, 60, 12), face);
}

TEST_F(PlotButtonsTest, CustomColoursCarryFromOneDialogToTheNext) {
    ScriptedDialogs dialogs;
    // A captureless lambda also converts to bool through a function pointer; the explicit
    // std::function settles which AnswerColor overload is called.
    dialogs.AnswerColor(std::function<bool(TColorRequest&)>([](TColorRequest& r) {
        r.CustomColors.assign(16, static_cast<TColor>(0xFFFFFF));
        r.CustomColors[0] = static_cast<TColor>(0x123456);
        r.Color = static_cast<TColor>(0x00FF00);
        return true;
    }));
    EXPECT_EQ(EditColor(nullptr, clBlack), static_cast<TColor>(0x00FF00));
    // Starts as a colour the first dialog never stored, so a second handler that is not run, or
    // gets an empty list, fails the last check.
    TColor seen = clBlack;
    dialogs.AnswerColor(std::function<bool(TColorRequest&)>([&](TColorRequest& r) {
        seen = r.CustomColors.empty() ? clBlack : r.CustomColors[0];
        return false;
    }));
    // A cancelled dialog hands back the colour passed in.
    EXPECT_EQ(EditColor(nullptr, clRed), clRed);
    EXPECT_EQ(seen, static_cast<TColor>(0x123456));
}

TEST_F(PlotButtonsTest, FlatComboDefaultsAndDropDownWidthStoredOnlyWhenItDiffers) {
    auto* combo = new TComboFlat(FForm);
    combo->SetParent(FForm);
    combo->SetWidth(120);
    EXPECT_EQ(combo->Height(), 21);
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), -1);
    const TPropInfo* width = GetPropInfo(combo, "DropDownWidth");
    ASSERT_NE(width, nullptr);
    combo->SetDropDownWidth(120);
    EXPECT_EQ(combo->DropDownWidth(), 120);
    // A drop-down width equal to the control's own width of 120 is not stored; 200 differs and is.
    EXPECT_FALSE(width->IsStored(combo));
    combo->SetDropDownWidth(200);
    EXPECT_EQ(combo->DropDownWidth(), 200);
    EXPECT_TRUE(width->IsStored(combo));
}

TEST_F(PlotButtonsTest, FlatComboDrawsItsFlatFrameOnlyWhileTheMouseIsAway) {
    auto* combo = new TComboFlat(FForm);
    combo->SetBounds(20, 60, 120, 21);
    combo->SetParent(FForm);
    FForm->Show();
    FForm->SetActiveControl(nullptr);   // unfocused: a focused flat combo shows its full frame
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(combo, 0, 10), face);
    EXPECT_EQ(Pixel(combo, 1, 10), face);
    // Sending the message directly keeps the test independent of where the real mouse pointer is.
    combo->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(combo->MouseInside());
    EXPECT_NE(Pixel(combo, 1, 10), face);
    combo->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(combo->MouseInside());
    EXPECT_EQ(Pixel(combo, 1, 10), face);
}
