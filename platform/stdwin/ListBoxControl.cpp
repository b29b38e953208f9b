// ListBoxControl: the "LISTBOX" window class: its item store, selection,
// geometry, keyboard and mouse handling, painting and owner-draw messages.
#include "platform/stdwin/ListBoxControl.h"

#include "platform/win/ScrollBarControl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Runs a list box window from a per-window ListBox record that a map finds by window handle;
// WM_NCCREATE makes the record and WM_NCDESTROY removes it. The window procedure turns messages
// into calls on small helpers that change items, selection, caret or top index and then invalidate
// what they touched. Item rectangles are worked out afresh from the top index and the current
// client size, so changes of size, height or content must be followed by clamping the top index
// and refreshing the scroll bars. Keys and mouse report selection changes to the parent with
// LBN_SELCHANGE; the LB_ messages change the selection without it.
struct Item {
    std::string text;
    // In a list without strings this is the lParam given on insertion; LB_SETITEMDATA can replace
    // it in any list. Zero means that SendDeleteItem sends nothing for the item.
    LONG_PTR data = 0;
    bool selected = false;   // multiple and extended selection only
    // Starts as a copy of the list's itemHeight, then MeasureItem or LB_SETITEMHEIGHT replaces it.
    // HeightOf reads it only while Variable holds.
    int height = 0;          // variable heights only
};

// Single keeps its choice in ListBox::selected, the other two in the flag of each Item. The mode
// is not stored: ModeOf derives it from the style bits at each call.
enum class Mode { Single, Multiple, Extended };

// State of one list window, owned by the map in Lists(). The fields selected, caret and anchor are
// item indexes with -1 for none, so any code that adds or removes items has to adjust them
// together with the vector.
struct ListBox {
    HWND wnd = nullptr;
    std::vector<Item> items;
    int selected = -1;       // single selection
    int caret = -1;          // the item with the focus rectangle
    int anchor = -1;         // where a Shift range starts
    // First item shown. ClampTop holds it between 0 and MaxTop, and in a multi-column list on the
    // first index of a column.
    int top = 0;
    // Pixels per row wherever Variable does not hold, and the height offered to the parent in
    // MeasureItem, which may change it.
    int itemHeight = 13;
    // Pixels; 0 means not set, and ColumnWidth then answers 120.
    int columnWidth = 0;
    // Scrollable width in pixels of a single-column list. SetHorzPos keeps horzPos from going past
    // this minus the client width.
    int horzExtent = 0;
    int horzPos = 0;
    std::vector<int> tabStops;   // dialog units; empty = every 32
    // Null stands for the stock DEFAULT_GUI_FONT when drawing and measuring, while WM_GETFONT
    // returns the null itself. The list never deletes this font.
    HFONT font = nullptr;
    // While false, Invalidate, InvalidateItem and UpdateScrollBars do nothing; WM_SETREDRAW with a
    // nonzero wParam makes up for both at once.
    bool redraw = true;
    bool focused = false;
    bool tracking = false;       // a left press is being followed
    bool pressOnItem = false;
    // Gathers whether the press or a later drag step changed the selection. Release needs it to
    // decide whether a double click deserves LBN_SELCHANGE.
    bool changedWhileTracking = false;
    bool doubleClick = false;
    // Stops re-entry: setting a bar can show or hide it, which changes the client size and can
    // lead back to UpdateScrollBars through WM_SIZE.
    bool updatingScroll = false;
    // The bars the window was created with: they hide while not needed, so
    // the style alone cannot tell.
    bool wantsVScroll = false;
    bool wantsHScroll = false;
    // The type-ahead prefix so far. It is dropped after a pause longer than ListBoxTypeAheadMs, by
    // a mouse press and by a movement key.
    std::string typed;
    DWORD typedAt = 0;
    // Wheel movement that has not yet added up to a full WHEEL_DELTA, with its sign.
    int wheelRest = 0;
};

// The map is allocated on first use and never deleted, so a window message that arrives while
// static objects are being destroyed still finds it. Each ListBox keeps its address as other
// windows come and go, so a reference stays good until its own window is destroyed.
std::unordered_map<HWND, std::unique_ptr<ListBox>>& Lists() {
    static auto* map = new std::unordered_map<HWND, std::unique_ptr<ListBox>>;
    return *map;
}

// Null means the window has no record, either before WM_NCCREATE or after WM_NCDESTROY. Calling it
// again after sending messages is the way to learn whether the list survived them.
ListBox* Find(HWND wnd) {
    auto it = Lists().find(wnd);
    return it == Lists().end() ? nullptr : it->second.get();
}

// Read from the window each time, so a style changed with SetWindowLong counts from the next call
// on.
DWORD StyleOf(const ListBox& lb) { return static_cast<DWORD>(GetWindowLong(lb.wnd, GWL_STYLE)); }
// True when at least one of the given bits is set, not necessarily all; OwnerDraw passes two bits
// and relies on this.
bool Has(const ListBox& lb, DWORD style) { return (StyleOf(lb) & style) != 0; }
int Count(const ListBox& lb) { return static_cast<int>(lb.items.size()); }
bool Valid(const ListBox& lb, int i) { return i >= 0 && i < Count(lb); }

Mode ModeOf(const ListBox& lb) {
    DWORD s = StyleOf(lb);
    // Tested first, so a list created with both selection styles behaves as extended.
    if (s & LBS_EXTENDEDSEL) return Mode::Extended;
    if (s & LBS_MULTIPLESEL) return Mode::Multiple;
    return Mode::Single;
}

bool OwnerDraw(const ListBox& lb) { return Has(lb, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// The multi-column style overrides variable heights, because PerColumn divides the client height
// by one common row height.
bool Variable(const ListBox& lb) { return Has(lb, LBS_OWNERDRAWVARIABLE) && !Has(lb, LBS_MULTICOLUMN); }
// Decides how an lParam is read on insertion and in searches: as a pointer to text when true, as a
// plain value to store or compare when false.
bool KeepsStrings(const ListBox& lb) { return !OwnerDraw(lb) || Has(lb, LBS_HASSTRINGS); }

RECT Client(const ListBox& lb) {
    RECT r{};
    GetClientRect(lb.wnd, &r);
    return r;
}

UINT ControlId(const ListBox& lb) { return static_cast<UINT>(GetWindowLong(lb.wnd, GWL_ID)); }

// Without LBS_NOTIFY even the focus codes stay unsent. SendMessage returns only after the parent
// has handled the code, and its handler may destroy the list, so callers make this their last use
// of lb.
void Notify(const ListBox& lb, WORD code) {
    if (!Has(lb, LBS_NOTIFY)) return;
    HWND parent = GetParent(lb.wnd);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(ControlId(lb)), code), reinterpret_cast<LPARAM>(lb.wnd));
}

