// Tests of the "LISTBOX" window class on its own: sorted and inserted storage,
// searches ignoring case, selection by keys and clicks with the parent's
// notifications (and none for changes made by messages), multiple and extended
// selection, item geometry and hit tests, scrolling, owner-draw messages and
// painting (suspended redraw, tab stops).
#include "platform/stdwin/ListBoxControl.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/kernel/WinBase.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the parent heard.
std::vector<WORD> gNotices;
// Each structure is copied whole, because the pointer in lParam is good only while the message is
// being handled and the tests look at it after painting.
std::vector<DRAWITEMSTRUCT> gDrawn;
// The itemData of each WM_DELETEITEM, in the order the messages came.
std::vector<LONG_PTR> gDeleted;
// Zero leaves the height in WM_MEASUREITEM as the list proposed it. Any other value is the height
// of item 0, and each later item is one pixel higher.
int gMeasuredHeight = 0;
// What a test's parent does on a notification or a deletion.
std::function<void(HWND list, WORD code)> gOnCommand;
std::function<void(HWND list)> gOnDelete;

// The window procedure of the lists' parent. It records what a list sends and then runs the test's
// hook, if one is set, so a hook that destroys the list cannot lose the record.
LRESULT ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        // The high word of wParam is the notification code, and lParam is the handle of the list
        // that sent it.
        gNotices.push_back(HIWORD(wp));
        if (gOnCommand) gOnCommand(reinterpret_cast<HWND>(lp), HIWORD(wp));
        return 0;
    case WM_DRAWITEM: gDrawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lp);
        gDeleted.push_back(static_cast<LONG_PTR>(dis->itemData));
        if (gOnDelete) gOnDelete(dis->hwndItem);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        // Adding the item's index gives every row a height of its own, so a list that measured
        // once and reused the answer would be noticed.
        if (gMeasuredHeight) mis->itemHeight = static_cast<UINT>(gMeasuredHeight + static_cast<int>(mis->itemID));
        return TRUE;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

