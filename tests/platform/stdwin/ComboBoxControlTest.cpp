// Tests of the "COMBOBOX" window class on its own: storage, sorting and search,
// selection from code, WM_DELETEITEM, the drop-down list driven by queued keys
// and clicks with the order of its notifications, the edit child of an
// editable combo, owner drawing, and the pixels of the frame and button.
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/stdwin/EditControl.h"
#include "platform/kernel/WinBase.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the parent hears: "DROPDOWN", "SELENDOK", "delete 2=700", "draw 1 S F E"...
std::vector<std::string> gLog;
// Heights the parent answers to WM_MEASUREITEM: the selection field and items.
int gFaceHeight = 20;
int gItemHeight = 18;

std::string CodeName(WORD code) {
    switch (code) {
    case CBN_SELCHANGE: return "SELCHANGE";
    case CBN_DBLCLK: return "DBLCLK";
    case CBN_SETFOCUS: return "SETFOCUS";
    case CBN_KILLFOCUS: return "KILLFOCUS";
    case CBN_EDITCHANGE: return "EDITCHANGE";
    case CBN_EDITUPDATE: return "EDITUPDATE";
    case CBN_DROPDOWN: return "DROPDOWN";
    case CBN_CLOSEUP: return "CLOSEUP";
    case CBN_SELENDOK: return "SELENDOK";
    case CBN_SELENDCANCEL: return "SELENDCANCEL";
    default: return std::to_string(code);
    }
}

