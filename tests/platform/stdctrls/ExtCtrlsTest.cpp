// Tests of the timer component (when it runs, restarts and stops) and of the
// extra controls: panel bevels and insets, bevel lines, shapes, the splitter's
// drag, image placement and the header's sections.
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the timer and the extra controls without real time or real input. Both fixtures put their
// own FNow behind the tick-count hook, so time stands still until a test adds to it, and due ticks
// are handled when the message queue is pumped. The timer tests advance that clock through Run and
// count calls of a handler. The control tests build controls on a borderless white form, let
// Settle lay them out and paint them, then compare bounds and single pixels, or send mouse input
// through Drag. The hook captures the fixture, so it must be cleared before the fixture goes.
struct Counter : TObject {
    int ticks = 0;
    void Tick(TObject*) { ++ticks; }
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { SetTickCountHook([this] { return FNow; }); }
    // An empty hook replaces the lambda, which holds this fixture's pointer and would dangle in
    // the next test.
    void TearDown() override { SetTickCountHook({}); }
    // Lets the clock run in steps of 10 ms, handling what falls due.
    void Run(ULONGLONG ms) {
        // Small steps let a repeating timer fall due at its own times instead of once after a big
        // jump. Run(1000) pumps the queue 100 times; a span that is no multiple of 10 is rounded
        // up, so Run(25) moves the clock by 30.
        for (ULONGLONG t = 0; t < ms; t += 10) {
            FNow += 10;
            Application->ProcessMessages();
        }
    }
    // Starts well above zero; the tests work with differences from it, not with the value itself.
    ULONGLONG FNow = 7000000;
};

TEST_F(TimerTest, EnabledIntervalAndHandlerDecideWhetherItTicks) {
    struct Case {
        const char* name;
        bool enabled;
        Cardinal interval;
        bool handler;
        // Ticks expected while the clock moves 1000 ms: an interval of 250 falls due at 250, 500,
        // 750 and 1000, so the tick on the last step counts too.
        int ticksIn1s;
    } cases[] = {
        {"running", true, 250, true, 4},
        {"disabled", false, 250, true, 0},
        {"interval 0 is stopped", true, 0, true, 0},
        {"no handler, no timer", true, 250, false, 0},
    };
    for (const Case& c : cases) {
        Counter counter;
        TTimer timer(nullptr);
        timer.SetEnabled(c.enabled);
        timer.SetInterval(c.interval);
        // Without a handler the timer keeps its enabled state and interval, yet nothing may be
        // counted.
        if (c.handler) timer.SetOnTimer(TNotifyEvent(&counter, &Counter::Tick));
        Run(1000);
        EXPECT_EQ(counter.ticks, c.ticksIn1s) << c.name;
    }
}

TEST_F(TimerTest, SettingEnabledOrIntervalRestartsTheCountdown) {
    Counter counter;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer(TNotifyEvent(&counter, &Counter::Tick));
    // 200 of the 300 ms pass, so without the restart below a tick would come 100 ms later and the
    // count of 0 would fail.
    Run(200);
    timer.SetEnabled(false);
    timer.SetEnabled(true);   // restarts: the next tick is 300 ms from here
    Run(200);
    EXPECT_EQ(counter.ticks, 0);
    Run(100);
    EXPECT_EQ(counter.ticks, 1);
    // 200 ms into the second period. Had setting the same interval restarted the countdown, the
    // next 100 ms would bring no tick and the count would stay at 1.
    Run(200);
    timer.SetInterval(300);   // the same value changes nothing
    Run(100);
    EXPECT_EQ(counter.ticks, 2);
}

TEST_F(TimerTest, ATimerFreedInsideItsOwnHandlerStopsCleanly) {
    struct SelfFree : TObject {
        TTimer* timer = nullptr;
        int ticks = 0;
        void Tick(TObject*) {
            ++ticks;
            // The timer is destroyed while its own call to the handler is still on the stack, so
            // the code that called Tick must not touch the timer after it returns.
            delete timer;
            timer = nullptr;
        }
    } self;
    // On the heap because the handler deletes it; a timer on the stack would be destroyed twice.
    self.timer = new TTimer(nullptr);
    self.timer->SetInterval(100);
    self.timer->SetOnTimer(TNotifyEvent(&self, &SelfFree::Tick));
    // Long enough for five ticks at 100 ms, so a count of 1 shows that nothing fires after the
    // delete.
    Run(500);
    EXPECT_EQ(self.ticks, 1);
}