// Every test gets a fresh parent window, empty records and a clock that moves only when the test
// moves it. The records are globals because a window procedure has no access to the fixture.
class ListBoxControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterListBoxClass();
        // The window class lasts as long as the process while the fixture is rebuilt for each
        // test, so a static flag keeps it from being registered twice.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = ParentProc;
            // A class background may be a system colour index plus one in place of a brush handle.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
            wc.lpszClassName = "KwListParent";
            RegisterClass(&wc);
            registered = true;
        }
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes away. With it, double clicks and type-ahead pauses do not depend on the
        // speed of the machine.
        SetTickCountHook([this] { return FNow; });
        gNotices.clear();
        gDrawn.clear();
        gDeleted.clear();
        gMeasuredHeight = 0;
        // A hook left by the test before may refer to locals of that test, so both are emptied
        // before a new parent exists.
        gOnCommand = nullptr;
        gOnDelete = nullptr;
        FParent = CreateWindowEx(0, "KwListParent", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 240, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    // Destroying the parent takes its child lists with it. The queue is then drained so that no
    // leftover message reaches the next test, and the clock hook goes last, as it is still wanted
    // while messages run.
    void TearDown() override {
        DestroyWindow(FParent);
        Pump();
        SetTickCountHook({});
    }

    // Makes a child list with control ID 7, which the owner-draw test looks for in CtlID.
    // LBS_NOTIFY is needed for the notifications, and LBS_NOINTEGRALHEIGHT keeps the height
    // exactly as asked, so the default 100 pixels show six whole rows and part of a seventh.
    HWND List(DWORD style, int w = 120, int h = 100) {
        HWND l = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | style,
                                10, 10, w, h, FParent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        // A fixed row height frees the tests from font metrics: row i starts at 16 * i, and a
        // click at 16 * i + 4 falls inside it.
        SendMessage(l, LB_SETITEMHEIGHT, 0, 16);
        return l;
    }
    static void Add(HWND l, std::initializer_list<const char*> texts) {
        for (const char* t : texts) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    // The buffer starts zeroed, so an index that copies nothing gives an empty string. Texts must
    // stay under 256 bytes with their terminator.
    static std::string Text(HWND l, int i) {
        char buf[256] = {};
        SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static std::vector<std::string> Texts(HWND l) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i) out.push_back(Text(l, i));
        return out;
    }
    // LB_GETSELITEMS returns a negative LB_ERR for a list of single selection, which becomes an
    // empty vector here. At most 64 indices are fetched.
    static std::vector<int> Selection(HWND l) {
        int buf[64];
        int n = static_cast<int>(SendMessage(l, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(buf)));
        return std::vector<int>(buf, buf + std::max(0, n));
    }
    // Dispatches until the queue is empty. Simulated input is queued, so a test must pump before
    // it looks at the effect.
    static void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // A click well apart in time from the last one, optionally with modifiers held.
    void Click(HWND l, int x, int y, std::initializer_list<WORD> held = {}) {
        // Two seconds is longer than the double-click time, so two calls on the same item count as
        // two single clicks.
        FNow += 2000;
        for (WORD k : held) InputKey(k, true);
        // The modifiers are down before the button is pressed and are let go after its release, so
        // the list sees them held for the whole click.
        Pump();
        POINT p{x, y};
        // Tests give client coordinates, while the input functions take screen points.
        ClientToScreen(l, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        Pump();
        InputMouseButton(p, MouseButton::Left, false);
        Pump();
        for (WORD k : held) InputKey(k, false);
        Pump();
    }
    // The character ch goes along with the key press, which is what type-ahead needs; zero suits
    // keys that type nothing. The clock is not moved, so successive calls fall at the same moment.
    void Key(WORD vk, char ch = 0, std::initializer_list<WORD> held = {}) {
        for (WORD k : held) InputKey(k, true);
        InputKey(vk, true, ch);
        InputKey(vk, false);
        for (WORD k : held) InputKey(k, false);
        Pump();
    }

    // Milliseconds, as returned by the tick count hook.
    ULONGLONG FNow = 1000000;
    HWND FParent = nullptr;
};

TEST_F(ListBoxControlTest, SortedListInsertsInOrderWhileInsertStringKeepsThePlaceGiven) {
    HWND sorted = List(LBS_SORT | LBS_HASSTRINGS);
    Add(sorted, {"pear", "Apple", "banana", "apple"});
    EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
    // Cyrillic letters sort and fold as letters of code page 1251 ("яблоко", "Арбуз").
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xFF\xE1\xEB\xEE\xEA\xEE")), 4);
    // This word takes index 4 from the one added before it, which moves to 5. Both stand after the
    // four Latin words.
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xC0\xF0\xE1\xF3\xE7")), 4);
    EXPECT_EQ(SendMessage(sorted, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);   // never sorts
    EXPECT_EQ(Text(sorted, 0), "zzz");

    HWND plain = List(LBS_HASSTRINGS);
    Add(plain, {"b", "a"});
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("mid")), 1);
    // Index -1 appends, so the fourth item gets index 3.
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("end")), 3);
    // Index 9 lies past the end of a list of four: the call is refused, and the texts read next
    // show that nothing was added.
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(Texts(plain), (std::vector<std::string>{"b", "mid", "a", "end"}));
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 1, 0), 3);
    // With four items, index 4 is the first one out of range.
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 4, 0), LB_ERR);

    // Item data is pointer-sized; deleting or clearing items with data tells the parent.
    LONG_PTR big = static_cast<LONG_PTR>(0x7FEDCBA987654321LL);
    // The value needs more than 32 bits, so storage that cut it to an int would fail the
    // comparison below.
    SendMessage(plain, LB_SETITEMDATA, 1, big);
    SendMessage(plain, LB_SETITEMDATA, 3, 5);
    EXPECT_EQ(SendMessage(plain, LB_GETITEMDATA, 1, 0), big);
    // The return value is the number of items left, not the index deleted.
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 7, 0), LB_ERR);
    // The refused deletion of index 7 must not have told the parent anything.
    EXPECT_EQ(gDeleted, std::vector<LONG_PTR>{big});
    SendMessage(plain, LB_RESETCONTENT, 0, 0);
    // After the deletion three items remain, but just "end" has data, so clearing adds the single
    // value 5.
    EXPECT_EQ(gDeleted, (std::vector<LONG_PTR>{big, 5}));
    EXPECT_EQ(SendMessage(plain, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxControlTest, SearchesIgnoreCaseAndWrapAroundFromTheStartGiven) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"Alpha", "beta", "ALPHABET", "\xC1\xE5\xF2\xE0", "alp"});
    struct Case {
        UINT msg;
        int start;
        const char* text;
        LRESULT expected;
    } cases[] = {
        {LB_FINDSTRING, -1, "alp", 0},        // prefix, from the top
        {LB_FINDSTRING, 0, "ALP", 2},         // starts after the item given
        {LB_FINDSTRING, 2, "alp", 4},
        {LB_FINDSTRING, 4, "alp", 0},         // wraps round
        {LB_FINDSTRING, -1, "\xE1\xE5\xF2", 3},   // "бет" finds "Бета": Cyrillic folds too
        {LB_FINDSTRING, -1, "gamma", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "alp", 4},   // whole text only
        {LB_FINDSTRINGEXACT, -1, "BETA", 1},
        {LB_FINDSTRINGEXACT, -1, "alph", LB_ERR},
    };
    // The start is signed in the table and cast to WPARAM, so -1 arrives as all ones, the value
    // that means from the top.
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(l, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.expected)
            << c.text << " from " << c.start;
    // Selecting by prefix.
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BE")), 1);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    // Neither the searches nor the selection by message may reach the parent.
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(ListBoxControlTest, UserSelectionNotifiesOnceWhileMessagesNotifyNothing) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
    // From code: nothing heard, -1 clears.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    // LB_ERR is the answer here even though clearing works, so success shows only in the
    // LB_GETCURSEL that follows.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 20, 0), LB_ERR);
    EXPECT_TRUE(gNotices.empty());

    Click(l, 20, 16 * 3 + 4);   // item 3
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(GetFocus(), l);
    // Just the selection changes are counted, because the same click also gives the list the focus
    // and so brings LBN_SETFOCUS.
    EXPECT_EQ(std::count(gNotices.begin(), gNotices.end(), LBN_SELCHANGE), 1);
    // Removes the focus notice too, so that from here the size of the record equals the number of
    // key notices.
    gNotices.clear();
    // Keys: each move that changes the selection notifies; the visible page scrolls along.
    struct Step {
        WORD vk;
        int expected;
    } steps[] = {{VK_DOWN, 4}, {VK_UP, 3}, {VK_END, 9}, {VK_HOME, 0}, {VK_UP, 0}, {VK_NEXT, 5}, {VK_PRIOR, 0}};
    size_t expectedNotices = 0;
    int previous = 3;
    // Six whole rows fit in the 100 pixels, so a page down from item 0 lands on item 5, the last
    // whole row in view, and a page up returns to 0. The second VK_UP is pressed at item 0, where
    // nothing can move.
    for (const Step& s : steps) {
        Key(s.vk);
        EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), s.expected) << s.vk;
        // A key that leaves the selection where it was must stay silent, so the seven steps give
        // six notices.
        if (s.expected != previous) ++expectedNotices;
        previous = s.expected;
        EXPECT_EQ(gNotices.size(), expectedNotices) << s.vk;
    }
    Key(VK_END);
    // Ten rows need 160 pixels and 100 are there, so showing item 9 forces the top index up.
    EXPECT_GT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    // A click below the last item selects nothing.
    HWND shortList = List(LBS_HASSTRINGS);
    Add(shortList, {"x", "y"});
    gNotices.clear();
    // The two rows end at y = 32, well above this point.
    Click(shortList, 20, 80);
    EXPECT_EQ(SendMessage(shortList, LB_GETCURSEL, 0, 0), LB_ERR);
    // The click may still bring a focus notice, so the test looks for the selection change alone.
    EXPECT_TRUE(std::find(gNotices.begin(), gNotices.end(), LBN_SELCHANGE) == gNotices.end());
}

