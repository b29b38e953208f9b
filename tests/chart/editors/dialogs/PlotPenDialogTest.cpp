// The pen dialog and the pen button: the controls show the pen and edit it
// live, Cancel restores it with one change notification, a plain pen hides
// what it does not have, and the button draws a wide pen narrowed from a copy.
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A key as the keyboard gives it, with Alt held when asked, and what it posts handled.
void Key(WORD vk, char ch = 0, bool alt = false) {
    // Alt goes down before the key and up after it, so the dialog sees the key as an Alt
    // combination.
    if (alt) InputKey(VK_MENU, true);
    InputKey(vk, true, ch);
    InputKey(vk, false);
    if (alt) InputKey(VK_MENU, false);
    // Handling one message can post another, so the queue is worked through several times.
    for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}
// Puts Text in the width field as typed over its old text.
void TypeWidth(const char* Text) {
    // Alt+W moves to the width field. End and four Backspaces then empty it, which is enough for
    // the longest width, 100. Each character is passed as its own key code too, which holds for
    // digits, so Text should hold digits only.
    Key('W', 'w', true);
    Key(VK_END);
    for (int i = 0; i < 4; ++i) Key(VK_BACK);
    for (const char* c = Text; *c; ++c) Key(static_cast<WORD>(*c), *c);
}

// Counts the pen's change notifications; a test sets count back to 0 just before the step it wants
// to measure.
struct Changes : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

class PenDialogTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(50, 50, 300, 200);
        FForm->SetColor(clBtnFace);
        pen.OnChange = TNotifyEvent(&changes, &Changes::Changed);
    }
    // Opens the dialog on Pen and runs While while it is up, then returns true for OK and false
    // for Cancel. EditChartPen comes back only once the dialog is closed, so While must close it
    // by a button or a key.
    bool Edit(TPen* Pen, const std::function<void(TPenDialog*)>& While, bool HideColor = false) {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PenDialog", [&](TCustomForm* f) { While(static_cast<TPenDialog*>(f)); });
        return EditChartPen(FForm, Pen, HideColor);
    }
    // Declared before the pen, so it is destroyed after it and the pen's OnChange never points to
    // a dead counter.
    Changes changes;
    TChartPen pen;
};

TEST_F(PenDialogTest, TheControlsShowThePen) {
    struct Case {
        int width;
        TPenStyle style;
        bool smallDots, visible;
        TPenEndStyle end;
        int styleItem;
    };
    // The item is the style's place in the list, solid 0 and dash-dot 3. Small dots win over the
    // style: the third pen is psDot, which would be item 2, yet item 5 is selected.
    const Case cases[] = {
        {1, psSolid, false, true, esRound, 0},
        {3, psDashDot, false, false, esFlat, 3},
        {7, psDot, true, true, esSquare, 5},  // small dots: the last item, width locked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styleItem);
        pen.SetWidth(c.width);
        pen.SetStyle(c.style);
        pen.SetSmallDots(c.smallDots);
        pen.SetVisible(c.visible);
        pen.SetEndStyle(c.end);
        Edit(&pen, [&](TPenDialog* f) {
            EXPECT_EQ(f->Caption(), "Border Editor");
            EXPECT_EQ(f->CBStyle->Items()->Count(), 6);
            EXPECT_EQ(f->CBStyle->Items()->Strings(5), "Small Dots");
            EXPECT_EQ(f->CBStyle->ItemIndex(), c.styleItem);
            EXPECT_EQ(f->UDWidth->Position(), c.width);
            EXPECT_EQ(f->SEWidth->Text(), IntToStr(c.width));
            // Small dots lock the width field, though it still shows the pen's width, 7 in the
            // last case.
            EXPECT_EQ(f->SEWidth->Enabled(), !c.smallDots);
            EXPECT_EQ(f->CBVisible->Checked(), c.visible);
            EXPECT_TRUE(f->CBEndStyle->Visible());
            EXPECT_EQ(f->CBEndStyle->ItemIndex(), static_cast<int>(c.end));
            EXPECT_EQ(f->UDWidth->Min(), 1);
            EXPECT_EQ(f->UDWidth->Max(), 100);
            f->BCancel->Click();
        });
    }
}

