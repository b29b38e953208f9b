// Line and point series drawn onto a bitmap through the 3D canvas: segments,
// stairs, null points, the line entering from the chart's edge (also on a
// logarithmic axis), outline and shadow passes, the 3D ribbon, margins,
// z order, clicks, legend symbols and the stream form.
#include "chart/engine/PlotSeries.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The shared plot: axis values 0..100 on pixels 10..110.
using Plot = SeriesPlot;

}  // namespace

TEST(PlotSeriesDraw, LineSegmentsJoinPointsWithoutTheirLastPixel) {
    Plot p;
    auto* s = p.Add<TLineSeries>({{0, 50}, {50, 50}, {100, 0}});
    p.Draw(s);
    // A horizontal segment from pixel 10 to 60 at row 60, then a diagonal to (110, 110).
    for (int x = 10; x < 60; ++x) EXPECT_EQ(p.At(x, 60), clRed) << x;
    EXPECT_EQ(p.At(85, 85), clRed);
    EXPECT_EQ(p.At(110, 110), clWhite);   // a line leaves out its end pixel
    EXPECT_EQ(p.At(9, 60), clWhite);
    EXPECT_EQ(p.Count(clRed), 50 + 50);
    EXPECT_EQ(p.Count(clBlack), 0);       // pointer hidden
}

TEST(PlotSeriesDraw, StairsRunThenRiseAndInvertedRiseThenRun) {
    struct Case {
        bool inverted;
        std::vector<TPoint> red, white;
    };
    // Points (0, 0), (50, 40), (100, 20): pixels (10, 110), (60, 70), (110, 90).
    const Case cases[] = {
        {false, {{35, 110}, {60, 90}, {80, 70}, {110, 80}}, {{10, 90}, {35, 90}, {35, 70}}},
        {true, {{10, 90}, {35, 70}, {60, 80}, {80, 90}}, {{35, 110}, {60, 100}}},
    };
    for (const Case& c : cases) {
        Plot p;
        auto* s = p.Add<TLineSeries>({{0, 0}, {50, 40}, {100, 20}});
        s->SetStairs(true);
        s->SetInvertedStairs(c.inverted);
        p.Draw(s);
        for (TPoint q : c.red) EXPECT_EQ(p.At(q.x, q.y), clRed) << c.inverted << " " << q.x << "," << q.y;
        for (TPoint q : c.white) EXPECT_EQ(p.At(q.x, q.y), clWhite) << c.inverted << " " << q.x << "," << q.y;
    }
}

TEST(PlotSeriesDraw, NullPointBreaksTheLineAndDrawsNoPointer) {
    Plot p;
    auto* s = p.Add<TLineSeries>({{0, 50}, {25, 50}});
    s->AddNullXY(50, 50);
    s->AddXY(75, 50);
    s->AddXY(100, 50);
    s->Pointer()->SetVisible(true);
    s->Pointer()->SetStyle(psSmallDot);   // one pixel in the point colour
    s->Pointer()->Pen()->SetColor(clBlue);
    s->SetSeriesColor(clRed);
    s->LinePen()->SetColor(clGreen);
    p.Draw(s);
    // Row 60: 10..34 red (0 to 25), 35..84 white but the dots, 85..109 red.
    for (int x = 11; x < 35; ++x) EXPECT_EQ(p.At(x, 60), clRed) << x;
    for (int x = 36; x < 85; ++x) EXPECT_EQ(p.At(x, 60), clWhite) << x;
    for (int x = 86; x < 110; ++x) EXPECT_EQ(p.At(x, 60), clRed) << x;
    EXPECT_EQ(p.At(85, 60), clRed);   // the dot after the gap
    EXPECT_EQ(p.At(60, 60), clWhite); // the null point's dot
}

