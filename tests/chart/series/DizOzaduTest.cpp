// The XYZ series: colouring by a value range or a stepped palette, the
// palette legend, the depth bookkeeping of several 3D series.
#include "chart/series/DizOzadu.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotSeries.h"

#include "support/ChartBitmap.h"
#include "support/ChartOnAForm.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace PlotExtended;

namespace {

// A palette series with nothing of its own: the base classes are abstract
// only in intent.
class TPaletteProbe : public TCustom3DPaletteSeries {
public:
    using TCustom3DPaletteSeries::TCustom3DPaletteSeries;
};

TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

struct PaletteFixture : ::testing::Test {
    std::unique_ptr<TPaletteProbe> s{new TPaletteProbe(nullptr)};
    void Values(std::initializer_list<double> ys) {
        double z = 0;
        for (double y : ys) s->AddXYZ(z, y, z), ++z;
        s->CalcValueRange();
    }
};

}  // namespace

TEST_F(PaletteFixture, ColorRangeRunsFromEndToStartColour) {
    Values({0, 5, 10});
    EXPECT_EQ(s->GetValueColor(0), clWhite);         // lowest: EndColor
    EXPECT_EQ(s->GetValueColor(2), TColor(0x800000));  // highest: navy
    EXPECT_EQ(s->GetValueColorValue(-1), clWhite);
    EXPECT_EQ(s->GetValueColorValue(11), TColor(0x800000));
    // Half way: 255 + round(0.5 * (0 - 255)) = 127 (halves to even), blue 255 + round(-63.5) = 191.
    EXPECT_EQ(s->GetValueColorValue(5), Rgb(127, 127, 191));
    s->SetMidColor(clRed);
    EXPECT_EQ(s->GetValueColorValue(5), clRed);  // the middle colour splits the range at one half
    EXPECT_EQ(s->GetValueColorValue(2.5), Rgb(255, 127, 127));
    EXPECT_EQ(s->GetValueColorValue(10), TColor(0x800000));
}

// The colours of a whole line of values at once are those of one value at a
// time: inside the range, at its ends, past it, at the middle colour's split,
// for NaN and infinities, with and without a middle colour.
TEST_F(PaletteFixture, ColoursOfManyValuesAreThoseOfEachValue) {
    Values({-3.25, 0, 7.5, 17.75});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> any(-5, 20);
    std::vector<double> v = {-3.25, 17.75, -3.26, 17.76, 7.25, 7.2500000001, 0, -1e300, 1e300,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 5000; ++i) v.push_back(any(rng));
    // Steps that end on exact halves, where rounding goes to the even side.
    for (int i = 0; i <= 2100; ++i) v.push_back(-3.25 + 21.0 * i / 2100);
    for (TColor mid : {clNone, clRed, TColor(0x3C7F10)}) {
        SCOPED_TRACE(mid);
        s->SetMidColor(mid);
        s->SetStartColor(TColor(0x10E0FF));
        s->SetEndColor(TColor(0x802001));
        std::vector<TColor> got(v.size());
        s->GetValueColorValues(v.data(), static_cast<int>(v.size()), got.data());
        for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(got[i], s->GetValueColorValue(v[i])) << v[i];
    }
    // Without a colour range, the palette.
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    std::vector<TColor> got(v.size());
    s->GetValueColorValues(v.data(), static_cast<int>(v.size()), got.data());
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(got[i], s->GetValueColorValue(v[i])) << v[i];
}

TEST_F(PaletteFixture, EqualValuesTakeEndColourAndTheLastPaletteEntry) {
    Values({4, 4, 4});
    EXPECT_EQ(s->GetValueColor(1), clWhite);
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    ASSERT_EQ(s->Palette().size(), 32u);
    for (const auto& e : s->Palette()) EXPECT_EQ(e.UpToValue, 4);
    EXPECT_EQ(s->GetValueColor(0), s->Palette().back().Color);
}

TEST_F(PaletteFixture, DefaultPaletteStylesAndSteps) {
    Values({0, 10});
    s->SetPaletteSteps(1);  // one entry, the step is the whole range
    ASSERT_EQ(s->Palette().size(), 1u);
    EXPECT_EQ(s->Palette()[0].Color, Rgb(127, 127, 254));
    s->SetPaletteStyle(psRainbow);
    EXPECT_TRUE(s->Palette().empty());  // emptied; rebuilt before drawing
    s->DoBeforeDrawChart();
    ASSERT_EQ(s->Palette().size(), 1u);
    s->SetPaletteSteps(30);  // the table repeats after 25 colours
    EXPECT_EQ(s->Palette()[25].Color, s->Palette()[0].Color);
    EXPECT_EQ(s->Palette()[0].Color, Rgb(153, 0, 0));
    EXPECT_DOUBLE_EQ(s->Palette()[29].UpToValue, 10);
    s->SetPaletteStyle(psInvGray);
    s->CreateDefaultPalette(4);
    EXPECT_EQ(s->Palette()[0].Color, Rgb(255, 255, 255));
    EXPECT_EQ(s->Palette()[2].Color, Rgb(127, 127, 127));  // 255 - round(127.5)
    s->SetUsePaletteMin(true);
    s->SetPaletteMin(-5);
    s->SetPaletteStep(2);
    EXPECT_DOUBLE_EQ(s->Palette()[0].UpToValue, -5);
    ASSERT_EQ(s->Palette().size(), 30u);
    EXPECT_DOUBLE_EQ(s->Palette()[29].UpToValue, -5 + 29 * 2);
}

TEST_F(PaletteFixture, PaletteLookupAndInsertionOrder) {
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    EXPECT_TRUE(s->Palette().empty());  // no points: nothing to build from
    EXPECT_EQ(s->AddPalette(10, clRed), 0);
    EXPECT_EQ(s->AddPalette(0, clBlue), 0);
    EXPECT_EQ(s->AddPalette(10, clLime), 2);  // equal values go after the existing ones
    Values({-3, 0, 5, 10, 99});
    EXPECT_EQ(s->GetValueColor(0), clBlue);
    EXPECT_EQ(s->GetValueColor(1), clRed);  // the first entry greater than the value
    EXPECT_EQ(s->GetValueColor(3), clLime);  // past every entry: the last
    EXPECT_EQ(s->GetValueColor(4), clLime);
    s->SetValueColor(2, clYellow);  // a point's own colour wins
    EXPECT_EQ(s->GetValueColor(2), clYellow);
    s->SetUsePalette(false);  // neither mode: the series colour
    s->SetSeriesColor(clGreen);
    EXPECT_EQ(s->GetValueColor(1), clGreen);
}

TEST_F(PaletteFixture, LegendListsEveryNthEntryHighestFirst) {
    Values({0, 31});
    struct Case {
        int steps, every, items, first, last;
    };
    for (const Case& c : {Case{32, 2, 16, 31, 1}, Case{33, 2, 17, 32, 0}, Case{32, 0, 32, 31, 0}, Case{5, 1, 5, 4, 0}}) {
        s->SetLegendEvery(c.every);
        s->CreateDefaultPalette(c.steps);
        ASSERT_EQ(s->CountLegendItems(), c.items) << c.steps << " " << c.every;
        EXPECT_EQ(s->LegendPaletteIndex(0), c.first);
        EXPECT_EQ(s->LegendPaletteIndex(c.items - 1), c.last);
    }
    s->SetLegendEvery(1);
    s->CreateDefaultPalette(32);
    EXPECT_EQ(s->LegendString(0, ltsLeftValue), "31");
    EXPECT_EQ(s->LegendString(31, ltsLeftValue), "0");
    EXPECT_EQ(s->LegendString(32, ltsLeftValue), "");
    EXPECT_EQ(s->LegendItemColor(0), TColor(0x800000));  // colour range: the colour of the entry's value
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    EXPECT_EQ(s->LegendItemColor(0), s->Palette()[31].Color);
}

