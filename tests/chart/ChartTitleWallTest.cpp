// The chart's titles and walls drawn onto a bitmap: where a title box goes and
// how much of the chart rectangle it takes, stacking, foot lines, the frame
// fitted to the text; flat and box walls in 2D and 3D, transparent walls.
#include "chart/engine/Chart.h"

#include "tests/support/ChartBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartTitle, TitlesOnTopStackAndTakeTheirRoom) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    chart->Title()->SetCaption("First");
    chart->SubTitle()->SetCaption("Second");
    const int fh = f.FontHeight(chart->Title()->Font());
    const int frame = 1;  // the titles' pen: visible, black, one pixel
    chart->DrawTitlesAndLegend(true);

    const TRect t = chart->Title()->ShapeBounds;
    EXPECT_EQ(t.Top, 10);                 // chart top + frame, less the frame again
    EXPECT_EQ(t.Bottom, 10 + frame + fh + frame);
    // Fitted to the text and centred on the chart rectangle.
    const int width = f.TextWidth(chart->Title()->Font(), "W") + frame + f.TextWidth(chart->Title()->Font(), "First");
    EXPECT_EQ(t.Left, 200 - width / 2);
    EXPECT_EQ(t.Right, 200 + width / 2);
    // The second starts where the first ended plus the distance and the frame.
    const TRect s = chart->SubTitle()->ShapeBounds;
    EXPECT_EQ(s.Top, t.Bottom + PlotTitleFootDistance + frame);
    EXPECT_EQ(chart->ChartRect.Top, s.Bottom + PlotTitleFootDistance + frame);
    EXPECT_EQ(chart->ChartRect.Bottom, 290);
    EXPECT_EQ(chart->ChartHeight, 290 - chart->ChartRect.Top);
    // The text inside the first box; nothing outside the boxes above the chart.
    EXPECT_GT(CountNotColor(f.Canvas(), t, clWhite), 20);
    EXPECT_EQ(CountNotColor(f.Canvas(), TRect(0, 0, 400, t.Top), clWhite), 0);
}

TEST(ChartTitle, FootLinesStackUpwardsFromTheBottom) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    chart->Foot()->Text()->Add("MMMMMMMMMM");  // line 0: wide
    chart->Foot()->Text()->Add("i");           // line 1: narrow
    chart->Foot()->Pen()->SetVisible(false);
    const int fh = f.FontHeight(chart->Foot()->Font());
    chart->DrawTitlesAndLegend(true);

    const TRect box = chart->Foot()->ShapeBounds;
    EXPECT_EQ(box.Bottom, 290);
    EXPECT_EQ(box.Top, 290 - 2 * fh);
    const int lower = CountNotColor(f.Canvas(), TRect(0, box.Bottom - fh, 400, box.Bottom), clWhite);
    const int upper = CountNotColor(f.Canvas(), TRect(0, box.Top, 400, box.Top + fh), clWhite);
    EXPECT_GT(lower, 4 * upper) << "the first line is the lowest";
    EXPECT_GT(upper, 0);
    // The chart's bottom moves above the foot by the distance and the lines.
    EXPECT_EQ(chart->ChartRect.Bottom, box.Bottom - PlotTitleFootDistance - 2 * fh);
}

TEST(ChartTitle, FrameAsWideAsTheChartWithoutAdjustFrame) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    chart->Title()->SetCaption("Caption");
    chart->Title()->SetAdjustFrame(false);
    chart->Title()->SetTransparent(false);
    chart->Title()->Brush()->SetStyle(bsSolid);
    chart->Title()->SetColor(clYellow);
    chart->Title()->Shadow()->SetSize(0);
    chart->DrawTitlesAndLegend(true);
    const TRect t = chart->Title()->ShapeBounds;
    EXPECT_EQ(t.Left, 9);
    EXPECT_EQ(t.Right, 391);
    EXPECT_EQ(f.Pixel(20, (t.Top + t.Bottom) / 2), clYellow);
    // A box that is not transparent adds its shadow to the distance (none here).
    EXPECT_EQ(chart->ChartRect.Top, t.Bottom + PlotTitleFootDistance + 1);
}