TEST(PlotSeriesDraw, OnePointDrawsOnlyItsPointerAndEqualPixelsDrawBothPointers) {
    Plot p;
    auto* one = p.Add<TLineSeries>({{50, 50}});
    one->Pointer()->SetVisible(true);
    p.Draw(one);
    EXPECT_EQ(p.Count(clRed), 7 * 7);   // the inside of the 9 x 9 rectangle
    EXPECT_EQ(p.Count(clBlack), 8 * 4);

    Plot q;
    auto* same = q.Add<TPointSeries>({{50, 50}, {50.2, 50}});
    int drawn = 0;
    struct Counter : TObject {
        int* n;
        void Style(TChartSeries*, int, TSeriesPointerStyle&) { ++*n; }
    } counter;
    counter.n = &drawn;
    same->OnGetPointerStyle = TOnGetPointerStyle(&counter, &Counter::Style);
    q.Draw(same);
    EXPECT_EQ(drawn, 2);
}

TEST(PlotSeriesDraw, LineEntersFromTheChartEdgeAtTheInterpolatedHeight) {
    struct Case {
        const char* name;
        bool stairs;
        bool log;
        double y0, y1;
        int edgeY;   // the row at the chart's left edge (pixel 10)
    };
    // The bottom axis shows 50..150, so point 0 (X 0) is off the chart and
    // point 1 (X 100) is drawn at pixel 60.
    const Case cases[] = {
        {"linear", false, false, 0, 100, 60},   // Y 50 at X 50
        {"stairs", true, false, 20, 100, 90},   // the previous point's height
        // On a logarithmic axis 1..1000 (100 pixels): Y 10 at X 50, row 110 - 33.3.
        {"log", false, true, 1, 100, 77},
        // Y 0 has no logarithm: the entry follows the drawn segment, from
        // the axis end (110) at pixel -40 to row 43 at pixel 60.
        {"log of zero", false, true, 0, 100, 76},
    };
    for (const Case& c : cases) {
        Plot p;
        if (c.log) {
            p.chart->LeftAxis()->SetLogarithmic(true);
            p.chart->LeftAxis()->SetMinMax(1, 1000);
        }
        p.chart->BottomAxis()->SetMinMax(50, 150);
        auto* s = p.Add<TLineSeries>({{0, c.y0}, {100, c.y1}, {200, c.y1}});
        s->SetStairs(c.stairs);
        p.Layout(s);
        ASSERT_EQ(s->FirstDrawnIndex, 1) << c.name;
        s->DrawAllValues();
        EXPECT_EQ(p.At(10, c.edgeY), clRed) << c.name;
        EXPECT_EQ(p.Count(clRed, TRect(10, 0, 11, 150)), 1) << c.name;
    }
}

TEST(PlotSeriesDraw, OutlinePassDrawsAWiderLineUnderAndLeavesTheSeriesAlone) {
    Plot p;
    auto* s = p.Add<TLineSeries>({{0, 50}, {100, 50}});
    s->LinePen()->SetWidth(2);
    s->OutLine()->SetVisible(true);
    s->OutLine()->SetWidth(1);
    s->OutLine()->SetColor(clBlue);
    const TColor raw = s->SeriesColor();
    p.Draw(s);
    // 2 x 2 + 1 + 1 = 6 rows of outline (57..62) around the line at row 60,
    // whose own 2 rows (59, 60) lie on top.
    const TColor column[] = {clWhite, clBlue, clBlue, clRed, clRed, clBlue, clBlue, clWhite};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.At(50, 56 + i), column[i]) << 56 + i;
    EXPECT_EQ(s->SeriesColor(), raw);
    EXPECT_EQ(s->GetSeriesColor(), clRed);
    EXPECT_EQ(s->LinePen()->Width(), 2);
    EXPECT_EQ(s->LinePen()->Color(), clBlack);
    // A second drawing looks the same.
    p.Draw(s);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.At(50, 56 + i), column[i]) << 56 + i;
}