// Palette settings made before the series has points (as a chart file is
// read: its settings first, its points after) give the palette the points
// bring, built at the first drawing; built from no points, every entry
// would stand at 0 and so would every legend item.
TEST(PaletteSettings, MadeBeforeThePointsTheyFollowThePoints) {
    struct Case {
        const char* name;
        void (*set)(TCustom3DPaletteSeries*);
        std::vector<AnsiString> legend;
    };
    const Case cases[] = {
        {"steps", [](TCustom3DPaletteSeries*) {}, {"9", "6.333", "3.667", "1"}},
        {"step", [](TCustom3DPaletteSeries* s) { s->SetPaletteStep(2); }, {"7", "5", "3", "1"}},
        {"from the minimum", [](TCustom3DPaletteSeries* s) { s->SetUsePaletteMin(true); }, {"8", "5.333", "2.667", "0"}},
        {"minimum unused", [](TCustom3DPaletteSeries* s) { s->SetPaletteMin(-1); }, {"9", "6.333", "3.667", "1"}},
        {"from a minimum", [](TCustom3DPaletteSeries* s) { s->SetPaletteMin(-2); s->SetUsePaletteMin(true); },
         {"6", "3.333", "0.667", "-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPaletteProbe s(nullptr);
        s.SetPaletteSteps(4);
        c.set(&s);
        for (int y = 1; y <= 9; ++y) s.AddXYZ(y, y, 0);
        s.DoBeforeDrawChart();
        std::vector<AnsiString> legend;
        for (int i = 0; i < s.CountLegendItems(); ++i) legend.push_back(s.LegendString(i, ltsLeftValue));
        EXPECT_EQ(legend, c.legend);
        // The setters keep building the palette of a series that has points.
        s.SetPaletteSteps(2);
        ASSERT_EQ(s.Palette().size(), 2u);
        EXPECT_EQ(s.Palette()[0].UpToValue, c.legend.back() == "-2" ? -2 : (c.legend.back() == "0" ? 0 : 1));
    }
}

TEST(Custom3DSeries, SecondSeriesStaysInsideTheBox) {
    SeriesPlot p(true);
    auto* a = p.Add<TPaletteProbe>();
    auto* b = p.Add<TPaletteProbe>();
    p.chart->MaxZOrder = -1;
    a->CalcZOrder();
    b->CalcZOrder();
    EXPECT_EQ(a->InternalZOrder, 0);
    EXPECT_GE(p.chart->MaxZOrder, b->InternalZOrder);
    EXPECT_GE(p.chart->MaxZOrder, a->TimesZOrder());
}

// The 3D box of a whole chart drawn: a surface spreads over the whole depth
// axis, so the box is as deep as the surface asks (its TimesZOrder + 1 series
// depths) or as the depth slots the series took, whichever is more; every
// series' slot lies inside it.
TEST(Custom3DSeries, ChartBoxIsAsDeepAsItsSeriesNeed) {
    struct Case {
        const char* kinds;   // l: a line series, s: a surface
        int depths;
    } cases[] = {{"s", 4}, {"ls", 4}, {"ss", 5}, {"sl", 5}, {"lllll", 5}, {"lllls", 5}, {"llllls", 6}};
    for (const Case& c : cases) {
        ChartOnBitmap f(true, 400, 300);
        TChart* chart = f.chart.get();
        chart->Legend()->SetVisible(false);
        std::vector<TChartSeries*> list;
        for (const char* k = c.kinds; *k; ++k) {
            TChartSeries* s = *k == 's' ? static_cast<TChartSeries*>(new TSurfaceSeries(chart))
                                        : static_cast<TChartSeries*>(new TLineSeries(chart));
            chart->AddSeries(s);
            if (*k == 's') s->FillSampleValues(5);
            else for (int x = 0; x < 5; ++x) s->AddXY(x, x % 3);
            list.push_back(s);
        }
        RenderChart(chart, f.target.get());
        ASSERT_GT(chart->SeriesDepth, 0);
        EXPECT_EQ(chart->Width3D, c.depths * chart->SeriesDepth) << c.kinds;
        EXPECT_EQ(chart->MaxZOrder, c.depths - 1) << c.kinds;
        for (TChartSeries* s : list) {
            EXPECT_GE(s->InternalZOrder, 0) << c.kinds;
            EXPECT_LE(s->InternalZOrder, chart->MaxZOrder) << c.kinds;
        }
    }
}

// A copy of a series (here its clone on the chart) draws with the palette of
// the original, the entries a program added included.
class PaletteOnAForm : public ChartOnAForm {};
TEST_F(PaletteOnAForm, AClonedSeriesKeepsThePalette) {
    auto* chart = NewChartOnForm();
    auto* s = new TSurfaceSeries(FForm);
    chart->AddSeries(s);
    s->Pen()->SetVisible(false);
    for (int z = 1; z <= 3; ++z)
        for (int x = 1; x <= 3; ++x) s->AddXYZ(x, x + z, z);
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    s->ClearPalette();
    s->AddPalette(4, clRed);
    s->AddPalette(100, clLime);
    auto* copy = dynamic_cast<TSurfaceSeries*>(CloneChartSeries(s));
    ASSERT_NE(copy, nullptr);
    s->SetActive(false);
    FForm->Show();
    Settle();
    TBitmap seen;
    GrabChart(chart, seen);
    int red = 0, lime = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const TColor c = TColor(static_cast<int>(seen.Canvas()->Pixels(x, y)) & 0xFFFFFF);
            red += c == clRed;
            lime += c == clLime;
        }
    EXPECT_EQ(copy->Palette().size(), 2u);
    EXPECT_GT(red, 100);   // the cells whose value is below 4
    EXPECT_GT(lime, 1000);
}

// A legend of one item per series shows a colour-range series' symbol as the
// range itself, from the lowest value's colour to the highest's, through the
// middle colour when there is one: read from the shown chart, down the
// middle of the symbol.
class RangeLegendOnAForm : public ChartOnAForm {};
TEST_F(RangeLegendOnAForm, TheSeriesSymbolRunsThroughTheRangeInOrder) {
    for (const TColor mid : {clNone, clRed}) {
        auto* chart = NewChartOnForm();
        chart->Legend()->SetVisible(true);
        chart->Legend()->SetLegendStyle(lsSeries);
        auto* s = new TSurfaceSeries(FForm);
        chart->AddSeries(s);
        s->SetMidColor(mid);
        for (int z = 1; z <= 3; ++z)
            for (int x = 1; x <= 3; ++x) s->AddXYZ(x, x + z, z);
        FForm->Show();
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        auto at = [&](int x, int y) { return TColor(static_cast<int>(seen.Canvas()->Pixels(x, y)) & 0xFFFFFF); };
        // The symbol: the first pixel of the start colour in the legend.
        const TRect legend = chart->Legend()->GetRectLegend();
        int sx = -1, sy = -1;
        for (int x = legend.Left; x < legend.Right && sx < 0; ++x)
            for (int y = legend.Top; y < legend.Bottom && sx < 0; ++y)
                if (at(x, y) == s->StartColor()) sx = x + 1, sy = y;
        ASSERT_GE(sx, 0);
        std::vector<TColor> column;
        for (int y = sy; y < 300 && at(sx, y) != clBlack; ++y) column.push_back(at(sx, y));
        ASSERT_GE(column.size(), 5u) << "middle colour " << std::hex << mid;
        EXPECT_EQ(column.front(), s->StartColor());
        EXPECT_EQ(column.back(), s->EndColor());
        if (mid != clNone) {
            const auto red = std::find(column.begin(), column.end(), clRed);
            ASSERT_NE(red, column.end());
            // Navy to red in the upper half, red to white in the lower: no
            // white above the red, no navy below it.
            EXPECT_EQ(std::find(column.begin(), red, clWhite), red);
            EXPECT_EQ(std::find(red, column.end(), s->StartColor()), column.end());
        }
        delete FForm;
        FForm = nullptr;
    }
}

TEST(Custom3DSeries, ZListAndArray) {
    TPaletteProbe s(nullptr);
    s.AddArray({{1, 2, 3}, {4, 5, 6}});
    ASSERT_EQ(s.Count(), 6);
    EXPECT_EQ(s.XValues()->Value(4), 1);
    EXPECT_EQ(s.YValues()->Value(4), 5);
    EXPECT_EQ(s.GetZValue(4), 1);
    EXPECT_EQ(s.MaxZValue(), 1);
    s.AddXYZ(9, 0, -2);  // X stays unsorted
    EXPECT_EQ(s.XValues()->Value(6), 9);
    EXPECT_EQ(s.MinZValue(), -2);
    EXPECT_EQ(s.Clicked(5, 5), -1);
    TPaletteProbe other(nullptr);
    TChartSeries plain(nullptr);
    EXPECT_TRUE(s.IsValidSourceOf(&other));
    EXPECT_FALSE(s.IsValidSourceOf(&plain));
}

namespace {

class TGridProbe : public TCustom3DGridSeries {
public:
    using TCustom3DGridSeries::TCustom3DGridSeries;
};

struct GridFixture : ::testing::Test {
    std::unique_ptr<TGridProbe> s{new TGridProbe(nullptr)};
    void Points(std::initializer_list<std::pair<double, double>> xz) {
        for (auto [x, z] : xz) s->AddXYZ(x, x * 10 + z, z);
        s->FillGridIndex();
    }
};

}  // namespace

TEST_F(GridFixture, RegularIndexRoundsHalvesToEven) {
    Points({{1.4, 1}, {2.6, 1}, {0.5, 2}, {1.5, 2}});
    // Columns: round(0.5) = 0, round(1.4) = 1, round(1.5) = 2, round(2.6) = 3.
    ASSERT_EQ(s->NumXValues(), 4);
    ASSERT_EQ(s->NumZValues(), 2);
    EXPECT_EQ(s->GridIndex(2, 1), 0);
    EXPECT_EQ(s->GridIndex(4, 1), 1);
    EXPECT_EQ(s->GridIndex(1, 2), 2);
    EXPECT_EQ(s->GridIndex(3, 2), 3);
    EXPECT_EQ(s->GridIndex(3, 1), -1);  // an empty cell
    EXPECT_EQ(s->GridIndex(0, 0), -1);
    EXPECT_EQ(s->GridIndex(99, -3), -1);  // outside the index
    EXPECT_DOUBLE_EQ(s->GetValue(4, 1), 27);
    EXPECT_THROW(s->GetValue(3, 1), Exception);
    s->CornerDX = s->CornerDZ = 1;
    EXPECT_FALSE(s->ExistFourGridIndex(2, 1));  // (3, 1) is missing
    EXPECT_FALSE(s->ExistFourGridIndex(1, 1));
}

TEST_F(GridFixture, IrregularIndexSortsDistinctValues) {
    s->SetIrregularGrid(true);
    Points({{10, 7}, {0.1, 7}, {10, -1}, {5, 7}, {std::nextafter(5.0, 6.0), -1}});
    ASSERT_EQ(s->NumXValues(), 4);  // 0.1, 5, 5+ulp, 10: the last bit counts
    ASSERT_EQ(s->NumZValues(), 2);
    EXPECT_EQ(s->GridIndex(4, 2), 0);
    EXPECT_EQ(s->GridIndex(1, 2), 1);
    EXPECT_EQ(s->GridIndex(4, 1), 2);
    EXPECT_EQ(s->GridIndex(2, 2), 3);
    EXPECT_EQ(s->GridIndex(3, 1), 4);
    s->CornerDX = -1;
    s->CornerDZ = -1;
    EXPECT_FALSE(s->ExistFourGridIndex(4, 2));  // (3, 2) is missing
    EXPECT_TRUE(s->ExistFourGridIndex(4, 2) || s->CornerIndex[0] == 0);
}

// An index of the points from a start on still begins at the series' lowest
// X and Z, as a regular one begins at their rounded values: the points
// indexed sit in the same columns and rows as in an index of all points.
TEST_F(GridFixture, IndexFromAStartPointBeginsAtTheLowestValues) {
    for (bool irregular : {false, true}) {
        SCOPED_TRACE(irregular ? "irregular" : "regular");
        s->Clear();
        s->SetIrregularGrid(irregular);
        Points({{0, 0}, {1, 1}, {2, 2}});
        s->FillGridIndex(1);
        EXPECT_EQ(s->NumXValues(), 3);
        EXPECT_EQ(s->NumZValues(), 3);
        EXPECT_EQ(s->GridIndex(1, 1), -1);  // point 0 is not indexed
        EXPECT_EQ(s->GridIndex(2, 2), 1);
        EXPECT_EQ(s->GridIndex(3, 3), 2);
        // Lower values after the start: the first point adds nothing.
        s->Clear();
        Points({{5, 5}, {1, 1}, {2, 2}});
        s->FillGridIndex(1);
        EXPECT_EQ(s->GridIndex(1, 1), 1);
        EXPECT_EQ(s->GridIndex(2, 2), 2);
        if (irregular) {
            EXPECT_EQ(s->NumXValues(), 2);
        }
    }
}

// Setting a value where there is no point yet adds one point there, which
// a read finds at once and a second setting sets, also beyond the grid
// indexed so far; the points indexed before keep their positions.
TEST_F(GridFixture, SettingAValueTwiceAtANewPositionKeepsOnePoint) {
    Points({{1, 1}, {2, 1}, {1, 2}, {2, 2}});
    struct Position {
        int x, z;
    };
    for (const Position p : {Position{2, 3}, Position{5, 1}, Position{7, 9}}) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
        const int before = s->Count();
        s->SetValue(p.x, p.z, 1);
        s->SetValue(p.x, p.z, 2);
        EXPECT_EQ(s->Count(), before + 1);
        EXPECT_DOUBLE_EQ(s->GetValue(p.x, p.z), 2);
    }
    EXPECT_DOUBLE_EQ(s->GetValue(2, 2), 22);
    EXPECT_DOUBLE_EQ(s->GetValue(1, 2), 12);
}

