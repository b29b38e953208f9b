// The bubble, gantt and arrow series drawn onto a bitmap: bubble sizes from
// the radius (none for a radius of zero or less), squared or not; gantt bars and
// their connectors; arrows; axis extents, clicks, registration and the
// stream form with the extra value lists.
#include "chart/series/PlotArrow.h"
#include "chart/series/PlotBubble.h"
#include "chart/series/PlotGantt.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The shared 2D plot (axis values 0..100 on pixels 10..110) on a bitmap
// filled white, with one colour for all points of a series.
struct Plot : SeriesPlot {
    Plot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    }
    template <class S>
    S* Add() {
        auto* s = SeriesPlot::Add<S>();
        s->SetColorEachPoint(false);
        return s;
    }
};

}  // namespace

TEST(PlotBubble, PointerSizeIsTheRadiusOnTheAxes) {
    {
        Plot p;
        auto* s = p.Add<TBubbleSeries>();
        s->AddBubble(50, 50, 10);
        p.Draw(s);
        EXPECT_EQ(s->Pointer()->VertSize(), 10);
        EXPECT_EQ(s->Pointer()->HorizSize(), 10);
        EXPECT_EQ(p.At(60, 60), clRed);
        EXPECT_EQ(p.At(60, 52), clRed);
        EXPECT_EQ(p.At(60, 47), clWhite);
        EXPECT_EQ(p.At(73, 60), clWhite);
    }
    // Squared off: the horizontal size comes from the horizontal axis (2 pixels a unit).
    Plot p;
    p.chart->BottomAxis()->SetMinMax(0, 50);
    auto* s = p.Add<TBubbleSeries>();
    s->AddBubble(25, 50, 10);
    p.Draw(s);
    EXPECT_EQ(s->Pointer()->HorizSize(), 10);  // squared: stays round
    s->SetSquared(false);
    p.Draw(s);
    EXPECT_EQ(s->Pointer()->HorizSize(), 20);
    EXPECT_EQ(p.At(78, 60), clRed);
}

// A radius of no size or less gives the pointer no size, as the axis sizes
// any span that is not positive, and widens neither axis end: the bubble at
// Y 50 with radius -10 spans no more than its centre.
TEST(PlotBubble, ARadiusOfZeroOrLessHasNoSize) {
    for (double radius : {0.0, -10.0}) {
        Plot p;
        auto* s = p.Add<TBubbleSeries>();
        s->AddBubble(50, 50, radius);
        EXPECT_EQ(s->MaxYValue(), 50) << radius;
        EXPECT_EQ(s->MinYValue(), 50) << radius;
        p.Draw(s);
        EXPECT_EQ(s->Pointer()->VertSize(), 0) << radius;
        EXPECT_EQ(s->Pointer()->HorizSize(), 0) << radius;
        EXPECT_EQ(p.Count(clRed), p.Count(clRed, TRect(59, 59, 62, 62))) << radius;  // nothing beyond its centre
        EXPECT_EQ(p.At(55, 60), clWhite) << radius;
        EXPECT_EQ(p.At(60, 55), clWhite) << radius;
    }
    // Beside a bubble of positive radius, a negative one does not widen the axis.
    TBubbleSeries s(nullptr);
    s.AddBubble(10, 20, 2);
    s.AddBubble(20, 30, -15);
    EXPECT_EQ(s.MaxYValue(), 30);
    EXPECT_EQ(s.MinYValue(), 18);
}

TEST(PlotBubble, ExtentsTakeTheRadiusAndClicksFollowTheShape) {
    Plot p;
    auto* s = p.Add<TBubbleSeries>();
    s->AddBubble(10, 10, 3);
    s->AddBubble(20, 12, -1);
    EXPECT_GE(s->MaxYValue(), 13);
    EXPECT_LE(s->MinYValue(), 7);
    EXPECT_EQ(s->MaxYValue(), 13);
    EXPECT_EQ(s->MinYValue(), 7);
    EXPECT_EQ(s->MaxZValue(), 3);
    EXPECT_EQ(s->MinZValue(), -3);

    auto* b = p.Add<TBubbleSeries>();
    b->AddBubble(50, 50, 10);  // pixel (60, 60), sizes 10
    p.chart->CalcAxesScales();
    struct Case {
        TSeriesPointerStyle style;
        int dx, dy;
        bool hit;
    } cases[] = {
        {psCircle, 0, 0, true},         {psCircle, 9, 9, false},       {psCircle, 9, 0, true},
        {psTriangle, 0, -8, true},      {psTriangle, -8, -8, false},   {psDownTriangle, 0, 8, true},
        {psDownTriangle, -8, 8, false}, {psDiamond, 4, 4, true},       {psDiamond, 8, 8, false},
        {psRectangle, 9, 9, true},      {psRectangle, 10, 0, false},   {psNothing, 0, 0, false},
        {psLeftTriangle, -8, 0, true},  {psLeftTriangle, -8, -8, false},
    };
    for (const Case& k : cases) {
        b->Pointer()->SetStyle(k.style);
        EXPECT_EQ(b->ClickedPointer(0, 60, 60, 60 + k.dx, 60 + k.dy), k.hit) << k.style << " " << k.dx << "," << k.dy;
    }
}

