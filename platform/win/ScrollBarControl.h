// ScrollBarControl: scroll bars. The scroll information (range, page,
// position, tracking position) of the non-client bars of any window with
// WS_HSCROLL/WS_VSCROLL and of the "SCROLLBAR" window class; their classic
// painting; and their mouse tracking, which sends WM_HSCROLL/WM_VSCROLL
// requests (auto-repeating while a button is held, thumb tracking, a closing
// SB_ENDSCROLL). Scroll bars never move their own position: the window that
// receives the request does, through SetScrollInfo or SetScrollPos.
#pragma once

#include "platform/win/WinUser.h"

// --- which bar ----------------------------------------------------------------
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;    // the window is a "SCROLLBAR" control
constexpr int SB_BOTH = 3;

// --- requests: LOWORD of wParam of WM_HSCROLL/WM_VSCROLL ------------------------
// The HIWORD carries the position for SB_THUMBTRACK and SB_THUMBPOSITION (16
// bits only: read SIF_TRACKPOS for the full value). lParam is the control's
// handle for a "SCROLLBAR" control, 0 for a window's own bar.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// --- scroll information -------------------------------------------------------
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// --- arrows -------------------------------------------------------------------
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_UP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
constexpr UINT ESB_DISABLE_DOWN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// --- the "SCROLLBAR" window class -----------------------------------------------
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

constexpr UINT SBM_SETPOS = 0x00E0;             // wParam pos, lParam redraw; returns the old position
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;           // wParam min, lParam max
constexpr UINT SBM_GETRANGE = 0x00E3;           // wParam int* min, lParam int* max
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;      // wParam ESB_*
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;      // wParam redraw, lParam SCROLLINFO*; returns the position
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;      // lParam SCROLLINFO*

// Registers the "SCROLLBAR" class (once; later calls do nothing). Its
// procedure answers the SBM_ messages, paints the bar over its whole client,
// tracks the mouse and the keys (arrows, Page Up/Down, Home, End), and sends
// its requests to its parent with lParam = its own handle.
void RegisterScrollBarClass();

// --- the scroll-bar calls -----------------------------------------------------
// Setting clamps as the classic bars do: the page to 0..max-min+1 and the
// position to min..max-max(page-1,0). A window's own bar shows itself when the
// new range needs it and hides itself (adjusting the client area) when it does
// not, unless SIF_DISABLENOSCROLL asks to keep it shown, disabled. Returns the
// position after the change.
int SetScrollInfo(HWND wnd, int bar, LPCSCROLLINFO info, BOOL redraw);
// FALSE for a window that has neither the bar nor scroll information for it.
// SIF_TRACKPOS gives the thumb's position while it is dragged (else the position).
BOOL GetScrollInfo(HWND wnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw);   // returns the old position
int GetScrollPos(HWND wnd, int bar);
BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos);
// SB_HORZ, SB_VERT, SB_BOTH: adds or removes WS_HSCROLL/WS_VSCROLL and
// recomputes the client area; SB_CTL shows or hides the control window.
BOOL ShowScrollBar(HWND wnd, int bar, BOOL show);
// ESB_* flags; FALSE when nothing changed.
BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows);

// Auto-repeat while an arrow or the track is held: the first repeat after
// ScrollFirstRepeatMs, then every ScrollRepeatMs.
constexpr UINT ScrollFirstRepeatMs = 200;
constexpr UINT ScrollRepeatMs = 50;

// --- hooks of the window manager's default procedure ---------------------------
// Paints the window's own bars (their rectangles in the window DC, which has
// its origin at the window's top-left).
void DrawNonClientScrollBars(HWND wnd, HDC windowDC);
// A press on HTHSCROLL/HTVSCROLL: starts tracking. Returns whether it did.
bool PressNonClientScrollBar(HWND wnd, WPARAM hitTest, POINT screen);
// The window is gone: its scroll information goes too.
void ForgetScrollBars(HWND wnd);
