// Menus: menu handles, the menu bar in a window's non-client area, popup
// windows with their tracking loop, the test hook, shortcuts, and the class
// library's menu components.
#include "platform/win/Menus.h"

#include "platform/win/ActnList.h"
#include "platform/win/Forms.h"
#include "platform/win/WindowBridge.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/Threads.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

// ===========================================================================
// Menu handles

namespace {

struct MenuEntry {
    UINT type = 0;      // MF_SEPARATOR, MF_OWNERDRAW, MFT_RADIOCHECK, breaks
    UINT state = 0;     // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT, MF_HILITE
    UINT id = 0;
    HMENU sub = nullptr;
    UINT_PTR data = 0;
    std::string text;   // "caption\tshortcut"
    std::string name;   // the menu item component's name, for the test hook
};

struct MenuObject {
    bool bar = false;
    std::vector<MenuEntry> items;
};

std::set<MenuObject*>& AllMenus() {
    static auto* menus = new std::set<MenuObject*>;
    return *menus;
}

MenuObject* M(HMENU h) {
    auto* m = reinterpret_cast<MenuObject*>(h);
    return m && AllMenus().count(m) ? m : nullptr;
}

HMENU H(MenuObject* m) { return reinterpret_cast<HMENU>(m); }

// The entry by position, or by command searched through the submenus.
MenuEntry* Locate(HMENU menu, UINT item, bool byPosition, MenuObject** owner = nullptr, int* index = nullptr) {
    MenuObject* m = M(menu);
    if (!m) return nullptr;
    if (byPosition) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuEntry& e = m->items[i];
        if (!e.sub && e.id == item && !(e.type & MF_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = static_cast<int>(i);
            return &e;
        }
        if (e.sub)
            if (MenuEntry* deeper = Locate(e.sub, item, false, owner, index)) return deeper;
    }
    return nullptr;
}

HMENU NewMenu(bool bar) {
    auto* m = new MenuObject;
    m->bar = bar;
    AllMenus().insert(m);
    return H(m);
}

BOOL InsertEntry(HMENU menu, UINT position, bool byPosition, MenuEntry entry) {
    MenuObject* m = M(menu);
    if (!m) return FALSE;
    size_t at = m->items.size();
    if (position != static_cast<UINT>(-1)) {
        if (byPosition) {
            at = std::min<size_t>(position, m->items.size());
        } else {
            MenuObject* owner = nullptr;
            int index = 0;
            if (Locate(menu, position, false, &owner, &index) && owner == m) at = static_cast<size_t>(index);
        }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return TRUE;
}

MenuEntry EntryFromFlags(UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuEntry e;
    e.type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK);
    e.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (flags & MF_POPUP)
        e.sub = reinterpret_cast<HMENU>(idOrPopup);
    else
        e.id = static_cast<UINT>(idOrPopup);
    if (flags & MF_OWNERDRAW)
        e.data = reinterpret_cast<UINT_PTR>(text);
    else if (text && !(flags & MF_SEPARATOR))
        e.text = text;
    return e;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }
BOOL IsMenu(HMENU menu) { return M(menu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = M(menu);
    if (!m) return FALSE;
    AllMenus().erase(m);
    // No other menu keeps a handle that is gone.
    for (MenuObject* other : AllMenus())
        for (MenuEntry& e : other->items)
            if (e.sub == menu) e.sub = nullptr;
    for (MenuEntry& e : m->items)
        if (e.sub) DestroyMenu(e.sub);
    delete m;
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text) {
    return InsertEntry(menu, static_cast<UINT>(-1), true, EntryFromFlags(flags, idOrPopup, text));
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
    return InsertEntry(menu, position, (flags & MF_BYPOSITION) != 0, EntryFromFlags(flags, idOrPopup, text));
}

namespace {
void ApplyInfo(MenuEntry& e, const MENUITEMINFO* info) {
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        e.type = info->fType & (MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY |
                                MFT_RADIOCHECK);
    if (info->fMask & MIIM_STATE) e.state = info->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (info->fMask & MIIM_ID) e.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) e.sub = info->hSubMenu;
    if (info->fMask & MIIM_DATA) e.data = info->dwItemData;
    if ((info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(e.type & (MF_SEPARATOR | MF_OWNERDRAW))))
        e.text = info->dwTypeData ? info->dwTypeData : "";
}
}  // namespace

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
    if (!info) return FALSE;
    MenuEntry e;
    ApplyInfo(e, info);
    return InsertEntry(menu, item, byPosition != FALSE, std::move(e));
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
    MenuEntry* e = Locate(menu, item, byPosition != FALSE);
    if (!e || !info) return FALSE;
    ApplyInfo(*e, info);
    return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
    MenuEntry* e = Locate(menu, item, byPosition != FALSE);
    if (!e || !info) return FALSE;
    info->fType = e->type;
    info->fState = e->state;
    info->wID = e->id;
    info->hSubMenu = e->sub;
    info->dwItemData = e->data;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0) {
            size_t n = std::min<size_t>(e->text.size(), info->cch - 1);
            std::copy_n(e->text.data(), n, info->dwTypeData);
            info->dwTypeData[n] = 0;
        }
        info->cch = static_cast<UINT>(e->text.size());
    }
    return TRUE;
}

