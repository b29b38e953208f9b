// StdComboBox: TCustomComboBox and TComboBox over the "COMBOBOX" window class.
#include "platform/stdctrls/StdComboBox.h"

#include "platform/stdwin/EditControl.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

#include <algorithm>
#include <string>

namespace {

// The edit field is tied to its combo by this window property: CreateWnd sets it, EditEntry reads
// it, and DestroyWnd and the destructor remove it, so all of them must use the same name.
constexpr const char* kEditOwnerProp = "ComboBoxEditOwner";

// Widening through intptr_t keeps the sign, so -1 arrives as all one bits on 64-bit windows too.
// CB_SETCURSEL and CB_FINDSTRINGEXACT both give that value a meaning of its own.
WPARAM IndexParam(int i) { return static_cast<WPARAM>(static_cast<std::intptr_t>(i)); }

}  // namespace

// Items through the window's CB_ messages (sent through the control's
// WindowProc); while the control has no window, through its saved list.
class TComboBoxStrings : public TStrings {
public:
    // The pointer is not owned. The combo owns this object through FItems, so the combo outlives
    // it.
    explicit TComboBoxStrings(TCustomComboBox* Combo) : FCombo(Combo) {}

    int Count() const override {
        // WindowReady may create the window on the spot. CreateWnd then empties FSaved into it, so
        // each method has to ask before it touches either store, and must not hold on to FSaved
        // across the call.
        if (!FCombo->WindowReady()) return static_cast<int>(FCombo->FSaved.size());
        return static_cast<int>(FCombo->Send(CB_GETCOUNT, 0, 0));
    }

    int Add(const AnsiString& S) override {
        if (!FCombo->WindowReady()) {
            auto& saved = FCombo->FSaved;
            auto pos = saved.end();
            if (FCombo->Sorted())
                pos = std::upper_bound(saved.begin(), saved.end(), S, [](const AnsiString& s, const auto& item) {
                    // upper_bound passes the new string first and finds the first item greater
                    // than it, so equal strings keep their order of arrival. With "a" and "C"
                    // saved, adding "b" lands at index 1, as the comparison ignores case.
                    return AnsiCompareText(s, item.Text) < 0;
                });
            pos = saved.insert(pos, {S, nullptr});
            return static_cast<int>(pos - saved.begin());
        }
        // The window picks the place itself when it has CBS_SORT, and the returned index tells
        // where the string went. Both failure codes, CB_ERR and CB_ERRSPACE, are negative.
        const LRESULT i = FCombo->Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
        if (i < 0) throw EOutOfResources("Combo box could not take the item");
        return static_cast<int>(i);
    }

