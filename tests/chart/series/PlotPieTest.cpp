// The circled series base and the pie series: the circle fitted into the
// chart rectangle, angles and positions, the chart's 3D view while a pie is
// shown, slices drawn onto a bitmap (angles, rotation, explode, donut), the
// "other" slice with its legend, several pies in one chart, clicks, and the
// stream form without the other slice.
#include "chart/series/PlotPie.h"
#include "chart/series/PlotBar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ChartBitmap.h"
#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// A 2D chart on a 220 x 220 bitmap whose chart rectangle is (10, 10, 210, 210):
// a pie without marks fills it, centre (110, 110), radii 100.
struct PieChart : ChartOnBitmap {
    PieChart() : ChartOnBitmap(false, 220, 220) {}

    TPieSeries* Add(std::initializer_list<std::pair<double, TColor>> points) {
        auto* s = new TPieSeries(chart.get());
        chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        for (auto [v, c] : points) s->Add(v, AnsiString(), c);
        return s;
    }
    // The steps of the chart's drawing pipeline for one pie.
    void Draw(TPieSeries* s) {
        s->DoBeforeDrawChart();
        s->CalcZOrder();
        s->CalcDepthPositions();
        s->CalcFirstLastVisibleIndex();
        s->DoBeforeDrawValues();
        s->DrawAllValues();
        s->DoAfterDrawValues();
    }
    double SpanDegrees(TPieSeries* s, int i) {
        const auto& a = s->Angles()[static_cast<size_t>(i)];
        return (a.EndAngle - a.StartAngle) * 180 / Pi;
    }
};

}  // namespace

TEST(PlotCircled, CircleRectangleIsEvenAndAtLeastFourPixels) {
    PieChart c;
    auto* s = c.Add({{1, clRed}});
    struct Case {
        TRect chartRect, circle;
    } cases[] = {
        {TRect(10, 10, 211, 160), TRect(10, 10, 210, 160)},  // odd width loses a pixel on the right
        {TRect(10, 10, 110, 61), TRect(10, 10, 110, 60)},    // odd height loses one at the bottom
        {TRect(10, 10, 13, 13), TRect(10, 10, 14, 14)},      // never below 4 x 4
    };
    for (const Case& k : cases) {
        c.chart->ChartRect = k.chartRect;
        s->DoBeforeDrawValues();
        EXPECT_EQ(s->CircleRect(), k.circle);
        s->DoAfterDrawValues();
    }
    c.chart->ChartRect = TRect(10, 10, 210, 110);
    s->SetCustomXRadius(30);
    s->DoBeforeDrawValues();
    EXPECT_EQ(s->CircleRect(), TRect(80, 10, 140, 110));
    EXPECT_EQ(s->XRadius(), 30);
    EXPECT_EQ(s->YRadius(), 50);
}

TEST(PlotCircled, AnglesRotationAndPositions) {
    PieChart c;
    auto* s = c.Add({{1, clRed}});
    s->DoBeforeDrawValues();
    ASSERT_EQ(s->CircleXCenter(), 110);
    ASSERT_EQ(s->CircleYCenter(), 110);
    EXPECT_DOUBLE_EQ(s->PointToAngle(110, 50), Pi / 2);
    EXPECT_DOUBLE_EQ(s->PointToAngle(110, 170), 3 * Pi / 2);
    EXPECT_DOUBLE_EQ(s->PointToAngle(170, 110), 0);
    int x, y;
    s->AngleToPos(Pi / 2, 100, 100, x, y);
    EXPECT_EQ(TPoint(x, y), TPoint(110, 10));

    s->SetRotationAngle(370);
    EXPECT_EQ(s->RotationAngle(), 10);
    s->SetRotationAngle(-90);
    EXPECT_EQ(s->RotationAngle(), 270);
    s->Rotate(180);
    EXPECT_EQ(s->RotationAngle(), 90);
    // Rotated by 90 degrees: angle 0 points up, and the point above the centre is angle 0.
    s->AngleToPos(0, 100, 100, x, y);
    EXPECT_EQ(TPoint(x, y), TPoint(110, 10));
    EXPECT_NEAR(s->PointToAngle(110, 50), 0, 1e-12);
}

