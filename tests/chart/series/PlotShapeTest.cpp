// The shape series: its figure over the rectangle of its two points (in axis
// values or pixels), drawn onto a bitmap; text; hit tests; the corners of a
// shape that lost its points; sub-styles, registration and the stream form.
#include "chart/series/PlotShape.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Math.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The shared plot (axis values 0..100 on pixels 10..110) on a bitmap filled
// white, so that every pixel the shape leaves is white.
struct Plot : SeriesPlot {
    explicit Plot(bool is3D = false) : SeriesPlot(is3D) {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        // FillRect leaves out the right and bottom edge, so this paints exactly the 200 by 150
        // pixels that NotWhite scans.
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    }
    // This name hides the template of the base, hence the qualified call.
    TChartShape* Add() { return SeriesPlot::Add<TChartShape>(); }
    // Counts over the whole bitmap, so 0 means that nothing visible was drawn anywhere, text
    // included. Parts drawn in pure white do not count.
    int NotWhite() {
        int n = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) n += At(x, y) != clWhite;
        return n;
    }
};

}  // namespace

TEST(PlotShape, NewShapeIsAnEllipseOverItsTwoDefaultPoints) {
    Plot p;
    auto* s = p.Add();
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->X0(), 0);
    EXPECT_EQ(s->Y0(), 0);
    EXPECT_EQ(s->X1(), 100);
    EXPECT_EQ(s->Y1(), 100);
    EXPECT_EQ(s->Style(), chasCircle);
    EXPECT_FALSE(s->DataIsManual);
    p.Draw(s);
    EXPECT_EQ(s->GetAdjustedRectangle(), TRect(10, 10, 110, 110));
    EXPECT_EQ(p.At(60, 60), clRed);
    // The ellipse has its centre at (60, 60) and a radius of 50. This point is 48 away and inside,
    // while (13, 13) below is about 66 away and outside.
    EXPECT_EQ(p.At(60, 12), clRed);
    EXPECT_EQ(p.At(13, 13), clWhite);  // a corner of the rectangle is outside the ellipse
    EXPECT_EQ(p.At(60, 10), clBlack);  // the outline
}

TEST(PlotShape, PixelShapeStaysFlatAndTakesNoDepth) {
    Plot p(true);
    auto* s = p.Add();
    s->SetStyle(chasRectangle);
    // Giving the rectangle in pixels also switches XYStyle, takes the shape off the axes and marks
    // its data as manual, as the next three checks show.
    s->SetShapeRectangle(TRect(10, 10, 50, 30));
    EXPECT_EQ(s->XYStyle(), xysPixels);
    EXPECT_FALSE(s->UseAxis());
    EXPECT_TRUE(s->DataIsManual);
    // Starts from a known 0, so an unchanged value after CalcZOrder shows that the shape claimed
    // no place in the depth order.
    p.chart->MaxZOrder = 0;
    s->CalcZOrder();
    EXPECT_EQ(p.chart->MaxZOrder, 0);
    p.Draw(s);
    EXPECT_EQ(p.At(30, 20), clRed);
    EXPECT_EQ(p.At(10, 10), clBlack);
    // The outline includes the right and bottom edges, so x = 51 is the first column outside.
    EXPECT_EQ(p.At(50, 30), clBlack);
    EXPECT_EQ(p.At(51, 20), clWhite);  // no projected face beside it
    EXPECT_EQ(p.At(30, 8), clWhite);
}

TEST(PlotShape, ExchangedCornersDrawTheSameFigureButALineKeepsItsDirection) {
    Plot a, b;
    auto* s = a.Add();
    s->SetStyle(chasRectangle);
    s->SetX0(20), s->SetY0(20), s->SetX1(80), s->SetY1(80);
    auto* t = b.Add();
    t->SetStyle(chasRectangle);
    t->SetX0(80), t->SetY0(80), t->SetX1(20), t->SetY1(20);
    a.Draw(s);
    b.Draw(t);
    // Every third pixel each way compares 3350 points, enough to catch a shifted edge or a missing
    // fill without reading the whole bitmap.
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;

    Plot l;
    auto* line = l.Add();
    line->SetStyle(chasLine);  // from (0, 0) to (100, 100): pixels (10, 110) to (110, 10)
    l.Draw(line);
    // Pixel (30, 90) is the value (20, 20), on the line. Pixel (30, 30) is the value (20, 80), on
    // the other diagonal, where the line would run if its corners were sorted as a rectangle's
    // are.
    EXPECT_EQ(l.At(30, 90), clBlack);
    EXPECT_EQ(l.At(30, 30), clWhite);
}