LRESULT ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        const WORD code = HIWORD(wp);
        // Focus notices are not part of what these tests follow.
        if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS && code != CBN_EDITUPDATE) gLog.push_back(CodeName(code));
        return 0;
    }
    case WM_DELETEITEM: {
        auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lp);
        gLog.push_back("delete " + std::to_string(d->itemID) + "=" + std::to_string(d->itemData));
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        const int id = static_cast<int>(m->itemID);
        m->itemHeight = static_cast<UINT>(id == -1 ? gFaceHeight : gItemHeight + static_cast<int>(m->itemData));
        gLog.push_back("measure " + std::to_string(id));
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        std::string s = "draw " + std::to_string(static_cast<int>(d->itemID));
        if (d->itemState & ODS_SELECTED) s += " S";
        if (d->itemState & ODS_FOCUS) s += " F";
        if (d->itemState & ODS_COMBOBOXEDIT) s += " E";
        s += " h" + std::to_string(d->rcItem.bottom - d->rcItem.top);
        gLog.push_back(s);
        FillRect(d->hDC, &d->rcItem, GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        return TRUE;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

class ComboBoxControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterComboBoxClass());
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = ParentProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
            wc.lpszClassName = "KwComboParent";
            registered = RegisterClass(&wc) != 0;
        }
        gLog.clear();
        gFaceHeight = 20;
        gItemHeight = 18;
        SetTickCountHook([this] { return FNow; });
        FParent = CreateWindowEx(0, "KwComboParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 250, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(FParent);
    }
    void TearDown() override {
        if (IsWindow(FParent)) DestroyWindow(FParent);
        Drain();
        SetTickCountHook({});
    }

    HWND Combo(DWORD style, int width = 120, int height = 21) {
        HWND c = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, FParent,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(77)), nullptr, nullptr);
        EXPECT_TRUE(c);
        return c;
    }

    static void Add(HWND combo, std::initializer_list<const char*> items) {
        for (const char* s : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }

    static std::string ItemText(HWND combo, int i) {
        char buf[256] = {};
        LRESULT n = SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        return n < 0 ? "<err>" : std::string(buf, static_cast<size_t>(n));
    }

    static std::string Text(HWND wnd) {
        char buf[256] = {};
        GetWindowText(wnd, buf, sizeof buf);
        return buf;
    }

    static int CurSel(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    void Drain() {
        MSG m;
        for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        Drain();
        InputKey(vk, false);
        Drain();
    }

    void AltKey(WORD vk) {
        InputKey(VK_MENU, true);
        Key(vk);
        InputKey(VK_MENU, false);
        Drain();
    }

    // A press and a release at a point of a window's client area.
    void Press(HWND wnd, POINT p, bool down) {
        ClientToScreen(wnd, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, down);
        Drain();
    }
    void Click(HWND wnd, POINT p) {
        FNow += 1000;   // never a double click
        Press(wnd, p, true);
        Press(wnd, p, false);
    }

    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gLog);
        return r;
    }

    ULONGLONG FNow = 7000000;
    HWND FParent = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ComboBoxControlTest, SortedStorageFindsByPrefixOrWholeTextIgnoringCase) {
    HWND c = Combo(CBS_DROPDOWNLIST | CBS_SORT);
    // Sorted adds return where the item went; equal texts keep the order they came in.
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta")), 0);
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha")), 0);
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("gamma")), 2);
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha")), 1);
    // "Яблоко" in code page 1251, found by "яБЛ".
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xDF\xE1\xEB\xEE\xEA\xEE")), 4);
    // Inserting never sorts; past the end is refused.
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zeta")), 1);
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("omega")), 6);
    const std::vector<std::string> order = {"Alpha", "zeta", "alpha", "beta", "gamma", "\xDF\xE1\xEB\xEE\xEA\xEE", "omega"};
    ASSERT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ItemText(c, i), order[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 3, 0), 4);
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 7, 0), CB_ERR);
    EXPECT_EQ(ItemText(c, -1), "<err>");

    struct Case {
        UINT msg;
        int after;
        const char* text;
        LRESULT found;
    };
    const Case cases[] = {
        {CB_FINDSTRING, -1, "AL", 0},        {CB_FINDSTRING, 0, "al", 2},
        {CB_FINDSTRING, 2, "AL", 0},         // wraps round to the start
        {CB_FINDSTRING, -1, "\xFF\xC1\xCB", 5},   // Cyrillic letters fold too
        {CB_FINDSTRING, -1, "delta", CB_ERR}, {CB_FINDSTRING, -1, "", 0},
        {CB_FINDSTRINGEXACT, -1, "BETA", 3}, {CB_FINDSTRINGEXACT, -1, "bet", CB_ERR},
        {CB_FINDSTRINGEXACT, 0, "ALPHA", 2}, {CB_FINDSTRINGEXACT, 40, "alpha", 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SendMessage(c, k.msg, static_cast<WPARAM>(k.after), reinterpret_cast<LPARAM>(k.text)), k.found)
            << k.msg << " " << k.after << " " << k.text;

    EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 3, 4242), TRUE);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 3, 0), 4242);
    EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 7, 1), CB_ERR);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ComboBoxControlTest, SelectionFromCodeFollowsDeletionsAndNotifiesNothing) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"one", "two", "three", "four"});
    EXPECT_EQ(CurSel(c), -1);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Text(c), "three");
    // A deletion before the selection moves it; deleting it clears it.
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(CurSel(c), 1);
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(CurSel(c), -1);
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 5, 0), CB_ERR);
    // Out of range clears the selection and says so.
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(CurSel(c), -1);
    // A drop-down list takes only a text it holds.
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("FOUR")), TRUE);
    EXPECT_EQ(CurSel(c), 1);
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("five")), CB_ERR);
    EXPECT_EQ(CurSel(c), 1);
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("T")), 0);
    EXPECT_EQ(Text(c), "two");
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(CurSel(c), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ComboBoxControlTest, ItemsCarryingDataAreReportedWhenDeletedResetOrDestroyed) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"a", "b", "c", "d", "e"});
    SendMessage(c, CB_SETITEMDATA, 1, 700);
    SendMessage(c, CB_SETITEMDATA, 3, 900);
    SendMessage(c, CB_SETITEMDATA, 4, 950);
    SendMessage(c, CB_DELETESTRING, 0, 0);   // no data: nothing to report
    SendMessage(c, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(Take(), (Log{"delete 0=700"}));
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Take(), (Log{"delete 1=900", "delete 2=950"}));
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    Add(c, {"x"});
    SendMessage(c, CB_SETITEMDATA, 0, 5);
    DestroyWindow(c);
    EXPECT_EQ(Take(), (Log{"delete 0=5"}));
}

