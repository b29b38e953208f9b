// DockTree: the default dock manager and the floating host.
#include "platform/win/DockTree.h"

#include "platform/gdi/Graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

// ===========================================================================
// TDockTree

TDockTree::TDockTree(TWinControl* DockSite) : FDockSite(DockSite) {}

// Calls nest: only the one that brings the count to zero lays out, catching up on what ResetBounds
// skipped meanwhile. A surplus call does nothing, so the count cannot go negative.
void TDockTree::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) ResetBounds(true);
}

void TDockTree::InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) {
    // A control already docked keeps its place, whatever InsertAt and DropCtl say.
    // PositionDockRect follows the same rule, so change both together or the drag frame will not
    // match the drop.
    if (std::find(FClients.begin(), FClients.end(), Control) != FClients.end()) return;
    auto at = std::find(FClients.begin(), FClients.end(), DropCtl);
    // A DropCtl that is not a client, nullptr included, puts the control last. With clients A and
    // B, dropping C on A gives C, A, B for alTop or alLeft, and A, C, B for any other alignment.
    if (at == FClients.end())
        FClients.push_back(Control);
    else if (InsertAt == alTop || InsertAt == alLeft)
        FClients.insert(at, Control);
    else
        FClients.insert(at + 1, Control);
    // Cleared before the layout, because ZoneRect keeps a zone for this control even while it is
    // hidden.
    FReplacingControl = nullptr;
    ResetBounds(true);
}

void TDockTree::RemoveControl(TControl* Control) {
    auto it = std::find(FClients.begin(), FClients.end(), Control);
    if (it == FClients.end()) return;
    FClients.erase(it);
    ResetBounds(true);
    // ResetBounds repaints only if another control moved, and not at all during an update. Without
    // this call, removing the only client would leave its grabber on the screen.
    FDockSite->Invalidate();
}

// Hidden clients take no share of the site, except the one in FReplacingControl. A control that
// has no zone gets an empty rectangle.
TRect TDockTree::ZoneRect(TControl* Control) const {
    std::vector<TControl*> shown;
    for (TControl* c : FClients)
        if (c->Visible() || c == FReplacingControl) shown.push_back(c);
    return ZoneIn(shown, Control);
}

TRect TDockTree::ZoneIn(const std::vector<TControl*>& shown, TControl* Control) const {
    const auto it = std::find(shown.begin(), shown.end(), Control);
    // This return also protects the division below: once the control is found, the list has at
    // least one entry.
    if (it == shown.end()) return TRect(0, 0, 0, 0);
    TRect client = FDockSite->ClientRect();
    FDockSite->AdjustClientRect(client);
    const int n = static_cast<int>(shown.size());
    const int i = static_cast<int>(it - shown.begin());
    // Zones are stacked top to bottom in client order, all of the full width. A client area 100
    // high with three controls gives 0-33, 33-66 and 66-100.
    const int h = client.Height() / n;
    const int top = client.Top + i * h;
    // The last zone takes what the division leaves.
    const int bottom = i == n - 1 ? client.Bottom : top + h;
    return TRect(client.Left, top, client.Right, bottom);
}

void TDockTree::GetControlBounds(TControl* Control, TRect& CtlBounds) {
    CtlBounds = ZoneRect(Control);
    AdjustDockRect(Control, CtlBounds);
}

// Cuts the grabber off the top of a zone. Both the real layout and the drag preview go through
// here, so they leave the same strip free.
void TDockTree::AdjustDockRect(TControl*, TRect& ARect) { ARect.Top += FGrabberSize; }

// The zone the client would get, placed as InsertControl would place it, without
// its grabber.
void TDockTree::PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) {
    // Client counts as shown even if it is hidden now, since the preview must include the zone it
    // is about to get. If it is already in the list it stays at its present position and DropAlign
    // has no effect.
    std::vector<TControl*> shown;
    for (TControl* c : FClients)
        if (c->Visible() || c == FReplacingControl || c == Client) shown.push_back(c);
    if (std::find(shown.begin(), shown.end(), Client) == shown.end()) {
        auto at = std::find(shown.begin(), shown.end(), DropCtl);
        if (at == shown.end())
            shown.push_back(Client);
        else
            shown.insert(DropAlign == alTop || DropAlign == alLeft ? at : at + 1, Client);
    }
    TRect r = ZoneIn(shown, Client);
    AdjustDockRect(Client, r);
    const TPoint origin = FDockSite->ClientToScreen(TPoint(0, 0));
    // The result is in screen coordinates, unlike those of ZoneRect and GetControlBounds, because
    // the drag frame is drawn across windows.
    DockRect = TRect(origin.x + r.Left, origin.y + r.Top, origin.x + r.Right, origin.y + r.Bottom);
}

