// FormTest: the common ground of tests that put controls on forms: a fake
// clock (GetTickCount, timers, double clicks) that the test moves through
// FNow; the forms a test makes, freed at its end if still alive; Settle,
// which handles what is queued and paints what waits; and a user's click.
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/kernel/WinBase.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <vector>

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { SetTickCountHook([this] { return FNow; }); }
    void TearDown() override {
        if (FForm && ControlAlive(FForm)) delete FForm;
        for (TControl* c : FOwned)
            if (ControlAlive(c)) delete c;
        Settle();
        SetTickCountHook({});
    }
    void Settle() {
        Application->ProcessMessages();
        FlushPaint();
        Application->ProcessMessages();
    }
    // A user's single left click at At of Control's client area, handled and
    // settled; the clock then moves past the double-click time, so the test's
    // next click is a click of its own.
    void ClickAndSettle(TControl* Control, TPoint At) {
        const TPoint p = Control->ClientToScreen(At);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        FNow += 2000;
        Settle();
    }

    ULONGLONG FNow = 5000000;
    TForm* FForm = nullptr;            // the test's main form, when it has one
    std::vector<TControl*> FOwned;     // other forms and controls the test made
};
