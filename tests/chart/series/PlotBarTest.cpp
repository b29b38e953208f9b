// Bar series on a bitmap: bar size and margins, side-by-side slots, stack
// groups, stacking and 100 % stacking (also with a zero total), origins,
// value extents, bar bounds at 100 % width, the shapes with the thin-bar
// rules, relative gradients, tick lines, marks, clicks, the shared
// arrangement, sample values and the stream form.
#include "chart/series/PlotBar.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"

#include "support/ChartBitmap.h"
#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Points at X 20, 40, 60, 80 (pixels 30, 50, 70, 90).
template <class S>
S* Bars(SeriesPlot& p, std::initializer_list<double> values, TColor color = clRed) {
    auto* s = p.Add<S>({}, color);
    double x = 20;
    for (double v : values) {
        if (s->MandatoryIsY()) s->AddXY(x, v);
        else s->AddXY(v, x);
        x += 20;
    }
    s->Marks()->SetVisible(false);
    return s;
}

// The steps of a drawing pass up to the bars: scales, arrangement, bar size.
void Arrange(SeriesPlot& p, std::initializer_list<TCustomBarSeries*> bars) {
    p.chart->CalcAxesScales();
    for (auto* b : bars) b->DoBeforeDrawChart();
    for (auto* b : bars) {
        int l = 0, r = 0;
        if (b->MandatoryIsY()) b->CalcHorizMargins(l, r);
        else b->CalcVerticalMargins(l, r);
        b->CalcDepthPositions();
        b->CalcFirstLastVisibleIndex();
    }
}
}  // namespace

TEST(PlotBar, OneSeriesTakesSeventyPercentOfASlotWithOneBarOfMarginAtEachEnd) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50, 50, 50, 50});
    Arrange(p, {s});
    EXPECT_EQ(s->MaxBarPoints(), 5);   // four points and a side margin
    // 100 pixels / 5 = 20; 70 % = 14, already even.
    EXPECT_EQ(s->BarSize(), 14);
    int l = 0, r = 0;
    s->CalcHorizMargins(l, r);
    EXPECT_EQ(l, 14);
    EXPECT_EQ(r, 14);
    EXPECT_EQ(s->CalcXPos(0), 30 - 7);   // centred on the point
    s->SetBarWidthPercent(75);           // 15 is odd: 16
    Arrange(p, {s});
    EXPECT_EQ(s->BarSize(), 16);
    s->SetSideMargins(false);
    Arrange(p, {s});
    EXPECT_EQ(s->MaxBarPoints(), 4);
    EXPECT_EQ(s->BarSize(), 20);         // 100 / 4 = 25; 75 % = 18.75 -> 19, odd: 20
}

TEST(PlotBar, BarIsDrawnFromTheOriginToTheValueWithItsPen) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50, 30, 0, 50});
    Arrange(p, {s});
    s->DrawAllValues();
    // Bar 0: columns 23..37, rows 60..110 (the pen's outline in black).
    EXPECT_EQ(p.At(30, 80), clRed);
    EXPECT_EQ(p.At(23, 80), clBlack);
    EXPECT_EQ(p.At(37, 80), clBlack);
    EXPECT_EQ(p.At(22, 80), clWhite);
    EXPECT_EQ(p.At(38, 80), clWhite);
    EXPECT_EQ(p.At(30, 60), clBlack);
    EXPECT_EQ(p.At(30, 58), clWhite);
    // Bar 2 has the value of the origin: a line in the brush colour.
    EXPECT_EQ(p.At(70, 110), clRed);
    EXPECT_EQ(p.At(70, 109), clWhite);
}

TEST(PlotBar, SideBySideSeriesShareTheSlot) {
    SeriesPlot p;
    auto* a = Bars<TBarSeries>(p, {50, 50, 50, 50});
    auto* b = Bars<TBarSeries>(p, {50, 50, 50, 50}, clBlue);
    Arrange(p, {a, b});
    EXPECT_EQ(a->NumBars(), 2);
    EXPECT_EQ(a->OrderPosition(), 1);
    EXPECT_EQ(b->OrderPosition(), 2);
    EXPECT_EQ(a->BarSize(), 8);          // 14 / 2 = 7, made even
    EXPECT_EQ(a->CalcXPos(0), 30 - 8);   // one bar size left of the point
    EXPECT_EQ(b->CalcXPos(0), 30);       // on the point
    int l = 0, r = 0;
    a->CalcHorizMargins(l, r);
    EXPECT_EQ(l, 16);                    // one bar size per bar
    a->SetOffsetPercent(50);
    EXPECT_EQ(a->CalcXPos(0), 30 - 8 + 4);
}

