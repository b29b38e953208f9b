// KwLstBox: the framed list box.
#include "controls/KwLstBox.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/Forms.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/stdctrls/ComCtrls.h"

#include <algorithm>

// The classes a form stream may name.
namespace {
// The lambda runs while this unit's statics are initialized, so the classes are registered without
// a call from elsewhere. The bool has no other use; it gives the call an initializer to run from.
const bool gKwLstBoxRegistered = [] {
    RegisterClasses({TKwCustomListBox::StaticClass(), TKwListBox::StaticClass(),
                     TKwCustomTabbedListBox::StaticClass(), TKwTabbedListBox::StaticClass(),
                     TKwPopupEdit::StaticClass(), TKwEditListBox::StaticClass(), TKwRankListBox::StaticClass(),
                     TKwFontListBox::StaticClass()});
    return true;
}();
}  // namespace

namespace {

// Lends a DC to a canvas for one drawing and takes it back, also on failure.
class TDCLoan {
public:
    TDCLoan(TCanvas* c, HDC dc) : FCanvas(c) { c->SetHandle(dc); }
    // Clearing the handle detaches the canvas from a DC it doesn't own. The paint message's DC
    // belongs to the system and must not stay in the canvas after the drawing.
    ~TDCLoan() { FCanvas->SetHandle(HDC(nullptr)); }
    // A copy would detach the canvas a second time, perhaps in the middle of a later loan.
    TDCLoan(const TDCLoan&) = delete;
    TDCLoan& operator=(const TDCLoan&) = delete;

private:
    TCanvas* FCanvas;
};

// How an item's text (and a group row's caption) is drawn in its rectangle.
constexpr UINT kItemTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomListBox)
void TKwCustomListBox::DescribeClass(TClassBuilder<TKwCustomListBox>& c) {
    // The control searches by itself; the window's own type-ahead stays off.
    WithdrawPublishedProperty(StaticClass(), "AutoComplete");
}

KW_IMPLEMENT_CLASS(TKwListBox)
void TKwListBox::DescribeClass(TClassBuilder<TKwListBox>& c) {
    using T = TKwCustomListBox;
    DescribeFraming<TKwListBox, false>(c);
    c.Property("ImeMode", &TKwCustomListBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomListBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomListBox::ParentCtl3D).Default(true);
    c.Property("BeepOnInvalidKey", &T::BeepOnInvalidKey, &T::SetBeepOnInvalidKey).Default(true);
    // A Default value is what the stream leaves out, so it must equal the value a newly
    // constructed control has; otherwise a saved form would load with a different setting.
    c.Property("GroupColor", &T::GroupColor, &T::SetGroupColor).Default(clInactiveCaptionText);
    c.Property("GroupFont", &T::GroupFont, &T::SetGroupFont).Stored(&T::GroupFontStored);
    c.Property("GroupPrefix", &T::GroupPrefix, &T::SetGroupPrefix).Stored(&T::GroupPrefixStored);
    c.Property("HorzExtent", &T::HorzExtent, &T::SetHorzExtent).Default(0);
    c.Property("HorzScrollBar", &T::HorzScrollBar, &T::SetHorzScrollBar).Default(false);
    c.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
    c.Property("OwnerDrawIndent", &T::OwnerDrawIndent, &T::SetOwnerDrawIndent).Default(0);
    c.Property("ShowGroups", &T::ShowGroups, &T::SetShowGroups).Default(false);
    c.Property("ShowItemHints", &T::ShowItemHints, &T::SetShowItemHints).Default(true);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("UseGradients", &T::UseGradients, &T::SetUseGradients).Default(true);
    c.Property("OnDeleteItems", &T::OnDeleteItems);
    c.Property("OnMatch", &T::OnMatch);
}

TKwCustomListBox::TKwCustomListBox(TComponent* AOwner)
    : TKwFramed<TCustomListBox>(AOwner),
      FSearchTimer(std::make_unique<TTimer>(nullptr)),
      FGroupFont(std::make_unique<TFont>()) {
    SetAutoComplete(false);
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(IncrementalSearchResetDelay);
    FSearchTimer->SetOnTimer(TNotifyEvent(this, &TKwCustomListBox::SearchTimerExpired));
    FGroupFont->Assign(Font());
    FGroupFont->SetStyle(TFontStyles{fsBold});
    FGroupFont->SetColor(clHighlight);
    FGroupFont->KeepStartingValues();
    // Connected last, so the set-up calls above don't run GroupFontChange. That handler sets
    // FGroupFontChanged, which would mark the font as changed by the user in every new control.
    FGroupFont->OnChange = TNotifyEvent(this, &TKwCustomListBox::GroupFontChange);
}

TKwCustomListBox::~TKwCustomListBox() {
    // The component is marked as being destroyed before anything is taken apart. The timer is then
    // stopped and the font's event disconnected, so neither can call back into a half-destroyed
    // control while the members go.
    Destroying();
    FSearchTimer->SetEnabled(false);
    FGroupFont->OnChange = TNotifyEvent();
}

// --- items ---------------------------------------------------------------------

int TKwCustomListBox::Add(const AnsiString& S) { return GetItems()->Add(S); }

// Keeps the selected row number, not the selected item. With 5 items and row 4 selected, deleting
// row 4 leaves 4 items; 4 >= 4, so row 3 is selected. Click then runs as if the user had picked
// the row. With nothing selected before, or nothing left after, the selection is not touched and
// Click does not run.
void TKwCustomListBox::Delete(int Index) {
    const int remembered = ItemIndex();
    GetItems()->Delete(Index);
    const int count = GetItems()->Count();
    if (count > 0 && remembered != -1) {
        SetItemIndex(remembered >= count ? count - 1 : remembered);
        Click();
    }
}

int TKwCustomListBox::IndexOf(const AnsiString& S) { return GetItems()->IndexOf(S); }

AnsiString TKwCustomListBox::SelectedItem() {
    const int index = ItemIndex();
    if (index < 0 || index >= GetItems()->Count()) return AnsiString();
    // In a multi-select list ItemIndex is the row with the caret, which can exist while no row is
    // selected, so the selection count has to be asked as well.
    if (MultiSelect() && SelCount() <= 0) return AnsiString();
    return GetItems()->Strings(index);
}

