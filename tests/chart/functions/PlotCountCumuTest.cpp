// Count and cumulative: whole series, by period, and across sources.
#include "chart/functions/PlotCount.h"
#include "chart/functions/PlotCumu.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

namespace {

// Without a period each point adds to the total: 1, 1+2=3, 3+3=6.
TEST(PlotCountCumu, CumulativeRunningTotals) {
    FunctionFixture f;
    TChartSeries* src = f.Source(std::vector<double>{1, 2, 3});
    TChartSeries* out = f.Computed(new TCumulative(f.owner.get()), {src});
    EXPECT_EQ(YsOf(out), (std::vector<double>{1, 3, 6}));
    // Groups of two add each group's first value.
    out->GetFunction()->SetPeriod(2);
    // Only the pair 1, 2 is a full group; the leftover 3 gives no point.
    EXPECT_EQ(YsOf(out), (std::vector<double>{1}));
    TChartSeries* other = f.Source(std::vector<double>{10, 20});
    TChartSeries* many = f.Computed(new TCumulative(f.owner.get()), {src, other});
    // Sources are added index by index: 1+10=11, 11+2+20=33, then 33+3=36, where the shorter
    // source has run out.
    EXPECT_EQ(YsOf(many), (std::vector<double>{11, 33, 36}));
}

TEST(PlotCountCumu, CountWholeSeriesPeriodsAndSources) {
    FunctionFixture f;
    TChartSeries* src = f.Source(std::vector<double>{5, 5, 5, 5, 5});
    TChartSeries* out = f.Computed(new TCountPlotFunction(f.owner.get()), {src});
    EXPECT_EQ(YsOf(out), (std::vector<double>{5}));
    out->GetFunction()->SetPeriod(2);
    // Five points make two full groups; the fifth is left out.
    EXPECT_EQ(YsOf(out), (std::vector<double>{2, 2}));
    TChartSeries* many = f.Computed(new TCountPlotFunction(f.owner.get()), {src, f.Source(std::vector<double>{1, 1})});
    // Each index counts the sources that reach it: two for the first two, then one.
    EXPECT_EQ(YsOf(many), (std::vector<double>{2, 2, 1, 1, 1}));
}

}  // namespace
