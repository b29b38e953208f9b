// A drop-down on a real X server under twm, whose focus follows the pointer:
// the pointer moving from the form onto the drop-down (a window of its own)
// must not end it, and a click there picks. Driven with real moves and
// clicks (xdotool).
#include "controls/KwPopups.h"

#include "platform/StdCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr const char* Title = "kw drop-down on x";

void Xdotool(const std::string& arguments) { std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// Watches the drop-down from the form's loop (also the drop-down's own loop):
// where the day to click is on the screen, once the drop-down is up.
struct Watch : TObject {
    TKwPopupPanel* Panel = nullptr;
    TKwCalendar* Calendar = nullptr;
    TDateTime Day = 0;
    std::atomic<bool> Up{false};
    std::atomic<int> X{0}, Y{0};
    void Tick(TObject*) {
        if (!Panel->GetActive() || !Calendar->HandleAllocated() || !IsWindowVisible(Calendar->Handle())) return;
        TKwCalendarAreas areas;
        Calendar->CalcAreas(areas);
        const int i = static_cast<int>(Day - Calendar->GridStart());
        const TPoint p = Calendar->ClientToScreen(
            TPoint(areas[caDays].Left + (i % 7) * Calendar->CellWidth() + Calendar->CellWidth() / 2,
                   areas[caDays].Top - 1 + (i / 7) * Calendar->CellHeight() + Calendar->CellHeight() / 2));
        X = p.x;
        Y = p.y;
        Up = true;
    }
};

}  // namespace

TEST(KwPopupsOnX, TheDropDownStaysUpAsThePointerMovesOntoItUnderTwm) {
    if (!xdisplay::InChild()) {
        const xdisplay::ChildRun run = xdisplay::RunOnX("twm");
        if (!run.Ran) GTEST_SKIP() << run.Why;
        EXPECT_EQ(run.Status, 0);
        return;
    }
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption(Title);
    form->SetBounds(100, 100, 400, 300);
    auto* caller = new TEdit(form);
    caller->SetParent(form);
    caller->SetBounds(20, 20, 200, 21);
    auto* panel = new TKwPopupPanel(form);
    panel->SetParent(form);
    auto* calendar = new TKwCalendar(form);
    calendar->SetParent(panel);
    calendar->IsPopup = true;
    calendar->SetDate(EncodeDate(2024, 6, 12));
    calendar->OnClick = TNotifyEvent(panel, &TKwPopupPanel::Close);
    Watch watch;
    watch.Panel = panel;
    watch.Calendar = calendar;
    watch.Day = EncodeDate(2024, 6, 20);
    auto* timer = new TTimer(form);
    timer->SetInterval(50);   // also wakes the loop while the X server and twm answer
    timer->SetOnTimer(TNotifyEvent(&watch, &Watch::Tick));
    form->Show();
    const std::string search = "xdotool search --onlyvisible --name '^" + std::string(Title) + "$' >/dev/null 2>&1";
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::system(search.c_str()) == 0; }, std::chrono::milliseconds(30000)))
        << "the form was never mapped";
    const RECT placed = xdisplay::Settled(form->Handle());
    Xdotool("mousemove " + At(placed.left + 300, placed.top + 200));
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(500));   // twm gives the form the keyboard
    caller->SetFocus();

    std::atomic<bool> done{false};
    std::thread user([&] {
        xdisplay::WaitFor([&] { return watch.Up.load(); }, std::chrono::milliseconds(30000));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));    // the drop-down is on the screen
        Xdotool("mousemove " + At(watch.X, watch.Y));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));   // twm moves the focus meanwhile
        Xdotool("click 1");
        done = true;
    });
    const bool picked = panel->Popup(caller);
    xdisplay::PumpUntil([&] { return done.load(); }, std::chrono::milliseconds(60000));
    user.join();
    EXPECT_TRUE(picked) << "the drop-down ended before the click";
    EXPECT_EQ(calendar->Date(), watch.Day);
    delete form;
}
