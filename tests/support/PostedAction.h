// PostedAction: a hidden control that runs an action when a message it posts
// to itself is dispatched, so a test can act inside a modal or drop-down loop
// that the code under test runs. Input queued before Later() is handled
// first; an action must not pump messages itself (the loop takes its own).
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <utility>

class TPostedAction : public TWinControl {
public:
    explicit TPostedAction(TComponent* AOwner) : TWinControl(AOwner) {}
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_APP + 7) {
            if (FAction) FAction();
            return;
        }
        TWinControl::Dispatch(m);
    }
    void Later(std::function<void()> Action) {
        FAction = std::move(Action);
        PostMessage(Handle(), WM_APP + 7, 0, 0);
    }

private:
    std::function<void()> FAction;
};
