// Many copies of a two-ink picture put in one call leave the pixels that
// putting them one after the other pixel by pixel leaves, with the points
// given as an array or made a block at a time: random pictures,
// points (overlapping, repeated, at and past the edges, far away), colours,
// clips of many rectangles, a moved window origin, 32- and 24-bit targets;
// and the call refuses what it cannot draw that way.
#include "platform/gdi/PolyStamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A white drawing surface of a given size and colour depth. It owns its device context and bitmap,
// and keeps the object that was selected at first so that the destructor can put it back.
struct Target {
    Target(int w, int h, int bpp) : w(w), h(h) {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, UINT(bpp), nullptr);
        old = SelectObject(dc, bm);
        HBRUSH white = CreateSolidBrush(0xFFFFFF);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, white);
        DeleteObject(white);
    }
    ~Target() {
        // The order matters: GDI does not delete a bitmap while it is selected into a device
        // context, so the old one goes back in first.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    // Returns the surface row by row, pixel (x, y) at index y * w + x. GetPixel takes logical
    // coordinates and fails outside the clip, so clip and window origin are reset for the reading;
    // the save and restore around it leave the caller's settings as they were.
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

}  // namespace

TEST(PolyStamp, LeavesWhatEachCopyInTurnLeaves) {
    // A fixed seed repeats the same sequence on each run, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 rnd(1214);
    auto in = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    constexpr int W = 90, H = 70;
    for (int round = 0; round < 60; ++round) {
        STAMPMASK mask;
        // Every fifth round allows a picture as wide as the whole target; the others stay within
        // 12 pixels.
        mask.width = in(1, round % 5 == 0 ? 90 : 12);
        mask.height = in(1, 12);
        mask.originX = in(0, mask.width - 1);
        mask.originY = in(0, mask.height - 1);
        std::vector<BYTE> ink(size_t(mask.width * mask.height));
        // 0 leaves the pixel alone, 1 puts the copy's pen colour, 2 its brush colour.
        for (BYTE& b : ink) b = BYTE(in(0, 2));
        mask.bits = ink.data();
        std::vector<POINT> at;
        std::vector<COLORREF> pens, brushes;
        const int n = round % 7 == 3 ? in(2000, 5000) : in(0, 400);
        for (int k = 0; k < n; ++k) {
            // One pick in ten repeats an earlier point, one goes anywhere within two thousand
            // million either way, and the rest fall on the target or up to 15 past its edges. A
            // repeat picked while there are no points yet falls through to the last kind.
            const int pick = in(0, 9);
            POINT p = pick == 0 && !at.empty() ? at[size_t(in(0, int(at.size()) - 1))]
                      : pick == 1             ? POINT{in(-2000000000, 2000000000), in(-2000000000, 2000000000)}
                                              : POINT{in(-15, W + 15), in(-15, H + 15)};
            at.push_back(p);
            pens.push_back(COLORREF(in(0, 0xFFFFFF)));
            // About three brushes in four share one colour, so runs of equal colours occur as well
            // as changes.
            brushes.push_back(in(0, 3) ? COLORREF(0x123456) : COLORREF(in(0, 0xFFFFFF)));
        }
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        // k counts down to 0: odd values add an ellipse, even ones a rectangle, and the last part
        // is cut out instead of added. With three parts that is rectangle, ellipse, then a
        // rectangular hole. With no parts, or one, the clip stays empty and a clipped target must
        // stay white.
        for (int k = in(0, 4); k-- > 0;) {
            const int x = in(-10, W), y = in(-10, H);
            HRGN part = k % 2 ? CreateEllipticRgn(x, y, x + in(5, 70), y + in(5, 70))
                              : CreateRectRgn(x, y, x + in(1, 60), y + in(1, 60));
            CombineRgn(clip, clip, part, k == 0 ? RGN_DIFF : RGN_OR);
            DeleteObject(part);
        }
        const bool clipped = round % 4 != 0;
        // The clip leaves out every fourth round and 24 bits come every third, so both depths meet
        // both clip states within 12 rounds.
        const int bpp = round % 3 == 0 ? 24 : 32;
        const POINT org{in(-5, 5), in(-5, 5)};

        Target stamped(W, H, bpp), oneByOne(W, H, bpp), byBlocks(W, H, bpp);
        for (Target* t : {&stamped, &oneByOne, &byBlocks}) {
            // SelectClipRgn copies the region, so one region serves all the targets and is deleted
            // at the end of the round. It is in device units, which the window origin set next
            // does not move.
            if (clipped) SelectClipRgn(t->dc, clip);
            SetWindowOrgEx(t->dc, org.x, org.y, nullptr);
        }
        const bool oneColour = round % 5 == 1;
        if (oneColour) {
            // With a colour count of 1 the calls take just the first pen and brush, while the
            // pixel loop below indexes by copy; filling the arrays makes both see the same
            // colours. The empty checks cover rounds with no copies.
            std::fill(pens.begin(), pens.end(), pens.empty() ? 0 : pens[0]);
            std::fill(brushes.begin(), brushes.end(), brushes.empty() ? 0 : brushes[0]);
        }
        EXPECT_TRUE(PolyStamp(stamped.dc, &mask, at.data(), n, pens.data(), brushes.data(), oneColour ? 1 : n));
        // The same points asked for a block at a time (the blocks are asked
        // for out of order: the pass runs from the last point back).
        auto make = [](void* context, int first, int count, POINT* out) {
            // The lambda captures nothing, so it can be passed as a plain function, and the points
            // reach it through context. The range is checked before copying, so a block outside
            // the array fails the test instead of reading past it.
            const auto& points = *static_cast<const std::vector<POINT>*>(context);
            ASSERT_GE(first, 0);
            ASSERT_LE(first + count, int(points.size()));
            std::copy(points.begin() + first, points.begin() + first + count, out);
        };
        EXPECT_TRUE(PolyStampBy(byBlocks.dc, &mask, make, &at, n, pens.data(), brushes.data(), oneColour ? 1 : n));
        EXPECT_EQ(byBlocks.Pixels(), stamped.Pixels()) << "round " << round;
        for (int k = 0; k < n; ++k)
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x) {
                    const BYTE b = ink[size_t(y * mask.width + x)];
                    // The point is where the picture's origin goes: with a point at x = 10 and
                    // originX = 2, column 5 lands on 13.
                    const long long px = at[size_t(k)].x + x - mask.originX, py = at[size_t(k)].y + y - mask.originY;
                    // Blank pixels are skipped, and so are those that cannot reach a 90 x 70
                    // target whose origin moves by at most 5; the limits leave ample room around
                    // it and save the calls for far copies.
                    if (b == 0 || px < -100 || py < -100 || px > 1000 || py > 1000) continue;
                    // Copies go down in array order, so where two overlap the later one's ink
                    // stays. This is the result the single call has to match.
                    SetPixel(oneByOne.dc, int(px), int(py), b == 1 ? pens[size_t(k)] : brushes[size_t(k)]);
                }
        const std::vector<COLORREF> a = stamped.Pixels(), b = oneByOne.Pixels();
        // Counting the differences keeps a failure to one number instead of printing two lists of
        // 6300 colours.
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "round " << round << ", " << mask.width << " x " << mask.height << ", " << n
                             << " copies";

        // Only the copies the later ones do not cover whole, in one colour,
        // leave what all of them leave; a dense pass keeps fewer.
        if (n > 0) {
            // One element more than the call may fill, with a marker in each, so a write past the
            // n-th shows up in the last one.
            std::vector<POINT> shown(size_t(n) + 1, POINT{-7, -7});
            const int kept = PolyStampShowing(&mask, at.data(), n, shown.data());
            ASSERT_GE(kept, 0);
            ASSERT_LE(kept, n);
            EXPECT_EQ(shown[size_t(n)].x, -7) << "round " << round;   // nothing past Count written
            if (n >= 2000 && std::count(ink.begin(), ink.end(), 0) < long(ink.size())) {
                // Among 2000 points or more many repeat an earlier one, and a repeat on or near
                // the target covers the earlier copy exactly, so some must drop out.
                EXPECT_LT(kept, n) << "round " << round;
            }
            Target all(W, H, bpp), some(W, H, bpp);
            for (Target* t : {&all, &some}) {
                if (clipped) SelectClipRgn(t->dc, clip);
                SetWindowOrgEx(t->dc, org.x, org.y, nullptr);
            }
            // Once copies are dropped, the kept points no longer line up with the colours per
            // copy, so both passes use the first pen and brush only.
            EXPECT_TRUE(PolyStamp(all.dc, &mask, at.data(), n, pens.data(), brushes.data(), 1));
            EXPECT_TRUE(PolyStamp(some.dc, &mask, shown.data(), kept, pens.data(), brushes.data(), 1));
            EXPECT_EQ(some.Pixels(), all.Pixels()) << "round " << round << ", " << kept << " of " << n << " kept";
        }
        DeleteObject(clip);
    }
}

