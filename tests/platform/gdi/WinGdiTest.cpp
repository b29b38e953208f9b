// The drawing rules of device contexts, pixel by pixel: line ends, shape
// edges, mix modes, hatch phase, pattern colours, text alignment, device-space
// clipping, blit raster operations, monochrome conversion, XOR drawings that
// undo themselves and the classic frame drawings.
#include "platform/gdi/GdiSurface.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <type_traits>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A white 32-bit memory DC.
class Canvas32 {
public:
    Canvas32(int w, int h) : w_(w), h_(h) {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bm);
    }
    ~Canvas32() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const {
        // Read through a fresh DC state: no clip, no mapping.
        SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        COLORREF c = GetPixel(dc, x, y);
        RestoreDC(dc, -1);
        return c;
    }
    // Rows of the picture: '.' white, '#' black, 'o' any other colour.
    std::vector<std::string> Picture(int x0, int y0, int x1, int y1) const {
        std::vector<std::string> rows;
        for (int y = y0; y < y1; ++y) {
            std::string r;
            for (int x = x0; x < x1; ++x) {
                COLORREF c = At(x, y);
                r += c == 0xFFFFFF ? '.' : c == 0 ? '#' : 'o';
            }
            rows.push_back(r);
        }
        return rows;
    }
    // The bounding box of non-white pixels (right/bottom exclusive).
    RECT Ink() const {
        RECT r{w_, h_, -1, -1};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (At(x, y) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    void Clear(COLORREF c = 0xFFFFFF) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w_, h_};
        SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &r, b);
        RestoreDC(dc, -1);
        DeleteObject(b);
    }
    HDC dc;
    HBITMAP bm;
    HGDIOBJ old;
    int w_, h_;
};

std::vector<std::string> Rows(std::initializer_list<const char*> rows) { return {rows.begin(), rows.end()}; }

}  // namespace

TEST(DeviceContext, DefaultsAreTheReferenceOnes) {
    Canvas32 c(4, 4);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetBkColor(c.dc), 0xFFFFFFu);
    EXPECT_EQ(GetTextColor(c.dc), 0u);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetTextAlign(c.dc), 0u);
    EXPECT_EQ(GetPolyFillMode(c.dc), ALTERNATE);
    EXPECT_EQ(GetArcDirection(c.dc), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
    POINT p{9, 9};
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, r), 0);
    DeleteObject(r);
}

TEST(DeviceContext, LinesLeaveOutTheirLastPixel) {
    struct Case { int x0, y0, x1, y1; std::vector<std::string> picture; };
    const Case cases[] = {
        {0, 0, 5, 0, Rows({"#####.", "......"})},
        {5, 1, 0, 1, Rows({"......", ".#####"})},
        {0, 0, 0, 2, Rows({"#.....", "#....."})},
        {0, 0, 2, 2, Rows({"#.....", ".#...."})},
        {3, 0, 3, 0, Rows({"......", "......"})},   // zero length draws nothing
    };
    for (const auto& k : cases) {
        Canvas32 c(6, 2);
        MoveToEx(c.dc, k.x0, k.y0, nullptr);
        LineTo(c.dc, k.x1, k.y1);
        EXPECT_EQ(c.Picture(0, 0, 6, 2), k.picture) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
        POINT p;
        GetCurrentPositionEx(c.dc, &p);
        EXPECT_EQ(p.x, k.x1);
        EXPECT_EQ(p.y, k.y1);
    }
}

TEST(DeviceContext, FarCoordinatesAreClippedExactly) {
    Canvas32 c(8, 3);
    MoveToEx(c.dc, -100000000, 1, nullptr);
    LineTo(c.dc, 100000000, 1);
    EXPECT_EQ(c.Picture(0, 0, 8, 3), Rows({"........", "########", "........"}));
    // A steep line far outside keeps its slope: one pixel per row inside.
    Canvas32 d(4, 4);
    MoveToEx(d.dc, 1, -60000000, nullptr);
    LineTo(d.dc, 1, 60000000);
    EXPECT_EQ(d.Picture(0, 0, 4, 4), Rows({".#..", ".#..", ".#..", ".#.."}));
}

TEST(DeviceContext, RectangleEdgesAndFills) {
    Canvas32 c(7, 6);
    HBRUSH gray = CreateSolidBrush(0x808080);
    SelectObject(c.dc, gray);
    Rectangle(c.dc, 1, 1, 6, 5);   // pen on columns 1 and 5, rows 1 and 4
    EXPECT_EQ(c.Picture(0, 0, 7, 6), Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));
    c.Clear();
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 1, 1, 6, 5);   // without a pen: L..R-2 x T..B-2
    EXPECT_EQ(c.Picture(0, 0, 7, 6), Rows({".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}));
    c.Clear();
    SetROP2(c.dc, R2_NOT);          // FillRect ignores the mix mode
    RECT r{1, 1, 6, 5};
    FillRect(c.dc, &r, gray);
    EXPECT_EQ(c.Picture(0, 0, 7, 6), Rows({".......", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", "......."}));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(gray);
}

TEST(DeviceContext, EllipseFitsInsideTheBox) {
    Canvas32 c(20, 20);
    Ellipse(c.dc, 2, 3, 15, 12);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 3);
    EXPECT_EQ(ink.right, 15);
    EXPECT_EQ(ink.bottom, 12);
    // Filled with the white brush inside, black outline: the centre stays white.
    EXPECT_EQ(c.At(8, 7), 0xFFFFFFu);
    EXPECT_EQ(c.At(2, 7), 0u);
    EXPECT_EQ(c.At(14, 7), 0u);
}

namespace {

// A white 32-bit DIB section whose pixels are read straight from its bits.
struct DibCanvas {
    DibCanvas(int width, int height) : w(width), h(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bm);
        std::fill(bits, bits + size_t(w) * size_t(h), 0xFFFFFFFFu);
    }
    ~DibCanvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
    bool Ink(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && (bits[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu) != 0xFFFFFFu; }
    // The black pen's ellipse, with a black inside or none.
    void Ring(const RECT& b, bool filled) {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(filled ? BLACK_BRUSH : NULL_BRUSH));
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    // The inked pixels of the box, as rows of '#' and '.'.
    std::vector<std::string> Picture(const RECT& b) const {
        std::vector<std::string> rows;
        for (int y = b.top; y < b.bottom; ++y) {
            std::string r;
            for (int x = b.left; x < b.right; ++x) r += Ink(x, y) ? '#' : '.';
            rows.push_back(r);
        }
        return rows;
    }
    int w, h;
    HBITMAP bm;
    HDC dc;
    HGDIOBJ old;
    std::uint32_t* bits = nullptr;
};

RECT Moved(const RECT& b, int dx, int dy) { return RECT{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }

// Sizes of one width or one height with another, small and large, odd and
// even: a ring of one size drawn in place of another shows.
const RECT kRingBoxes[] = {{10, 10, 50, 42}, {10, 10, 51, 42}, {10, 10, 50, 43}, {10, 10, 50, 41},
                           {5, 7, 305, 227}, {5, 7, 227, 305}, {30, 20, 91, 115}, {2, 3, 400, 67},
                           {40, 40, 47, 140}};

}  // namespace

TEST(DeviceContext, AThinRingIsTheEdgeOfItsFilledEllipse) {
    // The 1-pixel outline is the ellipse's pixels with a 4-neighbour outside it.
    for (const RECT& b : kRingBoxes) {
        DibCanvas filled(420, 320), ring(420, 320);
        filled.Ring(b, true);
        ring.Ring(b, false);
        int inked = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 420; ++x) {
                const bool in = filled.Ink(x, y);
                const bool edge = in && !(filled.Ink(x - 1, y) && filled.Ink(x + 1, y) && filled.Ink(x, y - 1) && filled.Ink(x, y + 1));
                ASSERT_EQ(ring.Ink(x, y), edge) << b.right - b.left << "x" << b.bottom - b.top << " at " << x << "," << y;
                inked += in;
            }
        EXPECT_GT(inked, 0);
    }
}

TEST(DeviceContext, ARingOfOneSizeIsTheSameWhereverWheneverAndOnWhicheverThreadItIsDrawn) {
    std::vector<std::vector<std::string>> first;
    for (const RECT& b : kRingBoxes) {
        DibCanvas c(420, 320);
        c.Ring(b, false);
        first.push_back(c.Picture(b));
        // The ring touches its box's four sides and stays inside it.
        const std::vector<std::string>& p = first.back();
        const auto inked = [](const std::string& row) { return row.find('#') != std::string::npos; };
        EXPECT_TRUE(inked(p.front()) && inked(p.back())) << b.right - b.left << "x" << b.bottom - b.top;
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const std::string& r) { return r.front() == '#'; }));
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const std::string& r) { return r.back() == '#'; }));
    }
    // Many other sizes in between, so each size's rows are worked out anew
    // or taken from what was kept, and the sizes crowd each other out.
    {
        DibCanvas c(420, 320);
        for (int k = 0; k < 150; ++k) c.Ring(RECT{0, 0, 60 + k, 40 + 2 * k}, false);
    }
    auto check = [&](const char* when, bool backwards) {
        const size_t n = std::size(kRingBoxes);
        for (size_t k = 0; k < n; ++k) {
            const size_t i = backwards ? n - 1 - k : k;
            const RECT& b = kRingBoxes[i];
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{-30, -25}, std::pair{13, 200}}) {
                DibCanvas c(420, 320);
                const RECT m = Moved(b, dx, dy);
                c.Ring(m, false);
                // Where the moved ring leaves the canvas, only its part on it is compared.
                std::vector<std::string> want = first[i], got = c.Picture(m);
                for (int y = 0; y < int(want.size()); ++y)
                    for (int x = 0; x < int(want[size_t(y)].size()); ++x)
                        if (m.left + x < 0 || m.top + y < 0 || m.left + x >= 420 || m.top + y >= 320)
                            want[size_t(y)][size_t(x)] = '.';
                EXPECT_EQ(got, want) << when << ": " << b.right - b.left << "x" << b.bottom - b.top << " moved by " << dx << "," << dy;
                int outside = 0;
                for (int y = 0; y < 320; ++y)
                    for (int x = 0; x < 420; ++x) outside += c.Ink(x, y) && (x < m.left || x >= m.right || y < m.top || y >= m.bottom);
                EXPECT_EQ(outside, 0) << when << ": " << b.right - b.left << "x" << b.bottom - b.top << " moved by " << dx << "," << dy;
            }
        }
    };
    check("again", false);
    std::thread fresh([&] { check("on a new thread, sizes in the other order", true); });
    fresh.join();
}

TEST(DeviceContext, ARingCutByAClipOfManyRectanglesKeepsItsPixelsInside) {
    // A clip of two rectangles side by side with a gap: the ring's pixels in
    // them, none in the gap, as the same ring without a clip has them.
    for (const RECT& b : kRingBoxes) {
        DibCanvas whole(420, 320), cut(420, 320);
        whole.Ring(b, false);
        HRGN left = CreateRectRgn(0, 0, 100, 320), right = CreateRectRgn(120, 30, 420, 320);
        CombineRgn(left, left, right, RGN_OR);
        SelectClipRgn(cut.dc, left);
        DeleteObject(left);
        DeleteObject(right);
        cut.Ring(b, false);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 420; ++x) {
                const bool inClip = x < 100 || (x >= 120 && y >= 30);
                ASSERT_EQ(cut.Ink(x, y), inClip && whole.Ink(x, y)) << b.right - b.left << "x" << b.bottom - b.top << " at " << x << "," << y;
            }
    }
}

