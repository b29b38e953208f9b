// Colour and bitmap routines of the canvas unit, checked on small bitmaps.
#include "chart/engine/PlotCanvas.h"

#include "platform/gdi/WinGdi.h"
#include "platform/services/SysInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {
std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->Canvas()->SetPixels(x, y, color);
    return bitmap;
}

TRGB At(TBitmap* bitmap, int x, int y) {
    bitmap->SetPixelFormat(pf24bit);
    const Byte* p = static_cast<const Byte*>(bitmap->ScanLine(y)) + 3 * x;
    return {p[0], p[1], p[2]};
}
}  // namespace

TEST(PlotCanvasColors, DarkBrightAndChannels) {
    EXPECT_EQ(ApplyDark(TColorOf(RGB(10, 200, 64)), 64), TColorOf(RGB(0, 136, 0)));
    EXPECT_EQ(ApplyBright(TColorOf(RGB(250, 0, 128)), 32), TColorOf(RGB(255, 32, 160)));
    EXPECT_EQ(ApplyBright(TColorOf(RGB(224, 0, 0)), 32), TColorOf(RGB(255, 32, 32)));  // 256 clamps
    EXPECT_EQ(ApplyDark(TColorOf(RGB(64, 65, 0)), 64), TColorOf(RGB(0, 1, 0)));        // equal goes to 0
    EXPECT_EQ(RGBValue(TColorOf(RGB(1, 2, 3))), (TRGB{3, 2, 1}));
}

TEST(PlotCanvasColors, GrayScaleMethodsAndInversion) {
    auto bitmap = Filled(2, 2, TColorOf(RGB(200, 100, 0)));
    PlotGrayScale(bitmap.get(), false, 0);
    EXPECT_EQ(At(bitmap.get(), 1, 1), (TRGB{100, 100, 100}));
    auto weighted = Filled(2, 2, TColorOf(RGB(200, 100, 0)));
    PlotGrayScale(weighted.get(), false, 1);
    EXPECT_EQ(At(weighted.get(), 0, 0), (TRGB{119, 119, 119}));  // 60 + 59
    auto black = Filled(3, 2, clBlack);
    PlotGrayScale(black.get(), true, 0);
    EXPECT_EQ(At(black.get(), 2, 1), (TRGB{255, 255, 255}));
    PlotGrayScale(nullptr, true, 0);
}

TEST(PlotCanvasColors, BlendKeepsPercentOfDestination) {
    // Through the platform's alpha blend, which the system has: source alpha
    // 255 - Round(50 x 2.55) = 128 (the product is a hair under 127.5), so
    // black over white gives 127 in every channel, red not set apart.
    ASSERT_TRUE(PlotCanAlphaBlend);
    auto a = Filled(4, 4, clBlack);
    auto b = Filled(4, 4, clWhite);
    PlotBlendBitmaps(50, a.get(), b.get(), TPoint(0, 0));
    EXPECT_EQ(At(b.get(), 3, 3), (TRGB{127, 127, 127}));

    // Without it, pixel by pixel: white first loses one step of red, and each
    // channel moves (100 - percent) % of the way to the source's.
    PlotCanAlphaBlend = false;
    auto w = Filled(4, 4, clWhite);
    PlotBlendBitmaps(50, a.get(), w.get(), TPoint(0, 0));
    EXPECT_EQ(At(w.get(), 3, 3), (TRGB{128, 128, 127}));
    auto c = Filled(4, 4, TColorOf(RGB(0, 0, 200)));
    PlotBlendBitmaps(25, Filled(4, 4, TColorOf(RGB(100, 0, 0))).get(), c.get(), TPoint(0, 0));
    EXPECT_EQ(At(c.get(), 0, 0), (TRGB{50, 0, 75}));  // blue 200 + 75 * (0 - 200) / 100, red 0 + 75
    PlotCanAlphaBlend = true;
}

TEST(PlotCanvasColors, BlendOriginClipsBothBitmaps) {
    // Outside to the right: nothing changes.
    auto b = Filled(4, 4, TColorOf(RGB(10, 20, 30)));
    PlotBlendBitmaps(0, Filled(2, 2, clBlack).get(), b.get(), TPoint(4, 0));
    EXPECT_EQ(At(b.get(), 3, 0), (TRGB{30, 20, 10}));

    // A negative origin skips the same columns of the source: the source's
    // right column (red) lands on the destination's left column.
    auto a = Filled(2, 1, clBlack);
    a->Canvas()->SetPixels(1, 0, clRed);
    auto d = Filled(3, 1, clWhite);
    PlotBlendBitmaps(0, a.get(), d.get(), TPoint(-1, 0));
    EXPECT_EQ(At(d.get(), 0, 0), (TRGB{0, 0, 255}));
    EXPECT_EQ(At(d.get(), 1, 0), (TRGB{255, 255, 255}));  // past the source's end
}