void TDockTree::ResetBounds(bool) {
    if (FUpdateCount > 0) return;
    bool moved = false;
    for (TControl* c : FClients) {
        if (!c->Visible()) continue;
        TRect r;
        GetControlBounds(c, r);
        // Controls already in place are left alone, so a layout that changes nothing causes no
        // repaint of the site.
        if (c->BoundsRect() == r) continue;
        c->SetBoundsRect(r);
        moved = true;
    }
    // The grabbers follow their controls: the site paints them anew.
    if (moved) FDockSite->Invalidate();
}

void TDockTree::PaintSite(HDC DC) {
    TCanvas canvas;
    canvas.SetHandle(DC);
    for (TControl* c : FClients) {
        if (!c->Visible()) continue;
        // The whole zone is passed, not the control's own bounds: the grabber is the strip at the
        // zone's top that AdjustDockRect keeps free of the control.
        PaintDockFrame(&canvas, c, ZoneRect(c));
    }
    // The DC belongs to the caller, so it is detached before the local canvas is destroyed.
    canvas.SetHandle(nullptr);
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl*, const TRect& ARect) {
    // Two raised lines across the grabber.
    const int top = ARect.Top + 3;
    // Each line is a light row with a dark one below it. For a zone starting at 0 the rows are 3
    // and 4, then 7 and 8, so the grabber must be at least 9 pixels high to show both lines.
    for (int line = 0; line < 2; ++line) {
        const int y = top + line * 4;
        Canvas->Pen()->SetColor(clBtnHighlight);
        Canvas->MoveTo(ARect.Left + 2, y);
        Canvas->LineTo(ARect.Right - 2, y);
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(ARect.Left + 2, y + 1);
        Canvas->LineTo(ARect.Right - 2, y + 1);
    }
}

// ===========================================================================
// TCustomDockForm

KW_IMPLEMENT_CLASS(TCustomDockForm)
void TCustomDockForm::DescribeClass(TClassBuilder<TCustomDockForm>&) {}

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
    SetBorderStyle(bsSizeToolWin);
    SetDockSite(true);
}

void TCustomDockForm::DoAddDockClient(TControl* Client, const TRect& ARect) {
    TCustomForm::DoAddDockClient(Client, ARect);
    // A client fills its floating host. DoRemoveDockClient sets the alignment back to alNone, so
    // an alignment the control had before is not restored.
    Client->SetAlign(alClient);
}

void TCustomDockForm::DoRemoveDockClient(TControl* Client) {
    TCustomForm::DoRemoveDockClient(Client);
    // A client that already has another parent is left there; only one still inside this form is
    // detached, so that it is no longer a child when the host is freed.
    if (Client->Parent() == this) Client->SetParent(nullptr);
    Client->SetAlign(alNone);
    // The host goes with its last client (not from inside its own messages).
    if (DockClientCount() == 0 && !ComponentState().Contains(csDestroying)) {
        // Freeing is put off, so the empty host is hidden now and does not linger on the screen.
        Hide();
        FreeControlLater(this);
    }
}

// ===========================================================================
// Docking with the mouse

namespace {

// The hatched brush of the drag frame: every other pixel inverted.
HBRUSH HalftoneBrush() {
    // Made on first use and shared by every later frame, so callers must not delete it.
    static HBRUSH brush = [] {
        std::uint32_t bits[64];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) bits[y * 8 + x] = ((x + y) & 1) ? 0x000000u : 0xFFFFFFu;
        // PATINVERT combines the pattern with the screen by exclusive or: white pixels invert what
        // is there, black ones leave it. Deleting the bitmap afterwards does not affect the brush.
        HBITMAP bmp = CreateBitmap(8, 8, 1, 32, bits);
        HBRUSH b = CreatePatternBrush(bmp);
        DeleteObject(bmp);
        return b;
    }();
    return brush;
}

constexpr int DockFrameWidth = 2;    // over a site that takes the control
constexpr int FloatFrameWidth = 4;   // where the control would float