TEST_F(TimerTest, AnIntervalSetInsideOnTimerAppliesFromTheNextTick) {
    struct Slowdown : TObject {
        TTimer* timer = nullptr;
        std::vector<ULONGLONG> at;
        // Points at the fixture's clock, since a local struct has no access to the fixture's
        // members by itself.
        ULONGLONG* now = nullptr;
        void Tick(TObject*) {
            at.push_back(*now);
            // Runs on each tick, but only the first call changes the value, from 400 to 100; the
            // later ones set what is already there.
            timer->SetInterval(100);
        }
    } s;
    TTimer timer(nullptr);
    s.timer = &timer;
    s.now = &FNow;
    ULONGLONG start = FNow;
    timer.SetInterval(400);
    timer.SetOnTimer(TNotifyEvent(&s, &Slowdown::Tick));
    // Ticks fall at 400, 500, 600 and 700 ms after the start. The size is asserted first because
    // the lines below index up to the fourth entry.
    Run(700);
    ASSERT_EQ(s.at.size(), 4u);
    EXPECT_EQ(s.at[0] - start, 400u);
    EXPECT_EQ(s.at[1] - start, 500u);
    EXPECT_EQ(s.at[3] - start, 700u);
}

TEST_F(TimerTest, AOneMillisecondOneShotRunsWithoutWaiting) {
    struct OneShot : TObject {
        TTimer* timer = nullptr;
        int ticks = 0;
        void Tick(TObject*) {
            ++ticks;
            timer->SetEnabled(false);
        }
    } shot;
    TTimer timer(nullptr);
    shot.timer = &timer;
    // Switched off while interval and handler are set, so the countdown starts at one known place,
    // the SetEnabled(true) below.
    timer.SetEnabled(false);
    timer.SetInterval(1);
    timer.SetOnTimer(TNotifyEvent(&shot, &OneShot::Tick));
    timer.SetEnabled(true);
    Application->ProcessMessages();   // the clock has not moved
    EXPECT_EQ(shot.ticks, 1);
    // The handler disabled the timer inside its tick, so 100 ms more must add nothing.
    Run(100);
    EXPECT_EQ(shot.ticks, 1);

    // Disabled again before the queued tick ran: it does not run.
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    Application->ProcessMessages();
    EXPECT_EQ(shot.ticks, 1);
}

// --- controls on a form ---------------------------------------------------------

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

class ExtControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTickCountHook([this] { return FNow; });
        FForm = NewForm<TForm>(nullptr);
        // With no border the client area starts at the window's corner, so a form point is its
        // screen point minus 100 on both axes. Drag relies on this and on the position set next.
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 300, 200);
        FForm->SetColor(clWhite);
        FForm->Show();
        Settle();
    }
    void TearDown() override {
        // The form goes while the clock hook still works, and Settle then handles what its
        // destruction left in the queue.
        delete FForm;
        Settle();
        SetTickCountHook({});
    }
    // Brings layout and painting up to date before bounds or pixels are read. The second pass over
    // the queue takes messages that came up during the paint.
    void Settle() {
        Application->ProcessMessages();
        FlushPaint();
        Application->ProcessMessages();
    }
    COLORREF Pixel(int x, int y) { return GetWindowPixel(FForm->Handle(), x, y); }
    // Presses at one point of the form, moves through the others, releases at the last.
    void Drag(std::vector<TPoint> path) {
        // The 100s repeat the form's position from SetUp; changing one means changing the other.
        auto screen = [](TPoint p) { return POINT{100 + p.x, 100 + p.y}; };
        // The path needs at least one point. With exactly one the loop is skipped, and press and
        // release at the same place make a click.
        InputMouseMove(screen(path.front()));
        InputMouseButton(screen(path.front()), MouseButton::Left, true);
        Settle();
        for (size_t i = 1; i < path.size(); ++i) {
            InputMouseMove(screen(path[i]));
            Settle();
        }
        InputMouseButton(screen(path.back()), MouseButton::Left, false);
        Settle();
    }

    ULONGLONG FNow = 9000000;
    TForm* FForm = nullptr;
};

