// Gradient painting, bitmaps (transparent, tiled, flipped) and trapezoid geometry.
#include "controls/KwGrafx.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace KwCommon;

namespace {
// The red channel along a row or down a column.
std::vector<int> RedAlongRow(TBitmap* b, int y) {
    std::vector<int> v;
    for (int x = 0; x < b->Width(); ++x) v.push_back(ColorToRGB(b->Canvas()->Pixels(x, y)) & 0xFF);
    return v;
}
std::vector<int> RedDownColumn(TBitmap* b, int x) {
    std::vector<int> v;
    for (int y = 0; y < b->Height(); ++y) v.push_back(ColorToRGB(b->Canvas()->Pixels(x, y)) & 0xFF);
    return v;
}
bool AllPixels(TBitmap* b, const TRect& r, TColor c) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (ColorToRGB(b->Canvas()->Pixels(x, y)) != ColorToRGB(c)) return false;
    return true;
}
const TGradientDirection AllDirections[] = {gdDiagonalUp,   gdDiagonalDown,   gdHorizontalEnd, gdHorizontalCenter,
                                            gdHorizontalBox, gdVerticalEnd,   gdVerticalCenter, gdVerticalBox,
                                            gdSquareBox,    gdBigSquareBox};
}  // namespace

TEST(KwGradient, LinearStepsInFixedPointFromTheFarEnd) {
    // Black to red across 8 columns: 255 - k * 31.875, truncated, from the right.
    auto b = Surface(8, 3, clWhite);
    PaintGradient(b->Canvas(), TRect(0, 0, 8, 3), gdVerticalEnd, clBlack, clRed);
    EXPECT_EQ(RedAlongRow(b.get(), 0), (std::vector<int>{31, 63, 95, 127, 159, 191, 223, 255}));
    EXPECT_EQ(RedAlongRow(b.get(), 2), RedAlongRow(b.get(), 0));

    // Centre split: the stop colour on the split row, the start colour toward both edges.
    auto c = Surface(3, 5, clWhite);
    PaintGradient(c->Canvas(), TRect(0, 0, 3, 5), gdHorizontalCenter, clBlack, clRed);
    EXPECT_EQ(RedDownColumn(c.get(), 1), (std::vector<int>{85, 170, 255, 127, 0}));
}

TEST(KwGradient, CentreGradientsOnOneAndTwoPixelExtents) {
    struct Case {
        int W;
        std::vector<int> Red;
    } cases[] = {{1, {255}}, {2, {127, 255}}};
    for (const Case& c : cases) {
        auto b = Surface(c.W, 4, clWhite);
        PaintGradient(b->Canvas(), TRect(0, 0, c.W, 4), gdVerticalCenter, clBlack, clRed);
        EXPECT_EQ(RedAlongRow(b.get(), 0), c.Red) << c.W;
        EXPECT_EQ(RedAlongRow(b.get(), 3), c.Red) << c.W;
        auto h = Surface(4, c.W, clWhite);
        PaintGradient(h->Canvas(), TRect(0, 0, 4, c.W), gdHorizontalCenter, clBlack, clRed);
        EXPECT_EQ(RedDownColumn(h.get(), 2), c.Red) << c.W;
    }
}

