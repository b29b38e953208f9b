// ButtonControl: the standard "BUTTON" window class: state, input and classic
// drawing of push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
#include "platform/stdwin/ButtonControl.h"

#include "platform/rtl/System.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Runs the window procedure and painting of the button class, keeping what each window needs in
// one map entry keyed by its handle, made fresh at WM_NCCREATE and erased at WM_NCDESTROY. Mouse
// and Space messages set the pressed look, and a completed press goes through Release to Click,
// which updates the check and then notifies the parent. Painting works on a copy of the state and
// picks a routine by the button type read from the window style. Messages to the parent can
// destroy the button, so code that goes on afterwards tests IsWindow before it touches the state
// again.
struct ButtonState {
    // One of the BST_ check values 0 to 2; the pressed and focus bits are kept apart and merged in
    // only by BM_GETSTATE.
    LRESULT check = BST_UNCHECKED;
    bool pushed = false;        // shown pressed
    bool focused = false;
    bool mouseDown = false;     // a left press is being tracked with the capture
    // Keeps key repeat from pressing again. Losing the focus clears it, so a Space released later
    // clicks nothing.
    bool spaceDown = false;     // Space went down while focused
    // Null stands for the stock GUI font. The handle is only stored here, not deleted, so it stays
    // with whoever sent WM_SETFONT.
    HFONT font = nullptr;
};

// Allocated on first use and never freed, so buttons destroyed during static destruction still
// find the map.
std::unordered_map<HWND, ButtonState>& States() {
    static auto* map = new std::unordered_map<HWND, ButtonState>;
    return *map;
}

// Looking up an unknown handle inserts a default entry, so calling this for a destroyed window
// would leave a stray one behind. References stay good while other buttons come and go, but not
// once this window's own entry is erased.
ButtonState& StateOf(HWND wnd) { return States()[wnd]; }

DWORD StyleOf(HWND wnd) { return static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE)); }
// The type is a number, not a set of flags: BS_3STATE (5) contains the bits of BS_DEFPUSHBUTTON
// (1) and BS_RADIOBUTTON (4), so compare the whole masked value.
DWORD TypeOf(HWND wnd) { return StyleOf(wnd) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
// The upper limit BM_SETCHECK clamps to: 2 for the three-state types, 1 for other check boxes and
// radio buttons, 0 for the rest.
LRESULT MaxCheck(DWORD type) {
    if (type == BS_3STATE || type == BS_AUTO3STATE) return BST_INDETERMINATE;
    if (IsCheckType(type) || IsRadioType(type)) return BST_CHECKED;
    return BST_UNCHECKED;
}

AnsiString TextOf(HWND wnd) {
    int n = GetWindowTextLength(wnd);
    if (n <= 0) return AnsiString();
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    // The buffer has one byte more than the length for the terminator; the second count is what
    // was really copied and sets the length of the result.
    n = GetWindowText(wnd, buf.data(), static_cast<int>(buf.size()));
    return AnsiString(buf.data(), n);
}

void Redraw(HWND wnd) { InvalidateRect(wnd, nullptr, FALSE); }

// WM_COMMAND to the parent. The parent may destroy the button while it handles it.
void Notify(HWND wnd, WORD code) {
    HWND parent = GetParent(wnd);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetWindowLong(wnd, GWL_ID), code), reinterpret_cast<LPARAM>(wnd));
}

// Stores the value as given, without clamping; an unchanged value causes no repaint and nothing is
// reported to the parent.
void SetCheck(HWND wnd, LRESULT check) {
    ButtonState& s = StateOf(wnd);
    if (s.check == check) return;
    s.check = check;
    Redraw(wnd);
}