TEST_F(ExtControlsTest, PanelDrawsBevelsAroundItsBorderAndInsetsAlignedChildren) {
    struct Case {
        TBevelCut outer, inner;
        int bevelWidth, borderWidth;
        // Sum of the outer bevel, the border and the inner bevel, where bvNone adds nothing. The
        // third case gives 1 + 3 + 1 = 5, the fourth 0 + 1 + 2 = 3.
        int inset;
        TColor atEdge, atInner;   // pixel (0,0) and the first pixel of the inner bevel
    } cases[] = {
        {bvRaised, bvNone, 1, 0, 1, clBtnHighlight, clBtnFace},
        {bvLowered, bvNone, 2, 0, 2, clBtnShadow, clBtnFace},
        {bvRaised, bvLowered, 1, 3, 5, clBtnHighlight, clBtnShadow},
        {bvNone, bvRaised, 2, 1, 3, clBtnFace, clBtnHighlight},
    };
    for (const Case& c : cases) {
        auto* panel = new TPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(0, 0, 120, 80);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        auto* child = new TPanel(FForm);
        child->SetParent(panel);
        child->SetBevelOuter(bvNone);
        child->SetColor(clRed);
        child->SetAlign(alClient);
        Settle();
        EXPECT_EQ(child->BoundsRect(), TRect(c.inset, c.inset, 120 - c.inset, 80 - c.inset)) << c.inset;
        // Hide the child to see the panel's own drawing.
        child->Hide();
        Settle();
        EXPECT_EQ(Pixel(0, 0), Rgb(c.atEdge)) << c.inset;
        // The inner bevel begins after the outer bevel and the border: 1 + 3 = 4 in the third
        // case, 0 + 1 = 1 in the fourth. Where there is no inner bevel, this pixel is plain face
        // colour.
        int innerAt = (c.outer != bvNone ? c.bevelWidth : 0) + c.borderWidth;
        EXPECT_EQ(Pixel(innerAt, 40), Rgb(c.atInner)) << c.inset;
        EXPECT_EQ(Pixel(60, 40), Rgb(clBtnFace));
        // Removed before the next case, which puts its own panel at the same place.
        delete panel;
        Settle();
    }
    // Color clNone: the form shows through inside the bevel.
    auto* clear = new TPanel(FForm);
    clear->SetParent(FForm);
    clear->SetBounds(0, 0, 120, 80);
    clear->SetColor(clNone);
    Settle();
    // No bevel was set here, so this also relies on a new panel having a raised outer bevel.
    EXPECT_EQ(Pixel(0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(60, 40), Rgb(clWhite));
    delete clear;

    // Has neither owner nor parent, so these are the defaults from the constructor, untouched by
    // any form.
    TPanel fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 185);
    EXPECT_EQ(fresh.Height(), 41);
    EXPECT_EQ(fresh.Color(), clBtnFace);
    EXPECT_FALSE(fresh.ParentColor());
}

TEST_F(ExtControlsTest, BevelDrawsTwoToneLinesOnTheChosenEdge) {
    const TColor S = clBtnShadow, H = clBtnHighlight, W = clWhite;
    struct Case {
        TBevelShape shape;
        // The control is 40 by 40, so 39 is its last column and row. A lowered line is shadow then
        // highlight from the top or left, a raised one the reverse. That is why a lowered bottom
        // line shows highlight at row 39 and a raised right line shows shadow at column 39. White
        // means the bevel left the form's colour alone.
        TBevelStyle style;
        // Pixels at (0,20), (1,20), (20,0), (20,1), (39,20), (20,39), (20,20)
        TColor left0, left1, top0, top1, right, bottom, middle;
    } cases[] = {
        {bsTopLine, bsLowered, W, W, S, H, W, W, W},
        {bsTopLine, bsRaised, W, W, H, S, W, W, W},
        {bsLeftLine, bsLowered, S, H, W, W, W, W, W},
        {bsBottomLine, bsLowered, W, W, W, W, W, H, W},
        {bsRightLine, bsRaised, W, W, W, W, S, W, W},
        {bsBox, bsLowered, S, W, S, W, H, H, W},
        {bsFrame, bsLowered, S, H, S, H, H, H, W},
        {bsSpacer, bsLowered, W, W, W, W, W, W, W},
    };
    for (const Case& c : cases) {
        auto* bevel = new TBevel(FForm);
        bevel->SetParent(FForm);
        bevel->SetBounds(0, 0, 40, 40);
        bevel->SetShape(c.shape);
        bevel->SetStyle(c.style);
        Settle();
        // Cases have no names, so failures show the numeric shape and style, such as "0/1".
        std::string name = std::to_string(static_cast<int>(c.shape)) + "/" + std::to_string(static_cast<int>(c.style));
        EXPECT_EQ(Pixel(0, 20), Rgb(c.left0)) << name;
        EXPECT_EQ(Pixel(1, 20), Rgb(c.left1)) << name;
        EXPECT_EQ(Pixel(20, 0), Rgb(c.top0)) << name;
        EXPECT_EQ(Pixel(20, 1), Rgb(c.top1)) << name;
        EXPECT_EQ(Pixel(39, 20), Rgb(c.right)) << name;
        EXPECT_EQ(Pixel(20, 39), Rgb(c.bottom)) << name;
        EXPECT_EQ(Pixel(20, 20), Rgb(c.middle)) << name;
        delete bevel;
        Settle();
    }
}

