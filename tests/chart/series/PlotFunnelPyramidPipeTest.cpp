// The funnel, pyramid, volume pipe and donut series: funnel sorting, segment
// polygons and their colours (the shortfall limit counts as within), equal
// quotes and negative opportunities; pyramid sectors from accumulated sizes
// (nothing for a zero total, negative values by size); pipe segments whose
// areas follow the values, for a narrowing pipe and a rectangular one; the
// donut's hole, which draws, clicks and copies as empty.
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotFunnel.h"
#include "chart/series/PlotPyramid.h"
#include "chart/series/PlotVolumePipe.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/win/Forms.h"

#include "support/ChartBitmap.h"
#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two funnel segments on a horizontal axis of -0.5..1.5 (50 pixels a
// segment, X value v at pixel 35 + 50 v); Y as the shared plot (110 - v).
struct FunnelPlot : SeriesPlot {
    TFunnelSeries* funnel = Add<TFunnelSeries>();
    FunnelPlot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        chart->BottomAxis()->SetMinMax(-0.5, 1.5);
        funnel->Marks()->SetVisible(false);
    }
};

}  // namespace

TEST(PlotFunnel, QuotesAreSortedOnEachAddWithTheirOpportunities) {
    FunnelPlot p;
    auto* f = p.funnel;
    f->AddSegment(10, 1, "c");
    f->AddSegment(30, 3, "a");
    f->AddSegment(20, 2, "b");
    // Each add sorts the quotes, the opportunities and labels going along.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->QuoteValues()->Value(i), 30 - 10 * i);
        EXPECT_EQ(f->OpportunityValues()->Value(i), 3 - i);
        EXPECT_EQ(f->XValues()->Value(i), i);
    }
    EXPECT_EQ(f->GetXLabel(0), "a");
    f->Recalc();
    EXPECT_EQ(f->FirstQuote(), 30);
    EXPECT_EQ(f->LastQuote(), 10);
    EXPECT_DOUBLE_EQ(f->Step(), (30 - 10) * 0.5 / 3);
    EXPECT_EQ(f->MinXValue(), -0.5);
    EXPECT_EQ(f->MaxXValue(), 2.5);

    FunnelPlot q;
    q.funnel->SetQuotesSorted(true);
    q.funnel->AddSegment(10, 1);
    q.funnel->AddSegment(30, 3);
    q.funnel->Recalc();
    EXPECT_EQ(q.funnel->QuoteValues()->Value(0), 10);
}

TEST(PlotFunnel, SegmentRegionAndColourFollowTheShortfall) {
    // Quotes 100 and 50: F 100, L 50, step 12.5. Segment 0 runs from pixel
    // 10 to 60; its top edge falls from Y 100 to 87.5, its bottom rises to 12.5.
    struct Case {
        double opportunity;
        size_t corners;
        TColor color;
        int level;  // the fill's top Y pixel
    } cases[] = {
        {100, 4, TColor(0x8000), 10},   // all of it, above quota
        {150, 4, TColor(0x8000), 10},   // more than the quote fills no more
        {95, 5, TColor(0xFFFF), 15},    // cut across the slanted top edge
        {70, 4, TColor(0xFFFF), 40},    // exactly the 30 % limit is within
        {69, 4, TColor(0xFF), 41},      // beyond it is below
        {0, 3, TColor(0xFF), 110},      // nothing filled
        {-40, 3, TColor(0xFF), 110},    // a negative opportunity fills no more than nothing
    };
    for (const Case& c : cases) {
        FunnelPlot p;
        p.funnel->AddSegment(100, c.opportunity);
        p.funnel->AddSegment(50, 50);
        p.Layout(p.funnel);
        p.funnel->Recalc();
        EXPECT_EQ(p.funnel->DefineFunnelRegion(0), c.color) << c.opportunity;
        const std::vector<TPoint>& r = p.funnel->Region();
        EXPECT_EQ(r.size(), c.corners) << c.opportunity;
        int top = 1000;
        for (const TPoint& q : r) {
            top = std::min(top, q.y);
            EXPECT_GE(q.x, 10) << c.opportunity;
            EXPECT_LE(q.x, 60) << c.opportunity;
            EXPECT_LE(q.y, 110) << c.opportunity;
        }
        EXPECT_EQ(top, c.level) << c.opportunity;
    }
}

TEST(PlotFunnel, EqualQuotesAndOnePointCutStraightAcross) {
    for (int n : {1, 2}) {
        FunnelPlot p;
        for (int i = 0; i < n; ++i) p.funnel->AddSegment(100, 50);
        p.Layout(p.funnel);
        p.funnel->Recalc();
        EXPECT_EQ(p.funnel->Step(), 0);
        for (double opportunity : {50.0, 95.0, -10.0}) {
            p.funnel->OpportunityValues()->SetValue(0, opportunity);
            p.funnel->DefineFunnelRegion(0);
            for (const TPoint& q : p.funnel->Region()) {
                EXPECT_GE(q.x, 10) << n << " " << opportunity;
                EXPECT_LE(q.x, 60) << n << " " << opportunity;
            }
        }
        p.funnel->OpportunityValues()->SetValue(0, 50);
        p.funnel->DefineFunnelRegion(0);
        EXPECT_EQ(p.funnel->Region(), (std::vector<TPoint>{{10, 60}, {60, 60}, {60, 110}, {10, 110}}));
    }
}

