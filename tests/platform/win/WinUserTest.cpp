// Tests of the window manager: tree and geometry, the non-client area, the
// queue with its synthesised WM_PAINT and WM_TIMER, the subclass chain, the
// resize order, painting order and clipping, focus, mouse routing and keys.
#include "platform/kernel/WinBase.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every message a test window receives, as "name:MSG".
std::vector<std::string> gLog;
// Filled by Make after CreateWindowEx returns, so messages sent during creation (WM_CREATE among
// them) are logged with an empty name, as ":CREATE". Tests that compare a complete log call Take()
// after building their windows to drop these.
std::map<HWND, std::string> gNames;
// Per-window behaviour a test installs; returns true when it answered.
std::map<HWND, std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)>> gHandlers;
// The filter for gLog. A message missing here still reaches the handlers and the default
// procedure, it just leaves no entry. Adding one can break tests that compare a complete log.
std::vector<UINT> gLogged = {WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_SIZE, WM_WINDOWPOSCHANGED, WM_SETFOCUS,
                             WM_KILLFOCUS, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_TIMER, WM_LBUTTONDOWN,
                             WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSELEAVE, WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN,
                             WM_SYSCHAR, WM_USER, WM_USER + 1, WM_USER + 2, WM_NCLBUTTONDOWN, WM_MOUSEMOVE};

// Gives the short names that the expected logs are written in. A message without an entry comes
// out as its decimal number, so a logged message is still visible in a failure.
std::string MsgName(UINT m) {
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_NCDESTROY, "NCDESTROY"}, {WM_SIZE, "SIZE"},
        {WM_WINDOWPOSCHANGED, "POSCHANGED"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_PAINT, "PAINT"}, {WM_ERASEBKGND, "ERASE"}, {WM_NCPAINT, "NCPAINT"}, {WM_TIMER, "TIMER"},
        {WM_LBUTTONDOWN, "LDOWN"}, {WM_LBUTTONUP, "LUP"}, {WM_LBUTTONDBLCLK, "LDBL"}, {WM_MOUSELEAVE, "LEAVE"},
        {WM_KEYDOWN, "KEYDOWN"}, {WM_CHAR, "CHAR"}, {WM_SYSKEYDOWN, "SYSKEYDOWN"}, {WM_SYSCHAR, "SYSCHAR"},
        {WM_USER, "USER"}, {WM_USER + 1, "USER1"}, {WM_USER + 2, "USER2"}, {WM_NCLBUTTONDOWN, "NCLDOWN"},
        {WM_MOUSEMOVE, "MOVE"}};
    auto it = names.find(m);
    return it == names.end() ? std::to_string(m) : it->second;
}

// Window procedure of both test classes. It logs first, then asks the window's handler, then falls
// back to the default procedure. Because the entry is written before the handler runs, messages
// that a handler causes appear after the one that caused them: "top:USER" precedes the
// "top:DESTROY" it triggers.
LRESULT TestProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (std::find(gLogged.begin(), gLogged.end(), msg) != gLogged.end())
        gLog.push_back(gNames[wnd] + ":" + MsgName(msg));
    if (auto it = gHandlers.find(wnd); it != gHandlers.end()) {
        LRESULT r = 0;
        auto handler = it->second;   // the handler may replace itself
        // A handler that returns false has merely watched: whatever it put in r is dropped and the
        // default procedure answers. To suppress default handling it must return true.
        if (handler(msg, wp, lp, r)) return r;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

// SetUp calls this for each test, but classes stay registered for the life of the process, so the
// static flag lets the registration through once.
void RegisterTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.lpfnWndProc = TestProc;
    // A system colour can stand in for a brush handle when passed as its index plus one; the
    // offset keeps index 0 from looking like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = "KwTestRedraw";
    RegisterClass(&wc);
    // The same structure is registered again with another style and name, so both classes share
    // procedure and background. The assignment replaces the redraw bits: KwTestPlain gets double
    // clicks but no full redraw on resize, KwTestRedraw the reverse.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "KwTestPlain";
    RegisterClass(&wc);
}

// Gives each test empty logs, a clock it moves by hand and a list of windows to clean up. Time
// stands still until a test adds to FNow, so timer results do not depend on how fast the machine
// runs.
class WinUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // TearDown destroys windows, which logs more messages, so the log has to be emptied here
        // before the next test starts.
        gLog.clear();
        gNames.clear();
        gHandlers.clear();
        // The hook reads the fixture's own field through this, so TearDown has to take it out
        // before the fixture object goes away.
        SetTickCountHook([this] { return FNow; });
    }
    void TearDown() override {
        // FCreated is in creation order, so parents come before their children and take them
        // along. The IsWindow check skips those, as well as windows the test destroyed itself.
        for (HWND w : FCreated)
            if (IsWindow(w)) DestroyWindow(w);
        Drain();
        gHandlers.clear();
        SetTickCountHook({});
    }

    // Creates a window, names it after its log label and remembers it for TearDown. With a parent,
    // x and y are in the parent's client area; without one they are screen coordinates. A style
    // passed in replaces WS_VISIBLE, so passing 0 gives a hidden window.
    HWND Make(const std::string& name, HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE,
              DWORD ex = 0, const char* cls = "KwTestPlain") {
        // Sibling clipping keeps an overlapped child from drawing over the one above it, which the
        // pixel tests with overlapping windows depend on. A top-level window becomes a popup,
        // which has no caption, so its client area starts at x, y unless a border is asked for.
        if (parent) style |= WS_CHILD | WS_CLIPSIBLINGS;
        else style |= WS_POPUP;
        HWND wnd = CreateWindowEx(ex, cls, name.c_str(), style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        gNames[wnd] = name;
        FCreated.push_back(wnd);
        return wnd;
    }

    // Everything queued, painted and due, handled.
    void Drain() {
        MSG m;
        // The limit ends the loop even when a window keeps its update region and WM_PAINT is
        // synthesised again and again. FNow does not move in here, so a periodic timer cannot keep
        // the loop going either.
        for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    // Hands over the log and leaves it empty, so a following Take() sees just what happened in
    // between. Also called with its result ignored, to discard the messages of a test's
    // preparation.
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gLog);
        return r;
    }

    // Milliseconds, as returned by the tick count hook. Tests advance it before draining to make
    // timers due.
    ULONGLONG FNow = 1000000;
    std::vector<HWND> FCreated;
};