// The copies that can show: those the later copies do not cover whole,
// whatever the clip, in order; a copy far away is kept as it is.
TEST(PolyStamp, ShowingKeepsTheCopiesLaterOnesDoNotCoverWhole) {
    const BYTE ink[6] = {1, 2, 0, 2, 1, 1};   // 3 x 2, one pixel blank
    STAMPMASK mask;
    mask.width = 3;
    mask.height = 2;
    mask.bits = ink;
    // Offsets are what count. The copy at (4,4) inks (4,4), (5,4), (4,5), (5,5) and (6,5). The one
    // at (4,3) covers the first two and the one at (4,5) the next two, but its blank pixel falls
    // on (6,5), so the first copy still shows. Adding a copy at (5,5) inks (6,5) too, and the
    // first one goes.
    const struct {
        const char* name;
        std::vector<POINT> at, kept;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{4, 4}}, {{4, 4}}},
        {"a repeat", {{4, 4}, {9, 9}, {4, 4}}, {{9, 9}, {4, 4}}},
        {"a later one's blank pixel over an inked one", {{4, 4}, {4, 3}, {4, 5}}, {{4, 4}, {4, 3}, {4, 5}}},
        {"covered by three later ones", {{4, 4}, {4, 3}, {4, 5}, {5, 5}}, {{4, 3}, {4, 5}, {5, 5}}},
        {"earlier ones cover nothing", {{3, 4}, {5, 4}, {4, 3}, {4, 5}, {4, 4}},
         {{3, 4}, {5, 4}, {4, 3}, {4, 5}, {4, 4}}},
        {"far away", {{2000000000, 5}, {2000000000, 5}, {-3, -2000000000}}, {{2000000000, 5}, {2000000000, 5},
                                                                              {-3, -2000000000}}},
    };
    for (const auto& c : cases) {
        // Room for the case where nothing is dropped; the count returned then trims it. An empty
        // case may pass null arrays with a count of 0 and must get 0 back, whereas null with a
        // count of 1 below gives -1.
        std::vector<POINT> kept(c.at.size());
        const int n = PolyStampShowing(&mask, c.at.data(), int(c.at.size()), kept.data());
        // Has to stop here on a negative result, which would turn into a huge size in the resize
        // below.
        ASSERT_GE(n, 0) << c.name;
        kept.resize(size_t(n));
        ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].x, c.kept[i].x) << c.name << " " << i;
            EXPECT_EQ(kept[i].y, c.kept[i].y) << c.name << " " << i;
        }
    }
    const POINT one{1, 1};
    POINT out{};
    // -1 means the arguments were refused, which keeps it apart from 0, a valid answer saying that
    // no copy shows.
    EXPECT_EQ(PolyStampShowing(nullptr, &one, 1, &out), -1);
    EXPECT_EQ(PolyStampShowing(&mask, nullptr, 1, &out), -1);
    EXPECT_EQ(PolyStampShowing(&mask, &one, -1, &out), -1);
    const BYTE blank[1] = {0};
    mask.width = mask.height = 1;
    mask.bits = blank;
    EXPECT_EQ(PolyStampShowing(&mask, &one, 1, &out), 0);   // a picture that inks nothing never shows
}