TEST(PlotCircled, PieImposesItsOwn3DViewWhileShown) {
    PieChart c;
    TView3DOptions* o = c.chart->View3DOptions();
    o->SetRotation(20);
    o->SetElevation(30);
    o->SetOrthogonal(true);
    auto* s = c.Add({{1, clRed}});
    EXPECT_EQ(o->Rotation(), 360);
    EXPECT_EQ(o->Elevation(), 315);
    EXPECT_FALSE(o->Orthogonal());
    s->SetActive(false);
    EXPECT_EQ(o->Rotation(), 20);
    EXPECT_EQ(o->Elevation(), 30);
    EXPECT_TRUE(o->Orthogonal());
    s->SetActive(true);
    EXPECT_EQ(o->Rotation(), 360);
    c.chart->RemoveSeries(s);
    EXPECT_EQ(o->Rotation(), 20);
    delete s;
    EXPECT_EQ(o->Elevation(), 30);
}

// Two pies share the one chart view: it stays the pies' own while either is
// shown, and the chart's own comes back once both are hidden, whichever goes first.
TEST(PlotCircled, TwoPiesGiveTheChartItsOwnViewBackOnlyWhenBothAreHidden) {
    for (bool firstHiddenFirst : {true, false}) {
        PieChart c;
        TView3DOptions* o = c.chart->View3DOptions();
        o->SetRotation(20);
        o->SetElevation(30);
        o->SetOrthogonal(true);
        auto* a = c.Add({{1, clRed}});
        auto* b = c.Add({{1, clBlue}});
        (firstHiddenFirst ? a : b)->SetActive(false);
        EXPECT_EQ(o->Rotation(), 360) << firstHiddenFirst;
        EXPECT_EQ(o->Elevation(), 315) << firstHiddenFirst;
        (firstHiddenFirst ? b : a)->SetActive(false);
        EXPECT_EQ(o->Rotation(), 20) << firstHiddenFirst;
        EXPECT_EQ(o->Elevation(), 30) << firstHiddenFirst;
        EXPECT_TRUE(o->Orthogonal()) << firstHiddenFirst;
        // Shown again and removed from the chart in the same order.
        a->SetActive(true);
        b->SetActive(true);
        c.chart->RemoveSeries(a);
        EXPECT_EQ(o->Rotation(), 360) << firstHiddenFirst;
        delete a;
        EXPECT_EQ(o->Elevation(), 315) << firstHiddenFirst;
        c.chart->RemoveSeries(b);
        delete b;
        EXPECT_EQ(o->Rotation(), 20) << firstHiddenFirst;
        EXPECT_EQ(o->Elevation(), 30) << firstHiddenFirst;
    }
}

TEST(PlotPie, SliceAnglesFollowTheAbsoluteValues) {
    struct Case {
        std::vector<double> values;
        int angleSize;
        std::vector<double> spans;
    } cases[] = {
        {{10, 20, 30, 40}, 360, {36, 72, 108, 144}},
        {{-10, 10}, 360, {180, 180}},  // a negative value counts by its size
        {{10, 30}, 180, {45, 135}},
        {{0, 0, 0}, 360, {360, 360, 360}},  // nothing to share: each spans the whole angle
    };
    for (const Case& k : cases) {
        PieChart c;
        auto* s = c.Add({});
        for (double v : k.values) s->Add(v);
        s->SetAngleSize(k.angleSize);
        c.Draw(s);
        ASSERT_EQ(s->Angles().size(), k.values.size());
        for (size_t i = 0; i < k.spans.size(); ++i)
            EXPECT_NEAR(c.SpanDegrees(s, static_cast<int>(i)), k.spans[i], 1e-9) << i;
        if (k.values[0] != 0) {  // the last slice ends exactly at the angle size
            EXPECT_EQ(s->Angles().back().EndAngle, k.angleSize * Pi / 180);
        }
    }
}

TEST(PlotPie, SlicesAreDrawnCounterClockwiseFromTheRotation) {
    PieChart c;
    auto* s = c.Add({{50, clRed}, {50, clBlue}});
    c.Draw(s);
    EXPECT_EQ(c.Pixel(110, 40), clRed);    // first slice: angles 0..180, the upper half
    EXPECT_EQ(c.Pixel(110, 180), clBlue);
    EXPECT_EQ(c.Pixel(15, 15), clWhite);   // outside the circle

    PieChart r;
    auto* t = r.Add({{50, clRed}, {50, clBlue}});
    t->SetRotationAngle(90);
    r.Draw(t);
    EXPECT_EQ(r.Pixel(40, 110), clRed);    // 90..270 degrees: the left half
    EXPECT_EQ(r.Pixel(180, 110), clBlue);
}

