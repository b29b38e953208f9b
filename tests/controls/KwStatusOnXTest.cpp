// The status bar's size grip on a real X server under openbox, on a form
// shown maximised as the program's main window is: restored through the
// window manager (a double click on its title bar), the form fits the work
// area with its title bar on the screen, the grip shows and a drag from it
// sizes the form. Driven with real clicks and moves (xdotool).
#include "controls/KwStatus.h"

#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr const char* Title = "kw size grip on x";


void Xdotool(const std::string& arguments) { std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The frame openbox put around the window: left, right, top, bottom.
RECT FrameExtents() {
    const std::string id = xdisplay::Output("xdotool search --name '^" + std::string(Title) + "$' | head -n1");
    std::string text = xdisplay::Output("xprop -id " + id + " _NET_FRAME_EXTENTS");
    const size_t equals = text.find('=');
    RECT e{-1, -1, -1, -1};
    if (equals == std::string::npos) return e;
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text.substr(equals + 1));
    in >> e.left >> e.right >> e.top >> e.bottom;
    return e;
}

// Pixels of the grip's light colour in the bar's grip corner.
int GripPixels(TKwStatusBar* bar) {
    const TRect g = bar->SizeGripRect();
    const COLORREF light = static_cast<COLORREF>(ColorToRGB(clBtnHighlight));
    int n = 0;
    for (int y = g.Top; y < g.Bottom; ++y)
        for (int x = g.Left; x < g.Right; ++x) n += GetWindowPixel(bar->Handle(), x, y) == light;
    return n;
}

}  // namespace

TEST(KwStatusOnX, TheGripOfARestoredMaximisedFormSizesItUnderOpenbox) {
    if (!xdisplay::InChild()) {
        const xdisplay::ChildRun run = xdisplay::RunOnX("openbox");
        if (!run.Ran) GTEST_SKIP() << run.Why;
        EXPECT_EQ(run.Status, 0);
        return;
    }
    // Designed at the screen's top left corner, as the main window is.
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption(Title);
    form->SetBounds(0, 0, 600, 400);
    form->SetWindowState(wsMaximized);
    auto* bar = new TKwStatusBar(form);
    bar->SetParent(form);
    form->Show();
    const HWND wnd = form->Handle();
    SetTimer(wnd, 1, 50, nullptr);   // the loop wakes while the X server and openbox answer
    const std::string search = "xdotool search --onlyvisible --name '^" + std::string(Title) + "$' >/dev/null 2>&1";
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::system(search.c_str()) == 0; }, std::chrono::milliseconds(30000)))
        << "the form was never mapped";
    // Framed and maximised by openbox, the layer following.
    RECT frame{};
    ASSERT_TRUE(xdisplay::PumpUntil(
        [&] {
            frame = FrameExtents();
            RECT now;
            GetWindowRect(wnd, &now);
            return frame.top > 0 && now.top >= frame.top;
        },
        std::chrono::milliseconds(30000)))
        << "openbox gave the form no title bar";
    RECT r = xdisplay::Settled(wnd);
    ASSERT_TRUE(IsZoomed(wnd));
    EXPECT_EQ(GripPixels(bar), 0) << "a grip on a maximised form";

    // Restored by a double click on its title bar (again where a loaded
    // machine made two clicks of it).
    for (int i = 0; i < 3 && IsZoomed(wnd); ++i) {
        Xdotool("mousemove " + At(r.left + 100, r.top - frame.top / 2) + " click --repeat 2 --delay 80 1");
        xdisplay::PumpUntil([&] { return !IsZoomed(wnd); }, std::chrono::milliseconds(10000));
    }
    ASSERT_FALSE(IsZoomed(wnd)) << "not restored";
    r = xdisplay::Settled(wnd);
    frame = FrameExtents();
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 400);
    EXPECT_GE(r.left - frame.left, work.left);
    EXPECT_GE(r.top - frame.top, work.top) << "the title bar above the screen";
    EXPECT_LE(r.right + frame.right, work.right);
    EXPECT_LE(r.bottom + frame.bottom, work.bottom);
    EXPECT_GT(GripPixels(bar), 0) << "no grip on the restored form";

    // A drag from the grip 100 pixels left and 50 up.
    const TRect g = bar->SizeGripRect();
    POINT grip{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
    ClientToScreen(bar->Handle(), &grip);
    // The button comes up once the form has followed the pointer, however
    // long the loop took to see the moves.
    std::atomic<LONG> width{0}, height{0};
    std::atomic<bool> done{false};
    std::thread user([&] {
        Xdotool("mousemove " + At(grip.x, grip.y));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Xdotool("mousedown 1");
        for (int step = 1; step <= 5; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Xdotool("mousemove " + At(grip.x - 20 * step, grip.y - 10 * step));
        }
        xdisplay::WaitFor([&] { return width == 500 && height == 350; }, std::chrono::milliseconds(30000));
        Xdotool("mouseup 1");
        done = true;
    });
    xdisplay::PumpUntil(
        [&] {
            RECT now;
            GetWindowRect(wnd, &now);
            width = now.right - now.left;
            height = now.bottom - now.top;
            return done.load();
        },
        std::chrono::milliseconds(60000));
    user.join();
    r = xdisplay::Settled(wnd);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 350);
    delete form;
}