using Log = std::vector<std::string>;

TEST_F(WinUserTest, TreeGeometryAndCoordinatesFollowParentsAndFrames) {
    HWND top = Make("top", nullptr, 100, 50, 300, 200);
    HWND framed = Make("framed", top, 10, 20, 100, 80, WS_VISIBLE | WS_BORDER, WS_EX_CLIENTEDGE);
    // framed loses 3 pixels a side to its frame, so its client area is 94 by 74 and inner's
    // position counts from there, not from framed's outer corner.
    HWND inner = Make("inner", framed, 5, 6, 30, 30);
    Drain();

    RECT r;
    GetClientRect(framed, &r);
    EXPECT_EQ(r.right, 100 - 2 * 3);   // 1-px border plus 2-px client edge on each side
    EXPECT_EQ(r.bottom, 80 - 2 * 3);
    GetWindowRect(inner, &r);
    // top (100,50) + framed (10,20) + its client inset 3 + inner (5,6)
    EXPECT_EQ(r.left, 118);
    EXPECT_EQ(r.top, 79);
    // The origin of inner in top's client area: 5 + 3 + 10 = 18 across and 6 + 3 + 20 = 29 down.
    // top has no frame, so it adds nothing.
    POINT p{0, 0};
    MapWindowPoints(inner, top, &p, 1);
    EXPECT_EQ(p.x, 18);
    EXPECT_EQ(p.y, 29);

    // New children go on top; GW_HWNDNEXT walks downwards.
    HWND second = Make("second", top, 0, 0, 10, 10);
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), framed);
    EXPECT_EQ(GetParent(inner), framed);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(inner, top));
}