TEST(PlotShape, NothingIsDrawnOutsideTheChartOrWithOtherThanTwoPoints) {
    Plot p;
    auto* s = p.Add();
    s->Text()->Add("Text");
    // These values map to x pixels 210 to 310 and y pixels 310 to 410, beyond the 200 by 150
    // bitmap. The text added above must stay away as well.
    s->SetX0(200), s->SetY0(-300), s->SetX1(300), s->SetY1(-200);
    p.Draw(s);
    EXPECT_EQ(p.NotWhite(), 0);

    Plot q;
    auto* t = q.Add();
    // Joins the two default points, which makes three, and the shape then has no rectangle to
    // draw.
    t->AddXY(50, 50);
    q.Draw(t);
    EXPECT_EQ(q.NotWhite(), 0);
}

TEST(PlotShape, TextOfTheBrushColourTurnsWhiteOrBlack) {
    Plot p;
    auto* s = p.Add();
    s->SetStyle(chasRectangle);
    s->SetSeriesColor(clBlack);
    s->Font()->SetColor(clBlack);
    s->Font()->SetSize(16);
    s->Text()->Add("WWW");
    p.Draw(s);
    int white = 0;
    // The scanned area lies well inside the black rectangle (10 to 110 both ways), so white pixels
    // here can come only from the letters and not from the background.
    for (int y = 40; y < 80; ++y)
        for (int x = 20; x < 100; ++x) white += p.At(x, y) == clWhite;
    EXPECT_GT(white, 20);
}

TEST(PlotShape, ClickFollowsTheFigure) {
    Plot p;
    auto* s = p.Add();
    // Nothing is drawn in this test, so the axis scales have to be worked out here before Clicked
    // can compare pixels with axis values.
    p.chart->CalcAxesScales();
    // A result of 0 is a hit and -1 a miss. Most figures get one point of each kind within the
    // same rectangle of 10 to 110, so the figure itself decides: (60, 15) is near the tip of the
    // triangle, (15, 15) is in its empty corner. The vertical line runs at x = 60 and no longer
    // answers two pixels beside it.
    struct Case {
        TChartShapeStyle style;
        int x, y, result;
    } cases[] = {
        {chasCircle, 60, 60, 0},       {chasCircle, 12, 12, -1},      {chasRectangle, 12, 12, 0},
        {chasRectangle, 111, 60, -1},  {chasTriangle, 60, 15, 0},     {chasTriangle, 15, 15, -1},
        {chasInvertTriangle, 60, 105, 0}, {chasInvertTriangle, 15, 105, -1},
        {chasDiamond, 60, 15, 0},      {chasDiamond, 15, 15, -1},     {chasVertLine, 60, 30, 0},
        {chasVertLine, 62, 30, -1},    {chasLine, 30, 90, 0},         {chasLine, 30, 30, -1},
    };
    for (const Case& k : cases) {
        s->SetStyle(k.style);
        EXPECT_EQ(s->Clicked(k.x, k.y), k.result) << k.style << " " << k.x << "," << k.y;
    }
}

TEST(PlotShape, CornersOfAShapeThatLostItsPoints) {
    Plot p;
    auto* s = p.Add();
    s->Clear();
    EXPECT_EQ(s->X1(), 0);
    EXPECT_EQ(s->Clicked(60, 60), -1);
    p.Draw(s);
    EXPECT_EQ(p.NotWhite(), 0);
    // Setting a corner brings the two default points back first.
    s->SetX1(70);
    ASSERT_EQ(s->Count(), 2);
    // The default points are (0, 0) and (100, 100), so after the call only X1 differs from them.
    EXPECT_EQ(s->X0(), 0);
    EXPECT_EQ(s->X1(), 70);
    EXPECT_EQ(s->Y1(), 100);
    EXPECT_TRUE(s->DataIsManual);
}