// Right and bottom edges lie outside the rectangle, so two that merely touch do not overlap: one
// ending at 10 and one starting at 10 give false.
bool Overlaps(const RECT& a, const TRect& b) {
    return a.left < b.Right && b.Left < a.right && a.top < b.Bottom && b.Top < a.bottom;
}

// The four sides of a frame, not overlapping, so each pixel is inverted once.
std::vector<TRect> FrameBars(const TRect& R, int Width) {
    // The bars get thinner when the rectangle is too small for them. For 100 by 6 and Width 4, w
    // becomes 3: the top bar covers 0-3, the bottom bar 3-6, and no side bars are added.
    // Overlapping bars would invert a pixel twice and so make it vanish from the frame.
    const int w = std::min(Width, std::max(1, std::min(R.Width(), R.Height()) / 2));
    std::vector<TRect> bars;
    if (R.Width() <= 0 || R.Height() <= 0) return bars;
    bars.emplace_back(R.Left, R.Top, R.Right, R.Top + w);
    if (R.Height() > w) bars.emplace_back(R.Left, R.Bottom - w, R.Right, R.Bottom);
    if (R.Height() > 2 * w) {
        bars.emplace_back(R.Left, R.Top + w, R.Left + w, R.Bottom - w);
        if (R.Width() > w) bars.emplace_back(R.Right - w, R.Top + w, R.Right, R.Bottom - w);
    }
    return bars;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> tops;
    // A lambda can serve as a Win32 callback only without captures, so the vector travels through
    // the LPARAM. Returning TRUE keeps the enumeration going.
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    return tops;
}

// Inverts the bars in a window and, where it keeps its children out of its
// own drawing, in them: every pixel of our windows under the frame once.
void InvertBars(HWND Wnd, const std::vector<TRect>& Bars, const TRect& Bounds) {
    RECT wr;
    if (!IsWindowVisible(Wnd) || !GetWindowRect(Wnd, &wr) || !Overlaps(wr, Bounds)) return;
    // A window DC starts at the window's outer corner, so the title bar and borders can be drawn
    // on too, and screen positions are shifted by wr. The doubled remainder below keeps the brush
    // origin in 0-7: for wr.left 13 it is 3, and window column 3 is screen column 16, a multiple
    // of 8.
    if (HDC dc = GetWindowDC(Wnd)) {
        // The hatching lines up with the screen across windows.
        SetBrushOrgEx(dc, ((-wr.left) % 8 + 8) % 8, ((-wr.top) % 8 + 8) % 8, nullptr);
        HGDIOBJ old = SelectObject(dc, HalftoneBrush());
        for (const TRect& b : Bars) PatBlt(dc, b.Left - wr.left, b.Top - wr.top, b.Width(), b.Height(), PATINVERT);
        // The shared brush is deselected before the DC is given back.
        SelectObject(dc, old);
        ReleaseDC(Wnd, dc);
    }
    // Without this style the window's own DC also covers its children, which have then been
    // inverted already; going into them would undo that.
    if (!(static_cast<DWORD>(GetWindowLong(Wnd, GWL_STYLE)) & WS_CLIPCHILDREN)) return;
    for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) InvertBars(c, Bars, Bounds);
}

}  // namespace

// The state of the one dock drag in progress.
class TDockDragger {
public:
    // One instance serves all the DockDrag functions, so a press, its moves and its release act on
    // the same state.
    static TDockDragger& Get() {
        static TDockDragger dragger;
        return dragger;
    }

    void Start(TControl* Control, TPoint PressPos) {
        Reset();
        TDragDockObject* object = nullptr;
        // The control may supply its own drag object here, which the dragger uses but does not
        // own. User code may also destroy the control, so FControl is set only after the check
        // that it is still alive.
        Control->DoStartDock(object);
        if (!ControlAlive(Control)) return;
        if (!object) {
            FOwn = std::make_unique<TDragDockObject>(Control);
            object = FOwn.get();
        }
        FControl = Control;
        FObject = object;
        Control->KeepUndockSize();
        // Where the control was taken, as a share of its size: its floating
        // frame keeps the pointer at the same place.
        const TRect r = ScreenBounds(Control);
        // A control 200 wide, taken 50 pixels from its left edge, gives 0.25; if it floats 400
        // wide, FloatRect puts the frame's left edge 100 pixels left of the pointer. A press
        // outside is clamped to the nearest edge, and a zero size gives 0.
        FDeltaX = r.Width() > 0 ? std::clamp(double(PressPos.x - r.Left) / r.Width(), 0.0, 1.0) : 0.0;
        FDeltaY = r.Height() > 0 ? std::clamp(double(PressPos.y - r.Top) / r.Height(), 0.0, 1.0) : 0.0;
        // A drop before the first Move uses this rectangle, the control's present place.
        FObject->DockRect = r;
    }