TEST_F(WinUserTest, HitTestAnswersClientBorderAndOtherNonClientPixels) {
    HWND top = Make("top", nullptr, 0, 0, 200, 200);
    // Covers pixels 10 to 109 both ways. Border and client edge take 3 pixels a side, so 10 to 12
    // and 107 to 109 are frame, and the scroll bar column ends at 106. top lies at the screen's
    // origin without a frame, so its client coordinates are also the screen coordinates that
    // WM_NCHITTEST carries.
    HWND box = Make("box", top, 10, 10, 100, 100, WS_VISIBLE | WS_BORDER | WS_VSCROLL, WS_EX_CLIENTEDGE);
    Drain();
    struct Case {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {50, 50, HTCLIENT},
        {10, 50, HTBORDER},             // the 1-px border
        {12, 50, HTBORDER},             // inside the client edge
        {109, 50, HTBORDER},            // right border
        {105, 50, HTVSCROLL},           // scroll bar column
        {9, 50, HTNOWHERE},             // outside the window
    };
    // No handler is installed for box, so the answers come from DefWindowProc.
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(box, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(WinUserTest, PostedMessagesComeFirstThenPaintThenOneTimerTick) {
    HWND top = Make("top", nullptr, 0, 0, 50, 50);
    Drain();
    Take();
    // Timer, invalidation and posts are set up in the reverse of the expected delivery order, so
    // the log shows the queue's priorities and not merely the order of the calls.
    SetTimer(top, 7, 100, nullptr);
    // FALSE asks for no background erase, which is why the expected log has no "top:ERASE" after
    // the paint.
    InvalidateRect(top, nullptr, FALSE);
    PostMessage(top, WM_USER, 0, 0);
    PostMessage(top, WM_USER + 1, 0, 0);
    FNow += 350;   // three intervals late

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);   // still there: not removed
    Drain();
    EXPECT_EQ(Take(), (Log{"top:USER", "top:USER1", "top:PAINT", "top:TIMER"}));

    // Late ticks do not pile up: the next one comes an interval after the last.
    FNow += 99;
    // The late tick was delivered at 350, so the next is due at 450 and not at 400. At 449 nothing
    // comes; one millisecond later it does.
    Drain();
    EXPECT_TRUE(Take().empty());
    FNow += 1;
    Drain();
    EXPECT_EQ(Take(), (Log{"top:TIMER"}));
    KillTimer(top, 7);
    FNow += 1000;
    Drain();
    EXPECT_TRUE(Take().empty());
}

TEST_F(WinUserTest, TimerProcedureRunsAndReplacingATimerRestartsItsCountdown) {
    HWND top = Make("top", nullptr, 0, 0, 50, 50);
    Drain();
    // A lambda without captures converts to the plain function pointer SetTimer takes, and it can
    // still reach a static. The value outlives the test, hence the reset below.
    static int calls = 0;
    calls = 0;
    SetTimer(top, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    FNow += 60;
    // Same window and same id, so this replaces the first timer. At 120 the first one would have
    // fired (due at 100), but the new one is due at 160, which the last step of 40 reaches
    // exactly.
    SetTimer(top, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });   // restarts
    FNow += 60;
    Drain();
    EXPECT_EQ(calls, 0);
    FNow += 40;
    Drain();
    EXPECT_EQ(calls, 1);
}

// Records that it ran and passes the message to the next link of the chain through
// DefSubclassProc.
LRESULT HookA(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (m == WM_USER) gLog.push_back("A");
    return DefSubclassProc(w, m, wp, lp);
}
// Takes both hooks out of the chain in the middle of a call. A hook is identified by its procedure
// and id together, so the id 0 here has to match the one given to SetWindowSubclass.
LRESULT HookB(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (m == WM_USER) {
        gLog.push_back("B");
        RemoveWindowSubclass(w, HookB, 0);   // unhooks itself while running
        RemoveWindowSubclass(w, HookA, 0);   // and an older hook, out of order
    }
    // By now this hook's own entry is gone, and so is the one that would have come next. The call
    // still has to find its way to the window procedure.
    return DefSubclassProc(w, m, wp, lp);
}

TEST_F(WinUserTest, SubclassChainRunsNewestFirstAndSurvivesOutOfOrderUnhooking) {
    HWND top = Make("top", nullptr, 0, 0, 50, 50);
    Drain();
    Take();
    SetWindowSubclass(top, HookA, 0, 0);
    SetWindowSubclass(top, HookB, 0, 0);
    SendMessage(top, WM_USER, 0, 0);
    // B removed A while B ran; the call still ends in the window procedure.
    EXPECT_EQ(Take(), (Log{"B", "top:USER"}));
    // The second send shows that both removals lasted beyond the call in which they were made.
    SendMessage(top, WM_USER, 0, 0);
    EXPECT_EQ(Take(), (Log{"top:USER"}));

    // Destroying a window with a hook still attached has to drop the chain as well, so the lookup
    // afterwards finds nothing.
    SetWindowSubclass(top, HookA, 0, 0);
    DestroyWindow(top);
    DWORD_PTR ref;
    EXPECT_FALSE(GetWindowSubclass(top, HookA, 0, &ref));
}

TEST_F(WinUserTest, ResizeSendsPosChangedBeforeSizeAndRedrawStylesDecideWhatIsInvalid) {
    HWND top = Make("top", nullptr, 0, 0, 200, 200);
    HWND whole = Make("whole", top, 0, 0, 50, 50, WS_VISIBLE, 0, "KwTestRedraw");
    HWND strips = Make("strips", top, 100, 0, 50, 50, WS_VISIBLE, 0, "KwTestPlain");
    Drain();
    Take();
    // The flags make the call ignore the null insert-after handle and the zero position, so just
    // the size changes. The log holds no paint entry because WM_PAINT is synthesised when messages
    // are fetched, and nothing is fetched here.
    SetWindowPos(whole, nullptr, 0, 0, 60, 50, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(Take(), (Log{"whole:POSCHANGED", "whole:SIZE"}));
    RECT u;
    // The class has the redraw styles, so growing from 50 to 60 wide invalidates from column 0 and
    // not just from column 50.
    GetUpdateRect(whole, &u, FALSE);
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, 60);

    SetWindowPos(strips, nullptr, 0, 0, 60, 55, SWP_NOZORDER | SWP_NOMOVE);
    Take();
    // GetUpdateRect answers the bounding box. Column strip 50 to 60 and row strip 50 to 55
    // together span 0,0 to 60,55, the same box as the full client area; the resize along one axis
    // below is what tells strips from a full redraw.
    GetUpdateRect(strips, &u, FALSE);   // only the uncovered L-shaped strips
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.right, 60);
    EXPECT_EQ(u.bottom, 55);
    ValidateRect(strips, nullptr);
    // Invalidating and validating again leaves the update region empty, so what the next resize
    // adds is seen on its own.
    RECT inside{0, 0, 50, 50};
    InvalidateRect(strips, &inside, FALSE);
    ValidateRect(strips, nullptr);
    SetWindowPos(strips, nullptr, 0, 0, 70, 55, SWP_NOZORDER | SWP_NOMOVE);
    GetUpdateRect(strips, &u, FALSE);
    EXPECT_EQ(u.left, 60);   // only the new column strip
}

TEST_F(WinUserTest, PaintErasesFirstOnTheSameDcAndParentsPaintBeforeChildren) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    Make("child", top, 10, 10, 20, 20);
    Drain();
    Take();
    // erasedOn is set by the WM_ERASEBKGND that BeginPaint sends. That message passes through
    // TestProc into this same handler while WM_PAINT is still being handled, so it is recorded
    // before BeginPaint returns.
    HDC erasedOn = nullptr, paintedOn = nullptr;
    gHandlers[top] = [&](UINT m, WPARAM wp, LPARAM, LRESULT& r) {
        if (m == WM_ERASEBKGND) erasedOn = reinterpret_cast<HDC>(wp);
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            // BeginPaint also empties the update region. A handler that answered WM_PAINT without
            // it would be sent WM_PAINT again until Drain hits its limit.
            paintedOn = BeginPaint(top, &ps);
            EndPaint(top, &ps);
            r = 0;
            return true;
        }
        return false;
    };
    // TRUE marks the background for erasing; with FALSE there would be no WM_ERASEBKGND and
    // erasedOn would stay null.
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    EXPECT_NE(erasedOn, nullptr);
    EXPECT_EQ(erasedOn, paintedOn);
    // Without WS_CLIPCHILDREN the child is repainted after its parent.
    EXPECT_EQ(Take(), (Log{"top:PAINT", "top:ERASE", "child:PAINT", "child:ERASE"}));
}