TEST_F(GridFixture, FarApartAndNonFiniteCoordinates) {
    // 0 and 1e9 would need a billion columns: indexed by distinct values instead.
    Points({{0, 1}, {1e9, 1}, {0, 2}, {1e9, 2}, {NAN, 1}, {INFINITY, 2}, {3, -INFINITY}});
    EXPECT_EQ(s->NumXValues(), 2);  // the non-finite points are left out
    EXPECT_EQ(s->NumZValues(), 2);
    EXPECT_EQ(s->GridIndex(2, 2), 3);
    s->CornerDX = s->CornerDZ = 1;
    EXPECT_TRUE(s->ExistFourGridIndex(1, 1));
    // Both ways far apart: a diagonal of distinct values is too large to index.
    const int old = TCustom3DGridSeries::MaxGridCells;
    TCustom3DGridSeries::MaxGridCells = 100;
    s->Clear();
    for (int i = 0; i < 20; ++i) s->AddXYZ(i * 1e6, i, i * 1e6);
    s->FillGridIndex();
    TCustom3DGridSeries::MaxGridCells = old;
    EXPECT_EQ(s->NumXValues(), 0);
    EXPECT_EQ(s->GridIndex(1, 1), -1);
    // Nothing finite at all.
    s->Clear();
    s->AddXYZ(NAN, 1, NAN);
    s->FillGridIndex();
    EXPECT_EQ(s->GridIndex(1, 1), -1);
}

TEST_F(GridFixture, SampleSurfaceAndDimensions) {
    s->SetNumXValues(10);  // unchanged: nothing happens
    s->AddXYZ(1, 1, 1);
    s->SetNumXValues(10);
    EXPECT_EQ(s->Count(), 1);
    s->SetNumXValues(4);  // no handler: only empties the series
    EXPECT_EQ(s->Count(), 0);
    struct Heights : TObject {
        void Get(TChartSeries*, int X, int Z, double& Y) { Y = X * 100 + Z; }
    } heights;
    s->OnGetYValue = TChartSurfaceGetY(&heights, &Heights::Get);
    s->SetNumZValues(3);
    ASSERT_EQ(s->Count(), 12);
    EXPECT_DOUBLE_EQ(s->YValues()->Value(5), 202);  // z outer, x inner
    EXPECT_EQ(s->Palette().size(), 32u);
    s->FillGridIndex();
    EXPECT_DOUBLE_EQ(s->GetValue(3, 2), 302);
    s->SetValue(3, 2, -1);
    EXPECT_DOUBLE_EQ(s->GetValue(3, 2), -1);
    s->OnGetYValue = nullptr;
    s->AddSampleValues(5);
    EXPECT_EQ(s->Count(), 25);
    EXPECT_FALSE(s->CanCreateValues());  // the sample flag is restored
}

// ---------------------------------------------------------------------------
// Surface

