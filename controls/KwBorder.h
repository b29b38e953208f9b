// KwBorder: window-less framed controls: TKwBorder draws an outer border, a
// plain band and an inner border (the application's divider lines) and is the
// base of TKwLEDDisplay, a dot-matrix display of its caption that can scroll.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "controls/KwGrafx.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogService.h"

// The virtual setters let descendants react when the frame changes. TKwLEDDisplay and
// TKwColorPicker both override the five that affect its geometry (bevel width, border width, inner
// style, outer style, sides) and leave the colour setters alone. A new property that alters the
// room inside the frame needs the same overrides in both.
class TKwBorder : public TGraphicControl, public IKwCustomFramingNotification {
    KW_CLASS(TKwBorder, TGraphicControl)
public:
    explicit TKwBorder(TComponent* AOwner);
    ~TKwBorder() override;

    int BevelWidth() const { return FBevelWidth; }
    virtual void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    // Stores the set and does nothing more: this call neither repaints the control nor asks the
    // controller for its current settings.
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }

    // The area inside both borders and the band.
    TRect GetClientRect() const override;
    // Shrinks Rect by the room of the borders and the band.
    virtual void AdjustClientRect(TRect& Rect) const;
    // The colour inside the frame (drawn only by opaque descendants).
    virtual TColor InteriorColor() const { return static_cast<TColor>(0x0000FFFF); }
    void CustomFramingChanged() override;
    // The VCL calls this when a component is inserted or removed. A pointer held to another
    // component has to be dropped on opRemove, or it would dangle once that component is freed.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;

private:
    // With the band width at 0 and the inner style at fsNone, a new control's frame consists of
    // the outer groove alone.
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    TFrameStyleEx FBorderInner = fsNone;
    TFrameStyleEx FBorderOuter = fsGroove;
    TSides FBorderSides = AllSides;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    // Null until a controller is assigned, so the control's own colour and style fields have to be
    // enough to draw it without one.
    TKwFrameController* FFrameController = nullptr;
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
};

// The column bytes of a character of the LED display (bit 7 the top row, bit
// 1 the seventh; bit 0 is never shown).
const Byte* KwLEDGlyph(unsigned char Char);

class TKwLEDDisplay : public TKwBorder {
    KW_CLASS(TKwLEDDisplay, TKwBorder)
public:
    explicit TKwLEDDisplay(TComponent* AOwner);
    ~TKwLEDDisplay() override;

    // The text shown (the display's own, not the control's text).
    const AnsiString& Caption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TColor SegOnColor() const { return FSegOnColor; }
    virtual void SetSegOnColor(TColor Value);
    TColor SegOffColor() const { return FSegOffColor; }
    virtual void SetSegOffColor(TColor Value);
    TKwScrollType ScrollType() const { return FScrollType; }
    void SetScrollType(TKwScrollType Value);
    bool Scrolling() const { return FScrolling; }
    virtual void SetScrolling(bool Value);
    Word ScrollDelay() const { return FScrollDelay; }
    void SetScrollDelay(Word Value);
    TNotifyEvent OnScrollComplete;

    // Dot size, dot gap, scroll position and cycle length have getters but no setters. They are
    // working state of the display, to be kept in step with the caption, the frame and the
    // control's size.
    int DotSize() const { return FDotSize; }
    int DotGap() const { return FDotGap; }
    int ScrollPosition() const { return FPosition; }
    int CycleLength() const { return FCycle; }
    bool TimerRunning() const;
    // One step of the scroll timer (what each tick does).
    void TimerEventHandler(TObject* Sender);