TEST_F(WinUserTest, ClipChildrenKeepsParentPaintOffChildPixels) {
    for (bool clip : {false, true}) {
        HWND top = Make("top", nullptr, 0, 0, 60, 60, WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0));
        HWND child = Make("child", top, 20, 20, 20, 20);
        gHandlers[child] = [&](UINT m, WPARAM wp, LPARAM, LRESULT& r) {
            if (m == WM_ERASEBKGND) {   // the child paints red, once
                RECT rc{0, 0, 20, 20};
                HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
                FillRect(reinterpret_cast<HDC>(wp), &rc, b);
                DeleteObject(b);
                // A non-zero answer says the background is done, and returning true keeps
                // DefWindowProc from filling over the red with the class brush.
                r = 1;
                return true;
            }
            return false;
        };
        // The child's red has to be on the surface before the parent draws; a paint still pending
        // would blur what the black fill covered.
        FlushPaint();
        // The parent now draws black all over its client outside paint.
        HDC dc = GetDC(top);
        RECT all{0, 0, 60, 60};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(top, dc);
        // Child pixel (5,5) is (25,25) in top, inside the black fill. With WS_CLIPCHILDREN the
        // parent's context leaves the child's area out and red survives; without it the fill goes
        // across.
        EXPECT_EQ(GetWindowPixel(child, 5, 5), clip ? RGB(255, 0, 0) : RGB(0, 0, 0)) << clip;
        EXPECT_EQ(GetWindowPixel(top, 5, 5), RGB(0, 0, 0));
        DestroyWindow(top);
    }
}

// What a window stops covering is repainted by every window beneath it, also
// where their parents clip their children and would not pass the area on.
TEST_F(WinUserTest, AWindowThatShrinksMovesHidesOrGoesLeavesNoPictureOnTheWindowsBeneath) {
    // Installs a handler that fills the window's current client area with one colour on erase.
    // Window and colour are captured by value because the handler outlives the call.
    auto paintsIn = [&](HWND wnd, COLORREF colour) {
        gHandlers[wnd] = [wnd, colour](UINT m, WPARAM wp, LPARAM, LRESULT& r) {
            if (m != WM_ERASEBKGND) return false;
            RECT rc;
            GetClientRect(wnd, &rc);
            HBRUSH b = CreateSolidBrush(colour);
            FillRect(reinterpret_cast<HDC>(wp), &rc, b);
            DeleteObject(b);
            r = 1;
            return true;
        };
    };
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
    // Four ways to uncover the same area. The shrunk window still covers 10 to 14, and the moved
    // one starts at 70, so neither touches the probed points (20,30) and (40,15).
    const std::vector<std::pair<std::string, std::function<void(HWND)>>> ways = {
        {"shrinks", [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOMOVE); }},
        {"moves", [](HWND w) { SetWindowPos(w, nullptr, 70, 70, 0, 0, SWP_NOZORDER | SWP_NOSIZE); }},
        {"hides", [](HWND w) { ShowWindow(w, SW_HIDE); }},
        {"goes", [](HWND w) { DestroyWindow(w); }},
    };
    for (const auto& [way, act] : ways) {
        HWND top = Make("top", nullptr, 0, 0, 120, 120, WS_VISIBLE | WS_CLIPCHILDREN);
        // top and under both clip their children, so neither one's own drawing could repair the
        // pixels of the windows inside it: under and inner each have to be invalidated themselves.
        HWND under = Make("under", top, 0, 0, 60, 60, WS_VISIBLE | WS_CLIPCHILDREN);
        HWND inner = Make("inner", under, 30, 0, 20, 20);
        HWND over = Make("over", top, 10, 10, 50, 40);
        BringWindowToTop(over);
        paintsIn(under, red);
        paintsIn(inner, blue);
        paintsIn(over, green);
        Drain();
        // over spans 10 to 59 across and 10 to 49 down. Point (40,15) lies over inner and (20,30)
        // over under alone, so after the act blue shows that the nested window was repainted and
        // red that its parent was.
        ASSERT_EQ(GetWindowPixel(top, 40, 15), green) << way;
        act(over);
        Drain();
        EXPECT_EQ(GetWindowPixel(top, 20, 30), red) << way;
        EXPECT_EQ(GetWindowPixel(top, 40, 15), blue) << way;
        DestroyWindow(top);
        // Removes the handlers of the windows just destroyed, so the next way starts with none
        // installed.
        gHandlers.clear();
    }
}