namespace {
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroy) {
    MenuObject* owner = nullptr;
    int index = 0;
    MenuEntry* e = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &owner, &index);
    if (!e) return FALSE;
    HMENU sub = e->sub;
    owner->items.erase(owner->items.begin() + index);
    if (destroy && sub) DestroyMenu(sub);
    return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = M(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuEntry* e = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), true);
    if (!e || e->sub) return static_cast<UINT>(-1);
    return e->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuEntry* e = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), true);
    return e ? e->sub : nullptr;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    MenuEntry* e = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!e) return 0;
    int n = static_cast<int>(e->text.size());
    if (!buffer || size <= 0) return n;
    n = std::min(n, size - 1);
    std::copy_n(e->text.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!e) return static_cast<UINT>(-1);
    UINT r = e->type | e->state;
    if (e->sub) r |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(e->sub)) << 8);
    return r;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!e) return static_cast<DWORD>(-1);
    DWORD old = e->state & MF_CHECKED;
    e->state = (e->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!e) return -1;
    BOOL old = static_cast<BOOL>(e->state & (MF_GRAYED | MF_DISABLED));
    e->state = (e->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuObject* m = M(menu);
    if (!m) return FALSE;
    bool byPos = (flags & MF_BYPOSITION) != 0;
    bool found = false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuEntry& e = m->items[i];
        UINT key = byPos ? static_cast<UINT>(i) : e.id;
        if (key < first || key > last || e.sub) continue;
        if (key == check) {
            e.state |= MF_CHECKED;
            e.type |= MFT_RADIOCHECK;
            found = true;
        } else {
            e.state &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    MenuObject* m = M(menu);
    if (!m) return FALSE;
    for (MenuEntry& e : m->items) e.state &= ~MF_DEFAULT;
    if (item == static_cast<UINT>(-1)) return TRUE;
    MenuObject* owner = nullptr;
    MenuEntry* e = Locate(menu, item, byPosition != 0, &owner);
    if (!e || owner != m) return FALSE;
    e->state |= MF_DEFAULT;
    return TRUE;
}

// ===========================================================================
// Measuring and drawing

namespace {

constexpr int kCheckColumn = 19;    // room for the check mark left of the text
constexpr int kArrowColumn = 19;    // room for the submenu arrow right of it
constexpr int kShortCutGap = 16;
constexpr int kSeparatorHeight = 9;
constexpr int kPopupBorder = 3;     // 2-pixel raised edge and a 1-pixel margin
constexpr int kBarItemPadding = 6;

HFONT MenuFont() {
    if (Screen && Screen->MenuFont()) return Screen->MenuFont()->Handle();
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool IsSeparator(const MenuEntry& e) { return (e.type & MF_SEPARATOR) != 0; }
bool IsDisabled(const MenuEntry& e) { return (e.state & (MF_GRAYED | MF_DISABLED)) != 0; }
bool IsOwnerDrawn(const MenuEntry& e) { return (e.type & MF_OWNERDRAW) != 0; }

std::string Label(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? text : text.substr(0, tab);
}
std::string ShortCutPart(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

SIZE TextSize(HDC dc, const std::string& text, bool bold) {
    RECT r{0, 0, 0, 0};
    HFONT bolder = nullptr;
    HGDIOBJ old = nullptr;
    if (bold) {
        LOGFONT lf{};
        GetObject(MenuFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        bolder = CreateFontIndirect(&lf);
        old = SelectObject(dc, bolder);
    }
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    if (bolder) {
        SelectObject(dc, old);
        DeleteObject(bolder);
    }
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int TextHeight(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
}

// Owner-drawn items ask their owner; the others are measured here.
SIZE MeasureEntry(HDC dc, const MenuEntry& e, HWND owner, bool onBar) {
    if (IsOwnerDrawn(e)) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = e.sub ? reinterpret_cast<UINT_PTR>(e.sub) & 0xFFFFFFFFu : e.id;
        mis.itemData = e.data;
        mis.itemHeight = static_cast<UINT>(TextHeight(dc));
        if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        return SIZE{static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight)};
    }
    if (IsSeparator(e)) return SIZE{0, kSeparatorHeight};
    SIZE label = TextSize(dc, Label(e.text), (e.state & MF_DEFAULT) != 0);
    if (onBar) return SIZE{label.cx + 2 * kBarItemPadding, GetSystemMetrics(SM_CYMENU)};
    int width = kCheckColumn + label.cx + kArrowColumn;
    std::string sc = ShortCutPart(e.text);
    if (!sc.empty()) width += kShortCutGap + TextSize(dc, sc, false).cx;
    return SIZE{width, TextHeight(dc) + 6};
}

// Black pixels of a mask glyph (check, bullet, arrow) painted in one colour.
void DrawMenuGlyph(HDC dc, const RECT& r, UINT glyph, COLORREF color) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT g{0, 0, w, h};
    DrawFrameControl(mem, &g, DFC_MENU, glyph);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(mem, x, y) == 0) SetPixel(dc, r.left + x, r.top + y, color);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The look a standard item has; the default of owner-drawn items too.
struct ItemLook {
    std::string text;
    bool separator = false;
    bool checked = false;
    bool radio = false;
    bool isDefault = false;
    bool disabled = false;
    bool selected = false;
    bool hasSub = false;
    bool onBar = false;
    bool dropped = false;   // a bar item whose drop-down is open
    bool hidePrefix = false;   // accelerator underlines hidden
    int checkColumn = kCheckColumn;
};

void DrawText3(HDC dc, const std::string& text, RECT r, UINT format, bool disabled, bool selected, COLORREF color) {
    SetBkMode(dc, TRANSPARENT);
    if (disabled && !selected) {
        // The classic etched look: a highlight copy one pixel down-right.
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text.c_str(), -1, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (disabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, color);
    }
    DrawText(dc, text.c_str(), -1, &r, format);
}

void DrawStandardItem(HDC dc, RECT r, const ItemLook& look) {
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    HFONT bold = nullptr;
    if (look.isDefault) {
        LOGFONT lf{};
        GetObject(MenuFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        bold = CreateFontIndirect(&lf);
        SelectObject(dc, bold);
    }
    if (look.onBar) {
        FillSolid(dc, r, GetSysColor(COLOR_MENU));
        if (look.dropped) {
            RECT e = r;
            DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
        } else if (look.selected) {
            RECT e = r;
            DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
        }
        RECT t = r;
        if (look.dropped) OffsetRect(&t, 1, 1);
        DrawText3(dc, look.text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | (look.hidePrefix ? DT_HIDEPREFIX : 0),
                  look.disabled, false, GetSysColor(COLOR_MENUTEXT));
    } else if (look.separator) {
        FillSolid(dc, r, GetSysColor(COLOR_MENU));
        int y = r.top + (r.bottom - r.top) / 2 - 1;
        FillSolid(dc, RECT{r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        COLORREF back = GetSysColor(look.selected ? COLOR_HIGHLIGHT : COLOR_MENU);
        COLORREF fore = GetSysColor(look.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        FillSolid(dc, r, back);
        if (look.checked) {
            int cw = GetSystemMetrics(SM_CXMENUCHECK), ch = GetSystemMetrics(SM_CYMENUCHECK);
            int x = r.left + (look.checkColumn - cw) / 2, y = r.top + (r.bottom - r.top - ch) / 2;
            DrawMenuGlyph(dc, RECT{x, y, x + cw, y + ch}, look.radio ? DFCS_MENUBULLET : DFCS_MENUCHECK,
                          look.disabled ? GetSysColor(COLOR_GRAYTEXT) : fore);
        }
        RECT t{r.left + look.checkColumn, r.top, r.right - kArrowColumn, r.bottom};
        DrawText3(dc, Label(look.text), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | (look.hidePrefix ? DT_HIDEPREFIX : 0),
                  look.disabled, look.selected, fore);
        std::string sc = ShortCutPart(look.text);
        if (!sc.empty())
            DrawText3(dc, sc, t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, look.disabled, look.selected,
                      fore);
        if (look.hasSub) {
            int s = GetSystemMetrics(SM_CXMENUCHECK);
            int x = r.right - kArrowColumn + (kArrowColumn - s) / 2, y = r.top + (r.bottom - r.top - s) / 2;
            DrawMenuGlyph(dc, RECT{x, y, x + s, y + s}, DFCS_MENUARROW,
                          look.disabled ? GetSysColor(COLOR_GRAYTEXT) : fore);
        }
    }
    SelectObject(dc, oldFont);
    if (bold) DeleteObject(bold);
}

ItemLook LookOf(const MenuEntry& e, bool selected, bool onBar) {
    ItemLook l;
    l.text = e.text;
    l.separator = IsSeparator(e);
    l.checked = (e.state & MF_CHECKED) != 0;
    l.radio = (e.type & MFT_RADIOCHECK) != 0;
    l.isDefault = (e.state & MF_DEFAULT) != 0;
    l.disabled = IsDisabled(e);
    l.selected = selected;
    l.hasSub = e.sub != nullptr;
    l.onBar = onBar;
    return l;
}

// How an item is drawn besides its own state.
struct EntryState {
    bool selected = false;
    bool hot = false;        // a bar item under the pointer with no menu open
    bool dropped = false;    // a bar item whose drop-down is open
    bool keyboardCues = true;
    bool inactive = false;   // on the bar of a window that is not the active one
};

// An item drawn by its owner (owner-drawn) or here.
void PaintEntry(HDC dc, HMENU menu, const MenuEntry& e, RECT r, HWND owner, bool onBar, const EntryState& es) {
    if (IsOwnerDrawn(e) && owner) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_MENU;
        dis.itemID = e.sub ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(e.sub) & 0xFFFFFFFFu) : e.id;
        dis.itemAction = ODA_DRAWENTIRE;
        UINT st = 0;
        if (es.selected) st |= ODS_SELECTED | (onBar ? ODS_HOTLIGHT : 0);
        if (es.hot) st |= ODS_HOTLIGHT;
        if (e.state & MF_GRAYED) st |= ODS_GRAYED;
        if (e.state & MF_DISABLED) st |= ODS_DISABLED;
        if (e.state & MF_CHECKED) st |= ODS_CHECKED;
        if (e.state & MF_DEFAULT) st |= ODS_DEFAULT;
        if (!es.keyboardCues) st |= ODS_NOACCEL;
        if (es.inactive) st |= ODS_INACTIVE;
        dis.itemState = st;
        dis.hwndItem = reinterpret_cast<HWND>(menu);
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = e.data;
        int saved = SaveDC(dc);
        SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(dc, saved);
        return;
    }
    ItemLook look = LookOf(e, es.selected || es.hot, onBar);
    look.dropped = es.dropped;
    look.hidePrefix = !es.keyboardCues;
    DrawStandardItem(dc, r, look);
}

}  // namespace

// ===========================================================================
// The test hook

namespace {

TMenuHook gMenuHook;

std::vector<TMenuHookItem> HookItems(HMENU menu) {
    std::vector<TMenuHookItem> items;
    MenuObject* m = M(menu);
    if (!m) return items;
    for (const MenuEntry& e : m->items) {
        TMenuHookItem it;
        it.Name = e.name.c_str();
        it.Caption = IsSeparator(e) ? AnsiString(cLineCaption) : AnsiString(Label(e.text).c_str());
        it.Enabled = !IsDisabled(e);
        it.Checked = (e.state & MF_CHECKED) != 0;
        it.Default = (e.state & MF_DEFAULT) != 0;
        if (e.sub) it.Items = HookItems(e.sub);
        items.push_back(std::move(it));
    }
    return items;
}

// The chosen entry: by component name first, then by caption.
const MenuEntry* FindHookChoice(HMENU menu, const AnsiString& answer, bool byName) {
    MenuObject* m = M(menu);
    if (!m) return nullptr;
    AnsiString bare = StripHotkey(answer);
    for (const MenuEntry& e : m->items) {
        if (IsSeparator(e)) continue;
        if (byName ? (!e.name.empty() && SameText(AnsiString(e.name.c_str()), answer))
                   : AnsiSameText(StripHotkey(AnsiString(Label(e.text).c_str())), bare))
            return &e;
        if (e.sub)
            if (const MenuEntry* deeper = FindHookChoice(e.sub, answer, byName)) return deeper;
    }
    return nullptr;
}

UINT AskMenuHook(HMENU menu) {
    AnsiString answer = gMenuHook(HookItems(menu));
    if (answer.IsEmpty()) return 0;
    const MenuEntry* e = FindHookChoice(menu, answer, true);
    if (!e) e = FindHookChoice(menu, answer, false);
    if (!e || e->sub || IsDisabled(*e)) return 0;
    return e->id;
}

}  // namespace

void SetMenuHook(TMenuHook Hook) { gMenuHook = std::move(Hook); }

// ===========================================================================
// Tracking: the popup windows and the loop

namespace {

const char* const kPopupClass = "#32768";

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    std::vector<RECT> rects;   // client coordinates of the window
    int hot = -1;
};

struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    bool bar = false;          // tracking a window's menu bar
    HWND barWnd = nullptr;
    int barHot = -1;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
    POINT lastMouse{-32768, -32768};
    std::vector<HWND> leftWindows;   // mouse-leave notices held back while tracking
    bool byKeyboard = false;   // entered from the keyboard: underlines shown whatever the desktop says
};

Tracker* gTracker = nullptr;

bool Notify(const Tracker& t) { return !(t.flags & TPM_NONOTIFY); }

// Whether the items of a menu show their accelerator underlines.
bool KeyboardCues(const Tracker* t) {
    if (t && t->byKeyboard) return true;
    BOOL shown = TRUE;
    SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &shown, 0);
    return shown != FALSE;
}

int LevelOf(HWND wnd) {
    if (!gTracker) return -1;
    for (size_t i = 0; i < gTracker->levels.size(); ++i)
        if (gTracker->levels[i].wnd == wnd) return static_cast<int>(i);
    return -1;
}

RECT WorkArea() {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

void PaintLevel(HWND wnd, HDC dc, const RECT& area) {
    int li = LevelOf(wnd);
    if (li < 0) return;
    Level& lv = gTracker->levels[static_cast<size_t>(li)];
    RECT client;
    GetClientRect(wnd, &client);
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    FillSolid(dc, RECT{edge.left + 2, edge.top + 2, edge.right - 2, edge.bottom - 2}, GetSysColor(COLOR_MENU));
    MenuObject* m = M(lv.menu);
    if (!m) return;
    EntryState es;
    es.keyboardCues = KeyboardCues(gTracker);
    for (size_t i = 0; i < m->items.size() && i < lv.rects.size(); ++i) {
        RECT common;
        // Only the items that need it: owner-drawn ones hear only about their own changes.
        if (!IntersectRect(&common, &lv.rects[i], &area)) continue;
        es.selected = static_cast<int>(i) == lv.hot;
        PaintEntry(dc, lv.menu, m->items[i], lv.rects[i], gTracker->owner, false, es);
    }
}

LRESULT PopupWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        PaintLevel(wnd, dc, ps.rcPaint);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCACTIVATE: return 0;
    case WM_ACTIVATEAPP:
        // Another program took over: the menu closes.
        if (!wp) EndMenu();
        return 0;
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

void EnsurePopupClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupWndProc;
    wc.lpszClassName = kPopupClass;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    RegisterClass(&wc);
    registered = true;
}

void SendMenuSelect(Tracker& t, HMENU menu, int index) {
    if (!Notify(t) || !t.owner) return;
    MenuObject* m = M(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuEntry& e = m->items[static_cast<size_t>(index)];
    UINT fl = e.type | e.state | (e.sub ? MF_POPUP : 0);
    WPARAM wp = MAKEWPARAM(e.sub ? index : static_cast<int>(e.id), static_cast<int>(fl & 0xFFFF));
    SendMessage(t.owner, WM_MENUSELECT, wp, reinterpret_cast<LPARAM>(menu));
}

// Opens a level: its owner prepares it, it is measured and placed inside the
// work area (flipped to the other side of the anchor when it does not fit).
void OpenLevel(Tracker& t, HMENU menu, RECT anchor, bool sideways, UINT align, int parentIndex) {
    if (Notify(t) && t.owner)
        SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(parentIndex, 0));
    MenuObject* m = M(menu);
    if (!m || m->items.empty() || t.done) return;
    EnsurePopupClass();
    Level lv;
    lv.menu = menu;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int width = 0, y = kPopupBorder;
    std::vector<SIZE> sizes;
    for (const MenuEntry& e : m->items) {
        SIZE s = MeasureEntry(dc, e, t.owner, false);
        sizes.push_back(s);
        width = std::max<int>(width, s.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    for (const SIZE& s : sizes) {
        lv.rects.push_back(RECT{kPopupBorder, y, kPopupBorder + width, y + s.cy});
        y += s.cy;
    }
    int w = width + 2 * kPopupBorder, h = y + kPopupBorder;
    RECT work = WorkArea();
    int x, top;
    if (sideways) {
        x = anchor.right - kPopupBorder;
        if (x + w > work.right) x = anchor.left - w + kPopupBorder;
        top = anchor.top - kPopupBorder;
        if (top + h > work.bottom) top = work.bottom - h;
    } else {
        x = (align & TPM_RIGHTALIGN) ? anchor.left - w : (align & TPM_CENTERALIGN) ? anchor.left - w / 2 : anchor.left;
        top = (align & TPM_BOTTOMALIGN) ? anchor.top - h : (align & TPM_VCENTERALIGN) ? anchor.top - h / 2 : anchor.bottom;
        if (x + w > work.right) x = anchor.right > anchor.left ? anchor.right - w : anchor.left - w;
        if (top + h > work.bottom) top = anchor.top - h;
    }
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
    HWND owner = t.owner && IsWindow(t.owner) ? GetAncestor(t.owner, GA_ROOT) : nullptr;
    lv.wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, "", WS_POPUP, x, top, w,
                            h, owner, nullptr, nullptr, nullptr);
    t.levels.push_back(lv);
    SetWindowPos(lv.wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CloseLevelsFrom(Tracker& t, size_t from) {
    while (t.levels.size() > from) {
        HWND w = t.levels.back().wnd;
        t.levels.pop_back();
        if (IsWindow(w)) DestroyWindow(w);
    }
}

void InvalidateItem(const Level& lv, int index) {
    if (index >= 0 && index < static_cast<int>(lv.rects.size()))
        InvalidateRect(lv.wnd, &lv.rects[static_cast<size_t>(index)], FALSE);
}

int EntryCount(const Level& lv) {
    MenuObject* m = M(lv.menu);
    return m ? static_cast<int>(std::min(m->items.size(), lv.rects.size())) : 0;
}

const MenuEntry* EntryAt(const Level& lv, int index) {
    MenuObject* m = M(lv.menu);
    if (!m || index < 0 || index >= EntryCount(lv)) return nullptr;
    return &m->items[static_cast<size_t>(index)];
}

void SetHot(Tracker& t, size_t li, int index) {
    Level& lv = t.levels[li];
    if (lv.hot == index) return;
    InvalidateItem(lv, lv.hot);
    lv.hot = index;
    InvalidateItem(lv, lv.hot);
    SendMenuSelect(t, lv.menu, index);
}

RECT ScreenRectOf(const Level& lv, int index) {
    RECT r = lv.rects[static_cast<size_t>(index)];
    POINT o{0, 0};
    ClientToScreen(lv.wnd, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
}

void OpenSubmenu(Tracker& t, size_t li, int index, bool selectFirst);

// --- the bar ---

std::map<HWND, HMENU>& BarMenus() {
    static auto* bars = new std::map<HWND, HMENU>;
    return *bars;
}

HMENU BarMenuOf(HWND wnd) {
    auto it = BarMenus().find(wnd);
    return it == BarMenus().end() ? nullptr : it->second;
}

// The bar item under the pointer of each window, while no menu is open.
std::map<HWND, int>& BarHotItems() {
    static auto* hot = new std::map<HWND, int>;
    return *hot;
}

// The bar's items in window coordinates, and the bar's own rectangle.
std::vector<RECT> BarLayout(HWND wnd, RECT* barRect) {
    std::vector<RECT> rects;
    HMENU menu = BarMenuOf(wnd);
    MenuObject* m = M(menu);
    RECT wr;
    GetWindowRect(wnd, &wr);
    POINT o{0, 0};
    ClientToScreen(wnd, &o);
    RECT client;
    GetClientRect(wnd, &client);
    int left = o.x - wr.left, bottom = o.y - wr.top;
    int height = GetSystemMetrics(SM_CYMENU);
    RECT bar{left, bottom - height, left + client.right, bottom};
    if (barRect) *barRect = bar;
    if (!m) return rects;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int x = bar.left;
    for (const MenuEntry& e : m->items) {
        SIZE s = MeasureEntry(dc, e, wnd, true);
        rects.push_back(RECT{x, bar.top, x + s.cx, bar.bottom});
        x += s.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return rects;
}

void PaintBar(HWND wnd) {
    HMENU menu = BarMenuOf(wnd);
    MenuObject* m = M(menu);
    if (!m) return;
    RECT bar;
    std::vector<RECT> rects = BarLayout(wnd, &bar);
    HDC dc = GetWindowDC(wnd);
    if (!dc) return;
    FillSolid(dc, bar, GetSysColor(COLOR_MENU));
    bool tracking = gTracker && gTracker->bar && gTracker->barWnd == wnd;
    auto pointed = BarHotItems().find(wnd);
    const int underPointer = tracking || pointed == BarHotItems().end() ? -1 : pointed->second;
    EntryState es;
    // The bar of a window that is not the active one is told so.
    es.inactive = GetActiveWindow() != wnd;
    es.keyboardCues = KeyboardCues(tracking ? gTracker : nullptr);
    for (size_t i = 0; i < m->items.size(); ++i) {
        es.selected = tracking && gTracker->barHot == static_cast<int>(i);
        es.dropped = es.selected && !gTracker->levels.empty();
        es.hot = underPointer == static_cast<int>(i);
        PaintEntry(dc, menu, m->items[i], rects[i], wnd, true, es);
    }
    ReleaseDC(wnd, dc);
}

int BarItemAt(HWND wnd, POINT screen) {
    RECT wr;
    GetWindowRect(wnd, &wr);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    std::vector<RECT> rects = BarLayout(wnd, nullptr);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return static_cast<int>(i);
    return -1;
}

bool InBar(HWND wnd, POINT screen) {
    RECT wr, bar;
    GetWindowRect(wnd, &wr);
    BarLayout(wnd, &bar);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    return PtInRect(&bar, p) != FALSE;
}

void SetBarHotItem(HWND wnd, int item) {
    auto it = BarHotItems().find(wnd);
    if ((it == BarHotItems().end() ? -1 : it->second) == item) return;
    if (item < 0)
        BarHotItems().erase(it);
    else
        BarHotItems()[wnd] = item;
    PaintBar(wnd);
}

// Selects a bar item; with drop, its drop-down opens below it.
void SelectBarItem(Tracker& t, int index, bool drop, bool selectFirst) {
    MenuObject* m = M(BarMenuOf(t.barWnd));
    if (!m || m->items.empty()) return;
    CloseLevelsFrom(t, 0);
    t.barHot = index;
    SendMenuSelect(t, BarMenuOf(t.barWnd), index);
    if (drop && index >= 0) {
        const MenuEntry& e = m->items[static_cast<size_t>(index)];
        if (e.sub && !IsDisabled(e)) {
            std::vector<RECT> rects = BarLayout(t.barWnd, nullptr);
            RECT wr;
            GetWindowRect(t.barWnd, &wr);
            RECT r = rects[static_cast<size_t>(index)];
            OffsetRect(&r, wr.left, wr.top);
            OpenLevel(t, e.sub, r, false, TPM_LEFTALIGN, index);
            if (selectFirst && !t.levels.empty()) {
                Level& lv = t.levels.back();
                for (int i = 0; i < EntryCount(lv); ++i)
                    if (!IsSeparator(*EntryAt(lv, i))) {
                        SetHot(t, t.levels.size() - 1, i);
                        break;
                    }
            }
        }
    }
    PaintBar(t.barWnd);
}

// --- choosing ---

void Choose(Tracker& t, const MenuEntry& e) {
    if (IsSeparator(e) || IsDisabled(e) || e.sub) return;
    t.chosen = e.id;
    t.done = true;
}

void OpenSubmenu(Tracker& t, size_t li, int index, bool selectFirst) {
    CloseLevelsFrom(t, li + 1);
    const MenuEntry* e = EntryAt(t.levels[li], index);
    if (!e || !e->sub || IsDisabled(*e)) return;
    OpenLevel(t, e->sub, ScreenRectOf(t.levels[li], index), true, TPM_LEFTALIGN, index);
    if (selectFirst && t.levels.size() > li + 1) {
        Level& lv = t.levels.back();
        for (int i = 0; i < EntryCount(lv); ++i)
            if (!IsSeparator(*EntryAt(lv, i))) {
                SetHot(t, t.levels.size() - 1, i);
                break;
            }
    }
}

void Activate(Tracker& t, size_t li, int index) {
    const MenuEntry* e = EntryAt(t.levels[li], index);
    if (!e) return;
    if (e->sub)
        OpenSubmenu(t, li, index, true);
    else
        Choose(t, *e);
}

// --- input ---

bool FindLevelAt(Tracker& t, POINT screen, size_t* li, int* index) {
    for (size_t k = t.levels.size(); k-- > 0;) {
        Level& lv = t.levels[k];
        RECT wr;
        GetWindowRect(lv.wnd, &wr);
        if (!PtInRect(&wr, screen)) continue;
        *li = k;
        *index = -1;
        POINT p = screen;
        ScreenToClient(lv.wnd, &p);
        for (int i = 0; i < EntryCount(lv); ++i)
            if (PtInRect(&lv.rects[static_cast<size_t>(i)], p)) *index = i;
        return true;
    }
    return false;
}

void TrackMouse(Tracker& t, UINT msg, POINT screen) {
    bool move = msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE;
    bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK || msg == WM_NCLBUTTONDOWN ||
                msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK;
    bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_NCLBUTTONUP || msg == WM_NCRBUTTONUP;
    if (move) {
        // A move that does not move (a capture change re-sends the position) changes nothing.
        if (screen.x == t.lastMouse.x && screen.y == t.lastMouse.y) return;
        t.lastMouse = screen;
    }
    size_t li = 0;
    int index = -1;
    if (FindLevelAt(t, screen, &li, &index)) {
        if (move || down) {
            const MenuEntry* e = EntryAt(t.levels[li], index);
            SetHot(t, li, e && !IsSeparator(*e) ? index : -1);
            if (e && e->sub) {
                if (t.levels.size() <= li + 1 || t.levels[li + 1].menu != e->sub) OpenSubmenu(t, li, index, false);
            } else {
                CloseLevelsFrom(t, li + 1);
            }
        } else if (up) {
            if (const MenuEntry* e = EntryAt(t.levels[li], index)) {
                bool rightUp = msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP;
                if (!rightUp || (t.flags & TPM_RIGHTBUTTON) || t.bar) Choose(t, *e);
            }
        }
        return;
    }
    if (t.bar && InBar(t.barWnd, screen)) {
        int item = BarItemAt(t.barWnd, screen);
        if (item < 0) return;
        if ((move && item != t.barHot) || (down && item != t.barHot)) {
            SelectBarItem(t, item, true, false);
        } else if (down && item == t.barHot) {
            // A second press on the open item closes its drop-down and the menu.
            t.done = true;
        } else if (up && item == t.barHot && t.levels.empty()) {
            MenuObject* m = M(BarMenuOf(t.barWnd));
            if (m && item < static_cast<int>(m->items.size())) Choose(t, m->items[static_cast<size_t>(item)]);
        }
        return;
    }
    if (down) t.done = true;   // a press outside every menu cancels it
}

int NextSelectable(const Level& lv, int from, int step) {
    int n = EntryCount(lv);
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        const MenuEntry* e = EntryAt(lv, i);
        if (e && !IsSeparator(*e)) return i;
    }
    return -1;
}

int BarCount(const Tracker& t) {
    MenuObject* m = M(BarMenuOf(t.barWnd));
    return m ? static_cast<int>(m->items.size()) : 0;
}

// The mnemonic of a caption ("&x"), upper-cased; 0 for none.
unsigned char Mnemonic(const std::string& text) {
    std::string label = Label(text);
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiUpperByte(static_cast<unsigned char>(label[i + 1]));
    }
    return 0;
}

void TrackChar(Tracker& t, unsigned char ch) {
    unsigned char key = AnsiUpperByte(ch);
    if (!t.levels.empty()) {
        size_t li = t.levels.size() - 1;
        Level& lv = t.levels[li];
        std::vector<int> matches;
        for (int i = 0; i < EntryCount(lv); ++i)
            if (Mnemonic(EntryAt(lv, i)->text) == key && !IsSeparator(*EntryAt(lv, i))) matches.push_back(i);
        if (matches.empty()) {
            MessageBeep(0);
            return;
        }
        if (matches.size() == 1) {
            SetHot(t, li, matches[0]);
            Activate(t, li, matches[0]);
            return;
        }
        auto next = std::upper_bound(matches.begin(), matches.end(), lv.hot);
        SetHot(t, li, next == matches.end() ? matches.front() : *next);
        return;
    }
    if (t.bar) {
        MenuObject* m = M(BarMenuOf(t.barWnd));
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (Mnemonic(m->items[i].text) == key) {
                if (m->items[i].sub) {
                    SelectBarItem(t, static_cast<int>(i), true, true);
                } else {
                    Choose(t, m->items[i]);
                }
                return;
            }
        MessageBeep(0);
    }
}

void TrackKey(Tracker& t, WPARAM vk) {
    size_t depth = t.levels.size();
    switch (vk) {
    case VK_ESCAPE:
        if (depth > 1 || (depth == 1 && t.bar)) {
            CloseLevelsFrom(t, depth - 1);
            if (t.bar && t.levels.empty()) PaintBar(t.barWnd);
        } else {
            t.done = true;
        }
        return;
    case VK_MENU:
    case VK_F10: t.done = true; return;
    case VK_UP:
    case VK_DOWN: {
        if (depth == 0) {
            if (t.bar && t.barHot >= 0) SelectBarItem(t, t.barHot, true, true);
            return;
        }
        Level& lv = t.levels[depth - 1];
        int next = NextSelectable(lv, lv.hot, vk == VK_DOWN ? 1 : -1);
        if (next >= 0) SetHot(t, depth - 1, next);
        CloseLevelsFrom(t, depth);
        return;
    }
    case VK_RIGHT: {
        if (depth > 0) {
            Level& lv = t.levels[depth - 1];
            const MenuEntry* e = EntryAt(lv, lv.hot);
            if (e && e->sub && !IsDisabled(*e)) {
                OpenSubmenu(t, depth - 1, lv.hot, true);
                return;
            }
        }
        if (t.bar && BarCount(t) > 0) SelectBarItem(t, (t.barHot + 1) % BarCount(t), depth > 0, true);
        return;
    }
    case VK_LEFT:
        if (depth > 1) {
            CloseLevelsFrom(t, depth - 1);
            return;
        }
        if (t.bar && BarCount(t) > 0) SelectBarItem(t, (t.barHot - 1 + BarCount(t)) % BarCount(t), depth > 0, true);
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (depth > 0) {
            Level& lv = t.levels[depth - 1];
            if (lv.hot >= 0) Activate(t, depth - 1, lv.hot);
        } else if (t.bar && t.barHot >= 0) {
            MenuObject* m = M(BarMenuOf(t.barWnd));
            if (m && t.barHot < static_cast<int>(m->items.size())) {
                if (m->items[static_cast<size_t>(t.barHot)].sub)
                    SelectBarItem(t, t.barHot, true, true);
                else
                    Choose(t, m->items[static_cast<size_t>(t.barHot)]);
            }
        }
        return;
    default: return;
    }
}

bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

POINT MessageScreenPoint(const MSG& msg) {
    POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK && msg.hwnd) ClientToScreen(msg.hwnd, &p);
    return p;
}

void HoldCapture(Tracker& t) {
    HWND want = !t.levels.empty() ? t.levels.front().wnd : t.bar ? t.barWnd : nullptr;
    if (want && GetCapture() != want) SetCapture(want);
}

// The loop: the layer's queue with keys and mouse taken by the menu; painting,
// timers, posted messages and worker hand-overs go on as usual.
void RunTracker(Tracker& t) {
    while (!t.done) {
        if (Application && Application->Terminated()) break;
        if (!t.bar && t.levels.empty()) break;
        if (t.owner && !IsWindow(t.owner)) break;
        // A menu freed while it is up closes with its submenus.
        for (size_t i = 0; i < t.levels.size(); ++i)
            if (!M(t.levels[i].menu)) {
                CloseLevelsFrom(t, i);
                break;
            }
        if (t.bar && !M(BarMenuOf(t.barWnd))) break;
        HoldCapture(t);
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            bool synced = false;
            GuardedCall([&] { synced = CheckSynchronize(); });
            if (!synced && !t.done) WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_NULL && !msg.hwnd) {
            GuardedCall([] { CheckSynchronize(); });
            continue;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10 || msg.wParam == VK_UP ||
                msg.wParam == VK_DOWN || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_RETURN)
                GuardedCall([&] { TrackKey(t, msg.wParam); });
            else
                TranslateMessage(&msg);   // its character may be a mnemonic
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            if (msg.wParam == ' ')
                GuardedCall([&] { TrackKey(t, VK_SPACE); });
            else if (msg.wParam > ' ')
                GuardedCall([&] { TrackChar(t, static_cast<unsigned char>(msg.wParam)); });
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR: continue;
        case WM_MOUSELEAVE:
            // The control under the pointer keeps it while its menu is up.
            if (LevelOf(msg.hwnd) < 0) t.leftWindows.push_back(msg.hwnd);
            continue;
        default: break;
        }
        if (IsMouseMessage(msg.message)) {
            POINT p = MessageScreenPoint(msg);
            GuardedCall([&] { TrackMouse(t, msg.message, p); });
            continue;
        }
        DispatchMessage(&msg);
    }
}

UINT Track(Tracker& t) {
    Tracker* outer = gTracker;
    gTracker = &t;
    GetCursorPos(&t.lastMouse);
    // Held before the first level appears: a level shown under the pointer is
    // no crossing for the window manager either.
    BridgeHoldPointer(t.owner ? GetAncestor(t.owner, GA_ROOT) : GetActiveWindow());
    if (Notify(t) && t.owner) SendMessage(t.owner, WM_ENTERMENULOOP, t.bar ? FALSE : TRUE, 0);
    struct Finish {
        Tracker& t;
        Tracker* outer;
        ~Finish() {
            HWND cap = GetCapture();
            bool ours = cap && (LevelOf(cap) >= 0 || cap == t.barWnd);
            CloseLevelsFrom(t, 0);
            BridgeHoldPointer(nullptr);
            if (t.bar) {
                t.barHot = -1;
                if (IsWindow(t.barWnd)) PaintBar(t.barWnd);
            }
            gTracker = outer;
            if (ours && GetCapture()) ReleaseCapture();
            // Held-back leave notices: only for a window the pointer really left.
            for (HWND w : t.leftWindows) {
                if (!IsWindow(w)) continue;
                TRACKMOUSEEVENT tme;
                tme.dwFlags = TME_LEAVE;
                tme.hwndTrack = w;
                TrackMouseEvent(&tme);
            }
            if (Notify(t) && t.owner && IsWindow(t.owner)) {
                SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
                SendMessage(t.owner, WM_EXITMENULOOP, t.bar ? FALSE : TRUE, 0);
            }
        }
    } finish{t, outer};
    RunTracker(t);
    return t.chosen;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS*) {
    if (!M(menu)) return FALSE;
    UINT chosen = 0;
    if (gMenuHook) {
        if (!(flags & TPM_NONOTIFY) && owner)
            SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
        chosen = AskMenuHook(menu);
    } else {
        if (gTracker) return FALSE;   // one menu at a time
        Tracker t;
        t.owner = owner;
        t.flags = flags;
        OpenLevel(t, menu, RECT{x, y, x, y}, false, flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_BOTTOMALIGN |
                                                               TPM_VCENTERALIGN), 0);
        if (t.levels.empty()) return FALSE;
        chosen = Track(t);
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    if (!gTracker) return FALSE;
    gTracker->done = true;
    gTracker->chosen = 0;
    return TRUE;
}

bool MenuTracking() { return gTracker != nullptr; }

namespace {
std::vector<RECT> BarLayout(HWND wnd, RECT* barRect);
HMENU BarMenuOf(HWND wnd);
}  // namespace

BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT position, RECT* rect) {
    if (!rect || !M(menu)) return FALSE;
    if (gTracker)
        for (const Level& lv : gTracker->levels)
            if (lv.menu == menu && position < lv.rects.size()) {
                *rect = ScreenRectOf(lv, static_cast<int>(position));
                return TRUE;
            }
    if (wnd && BarMenuOf(wnd) == menu) {
        std::vector<RECT> rects = BarLayout(wnd, nullptr);
        if (position >= rects.size()) return FALSE;
        RECT wr;
        GetWindowRect(wnd, &wr);
        *rect = rects[position];
        OffsetRect(rect, wr.left, wr.top);
        return TRUE;
    }
    return FALSE;
}

// ===========================================================================
// The menu bar of a window

namespace {

constexpr UINT_PTR kBarSubclassId = 0x4D454E55;   // "MENU"

void TrackBar(HWND wnd, int item, bool drop, bool selectFirst, bool byKeyboard) {
    if (gTracker || !M(BarMenuOf(wnd)) || GetMenuItemCount(BarMenuOf(wnd)) <= 0) return;
    Tracker t;
    t.owner = wnd;
    t.bar = true;
    t.barWnd = wnd;
    t.byKeyboard = byKeyboard;
    Tracker* outer = gTracker;
    gTracker = &t;
    SelectBarItem(t, item, drop, selectFirst);
    gTracker = outer;
    UINT chosen = Track(t);
    if (chosen && IsWindow(wnd)) PostMessage(wnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
}

LRESULT BarSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        LRESULT r = DefSubclassProc(wnd, msg, wp, lp);
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
        if (p && BarMenuOf(wnd)) {
            RECT& c = p->rgrc[0];
            c.top = std::min<LONG>(c.bottom, c.top + GetSystemMetrics(SM_CYMENU));
        }
        return r;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        // The bar is drawn again when its window becomes active or inactive.
        LRESULT r = DefSubclassProc(wnd, msg, wp, lp);
        PaintBar(wnd);
        return r;
    }
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (BarMenuOf(wnd) && InBar(wnd, p)) return HTMENU;
        return DefSubclassProc(wnd, msg, wp, lp);
    }
    case WM_NCMOUSEMOVE:
        // The item under the pointer is drawn hot until the pointer leaves it.
        if (!gTracker) {
            const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            const int item = wp == static_cast<WPARAM>(HTMENU) ? BarItemAt(wnd, at) : -1;
            SetBarHotItem(wnd, item);
            if (item >= 0) {
                TRACKMOUSEEVENT tme;
                tme.dwFlags = TME_LEAVE | TME_NONCLIENT;
                tme.hwndTrack = wnd;
                TrackMouseEvent(&tme);
            }
        }
        break;
    case WM_NCMOUSELEAVE: SetBarHotItem(wnd, -1); break;
    case WM_NCLBUTTONDOWN:
        if (wp == static_cast<WPARAM>(HTMENU)) {
            int item = BarItemAt(wnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (item >= 0) TrackBar(wnd, item, true, false, false);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_KEYMENU && BarMenuOf(wnd)) {
            if (lp == 0) {
                TrackBar(wnd, 0, false, false, true);
            } else if (lp != ' ') {
                MenuObject* m = M(BarMenuOf(wnd));
                unsigned char key = AnsiUpperByte(static_cast<unsigned char>(lp));
                for (size_t i = 0; m && i < m->items.size(); ++i)
                    if (Mnemonic(m->items[i].text) == key && !IsDisabled(m->items[i])) {
                        if (m->items[i].sub)
                            TrackBar(wnd, static_cast<int>(i), true, true, true);
                        else
                            PostMessage(wnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(m->items[i].id), 0), 0);
                        return 0;
                    }
                MessageBeep(0);
            }
            return 0;
        }
        break;
    case WM_NCDESTROY:
        BarMenus().erase(wnd);
        BarHotItems().erase(wnd);
        RemoveWindowSubclass(wnd, BarSubclassProc, kBarSubclassId);
        break;
    default: break;
    }
    return DefSubclassProc(wnd, msg, wp, lp);
}

}  // namespace