    void Move(TPoint Pos) {
        if (!FControl) return;
        if (!ControlAlive(FControl)) {
            Abandon();
            return;
        }
        TWinControl* target = FindSite(Pos);
        // FindSite asks the sites, whose code can destroy the dragged control; FControl is then
        // null. The same holds after each call of Over, hence the repeated tests below.
        if (!FControl) return;
        // A site destroyed since the last move is forgotten without a dsDragLeave.
        if (FSite && !ControlAlive(FSite)) FSite = nullptr;
        // The old site is told of the leave before the new one is told of the entry. Their answers
        // are ignored: only the dsDragMove below, sent on every move, decides whether the site
        // accepts.
        if (target != FSite) {
            if (FSite) Over(FSite, Pos, dsDragLeave);
            FSite = target;
            if (FSite && FControl) Over(FSite, Pos, dsDragEnter);
        }
        // Cleared first, so an earlier acceptance cannot carry over to a move where no site is
        // asked.
        FAccepted = false;
        if (FSite && FControl && ControlAlive(FSite)) FAccepted = Over(FSite, Pos, dsDragMove);
        if (!FControl) return;
        if (!ControlAlive(FControl)) {
            Abandon();
            return;
        }
        if (FSite && !ControlAlive(FSite)) FSite = nullptr;
        // When the site accepts, DockRect is used as the site left it; otherwise FloatRect
        // computes it afresh from the pointer.
        if (FSite && FAccepted) {
            FObject->DragTarget = FSite;
            FObject->Floating = false;
            ShowFrame(FObject->DockRect, DockFrameWidth);
        } else {
            FObject->DragTarget = nullptr;
            FObject->Floating = true;
            FObject->DockRect = FloatRect(Pos);
            ShowFrame(FObject->DockRect, FloatFrameWidth);
        }
    }

    void End(bool Drop, TPoint Pos) {
        if (!FControl) return;
        HideFrame();
        TControl* control = FControl;
        TDragDockObject* object = FObject;
        // Reset destroys FOwn, but the object is still needed for the drop; moving it into a local
        // keeps it alive until this function returns.
        std::unique_ptr<TDragDockObject> own = std::move(FOwn);
        // Only a site that accepted the last move and still exists receives the drop. Otherwise
        // the control floats.
        TWinControl* site = FSite && ControlAlive(FSite) && FAccepted ? FSite : nullptr;
        // The state is cleared before any handler runs, so code called from here finds no drag in
        // progress.
        Reset();
        if (!ControlAlive(control)) return;
        if (!Drop) {
            // Without a target, DoEndDock gets the screen position; with one, it gets the position
            // in the site's client area.
            control->DoEndDock(nullptr, Pos.x, Pos.y);
            return;
        }
        if (site) {
            const TPoint q = site->ScreenToClient(Pos);
            // Dropped where it is: it stays.
            if (site == control->HostDockSite()) {
                control->DoEndDock(site, q.x, q.y);
                return;
            }
            // The present host may refuse to let go. The control then stays there and the drag
            // ends without a target.
            if (TWinControl* host = control->HostDockSite(); host && !host->DoUnDock(site, control)) {
                if (ControlAlive(control)) control->DoEndDock(nullptr, Pos.x, Pos.y);
                return;
            }
            // Undocking runs handlers that can destroy either side, so both are checked again
            // before the drop and once more after it.
            if (!ControlAlive(control) || !ControlAlive(site)) return;
            object->DragTarget = site;
            object->Floating = false;
            site->DockDrop(object, q.x, q.y);
            if (ControlAlive(control)) control->DoEndDock(ControlAlive(site) ? site : nullptr, q.x, q.y);
            return;
        }
        const TRect r = object->DockRect;
        auto* host = dynamic_cast<TCustomDockForm*>(control->HostDockSite());
        if (host && control->Floating()) {
            // Alone in its floating host already: the host moves.
            const TRect now = ScreenBounds(control);
            // The host is shifted by the distance the control should travel, which leaves room for
            // its borders. With the host at 300, the control at 304 and the frame at 504, the host
            // goes to 500 and the control lands on 504. The size stays as it is.
            host->SetBounds(host->Left() + r.Left - now.Left, host->Top() + r.Top - now.Top, host->Width(),
                            host->Height());
            control->DoEndDock(nullptr, Pos.x, Pos.y);
            return;
        }
        control->ManualFloat(r);
    }