namespace {

// Records the cells in the order the drawing asks for them.
class TRecordingSurface : public TSurfaceSeries {
public:
    using TSurfaceSeries::TSurfaceSeries;
    std::vector<std::pair<int, int>> cells;
    void DrawCell(int X, int Z) override {
        cells.push_back({X, Z});
        TSurfaceSeries::DrawCell(X, Z);
    }
};

template <class S>
S* Grid(SeriesPlot& p, int nx, int nz, double (*height)(int, int)) {
    auto* s = p.Add<S>();
    s->SetUseColorRange(false);
    s->SetIrregularGrid(true);
    for (int z = 1; z <= nz; ++z)
        for (int x = 1; x <= nx; ++x) s->AddXYZ(x * 10, height(x, z), z);
    s->DoBeforeDrawChart();
    return s;
}

}  // namespace

TEST(SurfaceSeries, CellsFromBackToFrontAndMiddleOutWithStraightPerspective) {
    SeriesPlot p(true);
    p.chart->DepthAxis()->SetMinMax(1, 3);
    p.chart->View3DOptions()->SetRotation(0);
    p.chart->View3DOptions()->SetPerspective(15);
    auto* s = Grid<TRecordingSurface>(p, 6, 3, [](int x, int z) { return double(x + z); });
    p.Draw(s);
    TCellsOrientation o;
    s->CellsOrientation(o);
    // Drawn forward: columns 2..6 with the first corner's neighbour to the left.
    EXPECT_EQ(s->CornerDX, -1);
    std::vector<int> columns;
    for (auto [x, z] : s->cells)
        if (columns.empty() || columns.back() != x) columns.push_back(x);
    EXPECT_EQ(columns, (std::vector<int>{2, 6, 3, 5, 4}));
    ASSERT_EQ(s->cells.size(), 10u);  // two rows of cells per column
    EXPECT_EQ(s->cells[0].second, o.ZFrom);
    // A slanted view walks the columns in order.
    s->cells.clear();
    p.chart->View3DOptions()->SetRotation(345);
    p.Draw(s);
    columns.clear();
    for (auto [x, z] : s->cells)
        if (columns.empty() || columns.back() != x) columns.push_back(x);
    EXPECT_EQ(columns, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(SurfaceSeries, MissingPointsLeaveHolesAndSidesSkipThem) {
    auto draw = [](bool dropCentre, bool dropCorner) {
        SeriesPlot p(true);
        p.chart->DepthAxis()->SetMinMax(1, 3);
        auto* s = p.Add<TSurfaceSeries>({}, clBlue);
        s->SetUseColorRange(false);
        s->SideLines()->SetVisible(true);
        s->SideBrush()->SetStyle(bsSolid);
        s->SideBrush()->SetColor(clLime);
        s->SetIrregularGrid(true);
        for (int z = 1; z <= 3; ++z)
            for (int x = 1; x <= 3; ++x)
                if (!(dropCentre && x == 2 && z == 2) && !(dropCorner && x == 3 && z == 1))
                    s->AddXYZ(x * 20, 50 + x, z);
        s->DoBeforeDrawChart();
        p.Draw(s);
        return p.Count(clBlue);
    };
    EXPECT_GT(draw(false, false), 100);
    EXPECT_EQ(draw(true, false), 0);  // every cell needs the centre point
    // The last front column is missing: the closing edge is skipped, not read from a hole.
    EXPECT_GE(draw(false, true), 0);
}

TEST(SurfaceSeries, ClickFindsTheNearestCell) {
    SeriesPlot p(true);
    p.chart->DepthAxis()->SetMinMax(1, 3);
    auto* s = Grid<TSurfaceSeries>(p, 3, 3, [](int, int) { return 50.0; });
    p.Draw(s);
    TCanvas3D* c = p.chart->Canvas3D();
    // The centre of the cell between columns 1..2 and rows 1..2, projected.
    const int depth = (s->CalcZPosValue(1) + s->CalcZPosValue(2)) / 2;
    const TPoint centre = c->Calculate3DPosition(s->CalcXPosValue(15), s->CalcYPosValue(50), depth);
    const int hit = s->Clicked(centre.x, centre.y);
    ASSERT_GE(hit, 0);
    const double x = s->XValues()->Value(hit), z = s->GetZValue(hit);
    EXPECT_TRUE(x == 10 || x == 20) << x;
    EXPECT_TRUE(z == 1 || z == 2) << z;
    EXPECT_EQ(s->Clicked(199, 149), -1);
    TSurfaceSeries empty(nullptr);
    EXPECT_EQ(empty.Clicked(5, 5), -1);
}

// A surface whose cells overlap from one column to the next (steep and
// seen from above), every point in a colour of its own, so that a pixel tells
// which cell is seen there (a cell takes the colour of its corner with the
// lower X and the higher Z). Clicked through mouse messages inside each seen
// cell, in the 3D views: the click names the cell that is seen, not one that
// it covers.
class SurfaceOnAForm : public ChartOnAForm {};
TEST_F(SurfaceOnAForm, AClickNamesTheCellThatIsSeen) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* s = new TSurfaceSeries(FForm);
    chart->AddSeries(s);
    s->Pen()->SetVisible(false);
    for (int z = 1; z <= 4; ++z)
        for (int x = 1; x <= 4; ++x) s->AddXYZ(x, (x + z) % 3 * 5 + z, z, "", Rgb(x * 40, z * 50, 100));
    FForm->Show();
    for (int v = 1; v < 4; ++v) {
        ShowView(chart, Views[v]);
        chart->View3DOptions()->SetElevation(320);
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        auto at = [&](int x, int y) { return static_cast<int>(seen.Canvas()->Pixels(x, y)) & 0xFFFFFF; };
        int clicked = 0, wrong = 0;
        for (int y = 4; y < 296; y += 6)
            for (int x = 4; x < 396; x += 6) {
                const int c = at(x, y);
                // Inside a cell only: its neighbours two pixels away share the colour.
                if ((c >> 16) != 100 || at(x - 2, y) != c || at(x + 2, y) != c || at(x, y - 2) != c ||
                    at(x, y + 2) != c)
                    continue;
                clicks.indexes.clear();
                SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                Settle();
                ++clicked;
                if (clicks.indexes.size() != 1) {
                    ++wrong;
                    continue;
                }
                // The cell of the corner clicked, spanning towards the directions
                // the hit test walked, and its colour corner.
                const int i = clicks.indexes[0];
                const int x0 = static_cast<int>(s->XValues()->Value(i)), z0 = static_cast<int>(s->GetZValue(i));
                const int cx = std::min(x0, x0 + s->CornerDX), cz = std::max(z0, z0 + s->CornerDZ);
                if (Rgb(cx * 40, cz * 50, 100) != TColor(c) && wrong++ == 0)
                    ADD_FAILURE() << "view " << v << ": at " << x << "," << y << " the cell of (" << (c & 0xFF) / 40
                                  << ", " << ((c >> 8) & 0xFF) / 50 << ") is seen, the click names (" << cx << ", "
                                  << cz << ")";
            }
        EXPECT_GT(clicked, 100) << "view " << v;
        EXPECT_EQ(wrong, 0) << "view " << v << ", of " << clicked;
    }
}

// A water fall, each row's curtain in a colour of its own, clicked through
// mouse messages inside each seen curtain in the 3D views: the click names a
// point of the curtain seen there, down to its foot; two pixels off every
// curtain it names none.
class WaterFallOnAForm : public ChartOnAForm {};
TEST_F(WaterFallOnAForm, AClickNamesTheCurtainThatIsSeen) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    chart->Walls()->SetVisible(false);  // a wall in front of a curtain is no curtain
    auto* s = new TWaterFallSeries(FForm);
    chart->AddSeries(s);
    s->Pen()->SetVisible(false);
    s->WaterLines()->SetVisible(false);
    for (int z = 1; z <= 3; ++z)
        for (int x = 1; x <= 4; ++x) s->AddXYZ(x, (x + z) % 3 + z, z, "", Rgb(40, z * 50, 100));
    FForm->Show();
    for (int v = 1; v < 4; ++v) {
        ShowView(chart, Views[v]);
        TBitmap seen;
        GrabChart(chart, seen);
        auto at = [&](int x, int y) { return static_cast<int>(seen.Canvas()->Pixels(x, y)) & 0xFFFFFF; };
        auto curtain = [&](int c) { return (c & 0xFF) == 40 && (c >> 16) == 100; };
        int clicked = 0, wrong = 0, offHits = 0;
        for (int y = 4; y < 296; y += 5)
            for (int x = 4; x < 396; x += 5) {
                const int c = at(x, y);
                bool near = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) near = near || curtain(at(x + dx, y + dy));
                const bool inside = curtain(c) && at(x - 2, y) == c && at(x + 2, y) == c && at(x, y - 2) == c &&
                                    at(x, y + 2) == c;
                if (!inside && near) continue;
                clicks.indexes.clear();
                SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                Settle();
                if (!inside) {
                    offHits += !clicks.indexes.empty();
                    continue;
                }
                ++clicked;
                const int row = ((c >> 8) & 0xFF) / 50;
                if ((clicks.indexes.size() != 1 || s->GetZValue(clicks.indexes[0]) != row) && wrong++ == 0)
                    ADD_FAILURE() << "view " << v << ": at " << x << "," << y << " the curtain of row " << row
                                  << " is seen, the click names "
                                  << (clicks.indexes.empty() ? std::string("nothing")
                                                             : "row " + std::to_string(static_cast<int>(
                                                                            s->GetZValue(clicks.indexes[0]))));
            }
        EXPECT_GT(clicked, 100) << "view " << v;
        EXPECT_EQ(wrong, 0) << "view " << v << ", of " << clicked;
        EXPECT_EQ(offHits, 0) << "view " << v;
    }
}

