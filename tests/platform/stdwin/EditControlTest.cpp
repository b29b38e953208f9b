// Tests of the "EDIT" window class driven through the input path: typing and
// editing keys, notifications, caret and selection, the clipboard keys and
// messages (also swallowed by a subclass), read-only, the limit, undo,
// margins and alignment, the non-client border, painting (selection, password,
// children), the mouse, and the multi-line queries and scrolling.
#include "platform/win/Clipbrd.h"
#include "platform/stdwin/EditControl.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Make passes this id in the HMENU parameter, where a child window's id goes, and WM_COMMAND
// brings it back in the low word of wParam. Edits made by Make share it, so notices from two edits
// in one test land in the same list.
constexpr int kId = 7;
std::vector<WORD> gNotices;   // EN_ codes the host received, in order

// Keeps the notification code from the high word of wParam and ignores lParam, so a test can check
// which codes came and in what order, but not which edit sent them.
LRESULT HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kId) {
        gNotices.push_back(HIWORD(wp));
        return 0;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

// One key press for Press: the virtual key, the character handed over with the key-down (0 for
// keys that produce none), and the modifiers to hold around it.
struct Step {
    WORD vk;
    char ch;
    bool shift;
    bool ctrl;
};
// Letter keys have the upper-case letter as their virtual key, so 'a' (97) becomes key 65 with the
// character still 'a'. Other characters, capitals included, use their own code as the key, and no
// shift is held for them.
Step Ch(char c) { return Step{static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c), c, false, false}; }
Step K(WORD vk) { return Step{vk, 0, false, false}; }
Step ShiftK(WORD vk) { return Step{vk, 0, true, false}; }
Step CtrlK(WORD vk) { return Step{vk, 0, false, true}; }
// These three keys also produce control characters, so they carry 8, 13 and 9 as well as the key
// code, unlike the arrows and Delete built with K.
const Step kBack{VK_BACK, 8, false, false};
const Step kEnter{VK_RETURN, 13, false, false};
const Step kTab{VK_TAB, 9, false, false};

COLORREF Sys(int index) { return GetSysColor(index); }

class EditControlTest : public ::testing::Test {
protected:
    // The order matters: the edit class must exist before Make is called, and the clock hook is in
    // place before the first window is created, so the input code sees the test's time from the
    // start.
    void SetUp() override {
        RegisterEditClass();
        // A window class stays registered for the life of the process, while SetUp runs again for
        // every test, hence the static guard.
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASS wc;
            wc.lpfnWndProc = HostProc;
            // A class background may be a system colour index plus one instead of a real brush;
            // the one keeps index 0 from looking like a null brush.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
            wc.lpszClassName = "KwEditTestHost";
            RegisterClass(&wc);
        }
        UseInProcessClipboard(true);
        // Time stands still unless a test moves FNow, which makes double-click detection
        // independent of how fast the machine runs. The lambda captures the fixture, so TearDown
        // has to remove the hook before the fixture goes away.
        SetTickCountHook([this] { return FNow; });
        FHost = CreateWindowEx(0, "KwEditTestHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 320, 240, nullptr, nullptr,
                               nullptr, nullptr);
        Pump();
        // The list is global and outlives a test, so what an earlier test or the host's creation
        // left in it is dropped here.
        gNotices.clear();
    }
    // Destroying the host destroys its child edits too, which is why many tests leave theirs
    // alive. The hook goes last, because the window teardown and the Pump may still ask for the
    // time.
    void TearDown() override {
        DestroyWindow(FHost);
        Pump();
        SetTickCountHook({});
    }

    // Creates a visible child edit of the host and pumps until it has been painted. A style
    // argument replaces the default ES_AUTOHSCROLL instead of adding to it, so ES_MULTILINE alone
    // gives a wrapping memo. The size is the outer one: with the client edge, 120 by 21 leaves a
    // client area of 116 by 17.
    HWND Make(const char* text, DWORD style = ES_AUTOHSCROLL, int x = 10, int y = 10, int w = 120, int h = 21,
              DWORD ex = WS_EX_CLIENTEDGE) {
        HWND e = CreateWindowEx(ex, "EDIT", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, FHost,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kId)), nullptr, nullptr);
        Pump();
        return e;
    }

    // Handles waiting messages, then paints, then handles messages again, so that anything the
    // painting posts is also done before a test reads pixels, text or notices.
    void Pump() {
        Application->ProcessMessages();
        FlushPaint();
        Application->ProcessMessages();
    }

    // Modifiers go down before the key and come up after it in reverse order, so the key-down and
    // the key-up both see them held. The character goes with the key-down alone. Pumping at the
    // end lets callers check the result at once.
    void Press(const Step& s) {
        if (s.shift) InputKey(VK_SHIFT, true);
        if (s.ctrl) InputKey(VK_CONTROL, true);
        InputKey(s.vk, true, s.ch);
        InputKey(s.vk, false);
        if (s.ctrl) InputKey(VK_CONTROL, false);
        if (s.shift) InputKey(VK_SHIFT, false);
        Pump();
    }
    void Type(const std::string& s) {
        for (char c : s) Press(Ch(c));
    }
    // Like Press with one modifier, but sends no character at all, so what the edit does must
    // follow from the key codes.
    void Chord(WORD modifier, WORD vk) {
        InputKey(modifier, true);
        InputKey(vk, true);
        InputKey(vk, false);
        InputKey(modifier, false);
        Pump();
    }

    // Reads at most 511 characters, enough for the short texts compared here; a longer text would
    // come back cut off.
    static std::string TextOf(HWND e) {
        char buf[512] = {};
        GetWindowText(e, buf, sizeof buf);
        return buf;
    }
    // Asks for both ends through pointers, since the packed return value of EM_GETSEL has just 16
    // bits for each. The pair is ordered start, end: a selection made leftwards from 3 to 1 reads
    // (1, 3), so it does not tell which end holds the caret.
    static std::pair<int, int> Sel(HWND e) {
        DWORD a = 0, b = 0;
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {static_cast<int>(a), static_cast<int>(b)};
    }
    // Equal values place a bare caret, and b = -1 reaches to the end of the text, so (0, -1)
    // selects everything.
    static void SetSel(HWND e, int a, int b) { SendMessage(e, EM_SETSEL, static_cast<WPARAM>(a), b); }

    // Takes client coordinates, while the input functions want screen ones. The Pump between press
    // and release lets the window handle the press while the button is still down, as it would
    // with a real user.
    void Click(HWND wnd, int x, int y, bool shift = false) {
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        if (shift) InputKey(VK_SHIFT, true);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        Pump();
        InputMouseButton(p, MouseButton::Left, false);
        if (shift) InputKey(VK_SHIFT, false);
        Pump();
        FNow += 1000;   // the next click is no double click
    }

    // The columns of a client row whose pixel differs from the background.
    static std::vector<int> InkColumns(HWND wnd, int y, COLORREF background) {
        RECT r;
        GetClientRect(wnd, &r);
        std::vector<int> xs;
        for (int x = 0; x < r.right; ++x)
            if (GetWindowPixel(wnd, x, y) != background) xs.push_back(x);
        return xs;
    }
    // The same over the whole client height.
    static std::vector<int> InkColumnsAnyRow(HWND wnd, COLORREF background) {
        RECT r;
        GetClientRect(wnd, &r);
        std::vector<int> xs;
        for (int x = 0; x < r.right; ++x)
            for (int y = 0; y < r.bottom; ++y)
                if (GetWindowPixel(wnd, x, y) != background) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    }

    HWND FHost = nullptr;
    // The time the tick hook reports, in milliseconds. Click adds 1000 to separate clicks, and the
    // double-click test adds 50 to keep them together.
    ULONGLONG FNow = 5000000;
};

