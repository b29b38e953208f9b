// KwFraming: the framing state that the library's framed edits, memos, list
// boxes and combo boxes share: frame styles and colours, the state colours
// (idle, focused, disabled, read-only), the frame controller link, which of
// them a form stream stores, the obsolete properties of older streams, and
// the frame painting itself. Each control keeps one TKwFraming and publishes
// its fields under the same names through DescribeFraming; TKwFramed puts
// the setters, the controller link and the frame painting that they all run
// the same way between a control and its platform base.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"

#include "controls/KwGrafx.h"

#include <functional>
#include <memory>

class TFiler;

// What an input method does on entering a control. Edits, list and combo
// boxes keep it (with the input method's name) so that forms carrying it
// load and write it back; no input method is driven here.
enum TImeMode : std::uint8_t {
    imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChineseClose,
    imChineseOpen, imHanguel, imHangul
};
KW_ENUM_INFO(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
             imChineseClose, imChineseOpen, imHanguel, imHangul)

struct TKwFraming {
    TColor DisabledColor = clBtnFace;
    TColor FocusColor = clWindow;
    TColor IdleColor = clWindow;
    TColor FrameColor = clBtnShadow;
    TColor FrameHotColor = clBtnShadow;
    TColor ReadOnlyColor = clInfoBk;
    bool ReadOnlyColorOnFocus = false;
    bool FrameHotTrack = false;
    TFrameStyle FrameHotStyle = fsFlatBold;
    TSides FrameSides = AllSides;
    TFrameStyle FrameStyle = fsFlat;
    bool FrameVisible = false;
    TFramingPreference FramingPreference = fpXPThemes;
    TKwFrameController* FrameController = nullptr;
    TKwFrameControllerNotifications Notifications = AllFrameControllerNotifications();
    bool ApplyingColors = false;
    bool FrameHot = false;       // the mouse is over the control
    bool FrameFocused = false;   // the control has the focus

    // Whether the frame controller sets this property (so the stream does not).
    bool Governs(TKwFrameControllerProperty p) const { return FrameController && Notifications.Contains(p); }
    // The colour for the state: disabled, then focused, then read-only, else idle.
    TColor StateColor(bool Enabled, bool Focused, bool ReadOnly) const;
    // An outside change of Color: the idle colour follows it, and the focus
    // colour too while it was the idle colour.
    void TrackColor(TColor NewColor);
    bool UseThemes() const;
    // The custom frame over the whole window (Width x Height) in the hot or
    // resting style; nothing when the frame is hidden or left to the style.
    void PaintFrame(TCanvas* Canvas, int Width, int Height, TColor ControlColor, bool HotOrFocused) const;
};

// Reads the three obsolete framing properties of older streams: "FrameFlat"
// (hot tracking; True also means status and lowered styles),
// "FrameFocusStyle" (the hot style) and "FrameFlatStyle" (dropped).
void DefineObsoleteFramingProps(TFiler* Filer, const std::function<void(bool)>& SetFrameHotTrack,
                                const std::function<void(TFrameStyle)>& SetFrameStyle,
                                const std::function<void(TFrameStyle)>& SetFrameHotStyle);

// Declares the framing getters and stream predicates inside a control class
// holding `TKwFraming FFraming`; the setters are the class's own.
#define KW_FRAMING_ACCESSORS                                                                                 \
public:                                                                                                      \
    TColor DisabledColor() const { return FFraming.DisabledColor; }                                         \
    TColor FocusColor() const { return FFraming.FocusColor; }                                               \
    TColor FrameColor() const { return FFraming.FrameColor; }                                               \
    TColor FrameHotColor() const { return FFraming.FrameHotColor; }                                         \
    TColor ReadOnlyColor() const { return FFraming.ReadOnlyColor; }                                         \
    bool ReadOnlyColorOnFocus() const { return FFraming.ReadOnlyColorOnFocus; }                             \
    bool FrameHotTrack() const { return FFraming.FrameHotTrack; }                                           \
    TFrameStyle FrameHotStyle() const { return FFraming.FrameHotStyle; }                                    \
    TSides FrameSides() const { return FFraming.FrameSides; }                                               \
    TFrameStyle FrameStyle() const { return FFraming.FrameStyle; }                                          \
    bool FrameVisible() const { return FFraming.FrameVisible; }                                             \
    TFramingPreference FramingPreference() const { return FFraming.FramingPreference; }                     \
    TKwFrameController* FrameController() const { return FFraming.FrameController; }                        \
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FFraming.Notifications; } \
    void SetFrameControllerNotifications(TKwFrameControllerNotifications v) { FFraming.Notifications = v; } \
    TColor StreamedColor() const { return this->Color(); } /* the Color a form stream keeps */             \
    bool ColorStored() const { return this->Enabled() && !FFraming.Governs(fcpColor); }                     \
    bool FocusColorStored() const {                                                                          \
        return !FFraming.Governs(fcpFocusColor) && ColorToRGB(FFraming.FocusColor) != ColorToRGB(this->Color()); \
    }                                                                                                        \
    bool DisabledColorStored() const { return !FFraming.Governs(fcpDisabledColor); }                        \
    bool ReadOnlyColorStored() const { return !FFraming.Governs(fcpReadOnlyColor); }                        \
    bool ReadOnlyColorOnFocusStored() const { return !FFraming.Governs(fcpReadOnlyColorOnFocus); }          \
    bool FrameColorStored() const { return !FFraming.Governs(fcpFrameColor); }                              \
    bool FrameHotColorStored() const { return !FFraming.Governs(fcpFrameHotColor); }                        \
    bool FrameHotTrackStored() const { return !FFraming.Governs(fcpFrameHotTrack); }                        \
    bool FrameHotStyleStored() const { return !FFraming.Governs(fcpFrameHotStyle); }                        \
    bool FrameSidesStored() const { return !FFraming.Governs(fcpFrameSides); }                              \
    bool FrameStyleStored() const { return !FFraming.Governs(fcpFrameStyle); }                              \
    bool FrameVisibleStored() const { return !FFraming.Governs(fcpFrameVisible); }                          \
    bool FramingPreferenceStored() const { return !FFraming.Governs(fcpFramingPreference); }                \
                                                                                                             \