TEST_F(PenDialogTest, EveryControlChangesThePenAtOnceAndOkKeepsIt) {
    const bool ok = Edit(&pen, [&](TPenDialog* f) {
        // The width and the check box reach the pen as soon as they are set. Setting a combo box's
        // item from code does not run its OnChange, so the test calls that itself.
        f->UDWidth->SetPosition(4);
        EXPECT_EQ(pen.Width(), 4);
        f->CBVisible->SetChecked(false);
        EXPECT_FALSE(pen.Visible());
        f->CBEndStyle->SetItemIndex(2);
        f->CBEndStyle->OnChange(f->CBEndStyle);
        EXPECT_EQ(pen.EndStyle(), esFlat);
        f->CBStyle->SetItemIndex(5);
        f->CBStyle->OnChange(f->CBStyle);
        EXPECT_TRUE(pen.SmallDots());
        EXPECT_FALSE(f->SEWidth->Enabled());
        // Choosing an ordinary style must also switch small dots off and unlock the width, or the
        // pen would go on drawing dots.
        f->CBStyle->SetItemIndex(1);
        f->CBStyle->OnChange(f->CBStyle);
        EXPECT_FALSE(pen.SmallDots());
        EXPECT_EQ(pen.Style(), psDash);
        EXPECT_TRUE(f->SEWidth->Enabled());
        // The colour dialog opens on top of the pen dialog, so its answer is scripted while the
        // pen dialog is still up.
        ScriptedDialogs colours;
        colours.AnswerColor(true, clRed);
        f->BColor->Click();
        EXPECT_EQ(pen.Color(), clRed);
        f->BOK->Click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(pen.Width(), 4);
    EXPECT_EQ(pen.Style(), psDash);
    EXPECT_EQ(pen.Color(), clRed);
    EXPECT_FALSE(pen.Visible());
}

TEST_F(PenDialogTest, CancelRestoresThePenWithOneNotification) {
    pen.SetWidth(2);
    pen.SetColor(clBlue);
    pen.SetEndStyle(esSquare);
    changes.count = 0;
    const bool ok = Edit(&pen, [&](TPenDialog* f) {
        f->UDWidth->SetPosition(9);
        f->CBStyle->SetItemIndex(5);
        f->CBStyle->OnChange(f->CBStyle);
        f->CBVisible->SetChecked(false);
        f->CBEndStyle->SetItemIndex(0);
        f->CBEndStyle->OnChange(f->CBEndStyle);
        // The edits above notified as they were made. Starting from 0 here counts only what Cancel
        // sends.
        changes.count = 0;
        f->BCancel->Click();
    });
    EXPECT_FALSE(ok);
    // Width, small dots, visibility and end style are all put back, yet the pen notifies once and
    // not once for each property.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(pen.Width(), 2);
    EXPECT_EQ(pen.Style(), psSolid);
    EXPECT_FALSE(pen.SmallDots());
    EXPECT_TRUE(pen.Visible());
    EXPECT_EQ(pen.Color(), clBlue);
    EXPECT_EQ(pen.EndStyle(), esSquare);

    // Cancel without a change does not notify.
    changes.count = 0;
    Edit(&pen, [](TPenDialog* f) { f->BCancel->Click(); });
    EXPECT_EQ(changes.count, 0);
}

TEST_F(PenDialogTest, APlainPenHasNoVisibilityNoSmallDotsNoEndStyle) {
    // A TPen has none of the properties that TChartPen adds, so the dialog hides their controls
    // and the style list ends after five items.
    TPen plain;
    plain.SetStyle(psDot);
    plain.SetWidth(3);
    Edit(&plain, [&](TPenDialog* f) {
        EXPECT_FALSE(f->CBVisible->Visible());
        EXPECT_FALSE(f->CBEndStyle->Visible());
        EXPECT_EQ(f->CBStyle->Items()->Count(), 5);
        EXPECT_EQ(f->CBStyle->ItemIndex(), 2);
        f->UDWidth->SetPosition(5);
        f->BCancel->Click();
    });
    // The width was 5 while the dialog was open, so Cancel restores a plain pen too.
    EXPECT_EQ(plain.Width(), 3);
    // The colour button can be hidden.
    Edit(&plain, [&](TPenDialog* f) {
        EXPECT_FALSE(f->BColor->Visible());
        f->BCancel->Click();
    }, true);
}

TEST_F(PenDialogTest, StyleSamplesShowOnTheirBackground) {
    struct Case {
        TColor pen, background, drawn;
    };
    // A sample keeps the pen's colour unless it equals the background. Then it is drawn in black,
    // or in white when the background is black: white on white gives black, black on black gives
    // white.
    for (const Case& c : {Case{clWhite, clWhite, clBlack}, Case{clBlack, clBlack, clWhite},
                          Case{clRed, clWhite, clRed}, Case{clHighlight, clHighlight, clBlack}}) {
        EXPECT_EQ(TPenDialog::SampleColor(c.pen, c.background), c.drawn);
    }
}

TEST_F(PenDialogTest, TheButtonDrawsAWidePenSixWideWithoutTouchingIt) {
    auto* b = new TButtonPen(FForm);
    b->SetCaption("");
    b->SetBounds(10, 10, 75, 25);
    b->SetParent(FForm);
    pen.SetWidth(10);
    pen.SetColor(clRed);
    pen.SetEndStyle(esFlat);
    b->LinkPen(&pen);
    EXPECT_EQ(b->GetPen(), &pen);
    changes.count = 0;
    FForm->Show();
    FlushPaint();
    // Counts the red pixels in one column through the button's line, 63 from its left edge. The
    // form's window is read, so the button's offset of 10 is added to both coordinates.
    int red = 0;
    for (int y = 0; y < 25; ++y)
        if (GetWindowPixel(FForm->Handle(), 10 + 63, 10 + y) == static_cast<COLORREF>(ColorToRGB(clRed))) ++red;
    // The pen is 10 wide but the line is 6 thick. The two checks below show that the linked pen
    // was neither narrowed nor made to notify.
    EXPECT_EQ(red, 6);
    EXPECT_EQ(pen.Width(), 10);
    EXPECT_EQ(changes.count, 0);

    // A click opens the dialog; OK runs the click event, Cancel does not.
    struct Clicks : TObject {
        int count = 0;
        void Clicked(TObject*) { ++count; }
    } clicks;
    b->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
    {
        ScriptedDialogs dialogs;
        // The answers are used in order: the first click is cancelled and leaves the count at 0,
        // the second is accepted and raises it to 1.
        dialogs.AnswerModal("PenDialog", mrCancel);
        dialogs.AnswerModal("PenDialog", mrOk);
        b->Click();
        EXPECT_EQ(clicks.count, 0);
        b->Click();
        EXPECT_EQ(clicks.count, 1);
    }
    // Without a pen the click event runs alone.
    b->LinkPen(nullptr);
    b->Click();
    EXPECT_EQ(clicks.count, 2);
}

TEST_F(PenDialogTest, ClosingTheWindowIsACancel) {
    // The close box (Alt+F4) answers Cancel: the pen goes back as Cancel gives it back.
    pen.SetWidth(2);
    changes.count = 0;
    const bool ok = Edit(&pen, [&](TPenDialog*) {
        TypeWidth("9");
        EXPECT_EQ(pen.Width(), 9);
        // Typing the width notified already, so the count starts again before Alt+F4.
        changes.count = 0;
        Key(VK_F4, 0, true);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(pen.Width(), 2);
    EXPECT_EQ(changes.count, 1);
}

TEST_F(PenDialogTest, AStyleTheListDoesNotHoldSelectsNoItem) {
    for (TPenStyle style : {psClear, psInsideFrame}) {
        SCOPED_TRACE(static_cast<int>(style));
        pen.SetStyle(style);
        const bool ok = Edit(&pen, [&](TPenDialog* f) {
            EXPECT_EQ(f->CBStyle->ItemIndex(), -1);
            // Enter accepts the dialog with nothing selected in the style list. The pen must keep
            // its style, so the empty selection is not written back.
            Key(VK_RETURN);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(pen.Style(), style);
    }
}

TEST_F(PenDialogTest, WithoutGeometricPensTheStyleNeedsWidthOne) {
    // Where the engine has no geometric pens it draws neither small dots nor
    // end styles, nor styled lines wider than one pixel.
    struct Flag {
        // Keeps the global flag and puts it back when the test ends, however it ends, so that
        // later tests see the real value.
        bool saved = IsWindowsNT;
        ~Flag() { IsWindowsNT = saved; }
    } restore;
    IsWindowsNT = false;
    pen.SetWidth(3);
    Edit(&pen, [&](TPenDialog* f) {
        EXPECT_EQ(f->CBStyle->Items()->Count(), 5);
        EXPECT_FALSE(f->CBEndStyle->Visible());
        EXPECT_FALSE(f->CBStyle->Enabled());
        // The style list follows the width as it is typed: off at 3, on at 1, off again at 2.
        // Escape then cancels, and the pen returns to 3.
        TypeWidth("1");
        EXPECT_TRUE(f->CBStyle->Enabled());
        TypeWidth("2");
        EXPECT_FALSE(f->CBStyle->Enabled());
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(pen.Width(), 3);
}

}  // namespace
