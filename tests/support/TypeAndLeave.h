// The user's hand on an edit: its text replaced (a click into it, all
// selected, the keys typed) and the edit left with Tab, all through input
// messages on the window.
#pragma once

#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <string>

inline void PressKey(WORD Vk, char Ch = 0) {
    InputKey(Vk, true, Ch);
    InputKey(Vk, false);
    Application->ProcessMessages();
}

inline void TypeAndLeave(TCustomEdit* Edit, const std::string& Text) {
    const TPoint p = Edit->ClientToScreen(TPoint(Edit->Width() / 2, Edit->Height() / 2));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    ASSERT_TRUE(Edit->Focused());
    PressKey(VK_HOME);
    InputKey(VK_SHIFT, true);
    PressKey(VK_END);
    InputKey(VK_SHIFT, false);
    if (Text.empty()) PressKey(VK_DELETE);
    for (char c : Text) PressKey(static_cast<WORD>(c == '-' ? 0xBD : c >= 'a' && c <= 'z' ? c - 32 : c), c);
    PressKey(VK_TAB, 9);
}
