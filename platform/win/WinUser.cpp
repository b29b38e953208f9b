// WinUser: the window manager. Windows are the layer's own objects in one tree
// per top-level window; each top-level window owns a back buffer (a GDI
// surface) that it and all its descendants paint into. Messages go through the
// main thread's queue (shared with worker posts); WM_PAINT and WM_TIMER are
// made when nothing else waits.
#include "platform/win/WinUser.h"

#include "platform/gdi/GdiQt.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/kernel/ThreadQueue.h"
#include "platform/kernel/WinBase.h"
#include "platform/rtl/Registry.h"
#include "platform/win/WindowBridge.h"

#include <QRegion>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Data

struct WindowClass {
    // The name in the case it was registered with; the map key is the upper-case form.
    // GetClassInfo hands out a pointer into this string, which stays good until the class is
    // unregistered.
    std::string name;
    // A copy of what the caller registered, with the class and menu name pointers set to null,
    // because the caller's strings need not outlive the call.
    WNDCLASS wc;
};

// One hook on a window, told from others by procedure and id together. Setting the same pair again
// replaces refData and keeps the hook's place in the chain.
struct Subclass {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR refData;
    // Set in place of erasing the entry, since running chain calls hold iterators into the list.
    // PurgeRemovedSubclasses erases marked entries once chainDepth is back at zero.
    bool removed = false;
};

// One window. State::windows owns it through a unique_ptr; the parent, children and topLevels
// pointers are plain borrowed ones. A message handler may destroy the window it is sent to, so
// code that goes on after a Send keeps the HWND and asks Find for the Window again.
struct Window {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    HBRUSH background = nullptr;
    HCURSOR classCursor = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;            // nullptr for a top-level window
    HWND owner = nullptr;
    std::vector<Window*> children;       // index 0 = top-most
    RECT rect;                           // parent client coordinates (top-level: screen)
    // Set by RecalcClient and kept inside the window, never inverted. A 100 by 50 child with a
    // sunken client edge of 2 pixels has the client {2, 2, 98, 48}; its own children's rectangles
    // count from that inner corner.
    RECT client;                         // within the window: its top-left is (0,0)
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    std::string text;
    std::list<Subclass> subclasses;      // newest at the back
    // While above zero, removed hooks stay in the list, as ChainFrame entries still point at them.
    int chainDepth = 0;                  // subclass chain calls running
    // While above zero, a destroyed window is parked in the graveyard instead of being freed, so
    // the calls still on the stack can return through it. CallGuard keeps the count.
    int callDepth = 0;                   // procedure calls running
    // The part waiting for WM_PAINT, cut to the client area when it is added. BeginPaint takes it
    // over and empties it; an empty region with framePending unset means nothing is due.
    QRegion update;                      // client coordinates
    bool erasePending = false;
    // The frame needs WM_NCPAINT. The flag alone is enough to produce a WM_PAINT, because
    // BeginPaint is where the frame message is sent from.
    bool framePending = false;
    bool maximized = false;
    bool minimized = false;
    // Shown maximised and not yet on the screen: the window manager decides
    // its size, so it is painted once that size is known (when the windowing
    // system first exposes it, or at the deadline if it never does).
    bool awaitingPlacement = false;
    ULONGLONG placementDeadline = 0;
    bool surfaceStale = false;           // the back buffer takes the window's size when next used
    // The rectangle to go back to, taken when the window leaves the normal state. Going from
    // maximised to minimised does not overwrite it, so the normal rectangle survives both steps.
    RECT restoreRect;
    SIZE minTrack{0, 0};                 // SetWindowMinTrackSize
    // Find answers null from the moment this is set, even while the object still waits in the
    // graveyard.
    bool destroyed = false;
    // A request for one WM_MOUSELEAVE. UpdateHover clears it as it posts the message, so a window
    // that wants another has to call TrackMouseEvent again.
    bool trackLeave = false;
    bool trackNonClientLeave = false;
    // Belongs to the window once SetWindowRgn was called: it is deleted when replaced and when the
    // window is destroyed. Its coordinates count from the window's top-left, not the client's.
    HRGN windowRegion = nullptr;
    GdiSurface* surface = nullptr;       // top-level windows only
    std::map<std::string, HANDLE> props;
};

// A timer with its next due time as an absolute GetTickCount64 value. A null wnd means a timer
// without a window, whose id SetTimer made up.
struct Timer {
    HWND wnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    ULONGLONG due;
};

// A cursor; the HCURSOR given out is the address of this object. A non-zero standardId marks a
// shared system shape, which carries no pixels and which DestroyCursor refuses to remove.
struct CursorObject {
    int standardId = 0;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // One byte per pixel, row after row from the top: 0 transparent, 1 black, 2 white. Empty for a
    // standard cursor.
    std::vector<unsigned char> pixels;
};

// A hook call in progress. The frames form a stack across windows, and DefSubclassProc looks for
// the innermost one of its window to know which hook is calling on.
struct ChainFrame {
    Window* window;
    std::list<Subclass>::iterator position;   // the hook running now
};

// What the window manager remembers between calls. No lock guards it; the little that PostMessage
// and IsWindow need on other threads is kept apart, under gLiveMutex.
struct State {
    std::map<std::string, WindowClass> classes;    // by upper-case name
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // Windows destroyed while a call of their own procedure was still running. CallGuard frees
    // them when the outermost of those calls returns.
    std::vector<std::unique_ptr<Window>> graveyard;
    std::vector<Window*> topLevels;                 // index 0 = top-most
    // Goes up by 4 with each window and is not turned back, so a stale handle finds no window
    // instead of a newer one. It starts well above the desktop's handle, 0x10.
    std::uintptr_t nextHandle = 0x10000;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // The window SetFocus is about to focus while it first activates the top-level window. The
    // default WM_ACTIVATE handling reads it and then leaves the focus alone, instead of giving it
    // to the top-level window for a moment.
    HWND focusRequest = nullptr;
    // The window being told WM_KILLFOCUS right now. A SetFocus made from inside that handler sees
    // it and does not send the message a second time.
    HWND losingFocus = nullptr;
    std::vector<Timer> timers;
    // Raised before use, so the first timer without a window gets 0x7F01.
    UINT_PTR nextTimerId = 0x7F00;
    std::vector<ChainFrame> chain;
    // Device contexts handed out and not yet released, with the window they draw on. The window is
    // null for a screen context and for one whose window has been destroyed since.
    std::unordered_map<HDC, HWND> dcs;
    HWND lastMouseWindow = nullptr;
    bool lastMouseNonClient = false;     // over lastMouseWindow's frame, caption or menu bar
    POINT cursorPos{};
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    BYTE keys[256] = {};        // as of the input message last retrieved (GetKeyState)
    BYTE asyncKeys[256] = {};   // as the input arrives (GetAsyncKeyState)
    // What goes along with a queued input message but does not fit in it. ApplyInputState finds
    // the entry again by comparing the message's fields.
    struct InputState {
        MSG msg;
        std::array<BYTE, 256> keys;
        POINT screen{};            // where the pointer was, for mouse input
        bool byCapture = false;    // routed to the capture window when it arrived
    };
    // Oldest first, in the order the messages were posted; PostInput keeps it to 4096 entries.
    std::deque<InputState> inputStates;
    // double clicks
    HWND lastPressWindow = nullptr;
    // The plain down message of the last press, also when that press was on the frame. A left
    // press followed by a right one differs here and so makes no double click.
    UINT lastPressMsg = 0;
    DWORD lastPressTime = 0;
    POINT lastPressPos{};
    MSG lastMessage{};
    int sendDepth = 0;
    HWND lockedWindow = nullptr;
    // Named cursors by upper-case name. The handles are borrowed from the cursors list, so
    // DestroyCursor drops the names of a cursor it frees.
    std::map<std::string, HCURSOR> cursorResources;
    std::vector<std::unique_ptr<CursorObject>> cursors;
    bool appActive = true;
    // Above zero while the layer follows what the windowing system reported
    // (an activation, a move, a new state): nothing is asked of it in return,
    // or a window manager and the program would answer each other for ever.
    int following = 0;
    WindowingRequests requests;
};

State& S() {
    static State* state = new State;   // lives to the end: windows may be touched during exit
    return *state;
}

// Handles that are alive, and the main thread's queue: read by PostMessage on any thread.
std::mutex gLiveMutex;
// Kept in step with State::windows: a handle goes in before the first message is sent to its
// window and comes out when the window is destroyed.
std::unordered_set<HWND> gLive;
std::shared_ptr<TThreadQueue> gGuiQueue;
// Zero until a first thread claims the role through EnsureGuiThread.
std::atomic<DWORD> gGuiThread{0};
std::atomic<int> gBeeps{0};
UnhandledExceptionHook gExceptionHook = nullptr;

// A made-up handle with no Window behind it. Find returns null for it, so functions that accept
// the desktop compare with this value before they give up on a null window.
HWND const kDesktop = reinterpret_cast<HWND>(std::uintptr_t(0x10));

// How long a maximised window shown waits for the window manager's placement
// before it is painted at the size it asked for. Until the windowing system
// exposes it nothing of it is on the screen, so the wait shows nothing; it is
// long enough for a loaded machine's window manager.
constexpr ULONGLONG kPlacementWaitMs = 1000;

// Makes the first thread that gets here the main one. The test is repeated under the lock, since
// another thread may have won in between, and the id is stored after the queue, so whoever sees a
// non-zero id also finds the queue in place.
void EnsureGuiThread() {
    if (gGuiThread.load() != 0) return;
    std::lock_guard lock(gLiveMutex);
    if (gGuiThread.load() != 0) return;
    gGuiQueue = CurrentThreadQueue();
    gGuiThread = GetCurrentThreadId();
}

// Before a thread has claimed the role, whichever thread asks counts as the main one.
bool IsGuiThread() { return gGuiThread.load() == 0 || gGuiThread.load() == GetCurrentThreadId(); }

// Turns a handle into its window: null for a null, unknown or destroyed one. A window in the
// middle of DestroyTree is still found until its last step, so its handlers can go on using it.
// The pointer holds until the next message is sent; look it up again after that.
Window* Find(HWND wnd) {
    if (!wnd) return nullptr;
    auto& s = S();
    auto it = s.windows.find(wnd);
    if (it == s.windows.end() || it->second->destroyed) return nullptr;
    return it->second.get();
}

