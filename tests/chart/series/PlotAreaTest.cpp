// Area series on a bitmap: the fill under the line (quadrilaterals and
// steps, to the axis, to a fixed origin, horizontal), stacking and 100 %
// stacking with their positions and extents, the shared stacking mode,
// transparency, gradient, and the stream form.
#include "chart/series/PlotArea.h"
#include "chart/engine/PlotConst.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// Without the outlines, so that a pixel is the fill or the background.
template <class S>
S* Plain(S* s) {
    s->AreaLinesPen()->SetVisible(false);
    s->LinePen()->SetVisible(false);
    return s;
}
}  // namespace

TEST(PlotArea, FillsBetweenTheLineAndTheAxisLowEnd) {
    SeriesPlot p;
    // Pixels (10, 90), (60, 50), (110, 90); the vertical axis ends at row 110.
    auto* s = Plain(p.Add<TAreaSeries>({{0, 20}, {50, 60}, {100, 20}}));
    p.Draw(s);
    EXPECT_EQ(s->GetOriginPos(1), 110);
    for (TPoint in : {TPoint(12, 108), TPoint(35, 80), TPoint(60, 52), TPoint(85, 80), TPoint(108, 100)})
        EXPECT_EQ(p.At(in.x, in.y), clRed) << in.x << "," << in.y;
    for (TPoint out : {TPoint(35, 60), TPoint(85, 60), TPoint(60, 40), TPoint(5, 100), TPoint(60, 112)})
        EXPECT_EQ(p.At(out.x, out.y), clWhite) << out.x << "," << out.y;
}

TEST(PlotArea, OutlinesTakeTheLinePenAndTheAreaLinesPen) {
    SeriesPlot p;
    auto* s = p.Add<TAreaSeries>({{0, 50}, {100, 50}});
    s->LinePen()->SetColor(clBlue);
    s->AreaLinesPen()->SetColor(clLime);
    p.Draw(s);
    EXPECT_EQ(p.At(60, 60), clBlue);    // the top edge, over the polygon's outline
    EXPECT_EQ(p.At(10, 90), clLime);    // the left side of the quadrilateral
    EXPECT_EQ(p.At(60, 90), clRed);
}

TEST(PlotArea, StepsFillRectanglesUnderTheirTreads) {
    for (bool inverted : {false, true}) {
        SeriesPlot p;
        auto* s = Plain(p.Add<TAreaSeries>({{0, 20}, {50, 60}, {100, 40}}));
        s->SetStairs(true);
        s->SetInvertedStairs(inverted);
        p.Draw(s);
        // Normal: 10..60 at height 90, then 60..110 at height 50. Inverted: the later heights.
        const int first = inverted ? 50 : 90, second = inverted ? 70 : 50;
        EXPECT_EQ(p.At(35, first + 1), clRed) << inverted;
        EXPECT_EQ(p.At(35, first - 2), clWhite) << inverted;
        EXPECT_EQ(p.At(85, second + 1), clRed) << inverted;
        EXPECT_EQ(p.At(85, second - 2), clWhite) << inverted;
    }
}

TEST(PlotArea, StepsLeaveNoGapWhereTheyMeet) {
    // The same three steps along either axis, the value axis normal or
    // inverted, the steps normal or inverted: a line across the fill near
    // the origin crosses fill all the way from the first point to the last.
    for (bool horizontal : {false, true}) {
        for (bool invertedAxis : {false, true}) {
            for (bool invertedStairs : {false, true}) {
                SeriesPlot p;
                TCustomSeries* s;
                if (horizontal) s = Plain(p.Add<THorizAreaSeries>({{20, 0}, {60, 37}, {40, 61}, {80, 100}}));
                else s = Plain(p.Add<TAreaSeries>({{0, 20}, {37, 60}, {61, 40}, {100, 80}}));
                s->SetStairs(true);
                s->SetInvertedStairs(invertedStairs);
                (horizontal ? p.chart->LeftAxis() : p.chart->BottomAxis())->SetInverted(invertedAxis);
                p.Draw(s);
                const std::string label = std::string(horizontal ? "horizontal" : "vertical") +
                                          (invertedAxis ? ", inverted axis" : "") +
                                          (invertedStairs ? ", inverted stairs" : "");
                int blank = 0;
                for (int along = 11; along < 109; ++along)
                    blank += (horizontal ? p.At(15, along) : p.At(along, 105)) != clRed;
                EXPECT_EQ(blank, 0) << label;
            }
        }
    }
}

