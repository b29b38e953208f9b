// MACD, stochastic, Bollinger bands, cross points, performance and perimeter:
// against formulas written here, with the companion series owned by their
// function and kept out of the legend and the stream.
#include "chart/functions/StatChar.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/series/CandleCh.h"

#include "FunctionFixture.h"
#include "support/ChartOnAForm.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

std::vector<double> Ema(const std::vector<double>& v, double p) {
    std::vector<double> r;
    const double k = 2 / (p + 1);
    for (double x : v) r.push_back(r.empty() ? x : x * k + (1 - k) * r.back());
    return r;
}

TEST(StatCharFinancial, MacdSignalAndHistogram) {
    FunctionFixture f;
    std::vector<double> v;
    for (int k = 0; k < 60; ++k) v.push_back(100 + 10 * std::sin(k * 0.3) + k * 0.2);
    auto* fn = new TMACDFunction(f.owner.get());
    TChartSeries* out = f.Computed(fn, {f.Source(v)});
    const std::vector<double> s = Ema(v, 12), l = Ema(v, 26);
    std::vector<double> macd;
    for (size_t i = 0; i < v.size(); ++i) macd.push_back(s[i] - l[i]);
    const std::vector<double> sig = Ema(macd, 9);
    const std::vector<double> got = YsOf(out);
    ASSERT_EQ(got.size(), v.size());
    ASSERT_EQ(fn->SignalLine()->Count(), 60);
    ASSERT_EQ(fn->HistogramBars()->Count(), 60);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_TRUE(Close(got[i], macd[i], 1e-9)) << i;
        EXPECT_TRUE(Close(fn->SignalLine()->YValue(static_cast<int>(i)), sig[i], 1e-9)) << i;
        EXPECT_TRUE(Close(fn->HistogramBars()->YValue(static_cast<int>(i)), macd[i] - sig[i], 1e-9)) << i;
    }
    // The companions draw on the same chart, internal and out of the legend.
    EXPECT_EQ(fn->SignalLine()->ParentChart(), f.chart);
    EXPECT_TRUE(fn->SignalLine()->IsInternal);
    EXPECT_FALSE(fn->HistogramBars()->ShowInLegend());
    EXPECT_EQ(fn->SignalLine()->SeriesColor(), clGreen);
    fn->SetPeriod2(0.5);
    EXPECT_EQ(fn->Period2(), 1);
    // A constant series: everything 0.
    TChartSeries* flat = f.Computed(new TMACDFunction(f.owner.get()), {f.Source(std::vector<double>(30, 7.0))});
    for (double y : YsOf(flat)) EXPECT_EQ(y, 0);
}

TEST(StatCharFinancial, Stochastic) {
    FunctionFixture f;
    auto* src = new TCandleSeries(f.owner.get());
    f.chart->AddSeries(src);
    src->AddCandle(1, 9, 10, 8, 9);
    src->AddCandle(2, 9, 12, 9, 11);
    src->AddCandle(3, 9, 11, 7, 10);
    src->AddCandle(4, 9, 11, 11, 11);
    TChartSeries* out = f.Computed(new TStochasticFunction(f.owner.get()), {src}, 3);
    EXPECT_EQ(PointsOf(out), (Points{{3, 60}, {4, 100 * (11 - 7) / (12.0 - 7)}}));
    out->GetFunction()->SetPeriod(1);
    EXPECT_EQ(YsOf(out)[3], 0);   // lowest low = highest high
}