TEST_F(ListBoxControlTest, DoubleClickNotifiesDoubleClickAfterTheSelection) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"a", "b", "c"});
    POINT p{20, 16 + 4};
    ClientToScreen(l, &p);
    InputMouseMove(p);
    // The presses are sent directly, as Click would move the clock by two seconds each time. With
    // the clock still, the second press counts as a double click.
    for (int i = 0; i < 2; ++i) {
        InputMouseButton(p, MouseButton::Left, true);
        Pump();
        InputMouseButton(p, MouseButton::Left, false);
        Pump();
    }
    // The first click brings the focus and the change of selection. The second finds item 1
    // selected already, so it adds the double click alone.
    EXPECT_EQ(gNotices, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxControlTest, TypeAheadSearchesTheTypedPrefixAndRestartsAfterAPause) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"apple", "banana", "berry", "blueberry", "cherry"});
    // Key input goes to the focused window, and no click has given this list the focus.
    SetFocus(l);
    Key('B', 'b');
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    // No time has passed since the "b", so the two letters form one prefix.
    Key('L', 'l');
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);   // "bl"
    FNow += 5000;
    // The search starts after item 3, passes "cherry" and "apple" and wraps round to "banana" at
    // 1.
    Key('B', 'b');
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);   // a new search, the next "b" after "blueberry"
    // No item starts with "bb". A repeated letter is taken as a step to the next item with that
    // letter, so "banana" gives way to "berry".
    Key('B', 'b');
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);   // the same letter steps on
    Key('Z', 'z');
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);   // no match: unchanged
}

