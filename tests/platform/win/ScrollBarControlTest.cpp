// Tests of the scroll bars: the clamping of the scroll information, the
// non-client layout and hit testing, the requests a press, a held button and a
// thumb drag send, the classic painting, and the "SCROLLBAR" class.
#include "platform/win/ScrollBarControl.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each request a test window receives, as "V:code:pos" / "H:code:pos" (pos
// only for the thumb codes); lParam recorded apart.
std::vector<std::string> gRequests;
LPARAM gLastLParam = 0;
// When set, the window scrolls itself on each request (as a list would).
bool gFollow = false;

void Follow(HWND wnd, int bar, WORD code, int thumbPos) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(wnd, bar, &si);
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumbPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    SetScrollPos(wnd, bar, pos, TRUE);
}

LRESULT RecordingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
        WORD code = LOWORD(wp);
        std::string s = std::string(msg == WM_VSCROLL ? "V:" : "H:") + std::to_string(code);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) s += ":" + std::to_string(HIWORD(wp));
        gRequests.push_back(s);
        gLastLParam = lp;
        if (gFollow) {
            HWND target = lp ? reinterpret_cast<HWND>(lp) : wnd;
            int bar = lp ? SB_CTL : (msg == WM_VSCROLL ? SB_VERT : SB_HORZ);
            Follow(target, bar, code, HIWORD(wp));
        }
        return 0;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = RecordingProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
            wc.lpszClassName = "KwScrollTestWindow";
            RegisterClass(&wc);
            registered = true;
        }
        RegisterScrollBarClass();
        gRequests.clear();
        gFollow = false;
        SetTickCountHook([this] { return FNow; });
        FTop = CreateWindowEx(0, "KwScrollTestWindow", "top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr,
                              nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(FTop);
        Drain();
        SetTickCountHook({});
    }

    // A child of the top window at (10,10) in it, so bars sit at known screen points.
    HWND Child(DWORD style, int w = 120, int h = 150) {
        return CreateWindowEx(0, "KwScrollTestWindow", "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, FTop,
                              nullptr, nullptr, nullptr);
    }

    void Drain() {
        MSG m;
        for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        FlushPaint();
    }
    void Advance(ULONGLONG ms) {
        FNow += ms;
        Drain();
    }
    // A point of the top window's client, in screen coordinates.
    static POINT At(int x, int y) { return POINT{100 + x, 100 + y}; }
    void Press(POINT p) {
        InputMouseButton(p, MouseButton::Left, true);
        Drain();
    }
    void Release(POINT p) {
        InputMouseButton(p, MouseButton::Left, false);
        Drain();
    }
    void Move(POINT p) {
        InputMouseMove(p);
        Drain();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gRequests);
        return r;
    }

    ULONGLONG FNow = 5000000;
    HWND FTop = nullptr;
};

using Requests = std::vector<std::string>;

TEST_F(ScrollBarTest, SetScrollInfoClampsPageAndPosition) {
    HWND wnd = Child(WS_VSCROLL);
    struct Case {
        int min, max;
        UINT page;
        int pos;
        UINT wantPage;
        int wantPos;
    } cases[] = {
        {0, 99, 10, 50, 10, 50},
        {0, 99, 10, 95, 10, 90},       // the thumb cannot pass max - page + 1
        {0, 99, 0, 120, 0, 99},        // no page: up to max
        {0, 99, 500, 40, 100, 0},      // page larger than the range: the whole range, position min
        {-20, 20, 5, -30, 5, -20},
        {10, 5, 3, 8, 1, 10},          // a reversed range collapses onto min
    };
    for (const Case& c : cases) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = c.min;
        si.nMax = c.max;
        si.nPage = c.page;
        si.nPos = c.pos;
        int returned = SetScrollInfo(wnd, SB_VERT, &si, FALSE);
        SCROLLINFO got;
        got.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(wnd, SB_VERT, &got));
        EXPECT_EQ(got.nPage, c.wantPage) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_EQ(got.nPos, c.wantPos) << c.min << ".." << c.max << " pos " << c.pos;
        EXPECT_EQ(returned, c.wantPos);
        EXPECT_EQ(got.nTrackPos, got.nPos);   // not dragging
    }
    // A smaller range pulls the position in; SetScrollPos returns the old one.
    EXPECT_EQ(SetScrollPos(wnd, SB_VERT, 7, FALSE), 10);
    SetScrollRange(wnd, SB_VERT, 0, 4, FALSE);
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 4);
    int mn = -1, mx = -1;
    EXPECT_TRUE(GetScrollRange(wnd, SB_VERT, &mn, &mx));
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 4);

    // A window's own bar starts at 0..100; a window without one has no information.
    HWND fresh = Child(WS_HSCROLL);
    EXPECT_TRUE(GetScrollRange(fresh, SB_HORZ, &mn, &mx));
    EXPECT_EQ(mx, 100);
    SCROLLINFO none;
    none.fMask = SIF_ALL;
    EXPECT_FALSE(GetScrollInfo(fresh, SB_VERT, &none));
}

