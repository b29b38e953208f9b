// KwBlink: the shared blink timer. Every label and status pane registers here;
// one timer alternates the blink phase and tells the controls that blink.
#pragma once

#include "controls/KwCommon.h"

#include <memory>
#include <vector>

class TControl;
class TTimer;

class TKwBlinkingControlsList : public TObject {
public:
    TKwBlinkingControlsList();
    ~TKwBlinkingControlsList() override;

    void Add(TControl* Control);
    // Raises EListError for a control that is not registered.
    void Remove(TControl* Control);
    int GetCount() const { return static_cast<int>(FControls.size()); }

    TBlinkState BlinkState() const { return FBlinkState; }
    Word IntervalOff() const { return FIntervalOff; }
    void SetIntervalOff(Word Value) { FIntervalOff = Value; }
    Word IntervalOn() const { return FIntervalOn; }
    void SetIntervalOn(Word Value) { FIntervalOn = Value; }
    TTimer* Timer() const { return FTimer.get(); }
    bool InTick() const { return FTicking; }

    // The timer's tick: flips the phase and tells each blinking control.
    void TimerFired(TObject* Sender);

private:
    friend void FreeBlinkingControlsListIfEmpty();
    TBlinkState FBlinkState = bsOff;
    Word FIntervalOff = 500;
    Word FIntervalOn = 500;
    std::unique_ptr<TTimer> FTimer;
    std::vector<TControl*> FControls;
    bool FTicking = false;
    bool FFreePending = false;
};

// The shared list; absent until the first label or status pane exists.
extern TKwBlinkingControlsList* BlinkingControls;
// Frees the shared list when no control is registered. Called during a tick,
// the list is freed as soon as the tick returns.
void FreeBlinkingControlsListIfEmpty();
