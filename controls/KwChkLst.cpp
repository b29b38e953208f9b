// KwChkLst: the check list.
#include "controls/KwChkLst.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>
#include <string>

// The classes a form stream may name.
namespace {
// The constant exists to run this lambda during static initialisation, so the class can be found
// by name before a form is loaded.
const bool gKwChkLstRegistered = [] {
    RegisterClasses({TKwCheckList::StaticClass()});
    return true;
}();
}  // namespace

// ===========================================================================
// The text format

TKwCheckListLine DecodeCheckListLine(const AnsiString& Line) {
    TKwCheckListLine result;
    if (Line.IsEmpty() || Line[1] != '&') {
        result.Text = Line;
        return result;
    }
    // "&E S text": fields missing from a short line keep their defaults.
    const int n = Line.Length();
    // Only '1' means enabled; any other character in this position reads as disabled.
    if (n >= 2) result.Enabled = Line[2] == '1';
    if (n >= 4) {
        const char s = Line[4];
        // State digits run from 0 to 2, so the cast below can't produce a value outside the three
        // check states. Anything else raises the conversion error, and callers have to expect it.
        if (s < '0' || s > '2') throw EConvertError(Format("'%s' is not a valid integer value", AnsiString(&s, 1)));
        result.State = static_cast<TCheckBoxState>(s - '0');
    }
    if (n >= 6) result.Text = Line.SubString(6, n - 5);
    return result;
}

