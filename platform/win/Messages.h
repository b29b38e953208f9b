// Messages: the numbers of window messages (WM_), the class library's control
// messages (CM_) and notifications reflected to controls (CN_), their constants,
// and the message records handlers receive. A record is a TMessage seen through
// named fields: handlers take the record type, cast from the TMessage they got.
#pragma once

#include "platform/kernel/WinBase.h"
#include "platform/rtl/WinTypes.h"

// --- window messages (WM_NULL, WM_QUIT and WM_USER come with the kernel part) --
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// WM_KEYFIRST and WM_KEYLAST are the inclusive ends of a range test for keyboard messages. The
// lower end has the same value as WM_KEYDOWN, so a switch with a case for both does not compile.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
// One past WM_SYSDEADCHAR (0x0107), so a test against this end must use <=, and a message declared
// at 0x0108 would count as a key message.
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// The inclusive upper end takes in the wheel. Code that handles the whole range alike must still
// treat WM_MOUSEWHEEL apart: its LParam holds screen coordinates and the high word of its WParam
// holds the turn.
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
// The hover and leave messages lie outside WM_MOUSEFIRST..WM_MOUSELAST, so a filter on that range
// does not catch them.
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_THEMECHANGED = 0x031A;
// Numbers from here to 0xBFFF are free for an application's own use; from 0xC000 on they are
// handed out at run time by RegisterWindowMessage. CM_BASE and CN_BASE both lie inside this range
// and their messages must not reach 0xC000.
constexpr UINT WM_APP = 0x8000;

// --- the class library's control messages -----------------------------------
constexpr UINT CM_BASE = 0xB000;
// Offsets from CM_BASE must be unique and stay below 0x0C00 (3072), where the CN_ numbers begin:
// 0xB000 + 0x0C00 = 0xBC00.
constexpr UINT CM_ACTIVATE = CM_BASE + 1;
constexpr UINT CM_DEACTIVATE = CM_BASE + 2;
constexpr UINT CM_GOTFOCUS = CM_BASE + 3;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 4;
constexpr UINT CM_CANCELMODE = CM_BASE + 5;
constexpr UINT CM_DIALOGKEY = CM_BASE + 6;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 7;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 9;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 10;
constexpr UINT CM_HITTEST = CM_BASE + 11;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 12;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 13;
constexpr UINT CM_COLORCHANGED = CM_BASE + 14;
constexpr UINT CM_FONTCHANGED = CM_BASE + 15;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 16;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 18;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 19;
constexpr UINT CM_MOUSEENTER = CM_BASE + 20;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 21;
constexpr UINT CM_MENUCHANGED = CM_BASE + 22;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 23;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 24;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 25;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 26;
constexpr UINT CM_ENTER = CM_BASE + 27;
constexpr UINT CM_EXIT = CM_BASE + 28;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 29;
constexpr UINT CM_ICONCHANGED = CM_BASE + 30;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 31;
constexpr UINT CM_INVOKEHELP = CM_BASE + 32;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 33;
constexpr UINT CM_RELEASE = CM_BASE + 34;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 36;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 37;
constexpr UINT CM_WININICHANGE = CM_BASE + 38;
constexpr UINT CM_FONTCHANGE = CM_BASE + 39;
constexpr UINT CM_TIMECHANGE = CM_BASE + 40;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 41;
constexpr UINT CM_UIACTIVATE = CM_BASE + 42;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 43;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 44;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 45;
constexpr UINT CM_GETDATALINK = CM_BASE + 46;
constexpr UINT CM_CHILDKEY = CM_BASE + 47;
constexpr UINT CM_DRAG = CM_BASE + 48;
constexpr UINT CM_HINTSHOW = CM_BASE + 49;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 50;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 51;
constexpr UINT CM_RECREATEWND = CM_BASE + 52;
constexpr UINT CM_INVALIDATE = CM_BASE + 53;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 54;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 55;
constexpr UINT CM_CHANGED = CM_BASE + 56;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 57;
constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 58;
constexpr UINT CM_FLOAT = CM_BASE + 59;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 60;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 62;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 63;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 64;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 65;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 66;
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 67;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 68;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 69;
constexpr UINT CM_INVALIDATEDOCKHOST = CM_BASE + 70;
constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 71;
constexpr UINT CM_POPUPHWNDDESTROY = CM_BASE + 72;
constexpr UINT CM_CREATEPOPUP = CM_BASE + 73;
constexpr UINT CM_DESTROYHANDLE = CM_BASE + 74;
constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 75;
constexpr UINT CM_CONTROLLISTCHANGING = CM_BASE + 76;
constexpr UINT CM_BUFFEREDPRINTCLIENT = CM_BASE + 77;
constexpr UINT CM_UNTHEMECONTROL = CM_BASE + 78;
constexpr UINT CM_DRAGENTER = CM_BASE + 79;   // drag notices of the in-application drag
// Highest offset of the layer's own messages, 0xB050. The next one can take 81, as long as it
// stays below offset 1000 (0xB3E8).
constexpr UINT CM_DRAGLEAVE = CM_BASE + 80;

