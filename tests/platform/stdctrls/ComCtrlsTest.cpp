// Tests of the common controls on a headless form: page switching by click and
// Ctrl+Tab with vetoes and without events from code, hidden tabs, sheets moved
// and freed; tab control refills; up-down bounds, edit rewriting and repeat;
// track bar bounds, keys and clicks; tree nodes, selection, expansion and
// editing; hot-key rules; header section widths.
#include "platform/stdctrls/ComCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/win/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records events as text in the order they come.
struct Log : TObject {
    std::vector<std::string> events;
    bool allow = true;
    // Notes the question before answering it, so a refused change still leaves "changing" in the
    // log, with no "change" after it. The signature suits both the tab controls and the up-down.
    void Changing(TObject*, bool& Allow) {
        events.push_back("changing");
        Allow = allow;
    }
    void Change(TObject*) { events.push_back("change"); }
    void UDClick(TObject*, TUDBtnType b) { events.push_back(b == btNext ? "next" : "prev"); }
};

class ComCtrlsTest : public FormTest {
protected:
    // FNow is the clock that the controls' delays are measured against. It stands still unless a
    // test moves it, as Run does.
    ComCtrlsTest() { FNow = 4000000; }
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 400, 300);
        FForm->Show();
        Settle();
    }
    // Sends one half of a click at a point in the control's client coordinates. Press and release
    // are apart so that a test can hold a button or drag between them. The clock does not move, so
    // two clicks at one spot count as a double click, which the tree test relies on.
    void Press(TControl* c, int x, int y, bool down) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    void Click(TControl* c, int x, int y) {
        Press(c, x, y, true);
        Press(c, x, y, false);
    }
    // Holds the modifiers down around one key stroke. The messages are processed once at the end,
    // after the whole combination has been put in.
    void Key(WORD vk, std::vector<WORD> modifiers = {}) {
        for (WORD m : modifiers) InputKey(m, true);
        InputKey(vk, true);
        InputKey(vk, false);
        for (WORD m : modifiers) InputKey(m, false);
        Application->ProcessMessages();
    }
    // Moves the clock on in steps of 10 ms and processes messages at each step, so that a
    // repeating action can come due several times in one call. A time that is no multiple of 10 is
    // rounded up: Run(15) moves the clock by 20.
    void Run(ULONGLONG ms) {
        for (ULONGLONG t = 0; t < ms; t += 10) {
            FNow += 10;
            Application->ProcessMessages();
        }
    }

};

// --- page control ---------------------------------------------------------------

struct Pages {
    // The sheets stay in the order they were made, whatever the page control does with them later,
    // so an index here is not always a page index. The pointers own nothing and are not cleared
    // when a test deletes a sheet.
    TPageControl* pc;
    std::vector<TTabSheet*> sheets;
};

// Appends one sheet for each caption, and the first becomes the active page. The form owns the
// control and the sheets. Two sets made on one form lie at the same bounds, so they suit tests
// that don't click on both.
Pages MakePages(TForm* form, std::vector<const char*> captions) {
    Pages p;
    p.pc = new TPageControl(form);
    p.pc->SetParent(form);
    p.pc->SetBounds(10, 10, 300, 200);
    for (const char* caption : captions) {
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(p.pc);
        sheet->SetCaption(caption);
        p.sheets.push_back(sheet);
    }
    return p;
}

// Goes by TabIndex rather than PageIndex, because hidden tabs count in the second but not in the
// first. The sheet must have a visible tab, and the point must be taken anew after the row has
// scrolled.
TPoint TabCentre(TPageControl* pc, TTabSheet* sheet) {
    TRect r = pc->TabRect(sheet->TabIndex());
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TEST_F(ComCtrlsTest, ClickingATabAsksOnChangingAndOnlyUserChangesFireEvents) {
    Pages p = MakePages(FForm, {"One", "Two", "Three"});
    Log log;
    p.pc->OnChanging = TTabChangingEvent(&log, &Log::Changing);
    p.pc->OnChange = TNotifyEvent(&log, &Log::Change);
    Settle();
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    EXPECT_TRUE(p.sheets[0]->Visible());

    TPoint two = TabCentre(p.pc, p.sheets[1]);
    Click(p.pc, two.x, two.y);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[1]);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changing", "change"}));
    EXPECT_TRUE(p.sheets[1]->Visible());
    EXPECT_FALSE(p.sheets[0]->Visible());
    // The active sheet fills the area that the control leaves free beside its tabs.
    EXPECT_EQ(p.sheets[1]->BoundsRect(), p.pc->DisplayRect());

    log.events.clear();
    log.allow = false;
    TPoint three = TabCentre(p.pc, p.sheets[2]);
    Click(p.pc, three.x, three.y);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[1]) << "vetoed";
    EXPECT_EQ(log.events, (std::vector<std::string>{"changing"}));

    // Clicking the current tab changes nothing and asks nothing.
    log.events.clear();
    Click(p.pc, two.x, two.y);
    EXPECT_TRUE(log.events.empty());

    // From code: no events at all.
    p.pc->SetActivePageIndex(2);
    // The log still refuses changes here, so the page could not have moved if the setters had
    // asked OnChanging.
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[2]);
    p.pc->SetActivePage(p.sheets[0]);
    EXPECT_EQ(p.pc->ActivePageIndex(), 0);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ComCtrlsTest, CtrlTabCyclesThroughVisibleTabsFromAControlOnTheSheet) {
    Pages p = MakePages(FForm, {"A", "B", "C", "D"});
    // C loses its tab but keeps page index 2. The indexes expected below count pages, which is why
    // the step after B gives 3 and not 2.
    p.sheets[2]->SetTabVisible(false);
    std::vector<TEdit*> edits;
    for (TTabSheet* sheet : p.sheets) {
        auto* edit = new TEdit(FForm);
        edit->SetParent(sheet);
        edits.push_back(edit);
    }
    Log log;
    p.pc->OnChange = TNotifyEvent(&log, &Log::Change);
    Settle();
    // The focus is in a control on the sheet, so the key reaches the edit first and the page
    // control must still get to act on it.
    edits[0]->SetFocus();
    Settle();

    // The steps build on each other, each starting from the page the one before it left: 0, 1, 3,
    // 0, 3, 1. Changing their order changes what they must expect.
    struct Step {
        std::vector<WORD> modifiers;
        int expected;
    } steps[] = {
        {{VK_CONTROL}, 1},
        {{VK_CONTROL}, 3},             // C is hidden
        {{VK_CONTROL}, 0},             // wraps
        {{VK_CONTROL, VK_SHIFT}, 3},   // backwards, wrapping
        {{VK_CONTROL, VK_SHIFT}, 1},
    };
    for (const Step& s : steps) {
        Key(VK_TAB, s.modifiers);
        EXPECT_EQ(p.pc->ActivePageIndex(), s.expected);
    }
    // Five steps give five events, one for each change. OnChanging is not attached yet, so
    // "change" is all the log can hold.
    EXPECT_EQ(log.events.size(), 5u);
    EXPECT_TRUE(edits[1]->Focused()) << "focus follows onto the new page";

    // A vetoed change stays put.
    log.allow = false;
    p.pc->OnChanging = TTabChangingEvent(&log, &Log::Changing);
    p.pc->SelectNextPage(true);
    EXPECT_EQ(p.pc->ActivePageIndex(), 1);
    // The second argument gives the direction and the third limits the search to visible tabs.
    // From B forwards the answer is D with the limit and the hidden C without it; backwards from A
    // the search wraps to D.
    EXPECT_EQ(p.pc->FindNextPage(p.sheets[1], true, true), p.sheets[3]);
    EXPECT_EQ(p.pc->FindNextPage(p.sheets[1], true, false), p.sheets[2]);
    EXPECT_EQ(p.pc->FindNextPage(p.sheets[0], false, true), p.sheets[3]);
}

