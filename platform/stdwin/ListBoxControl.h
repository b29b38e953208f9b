// ListBoxControl: the standard "LISTBOX" window class: a list of strings with
// pointer-sized item data, single, multiple or extended selection by mouse and
// keys, prefix search and type-ahead ignoring case, fixed or variable item
// heights, several columns, tab stops, a horizontal extent and owner drawing
// through the parent (WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM). The parent
// hears LBN_ notifications as WM_COMMAND when the list has LBS_NOTIFY; changes
// made by messages notify nothing.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"

// --- messages -----------------------------------------------------------------
constexpr UINT LB_ADDSTRING = 0x0180;           // lParam text; returns the index (sorted under LBS_SORT)
constexpr UINT LB_INSERTSTRING = 0x0181;        // wParam index (-1 = end), lParam text; never sorts
constexpr UINT LB_DELETESTRING = 0x0182;        // returns the count left
constexpr UINT LB_SELITEMRANGEEX = 0x0183;      // wParam first, lParam last; last < first deselects
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;              // wParam select, lParam index (-1 = all)
constexpr UINT LB_SETCURSEL = 0x0186;           // -1 clears (and answers LB_ERR)
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;           // multiple selection: the caret item
constexpr UINT LB_GETTEXT = 0x0189;             // wParam index, lParam buffer big enough; returns the length
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;        // wParam start, lParam prefix
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;          // wParam start (-1 = from the top), lParam prefix
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;         // wParam capacity, lParam int array
constexpr UINT LB_SETTABSTOPS = 0x0192;         // wParam count, lParam int array in dialog units
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194; // pixels
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;      // pixels
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;         // wParam index, lParam RECT*
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;        // wParam select, lParam MAKELPARAM(first, last)
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;       // wParam index, lParam TRUE: partly visible is enough
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;       // wParam index (variable heights), lParam height 1..255
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;     // wParam start, lParam text
constexpr UINT LB_SETCOUNT = 0x01A7;            // wParam count; LBS_NODATA lists only
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;       // lParam client point; LOWORD nearest item, HIWORD 1 off the items

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// --- styles -------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;            // items without text or data, counted by LB_SETCOUNT
constexpr DWORD LBS_NOSEL = 0x4000;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// --- notifications (HIWORD of wParam of WM_COMMAND) -----------------------------
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Typed characters within this many milliseconds of each other search as one prefix.
constexpr DWORD ListBoxTypeAheadMs = 1000;

// Registers the "LISTBOX" class (once; later calls do nothing).
void RegisterListBoxClass();

// The order LBS_SORT keeps: code page 1251 letters compared ignoring case,
// then byte by byte. Negative, zero or positive.
int CompareListBoxStrings(const char* a, const char* b);