// The program's own controls number their private messages from CM_BASE + 1000
// on (with their users, not here); the layer's own stay below.

// --- notifications reflected to the control that caused them ---------------
constexpr UINT CN_BASE = 0xBC00;
// No WM_ constant is declared above for this offset, so it is written as a number; the same goes
// for CN_COMPAREITEM and CN_VKEYTOITEM.
constexpr UINT CN_CHARTOITEM = CN_BASE + 0x002F;
// The sum keeps the original number recoverable: 0xBC00 + 0x0111 = 0xBD11, and subtracting CN_BASE
// gives WM_COMMAND again. This holds below 0xC000 only for messages under 0x0400; the largest used
// here, WM_PARENTNOTIFY, gives 0xBE10.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + 0x0039;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + 0x002E;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// --- message constants ------------------------------------------------------
// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
// WM_GETDLGCODE result
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// The DLGC_ values are bits: a control ORs together what it wants, and a reader tests with &
// rather than ==.
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS, so a reader of the result cannot tell which of the two names was
// meant.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;
// WM_NCHITTEST result
constexpr LRESULT HTERROR = -2;
// Negative codes need a signed comparison. When a hit code travels in a 16-bit word, -1 arrives as
// 0xFFFF and must be cast to short before it equals this constant.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = HTGROWBOX;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
// The eight sizing edges and corners run without a gap from HTLEFT (10) to HTBOTTOMRIGHT (17), so
// one range check can recognise them.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;
// WM_MOUSEACTIVATE result
constexpr LRESULT MA_ACTIVATE = 1;
// The MA_ answers start at 1, so a Result left at 0 matches none of them.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
// WM_ACTIVATE wParam
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
// mouse message wParam
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of an ordinary wheel. A message may carry a multiple (240 for two notches) or, from a
// fine-grained wheel, a fraction, so code that counts notches has to keep the remainder.
constexpr int WHEEL_DELTA = 120;
// WM_SYSCOMMAND wParam
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
// SC_SIZE with 8 in the low four bits, which name the corner to drag. Windows uses those bits of a
// WM_SYSCOMMAND wParam itself, so commands are compared after masking: 0xF008 & 0xFFF0 = 0xF000 =
// SC_SIZE.
constexpr WPARAM SC_SIZE_BOTTOMRIGHT = 0xF008;
// WM_MOUSELEAVE tracking
constexpr DWORD TME_HOVER = 1;
constexpr DWORD TME_LEAVE = 2;
constexpr DWORD TME_NONCLIENT = 0x10;
// Combined with other TME_ flags, this withdraws the tracking they name instead of starting it.
constexpr DWORD TME_CANCEL = 0x80000000u;
// key data: bit 30 = the key was already down (auto-repeat), bit 29 = Alt held
constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;
// These masks apply to the whole LParam, so they are tested on KeyData() directly, not on its high
// word.
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;

// Signed coordinates packed in an LPARAM (mouse messages, WM_NCHITTEST).
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))); }
// The cast to short restores the sign: y = -5 travels as 0xFFFB and would read as 65531 without
// it. Negative values are normal, for example while the mouse is captured or on a monitor above
// the primary one.
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))); }
// Packs two signed values so that GET_X_LPARAM and GET_Y_LPARAM return them: (-1, 2) becomes
// 0x0002FFFF. Only the low 16 bits of each survive, so 70000 comes back as 4464. The step through
// DWORD keeps a negative hi from spreading its sign into the upper half of a wider LPARAM.
inline LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
inline WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
// The turn is signed and shares the WParam with the MK_ flags: 0xFF880008 gives -120, one notch
// towards the user, with MK_CONTROL in the low word.
inline short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }

// Travels by pointer in the LParam of the WM_WINDOWPOS messages. During WM_WINDOWPOSCHANGING a
// handler may change the fields to alter the move before it happens.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // SWP_ bits. They decide which fields count: with SWP_NOMOVE, x and y are to be ignored, with
    // SWP_NOSIZE, cx and cy.
    UINT flags = 0;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];          // in: the new window rect (parent client coordinates); out: the client rect
    WINDOWPOS* lppos = nullptr;
};

