// ExtCtrls: the timer component and the panel.
#include "platform/ExtCtrls.h"

#include <unordered_map>

namespace {
// Form resources name these classes.
const bool gRegistered = [] {
    RegisterClasses({TTimer::StaticClass(), TPanel::StaticClass()});
    return true;
}();

// TimerProc is handed just a timer id, so this map leads from a running id back to its component.
// It is allocated on first use and never freed, so a TTimer destroyed late in program exit can
// still erase its entry.
std::unordered_map<UINT_PTR, TTimer*>& Timers() {
    static auto* map = new std::unordered_map<UINT_PTR, TTimer*>;
    return *map;
}
}  // namespace

// ===========================================================================
// TTimer

KW_IMPLEMENT_CLASS(TTimer)
void TTimer::DescribeClass(TClassBuilder<TTimer>& c) {
    c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    c.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    c.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    // With FEnabled cleared first, UpdateTimer stops at killing and unregistering the timer, so no
    // later tick can reach the destroyed object.
    FEnabled = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool v) {
    if (FEnabled == v) return;
    FEnabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
    if (FInterval == v) return;
    FInterval = v;
    UpdateTimer();
}

// There is no test for an unchanged handler here: assigning the same one again also restarts the
// countdown.
void TTimer::SetOnTimer(TNotifyEvent v) {
    FOnTimer = v;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

// Stops the running timer, if there is one, then starts a fresh one when all conditions hold, so a
// call also restarts the countdown. While a form is being read csLoading blocks the start,
// whatever order the properties arrive in; Loaded calls again afterwards.
void TTimer::UpdateTimer() {
    if (FTimerId) {
        KillTimer(nullptr, FTimerId);
        Timers().erase(FTimerId);
        FTimerId = 0;
    }
    if (!FEnabled || FInterval == 0 || !FOnTimer || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    FTimerId = SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
    if (FTimerId) Timers()[FTimerId] = this;
}

void TTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    // A tick whose id has already been erased finds no entry and is dropped.
    auto it = Timers().find(id);
    if (it != Timers().end()) it->second->Timer();
}

// FOnTimer is set whenever a timer runs: UpdateTimer refuses to start without a handler, and
// SetOnTimer repeats that check.
void TTimer::Timer() { FOnTimer(this); }

// ===========================================================================
// TCustomPanel

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    // Right and Bottom lie one past the last pixel, so they step back for drawing and are restored
    // at the end. With Width 1, (0, 0, 10, 10) draws along 0 and 9 and leaves (1, 1, 9, 9).
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    for (int i = 0; i < Width; ++i) {
        TPoint tl[3] = {TPoint(Rect.Left, Rect.Bottom), TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Top)};
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline(tl, 3);
        // Polyline leaves out its end point, so the line runs on to Left - 1 to cover the
        // bottom-left pixel. Both shared corners thus end up in BottomColor.
        TPoint br[3] = {TPoint(Rect.Right, Rect.Top), TPoint(Rect.Right, Rect.Bottom), TPoint(Rect.Left - 1, Rect.Bottom)};
        Canvas->Pen()->SetColor(BottomColor);
        Canvas->Polyline(br, 3);
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    }
    Rect.Bottom += 1;
    Rect.Right += 1;
}

KW_IMPLEMENT_CLASS(TCustomPanel)
void TCustomPanel::DescribeClass(TClassBuilder<TCustomPanel>& c) {
    c.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
    c.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
    c.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
    c.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    c.Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone);
    c.Property("FullRepaint", &TCustomPanel::FullRepaint).Default(true);
    c.Property("Locked", &TCustomPanel::Locked).Default(false);
    c.Property("ParentBackground", &TCustomPanel::ParentBackground).Default(false);
    c.Property("Color", &TCustomPanel::Color, &TCustomPanel::SetColor).Default(clBtnFace);
}

KW_IMPLEMENT_CLASS(TPanel)
void TPanel::DescribeClass(TClassBuilder<TPanel>&) {}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                 csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // Only a full repaint keeps a centred caption right after a resize.
    if (!FullRepaint) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::Changed() {
    // The bevels feed the inset in AdjustClientRect, so the children have to be laid out again as
    // well as the panel repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment v) {
    FAlignment = v;
    Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut v) {
    FBevelInner = v;
    Changed();
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
    FBevelOuter = v;
    Changed();
}
void TCustomPanel::SetBevelWidth(int v) {
    FBevelWidth = v;
    Changed();
}
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is a window style chosen in CreateParams, so a new value takes effect through a
    // new window.
    RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // A bevel counts with its full width as soon as it isn't bvNone, bvSpace included. Two bevels
    // of width 2 move each side in by 4.
    int inset = 0;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

// Works from the outside inwards: each Frame3D call shrinks r, so the next ring, the fill and the
// caption take what is left.
void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (FBevelOuter != bvNone) {
        Frame3D(c, r, FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    // Drawn in the panel's own colour, so the border looks like part of the surface. At width 0
    // the loop doesn't run and r stays as it was.
    Frame3D(c, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        Frame3D(c, r, FBevelInner == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelInner == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (Caption().IsEmpty()) return;
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    RECT tr{r.Left, r.Top, r.Right, r.Bottom};
    UINT align = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    SetBkMode(c->Handle(), TRANSPARENT);
    SetTextColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawText(c->Handle(), Caption().c_str(), -1, &tr, align | DT_VCENTER | DT_SINGLELINE);
}