TEST(DeviceContext, PolygonFillFollowsTheTopLeftRule) {
    Canvas32 c(6, 6);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    POINT sq[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Polygon(c.dc, sq, 4);
    EXPECT_EQ(c.Picture(0, 0, 6, 6), Rows({"####..", "####..", "####..", "####..", "......", "......"}));
    // A self-overlapping star: ALTERNATE leaves the middle, WINDING fills it.
    POINT star[] = {{0, 0}, {6, 0}, {6, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 6}, {0, 6}};
    c.Clear();
    SetPolyFillMode(c.dc, ALTERNATE);
    Polygon(c.dc, star, 8);
    EXPECT_EQ(c.At(3, 3), 0xFFFFFFu);
    c.Clear();
    SetPolyFillMode(c.dc, WINDING);
    Polygon(c.dc, star, 8);
    EXPECT_EQ(c.At(3, 3), 0u);
}

TEST(DeviceContext, MixModesFollowTheTable) {
    const COLORREF P = 0x00F0CC33, D = 0x0055AA0F;
    struct Case { int rop; COLORREF expect; };
    const Case cases[] = {
        {R2_BLACK, 0}, {R2_NOTMERGEPEN, ~(P | D)}, {R2_MASKNOTPEN, ~P & D}, {R2_NOTCOPYPEN, ~P},
        {R2_MASKPENNOT, P & ~D}, {R2_NOT, ~D}, {R2_XORPEN, P ^ D}, {R2_NOTMASKPEN, ~(P & D)},
        {R2_MASKPEN, P & D}, {R2_NOTXORPEN, ~(P ^ D)}, {R2_NOP, D}, {R2_MERGENOTPEN, ~P | D},
        {R2_COPYPEN, P}, {R2_MERGEPENNOT, P | ~D}, {R2_MERGEPEN, P | D}, {R2_WHITE, 0xFFFFFF},
    };
    for (const auto& k : cases) {
        Canvas32 c(3, 1);
        c.Clear(D);
        HPEN pen = CreatePen(PS_SOLID, 1, P);
        SelectObject(c.dc, pen);
        SetROP2(c.dc, k.rop);
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 2, 0);
        EXPECT_EQ(c.At(1, 0), k.expect & 0xFFFFFF) << "mode " << k.rop;
        EXPECT_EQ(c.At(2, 0), D) << "end pixel, mode " << k.rop;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(DeviceContext, HatchesStartAtTheBrushOriginAndFollowTheBackgroundMode) {
    Canvas32 c(8, 8);
    HBRUSH h = CreateHatchBrush(HS_FDIAGONAL, 0);
    RECT r{0, 0, 8, 8};
    SetBkColor(c.dc, 0x808080);
    FillRect(c.dc, &r, h);
    // "\": the line runs from the top-left corner; gaps take the background.
    EXPECT_EQ(c.At(0, 0), 0u);
    EXPECT_EQ(c.At(3, 3), 0u);
    EXPECT_EQ(c.At(1, 0), 0x808080u);
    c.Clear();
    SetBkMode(c.dc, TRANSPARENT);
    SetBrushOrgEx(c.dc, 1, 0, nullptr);
    FillRect(c.dc, &r, h);
    EXPECT_EQ(c.At(1, 0), 0u);            // moved one pixel right
    EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);     // gaps untouched
    DeleteObject(h);
}

TEST(DeviceContext, MonochromePatternBrushesUseTextAndBackgroundColours) {
    // A 2x2 checker: bit 1 at (0,0) and (1,1).
    const unsigned char bits[] = {0x80, 0x00, 0x40, 0x00};
    HBITMAP pat = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH b = CreatePatternBrush(pat);
    Canvas32 c(4, 2);
    SetTextColor(c.dc, 0x0000FF);
    SetBkColor(c.dc, 0x00FF00);
    RECT r{0, 0, 4, 2};
    FillRect(c.dc, &r, b);
    EXPECT_EQ(c.At(0, 0), 0x00FF00u);   // 1 bits: background colour
    EXPECT_EQ(c.At(1, 0), 0x0000FFu);   // 0 bits: text colour
    EXPECT_EQ(c.At(2, 0), 0x00FF00u);   // tiled from the device origin
    EXPECT_EQ(c.At(3, 1), 0x00FF00u);
    DeleteObject(b);
    DeleteObject(pat);
}

TEST(DeviceContext, CosmeticDotsContinueAlongAPolylineAndFillGapsWhenOpaque) {
    Canvas32 c(12, 1);
    HPEN dot = CreatePen(PS_DOT, 0, 0);
    SelectObject(c.dc, dot);
    SetBkColor(c.dc, 0x808080);
    POINT pts[] = {{0, 0}, {4, 0}, {12, 0}};
    Polyline(c.dc, pts, 3);
    EXPECT_EQ(c.Picture(0, 0, 12, 1), Rows({"###ooo###ooo"}));
    c.Clear();
    SetBkMode(c.dc, TRANSPARENT);
    Polyline(c.dc, pts, 3);
    EXPECT_EQ(c.Picture(0, 0, 12, 1), Rows({"###...###..."}));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

TEST(DeviceContext, WidePenLeavesARoundDotForAZeroLengthLine) {
    Canvas32 c(12, 12);
    HPEN wide = CreatePen(PS_SOLID, 6, 0);
    SelectObject(c.dc, wide);
    MoveToEx(c.dc, 6, 6, nullptr);
    LineTo(c.dc, 6, 6);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.right - ink.left, 6);
    EXPECT_EQ(ink.bottom - ink.top, 6);
    EXPECT_EQ(c.At(6, 6), 0u);
    EXPECT_EQ(c.At(ink.left, ink.top), 0xFFFFFFu);   // round, not square
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

// A wide pen is centred on the pixels of the 1-pixel line: an odd width w
// covers (w-1)/2 pixels on each side, an even width gives its extra pixel to
// the top and left side.
TEST(DeviceContext, WidePensAreCentredOnTheOnePixelLine) {
    struct Case {
        const char* what;
        bool geometricFlat;   // else a plain pen (round caps)
        int width, x0, y0, x1, y1;
        RECT ink;             // right and bottom exclusive
        bool cornersEmpty;
    } cases[] = {
        {"width 3 across at y 18", false, 3, 4, 18, 20, 18, {3, 17, 22, 20}, false},
        {"width 3 down at x 6", false, 3, 6, 4, 6, 20, {5, 3, 8, 22}, false},
        {"flat width 5 across at y 12", true, 5, 2, 12, 20, 12, {2, 10, 20, 15}, false},
        {"flat width 5 down at x 12", true, 5, 12, 2, 12, 20, {10, 2, 15, 20}, false},
        {"round dot width 5 at (10,10)", false, 5, 10, 10, 10, 10, {8, 8, 13, 13}, true},
        {"flat width 2 across at y 10", true, 2, 2, 10, 20, 10, {2, 9, 20, 11}, false},
        {"flat width 2 down at x 10", true, 2, 10, 2, 10, 20, {9, 2, 11, 20}, false},
        {"flat width 4 across at y 12", true, 4, 2, 12, 20, 12, {2, 10, 20, 14}, false},
        {"flat width 4 down at x 12", true, 4, 12, 2, 12, 20, {10, 2, 14, 20}, false},
    };
    for (const Case& k : cases) {
        Canvas32 c(30, 30);
        LOGBRUSH lb{BS_SOLID, 0, 0};
        HPEN pen = k.geometricFlat ? ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, DWORD(k.width), &lb, 0, nullptr)
                                   : CreatePen(PS_SOLID, k.width, 0);
        HGDIOBJ old = SelectObject(c.dc, pen);
        MoveToEx(c.dc, k.x0, k.y0, nullptr);
        LineTo(c.dc, k.x1, k.y1);
        RECT ink = c.Ink();
        EXPECT_EQ(ink.left, k.ink.left) << k.what;
        EXPECT_EQ(ink.top, k.ink.top) << k.what;
        EXPECT_EQ(ink.right, k.ink.right) << k.what;
        EXPECT_EQ(ink.bottom, k.ink.bottom) << k.what;
        if (k.cornersEmpty) {
            EXPECT_EQ(c.Picture(k.ink.left, k.ink.top, k.ink.right, k.ink.bottom),
                      Rows({".###.", "#####", "#####", "#####", ".###."})) << k.what;
        }
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

// Filling a widened path inks the pixels that stroking the path does.
TEST(DeviceContext, AWidenedPathFillsWhereTheWidePenStrokes) {
    for (int width : {3, 4}) {
        Canvas32 c(30, 30);
        HPEN pen = CreatePen(PS_SOLID, width, 0);
        HGDIOBJ oldPen = SelectObject(c.dc, pen);
        HGDIOBJ oldBrush = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        auto record = [&] {
            BeginPath(c.dc);
            MoveToEx(c.dc, 4, 18, nullptr);
            LineTo(c.dc, 20, 18);
            EndPath(c.dc);
        };
        record();
        StrokePath(c.dc);
        const std::vector<std::string> stroked = c.Picture(0, 12, 30, 24);
        c.Clear();
        record();
        WidenPath(c.dc);
        FillPath(c.dc);
        EXPECT_EQ(c.Picture(0, 12, 30, 24), stroked) << width;
        SelectObject(c.dc, oldBrush);
        SelectObject(c.dc, oldPen);
        DeleteObject(pen);
    }
}

// A wide arc follows the same ring as the wide ellipse outline of its box.
TEST(DeviceContext, WideArcLiesOnTheRingOfTheWideEllipse) {
    // width, and the wide ellipse's box for the box (5,5)-(26,26)
    struct Case { int width; RECT ink; } cases[] = {{3, {4, 4, 27, 27}}, {4, {3, 3, 27, 27}}};
    for (const Case& k : cases) {
        Canvas32 c(32, 32);
        HPEN pen = CreatePen(PS_SOLID, k.width, 0);
        HGDIOBJ old = SelectObject(c.dc, pen);
        SelectObject(c.dc, GetStockObject(NULL_BRUSH));
        Ellipse(c.dc, 5, 5, 26, 26);
        RECT ellipse = c.Ink();
        EXPECT_EQ(ellipse.left, k.ink.left) << k.width;
        EXPECT_EQ(ellipse.right, k.ink.right) << k.width;
        c.Clear();
        Arc(c.dc, 5, 5, 26, 26, 25, 15, 25, 15);   // the whole circle
        RECT arc = c.Ink();
        EXPECT_EQ(arc.left, ellipse.left) << k.width;
        EXPECT_EQ(arc.top, ellipse.top) << k.width;
        EXPECT_EQ(arc.right, ellipse.right) << k.width;
        EXPECT_EQ(arc.bottom, ellipse.bottom) << k.width;
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

TEST(DeviceContext, ArcsRunCounterClockwiseBetweenTheRays) {
    Canvas32 c(21, 21);
    // From the right (3 o'clock) to the top (12 o'clock): the upper-right quarter.
    Arc(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.bottom, 12);
    c.Clear();
    SetArcDirection(c.dc, AD_CLOCKWISE);
    Arc(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);   // the other three quarters
    ink = c.Ink();
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.bottom, 21);
}

TEST(DeviceContext, ClipStaysInDeviceSpaceWhenTheViewportMoves) {
    Canvas32 c(20, 20);
    IntersectClipRect(c.dc, 0, 0, 10, 10);
    SetViewportOrgEx(c.dc, 5, 5, nullptr);
    RECT r{0, 0, 20, 20};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.At(4, 4), 0xFFFFFFu);   // before the viewport origin
    EXPECT_EQ(c.At(5, 5), 0u);
    EXPECT_EQ(c.At(9, 9), 0u);
    EXPECT_EQ(c.At(10, 10), 0xFFFFFFu); // the clip did not move with the viewport
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -5);            // logical units
    EXPECT_EQ(box.right, 5);
}

TEST(DeviceContext, SaveAndRestoreIncludeTheClip) {
    Canvas32 c(10, 10);
    int saved = SaveDC(c.dc);
    EXPECT_EQ(saved, 1);
    ExcludeClipRect(c.dc, 0, 0, 5, 10);
    SetBkColor(c.dc, 0x123456);
    EXPECT_TRUE(RestoreDC(c.dc, saved));
    EXPECT_EQ(GetBkColor(c.dc), 0xFFFFFFu);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, r), 0);
    DeleteObject(r);
    EXPECT_FALSE(RestoreDC(c.dc, 1));   // nothing left to restore
}

TEST(Regions, CombineModesAndPointTests) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    struct Case { int mode; int type; POINT in, out; };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5}, {4, 4}},
        {RGN_OR, COMPLEXREGION, {14, 14}, {14, 0}},
        {RGN_XOR, COMPLEXREGION, {0, 0}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {0, 9}, {9, 9}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}},   // right and bottom excluded
    };
    for (const auto& k : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type) << k.mode;
        EXPECT_TRUE(PtInRegion(d, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(d, k.out.x, k.out.y)) << k.mode;
    }
    HRGN e = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(e, 5, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    DeleteObject(a); DeleteObject(b); DeleteObject(d); DeleteObject(e);
}

TEST(Objects, HandlesOfDeletedObjectsFailLikeUnknownOnes) {
    // An object used after DeleteObject is refused, never read. (Everything
    // is made before the deletes: a new object may take a freed one's handle,
    // as handles are reused by the classic calls too.)
    Canvas32 c(4, 4);
    HRGN r = CreateRectRgn(1, 2, 30, 40), live = CreateRectRgn(0, 0, 5, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    HBRUSH brush = CreateSolidBrush(0x00FF00);
    RECT box{};
    ASSERT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    ASSERT_TRUE(DeleteObject(r));
    ASSERT_TRUE(DeleteObject(pen));
    ASSERT_TRUE(DeleteObject(brush));

    box = RECT{7, 7, 7, 7};
    EXPECT_EQ(GetRgnBox(r, &box), ERROR);
    EXPECT_EQ(box.left, 7);   // left as it was
    EXPECT_FALSE(PtInRegion(r, 5, 5));
    EXPECT_EQ(OffsetRgn(r, 1, 1), ERROR);
    EXPECT_EQ(CombineRgn(live, r, live, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(r, live, live, RGN_OR), ERROR);
    EXPECT_EQ(GetObjectType(r), 0u);
    EXPECT_FALSE(DeleteObject(r));   // a second delete fails instead of freeing twice

    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    LOGPEN lp;
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
    const RECT all{0, 0, 4, 4};
    EXPECT_EQ(FillRect(c.dc, &all, brush), 0);
    EXPECT_EQ(c.At(1, 1), 0xFFFFFFu);
    // A dead region is no clip to select; the clip stays as it was.
    ASSERT_EQ(SelectClipRgn(c.dc, live), SIMPLEREGION);
    EXPECT_EQ(SelectClipRgn(c.dc, r), ERROR);
    RECT clip{};
    EXPECT_EQ(GetClipBox(c.dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 4);
    EXPECT_EQ(clip.bottom, 4);
    DeleteObject(live);
}

TEST(Blits, TernaryRasterOperations) {
    const COLORREF S = 0x00F0CC33, D = 0x0055AA0F, P = 0x00123456;
    struct Case { DWORD rop; COLORREF expect; };
    const Case cases[] = {
        {SRCCOPY, S}, {SRCAND, S & D}, {SRCPAINT, S | D}, {SRCINVERT, S ^ D},
        {MERGEPAINT, ~S | D}, {PATCOPY, P}, {PATINVERT, P ^ D}, {DSTINVERT, ~D},
        {BLACKNESS, 0}, {WHITENESS, 0xFFFFFF}, {NOTSRCCOPY, ~S},
        {0x00B8074Au, ((D ^ P) & S) ^ P},   // PSDPxax, from the code's bits alone
    };
    for (const auto& k : cases) {
        Canvas32 src(2, 2), dst(2, 2);
        src.Clear(S);
        dst.Clear(D);
        HBRUSH b = CreateSolidBrush(P);
        SelectObject(dst.dc, b);
        BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, k.rop);
        EXPECT_EQ(dst.At(0, 0), k.expect & 0xFFFFFF) << std::hex << k.rop;
        EXPECT_EQ(dst.At(1, 1), D) << std::hex << k.rop;
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
}

// A copy of a whole bitmap onto another of its size is its own picture from
// then on: drawing on either side, painting one over whole, or writing
// through a pointer into a DIB section's pixels never shows on the other, and
// a DIB section's pointer keeps showing the bitmap's pixels.
TEST(Blits, AWholeCopyStaysApartFromItsSource) {
    constexpr int W = 6, H = 4;
    const COLORREF red = 0x0000FF, blue = 0xFF0000;
    auto paint = [](Canvas32& c) {
        c.Clear();
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, W, 1);
    };
    const auto picture = Rows({"......", "######", "......", "......"});
    {
        Canvas32 src(W, H), dst(W, H);
        paint(src);
        dst.Clear(red);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(dst.Picture(0, 0, W, H), picture);
        MoveToEx(src.dc, 2, 0, nullptr);
        LineTo(src.dc, 2, H);
        EXPECT_EQ(dst.Picture(0, 0, W, H), picture);
        EXPECT_EQ(src.Picture(0, 0, W, H), Rows({"..#...", "######", "..#...", "..#..."}));
        MoveToEx(dst.dc, 0, 3, nullptr);
        LineTo(dst.dc, W, 3);
        EXPECT_EQ(src.Picture(0, 0, W, H), Rows({"..#...", "######", "..#...", "..#..."}));
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SRCCOPY));
        src.Clear(blue);   // painted over whole, as a chart starts its picture
        EXPECT_EQ(dst.Picture(0, 0, W, H), Rows({"..#...", "######", "..#...", "..#..."}));
        EXPECT_EQ(src.At(0, 0), blue);
        EXPECT_EQ(src.At(W - 1, H - 1), blue);
    }
    // DIB sections on either side of the copy.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = W;
    info.bmiHeader.biHeight = -H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib && bits);
    HDC dibDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dibDC, dib);
    auto* px = static_cast<std::uint32_t*>(bits);
    {
        Canvas32 src(W, H);
        paint(src);
        ASSERT_TRUE(BitBlt(dibDC, 0, 0, W, H, src.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(px[W * 1] & 0xFFFFFFu, 0u);          // the copy shows through the pointer
        EXPECT_EQ(px[0] & 0xFFFFFFu, 0xFFFFFFu);
        src.Clear(blue);
        EXPECT_EQ(px[W * 1] & 0xFFFFFFu, 0u);
    }
    {
        Canvas32 dst(W, H);
        dst.Clear(red);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, W, H, dibDC, 0, 0, SRCCOPY));
        px[0] = 0xFF00FF00u;                            // written behind the DC's back
        EXPECT_EQ(dst.At(0, 0), 0xFFFFFFu);
        EXPECT_EQ(GetPixel(dibDC, 0, 0), 0x00FF00u);
    }
    SelectObject(dibDC, old);
    DeleteDC(dibDC);
    DeleteObject(dib);
}

TEST(Blits, InvertingOperationsUndoThemselves) {
    Canvas32 src(4, 4), dst(4, 4);
    src.Clear(0x336699);
    dst.Clear(0xC0FFEE);
    HBRUSH b = CreateHatchBrush(HS_CROSS, 0x0000FF);
    SelectObject(dst.dc, b);
    for (DWORD rop : {SRCINVERT, PATINVERT, DSTINVERT}) {
        BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, rop);
        BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, rop);
        EXPECT_EQ(dst.Picture(0, 0, 4, 4), Rows({"oooo", "oooo", "oooo", "oooo"}));
        EXPECT_EQ(dst.At(2, 2), 0xC0FFEEu) << std::hex << rop;
    }
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}