TEST_F(ExtControlsTest, ShapeFillsItsFigureAndTakesMouseUps) {
    struct Recorder : TObject {
        int ups = 0;
        void Up(TObject*, TMouseButton, TShiftState, int, int) { ++ups; }
    } rec;
    auto* shape = new TShape(FForm);
    shape->SetParent(FForm);
    // Covers x 10 to 90 and y 10 to 50. The circle tested below has a diameter of 40, so it spans
    // x 30 to 70 around the centre (50, 30).
    shape->SetBounds(10, 10, 80, 40);
    shape->Brush()->SetColor(clLime);
    shape->Pen()->SetColor(clBlue);
    shape->OnMouseUp = TMouseEvent(&rec, &Recorder::Up);
    Settle();
    EXPECT_EQ(Pixel(10, 10), Rgb(clBlue));   // the rectangle's pen
    EXPECT_EQ(Pixel(50, 30), Rgb(clLime));
    // A circle takes the shorter side, centred: the corners stay the form's.
    shape->SetShape(stCircle);
    Settle();
    EXPECT_EQ(Pixel(12, 12), Rgb(clWhite));
    EXPECT_EQ(Pixel(27, 30), Rgb(clWhite));   // left of the 40-px circle centred at x 50
    EXPECT_EQ(Pixel(50, 30), Rgb(clLime));
    // Topmost point of the circle, where its pen line runs.
    EXPECT_EQ(Pixel(50, 10), Rgb(clBlue));
    // A single point presses and releases in place, which should reach the handler as one
    // mouse-up.
    Drag({TPoint(50, 30)});
    EXPECT_EQ(rec.ups, 1);
}

// Three columns side by side: a left panel, the splitter, the client.
struct SplitterRig {
    TPanel* left;
    TSplitter* splitter;
    TPanel* rest;
};

SplitterRig MakeRig(TForm* form, TResizeStyle style) {
    SplitterRig r;
    r.left = new TPanel(form);
    r.left->SetParent(form);
    r.left->SetBounds(0, 0, 100, 200);
    r.left->SetAlign(alLeft);
    r.splitter = new TSplitter(form);
    r.splitter->SetParent(form);
    // Starts at the panel's right edge and is 3 wide, so the client panel begins 3 pixels after
    // the left panel's width.
    r.splitter->SetBounds(100, 0, 3, 200);   // right of the panel
    r.splitter->SetResizeStyle(style);
    // Applies to both neighbours: the left panel stays at 40 or more unless snapped shut, and the
    // client keeps 40 as well.
    r.splitter->SetMinSize(40);
    r.rest = new TPanel(form);
    r.rest->SetParent(form);
    r.rest->SetAlign(alClient);
    return r;
}