TEST(PlotGantt, BarsSpanStartToEndAndConnectToTheNextTask) {
    Plot p;
    auto* s = p.Add<TGanttSeries>();
    EXPECT_FALSE(s->YIsMandatory());
    EXPECT_EQ(s->AddGantt(20, 60, 50, "Design"), 0);
    s->AddGantt(80, 95, 20);
    EXPECT_EQ(s->NextTask()->GetValue(0), -1);
    EXPECT_EQ(s->NextTask()->GetValue(1), -1);
    EXPECT_EQ(s->MaxXValue(), 95);
    s->NextTask()->SetValue(0, 1);
    p.Draw(s);
    // Task 0: pixels 30..70 at row 60, vertical size 4.
    EXPECT_EQ(p.At(50, 60), clRed);
    EXPECT_EQ(p.At(32, 57), clRed);
    EXPECT_EQ(p.At(25, 60), clWhite);
    EXPECT_EQ(p.At(72, 57), clWhite);
    // The connector: to the middle between the end and the next start (x 80), down to its row (y 90).
    EXPECT_EQ(p.At(80, 75), clBlack);
    EXPECT_EQ(p.At(85, 90), clBlack);

    Plot q;
    auto* t = q.Add<TGanttSeries>();
    t->AddGantt(20, 60, 50);
    t->AddGantt(80, 95, 20);
    t->NextTask()->SetValue(0, 2);  // beyond the tasks: no connector
    q.Draw(t);
    EXPECT_EQ(q.At(80, 75), clWhite);

    EXPECT_EQ(s->Clicked(50, 61), 0);
    EXPECT_EQ(s->Clicked(72, 60), -1);
    EXPECT_EQ(s->Clicked(50, 66), -1);
}

TEST(PlotArrow, ArrowsDrawFromStartToEndAndWidenTheAxes) {
    Plot p;
    auto* s = p.Add<TArrowSeries>();
    s->AddArrow(10, 10, 80, 10);
    s->AddArrow(30, 90, 5, 40);
    EXPECT_EQ(s->MinXValue(), 5);
    EXPECT_EQ(s->MaxXValue(), 80);
    EXPECT_EQ(s->MinYValue(), 10);
    EXPECT_EQ(s->MaxYValue(), 90);
    TPoint from, to;
    p.chart->CalcAxesScales();
    s->GetArrowPoints(0, from, to);
    EXPECT_EQ(from, TPoint(20, 100));
    EXPECT_EQ(to, TPoint(90, 100));
    p.Draw(s);
    EXPECT_EQ(p.At(40, 100), clRed);
    EXPECT_EQ(p.At(40, 96), clWhite);
    EXPECT_EQ(s->Clicked(40, 100), 0);
    EXPECT_EQ(s->Clicked(40, 95), -1);
    EXPECT_FALSE(s->CanDoExtra());
    int n = 0;
    s->CreateSubGallery([&](const AnsiString&) { ++n; });
    EXPECT_EQ(n, 6);  // "Normal" and the point series' first five
}

TEST(PlotBubbleGanttArrow, TypesRegisterAtTheirUnitsStartUp) {
    PlotBubbleInitialization();
    PlotGanttInitialization();
    PlotArrowInitialization();
    struct Case {
        TClass cls;
        const AnsiString* description;
        const AnsiString* page;
        int gallery;
    } cases[] = {
        {TBubbleSeries::StaticClass(), &PlotMsg_GalleryBubble, &PlotMsg_GalleryStandard, 1},
        {TGanttSeries::StaticClass(), &PlotMsg_GalleryGantt, &PlotMsg_GalleryStandard, 1},
        {TArrowSeries::StaticClass(), &PlotMsg_GalleryArrow, &PlotMsg_GalleryExtended, 2},
    };
    for (const Case& k : cases) {
        TPlotSeriesType* t = PlotSeriesTypes->Find(k.cls);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Description, k.description);
        EXPECT_EQ(t->GalleryPage, k.page);
        EXPECT_EQ(t->NumGallerySeries, k.gallery);
    }
    PlotBubbleFinalization();
    PlotGanttFinalization();
    PlotArrowFinalization();
    EXPECT_EQ(PlotSeriesTypes->Find(TBubbleSeries::StaticClass()), nullptr);
}