TEST_F(ListBoxControlTest, ExtendedSelectionFollowsShiftAndCtrlClicksAndKeys) {
    HWND l = List(LBS_HASSTRINGS | LBS_EXTENDEDSEL);
    Add(l, {"a0", "a1", "a2", "a3", "a4", "a5"});
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR);   // single-selection message
    Click(l, 20, 16 * 1 + 4);
    EXPECT_EQ(Selection(l), std::vector<int>{1});
    // Shift selects everything from the anchor, set at 1 by the plain click, up to the item
    // clicked.
    Click(l, 20, 16 * 3 + 4, {VK_SHIFT});
    EXPECT_EQ(Selection(l), (std::vector<int>{1, 2, 3}));
    // Ctrl toggles the clicked item and leaves the others as they are.
    Click(l, 20, 16 * 5 + 4, {VK_CONTROL});
    EXPECT_EQ(Selection(l), (std::vector<int>{1, 2, 3, 5}));
    // The toggle switches item 2 off, yet the anchor and the caret still move there, which the key
    // step below relies on.
    Click(l, 20, 16 * 2 + 4, {VK_CONTROL});
    EXPECT_EQ(Selection(l), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 2);
    Key(VK_DOWN, 0, {VK_SHIFT});   // the range runs from the anchor (2) to the caret
    // The new range replaces the old selection, so 1 and 5 are gone.
    EXPECT_EQ(Selection(l), (std::vector<int>{2, 3}));
    // Without a modifier the whole range is dropped for the item the caret reaches.
    Key(VK_HOME);
    EXPECT_EQ(Selection(l), std::vector<int>{0});
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 1);
    size_t heard = gNotices.size();
    // An index of -1 in lParam applies the state to all six items.
    SendMessage(l, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 6);
    EXPECT_EQ(gNotices.size(), heard);   // from code: nothing
}

TEST_F(ListBoxControlTest, MultipleSelectionTogglesByClickAndSpace) {
    HWND l = List(LBS_HASSTRINGS | LBS_MULTIPLESEL);
    Add(l, {"a0", "a1", "a2", "a3"});
    Click(l, 20, 16 * 1 + 4);
    // In this style a plain click toggles its item and leaves item 1 selected.
    Click(l, 20, 16 * 2 + 4);
    EXPECT_EQ(Selection(l), (std::vector<int>{1, 2}));
    Click(l, 20, 16 * 1 + 4);
    EXPECT_EQ(Selection(l), std::vector<int>{2});
    // The last click left the caret on item 1, so two steps bring it to 3.
    Key(VK_DOWN);   // moves the caret only
    Key(VK_DOWN);
    EXPECT_EQ(Selection(l), std::vector<int>{2});
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 3);
    Key(VK_SPACE, ' ');
    EXPECT_EQ(Selection(l), (std::vector<int>{2, 3}));
    // Three clicks and the space bar each changed a selection; the two caret moves add nothing.
    EXPECT_EQ(std::count(gNotices.begin(), gNotices.end(), LBN_SELCHANGE), 4);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 3, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 9, 0), LB_ERR);
}