// Needs the whole text to match, unlike FindClosest, and leaves the selection as it was when there
// is no such item.
bool TKwCustomListBox::FindItem(const AnsiString& S) {
    const int index = IndexOf(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

// Prefix search by the window itself, ignoring case. The start index -1 means the whole list is
// searched from the top; the result is -1 (LB_ERR) when no item begins with S, which is what
// SearchStep tests.
int TKwCustomListBox::FindClosest(const AnsiString& S) {
    return static_cast<int>(Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TKwCustomListBox::SelectAll() {
    // Index -1 tells LB_SETSEL to change every row at once. The message is valid for multi-select
    // lists only, hence the test.
    if (MultiSelect()) Perform(LB_SETSEL, TRUE, -1);
}

void TKwCustomListBox::UnselectAll() {
    if (MultiSelect()) Perform(LB_SETSEL, FALSE, -1);
}

void TKwCustomListBox::DeleteSelectedItems() {
    {
        TScreenHourGlass wait;
        TStrings* items = GetItems();
        items->BeginUpdate();
        try {
            // Runs from the end because a deletion moves up the rows below it. With rows 1 and 3
            // selected, row 3 goes first and row 1 still has its number; counting upwards, the old
            // row 3 would have become row 2 and the loop would have to allow for it.
            for (int i = items->Count() - 1; i >= 0; --i)
                if (Selected(i)) items->Delete(i);
        } catch (...) {
            // BeginUpdate must be matched on the failure path too, or the update count would stay
            // above zero and ItemsUpdating would suppress later measuring.
            items->EndUpdate();
            throw;
        }
        items->EndUpdate();
    }
    // Called after the hourglass has gone and the update has ended, so a handler sees the finished
    // list and the normal cursor. It is called even when no row was selected.
    DoDeleteItems();
}

// --- groups --------------------------------------------------------------------

bool TKwCustomListBox::GetItemIsGroup(int Index) {
    // A group is an ordinary item whose text starts with FGroupPrefix; nothing else records it.
    // Changing the prefix therefore changes which rows are groups. An index outside the list gives
    // false, so callers may probe freely.
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count()) return false;
    return items->Strings(Index).SubString(1, FGroupPrefix.Length()) == FGroupPrefix;
}

int TKwCustomListBox::AddGroup(const AnsiString& S) { return GetItems()->Add(FGroupPrefix + S); }

void TKwCustomListBox::ItemToGroup(int Index) {
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count() || GetItemIsGroup(Index)) return;
    // Noted before the text is replaced and set again afterwards, so the row stays selected
    // whatever the replacement does to the window's selection. GroupToItem does the same.
    const bool selected = ItemIndex() == Index;
    items->SetStrings(Index, FGroupPrefix + items->Strings(Index));
    if (selected) SetItemIndex(Index);
}

void TKwCustomListBox::GroupToItem(int Index) {
    if (!GetItemIsGroup(Index)) return;
    TStrings* items = GetItems();
    const bool selected = ItemIndex() == Index;
    items->SetStrings(Index, ItemCaption(Index));
    if (selected) SetItemIndex(Index);
}

// Turns a group's number, counted from 0 among the groups, into its row. For the rows G, a, b, G,
// c group 1 is row 3: seen becomes 0 at row 0 and 1 at row 3. There can't be more groups than
// items, so a number at or past the item count is refused without a search. GroupIndexOfItem is
// the inverse.
int TKwCustomListBox::ItemIndexOfGroup(int Group) {
    const int count = GetItems()->Count();
    if (Group < 0 || Group >= count) return -1;
    int seen = -1;
    for (int i = 0; i < count; ++i)
        if (GetItemIsGroup(i) && ++seen == Group) return i;
    return -1;
}

int TKwCustomListBox::ItemsInGroup(int Group) {
    const int count = GetItems()->Count();
    const int first = ItemIndexOfGroup(Group) + 1;   // a missing group counts from the top
    int n = 0;
    // Stops at the next group row or at the end of the list. For G, a, b, G, c group 0 starts
    // counting at row 1 and gives 2; group 1 starts at row 4 and gives 1.
    for (int i = first; i < count && !GetItemIsGroup(i); ++i) ++n;
    return n;
}

int TKwCustomListBox::InsertItemIntoGroup(int Group, int Position, const AnsiString& S) {
    const int row = ItemIndexOfGroup(Group);
    // The row must be tested before the position, because ItemsInGroup returns a count even for a
    // missing group. Position may equal the number of items, which appends: in G, a, b, G, c
    // position 2 of group 0 gives row 0 + 1 + 2 = 3 and pushes the second group down to row 4.
    if (row == -1 || Position < 0 || Position > ItemsInGroup(Group)) return -1;
    const int index = row + 1 + Position;
    GetItems()->Insert(index, S);
    return index;
}

// The text as shown: a group loses its prefix, other rows are returned unchanged. SubString counts
// from 1, so the caption begins one past the prefix length; the count passed is larger than needed
// and is cut at the end of the string.
AnsiString TKwCustomListBox::ItemCaption(int Index) {
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count()) return AnsiString();
    const AnsiString s = items->Strings(Index);
    return GetItemIsGroup(Index) ? s.SubString(FGroupPrefix.Length() + 1, s.Length()) : s;
}

// Returns the row of the group that Index lies in, found by walking upwards; a group row returns
// itself. An index past the end is treated as the last row. Rows above the first group, and
// negative indexes, give -1. GroupIndexOfItem returns the group's number instead, and only for
// group rows.
int TKwCustomListBox::ItemGroupIndex(int Index) {
    for (int i = std::min(Index, GetItems()->Count() - 1); i >= 0; --i)
        if (GetItemIsGroup(i)) return i;
    return -1;
}

int TKwCustomListBox::GroupIndexOfItem(int Index) {
    if (Index < 0 || !GetItemIsGroup(Index)) return -1;
    int n = 0;
    for (int i = 0; i < Index; ++i)
        if (GetItemIsGroup(i)) ++n;
    return n;
}

// --- properties ----------------------------------------------------------------

void TKwCustomListBox::SetHorzExtent(int Value) {
    Value = std::clamp(Value, 0, 65535);
    if (FHorzExtent == Value) return;
    FHorzExtent = Value;
    // Without a window the value waits in the field; CreateWnd sends it once the window exists.
    if (HandleAllocated()) Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Value), 0);
}

void TKwCustomListBox::SetHorzScrollBar(bool Value) {
    if (FHorzScrollBar == Value) return;
    FHorzScrollBar = Value;
    // The scroll bar is a window style that CreateParams sets, so an existing window has to be
    // built anew to get it.
    if (HandleAllocated()) RecreateWnd();
}

void TKwCustomListBox::SetOwnerDrawIndent(int Value) {
    if (FOwnerDrawIndent == Value) return;
    FOwnerDrawIndent = Value;
    Invalidate();
}

void TKwCustomListBox::SetUseGradients(bool Value) {
    if (FUseGradients == Value) return;
    FUseGradients = Value;
    Invalidate();
}

void TKwCustomListBox::SetGroupColor(TColor Value) {
    if (FGroupColor == Value) return;
    FGroupColor = Value;
    Invalidate();
}

void TKwCustomListBox::SetGroupPrefix(const AnsiString& Value) {
    if (FGroupPrefix == Value) return;
    FGroupPrefix = Value;
    Invalidate();
}

void TKwCustomListBox::SetShowGroups(bool Value) {
    if (FShowGroups == Value) return;
    FShowGroups = Value;
    // Group rows are painted by DrawItemMessage, which the system calls on only for an owner-drawn
    // list. Switching groups off keeps the owner-drawn style; all rows are then drawn as plain
    // items.
    if (Value) {
        SetStyle(lbOwnerDrawFixed);
        UpdateItemHeight();
    }
    Invalidate();
}

void TKwCustomListBox::UpdateItemHeight() { SetItemHeight(GetMinFontHeight(Font())); }

void TKwCustomListBox::GroupFontChange(TObject*) {
    FGroupFontChanged = true;
    // Hook for descendants: the tabbed list refits its tab stops here, because group rows are
    // measured in this font.
    GroupFontChanged();
    Invalidate();
}

void TKwCustomListBox::Resize() {
    TCustomListBox::Resize();
    // A gradient spans the full row width. After a resize the strip that was already visible would
    // still show the colours of the old width, so everything is repainted.
    if (FUseGradients) Invalidate();
}

bool TKwCustomListBox::ItemsUpdating() { return GetItems()->UpdateCount() > 0; }

// Measures every item in the control's font on a screen DC and scrolls as far as the widest. The
// added "x" leaves room for about one character at the right edge. An empty list gives 0.
void TKwCustomListBox::AdjustHorzExtent() {
    TStrings* items = GetItems();
    int widest = 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString s = items->Strings(i) + "x";
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, s.c_str(), s.Length(), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // The old font must be back in the DC before it is released, since the shared screen DC must
    // not keep a font that belongs to this control.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetHorzExtent(widest);
}

void TKwCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    if (FHorzScrollBar)
        Params.Style |= WS_HSCROLL;
    else
        Params.Style &= ~WS_HSCROLL;
}

void TKwCustomListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // The extent lives in the window and is lost whenever the window is recreated, as
    // SetHorzScrollBar does, so it is sent again from the field each time.
    Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FHorzExtent), 0);
    ShowScrollBar(WindowHandle(), SB_HORZ, FHorzScrollBar);
}

// --- framing --------------------------------------------------------------------

void TKwCustomListBox::RepaintFrame() {
    if (HandleAllocated()) InvalidateWindowFrame(WindowHandle(), TRect(0, 0, Width(), Height()));
}

void TKwCustomListBox::Loaded() {
    TCustomListBox::Loaded();
    // Items and font have all been read by now, so one measurement is enough.
    if (FHorzScrollBar && !ItemsUpdating()) AdjustHorzExtent();
    FramingLoaded();
}

// --- item hints ------------------------------------------------------------------