TEST_F(WinUserTest, ADeviceContextHeldPastItsWindowDrawsNowhereAndIsReleasedOnce) {
    HWND top = Make("top", nullptr, 0, 0, 60, 60);
    HWND child = Make("child", top, 10, 10, 30, 30);
    FlushPaint();
    // Both contexts are deliberately kept across DestroyWindow. They remain the caller's to
    // release, but no longer belong to a window.
    HDC held = GetDC(child);
    HDC heldWhole = GetWindowDC(child);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(WindowFromDC(held), child);
    DestroyWindow(child);
    EXPECT_EQ(WindowFromDC(held), nullptr);
    // The parent shows through where the child was; drawing on the held
    // context must not reach the parent's pixels.
    const COLORREF under = GetWindowPixel(top, 15, 15);
    RECT all{0, 0, 30, 30};
    // Fill, line and text are each tried on the dead context. The probed pixel (15,15) of top was
    // (5,5) in the child, which both the fill and the diagonal line would have hit.
    FillRect(held, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MoveToEx(held, 0, 0, nullptr);
    LineTo(held, 29, 29);
    TextOut(held, 0, 0, "x", 1);
    EXPECT_EQ(GetWindowPixel(top, 15, 15), under);
    EXPECT_EQ(GetPixel(held, 5, 5), CLR_INVALID);
    // The release still succeeds with the handle of a destroyed window. The result 1 or 0 tells a
    // first release from a repeated one, and the client and whole-window contexts are accounted
    // for separately.
    EXPECT_EQ(ReleaseDC(child, held), 1);
    EXPECT_EQ(ReleaseDC(child, held), 0);   // released already: nothing freed twice
    EXPECT_EQ(ReleaseDC(child, heldWhole), 1);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    DestroyWindow(top);
}

TEST_F(WinUserTest, EveryDisplayContextAnswersTheScreensResolutionAndSize) {
    // A window's client area, its whole window, the screen and a bitmap all
    // draw for the display: each answers with the screen, not with the
    // window or the bitmap it draws into.
    HWND top = Make("top", nullptr, 0, 0, 300, 100);
    HDC client = GetDC(top), whole = GetWindowDC(top), screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 40, 90);
    // The previous bitmap is kept and selected back before deletion, since a bitmap cannot be
    // deleted while a context has it selected.
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // With a screen 300 pixels wide the checks could not tell the screen's width from the
    // window's.
    ASSERT_NE(width, 300);
    for (HDC dc : {client, whole, screen, memory}) {
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), width);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), height);
        // Millimetres at 96 pixels an inch.
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), MulDiv(width, 254, 960));
        // 25.4 mm an inch at 96 pixels an inch is 254/960 mm a pixel. MulDiv rounds to nearest:
        // 1080 pixels give 285.75, so 286.
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), MulDiv(height, 254, 960));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ReleaseDC(top, whole);
    ReleaseDC(top, client);
}

TEST_F(WinUserTest, SetFocusSendsKillThenSetAndIsRefusedForDisabledOrHidden) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    HWND a = Make("a", top, 0, 0, 10, 10);
    HWND b = Make("b", top, 20, 0, 10, 10);
    HWND off = Make("off", top, 40, 0, 10, 10, WS_VISIBLE | WS_DISABLED);
    HWND hidden = Make("hidden", top, 60, 0, 10, 10, 0);
    // a has to hold the focus before the test starts recording, so the messages of this first
    // change are drained and dropped.
    SetFocus(a);
    Drain();
    Take();
    HWND killedFor = nullptr, setFrom = nullptr;
    // WM_KILLFOCUS carries the window that gains the focus, WM_SETFOCUS the one that loses it.
    // Both handlers just note it and leave the message to the default procedure.
    gHandlers[a] = [&](UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS) killedFor = reinterpret_cast<HWND>(wp);
        return false;
    };
    gHandlers[b] = [&](UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_SETFOCUS) setFrom = reinterpret_cast<HWND>(wp);
        return false;
    };
    // SetFocus returns the previous holder. For a refused window it returns null, the focus stays
    // with b and no message is sent, as the checks below show.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Take(), (Log{"a:KILLFOCUS", "b:SETFOCUS"}));
    EXPECT_EQ(killedFor, b);
    EXPECT_EQ(setFrom, a);

    EXPECT_EQ(SetFocus(off), nullptr);
    EXPECT_EQ(SetFocus(hidden), nullptr);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(Take().empty());

    // Disabling or hiding the focused window takes the focus away from it.
    EnableWindow(b, FALSE);
    // Checks that b gave up the focus, and leaves open who holds it afterwards.
    EXPECT_NE(GetFocus(), b);
}

TEST_F(WinUserTest, FocusMovedWhileLosingItWinsWithoutRecursion) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    HWND a = Make("a", top, 0, 0, 10, 10);
    HWND b = Make("b", top, 20, 0, 10, 10);
    HWND c = Make("c", top, 40, 0, 10, 10);
    SetFocus(a);
    Take();
    // Runs inside the SetFocus(b) below. When the inner call has given the focus to c, the outer
    // one has to notice and stop: b gets no WM_SETFOCUS, and a is not told a second time that it
    // lost the focus.
    gHandlers[a] = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS) SetFocus(c);   // a validator sends the focus elsewhere
        return false;
    };
    SetFocus(b);
    EXPECT_EQ(GetFocus(), c);
    EXPECT_EQ(Take(), (Log{"a:KILLFOCUS", "c:SETFOCUS"}));
}

