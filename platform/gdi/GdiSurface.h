// GdiSurface: the window manager's side of the drawing layer. A surface is
// the 32-bit back buffer of one top-level window; device contexts on it are
// placed at a window's position (the device origin) and limited by a
// device-space region (the visible part of the window, or its update region).
// Drawing marks the touched area dirty so the window manager can present it
// without invalidating anything.
#pragma once

#include "platform/gdi/WinGdi.h"

#include <cstddef>

struct GdiSurface;

// Where new surfaces keep their pixels: a windowing system that reads
// them in place (shared memory) supplies the memory. allocate returns null
// (the process heap serves then) or memory of the size asked, with a handle
// that release gets back when the pixels go. Both null: the heap.
using GdiSurfaceAllocate = unsigned char* (*)(size_t bytes, void** handle);
using GdiSurfaceRelease = void (*)(void* handle);
void SetGdiSurfaceMemory(GdiSurfaceAllocate allocate, GdiSurfaceRelease release);

// A new surface is white. Sizes below 1 are taken as 1.
GdiSurface* CreateGdiSurface(int width, int height);
void DestroyGdiSurface(GdiSurface* surface);
// Keeps the pixels that still fit; the new area is white.
void ResizeGdiSurface(GdiSurface* surface, int width, int height);
int GdiSurfaceWidth(const GdiSurface* surface);
int GdiSurfaceHeight(const GdiSurface* surface);

// A device context drawing on the surface. origin: where the DC's device
// (0,0) lies on the surface (a child window's offset within its top-level
// window). systemClip: in the DC's device coordinates, copied; nullptr means
// the whole surface. The DC's own clip (SelectClipRgn and friends) is always
// intersected with it. Free it with DeleteDC.
HDC CreateSurfaceDC(GdiSurface* surface, POINT origin, HRGN systemClip);
// Replaces the system clip of a surface DC (for example with the update region
// at BeginPaint); nullptr means the whole surface.
void SetSurfaceDCSystemClip(HDC dc, HRGN systemClip);
// The surface a DC draws on, or nullptr for memory and recording DCs.
GdiSurface* GetSurfaceOfDC(HDC dc);
// The window a surface DC belongs to went away: the DC stays valid for its
// holder (until DeleteDC), but everything drawn on it reaches nothing.
void DetachSurfaceDC(HDC dc);

// Union of the areas drawn since the last call, in surface coordinates;
// returns FALSE (and an empty rect) when nothing was drawn.
BOOL TakeGdiSurfaceDirtyRect(GdiSurface* surface, RECT* dirty);

COLORREF GetGdiSurfacePixel(const GdiSurface* surface, int x, int y);  // CLR_INVALID outside
// Writes the surface as a PNG file; the path is UTF-8. FALSE on failure.
BOOL SaveGdiSurfaceToPng(const GdiSurface* surface, const char* utf8Path);