TEST(KwGradient, DegenerateAreasAndEqualColours) {
    for (TGradientDirection d : AllDirections) {
        auto b = Surface(20, 12, clWhite);
        PaintGradient(b->Canvas(), TRect(2, 2, 18, 10), d, clNavy, clNavy);
        EXPECT_TRUE(AllPixels(b.get(), TRect(2, 2, 18, 10), clNavy)) << int(d);
        EXPECT_TRUE(AllPixels(b.get(), TRect(0, 0, 20, 2), clWhite)) << int(d);

        auto z = Surface(10, 10, clWhite);
        PaintGradient(z->Canvas(), TRect(3, 3, 3, 9), d, clBlack, clRed);
        PaintGradient(z->Canvas(), TRect(3, 3, 9, 3), d, clBlack, clRed);
        EXPECT_TRUE(AllPixels(z.get(), TRect(0, 0, 10, 10), clWhite)) << int(d);
    }
    // Box gradients on areas under 5 wide or at most 4 high are the start colour.
    for (TGradientDirection d : {gdHorizontalBox, gdVerticalBox, gdSquareBox, gdBigSquareBox}) {
        for (TRect r : {TRect(0, 0, 4, 10), TRect(0, 0, 10, 4)}) {
            auto b = Surface(10, 10, clWhite);
            PaintGradient(b->Canvas(), r, d, clLime, clRed);
            EXPECT_TRUE(AllPixels(b.get(), r, clLime)) << int(d);
        }
    }
    // An inverted rect paints its absolute size at its Left and Top.
    auto inv = Surface(10, 10, clWhite);
    PaintGradient(inv->Canvas(), TRect(4, 4, 1, 1), gdVerticalEnd, clRed, clRed);
    EXPECT_TRUE(AllPixels(inv.get(), TRect(4, 4, 7, 7), clRed));
    EXPECT_TRUE(AllPixels(inv.get(), TRect(0, 0, 4, 4), clWhite));
}

TEST(KwGradient, BoxAndDiagonalShapesPutTheColoursWhereTheyBelong) {
    auto b = Surface(21, 11, clWhite);
    PaintGradient(b->Canvas(), TRect(0, 0, 21, 11), gdSquareBox, clBlack, clRed);
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(10, 5)), ColorToRGB(clRed));  // stop in the centre
    EXPECT_LT(ColorToRGB(b->Canvas()->Pixels(0, 0)) & 0xFF, 40);           // start at the edge
    // Mirrored into all four quarters.
    EXPECT_EQ(b->Canvas()->Pixels(2, 3), b->Canvas()->Pixels(18, 7));
    EXPECT_EQ(b->Canvas()->Pixels(2, 3), b->Canvas()->Pixels(18, 3));

    auto d = Surface(20, 20, clWhite);
    PaintGradient(d->Canvas(), TRect(0, 0, 20, 20), gdDiagonalUp, clBlack, clRed);
    const int lowerLeft = ColorToRGB(d->Canvas()->Pixels(0, 19)) & 0xFF;
    const int upperRight = ColorToRGB(d->Canvas()->Pixels(19, 0)) & 0xFF;
    EXPECT_LT(lowerLeft, 40);
    EXPECT_GT(upperRight, 215);
    EXPECT_EQ(ColorToRGB(d->Canvas()->Pixels(19, 19)) & 0xFF00, 0);  // no foreign colour
}

TEST(KwGradient, FlipSwapsRows) {
    auto b = Surface(3, 4, clWhite);
    b->Canvas()->SetPixels(1, 0, clRed);
    b->Canvas()->SetPixels(2, 3, clBlue);
    FlipBitmap(b.get());
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(1, 3)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(2, 0)), ColorToRGB(clBlue));
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(1, 0)), ColorToRGB(clWhite));
    auto one = Surface(3, 1, clWhite);
    one->Canvas()->SetPixels(0, 0, clRed);
    FlipBitmap(one.get());
    EXPECT_EQ(ColorToRGB(one->Canvas()->Pixels(0, 0)), ColorToRGB(clRed));
}

