// The bar 3D series: each bar runs from its own offset, in every
// arrangement, and the vertical range takes the offsets in.
#include "chart/series/Bar3D.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

#include "chart/engine/PlotSeries.h"
#include "platform/rtl/Math.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

struct BarPlot : SeriesPlot {
    TBar3DSeries* s = Add<TBar3DSeries>();
    BarPlot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        s->Marks()->SetVisible(false);
        s->Pen()->SetVisible(false);
    }
    void Arrange() {
        chart->CalcAxesScales();
        s->DoBeforeDrawChart();
        int l = 0, r = 0;
        s->CalcHorizMargins(l, r);
        s->CalcDepthPositions();
        s->CalcFirstLastVisibleIndex();
    }
};

}  // namespace

TEST(Bar3D, BarRunsFromItsOffset) {
    BarPlot p;
    p.s->AddBar(50, 20, 5);
    p.Arrange();
    p.s->DrawAllValues();
    // mbSide with UseYOrigin: from 5 (row 105) up to 20 (row 90).
    EXPECT_EQ(p.s->GetOriginPos(0), 105);
    EXPECT_EQ(p.s->CalcYPos(0), 90);
    EXPECT_EQ(p.At(60, 97), clRed);
    EXPECT_EQ(p.At(60, 108), clWhite);
    EXPECT_EQ(p.At(60, 86), clWhite);
    // Stacked on itself: from the offset to offset + Y, never on other series.
    auto* other = p.Add<TBar3DSeries>();
    other->AddBar(50, 40, 0);
    for (TMultiBar mode : {mbStacked, mbSelfStack}) {
        p.s->SetMultiBar(mode);
        p.Arrange();
        EXPECT_EQ(p.s->GetOriginPos(0), 105) << mode;
        EXPECT_EQ(p.s->CalcYPos(0), 110 - 25) << mode;
    }
}

TEST(Bar3D, VerticalRangeTakesTheOffsetsIn) {
    BarPlot p;
    p.s->SetUseYOrigin(false);
    p.s->AddBar(10, 20, 200);
    p.s->AddBar(20, 30, -40);
    EXPECT_EQ(p.s->MaxYValue(), 200);        // an offset above every value
    EXPECT_EQ(p.s->MinYValue(), 30 - 40);    // Y + a negative offset
    EXPECT_EQ(p.s->GetOriginValue(0), 220);  // the value plus the offset
    p.s->SetMultiBar(mbSideAll);
    EXPECT_EQ(p.s->MaxYValue(), 30);
    EXPECT_FALSE(p.s->SubGalleryStack());
}

// A sample bar's value is 10 plus a random integer below the other series'
// range rounded halves to even: a range of 12.5 gives values up to 21.
TEST(Bar3D, SampleValuesStayBelowTheRangeRoundedHalvesToEven) {
    BarPlot p;
    p.Add<TLineSeries>({{0, 0}, {1, 12.5}});
    double highest = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SetRandSeed(seed);
        p.s->FillSampleValues(40);
        for (int i = 0; i < p.s->Count(); ++i) highest = std::max(highest, p.s->YValue(i));
    }
    EXPECT_EQ(highest, 21);
}

TEST(Bar3D, SamplesAndRegistration) {
    BarPlot p;
    p.s->FillSampleValues(6);
    ASSERT_EQ(p.s->Count(), 6);
    EXPECT_EQ(p.s->OffsetValues()->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(p.s->YValue(i), 10);
        EXPECT_GE(p.s->OffsetValues()->GetValue(i), 0);
    }
    Bar3DInitialization();
    TPlotSeriesType* t = PlotSeriesTypes->Find(TBar3DSeries::StaticClass());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Description, &PlotExtended::PlotMsg_GalleryBar3D);
    EXPECT_EQ(t->GalleryPage, &PlotExtended::PlotMsg_GallerySamples);
    Bar3DFinalization();
}
