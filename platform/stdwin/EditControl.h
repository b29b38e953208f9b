// EditControl: the standard "EDIT" window class, single-line and multi-line
// (ES_MULTILINE): its styles, EM_ messages and EN_ notifications, and the
// system caret it shows. Text is code page 1251 bytes, one byte a character;
// lines of a multi-line edit end with CR LF. Notifications go to the parent as
// WM_COMMAND (id in the low word, code in the high word, the edit in lParam).
// The clipboard keys and the built-in context menu (a right click) work by
// sending the edit its own WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR and WM_UNDO, so
// a subclass that swallows one of these swallows them all.
#pragma once

#include "platform/win/WinUser.h"

// --- styles -------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// --- messages -----------------------------------------------------------------
constexpr UINT EM_GETSEL = 0x00B0;              // wParam DWORD* start, lParam DWORD* end; MAKELONG(start, end)
constexpr UINT EM_SETSEL = 0x00B1;              // (start, end); start -1 deselects; (0, -1) selects all
constexpr UINT EM_GETRECT = 0x00B2;             // lParam RECT*: the formatting rectangle
// SB_LINEUP/LINEDOWN/PAGEUP/PAGEDOWN: MAKELONG(lines moved, 1), or 0 when
// nothing moved.
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;          // wParam characters, lParam lines
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;           // wParam line (-1: the caret's)
constexpr UINT EM_LINELENGTH = 0x00C1;          // wParam a character index (-1: the selection's lines)
constexpr UINT EM_REPLACESEL = 0x00C2;          // wParam can undo, lParam text
constexpr UINT EM_GETLINE = 0x00C4;             // wParam line, lParam buffer whose first WORD is its size
constexpr UINT EM_LIMITTEXT = 0x00C5;           // wParam limit (0: the largest)
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;        // wParam a character index (-1: the caret's line)
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;     // wParam the character (0: shows the text)
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;          // wParam EC_ flags, lParam MAKELONG(left, right)
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;         // wParam index; MAKELONG(x, y) of its top-left
// lParam MAKELPARAM(x, y) in client coordinates; the character index in the
// low word and the line in the high word (both 16 bits), -1 outside the client.
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WPARAM EC_USEFONTINFO = 0xFFFF;

// --- notifications (high word of WM_COMMAND's wParam) -------------------------
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// The character at a client point with full-width numbers (EM_CHARFROMPOS
// packs both into 16 bits each). FALSE outside the client area.
BOOL EditCharFromPos(HWND edit, POINT client, int* charIndex, int* line);

// Registers the "EDIT" class (once; later calls do nothing). Every user of the
// class calls it before creating an edit window.
void RegisterEditClass();

// --- the system caret ----------------------------------------------------------
// One caret for the program, owned by one window, hidden when created. Edits
// draw it while they paint (a one-pixel inverted bar that does not blink).
BOOL CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND wnd);
BOOL HideCaret(HWND wnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);       // client coordinates of the owner
// Whether the caret belongs to the window and is shown.
bool CaretVisibleIn(HWND wnd);
