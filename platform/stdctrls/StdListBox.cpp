// StdListBox: TCustomListBox over the "LISTBOX" window class, its Items list
// and TListBox.
#include "platform/stdctrls/StdListBox.h"

#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <string>

namespace {
// The initializer runs with the module's static initialization, so TListBox is registered without
// any call from outside. The constant itself carries no information; it exists to hold the result
// of the lambda.
const bool gStdListBoxRegistered = [] {
    RegisterClasses({TListBox::StaticClass()});
    return true;
}();

// Owner-draw messages find their list by id: a list window made without one
// gets its own, from a range no other control uses.
UINT NextControlId() {
    // The counter is raised before it is returned, so the first id handed out is 0x4C420001.
    // CreateWnd takes a control id of 0 to mean that the window has none, so the range must not
    // start there.
    static UINT next = 0x4C420000u;
    return ++next;
}

// Lends the owner-draw DC to the canvas for one item and takes it back, also on an exception.
struct CanvasLoan {
    TCanvas* canvas;
    // The canvas is only pointed at the DC and is set back to null at the end of the scope. The DC
    // belongs to the sender of the draw message, so nothing here releases it.
    CanvasLoan(TCanvas* c, HDC dc) : canvas(c) { canvas->SetHandle(dc); }
    ~CanvasLoan() { canvas->SetHandle(nullptr); }
};
}  // namespace

// ===========================================================================
// The Items list: every operation is a message to the control's window while
// it has one.

class TListBoxStrings : public TStrings {
public:
    // Only a back pointer is kept, since the list box owns this object and outlives it. The texts
    // live in the window or, without one, in the list box's FSaved.
    explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}

    // ListHandle() has to be asked first because it may create the window, and CreateWnd then
    // empties FSaved and resets the saved count into that window. A size read before the call
    // could be out of date.
    int Count() const override {
        if (FListBox->ListHandle()) return static_cast<int>(FListBox->Send(LB_GETCOUNT, 0, 0));
        if (FListBox->IsVirtual()) return FListBox->FSavedCount;
        return static_cast<int>(FListBox->FSaved.size());
    }

    // A virtual list has no texts to add: it is counted instead.
    int Add(const AnsiString& S) override {
        if (FListBox->IsVirtual()) return -1;
        if (FListBox->ListHandle()) {
            LRESULT i = FListBox->Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
            // LB_ADDSTRING answers with the new index, or with a negative code (LB_ERR,
            // LB_ERRSPACE) when it fails. In a sorted list the index is the place the window
            // chose, not necessarily the end.
            if (i < 0) throw EOutOfResources("Unable to insert a line");
            return static_cast<int>(i);
        }
        auto& saved = FListBox->FSaved;
        auto at = saved.end();
        // Without a window the sorted place is worked out here. upper_bound puts an equal text
        // after those already there: adding "b" to a, b, b, c gives index 3. An unsorted list
        // keeps at at the end.
        if (FListBox->FSorted)
            at = std::upper_bound(saved.begin(), saved.end(), S, [](const AnsiString& s, const auto& item) {
                return CompareListBoxStrings(s.c_str(), item.Text.c_str()) < 0;
            });
        int index = static_cast<int>(at - saved.begin());
        saved.insert(at, TCustomListBox::TSavedItem{S, 0, false});
        // The saved item index follows its item: with item 2 current, an insertion at 1 makes it
        // 3. The value -1 (none) stays as it is, because index is never below 0.
        if (FListBox->FSavedItemIndex >= index) ++FListBox->FSavedItemIndex;
        return index;
    }

    // An Index equal to Count() is allowed and appends. The range check also keeps -1 from
    // reaching LB_INSERTSTRING, which would take it as "at the end". The given place is used even
    // in a sorted list, since that message does not sort.
    void Insert(int Index, const AnsiString& S) override {
        if (FListBox->IsVirtual()) return;
        if (Index < 0 || Index > Count()) IndexError(Index);
        if (FListBox->ListHandle()) {
            if (FListBox->Send(LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
                throw EOutOfResources("Unable to insert a line");
            return;
        }
        auto& saved = FListBox->FSaved;
        saved.insert(saved.begin() + Index, TCustomListBox::TSavedItem{S, 0, false});
        if (FListBox->FSavedItemIndex >= Index) ++FListBox->FSavedItemIndex;
    }

    void Delete(int Index) override { FListBox->DeleteString(Index); }
    void Clear() override { FListBox->ResetContent(); }

    // All stored texts are compared whole and without regard to case, by LB_FINDSTRINGEXACT (where
    // -1 starts the search at the first item) as well as by the loop over FSaved. For a virtual
    // list the owner's answer is returned as it is, without a range check.
    int IndexOf(const AnsiString& S) const override {
        if (FListBox->IsVirtual()) return FListBox->DoFindData(S);
        if (FListBox->ListHandle()) {
            LRESULT i = FListBox->Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str()));
            return i < 0 ? -1 : static_cast<int>(i);
        }
        const auto& saved = FListBox->FSaved;
        for (size_t i = 0; i < saved.size(); ++i)
            if (CompareStringsIgnoreCase(saved[i].Text, S) == 0) return static_cast<int>(i);
        return -1;
    }

