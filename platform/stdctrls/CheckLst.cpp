// CheckLst: TCheckListBox: per-item records in the window's item data, the
// check column's drawing and the check toggling by mouse and Space.
#include "platform/stdctrls/CheckLst.h"

#include <algorithm>
#include <vector>

namespace {
// Registers the class as a side effect of static initialisation; the value itself is not read.
const bool gCheckLstRegistered = [] {
    RegisterClasses({TCheckListBox::StaticClass()});
    return true;
}();
}  // namespace

// What the check list keeps per item, in the window's item data; the data
// the program stores in Items.Objects lives inside it.
struct TCheckListBox::TItemRecord {
    // The number callers see through GetItemData and SetItemData; the window's own slot holds the
    // pointer to this record instead.
    LONG_PTR Data = 0;
    TCheckBoxState State = cbUnchecked;
    bool Enabled = true;
};

KW_IMPLEMENT_CLASS(TCheckListBox)
void TCheckListBox::DescribeClass(TClassBuilder<TCheckListBox>& c) {
    c.Property("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed).Default(false);
    c.Property("Flat", &TCheckListBox::Flat, &TCheckListBox::SetFlat).Default(true);
    c.Property("OnClickCheck", &TCheckListBox::OnClickCheck);
}

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckListBox::~TCheckListBox() {
    // No window may be made now: the records are read from wherever the items are.
    Destroying();
    // The records must be freed here: once this destructor has finished, virtual calls made by the
    // base class no longer reach the overrides of DeleteString and ResetContent.
    for (int i = 0; i < Count(); ++i) delete Record(i);
}

TCheckListBox::TItemRecord* TCheckListBox::Record(int Index) const {
    // Null for an item whose state, enabling or data was never set. It reads the raw slot, because
    // GetItemData would return the caller's value from inside the record.
    return reinterpret_cast<TItemRecord*>(InternalGetItemData(Index));
}

TCheckListBox::TItemRecord* TCheckListBox::EnsureRecord(int Index) {
    CheckIndex(Index);
    TItemRecord* r = Record(Index);
    if (!r) {
        // Records are made on the first write only, and their defaults match what State,
        // ItemEnabled and GetItemData report for an item without one, so creating one changes
        // nothing visible.
        r = new TItemRecord;
        InternalSetItemData(Index, reinterpret_cast<LONG_PTR>(r));
    }
    return r;
}

TCheckBoxState TCheckListBox::State(int Index) {
    CheckIndex(Index);
    TItemRecord* r = Record(Index);
    // Reading does not create a record; a missing one counts as unchecked.
    return r ? r->State : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    TItemRecord* r = EnsureRecord(Index);
    if (r->State == Value) return;
    r->State = Value;
    InvalidateCheck(Index);
}

bool TCheckListBox::ItemEnabled(int Index) {
    CheckIndex(Index);
    TItemRecord* r = Record(Index);
    return r ? r->Enabled : true;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
    TItemRecord* r = EnsureRecord(Index);
    if (r->Enabled == Value) return;
    r->Enabled = Value;
    InvalidateCheck(Index);
}

void TCheckListBox::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Invalidate();
}

LONG_PTR TCheckListBox::GetItemData(int Index) {
    TItemRecord* r = Record(Index);
    return r ? r->Data : 0;
}

void TCheckListBox::SetItemData(int Index, LONG_PTR Data) { EnsureRecord(Index)->Data = Data; }

void TCheckListBox::DeleteString(int Index) {
    CheckIndex(Index);
    // The pointer is fetched while the item still exists, as its slot goes with it, and freed only
    // after the removal, so the list never holds a pointer to a freed record.
    TItemRecord* r = Record(Index);
    TCustomListBox::DeleteString(Index);
    delete r;
}

void TCheckListBox::ResetContent() {
    // The same order for the whole list: collect, clear, then free. Null entries are harmless to
    // delete.
    std::vector<TItemRecord*> records;
    for (int i = 0; i < Count(); ++i) records.push_back(Record(i));
    TCustomListBox::ResetContent();
    for (TItemRecord* r : records) delete r;
}

void TCheckListBox::InvalidateCheck(int Index) {
    // Without a window there is nothing to repaint, and the new state is already in the record.
    if (!HandleAllocated()) return;
    // The whole row is repainted, not just the check column, because disabling an item also greys
    // its text.
    TRect r = ItemRect(Index);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(WindowHandle(), &rc, FALSE);
}