TEST_F(ComCtrlsTest, HiddenTabsAreSkippedWhenChoosingThePage) {
    // The first sheet with a visible tab becomes active.
    auto* pc = new TPageControl(FForm);
    pc->SetParent(FForm);
    auto* hidden = new TTabSheet(FForm);
    // The tab is hidden before the sheet joins the control, so the control has a page but no tab
    // to choose, and ActivePage stays null.
    hidden->SetTabVisible(false);
    hidden->SetPageControl(pc);
    EXPECT_EQ(pc->ActivePage(), nullptr);
    auto* shown = new TTabSheet(FForm);
    shown->SetPageControl(pc);
    EXPECT_EQ(pc->ActivePage(), shown);
    // A hidden tab has TabIndex -1 but still takes up a page index, so the second sheet is tab 0
    // and page 1.
    EXPECT_EQ(hidden->TabIndex(), -1);
    EXPECT_EQ(shown->TabIndex(), 0);
    EXPECT_EQ(shown->PageIndex(), 1);

    // Hiding the active tab moves to the next visible one; hiding the last leaves none.
    auto* third = new TTabSheet(FForm);
    third->SetPageControl(pc);
    shown->SetTabVisible(false);
    // The search goes on past the sheet just hidden to the third one; the first sheet is still
    // hidden and is no candidate.
    EXPECT_EQ(pc->ActivePage(), third);
    EXPECT_FALSE(shown->Visible());
    third->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), nullptr);
    EXPECT_FALSE(third->Visible());
    // With no page active, a tab that becomes visible is chosen at once.
    hidden->SetTabVisible(true);
    EXPECT_EQ(pc->ActivePage(), hidden);
}

// Reports its own destruction through a flag of the caller. The flag must outlive the edit,
// because the destructor writes to it.
struct Watched : TEdit {
    explicit Watched(TComponent* AOwner, bool* freed) : TEdit(AOwner), FFreed(freed) {}
    ~Watched() override { *FFreed = true; }
    bool* FFreed;
};

TEST_F(ComCtrlsTest, SheetsAreInsertedAtAnIndexMovedBetweenControlsAndFreedWithContent) {
    Pages p = MakePages(FForm, {"A", "B"});
    auto* first = new TTabSheet(FForm);
    first->SetPageControl(p.pc);
    first->SetCaption("First");
    // The new sheet was appended at index 2 and now moves to 0. That pushes A from 0 to 1, yet A
    // stays active: the control holds on to the sheet, not to its index.
    first->SetPageIndex(0);
    EXPECT_EQ(p.pc->PageCount(), 3);
    EXPECT_EQ(p.pc->Pages(0), first);
    EXPECT_EQ(p.pc->Pages(1), p.sheets[0]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]) << "adding a sheet keeps the active page";

    // Moving a sheet takes its controls along; the old control picks another page.
    Pages other = MakePages(FForm, {"X"});
    bool editFreed = false;
    auto* edit = new Watched(FForm, &editFreed);
    edit->SetParent(p.sheets[0]);
    // A was the active page, so this also makes the old control choose again. Afterwards it holds
    // First and B, and the other one holds X and A.
    p.sheets[0]->SetPageControl(other.pc);
    EXPECT_EQ(p.pc->PageCount(), 2);
    EXPECT_NE(p.pc->ActivePage(), p.sheets[0]);
    EXPECT_NE(p.pc->ActivePage(), nullptr);
    EXPECT_EQ(other.pc->Pages(1), p.sheets[0]);
    EXPECT_EQ(p.sheets[0]->Parent(), other.pc);
    EXPECT_EQ(edit->Parent(), p.sheets[0]);

    // Controls moved into a panel and back survive; freeing the sheet frees its content.
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    edit->SetParent(panel);
    // The edit is the sheet's child again, while its owner has been the form all along. Its
    // destruction with the sheet therefore comes from the parent and not from the owner.
    edit->SetParent(p.sheets[0]);
    Settle();
    // From here on the first entry of p.sheets points to a freed sheet and must not be used; B in
    // the second entry is still good.
    delete p.sheets[0];
    EXPECT_TRUE(editFreed);
    EXPECT_EQ(other.pc->PageCount(), 1);
    EXPECT_EQ(other.pc->ActivePage(), other.sheets[0]);

    // All sheets of one control moved after the tabs of another keep their order.
    while (p.pc->PageCount() > 0) p.pc->Pages(0)->SetPageControl(other.pc);
    EXPECT_EQ(p.pc->ActivePage(), nullptr);
    // The loop takes page 0 each time because every move shortens the list it reads from. First
    // and then B are appended after X, which gives X, First, B.
    ASSERT_EQ(other.pc->PageCount(), 3);
    EXPECT_EQ(other.pc->Pages(1), first);
    EXPECT_EQ(other.pc->Pages(2), p.sheets[1]);
    EXPECT_EQ(other.pc->ActivePage(), other.sheets[0]);
    Settle();
}

