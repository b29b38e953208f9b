// ADX and RSI over candle series: against Wilder's smoothing written here,
// the counts of their definitions, flat stretches, and the periods they refuse.
#include "chart/series/CandleCh.h"

#include "../functions/FunctionFixture.h"

#include <gtest/gtest.h>

namespace {

struct Candle {
    double o, h, l, c;
};

// The x values are the candle indexes, so a test can read off a result's XValue which candle it
// belongs to.
TCandleSeries* Candles(FunctionFixture& f, const std::vector<Candle>& v) {
    auto* s = new TCandleSeries(f.owner.get());
    f.chart->AddSeries(s);
    for (size_t i = 0; i < v.size(); ++i) s->AddCandle(static_cast<double>(i), v[i].o, v[i].h, v[i].l, v[i].c);
    return s;
}

// Builds a repeatable walk from a linear congruential generator: unsigned overflow wraps, so a
// seed gives the same candles on each run. Each open is the previous close, the body moves by -4
// to just under 4, and each wick reaches up to 15 / 8 beyond it, which keeps h >= max(o, c) and l
// <= min(o, c).
std::vector<Candle> Walk(int n, unsigned seed) {
    std::vector<Candle> v;
    double c = 100;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double o = c;
        c = o + static_cast<double>(seed >> 16 & 0xff) / 32 - 4;
        const double h = std::max(o, c) + static_cast<double>(seed >> 8 & 0xf) / 8;
        const double l = std::min(o, c) - static_cast<double>(seed & 0xf) / 8;
        v.push_back({o, h, l, c});
    }
    return v;
}

TEST(CandleChIndicators, AdxAgainstWilder) {
    for (int P : {3, 5, 14}) {
        FunctionFixture f;
        const std::vector<Candle> v = Walk(60, static_cast<unsigned>(P));
        auto* fn = new TADXFunction(f.owner.get());
        TChartSeries* out = f.Computed(fn, {Candles(f, v)}, P);
        // Reference: true range and directional movement, Wilder sums from P on.
        const int n = static_cast<int>(v.size());
        std::vector<double> tr(n), pdm(n), mdm(n), pdi, mdi, dx;
        for (int i = 1; i < n; ++i) {
            // Index 0 stays 0 in all three vectors because it has no previous candle to compare
            // with.
            tr[i] = std::max({std::fabs(v[i].h - v[i - 1].c), v[i].h - v[i].l, std::fabs(v[i].l - v[i - 1].c)});
            const double up = v[i].h - v[i - 1].h, down = v[i - 1].l - v[i].l;
            // Only the larger of the two moves counts, and only if positive: up 2 and down 1 give
            // pdm 2 and mdm 0, while equal moves give 0 for both.
            pdm[i] = up > down && up > 0 ? up : 0;
            mdm[i] = down > up && down > 0 ? down : 0;
        }
        double t = 0, p = 0, m = 0;
        for (int i = 1; i <= P; ++i) t += tr[i], p += pdm[i], m += mdm[i];
        for (int i = P; i < n; ++i) {
            // The plain sums over candles 1 to P serve candle P unchanged; from then on each sum
            // loses a P-th of itself before the new value is added.
            if (i > P) t = t - t / P + tr[i], p = p - p / P + pdm[i], m = m - m / P + mdm[i];
            pdi.push_back(100 * p / t);
            mdi.push_back(100 * m / t);
            dx.push_back(100 * std::fabs(pdi.back() - mdi.back()) / (pdi.back() + mdi.back()));
        }
        std::vector<double> adx;
        double a = 0;
        // dx[0] belongs to candle P, so the P - 1 values averaged here cover candles P to 2 * P -
        // 2, where the first ADX stands. With P = 14 that is candle 26, and 60 candles give 34 ADX
        // points against 46 for the companion lines.
        for (int k = 0; k < P - 1; ++k) a += dx[static_cast<size_t>(k)];
        adx.push_back(a / (P - 1));
        for (int j = 2 * P - 1; j < n; ++j) adx.push_back((dx[static_cast<size_t>(j - P)] + (P - 1) * adx.back()) / P);
        ASSERT_EQ(fn->UpLine()->Count(), n - P) << P;
        ASSERT_EQ(out->Count(), static_cast<int>(adx.size())) << P;
        EXPECT_EQ(out->XValue(0), 2 * P - 2);
        for (int k = 0; k < n - P; ++k) {
            EXPECT_TRUE(Close(fn->UpLine()->YValue(k), pdi[static_cast<size_t>(k)], 1e-12));
            EXPECT_TRUE(Close(fn->DownLine()->YValue(k), mdi[static_cast<size_t>(k)], 1e-12));
        }
        for (size_t k = 0; k < adx.size(); ++k) EXPECT_TRUE(Close(out->YValue(static_cast<int>(k)), adx[k], 1e-12)) << P << " #" << k;
    }
}