// --- typing and editing keys ---------------------------------------------------

struct KeyCase {
    const char* name;
    const char* text;
    int selA, selB;
    std::vector<Step> keys;
    const char* expected;
    int expA, expB;
};

TEST_F(EditControlTest, EditingKeysChangeTextAndSelectionAsExpected) {
    // Some rows traced: in "one two" ctrl+left goes from 7 to 4, the start of "two", so typing X
    // gives "one Xtwo" with the caret at 5. Left with 1 to 2 selected stops at 1, the selection's
    // start, not one further. End followed by two shift+lefts anchors at 3 and selects 1 to 3.
    // Select-all is driven by character 1 with no control key held, so it must work from the
    // character itself.
    const KeyCase cases[] = {
        {"backspace", "abc", 3, 3, {kBack}, "ab", 2, 2},
        {"typing replaces the selection", "abc", 0, 3, {Ch('x')}, "x", 1, 1},
        {"delete", "abc", 1, 1, {K(VK_DELETE)}, "ac", 1, 1},
        {"shift+home then type", "abc", 3, 3, {ShiftK(VK_HOME), Ch('z')}, "z", 1, 1},
        {"ctrl+left jumps a word", "one two", 7, 7, {CtrlK(VK_LEFT), Ch('X')}, "one Xtwo", 5, 5},
        {"ctrl+right jumps a word", "one two", 0, 0, {CtrlK(VK_RIGHT)}, "one two", 4, 4},
        {"left collapses a selection", "abc", 1, 2, {K(VK_LEFT)}, "abc", 1, 1},
        {"shift+left extends from the caret", "abc", 0, 0, {K(VK_END), ShiftK(VK_LEFT), ShiftK(VK_LEFT)}, "abc", 1, 3},
        {"down moves right on one line", "abc", 1, 1, {K(VK_DOWN)}, "abc", 2, 2},
        {"ctrl+a selects all", "abc", 1, 1, {Step{'A', 1, false, false}}, "abc", 0, 3},
        {"enter inserts nothing", "ab", 2, 2, {kEnter}, "ab", 2, 2},
        {"tab inserts nothing", "ab", 2, 2, {kTab}, "ab", 2, 2},
        {"backspace at the start", "ab", 0, 0, {kBack}, "ab", 0, 0},
    };
    for (const KeyCase& c : cases) {
        HWND e = Make(c.text);
        // Key input goes to the focused window, so the focus must be set before the first Press.
        SetFocus(e);
        SetSel(e, c.selA, c.selB);
        Pump();
        for (const Step& s : c.keys) Press(s);
        EXPECT_EQ(TextOf(e), c.expected) << c.name;
        EXPECT_EQ(Sel(e), std::make_pair(c.expA, c.expB)) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(EditControlTest, ChangesNotifyTheParentAndCaretMovesDoNot) {
    HWND e = Make("");
    SetFocus(e);
    Pump();
    // SetUp emptied the list before Make, so this also shows that creating an empty edit notifies
    // nothing.
    EXPECT_EQ(gNotices, std::vector<WORD>{EN_SETFOCUS});
    gNotices.clear();
    Type("ab");
    // Every typed character brings its own pair, EN_UPDATE first and EN_CHANGE after it; two
    // characters therefore give four codes.
    EXPECT_EQ(gNotices, (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    gNotices.clear();
    Press(K(VK_LEFT));
    Press(K(VK_HOME));
    EXPECT_TRUE(gNotices.empty());
    // A text set by code notifies the parent just as typing does, so a host that writes the text
    // from its EN_CHANGE handler has to reckon with being called again.
    SetWindowText(e, "code");
    EXPECT_EQ(gNotices, (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    gNotices.clear();
    SetFocus(FHost);
    Pump();
    EXPECT_EQ(gNotices, std::vector<WORD>{EN_KILLFOCUS});
}

TEST_F(EditControlTest, TextSetFromCodeKeepsTheCaretWithinTheNewText) {
    HWND e = Make("abcd");
    SetFocus(e);
    // With 1 to 3 selected the caret is at 3. The five-character text keeps it there and drops the
    // selection, giving (3, 3); the one-character text then pulls it back to its own end, giving
    // (1, 1).
    SetSel(e, 1, 3);
    SetWindowText(e, "wxyz!");
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    SetWindowText(e, "x");
    EXPECT_EQ(Sel(e), std::make_pair(1, 1));
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 1);

    // The caret sits where EM_POSFROMCHAR puts the character.
    SetWindowText(e, "hello");
    SetSel(e, 3, 3);
    Pump();
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    LRESULT pos = SendMessage(e, EM_POSFROMCHAR, 3, 0);
    // EM_POSFROMCHAR packs two signed 16-bit values, x low and y high. The casts to short restore
    // the sign, which matters for a character scrolled out on the left or the top.
    EXPECT_EQ(caret.x, static_cast<short>(LOWORD(pos)));
    EXPECT_EQ(caret.y, static_cast<short>(HIWORD(pos)));
    EXPECT_TRUE(CaretVisibleIn(e));
    // The caret belongs to the focused window, so it has to disappear from the edit as soon as the
    // host takes the focus.
    SetFocus(FHost);
    EXPECT_FALSE(CaretVisibleIn(e));
}

TEST_F(EditControlTest, ALongLineScrollsToKeepTheCaretInView) {
    // 80 pixels outside leave 76 inside, far too few for thirty letters w, so the view must scroll
    // while typing.
    HWND e = Make("", ES_AUTOHSCROLL, 10, 10, 80, 21);
    SetFocus(e);
    Type(std::string(30, 'w'));
    RECT client;
    GetClientRect(e, &client);
    auto caretX = [&] {
        POINT p;
        GetCaretPos(&p);
        return static_cast<int>(p.x);
    };
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);   // the first visible character
    EXPECT_GE(caretX(), 0);
    EXPECT_LT(caretX(), client.right);
    Press(K(VK_HOME));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(caretX(), 1);   // the left margin
    Press(K(VK_END));
    EXPECT_LT(caretX(), client.right);
    // Deleting back to a short text leaves no blank room on the left.
    SetSel(e, 2, -1);
    Press(kBack);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// --- clipboard -----------------------------------------------------------------

TEST_F(EditControlTest, ClipboardKeysCopyCutPasteAndUndo) {
    // Every case starts from "hello" with "el" selected and "Q" on the clipboard, so one glance
    // shows the direction: a copy or cut leaves "el" on the clipboard, a paste leaves "Q" there
    // and turns the text into "hQlo". The last case shows that undoing a cut restores the text but
    // not the old clipboard.
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, WORD>> chords;   // modifier, key
        const char* text;
        const char* clip;
    };
    const Case cases[] = {
        {"ctrl+c", {{VK_CONTROL, 'C'}}, "hello", "el"},
        {"ctrl+x", {{VK_CONTROL, 'X'}}, "hlo", "el"},
        {"ctrl+v", {{VK_CONTROL, 'V'}}, "hQlo", "Q"},
        {"shift+insert", {{VK_SHIFT, VK_INSERT}}, "hQlo", "Q"},
        {"ctrl+insert", {{VK_CONTROL, VK_INSERT}}, "hello", "el"},
        {"shift+delete", {{VK_SHIFT, VK_DELETE}}, "hlo", "el"},
        {"ctrl+x then ctrl+z", {{VK_CONTROL, 'X'}, {VK_CONTROL, 'Z'}}, "hello", "el"},
    };
    for (const Case& c : cases) {
        HWND e = Make("hello");
        SetFocus(e);
        SetSel(e, 1, 3);
        // Set again for every case, because the clipboard keeps what the previous case copied.
        Clipboard()->SetAsText("Q");
        for (auto [modifier, key] : c.chords) Chord(modifier, key);
        EXPECT_EQ(TextOf(e), c.text) << c.name;
        EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), c.clip) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(EditControlTest, PasteStopsAtTheFirstLineBreakOnOneLineAndKeepsLinesInAMemo) {
    // The clipboard text has a bare line feed. The single-line edit takes "12" and drops the rest,
    // so "ab" becomes "a12b"; the memo takes both lines and stores the break as CR LF, the form
    // its line queries count with.
    SetClipboardMimeData({{kClipboardTextMime, "12\n34"}});
    HWND single = Make("ab");
    SetSel(single, 1, 1);
    SendMessage(single, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(single), "a12b");

    HWND memo = Make("ab", ES_MULTILINE, 10, 40, 150, 80);
    SetSel(memo, 2, 2);
    SendMessage(memo, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(memo), "ab12\r\n34");
    EXPECT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 2);
}

// Counts and stops WM_PASTE and WM_CUT, and passes everything else on to the edit. The reference
// data is a pointer to the caller's int, which must stay alive for as long as either message can
// still arrive.
LRESULT SwallowPasteAndCut(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR counter) {
    if (msg == WM_PASTE || msg == WM_CUT) {
        ++*reinterpret_cast<int*>(counter);
        return 0;
    }
    return DefSubclassProc(wnd, msg, wp, lp);
}

TEST_F(EditControlTest, ASubclassCanSwallowTheClipboardMessagesTheKeysSend) {
    HWND e = Make("hello");
    int swallowed = 0;
    SetWindowSubclass(e, SwallowPasteAndCut, 1, reinterpret_cast<DWORD_PTR>(&swallowed));
    SetFocus(e);
    SetSel(e, 0, 2);
    Clipboard()->SetAsText("Q");
    Chord(VK_CONTROL, 'V');
    Chord(VK_SHIFT, VK_INSERT);
    Chord(VK_CONTROL, 'X');
    Chord(VK_SHIFT, VK_DELETE);
    // Two paste chords and two cut chords make four. The count proves that the keys send the
    // messages to the window instead of changing the text directly, which is what gives a subclass
    // its chance to step in.
    EXPECT_EQ(swallowed, 4);
    EXPECT_EQ(TextOf(e), "hello");
    Chord(VK_CONTROL, 'C');   // copying is not swallowed
    EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), "he");
}

TEST_F(EditControlTest, APasswordEditShowsItsCharacterAndKeepsItsTextOffTheClipboard) {
    HWND secret = Make("abc", ES_AUTOHSCROLL | ES_PASSWORD, 10, 10);
    HWND stars = Make("***", ES_AUTOHSCROLL, 10, 40);
    Pump();
    EXPECT_EQ(TextOf(secret), "abc");
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    // The client area is 17 rows high. If "abc" is drawn as three stars, its ink matches that of a
    // plain edit holding "***" in each row; comparing with a second edit avoids any dependence on
    // the font.
    for (int y = 0; y < 17; ++y)
        EXPECT_EQ(InkColumns(secret, y, Sys(COLOR_WINDOW)), InkColumns(stars, y, Sys(COLOR_WINDOW))) << y;
    Clipboard()->SetAsText("kept");
    // With everything selected, copy and cut would have something to take, so the unchanged
    // clipboard and text show a refusal and not an empty selection.
    SetSel(secret, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    SendMessage(secret, WM_CUT, 0, 0);
    EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), "kept");
    EXPECT_EQ(TextOf(secret), "abc");

    // Character 0 turns masking off, although the window was created with ES_PASSWORD. Row 8,
    // about the middle of the text, is then enough to tell letters from stars.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);   // shows the text again
    Pump();
    EXPECT_NE(InkColumns(secret, 8, Sys(COLOR_WINDOW)), InkColumns(stars, 8, Sys(COLOR_WINDOW)));
}

