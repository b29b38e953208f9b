// Tests of hints: the hint window itself (size, place, colours, no
// activation) and the application's hint machinery driven by the pointer and
// the clock: the pause, the text and rectangle shown, the short pause between
// controls, ParentShowHint, and what ends a hint.
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/win/HintWindow.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Time here is a number the tests move by hand: Wait adds to FNow, which the tick-count hook
// returns, and then pumps messages so that a pause that has run out takes effect. Pointer and key
// input is likewise followed by Settle before anything is checked. HintShown and HintText read the
// result back from the window held by the shared Application object. That object outlives each
// test, so the fixture cancels hints at both ends and takes its hook and OnHint handler away
// again.
class HintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this fixture's address, so TearDown has to replace the hook before the
        // fixture is destroyed.
        SetTickCountHook([this] { return FNow; });
        Application->CancelHint();
    }
    void TearDown() override {
        Application->CancelHint();
        // Deleting a form takes its panels along, since they are constructed with the form as
        // owner. The panels are therefore not in FOwned themselves.
        for (TComponent* c : FOwned) delete c;
        Settle();
        Application->OnHint = nullptr;
        SetTickCountHook({});
    }
    void Settle() {
        Application->ProcessMessages();
        FlushPaint();
        // The second pass handles messages that the painting itself gave rise to.
        Application->ProcessMessages();
    }
    void Wait(int ms) {
        FNow += static_cast<ULONGLONG>(ms);
        Settle();
    }
    template <class T>
    T* Own(T* c) {
        FOwned.push_back(c);
        return c;
    }
    // A form with two panels side by side; the left one shows its hint.
    TForm* FormWithPanels() {
        TForm* form = Own(NewForm<TForm>(nullptr));
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 300, 200);
        FLeft = new TPanel(form);
        FLeft->SetParent(form);
        FLeft->SetBounds(0, 0, 100, 100);
        // The part before the bar is what the hint window shows; the part after it is what
        // Application->Hint() gives on entry. The right panel's hint has no bar.
        FLeft->SetHint("Left panel|The panel on the left");
        FLeft->SetShowHint(true);
        FRight = new TPanel(form);
        FRight->SetParent(form);
        FRight->SetBounds(150, 0, 100, 100);
        FRight->SetHint("Right");
        FRight->SetShowHint(true);
        form->Show();
        Settle();
        return form;
    }
    POINT At(TControl* c, int x, int y) {
        // The point may lie outside the control: with the form at 100,100, At(FLeft, 120, 10) is
        // 220,110 on the screen, in the gap between the panels at 100 and 150.
        TPoint p = c->ClientToScreen(TPoint(x, y));
        return POINT{p.x, p.y};
    }
    void MoveTo(POINT p) {
        InputMouseMove(p);
        Settle();
    }
    bool HintShown() {
        // The application may have no hint window yet, so null counts as not shown. HintText has
        // no such check: call it after HintShown has returned true.
        THintWindow* w = Application->HintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->WindowHandle());
    }
    std::string HintText() { return Application->HintWindow()->Caption().c_str(); }

    ULONGLONG FNow = 9000000;
    std::vector<TComponent*> FOwned;
    TPanel* FLeft = nullptr;
    TPanel* FRight = nullptr;
};

TEST_F(HintWindowTest, TheWindowFitsItsTextShowsWithoutActivationInTheHintColourAndGoesAway) {
    TForm* form = Own(NewForm<TForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 100, 100);
    form->Show();
    Settle();
    HWND active = GetActiveWindow();
    auto hint = std::make_unique<THintWindow>(nullptr);
    TRect one = hint->CalcHintRect(1000, "A hint", nullptr);
    TRect wrapped = hint->CalcHintRect(60, "A hint that has to wrap over lines", nullptr);
    EXPECT_EQ(one.Left, 0);
    EXPECT_EQ(one.Top, 0);
    EXPECT_GT(wrapped.Height(), one.Height());
    // The width limit is not a limit on the whole rectangle, which may be up to 6 pixels wider
    // than the 60 asked for.
    EXPECT_LE(wrapped.Width(), 60 + 6);

    hint->ActivateHint(TRect(200, 150, 200 + one.Width(), 150 + one.Height()), "A hint");
    FlushPaint();
    HWND wnd = hint->WindowHandle();
    ASSERT_TRUE(IsWindowVisible(wnd));
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, one.Width());
    EXPECT_EQ(GetActiveWindow(), active);
    HDC dc = GetWindowDC(wnd);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, one.Width() - 2, one.Height() - 2), GetSysColor(COLOR_INFOBK));
    ReleaseDC(wnd, dc);

    // Kept on the screen near its right and bottom edges.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The rectangle asked for starts 10 pixels from the right edge and 5 from the bottom, so it
    // would run off both. The window must be moved back until its edges meet the screen's exactly.
    hint->ActivateHint(TRect(sw - 10, sh - 5, sw - 10 + one.Width(), sh - 5 + one.Height()), "A hint");
    GetWindowRect(hint->WindowHandle(), &r);
    EXPECT_EQ(r.right, sw);
    EXPECT_EQ(r.bottom, sh);

    hint->ReleaseHandle();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_FALSE(hint->HandleAllocated());
}