TEST_F(WinUserTest, MouseGoesToDeepestEnabledWindowOrTheCaptureAndDoubleClicksNeedTheClassStyle) {
    HWND top = Make("top", nullptr, 100, 100, 200, 200);
    HWND plain = Make("plain", top, 0, 0, 50, 50, WS_VISIBLE, 0, "KwTestRedraw");   // no CS_DBLCLKS
    Make("dbl", top, 60, 0, 50, 50);
    HWND off = Make("off", top, 120, 0, 50, 50, WS_VISIBLE | WS_DISABLED);
    Drain();
    Take();
    // Queues a press and a release in screen coordinates; they are delivered by the next Drain.
    // The clock stands still between clicks, so two at one point count as a double click.
    auto click = [](int x, int y) {
        InputMouseButton(POINT{x, y}, MouseButton::Left, true);
        InputMouseButton(POINT{x, y}, MouseButton::Left, false);
    };
    // top starts at (100,100), so x 110 falls in plain, 170 in dbl and 230 in off. The second
    // press on dbl arrives as LDBL in place of LDOWN, while plain, whose class lacks the style,
    // gets two ordinary presses.
    click(110, 110);
    click(110, 110);
    click(170, 110);
    click(170, 110);
    click(230, 110);   // the disabled child's press goes to its parent
    Drain();
    EXPECT_EQ(Take(), (Log{"plain:LDOWN", "plain:LUP", "plain:LDOWN", "plain:LUP", "dbl:LDOWN", "dbl:LUP",
                           "dbl:LDBL", "dbl:LUP", "top:LDOWN", "top:LUP"}));

    FNow += 1000;
    // The point (170,110) lies over dbl, but with the capture set both halves of the click go to
    // plain.
    SetCapture(plain);
    click(170, 110);
    Drain();
    EXPECT_EQ(Take(), (Log{"plain:LDOWN", "plain:LUP"}));
    ReleaseCapture();
    (void)off;
}

// A window that sends itself the size or move command on a press (a size
// grip, a drag handle) is sized or moved by the default procedure as the
// mouse drags, until the button comes up; later moves change nothing.
TEST_F(WinUserTest, SizeAndMoveCommandsFollowTheMouseUntilTheButtonIsReleased) {
    // The window starts as 100,100 to 300,250. Sizing shifts just the edges the command names: the
    // left edge dragged by (25,70) goes from 100 to 125 and the 70 down is ignored. Moving shifts
    // both corners, so size stays 200 by 150.
    struct Case {
        const char* name;
        WPARAM command;
        int dx, dy;
        RECT expected;   // the window's screen rectangle after the drag
    } cases[] = {
        {"bottom-right grip", SC_SIZE_BOTTOMRIGHT, 40, 30, {100, 100, 340, 280}},
        {"bottom-right grip, shrinking", SC_SIZE_BOTTOMRIGHT, -50, -20, {100, 100, 250, 230}},
        {"left edge", SC_SIZE + 1, 25, 70, {125, 100, 300, 250}},
        {"top edge", SC_SIZE + 3, 5, -10, {100, 90, 300, 250}},
        {"move", SC_MOVE + 2, 30, -15, {130, 85, 330, 235}},
    };
    for (const Case& c : cases) {
        HWND top = Make("top", nullptr, 100, 100, 200, 150);
        // Covers screen pixels 280 to 299 by 230 to 249, so the press at (290,240) lands in it.
        HWND grip = Make("grip", top, 180, 130, 20, 20);
        const WPARAM command = c.command;
        gHandlers[grip] = [top, command](UINT msg, WPARAM, LPARAM, LRESULT&) {
            // The moves are fed in after the Drain that delivers this press has returned, so the
            // command has to start the drag and come back, not wait here for the button.
            if (msg == WM_LBUTTONDOWN) SendMessage(top, WM_SYSCOMMAND, command, 0);
            return msg == WM_LBUTTONDOWN;
        };
        Drain();
        const POINT at{290, 240};
        InputMouseMove(at);
        InputMouseButton(at, MouseButton::Left, true);
        Drain();
        // The drag comes in two steps to show that offsets count from the press: 20 and then 40
        // pixels away must end at 40, not at their sum of 60.
        InputMouseMove(POINT{at.x + c.dx / 2, at.y + c.dy / 2});
        Drain();
        InputMouseMove(POINT{at.x + c.dx, at.y + c.dy});
        Drain();
        InputMouseButton(POINT{at.x + c.dx, at.y + c.dy}, MouseButton::Left, false);
        Drain();
        // A move after the release must leave the rectangle as it was, and the capture taken for
        // the drag must be gone.
        InputMouseMove(POINT{at.x + c.dx + 50, at.y + c.dy + 50});
        Drain();
        RECT r;
        GetWindowRect(top, &r);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        DestroyWindow(top);
        Drain();
    }
}

TEST_F(WinUserTest, TransparentHitTestPassesToTheWindowBelow) {
    HWND top = Make("top", nullptr, 0, 0, 200, 200);
    HWND below = Make("below", top, 0, 0, 100, 100);
    // Created last, so it lies above below and is asked first. Its HTTRANSPARENT answer sends the
    // search on to the sibling underneath.
    HWND glass = Make("glass", top, 0, 0, 100, 100);
    gHandlers[glass] = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_NCHITTEST) return false;
        r = HTTRANSPARENT;
        return true;
    };
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), below);
    (void)glass;
}

// A window that lets the point through does so only where it shows itself:
// a window inside it still takes the point and the clicks on it, as a
// control on a pane that leaves its empty area to the window beneath.
TEST_F(WinUserTest, TransparentHitTestKeepsTheWindowsInsideIt) {
    HWND top = Make("top", nullptr, 0, 0, 200, 200);
    HWND below = Make("below", top, 0, 0, 100, 100);
    HWND glass = Make("glass", top, 0, 0, 100, 100);
    // Spans 20 to 49 both ways in glass. At (30,30) it takes the point although glass is
    // transparent; at (10,10) there is only glass, so the point falls through to below.
    HWND inside = Make("inside", glass, 20, 20, 30, 30);
    gHandlers[glass] = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_NCHITTEST) return false;
        r = HTTRANSPARENT;
        return true;
    };
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), inside);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), below);
    Take();
    for (const POINT at : {POINT{30, 30}, POINT{10, 10}}) {
        InputMouseButton(at, MouseButton::Left, true);
        InputMouseButton(at, MouseButton::Left, false);
        Drain();
    }
    const Log log = Take();
    // Counting single entries keeps the check independent of other messages that clicks may log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "inside:LDOWN"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "below:LDOWN"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "glass:LDOWN"), 0);
}

