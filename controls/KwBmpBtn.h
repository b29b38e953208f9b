// KwBmpBtn: the bitmap button: a focusable button whose look is one bitmap
// per state (up, up and focused, disabled, pressed, stays down, hot), drawn
// with a transparent colour over the parent's background or a drawn border,
// with an optional caption; composed off screen and copied in one step.
#pragma once

#include "controls/KwCommon.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

// The state bitmaps of a bitmap button; a change of any of them, or of the
// transparent colour, fires OnChange.
class TKwButtonBitmaps : public TPersistent {
    KW_CLASS(TKwButtonBitmaps, TPersistent)
public:
    TKwButtonBitmaps();
    ~TKwButtonBitmaps() override;
    void Assign(TPersistent* Source) override;

    TBitmap* Up() const { return FBitmaps[0]; }
    virtual void SetUp(TBitmap* Value) { FBitmaps[0]->Assign(Value); }
    TBitmap* UpAndFocused() const { return FBitmaps[1]; }
    virtual void SetUpAndFocused(TBitmap* Value) { FBitmaps[1]->Assign(Value); }
    TBitmap* Disabled() const { return FBitmaps[2]; }
    virtual void SetDisabled(TBitmap* Value) { FBitmaps[2]->Assign(Value); }
    TBitmap* Down() const { return FBitmaps[3]; }
    virtual void SetDown(TBitmap* Value) { FBitmaps[3]->Assign(Value); }
    TBitmap* StayDown() const { return FBitmaps[4]; }
    virtual void SetStayDown(TBitmap* Value) { FBitmaps[4]->Assign(Value); }
    TBitmap* Hot() const { return FBitmaps[5]; }
    virtual void SetHot(TBitmap* Value) { FBitmaps[5]->Assign(Value); }
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value);

    TNotifyEvent OnChange;

private:
    void Changed(TObject*) { OnChange(this); }
    TBitmap* FBitmaps[6];
    TColor FTransparentColor = clOlive;
};

// A bitmap "has an image" when it holds pixels.
inline bool HasImage(const TBitmap* Bitmap) { return Bitmap && !Bitmap->Empty(); }

enum TButtonBorder { bbNone, bbSingle, bbButton };
KW_ENUM_INFO(TButtonBorder, bbNone, bbSingle, bbButton)
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
KW_ENUM_INFO(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
enum TBtnSize { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };
KW_ENUM_INFO(TBtnSize, bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton)

class TKwBmpButton : public TCustomControl {
    KW_CLASS(TKwBmpButton, TCustomControl)
public:
    explicit TKwBmpButton(TComponent* AOwner);
    ~TKwBmpButton() override;

    TKwButtonBitmaps* Bitmaps() const { return FBitmaps; }
    void SetBitmaps(TKwButtonBitmaps* Value) { FBitmaps->Assign(Value); }
    TColor Color() const { return FFaceColor; }
    virtual void SetColor(TColor Value);
    TButtonBorder ButtonBorder() const { return FButtonBorder; }
    virtual void SetButtonBorder(TButtonBorder Value);
    TButtonStyle ButtonStyle() const { return FButtonStyle; }
    virtual void SetButtonStyle(TButtonStyle Value);
    TBtnSize ButtonSize() const { return FButtonSize; }
    virtual void SetButtonSize(TBtnSize Value);
    TButtonLayout Layout() const { return FLayout; }
    virtual void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    virtual void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    virtual void SetSpacing(int Value);
    int CaptionDownOffset() const { return FCaptionDownOffset; }
    virtual void SetCaptionDownOffset(int Value);
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool ShowDownPattern() const { return FShowDownPattern; }
    virtual void SetShowDownPattern(bool Value);
    bool ShowFocus() const { return FShowFocus; }
    virtual void SetShowFocus(bool Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    TButtonState State() const { return FState; }
    bool Tracking() const { return FTracking; }
    bool HasFocus() const { return FHasFocus; }
    bool PointerOver() const { return FPointerOver; }
    // The new style: bsNew, or bsAutoDetect (this system has new-style controls).
    bool NewStyle() const { return FButtonStyle != bsWin31; }

    void Click() override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    // The palette of the Up bitmap.
    HPALETTE GetPalette() override { return FBitmaps->Up()->Palette(); }
    // The number of living bitmap buttons, and whether the shared pattern exists.
    static int InstanceCount();
    static bool PatternExists();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void UpdateExclusive();
    void ClickButton(bool DoClick);
    // Places caption (T) and picture (P) inside Area.
    void CalcLayout(const TRect& Area, TBitmap* Picture, TRect& T, TRect& P);
    // Up's black pixels in clBtnShadow over a white copy one pixel down and right.
    void MakeDisabledPicture(TBitmap* Result);

private:
    void BitmapChanged(TObject* Sender);
    void AutoSize();
    TKwButtonBitmaps* FBitmaps;
    TColor FFaceColor = clBtnFace;
    TButtonBorder FButtonBorder = bbNone;
    TButtonStyle FButtonStyle = bsAutoDetect;
    TBtnSize FButtonSize = bszButtonToBitmap;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    int FCaptionDownOffset = 1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FShowDownPattern = true;
    bool FShowFocus = true;
    TModalResult FModalResult = mrNone;
    TButtonState FState = bsUp;
    bool FTracking = false;
    bool FHasFocus = false;
    bool FPointerOver = false;
};
