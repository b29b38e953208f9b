// KwPanel: the panel base, the group box and the spacer.
#include "controls/KwPanel.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/Forms.h"

#include <algorithm>

using namespace KwCommon;

// ===========================================================================
// TKwCustomPanel

KW_IMPLEMENT_CLASS(TKwCustomPanel)
void TKwCustomPanel::DescribeClass(TClassBuilder<TKwCustomPanel>& c) {
    using T = TKwCustomPanel;
    // Each Default has to match the value a newly built panel holds. The stream leaves out a
    // property that equals its default, so a mismatch would make a loaded form differ from the one
    // saved.
    c.Property("ParentCtl3D", &T::ParentCtl3D).Default(true);
    c.Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical).Default(avCenter);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).Default(fsNone);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsRaised);
    c.Property("BorderSides", &T::BorderSides, &T::SetBorderSides).Default(AllSides);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace);
    c.Property("BorderHighlight", &T::BorderHighlight, &T::SetBorderHighlight).Default(clBtnHighlight);
    c.Property("BorderShadow", &T::BorderShadow, &T::SetBorderShadow).Default(clBtnShadow);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("GradientColorStyle", &T::GradientColorStyle, &T::SetGradientColorStyle).Default(gcsSystem);
    c.Property("GradientColorStart", &T::GradientColorStart, &T::SetGradientColorStart).Default(clWhite);
    c.Property("GradientColorStop", &T::GradientColorStop, &T::SetGradientColorStop).Default(clBtnFace);
    c.Property("GradientDirection", &T::GradientDirection, &T::SetGradientDirection).Default(gdHorizontalEnd);
    c.Property("GridColor", &T::GridColor, &T::SetGridColor).Default(clBtnShadow);
    c.Property("GridStyle", &T::GridStyle, &T::SetGridStyle).Default(gsDots);
    c.Property("GridXSize", &T::GridXSize, &T::SetGridXSize).Default(8);
    c.Property("GridYSize", &T::GridYSize, &T::SetGridYSize).Default(8);
    c.Property("PaintClientArea", &T::PaintClientArea, &T::SetPaintClientArea).Default(true);
    c.Property("ShowGrid", &T::ShowGrid, &T::SetShowGrid).Default(false);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    c.Property("TextMargin", &T::TextMargin, &T::SetTextMargin).Default(0);
    c.Property("TextMarginVertical", &T::TextMarginVertical, &T::SetTextMarginVertical).Default(0);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
    c.Property("VisualStyle", &T::VisualStyle, &T::SetVisualStyle).Default(vsWinXP);
    c.Property("ShowDockClientCaptions", &T::ShowDockClientCaptions, &T::SetShowDockClientCaptions).Default(true);
    c.Property("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false);
    c.Property("UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager).Default(true);
    c.Property("OnPaint", &T::OnPaint);
    // The platform panel's bevels and border style are switched off here and
    // never drawn: not published, so no form can hold a value they ignore.
    for (const char* name : {"BevelInner", "BevelOuter", "BorderStyle", "ParentBackground"})
        WithdrawPublishedProperty(StaticClass(), name);
}

KW_IMPLEMENT_CLASS(TKwPanel)
void TKwPanel::DescribeClass(TClassBuilder<TKwPanel>&) {}

namespace {
// RequiredState is reached through a derived class, which may name the inherited member. The
// pointer it yields belongs to TCanvas, so it can be called on any plain canvas; no TCanvasAccess
// object is made. The cast picks the overload that takes a TCanvasState.
struct TCanvasAccess : TCanvas {
    static void Realize(TCanvas* c) {
        const auto required = static_cast<void (TCanvas::*)(TCanvasState)>(&TCanvasAccess::RequiredState);
        (c->*required)(TCanvasState{csHandleValid, csFontValid, csBrushValid});
    }
};
}  // namespace

// DrawText works on the raw device context, so the canvas must first select its font and brush
// into it; otherwise the text could come out in whatever font the context held. R is read and then
// overwritten with what DrawText leaves there, which under DT_CALCRECT is the measured rectangle.
// The result is the text height.
int CanvasDrawText(TCanvas* Canvas, const AnsiString& Text, TRect& R, UINT Flags) {
    TCanvasAccess::Realize(Canvas);
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    const int h = DrawText(Canvas->Handle(), Text.c_str(), Text.Length(), &r, Flags);
    R = TRect(r.left, r.top, r.right, r.bottom);
    return h;
}

namespace {
// The comma expression runs the registration during static initialisation and yields true just to
// give the constant a value. Registered classes can be found by name when a form is loaded.
const bool gKwPanelRegistered = (RegisterClasses({TKwPanel::StaticClass(), TKwGroupBox::StaticClass(),
                                                   TKwSpacer::StaticClass(), TKwCustomPanel::StaticClass(),
                                                   TKwCustomGroupBox::StaticClass()}),
                                  true);

UINT AlignmentFlag(TAlignment a) {
    switch (a) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
    }
}

// An inverted rectangle counts as empty too, not just one of zero size.
bool Empty(const TRect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// Measures in a font without needing the control's window.
TSize MeasureText(TFont* Font, const AnsiString& Text) {
    // A one-pixel bitmap is enough, since measuring needs a canvas with the font selected but no
    // drawing surface. This lets layout run before a window handle exists.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font);
    return scratch.Canvas()->TextExtent(Text);
}

// As usual in GDI, the end point is not painted: a line from x 2 to x 5 colours 2, 3 and 4.
// Callers therefore pass the exclusive Right or Bottom edge as the end.
void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}
}  // namespace