    TColor InteriorColor() const override { return FBackColor; }
    // The frame fields are private to TKwBorder, so these five overrides can store a value only by
    // calling the inherited setter. Anything measured from the client area has to be worked out
    // after that call, since before it the old frame is still in force.
    void SetBevelWidth(int Value) override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void SetBorderWidth(int Value) override;
    // VCL changes of Left, Top, Width and Height all arrive here, so this one override sees every
    // resize. A plain move comes through as well, with the size unchanged.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Called by the VCL once the streamed properties have been read. Until then they arrive one at
    // a time, so a result that depends on several of them, such as caption, size and frame
    // together, can be settled only here.
    void Loaded() override;
    // TKwBorder overrides Dispatch too, so messages not fully handled here must be passed to its
    // version, or the border would stop reacting to them.
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DrawCell(TCanvas* Canvas, const TRect& Rect, unsigned char Char);
    // The hook for the end of a scroll. A descendant that overrides it without calling this
    // version suppresses OnScrollComplete.
    virtual void ScrollComplete() { OnScrollComplete(this); }
    // The VCL's hook for streaming data that is not a published property. What is written here
    // must be read back under the same name and in the same format.
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void UpdateDotDimensions();
    void BorderChanged();
    void UpdateSteps();
    // In a glyph's column byte the top row is bit 7, so row n, counted from 0 at the top, has the
    // mask 0x80 >> n. The seventh row gives 0x80 >> 6 = 0x02, which is bit 1, and bit 0 is left
    // over.
    TColor DotColor(unsigned char Char, int Column, int Row) const;

private:
    AnsiString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TColor FBackColor = static_cast<TColor>(0x000000);
    // TColor holds blue, green and red from the high byte down, so 0x00FF00 is full green. The
    // unlit dots' 0x003300 is the same hue at 51 of 255, which keeps the dot matrix faintly
    // visible on black.
    TColor FSegOnColor = static_cast<TColor>(0x00FF00);
    TColor FSegOffColor = static_cast<TColor>(0x003300);
    TKwScrollType FScrollType = stRightToLeft;
    bool FScrolling = false;
    Word FScrollDelay = 100;
    int FDotSize = 2;
    int FDotGap = 0;
    int FPosition = 0;
    int FCycle = 0;
    // Has no initialiser, unlike the fields above, so the constructor must set it before anything
    // that touches the timer can run.
    TTimer* FTimer;
};

enum TKwMeterType { mtNormal, mtBar3D, mtLED };
// Repeats the enumerators in their declared order. A new one has to be added to both lists.
KW_ENUM_INFO(TKwMeterType, mtNormal, mtBar3D, mtLED)
enum TKwMeterShape { msRectangular, msTrapezoidal };
KW_ENUM_INFO(TKwMeterShape, msRectangular, msTrapezoidal)
KW_ENUM_INFO(TTrapDirect, tdLargeToSmall, tdSmallToLarge)
KW_ENUM_INFO(TTrapShape, tsLeft, tsCenter, tsRight)

// A value between Min and Max shown as a flat, bevelled or LED bar inside the
// border, growing in one of four directions, in a rectangle or a trapezoid.
class TKwMeter : public TKwBorder {
    KW_CLASS(TKwMeter, TKwBorder)
public:
    explicit TKwMeter(TComponent* AOwner);
    ~TKwMeter() override;

    int Min() const { return FMin; }
    // Inside the setters the parameter Value hides the method Value(), so the meter's current
    // value has to be read there as FValue.
    virtual void SetMin(int Value);
    int Max() const { return FMax; }
    virtual void SetMax(int Value);
    int Value() const { return FValue; }
    virtual void SetValue(int Value);
    TKwMeterType MeterType() const { return FMeterType; }
    virtual void SetMeterType(TKwMeterType Value);
    TKwMeterShape MeterShape() const { return FMeterShape; }
    virtual void SetMeterShape(TKwMeterShape Value);
    TDirection Direction() const { return FDirection; }
    virtual void SetDirection(TDirection Value);
    TColor BarColor() const { return FBarColor; }
    virtual void SetBarColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    virtual void SetBrush(TBrushStyle Value);
    TBitmap* Bitmap() const { return FBitmap; }
    virtual void SetBitmap(TBitmap* Value);
    bool ShowPercent() const { return FShowPercent; }
    virtual void SetShowPercent(bool Value);
    Byte SegSpacing() const { return FSegSpacing; }
    virtual void SetSegSpacing(Byte Value);
    TColor SegOffColor() const { return FSegOffColor; }
    virtual void SetSegOffColor(TColor Value);
    // Index goes straight into a three-element array with no range check, so callers must pass 0,
    // 1 or 2. The same holds for GetSegColor.
    virtual Byte GetSegCount(int Index) const { return FSegCount[Index]; }
    virtual void SetSegCount(int Index, Byte Value);
    virtual TColor GetSegColor(int Index) const { return FSegColor[Index]; }
    virtual void SetSegColor(int Index, TColor Value);
    TTrapDirect TrapezoidDir() const { return FTrapDirect; }
    virtual void SetTrapDirect(TTrapDirect Value);
    TTrapShape TrapezoidShape() const { return FTrapShape; }
    virtual void SetTrapShape(TTrapShape Value);
    int TrapezoidMin() const { return FTrapMin; }
    virtual void SetTrapMin(int Value);
    // (Value - Min) * 100 div (Max - Min), in 64 bits.
    virtual int GetPercent() const;
    void AddValue(int Delta);
    // Extent * (Value - Min) div (Max - Min) without overflow.
    int Scaled(int Extent) const;