protected:                                                                                                   \
    TKwFraming FFraming;

// Publishes the framing properties every framed control shares (Color and
// the frame; ReadOnlyColor only where WithReadOnly).
template <class T, bool WithReadOnly = true>
void DescribeFraming(TClassBuilder<T>& c) {
    c.Property("Color", &T::StreamedColor, &TControl::SetColor).Default(clWindow).Stored(&T::ColorStored);
    c.Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor)
        .Default(clBtnFace)
        .Stored(&T::DisabledColorStored);
    // Written whenever it differs from Color, the window colour too: read back
    // without it, the focus colour would follow the streamed Color.
    c.Property("FocusColor", &T::FocusColor, &T::SetFocusColor).NoDefault().Stored(&T::FocusColorStored);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow).Stored(&T::FrameColorStored);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor)
        .Default(clBtnShadow)
        .Stored(&T::FrameHotColorStored);
    c.Property("FrameHotTrack", &T::FrameHotTrack, &T::SetFrameHotTrack)
        .Default(false)
        .Stored(&T::FrameHotTrackStored);
    c.Property("FrameHotStyle", &T::FrameHotStyle, &T::SetFrameHotStyle)
        .Default(fsFlatBold)
        .Stored(&T::FrameHotStyleStored);
    c.Property("FrameSides", &T::FrameSides, &T::SetFrameSides).Default(AllSides).Stored(&T::FrameSidesStored);
    c.Property("FrameStyle", &T::FrameStyle, &T::SetFrameStyle).Default(fsFlat).Stored(&T::FrameStyleStored);
    c.Property("FrameVisible", &T::FrameVisible, &T::SetFrameVisible)
        .Default(false)
        .Stored(&T::FrameVisibleStored);
    c.Property("FramingPreference", &T::FramingPreference, &T::SetFramingPreference)
        .Default(fpXPThemes)
        .Stored(&T::FramingPreferenceStored);
    if constexpr (WithReadOnly) {
        c.Property("ReadOnlyColor", &T::ReadOnlyColor, &T::SetReadOnlyColor)
            .Default(clInfoBk)
            .Stored(&T::ReadOnlyColorStored);
        c.Property("ReadOnlyColorOnFocus", &T::ReadOnlyColorOnFocus, &T::SetReadOnlyColorOnFocus)
            .Default(false)
            .Stored(&T::ReadOnlyColorOnFocusStored);
    }
}

// ---------------------------------------------------------------------------
// The framing that every framed control runs the same way, between the
// control and its platform base: the setters, the frame controller link, the
// obsolete stream properties, the state colour and the custom frame painted
// in the non-client area. A control answers FramingFocused and
// FramingReadOnly for its own state and overrides what it does differently
// (a drop button, a frame in the client area).
template <class Base>
class TKwFramed : public Base {
    KW_FRAMING_ACCESSORS
public:
    explicit TKwFramed(TComponent* AOwner) : Base(AOwner), FFrameCanvas(std::make_unique<TControlCanvas>()) {}
    ~TKwFramed() override {
        this->Destroying();
        if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
    }

    TColor IdleColor() const { return FFraming.IdleColor; }
    bool FrameHot() const { return FFraming.FrameHot; }

