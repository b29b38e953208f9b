// ScrollBarControl: the scroll information of windows' own bars and of the
// "SCROLLBAR" class, the classic bar painting and the mouse tracking that
// turns presses and drags into WM_HSCROLL/WM_VSCROLL requests.
#include "platform/win/ScrollBarControl.h"


#include <algorithm>
#include <unordered_map>

namespace {

// Keeps a range, page and position for each scroll bar, derives pixel geometry from them, and uses
// that geometry for both painting and mouse tracking. State is looked up through Find, turned into
// a Layout by Measure, then drawn by PaintBar or hit-tested by PartAt. A press enters
// StartTracking, and moves, timer ticks and the release then arrive at a separate capture window,
// whose handlers send requests to the owner. Those requests leave pos alone; the owner answers by
// setting a new position, which goes through Clamp before it is stored. Requests run the owner's
// code synchronously, so state and windows are looked up or tested again after sending.
// ForgetScrollBars must run when a window goes away, because it drops the state and any drag on
// it.
struct BarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;            // the thumb is being dragged: it shows trackPos
    UINT arrows = ESB_ENABLE_BOTH;    // ESB_* flags
    bool disabledForNoScroll = false; // SIF_DISABLENOSCROLL turned the arrows off
};

// One entry serves a window's two own bars and its control bar. The has flags mark which states
// have been set up, so that the default range is applied once and later changes to it survive.
struct WindowBars {
    BarState horz;
    BarState vert;
    BarState ctl;
    bool hasHorz = false;
    bool hasVert = false;
    bool hasCtl = false;
};

// Scroll bars live on the main thread only, as windows do.
std::unordered_map<HWND, WindowBars>& Bars() {
    // Pointers into the map survive the insertion of other windows, since unordered_map does not
    // move its elements, but not the erase in ForgetScrollBars. Look a state up again after
    // anything that can run window code.
    static std::unordered_map<HWND, WindowBars> bars;
    return bars;
}

DWORD StyleOf(HWND wnd) { return static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE)); }