BOOL SetMenu(HWND wnd, HMENU menu) {
    if (!IsWindow(wnd)) return FALSE;
    if (menu && !M(menu)) return FALSE;
    if (menu) {
        BarMenus()[wnd] = menu;
        SetWindowSubclass(wnd, BarSubclassProc, kBarSubclassId, 0);
    } else {
        BarMenus().erase(wnd);
    }
    BarHotItems().erase(wnd);
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (!menu) RemoveWindowSubclass(wnd, BarSubclassProc, kBarSubclassId);
    return TRUE;
}

HMENU GetMenu(HWND wnd) { return BarMenuOf(wnd); }

BOOL DrawMenuBar(HWND wnd) {
    if (!BarMenuOf(wnd)) return FALSE;
    RECT none{0, 0, 0, 0};
    RedrawWindow(wnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME);
    return TRUE;
}

// ===========================================================================
// Shortcuts

namespace {
struct KeyName {
    Word key;
    const char* name;
};
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};
AnsiString KeyText(Word key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(std::string(1, static_cast<char>(key)).c_str());
    if (key >= VK_F1 && key <= VK_F12) return AnsiString("F") + IntToStr(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return AnsiString("Num ") + IntToStr(key - VK_NUMPAD0);
    return AnsiString();
}
}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    if (Key & 0xFF00) return 0;
    TShortCut r = Key;
    if (Shift.Contains(ssShift)) r |= scShift;
    if (Shift.Contains(ssCtrl)) r |= scCtrl;
    if (Shift.Contains(ssAlt)) r |= scAlt;
    return r;
}