TEST(PlotBubbleGanttArrow, StreamBothWaysWithTheirValueLists) {
    RegisterClasses({TCustomAxisPanel::StaticClass()});
    std::unique_ptr<TForm> form(new TForm(nullptr));
    static_cast<TComponent*>(form.get())->SetName("ExtraForm");
    auto* chart = new TCustomAxisPanel(form.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    auto* bubble = new TBubbleSeries(form.get());
    bubble->SetName("Bubble1");
    chart->AddSeries(bubble);
    bubble->SetSquared(false);
    bubble->AddBubble(1, 2, 3);
    bubble->DataIsManual = true;
    auto* gantt = new TGanttSeries(form.get());
    gantt->SetName("Gantt1");
    chart->AddSeries(gantt);
    gantt->AddGantt(10, 20, 1);
    gantt->AddGantt(30, 40, 2);
    gantt->NextTask()->SetValue(0, 1);
    gantt->DataIsManual = true;
    gantt->ConnectingPen()->SetWidth(2);
    auto* arrow = new TArrowSeries(form.get());
    arrow->SetName("Arrow1");
    chart->AddSeries(arrow);
    arrow->SetArrowPercent(30);
    arrow->AddArrow(1, 2, 3, 4);
    arrow->DataIsManual = true;

    const std::string text = ComponentToText(form.get());
    for (const char* piece : {"object Bubble1: TBubbleSeries", "Squared = False", "object Gantt1: TGanttSeries",
                              "ConnectingPen.Width = 2", "object Arrow1: TArrowSeries", "ArrowPercent = 30"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const char* absent : {"ArrowWidth", "ArrowHeight", "ColorEachPoint"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

    RegisterFormResource("TExtraStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TExtraStreamForm", &back);
    auto* b = dynamic_cast<TBubbleSeries*>(back.FindComponent("Bubble1"));
    auto* g = dynamic_cast<TGanttSeries*>(back.FindComponent("Gantt1"));
    auto* a = dynamic_cast<TArrowSeries*>(back.FindComponent("Arrow1"));
    ASSERT_TRUE(b && g && a);
    EXPECT_FALSE(b->Squared());
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->RadiusValues()->GetValue(0), 3);
    ASSERT_EQ(g->Count(), 2);
    EXPECT_EQ(g->EndValues()->GetValue(1), 40);
    EXPECT_EQ(g->NextTask()->GetValue(0), 1);
    EXPECT_EQ(g->NextTask()->GetValue(1), -1);
    EXPECT_EQ(g->ConnectingPen()->Width(), 2);
    ASSERT_EQ(a->Count(), 1);
    EXPECT_EQ(a->EndXValues()->GetValue(0), 3);
    EXPECT_EQ(a->EndYValues()->GetValue(0), 4);
    EXPECT_EQ(a->ArrowPercent(), 30);
    EXPECT_EQ(ComponentToText(&back), text);
}

// A copy of an arrow series, as the chart's clone makes it, draws its arrows
// with the same shaft share as the original.
TEST(PlotArrow, ACloneKeepsTheArrowPercent) {
    TChart chart(nullptr);
    auto* s = new TArrowSeries(&chart);
    chart.AddSeries(s);
    s->SetArrowPercent(70);
    s->SetArrowWidth(9);
    s->AddArrow(1, 2, 3, 4);
    auto* clone = dynamic_cast<TArrowSeries*>(CloneChartSeries(s));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->ArrowPercent(), 70);
    EXPECT_EQ(clone->ArrowWidth(), 9);
    ASSERT_EQ(clone->Count(), 1);
    EXPECT_EQ(clone->EndXValues()->GetValue(0), 3);
    EXPECT_EQ(clone->EndYValues()->GetValue(0), 4);
}

TEST(PlotBubbleGanttArrow, SampleValuesKeepTheirRules) {
    TGanttSeries gantt(nullptr);
    gantt.FillSampleValues(12);
    ASSERT_GE(gantt.Count(), 1);
    ASSERT_LE(gantt.Count(), 12);
    for (int t = 0; t < gantt.Count(); ++t) {
        EXPECT_GE(gantt.EndValues()->GetValue(t) - gantt.StartValues()->GetValue(t), 9);
        const double next = gantt.NextTask()->GetValue(t);
        if (next >= 0) {
            EXPECT_LT(gantt.EndValues()->GetValue(t), gantt.StartValues()->GetValue(static_cast<int>(next)));
        }
    }
    TBubbleSeries bubble(nullptr);
    bubble.FillSampleValues();
    EXPECT_EQ(bubble.Count(), 8);
    for (int t = 0; t < 8; ++t) EXPECT_GT(bubble.RadiusValues()->GetValue(t), 0);
    TArrowSeries arrow(nullptr);
    arrow.FillSampleValues(5);
    ASSERT_EQ(arrow.Count(), 5);
    for (int t = 0; t < 5; ++t) {
        EXPECT_GE(arrow.EndXValues()->GetValue(t), arrow.XValue(t));
        EXPECT_GE(arrow.EndYValues()->GetValue(t), arrow.YValue(t));
    }
}

// Whoever holds a bubble as a plain series reaches the gradient it draws with:
// its pointer's, not the unused area gradient every series carries.
TEST(PlotBubble, TheGradientOfABubbleIsItsPointersThroughTheSeriesBase) {
    TBubbleSeries bubble(nullptr);
    TCustomSeries* series = &bubble;
    EXPECT_EQ(series->GetGradient(), bubble.Pointer()->Gradient());
    TPointSeries point(nullptr);
    EXPECT_NE(static_cast<TCustomSeries*>(&point)->GetGradient(), point.Pointer()->Gradient());
}

// A bubble's sample radius is round(YRange / (10 + r)) + YRange / 15, the
// rounding of the engine (halves to even): alone, YRange is 1000, and
// 1000 / 16 = 62.5 gives 62, never 63.
TEST(PlotBubble, SampleRadiiRoundHalvesToEven) {
    std::vector<double> allowed;
    for (int r = 0; r < 15; ++r) allowed.push_back(std::nearbyint(1000.0 / (10 + r)) + 1000.0 / 15);
    int bubbles = 0;
    for (int fill = 0; fill < 20; ++fill) {
        TBubbleSeries s(nullptr);
        s.FillSampleValues(50);
        for (int t = 0; t < s.Count(); ++t, ++bubbles) {
            const double radius = s.RadiusValues()->GetValue(t);
            EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(), [&](double a) { return std::fabs(a - radius) < 1e-9; }))
                << "radius " << radius << " - 1000 / 15 = " << radius - 1000.0 / 15;
            EXPECT_EQ(s.YValue(t), std::floor(s.YValue(t)));
        }
    }
    EXPECT_EQ(bubbles, 1000);
}

