// Menus on a real X server under twm, whose focus follows the pointer: the
// pointer moving from a window onto its menu takes the keyboard away from it
// unless the program holds the pointer while the menu is up. Driven with real
// clicks and moves (xdotool).
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr UINT OpenId = 1, FirstId = 21;
constexpr const char* Title = "kw menus on x";

std::atomic<UINT> gCommand{0};
std::atomic<int> gPopupsOpened{0};
HMENU gContext = nullptr;

LRESULT MenuWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: gCommand = LOWORD(wp); return 0;
    case WM_INITMENUPOPUP: ++gPopupsOpened; return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(wnd, &p);
        TrackPopupMenu(gContext, 0, p.x, p.y, 0, wnd, nullptr);
        return 0;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

void Xdotool(const std::string& arguments) { std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

// File, then Open: a click on the bar item, the pointer moved onto the open
// menu (where it stays a while, as a user's would), a click on the item;
// then a right click in the window, the pointer onto the context menu's
// first item, a click. Each click chooses its item: the menus stayed open.
TEST(MenusOnX, StayOpenAsThePointerMovesOntoThemUnderTwm) {
    if (!xdisplay::InChild()) {
        const xdisplay::ChildRun run = xdisplay::RunOnX("twm");
        if (!run.Ran) GTEST_SKIP() << run.Why;
        EXPECT_EQ(run.Status, 0);
        return;
    }
    WNDCLASS wc;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = "KwMenusOnX";
    RegisterClass(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, OpenId, "Open");
    AppendMenu(file, MF_STRING, OpenId + 1, "Save");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    gContext = CreatePopupMenu();
    AppendMenu(gContext, MF_STRING, FirstId, "First");
    AppendMenu(gContext, MF_STRING, FirstId + 1, "Second");
    HWND wnd = CreateWindowEx(0, "KwMenusOnX", Title, WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    SetMenu(wnd, bar);
    ShowWindow(wnd, SW_SHOWNORMAL);
    SetTimer(wnd, 1, 50, nullptr);   // the loop wakes while the X server and twm answer
    const std::string search = "xdotool search --onlyvisible --name '^" + std::string(Title) + "$' >/dev/null 2>&1";
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::system(search.c_str()) == 0; }, std::chrono::milliseconds(30000)))
        << "the window was never mapped";
    // twm has framed it and the layer follows where it went.
    const RECT placed = xdisplay::Settled(wnd);

    RECT item;
    ASSERT_TRUE(GetMenuItemRect(wnd, bar, 0, &item));
    const POINT fileItem{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    const POINT openItem{item.left + 20, item.bottom + 10};
    const POINT inside{placed.left + 200, placed.top + 150};
    const POINT firstItem{inside.x + 20, inside.y + 10};

    // The moves and clicks come from a thread of their own while the loop runs
    // (a menu's loop too); each waits for the menu to be opened first.
    const auto clickThenMoveOnto = [&](POINT opener, int button, POINT choice) {
        const int opened = gPopupsOpened;
        std::atomic<bool> done{false};
        std::thread user([&] {
            Xdotool("mousemove " + At(inside));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));   // twm gives the window the keyboard
            Xdotool("mousemove " + At(opener) + " click " + std::to_string(button));
            xdisplay::WaitFor([&] { return gPopupsOpened > opened; }, std::chrono::milliseconds(30000));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));   // the menu is on the screen
            Xdotool("mousemove " + At(choice));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // twm moves the focus meanwhile
            Xdotool("click 1");
            done = true;
        });
        gCommand = 0;
        xdisplay::PumpUntil([&] { return done.load(); }, std::chrono::milliseconds(120000));
        xdisplay::PumpUntil([] { return gCommand != 0; }, std::chrono::milliseconds(5000));
        user.join();
        xdisplay::PumpUntil([] { return !MenuTracking(); }, std::chrono::milliseconds(10000));
        return static_cast<UINT>(gCommand);
    };
    EXPECT_EQ(clickThenMoveOnto(fileItem, 1, openItem), OpenId) << "the menu bar's menu";
    EXPECT_EQ(clickThenMoveOnto(inside, 3, firstItem), FirstId) << "the context menu";
    DestroyWindow(wnd);
}
