// KwRadGrp: the radio group and the check group.
#include "controls/KwRadGrp.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <algorithm>

namespace {
// Keeps a group box's child buttons in step with a list of strings, one child per string. A change
// to the list makes the group add or delete children at the end, set their captions and lay them
// out in columns, pushing the shared look onto each. Children enter and leave FItems in their own
// constructors and destructors, and the counting loops depend on that. Clicks come back to the
// group, where the radio group may refuse one and restore the old choice. While a form is being
// read, updates wait for ReadState to finish.
const bool gKwRadGrpRegistered = (RegisterClasses({TKwRadioGroup::StaticClass(), TKwCheckGroup::StaticClass(),
                                                    TKwCustomRadioGroup::StaticClass(),
                                                    TKwCustomCheckGroup::StaticClass()}),
                                   true);

// Shared by both group classes, so their published properties stay alike. Each Default must equal
// the value a new group starts with: a property at its default is not written to the form, so a
// mismatch would change the value on the next load.
template <class T>
void DescribeItemGroup(TClassBuilder<T>& c) {
    c.Property("Items", &T::Items, &T::SetItems);
    c.Property("Caption", &T::GroupCaption, &T::SetGroupCaption);
    c.Property("Columns", &T::Columns, &T::SetColumns).Default(1);
    c.Property("ItemFont", &T::ItemFont, &T::SetItemFont);
    c.Property("CustomGlyphs", &T::CustomGlyphs, &T::SetCustomGlyphs);
    c.Property("UseCustomGlyphs", &T::UseCustomGlyphs, &T::SetUseCustomGlyphs).Default(false);
    c.Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(17);
    c.Property("VerticalSpacing", &T::VerticalSpacing, &T::SetVerticalSpacing).Default(3);
    c.Property("StartXPos", &T::StartXPos, &T::SetStartXPos).Default(8);
    c.Property("StartYPos", &T::StartYPos, &T::SetStartYPos).Default(2);
    c.Property("SpaceEvenly", &T::SpaceEvenly, &T::SetSpaceEvenly).Default(false);
    c.Property("ItemFrameColor", &T::ItemFrameColor, &T::SetItemFrameColor).Default(clBtnShadow);
    c.Property("ItemHotTrack", &T::ItemHotTrack, &T::SetItemHotTrack).Default(false);
    c.Property("ItemHighlightColor", &T::ItemHighlightColor, &T::SetItemHighlightColor).Default(clHighlight);
    c.Property("ItemHotTrackColor", &T::ItemHotTrackColor, &T::SetItemHotTrackColor).Default(1350640);
    c.Property("ItemHotTrackColorType", &T::ItemHotTrackColorType, &T::SetItemHotTrackColorType).Default(htctActual);
    c.Property("TextStyle", &T::TextStyle, &T::SetTextStyle).Default(tsNormal);
    c.Property("LightTextStyle", &T::LightTextStyle, &T::SetLightTextStyle).Default(false);
    c.Property("TextHighlightColor", &T::TextHighlightColor, &T::SetTextHighlightColor).Default(clBtnHighlight);
    c.Property("TextShadowColor", &T::TextShadowColor, &T::SetTextShadowColor).Default(clBtnShadow);
    c.Property("TextShadowDepth", &T::TextShadowDepth, &T::SetTextShadowDepth).Default(2);
    c.Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor).Default(0x008080);
    c.Property("WinMaskColor", &T::WinMaskColor, &T::SetWinMaskColor).Default(0x808000);
    c.Property("TabOnEnter", &T::TabOnEnter).Default(false);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(false);
}
}  // namespace

// ===========================================================================
// TKwCustomItemGroup

KW_IMPLEMENT_CLASS(TKwCustomItemGroup)
void TKwCustomItemGroup::DescribeClass(TClassBuilder<TKwCustomItemGroup>&) {}

