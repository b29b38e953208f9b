// The series pointer drawn on a bitmap in every style and size, its pen and
// brush colours, margins and size checks, and the callouts: arrow or line
// from the box to the point, the marker at the target, the arrow length.
#include "chart/engine/PlotSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws a series pointer or a callout on a small white bitmap and reads the pixels back. Canvas
// joins the bitmap, a chart, the chart's own 3D canvas aimed at that bitmap, and a point series. A
// test sets up the pointer, calls Draw, which has the series draw it at the centre, and then looks
// at pixels through At or Picture. A new Canvas is made for each drawing, so nothing is left over
// from another one.
struct Canvas {
    std::unique_ptr<TBitmap> bitmap{new TBitmap};
    // Frees the chart and the series it owns. Being declared after the bitmap it is destroyed
    // first, so they are gone before the bitmap they were drawn on.
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    // An unchecked cast: it holds as long as the chart's canvas really is a TPlotCanvas3D.
    TPlotCanvas3D& canvas = *static_cast<TPlotCanvas3D*>(chart->Canvas3D());
    TPointSeries* series = new TPointSeries(owner.get());

    Canvas() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(40, 40);
        // The tests read the bitmap right after drawing and copy no buffer across, so buffering is
        // off before the canvas is aimed at the bitmap.
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), nullptr, clWhite, false, TRect(0, 0, 40, 40));
        canvas.ResetState();
        // Flat is the starting state here. The test of depth turns 3D on again and has to repeat
        // InitWindow with the view options.
        chart->SetView3D(false);
        chart->AddSeries(series);
    }
    TSeriesPointer* Pointer() { return series->Pointer(); }
    // Draws at (20, 20) as the series does: canvas prepared for the colour.
    void Draw(TSeriesPointerStyle style, TColor color = clRed) {
        Pointer()->SetStyle(style);
        series->DrawPointer(20, 20, color, 0);
    }
    TColor At(int x, int y) { return bitmap->Canvas()->Pixels(x, y); }
    // The picture as letters: '.' white, 'R' red, 'K' black, '?' other.
    std::vector<std::string> Picture(int left, int top, int right, int bottom) {
        std::vector<std::string> rows;
        // Both ends are included: 15 to 25 gives 11 rows of 11 letters.
        for (int y = top; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= right; ++x) {
                const TColor c = At(x, y);
                // The comparison is exact, so a blended or slightly wrong shade turns up as '?'
                // and fails against the expected rows.
                row += c == clWhite ? '.' : c == clRed ? 'R' : c == clBlack ? 'K' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

}  // namespace

TEST(PlotSeriesPointerDraw, EveryStyleInTwoDimensions) {
    struct Case {
        TSeriesPointerStyle style;
        std::vector<std::string> picture;   // pixels 15..25 both ways, size 4 around (20, 20)
    };
    // Column 0 is x = 15 and column 5 the centre. With size 4 the rectangle's black frame lies on
    // 16 and 24, columns 1 and 9, with red from 17 to 23 between. The crosses are drawn in the
    // pen's black, while the small dot is one pixel in the point's colour.
    const Case cases[] = {
        {psRectangle,
         {"...........", ".KKKKKKKKK.", ".KRRRRRRRK.", ".KRRRRRRRK.", ".KRRRRRRRK.", ".KRRRRRRRK.",
          ".KRRRRRRRK.", ".KRRRRRRRK.", ".KRRRRRRRK.", ".KKKKKKKKK.", "..........."}},
        {psCross,
         {"...........", ".....K.....", ".....K.....", ".....K.....", ".....K.....", ".KKKKKKKKK.",
          ".....K.....", ".....K.....", ".....K.....", ".....K.....", "..........."}},
        {psDiagCross,
         {"...........", ".K.......K.", "..K.....K..", "...K...K...", "....K.K....", ".....K.....",
          "....K.K....", "...K...K...", "..K.....K..", ".K.......K.", "..........."}},
        {psSmallDot,
         {"...........", "...........", "...........", "...........", "...........", ".....R.....",
          "...........", "...........", "...........", "...........", "..........."}},
        {psNothing,
         {"...........", "...........", "...........", "...........", "...........", "...........",
          "...........", "...........", "...........", "...........", "..........."}},
    };
    for (const Case& c : cases) {
        Canvas k;
        k.Draw(c.style);
        EXPECT_EQ(k.Picture(15, 15, 25, 25), c.picture) << c.style;
    }
}

TEST(PlotSeriesPointerDraw, FilledShapesPointTheirApexAndCornersRight) {
    struct Case {
        TSeriesPointerStyle style;
        // The corners tell which way a shape points. The upward triangle is wide at the bottom, so
        // (18, 23) is red while (17, 17) and (23, 17) stay white; the downward one has it the
        // other way round.
        std::vector<TPoint> inside, outside;
    };
    // L = 16, T = 16, R = 24, B = 24 around (20, 20).
    const Case cases[] = {
        {psCircle, {{20, 20}, {17, 20}}, {{16, 16}, {23, 23}, {24, 20}}},
        {psTriangle, {{20, 22}, {18, 23}}, {{17, 17}, {23, 17}, {20, 25}}},
        {psDownTriangle, {{20, 18}, {18, 17}}, {{17, 23}, {23, 23}, {20, 15}}},
        {psDiamond, {{20, 20}, {18, 20}}, {{17, 17}, {23, 23}}},
        {psLeftTriangle, {{22, 20}, {23, 18}}, {{17, 17}, {17, 23}}},
        {psRightTriangle, {{18, 20}, {17, 18}}, {{23, 17}, {23, 23}}},
    };
    for (const Case& c : cases) {
        Canvas k;
        k.Draw(c.style);
        for (TPoint p : c.inside) EXPECT_EQ(k.At(p.x, p.y), clRed) << c.style << " " << p.x << "," << p.y;
        for (TPoint p : c.outside) EXPECT_EQ(k.At(p.x, p.y), clWhite) << c.style << " " << p.x << "," << p.y;
    }
}

TEST(PlotSeriesPointerDraw, SizesAreHalfSizesAndZeroIsRefused) {
    Canvas k;
    k.Pointer()->SetHorizSize(6);
    k.Pointer()->SetVertSize(2);
    k.Pointer()->Pen()->SetVisible(false);
    k.Draw(psRectangle);
    // Counted over the whole bitmap, so that red pixels astray from the rectangle would spoil the
    // sum.
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) red += k.At(x, y) == clRed;
    // Rectangle (14, 18, 27, 23) without a pen fills one pixel less each way.
    EXPECT_EQ(red, 12 * 4);
    // The fill covers columns 14 to 25 and rows 18 to 21. These two pixels are its opposite
    // corners, and the next two lie just beyond its left and top edges.
    EXPECT_EQ(k.At(14, 18), clRed);
    EXPECT_EQ(k.At(25, 21), clRed);
    EXPECT_EQ(k.At(13, 20), clWhite);
    EXPECT_EQ(k.At(20, 17), clWhite);

    // Both setters have the same signature, so one loop tries them through a member pointer.
    for (auto set : {&TSeriesPointer::SetHorizSize, &TSeriesPointer::SetVertSize}) {
        try {
            (k.Pointer()->*set)(0);
            // Records the failure without leaving the test, so the other setter is still tried.
            ADD_FAILURE() << "size 0 accepted";
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message, "Pointer size must be greater than zero");
        }
    }
    // A refused size must leave the earlier one in place.
    EXPECT_EQ(k.Pointer()->HorizSize(), 6);
    EXPECT_EQ(k.Pointer()->VertSize(), 2);
}