TEST(PlotSeriesDraw, ShadowPassIsMovedAndInTheShadowColour) {
    Plot p;
    auto* s = p.Add<TLineSeries>({{0, 50}, {100, 50}});
    s->Shadow()->SetColor(clGray);
    s->Shadow()->SetHorizSize(3);
    s->Shadow()->SetVertSize(4);
    s->Pointer()->SetVisible(true);
    s->Pointer()->SetStyle(psSmallDot);
    p.Layout(s);
    const int start = p.chart->BottomAxis()->StartPixel;
    s->DrawAllValues();
    EXPECT_EQ(p.At(50, 64), clGray);
    EXPECT_EQ(p.At(50, 60), clRed);
    EXPECT_EQ(p.At(13 + 100, 64), clWhite);   // the shadow has no pointers
    EXPECT_EQ(p.chart->BottomAxis()->StartPixel, start);
    EXPECT_EQ(s->GetSeriesColor(), clRed);
}

TEST(PlotSeriesDraw, RibbonIn3DDarkensSteepRisingFaces) {
    Plot p(true);
    // A flat segment, then one rising steeper than the depth's slope (1).
    auto* s = p.Add<TLineSeries>({{0, 20}, {40, 20}, {50, 80}});
    s->LinePen()->SetColor(clBlack);
    p.Draw(s);
    auto inside = [&](int x, int y, int z) {
        const TPoint q = p.canvas.Calculate3DPosition(x, y, z);
        return p.At(q.x, q.y);
    };
    // The top face of the flat segment lies between depth 0 and 20 at row 90.
    EXPECT_EQ(inside(30, 90, 10), clRed);
    EXPECT_EQ(inside(57, 48, 10), ApplyDark(clRed, DarkColorQuantity));
    // No ribbon without depth: the front row below the face is still white.
    EXPECT_EQ(inside(30, 92, 0), clWhite);

    Plot h(true);
    auto* tall = h.Add<TLineSeries>({{0, 20}, {40, 20}});
    tall->SetLineHeight(5);
    h.Draw(tall);
    const TPoint front = h.canvas.Calculate3DPosition(20, 92, 0);
    EXPECT_EQ(h.At(front.x, front.y), clRed);   // the ribbon's front face
}

