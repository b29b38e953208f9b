// KwLstBox: the framed list box.
#include "controls/KwLstBox.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "platform/win/ScrollBarControl.h"

#include <algorithm>

namespace {

class TFlagUp {
public:
    explicit TFlagUp(bool& f) : FFlag(f), FOld(f) { f = true; }
    ~TFlagUp() { FFlag = FOld; }
    TFlagUp(const TFlagUp&) = delete;
    TFlagUp& operator=(const TFlagUp&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }

// Lends a DC to a canvas for one drawing and takes it back, also on failure.
class TDCLoan {
public:
    TDCLoan(TCanvas* c, HDC dc) : FCanvas(c) { c->SetHandle(dc); }
    ~TDCLoan() { FCanvas->SetHandle(HDC(nullptr)); }
    TDCLoan(const TDCLoan&) = delete;
    TDCLoan& operator=(const TDCLoan&) = delete;

private:
    TCanvas* FCanvas;
};

}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomListBox)
void TKwCustomListBox::DescribeClass(TClassBuilder<TKwCustomListBox>&) {}

KW_IMPLEMENT_CLASS(TKwListBox)
void TKwListBox::DescribeClass(TClassBuilder<TKwListBox>& c) {
    using T = TKwCustomListBox;
    DescribeFraming<TKwListBox, false>(c);
    c.Property("BeepOnInvalidKey", &T::BeepOnInvalidKey, &T::SetBeepOnInvalidKey).Default(true);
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
    : TCustomListBox(AOwner),
      FSearchTimer(std::make_unique<TTimer>(nullptr)),
      FGroupFont(std::make_unique<TFont>()),
      FFrameCanvas(std::make_unique<TControlCanvas>()) {
    SetAutoComplete(false);
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(IncrementalSearchResetDelay);
    FSearchTimer->SetOnTimer(TNotifyEvent(this, &TKwCustomListBox::SearchTimerExpired));
    FGroupFont->Assign(Font());
    FGroupFont->SetStyle(TFontStyles{fsBold});
    FGroupFont->SetColor(clHighlight);
    FGroupFont->OnChange = TNotifyEvent(this, &TKwCustomListBox::GroupFontChange);
}

TKwCustomListBox::~TKwCustomListBox() {
    Destroying();
    FSearchTimer->SetEnabled(false);
    FGroupFont->OnChange = TNotifyEvent();
    if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
}

// --- items ---------------------------------------------------------------------

int TKwCustomListBox::Add(const AnsiString& S) { return GetItems()->Add(S); }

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
    if (MultiSelect() && SelCount() <= 0) return AnsiString();
    return GetItems()->Strings(index);
}

bool TKwCustomListBox::FindItem(const AnsiString& S) {
    const int index = IndexOf(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

int TKwCustomListBox::FindClosest(const AnsiString& S) {
    return static_cast<int>(Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TKwCustomListBox::SelectAll() {
    if (MultiSelect()) Perform(LB_SETSEL, TRUE, -1);
}

void TKwCustomListBox::UnselectAll() {
    if (MultiSelect()) Perform(LB_SETSEL, FALSE, -1);
}

void TKwCustomListBox::DeleteSelectedItems() {
    const TCursor saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    TStrings* items = GetItems();
    items->BeginUpdate();
    try {
        for (int i = items->Count() - 1; i >= 0; --i)
            if (Selected(i)) items->Delete(i);
    } catch (...) {
        items->EndUpdate();
        Screen->SetCursor(saved);
        throw;
    }
    items->EndUpdate();
    Screen->SetCursor(saved);
    DoDeleteItems();
}

// --- groups --------------------------------------------------------------------

bool TKwCustomListBox::GetItemIsGroup(int Index) {
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count()) return false;
    return items->Strings(Index).SubString(1, FGroupPrefix.Length()) == FGroupPrefix;
}

int TKwCustomListBox::AddGroup(const AnsiString& S) { return GetItems()->Add(FGroupPrefix + S); }

void TKwCustomListBox::ItemToGroup(int Index) {
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count() || GetItemIsGroup(Index)) return;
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
    for (int i = first; i < count && !GetItemIsGroup(i); ++i) ++n;
    return n;
}

int TKwCustomListBox::InsertItemIntoGroup(int Group, int Position, const AnsiString& S) {
    const int row = ItemIndexOfGroup(Group);
    if (row == -1 || Position < 0 || Position > ItemsInGroup(Group)) return -1;
    const int index = row + 1 + Position;
    GetItems()->Insert(index, S);
    return index;
}

AnsiString TKwCustomListBox::ItemCaption(int Index) {
    TStrings* items = GetItems();
    if (Index < 0 || Index >= items->Count()) return AnsiString();
    const AnsiString s = items->Strings(Index);
    return GetItemIsGroup(Index) ? s.SubString(FGroupPrefix.Length() + 1, s.Length()) : s;
}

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
    if (HandleAllocated()) Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Value), 0);
}