TEST(CandleChIndicators, AdxCountsFlatStretchesAndShortPeriods) {
    FunctionFixture f;
    std::vector<Candle> rising;
    for (int i = 0; i < 28; ++i) rising.push_back({10.0 + i, 11.0 + i, 9.0 + i, 10.5 + i});
    auto* fn = new TADXFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {Candles(f, rising)}, 14);
    EXPECT_EQ(fn->UpLine()->Count(), 14);
    // Each high and low rises by 1, so only upward movement counts and DX is 100 throughout; 28
    // candles leave ADX points at 26 and 27.
    EXPECT_EQ(YsOf(out), (std::vector<double>{100, 100}));
    for (double y : YsOf(fn->DownLine())) EXPECT_EQ(y, 0);
    // With 27 candles, one fewer than 2 * P, no ADX is expected at all, although the reference
    // above would yield one point.
    rising.pop_back();
    EXPECT_EQ(f.Computed(new TADXFunction(f.owner.get()), {Candles(f, rising)}, 14)->Count(), 0);
    // Nothing moves: DI and DX are 0, not 0/0.
    auto* flat = new TADXFunction(f.owner.get());
    TChartSeries* fo = f.Computed(flat, {Candles(f, std::vector<Candle>(10, {5, 5, 5, 5}))}, 3);
    for (double y : YsOf(fo)) EXPECT_EQ(y, 0);
    for (double y : YsOf(flat->UpLine())) EXPECT_EQ(y, 0);
    // A period below 2 empties the companions too.
    EXPECT_GT(fn->UpLine()->Count(), 0);
    // Setting the period recomputes the output by itself, without another call to Computed.
    fn->SetPeriod(1);
    EXPECT_EQ(fn->UpLine()->Count(), 0);
    EXPECT_EQ(fn->DownLine()->Count(), 0);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_TRUE(fn->UpLine()->IsInternal);
    EXPECT_FALSE(fn->IsValidSource(f.Source(std::vector<double>{1})));
}

TEST(CandleChIndicators, Rsi) {
    FunctionFixture f;
    auto* fn = new TRSIFunction(f.owner.get());
    fn->SetStyle(rsiClose);
    TChartSeries* out = f.Computed(fn, {Candles(f, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {2, 2, 2, 2}})}, 4);
    ASSERT_EQ(out->Count(), 1);
    // The closes rise by 1 + 1 and fall by 1, a ratio of 2, hence 100 - 100 / (2 + 1).
    EXPECT_TRUE(Close(out->YValue(0), 100 - 100.0 / 3));
    fn->SetPeriod(2);
    EXPECT_EQ(YsOf(out)[0], 100);   // no fall in the window
    fn->SetStyle(rsiOpenClose);
    // Rising candles' closes 2 and 3 against a falling one's close 1, over 3 points.
    TChartSeries* oc = f.Computed(new TRSIFunction(f.owner.get()), {Candles(f, {{1, 2, 0, 2}, {2, 3, 1, 3}, {3, 3, 0, 1}})}, 3);
    // This function's style was never set, so the result also pins its default: comparing
    // successive closes, +1 and -2, would give about 33.3 instead of 83.3.
    EXPECT_TRUE(Close(oc->YValue(0), 100 - 100 / (5.0 / 1 + 1)));
    fn->SetPeriod(0.2);
    EXPECT_EQ(out->Count(), 0);
}

}  // namespace
