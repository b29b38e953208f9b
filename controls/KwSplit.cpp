// KwSplit: the splitter and the size panel.
#include "controls/KwSplit.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>

using namespace KwCommon;

namespace {
// Runs draggable bars in two containers: one divides its area between two panes, the other changes
// its own size by a bar along one edge, with a dock manager painting captions for the controls
// docked in it. A press records the start, each move turns the pointer's distance into a clamped
// position, and the release commits it, or each move does under RealTimeDrag. Until then an
// inverting mask shows the bar, so its draws must pair up before it is released. Panes, bar and
// hot spot rectangles are derived again from the position or size, while the closed flags and a
// saved position let a hot spot click collapse and reopen.
const bool gKwSplitRegistered = (RegisterClasses({TKwSplitter::StaticClass(), TKwSplitterPane::StaticClass(),
                                           TKwSizePanel::StaticClass(), TKwCustomSizePanel::StaticClass()}),
                          true);

// Splitters inside Loaded: none of them aligns meanwhile.
int gSplittersLoading = 0;

// Pct percent of Extent, and Part as a percentage of Whole: to the nearest
// integer, halves to the even neighbour, computed exactly.
int PercentOf(int Pct, int Extent) { return static_cast<int>(RoundRatio(Int64(Pct) * Extent, 100)); }
// Halves show the rounding: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. The product
// is formed in 64 bits, so a large Part cannot overflow. Whole must not be zero; SetPosition tests
// for that before it calls.
int AsPercent(int Part, int Whole) { return static_cast<int>(RoundRatio(Int64(Part) * 100, Whole)); }

// The right and bottom edges are outside. A rectangle of zero width or height therefore contains
// no point, and that is how a bar collapsed by a hidden pane stops reacting to the mouse.
bool Inside(const TRect& r, TPoint p) { return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom; }

// Filled with the current brush and outlined with the current pen, so a caller sets both colours
// first to get an arrow of one colour.
void Triangle(TCanvas* c, TPoint a, TPoint b, TPoint d) {
    const TPoint pts[3] = {a, b, d};
    c->Polygon(pts, 3);
}

enum class Arrow { Up, Down, Left, Right };
// The point given is the middle of the arrow, five pixels along its base and three from base to
// tip. Up at (10, 5) joins (8, 6), (10, 4) and (12, 6).
void DrawArrow(TCanvas* c, Arrow a, int x, int y) {
    switch (a) {
    case Arrow::Up: Triangle(c, {x - 2, y + 1}, {x, y - 1}, {x + 2, y + 1}); break;
    case Arrow::Down: Triangle(c, {x - 2, y - 1}, {x, y + 1}, {x + 2, y - 1}); break;
    case Arrow::Left: Triangle(c, {x + 1, y - 2}, {x - 1, y}, {x + 1, y + 2}); break;
    case Arrow::Right: Triangle(c, {x - 1, y - 2}, {x + 1, y}, {x - 1, y + 2}); break;
    }
}

// Two framed 3-pixel strips across the middle of a bar.
void DrawBarStrips(TCanvas* c, const TRect& r, bool horizontalBar, TSplitterStyle style) {
    const TFrameStyleEx frame = style == ssGroove ? fsStatus : fsPopup;
    if (horizontalBar) {
        // The strips meet at the middle line and take three pixels on each side. A bar 6 high
        // starting at 0 has m = 3 and strips 0 to 3 and 3 to 6; a thinner bar would be overdrawn,
        // which is why the style setters raise the thickness to 6.
        const int m = r.Top + r.Height() / 2;
        DrawBorder(c, TRect(r.Left, m - 3, r.Right, m), frame);
        DrawBorder(c, TRect(r.Left, m, r.Right, m + 3), frame);
    } else {
        const int m = r.Left + r.Width() / 2;
        DrawBorder(c, TRect(m - 3, r.Top, m, r.Bottom), frame);
        DrawBorder(c, TRect(m, r.Top, m + 3, r.Bottom), frame);
    }
}

void FillBar(TCanvas* c, const TRect& r, TColor color) {
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    // GDI leaves out the last column and row when a rectangle is drawn with a clear pen, so one
    // pixel is added on the right and at the bottom to fill the bar to its edge.
    c->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    // The canvas may be the panel's own, used for more drawing afterwards; left on psClear, later
    // lines on it would not show.
    c->Pen()->SetStyle(psSolid);
}

HCURSOR SplitCursor(const char* name) {
    InitKwResources();
    return LoadCursor(nullptr, name);
}

// The dots along a hot spot's centre line.
template <class Plot>
void HotSpotDots(int length, Plot plot) {
    // Dots stand three pixels apart from offset 15, clear of the arrow centred at offset 8. A
    // length of 40 gives n = 2 and dots at 15, 18 and 21; a length of 100 gives n = 22 and a last
    // dot at 81, short of the arrow centred at 92. Division truncates toward zero, so lengths 30
    // to 34 get a single dot, and 29 or less gets none.
    const int n = (length - 32) / 3;
    if (n < 0) return;
    for (int i = 0; i <= n; ++i) plot(15 + 3 * i);
}
}  // namespace

// ===========================================================================
// TKwBarMask

void TKwBarMask::Allocate(TControl* Control) {
    // Frees what an earlier call left behind, so calling Allocate twice in a row does not leak a
    // device context or a brush.
    Release();
    TWinControl* parent = Control->Parent();
    // Without a parent window FDC stays null, and Draw then does nothing. A drag still works in
    // that case, just without a visible mask.
    if (!parent || !parent->HandleAllocated()) return;
    FControl = Control;
    FWindow = parent->Handle();
    // The context is the parent's, and DCX_CLIPCHILDREN is not asked for, so the mask shows over
    // the control and its children. DCX_LOCKWINDOWUPDATE allows drawing even while updates of the
    // window are locked.
    FDC = GetDCEx(FWindow, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (!FDC) return;
    // White pattern pixels invert, black ones keep what is there.
    std::uint32_t bits[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bits[y * 8 + x] = ((x + y) & 1) ? 0x000000u : 0xFFFFFFu;
    HBITMAP pattern = CreateBitmap(8, 8, 1, 32, bits);
    FBrush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(pattern);
    FOldBrush = SelectObject(FDC, FBrush);
    FShown = false;
}

void TKwBarMask::Draw(const TRect& R) {
    if (!FDC) return;
    // R is in the control's coordinates while the context belongs to the parent, hence the added
    // Left and Top. PATINVERT combines by exclusive or, so drawing the same rectangle a second
    // time brings the old pixels back.
    PatBlt(FDC, FControl->Left() + R.Left, FControl->Top() + R.Top, R.Width(), R.Height(), PATINVERT);
    // Flips with each draw: true after an odd number. Moving the mask takes two draws, one to
    // erase and one to show, and so leaves the flag true.
    FShown = !FShown;
}

void TKwBarMask::Release() {
    if (FDC) {
        // The old brush must be back in the context before FBrush is deleted, because GDI does not
        // delete an object properly while it is selected.
        SelectObject(FDC, FOldBrush);
        ReleaseDC(FWindow, FDC);
    }
    // Tested apart from FDC, and all fields are cleared below, so a second Release or one without
    // Allocate finds nothing to free.
    if (FBrush) DeleteObject(FBrush);
    FControl = nullptr;
    FWindow = nullptr;
    FDC = nullptr;
    FBrush = nullptr;
    FOldBrush = nullptr;
    FShown = false;
}

// ===========================================================================
// TKwSplitterPane

KW_IMPLEMENT_CLASS(TKwSplitterPane)
void TKwSplitterPane::DescribeClass(TClassBuilder<TKwSplitterPane>& c) {
    // These defaults repeat what the constructor sets, fsNone and no tab stop. A default tells the
    // form stream which value may be left out, so constructor and declaration have to change
    // together.
    c.Property("BorderOuter", &TKwSplitterPane::BorderOuter, &TKwSplitterPane::SetBorderOuter).Default(fsNone);
    c.Property("TabStop", &TKwSplitterPane::TabStop, &TKwSplitterPane::SetTabStop).Default(false);
}

TKwSplitterPane::TKwSplitterPane(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    FBorderOuter = fsNone;
    ControlStyle << csAcceptsControls << csDisplayDragImage;
    // Null when the owner is some other component, hence the test before ResizePanes is called.
    // The cast already succeeds while the splitter is being constructed, since its constructor
    // body runs as a TKwSplitter.
    FSplitter = dynamic_cast<TKwSplitter*>(AOwner);
    SetTabStop(false);
}

void TKwSplitterPane::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // An empty pane lets the mouse through to the splitter.
        if (!DockSite() && !ComponentState().Contains(csDesigning)) {
            Message.Result = HTTRANSPARENT;
            return;
        }
        break;
    case CM_VISIBLECHANGED:
        // The base class handles the change first; after that ResizePanes reads both panes'
        // Visible and gives a hidden pane's area to the other one.
        inherited::Dispatch(Message);
        if (FSplitter) FSplitter->ResizePanes();
        return;
    default: break;
    }
    inherited::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TKwPaneData)
void TKwPaneData::DescribeClass(TClassBuilder<TKwPaneData>& c) {
    using T = TKwPaneData;
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).Default(fsNone);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    c.Property("DockSite", &T::DockSite, &T::SetDockSite).Default(false);
    c.Property("ShowDockClientCaptions", &T::ShowDockClientCaptions, &T::SetShowDockClientCaptions).Default(true);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

// ===========================================================================
// TKwSplitter

