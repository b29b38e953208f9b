// Volume oscillator, commodity channel index, on-balance volume, close
// location value and compression: against formulas written here and the
// examples of their definitions, with short volume series and periods that
// repeat across years.
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotCLVFunction.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "chart/functions/PlotOBVFunction.h"
#include "chart/functions/PlotPVOFunction.h"

#include "chart/series/CandleCh.h"
#include "platform/rtl/DateUtils.h"

#include "FunctionFixture.h"

#include <gtest/gtest.h>

namespace {

struct Candle {
    double o, h, l, c;
};

TCandleSeries* Candles(FunctionFixture& f, const std::vector<Candle>& v, double x0 = 0) {
    auto* s = new TCandleSeries(f.owner.get());
    f.chart->AddSeries(s);
    for (size_t i = 0; i < v.size(); ++i) s->AddCandle(x0 + static_cast<double>(i), v[i].o, v[i].h, v[i].l, v[i].c);
    return s;
}

TEST(FinancialFunctions, VolumeOscillator) {
    FunctionFixture f;
    std::vector<double> v;
    for (int i = 0; i < 40; ++i) v.push_back(1000 + 300 * std::sin(i * 0.4));
    auto* fn = new TPVOFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {f.Source(v)});
    double s = v[0], l = v[0];
    ASSERT_EQ(out->Count(), 40);
    for (int i = 0; i < 40; ++i) {
        if (i) s = v[static_cast<size_t>(i)] * 2 / 13 + s * 11 / 13, l = v[static_cast<size_t>(i)] * 2 / 27 + l * 25 / 27;
        EXPECT_TRUE(Close(out->YValue(i), 100 * (s - l) / s, 1e-9)) << i;
    }
    fn->SetPercentage(false);
    EXPECT_TRUE(Close(out->YValue(39), 100 * (s - l), 1e-9));
    // One point has no average: nothing (the averages need two points).
    EXPECT_EQ(f.Computed(new TPVOFunction(f.owner.get()), {f.Source(std::vector<double>{5})})->Count(), 0);
    // Without a long period there is no long average: no points, as without
    // a short one.
    for (int period2 : {0, -1, -26}) {
        fn->SetPeriod2(period2);
        EXPECT_EQ(out->Count(), 0) << period2;
    }
    fn->SetPeriod2(26);
    EXPECT_EQ(out->Count(), 40);
}

TEST(FinancialFunctions, CommodityChannelIndex) {
    FunctionFixture f;
    std::vector<Candle> v;
    for (int i = 0; i < 30; ++i) v.push_back({0, 10 + i % 7 * 1.5, 5.0 + i % 3, 8 + std::sin(i) * 2});
    auto* fn = new TCCIFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {Candles(f, v)}, 5);
    std::vector<double> tp;
    for (auto& c : v) tp.push_back((c.c + c.h + c.l) / 3);
    Points expect;
    for (int i = 4; i < 30; ++i) {
        double m = 0, md = 0;
        for (int a = i - 4; a <= i; ++a) m += tp[static_cast<size_t>(a)] / 5;
        for (int a = i - 4; a <= i; ++a) md += std::fabs(m - tp[static_cast<size_t>(a)]) / 5;
        if (md != 0) expect.emplace_back(i, (tp[static_cast<size_t>(i)] - m) / (0.015 * md));
    }
    const Points got = PointsOf(out);
    ASSERT_EQ(got.size(), expect.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(Close(got[k].second, expect[k].second, 1e-9)) << k;
    fn->SetConstant(0);   // behaves as 1
    EXPECT_TRUE(Close(out->YValue(0), expect[0].second * 0.015, 1e-9));
    EXPECT_EQ(f.Computed(new TCCIFunction(f.owner.get()), {Candles(f, std::vector<Candle>(20, {1, 2, 0, 1}))})->Count(), 0);
}

TEST(FinancialFunctions, OnBalanceVolume) {
    FunctionFixture f;
    TCandleSeries* up = Candles(f, {{1, 3, 0, 2}, {1, 3, 0, 2}, {1, 3, 0, 2}});
    auto* fn = new TOBVFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {up});
    EXPECT_EQ(out->Count(), 0);   // no volume yet
    TChartSeries* volume = f.Source(std::vector<double>{100, 200, 300});
    fn->SetVolume(volume);
    EXPECT_EQ(YsOf(out), (std::vector<double>{100, 300, 600}));
    auto* fall = new TOBVFunction(f.owner.get());
    TChartSeries* fo = f.Computed(fall, {Candles(f, {{2, 3, 0, 1}, {2, 3, 0, 1}, {1, 3, 0, 2}, {1, 3, 0, 2}})});
    fall->SetVolume(volume);   // shorter than the source: stops at its end
    EXPECT_EQ(YsOf(fo), (std::vector<double>{100, -100, 200}));
    delete volume;   // the function forgets a freed volume series
    EXPECT_EQ(fn->Volume(), nullptr);
}