TEST(PlotPie, ExplodedSliceMovesOutAndTheCircleShrinks) {
    PieChart c;
    auto* s = c.Add({{50, clRed}, {50, clBlue}});
    s->ExplodedSlice().Put(0, 20);
    c.Draw(s);
    ASSERT_TRUE(s->IsExploded());
    // The offset of the upper slice (middle angle 90 degrees) was 20 pixels
    // with radius 100: top and bottom moved in by 10.
    EXPECT_EQ(s->CircleRect(), TRect(10, 20, 210, 200));
    int dx, dy;
    s->CalcExplodedOffset(0, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 18);  // 20 % of the new Y radius 90
    s->CalcExplodedOffset(1, dx, dy);
    EXPECT_EQ(TPoint(dx, dy), TPoint(0, 0));
    // The red slice spans y 2..92 now; between it and the blue one is a gap.
    EXPECT_EQ(c.Pixel(110, 8), clRed);
    EXPECT_EQ(c.Pixel(110, 100), clWhite);
    EXPECT_EQ(c.Pixel(110, 150), clBlue);
    int xr, yr;
    s->CalcExplodedRadius(0, xr, yr);
    EXPECT_EQ(TPoint(xr, yr), TPoint(120, 108));
}

TEST(PlotPie, ExplodeBiggestAndSliceListsFollowThePoints) {
    PieChart c;
    auto* s = c.Add({{10, clRed}, {40, clBlue}, {20, clGreen}});
    s->SetExplodeBiggest(30);
    EXPECT_EQ(s->ExplodedSlice().Get(1), 30);
    EXPECT_EQ(s->ExplodedSlice().Get(7), 0);  // beyond the list
    s->SliceHeight().Put(2, 50);
    EXPECT_EQ(s->SliceHeight().Count(), 3);
    s->Delete(0);
    EXPECT_EQ(s->ExplodedSlice().Get(0), 30);
    EXPECT_EQ(s->SliceHeight().Get(1), 50);
    s->SwapValueIndex(0, 1);
    EXPECT_EQ(s->ExplodedSlice().Get(1), 30);
    EXPECT_EQ(s->SliceHeight().Get(0), 50);
    EXPECT_EQ(s->YValue(0), 20);
    s->Clear();
    EXPECT_EQ(s->ExplodedSlice().Count(), 0);
    EXPECT_EQ(s->SliceHeight().Count(), 0);
}

TEST(PlotPie, DonutLeavesTheCentreAndTinyPieDrawsNothing) {
    PieChart c;
    auto* s = c.Add({{1, clRed}, {1, clRed}});
    s->SetDonutPercent(50);
    c.Draw(s);
    EXPECT_EQ(c.Pixel(110, 110), clWhite);
    EXPECT_EQ(c.Pixel(110, 30), clRed);
    EXPECT_EQ(c.Pixel(110, 80), clWhite);  // inside the hole (radius 50)

    PieChart t;
    auto* tiny = t.Add({{1, clRed}});
    t.chart->ChartRect = TRect(50, 50, 53, 53);
    tiny->CalcFirstLastVisibleIndex();
    tiny->DoBeforeDrawValues();
    tiny->DrawAllValues();
    EXPECT_EQ(CountColor(t.Canvas(), TRect(0, 0, 220, 220), clRed), 0);
}