// --- message records --------------------------------------------------------
// The message as a control sees it: number, parameters and result.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Starts at 0, so a handler that never sets it answers 0.
    LRESULT Result = 0;

    WORD WParamLo() const { return LOWORD(WParam); }
    WORD WParamHi() const { return HIWORD(WParam); }
    // The halves come back unsigned. Coordinates must go through GET_X_LPARAM and GET_Y_LPARAM
    // instead, or positions left of or above the origin turn into large positive numbers.
    WORD LParamLo() const { return LOWORD(static_cast<std::uintptr_t>(LParam)); }
    WORD LParamHi() const { return HIWORD(static_cast<std::uintptr_t>(LParam)); }
};

// Named views of a TMessage. They add no data, so a TMessage& converts to any of
// them with static_cast (the record helpers below) and writes go to the message.
template <class Record>
Record& MessageAs(TMessage& m) { return static_cast<Record&>(m); }

// The names below are aliases of one type, so functions cannot be overloaded on TWMClose against
// TWMDestroy. MessageAs does not look at Msg: the caller must choose the record that fits the
// message number. A new record must add neither fields nor virtual functions.
struct TWMNoParams : TMessage {};
using TWMDestroy = TWMNoParams;
using TWMClose = TWMNoParams;
using TWMCancelMode = TWMNoParams;
using TCMMouseEnter = TWMNoParams;
using TCMMouseLeave = TWMNoParams;
using TCMEnter = TWMNoParams;
using TCMExit = TWMNoParams;
using TCMRelease = TWMNoParams;