TEST(KwGradient, TrapezoidGeometry) {
    TTrap t;
    SetTrapezoid(t, TRect(0, 0, 100, 50), 40, tsCenter, dirUp, tdLargeToSmall);
    EXPECT_EQ(t.P0, TPoint(30, 0));
    EXPECT_EQ(t.P1, TPoint(70, 0));
    EXPECT_EQ(t.P2, TPoint(100, 50));
    EXPECT_EQ(t.P3, TPoint(0, 50));
    // A short side longer than the rect gives the rectangle itself.
    SetTrapezoid(t, TRect(10, 10, 60, 30), 500, tsRight, dirRight, tdSmallToLarge);
    EXPECT_EQ(t.P0, TPoint(10, 10));
    EXPECT_EQ(t.P1, TPoint(60, 10));
    EXPECT_EQ(t.P2, TPoint(60, 30));
    EXPECT_EQ(t.P3, TPoint(10, 30));

    EXPECT_EQ(Intersect({0, 0}, {10, 20}, {5, 0}, dirRight), TPoint(5, 10));
    EXPECT_EQ(Intersect({0, 0}, {20, 10}, {0, 5}, dirUp), TPoint(10, 5));
    // Edges parallel to the cutting line keep their coordinate instead of dividing by zero.
    EXPECT_EQ(Intersect({4, 0}, {4, 9}, {7, 0}, dirLeft), TPoint(7, 9));
    EXPECT_EQ(Intersect({0, 3}, {9, 3}, {0, 6}, dirDown), TPoint(9, 6));

    TTrap w{{0, 0}, {100, 0}, {60, 50}, {40, 50}};
    const TTrap cut = AdjustTrapezoid(w, TRect(0, 10, 100, 40), dirUp);
    EXPECT_EQ(cut.P0, TPoint(8, 10));
    EXPECT_EQ(cut.P1, TPoint(92, 10));
    InflateTrapezoid(w, 2);
    EXPECT_EQ(w.P0, TPoint(-2, -2));
    EXPECT_EQ(w.P2, TPoint(62, 52));
}

TEST(KwGradient, TransparentAndTiledBitmaps) {
    // A 3 x 2 pattern: black is the transparent colour.
    auto pattern = Surface(3, 2, clBlack);
    pattern->Canvas()->SetPixels(1, 0, clRed);
    pattern->Canvas()->SetPixels(2, 1, clBlue);
    auto letters = [](TBitmap* b, int y) {
        std::string s;
        for (int x = 0; x < b->Width(); ++x) {
            const auto c = ColorToRGB(b->Canvas()->Pixels(x, y));
            s += c == ColorToRGB(clRed) ? 'r' : c == ColorToRGB(clBlue) ? 'b' : c == ColorToRGB(clBlack) ? 'k' : '.';
        }
        return s;
    };
    auto t = Surface(7, 3, clWhite);
    TileTransparentBitmap(t->Canvas(), pattern.get(), TRect(0, 0, 7, 3), clBlack);
    EXPECT_EQ(letters(t.get(), 0), ".r..r..");
    EXPECT_EQ(letters(t.get(), 1), "..b..b.");
    EXPECT_EQ(letters(t.get(), 2), ".r..r..");

    auto plain = Surface(7, 3, clWhite);
    TileBitmap(plain->Canvas(), pattern.get(), TRect(0, 0, 7, 3));
    EXPECT_EQ(letters(plain.get(), 0), "krkkrkk");
    EXPECT_EQ(letters(plain.get(), 2), "krkkrkk");

    // Tiles of neighbouring areas line up with the canvas origin.
    auto realized = Surface(7, 3, clWhite);
    TileRealizedBitmap(realized->Canvas(), pattern.get(), TRect(1, 1, 7, 3));
    EXPECT_EQ(letters(realized.get(), 1), ".kbkkbk");
    EXPECT_EQ(letters(realized.get(), 2), ".rkkrkk");

    auto stretched = Surface(6, 4, clWhite);
    StretchTransparentBitmap(stretched->Canvas(), pattern.get(), TRect(0, 0, 6, 4), clBlack);
    EXPECT_EQ(letters(stretched.get(), 0), "..rr..");
    EXPECT_EQ(letters(stretched.get(), 3), "....bb");

    // The full form lands at the destination's corner, not at the canvas origin.
    auto full = Surface(7, 3, clWhite);
    DrawFullTransparentBitmap(full->Canvas(), pattern.get(), TRect(4, 1, 7, 3), TRect(0, 0, 3, 2), clBlack);
    EXPECT_EQ(letters(full.get(), 0), ".......");
    EXPECT_EQ(letters(full.get(), 1), ".....r.");
    EXPECT_EQ(letters(full.get(), 2), "......b");
}