TEST(PolyStamp, RefusesWhatItCannotDrawPixelForPixel) {
    const BYTE ink[4] = {1, 2, 2, 1};
    STAMPMASK mask;
    mask.width = mask.height = 2;
    mask.bits = ink;
    const POINT at{5, 5};
    const COLORREF pen = 0x0000FF, brush = 0x00FF00;
    Target t(20, 20, 32);
    // Taken before the refused calls, to show after them that a refusal draws nothing at all.
    const std::vector<COLORREF> before = t.Pixels();
    // Under XOR a pixel depends on what was there before, so a copy no longer simply replaces what
    // it covers.
    SetROP2(t.dc, R2_XORPEN);
    EXPECT_FALSE(PolyStamp(t.dc, &mask, &at, 1, &pen, &brush, 1));
    SetROP2(t.dc, R2_COPYPEN);
    // The mode must come first, since GDI ignores extents set in MM_TEXT. One logical unit is then
    // two pixels wide and high.
    SetMapMode(t.dc, MM_ANISOTROPIC);
    SetWindowExtEx(t.dc, 1, 1, nullptr);
    SetViewportExtEx(t.dc, 2, 2, nullptr);
    EXPECT_FALSE(PolyStamp(t.dc, &mask, &at, 1, &pen, &brush, 1));
    // MM_TEXT brings back one pixel per unit, which leaves the null points as the only reason for
    // the next refusal.
    SetMapMode(t.dc, MM_TEXT);
    EXPECT_FALSE(PolyStamp(t.dc, &mask, nullptr, 1, &pen, &brush, 1));
    EXPECT_EQ(t.Pixels(), before);
    // The same arguments succeed once mode and mapping are back, so those settings caused the
    // refusals. The first row of ink, 1 then 2, gives pen at (5,5) and brush at (6,5), with (4,5)
    // left white.
    EXPECT_TRUE(PolyStamp(t.dc, &mask, &at, 1, &pen, &brush, 1));
    EXPECT_EQ(GetPixel(t.dc, 5, 5), pen);
    EXPECT_EQ(GetPixel(t.dc, 6, 5), brush);
    EXPECT_EQ(GetPixel(t.dc, 4, 5), 0xFFFFFFu);
}

