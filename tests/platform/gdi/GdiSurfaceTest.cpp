// A window's back buffer when the window is resized: what stays inside keeps
// its pixels, what is new is white, and the whole buffer is to be shown again.
#include "platform/gdi/GdiSurface.h"
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

namespace {

COLORREF Pattern(int x, int y) { return RGB(x * 7 % 256, y * 5 % 256, (x + y) % 256); }

struct SurfaceCase {
    int fromW, fromH, toW, toH;
};

class GdiSurfaceResize : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(GdiSurfaceResize, KeepsWhatStaysInsideAndWhitensTheRest) {
    const SurfaceCase c = GetParam();
    GdiSurface* s = CreateGdiSurface(c.fromW, c.fromH);
    HDC dc = CreateSurfaceDC(s, POINT{0, 0}, nullptr);
    for (int y = 0; y < c.fromH; ++y)
        for (int x = 0; x < c.fromW; ++x) SetPixelV(dc, x, y, Pattern(x, y));
    DeleteDC(dc);
    RECT dirty;
    TakeGdiSurfaceDirtyRect(s, &dirty);

    ResizeGdiSurface(s, c.toW, c.toH);
    ASSERT_EQ(GdiSurfaceWidth(s), c.toW);
    ASSERT_EQ(GdiSurfaceHeight(s), c.toH);
    int wrong = 0;
    for (int y = 0; y < c.toH; ++y)
        for (int x = 0; x < c.toW; ++x) {
            const COLORREF want = x < c.fromW && y < c.fromH ? Pattern(x, y) : RGB(255, 255, 255);
            if (GetGdiSurfacePixel(s, x, y) != want && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << GetGdiSurfacePixel(s, x, y);
        }
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(TakeGdiSurfaceDirtyRect(s, &dirty));
    EXPECT_EQ(dirty.left, 0);
    EXPECT_EQ(dirty.top, 0);
    EXPECT_EQ(dirty.right, c.toW);
    EXPECT_EQ(dirty.bottom, c.toH);
    DestroyGdiSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GdiSurfaceResize,
                         ::testing::Values(SurfaceCase{40, 30, 70, 50},    // larger both ways
                                           SurfaceCase{40, 30, 25, 12},    // smaller both ways
                                           SurfaceCase{40, 30, 60, 20},    // wider, lower
                                           SurfaceCase{40, 30, 17, 45},    // narrower, higher
                                           SurfaceCase{1, 1, 3, 2}));

}  // namespace
