// KwToolbar: the toolbar, its overflow button and its customising dialog.
#include "controls/KwToolbar.h"

#include "controls/KwChkLst.h"
#include "controls/KwCmboBx.h"
#include "controls/KwGrafx.h"
#include "controls/KwLabel.h"
#include "controls/KwPopups.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// The comma expression runs the registration during static initialisation and yields true, so both
// classes can be found by name before a form that holds them is read.
const bool gToolbarRegistered =
    (RegisterClasses({TKwToolbar::StaticClass(), TKwToolbarPopupButton::StaticClass()}), true);

// Declared noreturn, so the code after a range check in the callers is reached with a valid index
// alone.
[[noreturn]] void ListIndexError(int Index) {
    throw EListError(Format("List index out of bounds (%d)", Index));
}

}  // namespace

// ===========================================================================
// The control list

KW_IMPLEMENT_CLASS(TKwToolbarControl)
void TKwToolbarControl::DescribeClass(TClassBuilder<TKwToolbarControl>&) {}

// The pointer returned stays the list's own; it ends when the entry is removed or replaced.
TKwToolbarControl* TKwToolbarControlList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

// Takes ownership of Entry and frees the entry it replaces. With a bad index it throws before
// taking anything over.
void TKwToolbarControlList::Put(int Index, TKwToolbarControl* Entry) {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    // Putting back the entry already there must not free it.
    if (FItems[static_cast<size_t>(Index)].get() == Entry) return;
    FItems[static_cast<size_t>(Index)].reset(Entry);
}

// NewIndex is the place in the finished list: moving 0 to 2 in A B C D gives B C A D. Equal
// indexes return before the range checks, so even two invalid equal ones do not throw.
void TKwToolbarControlList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (CurIndex < 0 || CurIndex >= Count()) ListIndexError(CurIndex);
    if (NewIndex < 0 || NewIndex >= Count()) ListIndexError(NewIndex);
    // Taken out first, so that the erase destroys an emptied pointer and not the entry.
    auto item = std::move(FItems[static_cast<size_t>(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    // The list is one shorter now, so a NewIndex of Count() - 1 from before the erase is its end
    // and still a valid place to insert.
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
}

// Compares pointers. A null Control finds the first entry that has a name but no control.
int TKwToolbarControlList::IndexOf(TControl* Control) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Control == Control) return i;
    return -1;
}

// Compares the name stored in the entry, without regard to case. For a control that is the name it
// had when it was added.
int TKwToolbarControlList::IndexOfName(const AnsiString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)]->ControlName, Name)) return i;
    return -1;
}

// Adding a control twice gives the index it already has. A control that is not yet listed must not
// be null, as its name is read for the entry.
int TKwToolbarControlList::AddControl(TControl* Control) {
    const int at = IndexOf(Control);
    if (at >= 0) return at;
    auto* entry = CreateToolBarControl();
    entry->Control = Control;
    entry->ControlName = Control->Name();
    // From here the list owns the entry.
    FItems.emplace_back(entry);
    return Count() - 1;
}

// Makes an entry with a name and no control. Code that walks the list must therefore expect a null
// Control.
int TKwToolbarControlList::AddControlName(const AnsiString& Name) {
    const int at = IndexOfName(Name);
    if (at >= 0) return at;
    auto* entry = CreateToolBarControl();
    entry->ControlName = Name;
    FItems.emplace_back(entry);
    return Count() - 1;
}

// Returns the index the entry had, or -1 if the control was not listed. AlignControls and
// Notification count on being able to call it for controls they are not sure of.
int TKwToolbarControlList::RemoveControl(TControl* Control) {
    const int at = IndexOf(Control);
    if (at >= 0) FItems.erase(FItems.begin() + at);
    return at;
}

int TKwToolbarControlList::RemoveControlName(const AnsiString& Name) {
    const int at = IndexOfName(Name);
    if (at >= 0) FItems.erase(FItems.begin() + at);
    return at;
}

// A name met twice, in whatever case, counts once and keeps its first place. ReadControls must
// have made FNames before this runs.
void TKwToolbarControlList::ReadControl(TReader* Reader) {
    const AnsiString name = Reader->ReadIdent();
    for (const AnsiString& n : *FNames)
        if (SameText(n, name)) return;
    FNames->push_back(name);
}

// Prefers the control's present name to the stored one, so a control renamed since it was added is
// written under the name the form will know it by.
void TKwToolbarControlList::WriteControl(TWriter* Writer, TKwToolbarControl* Entry) {
    Writer->WriteIdent(Entry->Control ? Entry->Control->Name() : Entry->ControlName);
}

// Names are just collected here, because the controls they stand for may not have been read yet;
// ControlsAreLoaded resolves them later. The existence of FNames also records that a stored list
// was read.
void TKwToolbarControlList::ReadControls(TReader* Reader) {
    if (!FNames) FNames = std::make_unique<std::vector<AnsiString>>();
    // A second read replaces the names of the first instead of adding to them.
    FNames->clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) ReadControl(Reader);
    Reader->ReadListEnd();
}

void TKwToolbarControlList::WriteControls(TWriter* Writer) {
    Writer->WriteListBegin();
    for (auto& e : FItems) WriteControl(Writer, e.get());
    Writer->WriteListEnd();
}

// With a stored list, its names are looked up in Owner and added in stored order. Without one, the
// toolbar's children are added in their own order.
void TKwToolbarControlList::ControlsAreLoaded(TComponent* Owner) {
    // AddControl passes over what is already listed, so this may run more than once. The overflow
    // button is a child too, but not an entry.
    auto addChildren = [this] {
        for (int i = 0; i < FToolbar->ControlCount(); ++i) {
            TControl* c = FToolbar->Controls(i);
            if (c != static_cast<TControl*>(FToolbar->PopupButton())) AddControl(c);
        }
    };
    if (!FNames) {
        addChildren();
        return;
    }
    // The names are copied and FNames is released before the lookup, so a later call takes the
    // path without a stored list.
    const std::vector<AnsiString> names = *FNames;
    FNames.reset();
    for (const AnsiString& name : names) {
        TComponent* found = Owner ? Owner->FindComponent(name) : nullptr;
        auto* control = dynamic_cast<TControl*>(found);
        // A name that is unknown to the owner, or belongs to something that is not a control, gets
        // no entry.
        if (!control) continue;
        if (control->Parent() == FToolbar) {
            TKwToolbarControl stored;
            stored.ControlName = name;
            Get(AddControl(control))->AssignElements(&stored);
        } else {
            // The control was found but sits on another parent, so an entry of that name goes and
            // the toolbar's real children are taken in.
            RemoveControlName(name);
            addChildren();
        }
    }
}

// ===========================================================================
// The customising captions

namespace {
// The order is fixed by the 1-based caption numbers that UpdateControls asks for. The last three
// must also follow the order of the text options, since they become items 0 to 2 of the dialog's
// combo box.
const char* const DefaultCustomizeCaptions[9] = {
    "Customize Toolbar", "Uncheck to hide control", "Close", "Move Up", "Move Down", "Text Options",
    "No text labels", "Show text labels", "Selective text on right"};
// The property names the captions are stored under, parallel to the defaults above: caption 4 is
// "MoveUp" and starts as "Move Up".
const char* const CustomizeCaptionNames[9] = {"Title",        "Hint",           "Close",
                                               "MoveUp",       "MoveDown",       "TextOptions",
                                               "NoTextLabels", "ShowTextLabels", "SelectiveTextOnRight"};
}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomizeCaptions)
void TKwCustomizeCaptions::DescribeClass(TClassBuilder<TKwCustomizeCaptions>& c) {
    using T = TKwCustomizeCaptions;
// The number is pasted in as a literal, so the two lambdas need no capture. Captions count from 1
// and the name table from 0, hence i - 1.
#define KW_CAPTION(i)                                                                                  \
    c.Property(CustomizeCaptionNames[i - 1], [](const T& t) { return t.GetCaption(i); },              \
               [](T& t, const AnsiString& v) { t.SetCaption(i, v); })                                \
        .Stored(&T::CaptionsStored);
    KW_CAPTION(1) KW_CAPTION(2) KW_CAPTION(3) KW_CAPTION(4) KW_CAPTION(5) KW_CAPTION(6) KW_CAPTION(7) KW_CAPTION(8)
    KW_CAPTION(9)
#undef KW_CAPTION
}