TEST_F(HintWindowTest, TheHintAppearsAfterThePauseBelowThePointerAndGoesOnCancel) {
    FormWithPanels();
    std::vector<std::string> hints;
    struct Log : TObject {
        std::vector<std::string>* hints;
        void OnHint(TObject*) { hints->push_back(Application->Hint().c_str()); }
    } log;
    log.hints = &hints;
    Application->OnHint = TNotifyEvent(&log, &Log::OnHint);

    POINT p = At(FLeft, 30, 40);
    MoveTo(p);
    // One entry, logged by the move alone: OnHint brings the long text without waiting for the
    // pause, and does so once.
    EXPECT_EQ(hints, (std::vector<std::string>{"The panel on the left"}));
    Wait(Application->HintPause - 10);
    EXPECT_FALSE(HintShown());
    // The waits add up to HintPause + 10, so the two checks sit on either side of the moment the
    // hint is due.
    Wait(20);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "Left panel");
    RECT r;
    GetWindowRect(Application->HintWindow()->WindowHandle(), &r);
    TRect size = Application->HintWindow()->CalcHintRect(Screen->Width(), "Left panel", nullptr);
    EXPECT_EQ(r.left, p.x);
    // The panel's corner is the form's, 100,100, so the pointer is at 130,140 and the hint's
    // corner must be at 130,160.
    EXPECT_EQ(r.top, p.y + 20);
    EXPECT_EQ(r.right - r.left, size.Width());
    EXPECT_EQ(r.bottom - r.top, size.Height());

    Application->CancelHint();
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(Application->HintActive());
}

TEST_F(HintWindowTest, MovingToAnotherControlUsesTheShortPauseAndKeysOrPressesEndTheHint) {
    FormWithPanels();
    MoveTo(At(FLeft, 10, 10));
    Wait(Application->HintPause + 10);
    ASSERT_TRUE(HintShown());
    // Over the gap (the form shows no hints) the hint goes at once.
    MoveTo(At(FLeft, 120, 10));
    EXPECT_FALSE(HintShown());
    MoveTo(At(FRight, 10, 10));
    Wait(Application->HintShortPause + 5);
    EXPECT_FALSE(HintShown()) << "the short pause counts from a shown hint only";
    Wait(Application->HintPause);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "Right");
    // This goes straight from one panel to the other while a hint is up, not through the gap,
    // which is what makes the short pause enough.
    MoveTo(At(FLeft, 10, 10));
    Wait(Application->HintShortPause + 5);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "Left panel");

    InputKey(VK_SHIFT, true);
    InputKey(VK_SHIFT, false);
    Settle();
    EXPECT_FALSE(HintShown());

    MoveTo(At(FRight, 20, 20));
    Wait(Application->HintPause + 10);
    ASSERT_TRUE(HintShown());
    // The pointer already rests on this point, so it is the press and not a move that ends the
    // hint.
    POINT p = At(FRight, 20, 20);
    InputMouseButton(p, MouseButton::Left, true);
    InputMouseButton(p, MouseButton::Left, false);
    Settle();
    EXPECT_FALSE(HintShown());
}

TEST_F(HintWindowTest, TheHintHidesAfterTheHidePauseAndFollowsParentShowHint) {
    TForm* form = FormWithPanels();
    MoveTo(At(FLeft, 10, 10));
    Wait(Application->HintPause + 10);
    ASSERT_TRUE(HintShown());
    Wait(Application->HintHidePause + 10);
    EXPECT_FALSE(HintShown());

    // A child without its own setting shows hints as its parent does.
    auto* child = new TPanel(form);
    child->SetParent(FRight);
    child->SetBounds(10, 10, 40, 40);
    child->SetHint("Child");
    form->SetShowHint(false);
    FRight->SetShowHint(true);
    Settle();
    struct Case {
        bool parentShows;
        bool childParentShowHint;
        bool childShows;
        const char* expected;   // "" = no hint
    };
    // In the first row the child follows its parent and its own false does not count. In the last
    // its own false does count, and the hint comes from the parent panel instead.
    const Case cases[] = {{true, true, false, "Child"},
                          {false, true, false, ""},
                          {false, false, true, "Child"},
                          {true, false, false, "Right"}};
    for (const Case& c : cases) {
        Application->CancelHint();
        MoveTo(At(FLeft, 5, 5));
        // Moving to the left panel makes the next move an entry into the child; this cancel drops
        // the hint that the move may have started.
        Application->CancelHint();
        FRight->SetShowHint(c.parentShows);
        child->SetShowHint(c.childShows);
        // Set after ShowHint so that it has the last word: where it is true, the value just given
        // to ShowHint must not decide.
        child->SetParentShowHint(c.childParentShowHint);
        MoveTo(At(child, 5, 5));
        Wait(Application->HintPause + 10);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(HintShown() ? HintText() : std::string(), c.expected);
    }

    // ActivateHint shows at once for the control under the given point.
    Application->CancelHint();
    // Point 80,80 is outside the child, which covers 10 to 50, and the last case left FRight's
    // hints on. No clock step is needed.
    Application->ActivateHint(FRight->ClientToScreen(TPoint(80, 80)));
    ASSERT_TRUE(HintShown());
    Application->SetShowHint(false);
    EXPECT_FALSE(HintShown());
    // The switch belongs to the shared Application, so it has to be turned on again for later
    // tests.
    Application->SetShowHint(true);
}

}  // namespace
