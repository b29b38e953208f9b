// ButtonControl: the standard "BUTTON" window class of the layer's own window
// tree: push buttons (plain and default), check boxes (two- and three-state,
// manual or automatic), radio buttons (manual or automatic), group boxes and
// owner-drawn buttons, with their BM_ messages, the BN_ notifications sent to
// the parent as WM_COMMAND, the classic drawing, the mouse press with capture
// and the Space key.
#pragma once

#include "platform/win/WinUser.h"

// --- styles (the low four bits are the button type) --------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;      // check and radio: the caption left of the glyph
constexpr DWORD BS_MULTILINE = 0x2000;     // the caption wraps at word breaks

// --- messages -------------------------------------------------------------------
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;       // wParam != 0: shown pressed
constexpr UINT BM_SETSTYLE = 0x00F4;       // wParam: the new type; lParam != 0: redraw
constexpr UINT BM_CLICK = 0x00F5;          // a press and release, as the mouse gives them

// BM_GETCHECK result and BM_SETCHECK argument; BM_GETSTATE adds the other bits.
constexpr LRESULT BST_UNCHECKED = 0;
constexpr LRESULT BST_CHECKED = 1;
constexpr LRESULT BST_INDETERMINATE = 2;
constexpr LRESULT BST_PUSHED = 4;
constexpr LRESULT BST_FOCUS = 8;

// --- notifications (the high word of WM_COMMAND's wParam) -----------------------
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;       // radio and owner-drawn buttons only

// The size of the classic check and radio glyphs, and the gap to the caption.
constexpr int kButtonGlyphSize = 13;
constexpr int kButtonGlyphGap = 4;

// Registers the "BUTTON" class (once; later calls do nothing). The class
// library's buttons call it before they create their windows; code that
// creates a raw button window calls it first.
void RegisterButtonClass();