TKwCustomItemGroup::TKwCustomItemGroup(TComponent* AOwner)
    : TKwCustomGroupBox(AOwner),
      FStrings(std::make_unique<TStringList>()),
      FItemFont(std::make_unique<TFont>()),
      FCustomGlyphs(std::make_unique<TBitmap>()) {
    ControlStyle >> csReplicatable;
    // Copied before OnChange is attached, so this first copy does not reach ItemFontChanged and
    // mark the item font as set. The items therefore go on following the group's font.
    FItemFont->Assign(Font());
    FStrings->OnChange = TNotifyEvent(this, &TKwCustomItemGroup::StringsChanged);
    FItemFont->OnChange = TNotifyEvent(this, &TKwCustomItemGroup::ItemFontChanged);
    FCustomGlyphs->OnChange = TNotifyEvent(this, &TKwCustomItemGroup::GlyphsChanged);
}

TKwCustomItemGroup::~TKwCustomItemGroup() {
    // The handlers are detached first, so no late change notification can start a layout on a
    // group that is being destroyed.
    FStrings->OnChange = nullptr;
    FItemFont->OnChange = nullptr;
    FCustomGlyphs->OnChange = nullptr;
    // The items take themselves off the list as they go.
    while (!FItems.empty()) delete FItems.back();
}

void TKwCustomItemGroup::StringsChanged(TObject*) {
    // Strings read from the form arrive before the group is complete; ReadState makes one update
    // at the end instead.
    if (FReading) return;
    ItemsChanged();
}

void TKwCustomItemGroup::ItemsChanged() { UpdateItems(); }

// Grows and shrinks at the end, so the remaining items keep their index and state. Going from 5 to
// 3 deletes items 4 and 3. Both loops finish only because a new item adds itself to FItems and a
// deleted one removes itself.
void TKwCustomItemGroup::SetItemCount(int N) {
    while (ItemCount() < N) NewItem();
    while (ItemCount() > N) delete FItems.back();
}

void TKwCustomItemGroup::ReadState(TReader* Reader) {
    FReading = true;
    try {
        inherited::ReadState(Reader);
    } catch (...) {
        // The flag is cleared on failure too; left set, it would block every later layout and
        // string update.
        FReading = false;
        throw;
    }
    FReading = false;
    UpdateItems();
}