void TKwCustomListBox::HideHint() {
    // Only the window handle is given up. The THintWindow object stays for the next hint and is
    // freed with its owner, this control.
    if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->WindowHandle()))
        FHintWindow->ReleaseHandle();
}

// A clipped item shows its whole text in a hint laid over it.
void TKwCustomListBox::DoHint(int X, int Y) {
    // With true, ItemAtPos gives a negative index below the last row, so empty space counts as no
    // item and hides the hint.
    const int index = ItemAtPos(TPoint(X, Y), true);
    if (ComponentState().Contains(csDesigning) || index < 0) {
        HideHint();
        return;
    }
    AnsiString caption = ItemCaption(index);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, caption.c_str(), caption.Length(), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The 2 matches the left inset at which DefaultDrawItem puts the text. In a client area 100
    // wide a text of 98 fits, while one of 99 gets a hint. No hint appears while another
    // application is active.
    if (size.cx + 2 <= ClientWidth() || !Application->Active()) {
        HideHint();
        return;
    }
    if (!FHintWindow) {
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Application->HintColor);
    }
    AnsiString expanded;
    // Each tab becomes eight blanks in the hint's text. The width test above has already been made
    // on the caption as it stands.
    for (int i = 1; i <= caption.Length(); ++i) expanded += caption[i] == '\t' ? AnsiString("        ") : caption.SubString(i, 1);
    FHintWindow->Canvas()->SetFont(Font());
    TRect r = FHintWindow->CalcHintRect(Screen->Width(), expanded, nullptr);
    const TRect item = ItemRect(index);
    const TPoint at = ClientToScreen(TPoint(item.Left, item.Top));
    // Centres the hint on the row, then lifts it by 2. A row 16 high with a hint 20 high gives (16
    // - 20) / 2 - 2 = -4, so the hint starts 4 pixels above the row.
    const int dy = (item.Height() - r.Height()) / 2 - 2;
    r = Bounds(at.x - 1, at.y + dy, r.Width(), r.Height());
    // This runs on each mouse move. If the hint already stands at this place it is left alone,
    // which spares a redraw for every pixel the pointer travels along the row.
    if (FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->WindowHandle()) &&
        FHintWindow->Left() == r.Left && FHintWindow->Top() == r.Top)
        return;
    FHintWindow->ActivateHint(r, expanded);
}

// --- incremental search ------------------------------------------------------------

void TKwCustomListBox::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) MessageBeep(0);
}

void TKwCustomListBox::PassKeyPress(TMessage& Message) { DoKeyPress(MessageAs<TWMKey>(Message)); }

// Tries Text and accepts it as the new search text only when an item matches. After "ab" a key
// that leads nowhere beeps and leaves both "ab" and the selection alone, so the next key is tried
// after "ab" again. The key press is passed on and Match called only after the selection has
// moved, so handlers see the new row.
void TKwCustomListBox::SearchStep(const AnsiString& Text, TMessage& Message) {
    const int remembered = ItemIndex();
    const int found = FindClosest(Text);
    if (found == -1) {
        InvalidKeyPressed();
        return;
    }
    if (MultiSelect()) {
        // Only the row that had the caret is deselected; other selected rows of a multi-select
        // list stay selected. The caret is then moved so that the next step starts from the row
        // found.
        if (remembered >= 0) SetSelected(remembered, false);
        SetSelected(found, true);
        Perform(LB_SETCARETINDEX, static_cast<WPARAM>(found), 0);
    } else {
        SetItemIndex(found);
    }
    FSearchText = Text;
    PassKeyPress(Message);
    Match();
}

void TKwCustomListBox::WMChar(TMessage& Message) {
    // Unsigned, so that characters in the upper half of the code page compare as 128 to 255 and
    // pass the test for 32 and above instead of turning negative.
    const unsigned char ch = static_cast<unsigned char>(MessageAs<TWMKey>(Message).CharCode());
    if (ch == VK_BACK) {
        if (FSearchText.IsEmpty()) {
            InvalidKeyPressed();
            SearchStep(FSearchText, Message);
            return;
        }
        FSearchText = FSearchText.SubString(1, FSearchText.Length() - 1);
        if (!FSearchText.IsEmpty()) {
            SearchStep(FSearchText, Message);
            return;
        }
        // Nothing left to search for: back to the top, but only when there is a top.
        if (GetItems()->Count() > 0) {
            SetItemIndex(0);
            Click();
        }
        FSearchText = AnsiString();
        PassKeyPress(Message);
        return;
    }
    if (ch == VK_RETURN) {
        if (FTabOnEnter && HandleAllocated())
            PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
        else
            PassKeyPress(Message);
        return;
    }
    if (ch == VK_ESCAPE) {
        SetItemIndex(-1);
        return;
    }
    // Every character from the blank up searches, the upper half of the code
    // page too (DEL as well: no item begins with it, so it beeps).
    if (ch >= 32) {
        // In a list where each click toggles a row, the blank is the key that toggles the row at
        // the caret, so it is not added to the search text.
        if (ch == ' ' && MultiSelect() && !ExtendedSelect()) return;
        // While the flag is up SearchTimerExpired does nothing. Handlers called from SearchStep
        // may run a message loop, and the timer must not clear FSearchText under a step in
        // progress. The flag is lowered on the failure path too, or the text would never expire
        // again.
        FKeyProcessing = 1;
        try {
            SearchStep(FSearchText + AnsiString(reinterpret_cast<const char*>(&ch), 1), Message);
        } catch (...) {
            FKeyProcessing = 0;
            throw;
        }
        // Off and on again restarts the countdown, so the delay runs from the latest character,
        // matched or not. A pause longer than IncrementalSearchResetDelay makes the next character
        // start a new search.
        FSearchTimer->SetEnabled(false);
        FSearchTimer->SetInterval(IncrementalSearchResetDelay);
        FSearchTimer->SetEnabled(true);
        FKeyProcessing = 0;
    }
}

void TKwCustomListBox::SearchTimerExpired(TObject*) {
    if (FKeyProcessing) return;
    FSearchTimer->SetEnabled(false);
    FSearchText = AnsiString();
}

// --- drawing ---------------------------------------------------------------------

void TKwCustomListBox::DrawItemMessage(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis) return;
    const TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState & 0xFFFF);
    // For an empty list the system sends an itemID of all ones, which becomes -1 here. The row is
    // then only filled and, if focused, framed; no item is read.
    const int index = static_cast<int>(dis->itemID);
    TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    const bool group = FShowGroups && index >= 0 && GetItemIsGroup(index);
    // Group rows use the full width, while plain rows start after the indent.
    if (!group) rect.Left += OwnerDrawItemIndent();
    TCanvas* c = Canvas();
    {
        TDCLoan loan(c, dis->hDC);
        c->SetFont(Font());
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        // The strip beside an indented item belongs to the row: a colour the
        // program sets repaints the items but erases nothing under them.
        if (rect.Left > dis->rcItem.left) c->FillRect(TRect(dis->rcItem.left, rect.Top, rect.Left, rect.Bottom));
        if (index >= 0 && state.Contains(odSelected)) {
            c->Brush()->SetColor(clHighlight);
            c->Font()->SetColor(clHighlightText);
        }
        if (index < 0)
            c->FillRect(rect);
        else if (group)
            DrawGroup(index, rect, state);
        else
            DrawItem(index, rect, state);
        // Drawn last, so that the row's own filling doesn't cover it.
        if (state.Contains(odFocused)) c->DrawFocusRect(rect);
    }
    Message.Result = 1;
}

void TKwCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    DrawListItem(Index, Rect, State);
}

// A handler in OnDrawItem replaces the default drawing completely, so it has to fill the
// background itself. Brush and font colours are already set for the row's state.
void TKwCustomListBox::DrawListItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
}

void TKwCustomListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    // A virtual list gets its text from DoGetData, so for it the item count is no limit.
    if (Index >= GetItems()->Count() && !IsVirtual()) return;
    const AnsiString text = IsVirtual() ? DoGetData(Index) : GetItems()->Strings(Index);
    RECT r{Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom};
    DrawText(c->Handle(), text.c_str(), text.Length(), &r, kItemTextFlags);
}