// Tabs wider than the control: arrows at the row's end scroll it, tabs under
// them are not hit, the keyboard scrolls the chosen tab into view, and the
// arrows go once everything fits.
// The current tab stands in front of its neighbours: its right edge shows
// over the next tab's left edge, as the last tab's right edge shows, and its
// body runs into the frame, whose top edge it breaks. Checked with the first
// and with a middle tab current.
TEST_F(ComCtrlsTest, TheCurrentTabIsDrawnInFrontOfItsNeighbours) {
    Pages p = MakePages(FForm, {"Series", "Functions", "Stats"});
    // The last tab serves as the pattern for an edge that nothing covers, so it is never made
    // current itself.
    for (int current : {0, 1}) {
        SCOPED_TRACE(current);
        const TPoint at = TabCentre(p.pc, p.sheets[current]);
        Click(p.pc, at.x, at.y);
        ASSERT_EQ(p.pc->ActivePage(), p.sheets[current]);
        Settle();
        FlushPaint();
        HWND w = p.pc->Handle();
        // The current tab reaches two pixels past its TabRect. Its two edge columns lie at Right
        // and Right + 1, where a tab that is not current has them at Right - 2 and Right - 1.
        const TRect cur = p.pc->TabRect(current), last = p.pc->TabRect(2);
        const int y = (cur.Top + cur.Bottom) / 2;
        // The right edge's two columns, as the last tab (not current) draws them.
        EXPECT_EQ(GetWindowPixel(w, cur.Right + 1, y), GetWindowPixel(w, last.Right - 1, y));
        EXPECT_EQ(GetWindowPixel(w, cur.Right, y), GetWindowPixel(w, last.Right - 2, y));
        // The frame's top edge runs under the other tabs, not under this one.
        const COLORREF face = GetWindowPixel(w, cur.Left + 2, y);
        const int frame = cur.Bottom;
        EXPECT_NE(GetWindowPixel(w, (last.Left + last.Right) / 2, frame + 1), face);
        EXPECT_EQ(GetWindowPixel(w, (cur.Left + cur.Right) / 2, frame), face);
        EXPECT_EQ(GetWindowPixel(w, (cur.Left + cur.Right) / 2, frame + 1), face);
    }
}

TEST_F(ComCtrlsTest, TabsWiderThanTheControlScrollWithArrows) {
    Pages p = MakePages(FForm, {"General", "Format", "Text", "Gradient", "Shadow"});
    p.pc->SetWidth(150);
    Settle();
    FlushPaint();
    // The arrows take up the right end of the tab row, above the page area. An empty rectangle
    // means that there are none, as the end of this test checks.
    const TRect arrows = p.pc->ScrollArrowsRect();
    ASSERT_GT(arrows.Width(), 0);
    EXPECT_EQ(arrows.Right, p.pc->Width());
    EXPECT_LT(arrows.Bottom, p.pc->DisplayRect().Top);
    // Counts the black pixels in the arrow area, each comparison adding 0 or 1. A handful is
    // enough to show that something was drawn, without tying the test to the arrows' exact shape.
    int ink = 0;
    for (int y = arrows.Top; y < arrows.Bottom; ++y)
        for (int x = arrows.Left; x < arrows.Right; ++x)
            ink += GetWindowPixel(p.pc->Handle(), x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 3) << "no arrow drawn";

    // The last tab cannot be clicked yet: it lies under or past the arrows.
    TTabSheet* last = p.sheets.back();
    const TPoint hidden = TabCentre(p.pc, last);
    EXPECT_GE(hidden.x, arrows.Left);
    EXPECT_LT(p.pc->IndexOfTabAt(arrows.Left - 1, hidden.y), last->TabIndex());
    EXPECT_EQ(p.pc->FirstShownTab(), 0);

    // The right arrow shifts one tab a click; the tabs left of the first are not hit.
    const int right = arrows.Right - 3, left = arrows.Left + 3, mid = (arrows.Top + arrows.Bottom) / 2;
    // The click points lie 3 pixels inside the ends of the arrow area, so they hit the right or
    // the left arrow without needing to know how wide each one is.
    Click(p.pc, right, mid);
    EXPECT_EQ(p.pc->FirstShownTab(), 1);
    // The row starts at x = 2, so x = 3 is just inside the first shown tab. The answer is the
    // tab's own index, 1, and not its place in the scrolled row.
    EXPECT_EQ(p.pc->IndexOfTabAt(3, mid), 1);
    // Scrolls until the last tab ends at or before the arrows. The limit of ten clicks lets the
    // checks below fail instead of the loop running forever when scrolling does not work.
    for (int i = 0; i < 10 && p.pc->TabRect(last->TabIndex()).Right > arrows.Left; ++i) Click(p.pc, right, mid);
    const int scrolled = p.pc->FirstShownTab();
    EXPECT_LE(p.pc->TabRect(last->TabIndex()).Right, arrows.Left);
    Click(p.pc, right, mid);
    EXPECT_EQ(p.pc->FirstShownTab(), scrolled) << "no scrolling past the last tab";
    const TPoint shown = TabCentre(p.pc, last);
    Click(p.pc, shown.x, shown.y);
    EXPECT_EQ(p.pc->ActivePage(), last);

    // A tab partly under the arrows is hit beside them only.
    Click(p.pc, left, mid);
    // After one click back, the tab found just left of the arrows also reaches under them. A click
    // one pixel inside the arrow area is within that tab's rectangle too, but must scroll and not
    // select.
    const int partly = p.pc->IndexOfTabAt(arrows.Left - 1, mid);
    ASSERT_GE(partly, 0);
    EXPECT_GT(p.pc->TabRect(partly).Right, arrows.Left);
    Click(p.pc, arrows.Left + 1, mid);
    EXPECT_EQ(p.pc->ActivePage(), last) << "the click went to the arrows";

    // Choosing tabs by key brings each into view.
    ASSERT_TRUE(p.pc->Focused());
    // Four presses go from the last tab to the first and the fifth has nowhere to go. The arrow
    // keys stop at the ends, where Ctrl+Tab wraps.
    for (int i = 0; i < 5; ++i) Key(VK_LEFT);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    EXPECT_EQ(p.pc->FirstShownTab(), 0);
    for (int i = 0; i < 5; ++i) {
        Key(VK_RIGHT);
        const TRect t = p.pc->TabRect(p.pc->ActivePage()->TabIndex());
        // The chosen tab must lie wholly in the room between the row's start at 2 and the arrows,
        // not just partly in view.
        EXPECT_GE(t.Left, 2) << i;
        EXPECT_LE(t.Right, arrows.Left) << i;
    }
    EXPECT_EQ(p.pc->ActivePage(), last);

    // Wide enough for every tab: no arrows, and the row starts at the first tab.
    p.pc->SetWidth(380);
    Settle();
    EXPECT_EQ(p.pc->ScrollArrowsRect().Width(), 0);
    EXPECT_EQ(p.pc->FirstShownTab(), 0);
    EXPECT_EQ(p.pc->TabRect(0).Left, 2);
    EXPECT_EQ(p.pc->IndexOfTabAt(3, mid), 0);
}

// --- tab control ------------------------------------------------------------------

