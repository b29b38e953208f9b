// KwFrameCtrl: the frame controller.
#include "controls/KwFrameCtrl.h"

#include "controls/KwRegIni.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

// The classes a form stream may name.
namespace {
// Holds one set of colours and frame settings and writes them into registered controls by property
// name at run time, so a control needs no common base class beyond TControl. A changed setting
// goes from its setter through UpdateFrames, which walks the registered controls, to
// UpdateControlFrame, which does the writing. BeginUpdate and EndUpdate hold this back and end in
// one full push; Load and Assign fill the fields directly inside such a pair. Free notifications
// keep the control list and the settings store pointer from outliving what they point to. The
// dialog component at the end keeps a font and a start position for dialog forms.
const bool gKwFrameCtrlRegistered = [] {
    // Runs during static initialisation, so both classes can be found by name before a form is
    // read; the bool exists to give the call a place to run.
    RegisterClasses({TKwFrameController::StaticClass(), TKwDialogComponent::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TKwFrameController)
void TKwFrameController::DescribeClass(TClassBuilder<TKwFrameController>& c) {
    using T = TKwFrameController;
    // Color is left out of the stream while ParentColor is on, since the controls then take their
    // parent's colour. The defaults in this list must match the field initialisers in the class: a
    // value equal to its default is not written, so a new controller has to start with it.
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow).Stored(&T::ColorStored);
    c.Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false);
    c.Property("FlatButtonColor", &T::FlatButtonColor, &T::SetFlatButtonColor).Default(clBtnFace);
    c.Property("FlatButtons", &T::FlatButtons, &T::SetFlatButtons).Default(true);
    c.Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor).Default(clBtnFace);
    c.Property("ReadOnlyColor", &T::ReadOnlyColor, &T::SetReadOnlyColor).Default(clInfoBk);
    c.Property("ReadOnlyColorOnFocus", &T::ReadOnlyColorOnFocus, &T::SetReadOnlyColorOnFocus).Default(false);
    c.Property("FocusColor", &T::FocusColor, &T::SetFocusColor).Default(clWindow);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow);
    c.Property("FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor).Default(clBtnShadow);
    c.Property("FrameHotTrack", &T::FrameHotTrack, &T::SetFrameHotTrack).Default(false);
    FrameStyleProperty(c, "FrameHotStyle", &T::FrameHotStyle, &T::SetFrameHotStyle).Default(fsFlatBold);
    // Read after FrameHotTrack, as SetFrameHotTrack can reset the sides; keep this order.
    c.Property("FrameSides", &T::FrameSides, &T::SetFrameSides).Default(AllSides);
    FrameStyleProperty(c, "FrameStyle", &T::FrameStyle, &T::SetFrameStyle).Default(fsFlat);
    // Hot tracking turns the frame on as it is read (it comes first), so a
    // frame switched off under hot tracking is written to stay off.
    c.Property("FrameVisible", &T::FrameVisible, &T::SetFrameVisible)
        .Default(false)
        .InstanceDefault([](const T& fc) { return fc.FrameHotTrack(); });
    c.Property("FramingPreference", &T::FramingPreference, &T::SetFramingPreference).Default(fpXPThemes);
    c.Property("RegIniFile", &T::RegIniFile, &T::SetRegIniFile);
}

TKwFrameControllerNotifications AllFrameControllerNotifications() {
    // Bits 0 to 15 stand for fcpColor to fcpFramingPreference. fcpAll is 16 and falls outside the
    // mask, so a new setting placed before it needs a wider mask.
    return TKwFrameControllerNotifications::FromBits(0xFFFF);
}

TKwFrameController::TKwFrameController(TComponent* AOwner) : TComponent(AOwner) {}

// The free notifications are mutual: registered controls hear of our end
// from the component base and drop their reference.
TKwFrameController::~TKwFrameController() = default;