KW_IMPLEMENT_CLASS(TKwSplitter)
void TKwSplitter::DescribeClass(TClassBuilder<TKwSplitter>& c) {
    using T = TKwSplitter;
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(orHorizontal);
    // By the usual streaming convention NoDefault means the position is written whatever its
    // value, so no number is silently taken as the standard one.
    c.Property("Position", &T::Position, &T::SetPosition).NoDefault();
    c.Property("Percent", &T::Percent, &T::SetPercent).Default(50);
    c.Property("UsePercent", &T::UsePercent, &T::SetUsePercent).Default(false);
    c.Property("PercentMin", &T::PercentMin, &T::SetPercentMin).Default(0);
    c.Property("PercentMax", &T::PercentMax, &T::SetPercentMax).Default(100);
    c.Property("MarginMin", &T::MarginMin, &T::SetMarginMin).Default(0);
    c.Property("MarginMax", &T::MarginMax, &T::SetMarginMax).Default(0);
    c.Property("FixedPane", &T::FixedPane, &T::SetFixedPane).Default(fpUpperLeft);
    // Never written to the form, by Stored(false).
    c.Property("SelectedPane", &T::SelectedPane, &T::SetSelectedPane).Stored(false);
    c.Property("LockBar", &T::LockBar).Default(false);
    c.Property("RealTimeDrag", &T::RealTimeDrag).Default(false);
    c.Property("SplitterStyle", &T::SplitterStyle, &T::SetSplitterStyle).Default(ssStandard);
    c.Property("SplitterWidth", &T::SplitterWidth, &T::SetSplitterWidth).Default(4);
    c.Property("GradientColorAdjustment", &T::GradientColorAdjustment, &T::SetGradientColorAdjustment).Default(30);
    c.Property("GradientPath", &T::GradientPath, &T::SetGradientPath).Default(gpTopToBottom);
    c.Property("UpperLeft", &T::UpperLeft);
    c.Property("LowerRight", &T::LowerRight);
    c.Property("HotSpotVisible", &T::HotSpotVisible, &T::SetHotSpotVisible).Default(false);
    c.Property("HotSpotColor", &T::HotSpotColor, &T::SetHotSpotColor).Default(clBtnFace);
    c.Property("HotSpotDotColor", &T::HotSpotDotColor, &T::SetHotSpotDotColor).Default(clHighlight);
    c.Property("HotSpotFrameColor", &T::HotSpotFrameColor, &T::SetHotSpotFrameColor).Default(clBtnShadow);
    c.Property("HotSpotHighlight", &T::HotSpotHighlight, &T::SetHotSpotHighlight).Default(clWindow);
    c.Property("HotSpotDirection", &T::HotSpotDirection, &T::SetHotSpotDirection).Default(hsdMin);
    c.Property("HotSpotIgnoreMargins", &T::HotSpotIgnoreMargins).Default(true);
    c.Property("HotSpotSizePercent", &T::HotSpotSizePercent, &T::SetHotSpotSizePercent).Default(40);
    c.Property("ParentColor", &T::SplitterParentColor, &T::SetSplitterParentColor).Default(false);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("Height", &T::Height, &T::SetHeight).Default(100);
    c.Property("Width", &T::Width, &T::SetWidth).Default(200);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnHotSpotClick", &T::OnHotSpotClick);
    c.Property("OnULGetSiteInfo", &T::OnULGetSiteInfo);
    c.Property("OnULDockOver", &T::OnULDockOver);
    c.Property("OnULDockDrop", &T::OnULDockDrop);
    c.Property("OnULUnDock", &T::OnULUnDock);
    c.Property("OnLRGetSiteInfo", &T::OnLRGetSiteInfo);
    c.Property("OnLRDockOver", &T::OnLRDockOver);
    c.Property("OnLRDockDrop", &T::OnLRDockDrop);
    c.Property("OnLRUnDock", &T::OnLRUnDock);
}

TKwSplitter::TKwSplitter(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    // The set is assigned, not extended, so flags from the base class are dropped.
    // csAcceptsControls is not among the three here; the panes add it for themselves, as they are
    // the ones to take children.
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDisplayDragImage};
    FBorderOuter = fsNone;
    // Written straight to the fields, so no resize runs while the panes do not exist yet. The
    // numbers repeat the defaults declared for Width and Height.
    FWidth = 200;
    FHeight = 100;
    for (int i = 0; i < 2; ++i) {
        // The splitter is both owner and parent. Ownership frees the panes with it, and it also
        // lets the pane's constructor find its splitter.
        FPanes[i] = new TKwSplitterPane(this);
        FPanes[i]->SetParent(this);
    }
    for (int i = 0; i < 2; ++i) FPaneData[i] = new TKwPaneData(FPanes[i]);
    FPanes[0]->OnGetSiteInfo = TGetSiteInfoEvent(this, &TKwSplitter::ULGetSiteInfo);
    FPanes[1]->OnGetSiteInfo = TGetSiteInfoEvent(this, &TKwSplitter::LRGetSiteInfo);
    FPanes[0]->OnDockOver = TDockOverEvent(this, &TKwSplitter::ULDockOver);
    FPanes[1]->OnDockOver = TDockOverEvent(this, &TKwSplitter::LRDockOver);
    FPanes[0]->OnDockDrop = TDockDropEvent(this, &TKwSplitter::ULDockDrop);
    FPanes[1]->OnDockDrop = TDockDropEvent(this, &TKwSplitter::LRDockDrop);
    FPanes[0]->OnUnDock = TUnDockEvent(this, &TKwSplitter::ULUnDock);
    FPanes[1]->OnUnDock = TUnDockEvent(this, &TKwSplitter::LRUnDock);
    // Lays out the first time. No window exists at this point, so the drawing of the bar at the
    // end of ResizePanes returns at once.
    ResizePanes();
}

TKwSplitter::~TKwSplitter() {
    // The pane data objects are deleted here by hand. The panes are not, since they were created
    // with the splitter as owner and go with its components.
    for (TKwPaneData* d : FPaneData) delete d;
}

TRect TKwSplitter::GetClientRect() const {
    TRect r = inherited::GetClientRect();
    // A dock site's panes cover its frames.
    if (!DockSite()) FixClientRect(r, true);
    return r;
}

void TKwSplitter::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // Keeps the splitter's own painting off the panes, so drawing the bar or background does not
    // paint over the controls in them.
    Params.Style |= WS_CLIPCHILDREN;
}

void TKwSplitter::ShowControl(TControl* AControl) {
    if (AControl != FPanes[0] && AControl != FPanes[1]) {
        inherited::ShowControl(AControl);
        return;
    }
    if (ComponentState().Contains(csLoading) || AControl->Visible()) return;
    TCustomForm* form = GetParentForm(this);
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    // If the focus is on a control somewhere inside the splitter, it moves to the splitter itself
    // before the hidden pane appears. CanFocus is asked first, because a control that cannot take
    // the focus must not become the active one.
    if (active && active != this && ContainsControl(active) && CanFocus()) form->SetActiveControl(this);
    // Making the pane visible sends it CM_VISIBLECHANGED, and the pane answers by calling
    // ResizePanes, so no layout call is needed here.
    AControl->SetVisible(true);
}

void TKwSplitter::AlignControls(TControl* AControl, TRect& Rect) {
    // Skipped while streaming and while any splitter is inside Loaded, when children are still
    // moving from the splitter to its panes. Loaded realigns its panes once that is done.
    if (gSplittersLoading > 0 || ComponentState().Contains(csLoading)) return;
    inherited::AlignControls(AControl, Rect);
}

int TKwSplitter::GetBorderOffset() const {
    int offset = FBorderWidth;
    for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
        int t = 0;
        switch (style) {
        case fsFlat: t = 1; break;
        case fsStatus:
        case fsPopup: t = BevelWidth(); break;
        case fsGroove:
        case fsBump:
        case fsLowered:
        case fsButtonDown:
        case fsRaised:
        case fsButtonUp: t = 2; break;
        default: t = 0; break;
        }
        if (FBorderSides.Contains(sdLeft)) offset += t;
        if (FBorderSides.Contains(sdTop)) offset += t;
    }
    return offset;
}

void TKwSplitter::ResizePanes() {
    // The pane pointers are tested too, since a base class may trigger a layout before the
    // constructor has filled them.
    if (ComponentState().Contains(csLoading) || !FPanes[0] || !FPanes[1]) return;
    const TRect r = GetClientRect();
    const int w = r.Width(), h = r.Height();
    const bool ul = FPanes[0]->Visible(), lr = FPanes[1]->Visible();
    // Holds back alignment while the bounds of both panes change, so that it runs once at
    // EnableAlign and not after each SetBounds.
    DisableAlign();
    // orHorizontal puts the panes side by side with an upright bar, and the other value stacks
    // them. With a client width of 200, position 80 and bar width 4, the first pane covers 0 to
    // 80, the bar 80 to 84, and the second pane the remaining 116.
    if (FOrientation == orHorizontal) {
        if (ul && !lr)
            FPanes[0]->SetBounds(r.Left, r.Top, w, h);
        else
            FPanes[0]->SetBounds(r.Left, r.Top, ul ? FPosition : 0, h);
        // With a pane hidden the bar gets zero width, which takes it out of both painting and hit
        // tests. The remaining pane then has the whole client area.
        FBarRect = ul && lr ? Bounds(r.Left + FPosition, r.Top, FSplitterWidth, h) : Bounds(r.Left, r.Top, 0, h);
        if (lr && !ul)
            FPanes[1]->SetBounds(r.Left, r.Top, w, h);
        else if (lr)
            FPanes[1]->SetBounds(r.Left + FPosition + FSplitterWidth, r.Top, w - FPosition - FSplitterWidth, h);
        else
            FPanes[1]->SetBounds(r.Left, r.Top, 0, h);
    } else {
        if (ul && !lr)
            FPanes[0]->SetBounds(r.Left, r.Top, w, h);
        else
            FPanes[0]->SetBounds(r.Left, r.Top, w, ul ? FPosition : 0);
        FBarRect = ul && lr ? Bounds(r.Left, r.Top + FPosition, w, FSplitterWidth) : Bounds(r.Left, r.Top, w, 0);
        if (lr && !ul)
            FPanes[1]->SetBounds(r.Left, r.Top, w, h);
        else if (lr)
            FPanes[1]->SetBounds(r.Left, r.Top + FPosition + FSplitterWidth, w, h - FPosition - FSplitterWidth);
        else
            FPanes[1]->SetBounds(r.Left, r.Top, w, 0);
    }
    // The hot spot is derived from FBarRect, so it has to follow the new bar before anything is
    // hit-tested or drawn.
    UpdateHotSpotRect();
    for (TKwSplitterPane* pane : FPanes)
        for (int i = 0; i < pane->ControlCount(); ++i)
            if (auto* inner = dynamic_cast<TKwSplitter*>(pane->Controls(i))) inner->ResizePanes();
    EnableAlign();
    // During a live drag the panes repaint at once, before further mouse messages, so that their
    // contents keep up with the pointer.
    if (RealTimeDrag) {
        FPanes[0]->Update();
        FPanes[1]->Update();
    }
    DrawSplitterBar();
}