TKwCustomPanel::TKwCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    // Without this flag the control's name is not taken over as its caption. The group box
    // switches the flag on again.
    ControlStyle >> csSetCaption;
    // The platform bevel is turned off so that it takes no room beside the frames this class draws
    // and measures itself.
    SetBevelOuter(bvNone);
    FUseDockManager = true;
}

// Both the controller and the saved children refer back to this panel, so those links are cut
// before it goes. ControlAlive is asked before a saved pointer is used.
TKwCustomPanel::~TKwCustomPanel() {
    if (FFrameController) FFrameController->RemoveControl(this);
    for (auto& [child, enabled] : FSavedEnabled)
        if (ControlAlive(child)) child->RemoveFreeNotification(this);
}

TPoint TKwCustomPanel::CursorPosition() const {
    POINT p{};
    GetCursorPos(&p);
    return ScreenToClient(TPoint(p.x, p.y));
}

// Pixels one frame takes from each side it is drawn on. Status and popup frames follow BevelWidth;
// any style not named here counts as two pixels.
int TKwCustomPanel::FrameWidthOf(TFrameStyleEx Style) const {
    switch (Style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    case fsPopup: return BevelWidth();
    default: return 2;
    }
}

// Takes the outer and then the inner frame off the sides in BorderSides, after BorderWidth if
// asked. With a raised outer frame, no inner one and all sides, a 100 by 50 rectangle becomes 2,
// 2, 98, 48; with a BorderWidth of 3 and ShrinkBorderWidth set it becomes 5, 5, 95, 45.
void TKwCustomPanel::FixClientRect(TRect& R, bool ShrinkBorderWidth) const {
    if (ShrinkBorderWidth)
        R = TRect(R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth, R.Bottom - FBorderWidth);
    for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
        const int w = FrameWidthOf(style);
        if (FBorderSides.Contains(sdLeft)) R.Left += w;
        if (FBorderSides.Contains(sdTop)) R.Top += w;
        if (FBorderSides.Contains(sdRight)) R.Right -= w;
        if (FBorderSides.Contains(sdBottom)) R.Bottom -= w;
    }
}

void TKwCustomPanel::SetShowDockClientCaptions(bool Value) {
    if (Value == FShowDockClientCaptions) return;
    FShowDockClientCaptions = Value;
    Invalidate();
}

void TKwCustomPanel::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    // A panel that is no dock site keeps the rectangle of the base class here. Room for the frames
    // around aligned children is made in AlignControls.
    if (DockSite()) FixClientRect(Rect, false);
}

IDockManager* TKwCustomPanel::CreateDockManager() {
    // An existing manager is handed back, so asking twice does not build a second one. A new
    // manager is returned without being stored in FDockManager here.
    if (FDockManager) return FDockManager;
    auto* manager = new TKwPanelDockManager(this);
    DoubleBuffered = true;
    return manager;
}

void TKwCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
    FixClientRect(Rect, false);
    inherited::AlignControls(AControl, Rect);
}

void TKwCustomPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A bottom-aligned panel that changes height keeps its lower edge, whatever ATop was passed.
    // With Top 100 and Height 50, a new height of 70 gives a Top of 80. The next line does the
    // same for the right edge of a right-aligned panel.
    if (Align() == alBottom && AHeight != Height()) ATop = Top() + Height() - AHeight;
    if (Align() == alRight && AWidth != Width()) ALeft = Left() + Width() - AWidth;
    const int oldWidth = Width(), oldHeight = Height();
    const bool changed = AWidth != oldWidth || AHeight != oldHeight;
    // Without a full repaint only the strips of the right and bottom frames
    // need painting again.
    if (changed && HandleAllocated() && !FullRepaint && Caption().IsEmpty()) {
        // The strips are worked out from the old size, because that is where the old frame still
        // stands on screen. For an old width of 100, a two-pixel frame and no BorderWidth, f.Right
        // is 98, so the right strip starts at 98 less the margin and runs to 100.
        TRect f(0, 0, oldWidth, oldHeight);
        FixClientRect(f, true);
        const TPoint m = InvalidateMarginSize();
        if (AWidth != oldWidth) {
            RECT r{f.Right - m.x, 0, oldWidth, oldHeight};
            InvalidateRect(WindowHandle(), &r, TRUE);
        }
        if (AHeight != oldHeight) {
            RECT r{0, f.Bottom - m.y, oldWidth, oldHeight};
            InvalidateRect(WindowHandle(), &r, TRUE);
        }
    }
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A caption forces the full repaint even without FullRepaint, since its position depends on
    // the panel's size. This comes after the inherited call so that the new area is covered.
    if (changed && HandleAllocated() && (FullRepaint || !Caption().IsEmpty())) Invalidate();
}

void TKwCustomPanel::GetGradientColors(TColor& Start, TColor& Stop) const {
    if (FGradientColorStyle == gcsCustom) {
        Start = FGradientColorStart;
        Stop = FGradientColorStop;
    } else {
        GetGradientPanelColors(FGradientColorStyle, Start, Stop);
    }
}

