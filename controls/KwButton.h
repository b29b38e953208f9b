// KwButton: the library's custom-drawn, window-owning buttons: the abstract
// base TKwCustomButton (press and hot tracking, the three-dimensional caption),
// the push button TKwButton (classic, hot-track and styled looks, dialog keys,
// toggle groups) and the glyph button TKwBitBtn (a glyph strip or an image
// list picture beside the caption, ready-made dialog kinds).
#pragma once

#include "controls/KwCommon.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/ImgList.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

#include <memory>
#include <vector>

// The base of the library's buttons. What a completed click means is left to
// ChangeState; press tracking clicks only on a release inside the button that
// a left press on the focused button began.
class TKwCustomButton : public TCustomControl {
    KW_CLASS(TKwCustomButton, TCustomControl)
public:
    explicit TKwCustomButton(TComponent* AOwner);

    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical Value);
    bool HotTrack() const { return FHotTrack; }
    virtual void SetHotTrack(bool Value);
    TColor HotTrackColor() const { return FHotTrackColor; }
    void SetHotTrackColor(TColor Value) { FHotTrackColor = Value; }
    TKwHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
    void SetHotTrackColorType(TKwHotTrackColorType Value) { FHotTrackColorType = Value; }
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor Value);
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool Value);
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle Value);
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    virtual void SetTextHighlightColor(TColor Value);
    TColor TextShadowColor() const { return FTextShadowColor; }
    virtual void SetTextShadowColor(TColor Value);
    int TextShadowDepth() const { return FTextShadowDepth; }
    virtual void SetTextShadowDepth(int Value);
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);

    bool Tracking() const { return FTracking; }
    bool PointerOver() const { return FPointerOver; }
    bool DrawPressed() const { return FDrawPressed; }

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void PaintBackground(HDC DC) {}
    // Shows a change of state (nothing here).
    virtual void UpdateDisplay() {}
    virtual void RepaintDisplay() { Repaint(); }
    // The part repainted when the pointer enters or leaves.
    virtual TRect GetHotTrackRect() { return ClientRect(); }
    // The caption inside Rect in the text style, placed by AlignmentVertical.
    virtual void Draw3DText(TCanvas* Canvas, TRect Rect, UINT Flags);
    // What a completed click does.
    virtual void ChangeState() = 0;
    void RemoveFocus(bool Removing);
    // Whether the system's visual style is in force for this button.
    bool StyledLook() const;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    bool FTracking = false;
    bool FPointerOver = false;
    bool FDrawPressed = false;

private:
    TAlignmentVertical FAlignmentVertical = avCenter;
    bool FHotTrack = false;
    TColor FHotTrackColor = static_cast<TColor>(1350640);
    TKwHotTrackColorType FHotTrackColorType = htctActual;
    TColor FHighlightColor = clHighlight;
    bool FLightTextStyle = false;
    TTextStyle FTextStyle = tsNormal;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
    bool FThemeAware = true;
    bool FTransparent = false;
};

