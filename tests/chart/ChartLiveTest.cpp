// The main window's live chart as a fixture: placed from its form resource,
// fed a reading every tick, scrolled after 500 points, and drawn: the hot
// side's axis in the upper part, the cold side's custom axis in the lower,
// the bottom axis following the scroll.
#include "tests/support/LiveChart.h"

#include "tests/support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ChartLive, PlacedWithItsAxesAndSeries) {
    LiveChart live;
    ASSERT_NE(live.chart, nullptr);
    TChart* chart = live.chart;
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_FALSE(chart->View3D());
    EXPECT_EQ(chart->Title()->Text()->Count(), 0);
    ASSERT_EQ(chart->CustomAxes()->Count(), 1);
    TChartAxis* coldAxis = chart->CustomAxes()->Get(0);
    EXPECT_EQ(live.cold->GetVertAxis(), coldAxis);
    EXPECT_EQ(live.hot->GetVertAxis(), chart->LeftAxis());
    EXPECT_EQ(chart->LeftAxis()->Axis()->Color(), clRed);
    EXPECT_EQ(coldAxis->Title()->Caption(), "Tcold, C");
    EXPECT_EQ(chart->BottomAxis()->MinorTickCount(), 4);
    EXPECT_EQ(live.hot->GetSeriesColor(), clRed);
    EXPECT_EQ(live.cold->GetSeriesColor(), clBlue);
}

TEST(ChartLive, PointsEveryTickScrollAfterFiveHundred) {
    LiveChart live;
    for (int t = 0; t < 499; ++t) live.AddReading(30 + t * 0.01, 5 - t * 0.01);
    EXPECT_EQ(live.hot->Count(), 499);
    EXPECT_EQ(live.chart->BottomAxis()->Minimum(), 1);
    live.AddReading(35, 0);
    // The 500th point scrolled 50 away from both; the gap in X stays.
    EXPECT_EQ(live.hot->Count(), 450);
    EXPECT_EQ(live.hot->XValues()->First(), 51);
    EXPECT_EQ(live.cold->Count(), 450);
    EXPECT_EQ(live.chart->BottomAxis()->Minimum(), 500 - 450);
    EXPECT_EQ(live.chart->BottomAxis()->Maximum(), 500 + 50);
    // The range follows the values before the scroll: min - |0.2 min| ..
    // max + |0.2 max| of 30 .. 35.
    EXPECT_DOUBLE_EQ(live.chart->LeftAxis()->Minimum(), 24);
    EXPECT_DOUBLE_EQ(live.chart->LeftAxis()->Maximum(), 42);
}

TEST(ChartLive, DrawnWithTheAxesSplitOverTheHeight) {
    LiveChart live;
    for (int t = 0; t < 120; ++t) live.AddReading(30 + 5 * std::sin(t * 0.1), 2 + 3 * std::cos(t * 0.1));
    auto bitmap = WhiteChartBitmap(247, 166);
    RenderChart(live.chart, bitmap.get());
    TChart* chart = live.chart;
    const TRect r = chart->ChartRect;
    TChartAxis* left = chart->LeftAxis();
    TChartAxis* coldAxis = chart->CustomAxes()->Get(0);
    // The hot side's axis in the upper 48 %, the cold side's from 51 % down.
    EXPECT_EQ(left->StartPixel, r.Top);
    EXPECT_NEAR(left->EndPixel, r.Top + 0.48 * (r.Bottom - r.Top), 1);
    EXPECT_NEAR(coldAxis->StartPixel, r.Top + 0.51 * (r.Bottom - r.Top), 1);
    EXPECT_EQ(coldAxis->EndPixel, r.Bottom);
    EXPECT_TRUE(coldAxis->VisibleInDrawing);
    // Both vertical axis lines in their colours, on the left edge.
    EXPECT_EQ(bitmap->Canvas()->Pixels(left->AxisLinePos, (left->StartPixel + left->EndPixel) / 2), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(coldAxis->AxisLinePos, (coldAxis->StartPixel + coldAxis->EndPixel) / 2),
              clBlue);
    // A hot value maps into the upper band, a cold value into the lower.
    const int yHot = live.hot->CalcYPos(live.hot->Count() - 1);
    const int yCold = live.cold->CalcYPos(live.cold->Count() - 1);
    EXPECT_GE(yHot, left->StartPixel);
    EXPECT_LE(yHot, left->EndPixel);
    EXPECT_GE(yCold, coldAxis->StartPixel);
    EXPECT_LE(yCold, coldAxis->EndPixel);
    // The two lines: red pixels only in the upper band, blue only in the lower.
    const TRect upper(r.Left + 2, left->StartPixel, r.Right, left->EndPixel + 1);
    const TRect lower(r.Left + 2, coldAxis->StartPixel, r.Right, coldAxis->EndPixel + 1);
    EXPECT_GT(CountColor(bitmap->Canvas(), upper, clRed), 100);
    EXPECT_EQ(CountColor(bitmap->Canvas(), lower, clRed), 0);
    EXPECT_GT(CountColor(bitmap->Canvas(), lower, clBlue), 100);
    EXPECT_EQ(bitmap->Canvas()->Pixels(live.hot->CalcXPos(60), live.hot->CalcYPos(60)), clRed);
}

}  // namespace