// Just a gradient panel with a built-in colour style takes the frame colour of that style, used
// unchanged with an adjustment of 0. In the other cases the frame comes from FlatColor and its
// adjustment.
void TKwCustomPanel::GetGradientFrameColor(TColor& FrameColor, int& Adjustment) const {
    if (FVisualStyle != vsGradient || FGradientColorStyle == gcsCustom) {
        FrameColor = FFlatColor;
        Adjustment = FFlatColorAdjustment;
    } else {
        FrameColor = GetGradientPanelFrameColor(FGradientColorStyle);
        Adjustment = 0;
    }
}

void TKwCustomPanel::SetGridSize(int X, int Y) {
    SetGridXSize(static_cast<Word>(X));
    SetGridYSize(static_cast<Word>(Y));
}

// Generates setters for properties that change the picture but not the layout, so a repaint is
// enough. An unchanged value returns early and causes no flicker. Properties that alter the frame
// widths go through FramesChanged instead.
#define KW_PANEL_SETTER(Name, Type, Field)       \
    void TKwCustomPanel::Set##Name(Type Value) { \
        if (Field == Value) return;              \
        Field = Value;                           \
        Invalidate();                            \
    }
KW_PANEL_SETTER(AlignmentVertical, TAlignmentVertical, FAlignmentVertical)
KW_PANEL_SETTER(BorderColor, TColor, FBorderColor)
KW_PANEL_SETTER(BorderHighlight, TColor, FBorderHighlight)
KW_PANEL_SETTER(BorderShadow, TColor, FBorderShadow)
KW_PANEL_SETTER(FlatColor, TColor, FFlatColor)
KW_PANEL_SETTER(FlatColorAdjustment, int, FFlatColorAdjustment)
KW_PANEL_SETTER(GradientColorStyle, TKwGradientColorStyle, FGradientColorStyle)
KW_PANEL_SETTER(GridColor, TColor, FGridColor)
KW_PANEL_SETTER(GridStyle, TKwGridStyle, FGridStyle)
KW_PANEL_SETTER(GridXSize, Word, FGridXSize)
KW_PANEL_SETTER(GridYSize, Word, FGridYSize)
KW_PANEL_SETTER(PaintClientArea, bool, FPaintClientArea)
KW_PANEL_SETTER(ShowGrid, bool, FShowGrid)
KW_PANEL_SETTER(TextMargin, int, FTextMargin)
KW_PANEL_SETTER(TextMarginVertical, int, FTextMarginVertical)
KW_PANEL_SETTER(VisualStyle, TKwVisualStyle, FVisualStyle)
KW_PANEL_SETTER(WordWrap, bool, FWordWrap)
#undef KW_PANEL_SETTER

void TKwCustomPanel::FramesChanged() {
    // The frame widths enter the rectangle that AlignControls gives to the children, so the
    // children must be laid out again as well as the panel repainted.
    Realign();
    Invalidate();
}

void TKwCustomPanel::SetBorderInner(TFrameStyleEx Value) {
    if (FBorderInner == Value) return;
    FBorderInner = Value;
    FramesChanged();
}
void TKwCustomPanel::SetBorderOuter(TFrameStyleEx Value) {
    if (FBorderOuter == Value) return;
    FBorderOuter = Value;
    FramesChanged();
}
void TKwCustomPanel::SetBorderSides(TSides Value) {
    if (FBorderSides == Value) return;
    FBorderSides = Value;
    FramesChanged();
}

void TKwCustomPanel::SetGradientColorStart(TColor Value) {
    if (FGradientColorStart == Value) return;
    FGradientColorStart = Value;
    Invalidate();
    // The children are repainted too, because a child may show the gradient behind it, as a
    // transparent panel does when it draws its parent's image.
    InvalidateControls(this);
}
void TKwCustomPanel::SetGradientColorStop(TColor Value) {
    if (FGradientColorStop == Value) return;
    FGradientColorStop = Value;
    Invalidate();
    InvalidateControls(this);
}
void TKwCustomPanel::SetGradientDirection(TGradientDirection Value) {
    if (FGradientDirection == Value) return;
    FGradientDirection = Value;
    Invalidate();
    InvalidateControls(this);
}

// An opaque control promises to cover its whole area. A transparent panel must drop that promise
// so that what lies beneath gets painted, and its children are repainted because the background
// they may show through has changed.
void TKwCustomPanel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (Value)
        ControlStyle >> csOpaque;
    else
        ControlStyle << csOpaque;
    Invalidate();
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

// The old controller is left before the new one is entered, so the panel is registered with one at
// a time. The field is set before AddControl, so any framing update started from there would read
// the new controller. The free notification lets Notification clear the pointer when the
// controller is destroyed. Null just disconnects.
void TKwCustomPanel::SetFrameController(TKwFrameController* Value) {
    if (FFrameController == Value) return;
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwCustomPanel::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Without this the destructor would call RemoveControl on a controller that no longer exists.
    if (AComponent == FFrameController) FFrameController = nullptr;
    ForgetSaved(AComponent);
}

// A freed child leaves the saved states, so a later child at its address is
// not taken for it.
void TKwCustomPanel::ForgetSaved(TComponent* Child) {
    // Only addresses are compared, so nothing is read from the child, which may already be partly
    // destroyed.
    FSavedEnabled.erase(std::remove_if(FSavedEnabled.begin(), FSavedEnabled.end(),
                                       [Child](const auto& e) { return static_cast<TComponent*>(e.first) == Child; }),
                        FSavedEnabled.end());
}