void TKwCustomListBox::DrawGroup(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    c->SetFont(FGroupFont.get());
    // With themes on, both the fill and the text colour come from the theme, and GroupColor and
    // the font's own colour have no effect. A selected row overrides either with the highlight
    // colours.
    const TColor fill = KwThemesEnabled() ? GetXPThemeColor(xptcListGroupFill) : FGroupColor;
    const TColor textColor = KwThemesEnabled() ? GetXPThemeColor(xptcListGroupFont) : FGroupFont->Color();
    c->Font()->SetColor(textColor);
    if (State.Contains(odSelected)) {
        c->Font()->SetColor(clHighlightText);
        // Fills with the clHighlight brush that DrawItemMessage has already set.
        c->FillRect(Rect);
    } else if (FUseGradients && IsFullColorSupported()) {
        PaintGradient(c, Rect, KwCommon::gdVerticalEnd, fill, Color(), 1);
    } else {
        c->Brush()->SetColor(fill);
        c->FillRect(Rect);
    }
    // A solid brush would make the text paint a box behind itself and cover the gradient. It is
    // set back to solid at the end, because the canvas is used again for later rows.
    c->Brush()->SetStyle(bsClear);
    const AnsiString caption = ItemCaption(Index);
    // Centred below the offset: in a row taller than the font the caption
    // sits lower than an item's text.
    const int offset = (ItemHeight() - c->TextHeight("Pp")) / 2;
    // The rectangle starts below the offset and DT_VCENTER centres within the rest. With a row of
    // 20 and a text height of 14 the offset is 3, and the caption is centred in the 17 pixels that
    // remain.
    RECT r{Rect.Left + 2, Rect.Top + offset, Rect.Right, Rect.Bottom};
    HRGN clip = CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    SelectClipRgn(c->Handle(), clip);
    DrawText(c->Handle(), caption.c_str(), caption.Length(), &r, kItemTextFlags);
    SelectClipRgn(c->Handle(), HRGN(nullptr));
    // SelectClipRgn works on a copy, so the region is still ours to delete; the null region before
    // it removes the clipping for whatever is drawn next on this DC.
    DeleteObject(clip);
    c->Brush()->SetStyle(bsSolid);
}

// --- messages ------------------------------------------------------------------------

void TKwCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        if (FIncrementalSearch) {
            WMChar(Message);
            return;
        }
        break;
    case WM_KEYDOWN: {
        const WPARAM key = Message.WParam;
        // Escape and the virtual keys 33 to 40 end the current search, so a character typed
        // afterwards starts a new one. The message still reaches the inherited handler, which acts
        // on the key.
        if (key == VK_ESCAPE || (key >= 33 && key <= 40)) FSearchText = AnsiString();
        break;
    }
    case WM_LBUTTONDOWN: FSearchText = AnsiString(); break;
    case CN_DRAWITEM: DrawItemMessage(Message); return;
    case WM_NCPAINT:
        TCustomListBox::Dispatch(Message);
        // The inherited call paints first and the frame goes over it; in the other order the
        // standard border would cover the frame.
        if (PaintFramingFrame()) Message.Result = 0;
        return;
    case CM_ENTER:
        FFraming.FrameFocused = true;
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        TCustomListBox::Dispatch(Message);
        FFraming.FrameFocused = false;
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER: {
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, true);
        if (FShowItemHints) {
            // This message carries no mouse position, so the pointer is looked up on the screen
            // and converted to client coordinates for DoHint.
            POINT p{0, 0};
            GetCursorPos(&p);
            const TPoint client = ScreenToClient(TPoint(p.x, p.y));
            DoHint(client.x, client.y);
        }
        return;
    }
    case CM_MOUSELEAVE:
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, false);
        HideHint();
        return;
    case WM_MOUSEMOVE:
        TCustomListBox::Dispatch(Message);
        if (FShowItemHints && ControlAlive(this)) DoHint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        return;
    case CM_COLORCHANGED:
        TCustomListBox::Dispatch(Message);
        TrackColorChange();
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
        TCustomListBox::Dispatch(Message);
        if (FFraming.FrameVisible) RepaintFrame();
        return;
    case WM_SIZE:
        TCustomListBox::Dispatch(Message);
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        TCustomListBox::Dispatch(Message);
        UpdateColors();
        return;
    case CM_FONTCHANGED:
        TCustomListBox::Dispatch(Message);
        // Every text width depends on the font, so the stored extent is out of date. The inherited
        // handler comes first.
        if (FHorzScrollBar && !ItemsUpdating()) AdjustHorzExtent();
        return;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        TCustomListBox::Dispatch(Message);
        // Any of these messages can change which item is widest, so the extent is measured after
        // the list has changed. During BeginUpdate it is skipped, since measuring all items for
        // each one added would make a bulk load very slow.
        if (FHorzScrollBar && !ItemsUpdating() && HandleAllocated()) AdjustHorzExtent();
        return;
    default: break;
    }
    TCustomListBox::Dispatch(Message);
}

// ===========================================================================
// TKwTabStopList

KW_IMPLEMENT_CLASS(TKwTabStopList)
void TKwTabStopList::DescribeClass(TClassBuilder<TKwTabStopList>&) {}

TKwTabStopList::TKwTabStopList(TKwCustomTabbedListBox* ListBox) : FListBox(ListBox) {
    // Negative stops must be accepted, because a negative position makes the text right-aligned at
    // it. Duplicates are allowed so that each entry keeps its column number even when two
    // positions are equal.
    SetMin(-2147483647);
    SetMax(2147483647);
    SetDuplicates(dupAccept);
}

// Each change made through the methods below reaches the window at once. They change the base list
// first and call this afterwards, because UpdateTabStops reads the list back.
void TKwTabStopList::Changed() {
    if (FListBox) FListBox->UpdateTabStops();
}

void TKwTabStopList::SetItem(int Index, int Value) {
    TKwIntegerList::SetItem(Index, Value);
    Changed();
}

int TKwTabStopList::Add(int Value) {
    const int index = TKwIntegerList::Add(Value);
    Changed();
    return index;
}

void TKwTabStopList::Delete(int Index) {
    TKwIntegerList::Delete(Index);
    Changed();
}

void TKwTabStopList::Insert(int Index, int Value) {
    TKwIntegerList::Insert(Index, Value);
    Changed();
}

// ===========================================================================
// TKwCustomTabbedListBox