void TKwSplitter::UpdateHotSpotRect() {
    if (FOrientation == orVertical) {
        const int l = FBarRect.Width();
        // For a bar 100 long and 40 percent, the length is 40, half of it 20 and the centre 50, so
        // the spot runs from 30 to 70. Halving first keeps both ends equally far from the centre.
        const int half = PercentOf(FHotSpotSizePercent, l) / 2;
        const int c = FBarRect.Left + l / 2;
        FHotSpotRect = TRect(c - half, FBarRect.Top, c + half, FBarRect.Bottom);
    } else {
        const int l = FBarRect.Height();
        const int half = PercentOf(FHotSpotSizePercent, l) / 2;
        const int c = FBarRect.Top + l / 2;
        FHotSpotRect = TRect(FBarRect.Left, c - half, FBarRect.Right, c + half);
    }
}

void TKwSplitter::CheckPosition(int& P) {
    if (!FPanes[0]->Visible() || !FPanes[1]->Visible()) return;
    // A bar closed by its hot spot may pass the margins when HotSpotIgnoreMargins is set. FClosed
    // must therefore be set before SetPosition when closing, and cleared before it when reopening.
    const bool ignore = FClosed && HotSpotIgnoreMargins;
    const int lower = ignore ? 0 : FMarginMin;
    // Computed in 64 bits: a request of MaxInt must not overflow the sums.
    const long long upper =
        static_cast<long long>(Size()) - (ignore ? 0 : FMarginMax) - FSplitterWidth - 2LL * GetBorderOffset();
    long long p = P;
    if (p < lower) p = lower;
    // The upper limit is applied last, so it wins when the splitter is too small for both. With a
    // size of 200, a far margin of 20, a bar of 4 and no borders it is 176.
    if (p > upper) p = upper;
    P = static_cast<int>(p);
}

bool TKwSplitter::CanChange(int NewPos) {
    // Starts true, so the move goes ahead unless a handler of OnChanging clears it.
    bool allow = true;
    OnChanging(this, NewPos, allow);
    return allow;
}

void TKwSplitter::SetPosition(int P) {
    // An unchanged position is normally ignored. During a resize it must go through, because the
    // panes need new bounds even when the bar stays at the same offset.
    if (!FResizing && P == FPosition) return;
    CheckPosition(P);
    // With a pane hidden there are no margins, but the bar never lies beyond
    // the splitter: a collapse to the maximum must not leave MaxInt to be summed.
    P = std::min(P, Size());
    // Asked after the clamping, so a handler sees the position that would really be taken. A
    // refusal leaves position, percentage and layout untouched.
    if (!CanChange(P)) return;
    FPosition = P;
    const int base = PercentBase();
    // The percentage follows the position reached, so clamping shows in it: 176 on a base of 200
    // gives 88. A zero base would divide by zero and answers 0 instead.
    FPercent = base == 0 ? 0 : AsPercent(P, base);
    ResizePanes();
    UpdateFixedSize();
    // Comes last, so an OnChange handler finds position, percentage, pane bounds and fixed size
    // already in agreement.
    Change();
}

void TKwSplitter::SetLockedPosition(int P) {
    if (P == FPosition) return;
    SetPosition(P);
    // Records FPosition and not P, since clamping or a refusal may have led to another position
    // than the one asked for.
    UpdateManualPosition(FPosition);
}

// The position the user chose, measured from the fixed pane's side: at size 200, a bar at 150 is
// kept as 150 for the upper or left pane and as 50 for the other. A resize may squeeze FPosition
// but leaves this alone, so the bar can return to it.
void TKwSplitter::UpdateManualPosition(int P) { FChosenPosition = FFixedPane == fpUpperLeft ? P : Size() - P; }
// The fixed pane's extent after each accepted move. Resize needs it from before the size changed,
// as Size already answers the new extent by then.
void TKwSplitter::UpdateFixedSize() { FFixedSize = FFixedPane == fpUpperLeft ? FPosition : Size() - FPosition; }

void TKwSplitter::SetPercent(int P) {
    if (P == FPercent) return;
    FPercent = P;
    // While the form loads, the number is just stored; switching percentages on is left to the
    // UsePercent property read for itself. At run time, setting a percentage switches them on.
    if (ComponentState().Contains(csLoading)) return;
    FUsePercent = true;
    SetPosition(PercentOf(P, PercentBase()));
}

void TKwSplitter::SetUsePercent(bool B) {
    if (B == FUsePercent) return;
    FUsePercent = B;
    if (B) {
        // Percentages count from the upper or left side, so that pane becomes the fixed one.
        // SetFixedPane keeps the same rule from the other end by switching percentages off for
        // fpLowerRight.
        FFixedPane = fpUpperLeft;
        // The stored limits turn into pixel margins by running through their setters again.
        // FUsePercent has to be set before, since those setters leave the margins alone without
        // it.
        SetPercentMin(FPercentMin);
        SetPercentMax(FPercentMax);
    }
    SetPosition(FPosition);
}

void TKwSplitter::SetPercentMin(int P) {
    FPercentMin = std::max(P, 0);
    if (!ComponentState().Contains(csLoading) && FUsePercent) FMarginMin = PercentOf(FPercentMin, PercentBase());
}

void TKwSplitter::SetPercentMax(int P) {
    FPercentMax = std::min(P, 100);
    if (!ComponentState().Contains(csLoading) && FUsePercent) {
        const int s = PercentBase();
        // The percentage counts from the start but the margin from the far end: with a base of
        // 200, a maximum of 90 percent is 180 and the margin becomes 20.
        FMarginMax = s - PercentOf(FPercentMax, s);
    }
}

void TKwSplitter::SetMarginMin(int M) {
    FMarginMin = std::max(M, 0);
    // The margin being set gives way, not the other one: at size 200 with a far margin of 100,
    // asking for 150 stores 100. SetMarginMax does the same the other way round.
    if (FMarginMin + FMarginMax > Size()) FMarginMin = Size() - FMarginMax;
}

void TKwSplitter::SetMarginMax(int M) {
    FMarginMax = std::max(M, 0);
    if (FMarginMin + FMarginMax > Size()) FMarginMax = Size() - FMarginMin;
}

void TKwSplitter::SetFixedPane(TFixedPane F) {
    if (F == FFixedPane) return;
    FFixedPane = F;
    if (F == fpLowerRight) FUsePercent = false;
    // Both measures count from the fixed pane's side, so they are taken again from the present
    // position. The bar itself does not move.
    UpdateManualPosition(FPosition);
    UpdateFixedSize();
}

void TKwSplitter::SetOrientation(TOrientation O) {
    if (O == FOrientation) return;
    FOrientation = O;
    if (FUsePercent) {
        // The percentage is kept and applied to the extent along the new direction, so a bar at
        // half the width goes to half the height.
        SetPosition(PercentOf(FPercent, PercentBase()));
        SetPercentMin(FPercentMin);
        SetPercentMax(FPercentMax);
    }
    // Also where the bar keeps its offset: the panes follow the new direction.
    ResizePanes();
    DrawSplitterBar();
}

void TKwSplitter::SetSplitterWidth(Word W) {
    if (W == FSplitterWidth) return;
    FSplitterWidth = W;
    if (FOrientation == orVertical)
        FBarRect.Bottom = FBarRect.Top + W;
    else
        FBarRect.Right = FBarRect.Left + W;
    ResizePanes();
    Invalidate();
}

void TKwSplitter::SetSplitterStyle(TSplitterStyle S) {
    if (S == FSplitterStyle) return;
    FSplitterStyle = S;
    // Groove and bump need 6 pixels for their two strips, and ssGroupBar is raised to the same
    // width. Going back to ssStandard does not make the bar thinner again.
    if (S != ssStandard && FSplitterWidth < 6) SetSplitterWidth(6);
    Invalidate();
}

void TKwSplitter::SetHotSpotVisible(bool B) {
    if (B == FHotSpotVisible) return;
    FHotSpotVisible = B;
    // Showing the hot spot raises a bar thinner than 7 to 7; hiding it leaves the thickness as it
    // is.
    if (B && FSplitterWidth < 7) SetSplitterWidth(7);
    Invalidate();
}

void TKwSplitter::SetHotSpotSizePercent(int P) {
    if (P == FHotSpotSizePercent) return;
    FHotSpotSizePercent = P;
    UpdateHotSpotRect();
    Invalidate();
}

// Makes a setter that ignores an unchanged value and otherwise stores and repaints. That is enough
// for looks and colours; a property that moves the panes or the bar needs a setter of its own that
// calls ResizePanes.
#define KW_SPLIT_SETTER(Name, Type, Field)    \
    void TKwSplitter::Set##Name(Type Value) { \
        if (Field == Value) return;           \
        Field = Value;                        \
        Invalidate();                         \
    }
KW_SPLIT_SETTER(HotSpotColor, TColor, FHotSpotColor)
KW_SPLIT_SETTER(HotSpotDotColor, TColor, FHotSpotDotColor)
KW_SPLIT_SETTER(HotSpotFrameColor, TColor, FHotSpotFrameColor)
KW_SPLIT_SETTER(HotSpotHighlight, TColor, FHotSpotHighlight)
KW_SPLIT_SETTER(HotSpotDirection, THotSpotDirection, FHotSpotDirection)
KW_SPLIT_SETTER(GradientColorAdjustment, int, FGradientColorAdjustment)
KW_SPLIT_SETTER(GradientPath, TKwGroupBarGradientPath, FGradientPath)
#undef KW_SPLIT_SETTER