TEST_F(ComCtrlsTest, TabControlKeepsItsIndexAcrossRefillsAndReportsClicks) {
    auto* tc = new TTabControl(FForm);
    tc->SetParent(FForm);
    tc->SetBounds(10, 10, 300, 150);
    Log log;
    tc->OnChanging = TTabChangingEvent(&log, &Log::Changing);
    tc->OnChange = TNotifyEvent(&log, &Log::Change);
    EXPECT_EQ(tc->TabIndex(), -1);
    tc->Tabs()->Add("Alpha");
    tc->Tabs()->Add("Beta");
    tc->Tabs()->Add("Gamma");
    // The first tab added is selected by itself.
    EXPECT_EQ(tc->TabIndex(), 0);
    tc->SetTabIndex(2);
    tc->SetTabIndex(7);   // out of range: ignored
    EXPECT_EQ(tc->TabIndex(), 2);
    // The handlers were attached before the tabs were added, so the empty log covers the automatic
    // selection as well as both calls of SetTabIndex.
    EXPECT_TRUE(log.events.empty());

    // Losing the selected tab keeps the index within the tabs; a refill selects the first.
    tc->Tabs()->Delete(2);
    EXPECT_EQ(tc->TabIndex(), 1);
    tc->Tabs()->Clear();
    EXPECT_EQ(tc->TabIndex(), -1);
    tc->Tabs()->Add("One");
    tc->Tabs()->Add("Two");
    EXPECT_EQ(tc->TabIndex(), 0);
    // Moves off the first tab, so that the click on it below is a real change and has something to
    // report.
    tc->SetTabIndex(1);
    Settle();

    TRect r = tc->TabRect(0);
    Click(tc, r.Left + 3, r.Top + 5);
    EXPECT_EQ(tc->TabIndex(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changing", "change"}));
    EXPECT_GT(tc->DisplayRect().Top, r.Bottom);
    // The arrow keys step through the tabs as the user's choice.
    ASSERT_TRUE(tc->Focused());
    Key(VK_RIGHT);
    EXPECT_EQ(tc->TabIndex(), 1);
    Key(VK_RIGHT);
    EXPECT_EQ(tc->TabIndex(), 1) << "no tab beyond the last";
    // Two entries come from the click and two from the first Right. The second Right finds no tab
    // to go to, so it does not even ask OnChanging.
    EXPECT_EQ(log.events.size(), 4u);
}

// --- up-down ----------------------------------------------------------------------

// The edit's OnChange reads the up-down's position, as the dialogs do.
struct EditWatch : TObject {
    TUpDown* upDown = nullptr;
    std::vector<int> seen;
    void Changed(TObject*) { seen.push_back(upDown->Position()); }
};

TEST_F(ComCtrlsTest, UpDownStepsWithinItsBoundsOrWraps) {
    // One click is tried per case. From 9 a step of 3 would give 12 and is held to 10; from 10
    // with wrapping it lands on the minimum 0, not on 2. From 0 down by 90 with wrapping it lands
    // on the maximum 360.
    struct Case {
        int min, max, increment, start;
        bool wrap;
        TUDBtnType button;
        int expected;
        TUDOrientation orientation = udVertical;
    } cases[] = {
        {0, 10, 3, 9, false, btNext, 10},
        {0, 10, 3, 10, true, btNext, 0},
        {0, 360, 90, 0, true, btPrev, 360},
        {-5, 5, 1, -5, false, btPrev, -5},
        {1, 90, 5, 50, false, btPrev, 45},
        {0, 10, 1, 5, false, btNext, 6, udHorizontal},   // right half
        {0, 10, 1, 5, false, btPrev, 4, udHorizontal},
    };
    for (const Case& c : cases) {
        auto* ud = new TUpDown(FForm);
        ud->SetParent(FForm);
        // The bounds go in before the position, because a position is held within the bounds that
        // apply when it is set.
        ud->SetMin(c.min);
        ud->SetMax(c.max);
        ud->SetIncrement(c.increment);
        ud->SetPosition(c.start);
        ud->SetWrap(c.wrap);
        ud->SetOrientation(c.orientation);
        ud->SetBounds(0, 0, 30, 24);
        Log log;
        ud->OnClick = TUDClickEvent(&log, &Log::UDClick);
        Settle();
        bool vertical = c.orientation == udVertical;
        // Upright, the top half steps up and the bottom half down; lying, the right half steps up
        // and the left half down. At 30 by 24 the click lands at y = 21 for an upright step down
        // and at x = 27 for a lying step up.
        int y = vertical && c.button == btPrev ? ud->Height() - 3 : 3;
        int x = !vertical && c.button == btNext ? ud->Width() - 3 : 3;
        Click(ud, x, y);
        EXPECT_EQ(ud->Position(), c.expected) << c.start;
        // OnClick comes once per click even if the position cannot move, as in the case that
        // starts at its minimum of -5.
        EXPECT_EQ(log.events, (std::vector<std::string>{c.button == btNext ? "next" : "prev"}));
        // The handler points to this round's log, so the control has to go before the log does.
        delete ud;
    }
    // Bounds narrowed at run time pull the position in.
    TUpDown ud(nullptr);
    // The position goes from 80 to 20 with the new maximum. The minimum of 30 then lies above that
    // maximum, and once the maximum is 40 the position stands at 30, the nearest value allowed.
    ud.SetPosition(80);
    ud.SetMax(20);
    EXPECT_EQ(ud.Position(), 20);
    ud.SetMin(30);
    ud.SetMax(40);
    EXPECT_EQ(ud.Position(), 30);
}

TEST_F(ComCtrlsTest, UpDownRewritesItsEditWithCommasAndKeepsEmptyTextUntilTheUserSteps) {
    auto* edit = new TEdit(FForm);
    edit->SetParent(FForm);
    EditWatch watch;
    edit->OnChange = TNotifyEvent(&watch, &EditWatch::Changed);
    auto* ud = new TUpDown(FForm);
    ud->SetParent(FForm);
    ud->SetMax(100000);
    ud->SetIncrement(1000);
    ud->SetAssociate(edit);
    watch.upDown = ud;
    Settle();
    // Associating the edit also moves the up-down against its right side.
    EXPECT_EQ(ud->Left(), edit->Left() + edit->Width());

    ud->SetPosition(1500);
    EXPECT_EQ(edit->Text(), "") << "an empty edit stays empty";
    // The step starts from the position set by code, 1500 + 1000, although the edit was still
    // empty. The single entry in the watch shows that SetPosition itself had not touched the text.
    Click(ud, 5, 3);
    EXPECT_EQ(edit->Text(), "2,500");
    EXPECT_EQ(watch.seen, (std::vector<int>{2500}));
    // Now that the edit holds text, a position set from code is written to it as well.
    ud->SetPosition(12345);
    EXPECT_EQ(edit->Text(), "12,345");
    EXPECT_EQ(watch.seen, (std::vector<int>{2500, 12345}));
    ud->SetThousands(false);
    EXPECT_EQ(edit->Text(), "12345");

    // A number typed into the edit is where the next step starts.
    edit->SetText("7000");
    // The lower half steps down from the typed number: 7000 - 1000 gives 6000, where the old
    // position would have given 11345.
    Click(ud, 5, ud->Height() - 3);
    EXPECT_EQ(ud->Position(), 6000);
    EXPECT_EQ(edit->Text(), "6000");

    // Freeing the edit leaves the up-down without it.
    delete edit;
    EXPECT_EQ(ud->Associate(), nullptr);
    // Setting a position normally rewrites the edit, so this call must cope with the edit being
    // gone.
    ud->SetPosition(5);
}

TEST_F(ComCtrlsTest, AHeldUpDownButtonRepeatsUntilReleasedOrVetoed) {
    auto* ud = new TUpDown(FForm);
    ud->SetParent(FForm);
    Log log;
    ud->OnChanging = TUDChangingEvent(&log, &Log::Changing);
    Settle();
    // The first step comes with the press itself, before any time has passed.
    Press(ud, 5, 3, true);
    EXPECT_EQ(ud->Position(), 1);
    Run(390);
    EXPECT_EQ(ud->Position(), 1) << "nothing before the first delay";
    // This brings the hold to 410 ms, so the first repeat falls between 390 and 410 ms. The next
    // 300 ms add three more steps, from 2 to 5.
    Run(20);
    EXPECT_EQ(ud->Position(), 2);
    Run(300);
    EXPECT_EQ(ud->Position(), 5);
    Press(ud, 5, 3, false);
    Run(500);
    EXPECT_EQ(ud->Position(), 5);

    log.allow = false;
    // The veto stops the step of the press itself, not only the repeats.
    Click(ud, 5, 3);
    EXPECT_EQ(ud->Position(), 5);
}

// --- track bar ------------------------------------------------------------------

TEST_F(ComCtrlsTest, TrackBarPositionStaysInBoundsAndFiresOnChangeOncePerChange) {
    auto* tb = new TTrackBar(FForm);
    tb->SetParent(FForm);
    tb->SetBounds(10, 10, 200, 45);
    Log log;
    tb->OnChange = TNotifyEvent(&log, &Log::Change);
    tb->SetPosition(4);
    tb->SetPosition(4);
    tb->SetPosition(99);
    EXPECT_EQ(tb->Position(), 10);
    // Of the three calls, the first gives 4 and the last is held to the maximum 10. The second
    // repeats the value and fires nothing, which leaves two events.
    EXPECT_EQ(log.events.size(), 2u);
    tb->SetMax(6);
    EXPECT_EQ(tb->Position(), 6);
    EXPECT_EQ(log.events.size(), 3u);
    // A minimum above the current maximum of 6 pushes the maximum up to 8, and the position goes
    // with it.
    tb->SetMin(8);
    EXPECT_EQ(tb->Max(), 8);
    EXPECT_EQ(tb->Position(), 8);

    tb->SetMin(0);
    tb->SetMax(100);
    tb->SetPosition(50);
    tb->SetLineSize(3);
    tb->SetPageSize(20);
    Settle();
    tb->SetFocus();
    // The keys run one after another from 50, so each expected value builds on the one before. Up
    // lowers the position, by the same line size of 3 that Right adds, and the page keys move it
    // by 20.
    struct Case {
        WORD key;
        int expected;
    } keys[] = {{VK_RIGHT, 53}, {VK_UP, 50}, {VK_NEXT, 70}, {VK_PRIOR, 50}, {VK_END, 100}, {VK_HOME, 0}};
    for (const Case& k : keys) {
        Key(k.key);
        EXPECT_EQ(tb->Position(), k.expected) << k.key;
    }

    // A click beside the thumb pages towards it; dragging the thumb follows the mouse.
    tb->SetPosition(50);
    TRect thumb = tb->ThumbRect();
    int mid = (thumb.Top + thumb.Bottom) / 2;
    // One click beside the thumb moves a whole page, 50 + 20, and not to the place clicked.
    Click(tb, thumb.Right + 20, mid);
    EXPECT_EQ(tb->Position(), 70);
    // The thumb moved with the page step, so its place is read again before it is gripped.
    thumb = tb->ThumbRect();
    int at = (thumb.Left + thumb.Right) / 2;
    Press(tb, at, mid, true);
    // The target lies 30 pixels before the channel, and the thumb must stop at the minimum there.
    TPoint p = tb->ClientToScreen(TPoint(tb->ChannelRect().Left - 30, mid));
    InputMouseMove(POINT{p.x, p.y});
    Application->ProcessMessages();
    EXPECT_EQ(tb->Position(), 0);
    Press(tb, tb->ChannelRect().Left - 30, mid, false);
    Settle();
    // The bar stands at (10, 10) on the form, so its own coordinates are shifted by 10 to read the
    // form's window.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + tb->ThumbRect().Left + 1, 10 + mid),
              static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));

    // Turned upright at run time, the bar swaps its sides and the thumb runs down from Min.
    tb->SetPosition(100);
    tb->SetOrientation(trVertical);
    EXPECT_EQ(tb->Width(), 45);
    EXPECT_EQ(tb->Height(), 200);
    // At the maximum of 100 the thumb is near the lower end of the 200 pixel height. Up then
    // lowers the position to 97, which also moves the thumb up on the screen.
    EXPECT_GT(tb->ThumbRect().Top, 150);
    Key(VK_UP);
    EXPECT_EQ(tb->Position(), 97);
}