// Solid rectangles in one call leave what FillRect with each colour in turn
// leaves: random rectangles (overlapping, empty, turned over, at and past the
// edges, far away), clips of many rectangles, a moved window origin, 32- and
// 24-bit targets; and the call refuses what it cannot draw that way.
TEST(PolyFillRects, LeavesWhatEachFillInTurnLeaves) {
    std::mt19937 rnd(1215);
    auto in = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    constexpr int W = 90, H = 70;
    for (int round = 0; round < 40; ++round) {
        std::vector<RECT> rects;
        std::vector<COLORREF> colors;
        const int n = round % 7 == 3 ? in(2000, 5000) : in(0, 300);
        for (int k = 0; k < n; ++k) {
            const int pick = in(0, 9);
            RECT r;
            if (pick == 0) {
                // The far kind. Even the largest corner, 2000000000 + 1000000, fits in 32 bits, so
                // the sums here do not overflow; an added size below 0 turns the rectangle over.
                r = RECT{in(-2000000000, 2000000000), in(-2000000000, 2000000000), 0, 0};
                r.right = r.left + in(-5, 1000000);
                r.bottom = r.top + in(-5, 1000000);
            } else {
                r.left = in(-15, W + 15);
                r.top = in(-15, H + 15);
                // Pick 1 may turn a rectangle over, 2 makes it up to 200 wide and 3 up to 200
                // high, past the target's edges; the others stay within 8 x 12. A size of 0 gives
                // an empty one.
                r.right = r.left + in(pick == 1 ? -6 : 0, pick == 2 ? 200 : 8);
                r.bottom = r.top + in(pick == 1 ? -6 : 0, pick == 3 ? 200 : 12);
            }
            rects.push_back(r);
            colors.push_back(in(0, 2) ? COLORREF(in(0, 0xFFFFFF)) : COLORREF(0x123456));
        }
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        for (int k = in(0, 4); k-- > 0;) {
            const int x = in(-10, W), y = in(-10, H);
            HRGN part = k % 2 ? CreateEllipticRgn(x, y, x + in(5, 70), y + in(5, 70))
                              : CreateRectRgn(x, y, x + in(1, 60), y + in(1, 60));
            CombineRgn(clip, clip, part, k == 0 ? RGN_DIFF : RGN_OR);
            DeleteObject(part);
        }
        const bool clipped = round % 4 != 0;
        const int bpp = round % 3 == 0 ? 24 : 32;
        const POINT org{in(-5, 5), in(-5, 5)};
        Target batched(W, H, bpp), oneByOne(W, H, bpp);
        for (Target* t : {&batched, &oneByOne}) {
            if (clipped) SelectClipRgn(t->dc, clip);
            SetWindowOrgEx(t->dc, org.x, org.y, nullptr);
        }
        EXPECT_TRUE(PolyFillRects(batched.dc, rects.data(), colors.data(), n));
        for (int k = 0; k < n; ++k) {
            // FillRect takes a turned-over rectangle as empty too.
            HBRUSH b = CreateSolidBrush(colors[size_t(k)]);
            // The reference result: fills in array order, through the same clip and origin as the
            // single call.
            FillRect(oneByOne.dc, &rects[size_t(k)], b);
            DeleteObject(b);
        }
        const std::vector<COLORREF> a = batched.Pixels(), b = oneByOne.Pixels();
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "round " << round << ", " << n << " rectangles";
        DeleteObject(clip);
    }
}

