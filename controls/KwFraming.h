// KwFraming: the framing state that the library's framed edits, memos, list
// boxes and combo boxes share: frame styles and colours, the state colours
// (idle, focused, disabled, read-only), the frame controller link, which of
// them a form stream stores, the obsolete properties of older streams, and
// the frame painting itself. Each control keeps one TKwFraming and publishes
// its fields under the same names through DescribeFraming.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"

#include <functional>

class TFiler;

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
    bool ColorStored() const { return Enabled() && !FFraming.Governs(fcpColor); }                           \
    bool FocusColorStored() const {                                                                          \
        return !FFraming.Governs(fcpFocusColor) && ColorToRGB(FFraming.FocusColor) != ColorToRGB(Color());   \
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
    c.Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow).Stored(&T::ColorStored);
    c.Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor)
        .Default(clBtnFace)
        .Stored(&T::DisabledColorStored);
    c.Property("FocusColor", &T::FocusColor, &T::SetFocusColor).Default(clWindow).Stored(&T::FocusColorStored);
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