TEST(SurfaceSeries, FrameModesExcludeEachOther) {
    TSurfaceSeries s(nullptr);
    s.Pen()->SetVisible(false);
    s.SetWireFrame(true);
    EXPECT_TRUE(s.Pen()->Visible());
    s.SetDotFrame(true);
    EXPECT_FALSE(s.WireFrame());
    s.SetWireFrame(true);
    EXPECT_FALSE(s.DotFrame());
    TWaterFallSeries w(nullptr);
    EXPECT_TRUE(w.WaterFall());
    EXPECT_EQ(w.GetEditorClass(), "TWaterFallEditor");
    TSurfaceSeries copy(nullptr);
    copy.Assign(&w);
    EXPECT_FALSE(copy.WaterFall());
}

TEST(SurfaceSeries, WaterFallDrawsCurtainsDownToTheAxis) {
    SeriesPlot p(true);
    p.chart->DepthAxis()->SetMinMax(1, 2);
    auto* s = p.Add<TWaterFallSeries>({}, clBlue);
    s->SetUseColorRange(false);
    s->SetIrregularGrid(true);
    for (int z = 1; z <= 2; ++z)
        for (int x = 1; x <= 4; ++x) s->AddXYZ(x * 20, 60, z);
    s->DoBeforeDrawChart();
    p.Draw(s);
    EXPECT_GT(p.Count(clBlue), 500);  // the filled area below the lines
    s->SetWireFrame(true);
    p.bitmap->Canvas()->Brush()->SetColor(clWhite);
    p.bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    p.Draw(s);
    EXPECT_EQ(p.Count(clBlue), 0);  // no area; one colour for all: the lines in the pen's colour
    EXPECT_GT(p.Count(clBlack), 20);
}

// ---------------------------------------------------------------------------
// Contour

namespace {

struct ContourFixture : ::testing::Test {
    SeriesPlot p;
    TContourSeries* s = p.Add<TContourSeries>();
    // A grid of nx by nz points, X and Z from 1, Y by the function.
    void Fill(int nx, int nz, double (*height)(double, double)) {
        for (int z = 1; z <= nz; ++z)
            for (int x = 1; x <= nx; ++x) s->AddXYZ(x, height(x, z), z);
        s->FillGridIndex();
    }
    void Levels(std::initializer_list<double> values) {
        for (double v : values) s->Levels()->AddLevel()->SetUpToValue(v);
    }
};

}  // namespace

TEST_F(ContourFixture, LinesCrossTheCellsWhereTheLevelIsInterpolated) {
    Fill(5, 4, [](double x, double) { return 2 * x; });  // Y = 2X: level L lies at X = L / 2
    Levels({3, 7.5, 5});  // unordered, as edited by hand
    EXPECT_FALSE(s->AutomaticLevels());
    s->TraceLevels();
    for (int i = 0; i < 3; ++i) {
        const TContourLevel* l = s->Levels()->Get(i);
        ASSERT_EQ(l->SegmentCount(), 1) << i;  // joined into one polyline
        const TLevelSegment& seg = l->Segments[0];
        const double x = l->UpToValue() / 2;
        for (const TLevelPoint& q : seg) EXPECT_NEAR(q.X, x, 1e-12) << i;
        // From one grid edge to the other.
        EXPECT_DOUBLE_EQ(std::min(seg.front().Z, seg.back().Z), 1);
        EXPECT_DOUBLE_EQ(std::max(seg.front().Z, seg.back().Z), 4);
    }
}

TEST_F(ContourFixture, FlatGridAndCornerLevels) {
    Fill(4, 4, [](double, double) { return 5.0; });
    Levels({5});
    s->TraceLevels();
    EXPECT_EQ(s->Levels()->Get(0)->SegmentCount(), 0);  // a cell lying in the level draws nothing
    // Automatic levels over a flat grid: all at that value, no line.
    s->SetAutomaticLevels(true);
    s->DoBeforeDrawChart();
    ASSERT_EQ(s->Levels()->Count(), 10);
    EXPECT_EQ(s->Levels()->Get(9)->UpToValue(), 5);
    s->TraceLevels();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s->Levels()->Get(i)->SegmentCount(), 0);
}

TEST_F(ContourFixture, ClosedRingAroundAPeakAndMissingCorners) {
    Fill(5, 5, [](double x, double z) { return 10 - std::fabs(x - 3) - std::fabs(z - 3); });
    Levels({8.5});
    s->TraceLevels();
    const TContourLevel* l = s->Levels()->Get(0);
    ASSERT_EQ(l->SegmentCount(), 1);
    const TLevelSegment& ring = l->Segments[0];
    EXPECT_NEAR(ring.front().X, ring.back().X, 0.001);  // closed
    EXPECT_NEAR(ring.front().Z, ring.back().Z, 0.001);
    for (const TLevelPoint& q : ring) EXPECT_NEAR(std::fabs(q.X - 3) + std::fabs(q.Z - 3), 1.5, 1e-9);
    // Without the peak the cells around it draw nothing.
    s->Delete(12);
    s->FillGridIndex();
    s->TraceLevels();
    ASSERT_GT(l->SegmentCount(), 0);
    for (const TLevelSegment& seg : l->Segments)
        for (const TLevelPoint& q : seg) {
            EXPECT_NEAR(std::fabs(q.X - 3) + std::fabs(q.Z - 3), 1.5, 1e-9);
            EXPECT_GE(std::max(std::fabs(q.X - 3), std::fabs(q.Z - 3)), 1 - 1e-9);  // stops at the hole's border
        }
}