TEST(PlotBar, StackGroupsStandSideBySideAndStackWithinThemselves) {
    SeriesPlot p;
    auto* a = Bars<TBarSeries>(p, {10, 20});
    auto* b = Bars<TBarSeries>(p, {30, 40});
    auto* c = Bars<TBarSeries>(p, {5, -5});
    a->SetMultiBar(mbStacked);
    EXPECT_EQ(c->MultiBar(), mbStacked);   // shared by the bars of the class
    b->SetStackGroup(1);
    Arrange(p, {a, b, c});
    EXPECT_EQ(a->NumBars(), 2);
    EXPECT_EQ(c->OrderPosition(), 1);
    EXPECT_EQ(b->OrderPosition(), 2);
    EXPECT_EQ(c->CalcXPos(0), a->CalcXPos(0));
    EXPECT_NE(b->CalcXPos(0), a->CalcXPos(0));
    EXPECT_EQ(c->PointOrigin(0, false), 10);   // on a, not on b
    EXPECT_EQ(c->CalcYPos(0), 110 - 15);
    EXPECT_EQ(c->GetOriginPos(0), 110 - 10);
    EXPECT_EQ(c->PointOrigin(1, false), 0);    // a negative value: no negative below it
    EXPECT_EQ(b->PointOrigin(0, false), 0);
    EXPECT_EQ(c->MaxYValue(), 15);
    EXPECT_EQ(c->MinYValue(), -5);
}

TEST(PlotBar, HundredPercentStackingAndAZeroTotalStayOnTheAxis) {
    SeriesPlot p;
    auto* a = Bars<TBarSeries>(p, {25, 0});
    auto* b = Bars<TBarSeries>(p, {75, 0});
    a->SetMultiBar(mbStacked100);
    Arrange(p, {a, b});
    EXPECT_EQ(a->CalcYPos(0), 85);
    EXPECT_EQ(b->CalcYPos(0), 10);
    EXPECT_EQ(b->GetOriginPos(0), 85);
    EXPECT_EQ(b->MaxYValue(), 100);
    EXPECT_EQ(b->MinYValue(), 0);
    // Every series 0 at the point: base and top on the axis' zero, not at a
    // corner of the panel.
    for (auto* s : {a, b}) {
        EXPECT_EQ(s->CalcYPos(1), 110);
        EXPECT_EQ(s->GetOriginPos(1), 110);
    }
    p.Draw(a);
    EXPECT_EQ(p.At(50, 2), clWhite);
    EXPECT_EQ(p.At(50, 110), clRed);
}

TEST(PlotBar, SelfStackAndSideAllArrangeAcrossTheAxis) {
    SeriesPlot p;
    auto* a = Bars<TBarSeries>(p, {10, 20, 30});
    auto* b = Bars<TBarSeries>(p, {5, 5});
    a->SetMultiBar(mbSelfStack);
    Arrange(p, {a, b});
    EXPECT_FALSE(a->LimitToVisiblePoints);
    EXPECT_EQ(a->PointOrigin(2, false), 30);
    EXPECT_EQ(a->MaxYValue(), 60);
    EXPECT_EQ(a->MinYValue(), 0);         // the origin 0 is included
    EXPECT_EQ(a->MinXValue(), 0);         // its place in the chart's list
    EXPECT_EQ(b->MaxXValue(), 1);
    EXPECT_EQ(a->NumBars(), 1);
    a->SetMultiBar(mbSideAll);
    Arrange(p, {a, b});
    EXPECT_EQ(b->PreviousCount(), 3);
    EXPECT_EQ(b->MaxXValue(), 4);         // 2 + 3 - 1
    EXPECT_EQ(b->CalcXPos(0), b->CalcXPosValue(3) - b->BarSize() / 2);
    EXPECT_FALSE(a->MoreSameZOrder());
}

TEST(PlotBar, FullWidthBarsTouchTheirNeighbours) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50, 50, 50});
    s->SetBarWidthPercent(100);
    Arrange(p, {s});
    s->DrawAllValues();
    EXPECT_EQ(s->CalcXPos(1) - s->CalcXPos(0), 20);
    // No white column between bar 0 and bar 1 inside the bars.
    for (int x = s->CalcXPos(0); x < s->CalcXPos(1) + s->BarSize(); ++x) EXPECT_NE(p.At(x, 90), clWhite) << x;
}

