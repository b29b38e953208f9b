// KwGrids: the string grid with the library's framing and colours: its own
// window border (frame style, a hot style under the pointer or while focused,
// chosen sides), colours for the idle, focused and disabled grid, grid-line
// colours of its own and flat fixed cells.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "platform/stdctrls/Grids.h"

class TKwStringGrid : public TStringGrid {
    KW_CLASS(TKwStringGrid, TStringGrid)
public:
    explicit TKwStringGrid(TComponent* AOwner);
    ~TKwStringGrid() override;

    TColor LineColor() const { return FLineColor; }
    virtual void SetLineColor(TColor Value);
    TColor FixedLineColor() const { return FFixedLineColor; }
    virtual void SetFixedLineColor(TColor Value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }

    TColor IdleColor() const { return FIdleColor; }
    bool FrameHot() const { return FFrameHot; }
    // Whether a controller owns a setting (its flag accepted).
    bool ControllerOwns(TKwFrameControllerProperty Property) const;
    // The stream rules: what a controller owns is not written. The colour
    // written is the grid's own (the idle colour), not the one its state
    // shows: a grid saved disabled or focused would otherwise come back with
    // the disabled or focus colour as its own.
    TColor StoredColor() const { return FIdleColor; }
    bool ColorStored() const { return !ControllerOwns(fcpColor); }
    bool FocusColorStored() const {
        return !ControllerOwns(fcpFocusColor) && ColorToRGB(FFocusColor) != ColorToRGB(FIdleColor);
    }
    bool DisabledColorStored() const { return !ControllerOwns(fcpDisabledColor); }
    bool FrameColorStored() const { return !ControllerOwns(fcpFrameColor); }
    bool FrameHotColorStored() const { return !ControllerOwns(fcpFrameHotColor); }
    bool FrameHotTrackStored() const { return !ControllerOwns(fcpFrameHotTrack); }
    bool FrameHotStyleStored() const { return !ControllerOwns(fcpFrameHotStyle); }
    bool FrameSidesStored() const { return !ControllerOwns(fcpFrameSides); }
    bool FrameStyleStored() const { return !ControllerOwns(fcpFrameStyle); }
    bool FrameVisibleStored() const { return !ControllerOwns(fcpFrameVisible); }
    bool FramingPreferenceStored() const { return !ControllerOwns(fcpFramingPreference); }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void UpdateColors();
    virtual void UpdateFrame(bool ViaMouse, bool Active);
    virtual void RepaintFrame();
    virtual TGridRect GetFocusSelection() { return Selection(); }
    virtual bool UseThemes() const;
    // The border of style S and colour K on sides D over the whole window.
    void DrawFrameBorder(HDC DC, TFrameStyle S, TColor K, TSides D);
    TInplaceEdit* CreateEditor() override;
    void PaintGridLines(const TGridDrawInfo& DrawInfo) override;
    void PaintRowSelectFocus(const TGridDrawInfo& DrawInfo) override;
    void DrawFixedCellEdges(const TRect&) override {}
    void Dispatch(TMessage& Message) override;

private:
    void TakeOutsideColor();
    TColor FLineColor = clBtnFace;
    TColor FFixedLineColor = clBtnShadow;
    TColor FDisabledColor = clBtnFace;
    TColor FFocusColor = clWindow;
    bool FFrameVisible = false;
    TFrameStyle FFrameStyle = fsFlat;
    TColor FFrameColor = clBtnShadow;
    bool FFrameHotTrack = false;
    TFrameStyle FFrameHotStyle = fsFlatBold;
    TColor FFrameHotColor = clBtnShadow;
    TSides FFrameSides = AllSides;
    TFramingPreference FFramingPreference = fpXPThemes;
    TKwFrameController* FFrameController = nullptr;
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
    TColor FIdleColor = clWindow;
    bool FApplyingColors = false;
    bool FFrameHot = false;
    TCanvas* FFrameCanvas;
};