    void Insert(int Index, const AnsiString& S) override {
        if (!FCombo->WindowReady()) {
            auto& saved = FCombo->FSaved;
            // An index equal to the size is valid here and appends, whereas Delete, Get and the
            // object methods stop one short of it. The code below relies on IndexError not
            // returning.
            if (Index < 0 || Index > static_cast<int>(saved.size())) IndexError(Index);
            saved.insert(saved.begin() + Index, {S, nullptr});
            return;
        }
        // Unlike CB_ADDSTRING, this message does not sort, even in a window with CBS_SORT: the
        // string goes exactly where it was asked to.
        if (FCombo->Send(CB_INSERTSTRING, IndexParam(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
            IndexError(Index);
    }

    void Delete(int Index) override {
        if (!FCombo->WindowReady()) {
            auto& saved = FCombo->FSaved;
            if (Index < 0 || Index >= static_cast<int>(saved.size())) IndexError(Index);
            saved.erase(saved.begin() + Index);
            return;
        }
        if (FCombo->Send(CB_DELETESTRING, IndexParam(Index), 0) < 0) IndexError(Index);
    }

    void Clear() override {
        if (!FCombo->WindowReady()) {
            FCombo->FSaved.clear();
            // The pending selection pointed into the list just emptied. Left alone, it would pick
            // an unrelated item once new ones were added.
            FCombo->FSavedIndex = -1;
            return;
        }
        FCombo->Send(CB_RESETCONTENT, 0, 0);
    }

    int IndexOf(const AnsiString& S) const override {
        if (!FCombo->WindowReady()) return TStrings::IndexOf(S);
        // A start of -1 searches the whole list. A miss gives CB_ERR, which is -1 and so already
        // the "not found" result callers expect.
        return static_cast<int>(FCombo->Send(CB_FINDSTRINGEXACT, IndexParam(-1), reinterpret_cast<LPARAM>(S.c_str())));
    }

protected:
    AnsiString Get(int Index) const override {
        if (!FCombo->WindowReady()) {
            const auto& saved = FCombo->FSaved;
            if (Index < 0 || Index >= static_cast<int>(saved.size())) IndexError(Index);
            return saved[static_cast<size_t>(Index)].Text;
        }
        const LRESULT n = FCombo->Send(CB_GETLBTEXTLEN, IndexParam(Index), 0);
        if (n < 0) IndexError(Index);
        // The length does not count the terminator that CB_GETLBTEXT writes, hence one byte more:
        // a three-character item needs four.
        std::string buf(static_cast<size_t>(n) + 1, '\0');
        const LRESULT got = FCombo->Send(CB_GETLBTEXT, IndexParam(Index), reinterpret_cast<LPARAM>(buf.data()));
        // The clamp turns a failed read (negative) into an empty string and keeps a longer answer
        // inside the measured length.
        return AnsiString(buf.data(), static_cast<int>(std::clamp<LRESULT>(got, 0, n)));
    }

    // Replacing a string keeps the item's object and the selection.
    void Put(int Index, const AnsiString& S) override {
        // The object and the selection are read first because Delete loses both. Only a selection
        // on Index itself has to be set again; deleting and inserting at the same place leaves the
        // other items at their old indexes.
        TObject* object = GetObject(Index);
        const int selected = FCombo->ItemIndex();
        Delete(Index);
        InsertObject(Index, S, object);
        if (selected == Index) FCombo->SetItemIndex(Index);
    }

    TObject* GetObject(int Index) const override {
        if (!FCombo->WindowReady()) {
            const auto& saved = FCombo->FSaved;
            if (Index < 0 || Index >= static_cast<int>(saved.size())) IndexError(Index);
            return saved[static_cast<size_t>(Index)].Object;
        }
        // The range is checked beforehand because the reply cannot show an error: CB_ERR is -1,
        // which could just as well be the data stored with an item.
        if (Index < 0 || Index >= Count()) IndexError(Index);
        return reinterpret_cast<TObject*>(FCombo->Send(CB_GETITEMDATA, IndexParam(Index), 0));
    }

    void PutObject(int Index, TObject* AObject) override {
        if (!FCombo->WindowReady()) {
            auto& saved = FCombo->FSaved;
            if (Index < 0 || Index >= static_cast<int>(saved.size())) IndexError(Index);
            saved[static_cast<size_t>(Index)].Object = AObject;
            return;
        }
        if (FCombo->Send(CB_SETITEMDATA, IndexParam(Index), reinterpret_cast<LPARAM>(AObject)) < 0) IndexError(Index);
    }

private:
    TCustomComboBox* FCombo;
};

// --- TCustomComboBox ---------------------------------------------------------------

KW_IMPLEMENT_CLASS(TCustomComboBox)
void TCustomComboBox::DescribeClass(TClassBuilder<TCustomComboBox>& c) {
    c.Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
    c.Property("AutoDropDown", &TCustomComboBox::AutoDropDown, &TCustomComboBox::SetAutoDropDown).Default(false);
    c.Property("CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase).Default(ecNormal);
    c.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
    c.Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
    c.Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
    c.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
    c.Property("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText);
    c.Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    // After the items, so a streamed selection finds its item.
    c.Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
    // These defaults differ from what a plain window control would suggest and repeat the values
    // the constructor assigns; change the two together.
    c.Property("Color", &TCustomComboBox::Color, &TCustomComboBox::SetColor).Default(clWindow);
    c.Property("ParentColor", &TCustomComboBox::ParentColor, &TCustomComboBox::SetParentColor).Default(false);
    c.Property("TabStop", &TCustomComboBox::TabStop, &TCustomComboBox::SetTabStop).Default(true);
    c.Property("OnChange", &TCustomComboBox::OnChange);
    c.Property("OnSelect", &TCustomComboBox::OnSelect);
    c.Property("OnDropDown", &TCustomComboBox::OnDropDown);
    c.Property("OnCloseUp", &TCustomComboBox::OnCloseUp);
    c.Property("OnDrawItem", &TCustomComboBox::OnDrawItem);
    c.Property("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
}

KW_IMPLEMENT_CLASS(TComboBox)
void TComboBox::DescribeClass(TClassBuilder<TComboBox>&) {}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>()) {
    // No csCaptureMouse: the open list holds the capture.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
    FCanvas->SetControl(this);
    FWidth = 145;
    FHeight = 21;
    FColor = clWindow;
    FParentColor = false;
    FTabStop = true;
    // Messages for the edit field go through this replaceable handler, not straight to
    // EditWndProc, so whoever swaps it sees them first and can chain to the previous one.
    EditWindowProc = [this](TMessage& m) { EditWndProc(m); };
}

TCustomComboBox::~TCustomComboBox() {
    // The edit may outlive this part of the object while the window goes: unhook it.
    if (FEditHandle && IsWindow(FEditHandle)) {
        // Putting the old procedure back before the property goes means no message can reach
        // EditEntry for a combo that is half destroyed.
        SetWindowLongPtr(FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefEditProc));
        RemoveProp(FEditHandle, kEditOwnerProp);
    }
    FEditHandle = nullptr;
}

// Tells whether the list lives in the window (true) or in FSaved (false), creating the window if
// that is possible. While loading or being destroyed, or without a parent, it creates nothing.
// Inside CreateWnd and DestroyWnd the handle exists already, so FItems talks to the window there.
bool TCustomComboBox::WindowReady() {
    if (HandleAllocated()) return true;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return false;
    if (!Parent() && !ParentWindow()) return false;
    HandleNeeded();
    return HandleAllocated();
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterComboBoxClass();
    // The window class has to be registered before it can be subclassed, so the order of these two
    // calls matters.
    CreateSubClass(Params, "COMBOBOX");
    // FStyle is the index into this table, so its rows must follow the order of TComboBoxStyle.
    // Both owner-drawn styles are drop-down lists and therefore have no edit field.
    static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    // CBS_HASSTRINGS makes an owner-drawn combo keep the item texts; without it CB_GETLBTEXT would
    // hand back the item data instead.
    Params.Style |= kStyles[FStyle] | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    // Sorting and letter case are fixed when the window is created, which is why their setters
    // recreate it.
    if (FSorted) Params.Style |= CBS_SORT;
    if (FCharCase == ecUpperCase) Params.Style |= CBS_UPPERCASE;
    if (FCharCase == ecLowerCase) Params.Style |= CBS_LOWERCASE;
}

// Hooks the edit field, then restores the state DestroyWnd saved or that was set before there was
// a window: items first, then the selection that refers to them, then the typed text, and last the
// list's width and scroll position.
void TCustomComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    // The window may have taken a height of its own (an owner-drawn face).
    if (RECT r{}; GetWindowRect(FHandle, &r) && r.bottom - r.top != FHeight)
        UpdateBoundsRect(TRect(FLeft, FTop, FLeft + FWidth, FTop + (r.bottom - r.top)));
    FEditHandle = GetComboEditWindow(FHandle);
    FListHandle = GetComboListWindow(FHandle);
    if (FEditHandle) {
        // The old procedure and the property are in place before the hook goes in, because
        // EditEntry needs both from its first message on.
        FDefEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FEditHandle, GWLP_WNDPROC));
        SetProp(FEditHandle, kEditOwnerProp, this);
        SetWindowLongPtr(FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomComboBox::EditEntry));
    }
    SetFontOfWindow();
    Send(CB_SETMINVISIBLE, IndexParam(FDropDownCount), 0);
    // Zero means no limit, so a new window is told nothing. A drop-down list has no edit field to
    // limit.
    if (FMaxLength > 0 && FStyle != csDropDownList) Send(CB_LIMITTEXT, IndexParam(FMaxLength), 0);
    // Give the new window what the old one had.
    std::vector<TSavedItem> saved;
    // The swap leaves FSaved empty, so the items have one home from here on, while the local copy
    // still serves to find the selected one below.
    saved.swap(FSaved);
    for (const TSavedItem& item : saved) FItems->AddObject(item.Text, item.Object);
    // Sorting may have moved the selected item: look it up by text and data.
    int selected = -1;
    // An index set without a window is stored unchecked, so it may lie beyond the items; such a
    // selection is dropped here.
    if (FSavedIndex >= 0 && FSavedIndex < static_cast<int>(saved.size())) {
        const TSavedItem& item = saved[static_cast<size_t>(FSavedIndex)];
        selected = FSavedIndex;
        if (FSorted) {
            const int n = FItems->Count();
            // With "b" and "a" saved and "b" selected at 0, the sorted window holds "a", "b", and
            // the search moves the selection to 1. Items alike in both text and object can't be
            // told apart, so the first one wins.
            for (int i = 0; i < n; ++i)
                if (FItems->Objects(i) == item.Object && FItems->Strings(i) == item.Text) {
                    selected = i;
                    break;
                }
        }
    }
    if (selected >= 0) Send(CB_SETCURSEL, IndexParam(selected), 0);
    // This must follow CB_SETCURSEL, which overwrites the edit field with the item's text. Text
    // the user typed that differs from the item would otherwise be lost.
    if (FStyle != csDropDownList && !FText.IsEmpty() && GetText() != FText)
        Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FText.c_str()));
    if (FSavedDroppedWidth > 0) Send(CB_SETDROPPEDWIDTH, IndexParam(FSavedDroppedWidth), 0);
    if (FSavedTopIndex > 0) Send(CB_SETTOPINDEX, IndexParam(FSavedTopIndex), 0);
    // The window now holds the selection, so the pending one is cleared.
    FSavedIndex = -1;
    FSavedTopIndex = 0;
}

