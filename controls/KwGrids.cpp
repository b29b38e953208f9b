// KwGrids: the framed string grid.
#include "controls/KwGrids.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Forms.h"

namespace {
// Draws a string grid's border and grid lines and switches its colour between idle, focused and
// disabled. Dispatch receives the window messages and, after or before the inherited handling,
// calls UpdateColors or asks for a new frame. Setters paint nothing themselves: RepaintFrame
// invalidates the border, and the WM_NCPAINT case draws it through DrawFrameBorder. UpdateColors
// raises FApplyingColors around SetColor, so the CM_COLORCHANGED case can tell the grid's own
// state colours from a colour set outside, which TakeOutsideColor adopts as the idle colour.
const bool gKwGridsRegistered = [] {
    RegisterClasses({TKwStringGrid::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TKwStringGrid)
void TKwStringGrid::DescribeClass(TClassBuilder<TKwStringGrid>& c) {
    using T = TKwStringGrid;
    // Written from the idle colour but read back through SetColor, whose CM_COLORCHANGED leads to
    // TakeOutsideColor and so into FIdleColor again.
    c.Property("Color", &T::StoredColor, &T::SetColor).Default(clWindow).Stored(&T::ColorStored);
    // A value equal to its default is not written, so these four defaults must match what the
    // constructor sets.
    c.Property("DefaultColWidth", &T::DefaultColWidth, &T::SetDefaultColWidth).Default(60);
    c.Property("DefaultRowHeight", &T::DefaultRowHeight, &T::SetDefaultRowHeight).Default(18);
    c.Property("Height", &T::Height, &T::SetHeight).Default(125);
    c.Property("Width", &T::Width, &T::SetWidth).Default(325);
    c.Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor).Default(clBtnFace)
        .Stored(&T::DisabledColorStored);
    c.Property("FixedLineColor", &T::FixedLineColor, &T::SetFixedLineColor).Default(clBtnShadow);
    // Written whenever it differs from the grid's colour, also when it is
    // clWindow: read back, the colour would otherwise become the focus colour.
    c.Property("FocusColor", &T::FocusColor, &T::SetFocusColor).NoDefault().Stored(&T::FocusColorStored);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow).Stored(&T::FrameColorStored);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor).Default(clBtnShadow)
        .Stored(&T::FrameHotColorStored);
    FrameStyleProperty(c, "FrameHotStyle", &T::FrameHotStyle, &T::SetFrameHotStyle).Default(fsFlatBold)
        .Stored(&T::FrameHotStyleStored);
    c.Property("FrameHotTrack", &T::FrameHotTrack, &T::SetFrameHotTrack).Default(false)
        .Stored(&T::FrameHotTrackStored);
    c.Property("FrameSides", &T::FrameSides, &T::SetFrameSides).Default(AllSides).Stored(&T::FrameSidesStored);
    FrameStyleProperty(c, "FrameStyle", &T::FrameStyle, &T::SetFrameStyle).Default(fsFlat)
        .Stored(&T::FrameStyleStored);
    c.Property("FrameVisible", &T::FrameVisible, &T::SetFrameVisible).Default(false)
        .Stored(&T::FrameVisibleStored);
    c.Property("FramingPreference", &T::FramingPreference, &T::SetFramingPreference).Default(fpXPThemes)
        .Stored(&T::FramingPreferenceStored);
    c.Property("LineColor", &T::LineColor, &T::SetLineColor).Default(clBtnFace);
}

TKwStringGrid::TKwStringGrid(TComponent* AOwner) : TStringGrid(AOwner), FFrameCanvas(new TCanvas) {
    // Marks the colour as the grid's own, so that CM_COLORCHANGED does not pass it to
    // TakeOutsideColor.
    FApplyingColors = true;
    SetColor(clWindow);
    FApplyingColors = false;
    SetDefaultColWidth(60);
    SetDefaultRowHeight(18);
    FWidth = 325;
    FHeight = 125;
}

TKwStringGrid::~TKwStringGrid() {
    // The controller is not owned; the grid only takes itself off its list, so that no pointer to
    // a destroyed grid stays there.
    if (FFrameController) FFrameController->RemoveControl(this);
    delete FFrameCanvas;
}