TEST_F(ListBoxControlTest, DeletingItemsKeepsTheSelectionOnTheSameItem) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"a", "b", "c", "d"});
    // The selected index follows "c": 2 becomes 1 when "a" goes, and 2 again when "z" is put in
    // front. Deleting "c" itself clears the selection and does not hand it to a neighbour.
    SendMessage(l, LB_SETCURSEL, 2, 0);
    SendMessage(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);   // still "c"
    SendMessage(l, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z"));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    SendMessage(l, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxControlTest, ItemRectsAndHitTestsFollowTheTopIndexAndColumns) {
    HWND l = List(LBS_HASSTRINGS, 120, 64);   // four rows of 16
    for (int i = 0; i < 10; ++i) Add(l, {"item"});
    RECT r{};
    SendMessage(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 32);
    EXPECT_EQ(r.bottom, 48);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 3, 0), LB_OKAY);
    SendMessage(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // An item scrolled out above still has a rectangle, with a negative top: (2 - 3) * 16 = -16.
    EXPECT_EQ(r.top, -16);
    // A y of 20 is in the second visible row, so the item is 3 + 1 = 4. The zero in the high word
    // says that the point lies on an item.
    EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, 20)), MAKELONG(4, 0));
    SendMessage(l, LB_SETTOPINDEX, 9, 0);   // no blank page below the last item
    // With four rows in view the last useful top of ten items is 10 - 4 = 6, so 9 is cut back
    // without an error.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 6);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 10, 0), LB_ERR);

    HWND few = List(LBS_HASSTRINGS, 120, 64);
    Add(few, {"one", "two"});
    // Off the items the high word is 1 and the low word names the nearest item, here the last one,
    // at index 1.
    LRESULT off = SendMessage(few, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, 50));   // below the items
    EXPECT_EQ(HIWORD(static_cast<DWORD>(off)), 1);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(off)), 1);

    HWND columns = List(LBS_HASSTRINGS | LBS_MULTICOLUMN, 200, 48);   // three rows
    SendMessage(columns, LB_SETCOLUMNWIDTH, 60, 0);
    for (int i = 0; i < 8; ++i) Add(columns, {"c"});
    // Columns fill from top to bottom. With three rows, item 4 is in column 4 / 3 = 1 and row 4 %
    // 3 = 1, hence left 60 and top 16.
    SendMessage(columns, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 120);
    // An x of 130 falls in column 2 and a y of 5 in row 0, which gives item 2 * 3 + 0 = 6.
    EXPECT_EQ(SendMessage(columns, LB_ITEMFROMPOINT, 0, MAKELPARAM(130, 5)), MAKELONG(6, 0));
}