// Splits on CR, LF or CRLF. "a\r\nb\n" gives two lines, because a final line break ends the last
// line and doesn't start an empty one. "a\n\nb" gives three, the middle one empty.
std::vector<TKwCheckListLine> DecodeCheckListText(const AnsiString& Text) {
    std::vector<TKwCheckListLine> lines;
    const int n = Text.Length();
    int start = 1;
    while (start <= n) {
        int end = start;
        while (end <= n && Text[end] != '\r' && Text[end] != '\n') ++end;
        lines.push_back(DecodeCheckListLine(Text.SubString(start, end - start)));
        // Steps onto the LF of a CRLF pair so that the two characters count as one break;
        // otherwise each CRLF would add an empty item.
        if (end <= n && Text[end] == '\r' && end + 1 <= n && Text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// The prefix is written even for default flags. A text that itself starts with '&' therefore comes
// back whole: "&Open", enabled and unchecked, is stored as "&1 0 &Open".
AnsiString EncodeCheckListLine(const TKwCheckListLine& Line) {
    return Format("&%d %d %s", Line.Enabled ? 1 : 0, static_cast<int>(Line.State), Line.Text);
}

// ===========================================================================
// TKwCheckListStrings

KW_IMPLEMENT_CLASS(TKwCheckListStrings)
void TKwCheckListStrings::DescribeClass(TClassBuilder<TKwCheckListStrings>&) {}

// The plain strings of the underlying list box. This class keeps no text of its own: it forwards
// text and objects there, and flags to the check list.
TStrings* TKwCheckListStrings::Inner() const { return static_cast<TCustomListBox*>(FCheckList)->Items(); }

int TKwCheckListStrings::Count() const { return FCheckList ? Inner()->Count() : 0; }
// A bad index is the string list's error, as for every other string list.
AnsiString TKwCheckListStrings::Get(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return Inner()->Strings(Index);
}
void TKwCheckListStrings::Put(int Index, const AnsiString& S) {
    // The selection is read before the text is replaced and set again afterwards, so that
    // replacing the selected item's text doesn't leave it unselected.
    const int selected = FCheckList->ItemIndex();
    Inner()->SetStrings(Index, S);   // the item's flags stay with its data
    if (selected == Index) FCheckList->SetItemIndex(Index);
}
TObject* TKwCheckListStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return Inner()->Objects(Index);
}
void TKwCheckListStrings::PutObject(int Index, TObject* AObject) { Inner()->SetObjects(Index, AObject); }
int TKwCheckListStrings::Add(const AnsiString& S) { return Inner()->Add(S); }
void TKwCheckListStrings::Insert(int Index, const AnsiString& S) { Inner()->Insert(Index, S); }
void TKwCheckListStrings::Delete(int Index) { Inner()->Delete(Index); }
void TKwCheckListStrings::Clear() { Inner()->Clear(); }
// Forwards the outer update state to the inner strings, so a BeginUpdate/EndUpdate pair on this
// object also brackets the changes made underneath.
void TKwCheckListStrings::SetUpdateState(bool Updating) {
    if (Updating)
        Inner()->BeginUpdate();
    else
        Inner()->EndUpdate();
}

// Swaps text, object, enabled flag and check state between two positions; no item is deleted or
// inserted.
void TKwCheckListStrings::Exchange(int Index1, int Index2) {
    if (Index1 == Index2) return;
    BeginUpdate();
    try {
        // Both items are copied in full before the first write, since writing Index1 destroys the
        // values that Index2 is to receive.
        const TKwCheckListLine a{Get(Index1), FCheckList->GetItemEnabled(Index1), FCheckList->GetItemState(Index1)};
        const TKwCheckListLine b{Get(Index2), FCheckList->GetItemEnabled(Index2), FCheckList->GetItemState(Index2)};
        TObject* oa = GetObject(Index1);
        TObject* ob = GetObject(Index2);
        Put(Index1, b.Text);
        PutObject(Index1, ob);
        FCheckList->SetItemEnabled(Index1, b.Enabled);
        FCheckList->SetItemState(Index1, b.State);
        Put(Index2, a.Text);
        PutObject(Index2, oa);
        FCheckList->SetItemEnabled(Index2, a.Enabled);
        FCheckList->SetItemState(Index2, a.State);
    } catch (...) {
        // The update count has to be released on the error path as well, or the list would stay in
        // its updating state. The other bulk operations here follow the same pattern.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// NewIndex is the item's position after the move, counted once the item has been taken out. Moving
// 1 to 3 in A B C D deletes B, leaving A C D, then inserts at 3 for A C D B.
void TKwCheckListStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    // Text, flags and object are read first because the deletion below takes them away with the
    // item.
    const TKwCheckListLine line{Get(CurIndex), FCheckList->GetItemEnabled(CurIndex), FCheckList->GetItemState(CurIndex)};
    TObject* object = GetObject(CurIndex);
    BeginUpdate();
    try {
        Delete(CurIndex);
        Insert(NewIndex, line.Text);
        PutObject(NewIndex, object);
        FCheckList->SetItemEnabled(NewIndex, line.Enabled);
        FCheckList->SetItemState(NewIndex, line.State);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Appends items with their flags. Another check list supplies the flags directly, and its text is
// taken literally; lines from any other string list are decoded as the text format, so a leading
// '&' has meaning there and a bad state digit raises an error.
void TKwCheckListStrings::AddStrings(TStrings* Strings) {
    BeginUpdate();
    try {
        auto* other = dynamic_cast<TKwCheckListStrings*>(Strings);
        for (int i = 0; i < Strings->Count(); ++i) {
            TKwCheckListLine line;
            if (other) {
                line = TKwCheckListLine{Strings->Strings(i), other->FCheckList->GetItemEnabled(i),
                                        other->FCheckList->GetItemState(i)};
            } else {
                line = DecodeCheckListLine(Strings->Strings(i));
            }
            const int index = Add(line.Text);
            // The index that Add returned is used for the object and flags, as the new item need
            // not be the last one if the list orders its strings.
            PutObject(index, Strings->Objects(i));
            FCheckList->SetItemEnabled(index, line.Enabled);
            FCheckList->SetItemState(index, line.State);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// String lists are copied through AddStrings so that the flags come along; any other source is
// left to the base class.
void TKwCheckListStrings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TStrings*>(Source)) {
        BeginUpdate();
        try {
            Clear();
            AddStrings(s);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TStrings::Assign(Source);
}

// Every line is decoded before the list is touched: a bad line leaves the
// items as they were.
void TKwCheckListStrings::LoadFromStream(TStream* Stream) {
    // Reading starts at the stream's current position and takes everything up to its end. With
    // nothing left, no lines are decoded and the list ends up empty.
    const Int64 size = Stream->Size() - Stream->Position();
    std::string bytes(static_cast<size_t>(std::max<Int64>(size, 0)), '\0');
    if (size > 0) Stream->ReadBuffer(bytes.data(), static_cast<int>(size));
    const std::vector<TKwCheckListLine> lines =
        DecodeCheckListText(AnsiString(bytes.data(), static_cast<int>(bytes.size())));
    BeginUpdate();
    try {
        Clear();
        for (const TKwCheckListLine& line : lines) {
            const int index = Add(line.Text);
            FCheckList->SetItemEnabled(index, line.Enabled);
            FCheckList->SetItemState(index, line.State);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Writes one encoded line per item, each ended by CRLF, in the form LoadFromStream reads back.
// Attached objects are not written.
void TKwCheckListStrings::SaveToStream(TStream* Stream) const {
    for (int i = 0; i < Count(); ++i) {
        const AnsiString line =
            EncodeCheckListLine(TKwCheckListLine{Get(i), FCheckList->GetItemEnabled(i), FCheckList->GetItemState(i)}) +
            "\r\n";
        Stream->WriteBuffer(line.c_str(), line.Length());
    }
}

// Stores the flags as two lists that run parallel to the items, matched by position. Neither is
// written for an empty list.
void TKwCheckListStrings::DefineProperties(TFiler* Filer) {
    // The base properties are defined first so that the strings go ahead of the flags. The readers
    // below apply flags to items that already exist, and drop values for which there is no item.
    TStrings::DefineProperties(Filer);
    const bool has = Count() > 0;
    Filer->DefineProperty(
        "ItemEnabled",
        [this](TReader* r) {
            r->ReadListBegin();
            for (int i = 0; !r->EndOfList(); ++i) {
                // The value is read before the index is tested: surplus entries must still be
                // consumed for the reader to reach the end of the list.
                const bool v = r->ReadBoolean();
                if (i < Count()) FCheckList->SetItemEnabled(i, v);
            }
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int i = 0; i < Count(); ++i) w->WriteBoolean(FCheckList->GetItemEnabled(i));
            w->WriteListEnd();
        },
        has);
    Filer->DefineProperty(
        "ItemState",
        [this](TReader* r) {
            r->ReadListBegin();
            for (int i = 0; !r->EndOfList(); ++i) {
                const int v = r->ReadInteger();
                // A number outside 0 to 2 is skipped and leaves that item's state alone, so
                // loading goes on with the next value.
                if (i < Count() && v >= 0 && v <= 2) FCheckList->SetItemState(i, static_cast<TCheckBoxState>(v));
            }
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int i = 0; i < Count(); ++i) w->WriteInteger(static_cast<int>(FCheckList->GetItemState(i)));
            w->WriteListEnd();
        },
        has);
}

// ===========================================================================
// TKwCheckList

KW_IMPLEMENT_CLASS(TKwCheckList)
void TKwCheckList::DescribeClass(TClassBuilder<TKwCheckList>& c) {
    using T = TKwCheckList;
    using L = TKwCustomListBox;
    DescribeFraming<TKwCheckList, false>(c);
    c.Property("ImeMode", &TKwCustomListBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomListBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomListBox::ParentCtl3D).Default(true);
    // Items is bound to the check-list strings, so streaming goes through their DefineProperties
    // and carries the flags along with the text.
    c.Property("Items", &T::CheckItems, &T::SetItems);
    // The constructor fixes the style to owner-drawn, which the check glyphs depend on.
    for (const char* name : {"Style", "TabWidth"}) WithdrawPublishedProperty(StaticClass(), name);
    c.Property("BeepOnInvalidKey", &L::BeepOnInvalidKey, &L::SetBeepOnInvalidKey).Default(true);
    c.Property("GroupColor", &L::GroupColor, &L::SetGroupColor).Default(clInactiveCaptionText);
    c.Property("GroupFont", &L::GroupFont, &L::SetGroupFont).Stored(&L::GroupFontStored);
    c.Property("HorzExtent", &L::HorzExtent, &L::SetHorzExtent).Default(0);
    c.Property("HorzScrollBar", &L::HorzScrollBar, &L::SetHorzScrollBar).Default(false);
    c.Property("IncrementalSearch", &L::IncrementalSearch, &L::SetIncrementalSearch).Default(true);
    c.Property("ShowItemHints", &L::ShowItemHints, &L::SetShowItemHints).Default(false);
    c.Property("TabOnEnter", &L::TabOnEnter, &L::SetTabOnEnter).Default(false);
    c.Property("UseGradients", &L::UseGradients, &L::SetUseGradients).Default(true);
    c.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false);
    // CustomGlyphs comes before UseCustomGlyphs because that setter measures the bitmap, and
    // GlyphsChanged does nothing during loading. Read the other way round, the glyph size would be
    // taken from an empty bitmap.
    c.Property("CustomGlyphs", &T::CustomGlyphs, &T::SetCustomGlyphs);
    c.Property("HighlightColor", &T::HighlightColor, &T::SetHighlightColor).Default(clHighlight);
    c.Property("ItemFillColor", &T::ItemFillColor, &T::SetItemFillColor).Default(clWindow);
    c.Property("ItemFocusColor", &T::ItemFocusColor, &T::SetItemFocusColor).Default(clWindow);
    c.Property("ItemFrameColor", &T::ItemFrameColor, &T::SetItemFrameColor).Default(clBtnShadow);
    c.Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor).Default(clOlive);
    c.Property("UseCustomGlyphs", &T::UseCustomGlyphs, &T::SetUseCustomGlyphs).Default(false);
    c.Property("ToggleOnItemClick", &T::ToggleOnItemClick, &T::SetToggleOnItemClick).Default(false);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnDeleteItems", &L::OnDeleteItems);
    c.Property("OnMatch", &L::OnMatch);
}

// Owner drawing is switched on before the height is set, as the rows must have room for the glyph
// that DrawListItem paints. The bitmap's change event is connected last.
TKwCheckList::TKwCheckList(TComponent* AOwner)
    : TKwCustomTabbedListBox(AOwner),
      FItems(std::make_unique<TKwCheckListStrings>(this)),
      FCustomGlyphs(std::make_unique<TBitmap>()) {
    SetStyle(lbOwnerDrawFixed);
    UpdateItemHeight();
    SetShowGroups(true);
    FCustomGlyphs->OnChange = TNotifyEvent(this, &TKwCheckList::GlyphsChanged);
}

TKwCheckList::~TKwCheckList() {
    // Packets are freed here because, once this destructor has finished, virtual calls from the
    // base destructors no longer reach this class's DeleteString and ResetContent.
    Destroying();
    // Disconnected so that the bitmap can't call back into a list that is being destroyed.
    FCustomGlyphs->OnChange = TNotifyEvent();
    for (int i = 0; i < Count(); ++i) {
        delete Packet(i);
        // The slot is zeroed after the delete so that later teardown finds no packet instead of a
        // dangling pointer.
        InternalSetItemData(i, 0);
    }
}

// The list box's own data slot holds a pointer to the item's packet, or null if nothing was ever
// stored for it. The user's data value lives inside the packet, so code outside these helpers must
// not write the raw slot.
TKwCheckList::TPacket* TKwCheckList::Packet(int Index) const {
    return reinterpret_cast<TPacket*>(InternalGetItemData(Index));
}

// Creates the packet on first need. The getters answer unchecked, enabled and data 0 for an item
// without one, so the initial values in TPacket have to agree with those answers. The list owns
// the packet until the item is deleted or the content is reset.
TKwCheckList::TPacket* TKwCheckList::EnsurePacket(int Index) {
    CheckIndex(Index);
    TPacket* p = Packet(Index);
    if (!p) {
        p = new TPacket;
        InternalSetItemData(Index, reinterpret_cast<LONG_PTR>(p));
    }
    return p;
}

// Reading doesn't create a packet; an item without one has data 0.
LONG_PTR TKwCheckList::GetItemData(int Index) {
    const TPacket* p = Packet(Index);
    return p ? p->Data : 0;
}

void TKwCheckList::SetItemData(int Index, LONG_PTR Data) { EnsurePacket(Index)->Data = Data; }

void TKwCheckList::DeleteString(int Index) {
    CheckIndex(Index);
    // The pointer must be fetched before the row goes, since its slot goes with it and later rows
    // move up. It is freed only after the base call, so the row never refers to freed memory.
    TPacket* p = Packet(Index);
    TKwCustomTabbedListBox::DeleteString(Index);
    delete p;
}

void TKwCheckList::ResetContent() {
    // The pointers are collected first because the slots are gone after the reset, then freed once
    // no row refers to them.
    std::vector<TPacket*> packets;
    for (int i = 0; i < Count(); ++i) packets.push_back(Packet(i));
    TKwCustomTabbedListBox::ResetContent();
    for (TPacket* p : packets) delete p;
}

// --- states ----------------------------------------------------------------------

int TKwCheckList::AddEx(const AnsiString& S, bool Checked, bool Enabled) {
    const int index = FItems->Add(S);
    SetItemChecked(index, Checked);
    SetItemEnabled(index, Enabled);
    return index;
}

TCheckBoxState TKwCheckList::GetItemState(int Index) {
    CheckIndex(Index);
    const TPacket* p = Packet(Index);
    return p ? p->State : cbUnchecked;
}

// Setting the state from code raises neither OnChanging nor OnChange; those belong to
// ToggleCheckState. An unchanged value returns early and so creates no packet and repaints
// nothing.
void TKwCheckList::SetItemState(int Index, TCheckBoxState Value) {
    if (GetItemState(Index) == Value) return;
    EnsurePacket(Index)->State = Value;
    InvalidateCheck(Index);
}

// A grayed item counts as not checked here, and setting false turns a grayed item into an
// unchecked one.
bool TKwCheckList::GetItemChecked(int Index) { return GetItemState(Index) == cbChecked; }
void TKwCheckList::SetItemChecked(int Index, bool Value) { SetItemState(Index, Value ? cbChecked : cbUnchecked); }

bool TKwCheckList::GetItemEnabled(int Index) {
    CheckIndex(Index);
    const TPacket* p = Packet(Index);
    return p ? p->Enabled : true;
}

void TKwCheckList::SetItemEnabled(int Index, bool Value) {
    if (GetItemEnabled(Index) == Value) return;
    EnsurePacket(Index)->Enabled = Value;
    // The whole list is repainted, not just the glyph, because DrawListItem also picks the text
    // colour by this flag.
    Invalidate();
}

// Repaints just the glyph's part of one row. With a row 17 high and a glyph 13 high the inset is
// (17 - 13) / 2 = 2, leaving the 13 pixel rows of the glyph itself.
void TKwCheckList::InvalidateCheck(int Index) {
    // Without a window there is nothing to repaint, and asking for its handle could create one.
    if (!HandleAllocated()) return;
    const TRect item = ItemRect(Index);
    const int inset = (ItemHeight() - FGlyphHeight) / 2;
    RECT r{item.Left, item.Top + inset, item.Left + CheckStripWidth(), item.Bottom - inset};
    InvalidateRect(WindowHandle(), &r, FALSE);
}

// Covers every row, including disabled items and group headings, without asking OnChanging.
void TKwCheckList::CheckAll() {
    for (int i = 0; i < Count(); ++i) SetItemChecked(i, true);
}

void TKwCheckList::UncheckAll() {
    for (int i = 0; i < Count(); ++i) SetItemChecked(i, false);
}

int TKwCheckList::ItemsChecked() {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItemChecked(i) && !GetItemIsGroup(i)) ++n;
    return n;
}

// A group's items follow its heading directly: with the heading at 4 and three items, Action runs
// for 5, 6 and 7. The bounds are worked out once, so Action must not add or remove rows.
void TKwCheckList::ApplyToGroup(int Group, const std::function<void(int)>& Action) {
    const int first = ItemIndexOfGroup(Group) + 1;
    const int n = ItemsInGroup(Group);
    for (int i = first; i < first + n; ++i) Action(i);
}

void TKwCheckList::SetGroupState(int Group, TCheckBoxState State) {
    ApplyToGroup(Group, [&](int i) { SetItemState(i, State); });
}
void TKwCheckList::EnableGroup(int Group) {
    ApplyToGroup(Group, [&](int i) { SetItemEnabled(i, true); });
}
void TKwCheckList::DisableGroup(int Group) {
    ApplyToGroup(Group, [&](int i) { SetItemEnabled(i, false); });
}

// A change is allowed unless the OnChanging handler clears the flag, so a list without a handler
// permits it.
bool TKwCheckList::CanChange(int Index, TCheckBoxState NewState) {
    bool allow = true;
    if (OnChanging) OnChanging(this, Index, NewState, allow);
    return allow;
}

// The user's toggle, reached from the mouse and from Space. It does nothing without a selection,
// on a group heading, or when the item or the list is disabled.
void TKwCheckList::ToggleCheckState() {
    const int index = ItemIndex();
    if (index == -1 || !GetItemEnabled(index) || GetItemIsGroup(index) || !Enabled()) {
        FTogglePending = false;
        return;
    }
    TCheckBoxState next = cbChecked;
    switch (GetItemState(index)) {
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it, it is
    // unchecked, checked, unchecked; an item grayed from code still moves on to checked.
    case cbUnchecked: next = FAllowGrayed ? cbGrayed : cbChecked; break;
    case cbChecked: next = cbUnchecked; break;
    case cbGrayed: next = cbChecked; break;
    }
    // Cleared before the handlers run, so a mouse or key release that arrives while one of them is
    // busy doesn't toggle a second time.
    FTogglePending = false;
    if (!CanChange(index, next)) return;
    SetItemState(index, next);
    // OnChange comes after the state is stored, so a handler that asks for the item's state gets
    // the new one.
    Change(index, next);
}

// --- glyphs ------------------------------------------------------------------------

void TKwCheckList::SetUseCustomGlyphs(bool Value) {
    FUseCustomGlyphs = Value;
    if (Value && !FCustomGlyphs->Empty()) {
        // The bitmap is a strip of six equal glyphs: three states enabled, then the same three
        // disabled. A strip 78 wide gives glyphs 13 wide.
        FGlyphWidth = FCustomGlyphs->Width() / 6;
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = 13;
        FGlyphHeight = 13;
    }
    UpdateItemHeight();
    Invalidate();
}

void TKwCheckList::GlyphsChanged(TObject*) {
    // During loading, UseCustomGlyphs comes from the stream; switching it here would override the
    // stored choice.
    if (ComponentState().Contains(csLoading)) return;
    SetUseCustomGlyphs(!FCustomGlyphs->Empty());
}

void TKwCheckList::SetTransparentColor(TColor Value) {
    FTransparentColor = Value;
    Invalidate();
}
void TKwCheckList::SetHighlightColor(TColor Value) {
    FHighlightColor = Value;
    Invalidate();
}
void TKwCheckList::SetItemFillColor(TColor Value) {
    FItemFillColor = Value;
    Invalidate();
}
void TKwCheckList::SetItemFocusColor(TColor Value) {
    FItemFocusColor = Value;
    Invalidate();
}
void TKwCheckList::SetItemFrameColor(TColor Value) {
    FItemFrameColor = Value;
    Invalidate();
}

// Leaves at least 2 pixels above and below the glyph, more if the font needs it: a 13-pixel glyph
// gives 17 as the minimum. It has to be called again whenever the glyph size or the font changes.
void TKwCheckList::UpdateItemHeight() { SetItemHeight(std::max(FGlyphHeight + 4, GetMinFontHeight(Font()))); }

// Sizes the bitmap to one glyph and fills it, either from the custom strip or by drawing a check
// box. An item looks disabled if it or the whole list is disabled.
void TKwCheckList::SelectGlyph(int Index, TBitmap* Bitmap) {
    Bitmap->SetWidth(FGlyphWidth);
    Bitmap->SetHeight(FGlyphHeight);
    const bool enabled = GetItemEnabled(Index) && Enabled();
    const TCheckBoxState state = GetItemState(Index);
    if (FUseCustomGlyphs && !FCustomGlyphs->Empty()) {
        // The state's number picks the glyph, and disabled ones sit three places further on. A
        // disabled checked item is 1 + 3 = 4, which with 13-pixel glyphs starts at x = 52.
        const int k = static_cast<int>(state) + (enabled ? 0 : 3);
        Bitmap->Canvas()->CopyRect(TRect(0, 0, FGlyphWidth, FGlyphHeight), FCustomGlyphs->Canvas(),
                                   TRect(k * FGlyphWidth, 0, (k + 1) * FGlyphWidth, FGlyphHeight));
        return;
    }
    Bitmap->Canvas()->Brush()->SetColor(Color());
    Bitmap->Canvas()->FillRect(TRect(0, 0, FGlyphWidth, FGlyphHeight));
    DrawCheckBox(Bitmap->Canvas(), TRect(0, 0, FGlyphWidth, FGlyphHeight), state, enabled ? bdsNormal : bdsDisabled,
                 Focused(), htsInterior, FItemFrameColor, FHighlightColor, FItemFillColor, FItemFocusColor,
                 DisabledColor(), static_cast<TColor>(0x00FF00), static_cast<TColor>(0x0000FF), false, false,
                 clWindow);
}

void TKwCheckList::DrawListItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    TBrush saved;
    // The canvas brush is kept because painting the glyph strip changes it, and the item is to be
    // drawn with the brush this call started with.
    saved.Assign(c->Brush());
    TBitmap glyph;
    SelectGlyph(Index, &glyph);
    c->Brush()->SetColor(Color());
    // Rect begins to the right of the check strip, so the strip is reached with negative offsets.
    // For a 13-pixel glyph it is 21 wide: the glyph runs from Left - 17 to Left - 4, with 4 pixels
    // free on either side.
    c->FillRect(TRect(Rect.Left - FGlyphWidth - 8, Rect.Top, Rect.Left, Rect.Bottom));
    const int x = Rect.Left - FGlyphWidth - 4;
    const int y = Rect.Top + (ItemHeight() - FGlyphHeight) / 2;
    // The glyph's transparent colour shown in the list's colour. A brush copy
    // leaves the canvas's copy mode alone, so a handler's Draw still copies.
    c->BrushCopy(TRect(x, y, x + FGlyphWidth, y + FGlyphHeight), &glyph, TRect(0, 0, FGlyphWidth, FGlyphHeight),
                 FTransparentColor);
    c->Brush()->Assign(&saved);
    c->SetFont(Font());
    // Disabled text is normally in clBtnShadow; on a background of that very colour it would
    // vanish, so clBtnFace is used there. Selection colours are applied afterwards and take
    // precedence.
    if (!GetItemEnabled(Index) || !Enabled()) c->Font()->SetColor(Color() == clBtnShadow ? clBtnFace : clBtnShadow);
    if (State.Contains(odSelected)) {
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
    }
    // The handler paints its item only: not the check glyph beside it, nor
    // the other items; the clip goes whatever the handler does.
    HRGN clip = CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // Windows copies the region on selection, so this handle stays ours and must be deleted on
    // both the normal and the error path.
    SelectClipRgn(c->Handle(), clip);
    try {
        if (OnDrawItem)
            OnDrawItem(this, Index, Rect, State);
        else
            DefaultDrawItem(Index, Rect, State);
    } catch (...) {
        SelectClipRgn(c->Handle(), HRGN(nullptr));
        DeleteObject(clip);
        throw;
    }
    // A null region removes the clip, so the next row's check strip can be painted.
    SelectClipRgn(c->Handle(), HRGN(nullptr));
    DeleteObject(clip);
}

// --- mouse and keys ------------------------------------------------------------------

void TKwCheckList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int index = ItemAtPos(TPoint(X, Y), true);
    // A right click selects the item under the pointer and raises Click, so that a handler or
    // popup menu acts on that item. An item already selected gets no second Click.
    if (Button == mbRight && index >= 0 && index != ItemIndex()) {
        SetItemIndex(index);
        Click();
    }
    if (Button == mbLeft && index >= 0) {
        const TRect item = ItemRect(index);
        if (FToggleOnItemClick || X < item.Left + CheckStripWidth()) {
            // Pressing only arms the toggle; MouseUp carries it out. The index is kept so that the
            // release can tell whether the same item is still selected.
            FTogglePending = true;
            FToggleIndex = index;
        }
    }
    TKwCustomTabbedListBox::MouseDown(Button, Shift, X, Y);
}

void TKwCheckList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FTogglePending) {
        // Dragging to another item or releasing outside the client area cancels the toggle. The
        // pending mark is dropped in either case, so it can't leak into a later release.
        if (ItemIndex() == FToggleIndex && X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight())
            ToggleCheckState();
        FTogglePending = false;
    }
    TKwCustomTabbedListBox::MouseUp(Button, Shift, X, Y);
}

void TKwCheckList::KeyDown(Word& Key, TShiftState Shift) {
    // Space works like the mouse: the press arms and the release toggles, so holding the key down
    // with auto-repeat changes the state once.
    if (Key == VK_SPACE) {
        FTogglePending = true;
        FToggleIndex = ItemIndex();
    }
    TKwCustomTabbedListBox::KeyDown(Key, Shift);
}

void TKwCheckList::KeyUp(Word& Key, TShiftState Shift) {
    // Testing the pending mark ignores a Space release whose press went to another control.
    if (Key == VK_SPACE && FTogglePending) ToggleCheckState();
    TKwCustomTabbedListBox::KeyUp(Key, Shift);
}

void TKwCheckList::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        if (Message.WParam == ' ') return;   // Space toggles; it never searches
        break;
    case CM_FONTCHANGED:
        // The base class handles the font change first, since UpdateItemHeight measures the font
        // the list has by then.
        TKwCustomTabbedListBox::Dispatch(Message);
        UpdateItemHeight();
        return;
    case CM_ENABLEDCHANGED:
        // The list's Enabled sets every item's: enabling it again enables
        // also the items disabled one by one before.
        TKwCustomTabbedListBox::Dispatch(Message);
        for (int i = 0; i < Count(); ++i) SetItemEnabled(i, Enabled());
        return;
    default: break;
    }
    TKwCustomTabbedListBox::Dispatch(Message);
}