TEST(PlotSeriesPointerDraw, AutomaticPenTakesThePointColourAndHatchedBrushIsBlack) {
    Canvas k;
    // With an automatic pen the frame pixel (16, 16) comes out like the inside, where the default
    // pen gives black.
    k.Pointer()->Pen()->SetColor(clPlotAuto);
    k.Draw(psRectangle, clBlue);
    EXPECT_EQ(k.At(16, 16), clBlue);
    EXPECT_EQ(k.At(20, 20), clBlue);

    Canvas h;
    h.Pointer()->Brush()->SetStyle(bsCross);
    h.Draw(psRectangle, clBlue);
    int black = 0, blue = 0;
    // 17 to 23 is the inside of the frame, 7 x 7 = 49 pixels, and each has to be either hatch or
    // background.
    for (int y = 17; y < 24; ++y)
        for (int x = 17; x < 24; ++x) {
            black += h.At(x, y) == clBlack;
            blue += h.At(x, y) == clBlue;   // the point colour is the hatch's background
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(black + blue, 49);
}

TEST(PlotSeriesPointerDraw, MarginsOnlyForAVisibleInflatingPointer) {
    TSeriesPointer p(nullptr);
    int a = 0, b = 0;
    // The margins are passed by reference and raised to the pointer's size plus one: 4 + 1 = 5.
    p.CalcHorizMargins(a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
    p.SetVertSize(2);
    // Size 2 needs 3, which is already there. The values stay at 3 rather than becoming 6, so a
    // margin is a minimum and not a sum.
    a = b = 3;
    p.CalcVerticalMargins(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    p.SetVisible(false);
    a = b = 0;
    p.CalcHorizMargins(a, b);
    EXPECT_EQ(a + b, 0);
}

TEST(PlotSeriesPointerDraw, TransparentPointerBlendsWithTheBackground) {
    Canvas k;
    k.Pointer()->SetTransparency(50);
    k.Pointer()->Pen()->SetVisible(false);
    k.Draw(psRectangle, clBlack);
    const TRGB c = RGBValue(k.At(20, 20));
    // Half of black over white is about 127.5; the tolerance leaves room for rounding.
    EXPECT_NEAR(c.Red, 128, 2);
    EXPECT_EQ(k.At(14, 20), clWhite);
}

TEST(PlotSeriesPointerDraw, CalloutDrawsLineAndMarkerOrArrowOnly) {
    Canvas k;
    TCallout callout(k.series);
    callout.SetParent(k.chart);
    callout.Arrow()->SetColor(clRed);
    callout.SetSize(2);
    // The arguments run from target to origin: the callout ends at (30, 20) and starts at (5, 20).
    // The blue passed in does not show in the marker pixels checked below.
    callout.Draw(clBlue, TPoint(30, 20), 0, TPoint(5, 20));
    EXPECT_EQ(k.At(10, 20), clRed);   // the line from the origin
    // The black marker (callout colour) at the target: 5 x 5 around (30, 20).
    EXPECT_EQ(k.At(28, 18), clBlack);
    EXPECT_EQ(k.At(32, 22), clBlack);

    Canvas s;
    TCallout solid(s.series);
    solid.SetParent(s.chart);
    solid.Arrow()->SetColor(clRed);
    solid.SetArrowHead(ahSolid);
    solid.Draw(clBlue, TPoint(30, 20), 0, TPoint(5, 20));
    // The shaft (half width 2) is filled with the callout's black brush
    // inside the arrow pen's red outline.
    EXPECT_EQ(s.At(10, 20), clBlack);
    int red = 0;
    // Goes down column 10 across the shaft: the outline is crossed once above and once below,
    // hence two red pixels.
    for (int y = 15; y < 26; ++y) red += s.At(10, y) == clRed;
    EXPECT_EQ(red, 2);
    EXPECT_EQ(s.At(32, 22), clWhite);   // no marker with an arrow head
    EXPECT_EQ(s.At(33, 20), clWhite);
}

TEST(PlotSeriesPointerDraw, MarksCalloutLiftsTheMarkByLengthAndDistance) {
    TMarksCallout callout(nullptr);
    EXPECT_FALSE(callout.Visible());
    EXPECT_EQ(callout.Length(), 8);
    callout.SetDistance(2);
    TSeriesMarkPosition pos;
    pos.TopLeft = TPoint(10, 50);
    pos.ArrowEnd = TPoint(15, 50);
    pos.ArrowStart = TPoint(15, 60);
    // The mark and the arrow's end rise by length plus distance, 8 + 2 = 10, from 50 to 40. The
    // arrow's start rises by the distance alone, from 60 to 58. X is untouched.
    callout.ApplyArrowLength(&pos);
    EXPECT_EQ(pos.TopLeft, TPoint(10, 40));
    EXPECT_EQ(pos.ArrowEnd, TPoint(15, 40));
    EXPECT_EQ(pos.ArrowStart, TPoint(15, 58));
    // 8 is the default length and needs no storing; another value such as 3 does.
    EXPECT_FALSE(callout.IsLengthStored());
    callout.SetLength(3);
    EXPECT_TRUE(callout.IsLengthStored());
}

TEST(PlotSeriesPointerDraw, GradientFillEndsInThePointColourUnlessKept) {
    Canvas k;
    k.Pointer()->Gradient()->SetVisible(true);
    k.Pointer()->Gradient()->SetStartColor(clWhite);
    k.Draw(psRectangle, clRed);
    // Drawing writes the point's colour into the gradient itself, so the pointer's own setting
    // changes with the point drawn.
    EXPECT_EQ(k.Pointer()->Gradient()->EndColor(), clRed);
    // Across the inside of the frame, from the start colour to the point's.
    const TRGB top = RGBValue(k.At(20, 17)), bottom = RGBValue(k.At(20, 23));
    // From white to red the green part falls from 255 to 0 while red stays high, so green shows
    // the place in the gradient. Taking the larger and smaller of the two lets it run either way.
    EXPECT_GT(std::max(top.Green, bottom.Green), 150);
    EXPECT_LT(std::min(top.Green, bottom.Green), 80);
    EXPECT_GT(std::min(top.Red, bottom.Red), 200);
    EXPECT_EQ(k.At(16, 16), clBlack);   // the frame stays

    Canvas kept;
    kept.Pointer()->SetKeepGradientColors(true);
    kept.Pointer()->Gradient()->SetVisible(true);
    kept.Pointer()->Gradient()->SetEndColor(clBlue);
    kept.Draw(psCircle, clRed);
    // Red was the point's colour, yet the end colour set above is still there after drawing.
    EXPECT_EQ(kept.Pointer()->Gradient()->EndColor(), clBlue);
    EXPECT_EQ(kept.At(16, 16), clWhite);   // outside the circle
}

TEST(PlotSeriesPointerDraw, SolidPointersIn3DSpanTheSeriesDepth) {
    struct Case {
        bool draw3D;
        bool dark3D;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        Canvas k;
        k.chart->SetView3D(true);
        // The constructor set the canvas up flat and without view options. Projection and
        // Calculate3DPosition below need the 3D set-up made here.
        k.canvas.InitWindow(k.bitmap->Canvas(), k.chart->View3DOptions(), clWhite, true, TRect(0, 0, 40, 40));
        k.canvas.Projection(10, TRect(0, 0, 40, 40), TRect(0, 0, 40, 40));
        // No chart layout runs in this test, so the series' depth is given by hand, to match the
        // 10 passed to Projection.
        k.series->StartZ = 0;
        k.series->MiddleZ = 5;
        k.series->EndZ = 10;
        k.Pointer()->SetDraw3D(c.draw3D);
        k.Pointer()->SetDark3D(c.dark3D);
        k.Pointer()->Pen()->SetVisible(false);
        k.Draw(psRectangle, clRed);
        // The pixel is found through the canvas's own projection, so the test does not depend on
        // fixed coordinates for the view.
        const TPoint front = k.canvas.Calculate3DPosition(20, 20, 0);
        EXPECT_EQ(k.At(front.x, front.y), clRed);
        // The top face, half way back.
        const TPoint top = k.canvas.Calculate3DPosition(20, 16, 5);
        // Without 3D drawing there is no top face and the background shows. With it, the face is
        // the point's colour, darkened if Dark3D is on.
        const TColor expected = !c.draw3D ? clWhite : c.dark3D ? ApplyDark(clRed, DarkColorQuantity) : clRed;
        EXPECT_EQ(k.At(top.x, top.y - 1), expected) << c.draw3D << c.dark3D;
    }
}