TEST_F(ComboBoxControlTest, KeysOpenMoveAndCloseTheListWithNotificationsInOrder) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Log notices;
        bool dropped;
        int selection;
    };
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"red", "green", "blue", "black"});
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    Drain();
    Take();
    const std::vector<Step> steps = {
        {"F4 opens", [&] { Key(VK_F4); }, {"DROPDOWN"}, true, 0},
        {"Down moves the highlight only", [&] { Key(VK_DOWN); Key(VK_DOWN); }, {}, true, 0},
        {"Enter picks it", [&] { Key(VK_RETURN, '\r'); }, {"SELENDOK", "CLOSEUP", "SELCHANGE"}, false, 2},
        {"Alt+Down opens", [&] { AltKey(VK_DOWN); }, {"DROPDOWN"}, true, 2},
        {"Esc cancels the move", [&] { Key(VK_UP); Key(VK_ESCAPE, 0x1B); }, {"SELENDCANCEL", "CLOSEUP"}, false, 2},
        {"F4 on the open list takes the highlight", [&] { Key(VK_F4); Key(VK_END); Key(VK_F4); },
         {"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}, false, 3},
        {"Down on the last item does nothing", [&] { Key(VK_DOWN); }, {}, false, 3},
        {"arrows on the closed list select", [&] { Key(VK_UP); Key(VK_HOME); }, {"SELCHANGE", "SELCHANGE"}, false, 0},
        {"typing selects by the first letter", [&] { Key('B', 'b'); Key('B', 'b'); }, {"SELCHANGE", "SELCHANGE"},
         false, 3},
        {"extended UI: Down opens and F4 is off",
         [&] {
             SendMessage(c, CB_SETEXTENDEDUI, TRUE, 0);
             Key(VK_F4);
             Key(VK_DOWN);
         },
         {"DROPDOWN"}, true, 3},
        {"closing from code cancels", [&] { SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0); }, {"SELENDCANCEL", "CLOSEUP"},
         false, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Take(), s.notices) << s.what;
        EXPECT_EQ(Dropped(c), s.dropped) << s.what;
        EXPECT_EQ(CurSel(c), s.selection) << s.what;
    }
}

TEST_F(ComboBoxControlTest, ClicksPickAnItemOrCancelOutsideAndTheListDoesNotTakeTheFocus) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"one", "two", "three"});
    Take();
    Click(c, POINT{60, 10});
    EXPECT_EQ(Take(), (Log{"DROPDOWN"}));
    ASSERT_TRUE(Dropped(c));
    EXPECT_EQ(GetFocus(), c);
    HWND list = GetComboListWindow(c);
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), list);
    // The list opens below the combo, as wide as it, one row per item and its frame.
    RECT cr{}, lr{};
    GetWindowRect(c, &cr);
    GetWindowRect(list, &lr);
    const int row = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(lr.left, cr.left);
    EXPECT_EQ(lr.top, cr.bottom);
    EXPECT_EQ(lr.right - lr.left, 120);
    EXPECT_EQ(lr.bottom - lr.top, 3 * row + 2);

    Click(list, POINT{20, row + row / 2});
    EXPECT_EQ(Take(), (Log{"SELENDOK", "CLOSEUP", "SELCHANGE"}));
    EXPECT_FALSE(Dropped(c));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(CurSel(c), 1);
    EXPECT_EQ(GetFocus(), c);

    // A press outside closes without a pick and reaches nobody else.
    Click(c, POINT{60, 10});
    Take();
    Click(FParent, POINT{250, 200});
    EXPECT_EQ(Take(), (Log{"SELENDCANCEL", "CLOSEUP"}));
    EXPECT_EQ(CurSel(c), 1);

    // Pressing the button, dragging onto an item and releasing there picks it;
    // releasing on the button leaves the list open.
    FNow += 1000;
    Press(c, POINT{110, 10}, true);
    Press(list, POINT{20, 2 * row + 2}, false);
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}));
    EXPECT_EQ(CurSel(c), 2);
    Click(c, POINT{110, 10});
    EXPECT_TRUE(Dropped(c));
    Click(c, POINT{110, 10});   // the button again closes it
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDCANCEL", "CLOSEUP"}));
}