void ShortCutToKey(TShortCut sc, Word& Key, TShiftState& Shift) {
    Key = sc & 0xFF;
    Shift = TShiftState{};
    if (sc & scShift) Shift << ssShift;
    if (sc & scCtrl) Shift << ssCtrl;
    if (sc & scAlt) Shift << ssAlt;
}

AnsiString ShortCutToText(TShortCut sc) {
    AnsiString name = KeyText(sc & 0xFF);
    if (name.IsEmpty()) return AnsiString();
    AnsiString r;
    if (sc & scShift) r += "Shift+";
    if (sc & scCtrl) r += "Ctrl+";
    if (sc & scAlt) r += "Alt+";
    return r + name;
}

TShortCut TextToShortCut(AnsiString Text) {
    TShortCut shift = 0;
    struct Prefix {
        const char* text;
        TShortCut bit;
    } const prefixes[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    for (bool found = true; found;) {
        found = false;
        for (const Prefix& p : prefixes) {
            int n = static_cast<int>(std::char_traits<char>::length(p.text));
            if (Text.Length() > n && SameText(Text.SubString(1, n), p.text)) {
                shift |= p.bit;
                Text = Text.SubString(n + 1, Text.Length() - n);
                found = true;
            }
        }
    }
    for (int key = 1; key < 256; ++key) {
        AnsiString name = KeyText(static_cast<Word>(key));
        if (!name.IsEmpty() && SameText(name, Text)) return static_cast<TShortCut>(key | shift);
    }
    return 0;
}

AnsiString StripHotkey(const AnsiString& Text) {
    std::string s = Text.c_str(), r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += s[i];
    }
    return AnsiString(r.c_str());
}