TEST(PlotCanvasColors, SmoothStretchResamples) {
    // A uniform source stays near uniform (the integer weights are not
    // renormalised): Lanczos at any ratio, the triangle at whole ratios.
    struct Case {
        TSmoothStretchOption option;
        int width, height;
    };
    const Case cases[] = {{ssBestQuality, 2, 3},  {ssBestQuality, 3, 2},     {ssBestQuality, 9, 10},
                          {ssBestQuality, 40, 41}, {ssBestPerformance, 3, 3}, {ssBestPerformance, 9, 17},
                          {ssBestPerformance, 2, 2}};
    for (const Case& c : cases) {
        auto src = Filled(5, 5, TColorOf(RGB(40, 120, 250)));
        auto dst = Filled(c.width, c.height, clBlack);
        SmoothStretch(src.get(), dst.get(), c.option);
        for (int y : {0, c.height / 2, c.height - 1})
            for (int x : {0, c.width / 2, c.width - 1}) {
                const TRGB p = At(dst.get(), x, y);
                EXPECT_NEAR(p.Blue, 250, 3) << c.option << " " << c.width;
                EXPECT_NEAR(p.Green, 120, 3) << c.option << " " << c.width;
                EXPECT_NEAR(p.Red, 40, 3) << c.option << " " << c.width;
            }
    }
    // A 2-pixel source is narrower than the Lanczos support: mirrored indices
    // are clamped into the row instead of reading past it.
    auto tiny = Filled(2, 2, TColorOf(RGB(40, 120, 250)));
    auto big = Filled(9, 9, clBlack);
    SmoothStretch(tiny.get(), big.get());
    EXPECT_NEAR(At(big.get(), 4, 4).Blue, 250, 3);
    EXPECT_NEAR(At(big.get(), 8, 0).Red, 40, 3);

    // Triangle filter on an exact double: end points kept, midpoints averaged.
    auto src = Filled(2, 2, clBlack);
    src->Canvas()->SetPixels(1, 0, clWhite);
    src->Canvas()->SetPixels(1, 1, clWhite);
    auto dst = Filled(3, 2, clRed);
    SmoothStretch(src.get(), dst.get(), ssBestPerformance);
    EXPECT_EQ(At(dst.get(), 0, 0).Red, 0);
    EXPECT_EQ(At(dst.get(), 1, 0).Red, 127);
    EXPECT_EQ(At(dst.get(), 2, 1).Red, 255);
}

TEST(PlotCanvasColors, SmoothStretchRejectsTinyBitmapsUntouched) {
    auto narrow = Filled(1, 5, clBlack);
    auto dst = Filled(4, 4, clWhite);
    try {
        SmoothStretch(narrow.get(), dst.get());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "SmoothStretch: Source bitmap too small");
    }
    auto flat = Filled(4, 1, clBlue);
    try {
        SmoothStretch(Filled(3, 3, clBlack).get(), flat.get());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "SmoothStretch: Destination bitmap too small");
    }
    EXPECT_EQ(At(flat.get(), 2, 0), (TRGB{255, 0, 0}));
    EXPECT_EQ(At(dst.get(), 0, 0), (TRGB{255, 255, 255}));
    SmoothStretch(nullptr, dst.get());
}

namespace {
int Answer() { return 42; }
}  // namespace

// A module loads through the engine only when there is one of that name,
// and the caller's error mode is the same afterwards.
// Pixel positions round to the nearest whole number, halves to even, as
// nearbyint does, over the whole range (the short way below 2^51 and the
// long way beyond it meet at the edge), and clamp to the int range.
TEST(PlotCanvasRounding, RoundIntMatchesNearbyintAndClamps) {
    const double edge = 2251799813685248.0;   // 2^51
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994, 1e-300, 299.5,
                     -299.5, 2147483646.5, -2147483647.5, 1048575.75, -1048575.25, edge - 0.5, edge - 1, edge,
                     edge + 2, -edge + 0.5, -edge, 3 * edge})
        EXPECT_EQ(RoundInt(v), v >= 2147483647.0 ? 2147483647
                               : v <= -2147483648.0 ? -2147483647 - 1
                                                    : static_cast<int>(std::nearbyint(v)))
            << v;
    EXPECT_EQ(RoundInt(2147483647.4), 2147483647);
    EXPECT_EQ(RoundInt(1e300), 2147483647);
    EXPECT_EQ(RoundInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(RoundInt(std::numeric_limits<double>::infinity()), 2147483647);
    EXPECT_EQ(RoundInt(std::numeric_limits<double>::quiet_NaN()), 0);
    // Every quarter pixel across a screen and beyond, both signs.
    for (int q = -40000; q <= 40000; ++q) ASSERT_EQ(RoundInt(q * 0.25), static_cast<int>(std::nearbyint(q * 0.25))) << q;
}

TEST(PlotCanvasModules, LoadKeepsTheCallersErrorMode) {
    RegisterBuiltInLibrary("plotprobe.dll", {{"Answer", reinterpret_cast<FARPROC>(&Answer)}});
    const UINT before = SetErrorMode(3);
    HINSTANCE module = PlotLoadLibrary("PlotProbe.dll");
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(PlotLoadLibrary("missing.dll"), nullptr);
    EXPECT_EQ(SetErrorMode(before), 3u);
    PlotFreeLibrary(module);
    PlotFreeLibrary(nullptr);
}