// A control's bar is made when the control is created (a class built on it
// has a name of its own, so the class name cannot tell).
bool HasBarStyle(HWND wnd, int bar) {
    if (bar == SB_CTL) return false;
    return (StyleOf(wnd) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// The state of a bar, made on first use: a window's own bars start with the
// range 0..100, a control with an empty one. Without create, nullptr for a bar
// the window neither has nor had.
BarState* Find(HWND wnd, int bar, bool create) {
    // SB_BOTH is turned away here because the result is a single state; callers that accept it
    // loop or call twice.
    if (!IsWindow(wnd) || bar < SB_HORZ || bar > SB_CTL) return nullptr;
    auto& all = Bars();
    auto it = all.find(wnd);
    WindowBars* w = it == all.end() ? nullptr : &it->second;
    // Returns a reference to the flag of the requested bar, so the same lambda both tests it and
    // sets it below.
    auto known = [&](WindowBars& x) -> bool& { return bar == SB_HORZ ? x.hasHorz : bar == SB_VERT ? x.hasVert : x.hasCtl; };
    if (!w || !known(*w)) {
        // The style alone counts as having the bar, so even a plain read sets up the default state
        // for a window created with WS_HSCROLL or WS_VSCROLL.
        if (!create && !HasBarStyle(wnd, bar)) return nullptr;
        if (!w) w = &all[wnd];
        known(*w) = true;
        if (bar != SB_CTL) (bar == SB_HORZ ? w->horz : w->vert).max = 100;
    }
    return bar == SB_HORZ ? &w->horz : bar == SB_VERT ? &w->vert : &w->ctl;
}

// The number of positions in the range, both ends included: 0..100 gives 101. It is computed in 64
// bits because a range spanning most of int would overflow.
long long Span(const BarState& b) { return static_cast<long long>(b.max) - b.min + 1; }

// The highest position the thumb can reach.
int MaxPos(const BarState& b) {
    // With range 0..100 and page 10 the top is 100 - 9 = 91, where the last page ends exactly at
    // max. Pages 0 and 1 both leave the top at 100.
    long long top = static_cast<long long>(b.max) - std::max<long long>(static_cast<long long>(b.page) - 1, 0);
    return static_cast<int>(std::max<long long>(top, b.min));
}

// False when the page covers the whole range: 0..9 with page 10 gives a top of 0, equal to min.
bool Scrollable(const BarState& b) { return MaxPos(b) > b.min; }

// Restores the invariants after any change, in an order that matters. Raising max to min first
// makes Span at least 1, the page is then cut to the span, and the positions come last because
// their upper limit depends on both. trackPos is included so that a range change during a drag
// cannot leave the thumb outside it.
void Clamp(BarState& b) {
    if (b.max < b.min) b.max = b.min;
    // The cast loses nothing: this runs when the span is smaller than the page, which is itself a
    // UINT.
    if (static_cast<long long>(b.page) > Span(b)) b.page = static_cast<UINT>(Span(b));
    b.pos = std::clamp(b.pos, b.min, MaxPos(b));
    b.trackPos = std::clamp(b.trackPos, b.min, MaxPos(b));
}

// A control is invalidated and paints later through WM_PAINT, while a window's own bars are drawn
// at once into the window DC. That path redraws both of the window's visible bars, not just the
// one named.
void RedrawBar(HWND wnd, int bar) {
    if (!IsWindowVisible(wnd)) return;
    if (bar == SB_CTL) {
        InvalidateRect(wnd, nullptr, FALSE);
        return;
    }
    HDC dc = GetWindowDC(wnd);
    if (!dc) return;
    DrawNonClientScrollBars(wnd, dc);
    ReleaseDC(wnd, dc);
}

void SetBarStyle(HWND wnd, int bar, bool show) {
    DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    DWORD style = StyleOf(wnd);
    DWORD next = show ? (style | flag) : (style & ~flag);
    // Stopping here when the style already matches avoids a needless frame recalculation on every
    // range update.
    if (next == style) return;
    SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(next));
    // Changing the style bits does not move the client area by itself; SWP_FRAMECHANGED makes the
    // window recompute it with or without the bar.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- geometry -----------------------------------------------------------------

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A snapshot computed afresh from the state and the window size whenever it is needed. Positions
// share the coordinate system of bar, so trackStart already includes the bar's own left or top.
// Without a thumb, thumbStart and thumbEnd stay 0 and must not be used.
struct Layout {
    bool vertical = true;
    RECT bar{};
    RECT arrowUp{};
    RECT arrowDown{};
    int trackStart = 0;    // along the bar, in the bar's coordinates
    int trackEnd = 0;
    bool hasThumb = false;
    int thumbStart = 0;
    int thumbEnd = 0;
};

// Smallest thumb length in pixels, so that a tiny page in a huge range still leaves something to
// grab.
constexpr int MinThumb = 8;

// Arrows and thumb share this condition: the window must be enabled and there must be somewhere to
// scroll.
bool ArrowsUsable(const BarState& b, bool enabled) { return enabled && Scrollable(b); }

Layout Measure(const RECT& bar, bool vertical, const BarState& b, bool enabled) {
    Layout l;
    l.vertical = vertical;
    l.bar = bar;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int start = vertical ? bar.top : bar.left;
    // Arrows shrink on a short bar so they cannot overlap: at a length of 20 each gets at most 10
    // pixels, and with both at 10 no track is left.
    int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
    l.arrowUp = l.arrowDown = bar;
    if (vertical) {
        l.arrowUp.bottom = bar.top + arrow;
        l.arrowDown.top = bar.bottom - arrow;
    } else {
        l.arrowUp.right = bar.left + arrow;
        l.arrowDown.left = bar.right - arrow;
    }
    l.trackStart = start + arrow;
    l.trackEnd = start + length - arrow;
    int track = l.trackEnd - l.trackStart;
    if (!ArrowsUsable(b, enabled) || track <= 0) return l;
    // Without a page the thumb has the system's fixed size; otherwise it takes the page's share of
    // the track. A 200 pixel track with page 10 in 0..100 gives 200 * 10 / 101 = 19 pixels.
    int thumb = b.page == 0 ? (vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB))
                            : static_cast<int>(static_cast<long long>(track) * b.page / Span(b));
    thumb = std::max(thumb, MinThumb);
    // A track too short for the minimum thumb shows none, though its arrows still work.
    if (thumb > track) return l;
    // During a drag the thumb follows the mouse even if the owner has not taken over the position
    // yet.
    int shown = b.tracking ? b.trackPos : b.pos;
    long long travel = track - thumb;
    long long steps = static_cast<long long>(MaxPos(b)) - b.min;
    // Maps the position to pixels, rounding to the nearest by adding half the divisor. With a 200
    // pixel track, a 19 pixel thumb and 91 steps, travel is 181 and position 45 lands at (181 * 45
    // + 45) / 91 = 90. TrackMove performs the reverse mapping, so the two must be changed
    // together.
    long long offset = steps > 0 ? (travel * (static_cast<long long>(shown) - b.min) + steps / 2) / steps : 0;
    l.hasThumb = true;
    l.thumbStart = l.trackStart + static_cast<int>(offset);
    l.thumbEnd = l.thumbStart + thumb;
    return l;
}

// A rectangle across the bar from a to b along it.
RECT Across(const Layout& l, int a, int b) {
    RECT r = l.bar;
    if (l.vertical) {
        r.top = a;
        r.bottom = b;
    } else {
        r.left = a;
        r.right = b;
    }
    return r;
}

// The point must be in the same coordinates as the layout, which BarPoint ensures. Arrows are
// tested before the track, and they are reported even when disabled; StartTracking refuses those.
Part PartAt(const Layout& l, POINT p) {
    if (!PtInRect(&l.bar, p)) return Part::None;
    if (PtInRect(&l.arrowUp, p)) return Part::LineUp;
    if (PtInRect(&l.arrowDown, p)) return Part::LineDown;
    int along = l.vertical ? p.y : p.x;
    // With no thumb there is no before or after, so a press on the bare track does nothing.
    if (!l.hasThumb) return Part::None;
    if (along < l.thumbStart) return Part::PageUp;
    // thumbEnd is exclusive, matching the way PtInRect treats right and bottom edges.
    if (along >= l.thumbEnd) return Part::PageDown;
    return Part::Thumb;
}

// --- painting -----------------------------------------------------------------

// The classic track: a checkerboard of the highlight and face colours.
HBRUSH TrackBrush() {
    // Built on first use and kept for the life of the process, so it holds the system colours of
    // that moment.
    static HBRUSH brush = [] {
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        std::uint32_t bits[64];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                COLORREF c = ((x + y) & 1) ? face : light;
                // COLORREF has red in its low byte while the 32-bit pixel has blue there, so the
                // channels are swapped.
                bits[y * 8 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        HBITMAP bmp = CreateBitmap(8, 8, 1, 32, bits);
        HBRUSH b = CreatePatternBrush(bmp);
        // The brush keeps its own copy of the pattern, so the bitmap can go right away.
        DeleteObject(bmp);
        return b;
    }();
    return brush;
}

// Draws from the same layout the hit test uses, so what is seen is what can be pressed. When the
// window is disabled or there is nothing to scroll, both arrows show inactive whatever the stored
// flags say.
void PaintBar(HDC dc, const Layout& l, const BarState& b, bool enabled, Part pressed) {
    UINT arrows = ArrowsUsable(b, enabled) ? b.arrows : ESB_DISABLE_BOTH;
    auto drawArrow = [&](RECT r, UINT kind, bool disabled, bool down) {
        // A bar of zero length or width yields empty arrow rectangles, which are skipped.
        if (r.right <= r.left || r.bottom <= r.top) return;
        DrawFrameControl(dc, &r, DFC_SCROLL, kind | (disabled ? DFCS_INACTIVE : 0) | (down ? DFCS_PUSHED : 0));
    };
    drawArrow(l.arrowUp, l.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, arrows & ESB_DISABLE_LTUP,
              pressed == Part::LineUp);
    drawArrow(l.arrowDown, l.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, arrows & ESB_DISABLE_RTDN,
              pressed == Part::LineDown);
    if (l.trackEnd <= l.trackStart) return;
    RECT track = Across(l, l.trackStart, l.trackEnd);
    FillRect(dc, &track, TrackBrush());
    if (!l.hasThumb) return;
    // The held page area shows dark, the classic sign of a page press.
    if (pressed == Part::PageUp || pressed == Part::PageDown) {
        RECT held = pressed == Part::PageUp ? Across(l, l.trackStart, l.thumbStart)
                                            : Across(l, l.thumbEnd, l.trackEnd);
        FillRect(dc, &held, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    RECT thumb = Across(l, l.thumbStart, l.thumbEnd);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// --- the bars of a window in window coordinates ---------------------------------

RECT NonClientBarRect(HWND wnd, int bar) {
    RECT wr, cr;
    GetWindowRect(wnd, &wr);
    GetClientRect(wnd, &cr);
    POINT o{0, 0};
    ClientToScreen(wnd, &o);
    // Shifts the client rectangle from its own origin to the window's: with the window at x 100
    // and the client area starting at x 104, it moves right by 4. The bars lie just outside that
    // rectangle, vertical to the right and horizontal below, so the corner between them belongs to
    // neither.
    OffsetRect(&cr, o.x - wr.left, o.y - wr.top);
    if (bar == SB_VERT) return RECT{cr.right, cr.top, cr.right + GetSystemMetrics(SM_CXVSCROLL), cr.bottom};
    return RECT{cr.left, cr.bottom, cr.right, cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

bool BarVertical(HWND wnd, int bar) { return bar == SB_CTL ? (StyleOf(wnd) & SBS_VERT) != 0 : bar == SB_VERT; }

// Pairs with BarPoint: both must use the same origin for a bar, or hits would be off by the
// window's frame.
RECT BarRect(HWND wnd, int bar) {
    if (bar != SB_CTL) return NonClientBarRect(wnd, bar);
    RECT r;
    GetClientRect(wnd, &r);
    return r;
}

// The bar's own coordinates: the window's for its own bars, the client's for a control.
POINT BarPoint(HWND wnd, int bar, POINT screen) {
    if (bar == SB_CTL) {
        ScreenToClient(wnd, &screen);
        return screen;
    }
    RECT wr;
    GetWindowRect(wnd, &wr);
    return POINT{screen.x - wr.left, screen.y - wr.top};
}

// --- tracking -----------------------------------------------------------------

// While a bar is held, a hidden window of ours holds the capture, so the mouse
// messages of the drag never reach the window that owns the bar.
struct Tracking {
    // The single drag in progress, as there is one mouse capture. The other drag fields matter
    // while active is set; tracker outlives the drag and is reused by the next.
    bool active = false;
    HWND owner = nullptr;     // the window with the bar
    int bar = SB_VERT;
    Part part = Part::None;
    bool over = false;        // the pointer is over the held part
    int grab = 0;             // pointer offset into the thumb
    int startOffset = 0;      // the thumb's place in the track when taken
    int startPos = 0;         // and the position it showed there
    HWND tracker = nullptr;
};

Tracking& T() {
    static Tracking t;
    return t;
}

constexpr UINT_PTR RepeatTimer = 1;

bool OwnerEnabled(HWND wnd) { return IsWindowEnabled(wnd) != FALSE; }

// Sends synchronously, so the receiver may change the scroll state, end the drag or destroy the
// owner before this returns. Callers must recheck what they use afterwards.
void SendRequest(HWND owner, int bar, WORD code, int pos) {
    bool vertical = BarVertical(owner, bar);
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    WPARAM wp = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (bar == SB_CTL) {
        // A control reports to its parent, and one without a parent has nobody to tell.
        if (HWND parent = GetParent(owner)) SendMessage(parent, msg, wp, reinterpret_cast<LPARAM>(owner));
    } else {
        SendMessage(owner, msg, wp, 0);
    }
}

Layout LayoutOf(HWND wnd, int bar) {
    BarState* b = Find(wnd, bar, false);
    // A bar with no state is measured as the range 0..0, which cannot scroll and therefore has no
    // thumb.
    static const BarState empty;
    return Measure(BarRect(wnd, bar), BarVertical(wnd, bar), b ? *b : empty, OwnerEnabled(wnd));
}

// Shows a change at once. For a control, UpdateWindow forces the pending paint now, so the pressed
// look does not wait for the message queue.
void PaintTracked(HWND wnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(wnd, nullptr, FALSE);
        UpdateWindow(wnd);
    } else {
        RedrawBar(wnd, bar);
    }
}

// The part to draw as held down. Sliding off the part releases the look while the press itself
// goes on, and a dragged thumb has no pressed look.
Part PressedPart(HWND wnd, int bar) {
    Tracking& t = T();
    return t.active && t.owner == wnd && t.bar == bar && t.over && t.part != Part::Thumb ? t.part : Part::None;
}

WORD RequestOf(Part p) {
    switch (p) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// Whether the pointer is over the held part, which for a page press is the
// track between the thumb (as it moves) and the arrow.
bool PointerOverPart(POINT screen) {
    Tracking& t = T();
    Layout l = LayoutOf(t.owner, t.bar);
    return PartAt(l, BarPoint(t.owner, t.bar, screen)) == t.part;
}

void EndTracking(bool sendEnd) {
    Tracking& t = T();
    if (!t.active) return;
    // Copied out because the requests below run foreign code, which could start another drag and
    // overwrite the shared tracking state.
    HWND owner = t.owner;
    int bar = t.bar;
    Part part = t.part;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to the
    // tracker, which would otherwise end the same drag a second time.
    t.active = false;
    KillTimer(t.tracker, RepeatTimer);
    if (GetCapture() == t.tracker) ReleaseCapture();
    if (!IsWindow(owner)) return;
    if (BarState* b = Find(owner, bar, false); b && part == Part::Thumb) {
        int pos = b->trackPos;
        // Sent while tracking is still set, so an owner that asks for SIF_TRACKPOS in its handler
        // gets the full drag position instead of the 16 bits in the message.
        if (sendEnd) SendRequest(owner, bar, SB_THUMBPOSITION, pos);
        // Looked up again since the handler may have destroyed the window and its state. With the
        // flag off, the thumb shows pos again, so it springs back if the owner did not adopt the
        // dragged position.
        if ((b = Find(owner, bar, false))) b->tracking = false;
    }
    if (sendEnd && IsWindow(owner)) SendRequest(owner, bar, SB_ENDSCROLL, 0);
    if (IsWindow(owner)) PaintTracked(owner, bar);
}

// Handles a pointer move in screen coordinates. A held arrow or page area just updates whether the
// pointer is over it; a held thumb is converted to a position and reported.
void TrackMove(POINT screen) {
    Tracking& t = T();
    if (!t.active) return;
    if (!IsWindow(t.owner)) {
        EndTracking(false);
        return;
    }
    if (t.part != Part::Thumb) {
        bool over = PointerOverPart(screen);
        if (over != t.over) {
            t.over = over;
            PaintTracked(t.owner, t.bar);
        }
        return;
    }
    BarState* b = Find(t.owner, t.bar, false);
    if (!b) return;
    Layout l = LayoutOf(t.owner, t.bar);
    if (!l.hasThumb) return;
    POINT p = BarPoint(t.owner, t.bar, screen);
    // Taking off the grab offset gives where the thumb's start should be, so the thumb does not
    // jump to put its edge under the pointer.
    int along = (l.vertical ? p.y : p.x) - t.grab;
    int travel = (l.trackEnd - l.trackStart) - (l.thumbEnd - l.thumbStart);
    long long steps = static_cast<long long>(MaxPos(*b)) - b->min;
    int offset = std::clamp(along - l.trackStart, 0, std::max(travel, 0));
    // Back where it was taken: the position it had (with more positions than
    // pixels, the pixel would give a neighbour).
    int pos = offset == t.startOffset ? t.startPos
              : travel > 0            ? static_cast<int>(b->min + (steps * offset + travel / 2) / travel)
                                      : b->min;
    // Moves that stay on the same position send no request.
    if (pos == b->trackPos) return;
    // Stored before sending, so the owner's handler already reads the new value through
    // SIF_TRACKPOS.
    b->trackPos = pos;
    SendRequest(t.owner, t.bar, SB_THUMBTRACK, pos);
    if (IsWindow(t.owner)) PaintTracked(t.owner, t.bar);
}

// Runs on each timer tick of a held arrow or page area. The pointer is tested again every time
// because the thumb may have moved: a page press stops sending once the thumb arrives under the
// pointer.
void TrackRepeat() {
    Tracking& t = T();
    if (!t.active || t.part == Part::Thumb) return;
    if (!IsWindow(t.owner)) {
        EndTracking(false);
        return;
    }
    POINT p;
    GetCursorPos(&p);
    t.over = PointerOverPart(p);
    if (t.over) SendRequest(t.owner, t.bar, RequestOf(t.part), 0);
    if (t.active) {
        // Setting the same timer id replaces its interval, turning the longer first delay into the
        // short repeat. It is renewed even with the pointer off the part, so repeating resumes
        // when the pointer comes back.
        SetTimer(t.tracker, RepeatTimer, ScrollRepeatMs, nullptr);
        if (IsWindow(t.owner)) PaintTracked(t.owner, t.bar);
    }
}

LRESULT TrackerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Captured mouse messages arrive in the tracker's client coordinates, possibly negative,
        // and the tracking code expects screen coordinates.
        ClientToScreen(wnd, &p);
        // The release point counts as a last move, so the final position is reported before the
        // drag closes.
        TrackMove(p);
        if (msg == WM_LBUTTONUP) EndTracking(true);
        return 0;
    }
    case WM_TIMER:
        if (wp == RepeatTimer) TrackRepeat();
        return 0;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the drag ends where it is.
        if (T().active && reinterpret_cast<HWND>(lp) != wnd) EndTracking(true);
        return 0;
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

// Creates the capture window on first need and keeps it for later drags, making a new one if it
// has been destroyed. It can return null when creation fails, and StartTracking then gives up.
HWND Tracker() {
    Tracking& t = T();
    if (IsWindow(t.tracker)) return t.tracker;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = TrackerProc;
        wc.lpszClassName = "KwScrollTracker";
        RegisterClass(&wc);
        registered = true;
    }
    t.tracker = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "KwScrollTracker", "", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, nullptr, nullptr);
    return t.tracker;
}

bool StartTracking(HWND owner, int bar, POINT screen) {
    // A leftover drag is closed first, with its final requests. This comes before the state lookup
    // because those requests may change or remove the state.
    if (T().active) EndTracking(true);
    BarState* b = Find(owner, bar, false);
    if (!b || !OwnerEnabled(owner)) return false;
    Layout l = LayoutOf(owner, bar);
    POINT p = BarPoint(owner, bar, screen);
    Part part = PartAt(l, p);
    if (part == Part::None) return false;
    // The owner is known to be enabled here, so this reduces to whether the bar can scroll, the
    // same rule PaintBar uses to grey the arrows.
    UINT arrows = ArrowsUsable(*b, true) ? b->arrows : ESB_DISABLE_BOTH;
    if (part == Part::LineUp && (arrows & ESB_DISABLE_LTUP)) return false;
    if (part == Part::LineDown && (arrows & ESB_DISABLE_RTDN)) return false;
    HWND tracker = Tracker();
    if (!tracker) return false;
    Tracking& t = T();
    t.active = true;
    t.owner = owner;
    t.bar = bar;
    t.part = part;
    t.over = true;
    SetCapture(tracker);
    if (part == Part::Thumb) {
        // Grab offset, pixel offset and position are noted together; TrackMove relies on all three
        // to keep the thumb steady and to restore the exact starting value.
        t.grab = (l.vertical ? p.y : p.x) - l.thumbStart;
        t.startOffset = l.thumbStart - l.trackStart;
        t.startPos = b->pos;
        b->trackPos = b->pos;
        b->tracking = true;
        PaintTracked(owner, bar);
        return true;
    }
    PaintTracked(owner, bar);
    // Arrows and page areas act on the press itself, while a thumb sends nothing until it moves.
    SendRequest(owner, bar, RequestOf(part), 0);
    // The handler may already have ended the drag, for example by taking the capture, and then no
    // timer must start.
    if (t.active) SetTimer(tracker, RepeatTimer, ScrollFirstRepeatMs, nullptr);
    return true;
}

// --- the "SCROLLBAR" class ------------------------------------------------------

void PaintControl(HWND wnd, HDC dc) {
    // Creates the state if needed, so the pointer is valid below and LayoutOf, which does not
    // create, finds it.
    BarState* b = Find(wnd, SB_CTL, true);
    Layout l = LayoutOf(wnd, SB_CTL);
    PaintBar(dc, l, *b, OwnerEnabled(wnd), PressedPart(wnd, SB_CTL));
}

// Maps a key to a request code, with 0xFFFF meaning none. Arrow keys that run across the bar's
// direction are ignored.
WORD KeyRequest(WPARAM vk, bool vertical) {
    switch (vk) {
    case VK_UP: return vertical ? SB_LINEUP : 0xFFFF;
    case VK_DOWN: return vertical ? SB_LINEDOWN : 0xFFFF;
    case VK_LEFT: return vertical ? 0xFFFF : SB_LINELEFT;
    case VK_RIGHT: return vertical ? 0xFFFF : SB_LINERIGHT;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return 0xFFFF;
    }
}

LRESULT ScrollBarProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Later presses look the state up without creating it, so it has to exist from the start.
    case WM_CREATE: Find(wnd, SB_CTL, true); return 0;
    case WM_PAINT: {
        // A caller may pass its own DC in wParam; it is then painted into directly, without
        // BeginPaint.
        if (wp) {
            PaintControl(wnd, reinterpret_cast<HDC>(wp));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        PaintControl(wnd, dc);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;    // the bar covers its whole client
    case WM_ENABLE: InvalidateRect(wnd, nullptr, FALSE); return 0;
    case WM_SIZE: InvalidateRect(wnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    // In a class with CS_DBLCLKS the second of two quick presses arrives as a double click and
    // must scroll like any other press.
    case WM_LBUTTONDBLCLK: {
        if (StyleOf(wnd) & WS_TABSTOP) SetFocus(wnd);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(wnd, &p);
        StartTracking(wnd, SB_CTL, p);
        return 0;
    }
    // Keeps a dialog from using the arrow keys to move the focus, so they reach WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        WORD code = KeyRequest(wp, BarVertical(wnd, SB_CTL));
        if (code != 0xFFFF) SendRequest(wnd, SB_CTL, code, 0);
        return 0;
    }
    case WM_KEYUP:
        // Releasing a scrolling key closes the sequence just as releasing the mouse does.
        if (KeyRequest(wp, BarVertical(wnd, SB_CTL)) != 0xFFFF) SendRequest(wnd, SB_CTL, SB_ENDSCROLL, 0);
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
        BarState* b = Find(wnd, SB_CTL, true);
        if (!si || !b) return 0;
        if (si->fMask & SIF_RANGE) {
            b->min = si->nMin;
            b->max = si->nMax;
        }
        if (si->fMask & SIF_PAGE) b->page = si->nPage;
        if (si->fMask & SIF_POS) b->pos = si->nPos;
        // Clamping once after all fields are stored lets one call set a new range and a position
        // inside it: from 0..100, range 0..500 with position 300 keeps 300. Clamping field by
        // field in another order would cut it to 100.
        Clamp(*b);
        if (wp) RedrawBar(wnd, SB_CTL);
        return b->pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lp);
        BarState* b = Find(wnd, SB_CTL, true);
        if (!si || !b) return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = b->min;
            si->nMax = b->max;
        }
        if (si->fMask & SIF_PAGE) si->nPage = b->page;
        if (si->fMask & SIF_POS) si->nPos = b->pos;
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = b->tracking ? b->trackPos : b->pos;
        return TRUE;
    }
    case SBM_SETPOS: {
        BarState* b = Find(wnd, SB_CTL, true);
        // Read before the nested call, which overwrites it. Going through SBM_SETSCROLLINFO keeps
        // the clamping in one place.
        int old = b->pos;
        SCROLLINFO si;
        si.fMask = SIF_POS;
        si.nPos = static_cast<int>(wp);
        ScrollBarProc(wnd, SBM_SETSCROLLINFO, lp, reinterpret_cast<LPARAM>(&si));
        return old;
    }
    case SBM_GETPOS: return Find(wnd, SB_CTL, true)->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        BarState* b = Find(wnd, SB_CTL, true);
        // Returns the position from before the change, since the new range may move it: position
        // 80 in 0..100 becomes 50 when the range shrinks to 0..50, and 80 is returned.
        int old = b->pos;
        SCROLLINFO si;
        si.fMask = SIF_RANGE;
        si.nMin = static_cast<int>(wp);
        si.nMax = static_cast<int>(lp);
        ScrollBarProc(wnd, SBM_SETSCROLLINFO, msg == SBM_SETRANGEREDRAW, reinterpret_cast<LPARAM>(&si));
        return old;
    }
    case SBM_GETRANGE: {
        BarState* b = Find(wnd, SB_CTL, true);
        if (auto* mn = reinterpret_cast<int*>(wp)) *mn = b->min;
        if (auto* mx = reinterpret_cast<int*>(lp)) *mx = b->max;
        return 0;
    }
    case SBM_ENABLE_ARROWS: {
        BarState* b = Find(wnd, SB_CTL, true);
        // Other bits are dropped so that the comparison below sees just the two arrow flags.
        UINT arrows = static_cast<UINT>(wp) & ESB_DISABLE_BOTH;
        if (b->arrows == arrows) return FALSE;
        b->arrows = arrows;
        RedrawBar(wnd, SB_CTL);
        return TRUE;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

}   // namespace

void RegisterScrollBarClass() {
    WNDCLASS wc;
    // An already registered class of this name is left as it is.
    if (GetClassInfo(nullptr, "SCROLLBAR", &wc)) return;
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC;
    wc.lpfnWndProc = ScrollBarProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

int SetScrollInfo(HWND wnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !IsWindow(wnd)) return 0;
    // Goes through a message rather than straight to the state, so a window procedure built on the
    // control can see the change.
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(wnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    BarState* b = Find(wnd, bar, true);
    if (!b) return 0;
    if (info->fMask & SIF_RANGE) {
        b->min = info->nMin;
        b->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) b->page = info->nPage;
    if (info->fMask & SIF_POS) b->pos = info->nPos;
    Clamp(*b);
    // Copied now because changing the style can run the window's own code, which may alter or
    // remove the state.
    int pos = b->pos;
    // A change of position alone neither shows nor hides the bar.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // With range 0..9 and page 10 nothing can scroll, so the bar is hidden, or kept with dead
        // arrows under SIF_DISABLENOSCROLL.
        bool needed = Scrollable(*b);
        bool keep = (info->fMask & SIF_DISABLENOSCROLL) != 0;
        // Kept shown, a bar with nothing to scroll turns its arrows off until it has again.
        if (keep && !needed) {
            b->arrows = ESB_DISABLE_BOTH;
            b->disabledForNoScroll = true;
        } else if (needed && b->disabledForNoScroll) {
            // The flag separates arrows turned off here from those turned off through
            // EnableScrollBar, which must stay off when the range grows again.
            b->arrows = ESB_ENABLE_BOTH;
            b->disabledForNoScroll = false;
        }
        SetBarStyle(wnd, bar, keep || needed);
    }
    if (redraw) RedrawBar(wnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND wnd, int bar, LPSCROLLINFO info) {
    if (!info || !IsWindow(wnd)) return FALSE;
    if (bar == SB_CTL) return SendMessage(wnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    // A bar that was hidden still answers, because hiding it removes the style but not the state.
    const BarState* b = Find(wnd, bar, false);
    if (!b) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->min;
        info->nMax = b->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = b->page;
    if (info->fMask & SIF_POS) info->nPos = b->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b->tracking ? b->trackPos : b->pos;
    return TRUE;
}

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO si;
    si.fMask = SIF_POS;
    // A window without this bar gets its state made here, so a position can be stored before the
    // bar is shown. The old position is then 0, the default in si.
    if (!GetScrollInfo(wnd, bar, &si) && !(bar != SB_CTL && Find(wnd, bar, true))) return 0;
    int old = si.nPos;
    si.nPos = pos;
    SetScrollInfo(wnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND wnd, int bar) {
    SCROLLINFO si;
    si.fMask = SIF_POS;
    return GetScrollInfo(wnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!IsWindow(wnd) || bar < SB_HORZ || bar > SB_CTL) return FALSE;
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(wnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    bool ok = GetScrollInfo(wnd, bar, &si) != FALSE;
    // On failure the outputs are set to 0 rather than left untouched; either pointer may be null.
    if (minPos) *minPos = ok ? si.nMin : 0;
    if (maxPos) *maxPos = ok ? si.nMax : 0;
    return ok ? TRUE : FALSE;
}

BOOL ShowScrollBar(HWND wnd, int bar, BOOL show) {
    if (!IsWindow(wnd)) return FALSE;
    switch (bar) {
    case SB_CTL: ShowWindow(wnd, show ? SW_SHOW : SW_HIDE); return TRUE;
    case SB_HORZ:
    case SB_VERT:
        // Hiding creates nothing and discards nothing, so range and position are still there when
        // the bar is shown again.
        if (show) Find(wnd, bar, true);
        SetBarStyle(wnd, bar, show != FALSE);
        return TRUE;
    case SB_BOTH:
        if (show) {
            Find(wnd, SB_HORZ, true);
            Find(wnd, SB_VERT, true);
        }
        SetBarStyle(wnd, SB_HORZ, show != FALSE);
        SetBarStyle(wnd, SB_VERT, show != FALSE);
        return TRUE;
    default: return FALSE;
    }
}

BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows) {
    if (!IsWindow(wnd)) return FALSE;
    if (bar == SB_CTL) return SendMessage(wnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    bool changed = false;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && static_cast<int>(bar) != which) continue;
        BarState* b = Find(wnd, which, true);
        if (!b) continue;
        UINT flags = arrows & ESB_DISABLE_BOTH;
        // An explicit call takes over the arrows, even when the flags do not change: SetScrollInfo
        // will no longer turn them back on by itself.
        b->disabledForNoScroll = false;
        if (b->arrows == flags) continue;
        b->arrows = flags;
        changed = true;
        RedrawBar(wnd, which);
    }
    return changed ? TRUE : FALSE;
}

void DrawNonClientScrollBars(HWND wnd, HDC windowDC) {
    DWORD style = StyleOf(wnd);
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!(style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
        // Made before LayoutOf, so the first paint already uses the default range 0..100 instead
        // of an empty one.
        BarState* b = Find(wnd, bar, true);
        Layout l = LayoutOf(wnd, bar);
        PaintBar(windowDC, l, *b, OwnerEnabled(wnd), PressedPart(wnd, bar));
    }
}

// The hit test chooses which bar to track; StartTracking still works out the part from the screen
// point and may refuse a press on a dead area.
bool PressNonClientScrollBar(HWND wnd, WPARAM hitTest, POINT screen) {
    if (hitTest != static_cast<WPARAM>(HTVSCROLL) && hitTest != static_cast<WPARAM>(HTHSCROLL)) return false;
    return StartTracking(wnd, hitTest == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ, screen);
}

void ForgetScrollBars(HWND wnd) {
    Tracking& t = T();
    if (t.active && t.owner == wnd) {
        // Ends the drag without requests or repainting, as the owner is going away. Clearing
        // active first keeps the WM_CAPTURECHANGED sent by ReleaseCapture from starting
        // EndTracking.
        t.active = false;
        KillTimer(t.tracker, RepeatTimer);
        if (GetCapture() == t.tracker) ReleaseCapture();
    }
    // Invalidates any pointer Find returned for this window. Forgetting the entry also keeps a
    // reused window handle from inheriting old scroll state.
    Bars().erase(wnd);
}
