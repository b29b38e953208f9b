// Colour arithmetic and the gradient colour sets.
#include "controls/KwGrafx.h"

#include <gtest/gtest.h>

namespace {
// Pins exact results of the colour helpers: conversion to and from hue, saturation and luminance,
// lighter, darker, blended and complementary colours, and the colours picked for gradient panels
// and selections. Where channels matter, ToRgb turns a TColor into an Rgb triple; where a test
// compares raw TColor values, it asks for the very same constant, system colours included. The
// last test switches the global FullColorSupported and has to put it back for the tests after it.
struct Rgb {
    int R, G, B;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
// ColorToRGB first resolves a system colour such as clBtnFace to its current RGB value. Red then
// sits in the low byte, so clBlue, 0xFF0000, gives {0, 0, 255}.
Rgb ToRgb(TColor c) {
    const auto v = static_cast<std::uint32_t>(ColorToRGB(c));
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)};
}
// Google Test finds this overload by argument lookup and prints a failed triple as (r,g,b) instead
// of raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.R << "," << c.G << "," << c.B << ")"; }
}  // namespace

TEST(KwGrafxColor, ColorToHSLOnTheTwoFortyScale) {
    struct Case {
        TColor Color;
        int H, S, L;
    } cases[] = {
        {clRed, 0, 240, 120},
        {clWhite, 0, 0, 240},
        {clBlack, 0, 0, 0},
        {clBlue, 160, 240, 120},
        {KwRGB(128, 128, 128), 0, 0, 120},
    };
    for (const Case& c : cases) {
        Byte h, s, l;
        ColorToHSL(c.Color, h, s, l);
        EXPECT_EQ(h, c.H) << std::hex << c.Color;
        EXPECT_EQ(s, c.S) << std::hex << c.Color;
        EXPECT_EQ(l, c.L) << std::hex << c.Color;
    }
}

TEST(KwGrafxColor, HSLtoColorDividesTheHueBy239) {
    EXPECT_EQ(ToRgb(HSLtoColor(0, 240, 120)), (Rgb{255, 0, 0}));
    // Hue 160 is 160 * 6 / 239 = 4.017 sextants, so red gets 0.017 of 255, about 4. Pure blue
    // therefore does not survive a round trip through ColorToHSL.
    EXPECT_EQ(ToRgb(HSLtoColor(160, 240, 120)), (Rgb{4, 0, 255}));
    EXPECT_EQ(ToRgb(HSLtoColor(239, 240, 120)), (Rgb{255, 0, 0}));  // sextant 6 acts as 0
    for (int h : {0, 60, 200}) {
        const Rgb g = ToRgb(HSLtoColor(static_cast<Byte>(h), 0, 100));
        EXPECT_TRUE(g.R == g.G && g.G == g.B) << h;
    }
    EXPECT_EQ(ToRgb(HSLtoColor(0, 0, 255)), (Rgb{255, 255, 255}));
}

// Saturations above the 240 scale are still RGB colours, never a value with
// the system-colour bit set.
TEST(KwGrafxColor, HSLtoColorAboveTheSaturationScaleStaysAnRgbColour) {
    EXPECT_EQ(ToRgb(HSLtoColor(0, 243, 39)), (Rgb{83, 0, 0}));
    EXPECT_EQ(ToRgb(HSLtoColor(0, 255, 120)), (Rgb{255, 0, 0}));
    // The channels are limited, not the saturation: 60/240 * (1 + 250/240) * 255 is 130, where
    // saturation 240 would give about 127. The low channels come out below zero and must end at 0,
    // or they would borrow from the bytes above.
    EXPECT_EQ(ToRgb(HSLtoColor(160, 250, 60)), (Rgb{0, 0, 130}));
    for (int s = 241; s <= 255; ++s)
        for (int h = 0; h <= 255; h += 5)
            for (int l = 0; l <= 255; l += 5)
                ASSERT_EQ(static_cast<std::uint32_t>(HSLtoColor(h, s, l)) & 0xFF000000u, 0u) << h << " " << s << " " << l;
}

