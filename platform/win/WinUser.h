// WinUser: the window manager under the names the program calls it by: the layer's own window
// tree (classes, styles, parent and owner, rectangles, visibility, z-order,
// window procedures with a subclass chain), the thread's message queue with
// WM_PAINT and WM_TIMER synthesis, invalidation and device contexts over the
// top-level windows' back buffers, focus, activation, capture, hit testing,
// cursors, the non-client area, system metrics and the rectangle helpers.
// All window work happens on the main thread; PostMessage may be called from
// any thread.
#pragma once

#include "platform/win/Messages.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <functional>

using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using ATOM = WORD;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using SUBCLASSPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR refData);

// --- styles -----------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_MAXIMIZE = 0x01000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000u;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;
constexpr DWORD WS_EX_LAYERED = 0x00080000u;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000u;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_SAVEBITS = 0x0800;

// --- window classes ---------------------------------------------------------
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;    // a brush, or a system colour index + 1
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};
using WNDCLASSA = WNDCLASS;

// Registering a name twice fails (returns 0); classes live until unregistered.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
int GetClassName(HWND wnd, char* buffer, int size);

constexpr int GCL_STYLE = -26;
DWORD GetClassLong(HWND wnd, int index);
DWORD SetClassLong(HWND wnd, int index, LONG value);

// --- creation and destruction ---------------------------------------------
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; a window created with
// WS_VISIBLE is then shown. Fails (0) for an unknown class, a dead parent, or
// when WM_NCCREATE answers 0 or WM_CREATE answers -1. A child's position is in
// its parent's client coordinates, a top-level window's in screen coordinates.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY (the window before its children) and WM_NCDESTROY (children
// first); owned windows go first. Focus and capture inside are dropped.
BOOL DestroyWindow(HWND wnd);
BOOL IsWindow(HWND wnd);

// --- procedures -------------------------------------------------------------
constexpr int GWL_WNDPROC = -4;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_ID = -12;
constexpr int GWL_ID = -12;

LONG_PTR GetWindowLongPtr(HWND wnd, int index);
LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value);   // returns the old value
LONG GetWindowLong(HWND wnd, int index);
LONG SetWindowLong(HWND wnd, int index, LONG value);

LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The platform's default for every message (non-client area, hit testing,
// cursors, erase, activation, close).
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The subclass chain: hooks run newest first, each passing on with
// DefSubclassProc; the window procedure runs last. A hook may be removed in any
// order, also while it runs; all hooks go when the window is destroyed.
BOOL SetWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
BOOL RemoveWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id);
BOOL GetWindowSubclass(HWND wnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData);
LRESULT DefSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// --- tree ---------------------------------------------------------------------
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;    // the next window below
constexpr UINT GW_HWNDPREV = 3;    // the next window above
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;       // the top-most child
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

HWND GetParent(HWND wnd);              // the parent of a child, the owner of a top-level window
HWND SetParent(HWND wnd, HWND newParent);
HWND GetWindow(HWND wnd, UINT cmd);
HWND GetAncestor(HWND wnd, UINT flags);
HWND GetTopWindow(HWND wnd);           // top-most child; nullptr: top-most top-level window
BOOL IsChild(HWND parent, HWND wnd);   // any depth
HWND GetDesktopWindow();               // stands for the screen; it has no procedure
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);   // depth first, top-most first
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);                     // top-level windows

// --- geometry -----------------------------------------------------------------
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// WM_WINDOWPOSCHANGING, then the change, then WM_WINDOWPOSCHANGED, whose default
// sends WM_MOVE and WM_SIZE. A resize of a class with CS_HREDRAW|CS_VREDRAW
// invalidates the whole client; without them only the uncovered strips.
BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
// The smallest size the windowing system lets the user give a top-level
// window (0: no limit in that direction).
BOOL SetWindowMinTrackSize(HWND wnd, int width, int height);
BOOL BringWindowToTop(HWND wnd);
BOOL GetWindowRect(HWND wnd, RECT* rect);    // screen coordinates
BOOL GetClientRect(HWND wnd, RECT* rect);    // (0,0)-(width,height) of the client
BOOL ClientToScreen(HWND wnd, POINT* point);
BOOL ScreenToClient(HWND wnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);   // nullptr = screen
HWND WindowFromPoint(POINT screen);          // skips HTTRANSPARENT answers
constexpr UINT CWP_ALL = 0;
constexpr UINT CWP_SKIPINVISIBLE = 1;
constexpr UINT CWP_SKIPDISABLED = 2;
constexpr UINT CWP_SKIPTRANSPARENT = 4;
HWND ChildWindowFromPoint(HWND parent, POINT client);
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);
int SetWindowRgn(HWND wnd, HRGN region, BOOL redraw);   // the window keeps the region
int GetWindowRgn(HWND wnd, HRGN region);

// --- state --------------------------------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

