// The dialog-button bar on a headless form: the row and column layouts, the
// panel sizes that follow them, glyphs on and off, and Esc, which OK takes
// over while the Cancel button is hidden.
#include "controls/KwDlgBtns.h"

#include "platform/StdCtrls.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both handlers append to one log, so a test can check the order and number of clicks as well as
// which button was hit.
struct Clicks : TObject {
    std::vector<std::string> log;
    void Ok(TObject*) { log.push_back("ok"); }
    void Cancel(TObject*) { log.push_back("cancel"); }
};

class KwDlgBtnsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        // The layout tests depend on this width: their button positions are counted back from a
        // right edge at 344.
        FForm->SetBounds(0, 0, 344, 200);
        FForm->Show();
        Settle();
        FBar = new TKwDialogButtons(FForm);
        FBar->SetParent(FForm);
        FEdit = new TEdit(FForm);
        FEdit->SetParent(FForm);
        // Focus sits in the edit, not on a button, so Esc and Enter reach the bar through its
        // Cancel and Default buttons rather than through a focused one.
        FEdit->SetFocus();
    }
    // The key events are queued first and take effect when the message loop is pumped, so callers
    // may check results as soon as this returns.
    void Esc() {
        InputKey(VK_ESCAPE, true);
        InputKey(VK_ESCAPE, false);
        Application->ProcessMessages();
    }
    TKwDialogButtons* FBar = nullptr;
    TEdit* FEdit = nullptr;
};

TEST_F(KwDlgBtnsTest, ButtonsLineUpFromTheRightEdge) {
    // The positions below follow from this width. The last button ends 8 pixels from the edge: 344
    // - 8 - 75 = 261; the one before it starts at 261 - 8 - 75 = 178.
    ASSERT_EQ(FBar->Width(), 344);
    EXPECT_EQ(FBar->Height(), 36);
    EXPECT_EQ(FBar->Button(1)->BoundsRect(), TRect(178, 6, 178 + 75, 6 + 25));
    EXPECT_EQ(FBar->Button(2)->BoundsRect(), TRect(261, 6, 261 + 75, 6 + 25));
    EXPECT_FALSE(FBar->GetShowButton(3));
    // The third button takes the rightmost place, and the other two move left by 83, a button
    // width plus the gap.
    FBar->SetShowButton(3, true);
    EXPECT_EQ(FBar->Button(1)->Left(), 95);
    EXPECT_EQ(FBar->Button(2)->Left(), 178);
    EXPECT_EQ(FBar->Button(3)->Left(), 261);
    FBar->SetBtnWidth(1, 100);
    // The right edge stays at 170, 8 pixels before the Cancel button, and the extra 25 pixels grow
    // to the left.
    EXPECT_EQ(FBar->Button(1)->BoundsRect(), TRect(70, 6, 170, 31));
}

TEST_F(KwDlgBtnsTest, DockedAtTheSideTheButtonsStack) {
    FBar->SetAlignValue(alLeft);
    // The width is one button plus a margin of 6 on either side: 6 + 75 + 6. The second button
    // starts at 8 + 25 + 8 = 41.
    EXPECT_EQ(FBar->Width(), 87);
    EXPECT_EQ(FBar->Button(1)->BoundsRect(), TRect(6, 8, 81, 33));
    EXPECT_EQ(FBar->Button(2)->Top(), 41);
    // A hidden button gives up its slot, so the next one moves to the top, and its own bounds
    // become empty.
    FBar->SetShowButton(1, false);
    EXPECT_EQ(FBar->Button(2)->Top(), 8);
    EXPECT_EQ(FBar->Button(1)->BoundsRect(), TRect());
}

TEST_F(KwDlgBtnsTest, GlyphsComeAndGo) {
    FBar->SetShowGlyphs(true);
    EXPECT_FALSE(FBar->Button(1)->Glyph()->Empty());
    FBar->SetShowGlyphs(false);
    // The loop includes the third button, which is hidden here: switching glyphs off must clear it
    // too.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(FBar->Button(i)->Glyph()->Empty()) << i;
}

// Esc clicks Cancel while it shows; hiding Cancel hands Esc to OK, showing
// it again takes Esc back. Enter clicks OK throughout.
TEST_F(KwDlgBtnsTest, EscGoesToOkExactlyWhileCancelIsHidden) {
    Clicks c;
    FBar->OnClickOk = TNotifyEvent(&c, &Clicks::Ok);
    FBar->OnClickCancel = TNotifyEvent(&c, &Clicks::Cancel);
    const struct { bool showCancel; const char* clicked; TModalResult result; } steps[] = {
        {true, "cancel", mrCancel}, {false, "ok", mrOk}, {true, "cancel", mrCancel}};
    for (const auto& s : steps) {
        FBar->SetShowButton(2, s.showCancel);
        Esc();
        ASSERT_FALSE(c.log.empty());
        EXPECT_EQ(c.log.back(), s.clicked) << "Cancel shown: " << s.showCancel;
        EXPECT_EQ(FForm->ModalResult(), s.result) << "Cancel shown: " << s.showCancel;
        // The distance of s from the start of the array is its index, so the log must hold 1, 2
        // and 3 entries in turn. This needs s to be a reference, not a copy.
        EXPECT_EQ(c.log.size(), size_t(&s - steps + 1)) << "one click per Esc";
        // Resetting the result keeps one step's value from satisfying the check of the next.
        FForm->SetModalResult(mrNone);
    }
    // The last step logged "cancel" and cleared the modal result, so the "ok" and mrOk found below
    // can come only from Enter.
    FBar->SetShowButton(2, false);
    InputKey(VK_RETURN, true);
    InputKey(VK_RETURN, false);
    Application->ProcessMessages();
    EXPECT_EQ(c.log.back(), "ok");
    EXPECT_EQ(FForm->ModalResult(), mrOk);
}

}  // namespace