TEST(PlotSeriesDraw, MarginsFromPointerStairsOutlineMarksAndLineHeight) {
    struct Case {
        const char* name;
        std::function<void(TCustomSeries*)> set;
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {"plain line", [](TCustomSeries*) {}, 0, 0, 0, 0},
        {"pointer", [](TCustomSeries* s) { s->Pointer()->SetVisible(true); }, 5, 5, 5, 5},
        {"pointer, no inflate",
         [](TCustomSeries* s) {
             s->Pointer()->SetVisible(true);
             s->Pointer()->SetInflateMargins(false);
         },
         0, 0, 0, 0},
        {"stairs",
         [](TCustomSeries* s) {
             s->SetStairs(true);
             s->LinePen()->SetWidth(3);
         },
         3, 3, 3, 3},
        {"outline",
         [](TCustomSeries* s) {
             s->OutLine()->SetVisible(true);
             s->OutLine()->SetWidth(7);
         },
         7, 7, 7, 7},
        {"marks", [](TCustomSeries* s) { s->Marks()->SetVisible(true); }, 0, 0, 8, 0},
        {"line height in 3D",
         [](TCustomSeries* s) {
             s->ParentChart()->SetView3D(true);
             s->SetLineHeight(6);
         },
         0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        Plot p;
        auto* s = p.Add<TLineSeries>();
        c.set(s);
        int l = -1, r = -1, t = -1, b = -1;
        s->CalcHorizMargins(l, r);
        s->CalcVerticalMargins(t, b);
        EXPECT_EQ((std::vector<int>{l, r, t, b}), (std::vector<int>{c.left, c.right, c.top, c.bottom})) << c.name;
    }
    Plot p;
    auto* h = p.Add<THorizLineSeries>();
    h->Marks()->SetVisible(true);
    int l = 0, r = 0;
    h->CalcHorizMargins(l, r);
    EXPECT_EQ(l, 0);   // the widest mark of no points
}

TEST(PlotSeriesDraw, StackedSeriesShareTheDeepestZOrder) {
    Plot p(true);
    // Point series around the line: the stacking mode is shared by a class
    // and its ancestors, so only the line series is stacked.
    auto* a = p.Add<TPointSeries>();
    auto* b = p.Add<TLineSeries>();
    auto* c = p.Add<TPointSeries>();
    b->SetStacked(cssStack);
    ASSERT_EQ(a->Stacked(), cssNone);
    p.chart->MaxZOrder = -1;
    a->CalcZOrder();
    b->CalcZOrder();
    c->CalcZOrder();
    EXPECT_EQ(a->InternalZOrder, 0);
    EXPECT_EQ(b->InternalZOrder, 0);   // no new depth of its own
    EXPECT_EQ(c->InternalZOrder, 1);
}

TEST(PlotSeriesDraw, ClicksHitPointersPointsAndSegments) {
    Plot p;
    auto* line = p.Add<TLineSeries>({{0, 0}, {50, 50}, {100, 0}});
    p.Layout(line);
    EXPECT_EQ(line->Clicked(60, 60), 1);   // exactly on a point, pointer hidden
    EXPECT_EQ(line->Clicked(35, 85), 0);   // on the first segment
    EXPECT_EQ(line->Clicked(85, 85), 1);   // on the second
    EXPECT_EQ(line->Clicked(35, 80), -1);
    line->SetClickableLine(false);
    EXPECT_EQ(line->Clicked(35, 85), -1);

    line->SetClickableLine(true);
    line->SetStairs(true);   // steps: run at row 110 to x 60, rise to row 60
    EXPECT_EQ(line->Clicked(35, 110), 0);
    EXPECT_EQ(line->Clicked(60, 80), 0);
    EXPECT_EQ(line->Clicked(35, 85), -1);

    auto* points = p.Add<TPointSeries>({{0, 0}, {50, 50}, {100, 0}});
    p.Layout(points);
    struct Catcher : TObject {
        std::vector<int> hits;
        void Click(TCustomSeries*, int index, int, int) { hits.push_back(index); }
    } catcher;
    points->OnClickPointer = TOnClickPointer(&catcher, &Catcher::Click);
    EXPECT_EQ(points->Clicked(63, 57), 1);    // within the 4-pixel half sizes
    EXPECT_EQ(points->Clicked(64, 60), -1);   // at the size: outside
    EXPECT_EQ(points->Clicked(35, 85), -1);   // a point series has no segments
    EXPECT_EQ(catcher.hits, std::vector<int>{1});
    points->Pointer()->SetStyle(psNothing);
    EXPECT_EQ(points->Clicked(63, 57), -1);
}

TEST(PlotSeriesDraw, CursorValuesAndIndexAreReadWhereTheMouseIs) {
    Plot p;
    auto* line = p.Add<TLineSeries>({{0, 0}, {50, 50}, {100, 0}});
    p.Layout(line);
    auto mouseAt = [&](int x, int y) {
        const TPoint s = p.chart->ClientToScreen(TPoint(x, y));
        SetCursorPos(s.x, s.y);
    };
    mouseAt(60, 60);
    double x = -1, y = -1;
    line->GetCursorValues(x, y);
    EXPECT_NEAR(x, 50, 0.5);
    EXPECT_NEAR(y, 50, 0.5);
    EXPECT_EQ(line->GetCursorValueIndex(), 1);
    mouseAt(35, 85);  // on the first segment
    EXPECT_EQ(line->GetCursorValueIndex(), 0);
    mouseAt(35, 80);
    EXPECT_EQ(line->GetCursorValueIndex(), -1);
    // A series of no chart has no point under the mouse.
    TLineSeries loose(nullptr);
    EXPECT_EQ(loose.GetCursorValueIndex(), -1);
}

TEST(PlotSeriesDraw, LegendSymbolIsALineOrACentredLimitedPointer) {
    Plot p;
    auto* s = p.Add<TLineSeries>();
    p.canvas.ResetState();
    s->DrawLegendShape(-1, TRect(20, 20, 40, 30));
    for (int x = 20; x < 40; ++x) EXPECT_EQ(p.At(x, 25), clRed) << x;
    EXPECT_EQ(p.Count(clRed), 20);

    // Without a symbol pen the pointer takes half the width and height plus
    // one (7 x 5 around the centre (26, 24)); with one a third (4 x 2).
    for (bool pen : {false, true}) {
        Plot q;
        auto* pts = q.Add<TPointSeries>();
        pts->Pointer()->SetSize(10);
        pts->Pointer()->Pen()->SetVisible(false);
        pts->LinePen()->SetVisible(pen);
        pts->DrawLegendShape(-1, TRect(20, 20, 32, 28));
        EXPECT_EQ(q.Count(clRed), pen ? 8 * 4 : 14 * 10) << pen;
        EXPECT_EQ(q.At(pen ? 22 : 19, 24), clRed) << pen;
        EXPECT_EQ(q.At(pen ? 21 : 18, 24), clWhite) << pen;
    }
    // The legend's own hidden symbol pen counts instead of the line pen.
    Plot r;
    auto* own = r.Add<TPointSeries>();
    own->Pointer()->SetSize(10);
    own->Pointer()->Pen()->SetVisible(false);
    TChartPen hidden;
    hidden.SetVisible(false);
    r.chart->LegendPen = &hidden;
    own->DrawLegendShape(-1, TRect(20, 20, 32, 28));
    r.chart->LegendPen = nullptr;
    EXPECT_EQ(r.Count(clRed), 14 * 10);
}

TEST(PlotSeriesDraw, ConstructorsAssignAndSubGalleries) {
    TLineSeries line(nullptr);
    EXPECT_TRUE(line.DrawLine());
    EXPECT_FALSE(line.Pointer()->Visible());
    EXPECT_FALSE(line.FunctionResultAsPoint);
    EXPECT_TRUE(line.KeepOuterNeighbour);
    TPointSeries points(nullptr);
    EXPECT_TRUE(points.Pointer()->Visible());
    EXPECT_FALSE(points.DrawLine());
    EXPECT_FALSE(points.ClickableLine());
    EXPECT_EQ(points.Marks()->Callout()->Length(), 0);
    THorizLineSeries horiz(nullptr);
    EXPECT_FALSE(horiz.MandatoryIsY());
    EXPECT_EQ(horiz.XValues()->Order, loNone);
    EXPECT_EQ(horiz.YValues()->Order, loAscending);

    points.Pointer()->SetStyle(psDiamond);
    points.SetTransparency(30);
    EXPECT_EQ(points.Pointer()->Transparency(), 30);
    line.Assign(&points);
    EXPECT_FALSE(line.Pointer()->Visible());   // not from a line series
    EXPECT_EQ(line.Pointer()->Style(), psDiamond);
    EXPECT_TRUE(line.DrawLine());
    points.Assign(&line);
    EXPECT_TRUE(points.Pointer()->Visible());
    EXPECT_FALSE(points.DrawLine());

    std::vector<std::string> names;
    line.CreateSubGallery([&](const AnsiString& n) { names.push_back(n.c_str()); });
    EXPECT_EQ(names, (std::vector<std::string>{"Normal", "Stairs", "Points", "Height", "Hollow", "Colors", "Marks",
                                               "No Border", "Outline"}));
    names.clear();
    points.CreateSubGallery([&](const AnsiString& n) { names.push_back(n.c_str()); });
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[9], "Circle");
    points.SetSubGallery(&points, 9);
    EXPECT_EQ(points.Pointer()->Style(), psCircle);
    EXPECT_EQ(points.Pointer()->HorizSize(), 8);
    line.SetSubGallery(&line, 3);
    EXPECT_EQ(line.LineHeight(), 5);
    points.SetColorEachPoint(true);
    EXPECT_EQ(points.Pointer()->GetColor(), clPlotAuto);
}


