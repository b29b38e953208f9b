// Menus: the window manager's menus and the class library's menu components.
// Underneath, menu handles (HMENU) hold items with the classic flags; the layer
// draws menu bars into a window's non-client area and popups into its own
// borderless windows, and runs them in a modal loop on the layer's queue
// (timers, painting and worker hand-overs keep running). Owner-drawn items are
// measured and drawn through WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU) sent to
// the menu's owner window. On top sit TMenuItem, TMenu, TMainMenu (a form's
// menu bar, through its Menu property) and TPopupMenu (Popup blocks until the
// menu closes and runs the chosen item's OnClick).
//
// Tests answer popups through SetMenuHook instead of input.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/win/Controls.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/ImgList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <vector>

// --- menu handles --------------------------------------------------------------
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_RIGHTJUSTIFY = 0x4000;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    UINT_PTR dwItemData = 0;
    char* dwTypeData = nullptr;   // the text (in: read; out: filled up to cch)
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};
using MENUITEMINFOA = MENUITEMINFO;

HMENU CreateMenu();          // a menu bar
HMENU CreatePopupMenu();
// Frees the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// flags: MF_STRING, MF_SEPARATOR, MF_POPUP (idOrPopup is then the submenu,
// which the menu takes over), MF_OWNERDRAW (text is then the item data),
// states MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
// DeleteMenu frees a submenu; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);                 // -1 for no menu
UINT GetMenuItemID(HMENU menu, int position);     // (UINT)-1 for a submenu or none
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);   // (UINT)-1 for none
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);  // the previous check state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // the previous enable state, or -1
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);

// The window's menu bar: drawn at the top of its non-client area; mouse and
// keyboard (Alt, F10, Alt+mnemonic) open its drop-downs. Commands reach the
// window as posted WM_COMMAND (id, 0).
BOOL SetMenu(HWND wnd, HMENU menu);
HMENU GetMenu(HWND wnd);
BOOL DrawMenuBar(HWND wnd);

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude;
};

// Shows the popup at the screen point and tracks it until it closes. With
// TPM_RETURNCMD the chosen command is returned (0: none); otherwise WM_COMMAND
// is posted to the owner and the result says whether a command was chosen.
// The owner hears WM_ENTERMENULOOP, WM_INITMENUPOPUP per opened level,
// WM_MENUSELECT, owner-draw requests and WM_EXITMENULOOP.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params);
// The screen rectangle of an item of the window's menu bar, or of a popup
// level that is shown (wnd is then ignored).
BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT position, RECT* rect);
// Closes the menu being tracked (as if cancelled).
BOOL EndMenu();
// Whether a menu (popup or bar) is being tracked.
bool MenuTracking();

// --- test hook -----------------------------------------------------------------
// What a tracked menu shows: its visible items after OnPopup, submenus nested.
struct TMenuHookItem {
    AnsiString Name;      // the menu item component's name ("" for plain menus)
    AnsiString Caption;   // as given, "&" included; "-" for a separator
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    std::vector<TMenuHookItem> Items;
};
// Returns the name or caption (with or without "&") of the item to choose,
// searched depth first, or "" to dismiss. An enabled item without submenu is
// chosen as by a click; anything else dismisses.
using TMenuHook = std::function<AnsiString(const std::vector<TMenuHookItem>& Items)>;
void SetMenuHook(TMenuHook Hook);

// --- shortcuts -----------------------------------------------------------------
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Ins", "F10", "Alt+BkSp"; "" for none.
AnsiString ShortCutToText(TShortCut ShortCut);
// The reverse; 0 for a text that is no shortcut.
TShortCut TextToShortCut(AnsiString Text);
// The caption without its "&" marks ("&&" stays one "&").
AnsiString StripHotkey(const AnsiString& Text);

// --- the class library's menus ---------------------------------------------------
class TMenu;
class TMenuItem;
class TBasicAction;
class TMenuActionLink;

// In a namespace of their own: the chart's bar series names a value mbNone too,
// and a unit may see both.
namespace MenuBreaks {
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
KW_ENUM_INFO(TMenuBreak, mbNone, mbBreak, mbBarBreak)
}  // namespace MenuBreaks
using MenuBreaks::TMenuBreak;
enum TPopupAlignment { paLeft, paRight, paCenter };
KW_ENUM_INFO(TPopupAlignment, paLeft, paRight, paCenter)
enum TTrackButton { tbRightButton, tbLeftButton };
KW_ENUM_INFO(TTrackButton, tbRightButton, tbLeftButton)
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

using TMenuMeasureItemEvent = TClosure<TObject*, TCanvas*, int&, int&>;
using TMenuDrawItemEvent = TClosure<TObject*, TCanvas*, TRect, bool>;
using TAdvancedMenuDrawItemEvent = TClosure<TObject*, TCanvas*, TRect, TOwnerDrawState>;

const char* const cLineCaption = "-";