// Lowered: dark upper-left and light lower-right edges; every other style
// the other way round.
TEST(KwGradient, LoweredTrapezoidBorderIsDarkUpperLeftAndLightLowerRight) {
    struct Case {
        TTrapBevelStyle Style;
        TColor UpperLeft, LowerRight;
    } cases[] = {{TTrapBevelStyle::bsLowered, clBtnShadow, clBtnHighlight},
                 {TTrapBevelStyle::bsRaised, clBtnHighlight, clBtnShadow},
                 {TTrapBevelStyle::bsNone, clBtnHighlight, clBtnShadow}};
    for (const Case& k : cases) {
        auto b = Surface(10, 10, clRed);
        const TTrap t{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        DrawTrapezoidBorder(b->Canvas(), t, k.Style, 1);
        EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(0, 5)), ColorToRGB(k.UpperLeft)) << int(k.Style);
        EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(5, 0)), ColorToRGB(k.UpperLeft)) << int(k.Style);
        EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(9, 5)), ColorToRGB(k.LowerRight)) << int(k.Style);
        EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(5, 9)), ColorToRGB(k.LowerRight)) << int(k.Style);
        EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(5, 5)), ColorToRGB(clRed)) << int(k.Style);
    }
}

// The pieces gradients are made of, on a device context.
namespace {
// Every pixel of a bitmap as RGB, row by row.
std::vector<int> Rgb(TBitmap* b, const TRect& r) {
    std::vector<int> v;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) v.push_back(ColorToRGB(b->Canvas()->Pixels(x, y)));
    return v;
}
// A colour told apart from every other pixel of a small area.
TColor Marked(int x, int y) { return KwRGB(10 + 20 * x, 10 + 20 * y, 77); }
}  // namespace

TEST(KwGradient, FillGradPaintsAnEightPixelStrip) {
    // Along x, from the far end: the same steps as the whole gradient.
    auto b = Surface(12, 10, clWhite);
    FillGrad(b->Canvas()->Handle(), -1, 0, 8, clBlack, clRed);
    for (int y : {0, 7}) EXPECT_EQ(RedAlongRow(b.get(), y), (std::vector<int>{31, 63, 95, 127, 159, 191, 223, 255, 255, 255, 255, 255})) << y;
    EXPECT_TRUE(AllPixels(b.get(), TRect(0, 8, 12, 10), clWhite)) << "8 rows only";
    EXPECT_TRUE(AllPixels(b.get(), TRect(8, 0, 12, 8), clWhite)) << "Size columns only";
    // Along y with a split: the stop colour on the split row, the start colour
    // toward both edges, 8 columns wide.
    auto c = Surface(10, 6, clWhite);
    FillGrad(c->Canvas()->Handle(), 0, 2, 5, clBlack, clRed);
    for (int x : {0, 7}) EXPECT_EQ(RedDownColumn(c.get(), x), (std::vector<int>{85, 170, 255, 127, 0, 255})) << x;
    EXPECT_TRUE(AllPixels(c.get(), TRect(8, 0, 10, 6), clWhite));
    EXPECT_TRUE(AllPixels(c.get(), TRect(0, 5, 10, 6), clWhite));
    // Along x with a split in the middle column.
    auto d = Surface(5, 8, clWhite);
    FillGrad(d->Canvas()->Handle(), 2, 0, 5, clBlack, clRed);
    EXPECT_EQ(RedAlongRow(d.get(), 7), (std::vector<int>{85, 170, 255, 127, 0}));
}