#include "platform/win/ActnList.h"

namespace {

// The sender is the action itself, which is why the cast holds; ActionComponent tells whether a
// component triggered it. The log is borrowed and must be set before the first run.
struct ActionRuns : TObject {
    std::vector<std::string>* log;
    void Execute(TObject* Sender) {
        auto* a = static_cast<TBasicAction*>(Sender);
        log->push_back(std::string("action:") + (a->ActionComponent() ? "button" : "-"));
    }
};

TEST_F(KwDlgBtnsTest, AButtonsActionRunsBeforeTheBarsClickEvent) {
    Clicks clicks;
    ActionRuns runs;
    // Sharing one log with the click handler makes the order of action and event visible.
    runs.log = &clicks.log;
    auto* action = new TAction(FForm);
    action->SetCaption("Apply");
    action->SetOnExecute(TNotifyEvent(&runs, &ActionRuns::Execute));
    FBar->OnClickOk = TNotifyEvent(&clicks, &Clicks::Ok);
    FBar->SetBtnAction(1, action);
    EXPECT_EQ(FBar->GetBtnAction(1), action);
    // The button has taken its caption from the action it was given.
    EXPECT_EQ(FBar->GetBtnCaption(1), "Apply");
    FBar->Button(1)->Click();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"action:button", "ok"}));

    // A disabled action runs nothing, the bar's event still fires.
    clicks.log.clear();
    // Disabling the action disables the button as well. Click is called directly here, so it still
    // gets through to the bar's event, while the action is skipped.
    action->SetEnabled(false);
    EXPECT_FALSE(FBar->GetBtnEnable(1));
    FBar->Button(1)->Click();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"ok"}));

    // The property reads from and writes to the button; freeing the action clears it.
    EXPECT_NE(TKwDialogButtons::StaticClass()->FindProperty("ActionOk"), nullptr);
    EXPECT_NE(TKwDialogButtons::StaticClass()->FindProperty("ActionCancel"), nullptr);
    EXPECT_NE(TKwDialogButtons::StaticClass()->FindProperty("ActionHelp"), nullptr);
    // The bar must drop its reference when the action dies; otherwise the getter would return a
    // dangling pointer.
    delete action;
    EXPECT_EQ(FBar->GetBtnAction(1), nullptr);
}

}  // namespace

namespace {

// A stored bar's look reaches all three buttons, and what is written back is
// read from the OK button.
TEST_F(KwDlgBtnsTest, AStoredLookReachesEveryButtonAndIsWrittenBack) {
    // This bar has no owner or parent: it is filled from text alone, apart from the fixture's bar.
    TKwDialogButtons bar(nullptr);
    ComponentFromText("object B: TKwDialogButtons\n"
                      "  ButtonColor = clYellow\n"
                      "  ButtonFrameColor = clNavy\n"
                      "  HighlightColor = clLime\n"
                      "  HotTrackColor = clAqua\n"
                      "  HotTrackColorType = htctComplement\n"
                      "  FrameFlat = True\n"
                      "  CancelCancel = False\n"
                      "  OKDefault = False\n"
                      "end\n",
                      &bar);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        TKwBitBtn* b = bar.Button(i);
        EXPECT_EQ(b->Color(), clYellow);
        EXPECT_EQ(b->FrameColor(), clNavy);
        EXPECT_EQ(b->HighlightColor(), clLime);
        EXPECT_EQ(b->HotTrackColor(), clAqua);
        EXPECT_EQ(b->HotTrackColorType(), htctComplement);
        EXPECT_TRUE(b->HotTrack()) << "the obsolete FrameFlat means hot tracking";
    }
    // CancelCancel lands on the Cancel button's Cancel flag and OKDefault on the OK button's
    // Default flag; they are not spread over all three.
    EXPECT_FALSE(bar.Button(2)->Cancel());
    EXPECT_FALSE(bar.Button(1)->Default());

    // The getters read the OK button.
    bar.Button(1)->SetColor(clRed);
    bar.Button(1)->SetHotTrack(false);
    EXPECT_EQ(bar.GetButtonColor(), clRed);
    EXPECT_FALSE(bar.GetHotTrack());
    EXPECT_EQ(bar.GetButtonFrameColor(), clNavy);
    EXPECT_EQ(bar.GetHighlightColor(), clLime);
    EXPECT_EQ(bar.GetHotTrackColor(), clAqua);
    EXPECT_EQ(bar.GetHotTrackColorType(), htctComplement);
    EXPECT_FALSE(bar.GetCancelCancel());
    EXPECT_FALSE(bar.GetOKDefault());
    // The bar's own lines (its buttons follow as owned components).
    std::string text = ComponentToText(&bar);
    // Cutting at the first nested object keeps the buttons' own properties from matching the
    // searches below. With no nested object the whole text is kept.
    text = text.substr(0, text.find("\n  object "));
    for (const char* line : {"ButtonColor = clRed", "ButtonFrameColor = clNavy", "HighlightColor = clLime",
                             "HotTrackColor = clAqua", "HotTrackColorType = htctComplement", "CancelCancel = False",
                             "OKDefault = False"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("FrameFlat"), std::string::npos) << text;
    // The space and equals sign in the pattern keep it from matching HotTrackColor and
    // HotTrackColorType, which are written.
    EXPECT_EQ(text.find("HotTrack = "), std::string::npos) << "off is the default" << text;
}

}  // namespace
