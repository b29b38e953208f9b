// Bars, arrows and check glyphs, pixel for pixel under the offscreen platform.
#include "controls/KwGrafx.h"

#include "support/Pictures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace KwCommon;

namespace {
// 'w' white, 'r' red, 'k' black, 'x' blue, 's' button shadow, '?' anything else.
char Letter(TColor c) {
    const auto rgb = ColorToRGB(c);
    if (rgb == ColorToRGB(clWhite)) return 'w';
    if (rgb == ColorToRGB(clRed)) return 'r';
    if (rgb == ColorToRGB(clBlack)) return 'k';
    if (rgb == ColorToRGB(clBlue)) return 'x';
    if (rgb == ColorToRGB(clBtnShadow)) return 's';
    return '?';
}
std::string Row(TBitmap* b, int y) {
    std::string s;
    for (int x = 0; x < b->Width(); ++x) s += Letter(b->Canvas()->Pixels(x, y));
    return s;
}
std::string Column(TBitmap* b, int x) {
    std::string s;
    for (int y = 0; y < b->Height(); ++y) s += Letter(b->Canvas()->Pixels(x, y));
    return s;
}
std::string Repeat(const std::string& s, int n) {
    std::string r;
    while (n-- > 0) r += s;
    return r;
}
std::string Fixture(const char* name) { return TestDataText(std::string("controls/") + name); }
}  // namespace

TEST(KwBars, LEDBarSegmentGeometry) {
    const std::string lit = "wrrrw", unlit = "wwwww";
    struct Case {
        int Length, Segments, Percent;
        std::string Pixels;
    } cases[] = {
        // Short bars hold at most ten segments: 50 pixels, 20 asked -> 10 of 5, no margin.
        {50, 20, 100, Repeat(lit, 10)},
        {50, 20, 0, Repeat(unlit, 10)},
        {50, 20, 30, Repeat(lit, 3) + Repeat(unlit, 7)},
        // 100 pixels, 7 segments of 14, no extra segment, 1-pixel margins.
        {100, 7, 50, "w" + Repeat("w" + std::string(12, 'r') + "w", 3) + Repeat(std::string(14, 'w'), 4) + "w"},
        // 60 pixels, 4 segments of 15: exactly filled.
        {60, 4, 100, Repeat("w" + std::string(13, 'r') + "w", 4)},
    };
    for (const Case& c : cases) {
        auto h = Surface(c.Length, 6, clBlue);
        DrawLEDBar(h->Canvas(), TRect(0, 0, c.Length, 6), orHorizontal, clRed, clWhite, c.Segments, c.Percent,
                   false, false);
        EXPECT_EQ(Row(h.get(), 3), c.Pixels) << c.Length << "/" << c.Segments << " at " << c.Percent;
        // Vertical bars fill from the bottom up.
        auto v = Surface(6, c.Length, clBlue);
        DrawLEDBar(v->Canvas(), TRect(0, 0, 6, c.Length), orVertical, clRed, clWhite, c.Segments, c.Percent,
                   false, false);
        std::string reversed(c.Pixels.rbegin(), c.Pixels.rend());
        EXPECT_EQ(Column(v.get(), 3), reversed) << c.Length << "/" << c.Segments << " at " << c.Percent;
    }
}

TEST(KwBars, LEDBarWithoutSegmentsOrTransparent) {
    auto b = Surface(30, 6, clBlue);
    DrawLEDBar(b->Canvas(), TRect(0, 0, 30, 6), orHorizontal, clRed, clWhite, 0, 50, false, false);
    EXPECT_EQ(Row(b.get(), 3), std::string(30, 'w'));
    // Transparent: lit segments only, inset by one pixel; the rest keeps its background.
    auto t = Surface(20, 6, clBlue);
    DrawLEDBar(t->Canvas(), TRect(0, 0, 20, 6), orHorizontal, clRed, clWhite, 4, 50, false, true);
    EXPECT_EQ(Row(t.get(), 3), "xrrrxxrrrx" + std::string(10, 'x'));
    EXPECT_EQ(t->Canvas()->Pen()->Style(), psSolid);
}

TEST(KwBars, PercentBarFillsItsShareWithoutText) {
    auto b = Surface(40, 8, clBlue);
    DrawPercentBar(b->Canvas(), TRect(0, 0, 40, 8), orHorizontal, clRed, clWhite, 25, false, false);
    EXPECT_EQ(Row(b.get(), 4), std::string(10, 'r') + std::string(30, 'w'));
    auto full = Surface(40, 8, clBlue);
    DrawPercentBar(full->Canvas(), TRect(0, 0, 40, 8), orVertical, clRed, clWhite, 150, false, false);
    EXPECT_EQ(Column(full.get(), 20), std::string(8, 'r'));
    auto v = Surface(8, 40, clBlue);
    DrawPercentBar(v->Canvas(), TRect(0, 0, 8, 40), orVertical, clRed, clWhite, 25, false, true);
    EXPECT_EQ(Column(v.get(), 4), std::string(30, 'x') + std::string(10, 'r'));
}

