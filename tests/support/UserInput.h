// The user's hand on a shown form, through the input queue as the operator
// gives it: a click at a point of a control, a key pressed and released, an
// edit's text typed over. Each handles once what its input posted; whether
// the fake clock then moves on (so the next click is no double click) or the
// form settles stays with the test, as its timing needs.
#pragma once

#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <string>

namespace userinput {

inline TPoint MiddleOf(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
inline TPoint MiddleOf(TControl* Control) { return TPoint(Control->Width() / 2, Control->Height() / 2); }

// The middle of Sheet's tab, in its page control's client area. Only the
// visible sheets have tabs, so those before it are counted.
inline TPoint TabMiddle(TTabSheet* Sheet) {
    TPageControl* pages = Sheet->PageControl();
    int index = 0;
    for (int i = 0; i < pages->PageCount() && pages->Pages(i) != Sheet; ++i)
        if (pages->Pages(i)->TabVisible()) ++index;
    return MiddleOf(pages->TabRect(index));
}

// The pointer moved to At of Control's client area, no button pressed.
inline void MoveMouseTo(TControl* Control, TPoint At) {
    const TPoint p = Control->ClientToScreen(At);
    InputMouseMove(POINT{p.x, p.y});
}

// A left click at At of Control's client area.
inline void ClickAt(TControl* Control, TPoint At) {
    const TPoint p = Control->ClientToScreen(At);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Application->ProcessMessages();
}
inline void ClickAt(TControl* Control, int X, int Y) { ClickAt(Control, TPoint(X, Y)); }
inline void ClickMiddle(TControl* Control) { ClickAt(Control, MiddleOf(Control)); }
inline void ClickTab(TTabSheet* Sheet) { ClickAt(Sheet->PageControl(), TabMiddle(Sheet)); }

// A key pressed and released; Ch is the character it types, if any.
inline void PressKey(WORD Vk, char Ch = 0) {
    InputKey(Vk, true, Ch);
    InputKey(Vk, false);
    Application->ProcessMessages();
}

// The key that types C. A letter's key is its upper case; '-', '.' and ','
// have punctuation keys of their own (as key codes they would be Insert,
// Delete and Print Screen), and so has ':'.
inline WORD KeyOf(char C) {
    switch (C) {
        case '-': return 0xBD;
        case '.': return 0xBE;
        case ',': return 0xBC;
        case ':': return 0xBA;
        default: return static_cast<WORD>(C >= 'a' && C <= 'z' ? C - 32 : C);
    }
}

// Text typed into the focused control, each character with its key.
inline void TypeKeys(const std::string& Text) {
    for (char c : Text) PressKey(KeyOf(c), c);
}

// The focused edit's text all selected (Home, Shift+End) and Text typed
// over it; an empty Text deletes it.
inline void TypeOverFocused(const std::string& Text) {
    PressKey(VK_HOME);
    InputKey(VK_SHIFT, true);
    PressKey(VK_END);
    InputKey(VK_SHIFT, false);
    if (Text.empty()) PressKey(VK_DELETE);
    TypeKeys(Text);
}

// Into Edit with a click on its middle, and its text typed over.
inline void TypeOver(TCustomEdit* Edit, const std::string& Text) {
    ClickMiddle(Edit);
    ASSERT_TRUE(Edit->Focused());
    TypeOverFocused(Text);
}

}  // namespace userinput