// Writes the array directly instead of calling SetCaption, so filling in the defaults does not
// raise FSet.
TKwCustomizeCaptions::TKwCustomizeCaptions() {
    for (int i = 0; i < 9; ++i) FCaptions[i] = DefaultCustomizeCaptions[i];
}

// An index out of range is drawn to the nearest caption: 0 gives the first and 12 the ninth.
// SetCaption ignores such an index instead.
const AnsiString& TKwCustomizeCaptions::GetCaption(int Index) const {
    return FCaptions[std::clamp(Index, 1, 9) - 1];
}

// FSet is raised even when the new text equals the old one.
void TKwCustomizeCaptions::SetCaption(int Index, const AnsiString& Value) {
    if (Index < 1 || Index > 9) return;
    FCaptions[Index - 1] = Value;
    FSet = true;
}

// FSet is copied with the texts, so a copy of untouched captions still counts as untouched.
void TKwCustomizeCaptions::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwCustomizeCaptions*>(Source)) {
        for (int i = 0; i < 9; ++i) FCaptions[i] = s->FCaptions[i];
        FSet = s->FSet;
        return;
    }
    TPersistent::Assign(Source);
}

// ===========================================================================
// The toolbar

KW_IMPLEMENT_CLASS(TKwToolbar)
void TKwToolbar::DescribeClass(TClassBuilder<TKwToolbar>& c) {
    using T = TKwToolbar;
    // A value equal to its default is not written to the form, so the defaults here must agree
    // with what a new toolbar starts with, such as alTop.
    c.Property("Align", &T::GetAlign, &T::SetAlign).Default(alTop);
    c.Property("AutoResize", &T::AutoResize, &T::SetAutoResize).Default(true);
    c.Property("AutoStyle", &T::AutoStyle).Default(true);
    c.Property("Background", &T::Background, &T::SetBackground);
    // Read before the sizes it presets, so that the stored ones (a row height
    // set after the preset) win.
    c.Property("TextOptions", &T::TextOptions, &T::SetTextOptions).Default(ttoNoTextLabels);
    c.Property("ButtonLayout", &T::ButtonLayout, &T::SetButtonLayout).Default(blGlyphLeft);
    c.Property("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth).Default(25);
    c.Property("ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight).Default(25);
    c.Property("CustomizeCaptions", &T::CustomizeCaptions, &T::SetCustomizeCaptions);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(4);
    c.Property("TopMargin", &T::TopMargin, &T::SetTopMargin).Default(2);
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(orHorizontal);
    c.Property("RegIniFile", &T::RegIniFile, &T::SetRegIniFile);
    c.Property("RowHeight", &T::RowHeight, &T::SetRowHeight).Default(25);
    c.Property("ShowButtonCaptions", &T::ShowButtonCaptions, &T::SetShowButtonCaptions).Default(false);
    c.Property("ShowDivider", &T::ShowDivider, &T::SetShowDivider).Default(true);
    c.Property("WrapControls", &T::WrapControls, &T::SetWrapControls).Default(true);
    c.Property("OnVisibleChanged", &T::OnVisibleChanged);
    c.Property("ShowDockClientCaptions", &T::ShowDockClientCaptions, &T::SetShowDockClientCaptions).Default(false);
    c.Property("FullRepaint", &T::FullRepaint).Default(false);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsGroove);
    c.Property("BorderSides", &T::BorderSides, &T::SetBorderSides).Default(TSides{sdTop});
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("Height", &T::Height, &T::SetHeight).Default(32);
    c.Property("Width", &T::Width, &T::SetWidth).Default(32);
}

// The list is given this bar, whose children and overflow button it reads once loading ends.
TKwToolbar::TKwToolbar(TComponent* AOwner)
    : TKwCustomPanel(AOwner),
      FControls(std::make_unique<TKwToolbarControlList>(this)),
      FBackground(std::make_unique<TBitmap>()),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FCaptions(std::make_unique<TKwCustomizeCaptions>()) {
    // The frame is set through its fields. The toolbar's own setters would switch AutoStyle off,
    // since nothing is being loaded at this point.
    FShowDivider = true;
    FBorderInner = fsNone;
    FBorderOuter = fsGroove;
    FBorderSides = TSides{sdTop};
    FBorderWidth = 0;
    // Calls the base setter by name to pass by the toolbar's own SetAlign, which would also
    // restyle and resize the bar.
    TControl::SetAlign(alTop);
    FWidth = 32;
    FHeight = 32;
    FShowDockClientCaptions = false;
    FullRepaint = false;
    // A changed background and a changed image list call for the same repaint, so both share one
    // handler.
    FBackground->OnChange = TNotifyEvent(this, &TKwToolbar::ImagesChanged);
    FImageChangeLink->OnChange = TNotifyEvent(this, &TKwToolbar::ImagesChanged);
}

TKwToolbar::~TKwToolbar() {
    // The image list is not owned and may outlive the bar, so it must let go of the change link
    // before that is destroyed.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    // Sets the destroying state, which Notification tests before it touches the list or places
    // controls.
    Destroying();
}

void TKwToolbar::ImagesChanged(TObject*) {
    Invalidate();
}

void TKwToolbar::DefineProperties(TFiler* Filer) {
    TKwCustomPanel::DefineProperties(Filer);
    // The list is written when it has entries. A form without it leaves FNames unset, and the
    // children are then taken in their own order.
    Filer->DefineProperty(
        "ToolbarControls", [this](TReader* r) { FControls->ReadControls(r); },
        [this](TWriter* w) { FControls->WriteControls(w); }, FControls->Count() > 0);
}

// Turns the names read from the form into entries, notes the children the stored list leaves out,
// and then places and frames the bar.
void TKwToolbar::Loaded() {
    TKwCustomPanel::Loaded();
    // Must be asked first, as ControlsAreLoaded releases the names that were read.
    const bool stored = FControls->Loading();
    if (Owner()) FControls->ControlsAreLoaded(Owner());
    FUnlisted.clear();
    // With a stored list, a child missing from it was left out on purpose. FUnlisted keeps
    // AlignControls from adding it while reading is still going on.
    if (stored)
        for (int i = 0; i < ControlCount(); ++i)
            if (TControl* c = Controls(i); c != static_cast<TControl*>(FPopupButton) && FControls->IndexOf(c) < 0) {
                FUnlisted.push_back(c);
                // Notification then drops the child from FUnlisted if it is freed, so no dangling
                // pointer stays there.
                c->FreeNotification(this);
            }
    PositionControls();
    if (AutoStyle) AdjustStyle(Align());
}

// Sets the fields directly, as the border setters would end the automatic style that calls this.
// The frame goes on the side the bar is aligned to, and on top for the remaining alignments.
void TKwToolbar::AdjustStyle(TAlign Value) {
    FBorderInner = fsNone;
    FBorderOuter = FShowDivider ? fsGroove : fsNone;
    switch (Value) {
    case alBottom: FBorderSides = TSides{sdBottom}; break;
    case alLeft: FBorderSides = TSides{sdLeft}; break;
    case alRight: FBorderSides = TSides{sdRight}; break;
    default: FBorderSides = TSides{sdTop}; break;
    }
    FramesChanged();
}

void TKwToolbar::SetAlign(TAlign Value) {
    if (AutoStyle) AdjustStyle(Value);
    TControl::SetAlign(Value);
    // A bar read from a form keeps the size it was stored with.
    if (FAutoResize && !ComponentState().Contains(csLoading)) {
        // A new alignment starts again at 32 pixels across the bar. PositionControls fits the size
        // to the rows when it next runs.
        if (Value == alLeft || Value == alRight)
            SetWidth(32);
        else
            SetHeight(32);
    }
}

// Can turn the value off but not on. The parent is recognised by its class name, so no header for
// those classes is needed.
void TKwToolbar::CheckAutoResize(bool& Value) {
    if (!Value || !Parent()) return;
    const AnsiString cls = Parent()->ClassName();
    if (SameText(cls, "TPageScroller") || SameText(cls, "TToolbar")) Value = false;
}

void TKwToolbar::SetParent(TWinControl* AParent) {
    TKwCustomPanel::SetParent(AParent);
    // Checked after the base call, since the test looks at the new parent.
    CheckAutoResize(FAutoResize);
}

void TKwToolbar::SetAutoResize(bool Value) {
    // Value is this method's own copy. Under such a parent a request for true becomes false before
    // it is compared.
    CheckAutoResize(Value);
    if (Value == FAutoResize) return;
    FAutoResize = Value;
    PositionControls();
}

// The setters made from this place the controls again, but not when the value is unchanged. That
// also ends the recursion where placing leads back to a setter.
#define KW_BAR_SETTER(Name, Field)         \
    void TKwToolbar::Name(int Value) {     \
        if (Value == Field) return;        \
        Field = Value;                     \
        PositionControls();                \
    }
KW_BAR_SETTER(SetMargin, FMargin)
KW_BAR_SETTER(SetTopMargin, FTopMargin)
KW_BAR_SETTER(SetRowHeight, FRowHeight)
#undef KW_BAR_SETTER

void TKwToolbar::SetWrapControls(bool Value) {
    if (Value == FWrapControls) return;
    FWrapControls = Value;
    PositionControls();
}

// Spacers are turned before the placement, which goes by their width or height.
void TKwToolbar::SetOrientation(TOrientation Value) {
    FOrientation = Value;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* spacer = dynamic_cast<TKwSpacer*>(Controls(i))) spacer->SetOrientation(Value);
    PositionControls();
}