// --- read-only, limit, undo, case --------------------------------------------------

TEST_F(EditControlTest, AReadOnlyEditRefusesTheUserWithABeepButNotCode) {
    HWND e = Make("abc");
    EXPECT_TRUE(SendMessage(e, EM_SETREADONLY, TRUE, 0));
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    SetFocus(e);
    SetSel(e, 3, 3);
    int beeps = GetMessageBeepCount();
    Type("x");
    Press(kBack);
    Clipboard()->SetAsText("Q");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(e), "abc");
    // One beep for each refused attempt: the typed x, the backspace and the paste.
    EXPECT_EQ(GetMessageBeepCount(), beeps + 3);
    // Code still writes, and a read-only edit is drawn on the face colour.
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(TextOf(e), "abc!");
    Pump();
    // x 110 is inside the 116-pixel client area but well right of the short text, so this pixel
    // shows the bare background.
    EXPECT_EQ(GetWindowPixel(e, 110, 10), Sys(COLOR_BTNFACE));
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    Type("x");
    EXPECT_EQ(TextOf(e), "abc!x");
    Pump();
    EXPECT_EQ(GetWindowPixel(e, 110, 10), Sys(COLOR_WINDOW));
}

// The limit binds the user and not code. It counts the length after the change: pasting "12345"
// behind "a" leaves room for two characters and gives "a12", while typing z over the selected "a"
// keeps the length at 3 and is allowed.
TEST_F(EditControlTest, TheLimitStopsTypingAndTrimsPastesButNotTextFromCode) {
    HWND e = Make("");
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(e);
    gNotices.clear();
    int beeps = GetMessageBeepCount();
    Type("abcd");
    EXPECT_EQ(TextOf(e), "abc");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    // The refused fourth character is reported to the parent as EN_MAXTEXT, with a beep and no
    // change of the text.
    EXPECT_EQ(gNotices.back(), EN_MAXTEXT);

    SetWindowText(e, "a");
    SetSel(e, 1, 1);
    Clipboard()->SetAsText("12345");
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(e), "a12");
    // Typing over a selection fits again.
    SetSel(e, 0, 1);
    Type("z");
    EXPECT_EQ(TextOf(e), "z12");
    SetWindowText(e, "longer than three");
    EXPECT_EQ(TextOf(e), "longer than three");
}

