// KwPrgres: the window-less progress bar: a plain, LED or gradient bar with an
// optional percent text inside its own border, and a parts counter that turns
// steps of a task into a percentage.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "platform/win/Controls.h"

using TProgressChangeEvent = TClosure<TObject* /*Sender*/, Word /*Percent*/>;
using TUnsignedLongint = LongInt;  // 0 .. 2147483647

// A progress bar without a window of its own, which can be driven in two ways: by writing Percent,
// or by setting TotalParts and then reporting steps through PartsComplete or IncParts. Both end in
// SetPercent, which raises OnChange and repaints. Writing Percent does not touch the part counts.
// Looks come from the bar's own properties, or from a frame controller through
// CustomFramingChanged.
class TKwCustomProgressBar : public TGraphicControl, public IKwCustomFramingNotification {
    KW_CLASS(TKwCustomProgressBar, TGraphicControl)
public:
    explicit TKwCustomProgressBar(TComponent* AOwner);
    ~TKwCustomProgressBar() override;

    TBarStyle BarStyle() const { return FBarStyle; }
    // Also resets ShowPercent and InteriorOffset to suit the style, so set those two afterwards.
    virtual void SetBarStyle(TBarStyle Value);
    Word Percent() const { return FPercent; }
    virtual void SetPercent(Word Value);
    bool ShowPercent() const { return FShowPercent; }
    virtual void SetShowPercent(bool Value);
    TUnsignedLongint TotalParts() const { return FTotalParts; }
    // Restarts the count at 0, so it has to come before the first PartsComplete or IncParts of a
    // task.
    virtual void SetTotalParts(TUnsignedLongint Value);
    TUnsignedLongint PartsComplete() const { return FPartsComplete; }
    virtual void SetPartsComplete(TUnsignedLongint Value);
    TOrientation Orientation() const { return FOrientation; }
    // Does not swap width and height, and SetBounds picks the orientation again from the new
    // shape.
    virtual void SetOrientation(TOrientation Value);
    // Vertical when the bar is narrower than it is high.
    TOrientation OrientationOfBounds() const { return Width() < Height() ? orVertical : orHorizontal; }
    int NumSegments() const { return FNumSegments; }
    virtual void SetNumSegments(int Value);
    TColor BarColor() const { return FBarColor; }
    // Gives the font the same colour, except while a form is being read.
    virtual void SetBarColor(TColor Value);
    TColor BarColorStop() const { return FBarColorStop; }
    void SetBarColorStop(TColor Value);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TColor BackColorStop() const { return FBackColorStop; }
    void SetBackColorStop(TColor Value);
    KwCommon::TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(KwCommon::TGradientDirection Value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    int BevelWidth() const { return FBevelWidth; }
    virtual void SetBevelWidth(int Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    Byte InteriorOffset() const { return FInteriorOffset; }
    virtual void SetInteriorOffset(Byte Value);
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    // The controller is not owned by the bar. Null detaches it.
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    // Only stores the set; it takes effect the next time CustomFramingChanged runs.
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }
    // Raised when Percent really changes, not for each part: with 1000 parts, going from 10 to 11
    // leaves it at 1 and raises nothing.
    TProgressChangeEvent OnChange;

    // The sum is made in 64 bits and capped, so 2147483640 + 10 becomes 2147483647 instead of
    // overflowing. SetPartsComplete then holds it to the total.
    void IncParts(TUnsignedLongint N) { SetPartsComplete(static_cast<TUnsignedLongint>(
        std::min<Int64>(static_cast<Int64>(FPartsComplete) + N, 2147483647))); }
    void IncPartsByOne() { IncParts(1); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;
    void CustomFramingChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    // Derived classes can override this to react to a new percentage; without the inherited call
    // OnChange is not raised.
    virtual void PercentChanged() { OnChange(this, FPercent); }
    void Paint() override;

private:
    TBarStyle FBarStyle = bsTraditional;
    // Not limited to 100 by SetPercent, and not always derived from the parts, since it can be
    // written directly.
    Word FPercent = 0;
    bool FShowPercent = true;
    // Zero means that no parts are being counted.
    TUnsignedLongint FTotalParts = 0;
    // Stays within 0 to FTotalParts, except while a form is read; Loaded restores the rule.
    TUnsignedLongint FPartsComplete = 0;
    TOrientation FOrientation = orHorizontal;
    // Held within 1 to 100 by its setter.
    int FNumSegments = 20;
    TColor FBarColor = clHighlight;
    TColor FBarColorStop = clGradientActiveCaption;
    TColor FBackColor = clWhite;
    TColor FBackColorStop = clBtnFace;
    KwCommon::TGradientDirection FGradientDirection = KwCommon::gdHorizontalCenter;
    TFrameStyleEx FBorderOuter = fsLowered;
    TFrameStyleEx FBorderInner = fsNone;
    int FBorderWidth = 0;
    TColor FBorderColor = clBtnFace;
    // Held at 1 or more by its setter.
    int FBevelWidth = 1;
    TColor FFlatColor = clBtnShadow;
    // Set to 0 when a frame controller supplies the flat colour.
    int FFlatColorAdjustment = 30;
    // Thickness in pixels of the back-coloured ring between border and bar; 0 draws none.
    Byte FInteriorOffset = 0;
    bool FThemeAware = true;
    // Not owned. Notification sets it to null when the controller is freed.
    TKwFrameController* FFrameController = nullptr;
    // Selects which of the controller's settings the bar takes over.
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
};

// Adds no behaviour of its own; its class description publishes the inherited properties for
// forms.
class TKwProgressBar : public TKwCustomProgressBar {
    KW_CLASS(TKwProgressBar, TKwCustomProgressBar)
public:
    explicit TKwProgressBar(TComponent* AOwner) : TKwCustomProgressBar(AOwner) {}
};

// PartsComplete / TotalParts as a whole percentage, halves to the even
// neighbour, computed without overflow for any part counts.
Word PartsPercent(TUnsignedLongint PartsComplete, TUnsignedLongint TotalParts);