// A new window takes the focus back when the old one's edit had it.
void TCustomComboBox::CreateHandle() {
    TWinControl::CreateHandle();
    if (!FRestoreFocus) return;
    // Cleared before the focus moves, so the request is served once even if a focus handler
    // recreates the window again.
    FRestoreFocus = false;
    if (FHandle && CanFocus()) ::SetFocus(FHandle);
}

void TCustomComboBox::DestroyWnd() {
    // This has to be read while the old window still exists. It looks at the edit field because
    // that, not the combo's own window, holds the keyboard focus.
    FRestoreFocus = FEditHandle && ::GetFocus() == FEditHandle && !ComponentState().Contains(csDestroying);
    if (FHandle) {
        const int n = static_cast<int>(Send(CB_GETCOUNT, 0, 0));
        FSaved.clear();
        for (int i = 0; i < n; ++i) FSaved.push_back({FItems->Strings(i), FItems->Objects(i)});
        FSavedIndex = static_cast<int>(Send(CB_GETCURSEL, 0, 0));
        FSavedTopIndex = static_cast<int>(Send(CB_GETTOPINDEX, 0, 0));
        const LRESULT width = Send(CB_GETDROPPEDWIDTH, 0, 0);
        // Only a list wider than the control is worth restoring: with FWidth 145, a width of 200
        // is kept, while 145 is stored as 0, meaning "not set".
        FSavedDroppedWidth = width > FWidth ? static_cast<int>(width) : 0;
        // The data moves to the new window: the old one must not report it deleted.
        for (int i = 0; i < n; ++i) ::CallWindowProc(DefWndProc(), FHandle, CB_SETITEMDATA, IndexParam(i), 0);
        if (FEditHandle && IsWindow(FEditHandle)) {
            SetWindowLongPtr(FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefEditProc));
            RemoveProp(FEditHandle, kEditOwnerProp);
        }
    }
    TWinControl::DestroyWnd();
    // Cleared so that DefaultEditHandler and the colour messages in Dispatch cannot act on a
    // handle that Windows may since have given to another window.
    FEditHandle = nullptr;
    FListHandle = nullptr;
    FDefEditProc = nullptr;
}