// There is a single undo step, and undoing swaps it: "acb" goes back to "ab" because the caret
// move split off the c, and a second undo brings "acb" again. Text set by code leaves nothing to
// undo and does not mark the edit as modified.
TEST_F(EditControlTest, UndoTakesBackATypingRunAndUndoesItself) {
    HWND e = Make("");
    SetFocus(e);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    Type("ab");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    Press(K(VK_LEFT));
    Type("c");   // a caret move starts a new step
    EXPECT_EQ(TextOf(e), "acb");
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(e), "ab");
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(e), "acb");

    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SetWindowText(e, "fresh");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, WM_UNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditControlTest, CaseStylesConvertTypedPastedAndSetText) {
    HWND upper = Make("", ES_AUTOHSCROLL | ES_UPPERCASE);
    SetFocus(upper);
    Type("ab");
    // Upper-casing must cover the code page's letters as well as ASCII: FF becomes DF here, and
    // below C0 becomes E0 in the lower-case edit, whose text is converted already at creation.
    Press(Step{0xDE, '\xFF', false, false});   // code page 1251 "я"
    EXPECT_EQ(TextOf(upper), "AB\xDF");
    HWND lower = Make("MiXed \xC0", ES_AUTOHSCROLL | ES_LOWERCASE, 10, 40);
    EXPECT_EQ(TextOf(lower), "mixed \xE0");
    Clipboard()->SetAsText("PASTE");
    SetSel(lower, 0, -1);
    SendMessage(lower, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(lower), "paste");
}

// --- layout and painting -------------------------------------------------------------

