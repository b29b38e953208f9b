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