TEST_F(ScrollBarTest, BarsTakeTheirWidthFromTheClientAndShowOnlyWhenNeeded) {
    HWND wnd = Child(WS_VSCROLL | WS_HSCROLL, 120, 150);
    Drain();
    RECT r;
    GetClientRect(wnd, &r);
    EXPECT_EQ(r.right, 120 - 17);
    EXPECT_EQ(r.bottom, 150 - 17);

    // Hit testing (screen points): the bars, their corner, the client.
    struct Hit {
        int x, y;
        LRESULT hit;
    } hits[] = {
        {110 + 120 - 5, 110 + 20, HTVSCROLL},
        {110 + 20, 110 + 150 - 5, HTHSCROLL},
        {110 + 120 - 5, 110 + 150 - 5, HTNOWHERE},   // the corner between them
        {110 + 20, 110 + 20, HTCLIENT},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(h.x, h.y)), h.hit) << h.x << "," << h.y;

    // A range that fits the page hides the bar and gives the client its room back.
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = 9;
    si.nPage = 10;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    GetClientRect(wnd, &r);
    EXPECT_EQ(r.right, 120);
    EXPECT_FALSE(GetWindowLong(wnd, GWL_STYLE) & WS_VSCROLL);
    // One more line than the page brings it back.
    si.nMax = 10;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    GetClientRect(wnd, &r);
    EXPECT_EQ(r.right, 120 - 17);
    // SIF_DISABLENOSCROLL keeps it, disabled: a press on an arrow sends nothing.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMax = 9;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    GetClientRect(wnd, &r);
    EXPECT_EQ(r.right, 120 - 17);
    Drain();
    Press(At(10 + 120 - 8, 10 + 5));
    Release(At(10 + 120 - 8, 10 + 5));
    EXPECT_EQ(Take(), Requests{});
    // Room to scroll again turns the arrows back on; EnableScrollBar turns one off.
    si.fMask = SIF_RANGE;
    si.nMax = 50;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    EXPECT_TRUE(EnableScrollBar(wnd, SB_VERT, ESB_DISABLE_DOWN));
    Drain();
    POINT up = At(10 + 120 - 8, 10 + 5), down = At(10 + 120 - 8, 10 + 150 - 17 - 5);
    Press(down);
    Release(down);
    Press(up);
    Release(up);
    EXPECT_EQ(Take(), (Requests{"V:0", "V:8"}));

    ShowScrollBar(wnd, SB_BOTH, FALSE);
    GetClientRect(wnd, &r);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 150);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleasedThenEnds) {
    HWND wnd = Child(WS_VSCROLL);
    SetScrollRange(wnd, SB_VERT, 0, 100, FALSE);
    gFollow = true;
    Drain();
    POINT down = At(10 + 120 - 8, 10 + 150 - 5);   // the down arrow at the bottom of the bar
    Press(down);
    EXPECT_EQ(Take(), Requests{"V:1"});
    Advance(ScrollFirstRepeatMs - 10);
    EXPECT_EQ(Take(), Requests{});                  // not before the first delay
    Advance(10);
    EXPECT_EQ(Take(), Requests{"V:1"});
    Advance(ScrollRepeatMs);
    Advance(ScrollRepeatMs);
    EXPECT_EQ(Take(), (Requests{"V:1", "V:1"}));
    // Away from the arrow the repeat pauses; back on it, it resumes.
    Move(At(60, 60));
    Advance(ScrollRepeatMs);
    EXPECT_EQ(Take(), Requests{});
    Move(down);
    Advance(ScrollRepeatMs);
    EXPECT_EQ(Take(), Requests{"V:1"});
    Release(down);
    EXPECT_EQ(Take(), Requests{"V:8"});
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 5);
    Advance(1000);
    EXPECT_EQ(Take(), Requests{});                  // nothing after the release
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, PageRepeatStopsWhenTheThumbReachesThePointer) {
    HWND wnd = Child(WS_VSCROLL, 120, 200);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(wnd, SB_VERT, &si, FALSE);
    gFollow = true;
    Drain();
    // Track from 17 to 183 (166 px), thumb 16 px: a press at 3/4 of the travel.
    POINT p = At(10 + 120 - 8, 10 + 17 + 8 + 112);
    Press(p);
    for (int i = 0; i < 20; ++i) Advance(ScrollFirstRepeatMs);
    Release(p);
    Requests got = Take();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.front(), "V:3");
    EXPECT_EQ(got.back(), "V:8");
    // It paged while the thumb was above the pointer, then stopped under it.
    int pos = GetScrollPos(wnd, SB_VERT);
    EXPECT_GE(pos, 60);
    EXPECT_LE(pos, 80);
}