// The automatic radio buttons of the same group. Siblings are stacked in the
// order they were made, each new one on top, so the group runs from the
// nearest older window marked WS_GROUP up to the next newer one so marked.
std::vector<HWND> RadioGroupOf(HWND wnd) {
    std::vector<HWND> members{wnd};
    // GW_HWNDNEXT steps to older siblings. With A (WS_GROUP), B, C, D (WS_GROUP) made in that
    // order, B collects A and stops there, since A opens the group. A window that carries WS_GROUP
    // itself skips this loop.
    for (HWND h = wnd; !(StyleOf(h) & WS_GROUP);) {
        h = GetWindow(h, GW_HWNDNEXT);
        if (!h) break;
        members.push_back(h);
    }
    // The other direction, towards newer siblings, stops before the next WS_GROUP window, because
    // that one opens a group of its own. For B in the example above, C is added and D is not.
    for (HWND h = GetWindow(wnd, GW_HWNDPREV); h && !(StyleOf(h) & WS_GROUP); h = GetWindow(h, GW_HWNDPREV))
        members.push_back(h);
    std::vector<HWND> group;
    for (HWND h : members)
        if (TypeOf(h) == BS_AUTORADIOBUTTON) group.push_back(h);
    return group;
}

// What a completed click does: the automatic types change their check first,
// then the parent hears BN_CLICKED.
void Click(HWND wnd) {
    switch (TypeOf(wnd)) {
    // Whatever is not unchecked becomes unchecked, so an indeterminate value also goes to 0.
    case BS_AUTOCHECKBOX: SetCheck(wnd, StateOf(wnd).check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); break;
    // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: SetCheck(wnd, (StateOf(wnd).check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        for (HWND h : RadioGroupOf(wnd))
            if (h != wnd) SetCheck(h, BST_UNCHECKED);
        SetCheck(wnd, BST_CHECKED);
        break;
    default: break;
    }
    // Has to stay last: the parent may destroy the button in its handler, and it expects to read
    // the new check state there.
    Notify(wnd, BN_CLICKED);
}

// Mouse moves call this constantly while a press is tracked; the comparison limits repaints to
// real changes.
void SetPushed(HWND wnd, bool pushed) {
    ButtonState& s = StateOf(wnd);
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    Redraw(wnd);
}

// --- drawing -------------------------------------------------------------------

void Frame(HDC dc, RECT r, int sysColor) { FrameRect(dc, &r, GetSysColorBrush(sysColor)); }

// The caption in the rectangle; a disabled caption is etched (a light copy
// one pixel down and right under a grey one). Multi-line captions are centred
// vertically by measuring them first.
void DrawCaption(HDC dc, const AnsiString& text, RECT r, UINT flags, bool enabled, COLORREF color) {
    if (text.IsEmpty()) return;
    if (flags & DT_WORDBREAK) {
        RECT m = r;
        // DT_VCENTER only works for single lines, so the wrapped text is measured with DT_CALCRECT
        // and placed by hand.
        DrawText(dc, text.c_str(), text.Length(), &m, (flags & ~DT_VCENTER) | DT_CALCRECT);
        if (flags & DT_VCENTER) {
            // A 40-pixel rectangle with 26 pixels of text moves it down by 7. Text taller than the
            // rectangle gives a negative offset and sticks out evenly at both ends.
            int dy = ((r.bottom - r.top) - (m.bottom - m.top)) / 2;
            r.top += dy;
            r.bottom = r.top + (m.bottom - m.top);
        }
        flags &= ~DT_VCENTER;
    }
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
        RECT e = r;
        OffsetRect(&e, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text.c_str(), text.Length(), &e, flags);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, color);
    }
    DrawText(dc, text.c_str(), text.Length(), &r, flags);
}