TEST(ChartTitle, HiddenOrEmptyTitlesTakeNothing) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    chart->SubTitle()->SetCaption("hidden");
    chart->SubTitle()->SetVisible(false);
    chart->DrawTitlesAndLegend(true);
    EXPECT_EQ(chart->ChartRect, TRect(10, 10, 390, 290));
    EXPECT_EQ(CountNotColor(f.Canvas(), TRect(0, 0, 400, 300), clWhite), 0);
    chart->Title()->SetCaption("x");
    EXPECT_EQ(chart->Title()->Caption(), "x");
    chart->Title()->SetCaption("");
    EXPECT_EQ(chart->Title()->Text()->Count(), 0);
}

TEST(ChartTitle, ClickedInsideItsBox) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    chart->Title()->SetCaption("Click");
    chart->DrawTitlesAndLegend(true);
    const TRect t = chart->Title()->ShapeBounds;
    EXPECT_TRUE(chart->Title()->Clicked(t.Left, t.Top));
    EXPECT_FALSE(chart->Title()->Clicked(t.Left - 1, t.Top));
    EXPECT_EQ(chart->CalcNeedClickedPart(TPoint{t.Left + 2, t.Top + 2}, false).Part, cpTitle);
    chart->Title()->SetVisible(false);
    EXPECT_FALSE(chart->Title()->Clicked(t.Left, t.Top));
}

// --- walls -------------------------------------------------------------------------

TEST(ChartWall, BackWallIn2DIsTheFramedChartRectangle) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    f.Project();
    chart->DrawWalls();
    // Transparent by default: only the frame.
    EXPECT_EQ(f.Pixel(10, 10), clBlack);
    EXPECT_EQ(f.Pixel(390, 290), clBlack);
    EXPECT_EQ(f.Pixel(200, 150), clWhite);
    EXPECT_EQ(f.Pixel(391, 150), clWhite);

    chart->BackWall()->SetTransparent(false);
    chart->BackWall()->Brush()->SetStyle(bsSolid);
    chart->BackWall()->SetColor(clSilver);
    chart->DrawWalls();
    EXPECT_EQ(f.Pixel(200, 150), clSilver);
    EXPECT_EQ(chart->GetBackColor(), clSilver);
    chart->BackWall()->SetTransparent(true);
    EXPECT_EQ(chart->GetBackColor(), chart->Color());
}

TEST(ChartWall, InsideBackImageFillsTheBackWallEvenWhenTransparent) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(16, 16);
    image.Canvas()->Brush()->SetColor(clLime);
    image.Canvas()->FillRect(TRect(0, 0, 16, 16));
    for (bool is3D : {false, true}) {
        for (bool inside : {false, true}) {
            ChartOnBitmap f(is3D);
            TChart* chart = f.chart.get();
            chart->BackImage()->SetGraphic(&image);
            chart->SetBackImageInside(inside);
            ASSERT_TRUE(chart->BackWall()->Transparent());
            f.Project();
            chart->DrawWalls();
            const TRect r = chart->ChartRect;
            const int lime = CountColor(f.Canvas(), TRect(0, 0, 400, 300), clLime);
            if (!inside) {
                EXPECT_EQ(lime, 0) << "an image over the whole panel is the panel's, not the wall's";
                continue;
            }
            EXPECT_GT(lime, r.Width() * r.Height() * 9 / 10) << (is3D ? "3D" : "2D");
            if (!is3D) {
                // Moved one pixel right and down, past the wall's frame.
                EXPECT_EQ(f.Pixel(r.Left, r.Top + 20), clBlack);
                EXPECT_EQ(f.Pixel(r.Left + 1, r.Top + 20), clLime);
                EXPECT_EQ(f.Pixel(r.Left + 20, r.Top + 1), clLime);
            }
        }
    }
}

