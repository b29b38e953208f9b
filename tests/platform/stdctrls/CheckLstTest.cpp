// Tests of TCheckListBox: toggling by a click in the check column and by
// Space (OnClickCheck apart from OnClick, the grayed step, disabled items),
// states kept beside Items.Objects through deletions and a new window, and
// the check glyph drawn left of the highlighted text.
#include "platform/stdctrls/CheckLst.h"
#include "platform/win/Forms.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the two notifications apart, so a test can tell a toggle from a mere selection. The
// fixture holds one of these, and since gtest builds a new fixture for each test, the counts start
// at zero.
struct TCounter : TObject {
    int Checks = 0;
    int Clicks = 0;
    void OnClickCheck(TObject*) { ++Checks; }
    void OnClick(TObject*) { ++Clicks; }
};

class CheckLstTest : public FormTest {
protected:
    CheckLstTest() { FNow = 7000000; }
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 240, 200);
        FForm->Show();
        FList = new TCheckListBox(FForm);
        FList->SetParent(FForm);
        FList->SetBounds(10, 10, 150, 120);
        // The items go in before the handlers are attached, so filling the list cannot add to the
        // counters.
        for (const char* s : {"alpha", "beta", "gamma"}) FList->Items()->Add(s);
        FList->OnClickCheck = TNotifyEvent(&FCounter, &TCounter::OnClickCheck);
        FList->OnClick = TNotifyEvent(&FCounter, &TCounter::OnClick);
        Settle();
    }
    // Clicks at a point in the list's client coordinates. The clock first moves on by 2000 ms, so
    // that two clicks in a row are not taken for a double click. Messages are processed after the
    // press and again after the release, so the press is handled before the button goes up.
    void Click(int x, int y) {
        FNow += 2000;
        TPoint p = FList->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    // Vertical middle of item i in client coordinates: a row with Top 16 and Height 16 gives 24.
    int Row(int i) { return FList->ItemRect(i).Top + FList->ItemRect(i).Height() / 2; }

    TCheckListBox* FList = nullptr;
    TCounter FCounter;
};

TEST_F(CheckLstTest, AClickInTheCheckColumnTogglesAndAClickOnTheTextOnlySelects) {
    EXPECT_GE(FList->ItemHeight(), TCheckListBox::CheckColumnWidth);
    Click(5, Row(1));
    EXPECT_TRUE(FList->Checked(1));
    EXPECT_EQ(FCounter.Checks, 1);
    EXPECT_EQ(FCounter.Clicks, 1);   // the row is chosen as well
    EXPECT_EQ(FList->ItemIndex(), 1);
    Click(60, Row(2));
    EXPECT_FALSE(FList->Checked(2));
    EXPECT_EQ(FCounter.Checks, 1);
    EXPECT_EQ(FList->ItemIndex(), 2);
    // Item 2 is current at this point, so this one click has to move the selection back and clear
    // the check as well.
    Click(5, Row(1));
    EXPECT_EQ(FList->State(1), cbUnchecked);
    EXPECT_EQ(FCounter.Checks, 2);
}

TEST_F(CheckLstTest, SpaceTogglesTheCurrentItemThroughGrayedWhenAllowed) {
    FList->SetItemIndex(0);
    FList->SetFocus();
    FList->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        // The three presses make one full cycle from unchecked, which leaves the item unchecked
        // for the disabled part that follows.
        InputKey(VK_SPACE, true, ' ');
        InputKey(VK_SPACE, false);
        Application->ProcessMessages();
        seen.push_back(FList->State(0));
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(FCounter.Checks, 3);
    EXPECT_EQ(FList->ItemIndex(), 0);   // Space is no search: the selection stays
    // A disabled item keeps its state.
    FList->SetItemEnabled(0, false);
    InputKey(VK_SPACE, true, ' ');
    InputKey(VK_SPACE, false);
    Application->ProcessMessages();
    EXPECT_EQ(FList->State(0), cbUnchecked);
    EXPECT_EQ(FCounter.Checks, 3);
}

TEST_F(CheckLstTest, StatesStayWithTheirItemsBesideObjectsThroughChangesAndANewWindow) {
    TObject tag;
    // The tag and the grayed state sit on the same item, so a state kept in the object's place
    // would overwrite one of them.
    FList->Items()->SetObjects(2, &tag);
    FList->SetState(2, cbGrayed);
    FList->SetChecked(0, true);
    // Deleting "alpha" moves "gamma" from index 2 to 1, and both its state and its object must
    // move with it.
    FList->Items()->Delete(0);
    EXPECT_EQ(FList->State(1), cbGrayed);
    EXPECT_EQ(FList->Items()->Objects(1), &tag);
    FList->SetSorted(true);   // a new window
    // Sorting puts "aaa" in front, so "gamma" is back at index 2 and the new item at 0 must start
    // unchecked.
    FList->Items()->Add("aaa");
    EXPECT_EQ(FList->Items()->Strings(2), "gamma");
    EXPECT_EQ(FList->State(2), cbGrayed);
    EXPECT_EQ(FList->Items()->Objects(2), &tag);
    EXPECT_EQ(FList->State(0), cbUnchecked);
    FList->Items()->Clear();
    EXPECT_EQ(FList->Items()->Count(), 0);
    EXPECT_THROW(FList->State(0), EListError);
}

TEST_F(CheckLstTest, DrawsTheGlyphInTheColumnAndTheHighlightBesideIt) {
    FList->SetChecked(0, true);
    FList->SetItemIndex(0);
    Settle();
    HWND wnd = FList->Handle();
    TRect r = FList->ItemRect(0);
    // The column keeps the list's colour around the glyph; the text part is highlighted.
    EXPECT_EQ(GetWindowPixel(wnd, 120, r.Top + 1), static_cast<COLORREF>(ColorToRGB(clHighlight)));
    // The glyph is centred in the row, so the probes count from its top. The pixel 6 rows down is
    // black while checked and must turn to the window colour once unchecked, which shows that the
    // black came from the tick.
    int glyphTop = r.Top + (r.Height() - TCheckListBox::CheckGlyphSize) / 2;
    EXPECT_EQ(GetWindowPixel(wnd, 7, glyphTop + 6), RGB(0, 0, 0));                 // the tick
    EXPECT_EQ(GetWindowPixel(wnd, 7, glyphTop + 2), GetSysColor(COLOR_WINDOW));    // the box inside
    EXPECT_NE(GetWindowPixel(wnd, 1, glyphTop), static_cast<COLORREF>(ColorToRGB(clHighlight)));
    FList->SetChecked(0, false);
    Settle();
    EXPECT_EQ(GetWindowPixel(wnd, 7, glyphTop + 6), GetSysColor(COLOR_WINDOW));
}

}  // namespace