TEST_F(EditControlTest, MarginsAndAlignmentPlaceTheText) {
    HWND e = Make("iii");
    Pump();
    std::vector<int> ink = InkColumnsAnyRow(e, Sys(COLOR_WINDOW));
    ASSERT_FALSE(ink.empty());
    int defaultLeft = ink.front();
    // EM_SETMARGINS takes the left margin in the low word and the right one in the high word; the
    // flags say which of the two to apply.
    SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(20, 30));
    EXPECT_EQ(SendMessage(e, EM_GETMARGINS, 0, 0), MAKELONG(20, 30));
    Pump();
    ink = InkColumnsAnyRow(e, Sys(COLOR_WINDOW));
    ASSERT_FALSE(ink.empty());
    // The default left margin is 1 pixel, so a margin of 20 moves the ink by 19. Taking the
    // difference cancels the blank strip a glyph has on its own left side.
    EXPECT_EQ(ink.front() - defaultLeft, 20 - 1);

    // Right aligned: the text ends at the right margin; centred: the same room both sides.
    HWND right = Make("iii", ES_RIGHT, 10, 40);
    SendMessage(right, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, 30));
    Pump();
    RECT r;
    GetClientRect(right, &r);
    ink = InkColumnsAnyRow(right, Sys(COLOR_WINDOW));
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.back(), r.right - 30);
    // The last glyph may have up to a few blank pixels of its own at its right side, hence a slack
    // of 3 rather than an exact position.
    EXPECT_GE(ink.back(), r.right - 30 - 3);
    HWND centre = Make("iii", ES_CENTER, 10, 70);
    Pump();
    ink = InkColumnsAnyRow(centre, Sys(COLOR_WINDOW));
    ASSERT_FALSE(ink.empty());
    // r is still the client rectangle of the right-aligned edit; it serves here because both edits
    // have the default size.
    EXPECT_NEAR(ink.front() - 0, (r.right - 1) - ink.back(), 3);
}

TEST_F(EditControlTest, TheDefaultBorderIsASunkenEdgeOrASingleLine) {
    Make("", ES_AUTOHSCROLL, 10, 10, 60, 21, WS_EX_CLIENTEDGE);
    Make("", ES_AUTOHSCROLL | WS_BORDER, 10, 50, 60, 21, 0);
    Pump();
    struct Probe {
        int x, y;
        int color;
    };
    // The first edit covers x 10 to 69 and y 10 to 30 of the host. Its edge is two rings: the
    // outer has shadow at the top left and highlight at the bottom right, the inner dark shadow
    // and light, so the client area begins at 12, 12. The WS_BORDER edit covers y 50 to 70 and has
    // a single ring, its interior starting at 11, 51.
    const Probe probes[] = {
        {10, 10, COLOR_BTNSHADOW},    {11, 11, COLOR_3DDKSHADOW},  {69, 30, COLOR_BTNHIGHLIGHT},
        {68, 29, COLOR_3DLIGHT},      {12, 12, COLOR_WINDOW},      {10, 50, COLOR_WINDOWFRAME},
        {69, 70, COLOR_WINDOWFRAME},  {11, 51, COLOR_WINDOW},
    };
    for (const Probe& p : probes) EXPECT_EQ(GetWindowPixel(FHost, p.x, p.y), Sys(p.color)) << p.x << "," << p.y;
    RECT client;
    HWND framed = Make("", ES_AUTOHSCROLL, 100, 10, 60, 21, WS_EX_CLIENTEDGE);
    GetClientRect(framed, &client);
    // Two pixels of edge on each side: 60 - 4 = 56 wide and 21 - 4 = 17 high.
    EXPECT_EQ(client.right, 56);
    EXPECT_EQ(client.bottom, 17);
}

LRESULT ReserveButtonColumn(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    // The edit has to compute its client rectangle first; the column is then cut from that result.
    // Done the other way round, the default handling would still take its edge from the reduced
    // rectangle, and the order of the two would show in the layout. The rectangle is the first
    // member, so the access also works when lParam points to a plain RECT.
    LRESULT r = DefSubclassProc(wnd, msg, wp, lp);
    if (msg == WM_NCCALCSIZE) reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0].right -= GetSystemMetrics(SM_CXVSCROLL);
    return r;
}