TEST(PolyFillRects, RefusesWhatItCannotDrawPixelForPixel) {
    // Right and bottom are exclusive, so this covers just two pixels, (5,5) and (6,5).
    const RECT r{5, 5, 7, 6};
    const COLORREF red = 0x0000FF;
    Target t(20, 20, 32);
    const std::vector<COLORREF> before = t.Pixels();
    SetROP2(t.dc, R2_XORPEN);
    EXPECT_FALSE(PolyFillRects(t.dc, &r, &red, 1));
    SetROP2(t.dc, R2_COPYPEN);
    SetMapMode(t.dc, MM_ANISOTROPIC);
    SetWindowExtEx(t.dc, 1, 1, nullptr);
    SetViewportExtEx(t.dc, 2, 2, nullptr);
    EXPECT_FALSE(PolyFillRects(t.dc, &r, &red, 1));
    SetMapMode(t.dc, MM_TEXT);
    // Mode and mapping are back to normal here, so only the missing rectangles can make this call
    // fail.
    EXPECT_FALSE(PolyFillRects(t.dc, nullptr, &red, 1));
    EXPECT_EQ(t.Pixels(), before);
    EXPECT_TRUE(PolyFillRects(t.dc, &r, &red, 1));
    EXPECT_EQ(GetPixel(t.dc, 5, 5), red);
    EXPECT_EQ(GetPixel(t.dc, 6, 5), red);
    // (7,5) and (5,6) lie directly on the exclusive edges; a fill one pixel too wide or too high
    // would colour one of them.
    EXPECT_EQ(GetPixel(t.dc, 7, 5), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(t.dc, 5, 6), 0xFFFFFFu);
}
