// The light tool: the shading's amounts (linear and spot light, a factor of
// 0, a one-row image), the default centre at the chart's place in its parent
// plus half its size, following the mouse, and the shaded chart drawn
// after the chart.
#include "chart/tools/PlotLighting.h"

#include "chart/engine/Chart.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TBitmap> Grey(int w, int h, int level) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(level, level, level)));
    b->Canvas()->FillRect(TRect(0, 0, w, h));
    return b;
}

int Level(TBitmap* b, int x, int y) { return GetRValue(b->Canvas()->Pixels(x, y)); }

TEST(LightTool, ShadingDarkensWithTheDistance) {
    struct Case {
        const char* what;
        int factor;
        TLightStyle style;
        int x;
        int level;
    };
    // A 10 x 1 image lit from (0, 0): its diagonal is sqrt(101).
    const Case cases[] = {
        {"the centre keeps its colour", 10, lsLinear, 0, 200},
        {"20 x 10 x 1 / diagonal = 19.9", 10, lsLinear, 1, 180},
        {"19.9 x 9 = 179.1", 10, lsLinear, 9, 21},
        {"factor 0 leaves the image", 0, lsLinear, 9, 200},
        {"spot: 0.1 x (1 x 9.95)^2 = 9.9", 10, lsSpotLight, 0, 190},
        {"spot: 0.1 x (3 x 9.95)^2 = 89.1", 10, lsSpotLight, 2, 111},
        {"darker than black is black", 100, lsLinear, 9, 0},
    };
    for (const Case& c : cases) {
        auto source = Grey(10, 1, 200);
        TBitmap dest;
        ShadeLight(source.get(), &dest, 0, 0, c.factor, c.style);
        ASSERT_EQ(dest.Width(), 10);
        ASSERT_EQ(dest.Height(), 1);
        EXPECT_EQ(Level(&dest, c.x, 0), c.level) << c.what;
    }
    // Rows of padded images keep their own place.
    auto source = Grey(3, 3, 100);
    TBitmap dest;
    ShadeLight(source.get(), &dest, 1, 1, 0, lsLinear);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Level(&dest, x, y), 100) << x << "," << y;
}

TEST(LightTool, CentreIsTheChartsMiddleOrTheMouse) {
    ChartOnBitmap c;
    auto* tool = new TLightTool(c.chart.get());
    c.chart->Tools()->Add(tool);
    // Not at (0, 0) in its parent: its place there counts.
    c.chart->SetBounds(50, 40, 400, 300);
    EXPECT_EQ(tool->Centre(), (TPoint{250, 190}));
    tool->SetLeft(10);
    EXPECT_EQ(tool->Centre(), (TPoint{10, 190}));
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, 30, 40);
    EXPECT_EQ(tool->Left(), 10) << "not following the mouse";
    tool->FollowMouse = true;
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, 30, 40);
    tool->ChartMouseEvent(cmeDown, mbLeft, {}, 70, 80);
    EXPECT_EQ(tool->Centre(), (TPoint{30, 40}));
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, 31, 42);
    EXPECT_EQ(tool->Left(), 31);
    EXPECT_EQ(tool->Top(), 42);
}

TEST(LightTool, TheChartIsShadedAfterItsDrawing) {
    ChartOnBitmap c;
    c.chart->SetColor(clWhite);
    auto* tool = new TLightTool(c.chart.get());
    c.chart->Tools()->Add(tool);
    c.chart->InternalDraw(TRect(0, 0, 400, 300));
    ASSERT_NE(tool->Image(), nullptr);
    EXPECT_EQ(tool->Image()->Width(), 400);
    EXPECT_EQ(tool->Image()->Height(), 300);
    // Corner (0, 0) is 250 pixels from the middle of a 500-pixel diagonal:
    // 20 x 10 x 250 / 500 = 100 darker.
    const int before = Level(tool->Image(), 0, 0);
    EXPECT_EQ(Level(c.target.get(), 0, 0), std::max(0, before - 100));
    EXPECT_EQ(Level(c.target.get(), 200, 150), Level(tool->Image(), 200, 150));
    // Nothing is shaded into a metafile.
    c.chart->Canvas3D()->Metafiling = true;
    c.Canvas()->SetPixels(0, 0, clWhite);
    tool->Iluminate();
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
    c.chart->Canvas3D()->Metafiling = false;
    EXPECT_EQ(tool->Description(), "2D Lighting");
}

}  // namespace