void TKwToolbar::SetShowDivider(bool Value) {
    FShowDivider = Value;
    // Written to the field, so that showing or hiding the divider does not end AutoStyle as
    // SetBorderOuter would.
    FBorderOuter = Value ? fsGroove : fsNone;
    FramesChanged();
}

// Perform hands the message to the control directly, so it also reaches children without a window.
void TKwToolbar::Broadcast(UINT Msg) {
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Msg, 0, 0);
}

// Sizes read from a form belong to the stored label option: they do not
// turn it into a custom one.
void TKwToolbar::SetShowButtonCaptions(bool Value) {
    FShowButtonCaptions = Value;
    Broadcast(CM_TOOLBARSHOWCAPTIONCHANGED);
    // SetTextOptions raises FSettingTextOptions while it applies a preset. Without that test, the
    // preset's own calls would mark it as custom.
    if (!FSettingTextOptions && !ComponentState().Contains(csLoading)) FTextOptions = ttoCustom;
}

void TKwToolbar::SetButtonLayout(TButtonLayout Value) {
    // Stored before the broadcast, so that a child which asks the toolbar in reply gets the new
    // layout. The size setters below keep the same order.
    FButtonLayout = Value;
    Broadcast(CM_TOOLBARBUTTONLAYOUTCHANGED);
    if (!FSettingTextOptions && !ComponentState().Contains(csLoading)) FTextOptions = ttoCustom;
}

void TKwToolbar::SetButtonWidth(int Value) {
    FButtonWidth = Value;
    Broadcast(CM_TOOLBARBUTTONSIZECHANGED);
    if (!FSettingTextOptions && !ComponentState().Contains(csLoading)) FTextOptions = ttoCustom;
}

void TKwToolbar::SetButtonHeight(int Value) {
    FButtonHeight = Value;
    Broadcast(CM_TOOLBARBUTTONSIZECHANGED);
    if (!FSettingTextOptions && !ComponentState().Contains(csLoading)) FTextOptions = ttoCustom;
}

void TKwToolbar::SetGradientColorStyle(TKwGradientColorStyle Value) {
    // The base takes the new style first, so children that answer the broadcast find it in force.
    TKwCustomPanel::SetGradientColorStyle(Value);
    Broadcast(CM_TOOLBARVISUALSTYLECHANGED);
}

void TKwToolbar::SetVisualStyle(TKwVisualStyle Value) {
    TKwCustomPanel::SetVisualStyle(Value);
    Broadcast(CM_TOOLBARVISUALSTYLECHANGED);
}