// Null and already registered components are ignored, so a control is held once however often it
// is added. A component that is not a TControl is listed but receives nothing, because
// UpdateControlFrame passes over it.
void TKwFrameController::AddControl(TComponent* AComponent) {
    if (!AComponent || std::find(FControls.begin(), FControls.end(), AComponent) != FControls.end()) return;
    FControls.push_back(AComponent);
    // A control freed without unregistering must not stay behind as a dangling entry.
    AComponent->FreeNotification(this);
    // Goes straight to UpdateControlFrame, so a new control gets its settings even between
    // BeginUpdate and EndUpdate.
    UpdateControlFrame(AComponent, fcpAll);
}

// Does nothing for a component that is not registered. The control keeps the settings it was last
// given.
void TKwFrameController::RemoveControl(TComponent* AComponent) {
    const auto it = std::find(FControls.begin(), FControls.end(), AComponent);
    if (it == FControls.end()) return;
    FControls.erase(it);
    // The settings store relies on the same free notification; dropping it here would leave
    // FRegIniFile dangling once the store is freed.
    if (AComponent != FRegIniFile) AComponent->RemoveFreeNotification(this);
}

// Forgets a component that is being destroyed. Both the list and the store pointer are checked, as
// one component may be held in both places.
void TKwFrameController::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    const auto it = std::find(FControls.begin(), FControls.end(), AComponent);
    if (it != FControls.end()) FControls.erase(it);
    if (AComponent == FRegIniFile) FRegIniFile = nullptr;
}

// Ends one BeginUpdate. With two open, the first call takes the count from 2 to 1 and pushes
// nothing; the second reaches 0 and pushes.
void TKwFrameController::EndUpdate() {
    if (--FUpdateCount <= 0) {
        // A call without a matching BeginUpdate would leave the count at -1 and make the next
        // BeginUpdate ineffective, so it is brought back to 0.
        FUpdateCount = 0;
        // Pushes the whole set, as nothing records which settings changed while updates were held
        // back.
        UpdateFrames(fcpAll);
    }
}

// Pushes one setting, or the whole set for fcpAll, to the registered controls. While an update is
// open it returns at once; the changed fields stay set and go out with the final EndUpdate.
void TKwFrameController::UpdateFrames(TKwFrameControllerProperty Property) {
    if (FUpdateCount > 0) return;
    const std::vector<TComponent*> controls = FControls;  // a push may register or drop controls
    // The copy may still name a control that an earlier push removed or freed, so each is looked
    // up in the live list before it is touched. One registered during the loop is missing from the
    // copy, but AddControl has already given it everything.
    for (TComponent* c : controls)
        if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) UpdateControlFrame(c, Property);
}