// ===========================================================================
// The class library's menus

namespace {

const bool gMenuClassesRegistered = [] {
    RegisterClasses({TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass()});
    return true;
}();

UINT NextCommand() {
    static UINT next = 0;
    next = next >= 0x7FFF ? 1 : next + 1;
    return next;
}

std::set<TMenu*>& LiveMenus() {
    static auto* menus = new std::set<TMenu*>;
    return *menus;
}

AnsiString LongHint(const AnsiString& hint) {
    std::string s = hint.c_str();
    size_t bar = s.find('|');
    return bar == std::string::npos ? hint : AnsiString(s.substr(bar + 1).c_str());
}

bool Contains(const TMenuItem* root, const TMenuItem* item) {
    if (root == item) return true;
    for (int i = 0; i < root->Count(); ++i)
        if (Contains(root->Items(i), item)) return true;
    return false;
}

// The window that owns popup menus and routes their messages back to them.
LRESULT PopupListProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_MENUSELECT: {
        std::vector<TMenu*> menus(LiveMenus().begin(), LiveMenus().end());
        for (TMenu* m : menus) {
            if (!LiveMenus().count(m) || !dynamic_cast<TPopupMenu*>(m)) continue;
            TMessage message{msg, wp, lp, 0};
            if (m->DispatchMenuMessage(message)) return message.Result;
        }
        break;
    }
    default: break;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

HWND PopupListWindow() {
    static HWND wnd = nullptr;
    if (wnd && IsWindow(wnd)) return wnd;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = PopupListProc;
        wc.lpszClassName = "KwPopupMenuOwner";
        RegisterClass(&wc);
        registered = true;
    }
    wnd = CreateWindowEx(WS_EX_TOOLWINDOW, "KwPopupMenuOwner", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                         nullptr);
    return wnd;
}

}  // namespace