BOOL ShowWindow(HWND wnd, int cmd);           // returns whether it was visible before
BOOL IsWindowVisible(HWND wnd);               // it and all its ancestors
BOOL EnableWindow(HWND wnd, BOOL enable);     // returns whether it was disabled before
BOOL IsWindowEnabled(HWND wnd);
BOOL IsZoomed(HWND wnd);
BOOL IsIconic(HWND wnd);
BOOL SetWindowText(HWND wnd, const char* text);
int GetWindowText(HWND wnd, char* buffer, int size);
int GetWindowTextLength(HWND wnd);
BOOL SetProp(HWND wnd, const char* name, HANDLE data);
HANDLE GetProp(HWND wnd, const char* name);
HANDLE RemoveProp(HWND wnd, const char* name);

// --- messages -----------------------------------------------------------------
constexpr UINT PM_NOYIELD = 0x0002;

// Synchronous and re-entrant; 0 for a window that is gone.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// FIFO on the main thread's queue; callable from any thread. wnd nullptr posts a
// thread message (dispatched to no window).
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Posted messages first (FIFO), then WM_PAINT for a window with an update
// region, then WM_TIMER for a due timer (at most one per timer). GetMessage
// waits, running the windowing system and worker wake-ups meanwhile; it
// returns FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Key-downs post their character (WM_CHAR, or WM_SYSCHAR with Alt).
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Blocks until a message can be retrieved, a timer falls due or the windowing
// system has input.
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();

// The hook every dispatch point calls when a handler raised: set by the
// application object. Without one, the exception is swallowed.
using UnhandledExceptionHook = void (*)();     // called inside a catch block
void SetDispatchExceptionHook(UnhandledExceptionHook hook);
// Runs the call and hands whatever it raises to the dispatch exception hook.
void GuardedCall(const std::function<void()>& call);

// --- owner-drawn items (WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM) ----------
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// The parent receives these with wParam = the control's id and lParam = the structure.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;          // (UINT)-1: no item (an empty list or face)
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    UINT_PTR itemData = 0;
};
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;          // (UINT)-1: the face of a combo box
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    UINT_PTR itemData = 0;
};
struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = nullptr;
    UINT_PTR itemData = 0;
};

// --- timers -------------------------------------------------------------------
// Timers count on GetTickCount. A window timer with the same window and id
// replaces the old one (restarting its countdown). Ticks never pile up: a timer
// late by several intervals fires once.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND wnd, UINT_PTR id);

// --- painting -----------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;     // TRUE when the erase was not done (WM_ERASEBKGND answered 0)
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// Rects and regions are in client coordinates; nullptr = the whole client.
// Without WS_CLIPCHILDREN on the window, its child windows are invalidated too.
BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND wnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND wnd, const RECT* rect);
BOOL ValidateRgn(HWND wnd, HRGN region);
BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND wnd, HRGN region, BOOL erase);
// Paints the window and then its children now, if they have something to paint.
BOOL UpdateWindow(HWND wnd);
BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN region, UINT flags);
// Sends WM_ERASEBKGND first when an erase is pending, on the returned DC, which
// is clipped to the update region; the update region is then empty.
HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps);
// A DC on the window's client (origin at its top-left, clipped to its visible
// part); nullptr gives the screen DC, which measures at 96 dpi and draws on
// nothing. Drawing through it goes straight into the back buffer and is shown
// without invalidating anything.
HDC GetDC(HWND wnd);
// The whole window, non-client included, origin at the window's top-left.
HDC GetWindowDC(HWND wnd);
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
// Like GetDC (GetWindowDC with DCX_WINDOW), but the window's children and
// siblings are kept out only as DCX_CLIPCHILDREN and DCX_CLIPSIBLINGS say,
// whatever its styles; the clip region joins with DCX_INTERSECTRGN or
// DCX_EXCLUDERGN.
HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND wnd, HDC dc);
HWND WindowFromDC(HDC dc);
BOOL LockWindowUpdate(HWND wnd);
BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// --- focus, activation, capture ----------------------------------------------
// Synchronous: WM_KILLFOCUS(new) to the old window, then WM_SETFOCUS(old) to the
// new one. Refused (returns nullptr, nothing changes) for a window that is
// disabled or not visible; activates the new window's top-level window.
HWND SetFocus(HWND wnd);
HWND GetFocus();
HWND SetActiveWindow(HWND wnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND wnd);
// The active window while the program is the one in front; none while another
// program is (InputAppActivate).
HWND GetForegroundWindow();
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
HWND GetCapture();

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};
// TME_LEAVE: one WM_MOUSELEAVE when the pointer leaves the window's client;
// with TME_NONCLIENT, one WM_NCMOUSELEAVE when it leaves the window's
// non-client parts (frame, caption, menu bar).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// --- keyboard -----------------------------------------------------------------
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// High bit (the result is negative) = down; bit 0 = toggled (Caps, Num, Scroll
// and Insert lock). Tracks the key and mouse messages as they are retrieved.
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* keys256);