// Gives one component one setting or all of them. It does not look at the update count, so a
// direct call takes effect at once.
void TKwFrameController::UpdateControlFrame(TComponent* AComponent, TKwFrameControllerProperty Property) {
    auto* control = dynamic_cast<TControl*>(AComponent);
    if (!control) return;
    // A component with this interface is told that something changed and is left to respond by
    // itself. Its properties are not written here, and neither Property nor its accepted set plays
    // a part.
    if (auto* n = dynamic_cast<IKwCustomFramingNotification*>(AComponent)) {
        n->CustomFramingChanged();
        return;
    }
    // A control takes all settings unless it publishes a set of its own that narrows them, read
    // here as a bit mask with the enum values as bit positions.
    TKwFrameControllerNotifications accepted = AllFrameControllerNotifications();
    if (IsPublishedProp(control, "FrameControllerNotifications"))
        accepted = TKwFrameControllerNotifications::FromBits(
            static_cast<std::uint64_t>(GetOrdProp(control, "FrameControllerNotifications")));

    auto push = [&](TKwFrameControllerProperty p) {
        if (!accepted.Contains(p)) return;
        // Indexed by the enum value, so the order must follow TKwFrameControllerProperty exactly:
        // fcpFlatButtonColor is 6 and finds "FlatButtonColor". fcpAll has no entry and must not be
        // passed to push.
        static const char* const names[] = {
            "Color",         "FocusColor",    "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus",
            "ParentColor",   "FlatButtonColor", "FlatButtons", "FrameColor",    "FrameHotColor",
            "FrameHotTrack", "FrameHotStyle", "FrameSides",    "FrameStyle",    "FrameVisible",
            "FramingPreference"};
        const char* name = names[p];
        // Controls differ in what they publish; a setting the control lacks is passed over, so a
        // control without a drop button simply ignores the FlatButtons pair.
        if (!IsPublishedProp(control, name)) return;
        switch (p) {
        case fcpColor: SetOrdProp(control, name, FColor); break;
        case fcpFocusColor: SetOrdProp(control, name, FFocusColor); break;
        case fcpDisabledColor: SetOrdProp(control, name, FDisabledColor); break;
        case fcpReadOnlyColor: SetOrdProp(control, name, FReadOnlyColor); break;
        case fcpFlatButtonColor: SetOrdProp(control, name, FFlatButtonColor); break;
        case fcpFrameColor: SetOrdProp(control, name, FFrameColor); break;
        case fcpFrameHotColor: SetOrdProp(control, name, FFrameHotColor); break;
        case fcpReadOnlyColorOnFocus: SetOrdProp(control, name, FReadOnlyColorOnFocus); break;
        case fcpParentColor: SetOrdProp(control, name, FParentColor); break;
        case fcpFlatButtons: SetOrdProp(control, name, FFlatButtons); break;
        case fcpFrameHotTrack: SetOrdProp(control, name, FFrameHotTrack); break;
        case fcpFrameVisible: SetOrdProp(control, name, FFrameVisible); break;
        case fcpFrameHotStyle: SetOrdProp(control, name, FFrameHotStyle); break;
        case fcpFrameStyle: SetOrdProp(control, name, FFrameStyle); break;
        case fcpFramingPreference: SetOrdProp(control, name, FFramingPreference); break;
        // A set goes across as bracketed text, read from the controller's own published
        // FrameSides, where the other settings go as ordinals.
        case fcpFrameSides: SetSetProp(control, name, GetSetProp(this, "FrameSides", true)); break;
        default: break;
        }
    };
    if (Property != fcpAll) {
        push(Property);
        return;
    }
    // ParentColor goes first, and Color follows only when it is off; otherwise writing Color would
    // replace the colour the control takes from its parent.
    push(fcpParentColor);
    if (!FParentColor) push(fcpColor);
    // Hot tracking goes ahead of sides and visibility, so the controller's values for those two
    // are written last even if a control changes them on taking hot tracking.
    for (TKwFrameControllerProperty p :
         {fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpFocusColor, fcpFlatButtonColor,
          fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle, fcpFrameSides,
          fcpFrameStyle, fcpFrameVisible, fcpFramingPreference})
        push(p);
}

void TKwFrameController::SetColor(TColor Value) {
    if (Value == FColor) return;
    // The focus colour follows the plain colour while the two are equal: with both at clWindow,
    // setting clRed makes both fields clRed, while a different focus colour stays. The comparison
    // needs the old FColor, so it comes before the assignment.
    if (FColor == FFocusColor) FFocusColor = Value;
    FColor = Value;
    // An explicit colour ends the use of the parent's colour, which also makes ColorStored true
    // again.
    FParentColor = false;
    UpdateFrames(fcpColor);
}

// Switching it off needs a second push: the controls still show the parent's colour until they are
// given FColor.
void TKwFrameController::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    UpdateFrames(fcpParentColor);
    if (!Value) UpdateFrames(fcpColor);
}