TEST(Blits, MonochromeAndColourConvertThroughTheBackgroundColours) {
    // Colour -> mono: pixels equal to the source's background become 1 (white).
    Canvas32 src(2, 1);
    SetPixel(src.dc, 0, 0, 0x00FF00);
    SetPixel(src.dc, 1, 0, 0x0000FF);
    SetBkColor(src.dc, 0x00FF00);
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mb = CreateBitmap(2, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, mb);
    BitBlt(mono, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(mono, 1, 0), 0u);
    // Mono -> colour: 1 takes the destination's background, 0 its text colour.
    Canvas32 dst(2, 1);
    SetBkColor(dst.dc, 0x112233);
    SetTextColor(dst.dc, 0x445566);
    BitBlt(dst.dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), 0x112233u);
    EXPECT_EQ(dst.At(1, 0), 0x445566u);
    SelectObject(mono, old);
    DeleteObject(mb);
    DeleteDC(mono);
}

TEST(Blits, StretchMirrorsOnNegativeExtentsAndAlphaBlendMixes) {
    Canvas32 src(3, 1), dst(3, 1);
    SetPixel(src.dc, 0, 0, 0);
    StretchBlt(dst.dc, 2, 0, -3, 1, src.dc, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(dst.Picture(0, 0, 3, 1), Rows({"..#"}));
    // Constant alpha: dst = (src*a + dst*(255-a)) / 255.
    Canvas32 a(1, 1), b(1, 1);
    a.Clear(0x000000);
    b.Clear(0xFFFFFF);
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = 128;
    AlphaBlend(b.dc, 0, 0, 1, 1, a.dc, 0, 0, 1, 1, bf);
    EXPECT_NEAR(int(GetRValue(b.At(0, 0))), 127, 1);
}

// A shrinking copy folds the source pixels that meet in one pixel by the
// destination's stretch mode; growing copies and same-size ones never fold.
TEST(Blits, AShrinkingCopyFoldsItsSourceByTheStretchMode) {
    Canvas32 src(4, 4);
    // Column 0 black but red in row 3, the rest white.
    for (int y = 0; y < 3; ++y) SetPixel(src.dc, 0, y, 0);
    SetPixel(src.dc, 0, 3, 0x0000FF);
    const struct {
        const char* name;
        int mode;
        COLORREF row0, row3;   // rows 0 and 3, each 4 x 1 shrunk to one pixel
    } cases[] = {
        {"black on white", BLACKONWHITE, 0x000000, 0x0000FF},
        {"white on black", WHITEONBLACK, 0xFFFFFF, 0xFFFFFF},
        {"colour on colour", COLORONCOLOR, 0xFFFFFF, 0xFFFFFF},
        {"halftone", HALFTONE, 0xBFBFBF, 0xBFBFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas32 dst(3, 1);
        EXPECT_EQ(SetStretchBltMode(dst.dc, c.mode), BLACKONWHITE) << "a new DC ands";
        StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
        StretchBlt(dst.dc, 1, 0, 1, 1, src.dc, 0, 3, 4, 1, SRCCOPY);
        EXPECT_EQ(dst.At(0, 0), c.row0);
        EXPECT_EQ(dst.At(1, 0), c.row3);
        // Mirrored, the folded block is the same.
        StretchBlt(dst.dc, 2, 0, -1, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(dst.At(2, 0), c.row0);
    }
    // Rows fold as columns do: 4 rows of column 0 and 1 into 2 x 1.
    Canvas32 tall(2, 1);
    StretchBlt(tall.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 4, SRCCOPY);
    EXPECT_EQ(tall.Picture(0, 0, 2, 1), Rows({"#."}));
    // Growing never folds: each source pixel is repeated.
    Canvas32 wide(8, 1);
    SetStretchBltMode(wide.dc, HALFTONE);
    StretchBlt(wide.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(wide.Picture(0, 0, 8, 1), Rows({"##......"}));
}

// A monochrome pattern drawn smaller keeps its black lines on a white canvas,
// also with its white left transparent, where dropping rows 16 -> 12 would
// lose every line; a colour picture drops rows.
TEST(Blits, AShrunkMonochromePatternKeepsItsLines) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TBitmap lines;
        lines.SetPixelFormat(pf1bit);
        lines.SetSize(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) lines.Canvas()->SetPixels(x, y, y % 4 == 1 ? clBlack : clWhite);
        if (transparent) {
            lines.SetTransparentMode(tmFixed);
            lines.SetTransparentColor(clWhite);
            lines.SetTransparent(true);
        }
        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(14, 12);
        target.Canvas()->Brush()->SetColor(clWhite);
        target.Canvas()->FillRect(TRect(0, 0, 14, 12));
        target.Canvas()->StretchDraw(TRect(0, 0, 14, 12), &lines);
        int black = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) black += ColorToRGB(target.Canvas()->Pixels(x, y)) == 0;
        EXPECT_EQ(black, 4 * 14) << "four lines across";
    }
    TBitmap colour;
    colour.SetPixelFormat(pf24bit);
    colour.SetSize(1, 4);
    for (int y = 0; y < 4; ++y) colour.Canvas()->SetPixels(0, y, y == 0 ? clBlack : clWhite);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(1, 1);
    target.Canvas()->StretchDraw(TRect(0, 0, 1, 1), &colour);
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(0, 0)), ColorToRGB(clWhite)) << "the middle row, not an and";
}

// A memory DC over a 24- or 32-bit bitmap.
class Canvas {
public:
    Canvas(int w, int h, int bpp) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        bm = bpp == 24 ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0) : CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bm);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bm;
    HGDIOBJ old;
};

// A stretched copy onto a 32-bit picture takes a quicker way than the one
// onto a 24-bit picture, which goes pixel by pixel: both must give the same
// pixels for any sizes, mirroring, source rectangles reaching past the source
// and clipping.
TEST(Blits, StretchedCopyOnto32BitsMatchesThePixelByPixelWay) {
    std::mt19937 rng(20261213);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kW = 41, kH = 37;
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int srcBpp = round % 2 ? 24 : 32;
        const int sw = pick(1, 30), sh = pick(1, 30);
        Canvas src(sw, sh, srcBpp);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) SetPixel(src.dc, x, y, COLORREF(rng() & 0xFFFFFF));
        Canvas fast(kW, kH, 32), plain(kW, kH, 24);
        // The mode that drops rows and columns: a shrunk copy samples too.
        for (HDC dc : {fast.dc, plain.dc}) SetStretchBltMode(dc, COLORONCOLOR);
        std::vector<COLORREF> before;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                before.push_back(rng() & 0xFFFFFF);
                SetPixel(fast.dc, x, y, before.back());
                SetPixel(plain.dc, x, y, before.back());
            }
        // Upscaled, downscaled and same-size; now and then mirrored.
        const int dw = pick(1, 45) * (pick(0, 5) == 0 ? -1 : 1), dh = pick(1, 45) * (pick(0, 5) == 0 ? -1 : 1);
        const int dx = pick(-6, kW - 1), dy = pick(-6, kH - 1);
        const bool same = pick(0, 4) == 0;
        const int xs = pick(-3, sw - 1), ys = pick(-3, sh - 1);
        const int ws = same ? std::abs(dw) : pick(1, sw + 4), hs = same ? std::abs(dh) : pick(1, sh + 4);
        const int clip = pick(0, 2);
        for (HDC dc : {fast.dc, plain.dc}) {
            if (clip > 0) {
                HRGN r = CreateRectRgn(3, 2, 30, 25);
                if (clip == 2) {
                    HRGN r2 = CreateRectRgn(20, 15, 40, 36);
                    CombineRgn(r, r, r2, RGN_OR);
                    DeleteObject(r2);
                }
                SelectClipRgn(dc, r);
                DeleteObject(r);
            }
            StretchBlt(dc, dx, dy, dw, dh, src.dc, xs, ys, ws, hs, SRCCOPY);
            SelectClipRgn(dc, nullptr);
        }
        // Unclipped and unmirrored, each pixel shows the source pixel under
        // its centre.
        if (clip == 0 && dw > 0 && dh > 0 && !same)
            for (int j = 0; j < dh; ++j)
                for (int i = 0; i < dw; ++i) {
                    const int x = dx + i, y = dy + j;
                    const int sx = xs + int((2LL * i + 1) * ws / (2LL * dw)), sy = ys + int((2LL * j + 1) * hs / (2LL * dh));
                    if (x < 0 || y < 0 || x >= kW || y >= kH || sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
                    ASSERT_EQ(GetPixel(fast.dc, x, y), GetPixel(src.dc, sx, sy)) << x << "," << y;
                }
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                differ += GetPixel(fast.dc, x, y) != GetPixel(plain.dc, x, y);
                drawn += GetPixel(fast.dc, x, y) != before[static_cast<size_t>(y * kW + x)];
            }
        ASSERT_EQ(differ, 0) << sw << "x" << sh << " (" << srcBpp << " bits) " << xs << "," << ys << " " << ws << "x" << hs
                             << " -> " << dx << "," << dy << " " << dw << "x" << dh << " clip " << clip;
    }
    EXPECT_GT(drawn, 10000);
}

TEST(FrameDrawings, FocusRectangleDrawnTwiceRestores) {
    Canvas32 c(6, 5);
    c.Clear(0x204060);
    RECT r{0, 0, 6, 5};
    DrawFocusRect(c.dc, &r);
    EXPECT_NE(c.At(0, 0), 0x204060u);
    EXPECT_EQ(c.At(1, 0), 0x204060u);   // every other pixel
    EXPECT_NE(c.At(2, 0), 0x204060u);
    EXPECT_EQ(c.At(2, 2), 0x204060u);   // inside untouched
    DrawFocusRect(c.dc, &r);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(c.At(x, y), 0x204060u) << x << "," << y;
}

TEST(FrameDrawings, EdgesUseTheClassicColoursAndAdjust) {
    Canvas32 c(6, 6);
    RECT r{0, 0, 6, 6};
    DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));      // outer top-left
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));   // outer bottom-right
    EXPECT_EQ(c.At(5, 0), GetSysColor(COLOR_BTNHIGHLIGHT));   // top-right corner belongs to it
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));     // inner top-left
    EXPECT_EQ(c.At(4, 4), GetSysColor(COLOR_3DLIGHT));        // inner bottom-right
    EXPECT_EQ(c.At(2, 2), 0xFFFFFFu);
    RECT f{0, 0, 6, 6};
    DrawEdge(c.dc, &f, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE);
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST(FrameDrawings, ScrollArrowsSitWhereTheRepeatingButtonCutsThem) {
    // Arrows of a 17x17 button lie inside the glyph windows the repeating
    // button cuts from it.
    struct Case { UINT kind; RECT window; };
    const Case cases[] = {
        {DFCS_SCROLLLEFT, {4, 4, 13, 13}},
        {DFCS_SCROLLUP, {4, 5, 13, 11}},
        {DFCS_SCROLLRIGHT, {6, 4, 15, 13}},
        {DFCS_SCROLLDOWN, {4, 6, 13, 12}},
    };
    const COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
    for (const auto& k : cases) {
        Canvas32 c(17, 17);
        RECT r{0, 0, 17, 17};
        DrawFrameControl(c.dc, &r, DFC_SCROLL, k.kind);
        int count = 0;
        for (int y = 2; y < 15; ++y)
            for (int x = 2; x < 15; ++x)
                if (c.At(x, y) == arrow) {
                    ++count;
                    EXPECT_TRUE(x >= k.window.left && x < k.window.right && y >= k.window.top && y < k.window.bottom)
                        << "kind " << k.kind << " pixel " << x << "," << y;
                }
        EXPECT_EQ(count, 16) << "kind " << k.kind;   // a 7-wide, 4-high triangle
    }
}

TEST(FrameDrawings, CheckBoxIsThirteenPixelsWithTheCheckMark) {
    Canvas32 c(13, 13);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(12, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(c.Picture(3, 3, 10, 10), Rows({"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}));
}

TEST(Text, AlignmentPutsTheCellTopOrTheBaselineAtY) {
    Canvas32 c(80, 60);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    ASSERT_GT(tm.tmAscent, 5);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 20, "H", 1);
    RECT top = c.Ink();
    c.Clear();
    SetTextAlign(c.dc, TA_BASELINE);
    TextOut(c.dc, 10, 20, "H", 1);
    RECT base = c.Ink();
    EXPECT_EQ(top.bottom - base.bottom, tm.tmAscent);   // same glyph, moved by the ascent
    EXPECT_EQ(base.bottom, 20);                         // "H" stands on the baseline
    c.Clear();
    SetTextAlign(c.dc, TA_RIGHT | TA_BOTTOM);
    TextOut(c.dc, 50, 40, "H", 1);
    RECT rb = c.Ink();
    EXPECT_LE(rb.right, 50);
    EXPECT_EQ(rb.bottom, 40 - tm.tmDescent);
}

TEST(Text, OpaqueFillsTheCellAndExtraSpacingWidensExtents) {
    Canvas32 c(80, 30);
    SIZE plain, wide;
    GetTextExtentPoint32(c.dc, "abc", 3, &plain);
    SetTextCharacterExtra(c.dc, 2);
    GetTextExtentPoint32(c.dc, "abc", 3, &wide);
    EXPECT_EQ(wide.cx, plain.cx + 6);
    SetBkColor(c.dc, 0x808080);
    TextOut(c.dc, 5, 5, "abc", 3);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 5 + wide.cx);
    EXPECT_EQ(ink.bottom, 5 + wide.cy);
}

TEST(Text, DrawTextMeasuresBreaksAndShortens) {
    Canvas32 c(200, 100);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    RECT r{0, 0, 1000, 0};
    int h = DrawText(c.dc, "one two", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SIZE s;
    GetTextExtentPoint32(c.dc, "one two", 7, &s);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r.right, s.cx);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    // Word break counts the lines; the width becomes the widest line's,
    // narrower than the box, or wider when a word does not fit.
    GetTextExtentPoint32(c.dc, "one", 3, &s);
    SIZE three;
    GetTextExtentPoint32(c.dc, "three", 5, &three);
    RECT w{0, 0, s.cx + 2, 0};
    h = DrawText(c.dc, "one two three", -1, &w, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(w.right, three.cx);
    RECT roomy{0, 0, 1000, 0};
    DrawText(c.dc, "one two", -1, &roomy, DT_CALCRECT | DT_WORDBREAK);
    GetTextExtentPoint32(c.dc, "one two", 7, &s);
    EXPECT_EQ(roomy.right, s.cx);
    // "&&" shows one "&"; "&x" is measured without its "&".
    RECT p{0, 0, 1000, 0}, q{0, 0, 1000, 0};
    DrawText(c.dc, "&File", -1, &p, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.dc, "File", -1, &q, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(p.right, q.right);
    // End ellipsis stays inside the box.
    SetBkMode(c.dc, TRANSPARENT);
    RECT e{10, 10, 50, 30};
    DrawText(c.dc, "a rather long caption", -1, &e, DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 50);
}

TEST(MapModes, AnisotropicScalesShapesButNotCosmeticPens) {
    Canvas32 c(40, 40);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 40, nullptr);
    POINT p{5, 5};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 10, 1);   // device row 4, one pixel thick
    EXPECT_EQ(c.At(5, 4), 0u);
    EXPECT_EQ(c.At(5, 3), 0xFFFFFFu);
    EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(20, 4), 0xFFFFFFu);   // end pixel left out
}

TEST(Objects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
    Canvas32 c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    SelectObject(c.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);                   // still draws with it
    EXPECT_EQ(c.At(1, 0), 0x0000FFu);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));   // frees it now
    // DC_PEN takes its colour from the DC.
    SelectObject(c.dc, GetStockObject(DC_PEN));
    SetDCPenColor(c.dc, 0x00FF00);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 3, 1);
    EXPECT_EQ(c.At(1, 1), 0x00FF00u);
}