TEST(PlotArea, ReadingTheBrushImageChangesNoFill) {
    // A hatched area and its legend symbol, drawn once as they are and once
    // after the area brush's image was only read.
    auto draw = [](bool readImage) {
        auto p = std::make_unique<SeriesPlot>();
        auto* s = Plain(p->Add<TAreaSeries>({{0, 40}, {100, 40}}));
        s->SetAreaBrush(bsDiagCross);
        if (readImage) {
            EXPECT_TRUE(s->AreaChartBrush()->Image()->Empty());
        }
        p->Draw(s);
        s->DrawLegend(-1, TRect(150, 20, 190, 60));
        return p;
    };
    auto plain = draw(false), read = draw(true);
    for (const TRect& r : {TRect(10, 70, 110, 110), TRect(150, 20, 190, 60)}) {
        EXPECT_GT(plain->Count(clRed, r), 0);
        EXPECT_GT(plain->Count(clBlack, r), 0);
        for (TColor color : {clRed, clBlack, clWhite})
            EXPECT_EQ(read->Count(color, r), plain->Count(color, r)) << ColorToString(color).c_str() << " in " << r.Left;
    }
}

TEST(PlotArea, FixedOriginAboveTheValuesFillsDownToThePoints) {
    SeriesPlot p;
    auto* s = Plain(p.Add<TAreaSeries>({{0, 20}, {100, 40}}));
    s->SetUseYOrigin(true);
    s->SetYOrigin(80);   // row 30
    p.Draw(s);
    EXPECT_EQ(s->GetOriginPos(0), 30);
    EXPECT_EQ(p.At(60, 50), clRed);     // between row 30 and the line at row 80
    EXPECT_EQ(p.At(60, 100), clWhite);  // below the points
    EXPECT_EQ(p.At(60, 25), clWhite);   // above the origin
    EXPECT_EQ(s->MaxYValue(), 80);
    EXPECT_EQ(s->MinYValue(), 20);
    s->SetYOrigin(-5);
    EXPECT_EQ(s->MinYValue(), -5);
}

TEST(PlotArea, HorizontalAreaFillsFromTheLeftEdge) {
    SeriesPlot p;
    // X is the value: pixels (30, 110), (70, 60), (30, 10); the fill starts at column 10.
    auto* s = Plain(p.Add<THorizAreaSeries>({{20, 0}, {60, 50}, {20, 100}}));
    p.Draw(s);
    EXPECT_EQ(s->GetOriginPos(0), 10);
    EXPECT_EQ(p.At(20, 85), clRed);
    EXPECT_EQ(p.At(65, 60), clRed);
    EXPECT_EQ(p.At(60, 100), clWhite);
    EXPECT_EQ(p.At(5, 60), clWhite);
}

TEST(PlotArea, StackedSeriesSitOnTheEarlierOnesBySign) {
    SeriesPlot p;
    auto* a = Plain(p.Add<TAreaSeries>({{0, 20}, {50, -10}, {100, 20}}, clRed));
    auto* b = Plain(p.Add<TAreaSeries>({{0, 30}, {50, -5}, {100, 30}}, clBlue));
    b->SetMultiArea(maStacked);
    EXPECT_EQ(a->Stacked(), cssStack);
    EXPECT_EQ(b->PointOrigin(0, false), 20);
    EXPECT_EQ(b->PointOrigin(1, false), -10);   // only the negative value below it
    EXPECT_EQ(b->PointOrigin(1, true), -15);
    EXPECT_EQ(a->PointOrigin(0, false), 0);
    p.Layout(a);
    EXPECT_EQ(a->CalcYPos(0), 90);
    EXPECT_EQ(a->GetOriginPos(0), 110);
    EXPECT_EQ(b->CalcYPos(0), 60);              // 20 + 30
    EXPECT_EQ(b->GetOriginPos(0), 90);
    // A stacked position never runs past the axis' end: -15 would be row 125.
    EXPECT_EQ(b->CalcYPos(1), 110);

    // Only the first point pair drawn: the band of b lies on the band of a.
    SeriesPlot q;
    auto* c = Plain(q.Add<TAreaSeries>({{0, 20}, {100, 20}}, clRed));
    auto* d = Plain(q.Add<TAreaSeries>({{0, 30}, {100, 30}}, clBlue));
    d->SetMultiArea(maStacked);
    q.Draw(c);
    q.Draw(d);
    EXPECT_EQ(q.At(60, 100), clRed);
    EXPECT_EQ(q.At(60, 75), clBlue);
    EXPECT_EQ(q.At(60, 55), clWhite);
}

TEST(PlotArea, HundredPercentStackingScalesToTheTotal) {
    SeriesPlot p;
    auto* a = p.Add<TAreaSeries>({{0, 25}, {50, 0}});
    auto* b = p.Add<TAreaSeries>({{0, 75}, {50, 0}});
    a->SetMultiArea(maStacked100);
    p.Layout(a);
    EXPECT_EQ(a->CalcYPos(0), 85);
    EXPECT_EQ(b->CalcYPos(0), 10);
    EXPECT_EQ(b->GetOriginPos(0), 85);
    // All series 0 at a point: the axis' end position.
    EXPECT_EQ(a->CalcYPos(1), 110);
    EXPECT_EQ(b->CalcYPos(1), 110);
    EXPECT_EQ(b->GetOriginPos(1), 110);
}