TEST_F(ListBoxControlTest, OwnerDrawAsksTheParentWithTheItemStates) {
    HWND l = List(LBS_HASSTRINGS | LBS_OWNERDRAWFIXED);
    SetFocus(l);
    FlushPaint();
    // Empty and focused: one call without an item.
    ASSERT_FALSE(gDrawn.empty());
    // The itemID field is unsigned, so the "no item" value is compared after a cast to int.
    EXPECT_EQ(static_cast<int>(gDrawn.back().itemID), -1);
    EXPECT_EQ(gDrawn.back().itemState & ODS_FOCUS, ODS_FOCUS);
    EXPECT_EQ(gDrawn.back().CtlType, ODT_LISTBOX);
    EXPECT_EQ(gDrawn.back().CtlID, 7u);

    Add(l, {"a", "b", "c"});
    SendMessage(l, LB_SETITEMDATA, 1, 42);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    gDrawn.clear();
    // Invalidating the whole client asks for every row, whatever the earlier messages had already
    // marked for painting.
    InvalidateRect(l, nullptr, TRUE);
    FlushPaint();
    ASSERT_EQ(gDrawn.size(), 3u);
    // The mask limits the check to two states, so other bits may be set without failing the test.
    EXPECT_EQ(gDrawn[0].itemState & (ODS_SELECTED | ODS_FOCUS), 0u);
    EXPECT_EQ(gDrawn[1].itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(gDrawn[1].itemData, 42u);
    EXPECT_EQ(gDrawn[1].rcItem.top, 16);
    EXPECT_EQ(gDrawn[1].hwndItem, l);

    // Variable heights come from WM_MEASUREITEM, item by item.
    gMeasuredHeight = 20;
    HWND variable = List(LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE);
    Add(variable, {"x", "y", "z"});
    RECT r{};
    SendMessage(variable, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // The parent answers 20, 21 and 22 for the three items, so the third starts at 41 and ends at
    // 63.
    EXPECT_EQ(r.top, 20 + 21);
    EXPECT_EQ(r.bottom, 20 + 21 + 22);
    EXPECT_EQ(SendMessage(variable, LB_GETITEMHEIGHT, 1, 0), 21);
}

TEST_F(ListBoxControlTest, PaintsItemsWithTheSystemColoursAndAFocusRectangle) {
    HWND l = List(LBS_HASSTRINGS, 120, 64);
    // Empty texts leave the rows without letters, so the pixels read below are pure background.
    Add(l, {"", "", ""});
    SendMessage(l, LB_SETCURSEL, 1, 0);
    FlushPaint();
    // The heights 8 and 24 are the middles of rows 0 and 1, and 56 lies in the fourth row, which
    // has no item.
    EXPECT_EQ(GetWindowPixel(l, 60, 8), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetWindowPixel(l, 60, 24), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetWindowPixel(l, 60, 56), GetSysColor(COLOR_WINDOW));   // below the items
    // The focus rectangle is drawn over the caret item only while focused.
    COLORREF corner = GetWindowPixel(l, 0, 16);
    SetFocus(l);
    FlushPaint();
    // This pixel is the top left corner of row 1, the caret item. The test asks for a change from
    // the unfocused colour, not for a particular one.
    EXPECT_NE(GetWindowPixel(l, 0, 16), corner);
}

TEST_F(ListBoxControlTest, ScrollBarsWheelAndHorizontalExtentMoveTheView) {
    HWND l = List(LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL, 120, 68);
    for (int i = 0; i < 12; ++i) Add(l, {"row"});
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(l, SB_VERT, &si));
    // The range counts items, not pixels, and ends at the last index of twelve.
    EXPECT_EQ(si.nMax, 11);
    EXPECT_EQ(si.nPage, 4u);   // whole rows in view
    SendMessage(l, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(l, WM_VSCROLL, SB_PAGEDOWN, 0);
    // One line down gives 1. The page step is one row less than the four in view, so a row stays
    // visible for orientation: 1 + 3 = 4.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 4);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 4);
    SendMessage(l, WM_VSCROLL, SB_BOTTOM, 0);
    // The last top index that leaves no blank rows is 12 - 4 = 8.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 8);
    // The wheel: three rows a notch, up is back.
    SetFocus(l);
    POINT p{20, 20};
    ClientToScreen(l, &p);
    InputMouseWheel(p, WHEEL_DELTA);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);
    // The horizontal extent: the bar's range, and the items move left.
    SendMessage(l, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessage(l, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    ASSERT_TRUE(GetScrollInfo(l, SB_HORZ, &si));
    // The range includes both ends, so an extent of 400 pixels runs from 0 to 399.
    EXPECT_EQ(si.nMax, 399);
    SendMessage(l, WM_HSCROLL, SB_PAGERIGHT, 0);
    RECT r{};
    SendMessage(l, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
    RECT client{};
    GetClientRect(l, &client);
    // A page to the right is one client width. It is read from the window because a vertical bar
    // takes part of the 120 pixels.
    EXPECT_EQ(r.left, -client.right);
    EXPECT_EQ(r.right - r.left, 400);
}

TEST_F(ListBoxControlTest, IntegralHeightShowsWholeItemsOnly) {
    // Created directly, since List would add LBS_NOINTEGRALHEIGHT and switch off the rounding
    // tested here.
    HWND l = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, 0, 0, 100,
                            100, FParent, nullptr, nullptr, nullptr);
    SendMessage(l, LB_SETITEMHEIGHT, 0, 16);
    // The item height is set before the resize, so the height of 70 is rounded down to four rows
    // of 16, which is 64.
    MoveWindow(l, 0, 0, 100, 70, TRUE);
    RECT c{};
    GetClientRect(l, &c);
    EXPECT_EQ(c.bottom, 64);
    HWND free = List(LBS_HASSTRINGS, 100, 70);   // LBS_NOINTEGRALHEIGHT
    GetClientRect(free, &c);
    EXPECT_EQ(c.bottom, 70);
}

TEST_F(ListBoxControlTest, SuspendedRedrawPaintsOnceWhenResumed) {
    HWND l = List(LBS_HASSTRINGS | LBS_OWNERDRAWFIXED);
    // Finishes the painting due from creation, so that the cleared record starts empty.
    FlushPaint();
    gDrawn.clear();
    SendMessage(l, WM_SETREDRAW, FALSE, 0);
    Add(l, {"a", "b", "c"});
    SendMessage(l, LB_SETCURSEL, 1, 0);
    FlushPaint();
    EXPECT_TRUE(gDrawn.empty());
    // The test invalidates nothing itself: switching redraw on must be enough to bring the paint.
    SendMessage(l, WM_SETREDRAW, TRUE, 0);
    FlushPaint();
    // Three additions and a selection came while redraw was off, yet each item is drawn once.
    EXPECT_EQ(gDrawn.size(), 3u);
}

TEST_F(ListBoxControlTest, TabStopsInDialogUnitsPlaceTheCellsOfAnItem) {
    HWND l = List(LBS_HASSTRINGS | LBS_USETABSTOPS, 240, 40);
    Add(l, {"i\ti"});
    int stop = 60;   // dialog units: four to an average character
    SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    FlushPaint();
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE letters{};
    // The average character width is the extent of the 52 letters divided by 52; the 26 added
    // later rounds it to the nearest pixel.
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A dialog unit is a quarter of the average width. With an average of 6, for example, the stop
    // is 60 * 6 / 4 = 90 pixels, and the 2 in front of the text makes 92.
    int expected = 2 + MulDiv(stop, (letters.cx + 26) / 52, 4);
    // The second "i" is the first ink right of the first one's cell.
    int second = -1;
    // Columns are scanned from left to right, starting at 12 to get past the first "i". Setting
    // second also ends the outer loop.
    for (int x = 12; x < 240 && second < 0; ++x)
        for (int y = 0; y < 16; ++y)
            if (GetWindowPixel(l, x, y) != GetSysColor(COLOR_WINDOW)) {
                second = x;
                break;
            }
    EXPECT_GE(second, expected);
    // Leaves up to three pixels for the blank edge of the letter before its ink.
    EXPECT_LE(second, expected + 3);
}

TEST_F(ListBoxControlTest, AParentMayChangeOrDestroyTheListFromItsNotifications) {
    HWND l = List(LBS_HASSTRINGS);
    Add(l, {"a", "b", "c"});
    // Item "b" is left without data, so its removal is not reported and the record below holds
    // just 11 and 33.
    SendMessage(l, LB_SETITEMDATA, 0, 11);
    SendMessage(l, LB_SETITEMDATA, 2, 33);
    // The deletion notice comes when the list already holds what is left.
    std::vector<LRESULT> counts;
    gOnDelete = [&](HWND list) { counts.push_back(SendMessage(list, LB_GETCOUNT, 0, 0)); };
    // The hook asks for the count while the list is still inside this message. It must see 2 here
    // and 0 during the reset, not the numbers from before.
    SendMessage(l, LB_DELETESTRING, 0, 0);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(counts, (std::vector<LRESULT>{2, 0}));
    EXPECT_EQ(gDeleted, (std::vector<LONG_PTR>{11, 33}));
    // A choice whose handler destroys the list.
    Add(l, {"x", "y"});
    // The list is destroyed from inside its own handling of the mouse, so after sending the notice
    // it must not use its state again.
    gOnCommand = [](HWND list, WORD code) {
        if (code == LBN_SELCHANGE) DestroyWindow(list);
    };
    // The rest of Click still runs once the window is gone, with a handle that no longer names a
    // window.
    Click(l, 20, 16 + 4);
    EXPECT_FALSE(IsWindow(l));
}

TEST_F(ListBoxControlTest, DraggingWithTheButtonDownFollowsThePointerAndNotifiesOnRelease) {
    // Four of the seven items are in view, which leaves room to scroll during the drag.
    HWND l = List(LBS_HASSTRINGS, 120, 64);
    Add(l, {"a0", "a1", "a2", "a3", "a4", "a5", "a6"});
    auto at = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(l, &p);
        return p;
    };
    InputMouseMove(at(20, 20));
    InputMouseButton(at(20, 20), MouseButton::Left, true);
    Pump();
    // A y of 52 is in the row of item 3.
    InputMouseMove(at(20, 52));
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    // The selection has moved already, but the parent is not told while the button is down.
    EXPECT_TRUE(std::find(gNotices.begin(), gNotices.end(), LBN_SELCHANGE) == gNotices.end());
    InputMouseMove(at(20, 90));   // below the client: scrolls on
    Pump();
    // One move below the client scrolls by one row, and the selection takes the new bottom row: 1
    // + 3 = 4.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 4);
    InputMouseButton(at(20, 90), MouseButton::Left, false);
    Pump();
    // The whole drag counts as one choice, although the selection passed over items 1, 3 and 4.
    EXPECT_EQ(std::count(gNotices.begin(), gNotices.end(), LBN_SELCHANGE), 1);
    // The capture, which let the list follow the pointer outside its client, has to be given back
    // on release.
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