namespace {
constexpr int MaxTabStops = 1000;

// The Col-th cell of a tab-separated row: its 1-based start and length.
bool LocateCell(const AnsiString& Row, int Col, int& Start, int& Length) {
    // Steps past Col tabs, then measures to the next tab or the end. In "ab", tab, "cd", tab, "e"
    // column 1 is found with start = 1 + 3 = 4; the next tab is third from there, so the length is
    // 2. Column 2 starts at 7, with length 7 - 7 + 1 = 1. With too few tabs the result is false
    // and Start and Length are left alone. A trailing tab yields an empty last cell.
    int start = 1;
    for (int c = 0; c < Col; ++c) {
        const int tab = Row.SubString(start, Row.Length()).Pos("\t");
        if (tab == 0) return false;
        start += tab;
    }
    const int next = Row.SubString(start, Row.Length()).Pos("\t");
    Start = start;
    Length = next == 0 ? Row.Length() - start + 1 : next - 1;
    return true;
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomTabbedListBox)
void TKwCustomTabbedListBox::DescribeClass(TClassBuilder<TKwCustomTabbedListBox>& c) {
    using T = TKwCustomTabbedListBox;
    c.Property("TabStops", &T::TabStops, &T::SetTabStops).Stored(&T::TabStopsStored);
    c.Property("TabStopsMode", &T::TabStopsMode, &T::SetTabStopsMode).Default(tsmManual);
}

KW_IMPLEMENT_CLASS(TKwTabbedListBox)
void TKwTabbedListBox::DescribeClass(TClassBuilder<TKwTabbedListBox>& c) {
    DescribeFraming<TKwTabbedListBox, false>(c);
    c.Property("ImeMode", &TKwCustomListBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomListBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomListBox::ParentCtl3D).Default(true);
    using T = TKwCustomListBox;
    c.Property("BeepOnInvalidKey", &T::BeepOnInvalidKey, &T::SetBeepOnInvalidKey).Default(true);
    c.Property("GroupColor", &T::GroupColor, &T::SetGroupColor).Default(clInactiveCaptionText);
    c.Property("GroupFont", &T::GroupFont, &T::SetGroupFont).Stored(&T::GroupFontStored);
    c.Property("GroupPrefix", &T::GroupPrefix, &T::SetGroupPrefix).Stored(&T::GroupPrefixStored);
    c.Property("HorzExtent", &T::HorzExtent, &T::SetHorzExtent).Default(0);
    c.Property("HorzScrollBar", &T::HorzScrollBar, &T::SetHorzScrollBar).Default(false);
    c.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
    c.Property("OwnerDrawIndent", &T::OwnerDrawIndent, &T::SetOwnerDrawIndent).Default(0);
    c.Property("ShowGroups", &T::ShowGroups, &T::SetShowGroups).Default(false);
    // False here, although the plain list has true: it must agree with the constructor of the
    // tabbed list, which switches item hints off.
    c.Property("ShowItemHints", &T::ShowItemHints, &T::SetShowItemHints).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("UseGradients", &T::UseGradients, &T::SetUseGradients).Default(true);
    c.Property("OnDeleteItems", &T::OnDeleteItems);
    c.Property("OnMatch", &T::OnMatch);
    // The cells stand at TabStops; the plain list's one tab width is not a property here.
    WithdrawPublishedProperty(StaticClass(), "TabWidth");
}

TKwCustomTabbedListBox::TKwCustomTabbedListBox(TComponent* AOwner)
    : TKwCustomListBox(AOwner), FTabStops(std::make_unique<TKwTabStopList>(this)) {
    SetShowItemHints(false);
}

// Marks the control as being destroyed while the tab stops still exist; AdjustTabStops returns at
// once from then on.
TKwCustomTabbedListBox::~TKwCustomTabbedListBox() { Destroying(); }

void TKwCustomTabbedListBox::GetTabArray(int& Count, std::vector<int>& Positions) {
    Count = std::min(FTabStops->Count(), MaxTabStops);
    Positions.resize(static_cast<size_t>(Count));
    // LB_SETTABSTOPS counts in quarters of the average character width, while the stops are kept
    // in characters, so 10 becomes 40. The drawing and measuring code needs pixels instead and
    // multiplies by FTabUnit. Stops after the first MaxTabStops are ignored in both.
    for (int i = 0; i < Count; ++i) Positions[static_cast<size_t>(i)] = FTabStops->Items(i) * 4;
}

void TKwCustomTabbedListBox::UpdateTabStops() {
    if (HandleAllocated()) {
        int count = 0;
        std::vector<int> positions;
        GetTabArray(count, positions);
        // A count of 0 with no array puts the window back on its default tab stops.
        Perform(LB_SETTABSTOPS, static_cast<WPARAM>(count),
                count ? reinterpret_cast<LPARAM>(positions.data()) : 0);
    }
    Invalidate();
}

void TKwCustomTabbedListBox::SetTabStops(TKwIntegerList* Value) {
    FTabStops->Assign(Value);
    UpdateTabStops();
}

void TKwCustomTabbedListBox::SetTabStopsMode(TKwTabStopsMode Value) {
    if (FTabStopsMode == Value) return;
    FTabStopsMode = Value;
    // Switching to automatic replaces the present stops at once, unless the items are being
    // updated. Switching back to manual keeps the stops last worked out.
    if (Value == tsmAutomatic && GetItems()->UpdateCount() == 0) AdjustTabStops();
}

// Columns and rows count from 0. A row or column that doesn't exist raises EListError, and rows
// may have different numbers of columns. For a group row, column 0 includes the group prefix,
// because the raw text is read.
AnsiString TKwCustomTabbedListBox::GetCellText(int Col, int Row) {
    TStrings* items = GetItems();
    if (Row < 0 || Row >= items->Count()) throw EListError("Row parameter out of range");
    if (Col < 0) throw EListError("Column parameter out of range");
    const AnsiString row = items->Strings(Row);
    int start = 0, length = 0;
    if (!LocateCell(row, Col, start, length)) throw EListError("Column parameter out of range");
    return row.SubString(start, length);
}

void TKwCustomTabbedListBox::SetCellText(int Col, int Row, const AnsiString& Value) {
    TStrings* items = GetItems();
    if (Row < 0 || Row >= items->Count()) throw EListError("Row parameter out of range");
    if (Col < 0) throw EListError("Column parameter out of range");
    const AnsiString row = items->Strings(Row);
    int start = 0, length = 0;
    if (!LocateCell(row, Col, start, length)) throw EListError("Column parameter out of range");
    // Joins the part before the cell, the new value and the part after it; the tabs on both sides
    // stay in place. With start 4 and length 2 the kept parts are characters 1 to 3 and everything
    // from 6. A tab inside Value would add a column to the row.
    items->SetStrings(Row, row.SubString(1, start - 1) + Value + row.SubString(start + length, row.Length()));
}

void TKwCustomTabbedListBox::AdjustTabStops() {
    // While loading, items and font may be incomplete; Loaded calls this again when they are
    // there.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    TStrings* items = GetItems();
    std::vector<AnsiString> rest;
    int columns = 0;
    for (int i = 0; i < items->Count(); ++i) {
        rest.push_back(items->Strings(i));
        // The number of tabs, not of cells, sets how many stops are needed: the last cell of a row
        // has no tab after it.
        columns = std::max(columns, CountChar('\t', rest.back()));
    }
    TKwIntegerList stops;
    stops.SetMin(-2147483647);
    stops.SetMax(2147483647);
    stops.SetDuplicates(dupAccept);
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(dc);
    int previous = 0;
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (size_t i = 0; i < rest.size(); ++i) {
            // Each pass cuts the first cell off the remaining text, so pass c always finds column
            // c at the front. Rows that have run out of cells give an empty cell.
            AnsiString& text = rest[i];
            const int tab = text.Pos("\t");
            AnsiString cell = tab ? text.SubString(1, tab - 1) : text;
            text = tab ? text.SubString(tab + 1, text.Length()) : AnsiString();
            const bool group = GetItemIsGroup(static_cast<int>(i));
            // The prefix is not drawn, so it must not widen the first column.
            if (group && c == 0) cell = cell.SubString(GroupPrefix().Length() + 1, cell.Length());
            canvas.SetFont(group ? GroupFont() : Font());
            int width = canvas.TextWidth(cell);
            if (!group && c == 0) width += InitialTabStopOffset();
            widest = std::max(widest, width);
        }
        // Stops are running totals in characters, with 4 added as the gap between columns. With a
        // unit of 6, a widest cell of 61 pixels gives 61 / 6 + 4 = 14; a second column of 30
        // pixels adds 5 + 4, so its stop is 23.
        previous += widest / std::max(1, FTabUnit) + 4;
        stops.Add(previous);
    }
    // The canvas has to let go of the DC before the DC is released.
    canvas.SetHandle(HDC(nullptr));
    ReleaseDC(nullptr, dc);
    FTabStops->Assign(&stops);
    UpdateTabStops();
}

void TKwCustomTabbedListBox::AdjustHorzExtent() {
    TStrings* items = GetItems();
    std::vector<int> positions;
    // Pixels here, unlike GetTabArray, because GetTabbedTextExtent takes device units. The same
    // stops are used in DrawTabbedText, so measured and drawn widths agree.
    for (int i = 0; i < std::min(FTabStops->Count(), MaxTabStops); ++i) positions.push_back(FTabStops->Items(i) * FTabUnit);
    int widest = 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString s = items->Strings(i) + "x";
        const DWORD size = GetTabbedTextExtent(dc, s.c_str(), s.Length(), static_cast<int>(positions.size()),
                                               positions.empty() ? nullptr : positions.data());
        // The width is in the low word of the result and the height in the high word.
        widest = std::max(widest, static_cast<int>(LOWORD(size)));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetHorzExtent(widest + OwnerDrawItemIndent());
}