TEST_F(ScrollBarTest, ThumbDragTracksThenSetsThePositionOnRelease) {
    HWND wnd = Child(WS_HSCROLL, 217, 100);   // horizontal track 17..200 of the bar: 183 px
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 1000;
    si.nPage = 0;
    si.nPos = 0;
    SetScrollInfo(wnd, SB_HORZ, &si, FALSE);
    Drain();
    int y = 10 + 100 - 8;
    Press(At(10 + 17 + 5, y));   // on the thumb (17 px wide at the start of the track)
    EXPECT_EQ(Take(), Requests{});
    Move(At(10 + 17 + 5 + 83, y));   // half of the 166-px travel
    Requests got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "H:5:500");
    SCROLLINFO track;
    track.fMask = SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(wnd, SB_HORZ, &track);
    EXPECT_EQ(track.nTrackPos, 500);
    EXPECT_EQ(track.nPos, 0);   // the window moves it, not the bar
    Move(At(400, y));           // far right: clamped to the end
    EXPECT_EQ(Take(), Requests{"H:5:1000"});
    Release(At(400, y));
    EXPECT_EQ(Take(), (Requests{"H:4:1000", "H:8"}));
    GetScrollInfo(wnd, SB_HORZ, &track);
    EXPECT_EQ(track.nTrackPos, track.nPos);
}

// A fast click arrives as a press and its release in one batch: the release
// waits in the queue while the press is handled. It must go to the window that
// took the mouse on the press (the bar's tracker), not to the window under the
// pointer, or the drag never ends and the next click anywhere moves the thumb.
TEST_F(ScrollBarTest, ReleaseQueuedWithItsPressEndsTheDrag) {
    struct Case {
        const char* name;
        bool control;   // a "SCROLLBAR" child, else the window's own bar
    };
    for (const Case& c : {Case{"control", true}, Case{"window bar", false}}) {
        SCOPED_TRACE(c.name);
        HWND wnd = c.control ? CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10 + 100 - 17,
                                              217, 17, FTop, nullptr, nullptr, nullptr)
                             : Child(WS_HSCROLL, 217, 100);
        ASSERT_NE(wnd, nullptr);
        const int bar = c.control ? SB_CTL : SB_HORZ;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 1000;
        si.nPage = 0;
        si.nPos = 0;
        SetScrollInfo(wnd, bar, &si, FALSE);
        gFollow = true;
        Drain();
        Take();
        const POINT thumb = At(10 + 17 + 5, 10 + 100 - 8);
        InputMouseButton(thumb, MouseButton::Left, true);
        InputMouseButton(thumb, MouseButton::Left, false);
        Drain();
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Take(), (Requests{"H:4:0", "H:8"}));

        // A later click away from the bar leaves the thumb alone.
        const POINT away = At(250, 250);
        InputMouseMove(away);
        InputMouseButton(away, MouseButton::Left, true);
        InputMouseButton(away, MouseButton::Left, false);
        Drain();
        EXPECT_EQ(Take(), Requests{});
        EXPECT_EQ(GetScrollPos(wnd, bar), 0);

        // A click queued behind the release that ends a drag goes where it
        // points once the drag has let the mouse go: the right arrow.
        Press(thumb);
        const POINT arrow = At(10 + 217 - 8, 10 + 100 - 8);
        InputMouseButton(thumb, MouseButton::Left, false);
        InputMouseButton(arrow, MouseButton::Left, true);
        InputMouseButton(arrow, MouseButton::Left, false);
        Drain();
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Take(), (Requests{"H:4:0", "H:8", "H:1", "H:8"}));
        EXPECT_EQ(GetScrollPos(wnd, bar), 1);
        DestroyWindow(wnd);
        Drain();
    }
}

