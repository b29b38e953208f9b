// The XYZ series: colouring by a value range or a stepped palette, the
// palette legend, the depth bookkeeping of several 3D series.
#include "chart/series/DizOzadu.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"

#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <memory>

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

TEST(Custom3DSeries, SecondSeriesStaysInsideTheBox) {
    SeriesPlot p(true);
    auto* a = p.Add<TPaletteProbe>();
    auto* b = p.Add<TPaletteProbe>();
    p.chart->MaxZOrder = -1;
    a->CalcZOrder();
    b->CalcZOrder();
    EXPECT_EQ(a->InternalZOrder, 0);
    EXPECT_GE(p.chart->MaxZOrder, b->InternalZOrder + b->TimesZOrder());
    EXPECT_GE(p.chart->MaxZOrder, a->InternalZOrder + a->TimesZOrder());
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
