// FormTest: the common ground of tests that put controls on forms: a fake
// clock (GetTickCount, timers, double clicks) that the test moves through
// FNow; the forms a test makes, freed at its end if still alive; and Settle,
// which handles what is queued and paints what waits.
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

    ULONGLONG FNow = 5000000;
    TForm* FForm = nullptr;            // the test's main form, when it has one
    std::vector<TControl*> FOwned;     // other forms and controls the test made
};