TEST(PlotFunnel, DrawsFillsOutlineLegendMarksAndClicks) {
    FunnelPlot p;
    auto* f = p.funnel;
    f->AddSegment(100, 100);  // above
    f->AddSegment(50, 0);     // below: nothing filled
    p.Draw(f);
    EXPECT_EQ(p.At(35, 60), TColor(0x8000));
    EXPECT_NE(p.At(85, 60), TColor(0xFF));
    EXPECT_EQ(f->Clicked(35, 60), 0);
    EXPECT_EQ(f->Clicked(85, 60), -1);  // no filled part
    EXPECT_EQ(f->Clicked(150, 60), -1);
    f->DoBeforeDrawChart();
    EXPECT_FALSE(p.chart->LeftAxis()->Visible());

    EXPECT_EQ(f->CountLegendItems(), 3);
    EXPECT_EQ(f->LegendItemColor(1), TColor(0xFFFF));
    EXPECT_EQ(f->LegendString(0, ltsPlain), PlotExtended::PlotMsg_FunnelExceed);
    EXPECT_EQ(f->LegendString(1, ltsPlain), "30.00 %" + PlotExtended::PlotMsg_FunnelWithin);
    EXPECT_EQ(f->LegendString(2, ltsPlain), "30.00 %" + PlotExtended::PlotMsg_FunnelBelow);
    EXPECT_EQ(f->GetMarkText(0), "100.00 %");
    EXPECT_EQ(f->GetMarkText(1), "0.00 %");
}

TEST(PlotPyramid, SectorsShrinkWithTheAccumulatedSize) {
    for (double sign : {1.0, -1.0}) {  // negative values count by their size
        SeriesPlot p;
        auto* s = p.Add<TPyramidSeries>();
        for (double v : {1.0, 1.0, 2.0}) s->Add(sign * v);
        p.Layout(s);
        EXPECT_EQ(s->Total(), 4);
        EXPECT_EQ(s->MaxYValue(), 4);
        EXPECT_EQ(s->AcumUpTo(-1), 0);
        EXPECT_EQ(s->AcumUpTo(1), 2);
        // W = 100 * 50 % / 2 = 25 around the series' position 0 (pixel 10).
        const TPyramidSeries::TSector base = s->CalcSector(0);
        EXPECT_EQ(base.Rect, TRect(10 - 25, p.chart->LeftAxis()->CalcPosValue(1), 10 + 25, 110)) << sign;
        EXPECT_EQ(base.DepthInset, 0);
        const TPyramidSeries::TSector top = s->CalcSector(2);
        EXPECT_EQ(top.TopHalfWidth, 0) << "the apex";
        EXPECT_EQ(top.Rect.Right - top.Rect.Left, 2 * 12);  // half the base width, 12.5 rounded to even
        EXPECT_EQ(s->Clicked(10, 109), 0);
        EXPECT_EQ(s->Clicked(10, 107), 2);  // axis 0..100: the sectors are thin
    }
    // A total of zero draws and hits nothing.
    SeriesPlot p;
    auto* s = p.Add<TPyramidSeries>();
    s->Add(0);
    s->Add(0);
    p.Draw(s);
    EXPECT_EQ(s->CalcSector(1).Rect, TRect(0, 0, 0, 0));
    EXPECT_EQ(s->Clicked(10, 109), -1);
}

class PyramidOnAForm : public ChartOnAForm {};
TEST_F(PyramidOnAForm, EverySectorIsFilledInItsColourWhicheverWayTheAxisRuns) {
    TChart* chart = NewChartOnForm();
    for (bool is3D : {false, true})
        for (bool inverted : {false, true}) {
            chart->SetView3D(is3D);
            chart->View3DOptions()->SetOrthogonal(true);
            chart->LeftAxis()->SetInverted(inverted);
            auto* p = new TPyramidSeries(FForm);
            chart->AddSeries(p);
            p->Add(1, "", clRed);
            p->Add(1, "", clGreen);
            p->Add(2, "", clBlue);
            FForm->Show();
            Settle();
            const int xc = p->CalcXPosValue(p->MinXValue());
            for (int i = 0; i < 3; ++i) {
                // a quarter of the way into sector i, on the pyramid's axis
                const double mid = p->AcumUpTo(i - 1) + p->YValues()->Value(i) * 0.25;
                EXPECT_EQ(GetWindowPixel(FForm->Handle(), xc, p->CalcYPosValue(mid)), p->ValueColor(i))
                    << "3D " << is3D << " inverted " << inverted << " sector " << i;
            }
            delete p;
        }
}