// Picking the item already selected, by a click in the list or Enter, is a
// choice and is reported; closing the list any other way is not. So a list of
// one item can be chosen from at all.
TEST_F(ComboBoxControlTest, PickingTheSelectedItemAgainIsReported) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"only"});
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    Drain();
    Take();
    const int row = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    Click(c, POINT{60, 10});
    Click(GetComboListWindow(c), POINT{20, row / 2});
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}));
    AltKey(VK_DOWN);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}));
    EXPECT_EQ(CurSel(c), 0);
    // Not a pick: F4 or the face again, Esc, a press outside.
    Key(VK_F4);
    Key(VK_F4);
    Click(c, POINT{60, 10});
    Click(c, POINT{60, 10});
    AltKey(VK_DOWN);
    Key(VK_ESCAPE, 0x1B);
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDOK", "CLOSEUP", "DROPDOWN", "SELENDCANCEL", "CLOSEUP", "DROPDOWN",
                           "SELENDCANCEL", "CLOSEUP"}));
}

TEST_F(ComboBoxControlTest, AnEditableComboKeepsItsTextInTheEditAndReportsOnlyTyping) {
    HWND c = Combo(CBS_DROPDOWN);
    HWND edit = GetComboEditWindow(c);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(IsChild(c, edit));
    Add(c, {"Port 1", "Port 2", "Port 3"});
    // Text and selection from code: into the edit, without a notification.
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(edit), "Port 2");
    SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("free text"));
    EXPECT_EQ(Text(c), "free text");
    EXPECT_EQ(Text(edit), "free text");
    EXPECT_TRUE(Take().empty());

    SetFocus(c);
    Drain();
    EXPECT_EQ(GetFocus(), edit);   // the combo hands its focus to the edit
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Key('X', 'x');
    EXPECT_EQ(Text(c), "x");
    EXPECT_EQ(Take(), (Log{"EDITCHANGE"}));
    DWORD start = 9, end = 9;
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
              MAKELONG(1, 1));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);

    // Picking with the keys copies the item into the edit (the typed text
    // left no item selected, so Down starts at the first).
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}));
    EXPECT_EQ(CurSel(c), 0);
    EXPECT_EQ(Text(edit), "Port 1");

    // The edit's own messages, through the combo.
    SendMessage(c, CB_LIMITTEXT, 8, 0);
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(6, 6));
    for (char ch : std::string("abcdef")) Key(static_cast<WORD>(ch - 'a' + 'A'), ch);
    EXPECT_EQ(Text(edit), "Port 1ab");
    EXPECT_NE(SendMessage(c, EM_CANUNDO, 0, 0), 0);
    SendMessage(c, EM_SETREADONLY, TRUE, 0);
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Key('Q', 'q');
    EXPECT_EQ(Text(edit), "Port 1ab");
}

// The list's selection follows the text of the edit field: a changed text,
// typed or set, leaves no item selected while the list is closed, and
// selects the first item it begins while the list is open.
TEST_F(ComboBoxControlTest, TheListSelectionFollowsTheEditText) {
    HWND c = Combo(CBS_DROPDOWN);
    Add(c, {"Apple", "Banana", "Cherry"});
    SetFocus(c);
    Drain();
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Key('C', 'c');
    EXPECT_EQ(Text(c), "c");
    EXPECT_EQ(CurSel(c), -1) << "typed over the selected item, closed";

    SendMessage(c, CB_SETCURSEL, 1, 0);
    SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Ch"));
    EXPECT_EQ(CurSel(c), -1) << "set over the selected item, closed";
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(c), "Banana") << "selecting an item still shows its text";
    EXPECT_EQ(CurSel(c), 1);

    Key(VK_F4);
    ASSERT_TRUE(Dropped(c));
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Key('C', 'c');
    EXPECT_EQ(CurSel(c), 2) << "open, the first item the text begins";
    Key('X', 'x');
    EXPECT_EQ(CurSel(c), -1) << "open, a text no item begins";
    Key(VK_ESCAPE);
    Take();
}

