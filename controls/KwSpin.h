// KwSpin: the spin family. TKwRapidFireButton is a speed button that repeats
// its click while held; TKwSpinButtons a windowed pair of repeating control
// buttons (up/down or right/left) that hands the focus to an associated
// control; TKwSpinEdit a
// framed edit for a number with such a pair inside its right edge, stepping
// by Increment or PageSize within Min and Max and showing Decimals digits.
// TKwSpinner is a self-drawn integer value control: the value in the middle,
// a minus button at the left edge and a plus button at the right, with hot
// tracking, auto-repeat while a button is held, keyboard and wheel stepping,
// hexadecimal display and optional images.
#pragma once

#include "controls/KwButton.h"
#include "controls/KwEdit.h"
#include "controls/KwFrameCtrl.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/gdi/ImgList.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Controls.h"

#include <memory>

// Declares controls that turn clicks, keys and wheel turns into steps of a number. TKwSpinner
// holds its own integer, limits, pressed and hot states and repeat timer, and draws itself.
// TKwSpinEdit instead works through a TKwSpinButtons pair: its click handlers pass the current
// FIncrement to IncValue or DecValue, and its glyph, direction and orientation accessors forward
// to the pair. The pair in turn reads its delays and glyphs from its two inner buttons, so those
// must exist before such an accessor is used. Change proposals travel through events whose bool is
// passed by reference, which lets a handler answer them.
enum TKwSpinnerArea : std::uint8_t { saValue, saMinusButton, saPlusButton };
using TKwSpinnerEvent = TClosure<TObject* /*Sender*/, int /*NewValue*/, bool& /*AllowChange*/>;
using TKwSpinnerIncDecEvent = TClosure<TObject* /*Sender*/, int /*Amount*/>;

// Besides being a windowed control it implements the framing notification interface, so
// CustomFramingChanged can be called on it from outside. FImages and FFrameController are plain
// pointers to other components; Notification is the hook by which a component hears that another
// one is being removed.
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
    // False for "$", the same text the field starts with, so the two have to be changed together.
    // A different prefix such as "0x" counts as stored, and so does an empty one.
    bool HexValuePrefixStored() const { return FHexValuePrefix != "$"; }
    bool ShowFocusRect() const { return FShowFocusRect; }
    // Repaints even when the value is unchanged. The neighbouring setters for increment, page size
    // and TabOnEnter just store, so a change there brings no repaint.
    void SetShowFocusRect(bool Value) { FShowFocusRect = Value; Invalidate(); }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    // Index 1 means the minus image and every other number the plus image, so 2 and also 0 answer
    // FImageIndexPlus. The wrappers below use 1 and 2, and an override has to keep that numbering,
    // because they go through this virtual method.
    virtual int GetImageIndex(int Index) const { return Index == 1 ? FImageIndexMinus : FImageIndexPlus; }
    virtual void SetImageIndex(int Index, int Value);
    int ImageIndexMinus() const { return GetImageIndex(1); }
    void SetImageIndexMinus(int Value) { SetImageIndex(1, Value); }
    int ImageIndexPlus() const { return GetImageIndex(2); }
    void SetImageIndexPlus(int Value) { SetImageIndex(2, Value); }
    // Both glyphs answer one empty bitmap, never drawn.
    TBitmap* GlyphMinus() const { return FGlyph.get(); }
    // The same pointer as GlyphMinus, so a change made through one shows in the other. FGlyph owns
    // the bitmap; a caller must not delete it.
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
    // The bool comes by reference, so a handler's answer gets back to the code that raised the
    // event. OnIncrement and OnDecrement pass their amount by value and have no such way back.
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
    // Virtual, so a subclass can act before or after the event by overriding this, and leave
    // OnChange itself free for the form.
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
    // Minus one is the usual image list convention for no image, and both buttons start with it.
    int FImageIndexMinus = -1;
    int FImageIndexPlus = -1;
    std::unique_ptr<TBitmap> FGlyph;
    // The link by which an image list reports changes. It is owned here, so it goes away with the
    // control and cannot call back into a destroyed one.
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TTimer> FRepeatTimer;
    // Unlike the speed button and the button pair, the spinner has no public accessor for these
    // two delays. As Word values they end at 65535.
    Word FInitialDelay = 400;
    Word FDelay = 100;
    bool FMinusPressed = false;
    bool FPlusPressed = false;
    bool FMinusHot = false;
    bool FPlusHot = false;
    // Starts at saValue, the area that is neither button, which agrees with both hot flags
    // starting false.
    TKwSpinnerArea FLastHot = saValue;
};