// --- cursors ------------------------------------------------------------------
// Standard cursor ids (LoadCursor(nullptr, IDC_...)).
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
inline const char* MAKEINTRESOURCE(int id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id)); }
// A standard cursor by id (instance nullptr), or a cursor registered under a name.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// A monochrome cursor from AND and XOR planes (rows padded to 16 bits). Pixels
// that would invert the screen are drawn black: they are not portable.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane);
BOOL DestroyCursor(HCURSOR cursor);
// Makes a cursor available to LoadCursor(instance, name) (the program's cursor resources).
void RegisterCursorResource(const char* name, HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);          // returns the previous one
HCURSOR GetCursor();
// The standard id a cursor stands for (IDC_...), 0 for a custom one.
int GetCursorStandardId(HCURSOR cursor);
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);            // screen coordinates
BOOL SetCursorPos(int x, int y);

// --- system -------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CMONITORS = 80;
// One fixed table, the same on every machine (the screen size is the
// windowing system's primary screen, or 1280x1024 without one).
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();

constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
// Whether accelerator underlines are shown (a BOOL), as the desktop is set.
constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
constexpr UINT WHEEL_PAGESCROLL = 65535;
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);

struct HMONITOR__; using HMONITOR = HMONITOR__*;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};
constexpr DWORD MONITORINFOF_PRIMARY = 1;
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromWindow(HWND wnd, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// Rejected keys and the like beep: the beep is counted so tests can observe it.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
BOOL MessageBeep(UINT type);
int GetMessageBeepCount();

// Message boxes: a modal loop of the application (timers, painting and worker
// hand-overs keep running); every box goes through the dialog service
// (DialogService.h), which a test replaces to answer it.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// --- rectangles ---------------------------------------------------------------
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dest, const RECT* src);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);   // FALSE and empty when disjoint
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);                   // right and bottom excluded

// --- input from the windowing system (and from tests) -----------------------
// The windowing system's input arrives here as screen positions and keys; the
// layer turns it into queued WM_* messages for the window under the pointer
// (or the capture window, or the focused window for keys), with the
// non-client variants, WM_SETCURSOR, WM_MOUSEACTIVATE, double clicks for
// CS_DBLCLKS classes and WM_MOUSELEAVE for tracked windows. Tests drive the
// same path. Input for a disabled top-level window (behind a modal one) is
// dropped with a beep on presses.
// The windowing system names the top-level window that got the mouse input:
// where windows overlap, it knows which lies on top.
enum class MouseButton { None, Left, Right, Middle };
void InputMouseMove(POINT screen, HWND receivedBy = nullptr);
void InputMouseButton(POINT screen, MouseButton button, bool down, HWND receivedBy = nullptr);
void InputMouseWheel(POINT screen, int delta, HWND receivedBy = nullptr);
// The pointer left every window of the program.
void InputMouseLeaveApp();
// A key as the keyboard gives it. ch is the code-page-1251 character the key
// types (0 for none); TranslateMessage posts it.
void InputKey(WORD vk, bool down, char ch = 0, bool autoRepeat = false);
// Activation of the program as a whole changed (WM_ACTIVATEAPP to top-level windows).
void InputAppActivate(bool active);
// The windowing system made a top-level window the active one (the user
// clicked it, the window manager chose it). The layer follows: WM_ACTIVATE,
// the focus, the window with those it owns on top of the others. It asks the
// windowing system for nothing in return, so a window manager and the program
// never answer each other's activations. A disabled window (behind a modal
// one) is not followed.
void InputWindowActivated(HWND wnd);
// The windowing system moved, resized, maximised, minimised or restored a
// top-level window: screen is its client area, state SW_SHOWNORMAL,
// SW_MAXIMIZE or SW_MINIMIZE. Followed likewise, without a request back.
void InputWindowPlaced(HWND wnd, RECT screen, int state);
// What the layer asked of the windowing system so far: raising and activating
// top-level windows, and placing them (position, size, maximised state).
struct WindowingRequests {
    unsigned activations = 0;
    unsigned placements = 0;
};
WindowingRequests WindowingSystemRequests();

// --- the windowing system ------------------------------------------------------
// Starts the windowing system (once; the application object does it). Without
// it windows still work headless: they paint into their back buffers only.
void InitWindowingSystem();
bool WindowingSystemRunning();
// Paints everything that waits to be painted (a test's "let it settle").
void FlushPaint();
// The back buffer of the window's top-level window as a PNG file (UTF-8 path).
BOOL SaveWindowToPng(HWND wnd, const char* utf8Path);
// The colour at a point of the window (client coordinates) in its back buffer.
COLORREF GetWindowPixel(HWND wnd, int x, int y);