TEST_F(WinUserTest, MouseLeaveComesOnceWhenThePointerMovesToAnotherWindow) {
    HWND top = Make("top", nullptr, 0, 0, 200, 200);
    HWND a = Make("a", top, 0, 0, 50, 50);
    Make("b", top, 60, 0, 50, 50);
    // The pointer must already be over a when tracking is requested, because a request for a
    // window the pointer is not over is answered with WM_MOUSELEAVE at once.
    InputMouseMove(POINT{10, 10});
    Drain();
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = a;
    TrackMouseEvent(&t);
    Take();
    // The first move crosses from a to b and the second from b to top. The request is used up by
    // the first leave, so the second crossing must not produce another one for a.
    InputMouseMove(POINT{70, 10});
    InputMouseMove(POINT{150, 150});
    Drain();
    Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:LEAVE"), 1);
}

TEST_F(WinUserTest, KeysTranslateToCharactersLikeTypedOnesAlsoWhenPosted) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    HWND edit = Make("edit", top, 0, 0, 50, 20);
    SetFocus(edit);
    Drain();
    std::vector<WPARAM> chars;
    // Collects ordinary and system characters in one list, so their order relative to each other
    // is checked too.
    gHandlers[edit] = [&](UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_CHAR || m == WM_SYSCHAR) chars.push_back(wp);
        return false;
    };
    Take();
    InputKey('A', true, 'a');
    InputKey('A', false);
    InputKey(VK_SHIFT, true);
    InputKey('B', true);            // no character from the keyboard: the layer derives it
    InputKey('B', false);
    InputKey(VK_SHIFT, false);
    PostMessage(edit, WM_KEYDOWN, VK_TAB, 0);   // posted keys take the typed path
    // With Alt held the key arrives as WM_SYSKEYDOWN and its character as WM_SYSCHAR. Shift is up
    // again by then, so X gives a small 'x', whereas B under Shift gave a capital.
    InputKey(VK_MENU, true);
    InputKey('X', true);
    InputKey('X', false);
    InputKey(VK_MENU, false);
    Drain();
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'B', 9, 'x'}));
    Log log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "edit:SYSKEYDOWN"), log.end());
    // The high bit means the key is down. Its release has been taken from the queue, so the state
    // must show it as up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// Keys typed ahead (queued before the loop takes the first): each character
// comes right after its key, before the keys and clicks that followed it, so
// what a character starts (a menu, a mnemonic) sees the keys after it.
TEST_F(WinUserTest, ACharacterComesBeforeTheKeysTypedAfterIt) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    HWND edit = Make("edit", top, 0, 0, 50, 20);
    SetFocus(edit);
    Drain();
    std::vector<std::string> seen;
    // Records presses by key code and characters by letter, so a press and its character can be
    // told apart. Releases are left out.
    gHandlers[edit] = [&](UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) seen.push_back("down " + std::to_string(wp));
        if (m == WM_CHAR || m == WM_SYSCHAR) seen.push_back(std::string("char ") + static_cast<char>(wp));
        if (m == WM_LBUTTONDOWN) seen.push_back("click");
        return false;
    };
    Take();
    // The complete sequence is queued before the first message is taken. When TranslateMessage
    // makes 't' from T, the later keys are already waiting, so the character has to go ahead of
    // them; appended at the end, it would follow "down 66".
    InputKey(VK_MENU, true);
    InputKey('T', true, 't');
    InputKey('T', false);
    InputKey(VK_MENU, false);
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    InputKey('A', true, 'a');
    const POINT p{10, 10};
    InputMouseButton(p, MouseButton::Left, true);
    InputKey('B', true, 'b');
    Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 18", "down 84", "char t", "down 40", "down 65", "char a", "click",
                                              "down 66", "char b"}));
}

TEST_F(WinUserTest, ExceptionsInHandlersReachTheHookAndTheLoopGoesOn) {
    // Static so the lambda needs no capture to reach it, and reset because the value outlives a
    // single run.
    static int reported = 0;
    reported = 0;
    SetDispatchExceptionHook([] { ++reported; });
    HWND top = Make("top", nullptr, 0, 0, 50, 50);
    Drain();
    Take();
    gHandlers[top] = [](UINT m, WPARAM, LPARAM, LRESULT&) -> bool {
        if (m == WM_USER) throw std::runtime_error("boom");
        return false;
    };
    // TestProc logs before it calls the handler, so the message that throws still appears in the
    // log. USER1 shows that the exception did not leave the loop in Drain.
    PostMessage(top, WM_USER, 0, 0);
    PostMessage(top, WM_USER + 1, 0, 0);
    Drain();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(Take(), (Log{"top:USER", "top:USER1"}));
    // The hook is global and TearDown does not remove it, so the test has to.
    SetDispatchExceptionHook(nullptr);
}