UINT WrapFlags(HWND wnd) { return (StyleOf(wnd) & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE; }

void PaintPush(HWND wnd, HDC dc, const RECT& client, const ButtonState& s, COLORREF text, bool enabled) {
    RECT r = client;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // A default button, and any pressed one, carries the thick outer frame.
    if (TypeOf(wnd) == BS_DEFPUSHBUTTON || s.pushed) {
        Frame(dc, r, COLOR_WINDOWFRAME);
        // The thick frame takes one pixel on each side, so the edge, caption and focus rectangle
        // that follow are laid out inside it.
        InflateRect(&r, -1, -1);
    }
    if (s.pushed) {
        Frame(dc, r, COLOR_BTNSHADOW);
    } else {
        RECT e = r;
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    RECT t = r;
    InflateRect(&t, -2, -2);
    // The caption moves one pixel down and right with the press; the focus rectangle stays where
    // it was.
    if (s.pushed) OffsetRect(&t, 1, 1);
    DrawCaption(dc, TextOf(wnd), t, DT_CENTER | DT_VCENTER | WrapFlags(wnd), enabled, text);
    if (s.focused) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

void PaintCheckOrRadio(HWND wnd, HDC dc, const RECT& client, const ButtonState& s, COLORREF text, bool enabled,
                       HBRUSH background) {
    FillRect(dc, &client, background);
    const DWORD style = StyleOf(wnd), type = style & BS_TYPEMASK;
    const bool leftText = style & BS_LEFTTEXT;
    const int height = client.bottom - client.top;
    RECT box;
    // Centres the glyph vertically: a 17-pixel client and the 13-pixel glyph leave 2 pixels above
    // it.
    box.top = client.top + (height - kButtonGlyphSize) / 2;
    box.bottom = box.top + kButtonGlyphSize;
    box.left = leftText ? client.right - kButtonGlyphSize : client.left;
    box.right = box.left + kButtonGlyphSize;
    UINT state = IsRadioType(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    // The indeterminate look replaces the base state instead of adding to it, as it is a glyph
    // kind of its own.
    if (s.check == BST_INDETERMINATE) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    else if (s.check == BST_CHECKED) state |= DFCS_CHECKED;
    if (s.pushed) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    RECT t = client;
    if (leftText)
        t.right = box.left - kButtonGlyphGap;
    else
        t.left = box.right + kButtonGlyphGap;
    const AnsiString caption = TextOf(wnd);
    UINT flags = DT_LEFT | DT_VCENTER | WrapFlags(wnd);
    DrawCaption(dc, caption, t, flags, enabled, text);
    if (s.focused && !caption.IsEmpty()) {
        // The focus ring hugs the caption.
        RECT m = t;
        DrawText(dc, caption.c_str(), caption.Length(), &m, (flags & ~DT_VCENTER) | DT_CALCRECT);
        int h = m.bottom - m.top;
        // Rebuilds where DT_VCENTER put the text and adds a pixel around it. With t from 0 to 17
        // and text 13 high, the ring runs from 2 - 1 = 1 to 1 + 13 + 2 = 16.
        RECT f{t.left - 1, t.top + ((t.bottom - t.top) - h) / 2 - 1, m.right + 1, 0};
        f.bottom = f.top + h + 2;
        // A long caption would push the ring past the window, so it is cut to the client area.
        IntersectRect(&f, &f, &client);
        DrawFocusRect(dc, &f);
    }
}

void PaintGroupBox(HWND wnd, HDC dc, const RECT& client, COLORREF text, bool enabled, HBRUSH background) {
    FillRect(dc, &client, background);
    const AnsiString caption = TextOf(wnd);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT frame = client;
    // Lowers the top line by half a text height, so it passes through the middle of the caption.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.IsEmpty()) return;
    RECT t{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT m = t;
    DrawText(dc, caption.c_str(), caption.Length(), &m, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The caption interrupts the frame line, with a pixel to spare either side.
    RECT gap{m.left - 1, t.top, std::min(m.right + 1, t.right), t.bottom};
    // Painting the background over the etched line makes the gap, so this must come after DrawEdge
    // and before the caption.
    FillRect(dc, &gap, background);
    t.right = gap.right;
    DrawCaption(dc, caption, t, DT_LEFT | DT_SINGLELINE, enabled, text);
}

void PaintOwnerDraw(HWND wnd, HDC dc, const RECT& client, const ButtonState& s, bool enabled) {
    HWND parent = GetParent(wnd);
    // Without a parent there is nobody to draw the button, and nothing is painted.
    if (!parent) return;
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(GetWindowLong(wnd, GWL_ID));
    di.itemAction = ODA_DRAWENTIRE;
    if (s.pushed) di.itemState |= ODS_SELECTED;
    if (s.focused) di.itemState |= ODS_FOCUS;
    if (!enabled) di.itemState |= ODS_DISABLED;
    di.hwndItem = wnd;
    di.hDC = dc;
    di.rcItem = client;
    SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

void Paint(HWND wnd, HDC dc) {
    RECT client;
    GetClientRect(wnd, &client);
    // A copy, not a reference: the messages sent to the parent below may destroy the button and
    // erase its map entry.
    const ButtonState s = StateOf(wnd);
    const DWORD type = TypeOf(wnd);
    const bool enabled = IsWindowEnabled(wnd);
    // The parent gets this DC and may change its font and colours; saving here and restoring on
    // each way out undoes that for the DC's owner.
    int saved = SaveDC(dc);
    SelectObject(dc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(DEFAULT_GUI_FONT));
    if (type == BS_OWNERDRAW) {
        PaintOwnerDraw(wnd, dc, client, s, enabled);
        RestoreDC(dc, saved);
        return;
    }
    // The parent (or the control reflecting it) picks the text colour and the background.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HBRUSH background = nullptr;
    if (HWND parent = GetParent(wnd))
        background = reinterpret_cast<HBRUSH>(SendMessage(parent, IsPushType(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC,
                                                          reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(wnd)));
    // The colour request may have destroyed the button, in which case only the DC is put back.
    if (!IsWindow(wnd)) {
        RestoreDC(dc, saved);
        return;
    }
    if (!background) background = GetSysColorBrush(COLOR_BTNFACE);
    // Read after the request, so a colour the parent set on the DC is the one used for the
    // caption.
    const COLORREF text = GetTextColor(dc);
    if (type == BS_GROUPBOX)
        PaintGroupBox(wnd, dc, client, text, enabled, background);
    else if (IsCheckType(type) || IsRadioType(type))
        PaintCheckOrRadio(wnd, dc, client, s, text, enabled, background);
    else
        PaintPush(wnd, dc, client, s, text, enabled);
    RestoreDC(dc, saved);
}

// The coordinates are signed, because with the capture the pointer can lie left of or above the
// window. PtInRect leaves out the right and bottom edges.
bool Inside(HWND wnd, LPARAM lp) {
    RECT r;
    GetClientRect(wnd, &r);
    return PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
}

// Ends a press: the capture goes, the button comes up, and a press that ended
// over the button clicks it.
void Release(HWND wnd, bool click) {
    // The caller has already let go of the capture. The button comes up before the click is
    // reported, since it may no longer exist afterwards.
    SetPushed(wnd, false);
    if (click) Click(wnd);
}

LRESULT ButtonWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Read anew for each message, because BM_SETSTYLE can change the type of a living button.
    const DWORD type = TypeOf(wnd);
    switch (msg) {
    case WM_NCCREATE:
        // Overwrites whatever an earlier lookup under the same handle value may have left.
        StateOf(wnd) = ButtonState{};
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_NCDESTROY:
        States().erase(wnd);
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_GETDLGCODE:
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_SETFONT:
        StateOf(wnd).font = reinterpret_cast<HFONT>(wp);
        if (lp) Redraw(wnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(StateOf(wnd).font);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(wnd, msg, wp, lp);
        Redraw(wnd);
        return r;
    }
    case WM_ENABLE: Redraw(wnd); return 0;
    case WM_ERASEBKGND: return 1;   // the paint covers every pixel
    case WM_PAINT: {
        // A DC in wParam asks for drawing into that DC, so BeginPaint and EndPaint are left out.
        if (wp) {
            Paint(wnd, reinterpret_cast<HDC>(wp));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        if (dc) Paint(wnd, dc);
        if (IsWindow(wnd)) EndPaint(wnd, &ps);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // These types report the second press and do not track it, so the release that follows
        // finds mouseDown false and does nothing. Other types treat it as a new press, so fast
        // clicking counts each click.
        if (IsRadioType(type) || type == BS_OWNERDRAW) {
            Notify(wnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN: {
        if (type == BS_GROUPBOX) return 0;
        // Marked first, so the focus arriving from the press does not click a radio button.
        StateOf(wnd).mouseDown = true;
        if (GetFocus() != wnd) SetFocus(wnd);
        // Moving the focus runs other windows' handlers, which may have destroyed the button.
        if (!IsWindow(wnd)) return 0;
        SetCapture(wnd);
        SetPushed(wnd, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Sliding off the button raises it and sliding back presses it again, while the press
        // stays tracked.
        if (StateOf(wnd).mouseDown && GetCapture() == wnd) SetPushed(wnd, Inside(wnd, lp));
        return 0;
    case WM_LBUTTONUP: {
        ButtonState& s = StateOf(wnd);
        if (!s.mouseDown) return 0;
        // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes does not see a press
        // to cancel.
        s.mouseDown = false;
        // Worked out while the state reference is still good; a release outside the button ends
        // the press without a click.
        const bool click = Inside(wnd, lp) && s.pushed;
        if (GetCapture() == wnd) ReleaseCapture();
        if (IsWindow(wnd)) Release(wnd, click);
        return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: {
        ButtonState& s = StateOf(wnd);
        // Losing the capture in mid-press cancels it: the button comes up and no click is sent.
        if (s.mouseDown) {
            s.mouseDown = false;
            SetPushed(wnd, false);
        }
        if (msg == WM_CANCELMODE && GetCapture() == wnd) ReleaseCapture();
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_SPACE && type != BS_GROUPBOX) {
            ButtonState& s = StateOf(wnd);
            if (!s.mouseDown && !s.spaceDown) {
                s.spaceDown = true;
                SetPushed(wnd, true);
            }
            return 0;
        }
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_KEYUP:
        if (wp == VK_SPACE) {
            ButtonState& s = StateOf(wnd);
            if (s.spaceDown) {
                s.spaceDown = false;
                Release(wnd, true);
            }
            return 0;
        }
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_SETFOCUS: {
        ButtonState& s = StateOf(wnd);
        s.focused = true;
        Redraw(wnd);
        // A radio button reached by the keyboard is chosen, as in dialogs.
        if (IsRadioType(type) && !s.mouseDown && s.check == BST_UNCHECKED) Click(wnd);
        return 0;
    }
    case WM_KILLFOCUS: {
        ButtonState& s = StateOf(wnd);
        s.focused = false;
        s.spaceDown = false;
        if (s.mouseDown) {
            s.mouseDown = false;
            if (GetCapture() == wnd) ReleaseCapture();
        }
        if (IsWindow(wnd)) {
            // Looked up again rather than through s, as releasing the capture may have run other
            // handlers. Set directly because the redraw is needed anyway for the focus.
            StateOf(wnd).pushed = false;
            Redraw(wnd);
        }
        return 0;
    }
    case BM_GETCHECK: return (IsCheckType(type) || IsRadioType(type)) ? StateOf(wnd).check : BST_UNCHECKED;
    case BM_SETCHECK: {
        LRESULT v = static_cast<LRESULT>(wp);
        // Out-of-range values are clamped, not refused: 2 sent to a two-state check box becomes 1,
        // and a push button stays at 0.
        if (v < 0) v = 0;
        LRESULT max = MaxCheck(type);
        if (v > max) v = max;
        SetCheck(wnd, v);
        return 0;
    }
    // Combines check and flags in one number: checked, pressed and focused together give 1 + 4 + 8
    // = 13.
    case BM_GETSTATE: {
        const ButtonState& s = StateOf(wnd);
        LRESULT r = (IsCheckType(type) || IsRadioType(type)) ? s.check : 0;
        if (s.pushed) r |= BST_PUSHED;
        if (s.focused) r |= BST_FOCUS;
        return r;
    }
    case BM_SETSTATE: SetPushed(wnd, wp != 0); return 0;
    case BM_SETSTYLE: {
        // Only the four type bits are replaced; flags such as WS_GROUP or BS_MULTILINE in wParam
        // are ignored.
        DWORD style = (StyleOf(wnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(style));
        if (lp) Redraw(wnd);
        return 0;
    }
    case BM_CLICK:
        // A disabled button cannot be pressed.
        if (!IsWindowEnabled(wnd)) return 0;
        // Goes through the normal press path, so the button also takes the focus and the capture.
        // Position 0 is the client's top left corner, which counts as inside unless the client
        // area is empty.
        SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (IsWindow(wnd)) SendMessage(wnd, WM_LBUTTONUP, 0, 0);
        return 0;
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, "BUTTON", &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; the redraw styles repaint the centred
    // contents after a change of size.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ButtonWndProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}