TEST(PlotShape, SubStylesAndRegistration) {
    TChartShape s(nullptr);
    int n = 0;
    s.CreateSubGallery([&](const AnsiString&) { ++n; });
    EXPECT_EQ(n, 15);
    // A sample of the indices that choose a figure. The last entry matters below, since its figure
    // is the one left in place when the loop ends.
    const std::pair<int, TChartShapeStyle> styles[] = {
        {1, chasRectangle}, {2, chasVertLine}, {3, chasHorizLine}, {4, chasCircle}, {5, chasInvertTriangle},
        {6, chasLine},      {8, chasCube},     {13, chasInvertPyramid}};
    for (auto [index, style] : styles) {
        s.SetSubGallery(&s, index);
        EXPECT_EQ(s.Style(), style) << index;
    }
    s.SetSubGallery(&s, 14);
    EXPECT_TRUE(s.Transparent());
    // Still the figure set by index 13: neither 14 nor 15 changes the style, and 14 turns on
    // transparency instead.
    s.SetSubGallery(&s, 15);
    EXPECT_EQ(s.Style(), chasInvertPyramid);

    // The lookup needs the registration first, and the finalization at the end is its counterpart.
    // The two text checks compare addresses, so they test which message variable is used and not
    // its wording.
    PlotShapeInitialization();
    TPlotSeriesType* t = PlotSeriesTypes->Find(TChartShape::StaticClass());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Description, &PlotMsg_GalleryShape);
    EXPECT_EQ(t->GalleryPage, &PlotMsg_GalleryStandard);
    EXPECT_EQ(t->NumGallerySeries, 2);
    PlotShapeFinalization();
}