// Copies from the controller just the aspects chosen in FrameControllerNotifications. The frame
// fields are written directly rather than through their setters, so one Invalidate at the end
// serves for all of them. Nothing is copied while there is no controller or its frame is not
// visible.
void TKwCustomPanel::CustomFramingChanged() {
    if (!FFrameController || !FFrameController->FrameVisible()) return;
    const TKwFrameControllerNotifications n = FrameControllerNotifications;
    if (n.Contains(fcpFrameStyle)) FBorderOuter = FFrameController->FrameStyle();
    if (n.Contains(fcpFrameSides)) FBorderSides = FFrameController->FrameSides();
    if (n.Contains(fcpFrameColor)) {
        FFlatColor = FFrameController->FrameColor();
        // The controller's colour is meant to appear as it is, so the adjustment that would shift
        // it is cleared.
        FFlatColorAdjustment = 0;
    }
    if (n.Contains(fcpColor)) SetColor(FFrameController->Color());
    if (n.Contains(fcpParentColor)) SetParentColor(FFrameController->ParentColor());
    // This waits until both colour steps are done, because following the parent's colour can
    // change Color(), from which the highlight and shadow are derived.
    if (n.Contains(fcpColor)) {
        FBorderHighlight = LighterColor(Color(), 100);
        FBorderShadow = DarkerColor(Color(), 50);
    }
    Invalidate();
}

void TKwCustomPanel::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // These names are accepted so that forms carrying them still load. The final false marks them
    // as having no data to save, so they are not written again.
    Filer->DefineProperty("FrameSides", &TKwOldPropReader::ReadOldSetProp, &TKwOldPropReader::WriteOldProp, false);
    Filer->DefineProperty("ThemeAware", &TKwOldPropReader::ReadOldBooleanProp, &TKwOldPropReader::WriteOldProp,
                          false);
    // A stored true selects the gradient style; a stored false is read but leaves VisualStyle as
    // it is.
    Filer->DefineProperty(
        "UseGradients",
        [this](TReader* r) {
            if (r->ReadBoolean()) SetVisualStyle(vsGradient);
        },
        &TKwOldPropReader::WriteOldProp, false);
}

// Paints from the back to the front: frames, background, grid, caption, then the OnPaint handler,
// which can draw over everything. DrawInnerOuterBorders returns the area left inside the frames,
// and the later steps work in that area.
void TKwCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetControlRect();
    TColor frameColor;
    int adjustment;
    GetGradientFrameColor(frameColor, adjustment);
    const TColor parentColor = Parent() ? Parent()->Color() : Color();
    r = DrawInnerOuterBorders(c, r, FBorderOuter, FBorderInner, FBorderWidth, FBorderSides, BevelWidth(),
                              FBorderColor, FBorderHighlight, FBorderShadow, frameColor, adjustment, Color(),
                              parentColor, FTransparent, false);
    // A transparent panel must not fill its interior, or it would cover the parent image drawn in
    // WM_ERASEBKGND.
    if (!FTransparent && FPaintClientArea) {
        if (FVisualStyle == vsGradient) {
            TColor start, stop;
            GetGradientColors(start, stop);
            PaintGradient(c, r, FGradientDirection, start, stop, 1);
        } else {
            c->Brush()->SetColor(Color());
            c->Brush()->SetStyle(bsSolid);
            c->FillRect(r);
        }
    }
    if (FShowGrid) DrawGrid(r);
    c->Brush()->SetStyle(bsClear);
    DrawCaption(r);
    // The caption is drawn with a clear brush so that the background shows between the letters.
    // The solid style is put back so that the OnPaint handler can fill as it expects.
    c->Brush()->SetStyle(bsSolid);
    OnPaint(this);
}

void TKwCustomPanel::DrawGrid(TRect R) {
    TCanvas* c = Canvas();
    // A grid size of 0 gives no columns or rows, which also avoids a division by zero. Marks fall
    // on the last pixel of each cell: a size of 8 in a width of 50 gives six columns, at offsets
    // 7, 15 and so on up to 47.
    const int nx = FGridXSize ? R.Width() / FGridXSize : 0;
    const int ny = FGridYSize ? R.Height() / FGridYSize : 0;
    c->Pen()->SetColor(FGridColor);
    c->Pen()->SetStyle(psSolid);
    if (FGridStyle == gsDots) {
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j) c->SetPixels(R.Left + i * FGridXSize - 1, R.Top + j * FGridYSize - 1, FGridColor);
        return;
    }
    // Any style other than dots or solid lines paints every second pixel along the line, starting
    // one pixel in from the edge.
    for (int i = 1; i <= nx; ++i) {
        const int x = R.Left + i * FGridXSize - 1;
        if (FGridStyle == gsSolidLines)
            Line(c, x, R.Top, x, R.Bottom);
        else
            for (int y = R.Top + 1; y < R.Bottom; y += 2) c->SetPixels(x, y, FGridColor);
    }
    for (int j = 1; j <= ny; ++j) {
        const int y = R.Top + j * FGridYSize - 1;
        if (FGridStyle == gsSolidLines)
            Line(c, R.Left, y, R.Right, y);
        else
            for (int x = R.Left + 1; x < R.Right; x += 2) c->SetPixels(x, y, FGridColor);
    }
}