TEST(KwGrafxColor, DarkerLighterAdjustAndBlend) {
    EXPECT_EQ(ToRgb(DarkerColor(clBlack, 50)), (Rgb{0, 0, 0}));
    EXPECT_EQ(ToRgb(LighterColor(clWhite, 10)), (Rgb{255, 255, 255}));
    for (TColor c : {clRed, clNavy, clBtnFace, KwRGB(12, 200, 77)})
        EXPECT_EQ(ToRgb(LighterColor(c, 255)), (Rgb{255, 255, 255}));
    // Amounts are luminance steps: grey 120 lighter by 100 is 220/240 of white.
    EXPECT_EQ(ToRgb(LighterColor(KwRGB(128, 128, 128), 100)), (Rgb{234, 234, 234}));
    // Compared without ToRgb: an amount of 0 hands back the system colour itself, not its resolved
    // RGB value.
    EXPECT_EQ(AdjustColor(clBtnFace, 0), clBtnFace);
    EXPECT_EQ(ToRgb(AdjustColor(clGray, -120)), (Rgb{0, 0, 0}));
    EXPECT_EQ(AdjustColor(clGray, 30), LighterColor(clGray, 30));
    // The third argument is the first colour's share out of 255, so 255 yields the first colour
    // and 0 the second.
    EXPECT_EQ(ToRgb(BlendColors(clWhite, clBlack, 128)), (Rgb{128, 128, 128}));
    EXPECT_EQ(ToRgb(BlendColors(clRed, clBlue, 255)), (Rgb{255, 0, 0}));
    EXPECT_EQ(ToRgb(BlendColors(clRed, clBlue, 0)), (Rgb{0, 0, 255}));
}

TEST(KwGrafxColor, ClosenessAndComplement) {
    // Two greys whose luminance differs by 59 and by 60.
    EXPECT_TRUE(ColorsTooClose(HSLtoColor(0, 0, 100), HSLtoColor(0, 0, 159)));
    EXPECT_FALSE(ColorsTooClose(HSLtoColor(0, 0, 100), HSLtoColor(0, 0, 160)));
    // Both have luminance 120, so equal luminance alone does not make two colours close.
    EXPECT_FALSE(ColorsTooClose(clRed, clLime));
    EXPECT_EQ(ToRgb(ComplementaryColor(clRed)), (Rgb{0, 252, 255}));
    // Blue's hue 160 plus 120 is 280, which wraps at 240 to 40.
    EXPECT_EQ(ComplementaryColor(clBlue, 120), HSLtoColor(40, 240, 120));
}

TEST(KwGrafxColor, VisualStyleColoursFallBackToTheClassicOnes) {
    for (int e = xptcEditBorder; e <= xptcGroupBoxFont; ++e)
        EXPECT_EQ(GetXPThemeColor(static_cast<TKwXPThemeColor>(e)), clBtnFace);
    // Without an active style the office colour style takes the system column.
    TColor s1, s2, o1, o2;
    GetGradientPanelColors(gcsMSOffice, o1, o2);
    GetGradientPanelColors(gcsSystem, s1, s2);
    EXPECT_EQ(o1, clWindow);
    EXPECT_EQ(o1, s1);
    EXPECT_EQ(o2, s2);
    EXPECT_EQ(o2, DarkerColor(clBtnFace, 10));
    EXPECT_EQ(GetGradientPanelFrameColor(gcsMSOffice), LighterColor(clBtnShadow, 30));
}

TEST(KwGrafxColor, SelectionColoursLoseTheirGradientOnPaletteScreens) {
    // The checks below do not end the test when they fail, so the saved value is still restored.
    const bool saved = FullColorSupported;
    TColor frame, start, stop;
    FullColorSupported = true;
    GetGradientSelectionColors(gcsSystem, frame, start, stop);
    EXPECT_EQ(frame, clHighlight);
    // 77 of 255 is about 30% highlight over the window colour. The start colour is derived from
    // this stop colour, 20 luminance steps lighter.
    EXPECT_EQ(stop, BlendColors(clHighlight, clWindow, 77));
    EXPECT_EQ(start, LighterColor(stop, 20));
    FullColorSupported = false;
    GetGradientSelectionColors(gcsSystem, frame, start, stop);
    EXPECT_EQ(start, stop);
    FullColorSupported = saved;

    TColor p[10];
    GetGradientCategoryGroupColors(gcsSystem, true, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
    EXPECT_EQ(p[3], clHighlightText);
    EXPECT_EQ(p[9], clWhite);
    EXPECT_EQ(GetXPColorScheme(), xpcsBlue);  // nothing stored: the blue scheme
}