TEST_F(EditControlTest, AColumnReservedInTheNonClientAreaHitTestsAsNowhere) {
    HWND e = Make("WWWWWWWWWWWWWWWWWWWW", ES_AUTOHSCROLL, 10, 10, 100, 21);
    SetWindowSubclass(e, ReserveButtonColumn, 1, 0);
    // The subclass came after the window was laid out, so nothing has been reserved yet.
    // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE while the other flags leave position, size and
    // order alone.
    SetWindowPos(e, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
    RECT client;
    GetClientRect(e, &client);
    EXPECT_EQ(client.right, 100 - 4 - GetSystemMetrics(SM_CXVSCROLL));
    RECT window;
    GetWindowRect(e, &window);
    // WM_NCHITTEST takes screen coordinates, so offsets within the window are added to its screen
    // position.
    auto hit = [&](int x, int y) { return SendMessage(e, WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y)); };
    EXPECT_EQ(hit(90, 10), HTNOWHERE);   // the column
    EXPECT_EQ(hit(0, 10), HTBORDER);
    EXPECT_EQ(hit(20, 10), HTCLIENT);
    // The column is the subclass's to paint; the text, typed on, stays out of it.
    HDC dc = GetWindowDC(e);
    // In window coordinates, which a window DC uses: the client area starts 2 pixels in, so the
    // column runs from client.right + 2 to the right edge at 98, and from 2 to 19 between the top
    // and bottom edges.
    RECT column{client.right + 2, 2, 98, 19};
    FillRect(dc, &column, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(e, dc);
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, -1);
    // Replaces the whole selection and then runs past the right end, so the edit scrolls and
    // repaints many times. The pixels are read through the host, where the edit sits at 10, 10,
    // and must still have the fill colour.
    Type("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    for (int x = column.left; x < column.right; ++x)
        for (int y = column.top; y < column.bottom; ++y)
            EXPECT_EQ(GetWindowPixel(FHost, 10 + x, 10 + y), Sys(COLOR_BTNFACE)) << x << "," << y;
}

TEST_F(EditControlTest, TheSelectionIsHighlightedWhileFocusedUnlessKeptShown) {
    HWND hiding = Make("wwwwww", ES_AUTOHSCROLL, 10, 10);
    HWND keeping = Make("wwwwww", ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 40);
    SetSel(hiding, 0, -1);
    SetSel(keeping, 0, -1);
    // The second edit is without focus throughout, so its highlight comes from ES_NOHIDESEL alone.
    // The first one has to lose its highlight once the host takes the focus.
    SetFocus(hiding);
    Pump();
    // Any pixel of the text's line in the highlight colour (above the short
    // letters, between their strokes).
    auto highlighted = [](HWND e) {
        for (int y = 2; y < 14; ++y)
            for (int x = 0; x < 40; ++x)
                if (GetWindowPixel(e, x, y) == Sys(COLOR_HIGHLIGHT)) return true;
        return false;
    };
    EXPECT_TRUE(highlighted(hiding));
    EXPECT_TRUE(highlighted(keeping));
    SetFocus(FHost);
    Pump();
    EXPECT_FALSE(highlighted(hiding));
    EXPECT_TRUE(highlighted(keeping));
}

// Fills the child with a colour that neither the edit's text nor its selection uses, so a foreign
// pixel on it is easy to detect.
LRESULT RedChildProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        RECT r{0, 0, 20, 15};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

TEST_F(EditControlTest, TextNeverPaintsOverChildWindowsOfAClippingEdit) {
    WNDCLASS wc;
    wc.lpfnWndProc = RedChildProc;
    wc.lpszClassName = "KwEditTestRedChild";
    RegisterClass(&wc);   // fails harmlessly when a repeated run registered it already
    HWND e = Make("", ES_AUTOHSCROLL | WS_CLIPCHILDREN, 10, 10, 160, 21);
    HWND child = CreateWindowEx(0, "KwEditTestRedChild", "", WS_CHILD | WS_VISIBLE, 130, 1, 20, 15, e, nullptr,
                                nullptr, nullptr);
    // The child exists by now, and the text is wide enough to run beneath it. Selecting it all
    // with the focus set adds the highlight fill, so both the glyphs and the background behind
    // them must be clipped.
    SetWindowText(e, "WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    SetSel(e, 0, -1);
    SetFocus(e);
    Pump();
    for (int x = 0; x < 20; x += 3)
        for (int y = 0; y < 15; y += 3) EXPECT_EQ(GetWindowPixel(child, x, y), RGB(255, 0, 0)) << x << "," << y;
}

// --- mouse ---------------------------------------------------------------------------

TEST_F(EditControlTest, PressPlacesTheCaretDragSelectsAndDoubleClickTakesAWord) {
    HWND e = Make("one two three", ES_AUTOHSCROLL, 10, 10, 200, 21);
    auto xOf = [&](int index) { return static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, index, 0))); };
    // One pixel right of where character 4 begins is still in its left half, so the caret goes
    // before it, at 4. The shifted click then keeps 4 as the anchor and moves the other end to 7.
    Click(e, xOf(4) + 1, 8);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Sel(e), std::make_pair(4, 4));
    Click(e, xOf(7), 8, true);   // shift extends
    EXPECT_EQ(Sel(e), std::make_pair(4, 7));

    // Drag with the capture, past the right end.
    POINT from{xOf(1), 8}, to{250, 8};
    ClientToScreen(e, &from);
    ClientToScreen(e, &to);
    InputMouseMove(from);
    InputMouseButton(from, MouseButton::Left, true);
    Pump();
    EXPECT_EQ(GetCapture(), e);
    InputMouseMove(to);
    Pump();
    InputMouseButton(to, MouseButton::Left, false);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Sel(e), std::make_pair(1, 13));
    FNow += 1000;

    POINT word{xOf(5), 8};
    ClientToScreen(e, &word);
    for (int i = 0; i < 2; ++i) {
        InputMouseButton(word, MouseButton::Left, true);
        Pump();
        InputMouseButton(word, MouseButton::Left, false);
        Pump();
        // 50 ms later at the same point, the second press counts as a double click. It selects
        // "two", 4 to 7, without the blank that follows.
        FNow += 50;
    }
    EXPECT_EQ(Sel(e), std::make_pair(4, 7));
}