// Stored frames do not end the automatic style: a frame read before
// ShowDivider is the divider's, whether the style holds is the stored
// AutoStyle's say, and Loaded applies it.
void TKwToolbar::SetBorderInner(TFrameStyleEx Value) {
    // Setting the frame it already has is no choice of style, so AutoStyle stays on.
    if (Value == FBorderInner) return;
    TKwCustomPanel::SetBorderInner(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}

void TKwToolbar::SetBorderOuter(TFrameStyleEx Value) {
    if (Value == FBorderOuter) return;
    TKwCustomPanel::SetBorderOuter(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}

void TKwToolbar::SetBorderSides(TSides Value) {
    if (Value == FBorderSides) return;
    TKwCustomPanel::SetBorderSides(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}

void TKwToolbar::SetImages(TCustomImageList* Value) {
    // The old list must drop the change link, or its later changes would still repaint this bar.
    // Setting the same list again unregisters and registers once more.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        // Asks for a notice when the list is freed. Notification then calls this method with null.
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void TKwToolbar::SetRegIniFile(TKwRegIniFile* Value) {
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

void TKwToolbar::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Compares pointers alone, so it works for a component that is already partly destroyed.
    FUnlisted.erase(std::remove(FUnlisted.begin(), FUnlisted.end(), AComponent), FUnlisted.end());
    // While the bar itself is going down there is no use in placing controls again.
    if (!ComponentState().Contains(csDestroying) && AComponent != this) {
        // RemoveControl answers -1 for a control that was not listed, so the bar is laid out again
        // just when an entry has gone.
        if (auto* control = dynamic_cast<TControl*>(AComponent); control && FControls->RemoveControl(control) >= 0)
            PositionControls();
        if (AComponent == static_cast<TComponent*>(FPopupButton)) FPopupButton = nullptr;
    }
    // Going through SetImages also unregisters the change link and repaints without the pictures.
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FRegIniFile) FRegIniFile = nullptr;
}

// Brings the list into line with the actual children, takes in the control that asked for
// alignment, then places the entries and the overflow button.
void TKwToolbar::AlignControls(TControl* AControl, TRect&) {
    // A control taken off the toolbar (or being freed, whatever owns it)
    // leaves the list before anything is placed again.
    for (int i = FControls->Count() - 1; i >= 0; --i) {
        // The loop runs downward because removing an entry shifts those after it. Entries with a
        // name but no control stay.
        TControl* c = FControls->Get(i)->Control;
        if (c && c->Parent() != this) FControls->RemoveControl(c);
    }
    FUnlisted.erase(std::remove_if(FUnlisted.begin(), FUnlisted.end(), [this](TControl* c) { return c->Parent() != this; }),
                    FUnlisted.end());
    // A left-out child's own Loaded asks for alignment too, after its loading
    // flag is gone: only the end of the whole read lets such children join.
    if (!FUnlisted.empty() && !ComponentsBeingRead()) FUnlisted.clear();
    // A newcomer joins at the end of the list. The overflow button, children of other parents and
    // those still held in FUnlisted are kept out, and while the form loads the stored list
    // decides.
    if (!ComponentState().Contains(csLoading) && AControl && AControl->Parent() == this &&
        AControl != static_cast<TControl*>(FPopupButton) &&
        std::find(FUnlisted.begin(), FUnlisted.end(), AControl) == FUnlisted.end()) {
        FControls->AddControl(AControl);
        AControl->FreeNotification(this);
    }
    PositionControls();
    // Comes last, so the button is fitted to the size the bar has after placement.
    AlignToolbarPopupButton();
}

void TKwToolbar::ChangeScale(int M, int D) {
    TKwCustomPanel::ChangeScale(M, D);
    // MulDiv rounds to the nearest: 25 scaled by 5/4 is 31.25 and becomes 31. A zero divisor
    // leaves the row height alone.
    if (D != 0) SetRowHeight(MulDiv(FRowHeight, M, D));
}

// Where the overflow button shows, the margin is 15 pixels wide, one more than the button.
TPoint TKwToolbar::InvalidateMarginSize() const {
    if (FOrientation == orHorizontal && !FWrapControls && FShowPopupButton) return TPoint(15, 1);
    return TKwCustomPanel::InvalidateMarginSize();
}

// Places one control and moves Pos past it, so successive calls lay a row out end to end. Rows
// count from 1.
void TKwToolbar::PositionControl(TKwToolbarControl* Entry, int Row, int& Pos) {
    TControl* c = Entry->Control;
    // An entry without a control, or with one being destroyed, takes no space.
    if (!c || c->ComponentState().Contains(csDestroying)) return;
    const int spacing = CalculateRowHeight(Row);
    if (FOrientation == orHorizontal) {
        // Centres the control in its row. With a top margin of 2, a row height of 25 and a
        // 21-pixel control in row 1, y is 2 + 12 - 10 = 4.
        const int y = (Row - 1) * spacing + FTopMargin + FRowHeight / 2 - c->Height() / 2;
        c->SetBounds(Pos, y, c->Width(), c->Height());
        Pos += c->Width();
    } else {
        // An upright bar's rows are columns, so the same sum runs across the bar and starts from
        // FMargin.
        const int x = (Row - 1) * spacing + FMargin + FRowHeight / 2 - c->Width() / 2;
        c->SetBounds(x, Pos, c->Width(), c->Height());
        Pos += c->Height();
    }
}

// The overflow button shows on a horizontal bar that does not wrap when its
// last control runs past the right margin; a bar that wraps, stands upright
// or holds nothing has none, so one shown before goes.
void TKwToolbar::JudgeOverflow() {
    if (FOrientation == orHorizontal && !FWrapControls && FControls->Count() > 0) {
        // Judged by the last entry, visible or not, at the position it has at this moment.
        TControl* last = FControls->Get(FControls->Count() - 1)->Control;
        // On a bar 200 wide with a margin of 4 the limit is 196: a right edge at 196 still fits,
        // one at 197 brings up the button.
        if (last) SetShowToolbarPopupButton(last->Left() + last->Width() > Width() - FMargin);
    } else if (FShowPopupButton) {
        SetShowToolbarPopupButton(false);
    }
}

// Lays the visible entries out in rows, decides about the overflow button and, with AutoResize,
// fits the bar to the result.
void TKwToolbar::PositionControls() {
    // Moving controls and resizing the bar ask for alignment again, and AlignControls leads back
    // here. The flag cuts that recursion off.
    if (FPositioning) return;
    TFlagUp up(FPositioning);
    const bool horizontal = FOrientation == orHorizontal;
    const bool designing = ComponentState().Contains(csDesigning);
    // Whether the last control is cut off, judged where it stands now.
    JudgeOverflow();
    // extent becomes the furthest point reached along the bar. It stays 0 when nothing is placed.
    int pos = FMargin, row = 1, extent = 0;
    bool first = true;
    for (int i = 0; i < FControls->Count(); ++i) {
        TKwToolbarControl* entry = FControls->Get(i);
        TControl* c = entry->Control;
        // Hidden controls leave no gap, except in the designer, where they must stay within reach.
        if (!c || !(c->Visible() || designing)) continue;
        const int size = horizontal ? c->Width() : c->Height();
        const int room = (horizontal ? Width() : Height()) - FMargin;
        // With a width of 100, a margin of 4 and 25-pixel buttons, three fit and the fourth would
        // end at 104, past 96, so it opens row 2. The test on first keeps a control wider than the
        // bar from leaving an empty row before it.
        if (!first && FWrapControls && room < pos + size) {
            pos = FMargin;
            ++row;
        }
        first = false;
        PositionControl(entry, row, pos);
        extent = std::max(extent, pos);
    }
    // Again where they stand now: a control just shown was never placed.
    JudgeOverflow();
    if (!FAutoResize) return;
    const int oldW = Width(), oldH = Height();
    const TAlign a = Align();
    if (horizontal) {
        if (a == alLeft || a == alRight) {
            // extent already holds the leading margin, so one more is added for the far end: three
            // 25-pixel buttons reach 79 and give a width of 83. With nothing placed the width is
            // kept.
            if (extent != 0) SetWidth(FMargin + extent);
        } else if (a == alNone || a == alTop || a == alBottom) {
            // Grows with the rows: 25 + 4 = 29 for one row and 54 for two, at the default sizes.
            SetHeight(FRowHeight * row + 2 * FTopMargin);
        } else {
            // Other alignments, such as alClient, have their size set from outside, so the parent
            // is not told either.
            return;
        }
    } else {
        if (a == alLeft || a == alRight) {
            // On an upright bar row counts columns, so the width grows with it.
            SetWidth(FRowHeight * row + FTopMargin + 2);
        } else if (a == alNone || a == alTop || a == alBottom) {
            if (extent != 0) SetHeight(FMargin + extent);
        } else {
            return;
        }
    }
    if (Width() != oldW || Height() != oldH) Invalidate();
    TWinControl* parent = Parent();
    if (parent && parent->Visible() && parent->HandleAllocated() && !SameText(parent->ClassName(), "TControlBar")) {
        HWND h = parent->WindowHandle();
        // WM_SIZE carries the window's state beside its size, so the parent's present state is
        // passed along.
        const WPARAM kind = IsZoomed(h) ? SIZE_MAXIMIZED : IsIconic(h) ? SIZE_MINIMIZED : SIZE_RESTORED;
        // Posted, not sent, so the parent handles it after this placement has finished and the
        // guard is down.
        PostMessage(h, WM_SIZE, kind, MAKELPARAM(parent->Width(), parent->Height()));
    }
}

// Gives the toolbar and its existing buttons one size. SetTextOptions calls it with its flag up,
// so the setters used here do not turn the option into a custom one.
void TKwToolbar::UpdateButtonSize(int W, int H, bool Captions) {
    SetShowButtonCaptions(Captions);
    SetButtonWidth(W);
    SetButtonHeight(H);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TKwToolbarButton*>(Controls(i))) {
            b->SetBounds(b->Left(), b->Top(), W, H);
            b->SetShowCaption(Captions);
            // The glyph goes above the text when there is a caption and more than 30 pixels of
            // height: 60 x 40 puts it on top, 60 x 25 leaves it on the left.
            b->SetLayout(Captions && H > 30 ? blGlyphTop : blGlyphLeft);
        }
    // The row height is measured across the bar, which on an upright one is the buttons' width.
    SetRowHeight(FOrientation == orVertical ? W : H);
}

void TKwToolbar::SetTextOptions(TKwToolbarTextOptions Value) {
    if (Value == FTextOptions) return;
    FTextOptions = Value;
    // Custom names no sizes of its own, so the present ones stay.
    if (Value == ttoCustom) return;
    // Up while the preset is applied, so that the setters below leave FTextOptions as just set.
    TFlagUp up(FSettingTextOptions);
    switch (Value) {
    case ttoNoTextLabels:
        SetButtonLayout(blGlyphLeft);
        UpdateButtonSize(25, 25, false);
        break;
    case ttoShowTextLabels:
        SetButtonLayout(blGlyphTop);
        UpdateButtonSize(60, 40, true);
        break;
    default:
        SetButtonLayout(blGlyphLeft);
        UpdateButtonSize(60, 25, true);
        break;
    }
}

// Makes the button on the first call, whether it is to show or to hide, and keeps it from then on.
void TKwToolbar::SetShowToolbarPopupButton(bool Value) {
    FShowPopupButton = Value;
    if (!FPopupButton) {
        // The field is set before SetParent, because joining the bar calls for alignment and
        // AlignControls must recognise the button to keep it out of the list.
        FPopupButton = new TKwToolbarPopupButton(this);
        FPopupButton->SetParent(this);
        if (ComponentState().Contains(csDesigning)) FPopupButton->SetVisible(false);
        FPopupButton->SetFrameColor(AdjustColor(FFlatColor, FFlatColorAdjustment));
    }
    FPopupButton->SetVisible(Value);
    Invalidate();
}

void TKwToolbar::AlignToolbarPopupButton() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    if (FShowPopupButton && FPopupButton && !FWrapControls && FOrientation == orHorizontal) {
        // A strip 14 pixels wide at the right end, over the bar's full height.
        FPopupButton->SetBounds(Width() - 14, 0, 14, Height());
        FPopupButton->SetVisible(true);
        // The button overlaps the controls that run past the edge, so it must lie above them.
        FPopupButton->BringToFront();
    }
}

void TKwToolbar::Paint() {
    TKwCustomPanel::Paint();
    if (!FBackground->Empty()) {
        TRect area = ClientRect();
        FixClientRect(area, true);
        const int bw = FBackground->Width(), bh = FBackground->Height();
        // Also keeps the divisions below from dividing by zero.
        if (bw > 0 && bh > 0 && area.Width() > 0 && area.Height() > 0) {
            TCanvas* c = Canvas();
            // The last column and row of tiles may stick out, and the clip keeps them off the
            // frame.
            HRGN clip = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
            SelectClipRgn(c->Handle(), clip);
            // Rounded up so that the area is covered: 100 pixels with 32-pixel tiles take (100 +
            // 31) / 32 = 4 columns.
            const int cols = (area.Width() + bw - 1) / bw, rows = (area.Height() + bh - 1) / bh;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x) c->Draw(area.Left + x * bw, area.Top + y * bh, FBackground.get());
            // A null region lifts the clip again for whatever draws on this canvas next.
            SelectClipRgn(c->Handle(), HRGN(nullptr));
            // SelectClipRgn works with a copy of the region, so this one is still ours to delete.
            DeleteObject(clip);
        }
    }
    if (FShowPopupButton && FPopupButton) FPopupButton->Invalidate();
}

