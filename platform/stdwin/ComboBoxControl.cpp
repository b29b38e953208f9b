// ComboBoxControl: the "COMBOBOX" window class and its drop-down list window
// ("ComboLBox"). The combo owns the items and the selection; the list window
// only draws them and turns the mouse into picks. While the list is down it
// holds the capture, so a press anywhere else closes it.
#include "platform/stdwin/ComboBoxControl.h"

#include "platform/stdwin/EditControl.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Implements the combo box as a main window with an optional edit child and a list window, with
// one ComboState shared by their three window procedures. The state is created in WM_CREATE,
// attached to the combo as a window property and deleted in WM_NCDESTROY; the list finds it
// through its user data and the edit through its parent. Keys, mouse and CB_ messages end in a few
// helpers: ShowDropDown and CloseUp for the list, MoveHot for the highlight, UserSelect for
// choices that are reported and SetCurrent for silent ones. Notifications run parent code that may
// destroy the combo, so code that needs the state afterwards checks Alive with a saved handle
// first.
constexpr const char* kComboClass = "COMBOBOX";
constexpr const char* kListClass = "ComboLBox";
constexpr const char* kStateProp = "ComboBoxState";

struct ComboItem {
    AnsiString Text;
    // The application's value for the item. In an owner-drawn combo without CBS_HASSTRINGS it is
    // the item itself, and Text stays empty.
    UINT_PTR Data = 0;
    int Height = 0;   // variable owner draw only
};

struct ComboState {
    HWND Self = nullptr;
    HWND Edit = nullptr;
    HWND List = nullptr;
    // Read once at creation; later changes of the window's style bits do not reach it.
    DWORD Style = 0;
    std::vector<ComboItem> Items;
    // The selected index, or -1 for none. Inserting and deleting items shifts it so it keeps
    // naming the same item.
    int Current = -1;
    // Moves with the mouse and keys while Current stays put; only an accepting CloseUp turns it
    // into the selection.
    int Hot = -1;            // the highlighted item of the open list
    int Top = 0;             // the first item the list shows
    bool Dropped = false;
    bool ExtendedUI = false;
    bool Focused = false;
    bool TrackFromButton = false;   // the press that opened the list is still held
    // A press, or a drag from the button, has reached an item, so the next release over an item
    // picks it.
    bool ListPressed = false;
    bool BarDragging = false;       // the pointer drags along the open list's scroll bar
    bool SettingEditText = false;   // our own change of the edit's text: no CBN_EDITCHANGE
    // A minimum only: the list is never narrower than the combo, so 0 means the combo's own width.
    int DroppedWidth = 0;
    // The most rows the dropped list is sized for; a shorter list shrinks to its item count.
    int MinVisible = 8;
    int ItemHeight = 0;
    // The height of the selection field without its border: the field is inset 3 pixels at top and
    // bottom, hence the + 6 wherever a window height is derived from it.
    int FaceHeight = 0;
    HFONT Font = nullptr;
    AnsiString Text;         // the text of an editable combo without an edit window
    // The longest text allowed, 0 for no limit. ShowText applies it only when there is no edit
    // window, since the edit gets the limit through EM_LIMITTEXT.
    int Limit = 0;