// Measures first and positions afterwards, because DT_VCENTER has no effect without DT_SINGLELINE
// and a wrapped caption may take several lines. The measuring call works on a copy, so the drawing
// rectangle keeps its full width for the horizontal alignment.
void TKwCustomPanel::DrawCaption(TRect R) {
    const AnsiString caption = Caption();
    if (caption.IsEmpty()) return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    TRect t(R.Left + FTextMargin, R.Top + FTextMarginVertical, R.Right - FTextMargin, R.Bottom - FTextMarginVertical);
    UINT flags = DT_EXPANDTABS | DT_VCENTER | AlignmentFlag(Alignment());
    if (FWordWrap) flags |= DT_WORDBREAK;
    TRect calc = t;
    const int h = CanvasDrawText(c, caption, calc, flags | DT_CALCRECT);
    switch (FAlignmentVertical) {
    case avTop: t.Bottom = std::min(t.Bottom, t.Top + h); break;
    case avCenter:
        // With an area from 0 to 100 and a text height of 20 this gives 40 to 60. Text taller than
        // the area starts above its top, while the bottom is held at the area's edge.
        t.Top = (t.Top + t.Bottom - h) / 2;
        t.Bottom = std::min(t.Bottom, t.Top + h);
        break;
    // Leaves one free pixel below the text: 0 to 100 with a height of 20 starts at 79. Text that
    // is too tall starts at the top of the area.
    case avBottom: t.Top = std::max(t.Top, t.Bottom - h - 1); break;
    }
    c->Brush()->SetStyle(bsClear);
    // Disabled text looks engraved: a light copy one pixel down and to the right, then the dark
    // text over it. The order matters, since the light copy would otherwise cover the dark one.
    if (!Enabled()) {
        TRect shifted(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
        c->Font()->SetColor(clBtnHighlight);
        CanvasDrawText(c, caption, shifted, flags);
        c->Font()->SetColor(clBtnShadow);
    }
    CanvasDrawText(c, caption, t, flags);
}

// Disabling the panel disables its direct children and remembers how each one stood; enabling it
// gives back that state. A child that was already disabled is left alone afterwards, and a child
// added in the meantime has no entry and is enabled.
void TKwCustomPanel::EnabledChanged() {
    if (!Enabled()) {
        for (auto& [child, enabled] : FSavedEnabled)
            if (ControlAlive(child)) child->RemoveFreeNotification(this);
        FSavedEnabled.clear();
        // All states are recorded before any child is switched off, so a reaction to one child
        // being disabled cannot falsify the state saved for the next. The free notification makes
        // ForgetSaved drop a child that is destroyed meanwhile.
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            FSavedEnabled.emplace_back(child, child->Enabled());
            child->FreeNotification(this);
        }
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(false);
    } else {
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            const auto it = std::find_if(FSavedEnabled.begin(), FSavedEnabled.end(),
                                         [child](const auto& e) { return e.first == child; });
            if (it == FSavedEnabled.end() || it->second) child->SetEnabled(true);
        }
    }
}

void TKwCustomPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (FTransparent && FPaintClientArea) {
            // WParam carries the device context to erase. A result of 1 tells Windows that the
            // background is done, and skipping the inherited handler keeps it from painting over
            // the parent's image.
            DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        inherited::Dispatch(Message);
        Repaint();
        EnabledChanged();
        return;
    case WM_THEMECHANGED:
        // The library keeps the scheme it read at start-up; a new theme may
        // have brought another one.
        inherited::Dispatch(Message);
        CurrentXPColorScheme = GetXPColorScheme();
        return;
    default: break;
    }
    inherited::Dispatch(Message);
}

// ===========================================================================
// TKwCustomGroupBox

KW_IMPLEMENT_CLASS(TKwCustomGroupBox)
void TKwCustomGroupBox::DescribeClass(TClassBuilder<TKwCustomGroupBox>& c) {
    using T = TKwCustomGroupBox;
    // These properties are declared again because the group box starts with other values than the
    // panel. The defaults must stay in step with the constructor below.
    c.Property("GroupStyle", &T::GroupStyle, &T::SetGroupBoxStyle).Default(gsFlat);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
    c.Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical).Default(avTop);
    c.Property("Height", &T::Height, &T::SetHeight).Default(105);
}

KW_IMPLEMENT_CLASS(TKwGroupBox)
void TKwGroupBox::DescribeClass(TClassBuilder<TKwGroupBox>&) {}

TKwCustomGroupBox::TKwCustomGroupBox(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    ControlStyle << csSetCaption << csDoubleClicks;
    // The fields are set directly, as there is nothing to lay out or repaint yet. For the standard
    // and top-line styles an outer border of fsNone does not mean no frame: Paint draws a groove
    // for it.
    FBorderOuter = fsNone;
    FBorderInner = fsNone;
    SetAlignment(taLeftJustify);
    FAlignmentVertical = avTop;
    FHeight = 105;
}

void TKwCustomGroupBox::SetGroupBoxStyle(TKwGroupBoxStyle Value) {
    if (FGroupStyle == Value) return;
    FGroupStyle = Value;
    Realign();
    Invalidate();
}