void TKwToolbar::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_VISIBLECHANGED) {
        // The base acts first, so VisibleChanged runs when the new state has taken effect.
        TKwCustomPanel::Dispatch(Message);
        VisibleChanged();
        return;
    }
    TKwCustomPanel::Dispatch(Message);
}

// Writes the text option, the number of entries and one name per entry, in order, to a section
// named after the toolbar. Two toolbars of the same name would share a section.
void TKwToolbar::SaveLayout() {
    if (!FRegIniFile) throw ENoRegIniFile("No TKwRegIniFile component specified");
    const AnsiString section = Name();
    FRegIniFile->WriteInteger(section, "TextOptions", static_cast<int>(FTextOptions));
    FRegIniFile->WriteInteger(section, "Count", FControls->Count());
    for (int i = 0; i < FControls->Count(); ++i) {
        TKwToolbarControl* e = FControls->Get(i);
        AnsiString name = e->Control ? e->Control->Name() : e->ControlName;
        // The prefix marks a hidden control: a hidden BtnOpen in first place is stored as
        // Control0=##BtnOpen.
        if (e->Control && !e->Control->Visible()) name = "##" + name;
        FRegIniFile->WriteString(section, "Control" + IntToStr(i), name);
    }
}

void TKwToolbar::RestoreLayout() {
    if (!FRegIniFile) throw ENoRegIniFile("No TKwRegIniFile component specified");
    const AnsiString section = Name();
    const int count = FRegIniFile->ReadInteger(section, "Count", 0);
    // A saved order is applied when it has as many entries as the bar has now. Otherwise the
    // present order stays and just the text option is restored.
    if (count > 0 && count == FControls->Count()) {
        for (int i = 0; i < count; ++i) {
            AnsiString name = FRegIniFile->ReadString(section, "Control" + IntToStr(i), "");
            if (name.IsEmpty()) continue;
            bool visible = true;
            if (name.SubString(1, 2) == "##") {
                // SubString counts from 1. "##BtnOpen" has 9 characters, so 7 are taken from the
                // third on: "BtnOpen".
                name = name.SubString(3, name.Length() - 2);
                visible = false;
            }
            // A name saved for a control that has gone (or was renamed) fails
            // the move with the list's index error.
            FControls->Move(FControls->IndexOfName(name), i);
            // After the move entry i is the one just named. Places below i are already final,
            // which is why the names are worked through in ascending order.
            if (TControl* c = FControls->Get(i)->Control) c->SetVisible(visible);
        }
        PositionControls();
    }
    // A missing value reads as -1 and fails the range check, which also keeps a number outside the
    // enumeration from being cast.
    const int options = FRegIniFile->ReadInteger(section, "TextOptions", -1);
    if (options >= 0 && options <= ttoCustom) SetTextOptions(static_cast<TKwToolbarTextOptions>(options));
}

void TKwToolbar::Customize(bool ShowTextOptions) {
    // The dialog works on the toolbar directly, so changes show at once and closing it does not
    // take them back.
    std::unique_ptr<TKwFrmCustomizeToolbar> dialog(new TKwFrmCustomizeToolbar(Application, Owner(), this));
    dialog->Reposition();
    dialog->UpdateControls(FCaptions.get(), ShowTextOptions);
    dialog->ShowModal();
}

// ===========================================================================
// The overflow button

KW_IMPLEMENT_CLASS(TKwToolbarPopupButton)
void TKwToolbarPopupButton::DescribeClass(TClassBuilder<TKwToolbarPopupButton>& c) {
    using T = TKwToolbarPopupButton;
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow);
}

TKwToolbarPopupButton::TKwToolbarPopupButton(TComponent* AOwner)
    : TCustomControl(AOwner), FToolbar(dynamic_cast<TKwToolbar*>(AOwner)) {
    FWidth = 14;
    FHeight = 25;
}

void TKwToolbarPopupButton::SetFrameColor(TColor Value) {
    if (Value == FFrameColor) return;
    FFrameColor = Value;
    Invalidate();
}

void TKwToolbarPopupButton::DrawBackground(TRect R, bool Down) {
    if (!FToolbar) return;
    TCanvas* c = Canvas();
    // The frame is drawn first, and the fill below is confined to what DrawBox returns.
    TRect inner = DrawBox(c, R, FFrameColor);
    if (FToolbar->VisualStyle() == vsGradient) {
        TColor start = FToolbar->GradientColorStart(), stop = FToolbar->GradientColorStop();
        // A named gradient style supplies its own two colours; the custom one uses those set on
        // the toolbar.
        if (FToolbar->GradientColorStyle() != gcsCustom)
            GetGradientPanelColors(FToolbar->GradientColorStyle(), start, stop);
        // Turning the gradient round gives the pressed look.
        if (Down) std::swap(start, stop);
        PaintGradient(c, inner, FToolbar->GradientDirection(), start, stop);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Down ? DarkerColor(FToolbar->Color(), 20) : FToolbar->Color());
        c->FillRect(inner);
    }
}

void TKwToolbarPopupButton::DrawChevron(TRect R) {
    TCanvas* c = Canvas();
    const TColor colour = clBlack;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(colour);
    const int x = R.Left + (R.Right - R.Left) / 2;
    // Pressed, the mark sits one pixel lower: in a 25-pixel button b is 22 instead of 21.
    const int b = FDown ? R.Bottom - 3 : R.Bottom - 4;
    c->FillRect(TRect(x - 3, b - 5, x + 4, b - 4));
    // Rows of 1, 3, 5 and 7 pixels from b upward form a triangle that points down, below the
    // 7-pixel bar.
    for (int row = 0; row < 4; ++row)
        for (int dx = -row; dx <= row; ++dx) c->SetPixels(x + dx, b - row, colour);
}

void TKwToolbarPopupButton::Paint() {
    DrawBackground(ClientRect(), FDown);
    DrawChevron(ClientRect());
}

void TKwToolbarPopupButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // FPressed lasts until the mouse button is released; FDown says whether the button is to look
    // pressed and follows the pointer.
    FPressed = true;
    FDown = true;
    Invalidate();
    // With the capture, moves and the release arrive here even outside the button.
    SetMouseCapture(true);
}

void TKwToolbarPopupButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FPressed) return;
    const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // Repaints when the pointer crosses the edge, not on each move.
    if (inside != FDown) {
        FDown = inside;
        Invalidate();
    }
}

void TKwToolbarPopupButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    SetMouseCapture(false);
    FPressed = false;
    // Releasing outside the button cancels the press, as MouseMove has cleared FDown by then.
    if (FDown) {
        FDown = false;
        DisplayButtons();
        // DisplayButtons may run a click handler that frees this button, so nothing of it may be
        // touched before this check.
        if (ControlAlive(this)) Invalidate();
    }
}

void TKwToolbarPopupButton::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        // Reports the background as erased. Paint fills the button itself, and a separate erase
        // would make it flicker.
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

// Collects the visible tool buttons that cross the right margin, by the limit JudgeOverflow uses.
// Spacers and other kinds of control are left out.
std::vector<TKwToolButton*> TKwToolbarPopupButton::HiddenButtons() const {
    std::vector<TKwToolButton*> out;
    if (!FToolbar) return out;
    TKwToolbarControlList* list = FToolbar->ControlList();
    for (int i = 0; i < list->Count(); ++i)
        if (auto* b = dynamic_cast<TKwToolButton*>(list->Get(i)->Control))
            if (b->Visible() && b->Left() + b->Width() > FToolbar->Width() - FToolbar->Margin()) out.push_back(b);
    return out;
}

