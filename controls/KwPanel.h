// KwPanel: the library's containers: the panel base every panel-like control
// derives from (inner and outer frames, client fill or gradient, grid, wrapped
// caption, enabled state of the children kept across a disable), the group box
// with its six caption styles, and the spacer between toolbar controls.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/DockTree.h"

#include <functional>
#include <memory>

#include <utility>
#include <vector>

enum TKwGridStyle : std::uint8_t { gsDots, gsDottedLines, gsSolidLines };
KW_ENUM_INFO(TKwGridStyle, gsDots, gsDottedLines, gsSolidLines)

// DrawText on a canvas with its font, text colour and brush selected first
// (the canvas selects them only for its own drawing calls).
int CanvasDrawText(TCanvas* Canvas, const AnsiString& Text, TRect& R, UINT Flags);

class TKwCustomPanel : public TCustomPanel, public IKwCustomFramingNotification {
    KW_CLASS(TKwCustomPanel, TCustomPanel)
public:
    explicit TKwCustomPanel(TComponent* AOwner);
    ~TKwCustomPanel() override;

    // Kept for the forms that carry it; no 3D look comes from the parent here.
    bool ParentCtl3D = true;

    // Frame widths taken off R (the BorderWidth band too when asked).
    virtual void FixClientRect(TRect& R, bool ShrinkBorderWidth) const;
    virtual TRect GetControlRect() const { return TRect(0, 0, Width(), Height()); }
    virtual TPoint InvalidateMarginSize() const { return TPoint(1, 1); }
    virtual void GetGradientColors(TColor& Start, TColor& Stop) const;
    virtual void GetGradientFrameColor(TColor& FrameColor, int& Adjustment) const;
    TPoint CursorPosition() const;
    void SetGridSize(int X, int Y);

    void CustomFramingChanged() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical Value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications = AllFrameControllerNotifications();
    TKwGradientColorStyle GradientColorStyle() const { return FGradientColorStyle; }
    virtual void SetGradientColorStyle(TKwGradientColorStyle Value);
    TColor GradientColorStart() const { return FGradientColorStart; }
    virtual void SetGradientColorStart(TColor Value);
    TColor GradientColorStop() const { return FGradientColorStop; }
    virtual void SetGradientColorStop(TColor Value);
    KwCommon::TGradientDirection GradientDirection() const { return FGradientDirection; }
    virtual void SetGradientDirection(KwCommon::TGradientDirection Value);
    TColor GridColor() const { return FGridColor; }
    virtual void SetGridColor(TColor Value);
    TKwGridStyle GridStyle() const { return FGridStyle; }
    virtual void SetGridStyle(TKwGridStyle Value);
    Word GridXSize() const { return FGridXSize; }
    virtual void SetGridXSize(Word Value);
    Word GridYSize() const { return FGridYSize; }
    virtual void SetGridYSize(Word Value);
    bool PaintClientArea() const { return FPaintClientArea; }
    virtual void SetPaintClientArea(bool Value);
    bool ShowGrid() const { return FShowGrid; }
    virtual void SetShowGrid(bool Value);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    int TextMargin() const { return FTextMargin; }
    virtual void SetTextMargin(int Value);
    int TextMarginVertical() const { return FTextMarginVertical; }
    virtual void SetTextMarginVertical(int Value);
    bool WordWrap() const { return FWordWrap; }
    virtual void SetWordWrap(bool Value);
    TKwVisualStyle VisualStyle() const { return FVisualStyle; }
    virtual void SetVisualStyle(TKwVisualStyle Value);
    // The dock manager draws grabbers with the docked controls' captions.
    bool ShowDockClientCaptions() const { return FShowDockClientCaptions; }
    void SetShowDockClientCaptions(bool Value);
    // A dock site that is a panel sets its clients inside its frames too.
    void AdjustClientRect(TRect& Rect) override;
    TNotifyEvent OnPaint;

    // Children whose enabled state was saved at the last disable.
    int SavedEnabledCount() const { return static_cast<int>(FSavedEnabled.size()); }

protected:
    // A panel dock site's manager is the library's own (grabbers with captions).
    IDockManager* CreateDockManager() override;
    void DefineProperties(TFiler* Filer) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    virtual void DrawCaption(TRect R);
    virtual void DrawGrid(TRect R);
    // Realign and repaint after a frame change.
    void FramesChanged();
    int FrameWidthOf(TFrameStyleEx Style) const;