TEST(PlotPie, SmallPointsGroupIntoTheOtherSliceWithItsOwnLegend) {
    PieChart c;
    auto* s = c.Add({{5, clRed}, {5, clBlue}, {90, clGreen}});
    s->OtherSlice()->SetStyle(poBelowPercent);
    s->OtherSlice()->SetValue(10);
    s->OtherSlice()->SetColor(clYellow);
    c.Draw(s);
    ASSERT_EQ(s->Count(), 4);
    EXPECT_EQ(s->XValue(3), 2147483647.0);
    EXPECT_EQ(s->YValue(3), 10);
    EXPECT_EQ(s->GetXLabel(3), AnsiString("Other"));
    EXPECT_TRUE(s->BelongsToOtherSlice(0));
    EXPECT_TRUE(s->BelongsToOtherSlice(1));
    EXPECT_FALSE(s->BelongsToOtherSlice(3));
    // Grouped points have no slice; the other slice is 10 % of the circle.
    EXPECT_EQ(c.SpanDegrees(s, 0), 0);
    EXPECT_NEAR(c.SpanDegrees(s, 2), 324, 1e-9);
    EXPECT_NEAR(c.SpanDegrees(s, 3), 36, 1e-9);
    EXPECT_EQ(s->Angles()[3].EndAngle, 2 * Pi);
    EXPECT_EQ(c.Pixel(200, 120), clYellow);  // the other slice, angles 324..360
    EXPECT_EQ(c.Pixel(200, 100), clGreen);

    EXPECT_EQ(s->CountLegendItems(), 2);
    EXPECT_EQ(s->LegendToValueIndex(0), 2);
    EXPECT_EQ(s->LegendToValueIndex(1), 3);
    s->ActiveLegend = s->OtherSlice()->Legend();
    EXPECT_EQ(s->CountLegendItems(), 2);
    EXPECT_EQ(s->LegendToValueIndex(0), 0);
    EXPECT_EQ(s->LegendToValueIndex(1), 1);
    s->ActiveLegend = nullptr;
    EXPECT_EQ(s->OtherSlice()->Legend()->Series(), s);
    EXPECT_FALSE(s->OtherSlice()->Legend()->Visible());

    // The next drawing rebuilds the other slice instead of adding a second one.
    c.Draw(s);
    EXPECT_EQ(s->Count(), 4);
    s->OtherSlice()->SetStyle(poNone);
    c.Draw(s);
    EXPECT_EQ(s->Count(), 3);
}

