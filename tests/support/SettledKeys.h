// A key pressed as the operator presses it, down and up through the input
// queue, and the messages it posts handled before the test looks again
// (a dialog opened by the key gets a few rounds to come up).
#pragma once

#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

namespace settledkeys {

inline void Settle() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

inline void Key(WORD vk, char ch = 0) {
    InputKey(vk, true, ch);
    InputKey(vk, false);
    Settle();
}

}  // namespace settledkeys