class TMenuItem : public TComponent {
    KW_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // --- the tree ---
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;           // raises EMenuError out of range
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);     // raises EMenuError for an item that has a parent
    void Delete(int Index);                      // takes the item out (it is not freed)
    void Remove(TMenuItem* Item);
    void Clear();                                // frees the items
    int IndexOf(TMenuItem* Item) const;
    // The child whose caption matches, ignoring "&" and case; nullptr if none.
    TMenuItem* Find(const AnsiString& ACaption) const;
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu the item belongs to (nullptr while loose).
    TMenu* GetParentMenu() const;
    bool IsLine() const { return FCaption == cLineCaption; }

    // --- properties ---
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak Value);
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& Value) { FHint = Value; }
    bool AutoCheck = false;
    // The action the item follows in every property (ActnList); a click runs it.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink; }
    // Lets the action update itself from its handlers.
    virtual void InitiateAction();

    // The submenu's handle (made on demand) and the item's command id.
    HMENU Handle();
    UINT Command() const { return FCommand; }

    // Runs OnClick (and the automatic check).
    virtual void Click();
    // Owner drawing: OnMeasureItem, then OnAdvancedDrawItem, else OnDrawItem,
    // else the standard look.
    virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
    virtual void AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel);

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TMenu;
    // The link the item makes for its action.
    virtual TMenuActionLink* CreateActionLink();
    // The action changed; with CheckDefaults (while loading) only the values
    // still at their defaults follow it.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    bool IsLinkedStored(bool (TMenuActionLink::*Linked)()) const;
    bool IsCaptionStored() const;
    bool IsCheckedStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsShortCutStored() const;
    bool IsVisibleStored() const;
    bool IsOnClickStored() const;
    friend class TMainMenu;
    friend class TPopupMenu;
    // The item or a child changed: the menu rebuilds what it shows.
    void MenuChanged(bool Rebuild);
    void RebuildHandle();
    void AppendTo(HMENU Menu, bool OnBar);
    void TurnSiblingsOff();

private:
    AnsiString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    bool FRadioItem = false;
    Byte FGroupIndex = 0;
    TShortCut FShortCut = 0;
    int FImageIndex = -1;
    TMenuBreak FBreak = MenuBreaks::mbNone;
    AnsiString FHint;
    UINT FCommand = 0;
    HMENU FHandle = nullptr;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;          // set on the root item of a menu
    std::vector<TMenuItem*> FItems;
    TMenuActionLink* FActionLink = nullptr;
};

class TMenu : public TComponent {
    KW_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    // The menu's handle: a bar for a main menu, a popup otherwise.
    virtual HMENU Handle();
    // The window whose menu this is (the form for a main menu).
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value);

    TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind) const;
    // A key of the owner's shortcut pass: runs the enabled, visible item with
    // that shortcut (after updating its parents as if opened).
    virtual bool IsShortCut(TWMKey& Message);
    // A menu command id: runs its item's Click; false for a foreign id.
    bool DispatchCommand(UINT ACommand);
    // A submenu is about to open (WM_INITMENUPOPUP).
    bool DispatchPopup(HMENU AMenu);
    // Menu messages of the owner window (WM_COMMAND from a menu,
    // WM_INITMENUPOPUP, WM_MEASUREITEM and WM_DRAWITEM for ODT_MENU,
    // WM_MENUSELECT); true when handled.
    bool DispatchMenuMessage(TMessage& Message);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    friend class TMenuItem;
    virtual bool IsBar() const { return false; }
    // An item changed: the shown handles follow.
    virtual void MenuChanged(TMenuItem* Source, bool Rebuild);

    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
    bool FOwnerDraw = false;
    HWND FWindowHandle = nullptr;
};

// A form's menu bar (set as the form's Menu).
class TMainMenu : public TMenu {
    KW_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    bool AutoMerge = false;

protected:
    bool IsBar() const override { return true; }
    void MenuChanged(TMenuItem* Source, bool Rebuild) override;
};

class TPopupMenu : public TMenu {
    KW_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // OnPopup, then the menu at the screen point; returns when it closed,
    // after the chosen item's OnClick ran.
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPopupAlignment Alignment = paLeft;
    bool AutoPopup = true;
    TTrackButton TrackButton = tbRightButton;
    TNotifyEvent OnPopup;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void DoPopup(TObject* Sender);

private:
    TComponent* FPopupComponent = nullptr;
};

// The drop-down width the library's menu buttons reserve: the widest caption
// of the menu's top-level items in the screen's menu font, plus 56.
int MenuDropDownWidth(TMenu* Menu);

// A control's context menu: OnContextPopup, then its PopupMenu (AutoPopup) at
// the screen point (-1, -1: the control's top-left). True when shown or handled.
bool ShowControlPopupMenu(TControl* Control, TPoint ScreenPos);

class EMenuError : public Exception {
public:
    using Exception::Exception;
};
