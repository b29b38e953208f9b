// Tests of the windowing system under the window manager, on Qt's offscreen
// platform: what the desktop is told about each window (kind, owner, title,
// maximised state), that reports from a window manager are followed without
// a request back, that a window appears only once painted, and that clicks
// go to the window the windowing system gave them to.
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

std::map<HWND, std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)>> gHandlers;

LRESULT BridgeTestProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (auto it = gHandlers.find(wnd); it != gHandlers.end()) {
        LRESULT r = 0;
        auto handler = it->second;
        if (handler(msg, wp, lp, r)) return r;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

// The Qt window showing a top-level window.
QWidget* QtWindowOf(HWND wnd) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->property("kwWindow").value<quintptr>() == reinterpret_cast<quintptr>(wnd)) return w;
    return nullptr;
}

void Drain() {
    MSG m;
    for (int i = 0; i < 1000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    QApplication::processEvents();
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);   // the idle point
}

class QtBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WindowingSystemRunning());
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASS wc;
            wc.lpfnWndProc = BridgeTestProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
            wc.lpszClassName = "KwBridgeTest";
            RegisterClass(&wc);
        }
    }
    void TearDown() override {
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        gHandlers.clear();
        Drain();
    }
    HWND Make(DWORD style, DWORD ex, RECT r, HWND owner = nullptr, const char* title = "") {
        HWND h = CreateWindowEx(ex, "KwBridgeTest", title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                owner, nullptr, nullptr, nullptr);
        FCreated.push_back(h);
        return h;
    }
    HWND Shown(DWORD style, DWORD ex, RECT r, HWND owner = nullptr) {
        HWND h = Make(style, ex, r, owner);
        ShowWindow(h, SW_SHOW);
        Drain();
        return h;
    }
    std::vector<HWND> FCreated;
};

// A window manager reports activations late and in any order: the program
// follows each report and asks for nothing back, so the two never answer each
// other; the program's own activation is one request.
TEST_F(QtBridgeTest, ActivationsTheWindowManagerReportsAreFollowedWithoutARequestBack) {
    HWND a = Shown(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200});
    HWND b = Shown(WS_OVERLAPPEDWINDOW, 0, RECT{100, 100, 400, 300});
    SetActiveWindow(a);
    Drain();
    QWidget* qa = QtWindowOf(a);
    QWidget* qb = QtWindowOf(b);
    ASSERT_TRUE(qa && qb);
    const WindowingRequests before = WindowingSystemRequests();
    for (int i = 0; i < 20; ++i) {
        QApplication::setActiveWindow(i % 2 ? qb : qa);   // as the X11 platform reports focus changes
        EXPECT_EQ(GetActiveWindow(), i % 2 ? b : a);
        Drain();
    }
    EXPECT_EQ(WindowingSystemRequests().activations, before.activations);
    EXPECT_EQ(WindowingSystemRequests().placements, before.placements);
    // The window it made active went on top of the program's list.
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);

    SetActiveWindow(a);
    EXPECT_EQ(WindowingSystemRequests().activations, before.activations + 1);
}

// Moves, sizes and the maximised state a window manager gives a window are
// taken as they come: no placement is asked back (a manager that adjusts what
// it is asked would otherwise be asked again for ever).
TEST_F(QtBridgeTest, PlacementsTheWindowManagerReportsAreFollowedWithoutARequestBack) {
    HWND a = Shown(WS_OVERLAPPEDWINDOW, 0, RECT{10, 20, 310, 220});
    QWidget* qa = QtWindowOf(a);
    ASSERT_TRUE(qa);
    const WindowingRequests before = WindowingSystemRequests();
    qa->setGeometry(15, 45, 320, 230);   // the manager placed it below its title bar
    Drain();
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 230);
    qa->setWindowState(Qt::WindowMaximized);   // the user maximised it through the manager
    Drain();
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(WindowingSystemRequests().placements, before.placements);
    EXPECT_EQ(WindowingSystemRequests().activations, before.activations);

    MoveWindow(a, 30, 40, 200, 100, TRUE);
    EXPECT_EQ(WindowingSystemRequests().placements, before.placements + 1);
}

// The main window is maximised by asking the window manager (which keeps its
// frame on the screen), not only sized to the work area.
TEST_F(QtBridgeTest, AMaximisedWindowIsMaximisedThroughTheWindowManager) {
    HWND a = Make(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200});
    ShowWindow(a, SW_SHOWMAXIMIZED);
    Drain();
    QWidget* qa = QtWindowOf(a);
    ASSERT_TRUE(qa);
    EXPECT_TRUE(qa->windowState() & Qt::WindowMaximized);
    RECT work, r;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(a, &r);
    EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom);
    ShowWindow(a, SW_RESTORE);
    Drain();
    EXPECT_FALSE(qa->windowState() & Qt::WindowMaximized);
}