// Builds a small toolbar with copies of the cut-off buttons in a popup panel, waits for a choice
// and then clicks the original button.
void TKwToolbarPopupButton::DisplayButtons() {
    TCustomForm* form = GetParentForm(this);
    if (!form || !FToolbar) return;
    std::unique_ptr<TKwPopupPanel> panel(new TKwPopupPanel(this));
    // Parented before the copies are made: a copy that shows its caption
    // measures it as it joins the popup toolbar, which needs a window.
    panel->SetParent(form);
    panel->Font()->SetName(Font()->Name());
    panel->Font()->SetColor(Font()->Color());
    // Owned by the panel, and so freed with it, as are the copies owned by this bar.
    auto* bar = new TKwToolbar(panel.get());
    bar->SetParent(panel.get());
    // Changing the frame ends AutoStyle, so the SetAlign below does not put a divider back.
    bar->SetBorderOuter(fsFlat);
    bar->SetBorderSides(AllSides);
    bar->SetAlign(alNone);
    // Room for three buttons in a row: 3 x 25 + 8 = 83, which leaves a margin of 4 on both sides.
    bar->SetWidth(3 * FToolbar->ButtonWidth() + 8);
    bar->SetBackground(FToolbar->Background());
    bar->SetButtonHeight(FToolbar->ButtonHeight());
    bar->SetButtonLayout(FToolbar->ButtonLayout());
    bar->SetButtonWidth(FToolbar->ButtonWidth());
    bar->SetGradientColorStart(FToolbar->GradientColorStart());
    bar->SetGradientColorStop(FToolbar->GradientColorStop());
    bar->SetGradientColorStyle(FToolbar->GradientColorStyle());
    bar->SetGradientDirection(FToolbar->GradientDirection());
    bar->SetImages(FToolbar->Images());
    bar->SetRowHeight(FToolbar->RowHeight());
    bar->SetShowButtonCaptions(FToolbar->ShowButtonCaptions());
    bar->SetShowHint(FToolbar->ShowHint());
    // The size setters above have turned this bar's option to custom, so a preset is applied in
    // full here and its sizes take the place of those copied.
    bar->SetTextOptions(FToolbar->TextOptions());
    bar->SetVisualStyle(FToolbar->VisualStyle());
    bar->SetColor(FToolbar->VisualStyle() == vsGradient ? clWindow : FToolbar->Color());
    for (TKwToolButton* source : HiddenButtons()) {
        auto* copy = new TKwPopupToolButton(bar);
        // Gives the copy the way back by which Click reports the choice.
        copy->PopupButton = this;
        copy->Assign(source);
        copy->OnClick = source->OnClick;
        copy->SetParent(bar);
        // Joining the bar may have listed the copy already; AddControl then leaves it as it is.
        bar->ControlList()->AddControl(copy);
    }
    bar->PositionControls();
    bar->HandleNeeded();
    bar->SetVisible(true);
    // A copy's Click calls the toolbar's Click, so this handler is what closes the panel after a
    // choice.
    bar->OnClick = TNotifyEvent(panel.get(), &TKwPopupPanel::Close);
    // Cleared first, so that closing the popup without a choice does not repeat the last one.
    ChosenButton = nullptr;
    panel->Popup(this);
    // The panel goes before the click, so the handler runs with no popup left on the form.
    // ChosenButton points to the original and not to a copy, so it stays usable.
    panel.reset();
    if (ChosenButton && ControlAlive(ChosenButton)) ChosenButton->Click();
}

// ===========================================================================
// A copy of a cut-off button

KW_IMPLEMENT_CLASS(TKwPopupToolButton)
void TKwPopupToolButton::DescribeClass(TClassBuilder<TKwPopupToolButton>&) {}

TKwPopupToolButton::TKwPopupToolButton(TComponent* AOwner)
    : TKwToolButton(AOwner), FPopupToolbar(dynamic_cast<TKwToolbar*>(AOwner)) {
    // Click uses the toolbar without a check, so a copy must not exist without one.
    if (!FPopupToolbar) throw EInvalidCast("Invalid class typecast");
}

// Copies look, state and size from a tool button and remembers it as the one to click. OnClick is
// not among them; DisplayButtons copies it separately. Other sources go to the base class.
void TKwPopupToolButton::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TKwToolButton*>(Source);
    if (!s) {
        TKwToolButton::Assign(Source);
        return;
    }
    FSourceButton = s;
    SetAlignment(s->Alignment());
    SetAllowAllUp(s->AllowAllUp());
    SetCaption(s->Caption());
    SetColor(s->Color());
    SetDisabledIndex(s->DisabledIndex());
    SetDownIndex(s->DownIndex());
    SetDropDownMenu(s->DropDownMenu());
    SetEnabled(s->Enabled());
    SetFlat(s->Flat());
    Font()->Assign(s->Font());
    SetGradientColorStyle(s->GradientColorStyle());
    SetGroupIndex(s->GroupIndex());
    SetDown(s->Down());
    SetHint(s->Hint());
    SetHotIndex(s->HotIndex());
    SetImageIndex(s->ImageIndex());
    SetImages(s->Images());
    SetLayout(s->Layout());
    SetParentFont(s->ParentFont());
    SetShowHint(s->ShowHint());
    SetSelectionColorStart(s->SelectionColorStart());
    SetSelectionColorStop(s->SelectionColorStop());
    SetSelectionFrameColor(s->SelectionFrameColor());
    SetShowCaption(s->ShowCaption());
    SetTag(s->Tag());
    SetToolStyle(s->ToolStyle());
    SetTransparent(s->Transparent());
    SetUseToolbarButtonLayout(s->UseToolbarButtonLayout());
    SetUseToolbarButtonSize(s->UseToolbarButtonSize());
    SetUseToolbarShowCaption(s->UseToolbarShowCaption());
    SetUseToolbarVisualStyle(s->UseToolbarVisualStyle());
    SetVisible(s->Visible());
    SetVisualStyle(s->VisualStyle());
    // Named with TControl to pass by any override in the button classes, so the copy takes exactly
    // the source's size.
    TControl::SetWidth(s->Width());
    TControl::SetHeight(s->Height());
}

// Does not run OnClick here. It records the original and closes the popup through the toolbar;
// DisplayButtons then clicks the original.
void TKwPopupToolButton::Click() {
    if (PopupButton) PopupButton->ChosenButton = FSourceButton;
    FPopupToolbar->Click();
}

// ===========================================================================
// The customising dialog

KW_IMPLEMENT_CLASS(TKwFrmCustomizeToolbar)
void TKwFrmCustomizeToolbar::DescribeClass(TClassBuilder<TKwFrmCustomizeToolbar>&) {}