// Arrow samples rise by RandomValue(round(YRange)): beside a series from 0
// to 10.5 the range rounds, halves to even, to 10, so no arrow rises by 10
// or more; and they run right by less than round(n x XStep).
TEST(PlotArrow, SampleValuesRoundTheirRangesHalvesToEven) {
    TChart chart(nullptr);
    auto* line = new TLineSeries(&chart);
    chart.AddSeries(line);
    line->AddXY(0, 0);
    line->AddXY(1, 10.5);
    auto* s = new TArrowSeries(&chart);
    chart.AddSeries(s);
    s->FillSampleValues(400);
    ASSERT_EQ(s->Count(), 400);
    for (int t = 0; t < s->Count(); ++t) {
        const double rise = s->EndYValues()->GetValue(t) - s->YValue(t);
        EXPECT_GE(rise, 0) << t;
        EXPECT_LT(rise, 10) << t;
        EXPECT_LT(s->EndXValues()->GetValue(t) - s->XValue(t), 1) << t;   // round(400 x 1/399) = 1
    }
}

namespace {
class ArrowOnAForm : public ChartOnAForm {};
}  // namespace

// Clicked through mouse messages on its drawn line, a quarter of the way
// from its start, each arrow names itself, flat and in every 3D view.
TEST_F(ArrowOnAForm, ClickingAnArrowsLineNamesThatArrowInEveryView) {
    TChart* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* s = new TArrowSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->AddArrow(10, 10, 80, 90, "", clRed);
    s->AddArrow(90, 20, 20, 30, "", clBlue);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(0, 100);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 0; i < 2; ++i) {
            TPoint from, to;
            s->GetArrowPoints(i, from, to);
            TPoint at((3 * from.x + to.x) / 4, (3 * from.y + to.y) / 4);
            if (v.is3D) at = chart->Canvas3D()->Calculate3DPosition(at, s->MiddleZ);
            clicks.indexes.clear();
            SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            Settle();
            EXPECT_EQ(clicks.indexes, std::vector<int>{i}) << "3D " << v.is3D << ", rotation " << v.rotation << ", arrow " << i;
        }
    }
}

