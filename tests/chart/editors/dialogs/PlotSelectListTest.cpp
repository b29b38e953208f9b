// The two-list chooser: moves one way and the other keep each text with its
// object and the list order, the buttons follow the lists, reordering keeps
// the moved item selected, and every move notifies.
#include "chart/editors/dialogs/PlotSelectList.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Receives the chooser's OnChange and counts the calls, so that tests can tell how often a move
// notifies.
struct Notes : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

// Fixture with a chooser embedded in a shown form, its left list holding A to D, each with its own
// object. Tests drive it through button clicks, direct handler calls or simulated mouse input.
class SelectListTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBounds(10, 10, 400, 260);
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetAlign(alClient);
        FForm->Show();
        f = static_cast<TSelectListForm*>(NewFormOfClass(TSelectListForm::StaticClass(), FForm));
        AddFormTo(f, host);
        f->OnChange = TNotifyEvent(&notes, &Notes::Changed);
        for (int i = 0; i < 4; ++i) f->FromList->Items()->AddObject(names[i], &objects[i]);
        // The items went straight into the list, so the buttons are brought up to date by hand.
        // This does not notify: the count is still 0 when a test begins.
        f->EnableButtons();
    }
    // "text:object index" of every item.
    std::vector<std::string> Items(TListBox* list) {
        // The object's index comes from subtracting the start of the objects array, so it is valid
        // only for items that point into that array. B, added with &objects[1], gives "B:1".
        std::vector<std::string> out;
        for (int i = 0; i < list->Items()->Count(); ++i)
            out.push_back(std::string(list->Items()->Strings(i).c_str()) + ":" +
                          std::to_string(static_cast<TObject*>(list->Items()->Objects(i)) - objects));
        return out;
    }
    // A press or release of the left button at a row of a list, as the user gives it.
    void Button(TListBox* list, int row, bool down) {
        // Aims at the middle of the row's height, 20 pixels in from its left edge, and converts to
        // screen coordinates, which the input functions take.
        const TRect r = list->ItemRect(row);
        const TPoint p = list->ClientToScreen(TPoint(r.Left + 20, (r.Top + r.Bottom) / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
    }
    void DoubleClick(TListBox* list, int row) {
        FNow += 1000;  // apart from any click before
        // The clock stands still between the two clicks, so they count as one double click.
        for (int i = 0; i < 2; ++i) {
            Button(list, row, true);
            Button(list, row, false);
        }
        Settle();
    }
    void Click(TControl* c) {
        // Moves the clock on so that this press is not joined to an earlier click.
        FNow += 1000;
        const TPoint p = c->ClientToScreen(TPoint(c->Width() / 2, c->Height() / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
    }
    const char* names[4] = {"A", "B", "C", "D"};
    // Only their addresses matter: they show that an item keeps its own object when it moves.
    TObject objects[4];
    Notes notes;
    TSelectListForm* f = nullptr;
};

TEST_F(SelectListTest, TheFormFillsItsHostAndNamesItsControls) {
    EXPECT_EQ(f->Align(), alClient);
    // The ampersand marks the access key, here V on the left and S on the right.
    EXPECT_EQ(f->L22->Caption(), "A&vailable:");
    EXPECT_EQ(f->L24->Caption(), "&Selected: ");
    EXPECT_TRUE(f->FromList->MultiSelect());
    EXPECT_TRUE(f->ToList->MultiSelect());
    EXPECT_FALSE(f->BMoveUP->Glyph()->Empty());
    EXPECT_FALSE(f->BMoveDown->Glyph()->Empty());
}

TEST_F(SelectListTest, MovesKeepTextObjectAndOrder) {
    // Selected in the order D, B, yet they must arrive as B, D, the order of the list.
    f->FromList->SetSelected(3, true);
    f->FromList->SetSelected(1, true);
    f->BRightOne->Click();
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"B:1", "D:3"}));
    EXPECT_EQ(Items(f->FromList), (std::vector<std::string>{"A:0", "C:2"}));
    EXPECT_EQ(notes.count, 1);
    // An item sent back goes to the end, not to its old place: A, C becomes A, C, B. Moving all
    // then appends these behind D, giving D, A, C, B.
    f->ToList->SetSelected(0, true);
    f->BLeftOne->Click();
    EXPECT_EQ(Items(f->FromList), (std::vector<std::string>{"A:0", "C:2", "B:1"}));
    f->BRightAll->Click();
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"D:3", "A:0", "C:2", "B:1"}));
    EXPECT_TRUE(Items(f->FromList).empty());
    f->BLeftAll->Click();
    EXPECT_EQ(Items(f->FromList), (std::vector<std::string>{"D:3", "A:0", "C:2", "B:1"}));
    // One notification for each of the four button clicks, however many items it moved.
    EXPECT_EQ(notes.count, 4);
    // Nothing selected: nothing moves, yet it notifies.
    f->BRightOne->Click();
    EXPECT_TRUE(Items(f->ToList).empty());
    EXPECT_EQ(notes.count, 5);
}