// The push button: dialog behaviour (Default, Cancel, ModalResult, Enter,
// Escape, Space, accelerator) and toggle groups among its siblings.
class TKwButton : public TKwCustomButton {
    KW_CLASS(TKwButton, TKwCustomButton)
public:
    explicit TKwButton(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    bool Default() const { return FDefault; }
    virtual void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool ShowDownPattern() const { return FShowDownPattern; }
    virtual void SetShowDownPattern(bool Value);
    bool ShowFocusRect() const { return FShowFocusRect; }
    virtual void SetShowFocusRect(bool Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    bool DropDownOnEnter() const { return FDropDownOnEnter; }
    void SetDropDownOnEnter(bool Value) { FDropDownOnEnter = Value; }
    void SetHotTrack(bool Value) override;

    bool ActiveDefault() const { return FActiveDefault; }
    bool InClick() const { return FInClick; }
    bool DialogKeyClick() const { return FDialogKeyClick; }

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual TRect GetCaptionRect();
    virtual void DrawButtonContent();
    // An 8 x 8 dither of Color and silver (grey on a silver button).
    virtual void CreateBrushPattern(TBitmap* Bitmap);
    void UpdateExclusive();
    void CreateWnd() override;
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void PaintBackground(HDC DC) override;
    void UpdateDisplay() override { Invalidate(); }
    void ChangeState() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    // Whether the face is drawn pressed (held, or down in its group).
    bool FacePressed() const { return FDrawPressed || (FGroupIndex != 0 && FDown); }

    bool FActiveDefault = false;
    bool FInClick = false;
    bool FSpaceArmed = false;
    bool FDialogKeyClick = false;

private:
    TAlignment FAlignment = taCenter;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FShowDownPattern = true;
    bool FShowFocusRect = true;
    TColor FFrameColor = cl3DDkShadow;
    bool FDropDownOnEnter = true;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
KW_ENUM_INFO(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll)

// The glyph of a button kind (two 16 x 16 cells, normal and greyed), loaded
// once per kind from the program's pictures; nullptr for bkCustom.
TBitmap* GetBitBtnGlyph(TBitBtnKind Kind);

// The push button with a picture beside its caption.
class TKwBitBtn : public TKwButton {
    KW_CLASS(TKwBitBtn, TKwButton)
public:
    explicit TKwBitBtn(TComponent* AOwner);
    ~TKwBitBtn() override;

    TBitmap* Glyph() const { return FGlyph; }
    virtual void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(TNumGlyphs Value);
    // The stored kind reads back as bkCustom once Default, Cancel, ModalResult
    // or the glyph no longer match it.
    virtual TBitBtnKind GetKind();
    TBitBtnKind Kind() { return GetKind(); }
    bool IsCustomKind() const { return KindReadBack() == bkCustom; }
    bool IsCaptionStored() const;
    // Written for a custom button when it is not 1, and also at 1 where
    // reading the glyph back would make it the glyph's own count.
    bool IsNumGlyphsStored() const;
    virtual void SetKind(TBitBtnKind Value);
    TButtonLayout Layout() const { return FLayout; }
    virtual void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    virtual void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    virtual void SetSpacing(int Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value);
    bool GlyphModified() const { return FGlyphModified; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChangeScale(int M, int D) override;
    // The glyph's palette.
    HPALETTE GetPalette() override { return FGlyph->Palette(); }

protected:
    // A linked action gives its image index (unless one is set while loading).
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    virtual TPoint GetImageSize();
    virtual TRect GetGlyphRect();
    virtual void DrawImage(TRect Rect);
    virtual void DrawGlyph(TRect Rect);
    TRect GetCaptionRect() override;
    void DrawButtonContent() override;
    // Height of the caption block and the offset used by Margin -1.
    void MeasureBlock(int& TextHeight, int& Offset);
    bool HasPicture();

private:
    TBitBtnKind KindReadBack() const;
    void GlyphChangedHandler(TObject* Sender);
    void ImageListChange(TObject* Sender);
    TBitmap* FGlyph;
    TChangeLink* FImageChangeLink;
    TNumGlyphs FNumGlyphs = 1;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = 2;
    int FSpacing = 4;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = -1;
    int FDisabledIndex = -1;
    bool FGlyphModified = false;
};

// The errors of CopyPalette.
extern const char* const SInvalidPaletteInCopy;
extern const char* const SCannotGetPaletteEntriesInCopy;
extern const char* const SCannotCreatePaletteInCopy;

// A palette of its own with Palette's entries; nullptr for no palette or one
// of no entries. Raises Exception when Palette cannot be read and
// EOutOfResources when the copy cannot be made.
HPALETTE CopyPalette(HPALETTE Palette);

enum TKwCaptionPosition { cpCentered, cpXY };
KW_ENUM_INFO(TKwCaptionPosition, cpCentered, cpXY)
using TKwBevelWidth = int;  // 0 .. 2

// A window-less button shaped by the opaque part of its bitmap: an up and a
// down picture with a rim that follows the outline are made from Bitmap, and
// with PreciseClick the mouse counts only over the shape.
class TKwShapeButton : public TGraphicControl {
    KW_CLASS(TKwShapeButton, TGraphicControl)
public:
    explicit TKwShapeButton(TComponent* AOwner);
    ~TKwShapeButton() override;

    TBitmap* Bitmap() const { return FBitmap; }
    virtual void SetBitmap(TBitmap* Value);
    TBitmap* BitmapUp() const { return FBitmapUp; }
    virtual void SetBitmapUp(TBitmap* Value);
    TBitmap* BitmapDown() const { return FBitmapDown; }
    virtual void SetBitmapDown(TBitmap* Value);
    TKwBevelWidth BevelWidth() const { return FBevelWidth; }
    virtual void SetBevelWidth(TKwBevelWidth Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BevelHighlightColor() const { return FBevelHighlightColor; }
    virtual void SetBevelHighlightColor(TColor Value);
    TColor BevelShadowColor() const { return FBevelShadowColor; }
    virtual void SetBevelShadowColor(TColor Value);
    bool PreciseClick() const { return FPreciseClick; }
    void SetPreciseClick(bool Value) { FPreciseClick = Value; }
    bool PreciseShowHint() const { return FPreciseShowHint; }
    void SetPreciseShowHint(bool Value) { FPreciseShowHint = Value; }
    TKwCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    virtual void SetCaptionPosition(TKwCaptionPosition Value);
    int CaptionX() const { return FCaptionX; }
    virtual void SetCaptionX(int Value) { SetCaptionXY(Value, FCaptionY); }
    int CaptionY() const { return FCaptionY; }
    virtual void SetCaptionY(int Value) { SetCaptionXY(FCaptionX, Value); }
    virtual void SetCaptionXY(int X, int Y);
    // Whether a point of the control lies on the shape; outside the mask
    // (and the bitmap) it does not.
    virtual bool PtInMask(int X, int Y) const;
    TButtonState State() const { return FState; }
    bool Tracking() const { return FTracking; }

    void SetAutoSize(bool Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    // The Bitmap's palette.
    HPALETTE GetPalette() override;

protected:
    virtual void DrawButtonText(TCanvas* Canvas);
    // Selects the control's palette, if any, into DC and realises it.
    void InitPalette(HDC DC);
    virtual TRect GetCaptionRect();
    // The computed pictures as the form stream carries them: a form read back
    // shows the pictures it was saved with, without building them again.
    virtual void ReadBitmapUpData(TStream* Stream);
    virtual void WriteBitmapUpData(TStream* Stream);
    virtual void ReadBitmapDownData(TStream* Stream);
    virtual void WriteBitmapDownData(TStream* Stream);
    // Builds the up (Down false) or down picture of Source into Target.
    void Create3DBitmap(TBitmap* Source, bool Down, TBitmap* Target);
    TColor BevelColor(bool Down, int Side) const;
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void AdjustBounds() { SetBounds(Left(), Top(), Width(), Height()); }
    // With AutoSize, the size the bitmap gives the button: 2 pixels of rim
    // room on every side.
    void AdjustButtonSize(int& AWidth, int& AHeight) const;

private:
    void BitmapChanged(TObject* Sender);
    void BuildMask(bool WithSource);
    TBitmap* FBitmap;
    TBitmap* FBitmapUp;
    TBitmap* FBitmapDown;
    std::vector<bool> FMask;  // inside the shape, row by row
    int FMaskWidth = 0;
    int FMaskHeight = 0;
    TKwBevelWidth FBevelWidth = 2;
    TBorderStyle FBorderStyle = bsSingle;
    TColor FBorderColor = cl3DDkShadow;
    TColor FBevelHighlightColor = clBtnHighlight;
    TColor FBevelShadowColor = clBtnShadow;
    bool FPreciseClick = true;
    bool FPreciseShowHint = true;
    TKwCaptionPosition FCaptionPosition = cpCentered;
    int FCaptionX = 0;
    int FCaptionY = 0;
    TButtonState FState = bsUp;
    bool FTracking = false;
    bool FHintSaved = false;
    bool FSavedShowHint = false;
    bool FSavedParentShowHint = true;
    bool FCursorSaved = false;
    TCursor FSavedCursor = crDefault;
};

class TPopupMenu;

// The width a drop-down menu takes: its widest top-level caption in the
// screen's menu font, plus 56 pixels.
int KwMenuWidth(TControl* Control, TPopupMenu* Menu);
// Drops Menu below Control, from its left edge; moved left to end at the
// control's right edge when it would pass the right of the work area.
void KwDropMenuBelow(TControl* Control, TPopupMenu* Menu);

// A glyph button that drops a popup menu below itself instead of clicking,
// marked by a small triangle at its right edge.
class TKwMenuButton : public TKwBitBtn {
    KW_CLASS(TKwMenuButton, TKwBitBtn)
public:
    explicit TKwMenuButton(TComponent* AOwner);

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool ShowArrow() const { return FShowArrow; }
    virtual void SetShowArrow(bool Value);
    TNotifyEvent OnDropDown;

    virtual void DoDropDown();
    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    // Fires OnDropDown with the menu as the sender.
    virtual void DropDown();
    TRect GetCaptionRect() override;
    TRect GetGlyphRect() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TPopupMenu* FDropDownMenu = nullptr;
    bool FShowArrow = true;
    ULONGLONG FDropTime = 0;
    bool FSkipNextClick = false;
    bool FLeaveTracked = false;
};

class TTimer;

enum TKwControlButtonStyle { cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown };
KW_ENUM_INFO(TKwControlButtonStyle, cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown)

// The small window-less button other controls embed: a face with a glyph,
// a spin arrow or a drop-down arrow, flat or raised, optionally repeating its
// click while held.
class TKwControlButton : public TGraphicControl {
    KW_CLASS(TKwControlButton, TGraphicControl)
public:
    explicit TKwControlButton(TComponent* AOwner);
    ~TKwControlButton() override;

    TKwControlButtonStyle Style() const { return FStyle; }
    virtual void SetStyle(TKwControlButtonStyle Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    TBitmap* Glyph() const { return FGlyph; }
    virtual void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(TNumGlyphs Value);
    bool RepeatClicks() const { return FRepeatClicks; }
    void SetRepeatClicks(bool Value) { FRepeatClicks = Value; }
    Word InitialDelay() const { return FInitialDelay; }
    void SetInitialDelay(Word Value) { FInitialDelay = Value; }
    Word Delay() const { return FDelay; }
    void SetDelay(Word Value) { FDelay = Value; }
    bool Down() const { return FDown; }
    bool Tracking() const { return FTracking; }
    bool PointerOver() const { return FPointerOver; }
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    virtual TPoint GetImageSize() const;
    // One tick of the repeat timer.
    void TimerExpired(TObject* Sender);
    // The glyph's palette.
    HPALETTE GetPalette() override { return FGlyph->Palette(); }

    void Dispatch(TMessage& Message) override;

protected:
    virtual TRect DrawBtnFace(TRect R);
    virtual TRect DrawSpinButton(TRect R);
    virtual TRect DrawDropDownButton(TRect R);
    virtual void DrawGlyph(TRect R);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void UpdateTracking();
    bool Active() const { return FDown || (FPointerOver && Enabled()) || IsDesigning(); }

private:
    void GlyphChangedHandler(TObject* Sender);
    TKwControlButtonStyle FStyle = cbsNone;
    bool FFlat = false;
    TBitmap* FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    bool FRepeatClicks = false;
    Word FInitialDelay = 400;
    Word FDelay = 100;
    bool FDown = false;
    bool FTracking = false;
    bool FPointerOver = false;
    TTimer* FRepeatTimer = nullptr;
};

// The toolbar's speed button: a hot glyph under the pointer and a caption
// that can be hidden and brought back.
class TKwToolbarButton : public TSpeedButton {
    KW_CLASS(TKwToolbarButton, TSpeedButton)
public:
    explicit TKwToolbarButton(TComponent* AOwner);
    ~TKwToolbarButton() override;

    TBitmap* HotGlyph() const { return FHotGlyph; }
    virtual void SetHotGlyph(TBitmap* Value);
    TNumGlyphs HotNumGlyphs() const { return FHotNumGlyphs; }
    virtual void SetHotNumGlyphs(TNumGlyphs Value);
    bool UseHotGlyph() const { return FUseHotGlyph; }
    void SetUseHotGlyph(bool Value) { FUseHotGlyph = Value; }
    bool ShowCaption() const { return FShowCaption; }
    virtual void SetShowCaption(bool Value);
    virtual AnsiString GetCaption() const { return TSpeedButton::Caption(); }
    virtual void SetCaption(const AnsiString& Value);
    bool IgnoreActionCaption() const { return FIgnoreActionCaption; }
    void SetIgnoreActionCaption(bool Value) { FIgnoreActionCaption = Value; }
    const AnsiString& SavedCaption() const { return FSavedCaption; }

    void Dispatch(TMessage& Message) override;

protected:
    friend class TKwToolbarButtonActionLink;
    TControlActionLink* CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void DefineProperties(TFiler* Filer) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool FPointerOver = false;

private:
    void HotGlyphChangedHandler(TObject* Sender);
    TBitmap* FHotGlyph;
    TNumGlyphs FHotNumGlyphs = 1;
    bool FUseHotGlyph = false;
    bool FShowCaption = true;
    bool FIgnoreActionCaption = false;
    AnsiString FSavedCaption;
    TBitmap* FStandardGlyph;
    TNumGlyphs FStandardNumGlyphs = 0;
    bool FGlyphChanging = false;
};

// The toolbar speed button's link: no caption from the action while the
// button ignores action captions.
class TKwToolbarButtonActionLink : public TSpeedButtonActionLink {
public:
    explicit TKwToolbarButtonActionLink(TObject* AClient) : TSpeedButtonActionLink(AClient) {}
    bool IsCaptionLinked() override;
    void SetCaption(const AnsiString& Value) override;
};

// A toolbar speed button with a drop-down menu on its right end.
class TKwMenuToolbarButton : public TKwToolbarButton {
    KW_CLASS(TKwMenuToolbarButton, TKwToolbarButton)
public:
    explicit TKwMenuToolbarButton(TComponent* AOwner);

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool ShowArrow() const { return FShowArrow; }
    void SetShowArrow(bool Value);
    TNotifyEvent OnDropDown;

    virtual void DoDropDown();
    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void DropDown();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    TPopupMenu* FDropDownMenu = nullptr;
    bool FShowArrow = true;
    ULONGLONG FDropTime = 0;
    bool FSkipNextClick = false;
};

// ---------------------------------------------------------------------------
// The library toolbar's window-less button: an image from its own or the
// toolbar's image list, an optional caption, a drop-down menu (plain or
// split), toggle groups; size, layout, caption and style follow the parent
// toolbar until the button's own value is set.

enum TKwToolStyle : std::uint8_t { tsButton, tsDropDown };
KW_ENUM_INFO(TKwToolStyle, tsButton, tsDropDown)
enum TKwToolButtonState : std::uint8_t { tbsUp, tbsDisabled, tbsDown, tbsExclusive, tbsDropDown };

class TKwToolButton : public TGraphicControl {
    KW_CLASS(TKwToolButton, TGraphicControl)
public:
    explicit TKwToolButton(TComponent* AOwner);
    ~TKwToolButton() override;

    TKwToolStyle ToolStyle() const { return FToolStyle; }
    virtual void SetToolStyle(TKwToolStyle Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    virtual void SetDropDownMenu(TPopupMenu* Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value);
    int DownIndex() const { return FDownIndex; }
    virtual void SetDownIndex(int Value);
    int HotIndex() const { return FHotIndex; }
    virtual void SetHotIndex(int Value);
    TButtonLayout Layout() const { return FLayout; }
    virtual void SetLayout(TButtonLayout Value);
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    bool ShowCaption() const { return FShowCaption; }
    virtual void SetShowCaption(bool Value);
    TKwVisualStyle VisualStyle() const { return FVisualStyle; }
    virtual void SetVisualStyle(TKwVisualStyle Value);
    TKwGradientColorStyle GradientColorStyle() const { return FGradientColorStyle; }
    virtual void SetGradientColorStyle(TKwGradientColorStyle Value);
    TColor SelectionColorStart() const { return FSelectionColorStart; }
    virtual void SetSelectionColorStart(TColor Value);
    TColor SelectionColorStop() const { return FSelectionColorStop; }
    virtual void SetSelectionColorStop(TColor Value);
    TColor SelectionFrameColor() const { return FSelectionFrameColor; }
    virtual void SetSelectionFrameColor(TColor Value);
    bool UseToolbarButtonLayout() const { return FUseToolbarButtonLayout; }
    virtual void SetUseToolbarButtonLayout(bool Value);
    bool UseToolbarButtonSize() const { return FUseToolbarButtonSize; }
    virtual void SetUseToolbarButtonSize(bool Value);
    bool UseToolbarShowCaption() const { return FUseToolbarShowCaption; }
    virtual void SetUseToolbarShowCaption(bool Value);
    bool UseToolbarVisualStyle() const { return FUseToolbarVisualStyle; }
    virtual void SetUseToolbarVisualStyle(bool Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    // Own sizes: setting one stops the button from following the toolbar.
    virtual void SetWidth(int Value);
    virtual void SetHeight(int Value);
    bool WidthStored() const;

    TKwToolButtonState State() const { return FState; }
    bool Tracking() const { return FTracking; }
    bool PointerOver() const { return FPointerOver; }
    // A drop-down button with its own click: the arrow part drops the menu.
    bool IsSplitButton() const;
    virtual TPoint GetImageSize();
    virtual void GetImageAndCaptionRects(TRect& ImageRect, TRect& CaptionRect);

    TNotifyEvent OnDropDown;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    friend class TKwToolButtonActionLink;
    TControlActionLink* CreateActionLink() override;
    // A linked action gives Down (its Checked) and the image index.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    // Into an action: Down becomes Checked, and the image index.
    void AssignTo(TPersistent* Dest) override;
    bool IsDownStored() const;
    bool IsImageIndexStored() const;
    virtual void PickupToolbarStyles();
    virtual void DrawBtnBorder(TRect& R);
    virtual void DrawImage(const TRect& R);
    virtual void DrawArrow();
    virtual void DrawCaption(const TRect& R);
    virtual void DoDropDown();
    // Fires OnDropDown with the menu as its sender.
    virtual void DropDown();
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool HotTrackingStyle() const { return FVisualStyle != vsClassic || FFlat; }
    bool Active() const;
    bool Pressed() const;
    bool Inside(int X, int Y) const { return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight(); }
    TCustomImageList* ShownImages() const;
    void UpdateExclusive();
    void UpdateTracking();
    void CheckMinSize();
    void ImageListChange(TObject* Sender);
    void SetState(TKwToolButtonState S);
    void ToolbarSize();

    TKwToolStyle FToolStyle = tsButton;
    TPopupMenu* FDropDownMenu = nullptr;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FImageIndex = -1;
    int FDisabledIndex = -1;
    int FDownIndex = -1;
    int FHotIndex = -1;
    TButtonLayout FLayout = blGlyphLeft;
    TAlignment FAlignment = taCenter;
    bool FShowCaption = false;
    TKwVisualStyle FVisualStyle = vsWinXP;
    TKwGradientColorStyle FGradientColorStyle = gcsSystem;
    TColor FSelectionColorStart = clBtnFace;
    TColor FSelectionColorStop = clBtnShadow;
    TColor FSelectionFrameColor = cl3DDkShadow;
    bool FUseToolbarButtonLayout = true;
    bool FUseToolbarButtonSize = true;
    bool FUseToolbarShowCaption = true;
    bool FUseToolbarVisualStyle = true;
    bool FFlat = true;
    bool FTransparent = true;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    TKwToolButtonState FState = tbsUp;
    bool FTracking = false;
    bool FPointerOver = false;
    bool FInDropDown = false;
    ULONGLONG FDropTime = 0;
    bool FPickingUp = false;
};

// The tool button's link: Down follows the action's Checked and the image
// index the action's, each while the two still agree.
class TKwToolButtonActionLink : public TControlActionLink {
public:
    explicit TKwToolButtonActionLink(TObject* AClient) : TControlActionLink(AClient) { AssignClient(AClient); }
    bool IsCheckedLinked() override;
    bool IsImageIndexLinked() override;
    void SetChecked(bool Value) override;
    void SetImageIndex(int Value) override;

protected:
    void AssignClient(TObject* AClient) override;
    TKwToolButton* FToolClient = nullptr;
};
