// A layer keeps what drawing wrote, exactly: drawn into a layer, polygons
// and lines leave the pixels they leave drawn straight (clipped, with a
// moved origin), pixels written in the colour already there included; the
// layer put again on another picture writes those pixels alone; and it is
// refused where its pixels would be wrong (another clip, origin or size, a
// mixing raster operation, a one-bit target, a layer within a layer).
#include "platform/gdi/DrawLayer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Target {
    Target(int w, int h, int bpp, COLORREF background) : w(w), h(h) {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, UINT(bpp), nullptr);
        old = SelectObject(dc, bm);
        Fill(background);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    void Fill(COLORREF c) {
        SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
        RestoreDC(dc, -1);
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.push_back(GetPixel(dc, x, y));
        RestoreDC(dc, -1);
        return p;
    }
    int w, h;
    HDC dc;
    HBITMAP bm;
    HGDIOBJ old;
};

// Random filled polygons with outlines and lines, some in the background's colour.
void DrawShapes(HDC dc, unsigned seed, COLORREF background) {
    std::mt19937 rnd(seed);
    auto in = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    for (int k = 0; k < 40; ++k) {
        const COLORREF ink = in(0, 3) == 0 ? background : COLORREF(in(0, 0xFFFFFF));
        HPEN pen = CreatePen(in(0, 2) == 0 ? PS_DOT : PS_SOLID, in(0, 3), in(0, 1) ? ink : COLORREF(in(0, 0xFFFFFF)));
        HBRUSH brush = CreateSolidBrush(ink);
        HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
        POINT p[4];
        for (POINT& q : p) q = POINT{in(-20, 120), in(-20, 100)};
        if (k % 3 == 0) {
            MoveToEx(dc, p[0].x, p[0].y, nullptr);
            LineTo(dc, p[1].x, p[1].y);
        } else {
            Polygon(dc, p, 4);
        }
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

void Prepare(HDC dc, HRGN clip, POINT org) {
    SelectClipRgn(dc, clip);
    SetWindowOrgEx(dc, org.x, org.y, nullptr);
}

}  // namespace

TEST(DrawLayer, KeepsWhatDrawingWroteAndPutsThosePixelsAlone) {
    constexpr int W = 100, H = 80;
    constexpr COLORREF kBack = 0x336699;
    for (unsigned round = 0; round < 12; ++round) {
        HRGN clip = round % 3 == 0 ? nullptr : CreateEllipticRgn(5, 3, 90 - int(round), 75);
        if (round % 3 == 2) {
            HRGN hole = CreateRectRgn(30, 20, 50, 60);
            CombineRgn(clip, clip, hole, RGN_DIFF);
            DeleteObject(hole);
        }
        const POINT org{int(round % 4) - 2, int(round % 5) - 2};
        Target straight(W, H, 32, kBack), layered(W, H, 32, kBack);
        Prepare(straight.dc, clip, org);
        Prepare(layered.dc, clip, org);
        DrawShapes(straight.dc, round, kBack);
        HDRAWLAYER layer = CreateDrawLayer();
        ASSERT_TRUE(BeginDrawLayer(layered.dc, layer));
        EXPECT_FALSE(BeginDrawLayer(layered.dc, layer)) << "a layer within a layer";
        DrawShapes(layered.dc, round, kBack);
        ASSERT_TRUE(EndDrawLayer(layered.dc, layer));
        EXPECT_EQ(layered.Pixels(), straight.Pixels()) << "round " << round;

        // Put on another background: the pixels drawing wrote, each in its
        // colour (those in the first background's colour too), and no other.
        constexpr COLORREF kOther = 0x00FF00;
        Target drawnOnOther(W, H, 32, kOther), putOnOther(W, H, 32, kOther);
        Prepare(drawnOnOther.dc, clip, org);
        Prepare(putOnOther.dc, clip, org);
        DrawShapes(drawnOnOther.dc, round, kBack);
        ASSERT_TRUE(PutDrawLayer(putOnOther.dc, layer));
        EXPECT_EQ(putOnOther.Pixels(), drawnOnOther.Pixels()) << "round " << round;

        // Where the pixels would land elsewhere or mix: refused, nothing drawn.
        Target elsewhere(W, H, 32, kOther);
        Prepare(elsewhere.dc, clip, POINT{org.x + 1, org.y});
        EXPECT_FALSE(PutDrawLayer(elsewhere.dc, layer)) << "another origin";
        Prepare(elsewhere.dc, nullptr, org);
        if (clip) {
            EXPECT_FALSE(PutDrawLayer(elsewhere.dc, layer)) << "another clip";
        }
        Prepare(elsewhere.dc, clip, org);
        SetROP2(elsewhere.dc, R2_XORPEN);
        EXPECT_FALSE(PutDrawLayer(elsewhere.dc, layer)) << "a mixing raster operation";
        EXPECT_FALSE(BeginDrawLayer(elsewhere.dc, layer)) << "a mixing raster operation";
        EXPECT_EQ(elsewhere.Pixels(), std::vector<COLORREF>(W * H, kOther));
        Target larger(W + 1, H, 32, kOther), monochrome(W, H, 1, kOther);
        Prepare(larger.dc, clip, org);
        Prepare(monochrome.dc, clip, org);
        EXPECT_FALSE(PutDrawLayer(larger.dc, layer)) << "another size";
        EXPECT_FALSE(PutDrawLayer(monochrome.dc, layer)) << "a one-bit target";
        EXPECT_FALSE(BeginDrawLayer(monochrome.dc, layer)) << "a one-bit target";
        DeleteDrawLayer(layer);
        if (clip) DeleteObject(clip);
    }
    HDRAWLAYER empty = CreateDrawLayer();
    Target t(10, 10, 32, kBack);
    EXPECT_FALSE(PutDrawLayer(t.dc, empty)) << "a layer that holds nothing";
    EXPECT_FALSE(EndDrawLayer(t.dc, empty)) << "a layer not begun";
    DeleteDrawLayer(empty);
}

// A drawing that moves the clip while it draws into a layer is put as far
// as it was seen, and nothing is kept.
TEST(DrawLayer, KeepsNothingWhenTheClipMovesWhileDrawing) {
    Target t(40, 30, 32, 0xFFFFFF);
    HDRAWLAYER layer = CreateDrawLayer();
    ASSERT_TRUE(BeginDrawLayer(t.dc, layer));
    IntersectClipRect(t.dc, 0, 0, 20, 30);
    HBRUSH red = CreateSolidBrush(0x0000FF);
    RECT r{5, 5, 15, 15};
    FillRect(t.dc, &r, red);
    DeleteObject(red);
    EXPECT_FALSE(EndDrawLayer(t.dc, layer));
    EXPECT_EQ(GetPixel(t.dc, 10, 10), COLORREF(0x0000FF));
    EXPECT_FALSE(PutDrawLayer(t.dc, layer));
    DeleteDrawLayer(layer);
}