// A maximised window gets its size from the window manager when it first
// appears (the offscreen platform keeps a frame's margin off the work area):
// it is painted once, at that size, before the screen shows it; a window
// manager that never shows it does not keep it unpainted.
TEST_F(QtBridgeTest, AMaximisedWindowIsPaintedOnceAtThePlaceTheWindowManagerGaveIt) {
    HWND a = Make(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200});
    std::vector<SIZE> paintedAt;
    gHandlers[a] = [a, &paintedAt](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(a, &ps);
        RECT rc;
        GetClientRect(a, &rc);
        paintedAt.push_back(SIZE{rc.right, rc.bottom});
        HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
        FillRect(dc, &rc, b);
        DeleteObject(b);
        EndPaint(a, &ps);
        return true;
    };
    QWidget* qa = QtWindowOf(a);
    ASSERT_TRUE(qa);
    int screenPaints = 0;
    QRect firstShown;
    COLORREF cornerAtFirst = CLR_INVALID;
    // A put of the window on the screen, whether through a paint event of
    // Qt's or, where the back buffer is shown as it is, without one.
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::DynamicPropertyChange &&
                static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "kwScreenPuts")
                onPaint();
            return false;
        }
    } watch;
    watch.onPaint = [&] {
        if (++screenPaints > 1) return;
        firstShown = qa->geometry();
        cornerAtFirst = GetWindowPixel(a, qa->width() - 1, qa->height() - 1);
    };
    qa->installEventFilter(&watch);
    ShowWindow(a, SW_SHOWMAXIMIZED);
    for (int i = 0; i < 20; ++i) Drain();
    qa->removeEventFilter(&watch);

    RECT work, r;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(a, &r);
    ASSERT_NE(r.right - r.left, work.right - work.left) << "the platform placed it at the work area: nothing shown";
    ASSERT_EQ(paintedAt.size(), 1u);
    EXPECT_EQ(paintedAt[0].cx, r.right - r.left);
    EXPECT_EQ(paintedAt[0].cy, r.bottom - r.top);
    EXPECT_EQ(screenPaints, 1);
    EXPECT_EQ(firstShown, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    EXPECT_EQ(cornerAtFirst, RGB(0, 128, 0));

    // Not shown by the windowing system (hidden again before it appears):
    // painted at the deadline all the same.
    HWND b = Make(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200});
    int bPaints = 0;
    gHandlers[b] = [b, &bPaints](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT) return false;
        ++bPaints;
        PAINTSTRUCT ps;
        BeginPaint(b, &ps);
        EndPaint(b, &ps);
        return true;
    };
    QWidget* qb = QtWindowOf(b);
    ASSERT_TRUE(qb);
    qb->setAttribute(Qt::WA_DontShowOnScreen);
    ShowWindow(b, SW_SHOWMAXIMIZED);
    const DWORD start = GetTickCount();
    MSG m;
    while (bPaints == 0 && GetTickCount() - start < 3000 && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(bPaints, 1);
}

// Without a display the back buffer is the window's picture: Qt's backing
// store, a second copy of every pixel, is never given a size, neither at the
// first paint nor at a repaint or a resize.
TEST_F(QtBridgeTest, AShownWindowKeepsItsPixelsOnce) {
    HWND a = Make(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200});
    ShowWindow(a, SW_SHOWMAXIMIZED);
    for (int i = 0; i < 5; ++i) Drain();
    QWidget* qa = QtWindowOf(a);
    ASSERT_TRUE(qa);
    ASSERT_GT(qa->property("kwScreenPuts").toInt(), 0) << "never shown";
    InvalidateRect(a, nullptr, TRUE);
    ShowWindow(a, SW_RESTORE);
    MoveWindow(a, 10, 10, 250, 150, TRUE);
    for (int i = 0; i < 5; ++i) Drain();
    qa->repaint();
    const QBackingStore* store = qa->backingStore();
    EXPECT_TRUE(!store || store->size().isEmpty()) << store->size().width() << " x " << store->size().height();
}