// Places items down each column before moving to the next, then copies the group's settings to
// each. It does nothing for an empty group or while the form is read.
void TKwCustomItemGroup::LayOutItems() {
    const int n = ItemCount();
    if (n == 0 || FReading) return;
    // Rounded up. With 7 items in 3 columns there are (7 + 2) / 3 = 3 rows, and item 4 lands in
    // column 4 / 3 = 1, row 4 % 3 = 1. With 4 items there are 2 rows, so the third column stays
    // empty.
    const int rows = (n + FColumns - 1) / FColumns;
    TRect client = ClientRect();
    AdjustClientRect(client);
    const int y0 = client.Top + FStartYPos;
    std::vector<int> widths(static_cast<size_t>(FColumns), 0);
    // With a width of 200, StartXPos 8, no border and 3 columns, each column gets (200 - 8 - 10) /
    // 3 = 60 pixels.
    const int even = (Width() - FStartXPos - 2 * BorderWidth() - 10) / FColumns;
    if (FSpaceEvenly) {
        std::fill(widths.begin(), widths.end(), even);
    } else {
        // A one-pixel bitmap supplies a canvas for measuring text in the item font, without
        // drawing anything on the group.
        TBitmap scratch;
        scratch.SetSize(1, 1);
        scratch.Canvas()->SetFont(FItemFont.get());
        for (int i = 0; i < n; ++i) {
            // Each column takes the width of its widest item. A caption of 50 pixels beside a
            // 13-pixel glyph needs 50 + 13 + 12 = 75; the button is then made 4 narrower, 71,
            // which leaves a gap before the next column.
            const int w = scratch.Canvas()->TextWidth(RemovePrefixChars(Item(i)->Caption())) + FGlyphCell.cx + 12;
            int& column = widths[static_cast<size_t>(i / rows)];
            column = std::max(column, w);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int column = i / rows, row = i % rows;
        int x = 0;
        for (int c = 0; c < column; ++c) x += widths[static_cast<size_t>(c)];
        // With an item height of 17 and a spacing of 3, each row starts 20 pixels below the one
        // before.
        const int y = y0 + row * (FItemHeight + FVerticalSpacing);
        TKwCustomGlyphButton* item = Item(i);
        const int cw = widths[static_cast<size_t>(column)];
        if (FSpaceEvenly)
            item->SetBounds(x + FStartXPos, y, cw, FItemHeight);
        else
            item->SetBounds(x + FStartXPos, y, cw - 4, FItemHeight);
        // Items are created hidden and appear here, once they have a position.
        item->SetVisible(true);
        // From here on the group is the source of each item's look. A setting changed directly on
        // an item is overwritten by the next layout, so change it on the group.
        item->Font()->Assign(FItemFont.get());
        item->SetTextHighlightColor(FTextHighlightColor);
        item->SetTextShadowColor(FTextShadowColor);
        item->SetTextShadowDepth(FTextShadowDepth);
        item->SetLightTextStyle(FLightTextStyle);
        item->SetTextStyle(FTextStyle);
        item->SetTransparent(Transparent());
        item->SetWinMaskColor(FWinMaskColor);
        item->SetTransparentColor(FTransparentColor);
        item->SetCustomGlyphs(FCustomGlyphs.get());
        // Set after the strip, so the group's flag has the last word on whether custom glyphs are
        // used.
        item->SetUseCustomGlyphs(FUseCustomGlyphs);
        item->SetFrameColor(FItemFrameColor);
        item->SetHotTrack(FItemHotTrack);
        item->SetHighlightColor(FItemHighlightColor);
        item->SetHotTrackColor(FItemHotTrackColor);
        item->SetHotTrackColorType(FItemHotTrackColorType);
    }
}

void TKwCustomItemGroup::SetGroupCaption(const AnsiString& Value) {
    SetCaption(Value);
    Arrange();
}

void TKwCustomItemGroup::SetColumns(int Value) {
    // At least one column is required, because the layout divides by FColumns. A value of 0
    // becomes 1 and 40 becomes 16.
    Value = std::clamp(Value, 1, 16);
    if (Value == FColumns) return;
    FColumns = Value;
    Arrange();
    Invalidate();
}

void TKwCustomItemGroup::SetItemFont(TFont* Value) {
    if (Value == FItemFont.get()) return;
    FItemFont->Assign(Value);
    Arrange();
}

void TKwCustomItemGroup::ItemFontChanged(TObject*) {
    // Set while Dispatch copies the group's own font; such a copy must not count as a separate
    // choice of item font.
    if (FFollowingFont) return;
    // From now on changes to the group's font no longer reach the items, and ChangeScale scales
    // the item font itself.
    FItemFontSet = true;
    Arrange();
    Invalidate();
}

void TKwCustomItemGroup::SetCustomGlyphs(TBitmap* Value) {
    FCustomGlyphs->Assign(Value);
    Arrange();
}

// A strip put in place of another while custom glyphs stay on brings its own
// cells: the columns are measured with them, as the items draw them. While a
// form is read the flag stays as stored: off is the stream default and never
// written, so the strip read before it must not switch it on.
void TKwCustomItemGroup::GlyphsChanged(TObject*) {
    // Outside loading, a filled strip switches custom glyphs on and an empty one switches them
    // off. UseCustomGlyphs set to false by hand therefore lasts only until the strip next changes.
    const bool use = ComponentState().Contains(csLoading) ? FUseCustomGlyphs : !FCustomGlyphs->Empty();
    if (use == FUseCustomGlyphs) {
        UpdateGlyphCell();
        Arrange();
    } else {
        SetUseCustomGlyphs(use);
    }
    Invalidate();
}

void TKwCustomItemGroup::UpdateGlyphCell() {
    // The strip holds its cells side by side: if GlyphCells() is 6, a strip of 96 by 16 gives
    // cells of 16 by 16. An empty strip falls back to the 13 by 13 glyph even when the flag is on.
    FGlyphCell = FUseCustomGlyphs && !FCustomGlyphs->Empty()
                     ? TSize{FCustomGlyphs->Width() / GlyphCells(), FCustomGlyphs->Height()}
                     : TSize{13, 13};
}

void TKwCustomItemGroup::SetUseCustomGlyphs(bool Value) {
    if (Value == FUseCustomGlyphs) return;
    FUseCustomGlyphs = Value;
    UpdateGlyphCell();
    Arrange();
}

void TKwCustomItemGroup::SetGroupBoxStyle(TKwGroupBoxStyle Value) {
    inherited::SetGroupBoxStyle(Value);
    Arrange();
    Invalidate();
}

void TKwCustomItemGroup::SetTransparent(bool Value) {
    inherited::SetTransparent(Value);
    Arrange();
}

void TKwCustomItemGroup::CustomFramingChanged() {
    // Without a controller, or with its frame hidden, the group keeps its present colours.
    if (!FrameController() || !FrameController()->FrameVisible()) return;
    if (GroupStyle() == gsCustom) inherited::CustomFramingChanged();
    FItemFrameColor = FrameController()->FrameColor();
    // The layout does not pass on the disabled colour, so it is given to the items directly; the
    // frame colour travels with Arrange.
    for (TKwCustomGlyphButton* item : FItems) item->SetDisabledColor(FrameController()->DisabledColor());
    Arrange();
}

void TKwCustomItemGroup::ChangeScale(int M, int D) {
    inherited::ChangeScale(M, D);
    // An item font that still follows the group gets its size from the group's font, so only a
    // separately set one is scaled here.
    if (FItemFontSet) FItemFont->SetSize(MulDiv(FItemFont->Size(), M, D));
    FVerticalSpacing = MulDiv(FVerticalSpacing, M, D);
    // MulDiv rounds to the nearest whole number: scaling by 120/96 turns a height of 17 into 21
    // and a spacing of 3 into 4.
    FItemHeight = MulDiv(FItemHeight, M, D);
    FStartYPos = MulDiv(FStartYPos, M, D);
    Arrange();
}

void TKwCustomItemGroup::KeyPress(char& Key) {
    if (TabOnEnter && Key == '\r') {
        // Clearing Key marks Enter as used up. Items pass their own Key here by reference, so it
        // is cleared for them as well. The Tab is posted, not sent, and so is handled after this
        // key press has finished.
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    inherited::KeyPress(Key);
}

void TKwCustomItemGroup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        inherited::Dispatch(Message);
        // The base has handled the message by now. FFollowingFont is raised around the copy so
        // that ItemFontChanged leaves FItemFontSet off and the next font change is followed too.
        if (!FItemFontSet) {
            FFollowingFont = true;
            FItemFont->Assign(Font());
            FFollowingFont = false;
            Arrange();
        }
        Invalidate();
        return;
    case CM_DIALOGCHAR:
        // A match counts only if the group can take focus and has an item to select. Result 1
        // reports the key as handled; otherwise the message goes on to the base.
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus() && ItemCount() > 0) {
            SelectFirst();
            Message.Result = 1;
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        inherited::Dispatch(Message);
        // Items are controls of their own, so the group's enabled state has to be handed to each.
        for (TKwCustomGlyphButton* item : FItems) item->SetEnabled(Enabled());
        Repaint();
        return;
    case WM_SIZE:
        inherited::Dispatch(Message);
        Arrange();
        return;
    default: break;
    }
    inherited::Dispatch(Message);
}

