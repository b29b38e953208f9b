// The shared blink timer: phases, the blink protocol, and controls that leave
// the list while a tick is being delivered.
#include "controls/KwBlink.h"

#include "platform/win/Controls.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// A control as labels and status panes register: it joins the list when
// created and leaves it when freed.
class TBlinker : public TControl {
public:
    explicit TBlinker(bool blinking) : TControl(nullptr), Blinking(blinking) {
        if (!BlinkingControls) BlinkingControls = new TKwBlinkingControlsList;
        BlinkingControls->Add(this);
    }
    ~TBlinker() override { Leave(); }
    void Leave() {
        if (!Registered) return;
        Registered = false;
        BlinkingControls->Remove(this);
        FreeBlinkingControlsListIfEmpty();
    }
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_GETBLINKING) {
            ++Asked;
            m.Result = Blinking ? 1 : 0;
            return;
        }
        if (m.Msg == CM_BLINK) {
            Phases.push_back(static_cast<int>(m.WParam));
            if (OnBlink) OnBlink();
            return;
        }
        TControl::Dispatch(m);
    }
    bool Blinking;
    bool Registered = true;
    int Asked = 0;
    std::vector<int> Phases;
    std::function<void()> OnBlink;
};

void Tick() { BlinkingControls->TimerFired(BlinkingControls->Timer()); }
}  // namespace

TEST(KwBlink, ControlsBlinkInStepAndPhasesTakeTheirIntervals) {
    {
        TBlinker a(true), b(true), quiet(false);
        ASSERT_NE(BlinkingControls, nullptr);
        EXPECT_EQ(BlinkingControls->GetCount(), 3);
        EXPECT_EQ(BlinkingControls->BlinkState(), bsOff);
        EXPECT_EQ(BlinkingControls->Timer()->Interval(), 500u);
        BlinkingControls->SetIntervalOn(1000);
        BlinkingControls->SetIntervalOff(200);
        Tick();  // to bsOn, which lasts the off interval
        EXPECT_EQ(BlinkingControls->Timer()->Interval(), 200u);
        Tick();  // to bsOff, which lasts the on interval
        EXPECT_EQ(BlinkingControls->Timer()->Interval(), 1000u);
        EXPECT_EQ(a.Phases, (std::vector<int>{bsOn, bsOff}));
        EXPECT_EQ(b.Phases, a.Phases);
        EXPECT_EQ(quiet.Asked, 2);
        EXPECT_TRUE(quiet.Phases.empty());
    }
    // The last control frees the list; the next one starts afresh.
    EXPECT_EQ(BlinkingControls, nullptr);
    TBlinker again(true);
    EXPECT_EQ(BlinkingControls->BlinkState(), bsOff);
    EXPECT_EQ(BlinkingControls->IntervalOn(), 500);
}

TEST(KwBlink, ControlsFreedDuringATickAreSkippedAndTheListOutlivesTheTick) {
    auto* first = new TBlinker(true);
    auto* second = new TBlinker(true);
    auto* third = new TBlinker(true);
    // The first control frees the second while handling its blink.
    first->OnBlink = [&] {
        delete second;
        second = nullptr;
    };
    Tick();
    EXPECT_EQ(first->Phases.size(), 1u);
    EXPECT_EQ(third->Phases.size(), 1u);
    EXPECT_EQ(BlinkingControls->GetCount(), 2);

    // The last controls leave inside the tick: the list waits for the tick to end.
    first->OnBlink = [&] {
        first->Leave();
        third->Leave();
        EXPECT_NE(BlinkingControls, nullptr);
    };
    Tick();
    EXPECT_EQ(BlinkingControls, nullptr);
    EXPECT_EQ(third->Phases.size(), 1u);  // it had left before its turn
    delete first;
    delete third;

    TBlinker stray(false);
    TBlinker other(false);
    EXPECT_THROW(BlinkingControls->Remove(nullptr), EListError);
}