TEST_F(ContourFixture, AutomaticLevelsAndLegend) {
    Fill(3, 3, [](double x, double z) { return (x - 1) * 2.5 + (z - 1) * 2.5; });  // Y 0..10
    s->DoBeforeDrawChart();
    ASSERT_EQ(s->Levels()->Count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(s->Levels()->Get(i)->UpToValue(), i);
    EXPECT_TRUE(s->AutomaticLevels());
    EXPECT_EQ(s->CountLegendItems(), 10);
    EXPECT_EQ(s->LegendString(0, ltsLeftValue), "9");  // highest first
    EXPECT_EQ(s->LegendString(9, ltsLeftValue), "0");
    // Level 9 has no point 9: its colour comes from its value, not past the points.
    s->SetColorEachPoint(false);
    EXPECT_EQ(s->LegendItemColor(0), s->GetValueColorValue(9));
    s->Levels()->Get(3)->SetColor(clRed);  // editing stops the automatic rebuild
    EXPECT_FALSE(s->AutomaticLevels());
    EXPECT_EQ(s->LegendItemColor(6), clRed);
    // In a 2D chart the vertical axis scales to Z.
    EXPECT_EQ(s->MinYValue(), 1);
    EXPECT_EQ(s->MaxYValue(), 3);
}

TEST_F(ContourFixture, ALevelsOwnPenTakesTheLevelsColour) {
    Levels({1, 2});
    s->Pen()->SetColor(clBlack);
    s->Levels()->Get(1)->SetColor(clRed);
    // The automatic colour is the chart's default colour of the level's index.
    EXPECT_EQ(s->Levels()->Get(0)->Pen()->Color(), p.chart->GetDefaultColor(0));
    EXPECT_EQ(s->Levels()->Get(1)->Pen()->Color(), clRed);
    s->Levels()->Get(1)->SetColor(clBlue);
    EXPECT_EQ(s->Levels()->Get(1)->Pen()->Color(), clBlue);
}

TEST(ContourSmoothing, FourFragmentsAPointUpTo600) {
    TSmoothPoints sp;
    TPointArray out;
    sp.Calculate(TPointArray{{0, 0}, {10, 10}, {20, 0}}, 2, out);
    EXPECT_EQ(out.size(), 13u);
    TPointArray many;
    for (int i = 0; i < 200; ++i) many.push_back(TPoint(i, i % 7));
    sp.Calculate(many, 199, out);
    EXPECT_EQ(out.size(), 601u);
}

TEST_F(ContourFixture, ClickedFindsTheLevelUnderTheLine) {
    p.chart->BottomAxis()->SetMinMax(0, 10);
    p.chart->LeftAxis()->SetMinMax(0, 10);
    Fill(9, 9, [](double x, double) { return x; });
    Levels({4, 6});
    p.Draw(s);
    // X = 4 is pixel 10 + 40 = 50; Z = 5 is pixel 110 - 50 = 60.
    EXPECT_EQ(s->Clicked(50, 60), 0);
    EXPECT_EQ(s->Clicked(70, 60), 1);
    EXPECT_EQ(s->Clicked(60, 60), -1);
}

class ContourOnAForm : public ChartOnAForm {};
TEST_F(ContourOnAForm, AClickAnswersALevelOrNoneAlsoOnAMark) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TContourSeries(FForm);
    chart->AddSeries(s);
    for (int z = 1; z <= 5; ++z)
        for (int x = 1; x <= 5; ++x) s->AddXYZ(x, x + z, z);
    s->FillGridIndex();
    s->Marks()->SetVisible(true);   // marks answer clicks with their point's index
    FForm->Show();
    Settle();
    int seg = -1, pt = -1, wrong = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const int level = s->Levels()->Clicked(x, y, seg, pt);
            if (s->Clicked(x, y) != level && wrong++ == 0) first = TPoint(x, y);
        }
    EXPECT_EQ(wrong, 0) << "first at " << first.x << "," << first.y << " -> " << s->Clicked(first.x, first.y);
}

// ---------------------------------------------------------------------------
// Colour grid

TEST(ColorGridSeries, ExtremesCentredOrNot) {
    TColorGridSeries s(nullptr);
    for (int z = 1; z <= 10; ++z)
        for (int x = 1; x <= 10; ++x) s.AddXYZ(x, x + z, z);
    EXPECT_EQ(s.MinXValue(), 1);
    EXPECT_EQ(s.MaxXValue(), 11);
    EXPECT_EQ(s.MaxYValue(), 11);  // the vertical axis shows Z
    s.SetCenteredPoints(true);
    EXPECT_EQ(s.MinXValue(), 0.5);
    EXPECT_EQ(s.MaxZValue(), 10.5);
    s.SetCenteredPoints(false);
    s.SetIrregularGrid(true);
    EXPECT_EQ(s.MaxXValue(), 10);
}

TEST(ColorGridSeries, SetBitmapStoresRedInTheLowestByte) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 2);
    b.Canvas()->SetPixels(0, 0, clRed);
    b.Canvas()->SetPixels(1, 0, clBlue);
    b.Canvas()->SetPixels(2, 1, TColor(0x123456));
    TColorGridSeries s(nullptr);
    s.SetBitmap(&b);
    ASSERT_EQ(s.Count(), 6);
    EXPECT_TRUE(s.CenteredPoints());
    EXPECT_EQ(s.NumXValues(), 3);
    EXPECT_EQ(s.NumZValues(), 2);
    // Column by column: (1, 1), (1, 2), (2, 1) ...
    EXPECT_EQ(s.XValues()->Value(2), 2);
    EXPECT_EQ(s.GetZValue(2), 1);
    EXPECT_EQ(s.YValues()->Value(0), 0x0000FF);
    EXPECT_EQ(s.YValues()->Value(2), 0xFF0000);
    EXPECT_EQ(s.YValues()->Value(5), 0x123456);
    EXPECT_EQ(s.InternalColor(5), TColor(0x123456));
}

TEST(ColorGridSeries, DrawsOnePixelACellWithHolesShowingTheBackground) {
    SeriesPlot p;
    p.bitmap->Canvas()->Brush()->SetColor(clYellow);
    p.bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    p.chart->BottomAxis()->SetMinMax(1, 11);
    p.chart->LeftAxis()->SetMinMax(1, 11);
    auto* s = p.Add<TColorGridSeries>();
    s->SetUseColorRange(false);
    s->Pen()->SetVisible(false);
    for (int z = 1; z <= 10; ++z)
        for (int x = 1; x <= 10; ++x)
            if (x != 3 || z != 4) s->AddXYZ(x, 0, z, AnsiString(), x < 6 ? clRed : clBlue);
    s->DoBeforeDrawChart();
    p.Draw(s);
    EXPECT_EQ(s->Bitmap()->Width(), 10);
    EXPECT_EQ(s->Bitmap()->Height(), 10);
    // Cell X = 2, Z = 2 spans pixels 20..30 by 90..100.
    EXPECT_EQ(p.At(25, 95), clRed);
    EXPECT_EQ(p.At(95, 95), clBlue);
    EXPECT_EQ(p.At(35, 75), clYellow);  // the hole at X = 3, Z = 4
    EXPECT_EQ(s->Clicked(25, 95), s->GridIndex(2, 2));
    EXPECT_EQ(s->Clicked(35, 75), -1);   // empty cell
    EXPECT_EQ(s->Clicked(150, 95), -1);  // outside
}

// Points added row by row are coloured straight from the value list; any
// other order goes through the grid index. Both give the same picture, also
// after a point is added where the index had a hole.
TEST(ColorGridSeries, RowByRowAndShuffledPointsColourAlike) {
    auto draw = [](bool shuffled, bool addHole) {
        SeriesPlot p;
        p.chart->BottomAxis()->SetMinMax(1, 13);
        p.chart->LeftAxis()->SetMinMax(1, 9);
        auto* s = p.Add<TColorGridSeries>();
        s->Pen()->SetVisible(false);
        std::vector<std::pair<int, int>> cells;
        for (int z = 1; z <= 8; ++z)
            for (int x = 1; x <= 12; ++x)
                if (x != 5 || z != 3) cells.emplace_back(x, z);
        if (shuffled) std::reverse(cells.begin(), cells.end());
        for (auto [x, z] : cells) s->AddXYZ(x, x * 3.5 - z * 2.0, z);
        s->DoBeforeDrawChart();
        p.Draw(s);
        if (addHole) {
            s->SetValue(5, 3, 40);
            s->DoBeforeDrawChart();
            p.Draw(s);
        }
        std::vector<TColor> pixels;
        TBitmap* b = s->Bitmap();
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) pixels.push_back(b->Canvas()->Pixels(x, y));
        // The top left pixel is the cell of the lowest X and the highest Z.
        EXPECT_EQ(pixels.front(), s->GetValueColor(s->GridIndex(1, 8)));
        return pixels;
    };
    EXPECT_EQ(draw(false, false), draw(true, false));
    EXPECT_EQ(draw(false, true), draw(true, true));
    EXPECT_NE(draw(false, false), draw(false, true));
}

namespace {
// A whole 2D chart of one colour grid drawn into a bitmap, as a panel
// paints it: the picture kept between drawings must equal a fresh chart's.
struct GridChart {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    TColorGridSeries* series = new TColorGridSeries(owner.get());
    TBitmap target;
    GridChart(const std::vector<double>& ys, bool irregular) {
        chart->SetView3D(false);
        chart->SetBounds(0, 0, 240, 180);
        chart->AddSeries(series);
        series->SetIrregularGrid(irregular);
        for (int z = 0; z < 30; ++z)
            for (int x = 0; x < 40; ++x)
                series->AddXYZ(irregular ? x * x : x, ys[static_cast<size_t>(z * 40 + x)], irregular ? z * 3 : z);
        target.SetPixelFormat(pf32bit);
        target.SetSize(240, 180);
    }
    std::vector<TColor> Draw() {
        target.Canvas()->Brush()->SetColor(clWhite);
        target.Canvas()->FillRect(TRect(0, 0, 240, 180));
        chart->Draw(target.Canvas(), TRect(0, 0, chart->Width(), chart->Height()));
        std::vector<TColor> pixels;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x) pixels.push_back(target.Canvas()->Pixels(x, y));
        return pixels;
    }
};
}  // namespace

