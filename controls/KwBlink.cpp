// KwBlink: the shared blink timer.
#include "controls/KwBlink.h"

#include "platform/win/Controls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

TKwBlinkingControlsList* BlinkingControls = nullptr;

namespace {
// A timer of interval 0 never ticks again, which would freeze every blinking
// control for good: a phase of length 0 lasts the shortest tick instead.
Cardinal PhaseTimerInterval(Word Ms) { return std::max<Cardinal>(Ms, 1); }
}  // namespace

TKwBlinkingControlsList::TKwBlinkingControlsList() : FTimer(std::make_unique<TTimer>(nullptr)) {
    FTimer->SetOnTimer(TNotifyEvent(this, &TKwBlinkingControlsList::TimerFired));
    FTimer->SetInterval(FIntervalOff);
    FTimer->SetEnabled(true);
}

TKwBlinkingControlsList::~TKwBlinkingControlsList() = default;

void TKwBlinkingControlsList::Add(TControl* Control) { FControls.push_back(Control); }

void TKwBlinkingControlsList::Remove(TControl* Control) {
    const auto it = std::find(FControls.begin(), FControls.end(), Control);
    if (it == FControls.end()) throw EListError("List index out of bounds (-1)");
    FControls.erase(it);
}

void TKwBlinkingControlsList::TimerFired(TObject*) {
    if (FBlinkState == bsOn) {
        FBlinkState = bsOff;
        FTimer->SetInterval(PhaseTimerInterval(FIntervalOn));
    } else {
        FBlinkState = bsOn;
        FTimer->SetInterval(PhaseTimerInterval(FIntervalOff));
    }
    const TBlinkState state = FBlinkState;
    // A control may be freed, or free others, while it handles the messages:
    // walk a snapshot and skip whatever has left the list meanwhile.
    const std::vector<TControl*> snapshot = FControls;
    FTicking = true;
    try {
        for (TControl* c : snapshot) {
            if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
            if (c->Perform(CM_GETBLINKING, 0, 0) != 1) continue;
            if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
            c->Perform(CM_BLINK, static_cast<WPARAM>(state), 0);
        }
    } catch (...) {
        FTicking = false;
        if (FFreePending) FreeBlinkingControlsListIfEmpty();
        throw;
    }
    FTicking = false;
    if (FFreePending) FreeBlinkingControlsListIfEmpty();
}

void FreeBlinkingControlsListIfEmpty() {
    TKwBlinkingControlsList* list = BlinkingControls;
    if (!list || list->GetCount() > 0) {
        if (list) list->FFreePending = false;
        return;
    }
    if (list->FTicking) {
        list->FFreePending = true;
        return;
    }
    BlinkingControls = nullptr;
    delete list;
}