TEST(PlotPie, OtherSliceIsLeftOutOfTheStoredAndCopiedPoints) {
    RegisterClasses({TCustomAxisPanel::StaticClass()});
    std::unique_ptr<TForm> form(new TForm(nullptr));
    static_cast<TComponent*>(form.get())->SetName("PieForm");
    auto* chart = new TCustomAxisPanel(form.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    auto* pie = new TPieSeries(form.get());
    pie->SetName("Pie1");
    chart->AddSeries(pie);
    for (double v : {5.0, 5.0, 90.0}) pie->Add(v);
    pie->DataIsManual = true;
    pie->SetAngleSize(180);
    pie->OtherSlice()->SetStyle(poBelowValue);
    pie->OtherSlice()->SetValue(6);
    pie->OtherSlice()->SetText("Rest");
    pie->DoBeforeDrawChart();
    ASSERT_EQ(pie->Count(), 4);

    TPieSeries copy(nullptr);
    copy.Assign(pie);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.AngleSize(), 180);
    EXPECT_EQ(copy.OtherSlice()->Text(), AnsiString("Rest"));

    const std::string text = ComponentToText(form.get());
    for (const char* piece : {"object Pie1: TPieSeries", "AngleSize = 180", "OtherSlice.Style = poBelowValue",
                              "OtherSlice.Text = 'Rest'", "OtherSlice.Value = 6"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const char* absent : {"ColorEachPoint", "Shadow.Color", "RotationAngle", "OtherSlice.Legend"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

    RegisterFormResource("TPieStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TPieStreamForm", &back);
    auto* p = dynamic_cast<TPieSeries*>(back.FindComponent("Pie1"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Count(), 3);
    EXPECT_EQ(p->YValue(2), 90);
    EXPECT_EQ(p->AngleSize(), 180);
    EXPECT_EQ(p->OtherSlice()->Style(), poBelowValue);
    EXPECT_EQ(p->OtherSlice()->Value(), 6);
    EXPECT_TRUE(p->ColorEachPoint());
    EXPECT_EQ(ComponentToText(&back), text);
}

// A pie publishes its pen as PiePen and its values as PieValues, and no fill
// of the series' own: a form text naming the element's brush or pen, or the
// Y values, is refused, and a pie whose brush was changed writes none.
TEST(PlotPie, PublishesItsPenAndValuesUnderTheirOwnNamesAndNoBrush) {
    RegisterClasses({TCustomAxisPanel::StaticClass(), TPieSeries::StaticClass()});
    for (const char* line : {"    Brush.Style = bsCross\n", "    Pen.Color = clRed\n", "    YValues.Name = 'Y'\n"}) {
        const std::string text = std::string("object PieForm: TForm\n  object Pie1: TPieSeries\n") + line +
                                 "  end\nend\n";
        TForm form(nullptr);
        EXPECT_ANY_THROW(ComponentFromText(text, &form)) << line;
    }
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("PieForm");
    auto* chart = new TCustomAxisPanel(&form);
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(&form);
    auto* pie = new TPieSeries(&form);
    pie->SetName("Pie1");
    chart->AddSeries(pie);
    pie->Brush()->SetStyle(bsCross);
    pie->PiePen()->SetColor(clRed);
    const std::string written = ComponentToText(&form);
    EXPECT_NE(written.find("PiePen.Color = clRed"), std::string::npos) << written;
    EXPECT_EQ(written.find("Brush"), std::string::npos) << written;
}

TEST(PlotPie, ClickFindsTheSliceOfTheDrawnRangeOnly) {
    PieChart c;
    auto* s = c.Add({{50, clRed}, {50, clBlue}, {30, clGreen}, {30, clYellow}});
    c.chart->SetMaxPointsPerPage(2);
    c.Draw(s);
    ASSERT_EQ(s->FirstDrawnIndex, 0);
    ASSERT_EQ(s->LastDrawnIndex, 1);
    EXPECT_EQ(s->Clicked(110, 40), 0);
    EXPECT_EQ(s->Clicked(110, 180), 1);
    EXPECT_EQ(s->Clicked(15, 15), -1);
    // Points without angles (off the page, or added since the drawing) never answer.
    for (int i = 0; i < 3; ++i) s->Add(100);
    for (TPoint p : {TPoint(110, 40), TPoint(110, 180), TPoint(40, 110), TPoint(180, 110)})
        EXPECT_LE(s->Clicked(p.x, p.y), 1);
    s->Clear();
    EXPECT_EQ(s->Clicked(110, 40), -1);
}

TEST(PlotPie, SeveralPiesShareTheChartRectangle) {
    PieChart c;
    auto* a = c.Add({{1, clRed}});
    auto* b = c.Add({{1, clBlue}});
    ASSERT_EQ(a->PieCount(), 2);
    // Two pies: one column, two rows.
    a->DoBeforeDrawValues();
    EXPECT_EQ(a->CircleRect(), TRect(10, 10, 210, 110));
    EXPECT_EQ(a->CircleYCenter(), 60);
    EXPECT_EQ(a->YRadius(), 50);
    a->DoAfterDrawValues();
    EXPECT_EQ(c.chart->ChartRect, TRect(10, 10, 210, 210));
    b->DoBeforeDrawValues();
    EXPECT_EQ(b->CircleYCenter(), 160);
    b->DoAfterDrawValues();
    b->SetMultiPie(mpDisabled);
    b->DoBeforeDrawValues();
    EXPECT_EQ(b->CircleYCenter(), 110);
    b->DoAfterDrawValues();
}

TEST(PlotPie, DarkPenPatternsAndLegendSymbol) {
    PieChart c;
    auto* s = c.Add({{1, clRed}, {1, clBlue}});
    EXPECT_EQ(s->SliceBrushStyle(1), bsSolid);
    s->SetUsePatterns(true);
    EXPECT_EQ(s->SliceBrushStyle(0), bsHorizontal);
    EXPECT_EQ(s->SliceBrushStyle(7), bsVertical);
    s->SetDarkPen(32);
    s->PreparePiePen(0);
    EXPECT_EQ(c.chart->Canvas3D()->Pen()->Color(), ApplyDark(clRed, 223));

    s->SetUsePatterns(false);
    s->Gradient()->SetVisible(true);
    const TColor endColor = s->Gradient()->EndColor();
    s->DrawLegend(1, TRect(150, 150, 170, 170));
    EXPECT_EQ(c.Pixel(150, 150), clBlack);           // outlined with the pie pen
    EXPECT_GT(c.Pixel(160, 160) & 0xFF, 0xE0);        // the radial gradient starts (near) white ...
    EXPECT_NE(CountColor(c.Canvas(), TRect(151, 151, 169, 169), clBlue), 0);  // ... and ends in the colour
    EXPECT_EQ(s->Gradient()->EndColor(), endColor);  // the series' gradient is left as it was
}

TEST(PlotPie, WholeChartDrawsThePieFlatAnd3DWithMarks) {
    for (bool is3D : {false, true}) {
        ChartOnBitmap c(is3D, 400, 300);
        auto* s = new TPieSeries(c.chart.get());
        c.chart->AddSeries(s);
        s->Add(30, "A", clRed);
        s->Add(50, "B", clBlue);
        s->Add(20, "C", clLime);
        s->ExplodedSlice().Put(2, 25);
        s->SetDonutPercent(is3D ? 0 : 40);
        RenderChart(c.chart.get(), c.target.get());
        for (TColor color : {clRed, clBlue, clLime})
            EXPECT_GT(CountColor(c.Canvas(), TRect(0, 0, 400, 300), color), 200) << is3D << " " << color;
        EXPECT_EQ(s->Count(), 3);
        // The chart rectangle is the chart's again after the pie drew in its own.
        EXPECT_TRUE(s->CircleRect().Left > c.chart->ChartRect.Left) << is3D;
    }
}

// A lone pie in a 3D chart takes the chart's depth from the front (0) to the
// back (Width3D), so that it and its marks stand where the walls and axes
// are, not one series depth in front of them.
TEST(PlotPie, LonePieIn3DFillsTheChartDepthFromTheFront) {
    for (bool inverted : {false, true}) {
        ChartOnBitmap c(true, 400, 300);
        c.chart->DepthAxis()->SetInverted(inverted);
        auto* s = new TPieSeries(c.chart.get());
        c.chart->AddSeries(s);
        s->Add(30, "A", clRed);
        s->Add(70, "B", clBlue);
        RenderChart(c.chart.get(), c.target.get());
        ASSERT_GT(c.chart->Width3D, 0);
        EXPECT_EQ(c.chart->Width3D, c.chart->SeriesDepth) << "one series depth";
        EXPECT_EQ(s->StartZ, 0) << "depth axis inverted " << inverted;
        EXPECT_EQ(s->EndZ, c.chart->Width3D) << "depth axis inverted " << inverted;
    }
    // Beside a line series, before or after it in the list: still the chart's whole depth.
    for (bool pieFirst : {true, false}) {
        ChartOnBitmap c(true, 400, 300);
        auto* pie = new TPieSeries(c.chart.get());
        auto* line = new TLineSeries(c.chart.get());
        c.chart->AddSeries(pieFirst ? static_cast<TChartSeries*>(pie) : line);
        c.chart->AddSeries(pieFirst ? static_cast<TChartSeries*>(line) : pie);
        pie->Add(30, "A", clRed);
        for (int i = 0; i < 5; ++i) line->AddXY(i, i);
        RenderChart(c.chart.get(), c.target.get());
        EXPECT_EQ(pie->StartZ, 0) << "pie first " << pieFirst;
        EXPECT_EQ(pie->EndZ, c.chart->Width3D) << "pie first " << pieFirst;
    }
}

// A donut's shadow is a ring like the donut: its hole shows what lies behind
// the chart, not the dark middle of the shadow's gradient.
TEST(PlotPie, DonutShadowLeavesTheHoleClear) {
    for (bool smooth : {true, false}) {
        TColor hole[2], ring[2];
        TPoint centre, outside;
        for (int shadow : {0, 1}) {
            ChartOnBitmap c(false, 400, 300);
            c.chart->Legend()->SetVisible(false);
            auto* s = new TPieSeries(c.chart.get());
            c.chart->AddSeries(s);
            s->Marks()->SetVisible(false);
            s->Add(30, "A", clRed);
            s->Add(70, "B", clBlue);
            s->SetDonutPercent(50);
            s->Shadow()->SetSmooth(smooth);
            s->Shadow()->SetHorizSize(shadow * 10);
            s->Shadow()->SetVertSize(shadow * 10);
            RenderChart(c.chart.get(), c.target.get());
            const TRect r = s->CircleRect();
            centre = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            // Just below the donut's bottom edge, where only the shadow falls.
            outside = TPoint(centre.x + 5, r.Bottom + 4);
            hole[shadow] = c.Pixel(centre.x, centre.y);
            ring[shadow] = c.Pixel(outside.x, outside.y);
        }
        EXPECT_EQ(hole[1], hole[0]) << "smooth " << smooth << ": the hole at " << centre.x << "," << centre.y;
        EXPECT_NE(ring[1], ring[0]) << "smooth " << smooth << ": the shadow below the donut";
    }
}

TEST(PlotCircled, CircledKeepsTheEllipseRoundAndMarksGetRoom) {
    PieChart c;
    auto* s = c.Add({{1, clRed}});
    c.chart->ChartRect = TRect(10, 10, 210, 110);
    s->SetCircled(true);
    s->DoBeforeDrawValues();
    EXPECT_EQ(s->CircleWidth(), s->CircleHeight());
    EXPECT_EQ(s->CircleRect(), TRect(60, 10, 160, 110));
    s->DoAfterDrawValues();
    s->SetCircled(false);
    // Visible marks: the circle moves in by the callout (and the marks' frame) and the font height.
    s->Marks()->SetVisible(true);
    c.chart->ChartRect = TRect(10, 10, 210, 210);
    s->DoBeforeDrawValues();
    ASSERT_TRUE(s->Marks()->Pen()->Visible());
    EXPECT_EQ(s->CircleRect().Top, 10 + 8 + 2 * s->Marks()->Pen()->Width() + c.FontHeight(s->Marks()->Font()));
    EXPECT_GT(s->CircleRect().Left, 10 + c.TextWidth(s->Marks()->Font(), "W"));
    s->DoAfterDrawValues();
}

TEST(PlotPie, MarksSitOutsideTheirSliceAtTheCalloutLength) {
    PieChart c;
    auto* s = c.Add({{50, clRed}, {50, clBlue}});
    s->Marks()->SetVisible(true);
    s->SetAutoMarkPosition(false);
    c.Draw(s);
    c.chart->Canvas3D()->Projection(0, c.chart->ChartBounds, c.chart->ChartRect);
    s->DoBeforeDrawValues();
    s->DrawMarks();
    s->DoAfterDrawValues();
    const TSeriesMarkPosition* up = s->Marks()->Positions().Get(0);
    const TSeriesMarkPosition* down = s->Marks()->Positions().Get(1);
    ASSERT_TRUE(up && down);
    const int cx = s->CircleXCenter(), cy = s->CircleYCenter();
    // The upper slice's middle is straight up: its arrow runs from the rim out by the callout length 8.
    EXPECT_EQ(up->ArrowStart, TPoint(cx, cy - s->YRadius()));
    EXPECT_EQ(up->ArrowEnd, TPoint(cx, cy - s->YRadius() - 8));
    EXPECT_EQ(up->TopLeft.y, up->ArrowEnd.y - up->Height);  // above the centre: the box ends at the arrow
    EXPECT_EQ(down->ArrowEnd, TPoint(cx, cy + s->YRadius() + 8));
    EXPECT_EQ(down->TopLeft.y, down->ArrowEnd.y);            // below the centre: the box starts there
    EXPECT_EQ(down->TopLeft.x, down->ArrowEnd.x - down->Width);  // not right of the centre
}

// The other slice repeats the points it groups: a percent mark or legend text
// must still share out the values that were added, not them twice.
TEST(PlotPie, OtherSliceLeavesThePercentTextsOfTheAddedValues) {
    ChartOnBitmap c(false, 400, 300);
    auto* s = new TPieSeries(c.chart.get());
    c.chart->AddSeries(s);
    s->Add(5, "a", clRed);
    s->Add(5, "b", clBlue);
    s->Add(90, "c", clLime);
    s->OtherSlice()->SetStyle(poBelowPercent);
    s->OtherSlice()->SetValue(10);
    s->Marks()->SetStyle(smsPercent);
    c.chart->Legend()->SetTextStyle(ltsLeftPercent);
    for (int drawing = 0; drawing < 2; ++drawing) {
        RenderChart(c.chart.get(), c.target.get());
        ASSERT_EQ(s->Count(), 4);
        EXPECT_EQ(s->GetMarkText(2), AnsiString("90 %")) << drawing;
        EXPECT_EQ(s->GetMarkText(3), AnsiString("10 %")) << drawing;
        EXPECT_EQ(s->LegendString(1, ltsLeftPercent), AnsiString("10 %") + AnsiString(PlotColumnSeparator) + AnsiString("Other")) << drawing;
    }
}

// A pie changed into another type hands over the points that were added: not
// the other slice it built for its last drawing, nor that slice's marks on
// the grouped points.
TEST(PlotPie, ChangedIntoBarsItKeepsOnlyTheAddedPoints) {
    ChartOnBitmap c(false, 400, 300);
    auto* pie = new TPieSeries(c.chart.get());
    c.chart->AddSeries(pie);
    pie->Add(5, "a", clRed);
    pie->Add(5, "b", clBlue);
    pie->Add(90, "c", clLime);
    pie->OtherSlice()->SetStyle(poBelowPercent);
    pie->OtherSlice()->SetValue(10);
    RenderChart(c.chart.get(), c.target.get());
    ASSERT_EQ(pie->Count(), 4);
    TChartSeries* s = pie;
    ChangeSeriesType(s, TBarSeries::StaticClass());
    ASSERT_EQ(s->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->XValue(i), i);
        EXPECT_EQ(s->YValue(i), i < 2 ? 5 : 90);
    }
    RenderChart(c.chart.get(), c.target.get());
    EXPECT_EQ(c.chart->BottomAxis()->Minimum(), 0);
    EXPECT_EQ(c.chart->BottomAxis()->Maximum(), 2);
}

namespace {
class PieOnAForm : public ChartOnAForm {};
}  // namespace

// The other slice's legend writes its items in its own text style, not in the
// chart legend's: the labels alone where it shows plain texts.
TEST_F(PieOnAForm, TheOtherSlicesLegendFormatsItsItemsInItsOwnStyle) {
    TChart* chart = NewChartOnForm();
    chart->Legend()->SetVisible(true);
    auto* pie = new TPieSeries(FForm);
    chart->AddSeries(pie);
    pie->Add(100, "Big", clRed);
    pie->Add(1, "Tiny", clBlue);
    pie->Add(2, "Small", clLime);
    pie->OtherSlice()->SetStyle(poBelowValue);
    pie->OtherSlice()->SetValue(5);
    TChartLegend* other = pie->OtherSlice()->Legend();
    other->SetVisible(true);
    other->SetTextStyle(ltsPlain);
    other->SetAlignment(laLeft);
    FForm->Show();
    Settle();
    ASSERT_EQ(other->Items().Count(), 2);
    EXPECT_EQ(other->Items().Get(0)->Text(), AnsiString("Tiny"));
    EXPECT_EQ(other->Items().Get(1)->Text(), AnsiString("Small"));
    ASSERT_GE(chart->Legend()->Items().Count(), 1);
    EXPECT_EQ(chart->Legend()->Items().Get(0)->Text(), AnsiString("100")) << "the chart's legend keeps its own style";
    SaveWindowToPng(chart->Handle(), (std::filesystem::temp_directory_path() / "h73a_otherslice.png").string().c_str());
}

// A circled pie stays round on the screen whatever the chart's proportions:
// the window's pixels are square, so the circle is as wide as it is high.
TEST_F(PieOnAForm, ACircledPieIsRoundOnAChartOfAnyProportions) {
    for (TSize size : {TSize{400, 300}, TSize{300, 400}, TSize{400, 260}}) {
        TChart* chart = NewChartOnForm();
        FForm->SetBounds(20, 20, size.cx + 20, size.cy + 20);
        chart->SetBounds(0, 0, size.cx, size.cy);
        chart->SetView3D(false);
        auto* pie = new TPieSeries(FForm);
        chart->AddSeries(pie);
        pie->Marks()->SetVisible(false);
        pie->Add(1, "", clRed);
        pie->SetCircled(true);
        FForm->Show();
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        int left = size.cx, right = -1, top = size.cy, bottom = -1;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (seen.Canvas()->Pixels(x, y) == clRed) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GT(right, left) << size.cx << " x " << size.cy;
        EXPECT_EQ(right - left, bottom - top) << size.cx << " x " << size.cy;
        delete FForm;
        FForm = nullptr;
    }
}

// A copy of a pie keeps its exploded slices and slice heights: cloned into
// a chart like its own, it draws the same picture.
TEST_F(PieOnAForm, AClonedPieDrawsItsExplodedSlicesAndHeightsAsTheSource) {
    TChart* first = NewChartOnForm();
    FForm->SetBounds(20, 20, 820, 320);
    auto* second = new TChart(FForm);
    second->SetBounds(400, 0, 400, 300);
    second->SetParent(FForm);
    second->Legend()->SetVisible(false);
    auto* pie = new TPieSeries(FForm);
    first->AddSeries(pie);
    pie->Add(40, "a", clRed);
    pie->Add(30, "b", clBlue);
    pie->Add(30, "c", clLime);
    pie->ExplodedSlice().Put(1, 30);
    pie->SliceHeight().Put(2, 40);
    TChartSeries* copy = CloneChartSeries(pie, FForm, second);
    ASSERT_NE(copy, nullptr);
    FForm->Show();
    Settle();
    TBitmap a, b;
    GrabChart(first, a);
    GrabChart(second, b);
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) differ += a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y);
    EXPECT_EQ(differ, 0);
}