// ===========================================================================
// TKwGroupButton and TKwCustomRadioGroup

KW_IMPLEMENT_CLASS(TKwGroupButton)
void TKwGroupButton::DescribeClass(TClassBuilder<TKwGroupButton>&) {}

// Joins the group's list at once but stays hidden until laid out. Its parent font is switched off
// because the layout assigns the group's item font instead.
TKwGroupButton::TKwGroupButton(TKwCustomRadioGroup* Group) : TKwRadioButton(Group), FGroup(Group) {
    Group->FItems.push_back(this);
    SetVisible(false);
    SetEnabled(Group->Enabled());
    SetParentShowHint(false);
    OnClick = TNotifyEvent(Group, &TKwCustomRadioGroup::ButtonClick);
    SetParent(Group);
    SetParentFont(false);
}

TKwGroupButton::~TKwGroupButton() {
    auto& items = FGroup->FItems;
    // Later items move down one index. SetItemCount and the group's destructor rely on this
    // removal to make progress.
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void TKwGroupButton::KeyPress(char& Key) {
    inherited::KeyPress(Key);
    FGroup->KeyPress(Key);
    // Space and backspace are swallowed when the group may not be modified. The test comes after
    // the group's KeyPress, which may already have cleared Key.
    if ((Key == '\b' || Key == ' ') && !FGroup->CanModify()) Key = 0;
}

void TKwGroupButton::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    FGroup->KeyDown(Key, Shift);
}

void TKwGroupButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FGroup->CanModify()) return;
    try {
        inherited::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        // An exception from a handler is shown by the application instead of passing out through
        // the mouse message.
        Application->HandleException(this);
    }
}

void TKwGroupButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A click handler may process messages, for instance by showing a dialog, and a second release
    // arriving meanwhile is ignored. The flag is cleared on both ways out, or the button would
    // stop answering.
    if (FInMouseUp || !FGroup->CanModify()) return;
    FInMouseUp = true;
    try {
        inherited::MouseUp(Button, Shift, X, Y);
    } catch (...) {
        FInMouseUp = false;
        Application->HandleException(this);
        return;
    }
    FInMouseUp = false;
}

KW_IMPLEMENT_CLASS(TKwCustomRadioGroup)
void TKwCustomRadioGroup::DescribeClass(TClassBuilder<TKwCustomRadioGroup>& c) {
    DescribeItemGroup(c);
    c.Property("ItemIndex", &TKwCustomRadioGroup::ItemIndex, &TKwCustomRadioGroup::SetItemIndex).Default(-1);
    c.Property("OnChanging", &TKwCustomRadioGroup::OnChanging);
}

KW_IMPLEMENT_CLASS(TKwRadioGroup)
void TKwRadioGroup::DescribeClass(TClassBuilder<TKwRadioGroup>&) {}

TKwCustomRadioGroup::TKwCustomRadioGroup(TComponent* AOwner) : TKwCustomItemGroup(AOwner) {}

TKwCustomGlyphButton* TKwCustomRadioGroup::NewItem() { return new TKwGroupButton(this); }

bool TKwCustomRadioGroup::CanChange(int NewIndex) {
    // Starts as true, so a handler that leaves it alone accepts the change.
    bool allow = true;
    OnChanging(this, NewIndex, allow);
    return allow;
}

// Runs when the button is already checked, so a refusal has to undo a visible change, not merely
// prevent one.
void TKwCustomRadioGroup::ButtonClick(TObject* Sender) {
    // Clicks caused by putting a button back, or by UpdateButtons restoring the selection, must
    // not ask OnChanging again.
    if (FReverting) return;
    const auto it =
        std::find(FItems.begin(), FItems.end(), static_cast<TKwCustomGlyphButton*>(static_cast<TKwGroupButton*>(Sender)));
    const int i = it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    if (CanChange(i)) {
        // Stored before the notifications, so their handlers read the new ItemIndex.
        FItemIndex = i;
        TControl::Changed();
        Click();
        return;
    }
    // Tells SetItemIndex, which may be waiting on its SetChecked call, that the change did not go
    // through.
    FRefused = true;
    FReverting = true;
    try {
        // If item 2 was selected, it is checked again and may regain focus. If nothing was
        // selected (-1), there is no item to go back to, so the clicked one is simply unchecked.
        if (FItemIndex >= 0) {
            TKwCustomGlyphButton* previous = Item(FItemIndex);
            previous->SetChecked(true);
            if (previous->CanFocus() && GetParentForm(this) && GetParentForm(this)->Visible()) previous->SetFocus();
        } else if (it != FItems.end()) {
            (*it)->SetChecked(false);
        }
    } catch (...) {
        FReverting = false;
        throw;
    }
    FReverting = false;
}