TEST(StatCharFinancial, BollingerAgainstWindows) {
    FunctionFixture f;
    auto* fn = new TBollingerFunction(f.owner.get());
    fn->SetExponential(false);
    TChartSeries* out = f.Computed(fn, {f.Source(std::vector<double>{1, 3, 5})}, 2);
    EXPECT_EQ(PointsOf(out), (Points{{1, 4}, {2, 6}}));
    EXPECT_EQ(PointsOf(fn->LowerBand()), (Points{{1, 0}, {2, 2}}));
    // Exponential centre, and windows against a two-pass reference.
    std::vector<double> v;
    for (int k = 0; k < 40; ++k) v.push_back(1e6 + std::cos(k) * 3);
    auto* e = new TBollingerFunction(f.owner.get());
    TChartSeries* eo = f.Computed(e, {f.Source(v)}, 10);
    const std::vector<double> ema = Ema(v, 10);
    ASSERT_EQ(eo->Count(), 31);
    for (int i = 10; i <= 40; ++i) {
        double m = 0, sq = 0;
        for (int j = i - 10; j < i; ++j) m += v[static_cast<size_t>(j)] / 10;
        for (int j = i - 10; j < i; ++j) sq += (v[static_cast<size_t>(j)] - m) * (v[static_cast<size_t>(j)] - m);
        const double sd = std::sqrt(sq / 10);
        EXPECT_TRUE(Close(eo->YValue(i - 10), ema[static_cast<size_t>(i - 1)] + 2 * sd, 1e-12)) << i;
        EXPECT_TRUE(Close(e->LowerBand()->YValue(i - 10), ema[static_cast<size_t>(i - 1)] - 2 * sd, 1e-12)) << i;
    }
    // A fractional period: windows of the rounded period, the exponential
    // centre of the period as it is (2.6 -> windows of 3, k = 2 / 3.6).
    e->SetPeriod(2.6);
    const std::vector<double> ema26 = Ema(v, 2.6);
    ASSERT_EQ(eo->Count(), 38);
    for (int i = 3; i <= 40; ++i) {
        double m = 0, sq = 0;
        for (int j = i - 3; j < i; ++j) m += v[static_cast<size_t>(j)] / 3;
        for (int j = i - 3; j < i; ++j) sq += (v[static_cast<size_t>(j)] - m) * (v[static_cast<size_t>(j)] - m);
        const double sd = std::sqrt(sq / 3);
        EXPECT_TRUE(Close(eo->YValue(i - 3), ema26[static_cast<size_t>(i - 1)] + 2 * sd, 1e-12)) << i;
    }
    // Period 0 and a period that rounds to 0 clear both bands.
    e->SetPeriod(0.3);
    EXPECT_EQ(eo->Count(), 0);
    EXPECT_EQ(e->LowerBand()->Count(), 0);
}