void TCustomComboBox::SetFontOfWindow() {
    if (FHandle) Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

// The window procedure installed on the edit field. Being static, it finds its combo through the
// property; with none, or one no longer alive, the message gets default handling.
LRESULT TCustomComboBox::EditEntry(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* combo = static_cast<TCustomComboBox*>(GetProp(wnd, kEditOwnerProp));
    if (!combo || !ControlAlive(combo)) return DefWindowProc(wnd, msg, wParam, lParam);
    TMessage m{msg, wParam, lParam, 0};
    GuardedCall([&] { combo->EditWindowProc(m); });
    // The message is a local, so its result can still be read when a handler has destroyed the
    // combo.
    return m.Result;
}

// The end of the chain: hands the message to the edit field's original procedure. Without an edit
// field it leaves Result as it was.
void TCustomComboBox::DefaultEditHandler(TMessage& Message) {
    if (FEditHandle && FDefEditProc)
        Message.Result = ::CallWindowProc(FDefEditProc, FEditHandle, Message.Msg, Message.WParam, Message.LParam);
}

// Leaving by return swallows the message; leaving by break lets the edit field have it. Handlers
// may free the combo, so ControlAlive is asked after each of them before any member is touched
// again.
void TCustomComboBox::EditWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR: {
        // The edit has no control of its own: the combo runs the key pipeline
        // (shortcuts and dialog keys first, then its key events).
        if (Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam) != 0) return;
        if (!ControlAlive(this)) return;
        // A reference into Message, not a copy, so a key changed through it is what the edit field
        // receives at the end.
        auto& key = MessageAs<TWMKey>(Message);
        if (Message.Msg == WM_CHAR ? DoKeyPress(key) : DoKeyDown(key)) return;
        if (!ControlAlive(this)) return;
        break;
    }
    case WM_SYSCHAR:
        // Alt+letter: the form's accelerators, as from any control of its own.
        if (Perform(CN_SYSCHAR, Message.WParam, Message.LParam) != 0 || !ControlAlive(this)) return;
        break;
    case WM_KEYUP:
        if (DoKeyUp(MessageAs<TWMKey>(Message))) return;
        if (!ControlAlive(this)) return;
        break;
    case WM_MOUSEMOVE: {
        // The edit field is part of the combo: the pointer over it is over the combo.
        POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        // Mouse positions arrive relative to the edit field. If that sits at (3, 3) in the combo,
        // the point (0, 5) becomes (3, 8).
        MapWindowPoints(FEditHandle, FHandle, &p, 1);
        UpdateMouseControl(TPoint(p.x, p.y));
        if (!ControlAlive(this)) return;
        break;
    }
    case WM_CONTEXTMENU: {
        // The combo's own menu (or context handler) before the edit field's built-in one.
        const TPoint pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        if (ShowControlPopupMenu(this, pos) || !ControlAlive(this)) return;
        break;
    }
    case WM_SETFOCUS:
        // A click can give the edit field the focus without the form taking part, so the form is
        // told here. The comparison keeps this from repeating when the combo is already the active
        // control.
        if (TCustomForm* form = GetParentForm(this); form && form->ActiveControl() != this) {
            form->SetFocusedControl(this);
            if (!ControlAlive(this)) return;
        }
        break;
    default: break;
    }
    DefaultEditHandler(Message);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(MessageAs<TWMCommand>(Message)); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    case CM_CANCELMODE:
        // LParam carries the control the cancel is meant for. When it is this combo, the list
        // stays open; anything else closes it.
        if (FHandle && Message.LParam != reinterpret_cast<LPARAM>(this)) Send(CB_SHOWDROPDOWN, FALSE, 0);
        return;
    // The edit field (also read-only or disabled) and the list are the combo's
    // face: they ask the combo for its colours, not the system's.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
        const HWND child = reinterpret_cast<HWND>(Message.LParam);
        // Only the combo's own two parts are answered here; other child windows take the ordinary
        // route.
        if (child && (child == FEditHandle || child == FListHandle)) {
            Message.Result = Perform(CN_CTLCOLOREDIT, Message.WParam, Message.LParam);
            return;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // A turn nobody took (OnMouseWheel, the parents) moves the selection or the open list.
        TWinControl::Dispatch(Message);
        if (ControlAlive(this) && Message.Result == 0 && FHandle)
            Message.Result = ::CallWindowProc(DefWndProc(), FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    default: break;
    }
    TWinControl::Dispatch(Message);
}