TEST(PlotBar, NegativeBarsPutTheirMarksBelowAndWidenTheBottomMargin) {
    SeriesPlot p;
    p.chart->LeftAxis()->SetMinMax(-100, 100);   // value v at row 60 - v / 2
    auto* s = Bars<TBarSeries>(p, {50});
    s->Marks()->SetVisible(true);
    Arrange(p, {s});
    int top = 0, bottom = 0;
    s->CalcVerticalMargins(top, bottom);
    const int length = s->CalcMarkLength(0);
    EXPECT_GT(length, 20);
    EXPECT_EQ(top, length + 1);
    EXPECT_EQ(bottom, 0);
    s->AddXY(40, -50);
    top = bottom = 0;
    s->CalcVerticalMargins(top, bottom);
    EXPECT_EQ(bottom, length + 1);

    s->SetAutoMarkPosition(false);
    for (int i : {0, 1}) {
        TSeriesMarkPosition pos;
        pos.TopLeft = TPoint(0, 50);
        pos.ArrowStart = pos.ArrowEnd = TPoint(0, 60);
        pos.Width = 10;
        pos.Height = 12;
        s->DrawMark(i, "m", pos);
        if (i == 0) EXPECT_EQ(pos.TopLeft.y, 50 - 20);        // lifted by the callout
        else EXPECT_EQ(pos.TopLeft.y, 50 + 20 + 12);          // below the bar
        EXPECT_EQ(pos.TopLeft.x, s->BarSize() / 2);
    }
}

TEST(PlotBar, ThinBarsAreOutlinedInTheBrushColour) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50});
    s->SetCustomBarSize(1);   // 2 pixels wide with the pen's pixel
    s->BarPen()->SetWidth(3);
    Arrange(p, {s});
    s->DrawAllValues();
    EXPECT_EQ(p.Count(clBlack), 0);
    EXPECT_GT(p.Count(clRed), 0);
}

TEST(PlotBar, PyramidTipIsAtTheUpperEndAlsoBelowTheOrigin) {
    SeriesPlot p;
    p.chart->LeftAxis()->SetMinMax(-100, 100);
    auto* s = Bars<TBarSeries>(p, {-60});   // rows 60 (origin) to 90
    s->SetBarStyle(bsPyramid);
    s->BarPen()->SetVisible(false);
    Arrange(p, {s});
    s->DrawAllValues();
    const int l = s->CalcXPos(0), cx = l + (s->BarSize() + 2) / 2;
    EXPECT_EQ(p.At(cx, 62), clRed);        // the tip near row 60
    EXPECT_EQ(p.At(l + 1, 62), clWhite);
    EXPECT_EQ(p.At(l + 2, 89), clRed);     // the base at row 90
    EXPECT_EQ(s->Clicked(cx, 75), 0);
    EXPECT_EQ(s->Clicked(l + 1, 62), -1);  // beside the tip
}

TEST(PlotBar, ShapesAndSlantCubeKeepTheCylinderSides) {
    for (bool is3D : {false, true}) {
        for (int style = bsRectangle; style <= bsInvCone; ++style) {
            SeriesPlot p(is3D);
            auto* s = Bars<TBarSeries>(p, {60, 30});
            s->SetBarStyle(static_cast<TBarStyle>(style));
            s->TickLines()->SetVisible(true);
            s->SetTransparency(style % 2 ? 30 : 0);
            const int sides = PlotNumCylinderSides;
            Arrange(p, {s});
            s->DrawAllValues();
            EXPECT_EQ(PlotNumCylinderSides, sides) << style;
            EXPECT_GT(p.Count(clWhite), 0);
            EXPECT_LT(p.Count(clWhite), 200 * 150) << is3D << " " << style;
        }
    }
}

