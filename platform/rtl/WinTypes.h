// WinTypes: the handle, integer and geometry types of the operating-system
// layer, shared by its kernel (threads, serial port), GDI and window parts.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque pointers to the layer's own objects; 0 is "none".
using HANDLE = void*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
struct HWND__;   using HWND = HWND__*;
struct HDC__;    using HDC = HDC__*;
// Each kind of drawing object has its own handle type, so a pen passed where a
// brush is expected does not compile; every kind converts implicitly to the
// generic HGDIOBJ that SelectObject, DeleteObject and GetObject take. Going
// back from HGDIOBJ to a kind takes an explicit cast.
struct HGDIOBJ__ {};  using HGDIOBJ = HGDIOBJ__*;
struct HPEN__ : HGDIOBJ__ {};     using HPEN = HPEN__*;
struct HBRUSH__ : HGDIOBJ__ {};   using HBRUSH = HBRUSH__*;
struct HFONT__ : HGDIOBJ__ {};    using HFONT = HFONT__*;
struct HBITMAP__ : HGDIOBJ__ {};  using HBITMAP = HBITMAP__*;
struct HRGN__ : HGDIOBJ__ {};     using HRGN = HRGN__*;
struct HPALETTE__ : HGDIOBJ__ {}; using HPALETTE = HPALETTE__*;
struct HICON__;  using HICON = HICON__*;
using HCURSOR = HICON;
struct HMENU__;  using HMENU = HMENU__*;
struct HINSTANCE__; using HINSTANCE = HINSTANCE__*;

inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16)); }

struct POINT { LONG x = 0; LONG y = 0; };
struct SIZE { LONG cx = 0; LONG cy = 0; };
struct RECT { LONG left = 0; LONG top = 0; LONG right = 0; LONG bottom = 0; };

// A queued message of a thread's queue (the window's or a worker's).
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// The class library's point and rectangle: the same layout as POINT and RECT,
// right and bottom exclusive.
struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int ax, int ay) : x(ax), y(ay) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(TPoint tl, TPoint br) : Left(tl.x), Top(tl.y), Right(br.x), Bottom(br.y) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int x, int y) { return {x, y}; }
constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
constexpr RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
// The rectangle shrunk by d on every side (grown when d is negative).
constexpr TRect Inset(TRect r, int d) { return TRect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d); }
