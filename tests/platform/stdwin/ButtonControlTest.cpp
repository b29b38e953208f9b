// Tests of the standard "BUTTON" window class on raw windows: a press clicks
// only when released over the button, Space presses and releases it, the
// check state each type keeps, automatic radio groups, notifications that
// destroy the button, owner draw, and the pixels of the classic drawing.
#include "platform/stdwin/ButtonControl.h"
#include "platform/kernel/WinBase.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Command {
    HWND from;
    WORD code;
};
std::vector<Command> gCommands;
std::function<void(const Command&)> gOnCommand;
std::vector<UINT> gDrawStates;

LRESULT ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) {
        Command c{reinterpret_cast<HWND>(lp), HIWORD(wp)};
        gCommands.push_back(c);
        if (gOnCommand) gOnCommand(c);
        return 0;
    }
    if (msg == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        gDrawStates.push_back(di->itemState);
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
        return TRUE;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

class ButtonControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterButtonClass();
        WNDCLASS wc;
        if (!GetClassInfo(nullptr, "KwButtonTestParent", &wc)) {
            wc.lpfnWndProc = ParentProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
            wc.lpszClassName = "KwButtonTestParent";
            RegisterClass(&wc);
        }
        gCommands.clear();
        gOnCommand = nullptr;
        gDrawStates.clear();
        SetTickCountHook([this] { return FNow; });
        FParent = CreateWindowEx(0, "KwButtonTestParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        if (IsWindow(FParent)) DestroyWindow(FParent);
        Drain();
        gOnCommand = nullptr;
        SetTickCountHook({});
    }

    HWND Button(DWORD style, const char* text = "Go", int x = 10, int y = 10, int w = 75, int h = 25, int id = 1) {
        return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, FParent,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }

    void Drain() {
        MSG m;
        for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    // Mouse input at a point of the button's client area; each press starts a
    // fresh click (no double click).
    void Mouse(HWND button, int x, int y, int action) {
        POINT p{x, y};
        ClientToScreen(button, &p);
        InputMouseMove(p);
        if (action != 0) {
            FNow += 1000;
            InputMouseButton(p, MouseButton::Left, action > 0);
        }
        Drain();
    }
    void Press(HWND b, int x, int y) { Mouse(b, x, y, 1); }
    void Move(HWND b, int x, int y) { Mouse(b, x, y, 0); }
    void Release(HWND b, int x, int y) { Mouse(b, x, y, -1); }

    static int Clicks(HWND from) {
        int n = 0;
        for (const Command& c : gCommands)
            if (c.from == from && c.code == BN_CLICKED) ++n;
        return n;
    }
    static bool Pushed(HWND b) { return (SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

    ULONGLONG FNow = 3000000;
    HWND FParent = nullptr;
};

TEST_F(ButtonControlTest, PressTracksThePointerWithTheCaptureAndClicksOnlyOnReleaseOverIt) {
    HWND b = Button(BS_PUSHBUTTON);
    Drain();
    Press(b, 20, 10);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b);   // a press focuses the button
    EXPECT_TRUE(Pushed(b));
    EXPECT_EQ(Clicks(b), 0);    // nothing before the release
    Move(b, 200, 10);           // away: shown up, still captured
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(GetCapture(), b);
    Move(b, 30, 12);            // back over it: down again
    EXPECT_TRUE(Pushed(b));
    Move(b, 200, 10);
    Release(b, 200, 10);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(Clicks(b), 0);    // released away from it: no click

    Press(b, 20, 10);
    Release(b, 21, 11);
    EXPECT_EQ(Clicks(b), 1);
    ASSERT_EQ(gCommands.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);

    // A disabled button takes no press, and BM_CLICK does nothing on it.
    EnableWindow(b, FALSE);
    Press(b, 20, 10);
    Release(b, 20, 10);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(ButtonControlTest, SpacePressesAndItsReleaseClicksUnlessTheFocusLeftMeanwhile) {
    HWND b = Button(BS_PUSHBUTTON);
    HWND other = Button(BS_PUSHBUTTON, "Other", 100, 10);
    Drain();
    SetFocus(b);
    InputKey(VK_SPACE, true, ' ');
    Drain();
    EXPECT_TRUE(Pushed(b));
    EXPECT_EQ(Clicks(b), 0);
    InputKey(VK_SPACE, false);
    Drain();
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(Clicks(b), 1);

    InputKey(VK_SPACE, true, ' ');
    Drain();
    SetFocus(other);            // the focus goes while Space is held
    EXPECT_FALSE(Pushed(b));
    InputKey(VK_SPACE, false);
    Drain();
    EXPECT_EQ(Clicks(b), 1);
    EXPECT_EQ(Clicks(other), 0);   // a release alone presses nothing
}

TEST_F(ButtonControlTest, EachTypeKeepsItsOwnCheckStates) {
    struct Case {
        const char* name;
        DWORD type;
        LRESULT afterClicks[3];   // BM_GETCHECK after each of three clicks
        LRESULT setIndeterminate; // BM_GETCHECK after BM_SETCHECK(BST_INDETERMINATE)
    } cases[] = {
        {"check", BS_CHECKBOX, {0, 0, 0}, BST_CHECKED},
        {"auto check", BS_AUTOCHECKBOX, {1, 0, 1}, BST_CHECKED},
        {"3-state", BS_3STATE, {0, 0, 0}, BST_INDETERMINATE},
        {"auto 3-state", BS_AUTO3STATE, {1, 2, 0}, BST_INDETERMINATE},
        {"radio", BS_RADIOBUTTON, {0, 0, 0}, BST_CHECKED},
        {"auto radio", BS_AUTORADIOBUTTON, {1, 1, 1}, BST_CHECKED},
        {"push", BS_PUSHBUTTON, {0, 0, 0}, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        gCommands.clear();
        HWND b = Button(c.type | WS_GROUP, c.name);
        for (int i = 0; i < 3; ++i) {
            SendMessage(b, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.afterClicks[i]) << c.name << " click " << i;
        }
        EXPECT_EQ(Clicks(b), 3) << c.name;   // every type reports its clicks
        SendMessage(b, BM_SETCHECK, BST_INDETERMINATE, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.setIndeterminate) << c.name;
        // BM_GETSTATE carries the check state in its low bits.
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 3, c.setIndeterminate) << c.name;
        DestroyWindow(b);
    }
}

TEST_F(ButtonControlTest, AutomaticRadioButtonsAreExclusiveWithinTheirGroupOnly) {
    HWND a = Button(BS_AUTORADIOBUTTON | WS_GROUP, "a", 10, 10, 80, 17, 1);
    HWND b = Button(BS_AUTORADIOBUTTON, "b", 10, 30, 80, 17, 2);
    HWND c = Button(BS_AUTORADIOBUTTON | WS_GROUP, "c", 10, 50, 80, 17, 3);   // starts another group
    Drain();
    SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
    Press(a, 5, 5);
    Release(a, 5, 5);
    EXPECT_EQ(Clicks(a), 1);   // the press's focus did not click it a second time
    Press(b, 5, 5);
    Release(b, 5, 5);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);   // the other group keeps its choice

    // Reaching an unchecked radio button by the keyboard chooses it.
    SetFocus(a);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Clicks(a), 2);

    // A double click on a radio button is reported as such.
    gCommands.clear();
    POINT p{5, 5};
    ClientToScreen(b, &p);
    InputMouseMove(p);
    for (bool down : {true, false, true, false}) InputMouseButton(p, MouseButton::Left, down);
    Drain();
    ASSERT_FALSE(gCommands.empty());
    EXPECT_EQ(gCommands.back().code, BN_DOUBLECLICKED);
}

TEST_F(ButtonControlTest, AParentThatDestroysTheButtonOnItsClickIsSafe) {
    HWND byMouse = Button(BS_AUTOCHECKBOX, "mouse", 10, 10);
    HWND byKey = Button(BS_PUSHBUTTON, "key", 100, 10);
    HWND byMessage = Button(BS_AUTORADIOBUTTON, "message", 190, 10);
    Drain();
    gOnCommand = [](const Command& c) { DestroyWindow(c.from); };
    Press(byMouse, 5, 5);
    Release(byMouse, 5, 5);
    EXPECT_FALSE(IsWindow(byMouse));
    SetFocus(byKey);
    InputKey(VK_SPACE, true, ' ');
    InputKey(VK_SPACE, false);
    Drain();
    EXPECT_FALSE(IsWindow(byKey));
    SendMessage(byMessage, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(byMessage));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(gCommands.size(), 3u);
}

TEST_F(ButtonControlTest, CheckAndRadioGlyphsSitAtTheSideCentredVertically) {
    // 17 pixels high: the 13x13 glyph starts at y = 2.
    HWND check = Button(BS_CHECKBOX, "Check", 10, 10, 100, 17);
    HWND left = Button(BS_CHECKBOX | BS_LEFTTEXT, "Left", 10, 40, 100, 17);
    HWND radio = Button(BS_RADIOBUTTON, "Radio", 10, 70, 100, 17);
    FlushPaint();
    auto px = [](HWND w, int x, int y) { return GetWindowPixel(w, x, y); };
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   dark = GetSysColor(COLOR_3DDKSHADOW), window = GetSysColor(COLOR_WINDOW),
                   ink = GetSysColor(COLOR_WINDOWTEXT), face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(px(check, 0, 1), face);     // above the glyph
    EXPECT_EQ(px(check, 0, 2), shadow);   // its sunken frame
    EXPECT_EQ(px(check, 1, 3), dark);
    EXPECT_EQ(px(check, 12, 14), light);
    EXPECT_EQ(px(check, 6, 8), window);   // an empty box
    EXPECT_EQ(px(check, 9, 5), window);
    EXPECT_EQ(px(left, 87, 2), shadow);   // caption first: the glyph at the right edge
    EXPECT_EQ(px(left, 0, 2), face);

    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    FlushPaint();
    // The check mark: its tip at the top right, its foot at the bottom middle.
    EXPECT_EQ(px(check, 9, 5), ink);
    EXPECT_EQ(px(check, 3, 7), ink);
    EXPECT_EQ(px(check, 5, 11), ink);
    EXPECT_EQ(px(check, 3, 5), window);
    EXPECT_EQ(px(radio, 6, 8), ink);      // the dot in the middle of the circle

    // Grayed: a grey mark on a face-coloured box.
    HWND three = Button(BS_3STATE, "Three", 10, 100, 100, 17);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    FlushPaint();
    EXPECT_EQ(px(three, 9, 5), shadow);
    EXPECT_EQ(px(three, 4, 5), face);
}

TEST_F(ButtonControlTest, PushButtonShowsItsDefaultFramePressedLookAndFocus) {
    HWND b = Button(BS_PUSHBUTTON, "", 10, 10, 75, 25);
    FlushPaint();
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
                   soft = GetSysColor(COLOR_3DLIGHT), face = GetSysColor(COLOR_BTNFACE);
    struct Probe {
        int x, y;
        COLORREF up, pushed, deflt;
    } probes[] = {
        {0, 0, light, frame, frame},       // outer corner
        {74, 24, dark, frame, frame},      // outer bottom-right
        {1, 1, soft, shadow, light},       // second ring
        {73, 23, shadow, shadow, dark},
        {37, 12, face, face, face},        // face
    };
    auto check = [&](const char* what, COLORREF Probe::*expected) {
        FlushPaint();
        for (const Probe& p : probes)
            EXPECT_EQ(GetWindowPixel(b, p.x, p.y), p.*expected) << what << " " << p.x << "," << p.y;
    };
    check("up", &Probe::up);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    check("pushed", &Probe::pushed);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    check("default", &Probe::deflt);

    // The focus rectangle: every other pixel inverted, 4 pixels in on a default button.
    SetFocus(b);
    FlushPaint();
    EXPECT_EQ(GetWindowPixel(b, 4, 4), face ^ 0xFFFFFFu);
    EXPECT_EQ(GetWindowPixel(b, 5, 4), face);
}

TEST_F(ButtonControlTest, OwnerDrawnButtonsAskTheParentWithTheirState) {
    HWND b = Button(BS_OWNERDRAW, "", 10, 10, 40, 20);
    FlushPaint();
    ASSERT_FALSE(gDrawStates.empty());
    EXPECT_EQ(gDrawStates.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(GetWindowPixel(b, 20, 10), GetSysColor(COLOR_HIGHLIGHT));   // the parent's drawing
    Press(b, 5, 5);
    FlushPaint();
    EXPECT_NE(gDrawStates.back() & ODS_SELECTED, 0u);
    EXPECT_NE(gDrawStates.back() & ODS_FOCUS, 0u);
    Release(b, 5, 5);
    EXPECT_EQ(Clicks(b), 1);
    EnableWindow(b, FALSE);
    FlushPaint();
    EXPECT_NE(gDrawStates.back() & ODS_DISABLED, 0u);
}

}  // namespace