HFONT FontOf(const ListBox& lb) {
    return lb.font ? lb.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// --- geometry -------------------------------------------------------------------

int HeightOf(const ListBox& lb, int i) {
    // An index outside the items gets the common height. Paint depends on that for the focus
    // rectangle of an empty list.
    if (Variable(lb) && Valid(lb, i)) return lb.items[static_cast<size_t>(i)].height;
    return lb.itemHeight;
}

int ClientHeight(const ListBox& lb) {
    RECT r = Client(lb);
    return r.bottom - r.top;
}

int ClientWidth(const ListBox& lb) {
    RECT r = Client(lb);
    return r.right - r.left;
}

// Items in one column of a multi-column list.
int PerColumn(const ListBox& lb) { return std::max(1, ClientHeight(lb) / std::max(1, lb.itemHeight)); }

int ColumnWidth(const ListBox& lb) { return lb.columnWidth > 0 ? lb.columnWidth : 120; }

// Whole items that fit from the top index down (at least one).
int FullyVisible(const ListBox& lb) {
    // Counts whole columns times rows. A client 260 wide and 100 high with 120-pixel columns and
    // 13-pixel rows holds 2 * 7 = 14 items.
    if (Has(lb, LBS_MULTICOLUMN))
        return PerColumn(lb) * std::max(1, ClientWidth(lb) / std::max(1, ColumnWidth(lb)));
    if (!Variable(lb)) return std::max(1, ClientHeight(lb) / std::max(1, lb.itemHeight));
    // Adds up real heights from the top item: with rows of 20 in a client of 50, the third brings
    // the sum to 60 and ends the loop, so the answer is 2.
    int h = ClientHeight(lb), used = 0, n = 0;
    for (int i = lb.top; i < Count(lb); ++i) {
        used += HeightOf(lb, i);
        if (used > h) break;
        ++n;
    }
    // At least one even when the top item is taller than the client, so that paging always moves.
    return std::max(1, n);
}

// The largest top index that still fills the client (no empty space below the last item).
int MaxTop(const ListBox& lb) {
    int n = Count(lb);
    if (n == 0) return 0;
    if (Has(lb, LBS_MULTICOLUMN)) {
        // The column count is rounded up: 20 items at 7 per column make (20 + 6) / 7 = 3 columns.
        // With 2 of them visible, the largest top is (3 - 2) * 7 = 7.
        int per = PerColumn(lb);
        int columns = (n + per - 1) / per;
        int visibleColumns = std::max(1, ClientWidth(lb) / std::max(1, ColumnWidth(lb)));
        return std::max(0, columns - visibleColumns) * per;
    }
    if (!Variable(lb)) return std::max(0, n - std::max(1, ClientHeight(lb) / std::max(1, lb.itemHeight)));
    // Walks back from the end while items still fit. Heights 20, 30, 10, 40 in a client of 60: 40
    // fits, 10 makes 50, 30 would make 80, so the answer is index 2.
    int h = ClientHeight(lb), used = 0, top = n;
    while (top > 0 && used + HeightOf(lb, top - 1) <= h) used += HeightOf(lb, --top);
    // If the last item alone is taller than the client, the loop never moves and top is still n;
    // the last item is then the limit.
    return std::min(top, n - 1);
}

int ClampTop(const ListBox& lb, int top) {
    // Goes back to the start of the column: with 7 per column, 9 becomes 7. MaxTop is a multiple
    // of the same number, so the clamp cannot break the alignment.
    if (Has(lb, LBS_MULTICOLUMN)) top -= top % PerColumn(lb);
    return std::clamp(top, 0, MaxTop(lb));
}

// Client coordinates of an item, which may lie partly or wholly outside the client. The index is
// not checked against the item count, so index 0 of an empty list gives the place of a first item.
RECT ItemRect(const ListBox& lb, int i) {
    RECT r{};
    if (Has(lb, LBS_MULTICOLUMN)) {
        int per = PerColumn(lb);
        // With 7 rows per column and top at 7, item 16 is in column 2 - 1 = 1 and row 16 % 7 = 2;
        // at 120 by 13 pixels its corner is (120, 26).
        int column = i / per - lb.top / per;
        r.left = column * ColumnWidth(lb);
        r.right = r.left + ColumnWidth(lb);
        r.top = (i % per) * lb.itemHeight;
        r.bottom = r.top + lb.itemHeight;
        return r;
    }
    int y = 0;
    // Heights differ, so the offset is a sum over the items between top and i. Items above top
    // come out with a negative y.
    if (Variable(lb)) {
        if (i >= lb.top)
            for (int k = lb.top; k < i; ++k) y += HeightOf(lb, k);
        else
            for (int k = i; k < lb.top; ++k) y -= HeightOf(lb, k);
    } else {
        y = (i - lb.top) * lb.itemHeight;
    }
    // Horizontal scrolling moves the whole row left. The row is never narrower than the client, so
    // the highlight of a selected item reaches the right edge.
    r.left = -lb.horzPos;
    r.right = r.left + std::max(ClientWidth(lb), lb.horzExtent);
    r.top = y;
    r.bottom = y + HeightOf(lb, i);
    return r;
}

// The item under a client point, or -1.
int ItemAt(const ListBox& lb, POINT p) {
    RECT c = Client(lb);
    // PtInRect leaves out the right and bottom edges. A point inside the client but past the last
    // item also ends as -1, after the loop.
    if (!PtInRect(&c, p)) return -1;
    for (int i = lb.top; i < Count(lb); ++i) {
        RECT r = ItemRect(lb, i);
        if (PtInRect(&r, p)) return i;
        if (!Has(lb, LBS_MULTICOLUMN) && r.top >= c.bottom) break;
        if (Has(lb, LBS_MULTICOLUMN) && r.left >= c.right) break;
    }
    return -1;
}

// The item nearest to a point anywhere: the point is brought into the client
// first; below the last item that item is nearest.
int NearestItem(const ListBox& lb, POINT p) {
    int n = Count(lb);
    if (n == 0) return -1;
    RECT c = Client(lb);
    // An empty client has no point to bring the mouse to, and std::clamp requires that its low
    // bound not exceed the high one.
    if (c.right <= c.left || c.bottom <= c.top) return lb.top < n ? lb.top : n - 1;
    // The far edges are reduced by one because PtInRect does not count them as inside.
    POINT inside{std::clamp<LONG>(p.x, c.left, c.right - 1), std::clamp<LONG>(p.y, c.top, c.bottom - 1)};
    int i = ItemAt(lb, inside);
    return i >= 0 ? i : n - 1;
}

void Invalidate(const ListBox& lb) {
    if (lb.redraw) InvalidateRect(lb.wnd, nullptr, TRUE);
}

void InvalidateItem(const ListBox& lb, int i) {
    // An index of -1 is simply ignored, so callers can pass an old selection or caret without
    // checking it. The rectangle depends on the current top.
    if (!lb.redraw || !Valid(lb, i)) return;
    RECT r = ItemRect(lb, i);
    InvalidateRect(lb.wnd, &r, TRUE);
}

void UpdateScrollBars(ListBox& lb) {
    // Nothing is sent to the bars while redraw is off; WM_SETREDRAW calls this again when it is
    // turned back on.
    if (!lb.redraw || lb.updatingScroll) return;
    lb.updatingScroll = true;
    DWORD style = StyleOf(lb);
    // A hidden bar has lost its style bit. Adding the bit back from the creation style lets the
    // bar be updated, and so shown again, once the items no longer fit.
    if (lb.wantsVScroll) style |= WS_VSCROLL;
    if (lb.wantsHScroll) style |= WS_HSCROLL;
    int n = Count(lb);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (style & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    if (style & LBS_MULTICOLUMN) {
        if (style & WS_HSCROLL) {
            // This bar counts columns, not items. With 20 items at 7 per column nMax is 2, and a
            // top index of 7 is position 1; Scroll multiplies back.
            int per = PerColumn(lb);
            si.nMin = 0;
            si.nMax = std::max(0, (n + per - 1) / per - 1);
            si.nPage = static_cast<UINT>(std::max(1, ClientWidth(lb) / std::max(1, ColumnWidth(lb))));
            si.nPos = lb.top / per;
            SetScrollInfo(lb.wnd, SB_HORZ, &si, TRUE);
        }
    } else {
        if (style & WS_VSCROLL) {
            si.nMin = 0;
            si.nMax = std::max(0, n - 1);
            // A bar can reach nMax - nPage + 1. For 50 equal rows with 10 visible that is 49 - 10
            // + 1 = 40, the same as MaxTop. An empty list has page 0.
            si.nPage = static_cast<UINT>(n == 0 ? 0 : std::min(n, FullyVisible(lb)));
            si.nPos = lb.top;
            SetScrollInfo(lb.wnd, SB_VERT, &si, TRUE);
        }
        if (style & WS_HSCROLL) {
            si.nMin = 0;
            // The last pixel, not the width: an extent of 300 in a client of 200 gives 299 - 200 +
            // 1 = 100, the same limit as in SetHorzPos.
            si.nMax = std::max(0, lb.horzExtent - 1);
            si.nPage = static_cast<UINT>(ClientWidth(lb));
            si.nPos = lb.horzPos;
            SetScrollInfo(lb.wnd, SB_HORZ, &si, TRUE);
        }
    }
    lb.updatingScroll = false;
}

void SetTop(ListBox& lb, int top) {
    // Callers pass raw targets such as top - 1 or the item count and leave the limits to this
    // line. Comparing after the clamp saves a repaint when the list is already at its end.
    top = ClampTop(lb, top);
    if (top == lb.top) return;
    lb.top = top;
    Invalidate(lb);
    UpdateScrollBars(lb);
}

void SetHorzPos(ListBox& lb, int pos) {
    // Passing the current position again is useful too: after the extent shrinks or the client
    // widens, it pulls horzPos back into range.
    pos = std::clamp(pos, 0, std::max(0, lb.horzExtent - ClientWidth(lb)));
    if (pos == lb.horzPos) return;
    lb.horzPos = pos;
    Invalidate(lb);
    UpdateScrollBars(lb);
}

// Scrolls so the item is wholly visible (or, when partly is enough, at least partly).
void EnsureVisible(ListBox& lb, int i, bool partlyEnough = false) {
    if (!Valid(lb, i)) return;
    // An item above the view becomes the top one; in a multi-column list SetTop then goes back to
    // the start of its column.
    if (i < lb.top) {
        SetTop(lb, i);
        return;
    }
    if (Has(lb, LBS_MULTICOLUMN)) {
        int per = PerColumn(lb);
        int visibleColumns = std::max(1, ClientWidth(lb) / std::max(1, ColumnWidth(lb)));
        int column = i / per, topColumn = lb.top / per;
        // Scrolls only until the item's column is the last visible one. Item 30 at 7 per column is
        // in column 4; with 2 columns visible the new top is (4 - 2 + 1) * 7 = 21.
        if (column >= topColumn + visibleColumns) SetTop(lb, (column - visibleColumns + 1) * per);
        return;
    }
    RECT r = ItemRect(lb, i);
    int h = ClientHeight(lb);
    if (r.bottom <= h || (partlyEnough && r.top < h)) return;
    if (!Variable(lb)) {
        // Puts the item on the last whole row: item 20 with 7 rows gives top 14, showing 14 to 20.
        SetTop(lb, i - std::max(1, h / std::max(1, lb.itemHeight)) + 1);
        return;
    }
    // The same with uneven heights: goes upwards from the item while its predecessors still fit
    // above it. An item taller than the client becomes the top itself.
    int top = i, used = HeightOf(lb, i);
    while (top > 0 && used + HeightOf(lb, top - 1) <= h) used += HeightOf(lb, --top);
    SetTop(lb, top);
}

// --- selection ------------------------------------------------------------------

bool IsSelected(const ListBox& lb, int i) {
    if (!Valid(lb, i)) return false;
    return ModeOf(lb) == Mode::Single ? lb.selected == i : lb.items[static_cast<size_t>(i)].selected;
}

void SetCaret(ListBox& lb, int i) {
    if (lb.caret == i) return;
    // The focus rectangle is drawn only while the list has the focus, so only then do the old and
    // the new place need repainting. The old one is invalidated before the index is overwritten.
    if (lb.focused) InvalidateItem(lb, lb.caret);
    lb.caret = i;
    if (lb.focused) InvalidateItem(lb, lb.caret);
}

// Single selection: returns whether the selection changed.
bool SelectSingle(ListBox& lb, int i) {
    // Any invalid index clears the selection. The caret then stays where it was, so keys go on
    // from there.
    if (!Valid(lb, i)) i = -1;
    bool changed = lb.selected != i;
    if (changed) {
        InvalidateItem(lb, lb.selected);
        lb.selected = i;
        InvalidateItem(lb, i);
    }
    if (i >= 0) SetCaret(lb, i);
    return changed;
}

bool SetItemSelected(ListBox& lb, int i, bool on) {
    if (!Valid(lb, i)) return false;
    Item& item = lb.items[static_cast<size_t>(i)];
    // Reporting false for an unchanged item lets SelectRange combine the results into a true
    // answer to whether anything changed, which decides on LBN_SELCHANGE.
    if (item.selected == on) return false;
    item.selected = on;
    InvalidateItem(lb, i);
    return true;
}

// Selects exactly the items first..last (either order); others are cleared unless kept.
bool SelectRange(ListBox& lb, int first, int last, bool keepOthers) {
    if (first > last) std::swap(first, last);
    bool changed = false;
    // Visits each item once and repaints only those whose state differs. With 1 and 2 selected,
    // the range 4 to 2 without keepOthers clears 1, leaves 2 and adds 3 and 4.
    for (int i = 0; i < Count(lb); ++i) {
        bool inside = i >= first && i <= last;
        if (inside)
            changed |= SetItemSelected(lb, i, true);
        else if (!keepOthers)
            changed |= SetItemSelected(lb, i, false);
    }
    return changed;
}

// --- storage --------------------------------------------------------------------

// Indexes at or after an inserted item move down by one.
void ShiftForInsert(ListBox& lb, int at) {
    // The insert position is never negative here, so -1 stays -1. A selection at 2 becomes 3 when
    // something is inserted at 2, and so stays on the same item.
    for (int* v : {&lb.selected, &lb.caret, &lb.anchor})
        if (*v >= at) ++*v;
}

void ShiftForDelete(ListBox& lb, int at) {
    int n = Count(lb);   // after the deletion
    // A deleted selection is gone, whereas the caret and anchor below pass to a neighbour so that
    // keys still have a starting point.
    if (lb.selected == at)
        lb.selected = -1;
    else if (lb.selected > at)
        --lb.selected;
    // The item that slid into the gap takes over, or the new last one: deleting item 4 of five
    // leaves n = 4 and moves a caret at 4 to 3.
    for (int* v : {&lb.caret, &lb.anchor}) {
        if (*v > at)
            --*v;
        else if (*v == at)
            *v = n == 0 ? -1 : std::min(at, n - 1);
    }
    // Keeps the same item at the top when one above it disappears. DeleteItem clamps the result
    // afterwards.
    if (lb.top > at) --lb.top;
}

// Asks the parent for a height. With a valid index the answer goes to that item; with -1, as
// WM_CREATE uses for fixed owner-draw lists, it becomes the common itemHeight.
void MeasureItem(ListBox& lb, int i) {
    HWND parent = GetParent(lb.wnd);
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = ControlId(lb);
    mis.itemID = static_cast<UINT>(i);
    mis.itemWidth = static_cast<UINT>(ClientWidth(lb));
    // The current height is filled in beforehand, so it stands if there is no parent or the parent
    // leaves the field alone.
    mis.itemHeight = static_cast<UINT>(lb.itemHeight);
    mis.itemData = Valid(lb, i) ? static_cast<UINT_PTR>(lb.items[static_cast<size_t>(i)].data) : 0;
    if (parent) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // A height of at least 1 keeps divisions and scrolling meaningful; LB_SETITEMHEIGHT accepts
    // the same range of 1 to 255.
    int h = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
    if (Valid(lb, i))
        lb.items[static_cast<size_t>(i)].height = h;
    else
        lb.itemHeight = h;
}

// Tells the parent about an item already taken out (its data is the parent's to free).
void SendDeleteItem(HWND wnd, UINT id, int i, LONG_PTR data) {
    HWND parent = GetParent(wnd);
    // Takes the window and id instead of a ListBox, so it can still be called after a handler has
    // destroyed the list.
    if (data == 0 || !parent) return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = id;
    dis.itemID = static_cast<UINT>(i);
    dis.hwndItem = wnd;
    dis.itemData = static_cast<UINT_PTR>(data);
    SendMessage(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT InsertItem(ListBox& lb, int at, LPARAM lp) {
    Item item;
    if (KeepsStrings(lb))
        item.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else
        item.data = lp;
    // A negative position means LB_ADDSTRING: sorted if the style asks for it, otherwise at the
    // end. LB_INSERTSTRING passes a real position and so never sorts.
    if (at < 0) {
        at = Count(lb);
        if (Has(lb, LBS_SORT) && KeepsStrings(lb)) {
            // After every item that does not sort after it: equal texts keep their order.
            auto pos = std::upper_bound(lb.items.begin(), lb.items.end(), item.text, [](const std::string& s, const Item& x) {
                return CompareListBoxStrings(s.c_str(), x.text.c_str()) < 0;
            });
            at = static_cast<int>(pos - lb.items.begin());
        }
    }
    // Checked before anything is changed. A position equal to the count is allowed and appends.
    if (at > Count(lb)) return LB_ERR;
    item.height = lb.itemHeight;
    // The item is stored and the indexes shifted before MeasureItem sends to the parent, so a
    // handler that queries the list sees the new item in place.
    lb.items.insert(lb.items.begin() + at, std::move(item));
    ShiftForInsert(lb, at);
    if (Variable(lb)) MeasureItem(lb, at);
    Invalidate(lb);
    UpdateScrollBars(lb);
    return at;
}

// The list is consistent before the parent hears of the removal: its handler
// may look at the list, change it or even destroy it.
LRESULT DeleteItem(ListBox& lb, int i) {
    if (!Valid(lb, i)) return LB_ERR;
    // Everything needed after the removal is copied now, since the item is about to be erased and
    // lb may not outlive the message to the parent.
    HWND wnd = lb.wnd;
    UINT id = ControlId(lb);
    LONG_PTR data = lb.items[static_cast<size_t>(i)].data;
    lb.items.erase(lb.items.begin() + i);
    ShiftForDelete(lb, i);
    // One item fewer can lower MaxTop; without the clamp, empty space would open below the last
    // item.
    lb.top = ClampTop(lb, lb.top);
    Invalidate(lb);
    UpdateScrollBars(lb);
    // Counted before the parent is told, because lb must not be touched after that.
    LRESULT left = Count(lb);
    SendDeleteItem(wnd, id, i, data);
    return left;
}

void ResetContent(ListBox& lb) {
    // The items are moved out first, so a parent that queries the list during the WM_DELETEITEM
    // messages finds it already empty. The loop at the end uses only local copies.
    std::vector<Item> gone;
    gone.swap(lb.items);
    lb.selected = lb.caret = lb.anchor = -1;
    lb.top = 0;
    lb.horzPos = 0;
    Invalidate(lb);
    UpdateScrollBars(lb);
    HWND wnd = lb.wnd;
    UINT id = ControlId(lb);
    for (size_t i = 0; i < gone.size(); ++i) SendDeleteItem(wnd, id, static_cast<int>(i), gone[i].data);
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    // An empty prefix passes this test and matches every text.
    if (text.size() < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (AnsiUpperByte(static_cast<unsigned char>(text[k])) != AnsiUpperByte(static_cast<unsigned char>(prefix[k])))
            return false;
    return true;
}

// Searches from the item after start round to start itself; -1 starts at the top.
LRESULT FindString(const ListBox& lb, int start, LPARAM lp, bool exact) {
    int n = Count(lb);
    if (n == 0) return LB_ERR;
    // An index outside the list starts from the top as -1 does. From 2 in a list of five the order
    // is 3, 4, 0, 1, 2, so the start item is tried last.
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const Item& item = lb.items[static_cast<size_t>(i)];
        // Without strings the value itself is compared with lParam, and exact makes no difference.
        if (!KeepsStrings(lb)) {
            if (item.data == lp) return i;
            continue;
        }
        const char* s = lp ? reinterpret_cast<const char*>(lp) : "";
        // Equal length together with a matching prefix means the whole text matches, still
        // ignoring case.
        if (exact ? (item.text.size() == std::strlen(s) && StartsWithIgnoringCase(item.text, s))
                  : StartsWithIgnoringCase(item.text, s))
            return i;
    }
    return LB_ERR;
}

// --- user actions ---------------------------------------------------------------

// Moves the caret as a key does, selecting by the list's mode; returns whether
// the selection changed.
bool MoveByKey(ListBox& lb, int to, bool shift, bool ctrl) {
    // Needs at least one item, otherwise the upper bound would be below the lower one; KeyDown and
    // TypeAhead both return early for an empty list.
    to = std::clamp(to, 0, Count(lb) - 1);
    bool changed = false;
    switch (ModeOf(lb)) {
    case Mode::Single: changed = SelectSingle(lb, to); break;
    // Here keys move only the focus rectangle, and Space toggles the item under it, so no change
    // of selection is reported.
    case Mode::Multiple: SetCaret(lb, to); break;
    case Mode::Extended:
        if (ctrl && !shift) {
            SetCaret(lb, to);
            break;
        }
        // A move without Shift sets a new anchor. With the anchor at 3, Shift moves to 5 and then
        // 4 select 3 to 5 and then 3 to 4.
        if (!shift || lb.anchor < 0) lb.anchor = to;
        changed = SelectRange(lb, lb.anchor, to, ctrl);
        SetCaret(lb, to);
        break;
    }
    EnsureVisible(lb, to);
    return changed;
}

void KeyDown(ListBox& lb, WPARAM vk) {
    int n = Count(lb);
    if (n == 0) return;
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int from = lb.caret >= 0 ? lb.caret : (ModeOf(lb) == Mode::Single ? lb.selected : -1);
    // In a single column a page is one row short of the view, so one row stays visible as a link:
    // 10 visible rows move by 9. Multi-column lists move by all whole columns.
    int page = std::max(1, FullyVisible(lb) - (Has(lb, LBS_MULTICOLUMN) ? 0 : 1));
    // With 1 here, Left and Right act like Up and Down in a single-column list; otherwise they
    // jump to the same row of the next column.
    int per = Has(lb, LBS_MULTICOLUMN) ? PerColumn(lb) : 1;
    int to;
    switch (vk) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_LEFT: to = from - per; break;
    case VK_RIGHT: to = from + per; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    // Handled apart from the movement keys: it changes the selection at the caret and leaves the
    // caret there. In single mode it does nothing.
    case VK_SPACE: {
        if (from < 0) return;
        bool changed = false;
        if (ModeOf(lb) == Mode::Multiple) {
            changed = SetItemSelected(lb, from, !IsSelected(lb, from));
        } else if (ModeOf(lb) == Mode::Extended) {
            if (ctrl)
                changed = SetItemSelected(lb, from, !IsSelected(lb, from));
            else if (shift && lb.anchor >= 0)
                changed = SelectRange(lb, lb.anchor, from, false);
            else
                changed = SelectRange(lb, from, from, false);
            // With Shift held the anchor stays, so the next range starts from the same item.
            if (!shift) lb.anchor = from;
        }
        if (changed) Notify(lb, LBN_SELCHANGE);
        return;
    }
    default: return;
    }
    lb.typed.clear();   // moving by keys starts a new type-ahead
    if (from < 0) to = 0;   // nothing chosen yet: any move starts at the first item
    if (MoveByKey(lb, to, shift, ctrl)) Notify(lb, LBN_SELCHANGE);
}

void TypeAhead(ListBox& lb, char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Control characters such as Enter or Backspace are not part of a prefix, and a list without
    // strings has no text to search.
    if (c < 32 || Count(lb) == 0 || !KeepsStrings(lb)) return;
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps round to zero.
    if (now - lb.typedAt > ListBoxTypeAheadMs) lb.typed.clear();
    lb.typedAt = now;
    // KeyDown has already used this Space to select. Inside a started prefix a space is an
    // ordinary character.
    if (c == ' ' && lb.typed.empty() && ModeOf(lb) != Mode::Single) return;   // Space selects there
    lb.typed += ch;
    int from = lb.caret >= 0 ? lb.caret : lb.selected;
    // The same letter again steps to the next item starting with it; a longer
    // prefix first tries the current item.
    bool repeated = lb.typed.size() > 1 &&
                    std::all_of(lb.typed.begin(), lb.typed.end(), [&](char x) { return x == lb.typed[0]; });
    LRESULT found;
    // Typing "bbb" searches for "b" after the current item each time, so it walks through the
    // items starting with b and wraps round at the end.
    if (lb.typed.size() == 1 || repeated) {
        char one[2] = {lb.typed[0], 0};
        found = FindString(lb, from, reinterpret_cast<LPARAM>(one), false);
    } else {
        // FindString begins after its start index, so one less makes it try the current item
        // first. For item 0 or no item, -1 has the same effect.
        found = FindString(lb, from > 0 ? from - 1 : -1, reinterpret_cast<LPARAM>(lb.typed.c_str()), false);
    }
    if (found < 0) return;
    if (MoveByKey(lb, static_cast<int>(found), false, false)) Notify(lb, LBN_SELCHANGE);
}

// A press (or the press of a double click) at a client point.
void Press(HWND wnd, POINT p, WPARAM keys, bool doubleClick) {
    if (GetFocus() != wnd) SetFocus(wnd);
    ListBox* alive = Find(wnd);   // focus handlers may have destroyed the list
    if (!alive) return;
    ListBox& lb = *alive;
    lb.typed.clear();
    int i = ItemAt(lb, p);
    lb.pressOnItem = i >= 0;
    lb.doubleClick = doubleClick;
    lb.changedWhileTracking = false;
    if (i < 0) return;
    bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    bool changed = false;
    switch (ModeOf(lb)) {
    case Mode::Single: changed = SelectSingle(lb, i); break;
    case Mode::Multiple:
        changed = SetItemSelected(lb, i, !IsSelected(lb, i));
        SetCaret(lb, i);
        break;
    case Mode::Extended:
        // Shift selects from the anchor and leaves it in place, so several Shift clicks all
        // measure from the same item. The two other branches move the anchor to the clicked item.
        if (shift && lb.anchor >= 0) {
            changed = SelectRange(lb, lb.anchor, i, ctrl);
        } else if (ctrl) {
            changed = SetItemSelected(lb, i, !IsSelected(lb, i));
            lb.anchor = i;
        } else {
            changed = SelectRange(lb, i, i, false);
            lb.anchor = i;
        }
        SetCaret(lb, i);
        break;
    }
    lb.changedWhileTracking = changed;
    // A partly visible last row is left where it is. Scrolling it fully into view would move
    // another item under the pointer before the second press of a double click.
    EnsureVisible(lb, i, true);
    lb.tracking = true;
    SetCapture(lb.wnd);
    // LBN_DBLCLK is sent on the press, whereas LBN_SELCHANGE waits for Release. It comes last
    // because the handler may destroy the list.
    if (doubleClick) Notify(lb, LBN_DBLCLK);
}

void Track(ListBox& lb, POINT p, WPARAM keys) {
    if (!lb.tracking || !lb.pressOnItem) return;
    // In multiple mode a press toggles just its own item, and dragging adds nothing.
    if (ModeOf(lb) == Mode::Multiple) return;
    // Dragging past an edge scrolls one item at a time.
    int h = ClientHeight(lb);
    if (!Has(lb, LBS_MULTICOLUMN)) {
        // One item for each mouse message received outside the client; SetTop stops it at either
        // end.
        if (p.y < 0 && lb.top > 0) SetTop(lb, lb.top - 1);
        if (p.y >= h) SetTop(lb, lb.top + 1);
    }
    // Looked up after scrolling, so the item is the one now at the edge.
    int i = ItemAt(lb, p);
    if (i < 0) i = NearestItem(lb, p);
    if (i < 0) return;
    bool changed = false;
    if (ModeOf(lb) == Mode::Single) {
        changed = SelectSingle(lb, i);
    } else {
        // The range is built again from the anchor on each move, so drawing back deselects items
        // that were passed before. Ctrl keeps them and the rest of the selection.
        changed = SelectRange(lb, lb.anchor >= 0 ? lb.anchor : i, i, (keys & MK_CONTROL) != 0);
        SetCaret(lb, i);
    }
    lb.changedWhileTracking |= changed;
    EnsureVisible(lb, i);
}

void Release(ListBox& lb) {
    if (!lb.tracking) return;
    // Cleared before the capture is given up: the WM_CAPTURECHANGED this causes would otherwise
    // reset pressOnItem, and the notification below would be lost.
    lb.tracking = false;
    if (GetCapture() == lb.wnd) ReleaseCapture();
    // One notification per click; the second press of a double click only
    // notifies when it changed something.
    bool notify = lb.pressOnItem && (!lb.doubleClick || lb.changedWhileTracking);
    lb.pressOnItem = false;
    if (notify) Notify(lb, LBN_SELCHANGE);
}

// Focus lost or mode cancelled in the middle of a press: no notification.
void CancelTracking(ListBox& lb) {
    if (!lb.tracking) return;
    // Selection changes already made by the drag stay as they are; only the tracking ends.
    lb.tracking = false;
    lb.pressOnItem = false;
    if (GetCapture() == lb.wnd) ReleaseCapture();
}

void Scroll(ListBox& lb, bool vertical, WORD request) {
    bool columns = Has(lb, LBS_MULTICOLUMN);
    // Horizontal requests of a single-column list move within the extent.
    if (!vertical && !columns) {
        int line = 8, pageWidth = std::max(1, ClientWidth(lb));
        SCROLLINFO si;
        // The track position is a full int, while the scroll message itself carries only 16 bits
        // of it.
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(lb.wnd, SB_HORZ, &si);
        switch (request) {
        case SB_LINELEFT: SetHorzPos(lb, lb.horzPos - line); break;
        case SB_LINERIGHT: SetHorzPos(lb, lb.horzPos + line); break;
        case SB_PAGELEFT: SetHorzPos(lb, lb.horzPos - pageWidth); break;
        case SB_PAGERIGHT: SetHorzPos(lb, lb.horzPos + pageWidth); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetHorzPos(lb, si.nTrackPos); break;
        case SB_LEFT: SetHorzPos(lb, 0); break;
        case SB_RIGHT: SetHorzPos(lb, lb.horzExtent); break;
        default: break;
        }
        return;
    }
    // A multi-column list scrolls by whole columns for requests from either direction, since it
    // has no vertical position of its own.
    int step = columns ? PerColumn(lb) : 1;
    int page = columns ? FullyVisible(lb) : std::max(1, FullyVisible(lb) - 1);
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(lb.wnd, columns ? SB_HORZ : SB_VERT, &si);
    switch (request) {
    case SB_LINEUP: SetTop(lb, lb.top - step); break;
    case SB_LINEDOWN: SetTop(lb, lb.top + step); break;
    case SB_PAGEUP: SetTop(lb, lb.top - page); break;
    case SB_PAGEDOWN: SetTop(lb, lb.top + page); break;
    case SB_THUMBTRACK:
    // Turns a bar position back into an item index: with 7 per column, position 2 means item 14.
    case SB_THUMBPOSITION: SetTop(lb, si.nTrackPos * step); break;
    case SB_TOP: SetTop(lb, 0); break;
    case SB_BOTTOM: SetTop(lb, Count(lb)); break;
    default: break;
    }
}

void Wheel(ListBox& lb, int delta) {
    // Three lines apply if the system setting is not written. WHEEL_PAGESCROLL asks for a page
    // instead of a number of lines.
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int step = lines == WHEEL_PAGESCROLL ? std::max(1, FullyVisible(lb) - 1) : static_cast<int>(lines);
    if (Has(lb, LBS_MULTICOLUMN)) step = PerColumn(lb);
    // Fine-grained wheels send small deltas. Three of 50 add up to 150, which is one notch of 120
    // with 30 left over; negative movement works the same way, as the division rounds toward zero.
    lb.wheelRest += delta;
    int notches = lb.wheelRest / WHEEL_DELTA;
    lb.wheelRest -= notches * WHEEL_DELTA;
    // A positive delta means the wheel was turned away from the user and lowers the top index.
    if (notches) SetTop(lb, lb.top - notches * step);
}

// --- painting -------------------------------------------------------------------

// Average width of the letters, the unit of dialog-unit tab stops (4 per unit).
int AverageCharWidth(HDC dc) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(dc, letters, 52, &size);
    // Adding half the divisor rounds to the nearest pixel: 390 pixels for the 52 letters give 416
    // / 52 = 8.
    return (size.cx + 26) / 52;
}

std::vector<int> TabPixels(const ListBox& lb, HDC dc) {
    int unit = AverageCharWidth(dc);
    std::vector<int> stops;
    if (lb.tabStops.empty()) {
        // With a single stop TabbedTextOut repeats it at equal distances, so one value serves the
        // whole row. For letters 7 pixels wide it is 32 * 7 / 4 = 56.
        stops.push_back(MulDiv(32, unit, 4));
    } else {
        for (int t : lb.tabStops) stops.push_back(MulDiv(t, unit, 4));
    }
    return stops;
}

void DrawFocus(HDC dc, const RECT& r) { DrawFocusRect(dc, &r); }

void PaintStandardItem(const ListBox& lb, HDC dc, int i, const RECT& r, HBRUSH background, COLORREF text,
                       const std::vector<int>& tabs) {
    bool selected = IsSelected(lb, i);
    bool enabled = IsWindowEnabled(lb.wnd);
    // The whole row is filled first, and the text is then drawn over it with a transparent
    // background. This is also what removes an old highlight or focus rectangle.
    FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    const std::string& s = lb.items[static_cast<size_t>(i)].text;
    int x = r.left + 2;
    // The text start is also the tab origin, so columns scroll sideways with the text and do not
    // slip against it.
    if (Has(lb, LBS_USETABSTOPS))
        TabbedTextOut(dc, x, r.top, s.c_str(), static_cast<int>(s.size()), static_cast<int>(tabs.size()), tabs.data(),
                      x);
    else
        TextOut(dc, x, r.top, s.c_str(), static_cast<int>(s.size()));
}

void DrawOwnerItem(const ListBox& lb, HDC dc, int i, const RECT& r, UINT action, UINT state) {
    HWND parent = GetParent(lb.wnd);
    if (!parent) return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = ControlId(lb);
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = lb.wnd;
    dis.hDC = dc;
    dis.rcItem = r;
    // For the empty list's focus rectangle i is -1, so there is no item data and itemID has all
    // bits set.
    dis.itemData = Valid(lb, i) ? static_cast<UINT_PTR>(lb.items[static_cast<size_t>(i)].data) : 0;
    // The parent may select its own fonts and colours into the DC; restoring it keeps these from
    // reaching the next item. The clip holds its drawing within the item's rectangle.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
}

void Paint(ListBox& lb, HDC dc) {
    RECT client = Client(lb);
    int saved = SaveDC(dc);
    SelectObject(dc, FontOf(lb));
    // The parent (or the control reflecting it) chooses the colours.
    HBRUSH background = nullptr;
    if (HWND parent = GetParent(lb.wnd))
        background = reinterpret_cast<HBRUSH>(
            SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(lb.wnd)));
    // The text colour in the DC counts only if the parent returned a brush; otherwise both colours
    // fall back to the system's.
    COLORREF text = background ? GetTextColor(dc) : GetSysColor(COLOR_WINDOWTEXT);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    std::vector<int> tabs = TabPixels(lb, dc);
    bool owner = OwnerDraw(lb);
    bool enabled = IsWindowEnabled(lb.wnd);
    // Everything outside the items is background.
    HRGN rest = CreateRectRgnIndirect(&client);
    int n = Count(lb);
    for (int i = lb.top; i < n; ++i) {
        RECT r = ItemRect(lb, i);
        // Columns run off to the right and rows off the bottom, so the loop ends at the first item
        // past the matching edge.
        bool below = Has(lb, LBS_MULTICOLUMN) ? r.left >= client.right : r.top >= client.bottom;
        if (below) break;
        // Each item's rectangle is cut out of the background region, and FillRgn then paints only
        // what is left. Both regions belong to this function and must be deleted.
        HRGN item = CreateRectRgnIndirect(&r);
        CombineRgn(rest, rest, item, RGN_DIFF);
        DeleteObject(item);
        bool hasFocus = lb.focused && i == lb.caret;
        if (owner) {
            UINT state = (IsSelected(lb, i) ? ODS_SELECTED : 0) | (hasFocus ? ODS_FOCUS : 0) |
                         (enabled ? 0 : ODS_DISABLED);
            DrawOwnerItem(lb, dc, i, r, ODA_DRAWENTIRE, state);
        } else {
            PaintStandardItem(lb, dc, i, r, background, text, tabs);
            if (hasFocus) DrawFocus(dc, r);
        }
    }
    FillRgn(dc, rest, background);
    DeleteObject(rest);
    // An empty list still shows that it has the focus.
    if (n == 0 && lb.focused) {
        // Index 0 has no item here, so the rectangle is one row of the common height at the top of
        // the client.
        RECT r = ItemRect(lb, 0);
        if (owner)
            DrawOwnerItem(lb, dc, -1, r, ODA_FOCUS, ODS_FOCUS);
        else
            DrawFocus(dc, r);
    }
    RestoreDC(dc, saved);
}

// --- the procedure --------------------------------------------------------------

void FontChanged(ListBox& lb) {
    if (OwnerDraw(lb)) return;   // owner-drawn heights come from the parent or LB_SETITEMHEIGHT
    // A screen DC is enough to measure a font. The old font is selected back before the DC is
    // released, as a shared DC must not keep the list's font.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(lb));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    lb.itemHeight = std::clamp(static_cast<int>(tm.tmHeight), 1, 255);
}

LRESULT ListBoxProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The record has to exist before the messages that follow can be handled. The scroll bar
    // styles are taken from the creation data because the window's own style loses them when a bar
    // hides.
    if (msg == WM_NCCREATE) {
        auto lb = std::make_unique<ListBox>();
        lb->wnd = wnd;
        if (auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp)) {
            lb->wantsVScroll = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
            lb->wantsHScroll = (static_cast<DWORD>(cs->style) & WS_HSCROLL) != 0;
        }
        Lists()[wnd] = std::move(lb);
        return DefWindowProc(wnd, msg, wp, lp);
    }
    ListBox* found = Find(wnd);
    // Messages that come before WM_NCCREATE or after the record is gone get the default handling.
    if (!found) return DefWindowProc(wnd, msg, wp, lp);
    ListBox& lb = *found;
    switch (msg) {
    case WM_CREATE:
        lb.redraw = !Has(lb, LBS_NOREDRAW);
        FontChanged(lb);
        // One question covers all items of a fixed owner-draw list. Variable lists ask as each
        // item is inserted instead.
        if (Has(lb, LBS_OWNERDRAWFIXED)) MeasureItem(lb, -1);
        UpdateScrollBars(lb);
        return 0;
    case WM_NCDESTROY: {
        // The record is erased after the default handling, and from then on lb refers to nothing.
        LRESULT r = DefWindowProc(wnd, msg, wp, lp);
        Lists().erase(wnd);
        return r;
    }
    case WM_SETFONT:
        lb.font = reinterpret_cast<HFONT>(wp);
        FontChanged(lb);
        // Taller rows mean fewer fit, and shorter ones more, so the largest valid top has to be
        // worked out again.
        lb.top = ClampTop(lb, lb.top);
        UpdateScrollBars(lb);
        if (LOWORD(static_cast<std::uintptr_t>(lp))) Invalidate(lb);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lb.font);
    case WM_SETREDRAW:
        lb.redraw = wp != 0;
        if (lb.redraw) {
            UpdateScrollBars(lb);
            Invalidate(lb);
        }
        return 0;
    // Tells a dialog to leave the arrow keys and characters to the list, which needs them for
    // moving and type-ahead.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: {
        RECT r = Client(lb);
        HBRUSH background = nullptr;
        if (HWND parent = GetParent(wnd))
            background = reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORLISTBOX, wp, reinterpret_cast<LPARAM>(wnd)));
        FillRect(reinterpret_cast<HDC>(wp), &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    case WM_PAINT: {
        // A nonzero wParam is a DC supplied by the sender; drawing goes there without BeginPaint,
        // so the update region is left alone.
        if (wp) {
            Paint(lb, reinterpret_cast<HDC>(wp));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        if (dc) Paint(lb, dc);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        lb.focused = true;
        Invalidate(lb);
        Notify(lb, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Cleared first, so the repaint draws no focus rectangle.
        lb.focused = false;
        CancelTracking(lb);
        Invalidate(lb);
        Notify(lb, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE: Invalidate(lb); return 0;
    case WM_WINDOWPOSCHANGING: {
        // Integral height: the client shows whole items only.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (pos && !(pos->flags & SWP_NOSIZE) && !Has(lb, LBS_NOINTEGRALHEIGHT) && !Variable(lb) &&
            lb.itemHeight > 0) {
            RECT w{}, c = Client(lb);
            GetWindowRect(wnd, &w);
            // Borders and a horizontal bar, whatever takes height from the client. A height of 104
            // with a frame of 4 and 13-pixel rows leaves 100, so cy becomes 4 + 7 * 13 = 95.
            int frame = (w.bottom - w.top) - (c.bottom - c.top);
            int inside = pos->cy - frame;
            if (inside > lb.itemHeight) pos->cy = frame + inside / lb.itemHeight * lb.itemHeight;
        }
        return DefWindowProc(wnd, msg, wp, lp);
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT r = DefWindowProc(wnd, msg, wp, lp);
        // Looked up again because default handling can send further messages that end the window.
        // A wider client may also leave horzPos too large.
        if (ListBox* again = Find(wnd)) {
            again->top = ClampTop(*again, again->top);
            SetHorzPos(*again, again->horzPos);
            UpdateScrollBars(*again);
            Invalidate(*again);
        }
        return r;
    }
    case WM_SIZE:
        lb.top = ClampTop(lb, lb.top);
        UpdateScrollBars(lb);
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_KEYDOWN:
        KeyDown(lb, wp);
        return 0;
    case WM_CHAR: TypeAhead(lb, static_cast<char>(wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(wnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, wp, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (lb.tracking) Track(lb, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, wp);
        return 0;
    case WM_LBUTTONUP: Release(lb); return 0;
    case WM_CAPTURECHANGED:
        // The capture has already gone elsewhere, so there is nothing to release. The selection
        // stays and no notification is sent.
        if (reinterpret_cast<HWND>(lp) != wnd && lb.tracking) {
            lb.tracking = false;
            lb.pressOnItem = false;
        }
        return 0;
    case WM_CANCELMODE: CancelTracking(lb); return DefWindowProc(wnd, msg, wp, lp);
    case WM_MOUSEWHEEL: Wheel(lb, GET_WHEEL_DELTA_WPARAM(wp)); return 0;
    case WM_VSCROLL: Scroll(lb, true, LOWORD(wp)); return 0;
    case WM_HSCROLL: Scroll(lb, false, LOWORD(wp)); return 0;

    // --- storage ---
    case LB_ADDSTRING: return InsertItem(lb, -1, lp);
    case LB_INSERTSTRING: {
        int at = static_cast<int>(wp);
        // A negative index appends without sorting, even in a list with LBS_SORT.
        return InsertItem(lb, at < 0 ? Count(lb) : at, lp);
    }
    case LB_DELETESTRING: return DeleteItem(lb, static_cast<int>(wp));
    case LB_SETCOUNT: {
        int n = static_cast<int>(wp);
        // Only lists that keep no data may be sized this way. Shrinking sends no WM_DELETEITEM,
        // and an index past the new end becomes -1 instead of moving to a neighbour.
        if (!Has(lb, LBS_NODATA) || n < 0) return LB_ERR;
        Item blank;
        blank.height = lb.itemHeight;
        lb.items.resize(static_cast<size_t>(n), blank);
        for (int* v : {&lb.selected, &lb.caret, &lb.anchor})
            if (*v >= n) *v = -1;
        lb.top = ClampTop(lb, lb.top);
        Invalidate(lb);
        UpdateScrollBars(lb);
        return LB_OKAY;
    }
    case LB_RESETCONTENT: ResetContent(lb); return LB_OKAY;
    case LB_GETCOUNT: return Count(lb);
    case LB_GETTEXT: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        const Item& item = lb.items[static_cast<size_t>(i)];
        // The buffer receives the stored value and needs room for a LONG_PTR, not for text.
        if (!KeepsStrings(lb)) {
            if (lp) *reinterpret_cast<LONG_PTR*>(lp) = item.data;
            return sizeof(LONG_PTR);
        }
        // Copies the terminating zero as well, so the buffer needs one byte more than
        // LB_GETTEXTLEN reports.
        if (lp) std::memcpy(reinterpret_cast<char*>(lp), item.text.c_str(), item.text.size() + 1);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        return KeepsStrings(lb) ? static_cast<LRESULT>(lb.items[static_cast<size_t>(i)].text.size()) : sizeof(LONG_PTR);
    }
    case LB_GETITEMDATA: {
        int i = static_cast<int>(wp);
        return Valid(lb, i) ? lb.items[static_cast<size_t>(i)].data : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        lb.items[static_cast<size_t>(i)].data = lp;
        return LB_OKAY;
    }
    case LB_FINDSTRING: return FindString(lb, static_cast<int>(wp), lp, false);
    case LB_FINDSTRINGEXACT: return FindString(lb, static_cast<int>(wp), lp, true);
    case LB_SELECTSTRING: {
        if (ModeOf(lb) != Mode::Single) return LB_ERR;
        LRESULT i = FindString(lb, static_cast<int>(wp), lp, false);
        if (i < 0) return LB_ERR;
        SelectSingle(lb, static_cast<int>(i));
        EnsureVisible(lb, static_cast<int>(i));
        return i;
    }

    // --- selection ---
    case LB_SETCURSEL: {
        if (ModeOf(lb) != Mode::Single) return LB_ERR;
        int i = static_cast<int>(wp);
        if (i == -1) {
            SelectSingle(lb, -1);
            // LB_ERR is the normal answer to clearing the selection, not a sign of failure.
            return LB_ERR;
        }
        if (!Valid(lb, i)) return LB_ERR;
        SelectSingle(lb, i);
        lb.anchor = i;
        EnsureVisible(lb, i);
        return i;
    }
    // In the other modes there is no single selection, so the caret item is returned, selected or
    // not.
    case LB_GETCURSEL: return ModeOf(lb) == Mode::Single ? lb.selected : lb.caret;
    case LB_SETSEL: {
        if (ModeOf(lb) == Mode::Single) return LB_ERR;
        int i = static_cast<int>(lp);
        bool on = wp != 0;
        // The index is in lParam and the new state in wParam; an index of -1 applies the state to
        // all items.
        if (i == -1) {
            for (int k = 0; k < Count(lb); ++k) SetItemSelected(lb, k, on);
            return LB_OKAY;
        }
        if (!Valid(lb, i)) return LB_ERR;
        SetItemSelected(lb, i, on);
        if (lb.caret < 0) SetCaret(lb, i);
        return LB_OKAY;
    }
    case LB_GETSEL: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        return IsSelected(lb, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
        if (ModeOf(lb) == Mode::Single) return LB_ERR;
        return std::count_if(lb.items.begin(), lb.items.end(), [](const Item& x) { return x.selected; });
    }
    case LB_GETSELITEMS: {
        if (ModeOf(lb) == Mode::Single) return LB_ERR;
        // wParam is the number of ints the buffer can hold, and the search stops there. Indexes
        // come out in ascending order.
        int capacity = static_cast<int>(wp), n = 0;
        auto* out = reinterpret_cast<int*>(lp);
        for (int i = 0; i < Count(lb) && n < capacity; ++i)
            if (lb.items[static_cast<size_t>(i)].selected) {
                if (out) out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (ModeOf(lb) == Mode::Single) return LB_ERR;
        int first, last;
        bool on;
        if (msg == LB_SELITEMRANGE) {
            // Both ends are packed into lParam with 16 bits each, and wParam gives the state. The
            // EX form has full-width ends.
            first = LOWORD(static_cast<std::uintptr_t>(lp));
            last = HIWORD(static_cast<std::uintptr_t>(lp));
            on = wp != 0;
        } else {
            first = static_cast<int>(wp);
            last = static_cast<int>(lp);
            // The order of the ends carries the state: (2, 5) selects items 2 to 5, and (5, 2)
            // clears the same items.
            on = first <= last;
        }
        if (first > last) std::swap(first, last);
        for (int i = std::max(0, first); i <= last && i < Count(lb); ++i) SetItemSelected(lb, i, on);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        SetCaret(lb, i);
        EnsureVisible(lb, i, lp != 0);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX: return lb.caret >= 0 ? lb.caret : (ModeOf(lb) == Mode::Single ? lb.selected : -1);
    case LB_SETANCHORINDEX: {
        int i = static_cast<int>(wp);
        if (!Valid(lb, i)) return LB_ERR;
        lb.anchor = i;
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX: return lb.anchor;

    // --- geometry ---
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX: {
        int i = static_cast<int>(wp);
        // Index 0 is accepted for an empty list, so resetting the view never fails.
        if (!Valid(lb, i) && !(i == 0 && Count(lb) == 0)) return LB_ERR;
        SetTop(lb, i);
        return LB_OKAY;
    }
    case LB_SETITEMHEIGHT: {
        int h = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lp)));
        if (h <= 0 || h > 255) return LB_ERR;
        int i = static_cast<int>(wp);
        // Only variable lists look at the index; otherwise the new height applies to all rows.
        if (Variable(lb)) {
            if (!Valid(lb, i)) return LB_ERR;
            lb.items[static_cast<size_t>(i)].height = h;
        } else {
            lb.itemHeight = h;
        }
        lb.top = ClampTop(lb, lb.top);
        UpdateScrollBars(lb);
        Invalidate(lb);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: {
        int i = static_cast<int>(wp);
        if (Variable(lb) && Valid(lb, i)) return HeightOf(lb, i);
        return lb.itemHeight;
    }
    case LB_GETITEMRECT: {
        int i = static_cast<int>(wp);
        // Index 0 is allowed in an empty list and gives the rectangle a first item would have.
        if (!Valid(lb, i) && i != 0) return LB_ERR;
        if (lp) *reinterpret_cast<RECT*>(lp) = ItemRect(lb, i);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = ItemAt(lb, p);
        if (i >= 0) return MAKELONG(static_cast<WORD>(i), 0);
        int nearest = NearestItem(lb, p);
        // A high word of 1 says the point is on no item, and the low word then names the nearest.
        // An empty list answers index 0 with this flag.
        return MAKELONG(static_cast<WORD>(std::max(0, nearest)), 1);
    }
    case LB_SETCOLUMNWIDTH:
        lb.columnWidth = std::max(1, static_cast<int>(wp));
        lb.top = ClampTop(lb, lb.top);
        UpdateScrollBars(lb);
        Invalidate(lb);
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        lb.horzExtent = std::max(0, static_cast<int>(wp));
        // Moves nothing unless the new extent has made the current position too large.
        SetHorzPos(lb, lb.horzPos);
        UpdateScrollBars(lb);
        Invalidate(lb);
        return 0;
    case LB_GETHORIZONTALEXTENT: return lb.horzExtent;
    case LB_SETTABSTOPS: {
        int n = static_cast<int>(wp);
        auto* stops = reinterpret_cast<const int*>(lp);
        // A count of 0 leaves the stops empty, which TabPixels turns into the default of every 32
        // units.
        lb.tabStops.clear();
        if (n == 1 && stops && stops[0] > 0) {
            // One value: a stop every so many units, across any sensible width.
            for (int k = 1; k <= 64; ++k) lb.tabStops.push_back(stops[0] * k);
        } else if (n > 1 && stops) {
            lb.tabStops.assign(stops, stops + n);
        }
        Invalidate(lb);
        return TRUE;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

}  // namespace

int CompareListBoxStrings(const char* a, const char* b) {
    // Texts that differ only in case compare equal here, and the byte comparison then decides:
    // "Apple" comes before "apple". Zero is thus returned only for identical texts, with null
    // counting as empty.
    if (int c = AnsiCompareText(AnsiString(a ? a : ""), AnsiString(b ? b : ""))) return c;
    return std::strcmp(a ? a : "", b ? b : "");
}

void RegisterListBoxClass() {
    WNDCLASS existing;
    // Makes repeated calls harmless, so each user of the class can call this before creating a
    // list.
    if (GetClassInfo(nullptr, "LISTBOX", &existing)) return;
    WNDCLASS wc;
    // Without this class style the system sends a second plain press instead of WM_LBUTTONDBLCLK,
    // and LBN_DBLCLK would never be sent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ListBoxProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = "LISTBOX";
    RegisterClass(&wc);
}