// A null string gives an empty one. The cast to unsigned char matters: toupper is undefined for
// the negative values that characters above 127 take where char is signed.
std::string Upper(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

QRect ToQ(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Adds the width instead of using QRect::right(), which names the last pixel inside. A QRect at 10
// with width 5 has right() 14, while a RECT needs the exclusive edge 15.
RECT FromQ(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

bool IsTop(const Window* w) { return w->parent == nullptr; }
Window* Root(Window* w) {
    while (w->parent) w = w->parent;
    return w;
}

// Top-level windows with a caption or frame get the windowing system's own
// decoration, outside their rectangle; all other frames are drawn by the layer.
bool HasNativeFrame(const Window* w) {
    if (!IsTop(w)) return false;
    // An overlapped top-level window counts as framed whatever its border styles say. A popup
    // needs a dialog or sizing frame: with WS_BORDER alone its line is drawn by DefaultNcPaint.
    if (!(w->style & WS_POPUP)) return true;
    return (w->style & (WS_DLGFRAME | WS_THICKFRAME)) != 0;
}

// The window's top-left on the screen.
POINT ScreenOrigin(const Window* w) {
    if (IsTop(w)) return POINT{w->rect.left, w->rect.top};
    // A child's rectangle counts from its parent's client corner, so each level adds the parent's
    // client offset as well. With a top-level window at (100, 50), its client inset by (2, 2) and
    // a child at (10, 5), the child lies at (112, 57).
    POINT p = ScreenOrigin(w->parent);
    return POINT{p.x + w->parent->client.left + w->rect.left, p.y + w->parent->client.top + w->rect.top};
}

// The window's top-left on its top-level window's surface.
POINT SurfaceOrigin(const Window* w) {
    // The surface begins at the top-level window's own corner, so the walk is the one of
    // ScreenOrigin started from zero: the child at (112, 57) on the screen in that example is at
    // (12, 7) here.
    if (IsTop(w)) return POINT{0, 0};
    POINT p = SurfaceOrigin(w->parent);
    return POINT{p.x + w->parent->client.left + w->rect.left, p.y + w->parent->client.top + w->rect.top};
}

// A window shows when it and its ancestors all carry WS_VISIBLE. The style bit by itself only says
// that the window would show if its parents did.
bool VisibleChain(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool EnabledChain(const Window* w) {
    for (; w; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

QRect WindowOnSurface(const Window* w) {
    POINT o = SurfaceOrigin(w);
    return QRect(o.x, o.y, W(w->rect), H(w->rect));
}
QRect ClientOnSurface(const Window* w) {
    POINT o = SurfaceOrigin(w);
    return QRect(o.x + w->client.left, o.y + w->client.top, W(w->client), H(w->client));
}

// What the window covers, in surface coordinates: its rectangle, cut to its
// region when it has one (outside it the window neither draws nor hides what
// lies beneath).
QRegion ShapeOnSurface(const Window* w) {
    const QRect area = WindowOnSurface(w);
    if (!w->windowRegion) return QRegion(area);
    // The region counts from the window's corner, so it is moved to the window's place on the
    // surface before it is cut to the rectangle.
    return GdiQRegion(w->windowRegion).translated(area.topLeft()) & area;
}

// What of the window (or of its client) can be drawn on, in surface coordinates.
// Which of a window's own children and siblings its drawing keeps out of:
// those its styles name, or (GetDCEx) those its flags name.
struct ClipOwn {
    bool children;
    bool siblings;
};
ClipOwn ClipByStyle(const Window* w) { return {(w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0}; }

// Works out what is left to draw on, in surface coordinates. It starts from the full area, takes
// out the window's children if asked, then climbs to the top-level window, cutting to each
// parent's client area and shape and removing the siblings that lie above. A hidden window or
// ancestor gives an empty region.
QRegion VisibleRegion(const Window* w, bool clientOnly, ClipOwn clip) {
    if (!VisibleChain(w)) return {};
    QRegion rgn(clientOnly ? ClientOnSurface(w) : WindowOnSurface(w));
    if (w->windowRegion) rgn &= ShapeOnSurface(w);
    if (clip.children) {
        for (const Window* c : w->children)
            if (c->style & WS_VISIBLE) rgn -= ShapeOnSurface(c);
    }
    const Window* cur = w;
    while (cur->parent) {
        const Window* p = cur->parent;
        rgn &= ClientOnSurface(p);
        if (p->windowRegion) rgn &= ShapeOnSurface(p);
        // The caller's choice holds for the window itself; further up, each ancestor's own
        // WS_CLIPSIBLINGS decides.
        if (cur == w ? clip.siblings : (cur->style & WS_CLIPSIBLINGS) != 0) {
            for (const Window* sib : p->children) {
                // Children are listed top-most first, so those before cur cover it and the rest
                // lie beneath and take nothing away.
                if (sib == cur) break;
                if (sib->style & WS_VISIBLE) rgn -= ShapeOnSurface(sib);
            }
        }
        cur = p;
    }
    // The walk has ended at the top-level window, so this keeps the result within the surface.
    rgn &= QRect(0, 0, W(cur->rect), H(cur->rect));
    return rgn;
}

// Builds a new region that the caller must delete. It is joined from the rectangles of the
// QRegion, starting with an empty one, so an empty input still gives a valid handle.
HRGN ToHrgn(const QRegion& rgn) {
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const QRect& r : rgn) {
        HRGN part = CreateRectRgn(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
    return result;
}

// The bounding box only: an L-shaped region comes back as the full rectangle around it. A null or
// empty region gives an empty result.
QRegion FromHrgnBox(HRGN rgn) {
    RECT box;
    if (!rgn || GetRgnBox(rgn, &box) == NULLREGION) return {};
    return QRegion(ToQ(box));
}

// ---------------------------------------------------------------------------
// Calling procedures

LRESULT CallProc(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// Counts a procedure call into its window and, at the end of the outermost one, frees a window
// that was destroyed meanwhile. After that the pointer is dead, so a caller of CallProc must not
// touch the window again without asking Find.
struct CallGuard {
    Window* w;
    explicit CallGuard(Window* window) : w(window) { ++w->callDepth; }
    ~CallGuard() {
        if (--w->callDepth == 0 && w->destroyed) {
            auto& g = S().graveyard;
            g.erase(std::remove_if(g.begin(), g.end(),
                                   [this](const std::unique_ptr<Window>& p) { return p.get() == w; }),
                    g.end());
        }
    }
};

// Erasing has to wait for depth zero: an iterator held by a running hook would otherwise point at
// a freed entry.
void PurgeRemovedSubclasses(Window* w) {
    if (w->chainDepth == 0)
        w->subclasses.remove_if([](const Subclass& s) { return s.removed; });
}

// Calls the next live hook older than 'from' (or the window procedure).
LRESULT CallChainFrom(Window* w, std::list<Subclass>::iterator from, UINT msg, WPARAM wp, LPARAM lp) {
    // The newest hook is at the back, so going towards the front goes to older ones, and end() as
    // the start means the newest is called first. A std::list is needed here because adding hooks
    // during a call leaves the iterators valid.
    auto it = from;
    while (it != w->subclasses.begin()) {
        --it;
        if (it->removed) continue;
        auto& chain = S().chain;
        // Pushed before the hook runs, since the hook itself finds its place through this frame
        // when it calls DefSubclassProc.
        chain.push_back(ChainFrame{w, it});
        ++w->chainDepth;
        // A destructor, so that the frame and the depth are taken back also when the hook throws.
        struct Pop {
            Window* w;
            ~Pop() {
                S().chain.pop_back();
                --w->chainDepth;
                PurgeRemovedSubclasses(w);
            }
        } pop{w};
        return it->proc(w->handle, msg, wp, lp, it->id, it->refData);
    }
    return w->proc ? w->proc(w->handle, msg, wp, lp) : DefWindowProc(w->handle, msg, wp, lp);
}

// Delivers a message on the spot, through the hooks and then the window's procedure. The guard is
// declared first and so ends last: the clean-up of the chain still touches the window before the
// guard may free it. Exceptions pass through; callers that must stop them wrap the call in
// GuardedCall.
LRESULT CallProc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    CallGuard guard(w);
    ++S().sendDepth;
    struct Dec {
        ~Dec() { --S().sendDepth; }
    } dec;
    if (w->subclasses.empty()) return w->proc ? w->proc(w->handle, msg, wp, lp) : DefWindowProc(w->handle, msg, wp, lp);
    return CallChainFrom(w, w->subclasses.end(), msg, wp, lp);
}

// The internal way to send. A null or destroyed window takes no message and gives 0, which lets
// callers chain sends without testing in between, as long as they fetched the window anew with
// Find.
LRESULT Send(Window* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    if (!w || w->destroyed) return 0;
    return CallProc(w, msg, wp, lp);
}

void Guarded(const std::function<void()>& call) { GuardedCall(call); }

// ---------------------------------------------------------------------------
// Invalidation

bool PresentAll(bool idle = false);

void InvalidateChildren(Window* w, const QRegion& rgn, bool erase, int childMode, const Window* except);

// Adds an area, in the window's client coordinates, to what WM_PAINT has to redraw. A window that
// does not show collects nothing, because becoming visible invalidates it as a whole. The region
// comes by value since it is cut to the client area first.
void InvalidateClient(Window* w, QRegion rgn, bool erase, int childMode /*0 by style, 1 all, -1 none*/) {
    if (!VisibleChain(w)) return;
    rgn &= QRect(0, 0, W(w->client), H(w->client));
    if (rgn.isEmpty()) return;
    w->update |= rgn;
    if (erase) w->erasePending = true;
    // Mode 0 follows the style: a parent without WS_CLIPCHILDREN draws over its children, so they
    // have to repaint after it.
    bool children = childMode > 0 || (childMode == 0 && !(w->style & WS_CLIPCHILDREN));
    if (children) InvalidateChildren(w, rgn, erase, childMode, nullptr);
}

// The children of w under rgn (w's client coordinates), frame and client.
void InvalidateChildren(Window* w, const QRegion& rgn, bool erase, int childMode, const Window* except) {
    for (Window* c : w->children) {
        if (c == except || !(c->style & WS_VISIBLE)) continue;
        // Take a child at {10, 10, 60, 60} with a 2-pixel frame and the area {0, 0, 20, 20}. The
        // shared part {10, 10, 20, 20} becomes {0, 0, 10, 10} within the child; it touches the
        // frame, and after the shift by the client offset InvalidateClient cuts it to {0, 0, 8,
        // 8}.
        QRegion part = rgn & ToQ(c->rect);
        if (part.isEmpty()) continue;
        part.translate(-c->rect.left, -c->rect.top);          // child window coordinates
        // Something of the area lies outside the child's client, so its frame was hit too.
        if (!(part - ToQ(c->client)).isEmpty()) c->framePending = true;
        part.translate(-c->client.left, -c->client.top);      // child client coordinates
        InvalidateClient(c, part, erase, childMode);
    }
}

// The whole window: frame and client, erased.
void InvalidateWhole(Window* w) {
    if (!VisibleChain(w)) return;
    w->framePending = true;
    InvalidateClient(w, QRegion(0, 0, W(w->client), H(w->client)), true, 1);
}

// What a child no longer covers (in the parent's client coordinates) after it
// moved, shrank, hid or went: the parent repaints it and so does every window
// beneath it there, the siblings and their children, also where the parent
// clips its children and would not pass the area on.
void InvalidateUncovered(Window* parent, QRegion area, const Window* gone) {
    if (!VisibleChain(parent)) return;
    area &= QRect(0, 0, W(parent->client), H(parent->client));
    if (area.isEmpty()) return;
    // The parent alone first, then its children by force: mode 0 would stop at a parent with
    // WS_CLIPCHILDREN, and the siblings beneath would keep a hole.
    InvalidateClient(parent, area, true, -1);
    InvalidateChildren(parent, area, true, 1, gone);
}

// Depth first, parents before children, bottom sibling first so the top one
// paints last.
Window* FindPaintIn(Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    // The filter picks one window, but the search still passes through the others to reach it. A
    // hidden window ends the search for its whole subtree.
    if ((!filter || filter == w->handle) && (!w->update.isEmpty() || w->framePending)) return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* found = FindPaintIn(*it, filter)) return found;
    return nullptr;
}

ULONGLONG TickNow() { return GetTickCount64(); }

// The back buffer of a top-level window at the window's size: a window
// waiting for its placement is sized once, at the size it is painted at, and
// a new one when it is first used.
GdiSurface* SurfaceOf(Window* top) {
    if (top->surface && top->surfaceStale) {
        // Cleared before the size is applied, so the surface is resized once for however many size
        // changes came before its first use.
        top->surfaceStale = false;
        ResizeGdiSurface(top->surface, W(top->rect), H(top->rect));
    }
    return top->surface;
}

// A top-level window still waiting for the window manager's placement is
// not painted yet; past its deadline it waits no longer.
bool AwaitingPlacement(Window* top) {
    if (!top->awaitingPlacement) return false;
    if (TickNow() < top->placementDeadline) return true;
    // The flag goes down here for good, so later searches take the window as an ordinary one.
    // TimeToNextTimer counts the deadline, which wakes the wait in time for this to happen.
    top->awaitingPlacement = false;
    return false;
}

Window* FindPaint(HWND filter) {
    auto& s = S();
    // Top-level windows are painted from the bottom up as well, the way FindPaintIn treats
    // siblings.
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it)
        if (!AwaitingPlacement(*it))
            if (Window* found = FindPaintIn(*it, filter)) return found;
    return nullptr;
}

void PaintNow(Window* w) {
    // Kept for the comparison after the handler. BeginPaint normally empties the region and clears
    // the frame flag, so finding both just as they were is taken to mean that the handler did
    // nothing.
    QRegion before = w->update;
    bool frameBefore = w->framePending;
    HWND h = w->handle;
    // An exception from the handler ends in the exception hook, and the comparison below still
    // runs; a handler that throws before it paints is not called again and again.
    Guarded([&] { Send(w, WM_PAINT); });
    // A handler that neither painted nor validated would be asked forever.
    if (Window* again = Find(h); again && again->update == before && again->framePending == frameBefore) {
        again->update = QRegion();
        again->framePending = false;
        again->erasePending = false;
    }
}

// Paints a window and then its visible descendants at once, without going through the queue. A
// handler may destroy or create children, so the window is looked up again and the children are
// remembered by handle.
void UpdateTree(Window* w) {
    HWND h = w->handle;
    if (!w->update.isEmpty() || w->framePending) PaintNow(w);
    w = Find(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) kids.push_back((*it)->handle);
    for (HWND k : kids)
        if (Window* c = Find(k); c && (c->style & WS_VISIBLE)) UpdateTree(c);
}

// ---------------------------------------------------------------------------
// Non-client metrics

RECT DefaultInsets(const Window* w) {
    // The widths the frame takes on each side, which DefaultNcPaint and DefaultHitTest rely on
    // too. A child with WS_BORDER, a client edge and a vertical scroll bar gets 1 + 2 = 3 on the
    // left and 3 + 17 = 20 on the right.
    RECT in{0, 0, 0, 0};
    auto add = [&](int n) {
        in.left += n;
        in.top += n;
        in.right += n;
        in.bottom += n;
    };
    // A native frame lies outside the rectangle and takes nothing from it, so only frames drawn by
    // the layer count. The three border kinds exclude one another, the widest first; the edges
    // below add to them.
    if (!HasNativeFrame(w)) {
        if (w->style & WS_THICKFRAME)
            add(GetSystemMetrics(SM_CXFRAME));
        else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME))
            add(GetSystemMetrics(SM_CXDLGFRAME));
        else if (w->style & WS_BORDER)
            add(1);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) add(2);
    if (w->exStyle & WS_EX_STATICEDGE) add(1);
    if (w->style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// Asks the window for its client area (WM_NCCALCSIZE) and stores it.
void RecalcClient(Window* w) {
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = w->rect;
    params.rgrc[1] = w->rect;
    params.rgrc[2] = w->client;
    // The window's rectangle goes in as rgrc[0], in parent coordinates, and the handler shrinks it
    // in place to the client area.
    Send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    RECT c = params.rgrc[0];
    // Back from parent to window coordinates. A window at (100, 50) of 80 by 40 with a 1-pixel
    // border answers {101, 51, 179, 89}, which becomes {1, 1, 79, 39}.
    OffsetRect(&c, -w->rect.left, -w->rect.top);
    // A handler may answer with anything. Left and top are fitted into the window first and then
    // serve as lower bounds for right and bottom, so the stored client area is never inverted and
    // never reaches outside.
    c.left = std::clamp<LONG>(c.left, 0, W(w->rect));
    c.top = std::clamp<LONG>(c.top, 0, H(w->rect));
    c.right = std::clamp<LONG>(c.right, c.left, W(w->rect));
    c.bottom = std::clamp<LONG>(c.bottom, c.top, H(w->rect));
    w->client = c;
}

void FillBand(HDC dc, int l, int t, int r, int b, int sysColor) {
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(sysColor));
}

// A 1-px ring: top and left in one colour, bottom and right in another.
void Ring(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    // The top and left bands stop one pixel short, so the top-right and bottom-left corners belong
    // to the bottom and right colour.
    FillBand(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    FillBand(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    FillBand(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    FillBand(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

void DefaultNcPaint(Window* w) {
    RECT insets = DefaultInsets(w);
    // Without a frame or scroll bars there is nothing to draw, and no device context is taken.
    if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0) return;
    HDC dc = GetWindowDC(w->handle);
    if (!dc) return;
    RECT r{0, 0, W(w->rect), H(w->rect)};
    if (!HasNativeFrame(w)) {
        // The rings go from the outside in, and r shrinks by one pixel with each. They follow the
        // order and the widths of DefaultInsets, so the drawing ends exactly where the client area
        // begins; a change to one needs the same change in the other.
        if (w->style & (WS_THICKFRAME | WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
            int n = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
            Ring(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
            InflateRect(&r, -1, -1);
            Ring(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
            InflateRect(&r, -1, -1);
            // Two rings are drawn by now; the rest of the frame is filled with face colour. A
            // dialog frame of 3 gets one such ring, a sizing frame of 4 gets two.
            for (int i = 2; i < n; ++i) {
                Ring(dc, r, COLOR_BTNFACE, COLOR_BTNFACE);
                InflateRect(&r, -1, -1);
            }
        } else if (w->style & WS_BORDER) {
            Ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
            InflateRect(&r, -1, -1);
        }
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        Ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        InflateRect(&r, -1, -1);
        Ring(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        InflateRect(&r, -1, -1);
    }
    if (w->exStyle & WS_EX_STATICEDGE) {
        Ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        InflateRect(&r, -1, -1);
    }
    // Scroll bar areas until the scroll bars draw themselves; the corner stays face-coloured.
    if (w->style & WS_VSCROLL) FillBand(dc, w->client.right, w->client.top, r.right, r.bottom, COLOR_BTNFACE);
    // Both bands run on to the inner right and bottom edge, so the corner between two scroll bars
    // is filled as well.
    if (w->style & WS_HSCROLL) FillBand(dc, w->client.left, w->client.bottom, r.right, r.bottom, COLOR_BTNFACE);
    DrawNonClientScrollBars(w->handle, dc);
    ReleaseDC(w->handle, dc);
}

LRESULT DefaultHitTest(Window* w, POINT screen) {
    POINT o = ScreenOrigin(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    RECT wr{0, 0, W(w->rect), H(w->rect)};
    // The tests go from the outside to the detail: outside the window, the client area, the frame,
    // then the scroll bars. The client comes before the frame because a window may have set its
    // own client area through WM_NCCALCSIZE.
    if (!PtInRect(&wr, p)) return HTNOWHERE;
    if (PtInRect(&w->client, p)) return HTCLIENT;
    RECT in = DefaultInsets(w);
    int sb = (w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int sh = (w->style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // The area inside the frame with the scroll bars still in it: the insets contain the bars, so
    // their widths are given back. A window 100 wide with a 1-pixel border and a vertical bar has
    // a right inset of 18, a client edge at 82 and an inner edge at 99, so x from 82 to 98 is the
    // scroll bar.
    RECT inner{in.left, in.top, W(w->rect) - (in.right - sb), H(w->rect) - (in.bottom - sh)};
    if (!PtInRect(&inner, p)) return HTBORDER;
    if (sb && p.x >= w->client.right && p.y < w->client.bottom) return HTVSCROLL;
    if (sh && p.y >= w->client.bottom && p.x < w->client.right) return HTHSCROLL;
    // What is left over, such as the corner between two scroll bars, belongs to no part.
    return HTNOWHERE;
}

// ---------------------------------------------------------------------------
// Tree edits

void Unlink(Window* w) {
    // Takes the window out of its parent's list, or the top-level list. The parent pointer stays
    // as it was, so it must still name the old parent when this is called.
    auto& list = w->parent ? w->parent->children : S().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void LinkAt(Window* w, HWND insertAfter) {
    auto& list = w->parent ? w->parent->children : S().topLevels;
    // Removing it first lets the same code insert a new window and move a listed one.
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    // The three special handles all mean the front of the list. Staying on top is not kept by the
    // order but by WS_EX_TOPMOST, which SetWindowPos sets and WindowAt looks at.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list.insert(list.begin(), w);
    } else if (insertAfter == HWND_BOTTOM) {
        list.push_back(w);
    } else {
        // The window goes directly beneath the one named: in A, B, C, putting C after A gives A,
        // C, B. A handle that is not a sibling puts it at the top.
        auto it = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->handle == insertAfter; });
        if (it == list.end())
            list.insert(list.begin(), w);
        else
            list.insert(it + 1, w);
    }
}

// The top-level window goes on top of the list, and the windows it owns
// (directly or further down) above it, in the order they had.
void RaiseInList(Window* top) {
    if (!IsTop(top)) return;
    LinkAt(top, HWND_TOP);
    // Collected before anything is raised, because LinkAt rearranges the list being walked.
    std::vector<Window*> owned;
    for (Window* t : S().topLevels)
        if (t != top && t->owner == top->handle) owned.push_back(t);
    // The last one raised ends on top, so going backwards keeps the order. With O1, O2 owned by T
    // in the list X, O1, O2, T, raising T gives T, X, O1, O2, then O2 and O1 follow and the result
    // is O1, O2, T, X.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseInList(*it);
}

// The visible top-level windows from the bottom up to the given one and
// those above it that it owns: the stack the windowing system is asked for.
std::vector<HWND> StackFrom(Window* top) {
    std::vector<HWND> stack;
    const auto& list = S().topLevels;
    // Turns true at the given window on the way up. Owned windows that lie beneath it are left
    // out, which is why RaiseInList is meant to come first.
    bool from = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Window* t = *it;
        if (t == top) from = true;
        if (!from || !(t->style & WS_VISIBLE)) continue;
        bool ownedByTop = false;
        // Follows the owners upwards, so a window owned by an owned window counts as well.
        for (Window* o = Find(t->owner); o && !ownedByTop; o = Find(o->owner)) ownedByTop = o == top;
        if (t == top || ownedByTop) stack.push_back(t->handle);
    }
    return stack;
}

// Requests to the windowing system, never made while following its reports.
bool MayAskWindowingSystem() { return S().following == 0 && BridgeRunning(); }

// Raises the window with those it owns, and activates it unless told not to.
void RequestActivation(HWND h, bool activate = true) {
    // The window must show, and nothing is asked while a report is being followed. Raising is done
    // for a disabled window too, such as one behind its modal dialog; activation is not.
    Window* w = Find(h);
    if (!w || !MayAskWindowingSystem() || !VisibleChain(w)) return;
    // Counts the requests made, which WindowingSystemRequests reports.
    ++S().requests.activations;
    BridgeTopLevelRaise(StackFrom(w));
    if (activate && !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_DISABLED)) BridgeTopLevelActivate(h);
}

void RequestPlacement(HWND h) {
    Window* w = Find(h);
    if (!w || !MayAskWindowingSystem()) return;
    ++S().requests.placements;
    BridgeTopLevelMoved(h, w->rect);
}

// Marks a stretch of code as following a report, nested if need be. It ends with the scope, also
// on an exception, and copying is ruled out because a copy would count down twice.
struct Following {
    Following() { ++S().following; }
    ~Following() { --S().following; }
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;
};

void DropFocusInside(Window* w);

void KillTimersOf(HWND h) {
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.wnd == h; }), t.end());
}

// Destroys a window with its descendants. WM_DESTROY goes to the parent before its children,
// WM_NCDESTROY to each window after its children are gone. Either handler may itself destroy
// windows, so the window is looked up again after each step, and the function ends if it has
// vanished.
void DestroyTree(Window* w) {
    auto& s = S();
    HWND h = w->handle;
    Send(w, WM_DESTROY);
    // Handles and not pointers: destroying one child may take others with it.
    std::vector<HWND> kids;
    if (Window* again = Find(h))
        for (Window* c : again->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = Find(k)) DestroyTree(c);
    w = Find(h);
    if (!w) return;
    Send(w, WM_NCDESTROY);
    ForgetScrollBars(h);
    w = Find(h);
    if (!w) return;
    // From here on nothing may refer to the handle any more: focus, capture, mouse tracking,
    // timers and device contexts are cleared before the object goes.
    if (s.focus == h) s.focus = nullptr;
    if (s.active == h) s.active = nullptr;
    if (s.capture == h) s.capture = nullptr;
    if (s.lastMouseWindow == h) s.lastMouseWindow = nullptr;
    if (s.lastPressWindow == h) s.lastPressWindow = nullptr;
    KillTimersOf(h);
    // A device context of the window may still be held (a canvas keeps the
    // one it took): it stays valid until released, but draws nowhere now.
    for (auto& [dc, owner] : s.dcs)
        if (owner == h) {
            // Has to happen before the surface is destroyed further down, as the context draws on
            // it. The entry stays in the table, so a later ReleaseDC still finds and frees it.
            DetachSurfaceDC(dc);
            owner = nullptr;
        }
    w->subclasses.clear();
    if (w->windowRegion) DeleteObject(w->windowRegion);
    w->windowRegion = nullptr;
    if (IsTop(w)) {
        BridgeTopLevelDestroyed(h);
        if (w->surface) DestroyGdiSurface(w->surface);
        w->surface = nullptr;
    }
    Unlink(w);
    for (Window* c : w->children) c->parent = nullptr;
    w->children.clear();
    // The turning point for Find, after the window has been taken out of the lists.
    w->destroyed = true;
    {
        std::lock_guard lock(gLiveMutex);
        // From now on PostMessage and IsWindow on other threads refuse the handle.
        gLive.erase(h);
    }
    auto it = s.windows.find(h);
    if (it != s.windows.end()) {
        // Taken out of the map in either case. If a procedure of the window is still running, the
        // graveyard keeps the object for CallGuard; else it is freed at the end of this block.
        std::unique_ptr<Window> owned = std::move(it->second);
        s.windows.erase(it);
        if (owned->callDepth > 0) s.graveyard.push_back(std::move(owned));
    }
}

void ActivateTop(Window* top, bool fromFocus);

// After the window holding the focus went away or was hidden: the focus goes
// to its top-level window while that one is shown, else nowhere.
void DropFocusInside(Window* w) {
    auto& s = S();
    Window* f = Find(s.focus);
    if (!f) return;
    bool inside = false;
    // Climbs from the focused window; meeting w means the focus lies in w or is w itself.
    for (Window* x = f; x; x = x->parent)
        if (x == w) inside = true;
    if (!inside) return;
    Window* top = Root(w);
    // When w is the top-level window itself there is nobody left inside to take the focus, so it
    // goes nowhere.
    if (top != w && VisibleChain(top) && !(top->style & WS_DISABLED))
        SetFocus(top->handle);
    else
        SetFocus(nullptr);
}

// ---------------------------------------------------------------------------
// Cursors

const int kStandardCursors[] = {IDC_ARROW,    IDC_IBEAM,   IDC_WAIT,   IDC_CROSS, IDC_UPARROW,
                                IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                                IDC_NO,       IDC_HAND,    IDC_APPSTARTING, IDC_HELP};

HCURSOR StandardCursor(int id) {
    auto& s = S();
    // Standard cursors are made at the first request and shared afterwards, so equal ids give
    // equal handles and SetCursor can see that nothing changed.
    for (auto& c : s.cursors)
        if (c->standardId == id) return reinterpret_cast<HCURSOR>(c.get());
    for (int known : kStandardCursors) {
        if (known != id) continue;
        auto c = std::make_unique<CursorObject>();
        c->standardId = id;
        // The vector holds pointers to the cursors, so a handle stays good while the vector grows.
        s.cursors.push_back(std::move(c));
        return reinterpret_cast<HCURSOR>(s.cursors.back().get());
    }
    return nullptr;
}

// Compares the handle with the known cursors and does not follow it, so a foreign or destroyed
// handle gives null.
CursorObject* FindCursor(HCURSOR h) {
    for (auto& c : S().cursors)
        if (reinterpret_cast<HCURSOR>(c.get()) == h) return c.get();
    return nullptr;
}

HCURSOR SizingCursor(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return StandardCursor(IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return StandardCursor(IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return StandardCursor(IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return StandardCursor(IDC_SIZENESW);
    default: return StandardCursor(IDC_ARROW);
    }
}

// ---------------------------------------------------------------------------
// Input

// The deepest enabled, visible window under a screen point, with its hit code.
Window* ChildAt(Window* w, POINT screen, LRESULT* hit) {
    for (Window* c : w->children) {
        // A disabled child is passed over and the point falls to what lies beneath it, in the end
        // the parent. A disabled top-level window is treated differently: WindowAt returns it and
        // the input functions refuse the input.
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
        POINT o = ScreenOrigin(c);
        RECT r{o.x, o.y, o.x + W(c->rect), o.y + H(c->rect)};
        if (!PtInRect(&r, screen)) continue;
        if (c->windowRegion && !PtInRegion(c->windowRegion, screen.x - o.x, screen.y - o.y)) continue;
        // The window's procedure has the last word on what the point hits, in screen coordinates.
        LRESULT h = Send(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        RECT cr{o.x + c->client.left, o.y + c->client.top, o.x + c->client.right, o.y + c->client.bottom};
        // A window that lets the point through still leaves it to the
        // windows inside it, which lie above it.
        if (h == HTCLIENT || h == HTTRANSPARENT)
            if (PtInRect(&cr, screen))
                if (Window* deeper = ChildAt(c, screen, hit)) return deeper;
        // Transparent itself and nothing inside took the point: the next sibling beneath is tried.
        if (h == HTTRANSPARENT) continue;
        *hit = h;
        return c;
    }
    // No child wants the point; the caller then keeps the window it asked about.
    return nullptr;
}

Window* WindowAt(POINT screen, LRESULT* hit) {
    auto& s = S();
    // A copy, since the next step reorders it for the search. Being stable, the partition keeps
    // the stacking order within the stay-on-top windows and within the others.
    std::vector<Window*> tops = s.topLevels;
    // Stay-on-top windows first.
    std::stable_partition(tops.begin(), tops.end(), [](Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
    for (Window* t : tops) {
        if (!(t->style & WS_VISIBLE)) continue;
        RECT r = t->rect;
        if (!PtInRect(&r, screen)) continue;
        if (t->windowRegion && !PtInRegion(t->windowRegion, screen.x - r.left, screen.y - r.top)) continue;
        LRESULT h = Send(t, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        // The point goes through to the next top-level window.
        if (h == HTTRANSPARENT) continue;
        *hit = h;
        if (h == HTCLIENT) {
            LRESULT childHit = HTNOWHERE;
            if (Window* c = ChildAt(t, screen, &childHit)) {
                *hit = childHit;
                return c;
            }
        }
        return t;
    }
    return nullptr;
}

void Post(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) { PostMessage(wnd, msg, wp, lp); }

// Built from the keys as the input arrives, for messages being posted. TakenMouseKeys does the
// same from the state of the message being taken, and the two can differ when input is queued.
WPARAM MouseKeys() {
    auto& s = S();
    WPARAM k = 0;
    if (s.asyncKeys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.asyncKeys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.asyncKeys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.asyncKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.asyncKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Whether the window is w or lies inside it.
bool Within(const Window* window, const Window* w) {
    for (; window; window = window->parent)
        if (window == w) return true;
    return false;
}

// WM_MOUSELEAVE for each tracked window the pointer has left. A window is
// left as a whole: while the pointer is over its frame, its non-client parts
// or a window inside it, it is still over the window. WM_NCMOUSELEAVE tells
// a window the pointer left its non-client parts, for its client area, a
// window inside it or elsewhere.
void UpdateHover(Window* target, bool nonClient = false) {
    auto& s = S();
    // The non-client part is left when the pointer goes to another window or into the client area
    // of the same one. Like trackLeave, the request is used up by the one message.
    if (Window* last = Find(s.lastMouseWindow);
        last && s.lastMouseNonClient && last->trackNonClientLeave && (last != target || !nonClient)) {
        last->trackNonClientLeave = false;
        Post(last->handle, WM_NCMOUSELEAVE, 0, 0);
    }
    // Climbs from the last window and stops at the first one that still holds the new target.
    // Going from a button onto the panel around it tells the button but not the panel; with no
    // target, each tracked window up to the top is told.
    for (Window* w = Find(s.lastMouseWindow); w && !Within(target, w); w = w->parent) {
        if (w->trackLeave) {
            w->trackLeave = false;
            Post(w->handle, WM_MOUSELEAVE, 0, 0);
        }
    }
    s.lastMouseWindow = target ? target->handle : nullptr;
    s.lastMouseNonClient = target && nonClient;
}

// The window the mouse input is for: the capture, else the window under the
// point. The top-level window the windowing system delivered it to goes first
// when the point lies in it: our list may not know how a window manager
// stacked overlapping windows.
Window* MouseTarget(POINT screen, LRESULT* hit, HWND receivedBy = nullptr) {
    auto& s = S();
    // With a capture the hit code is HTCLIENT wherever the pointer is, so the window gets client
    // messages even for points outside it.
    if (Window* cap = Find(s.capture)) {
        *hit = HTCLIENT;
        return cap;
    }
    if (Window* t = Find(receivedBy); t && IsTop(t) && (t->style & WS_VISIBLE) && PtInRect(&t->rect, screen)) {
        LRESULT h = Send(t, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        // The hit test ran foreign code, so the window is looked up again. If it let the point
        // through, the ordinary search below decides.
        if (h != HTTRANSPARENT && (t = Find(receivedBy))) {
            *hit = h;
            LRESULT childHit = HTNOWHERE;
            if (h == HTCLIENT)
                if (Window* c = ChildAt(t, screen, &childHit)) {
                    *hit = childHit;
                    return c;
                }
            return t;
        }
    }
    return WindowAt(screen, hit);
}

// Coordinates go negative when a capture window gets input from outside it: with its client corner
// at (112, 57), the pointer at (100, 60) gives (-12, 3). Readers must use GET_X_LPARAM and
// GET_Y_LPARAM, which keep the sign.
LPARAM ClientPointParam(Window* w, POINT screen) {
    POINT o = ScreenOrigin(w);
    return MAKELPARAM(screen.x - o.x - w->client.left, screen.y - o.y - w->client.top);
}

void SetCursorFor(Window* w, LRESULT hit, UINT mouseMsg) {
    // The hit code is narrowed to a signed 16-bit value because codes such as HTERROR are
    // negative; the default handling reads it back as a short.
    LRESULT handled = Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->handle),
                           MAKELPARAM(static_cast<int>(static_cast<short>(hit)), static_cast<int>(mouseMsg)));
    (void)handled;
}

void KeyStateFromButton(MouseButton b, bool down) {
    int vk = b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
    // Only the down bit changes; the low bit keeps the toggle state.
    BYTE& k = S().asyncKeys[vk];
    k = down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
}

UINT ButtonMessage(MouseButton b, bool down, bool dbl) {
    UINT base = b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // Down, up and double click have consecutive numbers for each button: 0x201, 0x202 and 0x203
    // for the left one.
    if (!down) return base + 1;
    return dbl ? base + 2 : base;
}

// ---------------------------------------------------------------------------
// Timers

Timer* DueTimer(HWND filter) {
    ULONGLONG now = TickNow();
    Timer* best = nullptr;
    for (Timer& t : S().timers) {
        if (filter && t.wnd != filter) continue;
        if (t.due > now) continue;
        // The longest overdue timer wins, so a fast timer cannot keep a slower one from its turn.
        if (!best || t.due < best->due) best = &t;
    }
    return best;
}

// Also wakes the wait when a window stops waiting for its placement.
DWORD TimeToNextTimer() {
    auto& s = S();
    ULONGLONG next = UINT64_MAX;
    for (const Timer& x : s.timers) next = std::min(next, x.due);
    for (const Window* top : s.topLevels)
        if (top->awaitingPlacement) next = std::min(next, top->placementDeadline);
    // Nothing is scheduled: the wait lasts until a message or an event comes.
    if (next == UINT64_MAX) return INFINITE;
    ULONGLONG now = TickNow();
    if (next <= now) return 0;
    // The cap keeps a far-off time from reading as INFINITE, which is 0xFFFFFFFF. Waking early
    // does no harm, as the callers look again and wait anew.
    return static_cast<DWORD>(std::min<ULONGLONG>(next - now, 0x7FFFFFFF));
}

// An input message taken from the queue brings the key state it was made
// with; a key goes to the window that has the focus when it is taken, so keys
// typed ahead follow focus changes made by the keys before them.
// The menu key (Alt or F10) while nothing else was pressed since it went down.
WPARAM& MenuKeyAlone() {
    // Zero means no such key is pending. A first press sets it through the default WM_SYSKEYDOWN
    // handling, other keys and a mnemonic clear it, and WM_SYSKEYUP opens the menu when the key
    // released is still the one stored.
    static WPARAM key = 0;
    return key;
}

// The range ends before WM_MOUSEWHEEL, so RerouteMouse leaves wheel messages to the focused window
// they were posted to.
bool IsClientMouse(UINT msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }
bool IsNonClientMouse(UINT msg) { return msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK; }

// The mouse keys as of the input message being taken.
WPARAM TakenMouseKeys() {
    auto& s = S();
    WPARAM k = 0;
    if (s.keys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Mouse input was routed as it arrived; the capture may have changed since,
// while the messages before it were handled (a press and its release arriving
// together: the press takes the capture). The capture window as it stands
// when the message is taken gets it; input that went to a capture released
// since goes to the window under the pointer.
void RerouteMouse(MSG& m, POINT screen, bool byCapture) {
    const bool client = IsClientMouse(m.message);
    if (!client && !IsNonClientMouse(m.message)) return;
    auto& s = S();
    if (Window* cap = Find(s.capture)) {
        // Already a client message for the capture window: its coordinates and keys stand as they
        // were posted.
        if (cap->handle == m.hwnd && client) return;
        m.hwnd = cap->handle;
        // The client and non-client messages run in the same order, so the distance to the move
        // message carries over: 0xA1, a left press on the frame, becomes 0x201. The parameters
        // have to be rebuilt too, as a non-client message carries the hit code and screen
        // coordinates.
        if (!client) m.message = m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        m.wParam = TakenMouseKeys();
        m.lParam = ClientPointParam(cap, screen);
        return;
    }
    // Without a capture, then or now, the window chosen on arrival is still the right one.
    if (!byCapture) return;
    LRESULT hit = HTNOWHERE;
    Window* w = WindowAt(screen, &hit);
    // With no window there, or one behind a modal dialog, the message stays with the former
    // capture window.
    if (!w || (Root(w)->style & WS_DISABLED)) return;
    const UINT plain = client ? m.message : m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    m.hwnd = w->handle;
    if (hit == HTCLIENT) {
        m.message = plain;
        m.wParam = TakenMouseKeys();
        m.lParam = ClientPointParam(w, screen);
    } else {
        // The other way round from above: the pointer is over a frame, so the message takes its
        // non-client number, the hit code and the screen point.
        m.message = plain - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(screen.x, screen.y);
    }
}

void ApplyInputState(MSG& m) {
    auto& s = S();
    // Any other key taken from the queue ends the menu key's "alone", also one
    // that a control handles without the default procedure (Alt+Down opening
    // a drop-down, whose release of Alt must not open the menu).
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam != VK_MENU && m.wParam != VK_F10)
        MenuKeyAlone() = 0;
    auto& states = s.inputStates;
    for (auto it = states.begin(); it != states.end(); ++it) {
        const MSG& x = it->msg;
        // The oldest entry with equal fields is the one. A message without an entry, such as one
        // posted by the program itself, passes through unchanged.
        if (x.hwnd == m.hwnd && x.message == m.message && x.wParam == m.wParam && x.lParam == m.lParam) {
            // Must come before RerouteMouse, which reads the buttons and modifiers from this
            // state.
            std::copy(it->keys.begin(), it->keys.end(), s.keys);
            // Copied out because the erase below makes the iterator invalid.
            const POINT screen = it->screen;
            const bool byCapture = it->byCapture;
            // Older entries go as well: the queue gave out this message before theirs, so they are
            // no longer waited for.
            states.erase(states.begin(), it + 1);
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
                // The focus as of now, else the active window, else the window it was posted to.
                HWND target = Find(s.focus) ? s.focus : (Find(s.active) ? s.active : nullptr);
                if (target) m.hwnd = target;
            }
            RerouteMouse(m, screen, byCapture);
            return;
        }
    }
}

// Posts an input message with the key state it comes with.
void PostInput(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& s = S();
    State::InputState st;
    st.msg = MSG{wnd, msg, wp, lp, 0, {}};
    std::copy(std::begin(s.asyncKeys), std::end(s.asyncKeys), st.keys.begin());
    st.screen = s.cursorPos;
    // Remembered so that the message can be routed anew if the capture is released before it is
    // taken.
    st.byCapture = s.capture && s.capture == wnd;
    s.inputStates.push_back(st);
    // Entries whose message is never taken by ApplyInputState would otherwise pile up; the oldest
    // is dropped first.
    if (s.inputStates.size() > 4096) s.inputStates.pop_front();
    PostMessage(wnd, msg, wp, lp);
}

// Both bounds zero mean no filter.
bool Matches(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// The one place where messages come from: queued ones first, then a made-up WM_PAINT, then a
// made-up WM_TIMER. Painting and timers therefore wait until the queue has nothing that passes the
// filter. Threads other than the main one have their queue and nothing else.
bool Retrieve(MSG* msg, HWND wnd, UINT lo, UINT hi, bool remove) {
    auto q = CurrentThreadQueue();
    TMessageFilter filter{wnd, lo, hi};
    if (q->Peek(*msg, remove, filter)) {
        // The key state moves on when a message is really taken; looking at it leaves GetKeyState
        // as it was.
        if (remove && IsGuiThread()) ApplyInputState(*msg);
        return true;
    }
    if (!IsGuiThread()) return false;
    if (Matches(WM_PAINT, lo, hi)) {
        // The message is not used up by being retrieved. It comes again until the window's update
        // region and frame flag are cleared, which PaintNow sees to.
        if (Window* w = FindPaint(wnd)) {
            *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), S().cursorPos};
            return true;
        }
    }
    if (Matches(WM_TIMER, lo, hi)) {
        if (Timer* t = DueTimer(wnd)) {
            *msg = MSG{t->wnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), GetTickCount(), S().cursorPos};
            // Counted from now and not from the missed time, so a late timer does not fire in a
            // burst. A 100 ms timer due at 1000 and taken at 1350 is next due at 1450.
            if (remove) t->due = TickNow() + t->interval;
            return true;
        }
    }
    return false;
}

}  // namespace

// ===========================================================================
// Classes

ATOM RegisterClass(const WNDCLASS* wc) {
    EnsureGuiThread();
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
    auto& s = S();
    std::string key = Upper(wc->lpszClassName);
    // Names are compared without regard to case, so "button" is refused once "Button" exists.
    if (s.classes.count(key)) return 0;
    WindowClass cls{wc->lpszClassName, *wc};
    cls.wc.lpszClassName = nullptr;
    cls.wc.lpszMenuName = nullptr;
    s.classes.emplace(key, std::move(cls));
    // Non-zero as the sign of success; the first class gets 0xC001. Classes are found by name, not
    // by this number.
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

// Existing windows go on working, because CreateWindowEx copied what they need from the class.
BOOL UnregisterClass(const char* className, HINSTANCE) { return S().classes.erase(Upper(className)) ? TRUE : FALSE; }

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
    auto& s = S();
    auto it = s.classes.find(Upper(className));
    if (it == s.classes.end()) return FALSE;
    if (wc) {
        *wc = it->second.wc;
        wc->lpszClassName = it->second.name.c_str();
    }
    return TRUE;
}

int GetClassName(HWND wnd, char* buffer, int size) {
    Window* w = Find(wnd);
    if (!w || !buffer || size <= 0) return 0;
    // Cuts the name to leave room for the closing zero: a buffer of 5 takes "Butt" of "Button" and
    // the result is 4.
    int n = std::min<int>(static_cast<int>(w->className.size()), size - 1);
    std::memcpy(buffer, w->className.data(), n);
    buffer[n] = 0;
    return n;
}

DWORD GetClassLong(HWND wnd, int index) {
    Window* w = Find(wnd);
    return (w && index == GCL_STYLE) ? w->classStyle : 0;
}

DWORD SetClassLong(HWND wnd, int index, LONG value) {
    Window* w = Find(wnd);
    if (!w || index != GCL_STYLE) return 0;
    DWORD old = w->classStyle;
    // The style is stored with each window, so this changes the one window and neither the class
    // nor its other windows.
    w->classStyle = static_cast<DWORD>(value);
    return old;
}

// ===========================================================================
// Creation

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentWnd, HMENU menu, HINSTANCE instance, void* param) {
    EnsureGuiThread();
    auto& s = S();
    auto cit = s.classes.find(Upper(className));
    if (cit == s.classes.end()) return nullptr;
    Window* parent = nullptr;
    HWND owner = nullptr;
    // A child needs a living parent. For other windows the same argument names the owner, and an
    // owner given as a child window is replaced by its top-level window.
    if (style & WS_CHILD) {
        parent = Find(parentWnd);
        if (!parent) return nullptr;
    } else if (parentWnd) {
        Window* o = Find(parentWnd);
        if (!o) return nullptr;
        owner = Root(o)->handle;
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = 400;
        height = 300;
    }
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    HWND h = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    w->handle = h;
    w->className = cit->second.name;
    w->classStyle = cit->second.wc.style;
    w->background = cit->second.wc.hbrBackground;
    w->classCursor = cit->second.wc.hCursor;
    w->proc = cit->second.wc.lpfnWndProc;
    // The window starts hidden and is shown at the very end, so it has its client area and has
    // handled WM_CREATE before it is drawn. The CREATESTRUCT below still carries the style as
    // asked.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parent;
    w->owner = owner;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    // A first guess, so that handlers of early messages find something sensible; RecalcClient
    // replaces it after WM_NCCREATE.
    w->client = RECT{0, 0, W(w->rect), H(w->rect)};
    // For a child this argument carries its control id.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    // Registered before the first message, because the procedure reaches its window through the
    // handle.
    s.windows.emplace(h, std::move(owned));
    {
        std::lock_guard lock(gLiveMutex);
        gLive.insert(h);
    }
    LinkAt(w, HWND_TOP);
    if (!parent) {
        // Sized when first drawn or shown: a form is often resized (or
        // maximised) before that, and one never shown needs no pixels.
        w->surface = CreateGdiSurface(1, 1);
        w->surfaceStale = true;
        BridgeTopLevelCreated(h);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentWnd;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A procedure refuses the window by answering 0 here or -1 to WM_CREATE; the half-made window
    // is then destroyed and the caller gets null. A handler may also have destroyed it, hence the
    // lookups between the steps.
    bool ok = Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
    if (ok && (w = Find(h))) {
        RecalcClient(w);
        ok = Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
    }
    if (!ok || !(w = Find(h))) {
        if (Find(h)) DestroyWindow(h);
        return nullptr;
    }
    // The first size and position are reported here, since no SetWindowPos took place that would
    // have led to them.
    Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(W(w->client), H(w->client)));
    if ((w = Find(h))) Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if ((w = Find(h)) && (style & WS_VISIBLE)) ShowWindow(h, SW_SHOW);
    // Being shown can end in the window's destruction too, and then the handle is not returned.
    return Find(h) ? h : nullptr;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND wnd) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    auto& s = S();
    // Owned windows go first.
    std::vector<HWND> ownedWindows;
    for (Window* t : s.topLevels)
        if (t->owner == wnd) ownedWindows.push_back(t->handle);
    for (HWND o : ownedWindows) DestroyWindow(o);
    w = Find(wnd);
    if (!w) return FALSE;
    // Taken down now, because after DestroyTree nothing can be read from the window and the parent
    // still has to repaint the place it covered.
    bool wasVisible = VisibleChain(w);
    QRect area = ToQ(w->rect);
    Window* parent = w->parent;
    HWND parentHandle = parent ? parent->handle : nullptr;
    if (Find(s.capture)) {
        // The capture may be held by a descendant, so the search climbs from the capture window.
        for (Window* c = Find(s.capture); c; c = c->parent)
            if (c == w) {
                ReleaseCapture();
                break;
            }
    }
    // Done while the window is alive, so the focused window inside it still gets its WM_KILLFOCUS.
    DropFocusInside(w);
    if (IsTop(w) && s.active == wnd) {
        // Cleared first, so ActivateTop sees no old active window and sends no deactivation to the
        // one being destroyed.
        s.active = nullptr;
        if (Window* o = Find(w->owner); o && VisibleChain(o)) ActivateTop(o, false);
    }
    if ((w = Find(wnd))) DestroyTree(w);
    if (wasVisible && parentHandle)
        if (Window* p = Find(parentHandle)) InvalidateUncovered(p, QRegion(area), nullptr);
    return TRUE;
}

BOOL IsWindow(HWND wnd) {
    // Another thread must not look into the window table, which has no lock; it asks the guarded
    // set of live handles.
    if (!IsGuiThread()) {
        std::lock_guard lock(gLiveMutex);
        return gLive.count(wnd) ? TRUE : FALSE;
    }
    return Find(wnd) ? TRUE : FALSE;
}

// ===========================================================================
// Procedures

LONG_PTR GetWindowLongPtr(HWND wnd, int index) {
    Window* w = Find(wnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value) {
    Window* w = Find(wnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(wnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    // Stores the bits and nothing more: no repaint, no new client area, no showing or hiding.
    // After changing frame styles, SetWindowPos with SWP_FRAMECHANGED makes them count.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = value; break;
    case GWLP_HWNDPARENT:
        // Sets the owner of a top-level window, taken up to its own top-level window. For a child
        // the value is ignored; SetParent moves children.
        if (IsTop(w)) {
            Window* o = Find(reinterpret_cast<HWND>(value));
            w->owner = o ? Root(o)->handle : nullptr;
        }
        break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLong(HWND wnd, int index) { return static_cast<LONG>(GetWindowLongPtr(wnd, index)); }
LONG SetWindowLong(HWND wnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(wnd, index, index == GWL_STYLE || index == GWL_EXSTYLE
                                                              ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                              : value));
}

LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc) return DefWindowProc(wnd, msg, wp, lp);
    return proc(wnd, msg, wp, lp);
}

BOOL SetWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
    Window* w = Find(wnd);
    if (!w || !proc) return FALSE;
    for (Subclass& sc : w->subclasses)
        if (!sc.removed && sc.proc == proc && sc.id == id) {
            sc.refData = refData;
            return TRUE;
        }
    // At the back, so the newest hook is called first. A chain already running does not meet it,
    // since that walks towards older hooks.
    w->subclasses.push_back(Subclass{proc, id, refData});
    return TRUE;
}

BOOL RemoveWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    for (Subclass& sc : w->subclasses)
        if (!sc.removed && sc.proc == proc && sc.id == id) {
            // Marked first; the entry is erased at once unless a chain of this window is running.
            // CallChainFrom skips marked hooks, so it is not called again in either case.
            sc.removed = true;
            PurgeRemovedSubclasses(w);
            return TRUE;
        }
    return FALSE;
}

BOOL GetWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    for (Subclass& sc : w->subclasses)
        if (!sc.removed && sc.proc == proc && sc.id == id) {
            if (refData) *refData = sc.refData;
            return TRUE;
        }
    return FALSE;
}

LRESULT DefSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& chain = S().chain;
    Window* w = Find(wnd);
    if (!w) return 0;
    // From the innermost frame outwards, as a hook may have sent further messages to the same
    // window: the hook running last is the one calling.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (it->window == w) return CallChainFrom(w, it->position, msg, wp, lp);
    // Called from outside a hook: the chain is passed by and the window's own procedure gets the
    // message.
    return w->proc ? w->proc(wnd, msg, wp, lp) : DefWindowProc(wnd, msg, wp, lp);
}

namespace {
// A size or move command a window sent itself (a size grip, a drag handle):
// the window follows the mouse until the left button comes up. A hidden
// window holds the capture meanwhile, so the window's own mouse handling
// sees none of the drag.
struct SizeMoveDrag {
    // Null while no drag is going on; the tracker window below outlives the drag and serves the
    // next one.
    HWND wnd = nullptr;
    HWND tracker = nullptr;
    WPARAM command = 0;   // SC_MOVE, or SC_SIZE plus the edges dragged (1 .. 8)
    POINT start{};
    RECT rect{};          // where the window was when the drag began
};

SizeMoveDrag& SizeMoveState() {
    static SizeMoveDrag d;
    return d;
}

void SizeMoveFollow(POINT p) {
    SizeMoveDrag& d = SizeMoveState();
    Window* w = Find(d.wnd);
    if (!w) return;
    const int dx = p.x - d.start.x, dy = p.y - d.start.y;
    // Computed from the starting rectangle and the whole distance moved. Adding up single steps
    // would lose the pointer once a limit had been reached.
    RECT r = d.rect;
    if ((d.command & 0xFFF0) == SC_MOVE) {
        OffsetRect(&r, dx, dy);
    } else {
        // 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom left, 8 bottom
        // right. The opposite edge stays put: a window from 0 to 100 without insets, dragged by
        // its right edge 150 to the left, stops at a right edge of 1.
        const int edges = static_cast<int>(d.command & 0x0F);
        // Never smaller than the frame and one client pixel each way.
        const RECT in = DefaultInsets(w);
        const int minW = in.left + in.right + 1, minH = in.top + in.bottom + 1;
        if (edges == 1 || edges == 4 || edges == 7) r.left = std::min(r.left + dx, r.right - minW);
        if (edges == 2 || edges == 5 || edges == 8) r.right = std::max(r.right + dx, r.left + minW);
        if (edges == 3 || edges == 4 || edges == 5) r.top = std::min(r.top + dy, r.bottom - minH);
        if (edges == 6 || edges == 7 || edges == 8) r.bottom = std::max(r.bottom + dy, r.top + minH);
    }
    // Spares the window a round of position messages when the limits held it where it was.
    if (EqualRect(&r, &w->rect)) return;
    SetWindowPos(d.wnd, nullptr, r.left, r.top, W(r), H(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeMoveEnd() {
    SizeMoveDrag& d = SizeMoveState();
    HWND wnd = d.wnd;
    // Cleared before the capture is released: the release sends WM_CAPTURECHANGED to the tracker,
    // which would otherwise end the drag as well and send WM_EXITSIZEMOVE twice.
    d.wnd = nullptr;
    if (GetCapture() == d.tracker) ReleaseCapture();
    if (Window* w = Find(wnd)) Send(w, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT SizeMoveTrackerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (!SizeMoveState().wnd) return 0;
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The tracker's coordinates count from its own corner; the drag works with screen points.
        ClientToScreen(wnd, &p);
        SizeMoveFollow(p);
        // The button came up (also where another window took that message).
        if (msg == WM_LBUTTONUP || !(wp & MK_LBUTTON)) SizeMoveEnd();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the window stays where the drag left it.
        if (SizeMoveState().wnd && reinterpret_cast<HWND>(lp) != wnd) {
            // The drag is over before the window hears of it, so a new drag may start from inside
            // the handler.
            HWND dragged = SizeMoveState().wnd;
            SizeMoveState().wnd = nullptr;
            if (Window* w = Find(dragged)) Send(w, WM_EXITSIZEMOVE, 0, 0);
        }
        return 0;
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

void SizeMoveStart(HWND wnd, WPARAM command) {
    SizeMoveDrag& d = SizeMoveState();
    // One drag at a time: an earlier one is closed properly, with its WM_EXITSIZEMOVE.
    if (d.wnd) SizeMoveEnd();
    Window* w = Find(wnd);
    // Only while the left button is held: a press already released drags nothing.
    if (!w || GetAsyncKeyState(VK_LBUTTON) >= 0) return;
    if (!Find(d.tracker)) {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = SizeMoveTrackerProc;
            wc.lpszClassName = "KwSizeMoveTracker";
            RegisterClass(&wc);
            registered = true;
        }
        // Hidden and of no size; it exists to hold the capture. Creating it sends messages, so the
        // dragged window is looked up again afterwards.
        d.tracker = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "KwSizeMoveTracker", "", WS_POPUP, 0, 0, 0,
                                   0, nullptr, nullptr, nullptr, nullptr);
        if (!d.tracker || !(w = Find(wnd))) return;
    }
    d.wnd = wnd;
    d.command = command;
    d.rect = w->rect;
    GetCursorPos(&d.start);
    Send(w, WM_ENTERSIZEMOVE, 0, 0);
    // The handler of WM_ENTERSIZEMOVE may have ended or replaced the drag; then the mouse is left
    // alone.
    if (d.wnd == wnd) SetCapture(d.tracker);
}
}  // namespace

// What a window does with messages its own procedure passes on. Several cases lead back into other
// functions here, so a case that sends more than one message looks its window up in between.
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(wnd);
    if (!w) return 0;
    auto& s = S();
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        if (cs && cs->lpszName) {
            w->text = cs->lpszName;
            if (IsTop(w)) BridgeTopLevelTitle(wnd, w->text.c_str());
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
        if (!p) return 0;
        RECT in = DefaultInsets(w);
        RECT& r = p->rgrc[0];
        r.left += in.left;
        r.top += in.top;
        // Keeps a window smaller than its frame from getting an inverted client area: with a width
        // of 10, a left inset of 3 and a right one of 20, the client runs from 3 to 3.
        r.right = std::max(r.left, r.right - in.right);
        r.bottom = std::max(r.top, r.bottom - in.bottom);
        return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT: DefaultNcPaint(w); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: {
        // Answering 0 says that nothing was erased, and BeginPaint passes that on as fErase.
        if (!w->background) return 0;
        RECT r{0, 0, W(w->client), H(w->client)};
        FillRect(reinterpret_cast<HDC>(wp), &r, w->background);
        return 1;
    }
    case WM_PAINT: {
        if (wp) return 0;   // painting into a given DC: nothing to paint by default
        PAINTSTRUCT ps;
        // Enough to settle the paint: BeginPaint sends the frame and background messages and
        // empties the update region.
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and it asks its own parent first, so the outermost window may
        // choose the cursor for everything in it. An answer of TRUE ends the matter.
        if (w->parent && Send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        short hit = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        if (hit == HTERROR) {
            WORD mouse = HIWORD(static_cast<std::uintptr_t>(lp));
            if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
            return FALSE;
        }
        if (hit == HTCLIENT) {
            // Asked on behalf of a child's client area: declining lets the child set its own class
            // cursor.
            if (reinterpret_cast<HWND>(wp) != wnd) return FALSE;
            SetCursor(w->classCursor ? w->classCursor : StandardCursor(IDC_ARROW));
            return TRUE;
        }
        SetCursor(SizingCursor(hit));
        return TRUE;
    }
    case WM_MOUSEACTIVATE: {
        if (w->parent) {
            LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wp, lp);
            // A parent's answer other than 0 decides whether the press activates.
            if (r) return r;
        }
        return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            // The top-level window takes the focus itself only when the focus is neither in it
            // already nor on its way to a window in it.
            Window* f = Find(s.focus);
            bool inside = f && Root(f) == w;
            bool requested = false;
            if (Window* req = Find(s.focusRequest)) requested = Root(req) == w;
            if (!inside && !requested && !(w->style & WS_DISABLED)) SetFocus(wnd);
        }
        return 0;
    case WM_CLOSE: DestroyWindow(wnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits carry details, such as the edge of a size command, and are masked off
        // for the comparison.
        switch (wp & 0xFFF0) {
        case SC_CLOSE: Send(w, WM_CLOSE); return 0;
        case SC_MINIMIZE: ShowWindow(wnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(wnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(wnd, SW_RESTORE); return 0;
        case SC_SIZE:
        case SC_MOVE: SizeMoveStart(wnd, wp); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN: {
        // Alt or F10 pressed and released alone opens the menu bar of the top-level window.
        if (!(lp & KF_REPEAT_BIT)) MenuKeyAlone() = (wp == VK_MENU || wp == VK_F10) ? wp : 0;
        // Posted, so that the handling of this key is over before the window may be destroyed.
        if (wp == VK_F4 && (lp & KF_ALTDOWN_BIT)) PostMessage(Root(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    case WM_KEYDOWN: MenuKeyAlone() = 0; return 0;
    case WM_KEYUP:
        // The context-menu key asks the focused window for its menu, placed by
        // the window itself (no point given).
        if (wp == VK_APPS) Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_SYSKEYUP:
        // The stored key must be the one released; after Alt+X it is zero and the release opens
        // nothing.
        if ((wp == VK_MENU || wp == VK_F10) && MenuKeyAlone() == wp) {
            MenuKeyAlone() = 0;
            Send(Root(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt+letter no control took: the menu bar's mnemonic.
        MenuKeyAlone() = 0;
        Send(Root(w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE))
            Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // A changed frame reports a size as well, because the client area may differ while the
        // rectangle is the same.
        if ((w = Find(wnd)) && (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED))) {
            WPARAM type = w->maximized ? SIZE_MAXIMIZED : w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
            Send(w, WM_SIZE, type, MAKELPARAM(W(w->client), H(w->client)));
        }
        return 0;
    }
    case WM_SETTEXT:
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
        if (IsTop(w)) BridgeTopLevelTitle(wnd, w->text.c_str());
        return TRUE;
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lp);
        int size = static_cast<int>(wp);
        if (!buf || size <= 0) return 0;
        // Cut to fit and closed with a zero; the result does not count the zero. WM_GETTEXTLENGTH
        // tells the full length.
        int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETREDRAW:
        // Drawing is suspended by hiding the window without repainting, and resumed likewise.
        if (wp)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Passed up until an ancestor handles it; at the top-level window it ends.
        if (w->parent) return Send(w->parent, msg, wp, lp);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(wnd, &p);
        // Releasing the right button asks for a context menu at that point, now in screen
        // coordinates. A child that does not handle it hands it to its parent through the case
        // above.
        Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CANCELMODE:
        if (s.capture == wnd) ReleaseCapture();
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        PressNonClientScrollBar(wnd, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    default: return 0;
    }
}

// ===========================================================================
// Tree

HWND GetParent(HWND wnd) {
    Window* w = Find(wnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent->handle;
    return w->owner;
}

HWND SetParent(HWND wnd, HWND newParent) {
    Window* w = Find(wnd);
    if (!w) return nullptr;
    Window* p = Find(newParent);
    if (newParent && !p) return nullptr;
    for (Window* x = p; x; x = x->parent)
        if (x == w) return nullptr;   // a window cannot go inside itself
    HWND old = w->parent ? w->parent->handle : nullptr;
    if (w->parent == p) return old;
    bool visible = VisibleChain(w);
    // Has to happen while the window still belongs to the old parent, as its rectangle counts from
    // there.
    if (visible && w->parent) InvalidateUncovered(w->parent, QRegion(ToQ(w->rect)), w);
    if (visible) DropFocusInside(w);
    // Read before the parent changes; it gives the place on the screen that a new top-level window
    // keeps.
    POINT screen = ScreenOrigin(w);
    Unlink(w);
    // A child paints into the surface of its top-level window, so a window that becomes a child
    // gives up its own.
    if (!w->parent && w->surface) {
        BridgeTopLevelDestroyed(wnd);
        DestroyGdiSurface(w->surface);
        w->surface = nullptr;
    }
    w->parent = p;
    if (p) {
        w->style |= WS_CHILD;
        w->owner = nullptr;
    } else {
        // Becomes top-level where it was on the screen.
        w->style &= ~WS_CHILD;
        int width = W(w->rect), height = H(w->rect);
        w->rect = RECT{screen.x, screen.y, screen.x + width, screen.y + height};
    }
    LinkAt(w, HWND_TOP);
    if (!p) {
        // Made at the full size at once, with no waiting for first use as in CreateWindowEx.
        w->surface = CreateGdiSurface(W(w->rect), H(w->rect));
        w->surfaceStale = false;
        BridgeTopLevelCreated(wnd);
        BridgeTopLevelTitle(wnd, w->text.c_str());
        BridgeTopLevelMoved(wnd, w->rect);
        if (w->style & WS_VISIBLE) BridgeTopLevelShown(wnd, true, false);
    }
    InvalidateWhole(w);
    return old;
}

HWND GetWindow(HWND wnd, UINT cmd) {
    Window* w = Find(wnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (cmd == GW_OWNER) return IsTop(w) ? w->owner : nullptr;
    // Both lists run from the top-most window down, so the next one is the window directly beneath
    // and the previous one the window directly above.
    auto& list = w->parent ? w->parent->children : S().topLevels;
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return (it + 1) != list.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it != list.begin() ? (*(it - 1))->handle : nullptr;
    default: return nullptr;
    }
}

HWND GetAncestor(HWND wnd, UINT flags) {
    Window* w = Find(wnd);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : kDesktop;
    case GA_ROOT: return Root(w)->handle;
    // Climbs from owner to owner: for a dialog owned by a form that is owned by a main window, the
    // result is the main window.
    case GA_ROOTOWNER: {
        Window* r = Root(w);
        while (Window* o = Find(r->owner)) r = Root(o);
        return r->handle;
    }
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND wnd) {
    if (!wnd || wnd == kDesktop) return S().topLevels.empty() ? nullptr : S().topLevels.front()->handle;
    return GetWindow(wnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND wnd) {
    Window* p = Find(parent);
    Window* w = Find(wnd);
    if (!p || !w) return FALSE;
    for (Window* x = w->parent; x; x = x->parent)
        if (x == p) return TRUE;
    return FALSE;
}

HWND GetDesktopWindow() { return kDesktop; }

namespace {
bool EnumChildren(Window* w, WNDENUMPROC proc, LPARAM lp) {
    // The callback may destroy or add windows, so the handles are copied first and each is checked
    // before its turn. Windows added meanwhile at this level are not visited.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) {
        Window* c = Find(k);
        if (!c) continue;
        if (!proc(k, lp)) return false;
        // False goes up through the levels and ends the enumeration as a whole, not just this
        // branch.
        if ((c = Find(k)) && !EnumChildren(c, proc, lp)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
    Window* w = Find(parent);
    if (!w || !proc) return FALSE;
    EnumChildren(w, proc, lp);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp) {
    std::vector<HWND> tops;
    for (Window* t : S().topLevels) tops.push_back(t->handle);
    for (HWND t : tops)
        if (Find(t) && !proc(t, lp)) break;
    return TRUE;
}

// ===========================================================================
// Geometry

BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    WINDOWPOS pos;
    pos.hwnd = wnd;
    pos.hwndInsertAfter = insertAfter;
    // Filled in with the current values where a flag says to keep them, so a WM_WINDOWPOSCHANGING
    // handler sees the complete outcome.
    pos.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    pos.cx = (flags & SWP_NOSIZE) ? W(w->rect) : std::max(0, width);
    pos.cy = (flags & SWP_NOSIZE) ? H(w->rect) : std::max(0, height);
    pos.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = Find(wnd))) return FALSE;
    }
    // The handler may have altered the flags and the numbers. From here on pos and these flags are
    // what counts, not the arguments.
    flags = pos.flags;
    pos.cx = std::max(0, pos.cx);
    pos.cy = std::max(0, pos.cy);

    // The state before the change: what has to be repainted and reported is found by comparing
    // with it.
    const RECT oldRect = w->rect;
    const RECT oldClient = w->client;
    const bool wasVisible = VisibleChain(w);
    const bool moved = pos.x != oldRect.left || pos.y != oldRect.top;
    const bool sized = pos.cx != W(oldRect) || pos.cy != H(oldRect);
    bool zChanged = false;

    if (!(flags & SWP_NOZORDER)) {
        auto& list = w->parent ? w->parent->children : S().topLevels;
        std::vector<Window*> before = list;
        LinkAt(w, pos.hwndInsertAfter);
        // Compares the whole order, so asking for the place the window already has causes no
        // repaint.
        zChanged = before != list;
        if (IsTop(w)) {
            if (pos.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (pos.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        }
    }
    // Set before RecalcClient, which starts from the new rectangle.
    w->rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    if (sized || (flags & SWP_FRAMECHANGED)) RecalcClient(w);
    if (!(w = Find(wnd))) return FALSE;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool nowVisible = VisibleChain(w);

    if (IsTop(w)) {
        if ((flags & SWP_SHOWWINDOW) && !wasVisible && (w->style & WS_MAXIMIZE) && BridgeRunning()) {
            // Raised before the surface is looked at below, so the size now known does not cost a
            // resize that the window manager's own size would undo.
            w->awaitingPlacement = true;
            w->placementDeadline = TickNow() + kPlacementWaitMs;
        }
        if (sized && w->surface) {
            if (w->awaitingPlacement || w->surfaceStale)
                w->surfaceStale = true;
            else
                ResizeGdiSurface(w->surface, W(w->rect), H(w->rect));
        }
        if (moved || sized || (flags & SWP_FRAMECHANGED)) RequestPlacement(wnd);
        // The windowing system shows it once it is painted (PresentAll at idle);
        // a maximised one first, as the window manager gives it its size then.
        if ((flags & SWP_SHOWWINDOW) && !wasVisible) BridgeTopLevelShown(wnd, true, !(flags & SWP_NOACTIVATE));
        if ((flags & SWP_HIDEWINDOW) && wasVisible) {
            w->awaitingPlacement = false;
            BridgeTopLevelShown(wnd, false, false);
        }
        // Our list cannot see what the window manager restacked: a window
        // asked to the top is raised there even when the list had it on top.
        const bool toTop = !(flags & SWP_NOZORDER) &&
                           (pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST);
        if ((w = Find(wnd)) && nowVisible && toTop) {
            // Brings the owned windows up as well; LinkAt above moved this one alone.
            RaiseInList(w);
            RequestActivation(wnd, !(flags & SWP_NOACTIVATE));
        }
    }
    if (!(w = Find(wnd))) return FALSE;

    if (!(flags & SWP_NOREDRAW)) {
        if (wasVisible && !nowVisible) {
            if (w->parent) InvalidateUncovered(w->parent, QRegion(ToQ(oldRect)), w);
        } else if (!wasVisible && nowVisible) {
            InvalidateWhole(w);
        } else if (nowVisible) {
            if (w->parent && (moved || sized)) {
                // The strip left behind is the parent's to paint. A child 100 wide moved 10 to the
                // right uncovers its first 10 columns.
                InvalidateUncovered(w->parent, QRegion(ToQ(oldRect)) - QRegion(ToQ(w->rect)), w);
            }
            bool clientMoved = oldClient.left != w->client.left || oldClient.top != w->client.top;
            // A moved child has to be drawn again, since its pixels sit at the old place in the
            // shared surface. A top-level window takes its surface along and needs nothing for a
            // move.
            if ((moved && w->parent) || zChanged || (flags & SWP_FRAMECHANGED) || clientMoved) {
                InvalidateWhole(w);
            } else if (sized) {
                bool hredraw = (w->classStyle & CS_HREDRAW) && W(w->client) != W(oldClient);
                bool vredraw = (w->classStyle & CS_VREDRAW) && H(w->client) != H(oldClient);
                if (hredraw || vredraw) {
                    InvalidateClient(w, QRegion(0, 0, W(w->client), H(w->client)), true, 1);
                } else {
                    // The new part alone: growing from 100 by 50 to 120 by 50 repaints the columns
                    // from 100 to 119. A shrunken client gives an empty strip.
                    QRegion strips = QRegion(0, 0, W(w->client), H(w->client)) -
                                     QRegion(0, 0, W(oldClient), H(oldClient));
                    InvalidateClient(w, strips, true, 0);
                }
                RECT in = DefaultInsets(w);
                if (w->client.left || w->client.top || W(w->client) != W(w->rect) || H(w->client) != H(w->rect) ||
                    in.left || in.right)
                    w->framePending = true;
            }
        }
    }
    if (wasVisible && !nowVisible) DropFocusInside(w);

    if (!(w = Find(wnd))) return TRUE;
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = W(w->rect);
    pos.cy = H(w->rect);
    // The flags now say what really happened, and the default handling of WM_WINDOWPOSCHANGED
    // sends WM_SIZE and WM_MOVE by them.
    if (!sized && !(flags & SWP_FRAMECHANGED)) pos.flags |= SWP_NOSIZE;
    if (!moved) pos.flags |= SWP_NOMOVE;
    Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Comes last, so the window knows its size and place before it hears of its activation. The
    // lookup is needed since the message above may have destroyed it.
    if ((w = Find(wnd)) && IsTop(w) && (flags & SWP_SHOWWINDOW) && !wasVisible && !(flags & SWP_NOACTIVATE) &&
        !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_DISABLED))
        ActivateTop(w, false);
    return TRUE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(wnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND wnd) { return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND wnd, RECT* rect) {
    Window* w = Find(wnd);
    if (!rect) return FALSE;
    if (wnd == kDesktop) {
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    if (!w) return FALSE;
    POINT o = ScreenOrigin(w);
    *rect = RECT{o.x, o.y, o.x + W(w->rect), o.y + H(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
    if (!rect) return FALSE;
    if (wnd == kDesktop) return GetWindowRect(wnd, rect);
    Window* w = Find(wnd);
    if (!w) return FALSE;
    *rect = RECT{0, 0, W(w->client), H(w->client)};
    return TRUE;
}

BOOL ClientToScreen(HWND wnd, POINT* p) {
    Window* w = Find(wnd);
    if (!p) return FALSE;
    if (wnd == kDesktop) return TRUE;
    if (!w) return FALSE;
    POINT o = ScreenOrigin(w);
    p->x += o.x + w->client.left;
    p->y += o.y + w->client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND wnd, POINT* p) {
    Window* w = Find(wnd);
    if (!p) return FALSE;
    if (wnd == kDesktop) return TRUE;
    if (!w) return FALSE;
    POINT o = ScreenOrigin(w);
    p->x -= o.x + w->client.left;
    p->y -= o.y + w->client.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    // Null and the desktop both stand for screen coordinates, with an offset of zero.
    if (from && from != kDesktop && !ClientToScreen(from, &a)) return 0;
    if (to && to != kDesktop && !ClientToScreen(to, &b)) return 0;
    // The same shift serves all points. From a client corner at (112, 57) to one at (100, 50) it
    // is (12, 7), which is also the packed result.
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT screen) {
    LRESULT hit = HTNOWHERE;
    Window* w = WindowAt(screen, &hit);
    return w ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client) { return ChildWindowFromPointEx(parent, client, CWP_ALL); }

HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags) {
    Window* p = Find(parent);
    if (!p) return nullptr;
    RECT cr{0, 0, W(p->client), H(p->client)};
    if (!PtInRect(&cr, client)) return nullptr;
    // Looks at the direct children, from the top down, and does not go deeper; their rectangles
    // are in this window's client coordinates like the point. A point on no child gives the parent
    // itself.
    for (Window* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->rect, client)) return c->handle;
    }
    return parent;
}

int SetWindowRgn(HWND wnd, HRGN region, BOOL redraw) {
    Window* w = Find(wnd);
    if (!w) return 0;
    // The window owns its region, so the old one is freed here. The caller must not use or delete
    // the new one after handing it over.
    if (w->windowRegion) DeleteObject(w->windowRegion);
    w->windowRegion = region;
    if (redraw) {
        // What the window no longer covers is the parent's to paint again.
        if (w->parent && region) {
            QRegion uncovered = QRegion(0, 0, W(w->rect), H(w->rect)) - GdiQRegion(region);
            uncovered.translate(w->rect.left, w->rect.top);
            InvalidateClient(w->parent, uncovered, true, 0);
        }
        InvalidateWhole(w);
    }
    return 1;
}

int GetWindowRgn(HWND wnd, HRGN region) {
    Window* w = Find(wnd);
    if (!w || !w->windowRegion || !region) return ERROR;
    // Copies into the caller's region; the window keeps its own.
    return CombineRgn(region, w->windowRegion, nullptr, RGN_COPY);
}

// ===========================================================================
// State

BOOL ShowWindow(HWND wnd, int cmd) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    // The window's own bit, so a child of a hidden parent can count as shown here.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    switch (cmd) {
    case SW_HIDE:
        // Already hidden: no message goes out.
        if (!wasVisible) return FALSE;
        Send(w, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if ((w = Find(wnd)) && IsTop(w) && S().active == wnd) {
            // Cleared before the message, so a handler that asks for the active window no longer
            // gets this one. The owner, if it shows, takes over.
            S().active = nullptr;
            Send(w, WM_ACTIVATE, WA_INACTIVE, 0);
            if (Window* o = Find(w->owner); o && VisibleChain(o)) ActivateTop(o, false);
        }
        return TRUE;
    case SW_MAXIMIZE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_RESTORE: {
        bool toMax = cmd == SW_MAXIMIZE;
        bool toMin = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
        if (!wasVisible) Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(wnd))) return FALSE;
        // Taken only from the normal state. From maximised to minimised and back, the rectangle
        // stored first is the one restored.
        if (!w->maximized && !w->minimized) w->restoreRect = w->rect;
        RECT target = w->restoreRect;
        if (toMax) {
            RECT work;
            if (IsTop(w))
                SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
            else
                work = RECT{0, 0, W(w->parent->client), H(w->parent->client)};
            target = work;
        }
        w->maximized = toMax;
        w->minimized = toMin;
        if (toMin) w->style |= WS_MINIMIZE; else w->style &= ~WS_MINIMIZE;
        if (toMax) w->style |= WS_MAXIMIZE; else w->style &= ~WS_MAXIMIZE;
        // The frame flag makes WM_SIZE go out with the new state even when the rectangle happens
        // to stay the same.
        UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED;
        if (cmd == SW_SHOWMINNOACTIVE || toMin) flags |= SWP_NOACTIVATE;
        SetWindowPos(wnd, nullptr, target.left, target.top, W(target), H(target), flags);
        return wasVisible;
    }
    default: {
        if (wasVisible) {
            if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE)
                if (Window* t = Find(wnd); t && IsTop(t)) ActivateTop(t, false);
            return TRUE;
        }
        Send(w, WM_SHOWWINDOW, TRUE, 0);
        UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
        if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, flags);
        return FALSE;
    }
    }
}

BOOL IsWindowVisible(HWND wnd) {
    Window* w = Find(wnd);
    return w && VisibleChain(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes, so no message is sent. The result tells whether the window was disabled
    // before, not whether the call succeeded.
    if (enable == !wasDisabled) return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else {
        w->style |= WS_DISABLED;
        auto& s = S();
        // Neither the mouse nor the focus may stay in a disabled window or in anything inside it.
        for (Window* c = Find(s.capture); c; c = c->parent)
            if (c == w) {
                ReleaseCapture();
                break;
            }
        // A disabled window loses the focus (to nobody: its top-level window may be the one disabled).
        for (Window* f = Find(s.focus); f; f = f->parent)
            if (f == w) {
                SetFocus(nullptr);
                break;
            }
    }
    if ((w = Find(wnd))) Send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND wnd) {
    Window* w = Find(wnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND wnd) {
    Window* w = Find(wnd);
    return w && w->maximized ? TRUE : FALSE;
}

BOOL IsIconic(HWND wnd) {
    Window* w = Find(wnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL SetWindowText(HWND wnd, const char* text) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    // Goes through the window's procedure, so controls and hooks that handle the text message take
    // part.
    return Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND wnd, char* buffer, int size) {
    Window* w = Find(wnd);
    if (!w) return 0;
    return static_cast<int>(Send(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND wnd) {
    Window* w = Find(wnd);
    return w ? static_cast<int>(Send(w, WM_GETTEXTLENGTH)) : 0;
}

BOOL SetProp(HWND wnd, const char* name, HANDLE data) {
    Window* w = Find(wnd);
    if (!w || !name) return FALSE;
    w->props[name] = data;
    return TRUE;
}

HANDLE GetProp(HWND wnd, const char* name) {
    Window* w = Find(wnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND wnd, const char* name) {
    Window* w = Find(wnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    // The stored handle goes back to the caller, who frees what it stands for; the window does not
    // free its properties.
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

// ===========================================================================
// Messages

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!IsGuiThread()) return 0;   // windows live on the main thread; workers post
    Window* w = Find(wnd);
    return w ? CallProc(w, msg, wp, lp) : 0;
}

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    std::shared_ptr<TThreadQueue> q;
    {
        std::lock_guard lock(gLiveMutex);
        // Tested under the lock, so a window destroyed by the main thread is refused. If it goes
        // after this test, DispatchMessage finds no window and drops the message.
        if (wnd && !gLive.count(wnd)) return FALSE;
        q = wnd ? gGuiQueue : nullptr;
    }
    // A message without a window goes to the queue of the thread that posts it. Posting happens
    // after the lock is released.
    if (!q) q = CurrentThreadQueue();
    MSG m{wnd, msg, wp, lp, 0, {}};
    q->Post(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

BOOL PeekMessage(MSG* msg, HWND wnd, UINT lo, UINT hi, UINT removeFlags) {
    if (!msg) return FALSE;
    if (Retrieve(msg, wnd, lo, hi, (removeFlags & PM_REMOVE) != 0)) {
        // Kept for GetMessageTime and GetMessagePos, which speak of the message last taken.
        if (removeFlags & PM_REMOVE) S().lastMessage = *msg;
        return TRUE;
    }
    // Nothing at all waits (no filter hid anything): the idle point.
    if (IsGuiThread()) PresentAll(!wnd && !lo && !hi);
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND wnd, UINT lo, UINT hi) {
    if (!msg) return FALSE;
    for (;;) {
        // Waiting may end with nothing for this filter, so retrieval is tried again each time. A
        // return of FALSE means WM_QUIT or a null msg.
        if (Retrieve(msg, wnd, lo, hi, true)) {
            S().lastMessage = *msg;
            return msg->message != WM_QUIT;
        }
        WaitMessage();
    }
}

BOOL WaitMessage() {
    MSG probe;
    // Looks without taking, so a paint or timer that is already due also ends the wait.
    if (Retrieve(&probe, nullptr, 0, 0, false)) return TRUE;
    bool gui = IsGuiThread();
    // Before going to sleep everything drawn is handed over, and windows shown since then appear.
    if (gui) PresentAll(true);
    DWORD timeout = gui ? TimeToNextTimer() : INFINITE;
    // With the windowing system running, the wait has to happen in its event loop, or no input
    // would come in. Posts wake that loop through the hook set in InitWindowingSystem.
    if (gui && BridgeRunning()) {
        BridgeProcessEvents(timeout);
    } else {
        CurrentThreadQueue()->Wait(timeout);
    }
    return TRUE;
}

namespace {
char CharOfKey(const MSG& m) {
    // InputKey puts the character the windowing system reported into these bits. Without one, the
    // character is worked out from the key and the modifiers.
    char scanned = static_cast<char>((static_cast<std::uintptr_t>(m.lParam) >> 16) & 0xFF);
    if (scanned) return scanned;
    auto& keys = S().keys;
    bool shift = keys[VK_SHIFT] & 0x80;
    bool ctrl = keys[VK_CONTROL] & 0x80;
    bool caps = keys[VK_CAPITAL] & 1;
    WPARAM vk = m.wParam;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives a control character: Ctrl+A is 1, Ctrl+Z is 26.
        if (ctrl) return static_cast<char>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both on, A gives "a".
        return static_cast<char>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9' && !shift) return static_cast<char>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
    }
}
}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    char c = CharOfKey(*msg);
    if (!c) return FALSE;
    // The character comes next, ahead of keys and clicks queued after its key
    // (typed ahead): Alt+T opens its menu before the arrows that follow reach it.
    std::shared_ptr<TThreadQueue> q;
    {
        std::lock_guard lock(gLiveMutex);
        if (msg->hwnd && !gLive.count(msg->hwnd)) return FALSE;
        q = msg->hwnd ? gGuiQueue : nullptr;
    }
    if (!q) q = CurrentThreadQueue();
    // A key that came as a system key gives WM_SYSCHAR, which reaches the menu bar's mnemonics
    // when no control takes it.
    const MSG ch{msg->hwnd, static_cast<UINT>(msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR),
                 static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam, 0, {}};
    q->PostAhead(ch, [](const MSG& m) {
        return (m.message >= WM_KEYDOWN && m.message <= WM_SYSDEADCHAR) ||
               (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSEWHEEL) ||
               (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
    });
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    LRESULT result = 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only a timer that still exists runs its procedure.
        bool alive = std::any_of(S().timers.begin(), S().timers.end(), [&](const Timer& t) {
            return t.wnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        // The timer may have been stopped after its message was retrieved. Exceptions end in the
        // hook, so the message loop goes on.
        if (alive) GuardedCall([&] { proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount()); });
        return 0;
    }
    if (!msg->hwnd) return 0;   // thread messages have no window
    Window* w = Find(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) {
        // Not through CallProc directly, because PaintNow also settles a window whose handler does
        // not paint.
        PaintNow(w);
        return 0;
    }
    // If the procedure throws, the result stays 0.
    GuardedCall([&] { result = CallProc(w, msg->message, msg->wParam, msg->lParam); });
    return result;
}

DWORD GetMessageTime() { return S().lastMessage.time; }
DWORD GetMessagePos() {
    POINT p = S().lastMessage.pt;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
BOOL InSendMessage() { return FALSE; }

void SetDispatchExceptionHook(UnhandledExceptionHook hook) { gExceptionHook = hook; }

// Runs a call and lets no exception out, so one failing handler does not end the message loop or
// unwind through the windowing system. The hook is called while the exception is still being
// handled, so it can reach it through std::current_exception. Without a hook the exception is
// dropped.
void GuardedCall(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        if (gExceptionHook) {
            try {
                gExceptionHook();
            } catch (...) {
                // The hook itself failed: nothing more can be done here.
            }
        }
    }
}

// ===========================================================================
// Timers

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    EnsureGuiThread();
    auto& s = S();
    if (wnd && !Find(wnd)) return 0;
    // Without a window the id given is ignored and a new one is made; the caller needs the result
    // to stop the timer.
    if (!wnd) id = ++s.nextTimerId;
    // At least 10 ms, so a timer set to 0 does not keep the thread busy.
    UINT interval = std::max<UINT>(elapseMs, 10);
    for (Timer& t : s.timers)
        if (t.wnd == wnd && t.id == id) {
            // Setting a timer that exists changes it and starts its time over.
            t.interval = interval;
            t.proc = proc;
            t.due = TickNow() + interval;
            return wnd ? 1 : id;
        }
    s.timers.push_back(Timer{wnd, id, interval, proc, TickNow() + interval});
    // The event loop may be sleeping for a time worked out before this timer existed; waking it
    // makes it count again.
    if (BridgeRunning()) BridgeWake();
    return wnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND wnd, UINT_PTR id) {
    auto& t = S().timers;
    // WM_TIMER is made on demand from this list and does not wait in the queue, so once the entry
    // is gone no more are made for it.
    auto it = std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.wnd == wnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it, t.end());
    return TRUE;
}

// ===========================================================================
// Painting

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    QRegion rgn = rect ? QRegion(ToQ(*rect)) : QRegion(0, 0, W(w->client), H(w->client));
    InvalidateClient(w, rgn, erase != 0, 0);
    return TRUE;
}

BOOL InvalidateRgn(HWND wnd, HRGN region, BOOL erase) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    // Regions are opaque here: their bounding box is invalidated, which paints
    // at least what was asked.
    QRegion rgn = region ? FromHrgnBox(region) : QRegion(0, 0, W(w->client), H(w->client));
    InvalidateClient(w, rgn, erase != 0, 0);
    return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT* rect) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    if (!rect) {
        w->update = QRegion();
        w->erasePending = false;
    } else {
        // Takes the area out of what is to be painted. A pending erase stays while some of the
        // region is left; the frame and the children are not touched.
        w->update -= QRegion(ToQ(*rect));
        if (w->update.isEmpty()) w->erasePending = false;
    }
    return TRUE;
}

BOOL ValidateRgn(HWND wnd, HRGN region) {
    if (!region) return ValidateRect(wnd, nullptr);
    RECT box;
    // Only a plain rectangle equals its box. For another shape nothing is validated, which costs a
    // repaint but loses none.
    if (GetRgnBox(region, &box) == SIMPLEREGION) return ValidateRect(wnd, &box);
    return Find(wnd) ? TRUE : FALSE;   // only what is surely covered is validated
}

BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    QRect b = w->update.boundingRect();
    if (rect) *rect = w->update.isEmpty() ? RECT{} : FromQ(b);
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND wnd, HRGN region, BOOL) {
    Window* w = Find(wnd);
    if (!w || !region) return ERROR;
    // A temporary region; its content is copied into the caller's and it is deleted here.
    HRGN r = ToHrgn(w->update);
    int result = CombineRgn(region, r, nullptr, RGN_COPY);
    DeleteObject(r);
    return result;
}

BOOL UpdateWindow(HWND wnd) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    if (VisibleChain(w)) UpdateTree(w);
    PresentAll();
    return TRUE;
}

BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN region, UINT flags) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    QRegion rgn = update ? QRegion(ToQ(*update))
                         : region ? FromHrgnBox(region) : QRegion(0, 0, W(w->client), H(w->client));
    // 1 reaches all children, -1 none, and 0 leaves it to WS_CLIPCHILDREN.
    int childMode = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? -1 : 0;
    if (flags & RDW_INVALIDATE) {
        if (VisibleChain(w)) {
            if (flags & RDW_FRAME) w->framePending = true;
            InvalidateClient(w, rgn, (flags & RDW_ERASE) && !(flags & RDW_NOERASE), childMode);
        }
    }
    if (flags & RDW_VALIDATE) {
        w->update -= rgn;
        if (flags & RDW_NOFRAME) w->framePending = false;
        if (w->update.isEmpty()) w->erasePending = false;
    }
    // Erasing now is treated as painting now: the whole tree is updated at once.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(wnd);
    return TRUE;
}

namespace {
// Makes a device context onto the top-level window's surface, with the origin at this window's
// corner and the clip cut to what may be drawn. 'whole' chooses the window over its client area;
// 'limit' narrows the clip further and is in the coordinates of that area.
HDC MakeDC(Window* w, bool whole, const QRegion* limit, ClipOwn own) {
    Window* top = Root(w);
    // SurfaceOf brings a stale surface to its size first, so drawing does not start on the 1 by 1
    // one made at creation.
    if (!SurfaceOf(top)) return nullptr;
    QRegion vis = VisibleRegion(w, !whole, own);
    QRect area = whole ? WindowOnSurface(w) : ClientOnSurface(w);
    if (limit) {
        QRegion l = *limit;
        l.translate(area.left(), area.top());
        vis &= l;
    }
    // The region was worked out on the surface; the clip counts from the context's origin.
    vis.translate(-area.left(), -area.top());
    HRGN clip = ToHrgn(vis);
    HDC dc = CreateSurfaceDC(top->surface, POINT{area.left(), area.top()}, clip);
    DeleteObject(clip);
    // Noted so that ReleaseDC accepts it, WindowFromDC can name its window, and DestroyTree can
    // detach it.
    if (dc) S().dcs[dc] = w->handle;
    return dc;
}

HDC ScreenDC() {
    // The screen measures at 96 dpi; drawing on it reaches no window.
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc) S().dcs[dc] = nullptr;
    return dc;
}

// Frees a device context handed out by GetDC, GetWindowDC or BeginPaint; one
// that was already released (or never handed out) is left alone.
bool FreeWindowDC(HDC dc) {
    auto& d = S().dcs;
    auto it = d.find(dc);
    if (it == d.end()) return false;
    // Taken out of the table before it is deleted, so a second release of the same context finds
    // nothing.
    d.erase(it);
    DeleteDC(dc);
    return true;
}
}  // namespace

HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps) {
    Window* w = Find(wnd);
    if (!w || !ps) return nullptr;
    if (w->framePending) {
        // Cleared before the message, so a frame change made by the handler is not lost. The frame
        // comes first because the client contents are drawn inside it.
        w->framePending = false;
        Send(w, WM_NCPAINT, 1, 0);
        if (!(w = Find(wnd))) return nullptr;
    }
    QRegion paint = w->update & QRect(0, 0, W(w->client), H(w->client));
    bool erase = w->erasePending;
    // The region is taken over before the background message and the painting. What gets
    // invalidated from now on therefore counts as new and leads to another WM_PAINT.
    w->update = QRegion();
    w->erasePending = false;
    HDC dc = MakeDC(w, false, &paint, ClipByStyle(w));
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    ps->rcPaint = paint.isEmpty() ? RECT{} : FromQ(paint.boundingRect());
    ps->fErase = FALSE;
    // fErase is TRUE when the window did not erase its background, which leaves that to the
    // painter.
    if (erase && dc) ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) return TRUE;
    FreeWindowDC(ps->hdc);
    // Hands what was drawn to the windowing system right away.
    PresentAll();
    return TRUE;
}

HDC GetDC(HWND wnd) {
    if (!wnd || wnd == kDesktop) return ScreenDC();
    Window* w = Find(wnd);
    return w ? MakeDC(w, false, nullptr, ClipByStyle(w)) : nullptr;
}

HDC GetWindowDC(HWND wnd) {
    if (!wnd || wnd == kDesktop) return ScreenDC();
    Window* w = Find(wnd);
    return w ? MakeDC(w, true, nullptr, ClipByStyle(w)) : nullptr;
}

HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags) {
    if (!wnd || wnd == kDesktop) return ScreenDC();
    Window* w = Find(wnd);
    if (!w) return nullptr;
    // The flags, not the window's styles, say what the drawing keeps out of:
    // without DCX_CLIPCHILDREN it goes over the children too.
    HDC dc = MakeDC(w, (flags & DCX_WINDOW) != 0, nullptr,
                    ClipOwn{(flags & DCX_CLIPCHILDREN) != 0, (flags & DCX_CLIPSIBLINGS) != 0});
    if (dc && clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
        ExtSelectClipRgn(dc, clip, (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc || !FreeWindowDC(dc)) return 0;
    // Drawing outside WM_PAINT, too, shows once the context is given back.
    PresentAll();
    return 1;
}

HWND WindowFromDC(HDC dc) {
    auto& d = S().dcs;
    auto it = d.find(dc);
    return it == d.end() ? nullptr : it->second;
}

BOOL LockWindowUpdate(HWND wnd) {
    S().lockedWindow = wnd;
    return TRUE;
}

BOOL ScrollWindow(HWND wnd, int, int, const RECT* scroll, const RECT*) {
    // Repainting what moved gives the same pixels as moving them.
    return InvalidateRect(wnd, scroll, TRUE);
}

void FlushPaint() {
    // Painting everything now includes windows waiting for their placement.
    for (Window* t : S().topLevels) t->awaitingPlacement = false;
    // The bound ends the loop for a program whose paint handlers keep invalidating windows.
    for (int guard = 0; guard < 100000; ++guard) {
        Window* w = FindPaint(nullptr);
        if (!w) break;
        PaintNow(w);
    }
    PresentAll(true);
}

BOOL SaveWindowToPng(HWND wnd, const char* path) {
    Window* w = Find(wnd);
    if (!w) return FALSE;
    Window* top = Root(w);
    return SurfaceOf(top) ? SaveGdiSurfaceToPng(top->surface, path) : FALSE;
}

COLORREF GetWindowPixel(HWND wnd, int x, int y) {
    Window* w = Find(wnd);
    if (!w) return CLR_INVALID;
    Window* top = Root(w);
    QRect c = ClientOnSurface(w);
    // The pixel is read from the back buffer at the window's client coordinates, so a child drawn
    // over that place is what is seen.
    return SurfaceOf(top) ? GetGdiSurfacePixel(top->surface, c.left() + x, c.top() + y) : CLR_INVALID;
}

namespace {
bool PresentAll(bool idle) {
    bool any = false;
    for (Window* t : S().topLevels) {
        if (!t->surface) continue;
        RECT dirty;
        if (TakeGdiSurfaceDirtyRect(t->surface, &dirty)) {
            any = true;
            BridgePresent(t->handle, dirty);
        }
    }
    // Windows shown and not yet on the screen wait for this point. They are passed from the bottom
    // up, so the ones above come later.
    if (idle && BridgeRunning()) {
        // Everything waiting has been painted: windows shown since appear now,
        // never with what lay beneath them in their rectangle.
        std::vector<HWND> bottomToTop;
        for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it)
            if ((*it)->style & WS_VISIBLE) bottomToTop.push_back((*it)->handle);
        BridgeShowPending(bottomToTop);
    }
    return any;
}

// Makes the top-level window the active one: WM_NCACTIVATE and WM_ACTIVATE to
// the old and the new one. The window and those it owns go on top; the
// windowing system is asked to do the same unless it is the one being followed.
void ActivateTop(Window* top, bool) {
    auto& s = S();
    HWND h = top->handle;
    // Already active: neither messages nor a raise. InputWindowActivated therefore raises on its
    // own before it calls this.
    if (s.active == h) return;
    HWND old = s.active;
    // Set before the messages, so handlers see the new state and a nested activation can be
    // noticed by comparing s.active with h again.
    s.active = h;
    RaiseInList(top);
    if (Window* o = Find(old)) {
        Send(o, WM_NCACTIVATE, FALSE, 0);
        if ((o = Find(old))) Send(o, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
        // The focus does not stay in a window that is no longer active.
        if (Window* f = Find(s.focus); f && Root(f)->handle == old && s.active == h) {
            HWND lost = s.focus;
            s.focus = nullptr;
            if (Window* l = Find(lost)) Send(l, WM_KILLFOCUS, 0, 0);
        }
    }
    // A handler activated another window meanwhile; that later choice stands, and the rest would
    // only contradict it.
    if (s.active != h) return;
    if (Window* t = Find(h)) {
        Send(t, WM_NCACTIVATE, TRUE, 0);
        if ((t = Find(h))) Send(t, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
        // Asked last and only if still active, so the windowing system hears of the final outcome.
        if (s.active == h) RequestActivation(h);
    }
}
}  // namespace

// ===========================================================================
// Focus, activation, capture

HWND SetFocus(HWND wnd) {
    auto& s = S();
    HWND old = s.focus;
    if (!wnd) {
        if (!old) return nullptr;
        s.focus = nullptr;
        if (Window* o = Find(old)) Send(o, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = Find(wnd);
    // Focus goes to a window that shows and is enabled together with all its ancestors; otherwise
    // nothing changes.
    if (!w || !VisibleChain(w) || !EnabledChain(w)) return nullptr;
    if (old == wnd) return old;
    Window* top = Root(w);
    // The top-level window is activated first, as the focus belongs in the active window. One with
    // WS_EX_NOACTIVATE gets the focus without that.
    if (s.active != top->handle && !(top->exStyle & WS_EX_NOACTIVATE)) {
        HWND savedRequest = s.focusRequest;
        // Saved and put back, since handlers may call SetFocus again within this call.
        s.focusRequest = wnd;
        ActivateTop(top, true);
        s.focusRequest = savedRequest;
        if (!(w = Find(wnd)) || !VisibleChain(w) || !EnabledChain(w)) return nullptr;
        // Activation may itself have taken the focus from the old window or given it to this one.
        old = s.focus;
        if (old == wnd) return old;
    }
    if (old && old != s.losingFocus) {
        if (Window* o = Find(old)) {
            HWND savedLosing = s.losingFocus;
            s.losingFocus = old;
            Send(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
            s.losingFocus = savedLosing;
            // The old window moved the focus elsewhere while losing it: that choice stands.
            if (s.focus != old) return old;
        }
    }
    if (!(w = Find(wnd)) || !VisibleChain(w) || !EnabledChain(w)) return old;
    // Changed only after WM_KILLFOCUS has been handled. Until then s.focus still names the old
    // window, and that is how a focus moved by its handler is noticed.
    s.focus = wnd;
    Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return Find(S().focus) ? S().focus : nullptr; }

HWND SetActiveWindow(HWND wnd) {
    Window* w = Find(wnd);
    HWND old = S().active;
    if (!w) return nullptr;
    w = Root(w);
    if (!VisibleChain(w) || (w->style & WS_DISABLED)) return nullptr;
    ActivateTop(w, false);
    return old;
}

HWND GetActiveWindow() { return Find(S().active) ? S().active : nullptr; }
// SetActiveWindow also gives null when no window was active before, so the outcome is checked as
// well.
BOOL SetForegroundWindow(HWND wnd) { return SetActiveWindow(wnd) || GetActiveWindow() == wnd ? TRUE : FALSE; }
HWND GetForegroundWindow() { return S().appActive ? GetActiveWindow() : nullptr; }

HWND SetCapture(HWND wnd) {
    auto& s = S();
    HWND old = s.capture;
    if (!Find(wnd) || old == wnd) return old;
    // The new holder is in place before the old one hears of its loss; lParam tells the old one
    // who took the mouse.
    s.capture = wnd;
    if (Window* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
    return old;
}

BOOL ReleaseCapture() {
    auto& s = S();
    HWND old = s.capture;
    if (!old) return TRUE;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release.
    s.capture = nullptr;
    if (Window* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, 0);
    // The window under the pointer learns about it as after a move.
    if (IsGuiThread()) InputMouseMove(s.cursorPos);
    return TRUE;
}

HWND GetCapture() { return Find(S().capture) ? S().capture : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track) return FALSE;
    Window* w = Find(track->hwndTrack);
    if (!w) return FALSE;
    // Cancels just the kind named by the flags; without TME_LEAVE nothing is changed.
    if (track->dwFlags & TME_CANCEL) {
        if (track->dwFlags & TME_LEAVE)
            (track->dwFlags & TME_NONCLIENT ? w->trackNonClientLeave : w->trackLeave) = false;
        return TRUE;
    }
    if ((track->dwFlags & TME_LEAVE) && (track->dwFlags & TME_NONCLIENT)) {
        auto& s = S();
        if (s.lastMouseWindow != w->handle || !s.lastMouseNonClient)
            Post(w->handle, WM_NCMOUSELEAVE, 0, 0);   // the pointer is already elsewhere
        else
            w->trackNonClientLeave = true;
    } else if (track->dwFlags & TME_LEAVE) {
        auto& s = S();
        // The pointer over a child still counts as being over the window, the same rule
        // UpdateHover uses.
        if (!Within(Find(s.lastMouseWindow), w))
            Post(w->handle, WM_MOUSELEAVE, 0, 0);   // the pointer is already elsewhere
        else
            w->trackLeave = true;
    }
    return TRUE;
}

// ===========================================================================
// Keyboard

short GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    BYTE k = S().keys[vk];
    short r = 0;
    // The top bit makes the short negative while the key is down, so callers may test for less
    // than zero. The lowest bit is the toggle, as for Caps Lock.
    if (k & 0x80) r = static_cast<short>(0x8000);
    if (k & 1) r = static_cast<short>(r | 1);
    return r;
}

short GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    return (S().asyncKeys[vk] & 0x80) ? static_cast<short>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* keys) {
    if (!keys) return FALSE;
    std::memcpy(keys, S().keys, 256);
    return TRUE;
}

// ===========================================================================
// Cursors

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // Small values are numeric ids passed in place of a string pointer, so they must not be read
    // as text.
    if (id < 0x10000) return StandardCursor(static_cast<int>(id));
    auto& r = S().cursorResources;
    auto it = r.find(Upper(name));
    return it == r.end() ? nullptr : it->second;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    if (width <= 0 || height <= 0 || !andPlane || !xorPlane) return nullptr;
    auto c = std::make_unique<CursorObject>();
    c->width = width;
    c->height = height;
    c->hotX = hotX;
    c->hotY = hotY;
    c->pixels.resize(static_cast<size_t>(width) * height);
    // Rows are padded to 16 bits: a width of 16 takes 2 bytes, a width of 17 takes 4.
    int stride = ((width + 15) / 16) * 2;
    auto* a = static_cast<const unsigned char*>(andPlane);
    auto* x = static_cast<const unsigned char*>(xorPlane);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int byte = row * stride + col / 8;
            // The leftmost pixel is the highest bit: column 9 is bit 6 of the row's second byte.
            int bit = 7 - col % 8;
            bool andBit = (a[byte] >> bit) & 1;
            bool xorBit = (x[byte] >> bit) & 1;
            unsigned char v;
            if (!andBit)
                v = xorBit ? 2 : 1;             // opaque white or black
            else
                v = xorBit ? 1 : 0;             // inverting pixels are drawn black
            c->pixels[static_cast<size_t>(row) * width + col] = v;
        }
    S().cursors.push_back(std::move(c));
    return reinterpret_cast<HCURSOR>(S().cursors.back().get());
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto& s = S();
    CursorObject* c = FindCursor(cursor);
    if (!c || c->standardId) return FALSE;
    // The current cursor must not be left pointing at a freed object, so the arrow takes its
    // place; names that led to it go in the next step.
    if (s.cursor == cursor) s.cursor = StandardCursor(IDC_ARROW);
    for (auto it = s.cursorResources.begin(); it != s.cursorResources.end();)
        it = it->second == cursor ? s.cursorResources.erase(it) : std::next(it);
    s.cursors.erase(std::remove_if(s.cursors.begin(), s.cursors.end(),
                                   [&](const std::unique_ptr<CursorObject>& p) { return p.get() == c; }),
                    s.cursors.end());
    return TRUE;
}

void RegisterCursorResource(const char* name, HCURSOR cursor) {
    if (!name) return;
    if (cursor)
        S().cursorResources[Upper(name)] = cursor;
    else
        S().cursorResources.erase(Upper(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& s = S();
    HCURSOR old = s.cursor;
    // The windowing system is told only of a real change, since WM_SETCURSOR brings the same
    // cursor with each mouse move.
    if (cursor != old) {
        s.cursor = cursor;
        BridgeSetCursor(cursor);
    }
    return old;
}

HCURSOR GetCursor() { return S().cursor; }

int GetCursorStandardId(HCURSOR cursor) {
    CursorObject* c = FindCursor(cursor);
    return c ? c->standardId : 0;
}

int ShowCursor(BOOL show) { return show ? ++S().cursorShowCount : --S().cursorShowCount; }

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    *p = S().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    S().cursorPos = POINT{x, y};
    BridgeSetCursorPos(POINT{x, y});
    return TRUE;
}

bool GetCursorShape(HCURSOR cursor, CursorShape* shape) {
    CursorObject* c = FindCursor(cursor);
    if (!c || !shape) return false;
    shape->standardId = c->standardId;
    shape->width = c->width;
    shape->height = c->height;
    shape->hotX = c->hotX;
    shape->hotY = c->hotY;
    // The pixels still belong to the cursor, so the pointer is good until it is destroyed. Null
    // for a standard cursor, which the caller draws by its id.
    shape->pixels = c->pixels.empty() ? nullptr : c->pixels.data();
    return true;
}

// ===========================================================================
// System

int GetSystemMetrics(int index) {
    // Starting values handed to BridgeScreenRects, which may replace them with the real screen and
    // work area.
    RECT screen{0, 0, 1280, 1024}, work{0, 0, 1280, 1024};
    BridgeScreenRects(&screen, &work);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return W(screen);
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return H(screen);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    // Also the width that DefaultInsets takes off the client area for a scroll bar.
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    // DefaultNcPaint draws as many rings as this says, and DefaultInsets leaves that much room.
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    // InputMouseButton takes half of it each way, so a second press may be up to 2 pixels off.
    case SM_CYDOUBLECLK: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return 500; }

BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT) {
    switch (action) {
    case SPI_GETWORKAREA: {
        if (!pv) return FALSE;
        RECT screen{0, 0, 1280, 1024}, work{0, 0, 1280, 1024};
        BridgeScreenRects(&screen, &work);
        *static_cast<RECT*>(pv) = work;
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        if (!pv) return FALSE;
        *static_cast<UINT*>(pv) = 3;
        return TRUE;
    case SPI_GETKEYBOARDCUES: {
        if (!pv) return FALSE;
        // The desktop keeps it in the user's preference mask (bit 0x20 of the
        // first byte); without the mask the underlines are shown.
        bool shown = true;
        // The registry may be unreadable or may throw; the preset answer then stands.
        try {
            TRegistry reg(KEY_READ);
            TRegDataType type = rdUnknown;
            std::string mask;
            if (reg.OpenKeyReadOnly("\\Control Panel\\Desktop") && reg.ReadRaw("UserPreferencesMask", type, mask) &&
                type == rdBinary && !mask.empty())
                shown = (static_cast<unsigned char>(mask[0]) & 0x20) != 0;
        } catch (...) {
        }
        *static_cast<BOOL*>(pv) = shown ? TRUE : FALSE;
        return TRUE;
    }
    default: return FALSE;
    }
}

namespace {
HMONITOR const kPrimaryMonitor = reinterpret_cast<HMONITOR>(std::uintptr_t(1));
RECT ScreenRect() {
    RECT screen{0, 0, 1280, 1024}, work{0, 0, 1280, 1024};
    BridgeScreenRects(&screen, &work);
    return screen;
}
}  // namespace

HMONITOR MonitorFromPoint(POINT p, DWORD flags) {
    RECT s = ScreenRect();
    // There is one monitor, so a point outside it gets that one unless the caller asked for null
    // in such a case.
    if (PtInRect(&s, p) || flags != MONITOR_DEFAULTTONULL) return kPrimaryMonitor;
    return nullptr;
}

HMONITOR MonitorFromWindow(HWND, DWORD) { return kPrimaryMonitor; }

HMONITOR MonitorFromRect(const RECT* r, DWORD flags) {
    RECT s = ScreenRect(), i;
    if ((r && IntersectRect(&i, r, &s)) || flags != MONITOR_DEFAULTTONULL) return kPrimaryMonitor;
    return nullptr;
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
    if (monitor != kPrimaryMonitor || !info) return FALSE;
    RECT screen{0, 0, 1280, 1024}, work{0, 0, 1280, 1024};
    BridgeScreenRects(&screen, &work);
    info->rcMonitor = screen;
    info->rcWork = work;
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL MessageBeep(UINT) {
    ++gBeeps;
    return TRUE;
}

int GetMessageBeepCount() { return gBeeps.load(); }

// ===========================================================================
// Rectangles

BOOL SetRect(RECT* r, int l, int t, int rr, int b) {
    if (!r) return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // Worked out apart from d, so d may be one of the two inputs. Rectangles that merely touch
    // share no pixel: 0 to 10 and 10 to 20 give 10 to 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *d = RECT{};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // An empty rectangle adds nothing, wherever its corners are; without the test its position
    // would stretch the result.
    if (IsRectEmpty(a)) {
        *d = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *d = *a;
    } else {
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                  std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(d) ? FALSE : TRUE;
}
BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    *d = *a;
    RECT i;
    if (!IntersectRect(&i, a, b)) return !IsRectEmpty(d);
    // Only a full cut along one side shrinks the rectangle.
    if (i.top == a->top && i.bottom == a->bottom) {
        if (i.left == a->left) d->left = i.right;
        else if (i.right == a->right) d->right = i.left;
    } else if (i.left == a->left && i.right == a->right) {
        if (i.top == a->top) d->top = i.bottom;
        else if (i.bottom == a->bottom) d->bottom = i.top;
    }
    if (IsRectEmpty(d)) {
        *d = RECT{};
        return FALSE;
    }
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
BOOL PtInRect(const RECT* r, POINT p) {
    // The right and bottom edges lie outside, so a point on the line between two neighbours
    // belongs to one of them.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

// ===========================================================================
// Input

void InputMouseMove(POINT screen, HWND receivedBy) {
    auto& s = S();
    s.cursorPos = screen;
    // While a button is held the windowing system keeps sending to the window pressed.
    const bool held = (s.asyncKeys[VK_LBUTTON] | s.asyncKeys[VK_RBUTTON] | s.asyncKeys[VK_MBUTTON]) & 0x80;
    GuardedCall([&] {
        LRESULT hit = HTNOWHERE;
        Window* w = MouseTarget(screen, &hit, held ? nullptr : receivedBy);
        bool client = hit == HTCLIENT;
        // Comes before the test for a window, so that moving onto nothing also counts as leaving.
        UpdateHover(w, !client);
        if (!w) return;
        if (Root(w)->style & WS_DISABLED) {
            SetCursor(StandardCursor(IDC_ARROW));
            return;
        }
        HWND h = w->handle;
        // Sent as the pointer arrives, while the move itself is queued, so the cursor follows even
        // when the program is slow to take its messages.
        SetCursorFor(w, hit, WM_MOUSEMOVE);
        if (!(w = Find(h))) return;
        if (client)
            PostInput(h, WM_MOUSEMOVE, MouseKeys(), ClientPointParam(w, screen));
        else
            PostInput(h, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    });
}

void InputMouseButton(POINT screen, MouseButton button, bool down, HWND receivedBy) {
    auto& s = S();
    s.cursorPos = screen;
    // Read before this button changes the state: it asks whether another button was already down.
    const bool held = (s.asyncKeys[VK_LBUTTON] | s.asyncKeys[VK_RBUTTON] | s.asyncKeys[VK_MBUTTON]) & 0x80;
    // Done first, so the posted message carries this button in its key flags on a press and no
    // longer does on a release.
    KeyStateFromButton(button, down);
    GuardedCall([&] {
        LRESULT hit = HTNOWHERE;
        Window* w = MouseTarget(screen, &hit, down && !held ? receivedBy : nullptr);
        if (!w) return;
        HWND h = w->handle;
        Window* top = Root(w);
        if (top->style & WS_DISABLED) {
            // Behind a modal window: the press is refused.
            if (down) MessageBeep(0);
            return;
        }
        UINT plain = ButtonMessage(button, down, false);
        if (down) {
            // A press in an inactive window asks whether to activate it. With a capture this is
            // left out, since the capture window gets the input wherever the pointer is.
            if (s.active != top->handle && !s.capture) {
                LRESULT ma = Send(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                  MAKELPARAM(static_cast<int>(static_cast<short>(hit)), static_cast<int>(plain)));
                if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
                    if (Window* t = Find(top->handle); t && !(t->exStyle & WS_EX_NOACTIVATE)) ActivateTop(t, false);
                }
                // These answers swallow the press: the window may be active now, but it hears
                // nothing of the click.
                if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
            }
            if (!(w = Find(h))) return;
            SetCursorFor(w, hit, plain);
            if (!(w = Find(h))) return;
        }
        bool dbl = false;
        DWORD now = GetTickCount();
        if (down) {
            // The allowed distance is 4 / 2 = 2 pixels to each side of the first press.
            bool near = std::abs(screen.x - s.lastPressPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(screen.y - s.lastPressPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            // A client area gets double clicks if its class asks for them with CS_DBLCLKS; frame
            // and caption get them in any case.
            bool wantsDouble = (w->classStyle & CS_DBLCLKS) || hit != HTCLIENT;
            dbl = wantsDouble && s.lastPressWindow == h && s.lastPressMsg == plain &&
                  now - s.lastPressTime <= GetDoubleClickTime() && near;
            if (dbl) {
                // Forgotten after a double click, so a third quick press starts over as a single
                // one.
                s.lastPressWindow = nullptr;
            } else {
                s.lastPressWindow = h;
                s.lastPressMsg = plain;
                s.lastPressTime = now;
                s.lastPressPos = screen;
            }
        }
        UINT msg = ButtonMessage(button, down, dbl);
        if (hit == HTCLIENT)
            PostInput(h, msg, MouseKeys(), ClientPointParam(w, screen));
        else
            PostInput(h, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    });
}

void InputMouseWheel(POINT screen, int delta, HWND) {
    auto& s = S();
    s.cursorPos = screen;
    // The wheel goes to the focused window (it passes unhandled turns to its parent).
    HWND target = s.focus;
    // Without a focused window the active one gets the turn.
    if (!Find(target)) target = s.active;
    Window* w = Find(target);
    if (!w || (Root(w)->style & WS_DISABLED)) return;
    // The turn sits in the high word and the point stays in screen coordinates, unlike in the
    // other client mouse messages.
    PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeys()), delta), MAKELPARAM(screen.x, screen.y));
}

void InputMouseLeaveApp() { GuardedCall([] { UpdateHover(nullptr); }); }

void InputKey(WORD vk, bool down, char ch, bool autoRepeat) {
    auto& s = S();
    auto setDown = [&](int k, bool d) {
        s.asyncKeys[k] = d ? static_cast<BYTE>(s.asyncKeys[k] | 0x80) : static_cast<BYTE>(s.asyncKeys[k] & ~0x80);
    };
    // Toggle keys flip on the press itself, not on its repeats, so holding Caps Lock switches it
    // once.
    if (down && !autoRepeat && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL || vk == VK_INSERT))
        s.asyncKeys[vk] ^= 1;
    setDown(vk, down);
    // The left and right keys also set the common one, which the rest of the code looks at.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) setDown(VK_SHIFT, down);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) setDown(VK_CONTROL, down);
    if (vk == VK_LMENU || vk == VK_RMENU) setDown(VK_MENU, down);
    HWND target = s.focus;
    if (!Find(target)) target = s.active;
    Window* w = Find(target);
    // The key state above is updated even when no window can take the key, so it is right once one
    // can.
    if (!w || (Root(w)->style & WS_DISABLED)) return;
    bool alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
    LPARAM lp = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(ch)) << 16);
    if (alt) lp |= KF_ALTDOWN_BIT;
    // The bit means that the key was down before, which is true for a repeat and for a release.
    if (autoRepeat || !down) lp |= KF_REPEAT_BIT;
    if (!down) lp |= LPARAM(1) << 31;
    // Ctrl and Alt together make no system key, so characters typed with both arrive as ordinary
    // ones.
    bool sys = alt && !(s.asyncKeys[VK_CONTROL] & 0x80);
    // Forced here because the release of Alt is no longer seen as Alt being down, and F10 works
    // the menu without it.
    if (vk == VK_F10 || vk == VK_MENU) sys = true;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(target, msg, vk, lp);
}

void InputAppActivate(bool active) {
    auto& s = S();
    // Repeated reports of the same state send nothing.
    if (s.appActive == active) return;
    s.appActive = active;
    std::vector<HWND> tops;
    for (Window* t : s.topLevels) tops.push_back(t->handle);
    for (HWND t : tops)
        if (Window* w = Find(t)) GuardedCall([&] { Send(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0); });
}

// ===========================================================================
// Windowing-system side

void InitWindowingSystem() {
    EnsureGuiThread();
    if (BridgeRunning()) return;
    BridgeStart();
    // The main thread sleeps in the windowing system's loop, not on its queue, so a message posted
    // by another thread has to wake that loop.
    if (gGuiQueue) gGuiQueue->SetWakeUpHook([] { BridgeWake(); });
}

bool WindowingSystemRunning() { return BridgeRunning(); }

GdiSurface* TopLevelSurface(HWND wnd) {
    Window* w = Find(wnd);
    return w && IsTop(w) ? SurfaceOf(w) : nullptr;
}

DWORD WindowStyle(HWND wnd) {
    Window* w = Find(wnd);
    return w ? w->style : 0;
}

DWORD WindowExStyle(HWND wnd) {
    Window* w = Find(wnd);
    return w ? w->exStyle : 0;
}

HWND WindowOwner(HWND wnd) {
    Window* w = Find(wnd);
    return w && IsTop(w) ? w->owner : nullptr;
}

RECT WindowRestoreRect(HWND wnd) {
    Window* w = Find(wnd);
    if (!w) return RECT{};
    // For a maximised or minimised window the rectangle of the normal state, else the present one.
    return w->maximized || w->minimized ? w->restoreRect : w->rect;
}

SIZE WindowMinTrackSize(HWND wnd) {
    Window* w = Find(wnd);
    return w ? w->minTrack : SIZE{0, 0};
}

BOOL SetWindowMinTrackSize(HWND wnd, int width, int height) {
    Window* w = Find(wnd);
    if (!w || !IsTop(w)) return FALSE;
    const SIZE size{std::max(0, width), std::max(0, height)};
    if (size.cx == w->minTrack.cx && size.cy == w->minTrack.cy) return TRUE;
    w->minTrack = size;
    RequestPlacement(wnd);   // the windowing system hears of it with the window's place
    return TRUE;
}

void InputWindowPlaced(HWND wnd, RECT r, int state) {
    Window* w = Find(wnd);
    if (!w || !IsTop(w)) return;
    // Keeps SetWindowPos below from asking the windowing system for the very placement it just
    // reported.
    Following follow;
    const bool toMax = state == SW_MAXIMIZE;
    const bool toMin = state == SW_MINIMIZE;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (toMax != w->maximized || toMin != w->minimized) {
        // The same bookkeeping as in ShowWindow, for a change that came from the window manager.
        if (!w->maximized && !w->minimized) w->restoreRect = w->rect;
        w->maximized = toMax;
        w->minimized = toMin;
        if (toMin) w->style |= WS_MINIMIZE; else w->style &= ~WS_MINIMIZE;
        if (toMax) w->style |= WS_MAXIMIZE; else w->style &= ~WS_MAXIMIZE;
        // Makes WM_SIZE go out with the new state, also when the rectangle is unchanged.
        flags |= SWP_FRAMECHANGED;
    } else if (EqualRect(&r, &w->rect) || toMin) {
        return;
    }
    // A minimised window keeps its rectangle: only its state changed.
    if (toMin) r = w->rect;
    GuardedCall([&] { SetWindowPos(wnd, nullptr, r.left, r.top, W(r), H(r), flags); });
}

void TopLevelExposed(HWND wnd) {
    Window* w = Find(wnd);
    if (!w || !IsTop(w) || !w->awaitingPlacement) return;
    w->awaitingPlacement = false;
    // Everything in it, at the size the window manager gave it, before the
    // screen shows it.
    for (int guard = 0; guard < 100000; ++guard) {
        // Looked up in each round, since a paint handler may destroy the window.
        Window* top = Find(wnd);
        Window* next = top ? FindPaintIn(top, nullptr) : nullptr;
        if (!next) break;
        PaintNow(next);
    }
    PresentAll(false);
}

void InputWindowActivated(HWND wnd) {
    Window* w = Find(wnd);
    if (!w || !IsTop(w) || !VisibleChain(w) || (w->style & WS_DISABLED) || (w->exStyle & WS_EX_NOACTIVATE)) return;
    Following follow;
    GuardedCall([&] {
        // Needed even when the window is active already, because ActivateTop then returns at once
        // and our list would miss the new order.
        RaiseInList(w);
        ActivateTop(w, false);
    });
}

void ReturnActivation() {
    Window* w = Find(S().active);
    if (w && VisibleChain(w) && !(w->style & WS_DISABLED)) RequestActivation(w->handle);
}

WindowingRequests WindowingSystemRequests() { return S().requests; }

void TopLevelCloseRequested(HWND wnd) {
    Window* w = Find(wnd);
    if (!w) return;
    // A window behind a modal dialog does not close; it beeps, like a press on it.
    if (w->style & WS_DISABLED) {
        MessageBeep(0);
        return;
    }
    // Through the queue, as the system command for closing, so the program can refuse in its
    // WM_SYSCOMMAND or WM_CLOSE handling.
    PostMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}