TEST(KwGradient, FillGradRectPaintsTheUpperLeftQuarterOfTheBoxGradients) {
    struct Case {
        int W, H;
        TGradientDirection direction;
        int xo, yo;
    } cases[] = {{21, 11, gdSquareBox, 0, 0},      {20, 12, gdSquareBox, 0, 0},   {21, 11, gdBigSquareBox, 5, 2},
                 {16, 9, gdHorizontalBox, 4, 0},   {9, 16, gdVerticalBox, 0, 4}};
    for (const Case& k : cases) {
        auto box = Surface(k.W, k.H, clWhite);
        PaintGradient(box->Canvas(), TRect(0, 0, k.W, k.H), k.direction, clBlack, clRed);
        auto quarter = Surface(k.W, k.H, clWhite);
        FillGradRect(quarter->Canvas()->Handle(), k.W, k.H, k.xo, k.yo, clBlack, clRed);
        const int hw = (k.W - 1) / 2, hh = (k.H - 1) / 2;
        const TRect q(0, 0, hw + 1, hh + 1);
        EXPECT_EQ(Rgb(quarter.get(), q), Rgb(box.get(), q)) << k.W << " x " << k.H << " " << k.xo << ", " << k.yo;
        EXPECT_EQ(ColorToRGB(quarter->Canvas()->Pixels(hw, hh)), ColorToRGB(clRed)) << "the stop colour in the centre";
        EXPECT_TRUE(AllPixels(quarter.get(), TRect(hw + 1, 0, k.W, k.H), clWhite)) << "the rest is left alone";
        EXPECT_TRUE(AllPixels(quarter.get(), TRect(0, hh + 1, k.W, k.H), clWhite));
    }
    // Too small for bands: the start colour.
    auto small = Surface(6, 6, clWhite);
    FillGradRect(small->Canvas()->Handle(), 4, 4, 0, 0, clNavy, clRed);
    EXPECT_TRUE(AllPixels(small.get(), TRect(0, 0, 5, 5), clNavy));
    EXPECT_TRUE(AllPixels(small.get(), TRect(5, 0, 6, 6), clWhite));
}

TEST(KwGradient, FillGradDiagRunsFromCornerToCorner) {
    for (bool down : {false, true})
        for (auto [w, h] : {std::pair{20, 20}, {31, 9}, {7, 26}}) {
            auto b = Surface(w, h, clBlack);
            FillGradDiag(b->Canvas()->Handle(), down ? -w : w, h, clBlack, clRed);
            auto whole = Surface(w, h, clWhite);
            PaintGradient(whole->Canvas(), TRect(0, 0, w, h), down ? gdDiagonalDown : gdDiagonalUp, clBlack, clRed);
            EXPECT_EQ(Rgb(b.get(), TRect(0, 0, w, h)), Rgb(whole.get(), TRect(0, 0, w, h))) << w << " x " << h << down;
            // Start colour at one corner, stop colour at the opposite one.
            const TPoint start = down ? TPoint(0, 0) : TPoint(0, h - 1);
            const TPoint stop = down ? TPoint(w - 1, h - 1) : TPoint(w - 1, 0);
            EXPECT_LT(ColorToRGB(b->Canvas()->Pixels(start.x, start.y)) & 0xFF, 40) << w << " x " << h << down;
            EXPECT_GT(ColorToRGB(b->Canvas()->Pixels(stop.x, stop.y)) & 0xFF, 215) << w << " x " << h << down;
        }
}