TEST(PlotVolumePipe, SegmentAreasFollowTheValues) {
    struct Case {
        int cone;
        std::vector<double> values;
    } cases[] = {{30, {1, 1}}, {30, {3, -1, 4}}, {100, {2, 5, 1}}, {60, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SeriesPlot p;
        auto* s = p.Add<TVolumePipeSeries>();
        s->Marks()->SetVisible(false);
        s->SetConePercent(c.cone);
        for (double v : c.values) s->Add(v);
        p.Draw(s);
        const auto& k = s->Corners();
        const double W = k[1].x - k[0].x, hL = k[3].y - k[0].y, hR = k[2].y - k[1].y;
        double total = 0;
        for (double v : c.values) total += std::fabs(v);
        double upTo = 0;
        for (size_t i = 0; i < c.values.size(); ++i) {
            upTo += std::fabs(c.values[i]);
            const double x = s->CalcSegment(static_cast<int>(i));
            EXPECT_GE(x, 0);
            EXPECT_LE(x, W);
            // The trapezoid left of x holds the running share of the area.
            const double h = hL - (hL - hR) * x / W;
            const double area = x * (hL + h) / 2, whole = W * (hL + hR) / 2;
            EXPECT_NEAR(area / whole, upTo / total, 0.02) << c.cone << " " << i;
        }
        EXPECT_EQ(s->CalcSegment(static_cast<int>(c.values.size()) - 1), W);
    }
}

TEST(PlotVolumePipe, RectangularAndOverfullConesAndClicks) {
    SeriesPlot p;
    auto* s = p.Add<TVolumePipeSeries>();
    s->Marks()->SetVisible(false);
    s->Add(1);
    s->Add(3);
    for (int cone : {0, 1, -2000000000}) {  // a negative cone is no cone either
        s->SetConePercent(cone);
        p.Draw(s);
        // A rectangle: widths in proportion to the values.
        EXPECT_EQ(s->Corners()[1].y, 10);
        EXPECT_EQ(s->CalcSegment(0), 24) << cone;
        EXPECT_EQ(s->CalcSegment(1), 96) << cone;
    }
    s->SetConePercent(150);
    p.Draw(s);
    EXPECT_EQ(s->ConePercent(), 100);
    EXPECT_EQ(s->Corners()[1].y, 60);
    EXPECT_EQ(s->Corners()[2].y, 60);
    const std::vector<TPoint>& first = s->Segments()[0];
    ASSERT_EQ(first.size(), 4u);
    const int x = (first[0].x + first[2].x) / 2;
    EXPECT_EQ(s->Clicked(x, 60), 0);
    EXPECT_EQ(s->Clicked(first[0].x + 5, 60), 1);
    EXPECT_EQ(s->Clicked(x, 11), -1);
    // Nothing to share: every segment ends where it starts.
    s->Clear();
    s->Add(0);
    EXPECT_EQ(s->CalcSegment(0), 0);
    p.Draw(s);
}

namespace {
struct DonutChart : ChartOnBitmap {
    DonutChart() : ChartOnBitmap(false, 220, 220) {}
    void Draw(TPieSeries* s) {
        s->DoBeforeDrawChart();
        s->CalcZOrder();
        s->CalcDepthPositions();
        s->CalcFirstLastVisibleIndex();
        s->DoBeforeDrawValues();
        s->DrawAllValues();
        s->DoAfterDrawValues();
    }
};
}  // namespace

TEST(PlotDonut, TheHoleIsEmptyToDrawingAndClicksAndSurvivesACopy) {
    DonutChart c;
    auto* s = new TDonutSeries(c.chart.get());
    c.chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    EXPECT_EQ(s->DonutPercent(), 50);
    s->Add(50, "", clRed);
    s->Add(50, "", clBlue);
    c.Draw(s);
    const int cx = s->CircleXCenter(), cy = s->CircleYCenter();
    const int r = s->YRadius();
    EXPECT_EQ(s->Clicked(cx, cy - r / 4), -1) << "inside the hole";
    EXPECT_NE(c.Pixel(cx, cy - r / 4), clRed);
    EXPECT_NE(c.Pixel(cx, cy - r / 4), clBlue);
    const int ring = s->Clicked(cx, cy - r * 3 / 4);
    EXPECT_GE(ring, 0);
    EXPECT_EQ(s->Clicked(cx, cy + r * 3 / 4), 1 - ring);

    auto* pie = new TPieSeries(c.chart.get());
    pie->SetDonutPercent(0);
    auto* copy = new TDonutSeries(c.chart.get());
    copy->Assign(pie);
    EXPECT_EQ(copy->DonutPercent(), 50);
    s->SetDonutPercent(30);
    copy->Assign(s);
    EXPECT_EQ(copy->DonutPercent(), 30);
}