TEST(Surfaces, DeviceOriginSystemClipAndDirtyArea) {
    GdiSurface* s = CreateGdiSurface(30, 20);
    HRGN visible = CreateRectRgn(0, 0, 5, 5);
    HDC dc = CreateSurfaceDC(s, POINT{10, 10}, visible);
    RECT none;
    EXPECT_FALSE(TakeGdiSurfaceDirtyRect(s, &none));
    RECT r{0, 0, 20, 20};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetGdiSurfacePixel(s, 10, 10), 0u);
    EXPECT_EQ(GetGdiSurfacePixel(s, 14, 14), 0u);
    EXPECT_EQ(GetGdiSurfacePixel(s, 15, 15), 0xFFFFFFu);   // outside the visible part
    EXPECT_EQ(GetGdiSurfacePixel(s, 9, 9), 0xFFFFFFu);
    RECT dirty;
    EXPECT_TRUE(TakeGdiSurfaceDirtyRect(s, &dirty));
    EXPECT_EQ(dirty.left, 10);
    EXPECT_EQ(dirty.right, 15);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);                     // read-back through the DC
    DeleteDC(dc);
    DeleteObject(visible);
    DestroyGdiSurface(s);
}

TEST(Text, EscapementTurnsTheRunCounterClockwiseAboutTheReferencePoint) {
    Canvas32 c(60, 60);
    HFONT up = CreateFont(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, up);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_BASELINE);
    TextOut(c.dc, 30, 50, "HHHH", 4);
    RECT ink = c.Ink();
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);   // runs upwards
    EXPECT_LE(ink.bottom, 50);
    EXPECT_LE(ink.right, 30);                                 // glyphs stand left of the baseline
    SelectObject(c.dc, old);
    DeleteObject(up);
}

// Turned glyphs are rendered once per matrix and placement and then reused:
// a run drawn again, also after enough other glyphs and placements to have
// renewed what is kept, has the same pixels as the first time.
TEST(Text, TurnedRunDrawsTheSameWhenDrawnAgain) {
    Canvas32 c(80, 80);
    HFONT up = CreateFont(-13, 0, 300, 300, FW_NORMAL, 0, 0, 0, ANTIALIASED_QUALITY, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, up);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_BASELINE);
    const auto draw = [&] {
        RECT all{0, 0, 80, 80};
        FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOut(c.dc, 10, 70, "T, 0.75 Ka", 10);
        std::vector<COLORREF> px;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) px.push_back(c.At(x, y));
        return px;
    };
    const std::vector<COLORREF> first = draw();
    EXPECT_NE(std::count(first.begin(), first.end(), COLORREF(0xFFFFFF)), long(first.size()));
    EXPECT_EQ(draw(), first);
    char every[224];
    for (int i = 0; i < 224; ++i) every[i] = char(32 + i);
    for (int x = 0; x < 8; ++x) TextOut(c.dc, x, 40, every, 224);
    EXPECT_EQ(draw(), first);
    SelectObject(c.dc, old);
    DeleteObject(up);
}

// A turned run blended over a coloured ground through a clip of one
// rectangle has the pixels it has through a clip of several rectangles that
// leave out only a corner far from the text: small and large glyphs, smooth
// and plain, with and without underline and strike-out.
TEST(Text, TurnedRunsBlendTheSameThroughOneClipRectangleAsThroughMany) {
    struct Case { LONG em; LONG tenths; DWORD quality; DWORD underline; DWORD strike; };
    const Case cases[] = {
        {-13, 300, ANTIALIASED_QUALITY, 0, 0},
        {-12, 900, NONANTIALIASED_QUALITY, 0, 0},
        {-13, 450, ANTIALIASED_QUALITY, 1, 1},
        {-90, 300, ANTIALIASED_QUALITY, 0, 0},
    };
    constexpr int W = 200, H = 200;
    for (const Case& k : cases) {
        const auto draw = [&](bool many) {
            Canvas32 c(W, H);
            HBRUSH ground = CreateSolidBrush(RGB(200, 120, 40));
            RECT all{0, 0, W, H};
            FillRect(c.dc, &all, ground);
            DeleteObject(ground);
            HRGN clip = CreateRectRgn(0, 0, W, many ? H - 1 : H);
            if (many) {
                HRGN corner = CreateRectRgn(0, H - 1, W - 1, H);
                CombineRgn(clip, clip, corner, RGN_OR);
                DeleteObject(corner);
            }
            SelectClipRgn(c.dc, clip);
            DeleteObject(clip);
            HFONT font = CreateFont(k.em, 0, k.tenths, k.tenths, FW_NORMAL, 0, k.underline, k.strike, 0, 0, 0, 0,
                                    k.quality, "Arial");
            HGDIOBJ old = SelectObject(c.dc, font);
            SetBkMode(c.dc, TRANSPARENT);
            SetTextColor(c.dc, RGB(20, 60, 200));
            SetTextAlign(c.dc, TA_BASELINE);
            TextOut(c.dc, 40, 170, "Tcold, C", 8);
            SelectObject(c.dc, old);
            DeleteObject(font);
            std::vector<COLORREF> px;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) px.push_back(c.At(x, y));
            return px;
        };
        const std::vector<COLORREF> one = draw(false), many = draw(true);
        EXPECT_GT(std::count_if(one.begin(), one.end(), [](COLORREF p) { return p != RGB(200, 120, 40); }), 20)
            << k.em << " " << k.tenths;
        EXPECT_EQ(one, many) << k.em << " " << k.tenths;
    }
}

// Text over a plain ground keeps the blend of its colour per coverage from
// run to run: the same run drawn in turn in other colours, over other grounds
// and over itself, upright and turned, has after every run the pixels the
// pixel-by-pixel road (a clip of several rectangles) gives.
TEST(Text, RunsInChangingColoursOverChangingGroundsBlendAsThePixelByPixelRoad) {
    struct Step { COLORREF ground, text; bool clearFirst; };
    const Step steps[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0), true},
        {RGB(255, 255, 255), RGB(200, 0, 0), true},      // another colour, same ground
        {RGB(40, 90, 160), RGB(200, 0, 0), true},        // same colour, another ground
        {RGB(40, 90, 160), RGB(0, 0, 0), false},         // over the last run's own pixels
        {RGB(255, 255, 255), RGB(0, 0, 0), true},        // back to the first
    };
    constexpr int W = 160, H = 120;
    for (LONG tenths : {0L, 900L}) {
        Canvas32 one(W, H), many(W, H);
        HRGN clip = CreateRectRgn(0, 0, W, H - 1);
        HRGN corner = CreateRectRgn(0, H - 1, W - 1, H);
        CombineRgn(clip, clip, corner, RGN_OR);
        SelectClipRgn(many.dc, clip);
        DeleteObject(corner);
        DeleteObject(clip);
        HFONT font = CreateFont(-13, 0, tenths, tenths, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, "Arial");
        HGDIOBJ oldOne = SelectObject(one.dc, font), oldMany = SelectObject(many.dc, font);
        for (const Step& step : steps) {
            std::vector<COLORREF> px[2];
            Canvas32* both[2] = {&one, &many};
            for (int k = 0; k < 2; ++k) {
                Canvas32& c = *both[k];
                if (step.clearFirst) c.Clear(step.ground);
                SetBkMode(c.dc, TRANSPARENT);
                SetTextColor(c.dc, step.text);
                SetTextAlign(c.dc, TA_BASELINE);
                TextOut(c.dc, 30, 100, "Thot, 25.0 C", 12);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) px[k].push_back(c.At(x, y));
            }
            const auto blended = std::count_if(px[0].begin(), px[0].end(),
                                               [&](COLORREF p) { return p != step.ground && p != step.text; });
            EXPECT_GT(blended, 20) << tenths;
            EXPECT_EQ(px[0], px[1]) << tenths << " ground " << step.ground << " text " << step.text;
        }
        SelectObject(one.dc, oldOne);
        SelectObject(many.dc, oldMany);
        DeleteObject(font);
    }
}

// A DC keeps the font it realised for its text while its font and mapping
// stay: text and extents follow every change of either, also to a new font
// made where a deleted one was.
TEST(Text, ExtentsAndPixelsFollowTheSelectedFontAndMapping) {
    const char* text = "Thot, 25.0 C";
    const int n = 12;
    // What a fresh DC gives for a font and a mapping scale.
    const auto fresh = [&](LONG em, int scale) {
        Canvas32 c(200, 80);
        HFONT f = CreateFont(em, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        if (scale != 1) {
            SetMapMode(c.dc, MM_ANISOTROPIC);
            SetWindowExtEx(c.dc, 1, 1, nullptr);
            SetViewportExtEx(c.dc, scale, scale, nullptr);
        }
        SIZE s{};
        GetTextExtentPoint32(c.dc, text, n, &s);
        SetBkMode(c.dc, TRANSPARENT);
        TextOut(c.dc, 2, 2, text, n);
        const RECT ink = c.Ink();
        SelectObject(c.dc, old);
        DeleteObject(f);
        return std::make_pair(s.cx, ink.right - ink.left);
    };
    Canvas32 c(200, 80);
    const auto measure = [&](int scale) {
        c.Clear();
        if (scale != 1) {
            SetMapMode(c.dc, MM_ANISOTROPIC);
            SetWindowExtEx(c.dc, 1, 1, nullptr);
            SetViewportExtEx(c.dc, scale, scale, nullptr);
        } else {
            SetMapMode(c.dc, MM_TEXT);
        }
        SIZE s{};
        GetTextExtentPoint32(c.dc, text, n, &s);
        SetBkMode(c.dc, TRANSPARENT);
        TextOut(c.dc, 2, 2, text, n);
        SetMapMode(c.dc, MM_TEXT);
        const RECT ink = c.Ink();
        return std::make_pair(s.cx, ink.right - ink.left);
    };
    HFONT small = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT large = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, small);
    EXPECT_EQ(measure(1), fresh(-12, 1));
    SelectObject(c.dc, large);
    EXPECT_EQ(measure(1), fresh(-20, 1));
    EXPECT_EQ(measure(2), fresh(-20, 2));
    SelectObject(c.dc, small);
    EXPECT_EQ(measure(1), fresh(-12, 1));
    // The large font last used, then deleted; a new one, likely at its address.
    SelectObject(c.dc, large);
    EXPECT_EQ(measure(1), fresh(-20, 1));
    SelectObject(c.dc, old);
    DeleteObject(large);
    HFONT huge = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, huge);
    EXPECT_EQ(measure(1), fresh(-30, 1));
    SelectObject(c.dc, old);
    DeleteObject(huge);
    DeleteObject(small);
}

// Metrics and advances are the bundled face's own tables scaled to the em,
// unhinted. Arial's face has 2048 units to the em, ascender 1854 and
// descender -434 in its horizontal header, an underline 150 units thick
// whose top is 67 below the baseline, and "H", "a", "i", "r" 1479, 1139, 455
// and 682 units wide.
TEST(Text, MetricsAndAdvancesAreTheFaceTablesScaledToTheEm) {
    Canvas32 c(10, 300);
    struct Case { LONG em, ascent, descent, hair, barTop, barRows; };
    const Case cases[] = {{13, 12, 3, 23, 1, 1}, {100, 91, 22, 183, 3, 7}, {2048, 1854, 434, 3755, 67, 150}};
    for (const Case& k : cases) {
        HFONT f = CreateFont(-k.em, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_EQ(tm.tmAscent, k.ascent) << k.em;
        EXPECT_EQ(tm.tmDescent, k.descent) << k.em;
        SIZE s{};
        GetTextExtentPoint32(c.dc, "Hair", 4, &s);
        EXPECT_EQ(s.cx, k.hair) << k.em;
        // An underlined space shows only its bar.
        c.Clear();
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, TA_BASELINE);
        TextOut(c.dc, 0, 20, " ", 1);
        RECT ink = c.Ink();
        EXPECT_EQ(ink.top, 20 + k.barTop) << k.em;
        EXPECT_EQ(ink.bottom - ink.top, k.barRows) << k.em;
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

// Each face name is drawn with a face of its own widths: Arial, Times New
// Roman and Courier New with faces of exactly their advances ("H", "a", "i",
// "r": Arial 1479, 1139, 455, 682; Times New Roman 1479, 909, 569, 682;
// Courier New 1229 each, of 2048 to the em), the dialog face and unknown
// names as Arial; Verdana and Tahoma with a humanist face, Tahoma narrower.
TEST(Text, EachFaceNameIsDrawnWithAFaceOfItsWidths) {
    Canvas32 c(10, 10);
    struct Case { const char* face; int weight; LONG hair; };
    const Case cases[] = {
        {"Arial", FW_NORMAL, 3755},        {"MS Sans Serif", FW_NORMAL, 3755}, {"", FW_NORMAL, 3755},
        {"Some Face", FW_NORMAL, 3755},    {"Arial", FW_BOLD, 3984},           {"Times New Roman", FW_NORMAL, 3639},
        {"Courier New", FW_NORMAL, 4916},  {"Courier New", FW_BOLD, 4916},     {"Verdana", FW_NORMAL, 4206},
        {"Tahoma", FW_NORMAL, 3784},
    };
    for (const Case& k : cases) {
        HFONT f = CreateFont(-2048, 0, 0, 0, k.weight, 0, 0, 0, 0, 0, 0, 0, 0, k.face);
        HGDIOBJ old = SelectObject(c.dc, f);
        SIZE s{};
        GetTextExtentPoint32(c.dc, "Hair", 4, &s);
        EXPECT_EQ(s.cx, k.hair) << k.face << " " << k.weight;
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
    // Times New Roman is a roman face, Courier New a modern fixed-pitch one.
    HFONT f = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old = SelectObject(c.dc, f);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_ROMAN);
    SelectObject(c.dc, old);
    DeleteObject(f);
}

// NONANTIALIASED_QUALITY draws whole pixels only, at every size; other
// qualities blend the glyph edges.
TEST(Text, NonAntialiasedQualityDrawsWholePixels) {
    Canvas32 c(220, 120);
    for (int em : {9, 13, 40, 64, 65, 100}) {
        for (BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
            HFONT f = CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, quality, 0, "Arial");
            HGDIOBJ old = SelectObject(c.dc, f);
            c.Clear();
            SetBkMode(c.dc, TRANSPARENT);
            TextOut(c.dc, 2, 2, "Sao&", 4);
            int black = 0, blended = 0;
            for (const std::string& row : c.Picture(0, 0, 220, 120)) {
                black += int(std::count(row.begin(), row.end(), '#'));
                blended += int(std::count(row.begin(), row.end(), 'o'));
            }
            EXPECT_GT(black + blended, 0) << em;
            if (quality == NONANTIALIASED_QUALITY) EXPECT_EQ(blended, 0) << em;
            else EXPECT_GT(blended, 0) << em;
            SelectObject(c.dc, old);
            DeleteObject(f);
        }
    }
}

// Text added to a path lies where the same text is drawn: a filled outline
// covers the drawn glyph's box to the pixel.
TEST(Text, TextInAPathLiesWhereTheTextIsDrawn) {
    Canvas32 c(120, 80);
    for (int em : {20, 60, 90}) {
        HFONT f = CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, TA_BASELINE);
        c.Clear();
        TextOut(c.dc, 10, 70, "IL", 2);   // upright strokes: the boxes meet exactly
        const RECT drawn = c.Ink();
        c.Clear();
        BeginPath(c.dc);
        TextOut(c.dc, 10, 70, "IL", 2);
        EndPath(c.dc);
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        FillPath(c.dc);
        const RECT filled = c.Ink();
        EXPECT_EQ(filled.left, drawn.left) << em;
        EXPECT_EQ(filled.top, drawn.top) << em;
        EXPECT_EQ(filled.right, drawn.right) << em;
        EXPECT_EQ(filled.bottom, drawn.bottom) << em;
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

// A run turned by a quarter turn is the upright run's picture turned about
// the reference point: whole pixels exactly, blended edges up to the
// rasteriser's rounding.
TEST(Text, QuarterTurnsTurnTheUprightPicture) {
    const int size = 80, ref = 40;
    auto picture = [&](int escapement, BYTE quality) {
        Canvas32 c(size, size);
        HFONT f = CreateFont(-18, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, 0, 0, 0, quality, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, TA_BASELINE);
        TextOut(c.dc, ref, ref, "Rg7", 3);
        std::vector<COLORREF> px;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) px.push_back(c.At(x, y));
        SelectObject(c.dc, old);
        DeleteObject(f);
        return px;
    };
    for (BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
        const std::vector<COLORREF> upright = picture(0, quality);
        const std::vector<COLORREF> turned[3] = {picture(900, quality), picture(1800, quality), picture(2700, quality)};
        int ink = 0;
        for (int v = -ref; v < size - ref; ++v)
            for (int u = -ref; u < size - ref; ++u) {
                // Pixel (u, v) from the reference point, counter-clockwise.
                const int at[3][2] = {{v, -u - 1}, {-u - 1, -v - 1}, {-v - 1, u}};
                const COLORREF c = upright[size_t((ref + v) * size + ref + u)];
                ink += c != 0xFFFFFF;
                for (int k = 0; k < 3; ++k) {
                    const int x = ref + at[k][0], y = ref + at[k][1];
                    if (x < 0 || y < 0 || x >= size || y >= size) continue;
                    const int d = int(turned[k][size_t(y * size + x)] & 0xFF) - int(c & 0xFF);
                    ASSERT_LE(std::abs(d), quality == NONANTIALIASED_QUALITY ? 0 : 12)
                        << "turn " << k + 1 << " at " << u << "," << v;
                }
            }
        EXPECT_GT(ink, 50);
    }
}

TEST(Paths, RecordedFiguresStrokeFillAndClip) {
    Canvas32 c(12, 12);
    BeginPath(c.dc);
    MoveToEx(c.dc, 2, 2, nullptr);
    LineTo(c.dc, 10, 2);
    LineTo(c.dc, 10, 10);
    LineTo(c.dc, 2, 10);
    CloseFigure(c.dc);
    EndPath(c.dc);
    EXPECT_EQ(c.Ink().right, -1);   // nothing drawn while recording
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    FillPath(c.dc);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.right, 10);       // the fill's top-left rule
    c.Clear();
    BeginPath(c.dc);
    Rectangle(c.dc, 0, 0, 4, 4);
    EndPath(c.dc);
    SelectClipPath(c.dc, RGN_AND);
    RECT all{0, 0, 12, 12};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.At(3, 3), 0u);
    EXPECT_EQ(c.At(4, 4), 0xFFFFFFu);
}