// Keeps children clear of the caption and frame. The text is measured rather than taken from
// CaptionRect, so most styles reserve the caption's height even when it is empty; only the custom
// style looks at the caption.
void TKwCustomGroupBox::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    const int h = MeasureText(Font(), "Yy").cy;
    auto inset = [&Rect](int n) { Rect = TRect(Rect.Left + n, Rect.Top + n, Rect.Right - n, Rect.Bottom - n); };
    switch (FGroupStyle) {
    case gsStandard:
    case gsFlat: {
        const int a = h / 2 - 1;
        // With a text height of 13, a is 5. A BorderWidth of 0 lowers the top by 13 and one of 4
        // lowers it by 9, while one of 10 lowers it by just 5. The inset for the frame lines
        // follows.
        Rect.Top += a < FBorderWidth ? a : h - FBorderWidth;
        inset(FGroupStyle == gsStandard ? 2 : 1);
        break;
    }
    case gsCustom:
        if (!Caption().IsEmpty()) Rect.Top += h;
        inset(2);
        break;
    case gsTopLine: Rect.Top += h; break;
    // The banner box is the text height plus 6, so 8 leaves two free pixels under it. For the
    // underline style the line lies at the text height plus 2, so 4 leaves one free row below the
    // line.
    case gsBanner: Rect.Top += h + 8; break;
    case gsUnderline: Rect.Top += h + 4; break;
    }
}

void TKwCustomGroupBox::CustomFramingChanged() {
    // Only the custom style is drawn by the panel's own Paint with its frames; the other styles
    // ignore the controller and keep their own settings.
    if (FFrameController && FFrameController->FrameVisible() && FGroupStyle == gsCustom)
        inherited::CustomFramingChanged();
}

void TKwCustomGroupBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        inherited::Dispatch(Message);
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        inherited::Dispatch(Message);
        // The custom style reserves the caption's height only while there is a caption.
        if (FGroupStyle == gsCustom) Realign();
        return;
    case CM_DIALOGCHAR:
        // The caption's accelerator key moves the focus to the first control inside the box. A
        // result of 1 marks the key as used; otherwise the message goes on to the inherited
        // handler.
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            SelectFirst();
            Message.Result = 1;
            return;
        }
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// The area the caption occupies, empty when there is no caption or when the panel draws it. Prefix
// marks are removed before measuring, since an ampersand that marks an accelerator is not shown.
// Text 40 wide and 13 high gives 8, 0, 48, 13 in the flat style, while a banner spans the whole
// width.
TRect TKwCustomGroupBox::CaptionRect() {
    if (Caption().IsEmpty() || FGroupStyle == gsCustom) return TRect();
    const TSize sz = MeasureText(Font(), RemovePrefixChars(Caption()));
    const int cx = sz.cx, cy = sz.cy;
    switch (FGroupStyle) {
    case gsStandard:
    case gsFlat: return TRect(8, 0, cx + 8, cy);
    case gsTopLine: return TRect(0, 0, cx + 4, cy);
    case gsBanner: return TRect(0, 0, Width(), cy + 6);
    case gsUnderline: return TRect(0, 0, Width(), cy + 2);
    default: return TRect();
    }
}

void TKwCustomGroupBox::Paint() {
    if (FGroupStyle == gsCustom) {
        inherited::Paint();
        return;
    }
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // The frame's top edge runs through the middle of the caption line: a text height of 13 puts
    // it at 5.
    const int ft = c->TextHeight("Pp") / 2 - 1;
    TRect box = CaptionRect();
    HDC dc = c->Handle();
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(TRect(0, 0, Width(), Height()));
    } else if (FGroupStyle != gsBanner && !Empty(box)) {
        // A transparent box has no background colour with which to blank the frame behind the
        // caption, so the caption's area is clipped out while the lines are drawn. The banner
        // needs no gap, as it paints its own box there.
        ExcludeClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
    }
    const TRect f(0, ft, Width(), Height());
    const TColor fc = AdjustColor(FFlatColor, FFlatColorAdjustment);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    switch (FGroupStyle) {
    case gsStandard:
        switch (FBorderOuter) {
        case fsNone: DrawBorderSides(c, f, fsGroove, AllSides); break;
        case fsFlat: DrawBox(c, f, fc); break;
        case fsFlatBold: DrawBevel(c, f, fc, fc, 2, AllSides); break;
        default: DrawBorderSides(c, f, FBorderOuter, AllSides); break;
        }
        break;
    case gsTopLine:
        switch (FBorderOuter) {
        case fsNone: DrawBorderSides(c, f, fsGroove, TSides{sdTop}); break;
        case fsFlat:
        case fsFlatBold:
            c->Pen()->SetColor(fc);
            Line(c, f.Left + 2, f.Top, f.Right - 2, f.Top);
            if (FBorderOuter == fsFlatBold) Line(c, f.Left + 2, f.Top + 1, f.Right - 2, f.Top + 1);
            break;
        default: DrawBorderSides(c, f, FBorderOuter, TSides{sdTop}); break;
        }
        break;
    case gsFlat:
        c->Pen()->SetColor(fc);
        // The four lines stop two pixels short of the corners and one diagonal pixel joins each
        // pair, which gives rounded corners. Right and Bottom are exclusive, hence the minus one
        // for the last column and row.
        Line(c, f.Left, f.Top + 2, f.Left, f.Bottom - 2);
        Line(c, f.Left + 2, f.Top, f.Right - 2, f.Top);
        Line(c, f.Right - 1, f.Top + 2, f.Right - 1, f.Bottom - 2);
        Line(c, f.Left + 2, f.Bottom - 1, f.Right - 2, f.Bottom - 1);
        c->SetPixels(f.Left + 1, f.Top + 1, fc);
        c->SetPixels(f.Right - 2, f.Top + 1, fc);
        c->SetPixels(f.Right - 2, f.Bottom - 2, fc);
        c->SetPixels(f.Left + 1, f.Bottom - 2, fc);
        break;
    case gsBanner: {
        TColor start, stop, outline;
        if (FGradientColorStyle == gcsCustom) {
            start = FGradientColorStart;
            stop = FGradientColorStop;
            outline = fc;
        } else {
            TColor first, second;
            GetGradientStatusBarColors(FGradientColorStyle, first, second, outline);
            // The status bar colours are used in reverse, so the banner's gradient begins with the
            // second one.
            start = second;
            stop = first;
        }
        if (!Empty(box)) {
            c->Pen()->SetColor(outline);
            // The outline leaves out its four corner pixels, and the gradient then fills the area
            // inside it.
            Line(c, box.Left, box.Top + 1, box.Left, box.Bottom - 1);
            Line(c, box.Left + 1, box.Top, box.Right - 1, box.Top);
            Line(c, box.Right - 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
            Line(c, box.Left + 1, box.Bottom - 1, box.Right - 1, box.Bottom - 1);
            PaintGradient(c, TRect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1), gdHorizontalEnd, start, stop, 1);
        }
        break;
    }
    case gsUnderline:
        // Just below the caption box, which the caption fills or clips out.
        if (!Empty(box)) {
            c->Pen()->SetColor(fc);
            Line(c, box.Left, box.Bottom, box.Right, box.Bottom);
        }
        break;
    default: break;
    }
    if (Caption().IsEmpty()) return;
    // The clipping set for a transparent box must be lifted before the caption is drawn, or the
    // text would fall into the excluded area.
    SelectClipRgn(dc, nullptr);
    // In an opaque box the frame line was drawn right across, so the caption's area is filled
    // again to open a gap for the text.
    if (!FTransparent && FGroupStyle != gsBanner) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(box);
    }
    if (FGroupStyle == gsBanner) box = TRect(box.Left + 4, box.Top + 1, box.Right - 4, box.Bottom - 1);
    c->Brush()->SetStyle(bsClear);
    const AnsiString caption = Caption();
    const UINT flags = AlignmentFlag(Alignment()) | DT_SINGLELINE;
    if (!Enabled()) {
        TRect shifted(box.Left + 1, box.Top + 1, box.Right + 1, box.Bottom + 1);
        c->Font()->SetColor(clBtnHighlight);
        CanvasDrawText(c, caption, shifted, flags);
        c->Font()->SetColor(clBtnShadow);
    }
    CanvasDrawText(c, caption, box, flags);
}

