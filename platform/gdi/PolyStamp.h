// PolyStamp: many copies of one small picture of two inks (a series'
// markers), each at its point with its own pen and brush colour, as drawing
// them one after the other would leave them (a later copy over an earlier
// one, clipped), but each pixel written once.
#pragma once

#include "platform/gdi/WinGdi.h"

// The mask is width x height bytes, row by row: 0 leaves the pixel, 1 takes
// the pen colour, 2 the brush colour; its pixel (originX, originY) goes on
// each point.
struct STAMPMASK {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    const BYTE* bits = nullptr;
};

// colorCount is count (a pen and brush colour each) or 1 (one pair for all).
// Only on a copying (R2_COPYPEN) device context mapped pixel for pixel that
// does not record a metafile: FALSE and nothing drawn otherwise.
BOOL PolyStamp(HDC dc, const STAMPMASK* mask, const POINT* points, int count, const COLORREF* penColors,
               const COLORREF* brushColors, int colorCount);

// The same with the points made a block at a time by a call, so that a long
// series' points need no array of their own: Points(Context, First, Count,
// Out) writes points First .. First + Count - 1 to Out[0 .. Count - 1].
using STAMPPOINTSPROC = void (*)(void* context, int first, int count, POINT* out);
BOOL PolyStampBy(HDC dc, const STAMPMASK* mask, STAMPPOINTSPROC points, void* context, int count,
                 const COLORREF* penColors, const COLORREF* brushColors, int colorCount);

// The points of a pass that can show at all: those whose stamp the later
// stamps do not cover whole (pixels the mask inks, whatever their ink), in
// order, copied to Keep (room for Count points); returns how many. Whatever
// the device context, its clip and the colours, a stamp left out would
// write nothing. -1 (nothing copied) for a bad argument.
int PolyStampShowing(const STAMPMASK* mask, const POINT* points, int count, POINT* keep);

// Solid rectangles [left, right) x [top, bottom), each in its colour, in
// order (a later one over an earlier one), clipped: what FillRect with a
// solid brush of each colour in turn leaves, without a brush a rectangle.
// Empty rectangles draw nothing. The same device contexts as PolyStamp only:
// FALSE and nothing drawn otherwise.
BOOL PolyFillRects(HDC dc, const RECT* rects, const COLORREF* colors, int count);
