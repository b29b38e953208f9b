// RichEditControl: the "RICHEDIT" window class: the multi-line edit of the
// EDIT class (keys, mouse, clipboard, undo, scrolling, wrapping) that also
// holds character formatting, draws each run in its font and colour, and
// exchanges its content as text or rich text (EM_STREAMIN, EM_STREAMOUT).
// Selection changes go to the parent as WM_NOTIFY EN_SELCHANGE, and EN_CHANGE
// only while the event mask asks for it.
#pragma once

#include "platform/stdwin/EditControl.h"
#include "platform/win/WinUser.h"

constexpr const char* RICHEDIT_CLASS = "RICHEDIT";

// The header of every WM_NOTIFY.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;   // -1 with cpMin 0: everything
};

struct SELCHANGE {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp = 0;
};

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

struct CHARFORMATA {
    UINT cbSize = sizeof(CHARFORMATA);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;     // twips
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[32] = {};
};
using CHARFORMAT = CHARFORMATA;

// EM_SETCHARFORMAT and EM_GETCHARFORMAT: what the format applies to.
constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_ALL = 0x0004;

// EM_STREAMIN and EM_STREAMOUT: the format, and whether only the selection.
constexpr WPARAM SF_TEXT = 0x0001;
constexpr WPARAM SF_RTF = 0x0002;
constexpr WPARAM SFF_SELECTION = 0x8000;

// The stream callback moves at most cb bytes through buf and says how many
// in *pcb; a non-zero result stops the stream and lands in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, BYTE* pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

constexpr UINT EM_EXGETSEL = WM_USER + 52;        // lParam CHARRANGE*
constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;  // lParam a character index
constexpr UINT EM_EXSETSEL = WM_USER + 55;        // lParam CHARRANGE*
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;   // wParam SCF_*, lParam CHARFORMAT*; returns the mask
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;   // wParam SCF_*, lParam CHARFORMAT*
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;    // lParam the new mask; returns the old
constexpr UINT EM_STREAMIN = WM_USER + 73;        // wParam SF_*, lParam EDITSTREAM*; returns the characters read
constexpr UINT EM_STREAMOUT = WM_USER + 74;       // wParam SF_*, lParam EDITSTREAM*; returns the characters written

constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_SELCHANGE = 0x00080000;

constexpr UINT EN_SELCHANGE = 0x0702;

constexpr WORD SEL_EMPTY = 0x0000;
constexpr WORD SEL_TEXT = 0x0001;

void RegisterRichEditClass();