// Which end a pointed shape points at, read from the drawn pixels: a few
// pixels in from either end of what was drawn along the value axis, the
// pointed end is the narrower one (a pyramid's apex, a cone's tip, an
// arrow's point against the square end of its shaft).
TEST(PlotBar, PointedShapesPointTheSameWayIn2DAnd3D) {
    struct Case {
        TBarStyle style;
        bool vertical;
        bool tipAtStart;  // at the smaller coordinate along the value axis
    };
    const Case cases[] = {
        {bsPyramid, true, true},     {bsInvPyramid, true, false}, {bsCone, true, true},
        {bsInvCone, true, false},    {bsArrow, true, true},       {bsInvArrow, true, false},
        {bsPyramid, false, false},   {bsInvPyramid, false, true}, {bsCone, false, false},
        {bsInvCone, false, true},    {bsArrow, false, true},      {bsInvArrow, false, false},
    };
    for (const Case& c : cases) {
        for (bool is3D : {false, true}) {
            SeriesPlot p(is3D);
            TCustomBarSeries* s = c.vertical ? static_cast<TCustomBarSeries*>(Bars<TBarSeries>(p, {80}))
                                             : Bars<THorizBarSeries>(p, {80});
            s->SetCustomBarSize(40);
            s->SetBarStyle(c.style);
            s->BarPen()->SetVisible(false);
            Arrange(p, {s});
            s->DrawAllValues();
            const int lines = c.vertical ? 150 : 200;
            auto across = [&](int along) {
                return c.vertical ? 200 - p.Count(clWhite, TRect(0, along, 200, along + 1))
                                  : 150 - p.Count(clWhite, TRect(along, 0, along + 1, 150));
            };
            int first = 0, last = lines - 1;
            while (first < lines && across(first) == 0) ++first;
            while (last > first && across(last) == 0) --last;
            ASSERT_GT(last - first, 40) << "style " << c.style;
            const int nearStart = across(first + 3), nearEnd = across(last - 3);
            EXPECT_EQ(nearStart < nearEnd, c.tipAtStart)
                << "style " << c.style << (c.vertical ? " vertical" : " horizontal") << (is3D ? " 3D" : " 2D")
                << ": " << nearStart << " across near the start, " << nearEnd << " near the end";
        }
    }
}

TEST(PlotBar, RelativeGradientEndsBetweenStartAndBarColour) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {10, 55, 100}, clBlue);
    s->SetUseYOrigin(false);
    s->SetBarStyle(bsRectGradient);
    s->Gradient()->SetRelative(true);
    s->Gradient()->SetStartColor(clWhite);
    Arrange(p, {s});
    s->DrawAllValues();
    EXPECT_EQ(s->CalcGradientColor(2), clBlue);
    EXPECT_EQ(s->CalcGradientColor(0), clWhite);
    EXPECT_EQ(s->CalcGradientColor(1), static_cast<TColor>(0xFF7F7F));   // half way: 255 + round(-127.5) = 127
    s->Gradient()->SetRelative(false);
    EXPECT_EQ(s->CalcGradientColor(0), clBlue);

    // All values on the lower bound: no range; the bars look as without Relative.
    SeriesPlot q, plain;
    for (SeriesPlot* plot : {&q, &plain}) {
        auto* flat = Bars<TBarSeries>(*plot, {30, 30}, clBlue);
        flat->SetUseYOrigin(false);
        flat->SetBarStyle(bsRectGradient);
        flat->Gradient()->SetRelative(plot == &q);
        Arrange(*plot, {flat});
        flat->DrawAllValues();
        EXPECT_EQ(flat->CalcGradientColor(0), clBlue);
    }
    for (int y = 80; y < 110; ++y) EXPECT_EQ(q.At(33, y), plain.At(33, y)) << y;
}

TEST(PlotBar, TickLinesCrossTheBarOnlyStrictlyInside) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50});   // rows 60..110
    s->TickLines()->SetVisible(true);
    s->TickLines()->SetColor(clLime);
    s->BarPen()->SetVisible(false);
    Arrange(p, {s});
    p.chart->LeftAxis()->TickPixels = {60, 85, 110};
    s->DrawAllValues();
    EXPECT_EQ(p.At(30, 85), clLime);
    EXPECT_EQ(p.At(30, 60), clRed);
    EXPECT_EQ(p.At(30, 84), clRed);
}

TEST(PlotBar, ClicksHitTheBarBetweenItsEnds) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {50, 20, 50, 50});   // bars 14 wide
    Arrange(p, {s});
    EXPECT_EQ(s->Clicked(30, 80), 0);
    EXPECT_EQ(s->Clicked(30, 59), -1);   // above the top
    EXPECT_EQ(s->Clicked(50, 100), 1);
    EXPECT_EQ(s->Clicked(40, 100), -1);  // between the bars
    s->SetBarStyle(bsEllipse);
    EXPECT_EQ(s->Clicked(24, 61), -1);   // the corner outside the ellipse
    EXPECT_EQ(s->Clicked(30, 85), 0);
}