    // Ends the drag without calling DoEndDock, so it can be used when the control no longer
    // exists.
    void Abandon() {
        HideFrame();
        Reset();
    }

    // R and Width receive the last frame even when it is hidden; only the result tells whether it
    // is on the screen.
    bool Frame(TRect& R, int& Width) const {
        R = FFrame;
        Width = FFrameWidth;
        return FFrameShown;
    }

private:
    static TRect ScreenBounds(TControl* Control) {
        // Left and Top count from the parent's client area; without a parent they are taken as
        // screen coordinates.
        const TPoint o = Control->Parent() ? Control->Parent()->ClientToScreen(TPoint(Control->Left(), Control->Top()))
                                           : TPoint(Control->Left(), Control->Top());
        return Bounds(o.x, o.y, Control->Width(), Control->Height());
    }

    TRect FloatRect(TPoint Pos) const {
        // The remembered undocked size is preferred, each dimension falling back to the current
        // one when it is not positive.
        const int w = FControl->UndockWidth() > 0 ? FControl->UndockWidth() : FControl->Width();
        const int h = FControl->UndockHeight() > 0 ? FControl->UndockHeight() : FControl->Height();
        return Bounds(Pos.x - static_cast<int>(std::lround(FDeltaX * w)), Pos.y - static_cast<int>(std::lround(FDeltaY * h)),
                      w, h);
    }

    // Asks the site; true when it takes the control (the dock rectangle is then in FObject).
    bool Over(TWinControl* Site, TPoint Pos, TDragState State) {
        FObject->DragTarget = Site;
        const TPoint q = Site->ScreenToClient(Pos);
        // A site accepts unless its DockOver says otherwise.
        bool accept = true;
        TControl* control = FControl;
        Site->DockOver(FObject, q.x, q.y, State, accept);
        // Callers must test FControl after every call, because the handler may have destroyed the
        // control.
        if (!ControlAlive(control)) FControl = nullptr;
        return accept;
    }

    // A site may take the control: shown, not the control or inside it, and
    // not the floating host it is alone in.
    bool MayTake(TWinControl* Site) const {
        if (!Site->DockSite() || !Site->Showing()) return false;
        // Walks up from the site through its parents: docking a control into itself or one of its
        // own children would make it its own ancestor.
        for (TControl* c = Site; c; c = c->Parent())
            if (c == FControl) return false;
        if (dynamic_cast<TCustomDockForm*>(Site) && FControl->HostDockSite() == Site && Site->DockClientCount() == 1)
            return false;
        return true;
    }

    // Every site is asked for its influence; the one under the pointer (the
    // deepest) wins, else the top-most whose influence holds the pointer.
    TWinControl* FindSite(TPoint Pos) {
        // All window handles are gathered before any site is asked, so site code that opens or
        // closes windows does not disturb the enumeration.
        std::vector<HWND> windows;
        for (HWND top : TopLevelWindows()) {
            if (!IsWindowVisible(top)) continue;
            windows.push_back(top);
            EnumChildWindows(
                top,
                [](HWND h, LPARAM lp) -> BOOL {
                    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&windows));
        }
        std::vector<TWinControl*> candidates;
        for (HWND h : windows) {
            TWinControl* site = FindControl(h);
            if (!site || !MayTake(site)) continue;
            TRect influence;
            bool canDock = true;
            TControl* control = FControl;
            // The site reports its influence rectangle and can withdraw through canDock. Only
            // sites whose rectangle holds the pointer become candidates.
            site->GetSiteInfo(control, influence, Pos, canDock);
            if (!ControlAlive(control)) {
                FControl = nullptr;
                return nullptr;
            }
            if (canDock && ControlAlive(site) && Pos.x >= influence.Left && Pos.x < influence.Right &&
                Pos.y >= influence.Top && Pos.y < influence.Bottom)
                candidates.push_back(site);
        }
        if (candidates.empty()) return nullptr;
        // Climbing from the window under the pointer, the first candidate met is the deepest. The
        // frame is only inverted pixels, not a window, so it never hides what lies below it.
        for (TControl* c = FindControl(WindowFromPoint(POINT{Pos.x, Pos.y})); c; c = c->Parent())
            if (std::find(candidates.begin(), candidates.end(), c) != candidates.end()) return static_cast<TWinControl*>(c);
        // The pointer is outside every candidate but within some influence. Candidates keep the
        // order of enumeration: top-level windows from the front backwards, each before its
        // children.
        return candidates.front();
    }

