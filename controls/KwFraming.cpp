// KwFraming: the framing state shared by the framed controls.
#include "controls/KwFraming.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"

// Decides which colour a framed control shows and paints its custom frame, both from the shared
// framing state. The state colour follows a fixed precedence, and the frame is drawn only while it
// is visible and not left to the themes. The last function registers read handlers that turn
// obsolete stream properties into calls of the current setters.
TColor TKwFraming::StateColor(bool Enabled, bool Focused, bool ReadOnly) const {
    if (!Enabled) return DisabledColor;
    if (Focused) return (ReadOnly && ReadOnlyColorOnFocus) ? ReadOnlyColor : FocusColor;
    if (ReadOnly) return ReadOnlyColor;
    return IdleColor;
}

void TKwFraming::TrackColor(TColor NewColor) {
    // Compared before IdleColor is overwritten: afterwards the old idle colour is gone, and a
    // focus colour that matched it would stay behind.
    if (FocusColor == IdleColor) FocusColor = NewColor;
    IdleColor = NewColor;
}

bool TKwFraming::UseThemes() const { return FramingPreference == fpXPThemes && KwThemesEnabled(); }

void TKwFraming::PaintFrame(TCanvas* Canvas, int Width, int Height, TColor ControlColor, bool HotOrFocused) const {
    if (!FrameVisible || UseThemes()) return;
    if (FrameHotTrack && HotOrFocused)
        DrawFrame(Canvas, Width, Height, FrameHotStyle, ControlColor, FrameHotColor, FrameSides, false);
    else
        DrawFrame(Canvas, Width, Height, FrameStyle, ControlColor, FrameColor, FrameSides, false);
}

void DefineObsoleteFramingProps(TFiler* Filer, const std::function<void(bool)>& SetFrameHotTrack,
                                const std::function<void(TFrameStyle)>& SetFrameStyle,
                                const std::function<void(TFrameStyle)>& SetFrameHotStyle) {
    Filer->DefineProperty(
        "FrameFlat",
        [=](TReader* r) {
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
        [=](TReader* r) {
            const int v = EnumTypeInfo(static_cast<TFrameStyleEx*>(nullptr)).Value(r->ReadIdent());
            // The identifier is consumed from the stream either way. A negative value, or a style
            // only borders know, leaves the hot style unchanged, which keeps the cast in range.
            if (v >= 0 && IsFrameStyle(static_cast<TFrameStyleEx>(v))) SetFrameHotStyle(static_cast<TFrameStyle>(v));
        },
        nullptr, false);
    Filer->DefineProperty("FrameFlatStyle", [](TReader* r) { TKwOldPropReader::ReadOldEnumProp(r); }, nullptr, false);
}