// Moves the existing stops to the header's section borders; it adds and removes none. A stop keeps
// its kind: zero or above marks the left edge of the next column, a negative one the right edge
// that text is aligned to. With a unit of 6 and sections 60 and 90, the first stop becomes 60 / 6
// + 1 = 11, or 1 - (90 + 60) / 6 = -24 if it was negative.
void TKwCustomTabbedListBox::UpdateFromHeader(TControl* Header) {
    const int u = std::max(1, FTabUnit);
    int sum = 0;
    if (auto* h = dynamic_cast<THeader*>(Header)) {
        // The last section is left out because no column begins after it; this also keeps i + 1
        // within the sections below.
        const int n = std::min(h->Sections()->Count() - 1, FTabStops->Count());
        for (int i = 0; i < n; ++i) {
            sum += h->SectionWidth(i);
            if (FTabStops->Items(i) < 0)
                FTabStops->SetItem(i, 1 - (h->SectionWidth(i + 1) + sum) / u);
            else
                FTabStops->SetItem(i, sum / u + 1);
        }
        return;
    }
    if (auto* h = dynamic_cast<THeaderControl*>(Header)) {
        const int sections = h->Sections()->Count();
        const int n = std::min(sections, FTabStops->Count());
        for (int i = 0; i < n; ++i) {
            sum += h->Sections()->Items(i)->Width();
            if (FTabStops->Items(i) >= 0)
                FTabStops->SetItem(i, sum / u + 1);
            else if (i + 1 < sections)
                FTabStops->SetItem(i, 1 - (h->Sections()->Items(i + 1)->Width() + sum) / u);
            else
                FTabStops->SetItem(i, 1 - Width() / u);
        }
        return;
    }
    throw EHeaderError("Only THeader and THeaderControl components can be passed to "
                       "TKwCustomTabbedListBox.UpdateFromHeader");
}

void TKwCustomTabbedListBox::GroupFontChanged() {
    if (FTabStopsMode == tsmAutomatic && GetItems()->UpdateCount() == 0) AdjustTabStops();
}

// Draws plain items and group rows alike in the font and brush the caller has set. It clips to
// Rect, because TabbedTextOut itself has no right limit.
void TKwCustomTabbedListBox::DrawTabbedText(const AnsiString& Text, const TRect& Rect) {
    TCanvas* c = Canvas();
    std::vector<int> positions;
    for (int i = 0; i < std::min(FTabStops->Count(), MaxTabStops); ++i)
        positions.push_back(FTabStops->Items(i) * FTabUnit);
    const int offset = (ItemHeight() - c->TextHeight("Pp")) / 2;
    HRGN clip = CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    SelectClipRgn(c->Handle(), clip);
    // The final 0 makes the stops count from the DC's left edge, not from the text's start, so an
    // indented row and a group row still share the same column positions.
    TabbedTextOut(c->Handle(), Rect.Left + 2, Rect.Top + offset, Text.c_str(), Text.Length(),
                  static_cast<int>(positions.size()), positions.empty() ? nullptr : positions.data(), 0);
    SelectClipRgn(c->Handle(), HRGN(nullptr));
    DeleteObject(clip);
}

void TKwCustomTabbedListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index < 0 || Index >= GetItems()->Count()) return;
    DrawTabbedText(GetItems()->Strings(Index), Rect);
}

void TKwCustomTabbedListBox::DrawGroup(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    c->SetFont(GroupFont());
    if (State.Contains(odSelected)) {
        c->Font()->SetColor(clHighlightText);
        c->FillRect(Rect);
    } else if (UseGradients() && IsFullColorSupported()) {
        PaintGradient(c, Rect, KwCommon::gdVerticalEnd, GroupColor(), Color(), 1);
    } else {
        c->Brush()->SetColor(GroupColor());
        c->FillRect(Rect);
    }
    c->Brush()->SetStyle(bsClear);
    // ItemCaption removes the prefix but keeps the tabs, so a group row can carry headings that
    // stand over the columns.
    DrawTabbedText(ItemCaption(Index), Rect);
    c->Brush()->SetStyle(bsSolid);
}

void TKwCustomTabbedListBox::CreateParams(TCreateParams& Params) {
    TKwCustomListBox::CreateParams(Params);
    // Without this style the window ignores LB_SETTABSTOPS.
    Params.Style |= LBS_USETABSTOPS;
}

void TKwCustomTabbedListBox::CreateWnd() {
    TKwCustomListBox::CreateWnd();
    // The stops belong to the window, so each new window has to be given them again.
    UpdateTabStops();
}

void TKwCustomTabbedListBox::Loaded() {
    TKwCustomListBox::Loaded();
    // The inherited Loaded must run first: it ends the loading state, in which AdjustTabStops
    // refuses to work.
    if (FTabStopsMode == tsmAutomatic) AdjustTabStops();
    UpdateTabStops();
}

void TKwCustomTabbedListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // Set before the inherited handler runs, because AdjustHorzExtent may be called from there
        // and converts stops with this unit. At least 1, since it is also used as a divisor.
        FTabUnit = std::max(1, GetAvgCharWidth(Font()));
        TKwCustomListBox::Dispatch(Message);
        if (FTabStopsMode == tsmAutomatic && GetItems()->UpdateCount() == 0) AdjustTabStops();
        return;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
        TKwCustomListBox::Dispatch(Message);
        if (FTabStopsMode == tsmAutomatic && GetItems()->UpdateCount() == 0) AdjustTabStops();
        return;
    default: break;
    }
    TKwCustomListBox::Dispatch(Message);
}

// ===========================================================================
// TKwPopupEdit

KW_IMPLEMENT_CLASS(TKwPopupEdit)
void TKwPopupEdit::DescribeClass(TClassBuilder<TKwPopupEdit>&) {}

TKwPopupEdit::TKwPopupEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    Ctl3D = false;
    FTabStop = false;
    SetAutoSize(false);
    // The editor starts hidden; ShowEditor places it over a row and shows it.
    FVisible = false;
}

void TKwPopupEdit::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // Lets the system save the pixels under the editor and restore them when it is hidden.
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TKwPopupEdit::KeyPress(char& Key) {
    if (Key == '\t') {
        // A zero key is swallowed, so no tab gets into the text, where it would be taken for a
        // column separator in a tabbed row. Return and Escape are swallowed in the same way after
        // closing the editor.
        Key = 0;
        return;
    }
    if (Key == '\r' || Key == '\x1b') {
        const bool save = Key == '\r';
        Key = 0;
        if (FListBox) FListBox->HideEditor(save);
        return;
    }
    TCustomEdit::KeyPress(Key);
}

void TKwPopupEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // This arrives before the form looks at the key, so Return and Escape close the editor instead
    // of pressing the form's default or cancel button. Result 1 reports the key as handled.
    case CN_KEYDOWN:
        if (Message.WParam == VK_RETURN) {
            if (FListBox) FListBox->HideEditor(true);
            Message.Result = 1;
            return;
        }
        if (Message.WParam == VK_ESCAPE) {
            if (FListBox) FListBox->HideEditor(false);
            Message.Result = 1;
            return;
        }
        if (Message.WParam == 0x43) return;   // no form shortcut takes the copy key
        break;
    case CM_CANCELMODE:
        // LParam names the control that was clicked. A click on anything but the editor itself
        // closes it and keeps the text.
        if (Message.LParam != reinterpret_cast<LPARAM>(this) && FListBox && FListBox->PopupVisible())
            FListBox->HideEditor(true);
        return;
    case WM_KILLFOCUS:
        TCustomEdit::Dispatch(Message);
        if (FListBox && FListBox->PopupVisible()) FListBox->HideEditor(true);
        return;
    default: break;
    }
    TCustomEdit::Dispatch(Message);
}

// ===========================================================================
// TKwEditListBox