// Each event may free the combo, so the next one is raised only if it is still alive. A new
// selection raises Click, Change and Select in that order, after the text change has been
// announced.
void TCustomComboBox::CNCommand(TWMCommand& Message) {
    switch (Message.NotifyCode()) {
    case CBN_DBLCLK: DblClick(); return;
    case CBN_EDITCHANGE:
        Perform(CM_TEXTCHANGED, 0, 0);
        if (ControlAlive(this)) Change();
        return;
    case CBN_SELCHANGE:
        Perform(CM_TEXTCHANGED, 0, 0);
        if (!ControlAlive(this)) return;
        Click();
        if (!ControlAlive(this)) return;
        Change();
        if (!ControlAlive(this)) return;
        Select();
        return;
    case CBN_DROPDOWN:
        DropDown();
        // Sent after the event because its handler may have changed DropDownCount or recreated the
        // window.
        if (ControlAlive(this) && FHandle) Send(CB_SETMINVISIBLE, IndexParam(FDropDownCount), 0);
        return;
    case CBN_CLOSEUP: CloseUp(); return;
    default: return;
    }
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis) return;
    const TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState);
    // A combo with nothing selected reports its face as item (UINT)-1, which becomes -1 here and
    // gets a plain background instead of a DrawItem call.
    const int index = static_cast<int>(dis->itemID);
    const TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    PaintOnCanvas(FCanvas.get(), dis->hDC, [&] {
        // Font and brush are set afresh for each item; otherwise the highlight colours of a
        // selected item would carry over to the next one drawn.
        FCanvas->Font()->Assign(Font());
        FCanvas->Brush()->SetColor(Color());
        if (index >= 0 && state.Contains(odSelected)) {
            FCanvas->Brush()->SetColor(clHighlight);
            FCanvas->Font()->SetColor(clHighlightText);
        }
        if (index >= 0) DrawItem(index, rect, state);
        else FCanvas->FillRect(rect);
        // Drawn last, since the item's background would cover it.
        if (state.Contains(odFocused)) FCanvas->DrawFocusRect(rect);
    });
    Message.Result = TRUE;
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!mis) return;
    int height = FItemHeight;
    // An item number of -1 stands for the combo's face and keeps FItemHeight, as do items of the
    // fixed style. In the variable style the handler starts from FItemHeight and may change it; a
    // result of 0 is raised to 1 below.
    if (FStyle == csOwnerDrawVariable && static_cast<int>(mis->itemID) >= 0)
        MeasureItem(static_cast<int>(mis->itemID), height);
    mis->itemHeight = static_cast<UINT>(std::max(1, height));
    Message.Result = TRUE;
}

void TCustomComboBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    // Control characters such as Backspace (8) and Esc (27) do not open the list, nor does a key
    // the handler set to 0. The cast matters where char is signed: 0xE9 would be negative and fail
    // the test.
    if (FAutoDropDown && static_cast<unsigned char>(Key) >= 0x20 && ControlAlive(this) && !DroppedDown())
        SetDroppedDown(true);
}

void TCustomComboBox::Change() { OnChange(this); }
void TCustomComboBox::Select() { OnSelect(this); }
void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // The brush and font come from CNDrawItem, so the selection colours apply here without further
    // work.
    FCanvas->FillRect(Rect);
    if (Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) { OnMeasureItem(this, Index, Height); }

// --- properties ---------------------------------------------------------------------

void TCustomComboBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

int TCustomComboBox::ItemIndex() const {
    auto* self = const_cast<TCustomComboBox*>(this);
    // Even this read may create the window, hence the const_cast. Until there is one, the pending
    // index is returned unchecked.
    if (!self->WindowReady()) return FSavedIndex;
    return static_cast<int>(self->Send(CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (!WindowReady()) {
        FSavedIndex = Value;
        return;
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so a selection made from code raises none of the events
    // in CNCommand. A Value of -1 clears the selection.
    Send(CB_SETCURSEL, IndexParam(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // Recreating runs DestroyWnd and CreateWnd, which carry items, objects, selection and text
    // across.
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
    // At least one row stays visible: 0 or a negative count becomes 1. Without a window the value
    // waits for CreateWnd.
    FDropDownCount = std::max(1, Value);
    if (FHandle) Send(CB_SETMINVISIBLE, IndexParam(FDropDownCount), 0);
}

bool TCustomComboBox::DroppedDown() const {
    // Tests FHandle instead of calling WindowReady, so merely asking never creates a window.
    return FHandle && const_cast<TCustomComboBox*>(this)->Send(CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    if (!WindowReady()) return;
    Send(CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

int TCustomComboBox::ItemHeight() const {
    // The owner-drawn styles use the stored height; for the others the window decides once it
    // exists.
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable || !FHandle) return FItemHeight;
    return static_cast<int>(const_cast<TCustomComboBox*>(this)->Send(CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    // Other styles just remember the value. Owner-drawn ones need a new window because heights are
    // asked for while it is being set up.
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    // Here 0 is sent as well, unlike in CreateWnd: an existing window may carry an earlier limit
    // that has to be lifted.
    if (FHandle && FStyle != csDropDownList) Send(CB_LIMITTEXT, IndexParam(FMaxLength), 0);
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    RecreateWnd();
}

int TCustomComboBox::SelStart() {
    if (!WindowReady()) return 0;
    DWORD start = 0, end = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

int TCustomComboBox::SelLength() {
    if (!WindowReady()) return 0;
    DWORD start = 0, end = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end) - static_cast<int>(start);
}

void TCustomComboBox::SetSelStart(int Value) {
    if (!WindowReady()) return;
    // The low word is the start and the high word the end; equal values leave just a caret, with
    // nothing selected.
    Send(CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

void TCustomComboBox::SetSelLength(int Value) {
    const int start = SelStart();
    // SelStart has already tried to create the window, so the handle alone tells whether that
    // worked. With a start of 2 and a Value of 3, the selection runs from 2 to 5.
    if (!FHandle) return;
    Send(CB_SETEDITSEL, 0, MAKELPARAM(start, start + std::max(0, Value)));
}

AnsiString TCustomComboBox::SelText() {
    const int start = SelStart();
    // Selection positions count from 0 and SubString from 1: in "hello", a start of 1 and a length
    // of 3 give SubString(2, 3), "ell".
    return GetText().SubString(start + 1, SelLength());
}

void TCustomComboBox::SetSelText(const AnsiString& Value) {
    // Styles without an edit field have no text to replace, so the call does nothing for them.
    if (!WindowReady() || !FEditHandle) return;
    ::SendMessage(FEditHandle, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomComboBox::SelectAll() {
    if (!WindowReady()) return;
    // An end of -1 means the end of the text, whatever its length.
    Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void TCustomComboBox::Clear() {
    SetText(AnsiString());
    FItems->Clear();
    FSavedIndex = -1;
}