    TColor InteriorColor() const override { return FBackColor; }

protected:
    void Paint() override;
    // R is passed by value to both bar methods, so they can shrink or split it while the caller's
    // rectangle stays as it was.
    void DrawStandardBar(TCanvas* Canvas, TRect R);
    void DrawLEDBar(TCanvas* Canvas, TRect R);

private:
    // Has the signature of a TNotifyEvent handler and ignores the sender. Repaint draws at once
    // instead of waiting for the next paint message, so a series of bitmap changes reported here
    // costs one full redraw each.
    void BitmapChanged(TObject*) { Repaint(); }
    TTrap BarTrapezoid(const TRect& R, int Narrow) const;
    // GetPercent and Scaled divide by Max - Min: with Min 20, Max 70 and Value 45 the percentage
    // is 25 * 100 div 50 = 50. An empty range has no quotient and needs its own answer. In 32 bits
    // the product would overflow once Value - Min passed 21,474,836, so the operands must be
    // widened before the arithmetic.
    int FMin = 0;
    int FMax = 100;
    int FValue = 0;
    TKwMeterType FMeterType = mtLED;
    TKwMeterShape FMeterShape = msRectangular;
    TDirection FDirection = dirRight;
    TColor FBarColor = static_cast<TColor>(0x0000FF);
    TColor FBackColor = static_cast<TColor>(0x000000);
    TBrushStyle FBrushStyle = bsSolid;
    // Not initialised here, so the constructor must set it before the first paint or call to
    // Bitmap().
    TBitmap* FBitmap;
    bool FShowPercent = true;
    Byte FSegSpacing = 2;
    TColor FSegOffColor = static_cast<TColor>(0x000000);
    // Entry i goes with colour i of FSegColor: by default 5 green, 3 yellow and 2 red segments, 10
    // in all. The three counts can add up to 765, so a total does not fit in a Byte.
    Byte FSegCount[3] = {5, 3, 2};
    TColor FSegColor[3] = {static_cast<TColor>(0x008000), static_cast<TColor>(0x00FFFF),
                           static_cast<TColor>(0x0000FF)};
    TTrapDirect FTrapDirect = tdLargeToSmall;
    TTrapShape FTrapShape = tsCenter;
    int FTrapMin = 6;
    int FInset = 0;
};

// Both classes are used here through pointers alone, so forward declarations are enough. Code that
// calls their members must include the full definitions.
class TKwCustomColors;
class THintWindow;

// The palette of the colour picker: 40 standard colours, then 30 system ones.
struct TKwPickerColor {
    // May be a VCL system colour, which is a code with the high bit set and not an RGB value. It
    // must go through ColorToRGB before its red, green and blue parts are read.
    TColor Color;
    const char* Name;
};
// Indices 0 to 39 are the standard colours and 40 to 69 the system ones. Inserting an entry shifts
// the indices after it and calls for a new array size.
extern const TKwPickerColor KwPickerColors[70];

// Index codes of the colour picker's swatches and bands.
constexpr int pcNoColor = -1, pcCustom = -2, pcMoreColors = -3, pcDefault = -4, pcNothing = -5, pcNoHighlight = -6;

// A framed palette of colour swatches picked with the mouse.
class TKwColorPicker : public TKwBorder {
    KW_CLASS(TKwColorPicker, TKwBorder)
public:
    explicit TKwColorPicker(TComponent* AOwner);
    ~TKwColorPicker() override;