    TAlignmentVertical FAlignmentVertical = avCenter;
    TFrameStyleEx FBorderInner = fsNone;
    TFrameStyleEx FBorderOuter = fsRaised;
    TSides FBorderSides = AllSides;
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TKwFrameController* FFrameController = nullptr;
    TKwGradientColorStyle FGradientColorStyle = gcsSystem;
    TColor FGradientColorStart = clWhite;
    TColor FGradientColorStop = clBtnFace;
    KwCommon::TGradientDirection FGradientDirection = KwCommon::gdHorizontalEnd;
    TColor FGridColor = clBtnShadow;
    TKwGridStyle FGridStyle = gsDots;
    Word FGridXSize = 8;
    Word FGridYSize = 8;
    bool FPaintClientArea = true;
    bool FShowGrid = false;
    bool FTransparent = false;
    int FTextMargin = 0;
    int FTextMarginVertical = 0;
    bool FWordWrap = true;
    TKwVisualStyle FVisualStyle = vsWinXP;
    bool FShowDockClientCaptions = true;

private:
    void EnabledChanged();
    void ForgetSaved(TComponent* Child);
    // Each child's enabled state when the panel was last disabled.
    std::vector<std::pair<TControl*, bool>> FSavedEnabled;
};

class TKwPanel : public TKwCustomPanel {
    KW_CLASS(TKwPanel, TKwCustomPanel)
public:
    explicit TKwPanel(TComponent* AOwner) : TKwCustomPanel(AOwner) {}
};

// ---------------------------------------------------------------------------
// The dock manager of a panel dock site: a 14-pixel grabber over each docked
// control (on its left when the site is a horizontal strip, aligned top or
// bottom) with the control's caption and a close glyph.
class TKwPanelDockManager : public TDockTree {
public:
    // Raises EInvalidCast when the dock site is not one of the library's panels.
    explicit TKwPanelDockManager(TWinControl* DockSite);
    ~TKwPanelDockManager() override;
    void AdjustDockRect(TControl* Control, TRect& ARect) override;
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;
    TFont* TitleFont() const { return FTitleFont.get(); }
    TFont* CloseFont() const { return FCloseFont.get(); }
    // The grabber's close-glyph box for a zone R.
    TRect CloseBox(const TRect& R) const;
    bool GrabberOnLeft() const;

protected:
    // The title font and the caption colours on the canvas (active for a
    // focused windowed control or any graphic one); true when active.
    bool PrepareCaption(TCanvas* Canvas, TControl* Control);
    // A caption band filled and titled across, or turned by 90 degrees.
    void DrawTitle(TCanvas* Canvas, const AnsiString& Title, const TRect& Band);
    void DrawVertTitle(TCanvas* Canvas, const AnsiString& Title, const TRect& Band);
    void DrawCloseGlyph(TCanvas* Canvas, const TRect& Box, bool Active);

private:
    TKwCustomPanel* FPanel;
    std::unique_ptr<TFont> FTitleFont;
    std::unique_ptr<TFont> FCloseFont;
    std::function<void(TMessage&)> FOldWindowProc;
};

// ---------------------------------------------------------------------------
enum TKwGroupBoxStyle : std::uint8_t { gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline };
KW_ENUM_INFO(TKwGroupBoxStyle, gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline)

class TKwCustomGroupBox : public TKwCustomPanel {
    KW_CLASS(TKwCustomGroupBox, TKwCustomPanel)
public:
    explicit TKwCustomGroupBox(TComponent* AOwner);

    TKwGroupBoxStyle GroupStyle() const { return FGroupStyle; }
    virtual void SetGroupBoxStyle(TKwGroupBoxStyle Value);
    void AdjustClientRect(TRect& Rect) override;
    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;
    // The box the caption is drawn in (empty without caption or for gsCustom).
    TRect CaptionRect();

protected:
    void Paint() override;

private:
    TKwGroupBoxStyle FGroupStyle = gsFlat;
};

class TKwGroupBox : public TKwCustomGroupBox {
    KW_CLASS(TKwGroupBox, TKwCustomGroupBox)
public:
    explicit TKwGroupBox(TComponent* AOwner) : TKwCustomGroupBox(AOwner) {}
};

// A gap between toolbar controls, optionally with a groove through its middle.
class TKwSpacer : public TGraphicControl {
    KW_CLASS(TKwSpacer, TGraphicControl)
public:
    explicit TKwSpacer(TComponent* AOwner);
    bool Grooved() const { return FGrooved; }
    virtual void SetGrooved(bool Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);

protected:
    void Paint() override;

private:
    bool FGrooved = false;
    TOrientation FOrientation = orHorizontal;
};