    // The two lowest style bits hold the kind as a number, so it must be compared as a whole and
    // not tested bit by bit.
    int Kind() const { return static_cast<int>(Style & 3); }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool OwnerFixed() const { return (Style & CBS_OWNERDRAWFIXED) != 0; }
    bool OwnerVariable() const { return (Style & CBS_OWNERDRAWVARIABLE) != 0; }
    bool OwnerDraw() const { return OwnerFixed() || OwnerVariable(); }
    // Decides how item parameters are read throughout: as a text pointer when true, as a plain
    // data value when false.
    bool HasStrings() const { return !OwnerDraw() || (Style & CBS_HASSTRINGS) != 0; }
    int Count() const { return static_cast<int>(Items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    // Only variable owner draw has heights per item; an invalid index falls back to the common
    // height.
    int HeightOf(int i) const { return OwnerVariable() && Valid(i) ? Items[static_cast<size_t>(i)].Height : ItemHeight; }
};

ComboState* ComboStateOf(HWND wnd) { return static_cast<ComboState*>(GetProp(wnd, kStateProp)); }

// The user data is set only after CreateWindowEx has returned, so messages during the list's
// creation find no state and ListProc passes them to DefWindowProc.
ComboState* StateOfList(HWND list) {
    return ComboStateOf(reinterpret_cast<HWND>(GetWindowLongPtr(list, GWLP_USERDATA)));
}

HFONT FontOf(const ComboState& s) {
    return s.Font ? s.Font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int FontHeight(HFONT font) {
    // Measures on a screen DC, so it works before the combo has ever been painted. The old font is
    // selected back before the DC is released, and the result is at least 1, so rows have a
    // height.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return std::max<int>(1, tm.tmHeight);
}

int CtlId(const ComboState& s) { return static_cast<int>(GetWindowLong(s.Self, GWL_ID)); }

void Notify(ComboState& s, WORD code) {
    HWND parent = GetParent(s.Self);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(CtlId(s), code), reinterpret_cast<LPARAM>(s.Self));
}

// A notification may destroy the combo (a handler frees its form): callers stop then.
bool Alive(HWND wnd) { return IsWindow(wnd) && ComboStateOf(wnd); }

// --- geometry -----------------------------------------------------------------

RECT ClientOf(HWND wnd) {
    RECT r{};
    GetClientRect(wnd, &r);
    return r;
}

// The part of a simple combo that holds the edit (the list lies below it).
int SimpleEditHeight(const ComboState& s) { return s.FaceHeight + 6; }

// An owner-drawn drop-down combo is as high as its selection field, which is
// as high as its items: the window keeps that height whatever it is given.
bool HeightFollowsFace(const ComboState& s) { return s.OwnerDraw() && !s.Simple(); }

// Compares first, so a window already at the right height is not resized. With a face of 18 the
// window becomes 24 high; its width and position stay.
void FitHeightToFace(ComboState& s) {
    if (!HeightFollowsFace(s)) return;
    RECT r{};
    GetWindowRect(s.Self, &r);
    if (r.bottom - r.top != s.FaceHeight + 6)
        SetWindowPos(s.Self, nullptr, 0, 0, r.right - r.left, s.FaceHeight + 6,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ButtonRect(const ComboState& s) {
    RECT c = ClientOf(s.Self);
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    // With a 100-pixel client and a 17-pixel scroll bar width the button runs from 81 to 98. In a
    // very narrow combo the left edge stops at the border.
    return RECT{std::max<LONG>(c.left + 2, c.right - 2 - w), c.top + 2, c.right - 2, c.bottom - 2};
}

// The selection field: the text of a drop-down list, or the place of the edit.
RECT FaceRect(const ComboState& s) {
    RECT c = ClientOf(s.Self);
    if (s.Simple()) return RECT{c.left + 3, c.top + 3, c.right - 3, c.top + SimpleEditHeight(s) - 3};
    RECT b = ButtonRect(s);
    // Ends one pixel short of the button. A very small window can turn this rectangle inside out,
    // which is why callers that size the edit clamp to 0.
    return RECT{c.left + 3, c.top + 3, b.left - 1, c.bottom - 3};
}

// An empty combo still shows one row: 0 items give 1, 5 give 5, and 20 give 8 with the default
// setting.
int VisibleRows(const ComboState& s) { return std::max(1, std::min(s.Count(), s.MinVisible)); }

// Rows that fit the list's client from the top index on.
int RowsInList(const ComboState& s) {
    if (!s.List) return 0;
    const int h = ClientOf(s.List).bottom;
    int y = 0, n = 0;
    // A last row that is only partly visible counts too, unlike in UpdateListScrollBar, which
    // counts whole rows.
    for (int i = s.Top; i < s.Count() && y < h; ++i, ++n) y += s.HeightOf(i);
    return n;
}

// The last top index that still fills the list (any item while the list has no size yet).
int MaxTop(const ComboState& s) {
    const int h = s.List ? ClientOf(s.List).bottom : 0;
    if (h <= 0) return std::max(0, s.Count() - 1);
    int y = 0, i = s.Count() - 1;
    // Walks back from the last item while whole rows fit. Ten rows of 16 pixels in a 50-pixel
    // list: items 9, 8 and 7 take 48, item 6 no longer fits, so the result is 7.
    for (; i >= 0 && y + s.HeightOf(i) <= h; --i) y += s.HeightOf(i);
    // When even the last item is taller than the list, i + 1 equals the count and is cut back to
    // the last index.
    return std::clamp(i + 1, 0, std::max(0, s.Count() - 1));
}

void ClampTop(ComboState& s) { s.Top = std::clamp(s.Top, 0, MaxTop(s)); }

// Only changes Top; callers refresh the scroll bar and repaint. It needs the list's real client
// height, so the window must have its size first.
void ScrollIntoView(ComboState& s, int i) {
    if (!s.Valid(i) || !s.List) return;
    if (i < s.Top) {
        s.Top = i;
        return;
    }
    const int h = ClientOf(s.List).bottom;
    // Measured from the current Top on each pass, because rows can differ in height. The loop ends
    // at the item itself, so one taller than the list is shown from its top.
    auto bottomOf = [&] {
        int y = 0;
        for (int k = s.Top; k <= i; ++k) y += s.HeightOf(k);
        return y;
    };
    while (s.Top < i && bottomOf() > h) ++s.Top;
}

// The list's scroll bar shows which rows are in view; it hides when all fit.
void UpdateListScrollBar(ComboState& s) {
    if (!s.List) return;
    const int h = ClientOf(s.List).bottom;
    int rows = 0, y = 0;
    // Counts whole rows only, so the bar's range agrees with MaxTop: with 10 items and 3 rows in
    // view the last position is 9 - 3 + 1 = 7.
    for (int i = s.Top; i < s.Count() && y + s.HeightOf(i) <= h; ++i, ++rows) y += s.HeightOf(i);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, s.Count() - 1);
    si.nPage = static_cast<UINT>(std::max(1, rows));
    si.nPos = s.Top;
    SetScrollInfo(s.List, SB_VERT, &si, TRUE);
}

// Takes out-of-range values and clamps them, so callers simply add or subtract rows; nothing is
// repainted when the top stays the same.
void SetTop(ComboState& s, int top) {
    const int old = s.Top;
    s.Top = top;
    ClampTop(s);
    if (s.Top == old) return;
    UpdateListScrollBar(s);
    InvalidateRect(s.List, nullptr, TRUE);
}

int ItemAtListPoint(const ComboState& s, POINT p) {
    RECT c = ClientOf(s.List);
    // The open list holds the capture and gets points outside itself; those give -1, as does the
    // empty space under the last item.
    if (p.x < c.left || p.x >= c.right || p.y < c.top || p.y >= c.bottom) return -1;
    int y = 0;
    for (int i = s.Top; i < s.Count(); ++i) {
        const int h = s.HeightOf(i);
        if (p.y >= y && p.y < y + h) return i;
        y += h;
    }
    return -1;
}

RECT DroppedRect(const ComboState& s) {
    RECT wr{};
    GetWindowRect(s.Self, &wr);
    const int width = std::max<int>(s.DroppedWidth, wr.right - wr.left);
    int rows = 0;
    // Adds up the heights of the first rows, whatever Top is. Twenty items of 16 pixels give 8 *
    // 16 + 2 = 130, and an empty list gets one row of the common height.
    for (int i = 0; i < VisibleRows(s); ++i) rows += s.Count() ? s.HeightOf(i) : s.ItemHeight;
    const int height = rows + 2;   // the list's 1-pixel frame
    RECT r{wr.left, wr.bottom, wr.left + width, wr.bottom + height};
    // Opens upwards when it would leave the screen.
    if (r.bottom > GetSystemMetrics(SM_CYSCREEN) && wr.top - height >= 0) {
        // Only done when the whole list fits above the combo; otherwise it opens downwards even if
        // it runs off the screen.
        r.top = wr.top - height;
        r.bottom = wr.top;
    }
    return r;
}

// Places the edit in the selection field and, for a simple combo, the list below it. A dropped
// list is a popup and gets its place in ShowDropDown instead.
void LayoutChildren(ComboState& s) {
    if (s.Edit) {
        RECT f = FaceRect(s);
        MoveWindow(s.Edit, f.left, f.top, std::max<LONG>(0, f.right - f.left), std::max<LONG>(0, f.bottom - f.top), TRUE);
    }
    if (s.Simple() && s.List) {
        RECT c = ClientOf(s.Self);
        const int top = SimpleEditHeight(s);
        MoveWindow(s.List, 0, top, c.right, std::max<LONG>(0, c.bottom - top), TRUE);
    }
}

// --- text -----------------------------------------------------------------------

AnsiString WindowText(HWND wnd) {
    const int n = GetWindowTextLength(wnd);
    if (n <= 0) return AnsiString();
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    const int got = GetWindowText(wnd, buf.data(), n + 1);
    return AnsiString(buf.data(), std::max(0, got));
}

AnsiString ComboText(const ComboState& s) {
    // A drop-down list has no text of its own: it is the selected item's text, empty when nothing
    // is selected.
    if (s.DropList()) return s.Valid(s.Current) ? s.Items[static_cast<size_t>(s.Current)].Text : AnsiString();
    if (s.Edit) return WindowText(s.Edit);
    return s.Text;
}

// Puts a text into the selection field without reporting it as typed.
void ShowText(ComboState& s, const AnsiString& text) {
    if (s.Edit) {
        // The edit sends EN_CHANGE and EN_UPDATE while its text is being set; the flag makes the
        // combo's WM_COMMAND handler skip them, so the parent hears nothing.
        s.SettingEditText = true;
        SetWindowText(s.Edit, text.c_str());
        s.SettingEditText = false;
        // With the focus in the edit the new text is selected whole, so the next key typed
        // replaces it.
        if (GetFocus() == s.Edit) SendMessage(s.Edit, EM_SETSEL, 0, -1);
    } else if (!s.DropList()) {
        // SubString counts from 1, so this keeps the first Limit characters.
        s.Text = s.Limit > 0 && text.Length() > s.Limit ? text.SubString(1, s.Limit) : text;
    }
    InvalidateRect(s.Self, nullptr, TRUE);
}

void InvalidateList(ComboState& s) {
    if (!s.List) return;
    UpdateListScrollBar(s);
    InvalidateRect(s.List, nullptr, TRUE);
}

// Selects an item from code: no notification.
void SetCurrent(ComboState& s, int i) {
    // An invalid index, such as the usual -1, clears the selection and empties the text field.
    s.Current = s.Valid(i) ? i : -1;
    s.Hot = s.Current;
    if (!s.DropList()) ShowText(s, s.Valid(s.Current) ? s.Items[static_cast<size_t>(s.Current)].Text : AnsiString());
    InvalidateRect(s.Self, nullptr, TRUE);
    // A drop-down list is scrolled when it opens, so only the list of a simple combo has to follow
    // here.
    if (s.Simple()) ScrollIntoView(s, s.Current);
    InvalidateList(s);
}

int Find(const ComboState& s, int after, LPARAM key, bool prefix);

// A text typed or set in the selection field moves the list's selection
// along: closed, no item stays selected (the old one no longer matches the
// text); open, the first item the text begins is highlighted and selected.
void FollowText(ComboState& s) {
    if (s.DropList()) return;
    int i = -1;
    // A simple combo is never marked dropped, so typing in it always takes the closed path and
    // clears the selection.
    if (s.Dropped) {
        const AnsiString t = ComboText(s);
        // The item has to start with the typed text: "ap" finds "Apple", while "Apples" does not.
        // An empty text finds nothing here, although Matches would accept it for the first item.
        if (!t.IsEmpty()) i = Find(s, -1, reinterpret_cast<LPARAM>(t.c_str()), true);
        if (i < 0) i = -1;
    }
    // Avoids a repaint of the list for each typed key when the match stays the same.
    if (i == s.Current && i == s.Hot) return;
    s.Current = i;
    s.Hot = i;
    if (i >= 0) ScrollIntoView(s, i);
    InvalidateList(s);
}

// --- storage ----------------------------------------------------------------------

bool Matches(const AnsiString& itemText, const AnsiString& wanted, bool prefix) {
    // Comparison ignores case in both modes, and an empty prefix matches whatever item it is
    // tested against.
    if (prefix) {
        if (wanted.Length() > itemText.Length()) return false;
        return AnsiSameText(itemText.SubString(1, wanted.Length()), wanted);
    }
    return AnsiSameText(itemText, wanted);
}

// The first match after `after` (-1: from the start), wrapping round once.
int Find(const ComboState& s, int after, LPARAM key, bool prefix) {
    const int n = s.Count();
    if (n == 0) return CB_ERR;
    // The item at `after` is tried last. With 5 items and after = 4, start is 5 and the modulo
    // wraps it to 0; an index out of range searches from the beginning.
    const int start = (after < -1 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const ComboItem& it = s.Items[static_cast<size_t>(i)];
        if (s.HasStrings()) {
            // The key is a text pointer here, with null read as an empty text; without strings the
            // same parameter is compared with the items' data.
            const char* text = reinterpret_cast<const char*>(key);
            if (Matches(it.Text, AnsiString(text ? text : ""), prefix)) return i;
        } else if (it.Data == static_cast<UINT_PTR>(key)) {
            return i;
        }
    }
    return CB_ERR;
}

int MeasureItem(ComboState& s, int index, UINT_PTR data) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(CtlId(s));
    mis.itemID = static_cast<UINT>(index);
    // Preset with the common height, so a parent that leaves the message unanswered keeps it.
    mis.itemHeight = static_cast<UINT>(s.ItemHeight);
    mis.itemData = data;
    if (HWND parent = GetParent(s.Self))
        SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(CtlId(s)), reinterpret_cast<LPARAM>(&mis));
    // A height of 0 would make rows that take no space and cannot be hit, so 1 is the least.
    return std::max(1, static_cast<int>(mis.itemHeight));
}

int Insert(ComboState& s, int index, LPARAM lParam, bool sorted) {
    ComboItem it;
    if (s.HasStrings()) {
        const char* text = reinterpret_cast<const char*>(lParam);
        it.Text = AnsiString(text ? text : "");
    } else {
        it.Data = static_cast<UINT_PTR>(lParam);
    }
    // Sorting overrides the given index, and only works on texts; a combo without strings ignores
    // CBS_SORT and appends.
    if (sorted && s.HasStrings()) {
        // After the equal ones, so items added in order keep it.
        auto pos = std::upper_bound(s.Items.begin(), s.Items.end(), it, [](const ComboItem& a, const ComboItem& b) {
            return AnsiCompareText(a.Text, b.Text) < 0;
        });
        index = static_cast<int>(pos - s.Items.begin());
    } else if (index < 0) {
        index = s.Count();
    } else if (index > s.Count()) {
        return CB_ERR;
    }
    // The parent is asked before the item goes into the list, with the index it is about to get.
    if (s.OwnerVariable()) it.Height = MeasureItem(s, index, it.Data);
    s.Items.insert(s.Items.begin() + index, it);
    // Keeps the same item selected: with item 2 selected, an insertion at 1 makes it 3. A
    // selection of -1 is never moved, as index is at least 0 by now.
    if (s.Current >= index) ++s.Current;
    // Only needed while the list is open, because ShowDropDown sets the highlight afresh from the
    // selection.
    if (s.Dropped && s.Hot >= index) ++s.Hot;
    InvalidateList(s);
    return index;
}

void SendDeleteItem(ComboState& s, int index, UINT_PTR data) {
    // Items whose data is 0 go without WM_DELETEITEM, since they carry nothing to free.
    if (!data) return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(CtlId(s));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = s.Self;
    dis.itemData = data;
    if (HWND parent = GetParent(s.Self))
        SendMessage(parent, WM_DELETEITEM, static_cast<WPARAM>(CtlId(s)), reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(ComboState& s, int index) {
    if (!s.Valid(index)) return CB_ERR;
    // Saved before the erase, because the parent still has to be told which data the item carried.
    const UINT_PTR data = s.Items[static_cast<size_t>(index)].Data;
    s.Items.erase(s.Items.begin() + index);
    // Deleting the selected item leaves nothing selected and clears the text, without a
    // CBN_SELCHANGE.
    if (s.Current == index) SetCurrent(s, -1);
    else if (s.Current > index) --s.Current;
    if (s.Hot >= index) s.Hot = s.Hot == index ? -1 : s.Hot - 1;
    ClampTop(s);
    InvalidateList(s);
    HWND self = s.Self;
    // Sent after the indexes are in order again, so a handler that queries the combo sees the list
    // without the item. It may also destroy the combo, hence the check before the count is read.
    SendDeleteItem(s, index, data);
    if (!Alive(self)) return 0;
    return s.Count();
}

// Empties the list, telling the parent about every item that carries data.
void Reset(ComboState& s) {
    std::vector<ComboItem> old;
    // The combo is already empty when the first message goes out, so a handler that looks at it or
    // adds items does not disturb this loop.
    old.swap(s.Items);
    s.Current = s.Hot = -1;
    s.Top = 0;
    if (!s.DropList()) ShowText(s, AnsiString());
    InvalidateRect(s.Self, nullptr, TRUE);
    InvalidateList(s);
    HWND self = s.Self;
    for (size_t i = 0; i < old.size(); ++i) {
        // The index is the item's place in the old list, not in the combo as it is now.
        SendDeleteItem(s, static_cast<int>(i), old[i].Data);
        if (!Alive(self)) return;
    }
}

// --- drop-down --------------------------------------------------------------------

void ShowDropDown(ComboState& s) {
    if (s.Dropped || s.Simple() || !s.List || !IsWindowEnabled(s.Self)) return;
    HWND self = s.Self;
    Notify(s, CBN_DROPDOWN);   // the parent may fill the list here
    // The handler may have destroyed the combo or already opened the list itself; either way there
    // is nothing left to do.
    if (!Alive(self) || s.Dropped) return;
    s.Hot = s.Current;
    if (!s.DropList() && s.Edit) {
        // An editable combo opens at the item its text names.
        const AnsiString text = WindowText(s.Edit);
        if (!text.IsEmpty()) {
            // An exact match wins over a prefix: for the text "Red" an item "Red" is chosen even
            // if "Reddish" comes first. Only the highlight moves; the selection waits for the list
            // to close.
            int i = Find(s, -1, reinterpret_cast<LPARAM>(text.c_str()), false);
            if (i < 0) i = Find(s, -1, reinterpret_cast<LPARAM>(text.c_str()), true);
            if (i >= 0) s.Hot = i;
        }
    }
    // Worked out after CBN_DROPDOWN, so items the parent has just added count towards the height.
    RECT r = DroppedRect(s);
    SetWindowPos(s.List, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The list window has its final size by now, which ScrollIntoView needs to work out how many
    // rows fit.
    s.Top = 0;
    ScrollIntoView(s, s.Hot);
    s.Dropped = true;
    s.ListPressed = false;
    // With the capture the list sees presses anywhere, and losing it to another window closes the
    // list through WM_CAPTURECHANGED.
    SetCapture(s.List);
    InvalidateRect(s.Self, nullptr, TRUE);
    InvalidateList(s);
}

// Closes the list; accept takes the highlighted item. Notifications: SELENDOK or
// SELENDCANCEL, then CLOSEUP, then SELCHANGE when the selection changed, or when
// the user picked an item in the list (a click on it, Enter): picking the item
// already selected is a choice too, so a list of one item can be chosen from.
void CloseUp(ComboState& s, bool accept, bool picked = false) {
    if (!s.Dropped) return;
    // Must come before the capture is released: that sends the list WM_CAPTURECHANGED, which would
    // otherwise call CloseUp again and report a cancel.
    s.Dropped = false;
    s.TrackFromButton = false;
    s.ListPressed = false;
    ShowWindow(s.List, SW_HIDE);
    if (GetCapture() == s.List) ReleaseCapture();
    bool changed = false;
    // Accepting with no valid highlight changes nothing, but CBN_SELENDOK is still sent.
    if (accept && s.Valid(s.Hot) && s.Hot != s.Current) {
        SetCurrent(s, s.Hot);
        changed = true;
    } else if (accept && s.Valid(s.Hot) && !s.DropList() && s.Edit &&
               WindowText(s.Edit) != s.Items[static_cast<size_t>(s.Hot)].Text) {
        // Picking the current item again restores its text over what was typed.
        SetCurrent(s, s.Hot);
        changed = true;
    }
    InvalidateRect(s.Self, nullptr, TRUE);
    HWND self = s.Self;
    Notify(s, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!Alive(self)) return;
    Notify(s, CBN_CLOSEUP);
    if (!Alive(self)) return;
    // The highlight is tested again because the handlers of the two earlier notifications may have
    // changed the items.
    if (changed || (picked && accept && s.Valid(s.Hot))) Notify(s, CBN_SELCHANGE);
}

// A change the user made without the list: select and report it.
void UserSelect(ComboState& s, int i) {
    if (s.Count() == 0) return;
    // Clamping lets callers pass cur - 1 or cur + page unchecked. Up on the first item gives -1,
    // becomes 0, equals the selection and so sends nothing.
    i = std::clamp(i, 0, s.Count() - 1);
    if (i == s.Current) return;
    SetCurrent(s, i);
    Notify(s, CBN_SELCHANGE);
}

// Moves only the highlight of the open list, with no notification and no change of the selection.
void MoveHot(ComboState& s, int i) {
    if (s.Count() == 0) return;
    s.Hot = std::clamp(i, 0, s.Count() - 1);
    ScrollIntoView(s, s.Hot);
    InvalidateList(s);
}

// Keys the combo takes for itself (from its own window or its edit). True when used.
bool ComboKey(ComboState& s, WPARAM vk, bool alt) {
    // A page is one row less than what is in view, so one row stays visible as context: 8 rows
    // move by 7.
    const int page = std::max(1, s.Dropped ? RowsInList(s) - 1 : VisibleRows(s) - 1);
    if (!s.Simple()) {
        if ((vk == VK_F4 && !alt && !s.ExtendedUI) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
            // Closing by key accepts the highlight, but not as a pick, so CBN_SELCHANGE follows
            // only if the selection changes.
            if (s.Dropped) CloseUp(s, true);
            else ShowDropDown(s);
            return true;
        }
        if (s.Dropped) {
            // Starts from the selection when nothing is highlighted. With neither, from is -1 and
            // Down goes to item 0.
            const int from = s.Hot < 0 ? s.Current : s.Hot;
            switch (vk) {
            case VK_RETURN: CloseUp(s, true, true); return true;
            case VK_ESCAPE: CloseUp(s, false); return true;
            case VK_UP: MoveHot(s, from < 0 ? 0 : from - 1); return true;
            case VK_DOWN: MoveHot(s, from + 1); return true;
            case VK_PRIOR: MoveHot(s, from - page); return true;
            case VK_NEXT: MoveHot(s, from + page); return true;
            // In an editable combo Home and End are left to the edit, where they move the caret.
            case VK_HOME: if (s.DropList()) { MoveHot(s, 0); return true; } return false;
            case VK_END: if (s.DropList()) { MoveHot(s, s.Count() - 1); return true; } return false;
            default: return false;
            }
        }
        // In the extended interface Down opens the closed list instead of moving the selection,
        // and F4 above is switched off.
        if (vk == VK_DOWN && s.ExtendedUI) {
            ShowDropDown(s);
            return true;
        }
    }
    if (alt) return false;
    // From here on the list is closed or always visible, so the keys change the selection itself
    // and the parent is told.
    const int cur = s.Current;
    switch (vk) {
    case VK_UP: UserSelect(s, cur < 0 ? 0 : cur - 1); return true;
    case VK_DOWN: UserSelect(s, cur + 1); return true;
    default: break;
    }
    if (!s.DropList()) return false;   // the edit keeps the others
    switch (vk) {
    case VK_LEFT: UserSelect(s, cur < 0 ? 0 : cur - 1); return true;
    case VK_RIGHT: UserSelect(s, cur + 1); return true;
    // Stops at the ends through the clamp in UserSelect: from item 3 a page of 7 gives -4 and
    // selects item 0.
    case VK_PRIOR: UserSelect(s, cur - page); return true;
    case VK_NEXT: UserSelect(s, cur + page); return true;
    case VK_HOME: UserSelect(s, 0); return true;
    case VK_END: UserSelect(s, s.Count() - 1); return true;
    default: return false;
    }
}

// A drop-down list selects the next item that starts with the typed character.
void TypeAhead(ComboState& s, char ch) {
    // Control characters such as Enter, Esc and Backspace also arrive as WM_CHAR and must not
    // start a search.
    if (!s.HasStrings() || static_cast<unsigned char>(ch) < 0x20) return;
    const char key[2] = {ch, 0};
    const int from = s.Dropped ? s.Hot : s.Current;
    // Searches on from the current item, so repeating a key walks through the matches: with Ant,
    // Apple and Bee, "a" gives Ant, then Apple, then wraps round to Ant.
    const int i = Find(s, from, reinterpret_cast<LPARAM>(key), true);
    if (i < 0) return;
    if (s.Dropped) MoveHot(s, i);
    else UserSelect(s, i);
}

// --- painting -------------------------------------------------------------------

void SendDrawItem(ComboState& s, HDC dc, int index, const RECT& rc, UINT state) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(CtlId(s));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = s.Self;
    dis.hDC = dc;
    dis.rcItem = rc;
    // The selection field of a combo with nothing selected is drawn with index -1, which has no
    // item to take data from.
    dis.itemData = s.Valid(index) ? s.Items[static_cast<size_t>(index)].Data : 0;
    if (HWND parent = GetParent(s.Self))
        SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(CtlId(s)), reinterpret_cast<LPARAM>(&dis));
}

// The brush of the face or of the open list: the colour request of a standard
// control (the face asks the combo's parent, the list asks the combo), which
// sets the text colour too; the system's colours when nobody answers.
HBRUSH ColourRequest(HWND to, UINT msg, HDC dc, HWND from, bool enabled) {
    // Set before the request, so a control that answers with a brush alone still leaves readable
    // colours on the DC.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    HBRUSH brush = to ? reinterpret_cast<HBRUSH>(SendMessage(to, msg, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(from)))
                      : nullptr;
    return brush ? brush : GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
}

HBRUSH FaceBrush(ComboState& s, HDC dc, bool enabled) {
    return ColourRequest(GetParent(s.Self), enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc, s.Self, enabled);
}

HBRUSH ListBrush(ComboState& s, HWND list, HDC dc, bool enabled) {
    // The request goes to the combo's own window. ComboProc has no case for it, so unless
    // something subclassing the combo answers, it ends in DefWindowProc.
    return ColourRequest(s.Self, WM_CTLCOLORLISTBOX, dc, list, enabled);
}

// An entry's text on the brush the colour request gave (the highlight when selected).
void DrawItemText(ComboState& s, HDC dc, const AnsiString& text, RECT rc, HBRUSH back, bool selected, bool enabled) {
    // The colour from the request is remembered and put back at the end, since the same DC draws
    // the next row; otherwise a row after the highlighted one would take over its text colour.
    const COLORREF requested = GetTextColor(dc);
    FillRect(dc, &rc, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : back);
    HGDIOBJ old = SelectObject(dc, FontOf(s));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : enabled ? requested : GetSysColor(COLOR_GRAYTEXT));
    rc.left += 2;
    // DT_NOPREFIX shows an ampersand in an item as it is, instead of underlining the next letter.
    DrawText(dc, text.c_str(), text.Length(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SetTextColor(dc, requested);
    SelectObject(dc, old);
}

void PaintCombo(ComboState& s, HDC dc) {
    RECT c = ClientOf(s.Self);
    const bool enabled = IsWindowEnabled(s.Self) != FALSE;
    if (s.Simple()) {
        RECT frame{c.left, c.top, c.right, c.top + SimpleEditHeight(s)};
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
        RECT inner{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
        HBRUSH back = FaceBrush(s, dc, enabled);
        FillRect(dc, &inner, back);
        // The edit covers this field when there is one; the text is drawn here only if its window
        // could not be made.
        if (!s.Edit) DrawItemText(s, dc, s.Text, FaceRect(s), back, false, enabled);
        return;
    }
    RECT frame = c;
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    RECT b = ButtonRect(s);
    RECT inner{c.left + 2, c.top + 2, b.left, c.bottom - 2};
    HBRUSH back = FaceBrush(s, dc, enabled);
    FillRect(dc, &inner, back);
    UINT buttonState = DFCS_SCROLLCOMBOBOX;
    // The button stays down for as long as the list is open, not just while the mouse is held.
    if (s.Dropped) buttonState |= DFCS_PUSHED | DFCS_FLAT;
    if (!enabled) buttonState |= DFCS_INACTIVE;
    DrawFrameControl(dc, &b, DFC_SCROLL, buttonState);
    if (s.Edit) return;   // the edit draws the text
    RECT face = FaceRect(s);
    // The field is highlighted only while closed and focused; once open, the list shows the
    // highlight instead.
    const bool highlight = s.DropList() && s.Focused && !s.Dropped && enabled;
    if (s.OwnerDraw() && s.DropList()) {
        UINT state = ODS_COMBOBOXEDIT;
        if (highlight) state |= ODS_SELECTED | ODS_FOCUS;
        if (!enabled) state |= ODS_DISABLED;
        // The parent paints the field completely, so neither the text nor a focus rectangle is
        // added afterwards.
        SendDrawItem(s, dc, s.Current, face, state);
        return;
    }
    DrawItemText(s, dc, ComboText(s), face, back, highlight, enabled);
    if (highlight) DrawFocusRect(dc, &face);
}

void PaintList(ComboState& s, HWND list, HDC dc) {
    RECT c = ClientOf(list);
    const bool enabled = IsWindowEnabled(s.Self) != FALSE;
    HBRUSH back = ListBrush(s, list, dc, enabled);
    int y = 0;
    for (int i = s.Top; i < s.Count() && y < c.bottom; ++i) {
        RECT rc{0, y, c.right, y + s.HeightOf(i)};
        // A simple combo's list is always open and shows the real selection; a dropped list shows
        // the highlight, which may differ from it until the list closes.
        const bool selected = i == (s.Simple() ? s.Current : s.Hot);
        if (s.OwnerDraw()) {
            UINT state = selected ? ODS_SELECTED | ODS_FOCUS : 0;
            if (!enabled) state |= ODS_DISABLED;
            // Kept on the stack, because s may be freed by the time the parent's drawing code
            // returns.
            HWND self = s.Self;
            SendDrawItem(s, dc, i, rc, state);
            if (!Alive(self) || !IsWindow(list)) return;
        } else {
            DrawItemText(s, dc, s.Items[static_cast<size_t>(i)].Text, rc, back, selected, enabled);
        }
        y = rc.bottom;
    }
    // WM_ERASEBKGND does nothing for this window, so the space under the last row has to be filled
    // here.
    if (y < c.bottom) {
        RECT rest{0, y, c.right, c.bottom};
        FillRect(dc, &rest, back);
    }
}

// --- the list window --------------------------------------------------------------

// The open list holds the capture, so its scroll bar comes as client presses
// right of the client area: the arrows step a row, the track places the top
// where the pointer is.
bool OnListBar(const ComboState& s, POINT p) {
    // The style bit tells whether the bar is showing; without it, a press at the right of the
    // client is one outside the list.
    if (!(GetWindowLong(s.List, GWL_STYLE) & WS_VSCROLL)) return false;
    RECT c = ClientOf(s.List);
    return p.x >= c.right && p.x < c.right + GetSystemMetrics(SM_CXVSCROLL) && p.y >= 0 && p.y < c.bottom;
}

// dragging: the pointer moves with the button held (only the track follows it).
void PressListBar(ComboState& s, POINT p, bool dragging) {
    const int h = ClientOf(s.List).bottom;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    if (p.y < arrow) {
        // The arrows act on the press only; a drag that passes over them must not step with each
        // mouse move.
        if (!dragging) SetTop(s, s.Top - 1);
    } else if (p.y >= h - arrow) {
        if (!dragging) SetTop(s, s.Top + 1);
    } else {
        const int track = std::max(1, h - 2 * arrow);
        // Spreads the track over the MaxTop + 1 possible tops. With a height of 128, arrows of 17
        // and a MaxTop of 12, the track is 94 long and y = 64 gives 47 * 13 / 94 = 6.
        SetTop(s, (p.y - arrow) * (MaxTop(s) + 1) / track);
    }
}

LRESULT ListProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = StateOfList(wnd);
    if (!s) return DefWindowProc(wnd, msg, wParam, lParam);
    // Signed, as the capture brings points left of and above the list. It means something only in
    // the mouse messages.
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(wnd, &ps);
        if (dc) PaintList(*s, wnd, dc);
        if (!wParam && dc && IsWindow(wnd)) EndPaint(wnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    // A click in the list must not activate it, so the focus stays with the combo or its edit.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_VSCROLL: {
        const int page = std::max(1, RowsInList(*s) - 1);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(*s, s->Top - 1); break;
        case SB_LINEDOWN: SetTop(*s, s->Top + 1); break;
        case SB_PAGEUP: SetTop(*s, s->Top - page); break;
        case SB_PAGEDOWN: SetTop(*s, s->Top + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(*s, HIWORD(wParam)); break;
        case SB_TOP: SetTop(*s, 0); break;
        // The count is past the last valid top; SetTop clamps it to the last full page.
        case SB_BOTTOM: SetTop(*s, s->Count()); break;
        default: break;
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!s->Dropped) return 0;
        if (s->BarDragging) {
            PressListBar(*s, p, true);
            return 0;
        }
        const int i = ItemAtListPoint(*s, p);
        // Moving off the items keeps the last highlight, so the list does not flicker between a
        // highlight and none.
        if (i >= 0 && i != s->Hot) {
            s->Hot = i;
            InvalidateList(*s);
        }
        if (i >= 0 && s->TrackFromButton) s->ListPressed = true;   // dragged from the button into the list
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int i = ItemAtListPoint(*s, p);
        if (s->Simple()) {
            HWND self = s->Self;
            // A click in a simple combo's list puts the focus where typing goes: the edit, or the
            // combo itself without one.
            HWND focus = s->Edit ? s->Edit : self;
            if (GetFocus() != focus) SetFocus(focus);
            if (!Alive(self)) return 0;
            if (i >= 0) {
                UserSelect(*s, i);
                // UserSelect may have reported a change whose handler destroyed the combo, so this
                // is checked before the double click is reported.
                if (msg == WM_LBUTTONDBLCLK && Alive(self)) Notify(*s, CBN_DBLCLK);
            }
            return 0;
        }
        if (!s->Dropped) return 0;
        // No item was hit: on the scroll bar it scrolls, outside the list it closes it, and in the
        // empty space inside the client nothing happens.
        if (i < 0) {
            RECT c = ClientOf(wnd);
            if (OnListBar(*s, p)) {
                s->BarDragging = true;
                PressListBar(*s, p, false);
            } else if (!PtInRect(&c, p)) {
                CloseUp(*s, false);   // a press outside the list
            }
            return 0;
        }
        s->Hot = i;
        // The item is picked on release, not here, so the user can still slide to another one.
        s->ListPressed = true;
        InvalidateList(*s);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!s->Dropped) return 0;
        // Ends a drag of the scroll bar before items are looked at, so letting go over a row does
        // not pick it.
        if (s->BarDragging) {
            s->BarDragging = false;
            return 0;
        }
        const int i = ItemAtListPoint(*s, p);
        if (i >= 0 && s->ListPressed) {
            s->Hot = i;
            CloseUp(*s, true, true);
            return 0;
        }
        // The release of the press that opened the list keeps it open.
        s->TrackFromButton = false;
        s->ListPressed = false;
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The lParam names the window that gets the capture. CloseUp clears Dropped before it lets
        // go, so only a loss from elsewhere cancels the list here.
        if (s->Dropped && reinterpret_cast<HWND>(lParam) != wnd) CloseUp(*s, false);
        return 0;
    case WM_MOUSEWHEEL:
        // Three rows per wheel message, whatever the size of the turn.
        SetTop(*s, s->Top + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3));
        return 0;
    default: break;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

// --- the edit child -----------------------------------------------------------------

WNDPROC EditClassProc() {
    WNDCLASS wc;
    // Asks the class for its procedure instead of saving the one replaced in CreateEdit; null if
    // the class is not registered.
    return GetClassInfo(nullptr, "EDIT", &wc) ? wc.lpfnWndProc : nullptr;
}

// Sits under whatever subclasses the edit: the combo's own keys and focus notices
// come after the subclass had its say.
LRESULT ComboEditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC base = EditClassProc();
    // Once the combo's state is gone the edit behaves as a plain one, down to the base call at the
    // end.
    ComboState* s = ComboStateOf(GetParent(wnd));
    if (s) {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Keys the combo uses never reach the edit: Up and Down move the selection, and Enter
            // and Esc go to an open list.
            if (ComboKey(*s, wParam, msg == WM_SYSKEYDOWN || (lParam & KF_ALTDOWN_BIT))) return 0;
            break;
        case WM_MOUSEWHEEL: return SendMessage(GetParent(wnd), msg, wParam, lParam);
        case WM_CHAR:
            // Enter and Esc belong to the open list.
            if (s->Dropped && (wParam == '\r' || wParam == 0x1B)) return 0;
            break;
        case WM_GETDLGCODE: {
            LRESULT r = base ? CallWindowProc(base, wnd, msg, wParam, lParam) : 0;
            // Arrow keys are always asked for, so a dialog does not use them to change controls;
            // while the list is open Enter and Esc are wanted too.
            return r | DLGC_WANTARROWS | (s->Dropped ? DLGC_WANTALLKEYS : 0);
        }
        case WM_SETFOCUS: {
            LRESULT r = base ? CallWindowProc(base, wnd, msg, wParam, lParam) : 0;
            // The state is fetched again, because the base procedure may have run code that
            // destroyed the combo. Focused makes sure the parent hears CBN_SETFOCUS once for each
            // time the focus enters.
            if (ComboState* t = ComboStateOf(GetParent(wnd)); t && !t->Focused) {
                t->Focused = true;
                Notify(*t, CBN_SETFOCUS);
            }
            return r;
        }
        case WM_KILLFOCUS: {
            LRESULT r = base ? CallWindowProc(base, wnd, msg, wParam, lParam) : 0;
            ComboState* t = ComboStateOf(GetParent(wnd));
            HWND to = reinterpret_cast<HWND>(wParam);
            // Focus passing to the combo or its list stays within the control and is not reported
            // as a loss.
            if (t && to != t->Self && to != t->List) {
                HWND self = t->Self;
                // The list closes as cancelled first, so the parent gets its closing notices
                // before CBN_KILLFOCUS.
                CloseUp(*t, false);
                if (!Alive(self)) return r;
                t->Focused = false;
                Notify(*t, CBN_KILLFOCUS);
            }
            return r;
        }
        default: break;
        }
    }
    return base ? CallWindowProc(base, wnd, msg, wParam, lParam) : DefWindowProc(wnd, msg, wParam, lParam);
}

void CreateEdit(ComboState& s) {
    DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL;
    if (s.Style & CBS_UPPERCASE) style |= ES_UPPERCASE;
    if (s.Style & CBS_LOWERCASE) style |= ES_LOWERCASE;
    RECT f = FaceRect(s);
    s.Edit = CreateWindowEx(0, "EDIT", "", style, f.left, f.top, std::max<LONG>(0, f.right - f.left),
                            std::max<LONG>(0, f.bottom - f.top), s.Self,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kComboEditId)), nullptr, nullptr);
    if (!s.Edit) return;
    // Installed right after creation, so a subclass put on the edit later lies above it and sees
    // messages first.
    SetWindowLongPtr(s.Edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    SendMessage(s.Edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(s)), FALSE);
}