// Takes both a controller and its flag in FNotifications: with fcpColor removed from the set,
// Color is written to the stream again although a controller is attached.
bool TKwStringGrid::ControllerOwns(TKwFrameControllerProperty Property) const {
    return FFrameController && FNotifications.Contains(Property);
}

void TKwStringGrid::Loaded() {
    // The inherited call comes first because it ends the loading state, during which UpdateColors
    // does nothing.
    TStringGrid::Loaded();
    UpdateColors();
    UpdateFrame(false, false);
}

TInplaceEdit* TKwStringGrid::CreateEditor() {
    TInplaceEdit* editor = TStringGrid::CreateEditor();
    // The editor is created late, so it starts with the colour shown now; later changes reach it
    // through CM_COLORCHANGED.
    editor->SetColor(Color());
    return editor;
}

void TKwStringGrid::SetDisabledColor(TColor Value) {
    FDisabledColor = Value;
    if (!Enabled()) UpdateColors();
}

void TKwStringGrid::SetFocusColor(TColor Value) {
    FFocusColor = Value;
    if (Focused()) UpdateColors();
}

// Each generated setter stores a changed value and invalidates the border; WM_NCPAINT then picks
// the normal or the hot values.
#define KW_GRID_FRAME(Name, Type, Field) \
    void TKwStringGrid::Set##Name(Type Value) { \
        if (Field == Value) return;             \
        Field = Value;                          \
        RepaintFrame();                         \
    }
KW_GRID_FRAME(FrameColor, TColor, FFrameColor)
KW_GRID_FRAME(FrameHotColor, TColor, FFrameHotColor)
KW_GRID_FRAME(FrameHotStyle, TFrameStyle, FFrameHotStyle)
KW_GRID_FRAME(FrameSides, TSides, FFrameSides)
KW_GRID_FRAME(FrameStyle, TFrameStyle, FFrameStyle)

void TKwStringGrid::SetLineColor(TColor Value) {
    if (FLineColor == Value) return;
    FLineColor = Value;
    Invalidate();
}

void TKwStringGrid::SetFixedLineColor(TColor Value) {
    if (FFixedLineColor == Value) return;
    FFixedLineColor = Value;
    Invalidate();
}

void TKwStringGrid::SetFrameHotTrack(bool Value) {
    if (FFrameHotTrack == Value) return;
    FFrameHotTrack = Value;
    if (Value) {
        SetFrameVisible(true);
        // While loading, the sides read from the stream must survive. The field is set directly,
        // since RepaintFrame below covers it. Turning hot tracking off leaves the sides and
        // FrameVisible as they are.
        if (!ComponentState().Contains(csLoading)) FFrameSides = AllSides;
    }
    RepaintFrame();
    Invalidate();
}

void TKwStringGrid::SetFrameVisible(bool Value) {
    if (FFrameVisible == Value) return;
    FFrameVisible = Value;
    // DrawFrameBorder paints two pixels deep, which is the edge a 3D control has. Hiding the frame
    // does not reset Ctl3D.
    if (Value) Ctl3D = true;
    // The frame is computed and painted again in place: the window, and with
    // it the selection, the editor and the scroll position, stays.
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RepaintFrame();
    Invalidate();
}

void TKwStringGrid::SetFramingPreference(TFramingPreference Value) {
    if (FFramingPreference == Value) return;
    FFramingPreference = Value;
    if (Value == fpCustomFraming) RepaintFrame();
}

void TKwStringGrid::SetFrameController(TKwFrameController* Value) {
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        // Asks to be told when the controller is destroyed; Notification then clears the pointer.
        Value->FreeNotification(this);
    }
}

void TKwStringGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TStringGrid::Notification(AComponent, Operation);
    // The pointer is compared, so the end of a controller that was replaced earlier changes
    // nothing.
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

void TKwStringGrid::RepaintFrame() {
    // Before the window exists a setter only stores its value; the first WM_NCPAINT will use it.
    if (HandleAllocated()) InvalidateWindowFrame(WindowHandle(), ClientRect());
}