// The setters from here to SetFramingPreference go through Change, which stores and pushes only a
// value that differs.
void TKwFrameController::SetFlatButtonColor(TColor V) { Change(FFlatButtonColor, V, fcpFlatButtonColor); }
void TKwFrameController::SetFlatButtons(bool V) { Change(FFlatButtons, V, fcpFlatButtons); }
void TKwFrameController::SetDisabledColor(TColor V) { Change(FDisabledColor, V, fcpDisabledColor); }
void TKwFrameController::SetReadOnlyColor(TColor V) { Change(FReadOnlyColor, V, fcpReadOnlyColor); }
void TKwFrameController::SetReadOnlyColorOnFocus(bool V) {
    Change(FReadOnlyColorOnFocus, V, fcpReadOnlyColorOnFocus);
}
void TKwFrameController::SetFocusColor(TColor V) { Change(FFocusColor, V, fcpFocusColor); }
void TKwFrameController::SetFrameColor(TColor V) { Change(FFrameColor, V, fcpFrameColor); }
void TKwFrameController::SetFrameHotColor(TColor V) { Change(FFrameHotColor, V, fcpFrameHotColor); }
void TKwFrameController::SetFrameHotStyle(TFrameStyle V) { Change(FFrameHotStyle, V, fcpFrameHotStyle); }
void TKwFrameController::SetFrameSides(TSides V) { Change(FFrameSides, V, fcpFrameSides); }
void TKwFrameController::SetFrameStyle(TFrameStyle V) { Change(FFrameStyle, V, fcpFrameStyle); }
void TKwFrameController::SetFrameVisible(bool V) { Change(FFrameVisible, V, fcpFrameVisible); }
void TKwFrameController::SetFramingPreference(TFramingPreference V) {
    Change(FFramingPreference, V, fcpFramingPreference);
}

// Switching hot tracking on also shows the frame, as there must be a frame to highlight. Switching
// it off leaves the visibility and the sides as they are.
void TKwFrameController::SetFrameHotTrack(bool Value) {
    if (Value == FFrameHotTrack) return;
    FFrameHotTrack = Value;
    if (Value) {
        SetFrameVisible(true);
        // While a form is loading, the sides are left alone, so sides already read are not
        // overwritten.
        if (!ComponentState().Contains(csLoading)) FFrameSides = AllSides;
    }
    UpdateFrames(fcpFrameHotTrack);
}

