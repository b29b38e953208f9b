// WindowBridge: the seam between the window manager (WinUser.cpp) and the
// windowing system (QtBridge.cpp), for platform .cpp files only. The window
// manager tells the windowing system what its top-level windows look like; the
// windowing system feeds input back through WinUser's Input* functions. The
// functions do nothing while the windowing system is not running.
#pragma once

#include "platform/gdi/GdiSurface.h"
#include "platform/win/WinUser.h"

#include <vector>

// --- window manager -> windowing system ---
void BridgeTopLevelCreated(HWND wnd);
void BridgeTopLevelDestroyed(HWND wnd);
// Shows or hides. A window shown appears at BridgeShowPending, painted; one
// shown to be activated is activated by BridgeTopLevelActivate.
void BridgeTopLevelShown(HWND wnd, bool visible, bool activate);
// The rectangle (client area on the screen) and the maximised or minimised
// state from the window's styles.
void BridgeTopLevelMoved(HWND wnd, const RECT& screenRect);
void BridgeTopLevelTitle(HWND wnd, const char* text);
// Raises the windows in this order, each above the one before.
void BridgeTopLevelRaise(const std::vector<HWND>& bottomToTop);
void BridgeTopLevelActivate(HWND wnd);
void BridgePresent(HWND wnd, const RECT& dirty);
// Everything waiting was painted: the windows shown since the last call
// appear now (with the raising and activation asked meanwhile), from the
// bottom up. Visible top-level windows, bottom first.
void BridgeShowPending(const std::vector<HWND>& bottomToTop);
void BridgeSetCursor(HCURSOR cursor);
// While a menu is up the program holds the pointer (through the window given,
// or another visible one of its windows when that one is hidden): the window
// manager then sees no crossing into the menu's windows, so one whose focus
// follows the pointer leaves the keyboard where it was, and a press outside
// the program comes to the menu, which closes. nullptr lets the pointer go.
void BridgeHoldPointer(HWND wnd);
void BridgeSetCursorPos(POINT screen);
// Runs the windowing system's events for up to timeoutMs (0: only what is
// pending), returning early when input arrived or the queue was woken.
void BridgeProcessEvents(DWORD timeoutMs);
// The primary screen and its work area; false without a windowing system.
bool BridgeScreenRects(RECT* screen, RECT* work);
// Wakes BridgeProcessEvents from any thread.
void BridgeWake();
bool BridgeRunning();
void BridgeStart();

// --- window manager internals the windowing system reads ---
GdiSurface* TopLevelSurface(HWND wnd);
DWORD WindowStyle(HWND wnd);
DWORD WindowExStyle(HWND wnd);
HWND WindowOwner(HWND wnd);
// Where a maximised or minimised window goes back to when it is restored.
RECT WindowRestoreRect(HWND wnd);
// The smallest size the user may give the window (SetWindowMinTrackSize).
SIZE WindowMinTrackSize(HWND wnd);
// The windowing system shows the window for the first time, at the place the
// window manager gave it: a maximised window waiting for that is painted now.
void TopLevelExposed(HWND wnd);
// The user asked to close a top-level window (its close box).
void TopLevelCloseRequested(HWND wnd);
// A dialog of the windowing system's own (outside the window manager) that
// had the keyboard is gone: the active window asks for it again. Window
// managers without focus rules of their own (no EWMH) leave the keyboard
// nowhere after such a window, not with its owner.
void ReturnActivation();

// Cursor data for building the windowing system's cursor.
struct CursorShape {
    int standardId = 0;              // IDC_... or 0 for a custom shape
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // One byte per pixel: 0 transparent, 1 black, 2 white.
    const unsigned char* pixels = nullptr;
};
bool GetCursorShape(HCURSOR cursor, CursorShape* shape);