void TKwCustomListBox::SetHorzScrollBar(bool Value) {
    if (FHorzScrollBar == Value) return;
    FHorzScrollBar = Value;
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
    if (Value) {
        SetStyle(lbOwnerDrawFixed);
        UpdateItemHeight();
    }
    Invalidate();
}

void TKwCustomListBox::UpdateItemHeight() { SetItemHeight(GetMinFontHeight(Font())); }

void TKwCustomListBox::GroupFontChange(TObject*) {
    FGroupFontChanged = true;
    GroupFontChanged();
    Invalidate();
}

void TKwCustomListBox::Resize() {
    TCustomListBox::Resize();
    if (FUseGradients) Invalidate();
}

bool TKwCustomListBox::ItemsUpdating() { return GetItems()->UpdateCount() > 0; }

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
    Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FHorzExtent), 0);
    ShowScrollBar(WindowHandle(), SB_HORZ, FHorzScrollBar);
}

// --- framing --------------------------------------------------------------------

void TKwCustomListBox::UpdateColors() {
    if (IsLoading(this)) return;
    TFlagUp up(FFraming.ApplyingColors);
    SetColor(FFraming.StateColor(Enabled(), FFraming.FrameFocused, false));
}

void TKwCustomListBox::UpdateFrame(bool ViaMouse, bool InControl) {
    if (ViaMouse) FFraming.FrameHot = InControl;
    if (FFraming.FrameHotTrack) RepaintFrame();
    UpdateColors();
}

void TKwCustomListBox::RepaintFrame() {
    if (HandleAllocated()) InvalidateWindowFrame(WindowHandle(), TRect(0, 0, Width(), Height()));
}

void TKwCustomListBox::SetDisabledColor(TColor Value) {
    FFraming.DisabledColor = Value;
    if (!Enabled()) UpdateColors();
}
void TKwCustomListBox::SetFocusColor(TColor Value) {
    FFraming.FocusColor = Value;
    if (FFraming.FrameFocused) UpdateColors();
}
void TKwCustomListBox::SetFrameColor(TColor Value) {
    if (FFraming.FrameColor == Value) return;
    FFraming.FrameColor = Value;
    RepaintFrame();
}
void TKwCustomListBox::SetFrameHotColor(TColor Value) {
    if (FFraming.FrameHotColor == Value) return;
    FFraming.FrameHotColor = Value;
    RepaintFrame();
}
void TKwCustomListBox::SetFrameHotStyle(TFrameStyle Value) {
    if (FFraming.FrameHotStyle == Value) return;
    FFraming.FrameHotStyle = Value;
    RepaintFrame();
}
void TKwCustomListBox::SetFrameSides(TSides Value) {
    if (FFraming.FrameSides == Value) return;
    FFraming.FrameSides = Value;
    RepaintFrame();
}
void TKwCustomListBox::SetFrameStyle(TFrameStyle Value) {
    if (FFraming.FrameStyle == Value) return;
    FFraming.FrameStyle = Value;
    RepaintFrame();
}
void TKwCustomListBox::SetFrameHotTrack(bool Value) {
    if (FFraming.FrameHotTrack == Value) return;
    FFraming.FrameHotTrack = Value;
    if (Value) {
        SetFrameVisible(true);
        if (!IsLoading(this)) FFraming.FrameSides = AllSides;
    }
    RepaintFrame();
    Invalidate();
}
void TKwCustomListBox::SetFrameVisible(bool Value) {
    if (FFraming.FrameVisible == Value) return;
    FFraming.FrameVisible = Value;
    if (Value) Ctl3D = true;
    if (HandleAllocated()) RecreateWnd();
}
void TKwCustomListBox::SetFramingPreference(TFramingPreference Value) {
    if (FFraming.FramingPreference == Value) return;
    FFraming.FramingPreference = Value;
    if (Value == fpCustomFraming) RepaintFrame();
}
void TKwCustomListBox::SetFrameController(TKwFrameController* Value) {
    if (FFraming.FrameController == Value) return;
    if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
    FFraming.FrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwCustomListBox::Loaded() {
    TCustomListBox::Loaded();
    if (FHorzScrollBar && !ItemsUpdating()) AdjustHorzExtent();
    UpdateColors();
    UpdateFrame(false, false);
}

void TKwCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFraming.FrameController) FFraming.FrameController = nullptr;
}

void TKwCustomListBox::DefineProperties(TFiler* Filer) {
    TCustomListBox::DefineProperties(Filer);
    DefineObsoleteFramingProps(
        Filer, [this](bool v) { SetFrameHotTrack(v); }, [this](TFrameStyle v) { SetFrameStyle(v); },
        [this](TFrameStyle v) { SetFrameHotStyle(v); });
}

