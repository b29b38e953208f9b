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

namespace {

constexpr const char* FirstTitle = "kw first form on x";
constexpr const char* SecondTitle = "kw second form on x";

// Where the drop-down's Done button is on the screen, once it is up.
struct DoneWatch : TObject {
    TKwPopupPanel* Panel = nullptr;
    TButton* Done = nullptr;
    std::atomic<bool> Up{false};
    std::atomic<int> X{0}, Y{0};
    void Tick(TObject*) {
        if (!Panel->GetActive() || !Done->HandleAllocated() || !IsWindowVisible(Done->Handle())) return;
        const TPoint p = Done->ClientToScreen(TPoint(Done->Width() / 2, Done->Height() / 2));
        X = p.x;
        Y = p.y;
        Up = true;
    }
};

// The first form at its place with the edit a drop-down opens from, and the
// drop-down's panel on it (shown by nobody yet).
TKwPopupPanel* FormWithADropDown(TForm*& Form, TEdit*& Caller) {
    Form = NewForm<TForm>(nullptr);
    Form->SetCaption(FirstTitle);
    Form->SetBounds(100, 100, 400, 300);
    Caller = new TEdit(Form);
    Caller->SetParent(Form);
    Caller->SetBounds(20, 20, 200, 21);
    auto* panel = new TKwPopupPanel(Form);
    panel->SetParent(Form);
    return panel;
}

// A Done button at Bounds on Panel that closes it, and Watch told where it is
// while the drop-down is up (a timer of Form asks every 50 ms).
void AddDoneButton(TForm* Form, TKwPopupPanel* Panel, const TRect& Bounds, DoneWatch& Watch) {
    auto* done = new TButton(Form);
    done->SetParent(Panel);
    done->SetCaption("Done");
    done->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    done->OnClick = TNotifyEvent(Panel, &TKwPopupPanel::Close);
    Watch.Panel = Panel;
    Watch.Done = done;
    auto* timer = new TTimer(Form);
    timer->SetInterval(50);
    timer->SetOnTimer(TNotifyEvent(&Watch, &DoneWatch::Tick));
}

// The drop-down of Panel opened from Caller, and the user moving onto its
// Done button once the watch sees it up, resting there HoverMs and clicking;
// what Popup answered.
bool PopupAndClickDone(TKwPopupPanel* Panel, TControl* Caller, DoneWatch& Watch, int HoverMs) {
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        xdisplay::WaitFor([&] { return Watch.Up.load(); }, std::chrono::milliseconds(30000));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Xdotool("mousemove " + At(Watch.X, Watch.Y));
        std::this_thread::sleep_for(std::chrono::milliseconds(HoverMs));
        Xdotool("click 1");
        clicked = true;
    });
    const bool picked = Panel->Popup(Caller);
    const bool wasUp = Watch.Up.load();
    Watch.Up = true;   // a drop-down that never came up lets the user's side finish
    xdisplay::PumpUntil([&] { return clicked.load(); }, std::chrono::milliseconds(60000));
    user.join();
    EXPECT_TRUE(wasUp) << "the drop-down was never seen";
    return picked;
}

void WaitMapped(const char* title) {
    const std::string search = "xdotool search --onlyvisible --name '^" + std::string(title) + "$' >/dev/null 2>&1";
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::system(search.c_str()) == 0; }, std::chrono::milliseconds(30000)))
        << title << " was never mapped";
}

}  // namespace

// Another form shown, clicked and freed before a drop-down is dropped by a
// call: the activation changes it leaves behind are no switch away, so the
// drop-down stays up until its own Done button is clicked.
TEST(KwPopupsOnX, ADropDownAfterAnotherFormWasFreedStaysUpUnderTwm) {
    if (!xdisplay::InChild()) {
        const xdisplay::ChildRun run = xdisplay::RunOnX("twm");
        if (!run.Ran) GTEST_SKIP() << run.Why;
        EXPECT_EQ(run.Status, 0);
        return;
    }
    TForm* form = nullptr;
    TEdit* caller = nullptr;
    TKwPopupPanel* panel = FormWithADropDown(form, caller);
    auto* group = new TPanel(form);
    group->SetParent(panel);
    group->SetBounds(4, 4, 140, 40);
    auto* inner = new TButton(form);
    inner->SetParent(group);
    inner->SetBounds(8, 8, 60, 24);
    auto* own = new TButton(form);
    own->SetParent(panel);
    own->SetBounds(4, 50, 60, 24);
    DoneWatch watch;
    AddDoneButton(form, panel, TRect(70, 50, 144, 74), watch);
    form->Show();
    WaitMapped(FirstTitle);
    const RECT placed = xdisplay::Settled(form->Handle());
    Xdotool("mousemove " + At(placed.left + 300, placed.top + 200));
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    caller->SetFocus();

    TForm* second = NewForm<TForm>(nullptr);
    second->SetCaption(SecondTitle);
    second->SetBounds(550, 100, 300, 200);
    second->Show();
    WaitMapped(SecondTitle);
    const RECT secondPlaced = xdisplay::Settled(second->Handle());
    Xdotool("mousemove " + At(secondPlaced.left + 150, secondPlaced.top + 100));
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    Xdotool("click 1");
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    delete second;
    Xdotool("mousemove " + At(placed.left + 300, placed.top + 200));
    caller->SetFocus();

    EXPECT_TRUE(PopupAndClickDone(panel, caller, watch, 1500))
        << "the drop-down ended before its Done button was clicked";
    delete form;
}

namespace {

constexpr const char* OnTopTitle = "kw stay-on-top form on x";

// A drop-down opened under a control of the active form, where a stay-on-top
// form of the program covers the place it opens at: the drop-down shows above
// that form, so a click on its Done button picks.
void DropDownAboveAStayOnTopForm(const char* windowManager) {
    if (!xdisplay::InChild()) {
        const xdisplay::ChildRun run = xdisplay::RunOnX(windowManager);
        if (!run.Ran) GTEST_SKIP() << run.Why;
        EXPECT_EQ(run.Status, 0);
        return;
    }
    TForm* form = nullptr;
    TEdit* caller = nullptr;
    TKwPopupPanel* panel = FormWithADropDown(form, caller);
    DoneWatch watch;
    AddDoneButton(form, panel, TRect(4, 4, 104, 34), watch);
    form->Show();
    WaitMapped(FirstTitle);
    const RECT placed = xdisplay::Settled(form->Handle());

    TForm* onTop = NewForm<TForm>(nullptr);
    onTop->SetCaption(OnTopTitle);
    onTop->SetFormStyle(fsStayOnTop);
    onTop->SetBounds(placed.left + 40, placed.top + 50, 260, 160);
    onTop->Show();
    WaitMapped(OnTopTitle);
    xdisplay::Settled(onTop->Handle());
    // The user goes back to the first form (a click on a place of it the
    // stay-on-top form leaves free) and the drop-down opens from its edit.
    Xdotool("mousemove " + At(placed.left + 360, placed.top + 260));
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    Xdotool("click 1");
    xdisplay::PumpUntil([] { return false; }, std::chrono::milliseconds(700));
    caller->SetFocus();

    EXPECT_TRUE(PopupAndClickDone(panel, caller, watch, 1000)) << "the click on Done did not reach the drop-down";
    delete onTop;
    delete form;
}

}  // namespace

TEST(KwPopupsOnX, TheDropDownShowsAboveAStayOnTopFormUnderOpenbox) { DropDownAboveAStayOnTopForm("openbox"); }
TEST(KwPopupsOnX, TheDropDownShowsAboveAStayOnTopFormUnderTwm) { DropDownAboveAStayOnTopForm("twm"); }