// --- TMenuItem ---

KW_IMPLEMENT_CLASS(TMenuItem)
void TMenuItem::DescribeClass(TClassBuilder<TMenuItem>& c) {
    c.Property("Action", &TMenuItem::Action, &TMenuItem::SetAction);
    c.Property("AutoCheck", &TMenuItem::AutoCheck).Default(false);
    c.Property("Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(MenuBreaks::mbNone);
    c.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Stored(&TMenuItem::IsCaptionStored);
    c.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false).Stored(&TMenuItem::IsCheckedStored);
    c.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
    c.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true).Stored(&TMenuItem::IsEnabledStored);
    c.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
    c.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint).Stored(&TMenuItem::IsHintStored);
    c.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1).Stored(&TMenuItem::IsImageIndexStored);
    c.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
    c.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0).Stored(&TMenuItem::IsShortCutStored);
    c.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true).Stored(&TMenuItem::IsVisibleStored);
    c.Property("OnClick", &TMenuItem::OnClick).Stored(&TMenuItem::IsOnClickStored);
    c.Property("OnMeasureItem", &TMenuItem::OnMeasureItem);
    c.Property("OnDrawItem", &TMenuItem::OnDrawItem);
    c.Property("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {
    // The owner's insertion notice came while this was still being made; it
    // comes again now that it is a menu item, for the components that hook
    // new items (a menu controller).
    if (AOwner) AOwner->Notification(this, opInsert);
}