// What each kind of window tells the window manager.
TEST_F(QtBridgeTest, WindowsTellTheWindowManagerWhatTheyAre) {
    HWND main = Shown(WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 600, 400});
    HWND dialog = Shown(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, RECT{50, 50, 250, 150}, main);
    HWND owned = Shown(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX, 0, RECT{60, 60, 360, 260}, main);
    HWND popup = Shown(WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                       RECT{70, 70, 170, 170}, main);
    QWidget* qm = QtWindowOf(main);
    QWidget* qd = QtWindowOf(dialog);
    QWidget* qo = QtWindowOf(owned);
    QWidget* qp = QtWindowOf(popup);
    ASSERT_TRUE(qm && qd && qo && qp);
    auto xcbType = [](QWidget* w) { return w->windowHandle() ? w->windowHandle()->property("_q_xcb_wm_window_type").toInt() : -1; };

    EXPECT_EQ(qm->windowType(), Qt::Window);
    EXPECT_TRUE(qm->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Dialogs and message boxes: transient for their owner, of the dialog type,
    // without minimise and maximise buttons, not resizable.
    EXPECT_EQ(qd->windowType(), Qt::Dialog);
    EXPECT_EQ(qd->parentWidget(), qm);
    EXPECT_EQ(xcbType(qd), 0x80);
    EXPECT_FALSE(qd->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(qd->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(qd->minimumSize(), qd->maximumSize());

    // Another owned window stays above its owner as an ordinary window with its buttons.
    EXPECT_EQ(qo->parentWidget(), qm);
    EXPECT_EQ(xcbType(qo), 0x1);
    EXPECT_TRUE(qo->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(qo->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Pop-ups (menus, drop-down lists, hints) are left alone by the manager and never take the focus.
    EXPECT_TRUE(qp->windowFlags() & Qt::BypassWindowManagerHint);
    EXPECT_TRUE(qp->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(qp->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// A window is handed to the windowing system only once everything in it is
// painted: the screen never shows, inside it, what lay beneath.
TEST_F(QtBridgeTest, AWindowAppearsOnlyOncePainted) {
    HWND a = Make(WS_POPUP | WS_CAPTION, 0, RECT{40, 40, 240, 140});
    HWND child = CreateWindowEx(0, "KwBridgeTest", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, a, nullptr, nullptr, nullptr);
    auto painter = [](HWND wnd, COLORREF c) {
        gHandlers[wnd] = [wnd, c](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != WM_PAINT) return false;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(wnd, &ps);
            HBRUSH b = CreateSolidBrush(c);
            RECT rc;
            GetClientRect(wnd, &rc);
            FillRect(dc, &rc, b);
            DeleteObject(b);
            EndPaint(wnd, &ps);
            return true;
        };
    };
    painter(a, RGB(0, 128, 0));
    painter(child, RGB(0, 0, 200));
    QWidget* qa = QtWindowOf(a);
    ASSERT_TRUE(qa);
    std::vector<COLORREF> seenAtShow;
    struct ShowWatch : QObject {
        std::function<void()> onShow;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) onShow();
            return false;
        }
    } watch;
    watch.onShow = [&] { seenAtShow = {GetWindowPixel(a, 100, 80), GetWindowPixel(child, 5, 5)}; };
    qa->installEventFilter(&watch);
    ShowWindow(a, SW_SHOW);
    Drain();
    qa->removeEventFilter(&watch);
    EXPECT_TRUE(qa->isVisible());
    EXPECT_EQ(seenAtShow, (std::vector<COLORREF>{RGB(0, 128, 0), RGB(0, 0, 200)}));
}

// Where windows overlap, the press goes to the one the windowing system gave
// it to (it knows how a window manager stacked them), not to the one our list
// has on top.
TEST_F(QtBridgeTest, APressGoesToTheWindowThatGotIt) {
    HWND below = Shown(WS_POPUP, 0, RECT{0, 0, 200, 200});
    HWND above = Shown(WS_POPUP, 0, RECT{100, 100, 300, 300});
    std::vector<HWND> pressed;
    for (HWND h : {below, above})
        gHandlers[h] = [h, &pressed](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg == WM_LBUTTONDOWN) pressed.push_back(h);
            return false;
        };
    InputMouseButton(POINT{150, 150}, MouseButton::Left, true);   // by the list: the one made last
    InputMouseButton(POINT{150, 150}, MouseButton::Left, false);
    InputMouseButton(POINT{150, 150}, MouseButton::Left, true, below);
    InputMouseButton(POINT{150, 150}, MouseButton::Left, false, below);
    Drain();
    EXPECT_EQ(pressed, (std::vector<HWND>{above, below}));
}

// An idle loop whose next duty is a window timer sleeps once until the
// timer is due: it is not woken a little before, to sleep again the few
// milliseconds left.
TEST_F(QtBridgeTest, AnIdleLoopWakesOncePerTimerTick) {
    HWND w = Shown(WS_POPUP, 0, RECT{0, 0, 100, 100});
    int ticks = 0;
    gHandlers[w] = [&ticks](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_TIMER) ++ticks;
        return false;
    };
    constexpr int kTicks = 8;
    ASSERT_TRUE(SetTimer(w, 1, 250, nullptr));
    int waits = 0;
    while (ticks < kTicks) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        WaitMessage();
        ++waits;
    }
    KillTimer(w, 1);
    // One wait per tick; one more for a stray event of the desktop's.
    EXPECT_LE(waits, kTicks + 1);
}

// The caption of a top-level form is the desktop's title, code page 1251
// turned into Unicode.
TEST_F(QtBridgeTest, AFormsCaptionIsItsWindowTitle) {
    auto form = std::make_unique<TForm>(nullptr);
    form->HandleNeeded();
    // "Модуль 1" in code page 1251.
    form->SetCaption("KW4170 Operation programm - \xCC\xEE\xE4\xF3\xEB\xFC 1");
    QWidget* q = QtWindowOf(form->WindowHandle());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->windowTitle(), QString::fromUtf8(reinterpret_cast<const char*>(u8"KW4170 Operation programm - Модуль 1")));
}

}  // namespace