TEST(PlotShape, StreamsBothWays) {
    // The reader must know the chart's class by name to create it again from the text.
    RegisterClasses({TCustomAxisPanel::StaticClass()});
    std::unique_ptr<TForm> form(new TForm(nullptr));
    static_cast<TComponent*>(form.get())->SetName("ShapeForm");
    auto* chart = new TCustomAxisPanel(form.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    auto* s = new TChartShape(form.get());
    s->SetName("Shape1");
    chart->AddSeries(s);
    s->SetStyle(chasDiamond);
    s->SetAlignment(taLeftJustify);
    s->SetVertAlign(vaTop);
    s->Text()->Add("one");
    s->Text()->Add("two");
    // Also sets XYStyle to pixels, which is why the text is expected to hold xysPixels and X1 =
    // 70.
    s->SetShapeRectangle(TRect(5, 6, 70, 80));

    const std::string text = ComponentToText(form.get());
    for (const char* piece : {"object Shape1: TChartShape", "Style = chasDiamond", "Alignment = taLeftJustify",
                              "VertAlign = vaTop", "XYStyle = xysPixels", "X1 = 70"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    RegisterFormResource("TShapeStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TShapeStreamForm", &back);
    auto* c = dynamic_cast<TChartShape*>(back.FindComponent("Shape1"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Style(), chasDiamond);
    EXPECT_EQ(c->XYStyle(), xysPixels);
    EXPECT_EQ(c->GetShapeRectangle(), TRect(5, 6, 70, 80));
    ASSERT_EQ(c->Text()->Count(), 2);
    EXPECT_EQ(c->Text()->Strings(1), AnsiString("two"));
    EXPECT_EQ(c->Count(), 2);
    // Writing the form that was read must give the same text again, which also covers properties
    // that are not checked one by one above.
    EXPECT_EQ(ComponentToText(&back), text);
}

// The series' style bits are stored under the same name as the shape's
// figure: both come back, whether the bits fit the figure's range or not.
TEST(PlotShape, SeriesStyleBitsAndFigureBothSurviveTheStream) {
    RegisterClasses({TCustomAxisPanel::StaticClass()});
    struct Case {
        TChartSeriesStyle bits;
        TChartShapeStyle figure;
    };
    const Case cases[] = {
        {TChartSeriesStyle{tssDenyDelete}, chasCircle},                       // 4, the default figure
        {TChartSeriesStyle{tssDenyDelete}, chasRectangle},                    // 4 beside a stored figure
        {TChartSeriesStyle::FromBits(0x3F), chasStar},                        // 63, beyond every figure
    };
    for (const Case& c : cases) {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        static_cast<TComponent*>(form.get())->SetName("ShapeBitsForm");
        auto* chart = new TCustomAxisPanel(form.get());
        static_cast<TComponent*>(chart)->SetName("Chart1");
        chart->SetParent(form.get());
        auto* s = new TChartShape(form.get());
        s->SetName("Shape1");
        chart->AddSeries(s);
        s->SetStyle(c.figure);
        // The shape has a Style of its own that hides the inherited one, so the series' bits need
        // the qualified name.
        s->TChartSeries::Style = c.bits;
        const std::string text = ComponentToText(form.get());

        TForm back(nullptr);
        // Bits taken for a figure would show here or just below: 63 is no valid figure, and 4
        // would replace the one that was set.
        ASSERT_NO_THROW(ComponentFromText(text, &back)) << text;
        auto* shape = dynamic_cast<TChartShape*>(back.FindComponent("Shape1"));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Style(), c.figure) << c.bits.Bits();
        EXPECT_EQ(shape->TChartSeries::Style.Bits(), c.bits.Bits());
    }
}

// The second sample point lies a random whole number below the rounded Y
// range above the first's level; a range of 2.5 rounds to 2 (halves to even).
TEST(PlotShape, SampleValuesStayBelowTheRoundedRange) {
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* range = new TChartSeries(owner.get());
    chart->AddSeries(range);
    range->AddXY(0, 0);
    // The value 2.5 is chosen for its rounding: to even it gives 2, away from zero it would give
    // 3.
    range->AddXY(8, 2.5);
    auto* s = new TChartShape(owner.get());
    chart->AddSeries(s);
    // The generator is shared, so its seed is kept and put back after the loop. The fixed seed
    // makes the 200 draws the same on every run.
    const std::uint32_t seed = GetRandSeed();
    SetRandSeed(1234);
    int highest = -1;
    for (int t = 0; t < 200; ++t) {
        s->FillSampleValues(2);
        ASSERT_EQ(s->Count(), 2);
        // Y0 is half the level, Y1 the level plus the random part.
        highest = std::max(highest, static_cast<int>(std::lround(s->Y1() - 2 * s->Y0())));
    }
    SetRandSeed(seed);
    // A random whole number below 2 is 0 or 1, and 200 draws reach both. Had the range been
    // rounded to 3, a 2 would turn up.
    EXPECT_EQ(highest, 1);
}

TEST(PlotShape, CornersNearTheIntegerRangeEndFarOutsideThePicture) {
    Plot p;
    auto* s = p.Add();
    s->SetXYStyle(xysAxisOrigin);
    // Far too large for an int, so the corner has to be limited before it is converted.
    s->SetX1(1e300);
    s->SetY1(-1e300);
    p.Draw(s);
    const TRect r = s->GetShapeRectangle();
    // The limit is 536870912. Even a rectangle from one limit to the other is only 1 << 30 wide,
    // which still fits a 32-bit int.
    EXPECT_EQ(r.Right, 1 << 29);
    EXPECT_EQ(r.Bottom, -(1 << 29));
    for (TChartShapeXYStyle style : {xysPixels, xysAxis}) {
        s->SetXYStyle(style);
        s->SetX1(1e300);
        p.Draw(s);
        EXPECT_LE(s->GetShapeRectangle().Right, 1 << 29);
        EXPECT_GT(s->GetShapeRectangle().Right, 1000);
    }
    s->SetXYStyle(xysAxisOrigin);
    s->SetX1(20);
    s->SetY1(-5);
    // In this style the second point is a distance in pixels from the first. The bottom ends 5
    // above the top, where -5 on the upward axis would have put it 5 below, and the rectangle is
    // returned without sorting its edges.
    EXPECT_EQ(s->GetShapeRectangle().Right - s->GetShapeRectangle().Left, 20);
    EXPECT_EQ(s->GetShapeRectangle().Bottom - s->GetShapeRectangle().Top, -5);
}