TEST_F(EditControlTest, ARightClickShowsTheBuiltInMenuEnabledByTheEditsState) {
    struct Case {
        const char* name;
        DWORD style;
        const char* clipboard;   // nullptr: empty
        bool typeFirst;
        int selA, selB;
        std::vector<bool> enabled;   // Undo, Cut, Copy, Paste, Delete, Select All
    };
    // An empty clipboard disables Paste. Read-only leaves Copy and Select All. A password edit
    // disables Cut and Copy but not Delete, its typed "!" enables Undo, and with all the text
    // selected there is nothing more for Select All to do.
    const Case cases[] = {
        {"plain", ES_AUTOHSCROLL, nullptr, false, 0, 2, {false, true, true, false, true, true}},
        {"read-only", ES_AUTOHSCROLL | ES_READONLY, "x", false, 0, 2, {false, false, true, false, false, true}},
        {"password, all selected", ES_AUTOHSCROLL | ES_PASSWORD, "x", true, 0, -1, {true, false, false, true, true, false}},
    };
    const std::vector<std::string> captions = {"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"};
    for (const Case& c : cases) {
        HWND e = Make("hello", c.style);
        if (c.clipboard)
            Clipboard()->SetAsText(c.clipboard);
        else
            Clipboard()->Clear();
        if (c.typeFirst) {
            SetFocus(e);
            SetSel(e, 5, 5);
            Type("!");
        }
        SetSel(e, c.selA, c.selB);
        std::vector<TMenuHookItem> seen;
        // The hook receives the items in place of a user looking at the menu, and the lambda
        // copies them into a local variable. It is removed below before the first ASSERT, which
        // could leave the test early with the hook still pointing at that variable.
        SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
            seen = items;
            return AnsiString();
        });
        POINT p{50, 8};
        ClientToScreen(e, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Right, true);
        InputMouseButton(p, MouseButton::Right, false);
        Pump();
        SetMenuHook({});
        EXPECT_EQ(GetFocus(), e) << c.name;
        ASSERT_EQ(seen.size(), captions.size()) << c.name;
        std::vector<bool> enabled;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(std::string(seen[i].Caption.c_str()), captions[i]) << c.name;
            // The two separators are skipped, which leaves the six flags in the order the cases
            // list them.
            if (captions[i] != "-") enabled.push_back(seen[i].Enabled);
        }
        EXPECT_EQ(enabled, c.enabled) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(EditControlTest, TheMenusCommandsAreTheEditsMessages) {
    HWND e = Make("hello world");
    int swallowed = 0;
    SetWindowSubclass(e, SwallowPasteAndCut, 1, reinterpret_cast<DWORD_PTR>(&swallowed));
    Clipboard()->SetAsText("Q");
    // Opens the menu and picks the item with this caption through the hook. The position -1, -1 is
    // how WM_CONTEXTMENU says it came from the keyboard. The calls below build on one another: the
    // swallowed cut leaves the selection whole, so Delete empties the text and Undo has all of it
    // to restore.
    auto choose = [&](const char* caption) {
        SetMenuHook([caption](const std::vector<TMenuHookItem>&) { return AnsiString(caption); });
        SendMessage(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(-1, -1));
        SetMenuHook({});
        Pump();
    };
    choose("Select &All");
    EXPECT_EQ(Sel(e), std::make_pair(0, 11));
    choose("&Copy");
    EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), "hello world");
    choose("Cu&t");   // the subclass swallows it
    EXPECT_EQ(swallowed, 1);
    EXPECT_EQ(TextOf(e), "hello world");
    choose("&Delete");
    EXPECT_EQ(TextOf(e), "");
    choose("&Undo");
    EXPECT_EQ(TextOf(e), "hello world");
}

// --- multi-line ------------------------------------------------------------------------

TEST_F(EditControlTest, MemoLineQueriesAnswerByLineAndCharacter) {
    HWND m = Make("first\r\n\r\nthird line", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 200, 100);
    EXPECT_EQ(SendMessage(m, EM_GETLINECOUNT, 0, 0), 3);
    struct Case {
        UINT msg;
        WPARAM wp;
        LRESULT expected;
    };
    // Line breaks count as two characters: the lines start at 0, 7 and 9, and the text ends at 19.
    // EM_LINELENGTH takes a character index and not a line number, so 12 asks for the line
    // starting at 9, whose length is 10. A line past the last gives -1, while a character past the
    // end counts as on the last line.
    const Case cases[] = {
        {EM_LINEINDEX, 0, 0},       {EM_LINEINDEX, 1, 7},       {EM_LINEINDEX, 2, 9},
        {EM_LINEINDEX, 3, -1},      {EM_LINELENGTH, 0, 5},      {EM_LINELENGTH, 7, 0},
        {EM_LINELENGTH, 12, 10},    {EM_LINEFROMCHAR, 5, 0},    {EM_LINEFROMCHAR, 7, 1},
        {EM_LINEFROMCHAR, 19, 2},   {EM_LINEFROMCHAR, 99, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SendMessage(m, c.msg, c.wp, 0), c.expected) << c.msg << " " << c.wp;
    SetSel(m, 11, 11);
    EXPECT_EQ(SendMessage(m, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    EXPECT_EQ(SendMessage(m, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 9);
    char buf[16];
    WORD size = sizeof buf;
    // EM_GETLINE reads the buffer's size from its first word, so it must be written there
    // beforehand. The reply has no terminating zero, so the string is built from the returned
    // length.
    std::memcpy(buf, &size, sizeof size);
    LRESULT n = SendMessage(m, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buf));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "third line");

    // The character under a point: index low, line high.
    LRESULT pos = SendMessage(m, EM_POSFROMCHAR, 12, 0);
    // A little right of and below the character's corner, so the point is inside its left half; a
    // point outside the client area gives -1.
    LRESULT hit = SendMessage(m, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 2));
    EXPECT_EQ(LOWORD(hit), 12);
    EXPECT_EQ(HIWORD(hit), 2);
    EXPECT_EQ(SendMessage(m, EM_CHARFROMPOS, 0, MAKELPARAM(-5, 10)), -1);
}

TEST_F(EditControlTest, MemoKeysBreakLinesAndKeepTheColumnGoingUpAndDown) {
    HWND m = Make("abcdef\r\nab\r\nabcdef", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 200, 100);
    SetFocus(m);
    // Column 4 of the first line. The second starts at 8 and has two letters, so the caret stops
    // at its end, 10; the third starts at 12, and the remembered column leads to 16. A caret that
    // took the short line's column as new would end at 14.
    SetSel(m, 4, 4);
    Press(K(VK_DOWN));
    EXPECT_EQ(Sel(m), std::make_pair(10, 10));   // the short line's end
    Press(K(VK_DOWN));
    EXPECT_EQ(Sel(m), std::make_pair(16, 16));   // back in column 4
    Press(kEnter);
    Press(kTab);
    // In a memo Enter and Tab insert text, unlike in a single-line edit. The first backspace below
    // removes the tab, the second the whole CR LF.
    EXPECT_EQ(TextOf(m), "abcdef\r\nab\r\nabcd\r\n\tef");
    Press(kBack);
    Press(kBack);   // removes the CR LF as one
    EXPECT_EQ(TextOf(m), "abcdef\r\nab\r\nabcdef");
    EXPECT_EQ(Sel(m), std::make_pair(16, 16));
}

TEST_F(EditControlTest, EmScrollRepliesWithLinesMovedAndZeroWhenStuck) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    HWND m = Make(text.c_str(), ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 150, 84);
    int visible = 80 / HIWORD(SendMessage(m, EM_POSFROMCHAR, SendMessage(m, EM_LINEINDEX, 1, 0), 0));
    ASSERT_GT(visible, 2);
    EXPECT_EQ(SendMessage(m, EM_SCROLL, SB_LINEUP, 0), 0);
    // The reply has the lines moved in the low word and whether anything moved in the high word.
    EXPECT_EQ(SendMessage(m, EM_SCROLL, SB_LINEDOWN, 0), MAKELONG(1, 1));
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    LRESULT page = SendMessage(m, EM_SCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(HIWORD(page), 1);
    EXPECT_EQ(LOWORD(page), visible - 1);
    int turns = 0;
    while (HIWORD(SendMessage(m, EM_SCROLL, SB_LINEDOWN, 0)) != 0 && turns < 100) ++turns;
    EXPECT_LT(turns, 100);
    // Stuck at the bottom: the last line is in view.
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 21 - visible);
    // Upward movement is negative, and LOWORD loses the sign; the cast to short brings it back.
    EXPECT_EQ(static_cast<short>(LOWORD(SendMessage(m, EM_SCROLL, SB_PAGEUP, 0))), -(visible - 1));
    EXPECT_EQ(SendMessage(m, EM_SCROLL, SB_THUMBTRACK, 0), 0);   // not a scroll command

    EXPECT_TRUE(SendMessage(m, EM_LINESCROLL, 0, -100));
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(SendMessage(m, EM_LINESCROLL, 0, 3));
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    // Moving the caret below the view brings its line in.
    SetSel(m, static_cast<int>(SendMessage(m, EM_LINEINDEX, 19, 0)), static_cast<int>(SendMessage(m, EM_LINEINDEX, 19, 0)));
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 19 - visible + 1);
    EXPECT_EQ(SendMessage(Make("one line"), EM_SCROLL, SB_LINEDOWN, 0), 0);
}