// The rising diagonal ends in the stop colour at the upper-right corner
// whichever of its two steps (across, up) runs out first: no corner is left
// in the start colour beneath.
TEST(KwGradient, TheRisingDiagonalReachesTheStopColourInItsCornerAtEverySize) {
    int wrong = 0;
    std::string first;
    for (int w = 5; w <= 80; ++w)
        for (int h = 5; h <= 80; ++h) {
            auto b = Surface(w, h, clWhite);
            PaintGradient(b->Canvas(), TRect(0, 0, w, h), gdDiagonalUp, clBlack, clRed);
            const int corner = ColorToRGB(b->Canvas()->Pixels(w - 1, 0));
            // The last band's colour or the one before it: near red, no black left.
            if ((corner & 0xFF) >= 200 && (corner & 0xFFFF00) == 0) continue;
            if (wrong++ == 0) first = std::to_string(w) + " x " + std::to_string(h);
        }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

TEST(KwGradient, BitFillBlitRepeatsTheStripOverTheArea) {
    struct Case {
        int w, h, stripW, stripH;
    } cases[] = {{10, 7, 3, 2}, {8, 1, 8, 1}, {1, 9, 1, 2}, {17, 5, 2, 5}, {3, 2, 3, 2}};
    for (const Case& k : cases) {
        auto b = Surface(k.w + 4, k.h + 3, clWhite);
        for (int y = 0; y < k.stripH; ++y)
            for (int x = 0; x < k.stripW; ++x) b->Canvas()->SetPixels(2 + x, 1 + y, Marked(x, y));
        BitFillBlit(b->Canvas()->Handle(), 2, 1, k.w, k.h, k.stripW, k.stripH, SRCCOPY);
        for (int y = 0; y < k.h + 3; ++y)
            for (int x = 0; x < k.w + 4; ++x) {
                const bool inside = x >= 2 && x < 2 + k.w && y >= 1 && y < 1 + k.h;
                const TColor want = inside ? Marked((x - 2) % k.stripW, (y - 1) % k.stripH) : clWhite;
                ASSERT_EQ(ColorToRGB(b->Canvas()->Pixels(x, y)), ColorToRGB(want))
                    << x << ", " << y << " of " << k.w << " x " << k.h << " from " << k.stripW << " x " << k.stripH;
            }
    }
}

TEST(KwGradient, BoxBitMirrorBlitMirrorsTheQuarterIntoTheOthers) {
    for (auto [w, h] : {std::pair{9, 7}, {8, 6}, {1, 1}, {2, 5}}) {
        auto b = Surface(w + 3, h + 2, clWhite);
        const int qw = (w + 1) / 2, qh = (h + 1) / 2;
        for (int y = 0; y < qh; ++y)
            for (int x = 0; x < qw; ++x) b->Canvas()->SetPixels(1 + x, 1 + y, Marked(x, y));
        BoxBitMirrorBlit(b->Canvas()->Handle(), 1, 1, w, h, SRCCOPY);
        for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w + 3; ++x) {
                const bool inside = x >= 1 && x < 1 + w && y >= 1 && y < 1 + h;
                TColor want = clWhite;
                if (inside) {
                    const int qx = std::min(x - 1, w - 1 - (x - 1)), qy = std::min(y - 1, h - 1 - (y - 1));
                    want = Marked(qx, qy);
                }
                ASSERT_EQ(ColorToRGB(b->Canvas()->Pixels(x, y)), ColorToRGB(want)) << x << ", " << y << " of " << w << " x " << h;
            }
    }
}