// --- tree view ------------------------------------------------------------------

struct TreeLog : TObject {
    std::vector<std::string> events;
    bool allow = true;
    AnsiString rename;
    void Changing(TObject*, TTreeNode* n, bool& Allow) {
        // The node may be null when nothing is selected, and is then written as "-".
        events.push_back("changing " + std::string(n ? n->Text().c_str() : "-"));
        Allow = allow;
    }
    void Change(TObject*, TTreeNode* n) { events.push_back("change " + std::string(n ? n->Text().c_str() : "-")); }
    // The node's text and data must still be readable when this is called. The data has to be null
    // or an int made with new, since it is deleted as one; deleting null does nothing.
    void Deletion(TObject*, TTreeNode* n) {
        events.push_back("delete " + std::string(n->Text().c_str()));
        delete static_cast<int*>(n->Data());   // the program frees what it hung on the node
    }
    // The typed text arrives in S and can be replaced there before the tree takes it. An empty
    // rename lets it through as typed.
    void Edited(TObject*, TTreeNode*, AnsiString& S) {
        events.push_back("edited " + std::string(S.c_str()));
        if (!rename.IsEmpty()) S = rename;
    }
};

// Writes the tree as one line in the order of GetNext, each parent before its children, with a dot
// for each level: a child "a1" of "a" gives "a .a1 ".
std::string Walk(TTreeNodes* items) {
    std::string s;
    for (TTreeNode* n = items->GetFirstNode(); n; n = n->GetNext()) s += std::string(n->Level(), '.') + n->Text().c_str() + " ";
    return s;
}