TEST_F(EditControlTest, CharFromPosPacksSixteenBitsAndTheFullQueryDoesNot) {
    std::string text;
    for (int i = 0; i < 7000; ++i) text += "123456789\r\n";   // 11 characters a line
    HWND m = Make("", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 150, 84);
    SetWindowText(m, text.c_str());
    SendMessage(m, EM_LINESCROLL, 0, 6500);
    ASSERT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 6500);
    LRESULT packed = SendMessage(m, EM_CHARFROMPOS, 0, MAKELPARAM(1, 2));
    int index = 0, line = 0;
    ASSERT_TRUE(EditCharFromPos(m, POINT{1, 2}, &index, &line));
    EXPECT_EQ(index, 6500 * 11);
    EXPECT_EQ(line, 6500);
    EXPECT_EQ(LOWORD(packed), (6500 * 11) & 0xFFFF);
    EXPECT_EQ(HIWORD(packed), 6500);
    EXPECT_FALSE(EditCharFromPos(m, POINT{-1, 2}, &index, &line));
}

TEST_F(EditControlTest, WordWrapBreaksLongLinesAtBlanks) {
    HWND m = Make("alpha beta gamma delta epsilon", ES_MULTILINE, 10, 10, 80, 100);
    int lines = static_cast<int>(SendMessage(m, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 1);
    for (int i = 1; i < lines; ++i) {
        auto start = static_cast<int>(SendMessage(m, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
        // Wrapping adds no characters to the text, so a line's start index can be used directly in
        // it. The blank at the break stays at the end of the upper line.
        EXPECT_EQ(TextOf(m)[static_cast<size_t>(start - 1)], ' ') << "line " << i << " starts after a blank";
    }
    // Without wrapping the same text is one line.
    HWND flat = Make("alpha beta gamma delta epsilon", ES_MULTILINE | ES_AUTOHSCROLL, 100, 10, 80, 100);
    EXPECT_EQ(SendMessage(flat, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditControlTest, TheWheelScrollsAMemoByTheSystemLines) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "row\r\n";
    HWND m = Make(text.c_str(), ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 150, 84);
    // The high word of wParam is the signed wheel turn; a negative one scrolls towards the end of
    // the text. The expected distance is read from the system setting, because the user can change
    // it.
    SendMessage(m, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    UINT lines = 0;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(lines));
    // Two notches back after one forward ask for more than was scrolled, and the view stops at the
    // first line.
    SendMessage(m, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0);
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditControlTest, AMemoWithScrollBarsKeepsThemInStepWithTheView) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "row\r\n";
    HWND m = Make(text.c_str(), ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, 10, 10, 150, 84);
    SendMessage(m, EM_LINESCROLL, 0, 5);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(m, SB_VERT, &si));
    EXPECT_EQ(si.nPos, 5);
    // Thirty rows with a line break after each make 31 lines, so the highest line index, and with
    // it the range's end, is 30.
    EXPECT_EQ(si.nMax, 30);
    // The other direction: a scroll bar message moves the view, and the bar's position has to
    // follow to 0 after SB_TOP.
    SendMessage(m, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
    SendMessage(m, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    GetScrollInfo(m, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 0);
}

}  // namespace