// One layout for two meanings: in key-down and key-up messages CharCode is a virtual key code, in
// WM_CHAR it is a character.
struct TWMKey : TMessage {
    WORD CharCode() const { return LOWORD(WParam); }
    // Replaces the whole WParam, not just its low word. Since records are references to the
    // message, code that reads the same message afterwards sees the new value.
    void SetCharCode(WORD c) { WParam = c; }
    LPARAM KeyData() const { return LParam; }
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

struct TWMMouse : TMessage {
    // MK_ bits held during the event; test them with &, since several can be set at once.
    WPARAM Keys() const { return WParam; }
    int XPos() const { return GET_X_LPARAM(LParam); }
    int YPos() const { return GET_Y_LPARAM(LParam); }
    POINT Pos() const { return POINT{XPos(), YPos()}; }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMouseMove = TWMMouse;

struct TWMMouseWheel : TMessage {
    // Only the low word holds MK_ flags here, unlike TWMMouse::Keys, because the high word carries
    // the wheel turn.
    WORD Keys() const { return LOWORD(WParam); }
    short WheelDelta() const { return GET_WHEEL_DELTA_WPARAM(WParam); }
    int XPos() const { return GET_X_LPARAM(LParam); }       // screen coordinates
    int YPos() const { return GET_Y_LPARAM(LParam); }
};
using TCMMouseWheel = TWMMouseWheel;

struct TWMSize : TMessage {
    WPARAM SizeType() const { return WParam; }
    // Sizes are read unsigned, unlike positions: a width of 40000 stays 40000, where GET_X_LPARAM
    // would make it -25536.
    int Width() const { return LOWORD(static_cast<std::uintptr_t>(LParam)); }
    int Height() const { return HIWORD(static_cast<std::uintptr_t>(LParam)); }
};

struct TWMMove : TMessage {
    // Signed, because a window can lie partly left of or above the origin.
    int XPos() const { return GET_X_LPARAM(LParam); }
    int YPos() const { return GET_Y_LPARAM(LParam); }
};

struct TWMWindowPosMsg : TMessage {
    // Points at the sender's structure, not a copy, so it must not be kept after the message has
    // been handled.
    WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(LParam); }
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;

struct TWMPaint : TMessage {
    HDC DC() const { return reinterpret_cast<HDC>(WParam); }
};
using TWMEraseBkgnd = TWMPaint;
using TWMNCPaint = TWMPaint;

struct TWMNCCalcSize : TMessage {
    // Decides what LParam points to. When false it is a single RECT, so through CalcSize_Params
    // only rgrc[0] may be touched; rgrc[1], rgrc[2] and lppos exist only when this is true.
    bool CalcValidRects() const { return WParam != 0; }
    NCCALCSIZE_PARAMS* CalcSize_Params() const { return reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam); }
};

// The handler answers by putting an HT code in Result; a Result left at 0 means HTNOWHERE, not
// HTCLIENT.
struct TWMNCHitTest : TMessage {
    int XPos() const { return GET_X_LPARAM(LParam); }        // screen coordinates
    int YPos() const { return GET_Y_LPARAM(LParam); }
};

struct TWMNCHitMessage : TMessage {
    // The hit code takes the whole WParam here, so it needs no narrowing to short as in
    // TWMSetCursor.
    LRESULT HitTest() const { return static_cast<LRESULT>(WParam); }
    int XCursor() const { return GET_X_LPARAM(LParam); }
    int YCursor() const { return GET_Y_LPARAM(LParam); }
};

struct TWMSetCursor : TMessage {
    HWND CursorWnd() const { return reinterpret_cast<HWND>(WParam); }
    // The code is packed in a word, so the cast to short brings back negative ones. An LParam of
    // 0x0201FFFE reads as HTERROR (-2) here and WM_LBUTTONDOWN from MouseMsg.
    short HitTest() const { return static_cast<short>(LParamLo()); }
    WORD MouseMsg() const { return LParamHi(); }
};

struct TWMSetFocus : TMessage {
    // The other window of the change: the one losing the focus for WM_SETFOCUS, the one gaining it
    // for WM_KILLFOCUS. It can be null.
    HWND FocusedWnd() const { return reinterpret_cast<HWND>(WParam); }
};
using TWMKillFocus = TWMSetFocus;

struct TWMTimer : TMessage {
    WPARAM TimerID() const { return WParam; }
};

struct TWMCommand : TMessage {
    WORD ItemID() const { return LOWORD(WParam); }
    WORD NotifyCode() const { return HIWORD(WParam); }
    // Null when the command comes from a menu or an accelerator; then ItemID is the menu item's
    // and NotifyCode is 0 or 1, not a control's notification.
    HWND Ctl() const { return reinterpret_cast<HWND>(LParam); }
};

struct TWMSysCommand : TMessage {
    // Returned unmasked; apply & 0xFFF0 before comparing with the SC_ constants.
    WPARAM CmdType() const { return WParam; }
};

struct TWMGetDlgCode : TMessage {};

struct TWMActivate : TMessage {
    // Compare this word, not the whole WParam, with the WA_ values: a minimised window being
    // deactivated can send 0x00010000, which is not equal to WA_INACTIVE.
    WORD Active() const { return LOWORD(WParam); }
    bool Minimized() const { return HIWORD(WParam) != 0; }
    HWND ActiveWindow() const { return reinterpret_cast<HWND>(LParam); }
};

struct TWMActivateApp : TMessage {
    bool Active() const { return WParam != 0; }
};

struct TWMMouseActivate : TMessage {
    HWND TopLevel() const { return reinterpret_cast<HWND>(WParam); }
    // Packed like TWMSetCursor, with the hit code in the low word and the mouse message in the
    // high one. The answer in Result is one of the MA_ values.
    short HitTestCode() const { return static_cast<short>(LParamLo()); }
    WORD MouseMsg() const { return LParamHi(); }
};

struct TWMShowWindow : TMessage {
    bool Show() const { return WParam != 0; }
    // 0 when the message results from a ShowWindow call; other values give another cause, such as
    // the owner being minimised.
    LPARAM Status() const { return LParam; }
};

struct TWMSetText : TMessage {
    // The sender's string, not a copy: a handler that needs the text later must copy it. A null
    // LParam comes through as null.
    const char* Text() const { return reinterpret_cast<const char*>(LParam); }
};

struct TWMSetRedraw : TMessage {
    bool Redraw() const { return WParam != 0; }
};

struct TCMHitTest : TMessage {
    // Position packed as MAKELPARAM does it, so negative coordinates survive.
    int XPos() const { return GET_X_LPARAM(LParam); }
    int YPos() const { return GET_Y_LPARAM(LParam); }
};

// CM_FOCUSCHANGED, CM_CANCELMODE, CM_BUTTONPRESSED and the like carry a control
// in LParam; the control library casts it back to its own type.
struct TCMSender : TMessage {
    // The type is lost on the way. The receiver must cast back to exactly the pointer type that
    // was packed, because under multiple inheritance a base pointer can have a different address.
    void* Sender() const { return reinterpret_cast<void*>(LParam); }
};
using TCMFocusChanged = TCMSender;
using TCMCancelMode = TCMSender;
using TCMButtonPressed = TCMSender;