TEST_F(ComCtrlsTest, TreeNodesAreAddedInsertedWalkedAndDeletedWithTheirData) {
    auto* tv = new TTreeView(FForm);
    tv->SetParent(FForm);
    TreeLog log;
    tv->OnDeletion = TTVExpandedEvent(&log, &TreeLog::Deletion);
    TTreeNodes* items = tv->Items();
    TTreeNode* a = items->AddObject(nullptr, "a", new int(1));
    // Add puts the new node at the end of the level of the node given, and Insert puts it just
    // before that node. So "c" comes first, then "b" goes in between.
    TTreeNode* c = items->Add(a, "c");
    TTreeNode* b = items->Insert(c, "b");
    TTreeNode* a1 = items->AddChildObject(a, "a1", new int(2));
    items->AddChild(a1, "a1x");
    items->AddChild(a, "a2");
    EXPECT_EQ(Walk(items), "a .a1 ..a1x .a2 b c ");
    // Items counts the nodes of all levels, while a node counts only its direct children. Item
    // numbers follow the walk, so 3 is "a2", after "a", "a1" and "a1x".
    EXPECT_EQ(items->Count(), 6);
    EXPECT_EQ(items->Item(3)->Text(), "a2");
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Item(1)->Parent(), a);
    EXPECT_EQ(a->getNextSibling(), b);
    EXPECT_EQ(c->getNextSibling(), nullptr);
    EXPECT_EQ(*static_cast<int*>(a1->Data()), 2);
    EXPECT_EQ(a1->AbsoluteIndex(), 1);
    EXPECT_THROW(items->Item(6), EListError);

    // A branch goes children first, each seen by OnDeletion while whole.
    a1->Delete();
    EXPECT_EQ(log.events, (std::vector<std::string>{"delete a1x", "delete a1"}));
    EXPECT_EQ(Walk(items), "a .a2 b c ");
    log.events.clear();
    items->Clear();
    EXPECT_EQ(log.events.size(), 4u);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(items->GetFirstNode(), nullptr);

    // Nodes left at destruction are announced too (their data freed by the handler).
    items->AddObject(nullptr, "last", new int(3));
    // The log is emptied after the node goes in, so what it holds at the end comes from destroying
    // the tree alone.
    log.events.clear();
    delete tv;
    EXPECT_EQ(log.events, (std::vector<std::string>{"delete last"}));
}

TEST_F(ComCtrlsTest, TreeSelectionFollowsKeysAndCodeWithVetoAndSurvivesDeletion) {
    auto* tv = new TTreeView(FForm);
    tv->SetParent(FForm);
    tv->SetBounds(10, 10, 200, 200);
    TTreeNodes* items = tv->Items();
    TTreeNode* a = items->Add(nullptr, "a");
    TTreeNode* a1 = items->AddChild(a, "a1");
    TTreeNode* a2 = items->AddChild(a, "a2");
    TTreeNode* b = items->Add(nullptr, "b");
    TreeLog log;
    tv->OnChanging = TTVChangingEvent(&log, &TreeLog::Changing);
    tv->OnChange = TTVChangedEvent(&log, &TreeLog::Change);
    tv->SetSelected(a);
    // A selection made from code asks and reports like one made by the user, unlike a page chosen
    // from code in the page control.
    EXPECT_EQ(log.events, (std::vector<std::string>{"changing a", "change a"}));
    Settle();
    tv->SetFocus();

    // The keys run in sequence on one tree, so each row depends on the selection and the expansion
    // that the row before it left.
    struct Case {
        WORD key;
        TTreeNode* selected;
        bool aExpanded;
    } keys[] = {
        {VK_DOWN, b, false},    // a is collapsed: its children are skipped
        {VK_UP, a, false},
        {VK_RIGHT, a, true},    // expands first
        {VK_RIGHT, a1, true},   // then goes in
        {VK_DOWN, a2, true},
        {VK_LEFT, a, true},     // a leaf goes to its parent
        {VK_LEFT, a, false},    // an open node closes
        {VK_END, b, false},
        {VK_HOME, a, false},
    };
    for (const Case& k : keys) {
        Key(k.key);
        EXPECT_EQ(tv->Selected(), k.selected) << k.key;
        EXPECT_EQ(a->Expanded(), k.aExpanded) << k.key;
    }

    log.allow = false;
    // With "a" collapsed, Down would go to "b" as in the first step of the table, so only the veto
    // keeps the selection here.
    Key(VK_DOWN);
    EXPECT_EQ(tv->Selected(), a) << "vetoed";
    log.allow = true;

    // Selecting a hidden node opens its parents; collapsing over the selection takes it up.
    tv->SetSelected(a2);
    EXPECT_TRUE(a->Expanded());
    a->Collapse(false);
    EXPECT_EQ(tv->Selected(), a);

    // Deleting the selection selects a neighbour and says so.
    tv->SetSelected(b);
    log.events.clear();
    b->Delete();
    EXPECT_EQ(tv->Selected(), a);
    // The selected node is going away, so there is nothing to veto: OnChange comes without an
    // OnChanging before it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"change a"}));
    a->Delete();
    EXPECT_EQ(tv->Selected(), nullptr);
}

TEST_F(ComCtrlsTest, TreeButtonsAndDoubleClicksExpandAndTheLinesAreDrawn) {
    auto* tv = new TTreeView(FForm);
    tv->SetParent(FForm);
    // Without a border, a point in the tree is the same point on the form shifted by the tree's
    // position of (10, 10). The pixel checks below count on that.
    tv->SetBorderStyle(bsNone);
    tv->SetBounds(10, 10, 200, 200);
    TTreeNode* a = tv->Items()->Add(nullptr, "a");
    tv->Items()->AddChild(a, "a1");
    TTreeNode* b = tv->Items()->Add(nullptr, "b");
    Settle();
    TRect button = tv->NodeButtonRect(a);
    ASSERT_GT(button.Width(), 0);
    EXPECT_EQ(tv->NodeButtonRect(b).Width(), 0) << "no button without children";
    // The box frame and its plus sign.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + button.Left, 10 + button.Top + 4), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    // This pixel is on the upright stroke of the plus sign. Once the node is expanded, the same
    // pixel must show the background, as the minus sign has no such stroke.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + button.Left + 4, 10 + button.Top + 2), static_cast<COLORREF>(ColorToRGB(clWindowText)));

    Click(tv, button.Left + 4, button.Top + 4);
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(tv->Selected(), nullptr) << "the button does not select";
    Settle();
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + button.Left + 4, 10 + button.Top + 2), static_cast<COLORREF>(ColorToRGB(clWindow)))
        << "minus sign";
    Click(tv, button.Left + 4, button.Top + 4);
    EXPECT_FALSE(a->Expanded());

    TRect text = tv->NodeTextRect(a);
    Click(tv, text.Left + 3, text.Top + 3);
    EXPECT_EQ(tv->Selected(), a);
    // The clock has not moved since the last click and the point is the same, so the two make a
    // double click.
    Click(tv, text.Left + 3, text.Top + 3);   // the second press is a double click
    EXPECT_TRUE(a->Expanded());
    Settle();
    // A dotted line joins b to the level above.
    TRect bb = tv->NodeTextRect(b);
    int y = (bb.Top + bb.Bottom) / 2;
    // Counts the line's pixels in b's row between the column of the buttons and the text. Asking
    // for more than two leaves the spacing of the dots open.
    int dots = 0;
    for (int x = button.Left + 5; x < bb.Left - 2; ++x)
        if (GetWindowPixel(FForm->Handle(), 10 + x, 10 + y) == static_cast<COLORREF>(ColorToRGB(clBtnShadow))) ++dots;
    EXPECT_GT(dots, 2);
}