TEST(PlotArea, StackedExtentsFoldInTheOriginsOnTheMandatoryAxisOnly) {
    struct Case {
        bool horizontal;
        TCustomSeriesStack mode;
        double max, min;
    };
    // Series a: 10, -4; series b: 5, -8. Stacked: b reaches 15 and -12.
    const Case cases[] = {
        {false, cssNone, 5, -8}, {false, cssStack, 15, -12}, {false, cssStack100, 100, 0},
        {true, cssNone, 5, -8},  {true, cssStack, 15, -12},  {true, cssStack100, 100, 0},
    };
    for (const Case& c : cases) {
        SeriesPlot p;
        TAreaSeries* b;  // stacked on a first series
        if (c.horizontal) {
            p.Add<THorizAreaSeries>({{10, 1}, {-4, 2}});
            b = p.Add<THorizAreaSeries>({{5, 3}, {-8, 4}});
        } else {
            p.Add<TAreaSeries>({{1, 10}, {2, -4}});
            b = p.Add<TAreaSeries>({{3, 5}, {4, -8}});
        }
        b->SetStacked(c.mode);
        const double max = c.horizontal ? b->MaxXValue() : b->MaxYValue();
        const double min = c.horizontal ? b->MinXValue() : b->MinYValue();
        EXPECT_EQ(max, c.max) << c.horizontal << " " << c.mode;
        EXPECT_EQ(min, c.min) << c.horizontal << " " << c.mode;
        // The other extent is the plain one of its values.
        EXPECT_EQ(c.horizontal ? b->MinYValue() : b->MinXValue(), 3) << c.horizontal << " " << c.mode;
        EXPECT_EQ(c.horizontal ? b->MaxYValue() : b->MaxXValue(), 4) << c.horizontal << " " << c.mode;
    }
}

TEST(PlotArea, StackingModeIsSharedWithTheSameClassAndItsAncestors) {
    SeriesPlot p;
    auto* a1 = p.Add<TAreaSeries>();
    auto* a2 = p.Add<TAreaSeries>();
    auto* h = p.Add<THorizAreaSeries>();
    auto* l = p.Add<TLineSeries>();
    a1->SetMultiArea(maStacked);
    EXPECT_EQ(a2->MultiArea(), maStacked);
    EXPECT_EQ(h->MultiArea(), maNone);     // a descendant keeps its own
    EXPECT_EQ(l->Stacked(), cssNone);
    h->SetMultiArea(maStacked100);
    EXPECT_EQ(a1->Stacked(), cssStack100);
    EXPECT_EQ(a2->Stacked(), cssStack100);
    EXPECT_EQ(l->Stacked(), cssNone);
}

TEST(PlotArea, TransparentFillIsBlendedWithTheBackground) {
    SeriesPlot p;
    auto* s = Plain(p.Add<TAreaSeries>({{0, 50}, {50, 50}, {100, 50}}));
    s->SetTransparency(50);
    p.Draw(s);
    const TColor c1 = p.At(35, 90), c2 = p.At(85, 90);
    EXPECT_NE(c1, clRed);
    EXPECT_NE(c1, clWhite);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(GetRValue(c1), 255);
    EXPECT_NEAR(GetGValue(c1), 128, 3);
    EXPECT_EQ(p.At(35, 40), clWhite);
}

TEST(PlotArea, GradientRunsOverAllSegmentsFromTheHighestValueToTheLowest) {
    SeriesPlot p;
    auto* s = Plain(p.Add<TAreaSeries>({{0, 100}, {50, 0}, {100, 100}}));
    s->GetGradient()->SetVisible(true);
    s->GetGradient()->SetStartColor(clWhite);
    s->GetGradient()->SetEndColor(clBlue);
    p.Draw(s);
    // One band from row 10 (value 100) to row 110 (value 0) for both segments:
    // the same row has the same colour left and right, and darkens downwards.
    EXPECT_EQ(p.At(20, 60), p.At(100, 60));
    EXPECT_GT(GetRValue(p.At(15, 20)), GetRValue(p.At(15, 100)));
    EXPECT_EQ(p.At(60, 30), clWhite);   // above the line: background
}

