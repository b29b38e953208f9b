// Tests of the timer component: when it runs, restarts and stops.
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/WinBase.h"

#include <gtest/gtest.h>

namespace {

// Checks TTimer against a tick count the tests move by hand, so no test waits in real time. Run
// advances that count and pumps the application's messages, which is where a due timer calls its
// handler; the handler counts its calls and the test compares the count.
struct Counter : TObject {
    int ticks = 0;
    void Tick(TObject*) { ++ticks; }
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { SetTickCountHook([this] { return FNow; }); }
    // The hook's lambda holds a pointer to this fixture, so it has to be cleared before the
    // fixture and its FNow go away.
    void TearDown() override { SetTickCountHook({}); }
    // Lets the clock run in steps of 10 ms, handling what falls due.
    void Run(ULONGLONG ms) {
        // Small steps let a timer fall due several times within one call. A length that is not a
        // multiple of 10 is rounded up: 25 moves the clock by 30.
        for (ULONGLONG t = 0; t < ms; t += 10) {
            FNow += 10;
            Application->ProcessMessages();
        }
    }
    ULONGLONG FNow = 7000000;
};

TEST_F(TimerTest, EnabledIntervalAndHandlerDecideWhetherItTicks) {
    struct Case {
        const char* name;
        bool enabled;
        Cardinal interval;
        bool handler;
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
        if (c.handler) timer.SetOnTimer(TNotifyEvent(&counter, &Counter::Tick));
        // At 250 ms the ticks fall at 250, 500, 750 and 1000, so one due exactly at the end still
        // counts.
        Run(1000);
        EXPECT_EQ(counter.ticks, c.ticksIn1s) << c.name;
    }
}

TEST_F(TimerTest, SettingEnabledOrIntervalRestartsTheCountdown) {
    Counter counter;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer(TNotifyEvent(&counter, &Counter::Tick));
    Run(200);
    timer.SetEnabled(false);
    timer.SetEnabled(true);   // restarts: the next tick is 300 ms from here
    Run(200);
    EXPECT_EQ(counter.ticks, 0);
    Run(100);
    EXPECT_EQ(counter.ticks, 1);
    Run(200);
    timer.SetInterval(300);   // the same value changes nothing
    // 200 + 100 ms since the last tick completes the interval; a restarted countdown would stand
    // at only 100.
    Run(100);
    EXPECT_EQ(counter.ticks, 2);
}

TEST_F(TimerTest, ATimerFreedInsideItsOwnHandlerStopsCleanly) {
    struct SelfFree : TObject {
        TTimer* timer = nullptr;
        int ticks = 0;
        // After the delete only members of this object are touched; it outlives the timer it
        // frees.
        void Tick(TObject*) {
            ++ticks;
            delete timer;
            timer = nullptr;
        }
    } self;
    self.timer = new TTimer(nullptr);
    self.timer->SetInterval(100);
    self.timer->SetOnTimer(TNotifyEvent(&self, &SelfFree::Tick));
    Run(500);
    EXPECT_EQ(self.ticks, 1);
}

}  // namespace