// A volume series that is deleted takes its share of the results with it:
// on-balance volume has nothing left to add up, and the close location value
// goes back to the unweighted values.
TEST(FinancialFunctions, DeletingTheVolumeSeriesRecomputes) {
    FunctionFixture f;
    const std::vector<Candle> candles{{1, 4, 0, 3}, {2, 4, 0, 1}, {1, 10, 0, 10}};
    auto* obv = new TOBVFunction(f.owner.get());
    TChartSeries* obvOut = f.Computed(obv, {Candles(f, candles)});
    auto* clv = new TCLVFunction(f.owner.get());
    clv->SetAccumulate(false);
    TChartSeries* clvOut = f.Computed(clv, {Candles(f, candles)});
    TChartSeries* volume = f.Source(std::vector<double>{100, 200, 300});
    obv->SetVolume(volume);
    clv->SetVolume(volume);
    ASSERT_EQ(YsOf(obvOut), (std::vector<double>{100, -100, 200}));
    ASSERT_EQ(YsOf(clvOut), (std::vector<double>{50, -100, 300}));
    delete volume;
    EXPECT_EQ(obvOut->Count(), 0);
    EXPECT_EQ(YsOf(clvOut), (std::vector<double>{0.5, -0.5, 1}));
}

TEST(FinancialFunctions, CloseLocationValue) {
    FunctionFixture f;
    auto* fn = new TCLVFunction(f.owner.get());
    fn->SetAccumulate(false);
    TChartSeries* out = f.Computed(fn, {Candles(f, {{0, 10, 0, 10}, {0, 10, 0, 0}, {0, 10, 0, 5}, {3, 3, 3, 3}})});
    EXPECT_EQ(YsOf(out), (std::vector<double>{1, -1, 0, 1}));
    fn->SetAccumulate(true);
    EXPECT_EQ(YsOf(out), (std::vector<double>{1, 0, 0, 1}));
    fn->SetVolume(f.Source(std::vector<double>{2, 3}));
    EXPECT_EQ(YsOf(out), (std::vector<double>{2, -1, -1, 0}));
}

TEST(FinancialFunctions, CompressionByPointsWeeksAndMonths) {
    FunctionFixture f;
    TChartSeries* seven = f.Source(std::vector<double>{1, 5, 3, 2, 8, 4, 6});
    auto* fn = new TCompressFunction(f.owner.get());
    auto* out = f.Computed<TCandleSeries>(fn, {seven}, 3);
    ASSERT_EQ(out->Count(), 3);
    EXPECT_EQ(out->OpenValues()->GetValue(0), 1);
    EXPECT_EQ(out->HighValues()->GetValue(0), 5);
    EXPECT_EQ(out->LowValues()->GetValue(1), 2);
    EXPECT_EQ(out->CloseValues()->GetValue(1), 4);
    EXPECT_EQ(out->CloseValues()->GetValue(2), 6);
    // Daily candles from a Monday to the Tuesday of the next week: two weeks.
    const TDateTime monday = EncodeDate(2024, 1, 1);
    std::vector<Candle> days(9, {1, 2, 0, 1});
    auto* weekly = f.Computed<TCandleSeries>(new TCompressFunction(f.owner.get()), {Candles(f, days, monday)}, 0);
    EXPECT_EQ(weekly->Count(), 2);
    EXPECT_EQ(weekly->XValue(1), monday + 8);
    // January of two years in a row are two months.
    TChartSeries* jan = f.Source(Points{{EncodeDate(2023, 1, 10), 1}, {EncodeDate(2024, 1, 10), 2}});
    auto* monthly = new TCompressFunction(f.owner.get());
    monthly->SetCompress(ocMonth);
    EXPECT_EQ(f.Computed<TCandleSeries>(monthly, {jan}, 0)->Count(), 2);
    // Hours across midnight, and ten-second groups.
    EXPECT_NE(TCompressFunction::PeriodKey(ocHour, EncodeDate(2024, 1, 1) + 23.5 / 24),
              TCompressFunction::PeriodKey(ocHour, EncodeDate(2024, 1, 2) + 23.5 / 24));
    EXPECT_EQ(TCompressFunction::PeriodKey(ocTenSecond, EncodeDateTime(2024, 1, 1, 5, 0, 11, 0)),
              TCompressFunction::PeriodKey(ocTenSecond, EncodeDateTime(2024, 1, 1, 5, 0, 19, 0)));
}

TEST(FinancialFunctions, CompressionWithVolumes) {
    FunctionFixture f;
    TCandleSeries* src = Candles(f, {{1, 4, 0, 2}, {2, 6, 1, 5}, {5, 7, 3, 4}}, EncodeDate(2024, 1, 1));
    TChartSeries* vol = f.Source(Points{{0, 10}, {1, 20}});   // shorter than the source
    auto* dest = new TCandleSeries(f.owner.get());
    auto* destVol = new TVolumeSeries(f.owner.get());
    TCompressFunction fn(nullptr);
    fn.CompressSeries(src, dest, destVol, vol);
    ASSERT_EQ(dest->Count(), 1);
    EXPECT_EQ(dest->OpenValues()->GetValue(0), 1);
    EXPECT_EQ(dest->HighValues()->GetValue(0), 7);
    EXPECT_EQ(dest->LowValues()->GetValue(0), 0);
    EXPECT_EQ(dest->CloseValues()->GetValue(0), 4);
    ASSERT_EQ(destVol->Count(), 1);
    EXPECT_EQ(destVol->YValue(0), 30);
    delete dest;
    delete destVol;
}

}  // namespace