void TKwSplitter::SetBorderInner(TFrameStyleEx Value) {
    if (Value == FBorderInner) return;
    inherited::SetBorderInner(Value);
    // A frame changes the client rectangle, from which the panes and the bar are placed, so the
    // layout runs again. The other border setters follow the same pattern.
    ResizePanes();
}
void TKwSplitter::SetBorderOuter(TFrameStyleEx Value) {
    if (Value == FBorderOuter) return;
    inherited::SetBorderOuter(Value);
    ResizePanes();
}
void TKwSplitter::SetBorderSides(TSides Value) {
    if (Value == FBorderSides) return;
    inherited::SetBorderSides(Value);
    ResizePanes();
}
void TKwSplitter::SetBorderWidth(int Value) {
    if (Value == FBorderWidth) return;
    // Names TWinControl directly, so an override in a class between is passed over.
    TWinControl::SetBorderWidth(Value);
    ResizePanes();
}

void TKwSplitter::SetTransparent(bool Value) {
    inherited::SetTransparent(Value);
    // Passed on to the panes, because they cover the area apart from bar and frames and would
    // otherwise keep hiding what is behind.
    for (TKwSplitterPane* p : FPanes) p->SetTransparent(Value);
}

void TKwSplitter::SetSplitterParentColor(bool B) {
    SetParentColor(B);
    for (TKwSplitterPane* p : FPanes) p->SetParentColor(B);
}

void TKwSplitter::CloseHotSpot(bool ToMin) {
    // A second close would save the collapsed position as the one to restore, so it is refused.
    if (FClosed) return;
    FClosed = true;
    FRestorePosition = FPosition;
    if (ToMin) {
        FClosedToMin = true;
        SetPosition(0);
    } else {
        FClosedToMax = true;
        // INT_MAX asks for as far as possible, and CheckPosition cuts it down: at size 200 with a
        // bar of 4, no borders and the margins ignored, the bar lands at 196.
        SetPosition(INT_MAX);
    }
}

void TKwSplitter::RestoreHotSpot() {
    if (!FClosed) return;
    // The flags go first, so the margins hold again for the position being restored.
    FClosed = FClosedToMin = FClosedToMax = false;
    SetPosition(FRestorePosition);
    UpdateManualPosition(FPosition);
}

// Forgets the closed state without moving the bar; later moves keep the margins again.
void TKwSplitter::ResetHotSpot() { FClosed = FClosedToMin = FClosedToMax = false; }

void TKwSplitter::Resize() {
    inherited::Resize();
    if (ComponentState().Contains(csWriting) || ComponentState().Contains(csDestroying)) return;
    // Makes SetPosition run even for an unchanged number. The catch below clears it again, since
    // an event handler called on the way may throw, and a flag left set would turn off the test
    // for unchanged positions for good.
    FResizing = true;
    try {
        const int s = PercentBase();
        if (FFixedPane == fpUpperLeft && FUsePercent) {
            // Pixel margins derived from percentages are out of date after a resize, so they are
            // computed anew before the position is clamped against them.
            FMarginMin = PercentOf(FPercentMin, s);
            FMarginMax = s - PercentOf(FPercentMax, s);
            if (FClosedToMin)
                SetPosition(0);
            else if (FClosedToMax)
                SetPosition(s);
            else
                SetPosition(PercentOf(FPercent, s));
        } else if (FFixedPane == fpUpperLeft) {
            if (FClosedToMin)
                SetPosition(0);
            else if (FClosedToMax)
                SetPosition(INT_MAX);
            else
                SetPosition(FPosition);
            // Lets a squeezed bar go back. Chosen at 150 in a width of 200, the bar is pushed to
            // 96 when the width falls to 100 with a bar of 4 and no margins or borders; at 200
            // again it would stay at 96, and this line takes it to 150.
            if (!FClosed && FChosenPosition > FPosition) SetPosition(FChosenPosition);
        } else if (!FUsePercent) {
            // Keeps the second pane's side at its old extent: a bar at 150 of 200 has a fixed size
            // of 50 and goes to 250 when the size grows to 300.
            SetPosition(Size() - FFixedSize);
            if (!FClosed && FChosenPosition > Size() - FPosition) SetPosition(Size() - FChosenPosition);
            // The restore position counts from the left or top, so while the bar is closed it has
            // to move along with the far edge.
            if (FClosed) FRestorePosition = Size() - FChosenPosition;
        }
    } catch (...) {
        FResizing = false;
        throw;
    }
    FResizing = false;
}

void TKwSplitter::Paint() {
    inherited::Paint();
    DrawSplitterBar();
}

void TKwSplitter::DrawSplitterBar() {
    if (!HandleAllocated() || FBarRect.Width() <= 0 || FBarRect.Height() <= 0) return;
    // A canvas of its own for the splitter's window, so the bar can be drawn outside a paint
    // message too, as ResizePanes does.
    TControlCanvas canvas;
    canvas.SetControl(this);
    TCanvas* c = &canvas;
    switch (FSplitterStyle) {
    case ssGroove:
    case ssBump:
        FillBar(c, FBarRect, Color());
        DrawBarStrips(c, FBarRect, FOrientation == orVertical, FSplitterStyle);
        break;
    case ssGroupBar:
        if (FVisualStyle != vsClassic)
            DrawGroupBarBackground(c, FBarRect, FVisualStyle, FGradientColorStyle, FGradientPath, FGradientColorStart,
                                   FGradientColorStop);
        break;
    default: break;
    }
    // The plain look, where the mouse point is not used; a highlight comes from UpdateHotSpotLook.
    if (FHotSpotVisible) DrawHotSpot(false, TPoint(0, 0));
}

void TKwSplitter::DrawHotSpot(bool Highlighted, TPoint MousePos) {
    if (!HandleAllocated()) return;
    TControlCanvas canvas;
    canvas.SetControl(this);
    TCanvas* c = &canvas;
    const TRect h = FHotSpotRect;
    const TRect in = DrawSides(c, h, FHotSpotFrameColor, FHotSpotFrameColor, AllSides);
    const bool vertical = FOrientation == orVertical;   // horizontal bar
    const int centre = vertical ? h.Left + h.Width() / 2 : h.Top + h.Height() / 2;
    const int m = vertical ? h.Top + h.Height() / 2 : h.Left + h.Width() / 2;
    c->Brush()->SetStyle(bsSolid);
    if (FHotSpotDirection == hsdBoth) {
        c->Brush()->SetColor(FHotSpotColor);
        c->FillRect(in);
        if (Highlighted) {
            c->Brush()->SetColor(FHotSpotHighlight);
            TRect half = in;
            // While open, just the half under the pointer lights up, since that half decides which
            // way a click closes the bar. For a spot from 30 to 70 the centre is 50, and a pointer
            // at 35 lights the first half. Once closed, a click on either half reopens, so the
            // whole spot lights up.
            if (!FClosed) {
                const bool before = (vertical ? MousePos.x : MousePos.y) < centre;
                if (vertical)
                    (before ? half.Right : half.Left) = centre;
                else
                    (before ? half.Bottom : half.Top) = centre;
            }
            c->FillRect(half);
        }
        if (!FClosed) {
            c->Pen()->SetColor(FHotSpotFrameColor);
            if (vertical) {
                c->MoveTo(centre, h.Top);
                c->LineTo(centre, h.Bottom);
            } else {
                c->MoveTo(h.Left, centre);
                c->LineTo(h.Right, centre);
            }
        }
    } else {
        c->Brush()->SetColor(Highlighted ? FHotSpotHighlight : FHotSpotColor);
        c->FillRect(in);
    }
    c->Pen()->SetColor(FHotSpotDotColor);
    c->Brush()->SetColor(FHotSpotDotColor);
    const Arrow toMin = vertical ? Arrow::Up : Arrow::Left;
    const Arrow toMax = vertical ? Arrow::Down : Arrow::Right;
    Arrow first = toMin, second = toMin;
    bool arrows = true;
    switch (FHotSpotDirection) {
    case hsdMin:
        // A spot for the minimum side shows no arrows while the bar is closed to the maximum.
        // Otherwise the arrows show where a click would send the bar, so they turn round once it
        // is closed.
        if (FClosedToMax) arrows = false;
        first = second = FClosedToMin ? toMax : toMin;
        break;
    case hsdMax:
        if (FClosedToMin) arrows = false;
        first = second = FClosedToMax ? toMin : toMax;
        break;
    case hsdBoth:
        if (FClosedToMin)
            first = second = toMax;
        else if (FClosedToMax)
            first = second = toMin;
        else
            first = toMin, second = toMax;
        break;
    }
    const int start = vertical ? h.Left : h.Top;
    const int end = vertical ? h.Right : h.Bottom;
    if (arrows) {
        if (vertical) {
            DrawArrow(c, first, start + 8, m);
            DrawArrow(c, second, end - 8, m);
        } else {
            DrawArrow(c, first, m, start + 8);
            DrawArrow(c, second, m, end - 8);
        }
    }
    HotSpotDots(end - start, [&](int d) {
        const int at = start + d;
        // Leaves room for the dividing line. A spot from 30 to 70 would have dots at 45, 48 and
        // 51; with the centre at 50 the last two lie within three pixels and are left out.
        if (FHotSpotDirection == hsdBoth && !FClosed && std::abs(at - centre) <= 3) return;
        if (vertical)
            c->SetPixels(at, m, FHotSpotDotColor);
        else
            c->SetPixels(m, at, FHotSpotDotColor);
    });
}

bool TKwSplitter::InBar(TPoint p) const { return Inside(FBarRect, p); }
// The rectangle is computed even while the hot spot is hidden, so visibility has to be tested with
// it.
bool TKwSplitter::InHotSpot(TPoint p) const { return FHotSpotVisible && Inside(FHotSpotRect, p); }

void TKwSplitter::DrawMask(int P) {
    if (RealTimeDrag) return;
    // Where the bar lies at P: the frames count once on the near side.
    const TRect r = GetClientRect();
    const TPoint corner = FOrientation == orHorizontal ? TPoint(r.Left + P, r.Top) : TPoint(r.Left, r.Top + P);
    FMask.Draw(Bounds(corner.x, corner.y, FBarRect.Width(), FBarRect.Height()));
}

void TKwSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    const TPoint p(X, Y);
    // LockBar stops dragging but not the hot spot: on a locked bar, a press starts something just
    // when it falls on a visible spot.
    if (Button != mbLeft || !InBar(p) || !(InHotSpot(p) || !LockBar)) return;
    // Taking the focus brings the keys here, which is what lets Escape cancel a masked drag
    // through KeyDown.
    if (!RealTimeDrag && CanFocus()) SetFocus();
    SetMouseCapture(true);
    FDragging = true;
    FPressOnHotSpot = InHotSpot(p);
    // Position and pointer are both kept, so moves count by distance and the bar does not jump to
    // the pointer. Pressed at 83 with the bar at 80, a move to 93 gives 90.
    FPressPosition = FPosition;
    FPressPointer = AxisOf(p);
    if (!RealTimeDrag) FMask.Allocate(this);
    DrawMask(FPosition);
    // Remembers where the mask is now, because it must be drawn once more at exactly this position
    // to disappear.
    FLastMask = FPosition;
}

void TKwSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    // On a locked bar a hot spot press cannot become a drag, so it remains a click however far the
    // pointer moves.
    if (!FDragging || (FPressOnHotSpot && LockBar)) return;
    int n = FPressPosition + (AxisOf(TPoint(X, Y)) - FPressPointer);
    CheckPosition(n);
    if (!CanChange(n)) return;
    // Without a real change of position the press keeps its meaning, so a small shake of the hand
    // or a move against a limit still counts as a hot spot click.
    if (n == FLastMask) return;
    FClosed = FClosedToMin = FClosedToMax = false;
    FPressOnHotSpot = false;
    // Erases the mask at the old position, then draws it at the new one. Leaving out either call
    // would leave stray inverted pixels.
    DrawMask(FLastMask);
    DrawMask(n);
    if (RealTimeDrag) {
        SetPosition(n);
        // A live drag stores the user's choice on each move, as MouseUp skips that part when
        // RealTimeDrag is on.
        FChosenPosition = FFixedPane == fpUpperLeft ? n : Size() - n;
    }
    FLastMask = n;
}

void TKwSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!((FDragging && Button == mbLeft) || FPressOnHotSpot)) return;
    FDragging = false;
    SetMouseCapture(false);
    if (!RealTimeDrag) {
        // The second draw removes the mask. It has to come before SetPosition, since the mask
        // takes its size from the bar rectangle that the new layout replaces.
        DrawMask(FLastMask);
        SetPosition(FLastMask);
        UpdateManualPosition(FLastMask);
    }
    if (FPressOnHotSpot) {
        FPressOnHotSpot = false;
        const TPoint p(X, Y);
        // The press counts as a click when the pointer is still on the spot at release; sliding
        // off it first calls the click off.
        if (Inside(FHotSpotRect, p)) {
            if (FClosed) {
                FClosed = FClosedToMin = FClosedToMax = false;
                SetPosition(FRestorePosition);
                UpdateManualPosition(FPosition);
            } else {
                // Saved before the bar moves. Closing from 80 keeps 80 here and goes to the edge,
                // and the next click hands that 80 back to SetPosition.
                FRestorePosition = FPosition;
                const int centre = FOrientation == orVertical ? FHotSpotRect.Left + FHotSpotRect.Width() / 2
                                                              : FHotSpotRect.Top + FHotSpotRect.Height() / 2;
                const bool before = (FOrientation == orVertical ? X : Y) < centre;
                FClosed = true;
                // A two-way spot closes toward the half that was clicked; the other directions
                // ignore where on the spot the pointer was.
                if (FHotSpotDirection == hsdMin || (FHotSpotDirection == hsdBoth && before)) {
                    FClosedToMin = true;
                    SetPosition(0);
                } else {
                    FClosedToMax = true;
                    SetPosition(INT_MAX);
                }
            }
            // Raised after the bar has moved, so a handler sees the new state.
            HotSpotClick();
            Invalidate();
        }
    }
    FMask.Release();
}

void TKwSplitter::EndDrag(bool) {
    FDragging = false;
    SetMouseCapture(false);
    FPressOnHotSpot = false;
    if (!RealTimeDrag) {
        // Removes the mask if it is showing. A masked drag has not touched FPosition yet, so the
        // bar stays where it began; moves already made by a live drag are kept.
        if (FMask.Shown()) DrawMask(FLastMask);
        UpdateManualPosition(FPosition);
    }
    FMask.Release();
}

void TKwSplitter::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE && FDragging) EndDrag(true);
}

void TKwSplitter::UpdateHotSpotLook(TPoint MousePos, bool Repeat) {
    if (!FHotSpotVisible) return;
    if (Inside(FHotSpotRect, MousePos)) {
        // FHotSpotPlain remembers the look on screen, so one highlight is drawn on entry and not
        // one per mouse message. A two-way spot is the exception: with Repeat it is drawn again,
        // because the pointer may have crossed to the other half.
        if (FHotSpotPlain || (Repeat && FHotSpotDirection == hsdBoth)) DrawHotSpot(true, MousePos);
        FHotSpotPlain = false;
    } else if (!FHotSpotPlain) {
        DrawHotSpot(false, MousePos);
        FHotSpotPlain = true;
    }
}

void TKwSplitter::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETCURSOR: {
        const TPoint p = CursorPosition();
        UpdateHotSpotLook(p, true);
        if (InBar(p) && !LockBar) {
            const bool vertical = FOrientation == orVertical;
            ::SetCursor(SplitCursor(InHotSpot(p) ? (vertical ? "KWSPLIT_VERTHOTSPOT" : "KWSPLIT_HORZHOTSPOT")
                                                 : (vertical ? "KWSPLIT_VERT" : "KWSPLIT_HORZ")));
            // A result of 1 tells Windows that the cursor is set, so it does not put the default
            // one back.
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_MOUSELEAVE:
        inherited::Dispatch(Message);
        // The pointer has left by now, so it lies outside the spot and the plain look returns.
        UpdateHotSpotLook(CursorPosition(), false);
        return;
    case WM_CANCELMODE:
        // Windows sends this when the mouse mode has to end, for instance as a dialog opens. The
        // drag is cancelled so that no mask or capture stays behind.
        if (FDragging) EndDrag(true);
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

void TKwSplitter::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        "BarSize",
        [this](TReader* r) {
            r->ReadListBegin();
            // The array starts at zero and the loop stops at the end of the list, so a short list
            // leaves zeros. Extra numbers are read and dropped, which keeps the reader in step
            // with the stream.
            int v[4] = {};
            for (int i = 0; i < 4 && !r->EndOfList(); ++i) v[i] = r->ReadInteger();
            while (!r->EndOfList()) r->ReadInteger();
            r->ReadListEnd();
            FBarRect = TRect(v[0], v[1], v[2], v[3]);
            UpdateHotSpotRect();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int v : {FBarRect.Left, FBarRect.Top, FBarRect.Right, FBarRect.Bottom}) w->WriteInteger(v);
            w->WriteListEnd();
        },
        Filer->Ancestor() == nullptr);
    // The closed state and the position to restore are written just for a closed bar; an open one
    // leaves them out and keeps the fields' initial values when read.
    Filer->DefineProperty("HotSpotClosed", [this](TReader* r) { FClosed = r->ReadBoolean(); },
                          [this](TWriter* w) { w->WriteBoolean(FClosed); }, FClosed);
    Filer->DefineProperty("HotSpotClosedToMin", [this](TReader* r) { FClosedToMin = r->ReadBoolean(); },
                          [this](TWriter* w) { w->WriteBoolean(FClosedToMin); }, FClosed);
    Filer->DefineProperty("HotSpotClosedToMax", [this](TReader* r) { FClosedToMax = r->ReadBoolean(); },
                          [this](TWriter* w) { w->WriteBoolean(FClosedToMax); }, FClosed);
    Filer->DefineProperty("HotSpotPosition", [this](TReader* r) { FRestorePosition = r->ReadInteger(); },
                          [this](TWriter* w) { w->WriteInteger(FRestorePosition); }, FClosed);
    // The names of each pane's children, in two lists. Reading just stores them in FNames, because
    // the controls named may not have been created yet; Loaded looks them up.
    for (int i = 0; i < 2; ++i) {
        Filer->DefineProperty(
            i == 0 ? "UpperLeftControls" : "LowerRightControls",
            [this, i](TReader* r) {
                FNames[i].clear();
                r->ReadListBegin();
                while (!r->EndOfList()) FNames[i].push_back(r->ReadIdent());
                r->ReadListEnd();
            },
            [this, i](TWriter* w) {
                w->WriteListBegin();
                for (int k = 0; k < FPanes[i]->ControlCount(); ++k) w->WriteIdent(FPanes[i]->Controls(k)->Name());
                w->WriteListEnd();
            },
            true);
    }
    // Accepted from a form that contains them but not written again, as the last argument is
    // false.
    Filer->DefineProperty("PositionMin", &TKwOldPropReader::ReadOldIntegerProp, &TKwOldPropReader::WriteOldProp, false);
    Filer->DefineProperty("PositionMax", &TKwOldPropReader::ReadOldIntegerProp, &TKwOldPropReader::WriteOldProp, false);
}

void TKwSplitter::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    inherited::GetChildren(Proc, Root);
    // The panes' children are reported as if they were the splitter's own, so the form stores them
    // under the splitter, and the name lists tell which pane each belongs to. Controls with a
    // different owner than the splitter are left out.
    for (TKwSplitterPane* pane : FPanes)
        for (int i = 0; i < pane->ControlCount(); ++i)
            if (pane->Controls(i)->Owner() == Owner()) Proc(pane->Controls(i));
}