TMenuItem::~TMenuItem() {
    Destroying();
    delete FActionLink;
    FActionLink = nullptr;
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) delete FItems.back();
    if (FHandle) DestroyMenu(FHandle);
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    MenuChanged(true);
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i < 0) throw EMenuError("Menu item not found");
    Delete(i);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const {
    AnsiString bare = StripHotkey(ACaption);
    for (TMenuItem* item : FItems)
        if (AnsiSameText(StripHotkey(item->FCaption), bare)) return item;
    return nullptr;
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
    if (!FParent) return;
    TMenuItem* parent = FParent;
    int count = parent->Count();
    Value = std::clamp(Value, 0, count - 1);
    if (Value == MenuIndex()) return;
    parent->FItems.erase(parent->FItems.begin() + MenuIndex());
    parent->FItems.insert(parent->FItems.begin() + Value, this);
    MenuChanged(true);
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

void TMenuItem::SetCaption(const AnsiString& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff() {
    if (!FParent) return;
    for (TMenuItem* item : FParent->FItems)
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex && item->FChecked) {
            item->FChecked = false;
        }
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value && FRadioItem) TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    MenuChanged(true);
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool Value) {
    if (FDefault == Value) return;
    if (Value && FParent)
        for (TMenuItem* item : FParent->FItems) item->FDefault = false;
    FDefault = Value;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetGroupIndex(Byte Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak Value) {
    if (FBreak == Value) return;
    FBreak = Value;
    MenuChanged(true);
}

HMENU TMenuItem::Handle() {
    if (!FHandle) {
        FHandle = (FMenu && FMenu->IsBar()) ? CreateMenu() : CreatePopupMenu();
        for (TMenuItem* item : FItems) item->AppendTo(FHandle, FMenu && FMenu->IsBar());
    }
    return FHandle;
}

void TMenuItem::AppendTo(HMENU Menu, bool OnBar) {
    MenuObject* m = M(Menu);
    if (!m || !FVisible) return;
    TMenu* owner = GetParentMenu();
    MenuEntry e;
    if (IsLine()) e.type |= MF_SEPARATOR;
    if (owner && (owner->OwnerDraw() || owner->Images())) e.type |= MF_OWNERDRAW;
    if (FRadioItem) e.type |= MFT_RADIOCHECK;
    if (FBreak == MenuBreaks::mbBreak) e.type |= MF_MENUBREAK;
    if (FBreak == MenuBreaks::mbBarBreak) e.type |= MF_MENUBARBREAK;
    if (!FEnabled) e.state |= MF_GRAYED | MF_DISABLED;
    if (FChecked) e.state |= MF_CHECKED;
    if (FDefault) e.state |= MF_DEFAULT;
    e.id = FCommand;
    e.sub = FItems.empty() ? nullptr : Handle();
    e.data = reinterpret_cast<UINT_PTR>(this);
    std::string text = FCaption.c_str();
    if (FShortCut && !OnBar) text += std::string("\t") + ShortCutToText(FShortCut).c_str();
    e.text = text;
    e.name = Name().c_str();
    m->items.push_back(std::move(e));
}

void TMenuItem::RebuildHandle() {
    if (FHandle) {
        if (MenuObject* m = M(FHandle)) {
            m->items.clear();
            for (TMenuItem* item : FItems) item->AppendTo(FHandle, FMenu && FMenu->IsBar());
        }
    }
    for (TMenuItem* item : FItems) item->RebuildHandle();
}

void TMenuItem::MenuChanged(bool Rebuild) {
    TMenuItem* root = this;
    while (root->FParent) root = root->FParent;
    if (root->FMenu) root->FMenu->MenuChanged(this, Rebuild);
}

void TMenuItem::Click() {
    TBasicAction* action = Action();
    // A linked action checks itself, and the item follows.
    if (AutoCheck && !(action && dynamic_cast<TCustomAction*>(action))) SetChecked(!FChecked);
    if (OnClick && action && !(OnClick == action->OnExecute()))
        OnClick(this);
    else if (!IsDesigning() && action)
        FActionLink->Execute(this);
    else
        OnClick(this);
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        return;
    }
    if (!FActionLink) {
        FActionLink = CreateActionLink();
        FActionLink->OnChange = TNotifyEvent(this, &TMenuItem::DoActionChange);
    }
    FActionLink->SetAction(Value);
    ActionChange(Value, ComponentState().Contains(csLoading));
    Value->FreeNotification(this);
}

TMenuActionLink* TMenuItem::CreateActionLink() { return new TMenuActionLink(this); }

void TMenuItem::DoActionChange(TObject* Sender) {
    if (Sender && Sender == Action()) ActionChange(Sender, false);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || !AutoCheck) AutoCheck = action->AutoCheck();
    if (!CheckDefaults || FCaption.IsEmpty()) SetCaption(action->Caption());
    if (!CheckDefaults || !FChecked) SetChecked(action->Checked());
    if (!CheckDefaults || FEnabled) SetEnabled(action->Enabled());
    if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(static_cast<Byte>(action->GroupIndex()));
    if (!CheckDefaults || FHint.IsEmpty()) SetHint(action->Hint());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || FShortCut == 0) SetShortCut(action->ShortCut());
    if (!CheckDefaults || FVisible) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick) OnClick = action->OnExecute();
}

void TMenuItem::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

bool TMenuItem::IsLinkedStored(bool (TMenuActionLink::*Linked)()) const {
    return !FActionLink || !(FActionLink->*Linked)();
}
bool TMenuItem::IsCaptionStored() const { return IsLinkedStored(&TMenuActionLink::IsCaptionLinked); }
bool TMenuItem::IsCheckedStored() const { return IsLinkedStored(&TMenuActionLink::IsCheckedLinked); }
bool TMenuItem::IsEnabledStored() const { return IsLinkedStored(&TMenuActionLink::IsEnabledLinked); }
bool TMenuItem::IsHintStored() const { return IsLinkedStored(&TMenuActionLink::IsHintLinked); }
bool TMenuItem::IsImageIndexStored() const { return IsLinkedStored(&TMenuActionLink::IsImageIndexLinked); }
bool TMenuItem::IsShortCutStored() const { return IsLinkedStored(&TMenuActionLink::IsShortCutLinked); }
bool TMenuItem::IsVisibleStored() const { return IsLinkedStored(&TMenuActionLink::IsVisibleLinked); }
bool TMenuItem::IsOnClickStored() const {
    return !FActionLink || !FActionLink->Action() || !(OnClick == FActionLink->Action()->OnExecute());
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
    if (IsLine()) {
        Height = kSeparatorHeight;
    } else if (ACanvas) {
        HDC dc = ACanvas->Handle();
        HGDIOBJ old = SelectObject(dc, ACanvas->Font()->Handle());
        SIZE label = TextSize(dc, FCaption.c_str(), FDefault);
        Width = kCheckColumn + label.cx + kArrowColumn;
        if (FShortCut) Width += kShortCutGap + TextSize(dc, ShortCutToText(FShortCut).c_str(), false).cx;
        Height = TextHeight(dc) + 6;
        SelectObject(dc, old);
        // The menu's images sit in the check column, which grows to hold them.
        if (TMenu* menu = GetParentMenu(); menu && menu->Images()) {
            Width += std::max(0, menu->Images()->Width() + 4 - kCheckColumn);
            Height = std::max(Height, menu->Images()->Height() + 4);
        }
    }
    OnMeasureItem(this, ACanvas, Width, Height);
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) {
    if (OnAdvancedDrawItem) {
        OnAdvancedDrawItem(this, ACanvas, ARect, State);
        return;
    }
    if (OnDrawItem) {
        OnDrawItem(this, ACanvas, ARect, State.Contains(odSelected));
        return;
    }
    ItemLook look;
    look.text = FCaption.c_str();
    if (FShortCut && !TopLevel) look.text += std::string("\t") + ShortCutToText(FShortCut).c_str();
    look.separator = IsLine();
    look.checked = FChecked;
    look.radio = FRadioItem;
    look.isDefault = FDefault;
    look.disabled = !FEnabled;
    look.selected = State.Contains(odSelected);
    look.hasSub = !FItems.empty();
    look.onBar = TopLevel;
    TCustomImageList* images = GetParentMenu() ? GetParentMenu()->Images() : nullptr;
    bool image = images && !TopLevel && FImageIndex >= 0 && FImageIndex < images->Count();
    if (images && !TopLevel) look.checkColumn = std::max(kCheckColumn, images->Width() + 4);
    if (image) look.checked = false;   // a checked item with an image shows it sunken instead
    DrawStandardItem(ACanvas->Handle(), RECT{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom}, look);
    if (image) {
        int x = ARect.Left + (look.checkColumn - images->Width()) / 2;
        int y = ARect.Top + (ARect.Height() - images->Height()) / 2;
        if (FChecked) {
            RECT e{x - 1, y - 1, x + images->Width() + 1, y + images->Height() + 1};
            DrawEdge(ACanvas->Handle(), &e, BDR_SUNKENOUTER, BF_RECT);
        }
        images->Draw(ACanvas, x, y, FImageIndex, FEnabled);
    }
}