TEST_F(ComboBoxControlTest, OwnerDrawAsksTheParentForHeightsAndDrawsFaceAndItemsWithTheirStates) {
    HWND c = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 120, 26);
    EXPECT_EQ(Take(), (Log{"measure -1", "measure 0"}));
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
    Add(c, {"a", "b", "c"});
    SendMessage(c, CB_SETCURSEL, 1, 0);
    SetFocus(c);
    FlushPaint();
    Drain();
    EXPECT_EQ(Take(), (Log{"draw 1 S F E h20"}));
    Key(VK_F4);
    FlushPaint();
    Drain();
    // The open list draws every item, the highlighted one selected; the face is no longer highlighted.
    const Log drawn = Take();
    EXPECT_EQ(drawn.front(), "DROPDOWN");
    for (const char* item : {"draw 0 h18", "draw 1 S F h18", "draw 2 h18", "draw 1 E h20"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), item), drawn.end()) << item;
    Key(VK_ESCAPE, 0x1B);
    Take();

    // Variable items are measured one by one as they come (with their data at hand).
    HWND v = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
    EXPECT_EQ(Take(), (Log{"measure -1"}));
    Add(v, {"x", "y"});
    EXPECT_EQ(Take(), (Log{"measure 0", "measure 1"}));
    EXPECT_EQ(SendMessage(v, CB_GETITEMHEIGHT, 1, 0), 18);
    EXPECT_EQ(SendMessage(v, CB_SETITEMHEIGHT, 1, 30), CB_OKAY);
    EXPECT_EQ(SendMessage(v, CB_GETITEMHEIGHT, 1, 0), 30);
    EXPECT_EQ(SendMessage(v, CB_GETITEMHEIGHT, 0, 0), 18);
    EXPECT_EQ(SendMessage(v, CB_SETITEMHEIGHT, 0, 0), CB_ERR);
}

TEST_F(ComboBoxControlTest, TheButtonColumnIsScrollBarWideInsetByTheFrameAndSinksWhileOpen) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    Add(c, {"alpha", "beta"});
    FlushPaint();
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int left = 120 - 2 - cx;   // the column's first pixel
    struct Probe {
        const char* what;
        int x, y;
        int color;
    };
    const Probe closed[] = {
        {"sunken frame, outer top", 50, 0, COLOR_BTNSHADOW},
        {"sunken frame, inner top", 50, 1, COLOR_3DDKSHADOW},
        {"sunken frame, outer right", 119, 10, COLOR_BTNHIGHLIGHT},
        {"sunken frame, inner right", 118, 10, COLOR_3DLIGHT},
        {"field left of the column", left - 1, 10, COLOR_WINDOW},
        {"raised button, outer left", left, 10, COLOR_3DLIGHT},
        {"raised button, inner left", left + 1, 10, COLOR_BTNHIGHLIGHT},
        {"raised button, outer right", 117, 10, COLOR_3DDKSHADOW},
        {"raised button, outer top", left + 5, 2, COLOR_3DLIGHT},
        {"raised button, outer bottom", left + 5, 18, COLOR_3DDKSHADOW},
        {"button face", left + 3, 4, COLOR_BTNFACE},
        {"arrow tip", left + cx / 2, 12, COLOR_BTNTEXT},
        {"arrow base", left + cx / 2 - 3, 9, COLOR_BTNTEXT},
        {"beside the arrow tip", left + cx / 2 - 3, 12, COLOR_BTNFACE},
    };
    for (const Probe& p : closed) EXPECT_EQ(GetWindowPixel(c, p.x, p.y), GetSysColor(p.color)) << p.what;

    // Focused, the field shows the selection colour; open, the button is pushed flat and its arrow moves.
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    FlushPaint();
    EXPECT_EQ(GetWindowPixel(c, left - 3, 15), GetSysColor(COLOR_HIGHLIGHT));
    Key(VK_F4);
    FlushPaint();
    const Probe open[] = {
        {"pushed button, left", left, 10, COLOR_BTNSHADOW},
        {"pushed button, top", left + 5, 2, COLOR_BTNSHADOW},
        {"pushed button, inside", left + 1, 10, COLOR_BTNFACE},
        {"arrow tip moved", left + cx / 2 + 1, 13, COLOR_BTNTEXT},
        {"field without highlight", left - 3, 15, COLOR_WINDOW},
    };
    for (const Probe& p : open) EXPECT_EQ(GetWindowPixel(c, p.x, p.y), GetSysColor(p.color)) << p.what;
    // The list shows the highlighted item in the selection colour.
    HWND list = GetComboListWindow(c);
    EXPECT_EQ(GetWindowPixel(list, 60, 2), GetSysColor(COLOR_HIGHLIGHT));
    const int row = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(GetWindowPixel(list, 60, row + 2), GetSysColor(COLOR_WINDOW));
    Key(VK_ESCAPE, 0x1B);
}