    virtual void SetDisabledColor(TColor Value) {
        FFraming.DisabledColor = Value;
        if (!this->Enabled()) UpdateColors();
    }
    virtual void SetFocusColor(TColor Value) {
        FFraming.FocusColor = Value;
        if (FramingFocused()) UpdateColors();
    }
    virtual void SetReadOnlyColor(TColor Value) {
        FFraming.ReadOnlyColor = Value;
        if (FramingReadOnly()) UpdateColors();
    }
    void SetReadOnlyColorOnFocus(bool Value) {
        FFraming.ReadOnlyColorOnFocus = Value;
        UpdateColors();
    }
    virtual void SetFrameColor(TColor Value) { ChangeFrame(FFraming.FrameColor, Value); }
    virtual void SetFrameHotColor(TColor Value) { ChangeFrame(FFraming.FrameHotColor, Value); }
    virtual void SetFrameHotStyle(TFrameStyle Value) { ChangeFrame(FFraming.FrameHotStyle, Value); }
    virtual void SetFrameSides(TSides Value) { ChangeFrame(FFraming.FrameSides, Value); }
    virtual void SetFrameStyle(TFrameStyle Value) { ChangeFrame(FFraming.FrameStyle, Value); }
    virtual void SetFrameHotTrack(bool Value) {
        if (FFraming.FrameHotTrack == Value) return;
        FFraming.FrameHotTrack = Value;
        if (Value) {
            SetFrameVisible(true);
            if (!this->ComponentState().Contains(csLoading)) FFraming.FrameSides = AllSides;
        }
        RepaintFrame();
        this->Invalidate();
    }
    virtual void SetFrameVisible(bool Value) {
        if (FFraming.FrameVisible == Value) return;
        FFraming.FrameVisible = Value;
        if (Value) this->Ctl3D = true;
        if (this->HandleAllocated()) this->RecreateWnd();
    }
    virtual void SetFramingPreference(TFramingPreference Value) {
        if (FFraming.FramingPreference == Value) return;
        FFraming.FramingPreference = Value;
        if (Value == fpCustomFraming) RepaintFrame();
    }
    virtual void SetFrameController(TKwFrameController* Value) {
        if (FFraming.FrameController == Value) return;
        if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
        FFraming.FrameController = Value;
        if (Value) {
            Value->AddControl(this);
            Value->FreeNotification(this);
        }
    }
    virtual bool UseThemes() const { return FFraming.UseThemes(); }

    // The colour for the state (nothing while the form is loading). The colour
    // already shown is not set again: setting it would cut the link to the
    // parent's colour.
    virtual void UpdateColors() {
        if (this->ComponentState().Contains(csLoading)) return;
        const TColor c = FFraming.StateColor(this->Enabled(), FramingFocused(), FramingReadOnly());
        if (c == this->Color()) return;
        TFlagUp up(FFraming.ApplyingColors);
        this->SetColor(c);
    }
    // Focus (ViaMouse False) or hover changed: the hot frame, then the colour.
    virtual void UpdateFrame(bool ViaMouse, bool Active) {
        if (ViaMouse)
            FFraming.FrameHot = Active;
        else
            FFraming.FrameFocused = Active;
        if (FFraming.FrameHotTrack) RepaintFrame();
        UpdateColors();
    }
    virtual void RepaintFrame() {
        if (this->HandleAllocated()) InvalidateWindowFrame(this->WindowHandle(), this->ClientRect());
    }

    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FFraming.FrameController) FFraming.FrameController = nullptr;
    }
    void DefineProperties(TFiler* Filer) override {
        Base::DefineProperties(Filer);
        DefineObsoleteFramingProps(
            Filer, [this](bool v) { SetFrameHotTrack(v); }, [this](TFrameStyle v) { SetFrameStyle(v); },
            [this](TFrameStyle v) { SetFrameHotStyle(v); });
    }

protected:
    virtual bool FramingFocused() const { return FFraming.FrameFocused; }
    virtual bool FramingReadOnly() const { return false; }
    // After loading: the state colour and the resting frame.
    void FramingLoaded() {
        UpdateColors();
        UpdateFrame(false, false);
    }
    // CM_COLORCHANGED from outside: the idle colour (and an equal focus
    // colour) follow the new colour.
    void TrackColorChange() {
        if (!FFraming.ApplyingColors) FFraming.TrackColor(this->Color());
    }
    // After the base's non-client painting: the custom frame over the whole
    // window, in the hot style while hot or focused. The device context goes
    // back also when painting fails. True when a frame was painted.
    bool PaintFramingFrame() {
        if (!FFraming.FrameVisible || UseThemes() || !this->HandleAllocated()) return false;
        HWND wnd = this->WindowHandle();
        HDC dc = GetWindowDC(wnd);
        FFrameCanvas->SetHandle(dc);
        try {
            FFraming.PaintFrame(FFrameCanvas.get(), this->Width(), this->Height(), this->Color(),
                                FramingFocused() || FFraming.FrameHot);
        } catch (...) {
            FFrameCanvas->SetHandle(HDC(nullptr));
            ReleaseDC(wnd, dc);
            throw;
        }
        FFrameCanvas->SetHandle(HDC(nullptr));
        ReleaseDC(wnd, dc);
        return true;
    }
    TControlCanvas* FrameCanvas() const { return FFrameCanvas.get(); }

private:
    template <class V>
    void ChangeFrame(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        RepaintFrame();
    }
    std::unique_ptr<TControlCanvas> FFrameCanvas;
};