TEST(DeviceContext, PieFillsItsSectorOnce) {
    Canvas32 c(21, 21);
    HBRUSH gray = CreateSolidBrush(0x808080);
    HPEN red = CreatePen(PS_SOLID, 1, 0x0000FF);
    SelectObject(c.dc, gray);
    SelectObject(c.dc, red);
    SetROP2(c.dc, R2_XORPEN);
    // The upper-left quarter. Under XOR, fill gives 7F7F7F, outline FFFF00, and
    // a pixel both filled and outlined would show 7F7F80.
    Pie(c.dc, 0, 0, 21, 21, 10, 0, 0, 10);
    EXPECT_EQ(c.At(5, 5), 0x7F7F7Fu);
    EXPECT_EQ(c.At(0, 10), 0xFFFF00u);    // the arc meets the left ray's end
    EXPECT_EQ(c.At(15, 15), 0xFFFFFFu);   // other quarters untouched
    EXPECT_EQ(c.At(15, 5), 0xFFFFFFu);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) EXPECT_NE(c.At(x, y), 0x7F7F80u) << x << "," << y;
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(gray);
    DeleteObject(red);
}

// However large the size asked, a font is realised at most at the cap, and
// only the part of a large glyph inside the clip is rasterised.
TEST(Text, HugeSizesAreCappedAndLargeGlyphsDrawnClipped) {
    Canvas32 c(60, 60);
    GetRealisedFontCacheInfo(true);
    for (LONG height : {-100000L, 100000L, -2147483647L, 2147483647L}) {
        HFONT f = CreateFont(height, height > 0 ? 0 : 1000000, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_GE(tm.tmHeight, kMaxFontEmPixels) << height;
        EXPECT_LE(tm.tmHeight, kMaxFontEmPixels * 5 / 4) << height;
        EXPECT_LE(tm.tmAveCharWidth, kMaxFontEmPixels) << height;
        TextOut(c.dc, -100, -1000, "red", 3);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
    EXPECT_EQ(GetRealisedFontCacheInfo().largestEm, kMaxFontEmPixels);
    // A glyph above the cached sizes: the stem of an "I" crosses the canvas.
    HFONT big = CreateFont(-400, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, big);
    SetTextAlign(c.dc, TA_BASELINE);
    const long long before = GetRealisedFontCacheInfo().glyphBytes;
    TextOut(c.dc, -30, 200, "I", 1);
    EXPECT_EQ(c.Ink().top, 0);
    EXPECT_EQ(c.Ink().bottom, 60);
    EXPECT_EQ(GetRealisedFontCacheInfo().glyphBytes, before);   // nothing kept of it
    SelectObject(c.dc, old);
    DeleteObject(big);
}

// Underline and strike-out bars of a long run in the largest font are
// visited only where they can show: the visible part is drawn.
TEST(Text, BarsOfALongHugeRunAreDrawnInsideTheClip) {
    Canvas32 c(40, 400);
    HFONT f = CreateFont(-100000, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, f);
    SetTextAlign(c.dc, TA_BASELINE);
    SetTextColor(c.dc, 0);
    const std::string run(3000, '.');   // a dot stays on the baseline: the bars show apart from it
    TextOut(c.dc, -5000, 100, run.data(), int(run.size()));
    int fullRows = 0;
    for (int y = 101; y < 400; ++y) fullRows += c.Picture(0, y, 40, y + 1)[0] == std::string(40, '#');
    EXPECT_GT(fullRows, 0);   // the underline, below the baseline, across the canvas
    SelectObject(c.dc, old);
    DeleteObject(f);
}

TEST(Text, TheCacheOfRealisedFontsStaysBounded) {
    Canvas32 c(40, 40);
    std::string all;
    for (int ch = 32; ch < 256; ++ch) all += char(ch);
    // Many sizes, each drawing every character: glyph images of far more than
    // the bound are made, the oldest fonts give theirs up.
    const int first = kMaxCachedGlyphEm - 28;
    for (int em = first; em <= kMaxCachedGlyphEm; ++em) {
        HFONT f = CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        TextOut(c.dc, 0, 0, all.data(), int(all.size()));
        SelectObject(c.dc, old);
        DeleteObject(f);
        RealisedFontCacheInfo info = GetRealisedFontCacheInfo();
        ASSERT_LE(info.fonts, kMaxRealisedFonts) << em;
        // The bound is checked when a font is taken: the last one may add its own.
        ASSERT_LE(info.glyphBytes, kMaxGlyphCacheBytes + 2LL * 1024 * 1024) << em;
    }
    EXPECT_LT(GetRealisedFontCacheInfo().fonts, kMaxCachedGlyphEm - first + 1);   // the bytes sent some away
    for (int em = 1; em <= 3 * kMaxRealisedFonts; ++em) {
        HFONT f = CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
    EXPECT_EQ(GetRealisedFontCacheInfo().fonts, kMaxRealisedFonts);
}

TEST(Text, TabStopsRepeatRightAlignAndDefaultToEightAverageWidths) {
    Canvas32 c(10, 10);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    SIZE a, b;
    GetTextExtentPoint32(c.dc, "a", 1, &a);
    GetTextExtentPoint32(c.dc, "bb", 2, &b);
    struct Case { int count; int stops[2]; LONG width; };
    const Case cases[] = {
        {0, {0, 0}, 8 * tm.tmAveCharWidth + b.cx},    // no stops: every 8 average widths
        {1, {40, 0}, 40 + b.cx},                      // one stop repeats
        {2, {-70, 100}, 70},                          // a negative stop right-aligns at 70
    };
    for (const auto& k : cases) {
        DWORD ext = GetTabbedTextExtent(c.dc, "a\tbb", 4, k.count, k.stops);
        EXPECT_EQ(LOWORD(ext), k.width) << k.count;
        EXPECT_EQ(HIWORD(ext), tm.tmHeight);
    }
    // With one stop of 40, a first segment wider than 40 moves on to 80.
    int stop = 40;
    DWORD ext = GetTabbedTextExtent(c.dc, "aaaaaaaaaaaa\tbb", 15, 1, &stop);
    SIZE wide;
    GetTextExtentPoint32(c.dc, "aaaaaaaaaaaa", 12, &wide);
    EXPECT_EQ(LOWORD(ext), ((wide.cx / 40) + 1) * 40 + b.cx);
    (void)a;
}

TEST(Text, DrawTextTabsStopEveryTabLengthOfAverageWidths) {
    Canvas32 probe(10, 10);
    TEXTMETRIC tm;
    GetTextMetrics(probe.dc, &tm);
    SIZE w, run;
    GetTextExtentPoint32(probe.dc, "W", 1, &w);
    GetTextExtentPoint32(probe.dc, "iiiiiiiiiiiiiiiiiiiiiiii", 24, &run);
    const int eight = 8 * tm.tmAveCharWidth;
    ASSERT_GT(run.cx, eight);   // the long run passes the first stop
    struct Case { const char* text; UINT flags; int stop; };
    const Case cases[] = {
        {"\tW", 0, eight},
        {"i\tW", 0, eight},
        {"iiiiiiiiiiiiiiiiiiiiiiii\tW", 0, 2 * eight},
        {"i\tW", DT_TABSTOP | (4u << 8), 4 * tm.tmAveCharWidth},
        {"i\t\tW", DT_TABSTOP | (3u << 8), 6 * tm.tmAveCharWidth},
    };
    for (const auto& k : cases) {
        Canvas32 c(200, 20);
        if (!(k.flags & DT_TABSTOP)) {   // its length byte overlaps DT_CALCRECT
            RECT calc{0, 0, 200, 20};
            DrawText(c.dc, k.text, -1, &calc, DT_EXPANDTABS | DT_CALCRECT | k.flags);
            EXPECT_EQ(calc.right, k.stop + w.cx) << k.text;
        }
        // The run after the last tab is drawn at its stop, as TextOut draws it there.
        RECT r{0, 0, 200, 20};
        DrawText(c.dc, k.text, -1, &r, DT_EXPANDTABS | k.flags);
        Canvas32 ref(200, 20);
        TextOut(ref.dc, k.stop, 0, "W", 1);
        EXPECT_EQ(c.Picture(k.stop - 2, 0, k.stop + w.cx + 2, 20), ref.Picture(k.stop - 2, 0, k.stop + w.cx + 2, 20)) << k.text;
    }
}

TEST(Text, EndEllipsisShortensOnlyTheEndOfTheText) {
    // A word too wide for the box inside wrapped text is cut by the box; the
    // line that ends the text is the one shortened with dots.
    Canvas32 plain(40, 60), dotted(40, 60);
    RECT a{0, 0, 40, 60}, b{0, 0, 40, 60};
    DrawText(plain.dc, "ab WWWWWWWWW cd WWWWWWWWW", -1, &a, DT_WORDBREAK);
    DrawText(dotted.dc, "ab WWWWWWWWW cd WWWWWWWWW", -1, &b, DT_WORDBREAK | DT_END_ELLIPSIS);
    TEXTMETRIC tm;
    GetTextMetrics(plain.dc, &tm);
    const int h = tm.tmHeight;
    EXPECT_EQ(dotted.Picture(0, 0, 40, 3 * h), plain.Picture(0, 0, 40, 3 * h));
    EXPECT_NE(dotted.Picture(0, 3 * h, 40, 4 * h), plain.Picture(0, 3 * h, 40, 4 * h));
    RECT m{0, 0, 40, 60};
    DrawText(plain.dc, "ab WWWWWWWWW cd", -1, &m, DT_WORDBREAK | DT_END_ELLIPSIS | DT_CALCRECT);
    SIZE word;
    GetTextExtentPoint32(plain.dc, "WWWWWWWWW", 9, &word);
    EXPECT_EQ(m.right, word.cx);   // measured whole, as without the flag
}

TEST(DeviceContext, GeometricUserStylesOfOnePixel) {
    struct Case { DWORD caps; DWORD style[2]; const char* row; };
    const Case cases[] = {
        {PS_ENDCAP_ROUND, {0, 3}, "#..#..#..#.."},   // dots one gap + 1 apart
        {PS_ENDCAP_FLAT, {2, 2}, "##..##..##.."},
        {PS_ENDCAP_SQUARE, {1, 3}, "##..##..##.."},
    };
    for (const auto& k : cases) {
        Canvas32 c(12, 1);
        LOGBRUSH lb;
        lb.lbColor = 0;
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | k.caps, 1, &lb, 2, k.style);
        SelectObject(c.dc, pen);
        SetBkMode(c.dc, TRANSPARENT);
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 12, 0);
        EXPECT_EQ(c.Picture(0, 0, 12, 1), Rows({k.row})) << k.caps;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(Text, FontFamiliesListTheOfferedFacesInOrder) {
    struct Names : std::vector<std::string> {};
    Names names;
    auto collect = [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) -> int {
        reinterpret_cast<Names*>(data)->push_back(lf->lfFaceName);
        return tm->tmHeight > 0 && type == TRUETYPE_FONTTYPE;
    };
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&names)), 1);
    ASSERT_GE(names.size(), 5u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    names.clear();
    EnumFontFamilies(nullptr, "verdana", collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names, (Names{{"Verdana"}}));
}

TEST(DeviceContext, SlantedPieAndChordEdgesAreNotDrawnTwice) {
    // Under XOR a pixel both filled and outlined shows 7F7F80 (see above).
    for (int kind = 0; kind < 2; ++kind) {
        Canvas32 c(31, 31);
        HBRUSH gray = CreateSolidBrush(0x808080);
        HPEN red = CreatePen(PS_SOLID, 1, 0x0000FF);
        SelectObject(c.dc, gray);
        SelectObject(c.dc, red);
        SetROP2(c.dc, R2_XORPEN);
        if (kind == 0) Pie(c.dc, 0, 0, 31, 31, 30, 3, 3, 30);
        else Chord(c.dc, 0, 0, 31, 31, 30, 3, 3, 30);
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 31; ++x) EXPECT_NE(c.At(x, y), 0x7F7F80u) << kind << ": " << x << "," << y;
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(gray);
        DeleteObject(red);
    }
}