void CreateList(ComboState& s) {
    // For a simple combo the list is a visible child; otherwise it is a hidden popup with the
    // combo as owner, which can reach beyond the combo's own window. The 1 by 1 size is a
    // placeholder until layout or opening.
    const DWORD style = s.Simple() ? WS_CHILD | WS_VISIBLE | WS_BORDER : WS_POPUP | WS_BORDER;
    const DWORD exStyle = s.Simple() ? 0 : WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    s.List = CreateWindowEx(exStyle, kListClass, "", style, 0, 0, 1, 1, s.Self, nullptr, nullptr, nullptr);
    if (s.List) SetWindowLongPtr(s.List, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s.Self));
}

void SetFont(ComboState& s, HFONT font) {
    s.Font = font;
    // Owner-drawn heights came from the parent and stay; otherwise rows and field follow the font,
    // so a 16-pixel font gives rows of 16 and a field of 18.
    if (!s.OwnerDraw()) {
        const int h = FontHeight(FontOf(s));
        s.ItemHeight = h;
        s.FaceHeight = h + 2;
    }
    if (s.Edit) SendMessage(s.Edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(s)), FALSE);
    LayoutChildren(s);
}

// --- the combo window ---------------------------------------------------------------

LRESULT OnCreate(HWND wnd) {
    auto* s = new ComboState;
    s->Self = wnd;
    s->Style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    // Attached before anything is sent, since the parent's answers, the Alive checks and the
    // children all look the state up through this property.
    SetProp(wnd, kStateProp, s);
    const int h = FontHeight(FontOf(*s));
    s->ItemHeight = h;
    s->FaceHeight = h + 2;
    if (s->OwnerDraw()) {
        // The parent sizes the selection field and (fixed) every item.
        s->FaceHeight = MeasureItem(*s, -1, 0);
        // The parent destroyed the combo while measuring; -1 makes the creation fail, and s must
        // not be touched any more.
        if (!Alive(wnd)) return -1;
        // Only fixed owner draw asks for a common row height; with variable heights the font's
        // height stays as the preset for each item measured on insertion.
        s->ItemHeight = s->OwnerFixed() ? MeasureItem(*s, 0, 0) : h;
        if (!Alive(wnd)) return -1;
    }
    if (!s->DropList()) CreateEdit(*s);
    CreateList(*s);
    LayoutChildren(*s);
    // Comes after the heights are known and the children exist, because resizing sends WM_SIZE,
    // which lays them out again.
    FitHeightToFace(*s);
    return 0;
}