    void ShowFrame(const TRect& R, int Width) {
        // An unchanged frame stays as drawn, which avoids flicker while the pointer moves over one
        // site.
        if (FFrameShown && R == FFrame && Width == FFrameWidth) return;
        HideFrame();
        FFrame = R;
        FFrameWidth = Width;
        FFrameShown = true;
        const std::vector<TRect> bars = FrameBars(R, Width);
        for (HWND top : TopLevelWindows()) {
            // What waits to be painted goes first, so it does not cover the frame.
            RECT wr;
            if (IsWindowVisible(top) && GetWindowRect(top, &wr) && Overlaps(wr, R)) UpdateWindow(top);
        }
        for (HWND top : TopLevelWindows()) InvertBars(top, bars, R);
    }

    // The frame goes by painting again what lies under it, so a window that
    // painted under the frame meanwhile keeps no inverted stripes.
    void HideFrame() {
        if (!FFrameShown) return;
        // Cleared before any window repaints, so a nested call made from paint code returns at
        // once.
        FFrameShown = false;
        const std::vector<TRect> bars = FrameBars(FFrame, FFrameWidth);
        for (HWND top : TopLevelWindows()) {
            RECT wr;
            if (!IsWindowVisible(top) || !GetWindowRect(top, &wr) || !Overlaps(wr, FFrame)) continue;
            POINT origin{0, 0};
            ClientToScreen(top, &origin);
            RECT cr;
            GetClientRect(top, &cr);
            const TRect client = Bounds(origin.x, origin.y, cr.right, cr.bottom);
            bool touched = false;
            for (const TRect& b : bars) {
                if (!Overlaps(wr, b)) continue;
                touched = true;
                // A bar that reaches beyond the client area also needs RDW_FRAME, or the stripes
                // on the title bar and borders would remain.
                UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN;
                if (b.Left < client.Left || b.Top < client.Top || b.Right > client.Right || b.Bottom > client.Bottom)
                    flags |= RDW_FRAME;
                // RedrawWindow expects client coordinates, which may be negative: with the client
                // area starting at screen row 30, a bar at row 10 becomes -20, in the title bar.
                RECT local{b.Left - origin.x, b.Top - origin.y, b.Right - origin.x, b.Bottom - origin.y};
                RedrawWindow(top, &local, nullptr, flags);
            }
            // Painting happens now rather than with later messages, so the old stripes are gone
            // before ShowFrame inverts the new ones.
            if (touched) UpdateWindow(top);
        }
    }

    // Leaves the frame alone; End and Abandon call HideFrame before coming here.
    void Reset() {
        FControl = nullptr;
        FObject = nullptr;
        FOwn.reset();
        FSite = nullptr;
        FAccepted = false;
    }

    TControl* FControl = nullptr;
    TDragDockObject* FObject = nullptr;         // the control's own (OnStartDock) or FOwn
    std::unique_ptr<TDragDockObject> FOwn;
    double FDeltaX = 0;
    double FDeltaY = 0;
    TWinControl* FSite = nullptr;               // the site under the pointer
    bool FAccepted = false;
    bool FFrameShown = false;
    TRect FFrame;
    int FFrameWidth = 0;
};

// Start must come first: without a drag in progress, Move and End do nothing. Positions are screen
// coordinates throughout.
void DockDragStart(TControl* Control, TPoint PressPos) { TDockDragger::Get().Start(Control, PressPos); }
void DockDragMove(TPoint Pos) { TDockDragger::Get().Move(Pos); }
void DockDragEnd(bool Drop, TPoint Pos) { TDockDragger::Get().End(Drop, Pos); }
void DockDragAbandon() { TDockDragger::Get().Abandon(); }
bool DockDragFrame(TRect& Frame, int& Width) { return TDockDragger::Get().Frame(Frame, Width); }