TEST(PlotBar, HorizontalBarsRunFromTheLeftAlongX) {
    SeriesPlot p;
    auto* s = Bars<THorizBarSeries>(p, {50, 50, 50, 50});   // Y 20..80, rows 90..30
    Arrange(p, {s});
    EXPECT_EQ(s->BarSize(), 14);
    EXPECT_EQ(s->CalcYPos(0), 90 - 7);
    s->DrawAllValues();
    EXPECT_EQ(p.At(30, 90), clRed);
    EXPECT_EQ(p.At(62, 90), clWhite);    // beyond the value 50 (column 60)
    EXPECT_EQ(s->Clicked(30, 90), 0);
    EXPECT_EQ(s->Clicked(65, 90), -1);
    auto* b = Bars<THorizBarSeries>(p, {10, 10, 10, 10}, clBlue);
    b->SetMultiBar(mbStacked);
    Arrange(p, {s, b});
    EXPECT_EQ(b->CalcXPos(0), 10 + 60);
    EXPECT_EQ(b->MaxXValue(), 60);
}

// Only the list of the bars' values is called "Bar": the other list keeps
// its own name, which the data grid and a chart file show.
TEST(PlotBar, OnlyTheListOfTheBarValuesIsNamedBar) {
    TBarSeries vertical(nullptr);
    EXPECT_EQ(vertical.YValues()->Name(), "Bar");
    EXPECT_EQ(vertical.XValues()->Name(), "X");
    THorizBarSeries horizontal(nullptr);
    EXPECT_EQ(horizontal.XValues()->Name(), "Bar");
    EXPECT_EQ(horizontal.YValues()->Name(), "Y");
}

TEST(PlotBar, ArrangementIsSharedAndTakenOnJoining) {
    SeriesPlot p;
    auto* a = Bars<TBarSeries>(p, {1});
    a->SetMultiBar(mbStacked100);
    a->SetSideMargins(false);
    auto* b = Bars<TBarSeries>(p, {1});
    EXPECT_EQ(b->MultiBar(), mbStacked100);
    EXPECT_FALSE(b->SideMargins());
    auto* h = Bars<THorizBarSeries>(p, {1});
    EXPECT_EQ(h->MultiBar(), mbSide);   // another class
    b->SetMultiBar(mbSide);
    EXPECT_EQ(a->MultiBar(), mbSide);
}

TEST(PlotBar, SampleValuesAreAddedOnce) {
    SeriesPlot p;
    auto* a = p.Add<TBarSeries>();
    a->AddXY(10, 1);
    a->AddXY(30, 2);
    auto* b = p.Add<TBarSeries>();
    EXPECT_EQ(b->NumSampleValues(), 2);
    b->FillSampleValues(4);
    EXPECT_EQ(b->Count(), 4);
    auto* c = p.Add<THorizBarSeries>();
    c->FillSampleValues(3);
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(c->YValue(2), 2);   // on the indexes
}

TEST(PlotBar, GalleryPreparationAndSubStyles) {
    SeriesPlot p;
    auto* s = p.Add<TBarSeries>();
    s->SetName("Series1");
    std::vector<AnsiString> names;
    s->CreateSubGallery([&](const AnsiString& n) { names.push_back(n); });
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[8], PlotMsg_SelfStack);
    EXPECT_EQ(names[10], PlotMsg_SideAll);
    s->PrepareForGallery(true);
    EXPECT_EQ(s->BarWidthPercent(), 85);
    EXPECT_EQ(s->BarStyle(), bsRectGradient);
    EXPECT_EQ(s->MultiBar(), mbNone);
    // Stacked 100 % on a chart that is not a gallery sample: no partner
    // series and no sample values (the gallery's samples get both; its
    // test holds them).
    s->Clear();
    s->Add(3);
    s->Add(5);
    s->SetSubGallery(s, 7);
    EXPECT_EQ(p.chart->SeriesCount(), 1);
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->YValue(0), 3);
    EXPECT_EQ(s->YValue(1), 5);
    EXPECT_EQ(s->MultiBar(), mbStacked100);
    s->SetSubGallery(s, 2);
    EXPECT_EQ(s->BarStyle(), bsPyramid);
}