TEST(PlotArea, ConstructorAssignAndSubGalleries) {
    SeriesPlot p;
    auto* s = p.Add<TAreaSeries>();
    EXPECT_TRUE(s->DrawArea());
    EXPECT_FALSE(s->Pointer()->Visible());
    EXPECT_FALSE(s->FunctionResultAsPoint);
    EXPECT_EQ(s->GetEditorClass(), "TAreaSeriesEditor");
    auto* h = p.Add<THorizAreaSeries>();
    EXPECT_FALSE(h->MandatoryIsY());
    EXPECT_EQ(h->GetGradient()->Direction(), gdRightLeft);
    EXPECT_EQ(h->NumSampleValues(), 10);

    std::vector<AnsiString> names;
    s->CreateSubGallery([&](const AnsiString& n) { names.push_back(n); });
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[6], PlotMsg_Stack);
    s->SetSubGallery(s, 7);
    EXPECT_EQ(s->MultiArea(), maStacked100);
    s->SetSubGallery(s, 4);
    EXPECT_EQ(s->AreaBrush(), bsClear);

    s->SetUseYOrigin(true);
    s->SetYOrigin(7);
    h->Assign(s);   // a descendant takes the origin
    EXPECT_TRUE(h->UseYOrigin());
    EXPECT_EQ(h->YOrigin(), 7);
    auto* line = p.Add<TLineSeries>();
    line->Pointer()->SetVisible(true);
    auto* a = p.Add<TAreaSeries>();
    a->Pointer()->SetVisible(true);
    a->Assign(line);
    EXPECT_TRUE(a->DrawArea());
    EXPECT_TRUE(a->DrawLine());
    EXPECT_FALSE(a->Pointer()->Visible());
}

TEST(PlotArea, AreaSeriesStreamBothWays) {
    SeriesForm f;
    auto* a = f.Add<TAreaSeries>("Area1");
    a->SetMultiArea(maStacked);
    a->SetUseYOrigin(true);
    a->SetYOrigin(12.5);
    a->SetAreaColor(clBlue);
    a->AreaLinesPen()->SetVisible(false);
    a->AddXY(1, 2);
    a->DataIsManual = true;
    auto* h = f.Add<THorizAreaSeries>("Area2");
    h->SetTransparency(30);
    const std::string text = ComponentToText(f.form.get());
    for (const char* piece : {"object Area1: TAreaSeries", "MultiArea = maStacked", "UseYOrigin = True",
                              "YOrigin = 12.5", "DrawArea = True", "AreaColor = clBlue",
                              "AreaLinesPen.Visible = False", "object Area2: THorizAreaSeries",
                              "Transparency = 30"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_EQ(text.find("Stacked = "), std::string::npos) << text;

    RegisterFormResource("TAreaStreamForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TAreaStreamForm", &copy);
    auto* a2 = dynamic_cast<TAreaSeries*>(copy.FindComponent("Area1"));
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->MultiArea(), maStacked);
    EXPECT_TRUE(a2->UseYOrigin());
    EXPECT_EQ(a2->YOrigin(), 12.5);
    EXPECT_EQ(a2->AreaColor(), clBlue);
    EXPECT_EQ(a2->Count(), 1);
    EXPECT_EQ(ComponentToText(&copy), text);
}

// A click inside an area's fill takes the segment above it, in every view:
// the fill is part of the series as much as the line on top of it.
class AreaOnAForm : public ChartOnAForm {};

TEST_F(AreaOnAForm, AClickInsideTheFillHitsTheSegmentAboveIt) {
    for (bool horizontal : {false, true})
        for (const View& v : Views) {
            auto* chart = NewChartOnForm();
            chart->LeftAxis()->SetMinMax(0, 100);
            chart->BottomAxis()->SetMinMax(0, 100);
            TAreaSeries* s = horizontal ? new THorizAreaSeries(FForm) : new TAreaSeries(FForm);
            chart->AddSeries(s);
            s->Marks()->SetVisible(false);
            // Points every 10 at 80 along the value axis.
            for (int i = 0; i <= 10; ++i) {
                if (horizontal) s->AddXY(80, i * 10);
                else s->AddXY(i * 10, 80);
            }
            SeriesClicks clicks(chart);
            FForm->Show();
            ShowView(chart, v);
            // Across the segment from point 4 to point 5, at a value of 40 (inside the
            // fill) and of 90 (beyond the line).
            auto clickAt = [&](double across, double value) {
                const int x = s->CalcXPosValue(horizontal ? value : across);
                const int y = s->CalcYPosValue(horizontal ? across : value);
                const TPoint at = chart->Canvas3D()->Calculate3DPosition(x, y, s->StartZ);
                clicks.indexes.clear();
                userinput::ClickAt(chart, at);
                Settle();
                return clicks.indexes.empty() ? -1 : clicks.indexes.front();
            };
            const char* how = horizontal ? "horizontal" : "vertical";
            EXPECT_EQ(clickAt(45, 40), 4) << how << ", 3D " << v.is3D << ", rotation " << v.rotation;
            EXPECT_EQ(clickAt(45, 90), -1) << how << ", 3D " << v.is3D << ", rotation " << v.rotation;
            delete FForm;
            FForm = nullptr;
        }
}