TKwFrmCustomizeToolbar::TKwFrmCustomizeToolbar(TComponent* AOwner, TComponent* ToolbarOwner, TKwToolbar* Toolbar)
    : TForm(AOwner), FToolbarOwner(ToolbarOwner), FToolbar(Toolbar) {
    SetName("KwFrmCustomizeToolbar");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetClientWidth(337);
    SetClientHeight(280);
    SetColor(clBtnFace);
    Font()->SetName("Verdana");
    Font()->SetHeight(-11);
    Font()->SetColor(clWindowText);
    SetShowHint(true);
    SetCaption("Customize Toolbar");
    SetPosition(poDesigned);
    // The parent is set before the bounds, so the position is taken within the form.
    auto place = [this](TControl* c, int l, int t, int w, int h) {
        c->SetParent(this);
        c->SetBounds(l, t, w, h);
    };
    LblHint = new TKwLabel(this);
    place(LblHint, 8, 8, 225, 14);
    LstControls = new TKwCheckList(this);
    place(LstControls, 8, 24, 225, 205);
    LstControls->SetItemHeight(20);
    LstControls->SetDragMode(dmAutomatic);
    LstControls->SetTabOrder(0);
    LblTextOptions = new TKwLabel(this);
    place(LblTextOptions, 8, 236, 225, 14);
    CbxTextOptions = new TKwComboBox(this);
    place(CbxTextOptions, 8, 252, 225, 21);
    CbxTextOptions->SetStyle(csDropDownList);
    CbxTextOptions->SetTabOrder(1);
    BtnClose = new TKwButton(this);
    place(BtnClose, 244, 24, 85, 25);
    // A modal result closes the dialog by itself, so the button needs no handler.
    BtnClose->SetModalResult(mrOk);
    BtnClose->SetHotTrack(true);
    BtnClose->SetTabOrder(2);
    BtnMoveUp = new TKwButton(this);
    place(BtnMoveUp, 244, 84, 85, 25);
    BtnMoveUp->SetHotTrack(true);
    BtnMoveUp->SetTabOrder(3);
    BtnMoveDown = new TKwButton(this);
    place(BtnMoveDown, 244, 116, 85, 25);
    BtnMoveDown->SetHotTrack(true);
    BtnMoveDown->SetTabOrder(4);
    // Two 16 x 16 cells (normal, disabled) on a background of their own.
    auto spacerButton = [&](const char* Name, const char* Hint, bool Grooved) {
        auto* b = new TSpeedButton(this);
        static_cast<TComponent*>(b)->SetName(Name);
        place(b, Grooved ? 384 : 359, 227, 25, 25);
        // Not shown: the two buttons serve as holders of the glyphs that ListBoxDrawItem paints
        // beside spacers.
        b->SetVisible(false);
        b->SetHint(Hint);
        b->SetFlat(true);
        TBitmap glyph;
        glyph.SetSize(32, 16);
        TCanvas* c = glyph.Canvas();
        // The colour to be treated as transparent. The drawing leaves the bottom-left pixel
        // untouched, and ListBoxDrawItem reads the colour from there.
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, 32, 16));
        for (int cell = 0; cell < 2; ++cell) {
            const int x = cell * 16;
            const TColor ink = cell == 0 ? clBlack : clGray;
            c->Pen()->SetColor(ink);
            // Arrows pointing apart across the gap a spacer leaves.
            c->MoveTo(x + 2, 8);
            c->LineTo(x + 14, 8);
            c->MoveTo(x + 4, 6);
            c->LineTo(x + 2, 8);
            c->LineTo(x + 5, 11);
            c->MoveTo(x + 12, 6);
            c->LineTo(x + 14, 8);
            c->LineTo(x + 11, 11);
            // Two lines side by side, a dark and a light one, look like a groove in the middle of
            // the cell.
            if (Grooved) {
                c->Pen()->SetColor(cell == 0 ? clBtnShadow : clGray);
                c->MoveTo(x + 7, 2);
                c->LineTo(x + 7, 14);
                c->Pen()->SetColor(clBtnHighlight);
                c->MoveTo(x + 8, 2);
                c->LineTo(x + 8, 14);
            }
        }
        b->SetGlyph(&glyph);
        b->SetNumGlyphs(2);
        return b;
    };
    BtnSpacer = spacerButton("BtnSpacer", "Add a Spacer", false);
    BtnGrooveSpacer = spacerButton("BtnGrooveSpacer", "Add a Grooved Spacer", true);
    Timer1 = new TTimer(this);
    // Runs during a drag near the list's edge and scrolls it one entry every 100 milliseconds.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    BtnMoveUp->OnClick = TNotifyEvent(this, &TKwFrmCustomizeToolbar::BtnMoveUpClick);
    BtnMoveDown->OnClick = TNotifyEvent(this, &TKwFrmCustomizeToolbar::BtnMoveDownClick);
    LstControls->OnClick = TNotifyEvent(this, &TKwFrmCustomizeToolbar::LstControlsClick);
    LstControls->OnMouseDown = TMouseEvent(this, &TKwFrmCustomizeToolbar::LstControlsMouseDown);
    LstControls->OnDragOver = TDragOverEvent(this, &TKwFrmCustomizeToolbar::LstControlsDragOver);
    LstControls->OnDragDrop = TDragDropEvent(this, &TKwFrmCustomizeToolbar::LstControlsDragDrop);
    LstControls->OnEndDrag = TEndDragEvent(this, &TKwFrmCustomizeToolbar::LstControlsEndDrag);
    LstControls->OnChange = TStateChangeEvent(this, &TKwFrmCustomizeToolbar::LstControlsChange);
    Timer1->SetOnTimer(TNotifyEvent(this, &TKwFrmCustomizeToolbar::Timer1Timer));
    CbxTextOptions->OnClick = TNotifyEvent(this, &TKwFrmCustomizeToolbar::CbxTextOptionsClick);
    LstControls->OnDrawItem = TDrawItemEvent(this, &TKwFrmCustomizeToolbar::ListBoxDrawItem);
}

// Puts the dialog next to the toolbar, on the side away from the edge it is aligned to, and keeps
// it on the desktop.
void TKwFrmCustomizeToolbar::Reposition() {
    if (!FToolbar || !FToolbarOwner) return;
    const TRect b = FToolbar->BoundsRect();
    TPoint p;
    switch (FToolbar->Align()) {
    case alBottom: p = TPoint(b.Left, b.Top - Height() - 5); break;
    case alLeft: p = TPoint(b.Right, b.Top); break;
    case alRight: p = TPoint(b.Left - Width() - 5, b.Top); break;
    default: p = TPoint(b.Left, b.Bottom); break;
    }
    // The bounds are relative to the form the bar sits on, so its owner converts them to the
    // screen.
    if (auto* owner = dynamic_cast<TControl*>(FToolbarOwner)) p = owner->ClientToScreen(p);
    const int x = std::max(0, p.x + 15), y = std::max(0, p.y + 25);
    const TRect d = GetDesktopClientRect();
    // With a desktop bottom of 1000 and a height of 300, a top of 800 would end at 1100 and
    // becomes 700.
    SetTop(y + Height() > d.Bottom ? d.Bottom - Height() : y);
    SetLeft(x + Width() > d.Right ? d.Right - Width() : x);
}

// Fills the dialog from the captions and the toolbar's entries. It must run before the dialog is
// shown.
void TKwFrmCustomizeToolbar::UpdateControls(TKwCustomizeCaptions* Captions, bool ShowTextOptions) {
    SetCaption(Captions->GetCaption(1));
    LblHint->SetCaption(Captions->GetCaption(2));
    BtnClose->SetCaption(Captions->GetCaption(3));
    BtnMoveUp->SetCaption(Captions->GetCaption(4));
    BtnMoveDown->SetCaption(Captions->GetCaption(5));
    LblTextOptions->SetCaption(Captions->GetCaption(6));
    CbxTextOptions->Items()->Clear();
    // Captions 7 to 9 become items 0 to 2, the numbers CbxTextOptionsClick and the selection below
    // go by.
    for (int i = 7; i <= 9; ++i) CbxTextOptions->Items()->Add(Captions->GetCaption(i));
    // A custom option matches none of the three items, so nothing is selected.
    if (FToolbar->TextOptions() != ttoCustom) CbxTextOptions->SetItemIndex(static_cast<int>(FToolbar->TextOptions()));
    if (!ShowTextOptions) {
        CbxTextOptions->SetVisible(false);
        LblTextOptions->SetVisible(false);
        // Closes the space the hidden controls leave: 24 + 205 + 8 = 237 instead of 280.
        SetClientHeight(LstControls->Top() + LstControls->Height() + 8);
    }
    TKwToolbarControlList* list = FToolbar->ControlList();
    for (int i = 0; i < list->Count(); ++i) {
        TControl* c = list->Get(i)->Control;
        // One item per entry, also for a name whose control is not there:
        // the items' indexes are the entries' indexes.
        if (!c) {
            LstControls->AddEx(list->Get(i)->ControlName, false, true);
            continue;
        }
        AnsiString text;
        // The text is the first that is not empty: a tool button's caption, then the hint, then
        // the name. Spacers are just called "Spacer".
        if (auto* b = dynamic_cast<TKwToolButton*>(c)) text = b->Caption();
        if (text.IsEmpty()) {
            if (dynamic_cast<TKwSpacer*>(c))
                text = "Spacer";
            else
                text = !c->Hint().IsEmpty() ? c->Hint() : c->Name();
        }
        LstControls->AddEx(text, c->Visible(), true);
    }
    const bool any = LstControls->Items()->Count() > 0;
    BtnMoveUp->SetEnabled(any);
    BtnMoveDown->SetEnabled(any);
    if (any) {
        LstControls->SetItemIndex(0);
        EnableMoveButtons(0);
    }
}