void OnDestroy(HWND wnd) {
    ComboState* s = ComboStateOf(wnd);
    if (!s) return;
    if (s->Dropped) {
        // Cleared before the capture goes, so the list does not treat the loss as a cancel and
        // send closing notifications from a dying combo.
        s->Dropped = false;
        if (GetCapture() == s->List) ReleaseCapture();
    }
    // The parent frees what the items carry.
    std::vector<ComboItem> old;
    // The items leave the state first, so the parent's handlers find an empty combo while they
    // free the data.
    old.swap(s->Items);
    for (size_t i = 0; i < old.size(); ++i) SendDeleteItem(*s, static_cast<int>(i), old[i].Data);
    // The dropped list is a popup and not a child, so it is destroyed here. The state itself lives
    // on until WM_NCDESTROY for messages that still arrive.
    if (s->List && IsWindow(s->List)) DestroyWindow(s->List);
    s->List = nullptr;
}

LRESULT ComboProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, because this is the message that creates the state.
    if (msg == WM_CREATE) return OnCreate(wnd);
    ComboState* sp = ComboStateOf(wnd);
    // Covers messages sent before WM_CREATE and after the state has been removed.
    if (!sp) return DefWindowProc(wnd, msg, wParam, lParam);
    ComboState& s = *sp;
    // Goes through a signed type, so the -1 that several CB_ messages take as an index arrives as
    // -1.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (msg) {
    case WM_DESTROY: OnDestroy(wnd); return 0;
    case WM_NCDESTROY:
        // The property goes before the state is deleted, so a later lookup gives null and not a
        // dangling pointer.
        RemoveProp(wnd, kStateProp);
        delete sp;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(wnd, &ps);
        if (dc) PaintCombo(s, dc);
        if (!wParam && dc && IsWindow(wnd)) EndPaint(wnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGING:
        // Rewrites the height before it takes effect, so an owner-drawn drop-down combo never
        // shows at another height.
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOSIZE) && HeightFollowsFace(s))
            pos->cy = s.FaceHeight + 6;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_SIZE: LayoutChildren(s); InvalidateRect(wnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
        SetFont(s, reinterpret_cast<HFONT>(wParam));
        if (lParam) InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_ENABLE:
        // A disabled combo cannot keep its list open; CloseUp does nothing if it is closed
        // already.
        if (!wParam) CloseUp(s, false);
        if (s.Edit && IsWindow(s.Edit)) EnableWindow(s.Edit, wParam ? TRUE : FALSE);
        InvalidateRect(wnd, nullptr, TRUE);
        InvalidateList(s);
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const AnsiString t(text ? text : "");
        if (s.DropList()) {
            // A drop-down list can only show one of its items.
            if (t.IsEmpty()) {
                SetCurrent(s, -1);
                return TRUE;
            }
            const int i = Find(s, -1, reinterpret_cast<LPARAM>(t.c_str()), false);
            // A text that no item equals is refused and the selection stays as it was.
            if (i < 0) return CB_ERR;
            SetCurrent(s, i);
            return TRUE;
        }
        ShowText(s, t);
        FollowText(s);
        return TRUE;
    }
    case WM_GETTEXT: {
        if (!lParam || wParam == 0) return 0;
        const AnsiString t = ComboText(s);
        // The size in wParam includes the terminator: a buffer of 5 gets the first 4 characters of
        // "Orange" and a zero, and 4 is returned.
        const size_t n = std::min<size_t>(static_cast<size_t>(t.Length()), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return ComboText(s).Length();
    case WM_COMMAND:
        // From the edit: typing becomes CBN_EDITUPDATE / CBN_EDITCHANGE.
        if (reinterpret_cast<HWND>(lParam) == s.Edit && s.Edit && !s.SettingEditText) {
            if (HIWORD(wParam) == EN_CHANGE) {
                // The selection is brought in line with the new text first, so a handler of
                // CBN_EDITCHANGE that asks for it gets the current answer.
                FollowText(s);
                if (!Alive(wnd)) return 0;
                Notify(s, CBN_EDITCHANGE);
            }
            else if (HIWORD(wParam) == EN_UPDATE) Notify(s, CBN_EDITUPDATE);
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        if (s.Edit) {
            // The combo passes the focus on to its edit, whose procedure sends CBN_SETFOCUS; doing
            // it here as well would report it twice.
            SetFocus(s.Edit);
            SendMessage(s.Edit, EM_SETSEL, 0, -1);
            return 0;
        }
        if (!s.Focused) {
            s.Focused = true;
            InvalidateRect(wnd, nullptr, TRUE);
            Notify(s, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        if (to == s.Edit || to == s.List) return 0;
        CloseUp(s, false);
        if (!Alive(wnd)) return 0;
        if (s.Focused) {
            s.Focused = false;
            InvalidateRect(wnd, nullptr, TRUE);
            Notify(s, CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (ComboKey(s, wParam, msg == WM_SYSKEYDOWN || (lParam & KF_ALTDOWN_BIT))) return 0;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_CHAR:
        // A drop-down list searches its items; an editable combo hands the character to the edit.
        if (s.DropList()) TypeAhead(s, static_cast<char>(wParam));
        else if (s.Edit) SendMessage(s.Edit, msg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (s.Simple()) return 0;
        if (GetFocus() != wnd && GetFocus() != s.Edit) SetFocus(wnd);
        // Taking the focus notifies the parent, which may have destroyed the combo.
        if (!Alive(wnd)) return 0;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT b = ButtonRect(s);
        RECT c = ClientOf(wnd);
        // A drop-down list opens from a press anywhere on it, an editable combo only from its
        // button.
        const bool onButton = PtInRect(&b, p) || (s.DropList() && PtInRect(&c, p));
        if (!onButton) return 0;
        if (s.Dropped) {
            CloseUp(s, false);
            return 0;
        }
        ShowDropDown(s);
        // The mouse button is still down: its release over the list's window must not pick an item
        // unless the pointer was first dragged onto one.
        if (Alive(wnd) && s.Dropped) s.TrackFromButton = true;
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Closed, a turn selects the next or previous item as the user's choice.
        if (s.Dropped) return SendMessage(s.List, msg, wParam, lParam);
        // With nothing selected, turning either way ends at item 0, since both -2 and 0 are
        // clamped to it.
        if (s.Count() > 0) UserSelect(s, s.Current + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1));
        return TRUE;

    // --- storage ---
    case CB_ADDSTRING: return Insert(s, -1, lParam, (s.Style & CBS_SORT) != 0);
    // An explicit position is honoured even in a sorted combo; -1 appends, and an index beyond the
    // count fails.
    case CB_INSERTSTRING: return Insert(s, index, lParam, false);
    case CB_DELETESTRING: return Delete(s, index);
    case CB_RESETCONTENT: Reset(s); return CB_OKAY;
    case CB_GETCOUNT: return s.Count();
    case CB_GETLBTEXTLEN:
        if (!s.Valid(index)) return CB_ERR;
        // Without strings the "text" is the data value itself, so its size is what the caller has
        // to provide.
        return s.HasStrings() ? s.Items[static_cast<size_t>(index)].Text.Length() : LRESULT(sizeof(UINT_PTR));
    case CB_GETLBTEXT: {
        if (!s.Valid(index) || !lParam) return CB_ERR;
        const ComboItem& it = s.Items[static_cast<size_t>(index)];
        if (!s.HasStrings()) {
            std::memcpy(reinterpret_cast<void*>(lParam), &it.Data, sizeof(UINT_PTR));
            return sizeof(UINT_PTR);
        }
        // No buffer size comes with this message, so the caller must provide the length from
        // CB_GETLBTEXTLEN plus one byte for the terminator.
        std::memcpy(reinterpret_cast<char*>(lParam), it.Text.c_str(), static_cast<size_t>(it.Text.Length()) + 1);
        return it.Text.Length();
    }
    case CB_GETITEMDATA:
        if (!s.Valid(index)) return CB_ERR;
        return static_cast<LRESULT>(s.Items[static_cast<size_t>(index)].Data);
    case CB_SETITEMDATA:
        if (!s.Valid(index)) return CB_ERR;
        s.Items[static_cast<size_t>(index)].Data = static_cast<UINT_PTR>(lParam);
        return TRUE;

    // --- selection and search ---
    case CB_GETCURSEL: return s.Current;
    case CB_SETCURSEL:
        // An invalid index clears the selection, so -1 does its work and still returns CB_ERR.
        SetCurrent(s, index);
        return s.Valid(index) ? index : CB_ERR;
    case CB_FINDSTRING: return Find(s, index, lParam, true);
    case CB_FINDSTRINGEXACT: return Find(s, index, lParam, false);
    case CB_SELECTSTRING: {
        // Searches by prefix after the given index and selects silently; when nothing is found the
        // selection stays.
        const int i = Find(s, index, lParam, true);
        if (i >= 0) SetCurrent(s, i);
        return i;
    }
    case CB_GETEDITSEL:
        if (!s.Edit) return CB_ERR;
        return SendMessage(s.Edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!s.Edit) return CB_ERR;
        // Both halves are 16-bit signed values, so a half of 0xFFFF reaches the edit as -1.
        SendMessage(s.Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(static_cast<short>(LOWORD(lParam)))),
                    static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case CB_LIMITTEXT:
        if (s.DropList()) return CB_ERR;
        // Remembered for the case without an edit window; text already there is not shortened.
        s.Limit = static_cast<int>(wParam);
        if (s.Edit) SendMessage(s.Edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case EM_SETREADONLY:
    case EM_UNDO:
    case EM_CANUNDO:
    // The clipboard commands sent to the combo work on its edit field.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: return s.Edit ? SendMessage(s.Edit, msg, wParam, lParam) : 0;

    // --- the list ---
    case CB_SHOWDROPDOWN:
        if (wParam) ShowDropDown(s);
        else CloseUp(s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DroppedRect(s);
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
        // Stored even if it is smaller than the combo, where it has no effect, because DroppedRect
        // and CB_GETDROPPEDWIDTH take the larger of the two.
        s.DroppedWidth = std::max(0, index);
        return s.DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT wr{};
        GetWindowRect(wnd, &wr);
        return std::max<int>(s.DroppedWidth, wr.right - wr.left);
    }
    case CB_SETMINVISIBLE:
        if (index < 1) return FALSE;
        s.MinVisible = index;
        return TRUE;
    case CB_GETMINVISIBLE: return s.MinVisible;
    case CB_GETTOPINDEX: return s.Top;
    case CB_SETTOPINDEX:
        if (!s.Valid(index)) return CB_ERR;
        // The index must exist but need not be reachable as a top: near the end SetTop stops at
        // the last full page.
        SetTop(s, index);
        return CB_OKAY;
    case CB_SETEXTENDEDUI: s.ExtendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s.ExtendedUI ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
        if (index == -1) return s.FaceHeight;
        // With variable heights a wrong index is an error; with a common height the index does not
        // matter.
        if (s.OwnerVariable()) return s.Valid(index) ? s.HeightOf(index) : CB_ERR;
        return s.ItemHeight;
    case CB_SETITEMHEIGHT: {
        const int h = static_cast<int>(lParam);
        if (h < 1 || h > 255) return CB_ERR;
        if (index == -1) {
            s.FaceHeight = h;
            // The edit is laid out for the new field first, then the window's height follows,
            // which applies to owner-drawn drop-down combos only.
            LayoutChildren(s);
            FitHeightToFace(s);
            InvalidateRect(wnd, nullptr, TRUE);
        } else if (s.OwnerVariable()) {
            if (!s.Valid(index)) return CB_ERR;
            s.Items[static_cast<size_t>(index)].Height = h;
        } else {
            // Applies to the whole list, since without variable owner draw the rows share one
            // height.
            s.ItemHeight = h;
        }
        InvalidateList(s);
        return CB_OKAY;
    }
    default: break;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterComboBoxClass() {
    // The edit class comes first, as CreateEdit makes its window from it and EditClassProc takes
    // the base procedure from it. This runs even if the combo class already exists.
    RegisterEditClass();
    WNDCLASS existing;
    if (GetClassInfo(nullptr, kComboClass, &existing)) return true;
    WNDCLASS list;
    list.style = CS_DBLCLKS | CS_SAVEBITS;
    list.lpfnWndProc = &ListProc;
    list.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    list.lpszClassName = kListClass;
    // The list class is registered before the combo class, so a failure here never leaves a combo
    // class whose list windows cannot be created.
    if (!GetClassInfo(nullptr, kListClass, &existing) && !RegisterClass(&list)) return false;
    WNDCLASS combo;
    combo.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    combo.lpfnWndProc = &ComboProc;
    combo.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    combo.lpszClassName = kComboClass;
    return RegisterClass(&combo) != 0;
}

// Null for a window without combo state and for a drop-down list, which has no edit. The edit
// belongs to the combo and goes away with it.
HWND GetComboEditWindow(HWND combo) {
    ComboState* s = ComboStateOf(combo);
    return s ? s->Edit : nullptr;
}

// Null for a window without combo state, and once the combo has handled WM_DESTROY.
HWND GetComboListWindow(HWND combo) {
    ComboState* s = ComboStateOf(combo);
    return s ? s->List : nullptr;
}
