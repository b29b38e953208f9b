// The user's hand on an edit: its text replaced (a click into it, all
// selected, the keys typed) and the edit left with Tab, all through input
// messages on the window.
#pragma once

#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <string>

using userinput::PressKey;

inline void TypeAndLeave(TCustomEdit* Edit, const std::string& Text) {
    ASSERT_NO_FATAL_FAILURE(userinput::TypeOver(Edit, Text));
    PressKey(VK_TAB, 9);
}