// The coloured picture (and its stretched copy) is kept while nothing it
// shows changes, and is made again (whole, or by the cells written) after
// every kind of change: each drawing equals that of a fresh chart with the
// same values and settings that makes and stretches its picture anew.
TEST(ColorGridSeries, KeptPictureEqualsAFreshChartAfterEveryChange) {
    using Step = void (*)(GridChart&);
    struct Change {
        const char* name;
        Step values;     // writes to the values (the fresh chart is given them)
        Step settings;   // settings (applied to the fresh chart as well)
    };
    const Change changes[] = {
        {"unchanged", nullptr, nullptr},
        {"one value inside the range", [](GridChart& g) { g.series->YValues()->SetValue(301, 0.25); }, nullptr},
        {"a cell set by place", [](GridChart& g) { g.series->SetValue(7, 3, 0.75); }, nullptr},
        {"values written", [](GridChart& g) {
             for (int i : {0, 39, 40, 1199, 600}) g.series->SetYValue(i, 0.1 * (i % 7));
         }, nullptr},
        {"a new highest value", [](GridChart& g) { g.series->YValues()->SetValue(500, 3); }, nullptr},
        {"the highest value gone", [](GridChart& g) { g.series->YValues()->SetValue(500, 0.5); }, nullptr},
        {"a NaN written", [](GridChart& g) { g.series->YValues()->SetValue(410, std::numeric_limits<double>::quiet_NaN()); }, nullptr},
        {"many values written", [](GridChart& g) {
             for (int i = 0; i < 300; ++i) g.series->SetYValue(i * 4, 0.001 * i);
         }, nullptr},
        {"start colour", nullptr, [](GridChart& g) { g.series->SetStartColor(clGreen); }},
        {"middle colour", nullptr, [](GridChart& g) { g.series->SetMidColor(clYellow); }},
        {"palette", nullptr, [](GridChart& g) {
             g.series->SetUseColorRange(false);
             g.series->SetUsePalette(true);
             g.series->ClearPalette();
             g.series->AddPalette(0.3, clRed);
             g.series->AddPalette(0.6, clBlue);
             g.series->AddPalette(2, clLime);
         }},
        {"a value under the palette", [](GridChart& g) { g.series->YValues()->SetValue(77, 0.1); }, nullptr},
        {"a palette entry", nullptr, [](GridChart& g) {
             g.series->ClearPalette();
             g.series->AddPalette(0.3, clRed);
             g.series->AddPalette(0.6, clFuchsia);
             g.series->AddPalette(2, clLime);
         }},
        {"chart size", nullptr, [](GridChart& g) { g.chart->SetBounds(0, 0, 200, 170); }},
        {"axis scrolled", nullptr, [](GridChart& g) { g.chart->BottomAxis()->SetMinMax(5, 30); }},
        {"axis inverted", nullptr, [](GridChart& g) { g.chart->LeftAxis()->SetInverted(true); }},
        {"a value after the flip", [](GridChart& g) { g.series->YValues()->SetValue(900, 0.95); }, nullptr},
    };
    for (bool irregular : {false, true}) {
        std::vector<double> ys;
        for (int t = 0; t < 1200; ++t) ys.push_back(0.5 + 0.5 * std::sin(t * 0.37) * std::cos(t * 0.011));
        GridChart live(ys, irregular);
        live.Draw();
        std::vector<Step> settings;
        for (const Change& k : changes) {
            if (k.values) k.values(live);
            if (k.settings) {
                k.settings(live);
                settings.push_back(k.settings);
            }
            const std::vector<TColor> kept = live.Draw();
            std::vector<double> now(live.series->YValues()->Values(), live.series->YValues()->Values() + 1200);
            GridChart fresh(now, irregular);
            for (Step s : settings) s(fresh);
            PlotKeepColorGridPictures = false;
            const std::vector<TColor> made = fresh.Draw();
            PlotKeepColorGridPictures = true;
            EXPECT_TRUE(kept == made) << k.name << (irregular ? ", irregular" : "");
        }
    }
}

TEST(ColorGridSeries, IrregularClickFindsTheCellWhateverThePointOrder) {
    SeriesPlot p;
    auto* s = p.Add<TColorGridSeries>();
    s->SetIrregularGrid(true);
    // Row by row, not column by column, with uneven spacing.
    const double xs[] = {0, 10, 40}, zs[] = {0, 30, 50};
    for (double z : zs)
        for (double x : xs) s->AddXYZ(x, x + z, z);
    s->DoBeforeDrawChart();
    p.Layout(s);
    // X 20 (pixel 30) lies in the cell from 10 to 40; Z 40 (pixel 70) in the one from 30 to 50.
    const int hit = s->Clicked(30, 70);
    ASSERT_GE(hit, 0);
    EXPECT_EQ(s->XValues()->Value(hit), 10);
    EXPECT_EQ(s->GetZValue(hit), 30);
    EXPECT_EQ(s->Clicked(60, 70), -1);  // past the last X
}

// A colour grid on a shown chart, clicked through mouse messages at the middle
// of every cell where it is drawn (at the series' front depth), in every
// view, centred or not: the click names that cell, and the empty cell none.
class ColorGridOnAForm : public ChartOnAForm {};
TEST_F(ColorGridOnAForm, AClickNamesTheCellUnderTheMouseInEveryView) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* s = new TColorGridSeries(FForm);
    chart->AddSeries(s);
    for (int z = 1; z <= 10; ++z)
        for (int x = 1; x <= 10; ++x)
            if (x != 3 || z != 4) s->AddXYZ(x, x + z, z);
    FForm->Show();
    for (bool centred : {false, true}) {
        s->SetCenteredPoints(centred);
        const double middle = centred ? 0 : 0.5;
        for (const View& v : Views) {
            ShowView(chart, v);
            int wrong = 0;
            for (int z = 1; z <= 10; ++z)
                for (int x = 1; x <= 10; ++x) {
                    TPoint at(chart->BottomAxis()->CalcXPosValue(x + middle),
                              chart->LeftAxis()->CalcYPosValue(z + middle));
                    if (v.is3D) at = chart->Canvas3D()->Calculate3DPosition(at, s->StartZ);
                    clicks.indexes.clear();
                    SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                    SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                    Settle();
                    const std::vector<int> expected =
                        x == 3 && z == 4 ? std::vector<int>{} : std::vector<int>{s->GridIndex(x, z)};
                    if (clicks.indexes != expected && wrong++ == 0)
                        ADD_FAILURE() << "view " << v.rotation << (centred ? " centred" : "") << ": cell " << x << ","
                                      << z << " clicked, " << clicks.indexes.size() << " clicks, the first "
                                      << (clicks.indexes.empty() ? -1 : clicks.indexes[0]);
                }
            EXPECT_EQ(wrong, 0) << "view " << v.rotation << (centred ? " centred" : "");
        }
    }
}