TEST_F(ComboBoxControlTest, ASimpleComboShowsItsListUnderTheEditAndAClickSelects) {
    HWND c = Combo(CBS_SIMPLE, 120, 100);
    Add(c, {"one", "two", "three"});
    HWND list = GetComboListWindow(c);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsChild(c, list));
    EXPECT_TRUE(IsWindowVisible(list));
    RECT cr{}, lr{};
    GetWindowRect(c, &cr);
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top - cr.top, SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + 6);
    EXPECT_EQ(lr.bottom, cr.bottom);
    const int row = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    Click(list, POINT{20, row + 2});
    EXPECT_EQ(Take(), (Log{"SELCHANGE"}));
    EXPECT_EQ(CurSel(c), 1);
    EXPECT_EQ(Text(GetComboEditWindow(c)), "two");
    // A second press soon after is a double click; there is nothing to drop down.
    FNow += 1000;
    Press(list, POINT{20, 2 * row + 2}, true);
    Press(list, POINT{20, 2 * row + 2}, false);
    FNow += 10;
    Press(list, POINT{20, 2 * row + 2}, true);
    Press(list, POINT{20, 2 * row + 2}, false);
    EXPECT_EQ(Take(), (Log{"SELCHANGE", "DBLCLK"}));
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(Dropped(c));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ComboBoxControlTest, DroppedWidthTopIndexAndVisibleRowsShapeTheList) {
    HWND c = Combo(CBS_DROPDOWNLIST);
    for (int i = 0; i < 20; ++i) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDWIDTH, 0, 0), 120);   // never narrower than the combo
    SendMessage(c, CB_SETDROPPEDWIDTH, 200, 0);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDWIDTH, 0, 0), 200);
    SendMessage(c, CB_SETMINVISIBLE, 5, 0);
    SendMessage(c, CB_SETCURSEL, 12, 0);
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = GetComboListWindow(c);
    RECT lr{};
    GetWindowRect(list, &lr);
    const int row = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(lr.right - lr.left, 200);
    EXPECT_EQ(lr.bottom - lr.top, 5 * row + 2);
    // The selection is in view when the list opens.
    const LRESULT top = SendMessage(c, CB_GETTOPINDEX, 0, 0);
    EXPECT_LE(top, 12);
    EXPECT_GT(top + 5, 12);
    EXPECT_EQ(SendMessage(c, CB_SETTOPINDEX, 3, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(SendMessage(c, CB_SETTOPINDEX, 20, 0), CB_ERR);

    // More items than rows: a scroll bar, worked by the pointer while the list holds the capture.
    ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 200 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    Take();
    Click(list, POINT{client.right + 5, client.bottom - 3});   // the down arrow
    EXPECT_EQ(SendMessage(c, CB_GETTOPINDEX, 0, 0), 4);
    FNow += 1000;
    Press(list, POINT{client.right + 5, client.bottom / 2}, true);
    Press(list, POINT{client.right + 5, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 1}, false);
    EXPECT_EQ(SendMessage(c, CB_GETTOPINDEX, 0, 0), 15);   // dragged to the end: the last five rows
    EXPECT_TRUE(Dropped(c));
    EXPECT_TRUE(Take().empty());
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);

    // Few items: no bar.
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    Add(c, {"a", "b"});
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