// The new item is checked while the old index still stands, so a change
// refused by OnChanging puts the old item back and leaves ItemIndex alone.
void TKwCustomRadioGroup::SetItemIndex(int Value) {
    // The items may not exist yet, so the value is kept unchecked against the count; UpdateButtons
    // tests its range before using it.
    if (Reading()) {
        FItemIndex = Value;
        return;
    }
    // With 4 items, 9 becomes 3 and -5 becomes -1. An empty group gives -1 for any value.
    Value = std::clamp(Value, -1, ItemCount() - 1);
    if (Value == FItemIndex) return;
    if (Value < 0) {
        // FItemIndex is not -1 here, since that case has already returned as unchanged.
        Item(FItemIndex)->SetChecked(false);
        FItemIndex = -1;
        return;
    }
    FRefused = false;
    Item(Value)->SetChecked(true);
    if (!FRefused) FItemIndex = Value;
}

void TKwCustomRadioGroup::ItemsChanged() {
    // Done before the items are rebuilt, as UpdateButtons checks the item at this index. With item
    // 4 selected, cutting five strings to three moves the selection to 2; an empty list gives -1.
    if (FItemIndex >= Items()->Count()) FItemIndex = Items()->Count() - 1;
    inherited::ItemsChanged();
}

void TKwCustomRadioGroup::UpdateButtons() {
    SetButtonCount(Items()->Count());
    for (int i = 0; i < ItemCount(); ++i) Item(i)->SetCaption(Items()->Strings(i));
    if (FItemIndex >= 0 && FItemIndex < ItemCount()) {
        // Restoring the check after a rebuild is not a user's choice, so ButtonClick is kept from
        // raising OnChanging or Click.
        FReverting = true;
        Item(FItemIndex)->SetChecked(true);
        FReverting = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TKwCustomRadioGroup::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Forms that hold a "Flat" value load it as ItemHotTrack. The final false means the property
    // is never written.
    Filer->DefineProperty("Flat", [this](TReader* r) { SetItemHotTrack(r->ReadBoolean()); },
                          &TKwOldPropReader::WriteOldProp, false);
}

// ===========================================================================
// TKwGroupCheck and TKwCustomCheckGroup

KW_IMPLEMENT_CLASS(TKwGroupCheck)
void TKwGroupCheck::DescribeClass(TClassBuilder<TKwGroupCheck>&) {}

// Set up like the radio group's button, except that clicks go to CheckClick; a change to one
// constructor usually belongs in the other.
TKwGroupCheck::TKwGroupCheck(TKwCustomCheckGroup* Group) : TKwCheckBox(Group), FGroup(Group) {
    Group->FItems.push_back(this);
    SetVisible(false);
    SetEnabled(Group->Enabled());
    SetParentShowHint(false);
    OnClick = TNotifyEvent(Group, &TKwCustomCheckGroup::CheckClick);
    SetParent(Group);
    SetParentFont(false);
}

TKwGroupCheck::~TKwGroupCheck() {
    auto& items = FGroup->FItems;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void TKwGroupCheck::KeyPress(char& Key) {
    inherited::KeyPress(Key);
    FGroup->KeyPress(Key);
    if ((Key == '\b' || Key == ' ') && !FGroup->CanModify()) Key = 0;
}

void TKwGroupCheck::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    FGroup->KeyDown(Key, Shift);
}

void TKwGroupCheck::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FInMouseUp || !FGroup->CanModify()) return;
    FInMouseUp = true;
    try {
        inherited::MouseUp(Button, Shift, X, Y);
    } catch (...) {
        FInMouseUp = false;
        Application->HandleException(this);
        return;
    }
    FInMouseUp = false;
}