TEST_F(WinUserTest, DestroyOrderAndDestroyingFromInsideOwnHandlerIsSafe) {
    HWND top = Make("top", nullptr, 0, 0, 100, 100);
    HWND child = Make("child", top, 0, 0, 10, 10);
    Make("grand", child, 0, 0, 5, 5);
    Drain();
    Take();
    gHandlers[top] = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        // The handler returns false afterwards, so TestProc goes on to DefWindowProc with the
        // handle of a window that no longer exists, and the call has to return normally.
        if (m == WM_USER) DestroyWindow(top);
        return false;
    };
    SendMessage(top, WM_USER, 0, 0);
    // The focus leaves the window before it goes.
    EXPECT_EQ(Take(), (Log{"top:USER", "top:KILLFOCUS", "top:DESTROY", "child:DESTROY", "grand:DESTROY", "grand:NCDESTROY",
                           "child:NCDESTROY", "top:NCDESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // Handles of destroyed windows are refused without reaching TestProc: the send answers 0 and
    // the post fails.
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
}

// A window with a region draws only inside it, and so do its children: outside
// it the parent's own drawing shows, also where the parent clips its children.
TEST_F(WinUserTest, AWindowRegionBoundsItsDrawingAndLeavesTheRestToTheParent) {
    // Makes an erase handler that fills a square of the given size from the window's origin. It
    // fills corner to corner, so a round result can come from clipping alone.
    const auto fills = [](COLORREF colour, int size) {
        return [colour, size](UINT m, WPARAM wp, LPARAM, LRESULT& r) {
            if (m != WM_ERASEBKGND) return false;
            RECT rc{0, 0, size, size};
            HBRUSH b = CreateSolidBrush(colour);
            FillRect(reinterpret_cast<HDC>(wp), &rc, b);
            DeleteObject(b);
            r = 1;
            return true;
        };
    };
    HWND top = Make("top", nullptr, 0, 0, 60, 60, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Make("child", top, 10, 10, 40, 40, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND inner = Make("inner", child, 0, 0, 10, 10);
    gHandlers[top] = fills(RGB(0, 0, 255), 60);
    gHandlers[child] = fills(RGB(255, 0, 0), 40);
    gHandlers[inner] = fills(RGB(0, 255, 0), 10);
    FlushPaint();
    ASSERT_EQ(GetWindowPixel(top, 11, 11), RGB(0, 255, 0)) << "square at first";
    // The system owns the region from here on, so it is not deleted. The circle has its centre at
    // (20,20) in the child and radius 20. Point (11,11) of top is (1,1) in the child, about 27
    // from the centre and outside; (18,18) is (8,8), about 17 away and inside.
    SetWindowRgn(child, CreateEllipticRgn(0, 0, 40, 40), TRUE);
    FlushPaint();
    EXPECT_EQ(GetWindowPixel(top, 11, 11), RGB(0, 0, 255)) << "the cut-off corner shows the parent";
    EXPECT_EQ(GetWindowPixel(top, 48, 48), RGB(0, 0, 255));
    EXPECT_EQ(GetWindowPixel(top, 30, 30), RGB(255, 0, 0));
    EXPECT_EQ(GetWindowPixel(top, 18, 18), RGB(0, 255, 0)) << "the child's child inside the shape";
    // Drawing through the child's own device contexts stays inside too.
    for (bool whole : {false, true}) {
        // The child has no frame, so client and whole-window contexts share one origin and the
        // same rectangle fits both.
        HDC dc = whole ? GetWindowDC(child) : GetDC(child);
        RECT all{0, 0, 40, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(child, dc);
        // (10,49) is the child's bottom-left corner, outside the circle, and keeps the parent's
        // blue; (30,40) is 10 below the centre and turns black.
        EXPECT_EQ(GetWindowPixel(top, 10, 49), RGB(0, 0, 255)) << whole;
        EXPECT_EQ(GetWindowPixel(top, 30, 40), RGB(0, 0, 0)) << whole;
    }
}

// A child over a sibling, under a parent that clips its children: hidden, or
// moved away, it leaves the sibling beneath to be drawn again where it lay
// (the parent alone does not draw over its children).
TEST_F(WinUserTest, AHiddenOrMovedChildHasTheSiblingItUncoveredDrawnAgain) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "moved");
        HWND top = Make("top", nullptr, 0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN);
        HWND below = Make("below", top, 0, 0, 100, 100);
        HWND over = Make("over", top, 20, 20, 30, 30);
        SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        auto paints = [](COLORREF colour) {
            // Fills 100 by 100 whatever the window's size; the context cuts it to the window, so
            // one helper serves both siblings.
            return [colour](UINT m, WPARAM wp, LPARAM, LRESULT& r) {
                if (m != WM_ERASEBKGND) return false;
                RECT rc{0, 0, 100, 100};
                HBRUSH b = CreateSolidBrush(colour);
                FillRect(reinterpret_cast<HDC>(wp), &rc, b);
                DeleteObject(b);
                r = 1;
                return true;
            };
        };
        gHandlers[below] = paints(RGB(0, 0, 255));
        gHandlers[over] = paints(RGB(255, 0, 0));
        FlushPaint();
        // The point lies in over, which spans 20 to 49. Without this check a failed first paint
        // could pass for a repaired one.
        ASSERT_EQ(GetWindowPixel(top, 30, 30), RGB(255, 0, 0));
        if (hide)
            ShowWindow(over, SW_HIDE);
        else
            SetWindowPos(over, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Drain();
        FlushPaint();
        // top clips its children and would not put blue here, so the colour proves that below
        // itself was drawn again. The moved window now starts at 60 and is clear of the point.
        EXPECT_EQ(GetWindowPixel(top, 30, 30), RGB(0, 0, 255));
        DestroyWindow(top);
        gHandlers.clear();
    }
}

}  // namespace