TEST_F(SelectListTest, ButtonsFollowTheListsAndTheLastMoveFocusesTheRight) {
    EXPECT_TRUE(f->BRightOne->Enabled());
    EXPECT_FALSE(f->BLeftOne->Enabled());
    EXPECT_FALSE(f->BLeftAll->Enabled());
    // Moving everything empties the left list, which disables both buttons that take from it and
    // passes the focus to the right list.
    f->FromList->SelectAll();
    f->BRightOne->Click();
    EXPECT_FALSE(f->BRightOne->Enabled());
    EXPECT_FALSE(f->BRightAll->Enabled());
    EXPECT_TRUE(f->BLeftOne->Enabled());
    EXPECT_TRUE(f->BLeftAll->Enabled());
    EXPECT_EQ(GetParentForm(f->ToList)->ActiveControl(), f->ToList);
    struct Case {
        int index;
        bool up, down;
    };
    // With four items on the right, no item allows neither arrow, the first only down, one in
    // between both, and the last only up.
    for (const Case& c : {Case{-1, false, false}, Case{0, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        SCOPED_TRACE(c.index);
        f->ToList->SetItemIndex(c.index);
        // Setting the index in code is followed by the click handler, which updates the arrows.
        f->ListClick(f->ToList);
        EXPECT_EQ(f->BMoveUP->Enabled(), c.up);
        EXPECT_EQ(f->BMoveDown->Enabled(), c.down);
    }
}

TEST_F(SelectListTest, ReorderingKeepsTheMovedItemSelected) {
    f->FromList->SetSelected(0, true);
    f->FromList->SetSelected(1, true);
    f->FromList->SetSelected(2, true);
    f->BRightOne->Click();
    // In a multi-select list the selected rows and the current item are separate states, so both
    // are set to B.
    f->ToList->SetSelected(1, true);
    f->ToList->SetItemIndex(1);
    // Filling the right list has already notified, so the count is compared with this value.
    const int before = notes.count;
    f->BMoveUP->Click();
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"B:1", "A:0", "C:2"}));
    EXPECT_EQ(f->ToList->ItemIndex(), 0);
    EXPECT_TRUE(f->ToList->Selected(0));
    EXPECT_FALSE(f->ToList->Selected(1));
    EXPECT_EQ(notes.count, before + 1);
    // B goes from row 0 to 1 and then to 2. The second click works without selecting again because
    // the selection travels with the item, and at the last row Down is disabled.
    f->BMoveDown->Click();
    f->BMoveDown->Click();
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"A:0", "C:2", "B:1"}));
    EXPECT_EQ(f->ToList->ItemIndex(), 2);
    EXPECT_TRUE(f->ToList->Selected(2));
    EXPECT_FALSE(f->BMoveDown->Enabled());
}

TEST_F(SelectListTest, DoubleClicksMoveTheSelection) {
    f->FromList->SetSelected(2, true);
    // Calls the handlers directly, without the mouse, so this checks the move alone.
    f->FromListDblClick(f->FromList);
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"C:2"}));
    EXPECT_EQ(f->ToList->ItemIndex(), 0);
    f->ToList->SetSelected(0, true);
    f->ToListDblClick(f->ToList);
    EXPECT_TRUE(Items(f->ToList).empty());
    EXPECT_EQ(Items(f->FromList).back(), "C:2");
}

TEST_F(SelectListTest, ADoubleClickedItemArrivesSelected) {
    // Each double click leaves the item it moved selected on the right, so
    // "<" takes it straight back and the arrows act on it.
    DoubleClick(f->FromList, 2);
    // With C gone, row 0 is still A. It lands behind C as the only selected item, which is why "<"
    // below takes back A and leaves C.
    DoubleClick(f->FromList, 0);
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"C:2", "A:0"}));
    EXPECT_EQ(f->ToList->ItemIndex(), 1);
    EXPECT_FALSE(f->ToList->Selected(0));
    EXPECT_TRUE(f->ToList->Selected(1));
    EXPECT_TRUE(f->BMoveUP->Enabled());
    EXPECT_FALSE(f->BMoveDown->Enabled());
    Click(f->BLeftOne);
    EXPECT_EQ(Items(f->ToList), (std::vector<std::string>{"C:2"}));
    EXPECT_EQ(Items(f->FromList), (std::vector<std::string>{"B:1", "D:3", "A:0"}));
    // Two double clicks and one button click, each notifying once.
    EXPECT_EQ(notes.count, 3);
}

}  // namespace
