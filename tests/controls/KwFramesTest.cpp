// Border and frame drawing, pixel for pixel on bitmaps under the offscreen
// platform. Pictures are rows of letters, one per pixel (legend per test).
#include "controls/KwGrafx.h"

#include "support/Pictures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace KwCommon;

namespace {
// Pairs are tried in order and the first match wins. If two system colours resolve to the same RGB
// value, the letter listed earlier is printed for both, and an expected picture has to use that
// letter.
struct Legend {
    std::vector<std::pair<TColor, char>> Entries;
    // Both sides go through ColorToRGB, so a system colour such as clBtnShadow matches a pixel
    // read back as plain RGB. A colour outside the legend becomes '?', which makes a stray pixel
    // visible in the failed picture.
    char Of(TColor c) const {
        const auto rgb = ColorToRGB(c);
        for (const auto& [color, ch] : Entries)
            if (ColorToRGB(color) == rgb) return ch;
        return '?';
    }
};

// Each row ends in a newline, the last one too. Rows() builds its text the same way and a fixture
// file must as well, or equal pictures would compare unequal.
std::string Picture(TBitmap* b, const Legend& legend) {
    std::string s;
    for (int y = 0; y < b->Height(); ++y) {
        for (int x = 0; x < b->Width(); ++x) s += legend.Of(b->Canvas()->Pixels(x, y));
        s += '\n';
    }
    return s;
}

// The inner += returns s itself, so the newline is appended to the result and not to a temporary.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) (s += r) += '\n';
    return s;
}

std::string Fixture(const char* name) { return TestDataText(std::string("controls/") + name); }

// Background 'r', then the system colours of the frames.
const Legend SystemLegend{{{clRed, 'r'},
                           {clBtnShadow, 's'},
                           {clBtnHighlight, 'h'},
                           {cl3DDkShadow, 'd'},
                           {cl3DLight, 'l'},
                           {clBtnFace, 'f'},
                           {clBlack, 'k'}}};
}  // namespace

TEST(KwFrames, FiftyByTwentyLoweredFrameOfAnEdit) {
    auto b = Surface(50, 20, clRed);
    // With clWindow the frame is drawn in system colours, which SystemLegend can name. A control
    // colour such as clYellow would give shades of that colour instead.
    DrawFrame(b->Canvas(), 50, 20, fsLowered, clWindow, clBlack, AllSides, false);
    EXPECT_EQ(Picture(b.get(), SystemLegend), Fixture("frame_lowered_50x20.txt"));
}