KW_IMPLEMENT_CLASS(TKwCustomCheckGroup)
void TKwCustomCheckGroup::DescribeClass(TClassBuilder<TKwCustomCheckGroup>& c) {
    DescribeItemGroup(c);
    c.Property("AllowGrayed", &TKwCustomCheckGroup::AllowGrayed, &TKwCustomCheckGroup::SetAllowGrayed).Default(false);
    c.Property("OnChange", &TKwCustomCheckGroup::OnChange);
}

KW_IMPLEMENT_CLASS(TKwCheckGroup)
void TKwCheckGroup::DescribeClass(TClassBuilder<TKwCheckGroup>&) {}

TKwCustomCheckGroup::TKwCustomCheckGroup(TComponent* AOwner) : TKwCustomItemGroup(AOwner) {}

TKwCustomGlyphButton* TKwCustomCheckGroup::NewItem() {
    auto* item = new TKwGroupCheck(this);
    // Given at creation, so the item already has the right setting before any layout.
    item->SetAllowGrayed(FAllowGrayed);
    return item;
}

void TKwCustomCheckGroup::ArrangeChecks() {
    LayOutItems();
    // The shared layout knows nothing of AllowGrayed, so the check group adds it here.
    for (int i = 0; i < ItemCount(); ++i) GetChecks(i)->SetAllowGrayed(FAllowGrayed);
}

void TKwCustomCheckGroup::UpdateChecks() {
    SetCheckCount(Items()->Count());
    // Checks match strings by position, not text. Remove the first of three strings and check 0
    // shows what was the second caption, but keeps its own earlier state.
    for (int i = 0; i < ItemCount(); ++i) Item(i)->SetCaption(Items()->Strings(i));
    ArrangeChecks();
    Invalidate();
}

void TKwCustomCheckGroup::SetAllowGrayed(bool Value) {
    if (Value == FAllowGrayed) return;
    FAllowGrayed = Value;
    Arrange();
}

void TKwCustomCheckGroup::CheckClick(TObject* Sender) {
    auto* item = static_cast<TKwGroupCheck*>(Sender);
    const auto it = std::find(FItems.begin(), FItems.end(), static_cast<TKwCustomGlyphButton*>(item));
    // A sender outside the list has no index to report, so no change is raised.
    if (it == FItems.end()) return;
    Change(static_cast<int>(it - FItems.begin()), item->State());
}

void TKwCustomCheckGroup::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        "CheckStates",
        [this](TReader* r) {
            // A second read replaces the earlier list instead of adding to it. The states are held
            // here because the items may not exist yet; Loaded applies them.
            FStoredStates.clear();
            r->ReadListBegin();
            while (!r->EndOfList()) FStoredStates.push_back(r->ReadInteger());
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            // One number per item in item order, since position is the only link between a state
            // and its item.
            for (int i = 0; i < ItemCount(); ++i) w->WriteInteger(static_cast<int>(GetChecks(i)->State()));
            w->WriteListEnd();
        },
        ItemCount() > 0);
}

// Stored states beyond the items, or outside unchecked/checked/grayed, are
// left out rather than failing the form.
void TKwCustomCheckGroup::Loaded() {
    inherited::Loaded();
    for (size_t i = 0; i < FStoredStates.size() && static_cast<int>(i) < ItemCount(); ++i) {
        const int state = FStoredStates[i];
        // A skipped value still uses up its position: from 1, 7, 2 the first item becomes checked,
        // the second is left as it is and the third becomes grayed.
        if (state < 0 || state > 2) continue;
        SetItemState(static_cast<int>(i), static_cast<TCheckBoxState>(state));
    }
}