// ===========================================================================
// TKwSpacer

KW_IMPLEMENT_CLASS(TKwSpacer)
void TKwSpacer::DescribeClass(TClassBuilder<TKwSpacer>& c) {
    using T = TKwSpacer;
    c.Property("Grooved", &T::Grooved, &T::SetGrooved).Default(false);
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(orHorizontal);
    c.Property("Height", &T::Height, &T::SetHeight).Default(25);
    c.Property("Width", &T::Width, &T::SetWidth).Default(8);
}

TKwSpacer::TKwSpacer(TComponent* AOwner) : TGraphicControl(AOwner) {
    // These sizes must agree with the defaults declared above, or an untouched spacer would change
    // its size when it is saved and loaded.
    FWidth = 8;
    FHeight = 25;
}

void TKwSpacer::SetGrooved(bool Value) {
    if (FGrooved == Value) return;
    FGrooved = Value;
    Invalidate();
}

void TKwSpacer::SetOrientation(TOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // While a form is loading, the stored Width and Height already suit the orientation, so
    // swapping them would turn the spacer the wrong way. Afterwards a change turns 8 by 25 into 25
    // by 8.
    if (ComponentState().Contains(csLoading)) return;
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TKwSpacer::Paint() {
    if (!FGrooved) return;
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    // The direction of the groove follows the actual shape, not Orientation; a square spacer gets
    // a vertical one. In a 25 by 8 spacer the dark line lies at y 3 and the light one at y 4.
    if (r.Width() > r.Height()) {
        const int y = (r.Bottom - r.Top) / 2 + r.Top - 1;
        c->Pen()->SetColor(clBtnShadow);
        Line(c, r.Left + 1, y, r.Right, y);
        c->Pen()->SetColor(clBtnHighlight);
        Line(c, r.Left + 1, y + 1, r.Right, y + 1);
    } else {
        const int x = (r.Right - r.Left) / 2 + r.Left - 1;
        c->Pen()->SetColor(clBtnShadow);
        Line(c, x, r.Top + 1, x, r.Bottom);
        c->Pen()->SetColor(clBtnHighlight);
        Line(c, x + 1, r.Top + 1, x + 1, r.Bottom);
    }
}

// ===========================================================================
// TKwPanelDockManager

namespace {
// Called while the base class is being initialised, so a null site or one of another class raises
// the exception before the unchecked cast to TKwCustomPanel is made.
TKwCustomPanel* PanelSite(TWinControl* Site) {
    auto* panel = dynamic_cast<TKwCustomPanel*>(Site);
    if (!panel) throw EInvalidCast("Invalid class typecast");
    return panel;
}
constexpr int PanelGrabberSize = 14;
}  // namespace

TKwPanelDockManager::TKwPanelDockManager(TWinControl* DockSite)
    : TDockTree(PanelSite(DockSite)),
      FPanel(static_cast<TKwCustomPanel*>(DockSite)),
      FTitleFont(std::make_unique<TFont>()),
      FCloseFont(std::make_unique<TFont>()) {
    // The base class is given the same size that AdjustDockRect reserves and PaintDockFrame fills,
    // so the three must change together.
    FGrabberSize = PanelGrabberSize;
    FTitleFont->SetName("Verdana");
    FTitleFont->SetSize(8);
    FCloseFont->SetName("Marlett");
    FCloseFont->SetSize(8);
    if (!FPanel->IsDesigning()) {
        // Commands and activation clicks inside the site repaint its grabbers.
        FOldWindowProc = FPanel->WindowProc;
        TKwCustomPanel* panel = FPanel;
        std::function<void(TMessage&)> old = FOldWindowProc;
        // The handler holds the panel and the former procedure by value and does not use the
        // manager itself. It asks for a repaint so that the captions show the new focus, then
        // passes the message on.
        FPanel->WindowProc = [panel, old](TMessage& m) {
            if (m.Msg == WM_COMMAND || m.Msg == WM_MOUSEACTIVATE) panel->Invalidate();
            old(m);
        };
    }
}

TKwPanelDockManager::~TKwPanelDockManager() {
    // At design time nothing was replaced, so there is nothing to put back.
    if (FOldWindowProc) FPanel->WindowProc = FOldWindowProc;
}

// Panels aligned to the top or bottom are wide and low, so their docked controls carry the caption
// band upright at the left; otherwise it lies along the top.
bool TKwPanelDockManager::GrabberOnLeft() const { return FPanel->Align() == alTop || FPanel->Align() == alBottom; }

void TKwPanelDockManager::AdjustDockRect(TControl*, TRect& ARect) {
    if (GrabberOnLeft())
        ARect.Left += PanelGrabberSize;
    else
        ARect.Top += PanelGrabberSize;
}

// The close button's rectangle inside the caption band. For a docked area of 100 by 50 it is 85,
// 1, 98, 12 with the band on top and 1, 1, 12, 12 with the band at the left.
TRect TKwPanelDockManager::CloseBox(const TRect& R) const {
    if (GrabberOnLeft()) return TRect(R.Left + 1, R.Top + 1, R.Left + 12, R.Top + 12);
    return TRect(R.Right - 15, R.Top + 1, R.Right - 2, R.Top + 12);
}

// Leaves the title font and the caption colours on the canvas, and DrawTitle relies on them. A
// control without a window cannot take the focus and counts as active.
bool TKwPanelDockManager::PrepareCaption(TCanvas* Canvas, TControl* Control) {
    Canvas->Font()->Assign(FTitleFont.get());
    auto* windowed = dynamic_cast<TWinControl*>(Control);
    const bool active = !windowed || windowed->Focused();
    Canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
    Canvas->Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
    return active;
}

void TKwPanelDockManager::DrawTitle(TCanvas* Canvas, const AnsiString& Title, const TRect& Band) {
    Canvas->FillRect(Band);
    TRect text = Band;
    text.Left += 2;
    // DT_NOPREFIX shows an ampersand in the title as it is instead of turning it into an
    // underline.
    CanvasDrawText(Canvas, Title, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TKwPanelDockManager::DrawVertTitle(TCanvas* Canvas, const AnsiString& Title, const TRect& Band) {
    Canvas->FillRect(Band);
    HDC dc = Canvas->Handle();
    // The title runs from bottom to top, so it starts near the lower edge, with its baseline two
    // pixels inside the right edge. The font is selected straight into the device context, so the
    // text colour and background mode have to be set there as well.
    HFONT rotated = RotateFont(FTitleFont.get(), 90);
    HGDIOBJ old = SelectObject(dc, rotated);
    const UINT align = SetTextAlign(dc, TA_BASELINE);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clCaptionText)));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, Band.Right - 2, Band.Bottom - 3, Title.c_str(), Title.Length());
    SetTextAlign(dc, align);
    // The former font must be selected again before the rotated one is deleted, because GDI
    // objects must not be deleted while a device context uses them.
    SelectObject(dc, old);
    DeleteObject(rotated);
}