void TKwCustomListBox::PaintNonClient(TMessage& Message) {
    TCustomListBox::Dispatch(Message);
    if (!FFraming.FrameVisible || UseThemes() || !HandleAllocated()) return;
    HWND wnd = WindowHandle();
    HDC dc = GetWindowDC(wnd);
    try {
        TDCLoan loan(FFrameCanvas.get(), dc);
        FFraming.PaintFrame(FFrameCanvas.get(), Width(), Height(), Color(),
                            FFraming.FrameFocused || FFraming.FrameHot);
    } catch (...) {
        ReleaseDC(wnd, dc);
        throw;
    }
    ReleaseDC(wnd, dc);
    Message.Result = 0;
}

// --- incremental search ------------------------------------------------------------

void TKwCustomListBox::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) MessageBeep(0);
}

void TKwCustomListBox::PassKeyPress(TMessage& Message) { DoKeyPress(MessageAs<TWMKey>(Message)); }

void TKwCustomListBox::SearchStep(const AnsiString& Text, TMessage& Message) {
    const int remembered = ItemIndex();
    const int found = FindClosest(Text);
    if (found == -1) {
        InvalidKeyPressed();
        return;
    }
    if (MultiSelect()) {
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
    // Every printable character of the code page searches, the upper half too.
    if (ch >= 32 && ch != 127) {
        if (ch == ' ' && MultiSelect() && !ExtendedSelect()) return;
        FKeyProcessing = 1;
        try {
            SearchStep(FSearchText + AnsiString(reinterpret_cast<const char*>(&ch), 1), Message);
        } catch (...) {
            FKeyProcessing = 0;
            throw;
        }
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
    const int index = static_cast<int>(dis->itemID);
    TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    const bool group = FShowGroups && index >= 0 && GetItemIsGroup(index);
    if (!group) rect.Left += OwnerDrawItemIndent();
    TCanvas* c = Canvas();
    {
        TDCLoan loan(c, dis->hDC);
        c->SetFont(Font());
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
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
        if (state.Contains(odFocused)) c->DrawFocusRect(rect);
    }
    Message.Result = 1;
}

void TKwCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    DrawListItem(Index, Rect, State);
}

void TKwCustomListBox::DrawListItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
}

void TKwCustomListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index >= GetItems()->Count() && !IsVirtual()) return;
    const AnsiString text = IsVirtual() ? DoGetData(Index) : GetItems()->Strings(Index);
    RECT r{Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom};
    DrawText(c->Handle(), text.c_str(), text.Length(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TKwCustomListBox::DrawGroup(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    c->SetFont(FGroupFont.get());
    const TColor fill = KwThemesEnabled() ? GetXPThemeColor(xptcListGroupFill) : FGroupColor;
    const TColor textColor = KwThemesEnabled() ? GetXPThemeColor(xptcListGroupFont) : FGroupFont->Color();
    c->Font()->SetColor(textColor);
    if (State.Contains(odSelected)) {
        c->Font()->SetColor(clHighlightText);
        c->FillRect(Rect);
    } else if (FUseGradients && IsFullColorSupported()) {
        PaintGradient(c, Rect, KwCommon::gdVerticalEnd, fill, Color(), 1);
    } else {
        c->Brush()->SetColor(fill);
        c->FillRect(Rect);
    }
    c->Brush()->SetStyle(bsClear);
    const AnsiString caption = ItemCaption(Index);
    const int offset = (ItemHeight() - c->TextHeight("Pp")) / 2;
    RECT r{Rect.Left + 2, Rect.Top + offset, Rect.Right, Rect.Bottom};
    HRGN clip = CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    SelectClipRgn(c->Handle(), clip);
    DrawText(c->Handle(), caption.c_str(), caption.Length(), &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectClipRgn(c->Handle(), HRGN(nullptr));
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
        if (key == VK_ESCAPE || (key >= 33 && key <= 40)) FSearchText = AnsiString();
        break;
    }
    case WM_LBUTTONDOWN: FSearchText = AnsiString(); break;
    case CN_DRAWITEM: DrawItemMessage(Message); return;
    case WM_NCPAINT: PaintNonClient(Message); return;
    case CM_ENTER:
        FFraming.FrameFocused = true;
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        TCustomListBox::Dispatch(Message);
        FFraming.FrameFocused = false;
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
        TCustomListBox::Dispatch(Message);
        if (!FFraming.ApplyingColors) FFraming.TrackColor(Color());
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
        if (FHorzScrollBar && !ItemsUpdating()) AdjustHorzExtent();
        return;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        TCustomListBox::Dispatch(Message);
        if (FHorzScrollBar && !ItemsUpdating() && HandleAllocated()) AdjustHorzExtent();
        return;
    default: break;
    }
    TCustomListBox::Dispatch(Message);
}