TEST_F(ExtControlsTest, SplitterDragResizesItsNeighbourWithinMinSize) {
    struct Case {
        const char* name;
        TResizeStyle style;
        bool autoSnap;
        // The press is one pixel inside the splitter, so the new width is 100 + dragTo - 101.
        // Dragging to 151 asks for 150, to 61 for 60, and to 11 for 10, which is below MinSize.
        // Dragging to 290 asks for 289, cut to 257.
        int dragTo;      // x the splitter is dragged to (pressed at 101)
        int expected;    // the left panel's width after release
    } cases[] = {
        {"wider, resized on release", rsPattern, true, 151, 150},
        {"narrower, live", rsUpdate, true, 61, 60},
        {"no wider than leaves MinSize", rsLine, true, 290, 300 - 3 - 40},
        {"held at MinSize", rsNone, false, 11, 40},
        {"snapped shut below MinSize", rsPattern, true, 11, 0},
    };
    for (const Case& c : cases) {
        SplitterRig rig = MakeRig(FForm, c.style);
        rig.splitter->SetAutoSnap(c.autoSnap);
        int moved = 0;
        // Hides the file's own Counter inside this loop and adds to the outer variable through a
        // pointer.
        struct Counter : TObject {
            int* n;
            void Moved(TObject*) { ++*n; }
        } counter;
        counter.n = &moved;
        rig.splitter->OnMoved = TNotifyEvent(&counter, &Counter::Moved);
        Settle();
        // The halfway point gives the splitter a move before the last one, so a style that resized
        // during the drag would report more than once.
        Drag({TPoint(101, 50), TPoint((101 + c.dragTo) / 2, 50), TPoint(c.dragTo, 50)});
        EXPECT_EQ(rig.left->Width(), c.expected) << c.name;
        EXPECT_EQ(rig.splitter->Left(), c.expected) << c.name;
        EXPECT_EQ(rig.rest->Left(), c.expected + 3) << c.name;
        // No case ends at the starting width of 100, so OnMoved has to come in all five.
        EXPECT_EQ(moved > 0, c.expected != 100) << c.name;
        // rsUpdate resizes during the drag and may report several times; the other styles resize
        // once, on release.
        if (c.style != rsUpdate) {
            EXPECT_LE(moved, 1) << c.name;
        }
        // The controls share the form's alignment, so a rig left behind would take space from the
        // next case.
        delete rig.left;
        delete rig.splitter;
        delete rig.rest;
        Settle();
    }
}

TEST_F(ExtControlsTest, SplitterOnCanResizeMayChangeOrRefuseTheSize) {
    SplitterRig rig = MakeRig(FForm, rsUpdate);
    struct Veto : TObject {
        void CanResize(TObject*, int& size, bool& accept) {
            // Tested before the rounding, on the size as dragged.
            if (size > 180) accept = false;
            // Integer division drops the remainder, so 157 becomes 150.
            size = size / 10 * 10;   // whole tens only
        }
    } veto;
    rig.splitter->OnCanResize = TSplitterCanResizeEvent(&veto, &Veto::CanResize);
    Settle();
    // Moves 57 to the right, asking for 157. The splitter then stands at 150, so the next drag
    // presses at 151 and asks for 249, which is over 180.
    Drag({TPoint(101, 50), TPoint(158, 50)});
    EXPECT_EQ(rig.left->Width(), 150);
    Drag({TPoint(151, 50), TPoint(250, 50)});
    EXPECT_EQ(rig.left->Width(), 150);   // refused
}

TEST_F(ExtControlsTest, ABottomSplitterGrowsItsPanelUpwards) {
    auto* bottom = new TPanel(FForm);
    bottom->SetParent(FForm);
    bottom->SetBounds(0, 140, 300, 60);
    bottom->SetAlign(alBottom);
    auto* splitter = new TSplitter(FForm);
    splitter->SetParent(FForm);
    splitter->SetAlign(alBottom);
    splitter->SetBounds(0, 137, 300, 3);
    splitter->SetResizeStyle(rsUpdate);
    auto* rest = new TPanel(FForm);
    rest->SetParent(FForm);
    rest->SetAlign(alClient);
    Settle();
    // Two controls aligned to the bottom could stack either way round. The drag makes sense only
    // with the splitter above the panel, so the test stops here if it is not.
    ASSERT_EQ(splitter->Top(), 137);
    // 30 pixels up. For a bottom panel an upward move adds to the height, 60 + 30 = 90, so its top
    // goes to 200 - 90 = 110 and the splitter sits 3 above, at 107.
    Drag({TPoint(150, 138), TPoint(150, 120), TPoint(150, 108)});
    EXPECT_EQ(bottom->Height(), 90);
    EXPECT_EQ(bottom->Top(), 110);
    EXPECT_EQ(splitter->Top(), 107);
    EXPECT_EQ(rest->Height(), 107);
}