TEST(ChartWall, DefaultsOfTheFourWalls) {
    TChart chart(nullptr);
    EXPECT_EQ(chart.BackWall()->Color(), clSilver);
    EXPECT_TRUE(chart.BackWall()->Transparent());
    EXPECT_EQ(chart.BottomWall()->Color(), clWhite);
    EXPECT_EQ(chart.LeftWall()->Color(), static_cast<TColor>(0x80FFFF));
    EXPECT_EQ(chart.RightWall()->Color(), clSilver);
    EXPECT_FALSE(chart.RightWall()->Visible());
    EXPECT_TRUE(chart.LeftWall()->Dark3D());
    EXPECT_EQ(chart.Frame(), chart.BackWall()->Pen());
    chart.Walls()->SetSize(7);
    EXPECT_EQ(chart.LeftWall()->Size(), 7);
    EXPECT_EQ(chart.RightWall()->Size(), 7);
    // Wall sizes count only in 3D with walls, and only for visible walls.
    chart.SetView3D(true);
    EXPECT_EQ(chart.CalcWallSize(chart.LeftAxis()), 7);
    EXPECT_EQ(chart.CalcWallSize(chart.RightAxis()), 0);
    EXPECT_EQ(chart.CalcWallSize(chart.TopAxis()), 7);  // the back wall
    chart.Walls()->SetVisible(false);
    EXPECT_FALSE(chart.View3DWalls());
    EXPECT_EQ(chart.CalcWallSize(chart.LeftAxis()), 0);
}

TEST(ChartWall, DarkSidesNeedASolidBrush) {
    TChart chart(nullptr);
    TChartWall* wall = chart.LeftWall();
    EXPECT_TRUE(wall->ApplyDark3D());
    wall->Brush()->SetStyle(bsClear);
    EXPECT_FALSE(wall->ApplyDark3D());
    wall->Brush()->SetStyle(bsSolid);
    wall->SetDark3D(false);
    EXPECT_FALSE(wall->ApplyDark3D());
    // AutoHide keeps a wall from being drawn in front of the series.
    EXPECT_TRUE(wall->ShouldDraw());
    wall->SetAutoHide(true);
    EXPECT_FALSE(wall->ShouldDraw());
}

TEST(ChartWall, FlatLeftWallOrABoxOfItsSize) {
    for (int size : {0, 10}) {
        ChartOnBitmap f(true);
        TChart* chart = f.chart.get();
        chart->LeftWall()->SetSize(size);
        f.Begin(TRect(40, 10, 390, 290));
        f.Project();
        const TRect r = chart->ChartRect;
        chart->DrawWalls();
        const int y = (r.Top + r.Bottom) / 2;
        if (size == 0) {
            EXPECT_EQ(f.Pixel(r.Left - 5, y), clWhite) << "a flat wall lies in the plane x = left";
            EXPECT_EQ(f.Pixel(r.Left, y), clBlack);
        } else {
            // The front face of the box: the wall colour from left - size to left.
            EXPECT_EQ(f.Pixel(r.Left - 5, y), static_cast<TColor>(0x80FFFF));
            EXPECT_EQ(f.Pixel(r.Left - 10, y), clBlack);
            EXPECT_EQ(f.Pixel(r.Left - 12, y), clWhite);
        }
        // The bottom wall: white plane below the chart, framed.
        EXPECT_EQ(f.Pixel((r.Left + r.Right) / 2, r.Bottom), clBlack);
    }
}

TEST(ChartWall, OrthogonalViewTakesTheDepthFromTheChartRectangle) {
    ChartOnBitmap f(true);
    TChart* chart = f.chart.get();
    f.Project();
    const int depth = chart->Width3D;
    EXPECT_GT(depth, 0);
    EXPECT_EQ(chart->ChartRect.Right, 390 - depth);
    EXPECT_EQ(chart->ChartRect.Top, 10 + chart->Height3D);
    EXPECT_EQ(chart->ChartRect.Left, 10);
    // The back wall is drawn at the full depth: its frame's corner lies up and
    // right of the chart rectangle's.
    chart->DrawWalls();
    const TPoint corner = chart->Canvas3D()->Calculate3DPosition(chart->ChartRect.Right, chart->ChartRect.Top, depth);
    EXPECT_EQ(f.Pixel(corner.x, corner.y), clBlack);
    EXPECT_EQ(corner.x, 390);
}

}  // namespace