// The controller does not own the store. It moves its free notification from the old store to the
// new one, so Notification can clear the pointer; null detaches the store.
void TKwFrameController::SetRegIniFile(TKwRegIniFile* Value) {
    if (Value == FRegIniFile) return;
    if (FRegIniFile) FRegIniFile->RemoveFreeNotification(this);
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

// Sends the final set once the stream has been read, whatever the controls received from single
// setters along the way.
void TKwFrameController::Loaded() {
    inherited::Loaded();
    UpdateFrames(fcpAll);
}

// Copies the settings but neither the registered controls nor the settings store. Another kind of
// source goes to the base class.
void TKwFrameController::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TKwFrameController*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    // The fields are written directly, so no setter side effect alters the copy: a source with hot
    // tracking on and its frame hidden arrives exactly so. EndUpdate then sends one full push, or
    // leaves it to an outer update.
    BeginUpdate();
    try {
        FColor = src->FColor;
        FParentColor = src->FParentColor;
        FFlatButtonColor = src->FFlatButtonColor;
        FFlatButtons = src->FFlatButtons;
        FDisabledColor = src->FDisabledColor;
        FReadOnlyColor = src->FReadOnlyColor;
        FReadOnlyColorOnFocus = src->FReadOnlyColorOnFocus;
        FFocusColor = src->FFocusColor;
        FFrameColor = src->FFrameColor;
        FFrameHotColor = src->FFrameHotColor;
        FFrameHotTrack = src->FFrameHotTrack;
        FFrameHotStyle = src->FFrameHotStyle;
        FFrameSides = src->FFrameSides;
        FFrameStyle = src->FFrameStyle;
        FFrameVisible = src->FFrameVisible;
        FFramingPreference = src->FFramingPreference;
    } catch (...) {
        // Closes the update before passing the exception on; an open count would block all later
        // pushes.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TKwFrameController::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Older streams: read, never written.
    Filer->DefineProperty(
        "FrameFlat",
        [this](TReader* r) {
            // The old flag becomes hot tracking. When true it also sets both styles, fsStatus at
            // rest and fsLowered when hot; when false the styles are not touched.
            const bool flat = r->ReadBoolean();
            SetFrameHotTrack(flat);
            if (flat) {
                SetFrameStyle(fsStatus);
                SetFrameHotStyle(fsLowered);
            }
        },
        nullptr, false);
    Filer->DefineProperty(
        "FrameFocusStyle",
        [this](TReader* r) {
            const AnsiString ident = r->ReadIdent();
            const int v = EnumTypeInfo(static_cast<TFrameStyleEx*>(nullptr)).Value(ident);
            // The name is looked up in the extended style enum, so a result outside 0 to
            // fsFlatBold has no TFrameStyle and leaves the hot style unchanged.
            if (v >= 0 && v <= fsFlatBold) SetFrameHotStyle(static_cast<TFrameStyle>(v));
        },
        nullptr, false);
    // The value has no use now but must still be read, or the reader would take it for the next
    // property.
    Filer->DefineProperty("FrameFlatStyle", [](TReader* r) { r->ReadIdent(); }, nullptr, false);
}

// Reads the settings from one section; the last argument of each read is the fallback for a
// missing key. Throws before changing anything when no store is set.
void TKwFrameController::Load(const AnsiString& Section) {
    if (!FRegIniFile)
        throw ENoRegIniFile("Cannot load Custom Framing settings--No TKwRegIniFile component specified");
    TKwRegIniFile& s = *FRegIniFile;
    BeginUpdate();
    try {
        // Fields are set directly rather than through setters, so a stored FrameVisible of false
        // survives a stored FrameHotTrack of true.
        FColor = static_cast<TColor>(s.ReadInteger(Section, "Color", clWindow));
        FFlatButtonColor = static_cast<TColor>(s.ReadInteger(Section, "FlatButtonColor", clBtnFace));
        FFlatButtons = s.ReadBool(Section, "FlatButtons", true);
        FDisabledColor = static_cast<TColor>(s.ReadInteger(Section, "DisabledColor", clWindow));
        FReadOnlyColor = static_cast<TColor>(s.ReadInteger(Section, "ReadOnlyColor", clInfoBk));
        FReadOnlyColorOnFocus = s.ReadBool(Section, "ReadOnlyColorOnFocus", false);
        FFocusColor = static_cast<TColor>(s.ReadInteger(Section, "FocusColor", clWindow));
        FFrameColor = static_cast<TColor>(s.ReadInteger(Section, "FrameColor", clBtnShadow));
        FFrameHotColor = static_cast<TColor>(s.ReadInteger(Section, "FrameHotColor", clBtnShadow));
        // Keeps a damaged or foreign number inside the enum before the cast: 42 becomes 10 and -3
        // becomes 0.
        FFrameHotStyle = static_cast<TFrameStyle>(std::clamp(s.ReadInteger(Section, "FrameHotStyle", fsFlatBold), 0, 10));
        FFrameHotTrack = s.ReadBool(Section, "FrameHotTrack", false);
        TSides sides;
        // The set is stored as four flags, and a missing flag counts as true, so a section without
        // them gives all four sides.
        if (s.ReadBool(Section, "FrameSides_Left", true)) sides << sdLeft;
        if (s.ReadBool(Section, "FrameSides_Top", true)) sides << sdTop;
        if (s.ReadBool(Section, "FrameSides_Right", true)) sides << sdRight;
        if (s.ReadBool(Section, "FrameSides_Bottom", true)) sides << sdBottom;
        FFrameSides = sides;
        FFrameStyle = static_cast<TFrameStyle>(std::clamp(s.ReadInteger(Section, "FrameStyle", fsFlat), 0, 10));
        FFrameVisible = s.ReadBool(Section, "FrameVisible", false);
        FFramingPreference =
            static_cast<TFramingPreference>(std::clamp(s.ReadInteger(Section, "FramingPreference", fpXPThemes), 0, 1));
    } catch (...) {
        // Settings read before the failure stay in place and are pushed here; the exception then
        // goes on to the caller.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Writes the keys that Load reads; a key renamed here must be renamed there too. Enums are stored
// as numbers, so reordering one changes the meaning of saved settings.
void TKwFrameController::Save(const AnsiString& Section) {
    if (!FRegIniFile)
        throw ENoRegIniFile("Cannot save Custom Framing settings--No TKwRegIniFile component specified");
    TKwRegIniFile& s = *FRegIniFile;
    s.WriteInteger(Section, "Color", FColor);
    s.WriteInteger(Section, "FlatButtonColor", FFlatButtonColor);
    s.WriteBool(Section, "FlatButtons", FFlatButtons);
    s.WriteInteger(Section, "DisabledColor", FDisabledColor);
    s.WriteInteger(Section, "ReadOnlyColor", FReadOnlyColor);
    s.WriteBool(Section, "ReadOnlyColorOnFocus", FReadOnlyColorOnFocus);
    s.WriteInteger(Section, "FocusColor", FFocusColor);
    s.WriteInteger(Section, "FrameColor", FFrameColor);
    s.WriteInteger(Section, "FrameHotColor", FFrameHotColor);
    s.WriteInteger(Section, "FrameHotStyle", FFrameHotStyle);
    s.WriteBool(Section, "FrameHotTrack", FFrameHotTrack);
    s.WriteBool(Section, "FrameSides_Left", FFrameSides.Contains(sdLeft));
    s.WriteBool(Section, "FrameSides_Top", FFrameSides.Contains(sdTop));
    s.WriteBool(Section, "FrameSides_Right", FFrameSides.Contains(sdRight));
    s.WriteBool(Section, "FrameSides_Bottom", FFrameSides.Contains(sdBottom));
    s.WriteInteger(Section, "FrameStyle", FFrameStyle);
    s.WriteBool(Section, "FrameVisible", FFrameVisible);
    s.WriteInteger(Section, "FramingPreference", FFramingPreference);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TKwDialogComponent)
void TKwDialogComponent::DescribeClass(TClassBuilder<TKwDialogComponent>& c) {
    using T = TKwDialogComponent;
    c.Property("CenterToParent", &T::CenterToParent, &T::SetCenterToParent).Default(false);
    c.Property("OriginLeft", &T::OriginLeft).Default(100);
    c.Property("OriginTop", &T::OriginTop).Default(100);
    // CenterToParent sets the position as it is read (it comes first): the
    // position is written whenever it is not the one that setting gives.
    c.Property("Position", &T::Position, &T::SetPosition)
        .Default(poScreenCenter)
        .InstanceDefault([](const T& d) { return d.CenterToParent() ? poOwnerFormCenter : poScreenCenter; });
}

TKwDialogComponent::TKwDialogComponent(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Starts from a copy of the owner form's font, so later changes to the form's font do not
    // carry over. A null owner or one that is not a form fails the cast and gets the fixed font
    // below.
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
        FFont->Assign(form->Font());
    } else {
        FFont->SetName("MS Sans Serif");
        FFont->SetSize(8);
        FFont->SetStyle(TFontStyles{});
    }
}

TKwDialogComponent::~TKwDialogComponent() = default;

// Copies Value into the component's own font; the caller keeps its object.
void TKwDialogComponent::SetFont(TFont* Value) { FFont->Assign(Value); }

// Replaces Position in both directions: with Position at some third value, switching this off
// gives poScreenCenter and does not bring the earlier value back.
void TKwDialogComponent::SetCenterToParent(bool Value) {
    FCenterToParent = Value;
    FPosition = Value ? poOwnerFormCenter : poScreenCenter;
}

// Applies Position alone; OriginLeft and OriginTop are not used here. Form must not be null.
void TKwDialogComponent::CenterForm(TCustomForm* Form) { Form->SetPosition(FPosition); }