// A stroke clipped to a region of many rectangles inks, inside the region,
// what the unclipped stroke inks and nothing outside: random lines (far
// ends, every slope, styled pens in both background modes, XOR) through
// random regions (unions and differences of boxes, ellipses, a polygon),
// against the unclipped drawing masked pixel by pixel with the region.
TEST(DeviceContext, StrokesClippedToManyRectanglesInkWhatTheUnclippedStrokeInksInside) {
    std::mt19937 rnd(20261214);
    auto in = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    constexpr int W = 97, H = 83;
    for (int round = 0; round < 40; ++round) {
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        for (int k = in(1, 6); k-- > 0;) {
            const int x = in(-10, W), y = in(-10, H);
            // The height is drawn before the width, one by one: the order in
            // which a call's arguments are worked out is the compiler's, and
            // every compiler must test the same regions.
            HRGN part = k % 3 == 0   ? [&] { const int h = in(5, 60), w = in(5, 60); return CreateEllipticRgn(x, y, x + w, y + h); }()
                        : k % 3 == 1 ? [&] { const int h = in(1, 50), w = in(1, 50); return CreateRectRgn(x, y, x + w, y + h); }()
                                     : [&] {
                                           const POINT tri[3] = {{x, y}, {x + in(10, 70), y + in(0, 40)}, {x + in(-20, 20), y + in(20, 70)}};
                                           return CreatePolygonRgn(tri, 3, ALTERNATE);
                                       }();
            CombineRgn(clip, clip, part, in(0, 3) == 0 ? RGN_DIFF : RGN_OR);
            DeleteObject(part);
        }
        const int style = std::array<int, 4>{PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT}[size_t(in(0, 3))];
        const int mode = in(0, 1) ? OPAQUE : TRANSPARENT, rop = in(0, 4) == 0 ? R2_XORPEN : R2_COPYPEN;
        std::vector<POINT> line;
        for (int k = in(2, 8); k-- > 0;)
            line.push_back(in(0, 5) == 0 ? POINT{in(-100000, 100000), in(-100000, 100000)} : POINT{in(-20, W + 20), in(-20, H + 20)});
        auto draw = [&](Canvas32& c, bool clipped) {
            c.Clear();
            HPEN pen = CreatePen(style, 1, 0x2040C0);
            HGDIOBJ old = SelectObject(c.dc, pen);
            SetBkMode(c.dc, mode);
            SetBkColor(c.dc, 0x30A050);
            SetROP2(c.dc, rop);
            SelectClipRgn(c.dc, clipped ? clip : nullptr);
            Polyline(c.dc, line.data(), int(line.size()));
            SelectClipRgn(c.dc, nullptr);
            SelectObject(c.dc, old);
            DeleteObject(pen);
        };
        Canvas32 clipped(W, H), whole(W, H);
        draw(clipped, true);
        draw(whole, false);
        int differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const COLORREF want = PtInRegion(clip, x, y) ? whole.At(x, y) : 0xFFFFFFu;
                differ += clipped.At(x, y) != want;
            }
        EXPECT_EQ(differ, 0) << "round " << round;
        DeleteObject(clip);
    }
}

// --- handle kinds ---------------------------------------------------------------
// A drawing object of one kind passed where another is expected must not
// compile; every kind still goes to the generic calls as HGDIOBJ.
namespace {
// Each kind converts to exactly one of the listed kinds: itself.
template <class A, class... H>
constexpr int ConvertibleCount() { return (int(std::is_convertible_v<A, H>) + ...); }
template <class... H>
constexpr bool PairwiseDistinct() { return ((ConvertibleCount<H, H...>() == 1) && ...); }
template <class F, class... A>
concept Callable = requires(F f, A... a) { f(a...); };
}  // namespace

static_assert(PairwiseDistinct<HPEN, HBRUSH, HFONT, HBITMAP, HRGN, HPALETTE, HDC, HWND, HICON, HMENU>());
static_assert(std::is_convertible_v<HPEN, HGDIOBJ> && std::is_convertible_v<HBRUSH, HGDIOBJ> &&
              std::is_convertible_v<HFONT, HGDIOBJ> && std::is_convertible_v<HBITMAP, HGDIOBJ> &&
              std::is_convertible_v<HRGN, HGDIOBJ> && std::is_convertible_v<HPALETTE, HGDIOBJ>);
static_assert(!std::is_convertible_v<HGDIOBJ, HPEN> && !std::is_convertible_v<HGDIOBJ, HBRUSH>);
static_assert(Callable<decltype(&FillRect), HDC, const RECT*, HBRUSH>);
static_assert(!Callable<decltype(&FillRect), HDC, const RECT*, HPEN>);
static_assert(!Callable<decltype(&SelectClipRgn), HDC, HBRUSH>);
static_assert(!Callable<decltype(&CreatePatternBrush), HFONT>);
static_assert(Callable<decltype(&SelectObject), HDC, HPEN> && Callable<decltype(&DeleteObject), HRGN>);

TEST(HandleKindsTest, KindsReturnedByTheCallsThatMakeThem) {
    static_assert(std::is_same_v<decltype(CreatePen(PS_SOLID, 1, 0)), HPEN>);
    static_assert(std::is_same_v<decltype(CreateSolidBrush(0)), HBRUSH>);
    static_assert(std::is_same_v<decltype(CreateRectRgn(0, 0, 1, 1)), HRGN>);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0xFF);
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_EQ(SelectObject(dc, old), static_cast<HGDIOBJ>(brush));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(DeviceContext, ClippedDashedWidePathsDrawTheSamePixelsAsWhole) {
    // A long dashed wide path is stroked only where it can reach the clip;
    // inside the clip every pixel is the one the whole path gives.
    std::vector<POINT> path;
    for (int i = 0; i < 40; ++i)   // in and out of the clip, crossing itself
        path.push_back(POINT{10 + (i * 37) % 380, 20 + (i * i * 13) % 260});
    const DWORD user[] = {4, 2, 1, 3};
    struct Case { DWORD style; int width; DWORD count; const DWORD* styles; };
    const Case cases[] = {
        {PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, 0, nullptr},
        {PS_GEOMETRIC | PS_DOT | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 7, 0, nullptr},
        {PS_GEOMETRIC | PS_DASHDOT | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 4, 0, nullptr},
        {PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, 4, user},
    };
    const RECT clip{120, 90, 230, 190};
    for (const auto& k : cases) {
        LOGBRUSH lb{BS_SOLID, 0x000000, 0};
        Canvas32 whole(400, 300), clipped(400, 300);
        for (Canvas32* c : {&whole, &clipped}) {
            HPEN pen = ExtCreatePen(k.style, DWORD(k.width), &lb, k.count, k.styles);
            HGDIOBJ old = SelectObject(c->dc, pen);
            if (c == &clipped) IntersectClipRect(c->dc, clip.left, clip.top, clip.right, clip.bottom);
            Polyline(c->dc, path.data(), int(path.size()));
            SelectObject(c->dc, old);
            DeleteObject(pen);
        }
        int inked = 0, differ = 0;
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x) {
                inked += whole.At(x, y) != 0xFFFFFF;
                differ += whole.At(x, y) != clipped.At(x, y);
            }
        EXPECT_GT(inked, 200) << k.style;
        EXPECT_EQ(differ, 0) << k.style;
        const RECT ink = clipped.Ink();
        EXPECT_GE(ink.left, clip.left);
        EXPECT_LE(ink.right, clip.right);
    }
}

TEST(DeviceContext, SolidFillsCoverEachClipRectangleExactlyOnAnyPixelFormat) {
    // A fill over a clip of several rectangles (an L-shaped window part) sets
    // exactly the pixels inside both, on 32-, 24- and 1-bit targets alike.
    for (UINT bpp : {32u, 24u, 1u}) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bm = CreateBitmap(20, 12, 1, bpp, nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        const RECT all{0, 0, 20, 12};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HRGN l = CreateRectRgn(2, 1, 6, 10), foot = CreateRectRgn(2, 7, 15, 10);
        CombineRgn(l, l, foot, RGN_OR);
        SelectClipRgn(dc, l);
        const RECT fill{0, 3, 30, 9};   // beyond the bitmap on the right
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SelectClipRgn(dc, nullptr);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inClip = (x >= 2 && x < 6 && y >= 1 && y < 10) || (x >= 2 && x < 15 && y >= 7 && y < 10);
                const bool inFill = y >= 3 && y < 9;
                EXPECT_EQ(GetPixel(dc, x, y), inClip && inFill ? 0x000000u : 0xFFFFFFu) << bpp << " " << x << "," << y;
            }
        SelectObject(dc, old);
        DeleteObject(l);
        DeleteObject(foot);
        DeleteObject(bm);
        DeleteDC(dc);
    }
}

TEST(DeviceContext, PolylineDrawsWhatItsSegmentsDrawUnderAnyMapping) {
    // A 1-pixel polyline goes straight from the caller's points: the pixels
    // are those of its segments drawn one by one (a style runs on along them).
    const POINT pts[] = {{3, 4}, {40, 9}, {41, 30}, {7, 28}, {7, 28}, {25, 2}, {-10, 15}};
    struct Case { int style; bool scaled; };
    const Case cases[] = {{PS_SOLID, false}, {PS_SOLID, true}, {PS_DOT, false}, {PS_DASHDOT, true}};
    for (const auto& k : cases) {
        Canvas32 a(60, 50), b(60, 50);
        for (Canvas32* c : {&a, &b}) {
            if (k.scaled) {
                SetMapMode(c->dc, MM_ANISOTROPIC);
                SetWindowExtEx(c->dc, 4, 4, nullptr);
                SetViewportExtEx(c->dc, 5, 6, nullptr);
            }
            SetViewportOrgEx(c->dc, 3, -2, nullptr);
            HPEN pen = CreatePen(k.style, 1, 0x000000);
            HGDIOBJ old = SelectObject(c->dc, pen);
            if (c == &a) {
                Polyline(c->dc, pts, int(std::size(pts)));
            } else {
                MoveToEx(c->dc, pts[0].x, pts[0].y, nullptr);
                for (size_t i = 1; i < std::size(pts); ++i) LineTo(c->dc, pts[i].x, pts[i].y);
            }
            SelectObject(c->dc, old);
            DeleteObject(pen);
        }
        EXPECT_EQ(a.Picture(0, 0, 60, 50), b.Picture(0, 0, 60, 50)) << k.style << " " << k.scaled;
    }
}

TEST(DeviceContext, AClipCutsStyledLinesWithoutShiftingTheirPattern) {
    // A clip only hides pixels: inside a clip of several rectangles a styled
    // 1-pixel line, in any mix mode and on any pixel format, leaves exactly
    // the pixels of the same line drawn unclipped, and nothing outside.
    struct Case { UINT bpp; int style; int rop; int bkMode; };
    const Case cases[] = {
        {32, PS_DASHDOT, R2_COPYPEN, TRANSPARENT}, {32, PS_DOT, R2_COPYPEN, OPAQUE},
        {32, PS_DASHDOTDOT, R2_XORPEN, OPAQUE},    {32, PS_SOLID, R2_NOTCOPYPEN, OPAQUE},
        {24, PS_DASH, R2_COPYPEN, OPAQUE},         {24, PS_DOT, R2_MERGEPEN, TRANSPARENT},
        {1, PS_DASHDOT, R2_COPYPEN, OPAQUE},       {1, PS_SOLID, R2_NOT, OPAQUE},
    };
    const POINT pts[] = {{-5, 3}, {58, 17}, {20, 39}, {20, 1}, {57, 38}};
    auto inClip = [](int x, int y) { return (x >= 4 && x < 22 && y >= 2 && y < 30) || (x >= 30 && x < 50 && y >= 10 && y < 36); };
    for (const Case& k : cases) {
        std::vector<COLORREF> whole, cut;
        for (bool clipped : {false, true}) {
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bm = CreateBitmap(60, 40, 1, k.bpp, nullptr);
            HGDIOBJ oldBm = SelectObject(dc, bm);
            const RECT all{0, 0, 60, 40};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(k.bpp == 1 ? BLACK_BRUSH : GRAY_BRUSH)));
            if (clipped) {
                HRGN a = CreateRectRgn(4, 2, 22, 30), b = CreateRectRgn(30, 10, 50, 36);
                CombineRgn(a, a, b, RGN_OR);
                SelectClipRgn(dc, a);
                DeleteObject(a);
                DeleteObject(b);
            }
            SetROP2(dc, k.rop);
            SetBkMode(dc, k.bkMode);
            SetBkColor(dc, 0x00FF00);
            HPEN pen = CreatePen(k.style, 1, 0xFFFFFF);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
            for (size_t i = 1; i < std::size(pts); ++i) LineTo(dc, pts[i].x, pts[i].y);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            SelectClipRgn(dc, nullptr);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x) (clipped ? cut : whole).push_back(GetPixel(dc, x, y));
            SelectObject(dc, oldBm);
            DeleteObject(bm);
            DeleteDC(dc);
        }
        const COLORREF ground = k.bpp == 1 ? 0x000000 : 0x808080;
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const size_t i = size_t(y) * 60 + x;
                EXPECT_EQ(cut[i], inClip(x, y) ? whole[i] : ground) << k.bpp << " " << k.style << " " << x << "," << y;
                drawn += inClip(x, y) && whole[i] != ground;
            }
        EXPECT_GT(drawn, 20) << k.bpp << " " << k.style;
    }
}

TEST(DeviceContext, PolygonsWithUprightSidesFillExactlyTheCentresInside) {
    // Rows between the same upright sides repeat, and a side that ends, starts
    // or turns slanted changes the row at once: each pixel is filled exactly
    // when its centre, the point of its own coordinates, lies inside (a centre
    // on a side counts when the side is a top or left one: the crossings to
    // its right, counted strictly, come out odd).
    struct Case { const char* name; std::vector<POINT> pts; };
    const Case cases[] = {
        {"staircase", {{2, 1}, {8, 1}, {8, 6}, {14, 6}, {14, 11}, {20, 11}, {20, 19}, {2, 19}}},
        {"notch", {{1, 2}, {21, 2}, {21, 18}, {15, 18}, {15, 7}, {8, 7}, {8, 18}, {1, 18}}},
        {"upright then slanted", {{3, 1}, {10, 1}, {10, 9}, {19, 18}, {3, 18}}},
        {"slanted then upright", {{6, 1}, {18, 1}, {18, 19}, {1, 19}, {1, 10}}},
    };
    auto inside = [](const std::vector<POINT>& p, double x, double y) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (const Case& k : cases) {
        Canvas32 c(24, 22);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        Polygon(c.dc, k.pts.data(), int(k.pts.size()));
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 24; ++x)
                EXPECT_EQ(c.At(x, y), inside(k.pts, x, y) ? 0x000000u : 0xFFFFFFu) << k.name << " " << x << "," << y;
    }
}

namespace {

// Whether Polygon fills pixel (x, y), worked out on whole numbers: a pixel's
// centre is its own coordinate, and it is inside when the edges crossing its
// row at or left of it count odd (ALTERNATE) or to a non-zero sum of their
// directions (WINDING). An edge takes the rows from its upper end up to, not
// including, its lower one (a top edge in, a bottom edge out), and a centre
// on a crossing counts it (a left edge in, a right edge out).
bool PolygonCovers(const std::vector<POINT>& p, int x, int y, bool winding) {
    int wind = 0, crossings = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        POINT a = p[i], b = p[(i + 1) % p.size()];
        if (a.y == b.y) continue;
        const int dir = a.y < b.y ? 1 : -1;
        if (dir < 0) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        const long long dy = b.y - a.y;
        if (a.x * dy + (long long)(y - a.y) * (b.x - a.x) <= (long long)x * dy) {
            wind += dir;
            ++crossings;
        }
    }
    return winding ? wind != 0 : crossings % 2 == 1;
}

