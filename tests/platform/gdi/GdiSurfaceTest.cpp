// A window's back buffer when the window is resized: what stays inside keeps
// its pixels, what is new is white, and the whole buffer is to be shown again;
// and in memory the windowing system supplies (shared with the X server).
#include "platform/gdi/GdiSurface.h"
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// Memory as a windowing system would supply it: blocks it can find again,
// each to be given back once.
struct Supplied {
    std::unique_ptr<unsigned char[]> Bits;
    size_t Bytes;
    bool Released = false;
};
std::vector<std::unique_ptr<Supplied>> gSupplied;
bool gRefuse = false;

unsigned char* Supply(size_t bytes, void** handle) {
    if (gRefuse) return nullptr;
    auto block = std::make_unique<Supplied>(Supplied{std::make_unique<unsigned char[]>(bytes), bytes});
    std::memset(block->Bits.get(), 0, bytes);   // as fresh shared memory: black
    *handle = block.get();
    gSupplied.push_back(std::move(block));
    return gSupplied.back()->Bits.get();
}

void Release(void* handle) {
    auto* block = static_cast<Supplied*>(handle);
    EXPECT_FALSE(block->Released) << "a block was given back twice";
    block->Released = true;
}

class SuppliedMemory : public ::testing::Test {
protected:
    void SetUp() override {
        gSupplied.clear();
        gRefuse = false;
        SetGdiSurfaceMemory(&Supply, &Release);
    }
    void TearDown() override { SetGdiSurfaceMemory(nullptr, nullptr); }

    // The pixel as the windowing system reads it from the block: rows of
    // exactly width * 4 bytes, blue first.
    static COLORREF InBlock(const Supplied& block, int width, int x, int y) {
        std::uint32_t v;
        std::memcpy(&v, block.Bits.get() + (size_t(y) * size_t(width) + size_t(x)) * 4, 4);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

TEST_F(SuppliedMemory, SurfacesDrawInTheSuppliedBlocksAndGiveEachBackOnce) {
    GdiSurface* s = CreateGdiSurface(40, 30);
    ASSERT_EQ(gSupplied.size(), 1u);
    EXPECT_EQ(gSupplied[0]->Bytes, size_t(40 * 30 * 4));
    EXPECT_EQ(InBlock(*gSupplied[0], 40, 39, 29), RGB(255, 255, 255)) << "a new surface is white";
    HDC dc = CreateSurfaceDC(s, POINT{0, 0}, nullptr);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) SetPixelV(dc, x, y, Pattern(x, y));
    DeleteDC(dc);
    EXPECT_EQ(InBlock(*gSupplied[0], 40, 13, 21), Pattern(13, 21));

    ResizeGdiSurface(s, 70, 50);
    ASSERT_EQ(gSupplied.size(), 2u);
    EXPECT_TRUE(gSupplied[0]->Released) << "the old block outlived the resize";
    EXPECT_FALSE(gSupplied[1]->Released);
    EXPECT_EQ(InBlock(*gSupplied[1], 70, 13, 21), Pattern(13, 21));
    EXPECT_EQ(InBlock(*gSupplied[1], 70, 39, 29), Pattern(39, 29));
    EXPECT_EQ(InBlock(*gSupplied[1], 70, 40, 29), RGB(255, 255, 255));
    EXPECT_EQ(InBlock(*gSupplied[1], 70, 69, 49), RGB(255, 255, 255));
    EXPECT_EQ(GetGdiSurfacePixel(s, 69, 0), RGB(255, 255, 255));

    DestroyGdiSurface(s);
    EXPECT_TRUE(gSupplied[1]->Released);
}

TEST_F(SuppliedMemory, ARefusedBlockLeavesTheSurfaceOnTheHeap) {
    gRefuse = true;
    GdiSurface* s = CreateGdiSurface(20, 10);
    HDC dc = CreateSurfaceDC(s, POINT{0, 0}, nullptr);
    SetPixelV(dc, 5, 5, RGB(1, 2, 3));
    DeleteDC(dc);
    EXPECT_EQ(GetGdiSurfacePixel(s, 5, 5), RGB(1, 2, 3));
    // Supplied again: the next buffer goes there, keeping the pixels.
    gRefuse = false;
    ResizeGdiSurface(s, 30, 10);
    ASSERT_EQ(gSupplied.size(), 1u);
    EXPECT_EQ(InBlock(*gSupplied[0], 30, 5, 5), RGB(1, 2, 3));
    EXPECT_EQ(InBlock(*gSupplied[0], 30, 25, 5), RGB(255, 255, 255));
    DestroyGdiSurface(s);
    EXPECT_TRUE(gSupplied[0]->Released);
}

}  // namespace