// ---------------------------------------------------------------------------
// The repeating speed button.

enum TKwRapidFireStyle : std::uint8_t { rfFocusRect, rfAllowTimer };
using TKwRapidFireStyles = TSet<TKwRapidFireStyle>;

class TKwRapidFireButton : public TSpeedButton {
    KW_CLASS(TKwRapidFireButton, TSpeedButton)
public:
    explicit TKwRapidFireButton(TComponent* AOwner);
    ~TKwRapidFireButton() override;

    Word InitialDelay() const { return FInitialDelay; }
    // Stores the number and does not touch FTimer, so this call by itself leaves a running timer
    // as it is. The same holds for SetDelay.
    void SetInitialDelay(Word Value) { FInitialDelay = Value; }
    Word Delay() const { return FDelay; }
    void SetDelay(Word Value) { FDelay = Value; }
    TKwScrollStyle ScrollStyle() const { return FScrollStyle; }
    virtual void SetScrollStyle(TKwScrollStyle Value);
    // A plain public field: assigning it runs no code, so neither a repaint nor a timer change
    // follows from the assignment itself.
    TKwRapidFireStyles RapidFireStyle;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void TimerExpired(TObject* Sender);
    void BuildArrowGlyph();
    Word FInitialDelay = 400;
    Word FDelay = 100;
    TKwScrollStyle FScrollStyle = scsNone;
    // Empty until a timer is assigned, so code using it has to allow for null. The button owns it,
    // and destroying the button ends the timer too.
    std::unique_ptr<TTimer> FTimer;
};

// ---------------------------------------------------------------------------
// The spin buttons.

enum TSpinDirection : std::uint8_t { sdUpDown, sdLeftRight };
// The enumerators are listed by hand, so one added to the enum above has to be added here as well.
KW_ENUM_INFO(TSpinDirection, sdUpDown, sdLeftRight)
enum TSpinButtonType : std::uint8_t { sbUp, sbDown };
KW_ENUM_INFO(TSpinButtonType, sbUp, sbDown)

class TKwSpinButtons : public TWinControl {
    KW_CLASS(TKwSpinButtons, TWinControl)
public:
    explicit TKwSpinButtons(TComponent* AOwner);
    ~TKwSpinButtons() override;