TComponent* TMenuItem::GetParentComponent() const {
    if (!FParent) return nullptr;
    if (FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TMenuItem* item : FItems)
        if (item->Owner() == Root) Proc(item);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
    if (auto* item = dynamic_cast<TMenuItem*>(Child); item && item->FParent == this) item->SetMenuIndex(Order);
}

// --- TMenu ---

KW_IMPLEMENT_CLASS(TMenu)
void TMenu::DescribeClass(TClassBuilder<TMenu>& c) {
    c.Property("Images", &TMenu::Images, &TMenu::SetImages);
    c.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
    LiveMenus().insert(this);
}

TMenu::~TMenu() {
    Destroying();
    LiveMenus().erase(this);
    delete FItems;
    FItems = nullptr;
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    MenuChanged(nullptr, true);
}

void TMenu::SetOwnerDraw(bool Value) {
    if (FOwnerDraw == Value) return;
    FOwnerDraw = Value;
    MenuChanged(nullptr, true);
}

HMENU TMenu::Handle() { return FItems->Handle(); }

void TMenu::SetWindowHandle(HWND Value) {
    FWindowHandle = Value;
    if (IsBar() && Value && IsWindow(Value)) ::SetMenu(Value, Handle());
}

TMenuItem* TMenu::FindItem(UINT_PTR Value, TFindItemKind Kind) const {
    std::function<TMenuItem*(TMenuItem*)> walk = [&](TMenuItem* item) -> TMenuItem* {
        bool match = false;
        switch (Kind) {
        case fkCommand: match = item != FItems && item->FCommand == Value; break;
        case fkHandle: match = item->FHandle && reinterpret_cast<UINT_PTR>(item->FHandle) == Value; break;
        case fkShortCut: match = item->FShortCut != 0 && item->FShortCut == Value; break;
        }
        if (match) return item;
        for (TMenuItem* child : item->FItems)
            if (TMenuItem* found = walk(child)) return found;
        return nullptr;
    };
    return FItems ? walk(FItems) : nullptr;
}

bool TMenu::IsShortCut(TWMKey& Message) {
    TShortCut sc = ::ShortCut(Message.CharCode(), KeyDataToShiftState(Message.KeyData()));
    if (!sc) return false;
    TMenuItem* item = FindItem(sc, fkShortCut);
    if (item) item->InitiateAction();
    if (!item || !item->Enabled()) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchCommand(UINT ACommand) {
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(HMENU AMenu) {
    TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
    if (!item) return false;
    if (item != FItems) item->Click();
    // The items about to show take their actions' state first.
    for (int i = 0; i < item->Count(); ++i) item->Items(i)->InitiateAction();
    return true;
}

bool TMenu::DispatchMenuMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_COMMAND:
        if (Message.LParam != 0 || HIWORD(Message.WParam) != 0) return false;
        return DispatchCommand(LOWORD(Message.WParam));
    case WM_INITMENUPOPUP: return DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        if (!mis || mis->CtlType != ODT_MENU) return false;
        auto* item = reinterpret_cast<TMenuItem*>(mis->itemData);
        if (!FItems || !Contains(FItems, item) || item == FItems) return false;
        HDC dc = GetDC(nullptr);
        TCanvas canvas;
        canvas.SetHandle(dc);
        if (Screen) canvas.Font()->Assign(Screen->MenuFont());
        int w = static_cast<int>(mis->itemWidth), h = static_cast<int>(mis->itemHeight);
        item->MeasureItem(&canvas, w, h);
        canvas.SetHandle(nullptr);
        ReleaseDC(nullptr, dc);
        mis->itemWidth = static_cast<UINT>(std::max(w, 0));
        mis->itemHeight = static_cast<UINT>(std::max(h, 0));
        Message.Result = 1;
        return true;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        auto* item = reinterpret_cast<TMenuItem*>(dis->itemData);
        if (!FItems || !Contains(FItems, item) || item == FItems) return false;
        TCanvas canvas;
        canvas.SetHandle(dis->hDC);
        if (Screen) canvas.Font()->Assign(Screen->MenuFont());
        TRect r(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
        bool topLevel = IsBar() && item->Parent() == FItems;
        try {
            item->AdvancedDrawItem(&canvas, r, TOwnerDrawState::FromBits(dis->itemState), topLevel);
        } catch (...) {
            canvas.SetHandle(nullptr);
            throw;
        }
        canvas.SetHandle(nullptr);
        Message.Result = 1;
        return true;
    }
    case WM_MENUSELECT: {
        if (!Application) return false;
        UINT flags = HIWORD(Message.WParam);
        if (flags == 0xFFFF && Message.LParam == 0) {
            Application->SetHint(AnsiString());
            return false;
        }
        TMenuItem* item = nullptr;
        if (flags & MF_POPUP) {
            HMENU sub = GetSubMenu(reinterpret_cast<HMENU>(Message.LParam), LOWORD(Message.WParam));
            item = FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle);
        } else {
            item = FindItem(LOWORD(Message.WParam), fkCommand);
        }
        if (!item) return false;
        Application->SetHint(LongHint(item->Hint()));
        return true;
    }
    default: return false;
    }
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TMenu::Loaded() {
    TComponent::Loaded();
    MenuChanged(nullptr, true);
}

void TMenu::MenuChanged(TMenuItem*, bool Rebuild) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || !FItems) return;
    if (Rebuild) FItems->RebuildHandle();
}

// --- TMainMenu ---

KW_IMPLEMENT_CLASS(TMainMenu)
void TMainMenu::DescribeClass(TClassBuilder<TMainMenu>& c) { c.Property("AutoMerge", &TMainMenu::AutoMerge).Default(false); }

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    Destroying();
    if (!FWindowHandle || !IsWindow(FWindowHandle) || GetMenu(FWindowHandle) != FItems->FHandle) return;
    TWinControl* form = FindControl(FWindowHandle);
    if (form && form->ComponentState().Contains(csDestroying)) {
        // The form goes too: its frame is not laid out again for the last moments.
        BarMenus().erase(FWindowHandle);
        RemoveWindowSubclass(FWindowHandle, BarSubclassProc, kBarSubclassId);
    } else {
        ::SetMenu(FWindowHandle, nullptr);
    }
}

void TMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild) {
    TMenu::MenuChanged(Source, Rebuild);
    if (FWindowHandle && IsWindow(FWindowHandle)) DrawMenuBar(FWindowHandle);
}

// --- TPopupMenu ---

KW_IMPLEMENT_CLASS(TPopupMenu)
void TPopupMenu::DescribeClass(TClassBuilder<TPopupMenu>& c) {
    c.Property("Alignment", &TPopupMenu::Alignment).Default(paLeft);
    c.Property("AutoPopup", &TPopupMenu::AutoPopup).Default(true);
    c.Property("TrackButton", &TPopupMenu::TrackButton).Default(tbRightButton);
    c.Property("OnPopup", &TPopupMenu::OnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() { Destroying(); }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent == Value) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) { OnPopup(Sender); }

void TPopupMenu::Popup(int X, int Y) {
    DoPopup(this);
    if (!LiveMenus().count(this)) return;
    FItems->RebuildHandle();
    UINT flags = TPM_RETURNCMD | (TrackButton == tbRightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON);
    if (Alignment == paRight) flags |= TPM_RIGHTALIGN;
    if (Alignment == paCenter) flags |= TPM_CENTERALIGN;
    UINT command = static_cast<UINT>(TrackPopupMenuEx(Handle(), flags, X, Y, PopupListWindow(), nullptr));
    // The menu may have been freed while it was up.
    if (command && LiveMenus().count(this)) DispatchCommand(command);
}

// ===========================================================================
// Helpers of the library

int MenuDropDownWidth(TMenu* Menu) {
    if (!Menu) return 56;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int widest = 0;
    for (int i = 0; i < Menu->Items()->Count(); ++i) {
        SIZE s{0, 0};
        std::string caption = Menu->Items()->Items(i)->Caption().c_str();
        GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &s);
        widest = std::max<int>(widest, s.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return widest + 56;
}

bool ShowControlPopupMenu(TControl* Control, TPoint ScreenPos) {
    if (!Control) return false;
    bool invalid = ScreenPos.x == -1 && ScreenPos.y == -1;
    TPoint client = invalid ? TPoint(-1, -1) : Control->ScreenToClient(ScreenPos);
    bool handled = false;
    Control->OnContextPopup(Control, client, handled);
    if (handled) return true;
    auto* menu = dynamic_cast<TPopupMenu*>(Control->PopupMenu());
    if (!menu || !menu->AutoPopup) return false;
    menu->SetPopupComponent(Control);
    if (invalid) ScreenPos = Control->ClientToScreen(TPoint(0, 0));
    menu->Popup(ScreenPos.x, ScreenPos.y);
    return true;
}