TEST(StatCharFinancial, CrossPoints) {
    FunctionFixture f;
    auto cross = [&](const Points& a, const Points& b) {
        return PointsOf(f.Computed(new TCrossPointsFunction(f.owner.get()), {f.Source(a), f.Source(b)}));
    };
    EXPECT_EQ(cross({{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}), (Points{{1, 1}}));
    // A crossing at a shared vertex counts once.
    EXPECT_EQ(cross({{0, 0}, {1, 1}, {2, 2}}, {{0, 2}, {1, 1}, {2, 0}}), (Points{{1, 1}}));
    // An upright segment of one polyline.
    EXPECT_EQ(cross({{0, 0}, {1, 0}, {1, 4}, {3, 4}}, {{0, 2}, {3, 2}}), (Points{{1, 2}}));
    // A polyline that only touches the other at a vertex does not cross it,
    // whichever of the two has the vertex; one that passes through does.
    EXPECT_TRUE(cross({{0, 0}, {1, 1}, {2, 0}}, {{0, 1}, {2, 1}}).empty());
    EXPECT_TRUE(cross({{0, 1}, {2, 1}}, {{0, 0}, {1, 1}, {2, 0}}).empty());
    EXPECT_TRUE(cross({{0, 0}, {1, 1}, {2, 0}}, {{0, 2}, {1, 1}, {2, 2}}).empty());
    EXPECT_EQ(cross({{0, 0}, {1, 1}, {2, 2}}, {{0, 2}, {2, 0}}), (Points{{1, 1}}));
    EXPECT_EQ(cross({{0, 2}, {2, 0}}, {{0, 0}, {1, 1}, {2, 2}}), (Points{{1, 1}}));
    EXPECT_EQ(cross({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}), Points{});
    EXPECT_EQ(cross({{0, 0}, {1, 1}, {2, 3}}, {{0, 3}, {1, 1}, {2, 0}}), (Points{{1, 1}}));
    // Touching first points are no crossing; one source or one point gives nothing.
    EXPECT_TRUE(cross({{0, 0}, {2, 2}}, {{0, 0}, {2, -2}}).empty());
    EXPECT_TRUE(cross({{0, 0}}, {{0, 2}, {2, 0}}).empty());
}

TEST(StatCharFinancial, Performance) {
    FunctionFixture f;
    EXPECT_EQ(YsOf(f.Computed(new TPerformanceFunction(f.owner.get()), {f.Source(std::vector<double>{50, 55, 45})})),
              (std::vector<double>{0, 10, -10}));
    EXPECT_EQ(YsOf(f.Computed(new TPerformanceFunction(f.owner.get()), {f.Source(std::vector<double>{0, 5})})),
              (std::vector<double>{0, 0}));
}

// Andrew's monotone chain, strictly convex vertices.
std::set<std::pair<int, int>> Hull(std::vector<std::pair<int, int>> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return {p.begin(), p.end()};
    auto cross = [](auto o, auto a, auto b) {
        return static_cast<long long>(a.first - o.first) * (b.second - o.second) -
               static_cast<long long>(a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<int, int>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    return {h.begin(), h.begin() + static_cast<long>(k) - 1};
}

TEST(StatCharFinancial, PerimeterIsTheHullOfTheScreenPoints) {
    for (int seed = 1; seed <= 20; ++seed) {
        SeriesPlot p;
        auto* src = p.Add<TChartSeries>();
        std::vector<std::pair<int, int>> pts;
        unsigned r = static_cast<unsigned>(seed) * 2654435761u;
        const int n = seed == 1 ? 5 : 3 + seed * 3;
        for (int k = 0; k < n; ++k) {
            r = r * 1103515245u + 12345u;
            const int x = seed == 1 ? std::vector<int>{10, 90, 90, 10, 50}[static_cast<size_t>(k)] : static_cast<int>(r >> 8) % 101;
            r = r * 1103515245u + 12345u;
            const int y = seed == 1 ? std::vector<int>{10, 10, 90, 90, 50}[static_cast<size_t>(k)] : static_cast<int>(r >> 8) % 101;
            src->AddXY(x, y);
            pts.emplace_back(x, y);
        }
        p.Layout(src);
        auto* out = p.Add<TChartSeries>();
        out->SetFunction(new TPerimeterFunction(p.owner.get()));
        out->SetDataSource(src);
        std::set<std::pair<int, int>> got;
        for (int i = 0; i < out->Count(); ++i)
            got.emplace(static_cast<int>(std::lround(out->XValue(i))), static_cast<int>(std::lround(out->YValue(i))));
        EXPECT_EQ(got, Hull(pts)) << seed;
        ASSERT_GT(out->Count(), 1);
        EXPECT_EQ(out->XValue(0), out->XValue(out->Count() - 1)) << "closed";
        if (seed == 1) {
            EXPECT_EQ(out->Count(), 5);
        }
    }
}

class PerimeterOnAForm : public ChartOnAForm {};

// Points in rows and columns, as measured data often lies, put several points
// on one line through the lowest point, and a repeated lowest point sits on
// the pivot itself: the outline is still the four corners, each once.
TEST_F(PerimeterOnAForm, PointsInLineWithTheLowestGiveTheCornersOnce) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* src = new TPointSeries(chart);
    chart->AddSeries(src);
    for (int x = 0; x <= 10; x += 5)
        for (int y = 0; y <= 10; y += 5) src->AddXY(x, y);
    src->AddXY(10, 10);
    src->AddXY(0, 10);
    auto* out = new TLineSeries(chart);
    chart->AddSeries(out);
    out->SetFunction(new TPerimeterFunction(chart));
    out->SetDataSource(src);
    FForm->Show();
    Settle();
    std::vector<std::pair<long, long>> got;
    for (int i = 0; i < out->Count(); ++i) got.emplace_back(std::lround(out->XValue(i)), std::lround(out->YValue(i)));
    ASSERT_EQ(got.size(), 5u) << "four corners and the closing point";
    EXPECT_EQ(got.front(), got.back());
    using Corners = std::set<std::pair<long, long>>;
    const Corners corners{{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    EXPECT_EQ(Corners(got.begin(), got.end()), corners);
}

// The outline of a chart that has not been drawn yet is there at once: the
// chart is drawn once for the positions of its axes. A chart with no size
// yet has no positions to give: its outline follows its first drawing.
TEST_F(PerimeterOnAForm, OutlineOfAChartNotYetDrawn) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* src = new TPointSeries(chart);
    chart->AddSeries(src);
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}) src->AddXY(x, y);
    auto* out = new TLineSeries(chart);
    chart->AddSeries(out);
    out->SetFunction(new TPerimeterFunction(chart));
    out->SetDataSource(src);
    using Corners = std::set<std::pair<long, long>>;
    auto corners = [&] {
        Corners c;
        for (int i = 0; i < out->Count(); ++i) c.emplace(std::lround(out->XValue(i)), std::lround(out->YValue(i)));
        return c;
    };
    const Corners square{{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    EXPECT_EQ(out->Count(), 5);
    EXPECT_EQ(corners(), square);

    TChart* small = NewChartOnForm();
    small->SetBounds(0, 0, 0, 0);
    auto* src2 = new TPointSeries(FForm);
    small->AddSeries(src2);
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}}) src2->AddXY(x, y);
    auto* out2 = new TLineSeries(FForm);
    small->AddSeries(out2);
    auto* waiting = new TPerimeterFunction(FForm);
    out2->SetFunction(waiting);
    out2->SetDataSource(src2);
    EXPECT_EQ(out2->Count(), 0);
    EXPECT_TRUE(waiting->WaitingForLayout());
    small->SetBounds(0, 0, 400, 300);
    FForm->Show();
    Settle();
    EXPECT_FALSE(waiting->WaitingForLayout());
    EXPECT_EQ(out2->Count(), 5);
}