std::vector<std::string> PolygonPicture(const std::vector<POINT>& p, int w, int h, bool winding) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string r;
        for (int x = 0; x < w; ++x) r += PolygonCovers(p, x, y, winding) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

TEST(DeviceContext, PolygonFillsThePixelsWhoseCentresItsPointsEncloseByTheTopLeftRule) {
    // Triangles pointing down, up, left and right of sizes 3 to 9, each with
    // its points in both turning directions; a self-crossing star; no pen, so
    // the fill alone shows.
    struct Case {
        std::string name;
        std::vector<POINT> pts;
        bool winding = false;
    };
    std::vector<Case> cases;
    for (int n = 3; n <= 9; ++n) {
        const int x = 3, y = 2, h = (n + 1) / 2, m = n / 2;
        const std::vector<std::pair<const char*, std::vector<POINT>>> shapes = {
            {"down", {{x, y}, {x + n, y}, {x + m, y + h}}},
            {"up", {{x, y + h}, {x + m, y}, {x + n, y + h}}},
            {"left", {{x + h, y}, {x + h, y + n}, {x, y + m}}},
            {"right", {{x, y}, {x + h, y + m}, {x, y + n}}},
            {"down, odd apex", {{x, y}, {x + n - 1, y}, {x + (n - 1) / 2, y + (n - 1) / 2}}},
            {"right, odd apex", {{x, y}, {x + (n - 1) / 2, y + (n - 1) / 2}, {x, y + n - 1}}},
        };
        for (const auto& [name, pts] : shapes) {
            cases.push_back({std::string(name) + " " + std::to_string(n), pts});
            cases.push_back({std::string(name) + " " + std::to_string(n) + " reversed", {pts.rbegin(), pts.rend()}});
        }
    }
    const std::vector<POINT> star = {{8, 1}, {11, 13}, {2, 5}, {14, 5}, {4, 13}};
    cases.push_back({"star, alternate", star, false});
    cases.push_back({"star, winding", star, true});
    const std::vector<POINT> crossed = {{1, 1}, {13, 1}, {13, 9}, {5, 9}, {5, 5}, {9, 5}, {9, 13}, {1, 13}};
    cases.push_back({"overlap, alternate", crossed, false});
    cases.push_back({"overlap, winding", crossed, true});
    for (const Case& k : cases) {
        Canvas32 c(16, 16);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, k.winding ? WINDING : ALTERNATE);
        Polygon(c.dc, k.pts.data(), int(k.pts.size()));
        EXPECT_EQ(c.Picture(0, 0, 16, 16), PolygonPicture(k.pts, 16, 16, k.winding)) << k.name;
    }
    // The star's middle is enclosed twice: a hole under ALTERNATE only.
    EXPECT_FALSE(PolygonCovers(star, 8, 7, false));
    EXPECT_TRUE(PolygonCovers(star, 8, 7, true));
}

namespace {

// Slanted shapes whose edges cross rows between pixel centres: triangles, a
// tab's trapezoid (its sides slanting out towards its base) and the star
// under both fill modes.
struct SlantedCase {
    const char* name;
    std::vector<POINT> pts;
    bool winding;
};

std::vector<SlantedCase> SlantedPolygons() {
    return {
        {"shallow triangle", {{1, 2}, {14, 5}, {3, 11}}, false},
        {"steep triangle", {{6, 1}, {9, 14}, {2, 9}}, false},
        {"triangle turned the other way", {{3, 11}, {14, 5}, {1, 2}}, false},
        {"tab", {{1, 13}, {4, 2}, {11, 2}, {14, 13}}, false},
        {"tab on its bottom edge", {{2, 1}, {13, 1}, {10, 12}, {5, 12}}, false},
        {"star, alternate", {{8, 1}, {11, 13}, {2, 5}, {14, 5}, {4, 13}}, false},
        {"star, winding", {{8, 1}, {11, 13}, {2, 5}, {14, 5}, {4, 13}}, true},
    };
}

std::vector<std::string> PolygonWithoutPen(const SlantedCase& k) {
    Canvas32 c(16, 16);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc, k.winding ? WINDING : ALTERNATE);
    Polygon(c.dc, k.pts.data(), int(k.pts.size()));
    return c.Picture(0, 0, 16, 16);
}

}  // namespace