void TKwSplitter::Loaded() {
    // Counted and not flagged, because one splitter's Loaded may run inside another's. The catch
    // below takes the count down too, or splitters would stop aligning for good.
    ++gSplittersLoading;
    try {
        inherited::Loaded();
        TCustomForm* form = GetParentForm(this);
        // Kept because moving controls to another parent can cost the active one its focus. It is
        // set again below if the control still exists.
        TWinControl* active = form ? form->ActiveControl() : nullptr;
        UpdateManualPosition(FPosition);
        ResizePanes();
        DisableAlign();
        try {
            for (int i = 0; i < 2; ++i) {
                // The tab orders the form saved, among the splitter's children.
                std::vector<std::pair<int, TWinControl*>> saved;
                for (const AnsiString& name : FNames[i]) {
                    TComponent* found = Owner() ? Owner()->FindComponent(name) : nullptr;
                    auto* control = dynamic_cast<TControl*>(found);
                    if (!control) continue;
                    if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->Parent() == this)
                        saved.emplace_back(windowed->TabOrder(), windowed);
                    // The tab order is saved above before this call, since a new parent gives the
                    // control a new place in the order.
                    control->SetParent(FPanes[i]);
                }
                // The names are used up here, so a later Loaded does not move controls back that
                // have changed place since.
                FNames[i].clear();
                std::stable_sort(saved.begin(), saved.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                // Numbers the controls from 0 in ascending order: saved orders 3 and 1 become 1
                // and 0. Equal orders keep the sequence of the name list through the stable sort.
                for (size_t k = 0; k < saved.size(); ++k) saved[k].second->SetTabOrder(static_cast<int>(k));
            }
        } catch (...) {
            EnableAlign();
            throw;
        }
        EnableAlign();
        if (form && active && ControlAlive(active)) form->SetActiveControl(active);
    } catch (...) {
        --gSplittersLoading;
        throw;
    }
    --gSplittersLoading;
    // Waits until the count is down, since AlignControls returns early before that.
    for (TKwSplitterPane* pane : FPanes) pane->Realign();
}

// ===========================================================================
// TKwCustomSizePanel

KW_IMPLEMENT_CLASS(TKwCustomSizePanel)
void TKwCustomSizePanel::DescribeClass(TClassBuilder<TKwCustomSizePanel>& c) {
    using T = TKwCustomSizePanel;
    c.Property("Align", &T::GetAlign, &T::SetAlignValue).Default(alLeft);
    c.Property("Side", &T::Side, &T::SetSide).Default(sdLeft);
    c.Property("SizeBarWidth", &T::SizeBarWidth, &T::SetSizeBarWidth).Default(4);
    c.Property("SizeBarStyle", &T::SizeBarStyle, &T::SetSizeBarStyle).Default(ssStandard);
    c.Property("MarginMin", &T::MarginMin, &T::SetMarginMin).Default(0);
    c.Property("MarginMax", &T::MarginMax, &T::SetMarginMax).Default(0);
    c.Property("LockBar", &T::LockBar).Default(false);
    c.Property("RealTimeDrag", &T::RealTimeDrag).Default(false);
    c.Property("HotSpotVisible", &T::HotSpotVisible, &T::SetHotSpotVisible).Default(false);
    c.Property("HotSpotColor", &T::HotSpotColor, &T::SetHotSpotColor).Default(clBtnFace);
    c.Property("HotSpotDotColor", &T::HotSpotDotColor, &T::SetHotSpotDotColor).Default(clHighlight);
    c.Property("HotSpotFrameColor", &T::HotSpotFrameColor, &T::SetHotSpotFrameColor).Default(clBtnShadow);
    c.Property("HotSpotHighlight", &T::HotSpotHighlight, &T::SetHotSpotHighlight).Default(clWindow);
    // False here but true for the splitter: a panel closed by its hot spot keeps MarginMin unless
    // this is set.
    c.Property("HotSpotIgnoreMargins", &T::HotSpotIgnoreMargins).Default(false);
    c.Property("HotSpotSizePercent", &T::HotSpotSizePercent, &T::SetHotSpotSizePercent).Default(40);
    c.Property("GradientColorAdjustment", &T::GradientColorAdjustment, &T::SetGradientColorAdjustment).Default(30);
    c.Property("GradientPath", &T::GradientPath, &T::SetGradientPath).Default(gpTopToBottom);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("ParentCtl3D", &T::ParentCtl3D).Default(true);
    c.Property("OnHotSpotClick", &T::OnHotSpotClick);
}

KW_IMPLEMENT_CLASS(TKwSizePanel)
void TKwSizePanel::DescribeClass(TClassBuilder<TKwSizePanel>&) {}

TKwCustomSizePanel::TKwCustomSizePanel(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    FBorderOuter = fsNone;
    SetAlign(alLeft);
}

TKwCustomSizePanel::~TKwCustomSizePanel() = default;

// Tells at which side of the parent the panel lies, not where its bar is: the bar runs along the
// opposite edge, so a panel at the left has it on the right. An alignment without a side of its
// own falls back on FSide.
TSide TKwCustomSizePanel::BarSide() const {
    switch (Align()) {
    case alLeft: return sdLeft;
    case alTop: return sdTop;
    case alRight: return sdRight;
    case alBottom: return sdBottom;
    default: return FSide;
    }
}

bool TKwCustomSizePanel::HotSpotTopBottom() const {
    if (Align() == alClient) return false;
    const TSide s = BarSide();
    return s == sdTop || s == sdBottom;
}

// Also refreshes FHotSpotRect, so a caller has to run this before it tests or draws the hot spot.
// A left panel 150 wide with a bar of 4 answers 146 to 150, or 145 to 150 as a dock site. Under
// alClient both rectangles come out empty.
TRect TKwCustomSizePanel::GetSizeBarRect() {
    const int d = DockSite() ? 1 : 0;
    TRect r;
    if (Align() != alClient) {
        switch (BarSide()) {
        case sdLeft: r = TRect(Width() - FSizeBarWidth - d, 0, Width(), Height()); break;
        case sdTop: r = TRect(0, Height() - FSizeBarWidth - d, Width(), Height()); break;
        case sdRight: r = TRect(0, 0, FSizeBarWidth + d, Height()); break;
        case sdBottom: r = TRect(0, 0, Width(), FSizeBarWidth + d); break;
        }
    }
    UpdateHotSpotRect(r);
    return r;
}

void TKwCustomSizePanel::UpdateHotSpotRect(const TRect& Bar) {
    if (HotSpotTopBottom()) {
        const int l = Bar.Width();
        const int half = PercentOf(FHotSpotSizePercent, l) / 2;
        const int c = Bar.Left + l / 2;
        FHotSpotRect = TRect(c - half, Bar.Top, c + half, Bar.Bottom);
    } else {
        const int l = Bar.Height();
        const int half = PercentOf(FHotSpotSizePercent, l) / 2;
        const int c = Bar.Top + l / 2;
        FHotSpotRect = TRect(Bar.Left, c - half, Bar.Right, c + half);
    }
}

TRect TKwCustomSizePanel::GetClientRect() const {
    TRect r = inherited::GetClientRect();
    if (Align() == alClient) return r;
    switch (BarSide()) {
    // Children keep one pixel more clear of the edge than the bar's width: with a width of 150 and
    // a bar of 4, the client area ends at 145. GetControlRect below leaves out that pixel and ends
    // at 146.
    case sdLeft: r.Right -= FSizeBarWidth + 1; break;
    case sdTop: r.Bottom -= FSizeBarWidth + 1; break;
    case sdRight: r.Left += FSizeBarWidth + 1; break;
    case sdBottom: r.Top += FSizeBarWidth + 1; break;
    }
    return r;
}

TRect TKwCustomSizePanel::GetControlRect() const {
    TRect r(0, 0, Width(), Height());
    if (Align() == alClient) return r;
    switch (BarSide()) {
    case sdLeft: r.Right -= FSizeBarWidth; break;
    case sdTop: r.Bottom -= FSizeBarWidth; break;
    case sdRight: r.Left += FSizeBarWidth; break;
    case sdBottom: r.Top += FSizeBarWidth; break;
    }
    return r;
}

void TKwCustomSizePanel::FixClientRect(TRect& R, bool ShrinkBorderWidth) const {
    // A closed panel is hardly wider than its bar, so no frame is taken off the rectangle.
    if (FClosed) return;
    inherited::FixClientRect(R, ShrinkBorderWidth);
}

TRect TKwCustomSizePanel::GetParentWorkingRect() const {
    if (!Parent()) throw Exception("No parent specified");
    TRect w = Parent()->ClientRect();
    // What the aligned children leave free in the parent. The panel is one of these children, so
    // its own extent is taken off too; GetMarginExtent adds it back where that matters.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        switch (c->Align()) {
        case alTop: w.Top += c->Height(); break;
        case alBottom: w.Bottom -= c->Height(); break;
        case alLeft: w.Left += c->Width(); break;
        case alRight: w.Right -= c->Width(); break;
        case alClient: break;
        default:
            switch (FSide) {
            case sdLeft: w.Left += c->Width(); break;
            case sdTop: w.Top += c->Height(); break;
            case sdRight: w.Right -= c->Width(); break;
            case sdBottom: w.Bottom -= c->Height(); break;
            }
        }
    }
    return w;
}

int TKwCustomSizePanel::GetMarginExtent() const {
    const TRect w = GetParentWorkingRect();
    if (Align() == alClient) return 0;
    switch (BarSide()) {
    case sdLeft: return w.Right - Left();
    case sdTop: return w.Bottom - Top();
    // Adds the panel's own width back. In a parent 400 wide with a left neighbour of 100 and this
    // panel 120 wide at the right, the working area is 100 to 280 and the extent 280 + 120 - 100 =
    // 300.
    case sdRight: return w.Right + Width() - w.Left;
    case sdBottom: return w.Bottom + Height() - w.Top;
    }
    return 0;
}

// Without a parent there is no working area to hold the margins against:
// GetMarginExtent raises.
void TKwCustomSizePanel::SetMarginMin(int M) {
    FMarginMin = std::max(M, 0);
    const int extent = GetMarginExtent();
    // The margin being set gives way to the other: with an extent of 300 and a far margin of 100,
    // asking for 250 stores 200.
    if (FMarginMin + FMarginMax > extent) FMarginMin = extent - FMarginMax;
}

void TKwCustomSizePanel::SetMarginMax(int M) {
    FMarginMax = std::max(M, 0);
    const int extent = GetMarginExtent();
    if (FMarginMin + FMarginMax > extent) FMarginMax = extent - FMarginMin;
}