// A groove is two rings with opposite colours: the outer one is shadow at left and top and
// highlight at right and bottom, the inner one the reverse. Right and bottom edges own the shared
// corners, so row 0 ends in 'h' and the last row is 'h' throughout. Only the sides asked for
// shrink the result: the top alone turns (0, 0, 8, 6) into (0, 2, 8, 6).
TEST(KwFrames, EtchedFramesOnEverySetOfSides) {
    struct Case {
        TSides Sides;
        TRect Inner;
        std::string Pixels;
    } cases[] = {
        {AllSides, TRect(2, 2, 6, 4), Rows({"sssssssh", "shhhhhsh", "shrrrrsh", "shrrrrsh", "sssssssh", "hhhhhhhh"})},
        {TSides{sdTop}, TRect(0, 2, 8, 6), Rows({"ssssssss", "hhhhhhhh", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"})},
        {TSides{sdLeft, sdBottom}, TRect(2, 0, 8, 4),
         Rows({"shrrrrrr", "shrrrrrr", "shrrrrrr", "shrrrrrr", "ssssssss", "hhhhhhhh"})},
        {TSides{}, TRect(0, 0, 8, 6), Rows({"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"})},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh surface, since a side left out must show the red ground and not
        // the frame of the case before.
        auto b = Surface(8, 6, clRed);
        const TRect inner = DrawBorderSides(b->Canvas(), TRect(0, 0, 8, 6), fsGroove, c.Sides);
        EXPECT_EQ(inner, c.Inner) << SidesToByte(c.Sides);
        EXPECT_EQ(Picture(b.get(), SystemLegend), c.Pixels) << SidesToByte(c.Sides);
    }
}

// Rings is the number of pixels a style takes from each side. For fsGroove it is 2, so (10, 10,
// 40, 30) becomes (12, 12, 38, 28); for fsNone it is 0 and the rectangle comes back as it was.
TEST(KwFrames, InnerRectanglesOfEveryStyle) {
    const TRect r(10, 10, 40, 30);
    struct Case {
        TFrameStyleEx Style;
        int Rings;
    } cases[] = {{fsNone, 0},    {fsFlat, 1},       {fsGroove, 2}, {fsBump, 2},    {fsLowered, 2},  {fsButtonDown, 2},
                 {fsRaised, 2},  {fsButtonUp, 2},   {fsStatus, 1}, {fsPopup, 1},   {fsFlatBold, 2}};
    for (const Case& c : cases) {
        auto b = Surface(50, 40, clRed);
        const TRect shrunk(10 + c.Rings, 10 + c.Rings, 40 - c.Rings, 30 - c.Rings);
        EXPECT_EQ(DrawBorder(b->Canvas(), r, c.Style), shrunk) << int(c.Style);
        // This paints over the border just drawn on the same surface, which does no harm because
        // only the returned rectangle is compared here.
        EXPECT_EQ(DrawColorBorder(b->Canvas(), r, clYellow, c.Style), shrunk) << int(c.Style);
        // b already carries two borders, so the check that an empty set of sides paints nothing
        // and shrinks nothing needs its own surface.
        auto e = Surface(50, 40, clRed);
        EXPECT_EQ(DrawBorderSides(e->Canvas(), r, c.Style, TSides{}), r);
        EXPECT_EQ(Picture(e.get(), SystemLegend), Picture(Surface(50, 40, clRed).get(), SystemLegend));
    }
    auto b = Surface(10, 10, clRed);
    // clNone suppresses the pixels but not the shrinking: the left side still moves Left from 0 to
    // 1 and the bottom side moves Bottom from 10 to 9.
    EXPECT_EQ(DrawSides(b->Canvas(), TRect(0, 0, 10, 10), clNone, clNone, TSides{sdLeft, sdBottom}),
              TRect(1, 0, 10, 9));
    EXPECT_EQ(Picture(b.get(), SystemLegend), Picture(Surface(10, 10, clRed).get(), SystemLegend));
    // The rounded border takes two pixels from each listed side, here left and top. It must come
    // after the picture check above, because it paints in black on the same surface.
    EXPECT_EQ(DrawRoundedFlatBorder(b->Canvas(), TRect(0, 0, 10, 10), clBlack, TSides{sdLeft, sdTop}),
              TRect(2, 2, 10, 10));
    auto n = Surface(20, 20, clRed);
    // With both styles fsNone and a band width of 0, nothing may be taken from the rectangle or
    // painted.
    EXPECT_EQ(DrawInnerOuterBorders(n->Canvas(), TRect(2, 2, 18, 18), fsNone, fsNone, 0, AllSides, 1, clRed,
                                    clRed, clBlack, clBlack, 0, clRed, clRed, false, false),
              TRect(2, 2, 18, 18));
    EXPECT_EQ(Picture(n.get(), SystemLegend), Picture(Surface(20, 20, clRed).get(), SystemLegend));
}

// The control's colour selects the palette: clWindow gives the system shadow and highlight,
// clYellow gives shades computed from yellow. Pixel (0, 0) samples the outer ring of the groove
// and (1, 1) the upper-left corner of the inner one.
TEST(KwFrames, FrameOfAColouredControlUsesShadesOfItsColour) {
    auto w = Surface(8, 6, clRed);
    DrawFrame(w->Canvas(), 8, 6, fsGroove, clWindow, clBlack, AllSides, false);
    EXPECT_EQ(ColorToRGB(w->Canvas()->Pixels(0, 0)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(w->Canvas()->Pixels(1, 1)), ColorToRGB(clBtnHighlight));
    auto y = Surface(8, 6, clRed);
    DrawFrame(y->Canvas(), 8, 6, fsGroove, clYellow, clBlack, AllSides, false);
    EXPECT_EQ(ColorToRGB(y->Canvas()->Pixels(0, 0)), ColorToRGB(DarkerColor(clYellow, 50)));
    EXPECT_EQ(ColorToRGB(y->Canvas()->Pixels(1, 1)), ColorToRGB(LighterColor(clYellow, 100)));
    EXPECT_EQ(ColorToRGB(y->Canvas()->Pixels(3, 2)), ColorToRGB(clRed));  // inside stays untouched
}

TEST(KwFrames, FocusAndDashedBorders) {
    auto b = Surface(6, 5, clRed);
    DrawFocusBorder(b->Canvas(), TRect(0, 0, 6, 5));
    // Dots sit at odd offsets along each edge: x 1, 3 and 5 at top and bottom, y 1 and 3 at left
    // and right. This is not a checkerboard over the area, as (5, 1) is black although its
    // coordinates add up to an even number.
    EXPECT_EQ(Picture(b.get(), SystemLegend), Rows({"rkrkrk", "krrrrk", "rrrrrr", "krrrrk", "rkrkrk"}));
    auto thin = Surface(3, 5, clRed);
    // In a rectangle one pixel wide the left and right edges share a column. The dots at y 1 and 3
    // must survive this; inverting the same pixels twice would erase them. Offsets count from the
    // rectangle, so its first pixel at canvas x 1 stays red.
    DrawFocusBorder(thin->Canvas(), TRect(1, 0, 2, 5));
    EXPECT_EQ(Picture(thin.get(), SystemLegend), Rows({"rrr", "rkr", "rrr", "rkr", "rrr"}));
}

TEST(KwFrames, DropShadowBlendsRingsAndStaysOnTheCanvas) {
    auto b = Surface(12, 10, clWhite);
    DrawDropShadow(b->Canvas(), TRect(0, 0, 8, 6), 2, clBlack);
    // Ring 1 (alpha 128) along the bottom and right edges, ring 2 (alpha 64)
    // outside it; the corner of ring 1 takes ring 2's alpha. No pixel twice ('C').
    const TColor a128 = BlendColors(clBlack, clWhite, 128);
    const TColor a64 = BlendColors(clBlack, clWhite, 64);
    // 'C' is the colour of a pixel blended at alpha 128 and then again at 64. Having its own
    // letter, an overlap of the rings can be told from any other wrong colour.
    const Legend l{{{clWhite, '.'}, {a128, 'A'}, {a64, 'b'}, {BlendColors(clBlack, a128, 64), 'C'}}};
    EXPECT_EQ(Picture(b.get(), l), Fixture("drop_shadow_12x10.txt"));

    // A shadow running off the canvas: only the pixels on it change.
    auto edge = Surface(8, 6, clWhite);
    // The rectangle fills the canvas, yet pixel (7, 5) must change: ring 1 lies on the last row
    // and column inside the rectangle, and only the rings further out fall off the canvas.
    DrawDropShadow(edge->Canvas(), TRect(0, 0, 8, 6), 3, clBlack);
    // A shadow of width 0 is drawn over the same surface, so the white corner checked below has to
    // survive both calls.
    DrawDropShadow(edge->Canvas(), TRect(0, 0, 8, 6), 0, clBlack);
    EXPECT_EQ(ColorToRGB(edge->Canvas()->Pixels(0, 0)), ColorToRGB(clWhite));
    EXPECT_NE(ColorToRGB(edge->Canvas()->Pixels(7, 5)), ColorToRGB(clWhite));
}

TEST(KwFrames, GroupBarBackgroundRunsTopToBottomOrBack) {
    auto classic = Surface(4, 10, clWhite);
    DrawGroupBarBackground(classic->Canvas(), TRect(0, 0, 4, 10), vsClassic, gcsCustom, gpTopToBottom, clBlack,
                           clRed);
    EXPECT_EQ(ColorToRGB(classic->Canvas()->Pixels(1, 9)), ColorToRGB(clWhite));

    auto down = Surface(4, 10, clWhite), up = Surface(4, 10, clWhite);
    DrawGroupBarBackground(down->Canvas(), TRect(0, 0, 4, 10), vsGradient, gcsCustom, gpTopToBottom, clBlack, clRed);
    DrawGroupBarBackground(up->Canvas(), TRect(0, 0, 4, 10), vsGradient, gcsCustom, gpBottomToTop, clBlack, clRed);
    EXPECT_EQ(ColorToRGB(down->Canvas()->Pixels(1, 9)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(down->Canvas()->Pixels(1, 0)) & 0xFF, 25);  // 255 - 9 * 25.5, truncated
    // Reversed: the stop colour at the top, the start colour exactly at the bottom.
    EXPECT_EQ(ColorToRGB(up->Canvas()->Pixels(1, 9)), ColorToRGB(clBlack));
    // Nine steps of 25.5 up from black give 229.5, truncated to 229. The bottom row hits its
    // colour exactly, while the top row stays one step short of the stop colour in either
    // direction. The mask picks red, the lowest byte.
    EXPECT_EQ(ColorToRGB(up->Canvas()->Pixels(1, 0)) & 0xFF, 229);
}

// A rectangle without room (no width, no height, or turned inside out) gets
// no frame pixel from any routine, and rings that no longer fit inside an
// earlier ring draw nothing either; the rectangle is still handed back
// shrunk as for any other.
TEST(KwFrames, EmptyOrInvertedRectanglesDrawNothing) {
    using Draw = std::function<void(TCanvas*, const TRect&)>;
    // The name goes into the failure message, since the loops below run each routine over each
    // rectangle.
    std::vector<std::pair<std::string, Draw>> routines = {
        {"sides", [](TCanvas* c, const TRect& r) { DrawSides(c, r, clBlack, clBlue, AllSides); }},
        {"bevel", [](TCanvas* c, const TRect& r) { DrawBevel(c, r, clBlack, clBlue, 2, AllSides); }},
        {"box", [](TCanvas* c, const TRect& r) { DrawBox(c, r, clBlack); }},
        {"corners", [](TCanvas* c, const TRect& r) { DrawBoxCorners(c, r, clBlack, 3); }},
        {"dashed", [](TCanvas* c, const TRect& r) { DrawDashedBorder(c, r, clBlack); }},
        {"focus", [](TCanvas* c, const TRect& r) { DrawFocusBorder(c, r); }},
        {"rounded", [](TCanvas* c, const TRect& r) { DrawRoundedFlatBorder(c, r, clBlack, AllSides); }},
        {"ctl3d", [](TCanvas* c, const TRect& r) { DrawCtl3DBorder(c, r, true); }},
        {"button", [](TCanvas* c, const TRect& r) { DrawButtonBorder(c, r, false); }},
        {"colour button", [](TCanvas* c, const TRect& r) { DrawColorButtonBorder(c, r, clYellow, false); }},
        {"shadow", [](TCanvas* c, const TRect& r) { DrawDropShadow(c, r, 3, clBlack); }},
        {"group bar", [](TCanvas* c, const TRect& r) {
             DrawGroupBarBackground(c, r, vsGradient, gcsCustom, gpTopToBottom, clBlack, clBlue);
         }},
        {"soft inner corners", [](TCanvas* c, const TRect& r) {
             DrawInnerOuterBorders(c, r, fsNone, fsFlat, 0, AllSides, 1, clLime, clWhite, clGray, clNavy, 0, clYellow,
                                   clAqua, false, true);
         }},
        {"rounded both", [](TCanvas* c, const TRect& r) {
             DrawInnerOuterBorders(c, r, fsFlatRounded, fsFlatRounded, 2, AllSides, 1, clLime, clWhite, clGray,
                                   clNavy, 0, clYellow, clAqua, false, false);
         }},
    };
    // The loop counts through the enum values from fsFlat to fsFlatBold, so a style added between
    // them is covered without a new entry.
    for (int s = fsFlat; s <= fsFlatBold; ++s)
        routines.push_back({"style " + std::to_string(s), [s](TCanvas* c, const TRect& r) {
                                // s is captured by value because the lambda runs after the loop
                                // variable is gone.
                                DrawBorder(c, r, static_cast<TFrameStyleEx>(s));
                                DrawColorBorder(c, r, clYellow, static_cast<TFrameStyleEx>(s));
                            }});
    // In order: no width, no height, inverted on both axes, inverted in x only, inverted in y
    // only. All lie at least 5 pixels inside the 25 x 25 surface, so strokes just outside a
    // rectangle would show too.
    const TRect rects[] = {TRect(10, 10, 10, 20), TRect(10, 10, 20, 10), TRect(15, 15, 5, 5), TRect(15, 5, 5, 15),
                           TRect(5, 15, 15, 5)};
    // Only the red ground has a letter and none of the colours passed to the routines is red, so a
    // pixel painted in one of them prints as '?'.
    const Legend l{{{clRed, '.'}}};
    const std::string untouched = Picture(Surface(25, 25, clRed).get(), l);
    for (const auto& [name, draw] : routines)
        for (const TRect& r : rects) {
            auto b = Surface(25, 25, clRed);
            draw(b->Canvas(), r);
            EXPECT_EQ(Picture(b.get(), l), untouched)
                << name << " on " << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom;
        }
    // DrawFrame takes a width and a height instead of a rectangle, so it cannot join the table and
    // gets its own empty sizes.
    for (const auto& [w, h] : {std::pair{0, 20}, std::pair{20, 0}}) {
        auto b = Surface(25, 25, clRed);
        DrawFrame(b->Canvas(), w, h, fsLowered, clYellow, clBlack, AllSides, false);
        EXPECT_EQ(Picture(b.get(), l), untouched) << "frame " << w << " x " << h;
    }
    // Shrinking does not stop at zero: Left 10 and Right 10 become 11 and 9, so a caller can get
    // back an inverted rectangle.
    EXPECT_EQ(DrawSides(Surface(25, 25, clRed)->Canvas(), TRect(10, 10, 10, 20), clBlack, clBlack, AllSides),
              TRect(11, 11, 9, 19));

    // A 5 x 5 groove leaves one pixel: the first ring of a 2-pixel border band
    // takes it, the second ring and the inner frame no longer fit.
    auto small = Surface(5, 5, clRed);
    // The groove takes two pixels per side, turning (0, 0, 5, 5) into (2, 2, 3, 3). The first band
    // ring fills that pixel in lime and leaves (3, 3, 2, 2), which is inverted, so everything
    // after it must draw nothing.
    DrawInnerOuterBorders(small->Canvas(), TRect(0, 0, 5, 5), fsGroove, fsFlat, 2, AllSides, 1, clLime, clWhite,
                          clGray, clNavy, 0, clYellow, clAqua, false, false);
    const Legend g{{{clRed, '.'}, {clBtnShadow, 's'}, {clBtnHighlight, 'h'}, {clLime, 'b'}}};
    EXPECT_EQ(Picture(small.get(), g), Rows({"ssssh", "shhsh", "shbsh", "ssssh", "hhhhh"}));
}