// Where a bar has more positions than its track has pixels, a pixel does not
// map back to the position it was drawn for: a click on the thumb, or a drag
// that comes back to where it began, must keep the position all the same.
TEST_F(ScrollBarTest, AThumbLetGoWhereItWasTakenKeepsItsPosition) {
    struct Case {
        int width, max, pos;
        int thumbX;   // on the thumb, in the bar: track from 17, thumb 17 px wide
    };
    for (const Case& c : {Case{150, 100, 50, 17 + 50 + 8}, Case{217, 1000, 500, 17 + 83 + 8}}) {
        SCOPED_TRACE(c.width);
        HWND wnd = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, c.width, 17, FTop,
                                  nullptr, nullptr, nullptr);
        SetScrollRange(wnd, SB_CTL, 0, c.max, FALSE);
        SetScrollPos(wnd, SB_CTL, c.pos, FALSE);
        gFollow = true;
        Drain();
        const POINT thumb = At(10 + c.thumbX, 18);
        Press(thumb);
        Release(thumb);
        EXPECT_EQ(Take(), (Requests{"H:4:" + std::to_string(c.pos), "H:8"}));
        EXPECT_EQ(GetScrollPos(wnd, SB_CTL), c.pos);

        Press(thumb);
        Move(POINT{thumb.x + 20, thumb.y});
        Move(thumb);
        Release(thumb);
        Requests got = Take();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(Requests(got.end() - 2, got.end()), (Requests{"H:4:" + std::to_string(c.pos), "H:8"}));
        EXPECT_EQ(GetScrollPos(wnd, SB_CTL), c.pos);
        DestroyWindow(wnd);
        Drain();
    }
}

TEST_F(ScrollBarTest, PaintsClassicArrowsTrackAndThumb) {
    HWND wnd = Child(WS_VSCROLL, 120, 150);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 50;
    si.nPos = 0;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    Drain();
    const int x0 = 10 + 120 - 17;   // the bar's left edge in the top window
    const int y0 = 10;
    COLORREF black = RGB(0, 0, 0);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // The up arrow: raised button with a black glyph in its middle.
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 16, y0 + 8), dark);      // outer right edge
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 8, y0 + 16), dark);      // outer bottom edge
    int glyph = 0;
    for (int y = y0 + 4; y < y0 + 13; ++y)
        for (int x = x0 + 4; x < x0 + 13; ++x) glyph += GetWindowPixel(FTop, x, y) == black;
    EXPECT_GT(glyph, 5);
    // The thumb: the upper half of the 116-px track (page 50 of 100).
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 8, y0 + 17 + 20), face);
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 16, y0 + 17 + 20), dark);
    // The track below: a checkerboard of highlight and face.
    int ty = y0 + 17 + 90;
    COLORREF a = GetWindowPixel(FTop, x0 + 8, ty), b = GetWindowPixel(FTop, x0 + 9, ty);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == light && b == face) || (a == face && b == light));
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 9, ty + 1), a);

    // A held page press shows dark between the thumb and the down arrow.
    Press(At(x0 + 8, ty));
    EXPECT_EQ(GetWindowPixel(FTop, x0 + 8, ty), dark);
    Release(At(x0 + 8, ty));
    EXPECT_NE(GetWindowPixel(FTop, x0 + 8, ty), dark);
}

TEST_F(ScrollBarTest, ScrollBarControlSendsToItsParentAndAnswersItsMessages) {
    HWND bar = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 10, 10, 200, 17,
                              FTop, nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    int mn = -1, mx = -1;
    GetScrollRange(bar, SB_CTL, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 0);   // a control starts empty
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 20, TRUE), 0);
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 10);
    Drain();

    Press(At(10 + 200 - 5, 18));   // right arrow
    Release(At(10 + 200 - 5, 18));
    EXPECT_EQ(Take(), (Requests{"H:1", "H:8"}));
    EXPECT_EQ(gLastLParam, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(GetFocus(), bar);

    // Keys ask too (the control has the focus after the click).
    InputKey(VK_HOME, true);
    InputKey(VK_HOME, false);
    InputKey(VK_UP, true);   // not a horizontal key
    Drain();
    EXPECT_EQ(Take(), (Requests{"H:6", "H:8"}));

    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RTDN));
    EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RTDN));
    Press(At(10 + 200 - 5, 18));
    Release(At(10 + 200 - 5, 18));
    EXPECT_EQ(Take(), Requests{});
}

}   // namespace
