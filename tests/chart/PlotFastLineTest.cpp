// The fast line series: the pixel-column rule (the halving walk over sorted
// values draws exactly what a visit of every point draws), nulls, stairs, the
// line entering from the point before the first visible one, pen and colour
// in step, margins, and a point added without a repaint of the chart.
#include "chart/engine/PlotFastLine.h"

#include "platform/win/WinUser.h"

#include "support/FormTest.h"
#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The walls are fixed at columns 40 to 380 and rows 20 to 230, and the pixel numbers in the tests
// below are worked out from that rectangle.
struct Fixture : WallsChart {
    TFastLineSeries* series = new TFastLineSeries(owner.get());
    Fixture() : WallsChart(400, 300, TRect(40, 20, 380, 230), pf24bit) {
        chart->AddSeries(series);
        series->SetSeriesColor(clBlue);
    }
    // With fixed axis ranges a value's pixel does not depend on which points were added.
    void FixRanges(double x0, double x1, double y0, double y1) {
        chart->BottomAxis()->SetMinMax(x0, x1);
        chart->LeftAxis()->SetMinMax(y0, y1);
    }
};

}  // namespace

TEST(PlotFastLine, TheHalvingWalkDrawsExactlyWhatTheColumnRuleDraws) {
    for (bool stairs : {false, true}) {
        Fixture sorted, unsorted;
        for (Fixture* f : {&sorted, &unsorted}) {
            f->series->SetDrawAllPoints(false);
            f->series->SetStairs(stairs);
            f->FixRanges(0, 1000, -1.5, 1.5);
        }
        unsorted.series->XValues()->Order = loNone;   // every point is visited
        for (int i = 0; i < 10000; ++i) {
            // 10,000 points over about 340 columns put some 29 in each, so the column rule has
            // work to do. Y stays between -1 and 1.12, inside the axis range.
            const double x = i * 0.1, y = std::sin(i * 0.37) + ((i * 7919) % 13) * 0.01;
            sorted.series->AddXY(x, y);
            unsorted.series->AddXY(x, y);
        }
        sorted.Draw();
        unsorted.Draw();
        EXPECT_EQ(sorted.Picture(), unsorted.Picture()) << "stairs " << stairs;
        // Something was drawn, inside the walls.
        int blue = 0;
        for (TColor c : sorted.Picture()) blue += c == clBlue;
        // Two blank pictures would also be equal. The walls are 340 columns wide, so a line across
        // them gives well over 300 blue pixels.
        EXPECT_GT(blue, 300);
    }
}

TEST(PlotFastLine, ANullBreaksTheLineOnlyWhenNullsAreNotIgnored) {
    for (bool ignore : {true, false}) {
        Fixture f;
        f.series->SetIgnoreNulls(ignore);
        f.FixRanges(0, 2, 0, 2);
        f.series->AddXY(0, 1);
        // The null point has the same Y as its neighbours, so the line stays on one row and only a
        // break can change the pixels there.
        f.series->AddXY(1, 1, "", clNone);
        f.series->AddXY(2, 1);
        f.Draw();
        // Y 1 is row 125; X 0, 1, 2 are columns 40, 210, 380.
        EXPECT_EQ(f.At(120, 125) == clBlue, ignore) << "before the null point";
        // Blue in both passes: a null drops the segment that ends at it, not the one that leaves
        // it.
        EXPECT_EQ(f.At(300, 125), clBlue) << "after it";
    }
}

TEST(PlotFastLine, ALineScrolledInStartsAtThePointBefore) {
    Fixture f;
    f.FixRanges(10, 20, 0, 10);
    for (int i = 0; i <= 20; ++i) f.series->AddXY(i, 5);
    f.Draw();
    // The axis starts at 10, so the points at X 0 to 9 lie to its left and drawing need not begin
    // at index 0.
    EXPECT_GT(f.series->FirstDrawnIndex, 0);
    EXPECT_EQ(f.At(41, 125), clBlue);
}

TEST(PlotFastLine, PenAndSeriesColourStayTogetherAndMarginsFollowThePenWidth) {
    Fixture f;
    TChartPen pen(nullptr);
    pen.SetColor(clGreen);
    f.series->SetPen(&pen);
    EXPECT_EQ(f.series->SeriesColor(), clGreen);
    f.series->SetSeriesColor(clMaroon);
    EXPECT_EQ(f.series->Pen()->Color(), clMaroon);
    // From width 2 up these equal half the width rounded up, plus one: 3 gives 2 + 1 and 5 gives 3
    // + 1. Width 1 gives just 1.
    const int expected[] = {1, 2, 3, 3, 4};
    for (int w = 1; w <= 5; ++w) {
        f.series->Pen()->SetWidth(w);
        int left = 0, right = 0, top = 0, bottom = 0;
        f.series->CalcHorizMargins(left, right);
        f.series->CalcVerticalMargins(top, bottom);
        EXPECT_EQ(left, expected[w - 1]) << w;
        EXPECT_EQ(right, expected[w - 1]) << w;
        EXPECT_EQ(top, expected[w - 1]) << w;
        EXPECT_EQ(bottom, expected[w - 1]) << w;
    }
}

TEST(PlotFastLine, TheFastPenNeedsTheDevicePenColourCall) {
    Fixture f;
    const TPlotSetDCColor saved = PlotSetDCPenColor;
    PlotSetDCPenColor = nullptr;
    f.series->SetFastPen(true);
    EXPECT_FALSE(f.series->FastPen());
    // Put back before the second request, which is accepted only when the call is available.
    PlotSetDCPenColor = saved;
    f.series->SetFastPen(true);
    EXPECT_TRUE(f.series->FastPen());
}

class FastLineOnAForm : public FormTest {};

TEST_F(FastLineOnAForm, APointAddedWithoutAutoRepaintIsOneSegmentInTheBufferAndItsArea) {
    FForm = NewForm<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(20, 20, 420, 320);
    auto* chart = new FixedWallsPanel(FForm);
    chart->SetBounds(0, 0, 400, 300);
    chart->SetView3D(false);
    chart->SetAxisVisible(false);
    chart->SetParent(FForm);
    auto* series = new TFastLineSeries(FForm);
    chart->AddSeries(series);
    series->SetSeriesColor(clBlue);
    series->SetFastPen(true);
    chart->BottomAxis()->SetMinMax(0, 10);
    chart->LeftAxis()->SetMinMax(0, 10);
    series->AddXY(0, 5);
    series->AddXY(5, 5);
    FForm->Show();
    Settle();
    // The count after the first paints is the baseline; it must not rise when the point is added.
    const int draws = chart->draws;
    ASSERT_GT(draws, 0);

    series->AutoRepaint = false;
    series->AddXY(10, 10);
    RECT dirty;
    // Has to be read before Settle, since painting empties the update area.
    ASSERT_TRUE(GetUpdateRect(chart->Handle(), &dirty, FALSE));
    EXPECT_LT(dirty.right - dirty.left, 200);   // the new segment's area only
    EXPECT_LT(dirty.bottom - dirty.top, 120);
    Settle();
    EXPECT_EQ(chart->draws, draws) << "no repaint of the chart";
    // The segment from (5, 5) to (10, 10): its middle at (7.5, 7.5).
    const int x = (series->CalcXPos(1) + series->CalcXPos(2)) / 2;
    const int y = (series->CalcYPos(1) + series->CalcYPos(2)) / 2;
    // Chart positions serve as form positions here only because the chart sits at (0, 0) on the
    // form.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), x, y), RGB(0, 0, 255));
}