void TCheckListBox::ToggleClickCheck(int Index) {
    // ItemIndex() may be -1 when Space is pressed with nothing selected; such a call ends here
    // without an event.
    if (Index < 0 || Index >= Count() || !ItemEnabled(Index)) return;
    switch (State(Index)) {
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it unchecked
    // and checked alternate, and an item grayed by the program becomes checked.
    case cbUnchecked: SetState(Index, FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(Index, cbUnchecked); break;
    case cbGrayed: SetState(Index, cbChecked); break;
    }
    // Called after the state is stored, so the handler reads the new one. SetState alone raises no
    // event.
    ClickCheck();
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

// --- the window -------------------------------------------------------------

void TCheckListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // The list draws its own items: a standard style becomes fixed owner draw.
    if (!(Params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) Params.Style |= LBS_OWNERDRAWFIXED;
}

void TCheckListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // The height is set by a message to the window, so it can only be done once the window exists.
    ResetItemHeight();
}

// A standard-style check list is as tall as its text, and never lower than the glyph.
void TCheckListBox::ResetItemHeight() {
    if (!HandleAllocated() || Style() != lbStandard) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The old font goes back before the DC is released; a DC must not be given up with our font
    // still selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int height = std::max(static_cast<int>(tm.tmHeight), CheckColumnWidth);
    Perform(LB_SETITEMHEIGHT, 0, height);
}

void TCheckListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_DRAWITEM:
        // The selection and the focus rectangle leave the check column alone.
        if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)) dis->rcItem.left += CheckColumnWidth;
        break;
    case CM_FONTCHANGED:
        // The base class takes the new font first, then the row height is measured with it;
        // returning here keeps the message from being dispatched twice.
        TCustomListBox::Dispatch(Message);
        ResetItemHeight();
        return;
    default: break;
    }
    TCustomListBox::Dispatch(Message);
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Index < Count()) {
        bool enabled = Enabled() && ItemEnabled(Index);
        // Undoes the shift made in Dispatch to get back the strip left of the text.
        TRect column(Rect.Left - CheckColumnWidth, Rect.Top, Rect.Left, Rect.Bottom);
        TColor brush = Canvas()->Brush()->Color();
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(column);
        // The brush colour is put back because the inherited drawing below uses the same canvas.
        Canvas()->Brush()->SetColor(brush);
        RECT glyph;
        glyph.left = column.Left + (column.Width() - CheckGlyphSize) / 2;
        glyph.top = column.Top + (column.Height() - CheckGlyphSize) / 2;
        glyph.right = glyph.left + CheckGlyphSize;
        glyph.bottom = glyph.top + CheckGlyphSize;
        UINT look = DFCS_BUTTONCHECK;
        // The parameter State hides the method of that name, hence this->.
        switch (this->State(Index)) {
        case cbChecked: look |= DFCS_CHECKED; break;
        // DFCS_BUTTONCHECK is 0, so adding the three-state flag is enough to change the kind of
        // box.
        case cbGrayed: look |= DFCS_BUTTON3STATE | DFCS_CHECKED; break;
        case cbUnchecked: break;
        }
        if (!enabled) look |= DFCS_INACTIVE;
        if (FFlat) look |= DFCS_FLAT;
        DrawFrameControl(Canvas()->Handle(), &glyph, DFC_BUTTON, look);
        // Set before the inherited call, so that the text is drawn in grey as well.
        if (!enabled) Canvas()->Font()->SetColor(clGrayText);
    }
    TCustomListBox::DrawItem(Index, Rect, State);
}

// --- toggling -----------------------------------------------------------------

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Asking for existing items only gives -1 below the last row, so a click in the empty area
    // toggles nothing.
    int index = ItemAtPos(TPoint(X, Y), true);
    if (index < 0) return;
    // Measured from the item's own left edge; a click further right only selects.
    if (X - ItemRect(index).Left < CheckColumnWidth) ToggleClickCheck(index);
}

void TCheckListBox::KeyPress(char& Key) {
    TCustomListBox::KeyPress(Key);
    // Tested after the inherited call, which gets Key by reference: if a handler there clears the
    // Space, no toggle follows.
    if (Key == ' ') {
        ToggleClickCheck(ItemIndex());
        Key = 0;   // Space is not a search character here
    }
}