void TKwCustomSizePanel::CheckPosition(int& P) const {
    const TRect w = GetParentWorkingRect();
    if (Align() == alClient) return;
    int lower = 0, upper = 0;
    switch (BarSide()) {
    case sdLeft:
        // For a left or top panel P is the new size, and it never falls below the margin plus the
        // bar plus one pixel: 30 + 4 + 1 = 35.
        lower = FMarginMin + FSizeBarWidth + 1;
        upper = w.Right - FMarginMax - Left();
        break;
    case sdTop:
        lower = FMarginMin + FSizeBarWidth + 1;
        upper = w.Bottom - FMarginMax - Top();
        break;
    case sdRight:
        // For a right or bottom panel P is an offset from the panel's own edge, and negative
        // values enlarge it. With a working area from 100, a far margin of 20 and the panel at
        // 280, it may go down to -160. At width 120 the upper limit is 120 - 30 - 4 - 1 = 85,
        // which again leaves 35.
        lower = w.Left + FMarginMax - Left();
        upper = Width() - FMarginMin - FSizeBarWidth - 1;
        break;
    case sdBottom:
        lower = w.Top + FMarginMax - Top();
        upper = Height() - FMarginMin - FSizeBarWidth - 1;
        break;
    }
    if (P < lower) P = lower;
    if (P > upper) P = upper;
}

void TKwCustomSizePanel::SetAlignValue(TAlign A) {
    SetAlign(A);
    // The bar's side follows the alignment and the client area follows the bar, so the children
    // are placed again.
    Realign();
}

void TKwCustomSizePanel::SetSide(TSide Value) {
    if (FSide == Value) return;
    FSide = Value;
    Invalidate();
}

void TKwCustomSizePanel::SetSizeBarWidth(int W) {
    // Widths below 1 are ignored, so the bar cannot vanish or turn negative.
    if (W < 1 || W == FSizeBarWidth) return;
    FSizeBarWidth = W;
    Realign();
    Invalidate();
}

void TKwCustomSizePanel::SetSizeBarStyle(TSplitterStyle S) {
    if (S == FSizeBarStyle) return;
    FSizeBarStyle = S;
    if (S != ssStandard && FSizeBarWidth < 6) SetSizeBarWidth(6);
    Invalidate();
}

void TKwCustomSizePanel::SetHotSpotVisible(bool B) {
    if (B == FHotSpotVisible) return;
    FHotSpotVisible = B;
    // Hiding the hot spot drops the closed mark but does not change the panel's size.
    if (!B) FClosed = false;
    if (B && FSizeBarWidth < 7) SetSizeBarWidth(7);
    Invalidate();
}

void TKwCustomSizePanel::SetHotSpotSizePercent(int P) {
    if (P == FHotSpotSizePercent) return;
    FHotSpotSizePercent = P;
    // A repaint is enough: painting calls GetSizeBarRect, which computes the hot spot again.
    Invalidate();
}

void TKwCustomSizePanel::CloseHotSpot() {
    if (FClosed) return;
    FClosed = true;
    // Saved before the size changes, in the direction the panel is dragged.
    FRestoreSize = HotSpotTopBottom() ? Height() : Width();
    // Leaves the bar, one pixel and, unless margins are ignored, the minimum: a bar of 7 and a
    // margin of 20 give 28, or 8 without the margin.
    SetExtent(FSizeBarWidth + 1 + (HotSpotIgnoreMargins ? 0 : FMarginMin));
}

void TKwCustomSizePanel::SetExtent(int E) {
    if (!NearSide())
        SetFarExtent(E);
    else if (HotSpotTopBottom())
        SetHeight(E);
    else
        SetWidth(E);
}

void TKwCustomSizePanel::RestoreHotSpot() {
    if (!FClosed) return;
    FClosed = false;
    int size = FRestoreSize;
    // CheckPosition takes a size for a near-side panel but an offset for a far-side one, so the
    // saved size can be clamped just in the first case.
    if (NearSide()) CheckPosition(size);
    SetExtent(size);
}

void TKwCustomSizePanel::DrawMask(int P) {
    if (RealTimeDrag) return;
    const TRect bar = GetSizeBarRect();
    int x = 0, y = 0;
    switch (BarSide()) {
    // For a near-side panel P is the outer edge of the bar, so the mask starts one bar width
    // before it: 150 with a bar of 4 gives 146.
    case sdLeft: x += P - FSizeBarWidth; break;
    case sdTop: y += P - FSizeBarWidth; break;
    case sdRight: x += P + 1; break;
    case sdBottom: y += P + 1; break;
    }
    FMask.Draw(Bounds(x, y, bar.Width(), bar.Height()));
}

void TKwCustomSizePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    const TPoint p(X, Y);
    // Fetched before the hot spot test, because this call is what brings FHotSpotRect up to date.
    const TRect bar = GetSizeBarRect();
    const bool onHotSpot = FHotSpotVisible && Inside(FHotSpotRect, p);
    if (Button != mbLeft || !Inside(bar, p) || !(onHotSpot || !LockBar)) return;
    if (!RealTimeDrag && CanFocus()) SetFocus();
    SetMouseCapture(true);
    FDragging = true;
    FPressOnHotSpot = onHotSpot;
    FPressPointer = PointerAxis(p);
    // Near-side panels start from their size and far-side ones from 0, matching the two meanings
    // of P in CheckPosition.
    switch (BarSide()) {
    case sdLeft: FStart = Width(); break;
    case sdTop: FStart = Height(); break;
    default: FStart = 0; break;
    }
    FStartWidth = Width();
    FStartHeight = Height();
    if (!RealTimeDrag) FMask.Allocate(this);
    DrawMask(FStart);
    FLast = FStart;
}

void TKwCustomSizePanel::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FDragging || (FPressOnHotSpot && LockBar)) return;
    int n = FStart + (PointerAxis(TPoint(X, Y)) - FPressPointer);
    CheckPosition(n);
    if (n == FLast) return;
    // Enlarging the panel ends the closed state; making it smaller does not. A far-side panel
    // grows as n falls, hence the reversed comparison.
    if (NearSide() ? n > FLast : n < FLast) FClosed = false;
    // After a real move the press is a drag, and the release no longer toggles the hot spot.
    FPressOnHotSpot = false;
    DrawMask(FLast);
    DrawMask(n);
    if (RealTimeDrag) {
        switch (BarSide()) {
        case sdLeft: SetWidth(n + 1); break;
        case sdTop: SetHeight(n + 1); break;
        case sdRight: SetFarExtent(FStart + Width() - n - 1); break;
        case sdBottom: SetFarExtent(FStart + Height() - n - 1); break;
        }
    }
    FLast = n;
}

// A far-side panel grows or shrinks on its bar's side: its right or bottom
// edge stays, placed by hand as well as docked.
void TKwCustomSizePanel::SetFarExtent(int E) {
    // Position and size change in one call, so the fixed edge does not move in between. At 280
    // with a width of 120, an extent of 200 gives a left edge of 200, and the right edge stays at
    // 400.
    if (BarSide() == sdRight)
        SetBounds(Left() + Width() - E, Top(), E, Height());
    else
        SetBounds(Left(), Top() + Height() - E, Width(), E);
}

void TKwCustomSizePanel::ApplyFinal(int P) {
    if (Align() == alClient) return;
    switch (BarSide()) {
    case sdLeft: SetWidth(P); break;
    case sdTop: SetHeight(P); break;
    // FStart is 0 on this side, so the new width is the old one less the offset: 120 with P at -30
    // becomes 150.
    case sdRight: SetFarExtent(FStart + Width() - P); break;
    case sdBottom: SetFarExtent(FStart + Height() - P); break;
    }
}

void TKwCustomSizePanel::ToggleHotSpot() {
    if (FClosed)
        RestoreHotSpot();
    else
        CloseHotSpot();
    // Raised once the size has changed, so a handler that asks for the state sees the new one.
    HotSpotClick();
    Invalidate();
}

void TKwCustomSizePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!((FDragging && Button == mbLeft) || FPressOnHotSpot)) return;
    FDragging = false;
    SetMouseCapture(false);
    if (!RealTimeDrag) {
        // The mask goes before the size changes, since it is placed from the present bar and
        // bounds.
        if (FMask.Shown()) DrawMask(FLast);
        // Runs for a plain click too. FLast still equals FStart then, so the size stays the same
        // and the toggle below does the work.
        ApplyFinal(FLast);
    }
    if (FPressOnHotSpot) {
        FPressOnHotSpot = false;
        if (Inside(FHotSpotRect, TPoint(X, Y))) ToggleHotSpot();
    }
    FMask.Release();
}

void TKwCustomSizePanel::EndDrag() {
    FDragging = false;
    SetMouseCapture(false);
    FPressOnHotSpot = false;
    // Escape or a cancelled mode removes the mask and applies nothing, so a masked drag leaves the
    // size as it was.
    if (!RealTimeDrag && FMask.Shown()) DrawMask(FLast);
    FMask.Release();
}

void TKwCustomSizePanel::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE && FDragging) EndDrag();
}

void TKwCustomSizePanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETCURSOR: {
        const TPoint p = CursorPosition();
        // Has to precede UpdateHotSpotLook, which tests the pointer against the hot spot this call
        // refreshes.
        const TRect bar = GetSizeBarRect();
        UpdateHotSpotLook(p);
        if (Inside(bar, p) && !LockBar) {
            const bool hot = FHotSpotVisible && Inside(FHotSpotRect, p);
            const bool vertical = HotSpotTopBottom();
            ::SetCursor(SplitCursor(hot ? (vertical ? "KWSPLIT_VERTHOTSPOT" : "KWSPLIT_HORZHOTSPOT")
                                        : (vertical ? "KWSPLIT_VERT" : "KWSPLIT_HORZ")));
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_MOUSELEAVE:
        inherited::Dispatch(Message);
        // While a locked panel's hot spot is held down, leaving it does not take the highlight
        // away.
        if (!(FPressOnHotSpot && LockBar)) UpdateHotSpotLook(CursorPosition());
        return;
    case WM_CANCELMODE:
        if (FDragging) EndDrag();
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// Highlighted while the pointer is on the hot spot, plain otherwise; drawn
// once on each change.
void TKwCustomSizePanel::UpdateHotSpotLook(TPoint MousePos) {
    if (!FHotSpotVisible) return;
    const bool in = Inside(FHotSpotRect, MousePos);
    // Returns when the look already fits. Starting plain, a pointer on the spot passes this test,
    // draws the highlight and clears the flag; further moves inside then stop here.
    if (in != FHotSpotPlain) return;
    DrawHotSpot(in);
    FHotSpotPlain = !in;
}

void TKwCustomSizePanel::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty("HotSpotClosed", [this](TReader* r) { FClosed = r->ReadBoolean(); },
                          [this](TWriter* w) { w->WriteBoolean(FClosed); }, FClosed);
    // The saved size goes under the name the splitter uses for its saved position.
    Filer->DefineProperty("HotSpotPosition", [this](TReader* r) { FRestoreSize = r->ReadInteger(); },
                          [this](TWriter* w) { w->WriteInteger(FRestoreSize); }, FClosed);
}

IDockManager* TKwCustomSizePanel::CreateDockManager() {
    // An existing manager is handed back as it is. Otherwise one is made for a dock site that uses
    // a manager, and the answer is null in other cases.
    if (FDockManager) return FDockManager;
    IDockManager* manager = nullptr;
    if (DockSite() && UseDockManager()) manager = new TKwSizePanelDockManager(this);
    if (manager) DoubleBuffered = true;
    return manager;
}

void TKwCustomSizePanel::Paint() {
    inherited::Paint();
    DrawSizeBar();
}

void TKwCustomSizePanel::DrawSizeBar() {
    // The panel's own canvas and not a temporary one, because PaintSite lends exactly this canvas
    // the site's device context before calling here.
    TCanvas* c = Canvas();
    TRect r = GetSizeBarRect();
    TColor color = Color();
    const TSide side = BarSide();
    if (FVisualStyle != vsClassic && FSizeBarStyle == ssGroupBar) {
        switch (side) {
        case sdLeft: r.Left -= 1; break;
        case sdRight: r.Right += 1; break;
        case sdBottom:
            r.Bottom += 1;
            color = LighterColor(Color(), static_cast<Byte>(FGradientColorAdjustment));
            break;
        default: break;
        }
    }
    FillBar(c, r, color);
    if (FSizeBarStyle == ssGroove || FSizeBarStyle == ssBump) DrawBarStrips(c, r, HotSpotTopBottom(), FSizeBarStyle);
    // The gradient is drawn for upright bars; a top or bottom panel keeps the plain fill made
    // above.
    if (FSizeBarStyle == ssGroupBar && (side == sdLeft || side == sdRight) && Align() != alClient)
        DrawGroupBarBackground(c, r, FVisualStyle, FGradientColorStyle, FGradientPath, FGradientColorStart,
                               FGradientColorStop);
    if (FHotSpotVisible) DrawHotSpot(false);
}

void TKwCustomSizePanel::DrawHotSpot(bool Highlighted) {
    if (!HandleAllocated()) return;
    TControlCanvas canvas;
    canvas.SetControl(this);
    TCanvas* c = &canvas;
    const TRect h = FHotSpotRect;
    const TRect in = DrawSides(c, h, FHotSpotFrameColor, FHotSpotFrameColor, AllSides);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Highlighted ? FHotSpotHighlight : FHotSpotColor);
    c->FillRect(in);
    c->Pen()->SetColor(FHotSpotDotColor);
    c->Brush()->SetColor(FHotSpotDotColor);
    const TSide side = BarSide();
    if (HotSpotTopBottom()) {
        const int m = h.Top + h.Height() / 2;
        // The arrows show where a click would move the bar: up for an open top panel, which
        // shrinks upward, and for a closed bottom one, which grows upward.
        const bool up = (side == sdTop && !FClosed) || (side == sdBottom && FClosed);
        DrawArrow(c, up ? Arrow::Up : Arrow::Down, h.Left + 8, m);
        DrawArrow(c, up ? Arrow::Up : Arrow::Down, h.Right - 8, m);
        HotSpotDots(h.Width(), [&](int d) { c->SetPixels(h.Left + d, m, FHotSpotDotColor); });
    } else {
        const int m = h.Left + h.Width() / 2;
        // The same rule sideways: left for an open left panel and for a closed right one.
        const bool left = (side == sdLeft && !FClosed) || (side == sdRight && FClosed);
        DrawArrow(c, left ? Arrow::Left : Arrow::Right, m, h.Top + 8);
        DrawArrow(c, left ? Arrow::Left : Arrow::Right, m, h.Bottom - 8);
        HotSpotDots(h.Height(), [&](int d) { c->SetPixels(m, h.Top + d, FHotSpotDotColor); });
    }
}

// ===========================================================================
// TKwSizePanelDockManager

namespace {
// Raises for a site that is not a size panel. The constructor calls it in its initializer list, so
// no manager comes into being with a null FSizePanel.
TKwCustomSizePanel* SizePanelSite(TWinControl* Site) {
    auto* panel = dynamic_cast<TKwCustomSizePanel*>(Site);
    if (!panel) throw EInvalidCast("Invalid class typecast");
    return panel;
}
// The thickness of the caption strip in pixels, shared by the title and the close box so that the
// box lies inside the strip.
constexpr int SizePanelGrabberSize = 14;
}  // namespace

TKwSizePanelDockManager::TKwSizePanelDockManager(TWinControl* DockSite)
    : TKwPanelDockManager(DockSite), FSizePanel(SizePanelSite(DockSite)) {}

void TKwSizePanelDockManager::PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign,
                                               TRect& DockRect) {
    TKwPanelDockManager::PositionDockRect(Client, DropCtl, DropAlign, DockRect);
    // Panels at the right or bottom have their bar on the left or top edge, so the place shown for
    // a drop begins behind it.
    if (FSizePanel->Align() == alRight)
        DockRect.Left += FSizePanel->SizeBarWidth();
    else if (FSizePanel->Align() == alBottom)
        DockRect.Top += FSizePanel->SizeBarWidth();
}

TRect TKwSizePanelDockManager::FrameRectOf(TControl* Control) {
    // The grabber's room taken off the bounds and put back on the other side,
    // as the platform's dock tree mirrors it, each step on the rectangle so far.
    TRect r = Control->BoundsRect();
    AdjustDockRect(Control, r);
    r.Left -= 2 * (r.Left - Control->Left());
    r.Top -= 2 * (r.Top - Control->Top());
    r.Right -= 2 * (Control->Width() - r.Width());
    r.Bottom -= 2 * (Control->Height() - r.Height());
    const int s = FSizePanel->SizeBarWidth();
    // For these two sides the frame is widened by the bar's width at both ends. PaintDockFrame
    // takes the same amount off again for the title, so the two must stay equal.
    if (FSizePanel->Align() == alRight) {
        r.Left -= s;
        r.Right += s;
    } else if (FSizePanel->Align() == alBottom) {
        r.Top -= s;
        r.Bottom += s;
    }
    return r;
}

void TKwSizePanelDockManager::PaintSite(HDC DC) {
    // A closed panel shows no grabbers, and its bar is not drawn from here.
    if (FSizePanel->HotSpotClosed()) return;
    // The panel's own canvas, lent the site's DC while the bar and the
    // grabbers are drawn.
    TCanvas* canvas = FSizePanel->Canvas();
    PaintOnCanvas(canvas, DC, [&] {
        FSizePanel->DrawSizeBar();
        for (int i = 0; i < FSizePanel->ControlCount(); ++i) {
            TControl* control = FSizePanel->Controls(i);
            // A hidden control has no caption to draw.
            if (!control->Visible()) continue;
            PaintDockFrame(canvas, control, FrameRectOf(control));
        }
    });
}

TRect TKwSizePanelDockManager::SizePanelCloseBox(const TRect& R) const {
    const int g = SizePanelGrabberSize, s = FSizePanel->SizeBarWidth();
    switch (FSizePanel->Align()) {
    case alTop: return TRect(R.Left + 1, R.Top + 1, R.Left + g - 1, R.Top + 13);
    case alBottom: return TRect(R.Left + 1, R.Top + s + 1, R.Left + g - 1, R.Top + s + 13);
    // With R from 0 to 150 and the top at 0, the box covers 135 to 149 across and 1 to 12 down, at
    // the end of the caption. The alRight case shifts it left by the bar's width.
    case alLeft: return TRect(R.Right - g - 1, R.Top + 1, R.Right - 1, R.Top + 12);
    case alRight: return TRect(R.Right - g - s - 1, R.Top + 1, R.Right - s - 1, R.Top + 12);
    default: return TRect();
    }
}

void TKwSizePanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
    if (!FSizePanel->ShowDockClientCaptions()) {
        TKwPanelDockManager::PaintDockFrame(Canvas, Control, ARect);
        return;
    }
    const int g = SizePanelGrabberSize, s = FSizePanel->SizeBarWidth();
    const TRect& r = ARect;
    const TAlign align = FSizePanel->Align();
    // Other alignments have no agreed place for a caption, so nothing is drawn for them;
    // SizePanelCloseBox answers an empty rectangle in the same cases.
    if (align != alTop && align != alBottom && align != alLeft && align != alRight) return;
    // Sets up the canvas before a title is drawn, and its answer is kept for the close glyph at
    // the end.
    const bool active = PrepareCaption(Canvas, Control);
    const AnsiString title = Control->Caption();
    // Top and bottom panels carry the caption upright along the left edge, left and right panels
    // carry it across the top.
    switch (align) {
    case alTop: DrawVertTitle(Canvas, title, TRect(r.Left, r.Top, r.Left + g, r.Bottom)); break;
    case alBottom: DrawVertTitle(Canvas, title, TRect(r.Left, r.Top + s, r.Left + g, r.Bottom - s)); break;
    case alLeft: DrawTitle(Canvas, title, TRect(r.Left, r.Top, r.Right, r.Top + g)); break;
    default: DrawTitle(Canvas, title, TRect(r.Left + s, r.Top, r.Right - s, r.Top + g)); break;
    }
    // Drawn last, so the title does not cover it.
    DrawCloseGlyph(Canvas, SizePanelCloseBox(r), active);
}