    // SelectedColor() forwards here, so a descendant that overrides this method changes the result
    // of both.
    virtual TColor GetSelectedColor() const;
    virtual void SetSelectedColor(TColor Value);
    TColor SelectedColor() const { return GetSelectedColor(); }
    TColor CustomColor() const { return FCustomColor; }
    virtual void SetCustomColor(TColor Value);
    TColor DefaultColor() const { return FDefaultColor; }
    virtual void SetDefaultColor(TColor Value);
    bool ShowNoColor() const { return FShowNoColor; }
    virtual void SetShowNoColor(bool Value);
    bool ShowDefaultColor() const { return FShowDefaultColor; }
    virtual void SetShowDefaultColor(bool Value);
    bool ShowCustomColor() const { return FShowCustomColor; }
    virtual void SetShowCustomColor(bool Value);
    bool ShowSystemColors() const { return FShowSystemColors; }
    virtual void SetShowSystemColors(bool Value);
    const AnsiString& NoColorCaption() const { return FNoColorCaption; }
    virtual void SetNoColorCaption(const AnsiString& Value);
    const AnsiString& DefaultColorCaption() const { return FDefaultColorCaption; }
    virtual void SetDefaultColorCaption(const AnsiString& Value);
    const AnsiString& CustomColorCaption() const { return FCustomColorCaption; }
    virtual void SetCustomColorCaption(const AnsiString& Value);
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor Value);
    bool ShowColorHints() const { return FShowColorHints; }
    void SetShowColorHints(bool Value);
    TColorDialogOptions ColorDlgOptions() const { return FColorDlgOptions; }
    // Stored without a repaint, as the options concern the colour dialog and not the palette's own
    // look.
    void SetColorDlgOptions(TColorDialogOptions Value) { FColorDlgOptions = Value; }
    TKwCustomColors* CustomColors() const { return FCustomColors; }
    virtual void SetCustomColors(TKwCustomColors* Value);
    TNotifyEvent OnChange;

    int SelColorIndex() const { return FSelIndex; }
    virtual void SetSelColorIndex(int Index);
    int HighlightColorIndex() const { return FHighlightIndex; }
    virtual void SetHighlightColorIndex(int Index);
    // The index under a point of the control (its own coordinates).
    int HitTest(int X, int Y) const;
    // A table cell's rectangle in the control's coordinates.
    TRect GetCellRect(int Index) const;
    int Margin() const;
    // The size the picker takes with AutoSize.
    TPoint AutoSizeExtent() const;
    THintWindow* HintWindow() const { return FHint; }
    // Opens the colour dialog for the custom colour.
    virtual void PickCustomColor();

    TColor InteriorColor() const override { return Color(); }
    void Loaded() override;
    // Must also call TKwBorder's version, which has its own references to look after. The picker
    // adds FCustomColors, a pointer to a separate object.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void SetAutoSize(bool Value) override;
    // In the VCL, NewWidth and NewHeight come in as the proposed size and are changed in place.
    // The result says whether the resize may go ahead.
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void SetBevelWidth(int Value) override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void SetBorderWidth(int Value) override;

protected:
    // Raises OnChange. An override that leaves out this version silences the event.
    virtual void ColorChanged() { OnChange(this); }
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoHint(int X, int Y);
    void ReleaseHint();
    void ApplySize();

private:
    // Heights of the cells and of the area of the table.
    int CellHeight(int AreaHeight) const;
    int TableHeight() const;
    // The parameter Color hides the control's own Color() in the body, where InteriorColor() still
    // gives the background.
    void PaintCell(TCanvas* C, const TRect& Cell, TColor Color, int Index, bool Band);
    void PaintButton(TCanvas* C, const TRect& Area, const AnsiString& Caption, int Index);
    TColor FCustomColor = static_cast<TColor>(0xFFFFFF);
    TColor FDefaultColor = clHighlight;
    bool FShowNoColor = false;
    bool FShowDefaultColor = false;
    bool FShowCustomColor = false;
    bool FShowSystemColors = false;
    AnsiString FNoColorCaption;
    AnsiString FDefaultColorCaption;
    AnsiString FCustomColorCaption;
    TColor FButtonColor = clBtnFace;
    bool FShowColorHints = true;
    TColorDialogOptions FColorDlgOptions = TColorDialogOptions{cdFullOpen};
    TKwCustomColors* FCustomColors = nullptr;
    // Holds a table index from 0 to 69 or one of the negative pc codes, so its sign must be tested
    // before it is used on KwPickerColors.
    int FSelIndex = pcNoColor;
    // The idle value is pcNoHighlight (-6) and not pcNoColor (-1), because the "no colour" choice
    // has an index of its own and can itself be highlighted.
    int FHighlightIndex = pcNoHighlight;
    THintWindow* FHint = nullptr;
    // The selected colour read from a stream, taken once the switches that
    // decide its cell are read too.
    bool FSelectionRead = false;
    // clNone is also a colour that a stream can hold, so this field cannot show by itself whether
    // a selection was read. FSelectionRead has to be checked first.
    TColor FReadSelection = clNone;
};
