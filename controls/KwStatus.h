// KwStatus: the status bar (a panel docked at the bottom with a size grip, a
// simple mode and proportional pane widths) and its panes: the framed caption
// pane that blinks and sizes itself, the glyph pane and the field pane.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "controls/KwPanel.h"
#include "platform/gdi/ImgList.h"

#include <memory>
#include <vector>

class TKwStatusBar : public TKwCustomPanel {
    KW_CLASS(TKwStatusBar, TKwCustomPanel)
public:
    explicit TKwStatusBar(TComponent* AOwner);
    ~TKwStatusBar() override;

    void Loaded() override;
    TRect GetClientRect() const override;
    void GetGradientColors(TColor& First, TColor& Second) const override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

    virtual void AdjustStyle();
    TRect SizeGripRect() const { return TRect(Width() - 13, 0, Width(), Height()); }
    // Whether the grip can size the parent form (sizeable and not maximised).
    bool ValidateSizeGrip();

    bool AutoScalePanes = false;
    bool AutoStyle = true;
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    virtual void SetShowSizeGrip(bool Value);
    const AnsiString& SimpleCaption() const { return FSimpleCaption; }
    virtual void SetSimpleCaption(const AnsiString& Value);
    TFrameStyle SimpleFrameStyle() const { return FSimpleFrameStyle; }
    virtual void SetSimpleFrameStyle(TFrameStyle Value);
    bool SimpleStatus() const { return FSimpleStatus; }
    virtual void SetSimpleStatus(bool Value);

protected:
    void Paint() override;
    void Resize() override;
    void CreateWnd() override;
    virtual void DrawSimpleStatusBorder(TRect R);
    void PaintSizeGrip();

private:
    bool FShowSizeGrip = true;
    AnsiString FSimpleCaption;
    TFrameStyle FSimpleFrameStyle = fsFlat;
    bool FSimpleStatus = false;
    bool FGripUsable = false;
    bool FFirstResize = true;
    int FLastWidth = 0;
    int FWidthChange = 0;
    // Proportional widths are computed from the widths the panes and the bar
    // had when scaling started, so repeated resizes do not drift.
    struct TPaneReference {
        TControl* Pane;
        int Width;       // the pane's reference width
        int LastSet;     // the width we gave it last
    };
    std::vector<TPaneReference> FReferences;
    int FReferenceWidth = 0;
    // Visibility of each pane when simple mode began.
    std::vector<std::pair<TControl*, bool>> FVisibleBeforeSimple;
};

// ---------------------------------------------------------------------------
class TKwCustomStatusPane : public TGraphicControl, public IKwCustomFramingNotification {
    KW_CLASS(TKwCustomStatusPane, TGraphicControl)
public:
    explicit TKwCustomStatusPane(TComponent* AOwner);
    ~TKwCustomStatusPane() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void SetAutoSize(bool Value) override;
    void CustomFramingChanged() override;