TEST(Regions, APolygonRegionHoldsThePixelsPolygonFills) {
    for (const SlantedCase& k : SlantedPolygons()) {
        const std::vector<std::string> polygon = PolygonWithoutPen(k);
        HRGN rgn = CreatePolygonRgn(k.pts.data(), int(k.pts.size()), k.winding ? WINDING : ALTERNATE);
        Canvas32 c(16, 16);
        FillRgn(c.dc, rgn, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(c.Picture(0, 0, 16, 16), polygon) << k.name;
        std::vector<std::string> held(16, std::string(16, '.'));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (PtInRegion(rgn, x, y)) held[y][x] = '#';
        EXPECT_EQ(held, polygon) << k.name << ", point by point";
        DeleteObject(rgn);
    }
}

TEST(Paths, AFilledOrClippingPolygonPathHoldsThePixelsPolygonFills) {
    for (const SlantedCase& k : SlantedPolygons()) {
        const std::vector<std::string> polygon = PolygonWithoutPen(k);
        auto record = [&](HDC dc) {
            SetPolyFillMode(dc, k.winding ? WINDING : ALTERNATE);
            BeginPath(dc);
            Polygon(dc, k.pts.data(), int(k.pts.size()));
            EndPath(dc);
        };
        Canvas32 filled(16, 16);
        SelectObject(filled.dc, GetStockObject(BLACK_BRUSH));
        record(filled.dc);
        FillPath(filled.dc);
        EXPECT_EQ(filled.Picture(0, 0, 16, 16), polygon) << k.name << ", filled";
        Canvas32 clipped(16, 16);
        record(clipped.dc);
        SelectClipPath(clipped.dc, RGN_COPY);
        RECT all{0, 0, 16, 16};
        FillRect(clipped.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(clipped.Picture(0, 0, 16, 16), polygon) << k.name << ", as a clip";
    }
}

TEST(DeviceContext, ARectangleAsAPolygonFillsWhatFillRectFills) {
    const RECT boxes[] = {{2, 3, 9, 7}, {0, 0, 1, 1}, {4, 1, 5, 11}, {1, 5, 11, 6}, {3, 3, 3, 8}};
    for (const RECT& r : boxes) {
        Canvas32 poly(12, 12), rect(12, 12);
        SelectObject(poly.dc, GetStockObject(NULL_PEN));
        SelectObject(poly.dc, GetStockObject(BLACK_BRUSH));
        const POINT pts[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        Polygon(poly.dc, pts, 4);
        FillRect(rect.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(poly.Picture(0, 0, 12, 12), rect.Picture(0, 0, 12, 12)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(DeviceContext, SmallArrowsInTheirOwnColourAreSolidTriangles) {
    // The arrows of the splitter's hot spot (five pixels wide) and of a
    // menu button (seven), drawn as the controls draw them: pen and brush in
    // one colour. The fill lies under the outline, with no hole and no pixel
    // beside it.
    struct Case {
        const char* name;
        std::vector<POINT> pts;
        std::vector<std::string> rows;   // from (4, 4)
    };
    const Case cases[] = {
        {"up", {{4, 7}, {6, 5}, {8, 7}}, Rows({".....", "..#..", ".###.", "#####", "....."})},
        {"down", {{4, 5}, {6, 7}, {8, 5}}, Rows({".....", "#####", ".###.", "..#..", "....."})},
        {"left", {{7, 4}, {5, 6}, {7, 8}}, Rows({"...#.", "..##.", ".###.", "..##.", "...#."})},
        {"right", {{5, 4}, {7, 6}, {5, 8}}, Rows({".#...", ".##..", ".###.", ".##..", ".#..."})},
        {"menu", {{7, 7}, {4, 4}, {10, 4}}, Rows({"#######", ".#####.", "..###..", "...#...", "......."})},
    };
    for (const Case& k : cases) {
        Canvas32 c(14, 14);
        HPEN pen = CreatePen(PS_SOLID, 0, 0);
        SelectObject(c.dc, pen);
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        Polygon(c.dc, k.pts.data(), int(k.pts.size()));
        const int w = int(k.rows[0].size());
        EXPECT_EQ(c.Picture(4, 4, 4 + w, 9), k.rows) << k.name;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

namespace {

// The pattern of a thin styled pen: dash and gap lengths in pixels.
std::vector<int> PatternOf(int style) {
    switch (style) {
    case PS_DOT: return {3, 3};
    case PS_DASH: return {18, 6};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {1, 1};   // PS_ALTERNATE
    }
}

const char* StyleName(int style) {
    switch (style) {
    case PS_DOT: return "dot";
    case PS_DASH: return "dash";
    case PS_DASHDOT: return "dash dot";
    case PS_DASHDOTDOT: return "dash dot dot";
    default: return "alternate";
    }
}

HPEN ThinPen(int style, COLORREF color = 0) {
    if (style == PS_ALTERNATE) {
        LOGBRUSH lb{BS_SOLID, color, 0};
        return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    }
    return CreatePen(style, 0, color);
}

// The pixels a curve inks, counter-clockwise about (cx2 / 2, cy2 / 2) from the
// angle `from` (radians, y upwards): the order a walk along the curve meets them.
std::vector<std::pair<int, int>> AlongTheCurve(const Canvas32& c, int w, int h, double cx2, double cy2, double from) {
    std::vector<std::pair<double, std::pair<int, int>>> at;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.At(x, y) == 0) {
                double a = std::atan2(cy2 - (2 * y + 1), 2 * x + 1 - cx2) - from;
                while (a < 0) a += 2 * M_PI;
                while (a >= 2 * M_PI) a -= 2 * M_PI;
                at.push_back({a, {x, y}});
            }
    std::sort(at.begin(), at.end());
    std::vector<std::pair<int, int>> out;
    for (const auto& p : at) out.push_back(p.second);
    return out;
}

// The runs of inked and left pixels along `order`: lengths, alternately
// inked and left, starting with the first pixel's kind.
std::vector<int> Runs(const Canvas32& c, const std::vector<std::pair<int, int>>& order, bool* firstInked) {
    std::vector<int> runs;
    bool last = false;
    for (size_t i = 0; i < order.size(); ++i) {
        const bool inked = c.At(order[i].first, order[i].second) == 0;
        if (i == 0) *firstInked = inked;
        if (i == 0 || inked != last) runs.push_back(0);
        ++runs.back();
        last = inked;
    }
    return runs;
}

}  // namespace

TEST(DeviceContext, ThinStyledPensKeepTheirPatternAlongCurves) {
    // Each curve drawn solid, then with a thin styled pen: the styled one inks
    // a part of the solid one's pixels, and walking along the curve its dashes
    // and gaps come in the pattern's lengths and order, from the start of the
    // walk on, without starting again at a row or a quarter.
    struct Shape {
        const char* name;
        std::function<void(HDC)> draw;
        double cx2, cy2, from;   // twice the centre; where the walk starts
        bool whole;              // a closed curve: its last run meets its first
    };
    const Shape shapes[] = {
        {"ellipse", [](HDC dc) { Ellipse(dc, 4, 4, 76, 50); }, 80, 54, 0, true},
        {"circle", [](HDC dc) { Ellipse(dc, 10, 3, 61, 54); }, 71, 57, 0, true},
        {"rounded box", [](HDC dc) { RoundRect(dc, 4, 4, 76, 50, 30, 24); }, 80, 54, 0, true},
        {"upper half arc", [](HDC dc) { Arc(dc, 4, 4, 76, 50, 76, 27, 4, 27); }, 80, 54, 0, false},
        {"long arc", [](HDC dc) { Arc(dc, 4, 4, 76, 50, 76, 50, 0, 50); }, 80, 54, std::atan2(-23.0, 36.0) - 0.02, false},
    };
    for (const Shape& s : shapes)
        for (int style : {PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE}) {
            const std::string name = std::string(s.name) + ", " + StyleName(style);
            Canvas32 solid(80, 56), styled(80, 56);
            for (Canvas32* c : {&solid, &styled}) SelectObject(c->dc, GetStockObject(NULL_BRUSH));
            s.draw(solid.dc);
            HPEN pen = ThinPen(style);
            SelectObject(styled.dc, pen);
            SetBkMode(styled.dc, TRANSPARENT);
            s.draw(styled.dc);
            SelectObject(styled.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
            const auto order = AlongTheCurve(solid, 80, 56, s.cx2, s.cy2, s.from);
            ASSERT_GT(order.size(), 30u) << name;
            int inked = 0;
            for (int y = 0; y < 56; ++y)
                for (int x = 0; x < 80; ++x)
                    if (styled.At(x, y) == 0) {
                        ++inked;
                        EXPECT_EQ(solid.At(x, y), 0u) << name << ": " << x << "," << y << " is off the curve";
                    }
            const std::vector<int> pattern = PatternOf(style);
            const size_t kinds = pattern.size();
            int period = 0, dashes = 0;
            for (size_t j = 0; j < kinds; ++j) {
                period += pattern[j];
                if (j % 2 == 0) dashes += pattern[j];
            }
            // About the pattern's share of the curve is inked.
            EXPECT_NEAR(double(inked) / double(order.size()), double(dashes) / period, 0.1) << name;
            bool firstInked = false;
            const std::vector<int> runs = Runs(styled, order, &firstInked);
            // An open arc starts with a whole dash; a closed curve's walk may
            // start anywhere in its pattern, and its last run is cut.
            if (!s.whole) {
                EXPECT_TRUE(firstInked) << name;
                EXPECT_EQ(runs.front(), pattern[0]) << name;
            }
            // The runs between the first and the last follow the pattern in
            // order, from one of its entries on.
            ASSERT_GT(runs.size(), 4u) << name;
            bool follows = false;
            for (size_t j = firstInked ? 1 : 0; j < kinds && !follows; j += 2) {
                follows = true;
                for (size_t r = 1; r + 1 < runs.size(); ++r) follows = follows && runs[r] == pattern[(j + r - 1) % kinds];
            }
            std::string seen;
            for (int r : runs) seen += std::to_string(r) + " ";
            EXPECT_TRUE(follows) << name << ": runs " << seen;
        }
}

TEST(DeviceContext, ThinStyledPensRunOnAcrossTheSidesOfPiesAndChords) {
    // The pattern goes on from the arc along the straight sides: they are
    // dotted too, and an opaque background fills the gaps in its colour.
    for (int style : {PS_DOT, PS_DASHDOT}) {
        for (bool pie : {true, false}) {
            Canvas32 c(64, 64);
            HPEN pen = ThinPen(style);
            SelectObject(c.dc, pen);
            SelectObject(c.dc, GetStockObject(NULL_BRUSH));
            SetBkColor(c.dc, 0x0000FF);
            SetBkMode(c.dc, OPAQUE);
            if (pie) Pie(c.dc, 2, 2, 62, 62, 62, 32, 32, 62);   // three quarters: the right and bottom radii
            else Chord(c.dc, 2, 2, 62, 62, 62, 32, 32, 62);
            const std::string name = std::string(pie ? "pie, " : "chord, ") + StyleName(style);
            // The lower right quarter holds only the straight sides: the
            // pie's right radius, the chord's slant.
            int ink = 0, gap = 0;
            for (int y = pie ? 30 : 36; y <= (pie ? 34 : 58); ++y)
                for (int x = 36; x <= 58; ++x) {
                    ink += c.At(x, y) == 0;
                    gap += c.At(x, y) == 0x0000FF;
                }
            EXPECT_GT(ink, 4) << name;
            EXPECT_GT(gap, 4) << name;
            SelectObject(c.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
    }
}

namespace {

// The pixels of a 32-bit w x h bitmap after `draw`, with the whole bitmap as
// one clip rectangle or with all but its top right pixel as the clip (a clip
// of several rectangles, which tests every pixel on its own). That pixel is
// left out of the result.
std::vector<COLORREF> DrawnPixels(int w, int h, bool splitClip, const std::function<void(HDC)>& draw) {
    Canvas32 c(w, h);
    if (splitClip) {
        HRGN a = CreateRectRgn(0, 0, w, h), corner = CreateRectRgn(w - 1, 0, w, 1);
        CombineRgn(a, a, corner, RGN_DIFF);
        SelectClipRgn(c.dc, a);
        DeleteObject(a);
        DeleteObject(corner);
    }
    draw(c.dc);
    std::vector<COLORREF> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x != w - 1 || y != 0) px.push_back(c.At(x, y));
    return px;
}

}  // namespace

TEST(DeviceContext, OneClipRectangleDrawsWhatEveryPixelTestedDraws) {
    // Solid lines in every octant, of every slope, some leaving the bitmap,
    // rectangle frames of every small size with and without a pen, rings
    // and filled ellipses, and a long polyline: the common case (one clip
    // rectangle, copy mode) writes the pixels a clip of several rectangles
    // lets through one by one.
    auto lines = [](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int dx = -13; dx <= 13; dx += 2)
            for (int dy : {-13, -7, -2, 0, 3, 8, 13}) {
                MoveToEx(dc, 20 + dx / 3, 20 + dy / 3, nullptr);
                LineTo(dc, 20 + dx * 2, 20 + dy * 2);
            }
        MoveToEx(dc, 3, 38, nullptr);
        LineTo(dc, 44, -9);   // out at the top
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    auto frames = [](HDC dc) {
        HBRUSH brush = CreateSolidBrush(0x808080);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
        HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
        int x = 1;
        for (int w = 1; w <= 4; ++w, x += w + 1)
            for (int h = 1; h <= 4; ++h) Rectangle(dc, x, 1 + (h - 1) * h / 2 + h, x + w, 1 + (h - 1) * h / 2 + 2 * h);
        Rectangle(dc, 26, -3, 37, 25);   // top row above the bitmap
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, 0x00FF00);
        SelectObject(dc, hatch);
        Rectangle(dc, 12, 27, 24, 38);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 30, 28, 45, 36);   // right column beyond the bitmap
        SelectObject(dc, brush);
        DeleteObject(hatch);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 2, 26, 9, 31);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    };
    auto ellipses = [](HDC dc) {
        // Rings of a 1-pixel pen, circles filled solid and hatched, without
        // a pen, and ellipses reaching beyond each edge of the bitmap.
        HBRUSH brush = CreateSolidBrush(0x808080), hatch = CreateHatchBrush(HS_CROSS, 0x00FF00);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH)), oldPen = SelectObject(dc, pen);
        for (int r = 1; r <= 19; r += 3) Ellipse(dc, 20 - r, 20 - r * 2 / 3, 21 + r, 21 + r * 2 / 3);
        Ellipse(dc, -6, -4, 9, 7);
        Ellipse(dc, 33, 30, 50, 47);
        SelectObject(dc, brush);
        Ellipse(dc, 2, 30, 12, 38);
        Ellipse(dc, 28, -5, 45, 9);
        SelectObject(dc, hatch);
        Ellipse(dc, 13, 29, 25, 41);
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, brush);
        Ellipse(dc, 24, 24, 31, 30);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(hatch);
        DeleteObject(pen);
    };
    auto polyline = [](HDC dc) {
        // A long line of short and long steps, some out of the bitmap and
        // back, drawn as one polyline.
        std::vector<POINT> pts;
        for (int i = 0; i < 300; ++i) {
            const int k = (i * 37) % 23;
            pts.push_back(POINT{20 + (i % 11 == 0 ? 30 : 1) * (k - 11) / 2, 20 + ((i * 13) % 17 - 8) * (i % 7 == 0 ? 4 : 1)});
        }
        HPEN pen = CreatePen(PS_SOLID, 1, 0xFF0000);
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, pts.data(), int(pts.size()));
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    for (const auto& draw : {std::function<void(HDC)>(lines), std::function<void(HDC)>(frames),
                             std::function<void(HDC)>(ellipses), std::function<void(HDC)>(polyline)}) {
        const auto one = DrawnPixels(40, 40, false, draw), split = DrawnPixels(40, 40, true, draw);
        EXPECT_EQ(one, split);
        EXPECT_GT(std::count_if(one.begin(), one.end(), [](COLORREF c) { return c != 0xFFFFFF; }), 200);
    }
    // The frame picture itself: pen on the outer ring, brush inside, a frame
    // of two pixels or less across all pen.
    Canvas32 c(8, 5);
    HBRUSH brush = CreateSolidBrush(0x808080);
    HGDIOBJ oldBrush = SelectObject(c.dc, brush);
    Rectangle(c.dc, 0, 0, 2, 4);
    Rectangle(c.dc, 3, 0, 8, 1);
    Rectangle(c.dc, 3, 2, 8, 5);
    EXPECT_EQ(c.Picture(0, 0, 8, 5), Rows({"##.#####", "##......", "##.#####", "##.#ooo#", "...#####"}));
    SelectObject(c.dc, oldBrush);
    DeleteObject(brush);
}

TEST(Surfaces, ASteepLineMarksItsOwnBoxDirty) {
    GdiSurface* s = CreateGdiSurface(40, 40);
    HDC dc = CreateSurfaceDC(s, POINT{0, 0}, nullptr);
    RECT dirty;
    TakeGdiSurfaceDirtyRect(s, &dirty);
    auto expectDirty = [&](const RECT& box, const char* what) {
        ASSERT_TRUE(TakeGdiSurfaceDirtyRect(s, &dirty)) << what;
        EXPECT_EQ(dirty.left, box.left) << what;
        EXPECT_EQ(dirty.top, box.top) << what;
        EXPECT_EQ(dirty.right, box.right) << what;
        EXPECT_EQ(dirty.bottom, box.bottom) << what;
    };
    struct Case { int x0, y0, x1, y1; RECT box; const char* what; };
    const Case cases[] = {
        {5, 30, 9, 3, {5, 4, 10, 31}, "up and right: the end pixel (9,3) left out, (9,4) drawn"},
        {30, 2, 25, 20, {25, 2, 31, 20}, "down and left"},
        {2, 10, 33, 14, {2, 10, 33, 15}, "shallow"},
        {3, 3, 13, 11, {3, 3, 13, 11}, "the last pixel drawn is (12,10)"},
    };
    for (const Case& k : cases) {
        MoveToEx(dc, k.x0, k.y0, nullptr);
        LineTo(dc, k.x1, k.y1);
        expectDirty(k.box, k.what);
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 4, 6, 30, 33);
    expectDirty({4, 6, 30, 33}, "a hollow frame: its ring's box");
    IntersectClipRect(dc, 0, 10, 40, 20);
    Rectangle(dc, 4, 6, 30, 33);
    expectDirty({4, 10, 30, 20}, "the frame clipped to rows without its top and bottom: its side columns alone");
    DeleteDC(dc);
    DestroyGdiSurface(s);
}

TEST(Objects, ANewPenDrawsInItsOwnColourWhereverItIsMade) {
    // Pens made and deleted in turn may come back at the same handle; each
    // draws in its own colour. So do the DC pen after a colour change and a
    // wide pen after a change of scale.
    Canvas32 c(8, 8);
    for (int t = 0; t < 20; ++t) {
        const COLORREF colour = t % 2 ? 0x0000FF : 0x00FF00;
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(c.dc, pen);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 8, 1);
        SelectObject(c.dc, old);
        DeleteObject(pen);
        ASSERT_EQ(c.At(3, 1), colour) << t;
    }
    SelectObject(c.dc, GetStockObject(DC_PEN));
    for (COLORREF colour : {0x112233u, 0x445566u}) {
        SetDCPenColor(c.dc, colour);
        MoveToEx(c.dc, 0, 3, nullptr);
        LineTo(c.dc, 8, 3);
        EXPECT_EQ(c.At(3, 3), colour);
    }
    HPEN wide = CreatePen(PS_SOLID, 2, 0x000000);
    SelectObject(c.dc, wide);
    c.Clear();
    MoveToEx(c.dc, 0, 5, nullptr);
    LineTo(c.dc, 8, 5);
    EXPECT_EQ(c.At(3, 6), 0xFFFFFFu);   // rows 4-5
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 1, 1, nullptr);
    SetViewportExtEx(c.dc, 2, 1, nullptr);   // twice as wide: a 4-pixel pen
    c.Clear();
    MoveToEx(c.dc, 0, 5, nullptr);
    LineTo(c.dc, 4, 5);
    EXPECT_EQ(c.At(3, 6), 0x000000u);
    SetMapMode(c.dc, MM_TEXT);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(DeviceContext, AWidthTwoUprightLineIsItsBoxGrownByThePenAllRound) {
    // The round caps of a 2-pixel pen reach one pixel past each end, and the
    // pen covers the row (column) above (left of) the 1-pixel line: a
    // horizontal line from x0 to x1 at y inks [min - 1, max + 1) x [y - 1, y + 1).
    struct Case { int x0, y0, x1, y1; RECT ink; };
    const Case cases[] = {
        {3, 5, 12, 5, {2, 4, 13, 6}},   {12, 5, 3, 5, {2, 4, 13, 6}},
        {6, 2, 6, 14, {5, 1, 7, 15}},   {6, 14, 6, 2, {5, 1, 7, 15}},
        {0, 0, 17, 0, {0, 0, 18, 1}},   // cut by the bitmap's edges
        {4, 8, 5, 8, {3, 7, 6, 9}},
    };
    for (const Case& k : cases)
        for (bool clipped : {false, true}) {
            // Clipped: all but the bottom right pixel, a clip of several rectangles.
            Canvas32 c(20, 16);
            if (clipped) {
                HRGN all = CreateRectRgn(0, 0, 20, 16), corner = CreateRectRgn(19, 15, 20, 16);
                CombineRgn(all, all, corner, RGN_DIFF);
                SelectClipRgn(c.dc, all);
                DeleteObject(all);
                DeleteObject(corner);
            }
            HPEN pen = CreatePen(PS_SOLID, 2, 0x000000);
            HGDIOBJ old = SelectObject(c.dc, pen);
            MoveToEx(c.dc, k.x0, k.y0, nullptr);
            LineTo(c.dc, k.x1, k.y1);
            SelectObject(c.dc, old);
            DeleteObject(pen);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool inside = x >= k.ink.left && x < k.ink.right && y >= k.ink.top && y < k.ink.bottom;
                    ASSERT_EQ(c.At(x, y), inside ? 0x000000u : 0xFFFFFFu) << k.x0 << "," << k.y0 << " " << x << "," << y;
                }
        }
}

namespace {
// A logical palette block of the given colours (0x00RRGGBB).
std::vector<BYTE> PaletteBlock(const std::vector<std::uint32_t>& Colors, WORD Version = 0x300) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + Colors.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = Version;
    lp->palNumEntries = WORD(Colors.size());
    PALETTEENTRY* e = lp->palPalEntry;
    for (size_t i = 0; i < Colors.size(); ++i)
        e[i] = PALETTEENTRY{BYTE(Colors[i] >> 16), BYTE(Colors[i] >> 8), BYTE(Colors[i]), 0};
    return block;
}
HPALETTE MakePalette(const std::vector<std::uint32_t>& Colors, WORD Version = 0x300) {
    std::vector<BYTE> block = PaletteBlock(Colors, Version);
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
}
}  // namespace

TEST(Palettes, KeepTheirEntriesAndAnswerTheirCount) {
    EXPECT_EQ(MakePalette({0x102030}, 0x200), nullptr);  // wrong version
    EXPECT_EQ(MakePalette({}), nullptr);                 // no entries
    EXPECT_EQ(CreatePalette(nullptr), nullptr);

    HPALETTE p = MakePalette({0xFF0000, 0x00FF00, 0x0000FF});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetObjectType(p), DWORD(OBJ_PAL));
    WORD count = 0;
    EXPECT_EQ(GetObject(p, 0, nullptr), int(sizeof(WORD)));
    EXPECT_EQ(GetObject(p, 1, &count), 0);  // no room for the count
    EXPECT_EQ(GetObject(p, sizeof count, &count), int(sizeof(WORD)));
    EXPECT_EQ(count, 3);

    PALETTEENTRY e[4] = {};
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3u);
    EXPECT_EQ(GetPaletteEntries(p, 1, 4, e), 2u);  // cut at the end
    EXPECT_EQ(e[0].peGreen, 0xFF);
    EXPECT_EQ(e[1].peBlue, 0xFF);
    EXPECT_EQ(GetPaletteEntries(p, 3, 1, e), 0u);

    ASSERT_TRUE(DeleteObject(p));
    // A palette that is gone is no palette: count and entries are refused.
    EXPECT_EQ(GetObject(p, sizeof count, &count), 0);
    EXPECT_EQ(GetPaletteEntries(p, 0, 1, e), 0u);
}

TEST(Palettes, TheDeviceContextKeepsItsPaletteThroughSavesAndDeletion) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), stock);
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);

    HPALETTE p = MakePalette({0x808080});
    EXPECT_EQ(SelectPalette(dc, p, FALSE), stock);
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(brush), FALSE), nullptr);  // no palette
    DeleteObject(brush);
    const int saved = SaveDC(dc);
    EXPECT_EQ(SelectPalette(dc, stock, FALSE), p);
    ASSERT_TRUE(RestoreDC(dc, saved));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), p);

    // Deleted while selected: it lives on until the DC lets it go.
    ASSERT_TRUE(DeleteObject(p));
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 1u);
    SelectPalette(dc, stock, FALSE);
    EXPECT_EQ(GetObjectType(p), 0u);
    DeleteDC(dc);
}

TEST(DeviceContext, ALargeRingsLowerHalfIsTheSameWithItsUpperHalfClippedAway) {
    // A tall ring's lower rows follow from its upper ones; with the upper
    // half clipped away they are worked out on their own: the same pixels.
    for (const RECT box : {RECT{3, 2, 97, 117}, RECT{10, 5, 61, 100}, RECT{-20, 1, 120, 66}, RECT{40, 0, 45, 119}}) {
        const int middle = int(box.top + box.bottom) / 2;
        Canvas32 whole(100, 120), lower(100, 120);
        for (Canvas32* c : {&whole, &lower}) {
            if (c == &lower) {
                HRGN r = CreateRectRgn(0, middle + 1, 100, 120);
                SelectClipRgn(c->dc, r);
                DeleteObject(r);
            }
            HPEN pen = CreatePen(PS_SOLID, 1, 0x000000);
            HBRUSH brush = CreateSolidBrush(0x808080);
            HGDIOBJ oldPen = SelectObject(c->dc, pen), oldBrush = SelectObject(c->dc, brush);
            Ellipse(c->dc, box.left, box.top, box.right, box.bottom);
            SelectObject(c->dc, oldPen);
            SelectObject(c->dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
        EXPECT_EQ(whole.Picture(0, middle + 1, 100, 120), lower.Picture(0, middle + 1, 100, 120)) << box.left;
        EXPECT_NE(whole.Ink().bottom, -1);
    }
}