TEST(KwBars, ArrowsAndCrossTakeTheirColourAndPlace) {
    // Windows 95 drop-down arrow in a 9 x 9 rect: anchor (4, 4), then 2 lower.
    auto a = Surface(9, 9, clWhite);
    a->Canvas()->Brush()->SetColor(clLime);
    DrawDropDownArrow(a->Canvas(), TRect(0, 0, 9, 9), uiWindows95, false, true);
    EXPECT_EQ(Row(a.get(), 3), "wkkkkkkkw");
    EXPECT_EQ(Row(a.get(), 6), "wwwwkwwww");
    EXPECT_EQ(ColorToRGB(a->Canvas()->Brush()->Color()), ColorToRGB(clLime));  // brush restored
    // Disabled: shadow colour; the drop-down arrow still moves when down.
    auto d = Surface(9, 9, clWhite);
    DrawDropDownArrow(d->Canvas(), TRect(0, 0, 9, 9), uiWindows95, true, false);
    EXPECT_EQ(Row(d.get(), 7), "wwwwwswww");
    // A disabled spin arrow ignores the down flag.
    auto s1 = Surface(9, 9, clWhite), s2 = Surface(9, 9, clWhite);
    DrawSpinArrow(s1->Canvas(), TRect(0, 0, 9, 9), uiWindows95, dirUp, true, false);
    DrawSpinArrow(s2->Canvas(), TRect(0, 0, 9, 9), uiWindows95, dirUp, false, false);
    for (int y = 0; y < 9; ++y) EXPECT_EQ(Row(s1.get(), y), Row(s2.get(), y)) << y;
    EXPECT_EQ(Row(s1.get(), 2), "wwwwswwww");
    EXPECT_EQ(Row(s1.get(), 5), "wsssssssw");
    auto l = Surface(9, 9, clWhite);
    DrawSpinArrow(l->Canvas(), TRect(0, 0, 9, 9), uiWindows95, dirLeft, false, true);
    EXPECT_EQ(Row(l.get(), 4), "wwkkkkwww");
    EXPECT_EQ(Column(l.get(), 5), "wkkkkkkkw");
}

TEST(KwBars, CheckBoxGlyph) {
    auto b = Surface(13, 13, clWhite);
    DrawCheckBox(b->Canvas(), TRect(0, 0, 13, 13), cbChecked, bdsNormal, false, htsInterior, clBlack, clBlue,
                 clWhite, clRed, clRed, clRed, clRed, false, false, clRed);
    std::string picture;
    for (int y = 0; y < 13; ++y) picture += Row(b.get(), y) + "\n";
    std::string expected = Fixture("check_box_13x13.txt");
    for (char& ch : expected)
        if (ch == '.') ch = 'w';
    EXPECT_EQ(picture, expected);

    // Disabled: the mark turns to the shadow colour whatever the check colour.
    auto d = Surface(13, 13, clWhite);
    DrawCheckBox(d->Canvas(), TRect(0, 0, 13, 13), cbChecked, bdsDisabled, false, htsInterior, clBlack, clBlue,
                 clWhite, clRed, clWhite, clRed, clRed, false, false, clRed);
    EXPECT_EQ(Letter(d->Canvas()->Pixels(9, 3)), 's');
    // Grayed: a block two pixels inside the frame's interior.
    auto g = Surface(13, 13, clWhite);
    DrawCheckBox(g->Canvas(), TRect(0, 0, 13, 13), cbGrayed, bdsNormal, false, htsInterior, clBlack, clBlue,
                 clWhite, clRed, clWhite, clRed, clRed, false, false, clRed);
    EXPECT_EQ(Row(g.get(), 6), "kwwxxxxxxxwwk");
    // Focused read-only box takes the read-only colour only when asked to.
    auto f = Surface(13, 13, clWhite);
    DrawCheckBox(f->Canvas(), TRect(0, 0, 13, 13), cbUnchecked, bdsNormal, true, htsInterior, clBlack, clBlue,
                 clWhite, clRed, clWhite, clRed, clRed, true, false, clBlue);
    EXPECT_EQ(Letter(f->Canvas()->Pixels(6, 6)), 'r');
}

TEST(KwBars, RadioButtonGlyphOnAPaletteScreen) {
    // Without full colour there are no blends: A pixels take the frame colour,
    // 2-pixels silver, and the dot's corners the dot colour.
    const bool saved = FullColorSupported;
    FullColorSupported = false;
    auto b = Surface(13, 13, clRed);
    DrawRadioButton(b->Canvas(), TRect(0, 0, 13, 13), true, bdsNormal, false, htsInterior, clBlack, clBlue, clWhite,
                    clRed, clRed, clRed, clRed, clWhite, false, clLime, false, false, clRed);
    FullColorSupported = saved;
    std::string picture;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const TColor c = b->Canvas()->Pixels(x, y);
            picture += ColorToRGB(c) == ColorToRGB(KwRGB(192, 192, 192)) ? 'g' : Letter(c);
        }
        picture += "\n";
    }
    EXPECT_EQ(picture, Fixture("radio_256colors_13x13.txt"));

    // Transparent: the corners take the key colour; the A pixels blend nothing.
    auto t = Surface(13, 13, clRed);
    DrawRadioButton(t->Canvas(), TRect(0, 0, 13, 13), false, bdsNormal, false, htsInterior, clBlack, clBlue,
                    clWhite, clRed, clRed, clRed, clRed, clWhite, true, clBlue, false, false, clRed);
    EXPECT_EQ(Letter(t->Canvas()->Pixels(0, 0)), 'x');
    EXPECT_EQ(Letter(t->Canvas()->Pixels(4, 0)), 'x');
    EXPECT_EQ(Letter(t->Canvas()->Pixels(6, 0)), 'k');
    EXPECT_EQ(Letter(t->Canvas()->Pixels(6, 6)), 'w');
}