TEST(PlotBar, BarSeriesStreamBothWays) {
    SeriesForm f;
    auto* a = f.Add<TBarSeries>("Bar1");
    a->SetBarStyle(bsCone);
    a->SetMultiBar(mbStacked);
    a->SetCustomBarSize(12);
    a->Gradient()->SetRelative(true);
    a->TickLines()->SetVisible(true);
    a->SetStackGroup(2);
    a->AddXY(1, 5);
    a->DataIsManual = true;
    auto* h = f.Add<THorizBarSeries>("Bar2");
    h->SetCustomBarSize(9);
    h->SetUseYOrigin(false);
    const std::string text = ComponentToText(f.form.get());
    for (const char* piece : {"object Bar1: TBarSeries", "BarStyle = bsCone", "MultiBar = mbStacked",
                              "CustomBarWidth = 12", "Gradient.Relative = True", "TickLines.Visible = True",
                              "StackGroup = 2", "object Bar2: THorizBarSeries", "CustomBarHeight = 9",
                              "UseYOrigin = False"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

    RegisterFormResource("TBarStreamForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TBarStreamForm", &copy);
    auto* a2 = dynamic_cast<TBarSeries*>(copy.FindComponent("Bar1"));
    auto* h2 = dynamic_cast<THorizBarSeries*>(copy.FindComponent("Bar2"));
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(a2->BarStyle(), bsCone);
    EXPECT_EQ(a2->MultiBar(), mbStacked);
    EXPECT_EQ(a2->CustomBarSize(), 12);
    EXPECT_TRUE(a2->Gradient()->Relative());
    EXPECT_EQ(a2->Count(), 1);
    EXPECT_EQ(h2->CustomBarSize(), 9);
    EXPECT_EQ(ComponentToText(&copy), text);
}

TEST(PlotBar, LegendCanvasTakesTheBarPenAndBrush) {
    SeriesPlot p;
    auto* s = Bars<TBarSeries>(p, {1});
    s->BarPen()->SetColor(clGreen);
    s->BarBrush()->SetStyle(bsCross);
    s->BarBrush()->SetColor(clYellow);
    TColor back = clNone;
    TBrushStyle style = bsSolid;
    s->PrepareLegendCanvas(-1, back, style);
    EXPECT_EQ(back, clYellow);
    EXPECT_EQ(style, bsCross);
    EXPECT_EQ(p.chart->Canvas3D()->Pen()->Color(), clGreen);
}

// A series added to a chart whose bars are already self-stacked takes that
// arrangement, and with it every point: they all stand at the series' own
// place, however far the axis across the bars reaches.
TEST(PlotBar, ASeriesJoiningSelfStackedBarsDrawsAllItsPoints) {
    ChartOnBitmap c(false, 300, 220);
    c.chart->Legend()->SetVisible(false);
    auto* a = new TBarSeries(c.chart.get());
    c.chart->AddSeries(a);
    a->SetMultiBar(mbSelfStack);
    for (double v : {5, 4, 2}) a->Add(v);
    auto* b = new TBarSeries(c.chart.get());
    c.chart->AddSeries(b);
    b->SetSeriesColor(clBlue);
    for (double v : {3, -2, 6}) b->Add(v);
    ASSERT_EQ(b->MultiBar(), mbSelfStack);
    RenderChart(c.chart.get(), c.target.get());
    EXPECT_EQ(b->LastDrawnIndex, 2);
    // The third point stacks from 1 to 7: its bar shows at 5.
    const int x = b->CalcXPos(2) + b->BarSize() / 4;   // beside the mark's callout
    EXPECT_EQ(c.Pixel(x, b->CalcYPosValue(5)), clBlue);
}

// Horizontal bars on a chart at its real size on a shown form, read back
// from the window: the columns and rows a bar inks.
class HorizBarsOnAForm : public ChartOnAForm {
protected:
    TChart* chart = nullptr;
    THorizBarSeries* bars = nullptr;
    void SetUp() override {
        ChartOnAForm::SetUp();
        chart = NewChartOnForm();
        chart->SetView3D(false);
        bars = new THorizBarSeries(FForm);
        chart->AddSeries(bars);
        bars->Marks()->SetVisible(false);
        bars->SetSeriesColor(clRed);
        bars->BarPen()->SetVisible(false);
    }
    bool Red(int x, int y) { return GetWindowPixel(chart->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(clRed)); }
    // The first and last red column of a row, -1 when it has none.
    std::pair<int, int> RedColumns(int y) {
        int first = -1, last = -1;
        for (int x = 0; x < chart->Width(); ++x)
            if (Red(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

// Without a pen a bar reaches one column further from its origin and, left
// of the origin, one column further towards it: a bar to the right inks
// from the origin's column to the one before its value's, a bar to the
// left from the column before its value's to the one before the origin's.
TEST_F(HorizBarsOnAForm, WithoutAPenABarStartsAtItsOrigin) {
    chart->BottomAxis()->SetMinMax(-10, 10);
    chart->LeftAxis()->SetMinMax(-1, 2);
    bars->AddXY(5, 0);
    bars->AddXY(-5, 1);
    FForm->Show();
    Settle();
    const int origin = bars->GetOriginPos(0);
    const int right = bars->CalcXPos(0), left = bars->CalcXPos(1);
    ASSERT_LT(left, origin);
    ASSERT_GT(right, origin);
    EXPECT_EQ(RedColumns(bars->CalcYPos(0) + bars->BarSize() / 2), std::make_pair(origin, right - 1));
    EXPECT_EQ(RedColumns(bars->CalcYPos(1) + bars->BarSize() / 2), std::make_pair(left - 1, origin - 1));
}

// At 100 % of the slot each bar reaches the one below it: no row between
// the lowest bar's top and the highest bar's bottom is left unpainted.
TEST_F(HorizBarsOnAForm, FullWidthBarsTouchTheirNeighbours) {
    for (bool inverted : {false, true}) {
        chart->LeftAxis()->SetInverted(inverted);
        bars->Clear();
        for (double v : {10, 20, 30}) bars->Add(v);
        bars->SetBarWidthPercent(100);
        if (!FForm->Showing()) FForm->Show();
        Settle();
        const int x = bars->CalcXPosValue(5);
        const int top = std::min(bars->CalcYPos(0), bars->CalcYPos(2));
        const int bottom = std::max(bars->CalcYPos(0), bars->CalcYPos(2)) + bars->BarSize();
        ASSERT_GT(bottom - top, 3 * bars->BarSize() - 4);
        for (int y = top; y < bottom; ++y) EXPECT_TRUE(Red(x, y)) << "row " << y << (inverted ? ", inverted" : "");
    }
}

// Bars filled with an image, repainted on a shown chart, with and without
// their legend symbol (filled with the image too): the image fills the bars
// and the symbol only; the rest of the chart keeps its colours at every paint.
class ImageBarsOnAForm : public ChartOnAForm {};

TEST_F(ImageBarsOnAForm, TheImageStaysInsideTheBarsAtEveryPaint) {
    TBitmap pattern;
    pattern.SetPixelFormat(pf24bit);
    pattern.SetSize(8, 8);
    pattern.Canvas()->Brush()->SetColor(clLime);
    pattern.Canvas()->FillRect(TRect(0, 0, 8, 8));
    const COLORREF lime = static_cast<COLORREF>(ColorToRGB(clLime));
    for (bool legend : {false, true}) {
        auto* chart = NewChartOnForm();
        chart->SetView3D(false);
        chart->LeftAxis()->SetMinMax(0, 100);
        auto* bars = new TBarSeries(FForm);
        chart->AddSeries(bars);
        bars->Marks()->SetVisible(false);
        for (double v : {40, 70, 50}) bars->Add(v);
        chart->Legend()->SetVisible(legend);
        // The wall and panel colours as they are without the image.
        FForm->Show();
        Settle();
        auto at = [&](int x, int y) { return GetWindowPixel(chart->Handle(), x, y); };
        const int inside = bars->CalcXPos(1) + bars->BarSize() / 2;
        const TPoint wall(inside, bars->CalcYPosValue(85)), panel(3, 3);
        const COLORREF wallColour = at(wall.x, wall.y), panelColour = at(panel.x, panel.y);
        bars->BarBrush()->Image()->Bitmap()->Assign(&pattern);
        for (int paint = 0; paint < 2; ++paint) {
            chart->Invalidate();
            Settle();
            const std::string where = (legend ? "with legend, paint " : "paint ") + std::to_string(paint);
            EXPECT_EQ(at(inside, bars->CalcYPosValue(30)), lime) << where;
            EXPECT_EQ(at(wall.x, wall.y), wallColour) << where;
            EXPECT_EQ(at(panel.x, panel.y), panelColour) << where;
        }
        delete FForm;
        FForm = nullptr;
    }
}