// The lower band is drawn in the colour of the band the function computes
// into, so the two lines of one function read as a pair.
TEST_F(PerimeterOnAForm, BollingerBandsShareTheirSeriesColour) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* src = new TLineSeries(chart);
    chart->AddSeries(src);
    src->SetSeriesColor(clBlue);
    for (int k = 0; k < 20; ++k) src->AddXY(k, 50 + 20 * std::sin(k * 0.7));
    auto* bands = new TLineSeries(chart);
    chart->AddSeries(bands);
    bands->SetSeriesColor(clFuchsia);
    auto* fn = new TBollingerFunction(chart);
    fn->InternalSetPeriod(3);
    bands->SetFunction(fn);
    bands->SetDataSource(src);
    FForm->Show();
    Settle();
    EXPECT_EQ(fn->LowerBand()->SeriesColor(), clFuchsia);
    TFastLineSeries* lower = fn->LowerBand();
    ASSERT_GT(lower->Count(), 10);
    const COLORREF fuchsia = static_cast<COLORREF>(ColorToRGB(clFuchsia));
    // Every point but the last, where the line ends (its end pixel is not drawn).
    for (int i = 0; i + 1 < lower->Count(); ++i)
        EXPECT_EQ(GetWindowPixel(chart->Handle(), lower->CalcXPos(i), lower->CalcYPos(i)), fuchsia) << i;
    // A colour changed later follows at the next calculation.
    bands->SetSeriesColor(clTeal);
    fn->ReCalculate();
    EXPECT_EQ(lower->SeriesColor(), clTeal);
}

}  // namespace

namespace {

// A chart frees every series it holds, the companion lines of a function
// included (they sit in its series list), before the function's own series:
// as it is destroyed, and as a chart file or document is read into it. The
// function must not free its companions a second time.
TEST(StatCharFinancial, ChartFreesSeriesWithCompanionLines) {
    const std::vector<std::function<TPlotFunction*(TComponent*)>> makers{
        [](TComponent* o) { return new TBollingerFunction(o); },
        [](TComponent* o) { return new TMACDFunction(o); },
        [](TComponent* o) { return new TADXFunction(o); },
    };
    for (size_t m = 0; m < makers.size(); ++m) {
        for (bool destroy : {true, false}) {
            std::unique_ptr<TComponent> owner(new TComponent(nullptr));
            auto* chart = new TCustomAxisPanel(nullptr);
            // Destroyed: the series belong to the chart; freed: to the form.
            TComponent* seriesOwner = destroy ? static_cast<TComponent*>(chart) : owner.get();
            auto* src = new TCandleSeries(seriesOwner);
            chart->AddSeries(src);
            for (int d = 0; d < 40; ++d) src->AddOHLC(d + 1, 10 + d % 7, 14 + d % 5, 8 - d % 3, 11 + d % 4);
            auto* out = new TFastLineSeries(seriesOwner);
            chart->AddSeries(out);
            TPlotFunction* fn = makers[m](seriesOwner);
            fn->InternalSetPeriod(5);
            out->SetFunction(fn);
            out->DataSources().Add(src);
            ASSERT_GT(out->Count(), 0) << m;
            ASSERT_GT(chart->SeriesCount(), 2) << m << ": the companions join the chart";
            if (destroy) {
                delete chart;
            } else {
                chart->FreeAllSeries();
                EXPECT_EQ(chart->SeriesCount(), 0) << m;
                delete chart;
                owner.reset();
            }
        }
    }
}

}  // namespace