    // Kept for the forms that carry it; no 3D look comes from the parent here.
    bool ParentCtl3D = true;

    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    TSpinDirection Direction() const { return FDirection; }
    virtual void SetDirection(TSpinDirection Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    // Answers from the pair's own Enabled state and does not ask the two buttons, so a button
    // disabled directly through UpRightButton does not show here.
    virtual bool GetAllEnabled() const { return Enabled(); }
    virtual void SetAllEnabled(bool Value);
    virtual TColor GetColor() const { return Color(); }
    virtual void SetButtonsColor(TColor Value);
    // Read from the up/right button alone, as InitialDelay is. The answer stands for the pair
    // while both buttons agree; a delay set directly on DownLeftButton would not be seen.
    Word Delay() const { return FUpRight->Delay(); }
    void SetDelay(Word Value);
    Word InitialDelay() const { return FUpRight->InitialDelay(); }
    void SetInitialDelay(Word Value);
    virtual TBitmap* GetUpRightGlyph() const { return FUpRight->Glyph(); }
    virtual void SetUpRightGlyph(TBitmap* Value);
    virtual TBitmap* GetDownLeftGlyph() const { return FDownLeft->Glyph(); }
    virtual void SetDownLeftGlyph(TBitmap* Value);
    virtual TNumGlyphs GetUpRightNumGlyphs() const { return FUpRight->NumGlyphs(); }
    virtual void SetUpRightNumGlyphs(TNumGlyphs Value) { FUpRight->SetNumGlyphs(Value); }
    virtual TNumGlyphs GetDownLeftNumGlyphs() const { return FDownLeft->NumGlyphs(); }
    virtual void SetDownLeftNumGlyphs(TNumGlyphs Value) { FDownLeft->SetNumGlyphs(Value); }
    // Tells whether the up/right glyph is a custom one. The edit forwards this answer in
    // ButtonUpGlyphStored, so the flag decides for both classes.
    bool UpRightGlyphStored() const { return FCustomUpRight; }
    bool DownLeftGlyphStored() const { return FCustomDownLeft; }
    TKwControlButton* UpRightButton() const { return FUpRight; }
    TKwControlButton* DownLeftButton() const { return FDownLeft; }

    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual TKwControlButton* CreateButton();
    virtual void BtnClickHandler(TObject* Sender);
    virtual void BtnMouseDownHandler(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void BtnGlyphChangeHandler(TObject* Sender);
    virtual void AdjustDimensions(int& W, int& H);
    virtual void UpRightClick() { OnUpRightClick(this); }
    virtual void DownLeftClick() { OnDownLeftClick(this); }
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void ResetGlyphs();
    // The arrow a half shows without a glyph of its own.
    TKwControlButtonStyle ArrowStyle(bool UpRight) const;
    TOrientation FOrientation = orVertical;
    TSpinDirection FDirection = sdUpDown;
    bool FFlat = false;
    // Not owned: the control belongs to the form or another owner and may be freed first, so this
    // pointer must be cleared when Notification reports its removal.
    TWinControl* FFocusControl = nullptr;
    // Neither button pointer has an initial value here, and the inline accessors above dereference
    // them untested. The constructor therefore has to set both before an accessor can run.
    TKwControlButton* FUpRight;
    TKwControlButton* FDownLeft;
    bool FCustomUpRight = false;
    bool FCustomDownLeft = false;
    // The buttons' own handling of a glyph change, run before ours.
    TNotifyEvent FUpRightGlyphChange;
    TNotifyEvent FDownLeftGlyphChange;
    // A count and not a bool, so that one setting can nest inside another without the inner one
    // ending the outer.
    int FSettingGlyphs = 0;   // the glyphs are being set here, not by a user
};

// ---------------------------------------------------------------------------
// The spin edit.

using TSpinChangingEvent = TClosure<TObject* /*Sender*/, long double /*NewValue*/, bool& /*AllowChange*/>;
using TSpinButtonEvent = TClosure<TObject* /*Sender*/, TSpinButtonType /*Button*/>;

// The fixed-point text of a spin edit: a minus sign for negative values, at
// least one digit before the decimal separator, exactly Decimals after it.
AnsiString SpinEditText(long double Value, int Decimals);

class TKwSpinEdit : public TKwCustomEdit {
    KW_CLASS(TKwSpinEdit, TKwCustomEdit)
public:
    explicit TKwSpinEdit(TComponent* AOwner);
    ~TKwSpinEdit() override;

    TKwSpinButtons* SpinButtons() const { return FButtons; }
    bool AllowBlank() const { return FAllowBlank; }
    // Blank text and its replacement number are two separate settings: storing one leaves the
    // other alone, and neither setter touches the text now shown.
    void SetAllowBlank(bool Value) { FAllowBlank = Value; }
    long double BlankValue() const { return FBlankValue; }
    void SetBlankValue(long double Value) { FBlankValue = Value; }
    bool AllowKeyEdit() const { return FAllowKeyEdit; }
    void SetAllowKeyEdit(bool Value) { FAllowKeyEdit = Value; }
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool Value);
    Byte Decimals() const { return FDecimals; }
    virtual void SetDecimals(Byte Value);
    long double Increment() const { return FIncrement; }
    void SetIncrement(long double Value) { FIncrement = Value; }
    long double PageSize() const { return FPageSize; }
    void SetPageSize(long double Value) { FPageSize = Value; }
    bool IntegersOnly() const { return FIntegersOnly; }
    virtual void SetIntegersOnly(bool Value);
    long double Min() const { return FMin; }
    virtual void SetMin(long double Value);
    long double Max() const { return FMax; }
    virtual void SetMax(long double Value);
    virtual TSpinDirection GetDirection() const { return FButtons->Direction(); }
    virtual void SetDirection(TSpinDirection Value) { FButtons->SetDirection(Value); }
    virtual TOrientation GetOrientation() const { return FButtons->Orientation(); }
    virtual void SetOrientation(TOrientation Value);
    // The spin buttons' glyphs, written with the edit only when custom.
    virtual TBitmap* GetButtonUpGlyph() const { return FButtons->GetUpRightGlyph(); }
    virtual void SetButtonUpGlyph(TBitmap* Value) { FButtons->SetUpRightGlyph(Value); }
    virtual TNumGlyphs GetButtonUpNumGlyphs() const { return FButtons->GetUpRightNumGlyphs(); }
    virtual void SetButtonUpNumGlyphs(TNumGlyphs Value) { FButtons->SetUpRightNumGlyphs(Value); }
    virtual TBitmap* GetButtonDownGlyph() const { return FButtons->GetDownLeftGlyph(); }
    virtual void SetButtonDownGlyph(TBitmap* Value) { FButtons->SetDownLeftGlyph(Value); }
    virtual TNumGlyphs GetButtonDownNumGlyphs() const { return FButtons->GetDownLeftNumGlyphs(); }
    virtual void SetButtonDownNumGlyphs(TNumGlyphs Value) { FButtons->SetDownLeftNumGlyphs(Value); }
    bool ButtonUpGlyphStored() const { return FButtons->UpRightGlyphStored(); }
    bool ButtonDownGlyphStored() const { return FButtons->DownLeftGlyphStored(); }
    TColor SpinFlatButtonColor() const { return FSpinFlatButtonColor; }
    // Stores the colour without handing it to the buttons or repainting, so a change becomes
    // visible when the colour is next applied to them.
    void SetSpinFlatButtonColor(TColor Value) { FSpinFlatButtonColor = Value; }
    virtual TKwControlButton* GetButton(TSpinButtonType Button) const;
    void SetFlatButtons(bool Value) override;
    void SetFrameStyle(TFrameStyle Value) override;
    TRect GetEditRect() override;
    void UpdateFrame(bool ViaMouse, bool Active) override;

    // The number shown, always finite and inside the range when one applies.
    virtual long double GetValue();
    virtual void SetValue(long double Value);
    virtual int GetIntValue();
    // Goes through the virtual SetValue, so an override of that covers integers too. An int
    // converts to long double exactly, so nothing is lost on the way in.
    virtual void SetIntValue(int Value) { SetValue(Value); }
    virtual long double CheckValue(long double Value);
    virtual void IncValue(long double Amount);
    virtual void DecValue(long double Amount);
    virtual bool IsValidChar(char Key);
    virtual void ResizeButtons();
    virtual void SetEditRect();

    TSpinChangingEvent OnChanging;
    TSpinButtonEvent OnButtonClick;

    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual bool CanChange(long double NewValue);
    virtual void DoButtonClick(TSpinButtonType Button) { OnButtonClick(this, Button); }
    // FIncrement is read at the moment of the click, so a new increment counts from the next step
    // on. FPageSize plays no part in a button click.
    virtual void UpRightClickHandler(TObject*) { IncValue(FIncrement); }
    virtual void DownLeftClickHandler(TObject*) { DecValue(FIncrement); }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void ReadOnlyChanged() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    // Different limits are enough to switch the range on, so the initial 0 and 100 apply although
    // FCheckRange starts false. With equal limits FCheckRange decides: 0 and 0 without it means no
    // limits, while 5 and 5 with it admits just the number 5.
    bool RangeApplies() const { return FMin != FMax || FCheckRange; }
    // Success comes back through Ok and not as a special number, since 0 or a negative result is a
    // legitimate value.
    long double Converted(bool& Ok);
    TKwSpinButtons* FButtons;
    bool FAllowBlank = false;
    long double FBlankValue = 0;
    bool FAllowKeyEdit = false;
    int FButtonWidth = 17;
    bool FCheckRange = false;
    // A Byte, so 0 to 255 digits can be asked for. The initial 0 fits FIntegersOnly, which starts
    // true.
    Byte FDecimals = 0;
    long double FIncrement = 1;
    long double FPageSize = 10;
    bool FIntegersOnly = true;
    long double FMin = 0;
    long double FMax = 100;
    TColor FSpinFlatButtonColor = clBtnFace;
};