    virtual int GetMinWidth();
    virtual TRect GetCaptionRect();
    virtual void AdjustBounds();
    virtual void Blink(TBlinkState State);
    bool UseThemes() const;
    virtual bool UnderSizeGrip(TRect R);

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    bool AutoHint = false;
    bool Blinking() const { return FBlinking; }
    virtual void SetBlinking(bool Value);
    TColor BlinkColor() const { return FBlinkColor; }
    virtual void SetBlinkColor(TColor Value);
    virtual Word GetBlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(Word Value);
    virtual Word GetBlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(Word Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    // The pane's own text (not the control's window text).
    const AnsiString& Caption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& Value);
    int CaptionOffset() const { return FCaptionOffset; }
    virtual void SetCaptionOffset(int Value);
    int DefaultWidth() const { return FDefaultWidth; }
    virtual void SetDefaultWidth(int Value);
    TColor FillColor() const { return FFillColor; }
    virtual void SetFillColor(TColor Value);
    bool ParentFillColor() const { return FParentFillColor; }
    virtual void SetParentFillColor(bool Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications = AllFrameControllerNotifications();
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    TColor CaptionColor() const { return FCaptionColor; }

protected:
    void Paint() override;
    virtual void DrawCaption(const AnsiString& S);
    virtual void DrawStatusBorder();
    int FrameWidth() const;
    // Width of a text in the pane's font.
    int MeasureText(const AnsiString& S, UINT Flags);
    bool FillColorStored() const { return !FParentFillColor; }

    TAlignment FAlignment = taLeftJustify;
    bool FBlinking = false;
    TColor FBlinkColor = clHighlight;
    int FBorderWidth = 1;
    AnsiString FCaption;
    int FCaptionOffset = 2;
    int FDefaultWidth = 40;
    TColor FFillColor = clBtnFace;
    bool FParentFillColor = true;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TFrameStyle FFrameStyle = fsFlat;
    TKwFrameController* FFrameController = nullptr;
    bool FTransparent = true;
    TColor FNormalColor = clBlack;
    TColor FCaptionColor = clBlack;
};

class TKwStatusPane : public TKwCustomStatusPane {
    KW_CLASS(TKwStatusPane, TKwCustomStatusPane)
public:
    explicit TKwStatusPane(TComponent* AOwner) : TKwCustomStatusPane(AOwner) {}
};

enum TGlyphAlignment : std::uint8_t { gaLeft, gaRight };
KW_ENUM_INFO(TGlyphAlignment, gaLeft, gaRight)

class TKwCustomGlyphStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwCustomGlyphStatus, TKwCustomStatusPane)
public:
    explicit TKwCustomGlyphStatus(TComponent* AOwner);
    ~TKwCustomGlyphStatus() override;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    TRect GetCaptionRect() override;
    int GetMinWidth() override;
    TSize ImageSize() const;

    TBitmap* Glyph() const { return FGlyph.get(); }
    virtual void SetGlyph(TBitmap* Value);
    TGlyphAlignment GlyphAlignment() const { return FGlyphAlignment; }
    virtual void SetGlyphAlignment(TGlyphAlignment Value);
    int GlyphOffset() const { return FGlyphOffset; }
    virtual void SetGlyphOffset(int Value);
    int NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(int Value);
    bool ShowGlyph() const { return FShowGlyph; }
    virtual void SetShowGlyph(bool Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value);

protected:
    void Paint() override;
    virtual void DrawGlyph(TRect G);
    virtual void DrawImage(TRect G);

private:
    void GlyphChanged(TObject*);
    void ImagesChanged(TObject*);
    std::unique_ptr<TBitmap> FGlyph;
    std::unique_ptr<TChangeLink> FImageLink;
    TGlyphAlignment FGlyphAlignment = gaLeft;
    int FGlyphOffset = 2;
    int FNumGlyphs = 1;
    bool FShowGlyph = true;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = -1;
    int FDisabledIndex = -1;
};

class TKwGlyphStatus : public TKwCustomGlyphStatus {
    KW_CLASS(TKwGlyphStatus, TKwCustomGlyphStatus)
public:
    explicit TKwGlyphStatus(TComponent* AOwner) : TKwCustomGlyphStatus(AOwner) {}
};

class TKwCustomFieldStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwCustomFieldStatus, TKwCustomStatusPane)
public:
    explicit TKwCustomFieldStatus(TComponent* AOwner) : TKwCustomStatusPane(AOwner) {}
    TRect GetCaptionRect() override;
    int GetMinWidth() override;
    const AnsiString& FieldLabel() const { return FFieldLabel; }
    virtual void SetFieldLabel(const AnsiString& Value);
    TColor FieldLabelColor() const { return FFieldLabelColor; }
    virtual void SetFieldLabelColor(TColor Value);

protected:
    void DrawCaption(const AnsiString& S) override;

private:
    TRect BaseCaptionRect() { return TKwCustomStatusPane::GetCaptionRect(); }
    AnsiString FFieldLabel;
    TColor FFieldLabelColor = clHighlight;
};

class TKwFieldStatus : public TKwCustomFieldStatus {
    KW_CLASS(TKwFieldStatus, TKwCustomFieldStatus)
public:
    explicit TKwFieldStatus(TComponent* AOwner) : TKwCustomFieldStatus(AOwner) {}
};