TEST_F(ComCtrlsTest, ALongTreeScrollsByWheelScrollBarAndSelection) {
    auto* tv = new TTreeView(FForm);
    tv->SetParent(FForm);
    tv->SetBorderStyle(bsNone);
    // The height is exactly ten rows, and there is no border to take some of it away. The page
    // size and the top rows expected below follow from this.
    tv->SetBounds(10, 10, 150, 10 * tv->ItemHeight());
    tv->Items()->Add(nullptr, "only");
    Settle();
    EXPECT_EQ(tv->ClientWidth(), 150) << "no scroll bar while everything shows";

    tv->Items()->BeginUpdate();
    // The first node is row 0, so the node with text "i" lands in row i, and a node's text tells
    // its row in the checks below.
    for (int i = 1; i < 30; ++i) tv->Items()->Add(nullptr, IntToStr(i));
    tv->Items()->EndUpdate();
    Settle();
    EXPECT_LT(tv->ClientWidth(), 150);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(tv->Handle(), SB_VERT, &si);
    // The range ends at the last row's index, 29 for 30 rows. With a page of 10 the lowest top row
    // is 29 - 10 + 1 = 20, where SB_BOTTOM must stop.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPage, 10u);

    tv->SetFocus();
    TPoint p = tv->ClientToScreen(TPoint(20, 20));
    // A negative delta turns the wheel towards the user and scrolls down; one notch moves three
    // rows, from row 0 to row 3.
    InputMouseWheel(POINT{p.x, p.y}, -WHEEL_DELTA);
    Application->ProcessMessages();
    EXPECT_EQ(tv->TopItem()->Text(), "3");
    tv->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(tv->TopItem()->Text(), "20") << "the last page is full";
    tv->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(tv->TopItem()->Text(), "19");
    // Selecting a row out of view brings it in.
    tv->SetSelected(tv->Items()->GetFirstNode());
    EXPECT_EQ(tv->TopItem(), tv->Items()->GetFirstNode());
    // The tree scrolls just far enough to show row 15 as the last of ten, so the top row is 15 -
    // 10 + 1 = 6.
    tv->SetSelected(tv->Items()->Item(15));
    EXPECT_EQ(tv->TopItem()->Text(), "6");
}

TEST_F(ComCtrlsTest, TreeNodeTextIsEditedInPlaceUnlessReadOnly) {
    auto* tv = new TTreeView(FForm);
    tv->SetParent(FForm);
    tv->SetBounds(10, 10, 200, 200);
    TTreeNode* a = tv->Items()->Add(nullptr, "old");
    TreeLog log;
    tv->OnEdited = TTVEditedEvent(&log, &TreeLog::Edited);
    tv->SetSelected(a);
    Settle();
    tv->SetFocus();

    // The cases share one node, so the text carries over: "old" becomes "oldx", the handler turns
    // the next edit into "renamed", and neither Escape nor ReadOnly changes that.
    struct Case {
        bool readOnly;
        WORD endKey;
        const char* rename;
        const char* expected;
    } cases[] = {
        {false, VK_RETURN, "", "oldx"},
        {false, VK_RETURN, "renamed", "renamed"},
        {false, VK_ESCAPE, "", "renamed"},
        {true, VK_RETURN, "", "renamed"},
    };
    for (const Case& c : cases) {
        tv->SetReadOnly(c.readOnly);
        log.rename = c.rename;
        Key(VK_F2);
        EXPECT_EQ(tv->IsEditing(), !c.readOnly);
        // End puts the caret behind the text, so the "x" is appended. In the read-only case no
        // editor is open, and the same keys must leave the node's text alone.
        InputKey(VK_END, true);
        InputKey(VK_END, false);
        InputKey('X', true, 'x');
        InputKey('X', false);
        Application->ProcessMessages();   // the typed character arrives before Enter
        Key(c.endKey);
        Settle();
        EXPECT_FALSE(tv->IsEditing());
        EXPECT_EQ(a->Text(), c.expected);
        // The focus has to be back on the tree, because the next case opens its editor with F2
        // there.
        EXPECT_TRUE(tv->Focused());
    }
}

// --- hot-key field ---------------------------------------------------------------

TEST_F(ComCtrlsTest, HotKeyRecordsCombinationsUnderItsRules) {
    auto* hk = new THotKey(FForm);
    hk->SetParent(FForm);
    Settle();
    EXPECT_EQ(hk->HotKeyText(), "Alt+A");
    hk->SetFocus();
    // A combination in the invalid set has its own modifiers replaced by Alt: K alone gives Alt+K,
    // and Shift+F5 gives Alt+F5 without the Shift. With an empty set K is taken as it is. The
    // stored value is the key combined with the flags of its modifiers.
    struct Case {
        THKInvalidKeys invalid;
        std::vector<WORD> modifiers;
        WORD key;
        const char* text;
        TShortCut hotKey;
    } cases[] = {
        {THKInvalidKeys{hcNone, hcShift}, {VK_CONTROL, VK_SHIFT}, 'K', "Ctrl+Shift+K", scCtrl | scShift | 'K'},
        {THKInvalidKeys{hcNone, hcShift}, {}, 'K', "Alt+K", scAlt | 'K'},               // alone: not accepted
        {THKInvalidKeys{hcNone, hcShift}, {VK_SHIFT}, VK_F5, "Alt+F5", scAlt | VK_F5},  // Shift alone neither
        {THKInvalidKeys{hcNone, hcShift}, {VK_CONTROL, VK_MENU}, VK_F5, "Ctrl+Alt+F5", scCtrl | scAlt | VK_F5},
        {THKInvalidKeys{}, {}, 'K', "K", 'K'},
        {THKInvalidKeys{}, {}, VK_BACK, "None", 0},                                    // clears
    };
    for (const Case& c : cases) {
        hk->SetInvalidKeys(c.invalid);
        Key(c.key, c.modifiers);
        EXPECT_EQ(hk->HotKeyText(), c.text);
        EXPECT_EQ(hk->HotKey(), c.hotKey) << c.text;
    }
    // Modifiers held alone show as a prefix; released without a key, nothing is kept.
    InputKey(VK_CONTROL, true);
    InputKey(VK_SHIFT, true);
    Application->ProcessMessages();
    EXPECT_EQ(hk->HotKeyText(), "Ctrl+Shift+");
    // Both modifiers are released with no other key pressed, so the prefix must disappear and the
    // value stay 0.
    InputKey(VK_SHIFT, false);
    InputKey(VK_CONTROL, false);
    Application->ProcessMessages();
    EXPECT_EQ(hk->HotKeyText(), "None");
    EXPECT_EQ(hk->HotKey(), 0);
}