KW_IMPLEMENT_CLASS(TKwEditListBox)
void TKwEditListBox::DescribeClass(TClassBuilder<TKwEditListBox>& c) {
    using T = TKwEditListBox;
    c.Property("AllowDeleteByKbd", &T::AllowDeleteByKbd, &T::SetAllowDeleteByKbd).Default(false);
    c.Property("AllowEdit", &T::AllowEdit, &T::SetAllowEdit).Default(true);
    c.Property("PopupVisible", &T::PopupVisible).Stored(false);
    c.Property("OnHidingEditor", &T::OnHidingEditor);
    c.Property("OnItemChanged", &T::OnItemChanged);
    c.Property("OnShowingEditor", &T::OnShowingEditor);
    c.Property("OnSizeEditRect", &T::OnSizeEditRect);
}

TKwEditListBox::TKwEditListBox(TComponent* AOwner)
    : TKwListBox(AOwner), FEditTimer(std::make_unique<TTimer>(nullptr)) {
    // Owned by this list, which frees it, so the destructor has nothing to delete.
    FEdit = new TKwPopupEdit(this);
    FEdit->SetListBox(this);
    FEdit->SetParent(this);
    FEditTimer->SetEnabled(false);
    // The delay lets a second click arrive first: a double click clears FShowOnNextClick, and
    // TimerExpired then opens nothing.
    FEditTimer->SetInterval(400);
    FEditTimer->SetOnTimer(TNotifyEvent(this, &TKwEditListBox::TimerExpired));
}

TKwEditListBox::~TKwEditListBox() {
    Destroying();
    FEditTimer->SetEnabled(false);
}

bool TKwEditListBox::DoShowingEditor(int Index) {
    // Editing is allowed unless a handler sets the flag to false.
    bool allow = true;
    if (OnShowingEditor) OnShowingEditor(this, Index, allow);
    return allow;
}

void TKwEditListBox::ShowEditor() {
    if (GetItems()->Count() == 0) return;
    // The caret row is used because it also exists in a multi-select list with nothing selected.
    // If it is out of range the selected row is taken, or row 0 when there is none.
    FCurrentIndex = static_cast<int>(Perform(LB_GETCARETINDEX, 0, 0));
    if (FCurrentIndex < 0 || FCurrentIndex >= GetItems()->Count()) FCurrentIndex = std::max(0, ItemIndex());
    Perform(LB_SETCARETINDEX, static_cast<WPARAM>(FCurrentIndex), 0);
    if (!MultiSelect()) SetItemIndex(-1);
    UnselectAll();
    // Text and object are kept so that LocateEditedItem can recognise the item when the editor
    // closes.
    FEditedText = GetItems()->Strings(FCurrentIndex);
    FEditedObject = GetItems()->Objects(FCurrentIndex);
    FEdit->SetText(FEditedText);
    if (!DoShowingEditor(FCurrentIndex)) return;   // the selection stays cleared
    TRect r = ItemRect(FCurrentIndex);
    r = TRect(r.Left, r.Top - 2, r.Right, r.Bottom + 2);
    // A handler may still change the rectangle, which by now is 2 pixels taller than the row at
    // the top and at the bottom.
    SizeEditRect(FCurrentIndex, r);
    FEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FEdit->SetVisible(true);
    FEdit->BringToFront();
    // Must be set for HideEditor to do anything; without it the first lost focus or Return would
    // leave the editor open.
    FPopupVisible = true;
    FEdit->SetFocus();
    if (!FEdit->Focused() && FEdit->HandleAllocated()) ::SetFocus(FEdit->WindowHandle());
    FEdit->SelectAll();
}

// The item edited is found again by its object, else by its old text, when
// the program changed the list while the editor was open.
int TKwEditListBox::LocateEditedItem() {
    TStrings* items = GetItems();
    // An item with an object is recognised by the object alone, even if its text has changed.
    // Without one the text must match as well. The old row is tried first, which keeps the right
    // one of several equal texts as long as it has not moved.
    auto same = [&](int i) {
        return i >= 0 && i < items->Count() && items->Objects(i) == FEditedObject &&
               (FEditedObject || items->Strings(i) == FEditedText);
    };
    if (same(FCurrentIndex)) return FCurrentIndex;
    for (int i = 0; i < items->Count(); ++i)
        if (same(i)) return i;
    return -1;
}

void TKwEditListBox::HideEditor(bool Save) {
    // Hiding takes the focus from the editor, which asks to hide it again.
    if (!FPopupVisible || FHiding) return;
    TFlagUp hiding(FHiding);
    const int index = LocateEditedItem();
    FCurrentIndex = index;
    if (Save && index >= 0) {
        TStrings* items = GetItems();
        const AnsiString text = FEdit->Text();
        // In a sorted list the new text may belong in another row, so the item is deleted and
        // added again with its object, and AddObject reports where it went. Otherwise the text is
        // replaced in place.
        if (Sorted()) {
            TObject* object = items->Objects(index);
            items->Delete(index);
            FCurrentIndex = items->AddObject(text, object);
        } else {
            items->SetStrings(index, text);
        }
        Perform(LB_SETCARETINDEX, static_cast<WPARAM>(FCurrentIndex), 0);
    }
    DoHidingEditor();
    // Cleared before the editor is hidden, because hiding it sends WM_KILLFOCUS, and that handler
    // asks PopupVisible before calling HideEditor again.
    FPopupVisible = false;
    FEdit->SetVisible(false);
    if (CanFocus()) SetFocus();
    if (FCurrentIndex >= 0) {
        if (MultiSelect())
            SetSelected(FCurrentIndex, true);
        else
            SetItemIndex(FCurrentIndex);
    }
    // Called for a cancelled edit too, and with -1 when the edited item is no longer in the list.
    ItemChanged(FCurrentIndex);
}

void TKwEditListBox::TimerExpired(TObject*) {
    FEditTimer->SetEnabled(false);
    // FEditorIndex is the row that was selected before the latest click. If it equals the present
    // row, the click fell on a row already selected, which is what opens the editor; a click that
    // only selects another row does not.
    if (FAllowEdit && ItemIndex() != -1 && ItemIndex() == FEditorIndex && FShowOnNextClick) ShowEditor();
}

void TKwEditListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwListBox::MouseUp(Button, Shift, X, Y);
    // The release that ends a double click is used up here and doesn't start the timer.
    if (FDoubleClicked) {
        FDoubleClicked = false;
        return;
    }
    if (ItemAtPos(TPoint(X, Y), true) >= 0) {
        // Off and on restarts the delay, so it is counted from the latest click.
        FEditTimer->SetEnabled(false);
        FEditTimer->SetEnabled(true);
    }
}

void TKwEditListBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE && FPopupVisible) {
        HideEditor(false);
        return;
    }
    if (Key == VK_DELETE && FAllowDeleteByKbd) {
        DeleteSelectedItems();
        Key = 0;
        return;
    }
    if (Key == VK_F2 && FAllowEdit) {
        FShowOnNextClick = true;
        ShowEditor();
        Key = 0;
        return;
    }
    TKwListBox::KeyDown(Key, Shift);
}

void TKwEditListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TKwListBox::Dispatch(Message);
        FJustGotFocus = true;
        return;
    case WM_LBUTTONDOWN:
        // The click that brings the focus to the list leaves FShowOnNextClick as it was, so
        // returning to the list doesn't by itself arm the editor.
        if (!FJustGotFocus) {
            if (ItemIndex() == FEditorIndex)
                FShowOnNextClick = !FShowOnNextClick;
            else
                FShowOnNextClick = true;
        }
        FJustGotFocus = false;
        // Must be read before the inherited handler runs, which moves the selection to the clicked
        // row.
        FEditorIndex = ItemIndex();
        break;
    case WM_LBUTTONDBLCLK:
        TKwListBox::Dispatch(Message);
        FShowOnNextClick = false;
        FDoubleClicked = true;
        return;
    default: break;
    }
    TKwListBox::Dispatch(Message);
}

// ===========================================================================
// TKwRankListBox