TEST(PlotSeriesDraw, LineAndPointSeriesStreamBothWays) {
    SeriesForm f;
    auto* line = f.Add<TLineSeries>("Line1");
    line->SetStairs(true);
    line->LinePen()->SetWidth(2);
    line->OutLine()->SetVisible(true);
    line->Pointer()->SetVisible(true);
    line->Pointer()->SetStyle(psCircle);
    line->Pointer()->SetHorizSize(6);
    line->AddXY(1, 2);
    line->DataIsManual = true;
    auto* points = f.Add<TPointSeries>("Points1");
    points->SetTransparency(40);
    points->Pointer()->SetStyle(psStar);

    const std::string text = ComponentToText(f.form.get());
    for (const char* piece : {"object Line1: TLineSeries", "LinePen.Width = 2", "OutLine.Visible = True",
                              "Pointer.HorizSize = 6", "Pointer.Style = psCircle", "Pointer.Visible = True",
                              "Stairs = True", "object Points1: TPointSeries", "Transparency = 40",
                              "Pointer.Style = psStar"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_EQ(text.find("  Pen."), std::string::npos) << text;   // the pen is stored as LinePen only
    EXPECT_EQ(text.find("ClickableLine"), text.find("ClickableLine = False")) << text;

    RegisterFormResource("TSeriesStreamForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TSeriesStreamForm", &copy);
    auto* l = dynamic_cast<TLineSeries*>(copy.FindComponent("Line1"));
    auto* pt = dynamic_cast<TPointSeries*>(copy.FindComponent("Points1"));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(pt, nullptr);
    EXPECT_TRUE(l->Stairs());
    EXPECT_EQ(l->LinePen()->Width(), 2);
    EXPECT_TRUE(l->OutLine()->Visible());
    EXPECT_TRUE(l->Pointer()->Visible());
    EXPECT_EQ(l->Pointer()->Style(), psCircle);
    EXPECT_EQ(l->Pointer()->HorizSize(), 6);
    EXPECT_EQ(l->Count(), 1);
    EXPECT_EQ(pt->GetTransparency(), 40);
    EXPECT_EQ(pt->Pointer()->Style(), psStar);
    EXPECT_FALSE(pt->ClickableLine());
    EXPECT_EQ(ComponentToText(&copy), text);
}

TEST(PlotSeriesDraw, MarksAreLiftedOrPlacedBesideTheirPoint) {
    Plot p;
    auto* s = p.Add<TLineSeries>({{0, 50}});
    s->Marks()->Callout()->SetDistance(2);
    p.Layout(s);
    s->StartZ = 7;
    TSeriesMarkPosition pos;
    pos.TopLeft = TPoint(5, 55);
    pos.ArrowStart = pos.ArrowEnd = TPoint(10, 60);
    s->DrawMark(0, "m", pos);
    EXPECT_EQ(s->Marks()->ZPosition, 7);
    EXPECT_EQ(pos.TopLeft, TPoint(5, 45));     // length 8 + distance 2
    EXPECT_EQ(pos.ArrowEnd, TPoint(10, 50));
    EXPECT_EQ(pos.ArrowStart, TPoint(10, 58));

    // A horizontal line's marks sit beside the point: right of it, or left
    // of it (by the mark's width too) when the point lies left of the origin,
    // the axis' low end (its right end on an inverted axis).
    for (bool inverted : {false, true}) {
        Plot q;
        q.chart->BottomAxis()->SetInverted(inverted);
        auto* h = q.Add<THorizLineSeries>({{50, 10}});
        q.Layout(h);
        const int l = h->Marks()->Callout()->Length();
        TSeriesMarkPosition m;
        m.Width = 20;
        m.Height = 10;
        const int x = h->CalcXPos(0), y = h->CalcYPos(0);
        m.TopLeft = TPoint(x - 10, y - 9);
        m.ArrowStart = m.ArrowEnd = TPoint(x, y);
        h->DrawMark(0, "m", m);
        const int d = inverted ? -l - 20 : l;
        EXPECT_EQ(m.TopLeft, TPoint(x - 10 + d + 10, y - 9 + 5)) << inverted;
        EXPECT_EQ(m.ArrowEnd, TPoint(x + d, y)) << inverted;
        EXPECT_EQ(m.ArrowStart, TPoint(x, y)) << inverted;   // distance 0
    }
}

TEST(PlotSeriesDraw, HorizontalLineJoinsPointsInYOrder) {
    Plot p;
    auto* h = p.Add<THorizLineSeries>();
    // Added out of X order: the points are joined by ascending Y.
    h->AddXY(50, 0);
    h->AddXY(0, 50);
    h->AddXY(50, 100);
    p.Draw(h);
    EXPECT_EQ(p.At(35, 85), clRed);   // (50, 0) to (0, 50): pixels (60, 110) to (10, 60)
    EXPECT_EQ(p.At(35, 35), clRed);   // (0, 50) to (50, 100)
    EXPECT_EQ(p.At(60, 60), clWhite);
}

TEST(PlotSeriesDraw, PointGalleryPreparationSizesThePointers) {
    Plot p;
    p.chart->SetBounds(0, 0, 300, 200);
    auto* a = p.Add<TPointSeries>();
    auto* b = p.Add<TPointSeries>();
    for (auto* s : {a, b}) s->PrepareForGallery(true);
    EXPECT_EQ(a->Pointer()->HorizSize(), 6);
    EXPECT_EQ(a->Pointer()->VertSize(), 6);
    EXPECT_EQ(a->Pointer()->Style(), psRectangle);
    EXPECT_EQ(b->Pointer()->Style(), psTriangle);   // the chart's second series
    p.chart->SetBounds(0, 0, 49, 200);
    a->PrepareForGallery(true);
    EXPECT_EQ(a->Pointer()->HorizSize(), 4);
}

// A line scrolled so that its first points lie left of the chart, on a
// chart at its real size on a shown form: the line runs on to the edge
// where those points lie, at the height it has there (stairs: the height
// of the point beyond the edge), whichever way the bottom axis runs.
class ScrolledLineOnAForm : public ChartOnAForm {};

TEST_F(ScrolledLineOnAForm, LineRunsOnToTheEdgeBeyondWhichItsPointsLie) {
    struct Case {
        bool inverted, stairs, pointer;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {true, true, false},
                          {true, false, true},   {true, true, true},   {false, true, true}};
    for (const Case& c : cases) {
        auto* chart = NewChartOnForm();
        chart->SetView3D(false);
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->BottomAxis()->SetMinMax(1.5, 4);
        chart->BottomAxis()->SetInverted(c.inverted);
        auto* s = new TLineSeries(FForm);
        chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        s->SetSeriesColor(clRed);
        s->SetStairs(c.stairs);
        s->Pointer()->SetVisible(c.pointer);
        s->Pointer()->SetStyle(psSmallDot);
        // Between X 1 and 2 the line rises from 20 to 80: 50 at the edge (X 1.5).
        const double ys[] = {10, 20, 80, 40, 60};
        for (int i = 0; i < 5; ++i) s->AddXY(i, ys[i]);
        FForm->Show();
        Settle();
        const TRect& r = chart->ChartRect;
        const int x = c.inverted ? r.Right - 2 : r.Left + 2;
        const int y = s->CalcYPosValue(c.stairs ? 20 : 50);
        int red = 0;
        for (int dy = -2; dy <= 2; ++dy)
            red += GetWindowPixel(chart->Handle(), x, y + dy) == static_cast<COLORREF>(ColorToRGB(clRed));
        EXPECT_GT(red, 0) << (c.inverted ? "inverted" : "upright") << (c.stairs ? ", stairs" : "")
                          << (c.pointer ? ", pointers" : "");
        delete FForm;
        FForm = nullptr;
    }
}