// Every shape over a table of sizes (one and two pixels, odd and even, under
// and over the 8-pixel strip, long and thin), colours and band merging,
// painted at an offset on a marked ground: one FNV-1a hash of all pixels per
// shape. The hashes are the pictures the gradients have always had, so any
// change in how a gradient is built that moves a single pixel shows here.
TEST(KwGradient, EveryShapeKeepsItsPixelsOverATableOfSizes) {
    const std::pair<int, int> sizes[] = {{1, 1},  {1, 9},  {9, 1},   {2, 3},   {5, 5},   {7, 4},    {4, 7},
                                         {8, 8},  {9, 17}, {33, 10}, {64, 48}, {100, 3}, {3, 100}, {257, 19}};
    struct Colours {
        TColor Start, Stop;
        int Smooth;
    };
    const Colours colours[] = {{clBlack, clRed, 1}, {KwRGB(10, 200, 30), KwRGB(250, 20, 140), 1},
                               {KwRGB(10, 200, 30), KwRGB(250, 20, 140), 3}, {clBtnFace, clHighlight, 8}};
    const std::pair<TGradientDirection, std::uint64_t> expected[] = {
        {gdDiagonalUp, 16117229239142789179ull},    {gdDiagonalDown, 17467146538901136987ull},
        {gdHorizontalEnd, 8480984587875442668ull},  {gdHorizontalCenter, 13647653298476311125ull},
        {gdHorizontalBox, 2302698566971440748ull},  {gdVerticalEnd, 3186555576544525273ull},
        {gdVerticalCenter, 10596578274748730240ull}, {gdVerticalBox, 14615704358440631728ull},
        {gdSquareBox, 10320034851357850964ull},     {gdBigSquareBox, 6866144603861990552ull}};
    for (const auto& [direction, hash] : expected) {
        std::uint64_t h = 14695981039346656037ull;
        for (const auto& [w, hgt] : sizes)
            for (const Colours& c : colours) {
                auto b = Surface(w + 5, hgt + 4, KwRGB(1, 2, 3));
                PaintGradient(b->Canvas(), TRect(3, 2, 3 + w, 2 + hgt), direction, c.Start, c.Stop, c.Smooth);
                for (int v : Rgb(b.get(), TRect(0, 0, w + 5, hgt + 4)))
                    for (int k = 0; k < 3; ++k) h = (h ^ ((v >> (8 * k)) & 0xFF)) * 1099511628211ull;
            }
        EXPECT_EQ(h, hash) << "direction " << int(direction);
    }
}

// A centred bitmap keeps its own size and sits at half the rectangle less
// half the picture (both halves rounded down), wherever the rectangle lies
// on the canvas; a larger one shows its middle part from the same offset.
// Odd and even sizes of both are in the table: they decide the last pixel.
TEST(KwGradient, CenteredBitmapKeepsItsSizeInsideTheRectangle) {
    struct Case {
        int W, H;
        TRect R;
        int X0, Y0;  // where the picture's upper-left pixel lands (may be outside R)
    } cases[] = {
        {10, 6, TRect(0, 0, 40, 30), 15, 12},   {15, 9, TRect(0, 0, 40, 30), 13, 11},
        {15, 9, TRect(60, 40, 100, 70), 73, 51}, {7, 5, TRect(3, 2, 12, 9), 4, 3},
        {61, 45, TRect(5, 5, 45, 35), -5, -2},  {40, 30, TRect(10, 20, 50, 50), 10, 20},
        {5, 4, TRect(0, 0, 20, 21), 8, 8},      {4, 5, TRect(0, 0, 21, 20), 8, 8},
        {30, 30, TRect(0, 0, 21, 21), -5, -5},  {31, 30, TRect(0, 0, 20, 21), -5, -5},
        {30, 31, TRect(0, 0, 21, 20), -5, -5},  {5, 30, TRect(0, 0, 20, 21), 8, -5},
    };
    for (const Case& k : cases) {
        auto picture = Surface(k.W, k.H, clWhite);
        for (int y = 0; y < k.H; ++y)
            for (int x = 0; x < k.W; ++x) picture->Canvas()->SetPixels(x, y, KwRGB(x, y, 200));
        auto b = Surface(110, 80, clWhite);
        CenterBitmap(b->Canvas(), picture.get(), k.R);
        const int x0 = k.X0, y0 = k.Y0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 110; ++x) {
                const bool in = x >= std::max(x0, k.R.Left) && x < std::min(x0 + k.W, k.R.Right) &&
                                y >= std::max(y0, k.R.Top) && y < std::min(y0 + k.H, k.R.Bottom);
                ASSERT_EQ(ColorToRGB(b->Canvas()->Pixels(x, y)), ColorToRGB(in ? KwRGB(x - x0, y - y0, 200) : clWhite))
                    << x << ", " << y << " for " << k.W << " x " << k.H << " in " << k.R.Left << ", " << k.R.Top
                    << ", " << k.R.Right << ", " << k.R.Bottom;
            }
    }
}