KW_IMPLEMENT_CLASS(TKwRankListBox)
void TKwRankListBox::DescribeClass(TClassBuilder<TKwRankListBox>& c) {
    using T = TKwRankListBox;
    c.Property("ModifierKey", &T::ModifierKey, &T::SetModifierKey).Default(mkShift);
    c.Property("MoveOnDrag", &T::MoveOnDrag, &T::SetMoveOnDrag).Default(true);
    c.Property("OnMoveItem", &T::OnMoveItem);
    // Fixed by the kind of list: never streamed.
    c.Property("Columns", &TCustomListBox::Columns).Stored(false);
    c.Property("DragCursor", &TControl::DragCursor).Idents(&CursorIdents()).Stored(false);
    c.Property("DragMode", &TControl::DragMode).Stored(false);
    c.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect).Stored(false);
    c.Property("MultiSelect", &TCustomListBox::MultiSelect).Stored(false);
    c.Property("Sorted", &TCustomListBox::Sorted).Stored(false);
}

TKwRankListBox::TKwRankListBox(TComponent* AOwner) : TKwListBox(AOwner) { SetExtendedSelect(false); }

void TKwRankListBox::SetMoveOnDrag(bool Value) {
    // MouseMove and MouseUp both read this setting to decide which of them moves the item, so it
    // has to stay the same for the whole drag.
    if (FMoving) throw Exception("MoveOnDrag property cannot be changed while moving an item");
    FMoveOnDrag = Value;
}

void TKwRankListBox::MoveItem(int OldIndex, int NewIndex) {
    GetItems()->Move(OldIndex, NewIndex);
    SetItemIndex(NewIndex);
    // Called after the list and the selection have changed. When items move during the drag, this
    // happens once for each step, not once for the whole drag.
    if (OnMoveItem) OnMoveItem(this, OldIndex, NewIndex);
}

int TKwRankListBox::TargetAt(int X, int Y, bool Above) {
    const int at = ItemAtPos(TPoint(X, Y), true);
    if (at >= 0) return at;
    // Outside the rows the nearest end is taken. For an empty list the lower end gives -1, which
    // MouseMove ignores.
    return Above ? 0 : GetItems()->Count() - 1;
}

void TKwRankListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwListBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // With mkShift the drag starts only while Shift is down; any other setting starts it without a
    // key.
    if (FModifierKey == mkShift && !Shift.Contains(ssShift)) return;
    FOldIndex = ItemAtPos(TPoint(X, Y), true);
    if (FOldIndex < 0) return;
    FSavedCursor = Screen->Cursor();
    Screen->SetCursor(crDrag);
    FMoving = true;
}

void TKwRankListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TKwListBox::MouseMove(Shift, X, Y);
    if (!FMoving) return;
    const TRect client = ClientRect();
    // Taken from the unclamped Y, because clamping would hide that the pointer had left through
    // the top.
    const bool above = Y < client.Top;
    const int cx = std::clamp(X, client.Left, client.Right - 1);
    const int cy = std::clamp(Y, client.Top, client.Bottom - 1);
    if (cx != X || cy != Y) {
        const TPoint screen = ClientToScreen(TPoint(cx, cy));
        // Pulls the real pointer back inside the list, so it can't leave during a drag. Right and
        // Bottom are just outside the client area, hence the - 1 in the clamping.
        SetCursorPos(screen.x, screen.y);
    }
    if (!FMoveOnDrag) return;
    const int target = TargetAt(cx, cy, above);
    if (target >= 0 && target != FOldIndex) {
        MoveItem(FOldIndex, target);
        // MoveItem has selected the new row, so the next step starts from where the item now is.
        FOldIndex = ItemIndex();
    }
}

void TKwRankListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwListBox::MouseUp(Button, Shift, X, Y);
    if (!FMoving) return;
    if (!FMoveOnDrag) {
        const int at = ItemAtPos(TPoint(X, Y), true);
        // Dropped below the rows the item goes to the end, dropped above the client area to row 0.
        const int target = at >= 0 ? at : (Y >= ClientRect().Top ? GetItems()->Count() - 1 : 0);
        if (target >= 0 && target != FOldIndex) MoveItem(FOldIndex, target);
    }
    Screen->SetCursor(FSavedCursor);
    FMoving = false;
}

void TKwRankListBox::KeyDown(Word& Key, TShiftState Shift) {
    const int index = ItemIndex();
    const int last = GetItems()->Count() - 1;
    // Shift with Up, Down, Home or End moves the selected item itself. From row 3, Home gives
    // target 0 and Up gives 2. At the matching end of the list target stays -1 and the key takes
    // its usual course. Not during a mouse drag, whose FOldIndex would no longer fit.
    if (Shift.Contains(ssShift) && !FMoving && index >= 0) {
        int target = -1;
        if (Key == VK_UP && index > 0) target = index - 1;
        if (Key == VK_DOWN && index < last) target = index + 1;
        if (Key == VK_HOME && index > 0) target = 0;
        if (Key == VK_END && index < last) target = last;
        if (target >= 0) {
            MoveItem(index, target);
            // Swallowed, or the window would move the selection one step further on top of the
            // move.
            Key = 0;
            return;
        }
    }
    TKwListBox::KeyDown(Key, Shift);
}

// ===========================================================================
// TKwFontListBox

KW_IMPLEMENT_CLASS(TKwFontListBox)
void TKwFontListBox::DescribeClass(TClassBuilder<TKwFontListBox>& c) {
    using B = TKwCustomListBox;
    DescribeFraming<TKwFontListBox, false>(c);
    c.Property("ParentCtl3D", &TKwCustomListBox::ParentCtl3D).Default(true);
    c.Property("BeepOnInvalidKey", &B::BeepOnInvalidKey, &B::SetBeepOnInvalidKey).Default(true);
    c.Property("TabOnEnter", &B::TabOnEnter, &B::SetTabOnEnter).Default(false);
    // The list is the fonts, drawn by the control itself.
    for (const char* name : {"BorderStyle", "Columns", "ExtendedSelect", "IntegralHeight", "Items", "MultiSelect",
                             "Style", "TabWidth", "OnData", "OnDataFind", "OnDataObject", "OnDrawItem",
                             "OnMeasureItem", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
        WithdrawPublishedProperty(StaticClass(), name);
    c.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(true);
    DescribeFontPicking(c, false);
}

TKwFontListBox::TKwFontListBox(TComponent* AOwner) : TKwFontPicking(AOwner, false) {
    // The owner-drawn style is what makes the system send the draw messages that end in DrawItem.
    SetStyle(lbOwnerDrawFixed);
    SetSorted(true);
}

TKwFontListBox::~TKwFontListBox() { Destroying(); }

void TKwFontListBox::AddFontToMRUList() {
    // Row 0 is selected only when PromoteRecent reports success; otherwise the selection is left
    // alone.
    if (FFonts.PromoteRecent(Items(), ItemIndex())) SetItemIndex(0);
}

// Takes the place of the base DrawItem, so OnDrawItem is not asked for this list.
void TKwFontListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    FFonts.DrawEntry(Canvas(), Items(), Index, Rect, State, false);
}

void TKwFontListBox::ShowPreviewPanel() {
    if (Items()->Count() == 0 || !HandleAllocated() || !FFonts.Panel()) return;
    RECT r{};
    // Screen coordinates of the list's window; the panel is placed relative to its top left
    // corner.
    GetWindowRect(WindowHandle(), &r);
    FFonts.ShowPreviewPanel(r.left, r.top, Width(), FFonts.Panel()->Width());
}

void TKwFontListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FFonts.UpdatePreviewText();
    TKwCustomListBox::MouseDown(Button, Shift, X, Y);
    if (FFonts.ShowStyle == ssFontPreview) ShowPreviewPanel();
}

void TKwFontListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwCustomListBox::MouseUp(Button, Shift, X, Y);
    if (FFonts.ShowStyle == ssFontPreview) HidePreviewPanel();
}

void TKwFontListBox::Dispatch(TMessage& Message) {
    // Moves the row's left edge before the base class sees the message, so its filling, highlight
    // and focus rectangle begin to the right of the glyph column.
    if (Message.Msg == CN_DRAWITEM)
        if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)) dis->rcItem.left += TKwFontPicker::GlyphColumn;
    TKwFontPicking::Dispatch(Message);
}