// The preference alone is not enough: with fpXPThemes but themes switched off this is false, and a
// visible frame is drawn with the custom style.
bool TKwStringGrid::UseThemes() const { return FFramingPreference == fpXPThemes && KwThemesEnabled(); }

void TKwStringGrid::UpdateColors() {
    if (ComponentState().Contains(csLoading)) return;
    FApplyingColors = true;
    try {
        // Disabled wins over focused, and focused over idle.
        SetColor(!Enabled() ? FDisabledColor : Focused() ? FFocusColor : FIdleColor);
    } catch (...) {
        // A flag left set would make later outside colours look like the grid's own, and
        // FIdleColor would no longer follow them.
        FApplyingColors = false;
        throw;
    }
    FApplyingColors = false;
}

// Active counts only when ViaMouse is true. For focus changes the frame is just invalidated, and
// WM_NCPAINT asks Focused() itself.
void TKwStringGrid::UpdateFrame(bool ViaMouse, bool Active) {
    if (ViaMouse) FFrameHot = Active;
    if (FFrameHotTrack) RepaintFrame();
    UpdateColors();
}

void TKwStringGrid::TakeOutsideColor() {
    // A focus colour that equals the idle colour follows it: with both at clWindow, setting Color
    // to clBtnFace changes both, while a focus colour of clYellow stays. The comparison must come
    // before FIdleColor is overwritten.
    if (FFocusColor == FIdleColor) FFocusColor = Color();
    FIdleColor = Color();
}

void TKwStringGrid::DrawFrameBorder(HDC DC, TFrameStyle S, TColor K, TSides D) {
    FFrameCanvas->SetHandle(DC);
    // The DC comes from GetWindowDC, so its origin is the window's corner, not the client area's.
    const TRect r(0, 0, Width(), Height());
    // Covers the whole two-pixel edge first, so that sides missing from D do not keep the border
    // painted earlier.
    const TRect inner = DrawBevel(FFrameCanvas, r, FixedColor(), Color(), 2, AllSides);
    (void)inner;
    // K is used by the two flat styles only; the others are drawn from S alone.
    if (S == fsFlat)
        DrawSides(FFrameCanvas, r, K, K, D);
    else if (S == fsFlatBold)
        DrawBevel(FFrameCanvas, r, K, K, 2, D);
    else
        DrawBorderSides(FFrameCanvas, r, S, D);
    // The canvas only borrows the DC and must let go of it before the caller releases it.
    FFrameCanvas->SetHandle(nullptr);
}