TEST_F(ExtControlsTest, ImagePlacesItsPictureByStretchCenterAndProportional) {
    auto* image = new TImage(FForm);
    image->SetParent(FForm);
    image->SetBounds(0, 0, 100, 60);
    TBitmap* bmp = image->Picture()->Bitmap();
    bmp->SetSize(40, 20);
    struct Case {
        bool stretch, center, proportional;
        // Where the 40 by 20 picture lands in the 100 by 60 control. Centring leaves (100 - 40) /
        // 2 = 30 and (60 - 20) / 2 = 20. Proportional stretching takes the smaller of 100 / 40 =
        // 2.5 and 60 / 20 = 3, giving 100 by 50; centred, that leaves 5 above and below.
        TRect dest;
    } cases[] = {
        {false, false, false, TRect(0, 0, 40, 20)},
        {false, true, false, TRect(30, 20, 70, 40)},
        {true, false, false, TRect(0, 0, 100, 60)},
        {true, false, true, TRect(0, 0, 100, 50)},
        {true, true, true, TRect(0, 5, 100, 55)},
        {false, false, true, TRect(0, 0, 40, 20)},   // proportional only shrinks
    };
    for (const Case& c : cases) {
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        image->SetProportional(c.proportional);
        EXPECT_EQ(image->DestRect(), c.dest) << c.stretch << c.center << c.proportional;
    }

    // Stretched: a two-colour picture covers the whole control.
    image->SetProportional(false);
    image->SetCenter(false);
    image->SetStretch(true);
    // Draws in the bitmap's own coordinates, 40 by 20, whatever the control's size. Stretched by
    // 2.5 across, the red half covers x 0 to 50 and the blue half 50 to 100.
    TCanvas* canvas = image->Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(TRect(0, 0, 20, 20));
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(20, 0, 40, 20));
    image->Invalidate();
    Settle();
    EXPECT_EQ(Pixel(5, 55), Rgb(clRed));
    EXPECT_EQ(Pixel(95, 5), Rgb(clBlue));
    EXPECT_EQ(Pixel(105, 5), Rgb(clWhite));

    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 20);

    // A canvas on an empty picture makes a bitmap of the control's size.
    TImage blank(nullptr);
    blank.SetBounds(0, 0, 30, 10);
    blank.Canvas();
    EXPECT_EQ(blank.Picture()->Width(), 30);
    // Asking for the icon turns the picture from a bitmap into an icon, which has no canvas to
    // draw on, so the next Canvas call must throw.
    blank.Picture()->Icon();
    EXPECT_THROW(blank.Canvas(), EInvalidOperation);
}

// A control that sizes itself is asked for its size whenever one is set:
// with AutoSize on, an image keeps its picture's size.
TEST_F(ExtControlsTest, AnAutoSizedImageKeepsItsPicturesSizeWhenASizeIsSet) {
    auto* image = new TImage(FForm);
    image->SetParent(FForm);
    image->Picture()->Bitmap()->SetSize(40, 20);
    image->SetAutoSize(true);
    image->SetBounds(5, 6, 100, 60);
    // The position asked for is taken, while the size stays 40 by 20: 5 + 40 = 45 and 6 + 20 = 26.
    EXPECT_EQ(image->BoundsRect(), TRect(5, 6, 45, 26));
    image->SetWidth(70);
    EXPECT_EQ(image->Width(), 40);
    // With AutoSize off, the same SetBounds call now takes effect in full.
    image->SetAutoSize(false);
    image->SetBounds(5, 6, 100, 60);
    EXPECT_EQ(image->BoundsRect(), TRect(5, 6, 105, 66));
}

TEST_F(ExtControlsTest, HeaderKeepsAWidthPerSection) {
    THeader header(nullptr);
    header.Sections()->Add("Name");
    header.Sections()->Add("Value");
    EXPECT_EQ(header.SectionCount(), 2);
    header.SetSectionWidth(1, 70);
    EXPECT_EQ(header.SectionWidth(1), 70);
    EXPECT_GT(header.SectionWidth(0), 0);
    // Index 2 is past the last section; reading it gives 0 instead of an exception.
    EXPECT_EQ(header.SectionWidth(2), 0);
    header.Sections()->Delete(0);
    EXPECT_EQ(header.SectionCount(), 1);
}

}  // namespace