// --- header control --------------------------------------------------------------

struct SectionLog : TObject {
    // The width is read while the event runs, so the list shows whether the section already had
    // its new width by then.
    std::vector<int> widths;
    void Resized(THeaderControl*, THeaderSection* s) { widths.push_back(s->Width()); }
};

TEST_F(ComCtrlsTest, HeaderSectionsKeepTheirWidthsWithinLimitsAndResizeByDragging) {
    auto* hc = new THeaderControl(FForm);
    hc->SetParent(FForm);
    EXPECT_EQ(hc->Align(), alTop);
    const char* names[] = {"Name", "Value", "Unit"};
    for (const char* n : names) {
        THeaderSection* s = hc->Sections()->Add();
        s->SetText(n);
        s->SetWidth(80);
    }
    EXPECT_EQ(hc->Sections()->Count(), 3);
    // A section starts where the widths before it end: 80 + 80 = 160.
    EXPECT_EQ(hc->Sections()->Items(2)->Left(), 160);
    THeaderSection* first = hc->Sections()->Items(0);
    first->SetMinWidth(30);
    first->SetMaxWidth(120);
    first->SetWidth(10);
    EXPECT_EQ(first->Width(), 30);
    first->SetWidth(500);
    EXPECT_EQ(first->Width(), 120);
    // Back to 80, so that the first divider lies where the drag below takes hold of it.
    first->SetWidth(80);
    Settle();
    // The raised edge shows where a section ends.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 79, 8), static_cast<COLORREF>(ColorToRGB(cl3DDkShadow)));

    SectionLog log;
    hc->OnSectionResize = TSectionNotifyEvent(&log, &SectionLog::Resized);
    // The press is one pixel right of the divider at 80, and the drag keeps that distance: moving
    // to 101 gives a width of 100. Moving to 400 would give 399 and is held to 120. The release at
    // the same place adds no third event.
    Press(hc, 81, 8, true);
    TPoint p = hc->ClientToScreen(TPoint(101, 8));
    InputMouseMove(POINT{p.x, p.y});
    Application->ProcessMessages();
    p = hc->ClientToScreen(TPoint(400, 8));
    InputMouseMove(POINT{p.x, p.y});
    Application->ProcessMessages();
    Press(hc, 400, 8, false);
    EXPECT_EQ(first->Width(), 120) << "held to MaxWidth";
    EXPECT_EQ(log.widths, (std::vector<int>{100, 120}));
    // The next section has moved along with the edge, from 80 to 120.
    EXPECT_EQ(hc->Sections()->Items(1)->Left(), 120);
    // The point x = 40 is in the middle of the first section, far from any divider, which is
    // reported as -1.
    EXPECT_EQ(hc->DividerAt(40), -1);
}

// --- streaming ---------------------------------------------------------------------

class TPagesForm : public TForm {
    KW_CLASS(TPagesForm, TForm)
public:
    explicit TPagesForm(TComponent* AOwner) : TForm(AOwner) {}
    TPageControl* Pages = nullptr;
    TTabSheet* General = nullptr;
    TTabSheet* Axis = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TTabControl* Tabs = nullptr;
};

}  // namespace

KW_IMPLEMENT_CLASS(TPagesForm)
void TPagesForm::DescribeClass(TClassBuilder<TPagesForm>& c) {
    // Each name given here must match an object name in the resource text, since that is how a
    // control read from it is matched to its field.
    c.Field("Pages", &TPagesForm::Pages);
    c.Field("General", &TPagesForm::General);
    c.Field("Axis", &TPagesForm::Axis);
    c.Field("Edit1", &TPagesForm::Edit1);
    c.Field("UpDown1", &TPagesForm::UpDown1);
    c.Field("Tabs", &TPagesForm::Tabs);
}

namespace {

// The text is registered while the program's static objects are set up, before the tests run,
// under the class name of the form. ActivePage names Axis before that object appears, so the
// reference can only be settled once the later objects are read. The tab strings stand before
// TabIndex because an index outside the tabs is ignored.
const bool gPagesFormResource = RegisterFormResource("TPagesForm", R"(object PagesForm: TPagesForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 300
  object Pages: TPageControl
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    ActivePage = Axis
    object General: TTabSheet
      Caption = 'General'
    end
    object Axis: TTabSheet
      Caption = 'Axis'
      object Edit1: TEdit
        Left = 8
        Top = 8
        Width = 60
        Height = 21
        Text = '5'
      end
      object UpDown1: TUpDown
        Left = 68
        Top = 8
        Width = 15
        Height = 21
        Associate = Edit1
        Max = 360
        Position = 5
        Wrap = True
      end
    end
  end
  object Tabs: TTabControl
    Left = 0
    Top = 200
    Width = 300
    Height = 60
    Tabs.Strings = (
      'Left'
      'Right')
    TabIndex = 1
  end
end
)");

TEST_F(ComCtrlsTest, PagesAndTheirControlsAreReadFromAFormResource) {
    auto* form = NewForm<TPagesForm>(nullptr);
    ASSERT_NE(form->Pages, nullptr);
    EXPECT_EQ(form->Pages->PageCount(), 2);
    EXPECT_EQ(form->Pages->Pages(0), form->General);
    // Axis is the second page, so this cannot come from the rule that the first page becomes
    // active by itself.
    EXPECT_EQ(form->Pages->ActivePage(), form->Axis);
    EXPECT_EQ(form->Axis->Caption(), "Axis");
    EXPECT_EQ(form->Edit1->Parent(), form->Axis);
    EXPECT_EQ(form->UpDown1->Associate(), form->Edit1);
    EXPECT_EQ(form->Edit1->Text(), "5");
    EXPECT_EQ(form->UpDown1->Max(), 360);
    EXPECT_EQ(form->UpDown1->Position(), 5);
    EXPECT_TRUE(form->UpDown1->Wrap());
    EXPECT_EQ(form->Tabs->Tabs()->Count(), 2);
    EXPECT_EQ(form->Tabs->TabIndex(), 1);
    // The form was made without an owner, so the test frees it.
    delete form;
}

}  // namespace