// The close cross of the symbol font.
void TKwPanelDockManager::DrawCloseGlyph(TCanvas* Canvas, const TRect& Box, bool Active) {
    Canvas->Font()->Assign(FCloseFont.get());
    Canvas->Font()->SetColor(Active ? clCaptionText : clInactiveCaptionText);
    Canvas->Brush()->SetStyle(bsClear);
    // In the Marlett font this letter is the close cross.
    Canvas->TextOut(Box.Left, Box.Top, "r");
    Canvas->Brush()->SetStyle(bsSolid);
}

void TKwPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
    if (!FPanel->ShowDockClientCaptions()) {
        // With the captions switched off, the base class draws its own grabber.
        TDockTree::PaintDockFrame(Canvas, Control, ARect);
        return;
    }
    // This has to come first, since it sets up the canvas for the title. The close cross is drawn
    // last because it lies on the band that the title fills.
    const bool active = PrepareCaption(Canvas, Control);
    const AnsiString title = Control->Caption();
    if (!GrabberOnLeft())
        DrawTitle(Canvas, title, TRect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + PanelGrabberSize));
    else
        DrawVertTitle(Canvas, title, TRect(ARect.Left, ARect.Top, ARect.Left + PanelGrabberSize, ARect.Bottom));
    DrawCloseGlyph(Canvas, CloseBox(ARect), active);
}
