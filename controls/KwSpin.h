// KwSpin: the spin family. TKwSpinner is a self-drawn integer value control:
// the value in the middle, a minus button at the left edge and a plus button
// at the right, with hot tracking, auto-repeat while a button is held,
// keyboard and wheel stepping, hexadecimal display and optional images.
#pragma once

#include "controls/KwFrameCtrl.h"
#include "platform/gdi/ImgList.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Controls.h"

#include <memory>

enum TKwSpinnerArea : std::uint8_t { saValue, saMinusButton, saPlusButton };
using TKwSpinnerEvent = TClosure<TObject* /*Sender*/, int /*NewValue*/, bool& /*AllowChange*/>;
using TKwSpinnerIncDecEvent = TClosure<TObject* /*Sender*/, int /*Amount*/>;

class TKwSpinner : public TCustomControl, public IKwCustomFramingNotification {
    KW_CLASS(TKwSpinner, TCustomControl)
public:
    explicit TKwSpinner(TComponent* AOwner);
    ~TKwSpinner() override;

    int Value() const { return FValue; }
    virtual void SetValue(int Value);
    int Min() const { return FMin; }
    virtual void SetMin(int Value);
    int Max() const { return FMax; }
    virtual void SetMax(int Value);
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value) { FPageSize = Value; }
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor Value);
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }
    bool ShowHexValue() const { return FShowHexValue; }
    virtual void SetShowHexValue(bool Value);
    const AnsiString& HexValuePrefix() const { return FHexValuePrefix; }
    virtual void SetHexValuePrefix(const AnsiString& Value);
    bool HexValuePrefixStored() const { return FHexValuePrefix != "$"; }
    bool ShowFocusRect() const { return FShowFocusRect; }
    void SetShowFocusRect(bool Value) { FShowFocusRect = Value; Invalidate(); }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    virtual int GetImageIndex(int Index) const { return Index == 1 ? FImageIndexMinus : FImageIndexPlus; }
    virtual void SetImageIndex(int Index, int Value);
    int ImageIndexMinus() const { return GetImageIndex(1); }
    void SetImageIndexMinus(int Value) { SetImageIndex(1, Value); }
    int ImageIndexPlus() const { return GetImageIndex(2); }
    void SetImageIndexPlus(int Value) { SetImageIndex(2, Value); }
    // Both glyphs answer one empty bitmap, never drawn.
    TBitmap* GlyphMinus() const { return FGlyph.get(); }
    TBitmap* GlyphPlus() const { return FGlyph.get(); }

    virtual int CheckValue(int Value) const;
    virtual void IncValue(int Amount);
    virtual void DecValue(int Amount);
    TKwSpinnerArea AreaAt(int X, int Y) const;
    bool MinusPressed() const { return FMinusPressed; }
    bool PlusPressed() const { return FPlusPressed; }
    bool MinusHot() const { return FMinusHot; }
    bool PlusHot() const { return FPlusHot; }

    void CustomFramingChanged() override;

    TNotifyEvent OnChange;
    TKwSpinnerEvent OnChanging;
    TKwSpinnerIncDecEvent OnIncrement;
    TKwSpinnerIncDecEvent OnDecrement;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DrawFrame();
    virtual void DrawValue();
    virtual void DrawButton(TKwSpinnerArea Area, bool Down, const TRect& R);
    virtual bool CanChange(int NewValue);
    virtual void Change() { OnChange(this); }
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    void TimerExpired(TObject* Sender);
    void ImagesChanged(TObject* Sender);
    void CheckImageSize();
    void UpdateHot(TKwSpinnerArea Area);
    int FValue = 0;
    int FMin = 0;
    int FMax = 100;
    bool FCheckRange = false;
    int FIncrement = 1;
    int FPageSize = 10;
    TColor FButtonColor = clBtnFace;
    int FButtonWidth = 18;
    TColor FFrameColor = clBtnShadow;
    TKwFrameController* FFrameController = nullptr;
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
    bool FShowHexValue = false;
    AnsiString FHexValuePrefix = "$";
    bool FShowFocusRect = true;
    bool FTabOnEnter = false;
    bool FThemeAware = true;
    TCustomImageList* FImages = nullptr;
    int FImageIndexMinus = -1;
    int FImageIndexPlus = -1;
    std::unique_ptr<TBitmap> FGlyph;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TTimer> FRepeatTimer;
    Word FInitialDelay = 400;
    Word FDelay = 100;
    bool FMinusPressed = false;
    bool FPlusPressed = false;
    bool FMinusHot = false;
    bool FPlusHot = false;
    TKwSpinnerArea FLastHot = saValue;
};