// With three entries, index 0 can only go down and index 2 only up.
void TKwFrmCustomizeToolbar::EnableMoveButtons(int Index) {
    BtnMoveUp->SetEnabled(Index > 0);
    BtnMoveDown->SetEnabled(Index < LstControls->Items()->Count() - 1);
}

// Moves the item and the toolbar's entry together, so that an index means the same in both lists.
// The other handlers rely on that.
void TKwFrmCustomizeToolbar::MoveItem(int From, int To) {
    // The check list's own strings move an entry with its check box.
    TStrings* entries = LstControls->CheckItems();
    const int count = entries->Count();
    // Checked before anything changes, as a failure halfway would leave the two lists in different
    // orders.
    if (From < 0 || From >= count || To < 0 || To >= count) return;
    entries->BeginUpdate();
    try {
        entries->Move(From, To);
        FToolbar->ControlList()->Move(From, To);
        FToolbar->PositionControls();
        LstControls->SetItemIndex(To);
        LstControls->Invalidate();
    } catch (...) {
        // BeginUpdate must be matched on this path too, or the list would stay frozen after an
        // error.
        entries->EndUpdate();
        throw;
    }
    entries->EndUpdate();
    EnableMoveButtons(To);
}

void TKwFrmCustomizeToolbar::BtnMoveUpClick(TObject*) {
    const int i = LstControls->ItemIndex();
    if (i > 0) MoveItem(i, i - 1);
}

void TKwFrmCustomizeToolbar::BtnMoveDownClick(TObject*) {
    const int i = LstControls->ItemIndex();
    if (i >= 0 && i < LstControls->Items()->Count() - 1) MoveItem(i, i + 1);
}

void TKwFrmCustomizeToolbar::LstControlsClick(TObject*) { EnableMoveButtons(LstControls->ItemIndex()); }

void TKwFrmCustomizeToolbar::LstControlsMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // Kept because dragging moves the selection along, so at the drop ItemIndex no longer tells
    // where the drag began.
    FDragStart = LstControls->ItemIndex();
    // The press has picked the entry; the list, ready to drag it, reports no
    // click for it, so the move buttons follow the pick here.
    EnableMoveButtons(FDragStart);
}

void TKwFrmCustomizeToolbar::LstControlsDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    FDragOver = LstControls->ItemAtPos(TPoint(X, Y), true);
    // Accepts entries of this very list when dropped on an item; ItemAtPos gives -1 where there is
    // none.
    Accept = Source == LstControls && FDragOver != -1;
    if (!Accept) return;
    const int h = LstControls->ItemHeight();
    // Within one item's height of the edge the list scrolls: at a height of 205 and items of 20,
    // below 185 downward and above 20 upward.
    if (Y > LstControls->Height() - h) {
        FScrollUp = false;
        Timer1->SetEnabled(true);
    } else if (Y < h) {
        FScrollUp = true;
        Timer1->SetEnabled(true);
    } else {
        Timer1->SetEnabled(false);
    }
    LstControls->SetItemIndex(FDragOver);
}

void TKwFrmCustomizeToolbar::LstControlsDragDrop(TObject*, TObject*, int X, int Y) {
    FDragOver = LstControls->ItemAtPos(TPoint(X, Y), true);
    // Without a start or a target there is nothing to move.
    if (FDragOver == -1 || FDragStart == -1) return;
    // Also a drop on the start entry selects it: the list may have scrolled
    // another entry under the mouse before the drop.
    MoveItem(FDragStart, FDragOver);
}

// Stops the scrolling however the drag ended, also when it was cancelled.
void TKwFrmCustomizeToolbar::LstControlsEndDrag(TObject*, TObject*, int, int) { Timer1->SetEnabled(false); }

// Each entry shows its control's picture beside its text: a tool button's
// image, a speed button's first glyph cell, a spacer's own glyph.
void TKwFrmCustomizeToolbar::ListBoxDrawItem(TWinControl*, int Index, TRect R, TOwnerDrawState) {
    TCanvas* c = LstControls->Canvas();
    c->FillRect(R);
    TKwToolbarControlList* list = FToolbar->ControlList();
    // Items and entries share their indexes. The check covers a paint while one list is shorter,
    // and an entry without a control gets text but no picture.
    TControl* control = Index >= 0 && Index < list->Count() ? list->Get(Index)->Control : nullptr;
    // The first cell of a glyph strip, its transparent colour (the bottom-left
    // pixel of the strip) shown white.
    auto drawCell = [&](TBitmap* Glyph, int CellWidth, TColor Transparent) {
        if (!Glyph || Glyph->Empty() || CellWidth <= 0) return;
        // The brush colour is put back afterwards, so the text does not get a white background.
        const TColor brush = c->Brush()->Color();
        c->Brush()->SetColor(clWhite);
        const int h = Glyph->Height();
        c->BrushCopy(Bounds(R.Left + 2, R.Top + 2, CellWidth, h), Glyph, TRect(0, 0, CellWidth, h), Transparent);
        c->Brush()->SetColor(brush);
    };
    // The kinds are tested in this order, and the first that fits supplies the picture.
    if (auto* tool = dynamic_cast<TKwToolButton*>(control)) {
        if (tool->Images()) tool->Images()->Draw(c, R.Left + 2, R.Top + 2, tool->ImageIndex());
    } else if (auto* speed = dynamic_cast<TSpeedButton*>(control)) {
        // The strip holds NumGlyphs cells side by side, so its width is divided by that number,
        // taken as at least 1.
        TBitmap* glyph = speed->Glyph();
        if (glyph && !glyph->Empty())
            drawCell(glyph, glyph->Width() / std::max(1, speed->NumGlyphs()),
                     glyph->Canvas()->Pixels(0, glyph->Height() - 1));
    } else if (auto* spacer = dynamic_cast<TKwSpacer*>(control)) {
        // Both spacer glyphs are painted on the same background, so the plain one supplies the
        // transparent colour for either.
        TBitmap* plain = BtnSpacer->Glyph();
        if (plain && !plain->Empty())
            drawCell(spacer->Grooved() ? BtnGrooveSpacer->Glyph() : plain, 16,
                     plain->Canvas()->Pixels(0, plain->Height() - 1));
    }
    // The text starts at 30, clear of a 16-pixel picture at 2. "Pp" has both a tall and a hanging
    // letter, so its height centres the line evenly.
    if (Index >= 0 && Index < LstControls->Items()->Count())
        c->TextRect(TRect(R.Left + 28, R.Top, R.Right, R.Bottom), R.Left + 30,
                    R.Top + (LstControls->ItemHeight() - c->TextHeight("Pp")) / 2, LstControls->Items()->Strings(Index));
}

// Moves one entry per tick in the direction LstControlsDragOver chose, and switches itself off at
// the end of the list.
void TKwFrmCustomizeToolbar::Timer1Timer(TObject*) {
    const int top = LstControls->TopIndex();
    if (FScrollUp) {
        if (top > 0) LstControls->SetTopIndex(top - 1);
        else Timer1->SetEnabled(false);
    } else {
        if (top < LstControls->Items()->Count() - 1) LstControls->SetTopIndex(top + 1);
        else Timer1->SetEnabled(false);
    }
}

// Applies the choice to the toolbar at once. No selection, -1, changes nothing.
void TKwFrmCustomizeToolbar::CbxTextOptionsClick(TObject*) {
    switch (CbxTextOptions->ItemIndex()) {
    case 0: FToolbar->SetTextOptions(ttoNoTextLabels); break;
    case 1: FToolbar->SetTextOptions(ttoShowTextLabels); break;
    case 2: FToolbar->SetTextOptions(ttoSelectiveTextOnRight); break;
    default: break;
    }
}

// Checking or clearing an item shows or hides its control, and the bar is laid out again to close
// or open the gap. An entry without a control has nothing to show.
void TKwFrmCustomizeToolbar::LstControlsChange(TObject*, int Index, TCheckBoxState NewState) {
    TKwToolbarControlList* list = FToolbar->ControlList();
    if (Index < 0 || Index >= list->Count()) return;
    if (TControl* c = list->Get(Index)->Control) c->SetVisible(NewState == cbChecked);
    FToolbar->PositionControls();
}