protected:
    AnsiString Get(int Index) const override {
        FListBox->CheckIndex(Index);
        if (FListBox->IsVirtual()) return FListBox->DoGetData(Index);
        if (FListBox->ListHandle()) {
            LRESULT n = FListBox->Send(LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
            if (n < 0) IndexError(Index);
            // LB_GETTEXTLEN does not count the terminating null, which LB_GETTEXT writes too,
            // hence the extra byte. The length returned by the second message decides how much of
            // the buffer becomes the result; an error there gives an empty text.
            std::string buffer(static_cast<size_t>(n) + 1, '\0');
            n = FListBox->Send(LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(buffer.data()));
            return AnsiString(buffer.data(), static_cast<int>(std::max<LRESULT>(0, n)));
        }
        return FListBox->FSaved[static_cast<size_t>(Index)].Text;
    }

    // Replacing a text keeps the item's data and selection.
    void Put(int Index, const AnsiString& S) override {
        FListBox->CheckIndex(Index);
        if (FListBox->IsVirtual()) return;
        if (!FListBox->ListHandle()) {
            FListBox->FSaved[static_cast<size_t>(Index)].Text = S;
            return;
        }
        // The window has no message to change a text, so the item is deleted and inserted again.
        // Item index, selection and data must be read before the deletion, which loses them.
        // LB_INSERTSTRING is used instead of LB_ADDSTRING so that the item keeps its index even in
        // a sorted list.
        int itemIndex = FListBox->ItemIndex();
        bool selected = FListBox->Selected(Index);
        LONG_PTR data = FListBox->InternalGetItemData(Index);
        FListBox->Send(LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
        FListBox->Send(LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
        FListBox->InternalSetItemData(Index, data);
        if (FListBox->MultiSelect()) {
            if (selected) FListBox->Send(LB_SETSEL, TRUE, Index);
        }
        FListBox->SetItemIndex(itemIndex);
    }

    // Outside a virtual list the object is the item's data value seen as a pointer. Objects and
    // item data share one slot, so setting either replaces the other.
    TObject* GetObject(int Index) const override {
        FListBox->CheckIndex(Index);
        if (FListBox->IsVirtual()) return FListBox->DoGetDataObject(Index);
        return reinterpret_cast<TObject*>(FListBox->GetItemData(Index));
    }

    void PutObject(int Index, TObject* AObject) override {
        FListBox->CheckIndex(Index);
        FListBox->SetItemData(Index, reinterpret_cast<LONG_PTR>(AObject));
    }

    void SetUpdateState(bool Updating) override {
        // HandleAllocated() is asked here instead of ListHandle(), so that beginning or ending an
        // update does not create a window. Without one there is nothing to repaint.
        if (FListBox->HandleAllocated()) FListBox->Send(WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    }

private:
    TCustomListBox* FListBox;
};

// ===========================================================================
// TCustomListBox

KW_IMPLEMENT_CLASS(TCustomListBox)
void TCustomListBox::DescribeClass(TClassBuilder<TCustomListBox>& c) {
    c.Property("AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete).Default(true);
    c.Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle).Default(bsSingle);
    // The defaults of Color, ParentColor and TabStop repeat values the constructor sets, so each
    // pair has to be changed together.
    c.Property("Color", &TCustomListBox::Color, &TCustomListBox::SetColor).Default(clWindow);
    c.Property("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns).Default(0);
    c.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
    c.Property("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight).Default(false);
    // The getter reads the field directly. ItemHeight() would ask the window for its height in the
    // lbStandard style, and that depends on the font instead of on the value that was set.
    c.Property(
         "ItemHeight", [](TCustomListBox& l) { return l.FItemHeight; },
         [](TCustomListBox& l, int v) { l.SetItemHeight(v); })
        .Default(16);
    c.Property("Items", &TCustomListBox::Items);
    c.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
    c.Property("ParentColor", &TCustomListBox::ParentColor, &TCustomListBox::SetParentColor).Default(false);
    c.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
    c.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
    c.Property("TabStop", &TCustomListBox::TabStop, &TCustomListBox::SetTabStop).Default(true);
    c.Property("TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth).Default(0);
    c.Property("OnDrawItem", &TCustomListBox::OnDrawItem);
    c.Property("OnMeasureItem", &TCustomListBox::OnMeasureItem);
    c.Property("OnData", &TCustomListBox::OnData);
    c.Property("OnDataFind", &TCustomListBox::OnDataFind);
    c.Property("OnDataObject", &TCustomListBox::OnDataObject);
}

KW_IMPLEMENT_CLASS(TListBox)
void TListBox::DescribeClass(TClassBuilder<TListBox>&) {}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)), FCanvas(std::make_unique<TControlCanvas>()) {
    // The base fields are written directly, not through their setters, so the brush colour has to
    // be set by hand to agree with FColor.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
    FParentColor = false;
    FBrush->SetColor(clWindow);
    FCanvas->SetControl(this);
}

TCustomListBox::~TCustomListBox() = default;

LRESULT TCustomListBox::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
    // Perform is called through a const_cast so that const queries such as Count() and Selected()
    // can use messages as well. A const method here may therefore still create the window, by way
    // of ListHandle().
    return const_cast<TCustomListBox*>(this)->Perform(Msg, WParam, LParam);
}

// Returns the window, creating it on demand, or null when the saved fields are to be used instead.
// While the control is loading or being destroyed no window is made. Callers branch on the result:
// a message if there is a window, FSaved and its companions if not.
HWND TCustomListBox::ListHandle() const {
    if (HandleAllocated()) return WindowHandle();
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return nullptr;
    // A window needs a chain of parents up to a form or a foreign window.
    const TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    // The topmost control must either have a foreign parent window or be a form other than this
    // control. A list box without a parent, or one on a panel that is not yet placed on a form,
    // thus stays without a window.
    if (!top->ParentWindow() && (top == this || !dynamic_cast<const TCustomForm*>(top))) return nullptr;
    auto* self = const_cast<TCustomListBox*>(this);
    self->HandleNeeded();
    return self->WindowHandle();
}

void TCustomListBox::CheckIndex(int Index) const {
    // Count() covers stored, windowed and virtual lists alike, so the one check serves all three.
    // In an empty list every index raises.
    if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", Index));
}

void TCustomListBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

int TCustomListBox::Count() const { return FItems->Count(); }

void TCustomListBox::SetCount(int Value) {
    // The count can be set only for a virtual list; elsewhere it follows from the items and the
    // call is ignored. A negative value becomes 0.
    if (!IsVirtual()) return;
    Value = std::max(0, Value);
    if (ListHandle())
        Send(LB_SETCOUNT, static_cast<WPARAM>(Value), 0);
    else
        FSavedCount = Value;
}

int TCustomListBox::ItemIndex() const {
    if (ListHandle()) {
        // With MultiSelect the item index is the item with the caret, which need not be selected.
        // Without it, it is the selected item, and LB_ERR turns into -1 for none.
        LRESULT i = Send(FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
        return i < 0 ? -1 : static_cast<int>(i);
    }
    return FSavedItemIndex;
}

void TCustomListBox::SetItemIndex(int Value) {
    if (ItemIndex() == Value) return;
    if (ListHandle()) {
        if (FMultiSelect)
            Send(LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
        else
            Send(LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
        return;
    }
    // Without a window an index out of range is kept as -1. With one, the value goes to the window
    // unchecked, and LB_SETCURSEL takes -1 as "clear the selection".
    FSavedItemIndex = Value >= 0 && Value < Count() ? Value : -1;
}

bool TCustomListBox::Selected(int Index) const {
    CheckIndex(Index);
    // LB_GETSEL gives a positive value for a selected item, 0 for one that is not and LB_ERR (-1)
    // on failure, so only a result above 0 counts.
    if (ListHandle()) return Send(LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
    if (FMultiSelect && Index < static_cast<int>(FSaved.size())) return FSaved[static_cast<size_t>(Index)].Selected;
    return FSavedItemIndex == Index;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    CheckIndex(Index);
    if (FMultiSelect) {
        if (ListHandle())
            Send(LB_SETSEL, Value ? TRUE : FALSE, Index);
        else if (Index < static_cast<int>(FSaved.size()))
            FSaved[static_cast<size_t>(Index)].Selected = Value;
        return;
    }
    // With single selection, clearing an item has an effect only if it is the current one: with
    // item 2 selected, SetSelected(5, false) leaves 2 selected.
    if (Value)
        SetItemIndex(Index);
    else if (ItemIndex() == Index)
        SetItemIndex(-1);
}

int TCustomListBox::SelCount() const {
    // LB_GETSELCOUNT answers LB_ERR for a single-selection list, so that case is derived from the
    // item index.
    if (!FMultiSelect) return ItemIndex() >= 0 ? 1 : 0;
    if (ListHandle()) return std::max(0, static_cast<int>(Send(LB_GETSELCOUNT, 0, 0)));
    return static_cast<int>(std::count_if(FSaved.begin(), FSaved.end(), [](const TSavedItem& s) { return s.Selected; }));
}

int TCustomListBox::TopIndex() const {
    if (ListHandle()) return static_cast<int>(Send(LB_GETTOPINDEX, 0, 0));
    return FSavedTopIndex;
}

void TCustomListBox::SetTopIndex(int Value) {
    if (ListHandle())
        Send(LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
    else
        FSavedTopIndex = std::max(0, Value);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    if (!ListHandle()) return -1;
    LRESULT r = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.x, Pos.y));
    // The high word is 0 when the point hits an item, and the low word then holds its index. The
    // Count() test is needed because an empty list has no item 0 to return.
    if (HIWORD(static_cast<DWORD>(r)) == 0 && Count() > 0) return LOWORD(static_cast<DWORD>(r));
    if (Existing) return -1;
    TRect client = ClientRect();
    bool inside = Pos.x >= client.Left && Pos.x < client.Right && Pos.y >= client.Top && Pos.y < client.Bottom;
    // With Existing false, a point inside the client area but on no item gives Count(), the place
    // where an appended item would go: 0 for an empty list. Points outside give -1.
    return inside ? Count() : -1;
}

TRect TCustomListBox::ItemRect(int Index) const {
    int n = Count();
    if (!ListHandle() || Index < 0 || Index > n) return TRect(0, 0, 0, 0);
    RECT r{};
    if (Index < n || Index == 0) {
        Send(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
        return TRect(r.left, r.top, r.right, r.bottom);
    }
    // One past the last item: where the next one would go.
    Send(LB_GETITEMRECT, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(&r));
    // The rectangle after the last is the last one moved down by its own height. With three items
    // 16 high, item 2 spans 32 to 48 and index 3 gives 48 to 64.
    int h = r.bottom - r.top;
    return TRect(r.left, r.bottom, r.right, r.bottom + h);
}

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    if (ListHandle()) {
        // For LB_SETSEL an index of -1 means all items.
        Send(LB_SETSEL, TRUE, -1);
        return;
    }
    for (TSavedItem& s : FSaved) s.Selected = true;
}

LONG_PTR TCustomListBox::InternalGetItemData(int Index) const {
    if (ListHandle()) return Send(LB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
    // Without a window a bad index reads as 0 and, in InternalSetItemData, is ignored; neither
    // raises. Callers that need an error use CheckIndex first, as TListBoxStrings does.
    return Index >= 0 && Index < static_cast<int>(FSaved.size()) ? FSaved[static_cast<size_t>(Index)].Data : 0;
}

void TCustomListBox::InternalSetItemData(int Index, LONG_PTR Data) {
    if (ListHandle())
        Send(LB_SETITEMDATA, static_cast<WPARAM>(Index), Data);
    else if (Index >= 0 && Index < static_cast<int>(FSaved.size()))
        FSaved[static_cast<size_t>(Index)].Data = Data;
}

LONG_PTR TCustomListBox::GetItemData(int Index) { return InternalGetItemData(Index); }
void TCustomListBox::SetItemData(int Index, LONG_PTR Data) { InternalSetItemData(Index, Data); }

void TCustomListBox::DeleteString(int Index) {
    CheckIndex(Index);
    if (IsVirtual()) return;   // counted, not stored
    if (ListHandle()) {
        Send(LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
        return;
    }
    FSaved.erase(FSaved.begin() + Index);
    // The window adjusts its own selection, but the saved index is corrected here: with item 3
    // current, deleting 1 makes it 2, and deleting 3 leaves none.
    if (FSavedItemIndex == Index)
        FSavedItemIndex = -1;
    else if (FSavedItemIndex > Index)
        --FSavedItemIndex;
}

void TCustomListBox::ResetContent() {
    if (ListHandle()) {
        Send(LB_RESETCONTENT, 0, 0);
        return;
    }
    FSaved.clear();
    FSavedCount = 0;
    FSavedItemIndex = -1;
    FSavedTopIndex = 0;
}

// --- properties that shape the window --------------------------------------

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    // The selection mode is a window style fixed at creation, so the window has to be made anew.
    // DestroyWnd reads the old window with the new value already in FMultiSelect, so turning it on
    // carries the selected item over as a selected one.
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (FExtendedSelect == Value) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

int TCustomListBox::ItemHeight() const {
    // A standard list takes its line height from the font, so the window is asked. The other
    // styles use the height that was set.
    if (FStyle == lbStandard && HandleAllocated()) return static_cast<int>(Send(LB_GETITEMHEIGHT, 0, 0));
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    // Only lbOwnerDrawFixed passes the new height to an existing window at once. In the other
    // styles it is just stored; ApplyWindowSettings and CNMeasureItem read it when they next run.
    if (HandleAllocated() && FStyle == lbOwnerDrawFixed) Send(LB_SETITEMHEIGHT, 0, Value);
}

void TCustomListBox::SetColumns(int Value) {
    Value = std::max(0, Value);
    if (FColumns == Value) return;
    // Whether there are columns at all is a window style, so crossing zero needs a new window;
    // otherwise only the width changes. Going from 0 to 2 recreates the window, from 2 to 3 just
    // sends a new column width.
    bool recreate = (FColumns == 0) != (Value == 0);
    FColumns = Value;
    if (recreate)
        RecreateWnd();
    else if (HandleAllocated())
        ApplyWindowSettings();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetTabWidth(int Value) {
    Value = std::max(0, Value);
    if (FTabWidth == Value) return;
    // As with Columns, LBS_USETABSTOPS is fixed at creation, so only a change to or from 0
    // recreates the window.
    bool recreate = (FTabWidth == 0) != (Value == 0);
    FTabWidth = Value;
    if (recreate)
        RecreateWnd();
    else if (HandleAllocated())
        ApplyWindowSettings();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

// --- the window --------------------------------------------------------------

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterListBoxClass();
    CreateSubClass(Params, "LISTBOX");
    // Without LBS_NOTIFY the window would not report LBN_SELCHANGE and LBN_DBLCLK, and CNCommand
    // would never call Click or DblClick.
    Params.Style |= WS_VSCROLL | LBS_NOTIFY;
    // LBS_NODATA is valid only with LBS_OWNERDRAWFIXED and without LBS_HASSTRINGS and LBS_SORT,
    // which is why a virtual list leaves the last two out. The other lists need LBS_HASSTRINGS
    // even when owner-drawn, or LB_GETTEXT would return item data instead of text.
    if (IsVirtual())
        Params.Style |= LBS_OWNERDRAWFIXED | LBS_NODATA;
    else
        Params.Style |= LBS_HASSTRINGS;
    if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (FSorted && !IsVirtual()) Params.Style |= LBS_SORT;
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FColumns > 0) Params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (FTabWidth > 0) Params.Style |= LBS_USETABSTOPS;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::ApplyWindowSettings() {
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
    if (FStyle != lbStandard) Send(LB_SETITEMHEIGHT, 0, FItemHeight);
    // The width is shared out in whole pixels: 200 across 3 columns gives 66 each. The lower bound
    // of 1 covers a client area narrower than the number of columns.
    if (FColumns > 0) Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1, ClientWidth() / FColumns)), 0);
    if (FTabWidth > 0) {
        int stop = FTabWidth;
        // With a count of 1 the window repeats the single distance across the line, so one value
        // sets all tab stops. It is measured in dialog units, not pixels.
        Send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    }
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (GetWindowLong(FHandle, GWL_ID) == 0) {
        if (!FControlId) FControlId = NextControlId();
        SetWindowLong(FHandle, GWL_ID, static_cast<LONG>(FControlId));
    }
    ApplyWindowSettings();
    if (IsVirtual()) {
        // The count has to come first, since the item index and top index refer to items that must
        // already exist. Afterwards the saved fields are reset, as the window now holds the state.
        Send(LB_SETCOUNT, static_cast<WPARAM>(FSavedCount), 0);
        if (FSavedItemIndex >= 0) Send(FMultiSelect ? LB_SETCARETINDEX : LB_SETCURSEL, static_cast<WPARAM>(FSavedItemIndex), 0);
        Send(LB_SETTOPINDEX, static_cast<WPARAM>(FSavedTopIndex), 0);
        FSavedCount = 0;
        FSavedItemIndex = -1;
        FSavedTopIndex = 0;
        FSaved.clear();
        return;
    }
    if (FSaved.empty()) return;
    // The items kept while there was no window come back through the messages,
    // so a subclass hears about them as about any other.
    std::vector<TSavedItem> saved;
    saved.swap(FSaved);
    int itemIndex = FSavedItemIndex, top = FSavedTopIndex;
    FSavedItemIndex = -1;
    FSavedTopIndex = 0;
    // Redrawing is off while the items go in, to avoid a repaint for each. It must be switched on
    // again below, or the list would stay unpainted.
    Send(WM_SETREDRAW, FALSE, 0);
    int newItemIndex = -1;
    for (size_t k = 0; k < saved.size(); ++k) {
        LRESULT i = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(saved[k].Text.c_str()));
        // An item the window refuses is dropped, and the others still go in.
        if (i < 0) continue;
        Send(LB_SETITEMDATA, static_cast<WPARAM>(i), saved[k].Data);
        if (FMultiSelect && saved[k].Selected) Send(LB_SETSEL, TRUE, i);
        if (static_cast<int>(k) == itemIndex) newItemIndex = static_cast<int>(i);
    }
    if (newItemIndex >= 0) Send(FMultiSelect ? LB_SETCARETINDEX : LB_SETCURSEL, static_cast<WPARAM>(newItemIndex), 0);
    // The top index is set after the item index, because making an item current may scroll it into
    // view and so move the top.
    Send(LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    Send(WM_SETREDRAW, TRUE, 0);
}

void TCustomListBox::DestroyWnd() {
    // The contents must be read before the inherited call destroys the window. On final
    // destruction they are not needed and the reading is skipped. A virtual list has just its
    // count and positions to keep, as its texts come from the owner.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying) && IsVirtual()) {
        FSavedCount = static_cast<int>(Send(LB_GETCOUNT, 0, 0));
        FSavedItemIndex = ItemIndex();
        FSavedTopIndex = TopIndex();
    } else if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        std::vector<TSavedItem> saved;
        int n = static_cast<int>(Send(LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            TSavedItem item;
            LRESULT len = Send(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            std::string buffer(static_cast<size_t>(std::max<LRESULT>(0, len)) + 1, '\0');
            len = Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
            item.Text = AnsiString(buffer.data(), static_cast<int>(std::max<LRESULT>(0, len)));
            item.Data = Send(LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
            item.Selected = FMultiSelect && Send(LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
            saved.push_back(item);
        }
        int itemIndex = ItemIndex(), top = TopIndex();
        FSaved.swap(saved);
        FSavedItemIndex = itemIndex;
        FSavedTopIndex = top;
    }
    TWinControl::DestroyWnd();
}

// --- messages ----------------------------------------------------------------

void TCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEWHEEL: {
        auto& m = MessageAs<TWMMouseWheel>(Message);
        // A mouse wheel handler may destroy this control, so ControlAlive is asked before the
        // default handling touches it. The line after it writes only to the message.
        if (!DoMouseWheel(CurrentShiftState(), m.WheelDelta(), TPoint(m.XPos(), m.YPos())) && ControlAlive(this))
            DefaultHandler(Message);
        Message.Result = 1;
        return;
    }
    case WM_CHAR:
        // With AutoComplete off the key goes to DoKeyPress and stops here, so the window's own
        // search by first letter never sees it. A virtual list has no texts for that search and
        // uses VirtualTypeAhead.
        if (!FAutoComplete) {
            DoKeyPress(MessageAs<TWMKey>(Message));
            return;
        }
        if (IsVirtual()) {
            VirtualTypeAhead(MessageAs<TWMKey>(Message));
            return;
        }
        break;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        // A virtual list's window has no texts: the owner finds the item.
        if (IsVirtual()) {
            int found = DoFindData(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
            // The owner's answer is checked against Count(), so the sender gets either a valid
            // index or LB_ERR. The start index in WParam is not used.
            Message.Result = found < 0 || found >= Count() ? LB_ERR : found;
            return;
        }
        break;
    case WM_SIZE:
        // The inherited handling comes first, then the columns are fitted to the new client width.
        TWinControl::Dispatch(Message);
        if (FColumns > 0 && HandleAllocated())
            Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1, ClientWidth() / FColumns)), 0);
        return;
    case CN_COMMAND: CNCommand(MessageAs<TWMCommand>(Message)); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    default: break;
    }
    TWinControl::Dispatch(Message);
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
    switch (Message.NotifyCode()) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis) return;
    // The low 16 bits of the item state are taken over as a set, so odSelected and odFocused are
    // tested on the same bits Windows sends.
    TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState & 0xFFFF);
    int index = static_cast<int>(dis->itemID);
    TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    {
        CanvasLoan loan(FCanvas.get(), dis->hDC);
        FCanvas->SetFont(Font());
        FCanvas->SetBrush(FBrush);
        FCanvas->Brush()->SetColor(Color());
        // An item id of -1, sent for an empty list that has the focus, becomes index -1. It gets
        // the plain background and the focus frame, but no highlight and no DrawItem call.
        if (index >= 0 && state.Contains(odSelected)) {
            FCanvas->Brush()->SetColor(clHighlight);
            FCanvas->Font()->SetColor(clHighlightText);
        }
        if (index >= 0)
            DrawItem(index, rect, state);
        else
            FCanvas->FillRect(rect);
        // The frame is drawn last so that the item's own painting cannot cover it.
        if (state.Contains(odFocused)) FCanvas->DrawFocusRect(rect);
    }
    Message.Result = 1;
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // A handler replaces the default drawing entirely, background included. The colours are
    // already set on the canvas by CNDrawItem.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    // The test keeps a draw request for an index past the end from raising in the Items list.
    if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!mis) return;
    mis->itemHeight = static_cast<UINT>(FItemHeight);
    // Only lbOwnerDrawVariable asks for a height per item; the others share FItemHeight. An answer
    // below 1 is raised to 1, which also keeps a negative height from turning into a huge unsigned
    // one.
    if (FStyle == lbOwnerDrawVariable && static_cast<int>(mis->itemID) >= 0) {
        int height = FItemHeight;
        MeasureItem(static_cast<int>(mis->itemID), height);
        mis->itemHeight = static_cast<UINT>(std::max(1, height));
    }
    Message.Result = 1;
}

AnsiString TCustomListBox::DoGetData(int Index) {
    AnsiString text;
    // Without a handler the item shows an empty text. In the same way DoGetDataObject gives null
    // and DoFindData gives -1, not found.
    if (OnData) OnData(this, Index, text);
    return text;
}

TObject* TCustomListBox::DoGetDataObject(int Index) {
    TObject* object = nullptr;
    if (OnDataObject) OnDataObject(this, Index, object);
    return object;
}

int TCustomListBox::DoFindData(const AnsiString& Data) {
    int index = -1;
    if (OnDataFind) OnDataFind(this, Data, index);
    return index;
}

void TCustomListBox::VirtualTypeAhead(TWMKey& Message) {
    // A true result means that the key has been dealt with, so it is not added to the search text.
    if (DoKeyPress(Message)) return;
    const unsigned char ch = static_cast<unsigned char>(Message.CharCode());
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // it is 512. After a longer pause than the limit, typing starts a new search text.
    if (now - FTypedAt > ListBoxTypeAheadMs) FTyped = AnsiString();
    FTypedAt = now;
    if (ch == VK_BACK) {
        // SubString counts from 1, so this drops the last character. The search below then runs
        // again with the shorter text.
        if (!FTyped.IsEmpty()) FTyped = FTyped.SubString(1, FTyped.Length() - 1);
    } else if (ch >= 32) {
        if (ch == ' ' && FTyped.IsEmpty() && FMultiSelect) return;   // Space selects there
        FTyped += AnsiString(reinterpret_cast<const char*>(&ch), 1);
    } else {
        return;
    }
    if (FTyped.IsEmpty() || Count() == 0) return;
    const int found = DoFindData(FTyped);
    // The typed text is kept even when nothing is found or the item is already current, so the
    // next key still extends it.
    if (found < 0 || found >= Count() || found == ItemIndex()) return;
    if (FMultiSelect) {
        // With multiple selection the old selection is cleared first (-1 stands for all items),
        // then the found item is selected and given the caret.
        Send(LB_SETSEL, FALSE, -1);
        Send(LB_SETSEL, TRUE, found);
        Send(LB_SETCARETINDEX, static_cast<WPARAM>(found), 0);
    } else {
        SetItemIndex(found);
    }
    // Windows sends LBN_SELCHANGE for the user's own selections but not for those made by
    // messages, so Click is called here.
    Click();
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    // Height comes in holding FItemHeight, which remains the answer when there is no handler or
    // the handler leaves it alone.
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