void TKwStringGrid::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT: {
        // The inherited painting comes first, and the frame is then drawn over its border.
        TStringGrid::Dispatch(Message);
        if (BorderStyle() == bsNone || !HandleAllocated()) return;
        const bool custom = FFrameVisible && !UseThemes();
        // Without a custom frame and without themes the inherited border stays. A grid with
        // FrameVisible off still gets the themed edit border when themes are on.
        if (!custom && !KwThemesEnabled()) return;
        HDC dc = GetWindowDC(WindowHandle());
        try {
            if (custom) {
                // Focus or the pointer makes the frame hot, but only with hot tracking on.
                const bool hot = FFrameHotTrack && (Focused() || FFrameHot);
                DrawFrameBorder(dc, hot ? FFrameHotStyle : FFrameStyle, hot ? FFrameHotColor : FFrameColor,
                                FFrameSides);
            } else {
                DrawFrameBorder(dc, fsFlat, GetXPThemeColor(xptcEditBorder), AllSides);
            }
        } catch (...) {
            // An exception skips the detaching at the end of DrawFrameBorder, so it is done here
            // before the DC goes.
            FFrameCanvas->SetHandle(nullptr);
            ReleaseDC(WindowHandle(), dc);
            throw;
        }
        ReleaseDC(WindowHandle(), dc);
        Message.Result = 0;
        return;
    }
    case CM_COLORCHANGED:
        if (InplaceEditor()) InplaceEditor()->SetColor(Color());
        TStringGrid::Dispatch(Message);
        if (!FApplyingColors) TakeOutsideColor();
        // The edge under the frame is drawn with Color(), so a new colour needs a new frame.
        if (FFrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
        TStringGrid::Dispatch(Message);
        // By now the inherited handler has taken over the parent's colour, which becomes the idle
        // colour.
        if (ParentColor()) TakeOutsideColor();
        if (FFrameVisible && !UseThemes()) RepaintFrame();
        return;
    case WM_SIZE:
        TStringGrid::Dispatch(Message);
        // A resize handler may have destroyed the grid, so ControlAlive is asked before its fields
        // are read.
        if (ControlAlive(this) && FFrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        TStringGrid::Dispatch(Message);
        UpdateColors();
        return;
    case CM_ENTER:
        // Done before the inherited call, after which nothing touches the grid; CM_EXIT works the
        // other way round and needs ControlAlive.
        UpdateFrame(false, true);
        TStringGrid::Dispatch(Message);
        return;
    case CM_EXIT:
        TStringGrid::Dispatch(Message);
        if (ControlAlive(this)) UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        const bool enter = Message.Msg == CM_MOUSEENTER;
        TStringGrid::Dispatch(Message);  // OnMouseEnter / OnMouseLeave
        if (!ControlAlive(this)) return;
        // While the in-place editor has the focus, pointer moves leave FFrameHot as it was.
        if (!(InplaceEditor() && InplaceEditor()->Focused())) UpdateFrame(true, enter);
        return;
    }
    default: break;
    }
    TStringGrid::Dispatch(Message);
}

void TKwStringGrid::PaintGridLines(const TGridDrawInfo& di) {
    const TGridOptions o = Options();
    const bool fixedHorz = o.Contains(goFixedHorzLine), fixedVert = o.Contains(goFixedVertLine);
    const int fixedRight = di.Horz.FixedBoundary, fixedBottom = di.Vert.FixedBoundary;
    // Four areas are drawn: the fixed corner, the fixed rows, the fixed columns and the cells. An
    // area scrolls only along its free direction: with FTopLeft at (5, 10), the fixed rows start
    // at column 5, row 0, the fixed columns at column 0, row 10, and the cells at (5, 10).
    DrawGridLines(di, fixedHorz, fixedVert, 0, 0, TRect(0, 0, fixedRight, fixedBottom), FFixedLineColor, FixedColor());
    DrawGridLines(di, fixedHorz, fixedVert, FTopLeft.X, 0, TRect(fixedRight, 0, di.Horz.GridBoundary, fixedBottom),
                  FFixedLineColor, FixedColor());
    DrawGridLines(di, fixedHorz, fixedVert, 0, FTopLeft.Y, TRect(0, fixedBottom, fixedRight, di.Vert.GridBoundary),
                  FFixedLineColor, FixedColor());
    // Lines in the cells' own colour would vanish: they are drawn darker.
    const TColor line = ColorToRGB(FLineColor) == ColorToRGB(Color()) ? DarkerColor(FLineColor, 50) : FLineColor;
    DrawGridLines(di, o.Contains(goHorzLine), o.Contains(goVertLine), FTopLeft.X, FTopLeft.Y,
                  TRect(fixedRight, fixedBottom, di.Horz.GridBoundary, di.Vert.GridBoundary), line, Color());
}

void TKwStringGrid::PaintRowSelectFocus(const TGridDrawInfo& di) {
    if (!Options().Contains(goRowSelect) || !DefaultDrawing() || !IsActiveControl()) return;
    // The visible part of the selection: its last cells may lie outside.
    const TGridRect sel = GetFocusSelection();
    // Columns scrolled off to the left have no place on screen: with sel.Left at 1 and FTopLeft.X
    // at 4, the rectangle starts at column 4.
    TRect r = BoxRect(std::max(sel.Left, FTopLeft.X), sel.Top, sel.Right, sel.Bottom);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    r.Left = std::max(r.Left, di.Horz.FixedBoundary);
    // A focus rectangle is drawn by XOR, so a second call over the same pixels would erase it.
    Canvas()->DrawFocusRect(r);
}
