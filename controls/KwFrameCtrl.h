// KwFrameCtrl: the frame controller: one set of framing and colour settings
// pushed to every control registered with it, so a form's controls look alike
// and change together; the settings can be kept in a settings store.
#pragma once

#include "controls/KwCommon.h"
#include "platform/win/Forms.h"

#include <memory>
#include <vector>

// Declares a controller that shares one set of frame and colour settings among registered
// controls, and a base for dialog components with their font, position and frame values. Setters
// on the controller store a value and pass its enum tag to UpdateFrames, which hands it on to the
// controls unless an update is open. The controller points to its controls and settings store
// without owning them, and relies on Notification to hear when one is destroyed. The dialog
// component does own its font.
class TKwRegIniFile;

// The order is part of the contract: the values serve as bit positions in the notification set and
// as indexes into the property name table. fcpAll must stay last, as it marks a full push and is
// no setting itself.
enum TKwFrameControllerProperty : std::uint8_t {
    fcpColor, fcpFocusColor, fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpParentColor,
    fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle,
    fcpFrameSides, fcpFrameStyle, fcpFrameVisible, fcpFramingPreference, fcpAll
};
KW_ENUM_INFO(TKwFrameControllerProperty, fcpColor, fcpFocusColor, fcpDisabledColor, fcpReadOnlyColor,
             fcpReadOnlyColorOnFocus, fcpParentColor, fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor,
             fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle, fcpFrameSides, fcpFrameStyle, fcpFrameVisible,
             fcpFramingPreference, fcpAll)
using TKwFrameControllerPropertyConnection = TKwFrameControllerProperty;  // fcpColor .. fcpFramingPreference
using TKwFrameControllerNotifications = TSet<TKwFrameControllerProperty>;
// Every setting a control can take (fcpAll excluded).
TKwFrameControllerNotifications AllFrameControllerNotifications();

class TKwFrameController : public TComponent {
    KW_CLASS(TKwFrameController, TComponent)
public:
    explicit TKwFrameController(TComponent* AOwner);
    ~TKwFrameController() override;

    // Registers a component (once) and gives it every setting.
    void AddControl(TComponent* AComponent);
    void RemoveControl(TComponent* AComponent);
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Calls nest, and each needs its own EndUpdate, also when an exception is thrown; until the
    // last one, setters change fields without reaching the controls.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Has no effect while an update is open; the closing EndUpdate does the same push.
    void UpdateControls() { UpdateFrames(fcpAll); }
    virtual void UpdateControlFrame(TComponent* AComponent, TKwFrameControllerProperty Property);
    virtual void UpdateFrames(TKwFrameControllerProperty Property);

    // Raise ENoRegIniFile without a settings store.
    void Load(const AnsiString& Section);
    void Save(const AnsiString& Section);

    void Assign(TPersistent* Source) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;

    TColor Color() const { return FColor; }
    // Can also move FocusColor, and turns ParentColor off.
    virtual void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    virtual void SetParentColor(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor Value);
    bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
    virtual void SetReadOnlyColorOnFocus(bool Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    // Switching it on can also change FrameVisible and FrameSides.
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    TKwRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TKwRegIniFile* Value);

private:
    bool ColorStored() const { return !FParentColor; }
    template <class V>
    void Change(V& field, V value, TKwFrameControllerProperty property) {
        // Setting the current value again costs no push. The field is assigned first because
        // UpdateFrames reads the new value from it.
        if (field == value) return;
        field = value;
        UpdateFrames(property);
    }

    TColor FColor = clWindow;
    bool FParentColor = false;
    TColor FFlatButtonColor = clBtnFace;
    bool FFlatButtons = true;
    TColor FDisabledColor = clBtnFace;
    TColor FReadOnlyColor = clInfoBk;
    bool FReadOnlyColorOnFocus = false;
    TColor FFocusColor = clWindow;
    TColor FFrameColor = clBtnShadow;
    TColor FFrameHotColor = clBtnShadow;
    bool FFrameHotTrack = false;
    TFrameStyle FFrameHotStyle = fsFlatBold;
    TSides FFrameSides = AllSides;
    TFrameStyle FFrameStyle = fsFlat;
    bool FFrameVisible = false;
    TFramingPreference FFramingPreference = fpXPThemes;
    TKwRegIniFile* FRegIniFile = nullptr;
    // Open BeginUpdate calls; pushes through UpdateFrames run only at 0.
    int FUpdateCount = 0;
    // Not owned, without null or duplicate entries, in order of registration.
    std::vector<TComponent*> FControls;
};

// Base of the library's dialog components: where and how the dialog form
// appears, and its framing.

class TKwDialogComponent : public TComponent {
    KW_CLASS(TKwDialogComponent, TComponent)
public:
    explicit TKwDialogComponent(TComponent* AOwner);
    ~TKwDialogComponent() override;

    // The component keeps ownership, so the pointer is valid no longer than the component. Changes
    // made through it act on the component's own font.
    TFont* Font() const { return FFont.get(); }
    virtual void SetFont(TFont* Value);
    bool CenterToParent() const { return FCenterToParent; }
    virtual void SetCenterToParent(bool Value);
    int OriginLeft = 100;
    int OriginTop = 100;
    TPosition Position() const { return FPosition; }
    // Leaves CenterToParent as it is, so the two can disagree; CenterForm goes by the position.
    void SetPosition(TPosition Value) { FPosition = Value; }
    // Gives Form this component's position.
    void CenterForm(TCustomForm* Form);

    // Plain public values from here on: assigning one runs no code and updates no form already
    // shown.
    int Height = 300;
    int Width = 350;
    int HelpContext = 0;
    TColor FrameColor = clBtnShadow;
    TFrameStyle FrameStyle = fsFlat;
    bool FrameVisible = false;
    TFramingPreference FramingPreference = fpXPThemes;
    AnsiString CaptionOK = "OK";
    AnsiString CaptionCancel = "Cancel";
    AnsiString CaptionHelp = "&Help";

private:
    // Created in the constructor and never replaced; SetFont copies into it, so Font() keeps
    // returning the same object.
    std::unique_ptr<TFont> FFont;
    bool FCenterToParent = false;
    TPosition FPosition = poScreenCenter;
};