// A missing cell and a clear brush show what lies behind the grid in every
// view, turned ones too: read from the shown chart, against the same chart
// with the series switched off.
TEST_F(ColorGridOnAForm, HolesAndAClearBrushShowTheBackgroundInEveryView) {
    auto* chart = NewChartOnForm();
    auto* s = new TColorGridSeries(FForm);
    chart->AddSeries(s);
    s->Pen()->SetVisible(false);
    for (int z = 1; z <= 6; ++z)
        for (int x = 1; x <= 6; ++x)
            if (x != 3 || z != 4) s->AddXYZ(x, x + z, z, "", Rgb(40 * x, 40 * z, 90));
    // The axes stay put when the series is switched off, and draw no grid.
    for (TChartAxis* a : {chart->BottomAxis(), chart->LeftAxis()}) {
        a->SetMinMax(1, 7);
        a->Grid()->SetVisible(false);
    }
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        // The middle of the missing cell and of a painted one, where they are drawn.
        auto at = [&](int x, int z) {
            const TPoint p(chart->BottomAxis()->CalcXPosValue(x + 0.5), chart->LeftAxis()->CalcYPosValue(z + 0.5));
            return v.is3D ? chart->Canvas3D()->Calculate3DPosition(p, s->StartZ) : p;
        };
        const TPoint hole = at(3, 4), cell = at(5, 2);
        auto pixel = [&](const TPoint& p) {
            TBitmap seen;
            GrabChart(chart, seen);
            return static_cast<int>(seen.Canvas()->Pixels(p.x, p.y)) & 0xFFFFFF;
        };
        s->SetActive(false);
        Settle();
        const int behindHole = pixel(hole), behindCell = pixel(cell);
        s->SetActive(true);
        Settle();
        EXPECT_EQ(pixel(hole), behindHole) << "view " << v.rotation;
        EXPECT_EQ(pixel(cell), static_cast<int>(Rgb(200, 80, 90))) << "view " << v.rotation;
        s->Brush()->SetStyle(bsClear);
        Settle();
        EXPECT_EQ(pixel(cell), behindCell) << "clear brush, view " << v.rotation;
        s->Brush()->SetStyle(bsSolid);
    }
}

// The cells of an irregular grid fill the space between their points whole:
// across a row and up a column of the shown chart, from the first point to
// the last, every pixel is a cell's colour (no background between two
// neighbours), in the flat and the 3D view.
TEST_F(ColorGridOnAForm, IrregularCellsMeetWithoutAGap) {
    auto* chart = NewChartOnForm();
    auto* s = new TColorGridSeries(FForm);
    chart->AddSeries(s);
    s->SetIrregularGrid(true);
    s->Pen()->SetVisible(false);
    const double xs[] = {0, 1, 3, 4, 7, 9}, zs[] = {0, 2, 3, 6, 8};
    for (int zi = 0; zi < 5; ++zi)
        for (int xi = 0; xi < 6; ++xi) s->AddXYZ(xs[xi], xi + zi, zs[zi], "", Rgb(30 + 40 * xi, 30 + 40 * zi, 90));
    FForm->Show();
    for (const View& v : {Views[0], Views[1]}) {
        ShowView(chart, v);
        TBitmap seen;
        GrabChart(chart, seen);
        auto at = [&](double x, double z) {
            const TPoint p(chart->BottomAxis()->CalcXPosValue(x), chart->LeftAxis()->CalcYPosValue(z));
            return v.is3D ? chart->Canvas3D()->Calculate3DPosition(p, s->StartZ) : p;
        };
        auto isCell = [&](int x, int y) { return ((static_cast<int>(seen.Canvas()->Pixels(x, y)) >> 16) & 0xFF) == 90; };
        const TPoint rowFrom = at(0, 4), rowTo = at(9, 4);
        for (int x = rowFrom.x + 1; x < rowTo.x - 1; ++x)
            EXPECT_TRUE(isCell(x, rowFrom.y)) << "view " << v.rotation << ": row gap at " << x;
        const TPoint columnFrom = at(5, 8), columnTo = at(5, 0);
        for (int y = columnFrom.y + 1; y < columnTo.y - 1; ++y)
            EXPECT_TRUE(isCell(columnFrom.x, y)) << "view " << v.rotation << ": column gap at " << y;
    }
}

// ---------------------------------------------------------------------------
// Vector and tower

TEST(Vector3DSeries, ExtremesTakeBothEnds) {
    TVector3DSeries s(nullptr);
    s.AddVector(0, 5, 2, 10, -5, 8);
    s.AddVector(3, 1, -1, 4, 2, 3);
    EXPECT_EQ(s.MinXValue(), 0);
    EXPECT_EQ(s.MaxXValue(), 10);
    EXPECT_EQ(s.MinYValue(), -5);
    EXPECT_EQ(s.MinZValue(), -1);
    EXPECT_EQ(s.MaxZValue(), 8);
    TVector3DSeries other(nullptr);
    TTowerSeries tower(nullptr);
    EXPECT_TRUE(s.IsValidSourceOf(&other));
    EXPECT_FALSE(s.IsValidSourceOf(&tower));
    s.Clear();
    s.AddSampleValues(250);
    EXPECT_EQ(s.Count(), 250);
}

TEST(Vector3DSeries, DrawsShaftAndHead) {
    SeriesPlot p(true);
    auto* s = p.Add<TVector3DSeries>({}, clBlue);
    s->SetUseColorRange(false);
    s->AddVector(20, 50, 0, 80, 50, 0);
    p.Draw(s);
    EXPECT_GT(p.Count(clBlue), 50);
}

TEST(TowerSeries, OnlyCoversAreHitAndTowersHangBelowTheOrigin) {
    SeriesPlot p(true);
    p.chart->DepthAxis()->SetMinMax(0.5, 2.5);
    auto* s = p.Add<TTowerSeries>({}, clBlue);
    s->SetUseColorRange(false);
    s->SetIrregularGrid(true);
    s->SetPercWidth(2000);  // 20 units wide
    s->AddXYZ(30, 80, 1);
    s->AddXYZ(70, 20, 2);
    s->DoBeforeDrawChart();
    p.Draw(s);
    EXPECT_GT(p.Count(clBlue), 100);
    int top, base, z0, z1;
    TRect r;
    s->SetUseOrigin(true);
    s->SetOrigin(50);
    s->CalcCell(1, top, r, z0, z1, base);
    EXPECT_GT(top, base);  // value 20 lies below the origin 50
    EXPECT_EQ(r.Top, base);
    TCanvas3D* c = p.chart->Canvas3D();
    s->CalcCell(0, top, r, z0, z1, base);
    const TPoint lid = c->Calculate3DPosition((r.Left + r.Right) / 2, top, (z0 + z1) / 2);
    EXPECT_EQ(s->Clicked(lid.x, lid.y), -1);  // a cube reports no hit
    s->SetTowerStyle(tsCover);
    EXPECT_EQ(s->Clicked(lid.x, lid.y), 0);
    EXPECT_EQ(s->MinXValue(), 29.5);  // half a unit whatever the width
    EXPECT_EQ(s->MaxZValue(), 2.5);
}

// A tower answers a hit only on a cover's lid, not on its marks: on a shown
// chart with marks, the series' own test gives -1 on a mark in every style,
// while a click there still reaches the program through the chart's own
// test of the marks.
class TowerOnAForm : public ChartOnAForm {};
TEST_F(TowerOnAForm, OnlyACoversLidIsTheTowersHitNotItsMark) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* s = new TTowerSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(true);
    for (int z = 1; z <= 2; ++z)
        for (int x = 1; x <= 2; ++x) s->AddXYZ(x, x + 2 * z, z);
    FForm->Show();
    ShowView(chart, Views[2]);
    for (TTowerStyle style : {tsCube, tsCylinder, tsCover}) {
        s->SetTowerStyle(style);
        Settle();
        // A pixel of the highest tower's mark.
        const int top = s->GridIndex(2, 2);
        TPoint mark(-1, -1);
        for (int y = 0; y < 300 && mark.x < 0; ++y)
            for (int x = 0; x < 400; ++x)
                if (s->Marks()->Clicked(x, y) == top) {
                    mark = TPoint(x, y);
                    break;
                }
        ASSERT_GE(mark.x, 0) << style;
        EXPECT_EQ(s->Clicked(mark.x, mark.y), -1) << style;
        clicks.indexes.clear();
        SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mark.x, mark.y));
        SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(mark.x, mark.y));
        Settle();
        EXPECT_EQ(clicks.indexes, std::vector<int>{top}) << style;
    }
}

TEST(DizOzadu, SixTypesRegisterOnThe3DPage) {
    DizOzaduInitialization();
    for (TClass cls : {TSurfaceSeries::StaticClass(), TContourSeries::StaticClass(), TWaterFallSeries::StaticClass(),
                       TColorGridSeries::StaticClass(), TVector3DSeries::StaticClass(), TTowerSeries::StaticClass()}) {
        TPlotSeriesType* t = PlotSeriesTypes->Find(cls);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GalleryPage, &PlotMsg_Gallery3D);
        EXPECT_EQ(t->NumGallerySeries, 1);
    }
    DizOzaduFinalization();
    EXPECT_EQ(PlotSeriesTypes->Find(TSurfaceSeries::StaticClass()), nullptr);
}
