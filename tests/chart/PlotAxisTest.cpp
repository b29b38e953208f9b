// Axes: setter rules, ranges, positions, value <-> pixel conversions in every
// kind (linear, inverted, logarithmic, depth, fast), label increments (nice,
// date-time, logarithmic) and the guards against ranges and bases that
// would hang a repaint.
#include "chart/engine/PlotEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct AxisFixture {
    std::unique_ptr<TCustomAxisPanel> chart{new TCustomAxisPanel(nullptr)};
    // The plot area is 400 pixels wide (100 to 500) and 200 high (50 to 250); the pixel numbers in
    // the tests follow from these.
    AxisFixture() { chart->RecalcWidthHeight(TRect{100, 50, 500, 250}); }
    // Fixes the range and works out the scale as a drawing does.
    TChartAxis* Scaled(TChartAxis* axis, double min, double max) {
        // SetMinMax comes first because it switches the automatic range off, so that AdjustMaxMin
        // takes these limits and not those of the series. The pixel ends are worked out in
        // between.
        axis->SetMinMax(min, max);
        axis->InternalCalcPositions();
        axis->AdjustMaxMin();
        return axis;
    }
};

TEST(PlotAxis, SetMinMaxOrdersClearsAutomaticAndKeepsLeastRange) {
    AxisFixture f;
    TChartAxis* a = f.chart->LeftAxis();
    a->SetMinMax(10, 5);
    EXPECT_EQ(a->Minimum(), 5);
    EXPECT_EQ(a->Maximum(), 10);
    EXPECT_FALSE(a->Automatic());
    EXPECT_FALSE(a->AutomaticMinimum());
    EXPECT_FALSE(a->AutomaticMaximum());
    // Equal limits would leave a range of zero, so the maximum is moved up by the least range,
    // 1e-10.
    a->SetMinMax(3, 3);
    EXPECT_EQ(a->Maximum(), 3 + 1e-10);
}

TEST(PlotAxis, SetterRulesRaiseAndKeepTheOldValue) {
    AxisFixture f;
    TChartAxis* a = f.chart->BottomAxis();
    // Gives the cases below something to break: -1 lies under the minimum and 11 over the maximum.
    a->SetMinMax(0, 10);
    struct Case {
        std::function<void()> set;
        const char* message;
    };
    const Case cases[] = {
        {[&] { a->SetMaximum(-1); }, "Axis Maximum Value must be >= Minimum"},
        {[&] { a->SetMinimum(11); }, "Axis Minimum Value must be <= Maximum"},
        {[&] { a->SetLogarithmicBase(1); }, "Axis Logarithmic Base should be <> 1 and > 0"},
        {[&] { a->SetLogarithmicBase(0); }, "Axis Logarithmic Base should be <> 1 and > 0"},
        {[&] { a->SetLogarithmicBase(-2); }, "Axis Logarithmic Base should be <> 1 and > 0"},
        {[&] { a->SetDesiredIncrement(-1); }, "Axis increment must be >= 0"},
        {[&] { a->SetLabelsSeparation(-1); }, "Labels Separation % must be greater than 0"},
    };
    for (const Case& c : cases) {
        try {
            // A setter must raise before it stores anything; the values read after the loop are
            // still the ones from before it.
            c.set();
            ADD_FAILURE() << c.message;
        } catch (const AxisException& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    EXPECT_EQ(a->Maximum(), 10);
    EXPECT_EQ(a->Minimum(), 0);
    EXPECT_EQ(a->LogarithmicBase(), 10);
    // A base between 0 and 1 is legal; just 1 and values of 0 or less are refused.
    a->SetLogarithmicBase(0.5);
    EXPECT_EQ(a->LogarithmicBase(), 0.5);
    a->SetLabelsSeparation(0);
    // Angles are taken modulo a full turn: 450 - 360 = 90.
    a->SetLabelsAngle(450);
    EXPECT_EQ(a->LabelsAngle(), 90);
    a->SetZPosition(0);
    EXPECT_EQ(a->ZPosition(), 0.01);
}

TEST(PlotAxis, AutomaticFlagsFollowEachOther) {
    AxisFixture f;
    TChartAxis* a = f.chart->BottomAxis();
    // Automatic stands for both ends together: one end fixed turns it off, and it returns when
    // both are automatic again. Set directly, it passes its value to both ends.
    a->SetAutomaticMaximum(false);
    EXPECT_FALSE(a->Automatic());
    a->SetAutomaticMaximum(true);
    EXPECT_TRUE(a->Automatic());
    a->SetAutomatic(false);
    EXPECT_FALSE(a->AutomaticMinimum());
    EXPECT_FALSE(a->AutomaticMaximum());
}

TEST(PlotAxis, LinearConversionsBothWays) {
    AxisFixture f;
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 0, 100);
    EXPECT_EQ(x->StartPixel, 100);
    EXPECT_EQ(x->EndPixel, 500);
    EXPECT_EQ(x->CenterPixel, 300);
    TChartAxis* y = f.Scaled(f.chart->LeftAxis(), 0, 10);
    struct Case {
        TChartAxis* axis;
        double value;
        int pixel;
    };
    // Horizontal values run from the left: 12.5 of 100 is 100 + 0.125 * 400 = 150. Vertical ones
    // run up from the bottom: 2.5 of 10 is 250 - 0.25 * 200 = 200.
    const Case cases[] = {
        {x, 0, 100}, {x, 50, 300}, {x, 100, 500}, {x, 12.5, 150},
        {y, 0, 250}, {y, 10, 50},  {y, 2.5, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.axis->CalcPosValue(c.value), c.pixel) << c.value;
        EXPECT_DOUBLE_EQ(c.axis->CalcPosPoint(c.pixel), c.value) << c.pixel;
    }
    // A size is a distance and takes no account of where the axis starts: 25 of 100 is a quarter
    // of 400 pixels. A negative size gives 0.
    EXPECT_EQ(x->CalcSizeValue(25), 100);
    EXPECT_EQ(x->CalcSizeValue(-1), 0);
}

TEST(PlotAxis, PixelsRoundHalvesToEven) {
    AxisFixture f;
    f.chart->RecalcWidthHeight(TRect{0, 0, 8, 8});
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 0, 4);   // 2 pixels a unit
    // Rounding halves upwards would give 1, 2 and 3 for these three values instead of 0, 2 and 2.
    EXPECT_EQ(x->CalcXPosValue(0.25), 0);   // 0.5 -> 0
    EXPECT_EQ(x->CalcXPosValue(0.75), 2);   // 1.5 -> 2
    EXPECT_EQ(x->CalcXPosValue(1.25), 2);   // 2.5 -> 2
}

TEST(PlotAxis, InvertedAxisRunsBackwards) {
    AxisFixture f;
    TChartAxis* x = f.chart->BottomAxis();
    x->SetInverted(true);
    f.Scaled(x, 0, 100);
    EXPECT_EQ(x->CalcXPosValue(x->ScaleMinimum), x->EndPixel);
    EXPECT_EQ(x->CalcPosPoint(x->EndPixel), x->ScaleMinimum);
    // Inverted, the distance is taken from the right end: 500 - 0.25 * 400 = 400.
    EXPECT_EQ(x->CalcXPosValue(25), 400);
    TChartAxis* y = f.chart->LeftAxis();
    y->SetInverted(true);
    f.Scaled(y, 0, 10);
    EXPECT_EQ(y->CalcYPosValue(0), 50);
    EXPECT_DOUBLE_EQ(y->CalcPosPoint(50), 0);
}

TEST(PlotAxis, ZeroRangeConvertsToCentre) {
    AxisFixture f;
    TChartAxis* x = f.chart->BottomAxis();
    x->InternalCalcPositions();
    // The scale fields are set directly because SetMinMax would keep the limits 1e-10 apart.
    // InternalCalcRange then has to bring the range and its zero flag into line.
    x->ScaleMinimum = x->ScaleMaximum = 7;
    x->InternalCalcRange();
    EXPECT_TRUE(x->ScaleRangeIsZero);
    EXPECT_EQ(x->CalcXPosValue(7), x->CenterPixel);
    EXPECT_EQ(x->CalcYPosValue(-1000), x->CenterPixel);
    // The fast conversion has to answer with the centre too, as there is no range to divide by.
    f.chart->Axes()->SetFastCalc(true);
    EXPECT_EQ(x->CalcXPosValue(3), x->CenterPixel);
}

TEST(PlotAxis, FarValuesStayWithinThePixelLimitAlsoInFastMode) {
    AxisFixture f;
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 0, 1);
    // Converting a double that does not fit into an int is undefined in C++, so the pixel has to
    // be limited before the conversion.
    EXPECT_EQ(x->CalcXPosValue(1e300), PlotAxisPixelLimit);
    EXPECT_EQ(x->CalcXPosValue(-1e300), -PlotAxisPixelLimit);
    f.chart->Axes()->SetFastCalc(true);
    EXPECT_EQ(x->CalcXPosValue(0.5), 300);
    EXPECT_EQ(x->CalcXPosValue(1e300), PlotAxisPixelLimit);
    EXPECT_EQ(x->CalcXPosValue(-1e300), -PlotAxisPixelLimit);
    // NaN compares false with both limits and so slips past a plain clamp; the centre is the pixel
    // agreed for it.
    EXPECT_EQ(x->CalcXPosValue(NAN), x->CenterPixel);
}

// A run of values mapped at once gives each the pixel it gets alone: both
// orientations, inverted or not, linear, fast and logarithmic, halves,
// far values, NaN and a zero range.
TEST(PlotAxis, ValuesMappedTogetherGetThePixelsEachGetsAlone) {
    std::vector<double> values{0, 0.25, 0.75, 1.25, -0.25, 2.5, 3.75, 1e300, -1e300, NAN, 1e-300, 7, -3.5, 123.456, 0.5};
    for (int i = 0; i < 200; ++i) values.push_back(std::sin(i * 0.7) * 9.5);
    for (int kind = 0; kind < 8; ++kind) {
        AxisFixture f;
        f.chart->RecalcWidthHeight(TRect{3, 5, 803, 405});
        // The lowest bit of kind inverts the axis and the pairs choose the conversion: 0 and 1
        // linear, 2 and 3 fast, 4 and 5 logarithmic, 6 and 7 a zero range.
        const bool inverted = kind & 1, fast = kind == 2 || kind == 3, log = kind == 4 || kind == 5, zero = kind >= 6;
        f.chart->Axes()->SetFastCalc(fast);
        for (TChartAxis* a : {f.chart->BottomAxis(), f.chart->LeftAxis()}) {
            a->SetInverted(inverted);
            a->SetLogarithmic(log);
            // The logarithmic kinds start at 0.1 because a logarithm needs a positive minimum; the
            // others start at -4, so that values of both signs fall inside.
            f.Scaled(a, log ? 0.1 : -4, zero ? (log ? 0.1 : -4) : 10);
            if (zero) {
                a->ScaleMinimum = a->ScaleMaximum = 2;
                a->InternalCalcRange();
            }
            // Each axis is asked for both directions, also the one it does not run in, since the
            // single-value calls accept that as well.
            for (bool horizontal : {true, false}) {
                // Results go to the odd places, from out + 1 in steps of 2, and the even ones must
                // keep their -7, which shows that the step is respected. With 215 values the last
                // write is to 1 + 2 * 214 = 429, the last of 430 places.
                std::vector<int> out(values.size() * 2, -7);
                a->CalcPosValues(horizontal, values.data(), int(values.size()), out.data() + 1, 2);
                for (size_t i = 0; i < values.size(); ++i) {
                    const int alone = horizontal ? a->CalcXPosValue(values[i]) : a->CalcYPosValue(values[i]);
                    EXPECT_EQ(out[2 * i + 1], alone) << "kind " << kind << ", value " << values[i];
                    EXPECT_EQ(out[2 * i], -7);
                }
            }
        }
    }
}

TEST(PlotAxis, LogarithmicConversions) {
    AxisFixture f;
    TChartAxis* x = f.chart->BottomAxis();
    // The positive range is set before the logarithm is switched on, because that switch refuses
    // negative limits.
    x->SetMinMax(1, 10000);
    x->SetLogarithmic(true);
    f.Scaled(x, 1, 10000);
    EXPECT_EQ(x->CalcXPosValue(1), 100);
    // Equal ratios take equal distances: 100 is two of the four decades from 1 to 10000, so it
    // lies at 100 + 2 / 4 * 400 = 300.
    EXPECT_EQ(x->CalcXPosValue(100), 300);
    EXPECT_EQ(x->CalcXPosValue(10000), 500);
    EXPECT_EQ(x->CalcXPosValue(0), x->StartPixel);   // the low end
    EXPECT_NEAR(x->CalcPosPoint(300), 100, 1e-9);
    EXPECT_EQ(x->CalcPosPoint(100), 1);
    TChartAxis* y = f.chart->LeftAxis();
    y->SetMinMax(1, 100);
    y->SetLogarithmic(true);
    f.Scaled(y, 1, 100);
    EXPECT_EQ(y->CalcYPosValue(10), 150);
    // Values of 0 or less have no logarithm and go to the low end, which on a vertical axis is
    // EndPixel, at the bottom.
    EXPECT_EQ(y->CalcYPosValue(-5), y->EndPixel);
    EXPECT_EQ(y->CalcPosPoint(y->StartPixel), 100);
    // A size of 10 is one decade of the two on this axis, half of its 200 pixels.
    EXPECT_EQ(y->CalcSizeValue(10), 100);
}

TEST(PlotAxis, LogarithmicAxisKeepsAMinimumOfZero) {
    AxisFixture f;
    auto* s = new TChartSeries(nullptr);
    f.chart->AddSeries(s);
    s->AddXY(0, 0);
    s->AddXY(1, 0.5);
    s->AddXY(2, 1000);
    TChartAxis* y = f.chart->LeftAxis();
    y->SetLogarithmic(true);
    y->InternalCalcPositions();
    y->AdjustMaxMin();
    // The scale keeps its minimum; its logarithm counts as 0.
    EXPECT_EQ(y->ScaleMinimum, 0);
    EXPECT_EQ(y->ScaleMaximum, 1000);
    EXPECT_EQ(y->LogMinimum, 0);
    // With the minimum's logarithm taken as 0 the scale starts, in effect, at 1; so 1 and 0 share
    // the bottom pixel.
    EXPECT_EQ(y->CalcYPosValue(1), y->EndPixel);
    EXPECT_EQ(y->CalcYPosValue(0), y->EndPixel);
    // Turning it on over negative values is refused.
    s->AddXY(3, -1);
    // The logarithm is switched off first, so that switching it on has to look at the range again,
    // which now goes down to -1.
    y->SetLogarithmic(false);
    try {
        y->SetLogarithmic(true);
        FAIL();
    } catch (const AxisException& e) {
        EXPECT_EQ(e.Message, "Logarithmic Axis Min and Max values should be >= 0");
    }
    EXPECT_FALSE(y->Logarithmic());
}

TEST(PlotAxis, DepthAxisCountsFromTheFront) {
    AxisFixture f;
    f.chart->Width3D = 40;
    TChartAxis* z = f.chart->DepthAxis();
    z->SetMinMax(0, 4);
    z->InternalCalcPositions();
    z->AdjustMaxMin();
    EXPECT_EQ(z->StartPixel, 0);
    // Four units over a depth of 40 pixels make 10 a unit. Inverted, the same value is counted
    // from the back: 40 - 10 = 30.
    EXPECT_EQ(z->CalcXPosValue(1), 10);
    EXPECT_EQ(z->CalcYPosValue(1), 10);
    z->SetInverted(true);
    // Inverting the depth axis inverts the top depth axis along with it.
    EXPECT_TRUE(f.chart->DepthTopAxis()->Inverted());
    EXPECT_EQ(z->CalcXPosValue(1), 30);
}

TEST(PlotAxis, NextNiceStepTable) {
    // Exact: each power of ten is applied to the step itself, so a step is the nice
    // number's own double (0.1 x (0.1 x 5) is 0.05), never a few units off in the last place.
    const std::pair<double, double> cases[] = {{1, 2},      {2, 5},       {7, 10},       {0.03, 0.05},
                                               {45, 50},    {5, 10},      {0.2, 0.5},    {1.0 / 21, 0.05},
                                               {1.0 / 11, 0.1}, {1.0 / 18, 0.1}};
    // The step is larger than the number given, even when that is nice already: 1 goes to 2 and 5
    // to 10. A caller looking for a bigger step therefore always moves on.
    for (auto [x, step] : cases) EXPECT_EQ(NextNiceStep(x), step) << x;
    EXPECT_EQ(NextNiceStep(std::numeric_limits<double>::infinity()), 1);
}

TEST(PlotAxis, LabelIncrementGrowsToANiceStep) {
    AxisFixture f;
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 0, 100);
    // The 33 pixels are the 30 asked for plus 10% separation, and 400 / 33 leaves room for 12
    // labels. 100 / 13 is about 7.7, whose next nice step is 10.
    EXPECT_EQ(x->CalcXYIncrement(30), 10);   // 33 px labels, 12 fit, 100/13 grows to 10
    x->SetLabelsSeparation(0);   // no growing: 12 labels keep 100 / 13
    EXPECT_DOUBLE_EQ(x->CalcLabelsIncrement(12), 100.0 / 13);
    x->SetLabelsSeparation(10);
    x->SetDesiredIncrement(25);
    // The wished increment is used as it is while its labels fit: 25 units are 100 pixels, well
    // over 33.
    EXPECT_EQ(x->CalcXYIncrement(30), 25);
    // With no room for a label the smallest increment is the answer, whatever increment was wished
    // for.
    EXPECT_EQ(x->CalcLabelsIncrement(0), MinAxisIncrement);
}

TEST(PlotAxis, DateTimeIncrementFollowsTheStepTable) {
    AxisFixture f;
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 45000, 45010);
    // No series is there to bring date values, so the flag is set by hand. Dates count in days:
    // ten days over 5 labels give steps of 2, over 10 labels steps of 1.
    x->ScaleIsDateTime = true;
    EXPECT_DOUBLE_EQ(x->CalcLabelsIncrement(5), 2);
    EXPECT_DOUBLE_EQ(x->CalcLabelsIncrement(10), 1);
    EXPECT_DOUBLE_EQ(x->CalcLabelsIncrement(0), DateTimeStep[dtOneMicroSecond]);
}

TEST(PlotAxis, IncrementLoopsEndOnBadRangesAndBases) {
    AxisFixture f;
    TChartAxis* x = f.Scaled(f.chart->BottomAxis(), 0, 100);
    x->ScaleRange = NAN;
    EXPECT_EQ(x->CalcLabelsIncrement(10), 1);
    x->ScaleRange = std::numeric_limits<double>::infinity();
    // Finite and infinite answers both pass; what matters is that the call returns and does not
    // give NaN.
    EXPECT_TRUE(std::isfinite(x->CalcLabelsIncrement(10)) || std::isinf(x->CalcLabelsIncrement(10)));
    // A base below one used to shrink the step for ever.
    TChartAxis* y = f.chart->LeftAxis();
    y->SetMinMax(1, 1e6);
    y->SetLogarithmic(true);
    y->SetLogarithmicBase(0.5);
    f.Scaled(y, 1, 1e6);
    const double i = y->CalcLabelsIncrement(5);
    // The range divided by the step must come to no more than the 5 labels asked for. A NaN would
    // fail both comparisons.
    EXPECT_GE(std::round(y->ScaleRange / i), 0);
    EXPECT_LE(std::round(y->ScaleRange / i), 5);
}

TEST(PlotAxis, RectangleHelpersByOrientationAndSide) {
    AxisFixture f;
    const TRect r{10, 20, 110, 220};
    EXPECT_EQ(f.chart->BottomAxis()->GetRectangleEdge(r), 220);
    EXPECT_EQ(f.chart->TopAxis()->GetRectangleEdge(r), 20);
    EXPECT_EQ(f.chart->LeftAxis()->GetRectangleEdge(r), 10);
    EXPECT_EQ(f.chart->RightAxis()->GetRectangleEdge(r), 110);
    // Inflating moves away from the plot, so the sign depends on the side: top and left subtract
    // the 5, bottom adds it.
    EXPECT_EQ(f.chart->TopAxis()->InflateAxisPos(50, 5), 45);
    EXPECT_EQ(f.chart->LeftAxis()->InflateAxisPos(50, 5), 45);
    EXPECT_EQ(f.chart->BottomAxis()->InflateAxisPos(50, 5), 55);
    TRect q = r;
    f.chart->RightAxis()->InflateAxisRect(q, 7);
    // InflateAxisRect works on the rectangle instead and takes the room from the axis's own side:
    // 110 - 7 = 103.
    EXPECT_EQ(q.Right, 103);
    TChartAxis* b = f.chart->BottomAxis();
    b->SetPositionPercent(10);
    // A percentage is taken of the rectangle's height and moves the bottom axis inwards: 10% of
    // 200 is 20, so 220 becomes 200. In pixels the same 10 gives 210.
    EXPECT_EQ(b->ApplyPosition(220, r), 200);
    b->SetPosUnits(muPixels);
    EXPECT_EQ(b->ApplyPosition(220, r), 210);
    // Axis line 2 wide + 1, ticks 4.
    EXPECT_EQ(b->SizeTickAxis(), 7);
}

TEST(PlotAxis, CalcRectTakesRoomForTitleLabelsAndTicks) {
    AxisFixture f;
    TChartAxis* b = f.chart->BottomAxis();
    b->Title()->SetCaption("t");
    // Fixed sizes for title and labels keep the positions below independent of the font.
    b->SetTitleSize(15);
    b->SetLabelsSize(20);
    TRect r{10, 20, 410, 320};
    // With true the room is taken inwards from the outer edge, title first: 320 - 15 = 305, 305 -
    // 20 = 285, 285 - 7 = 278.
    b->CalcRect(r, true);
    EXPECT_EQ(b->TitlePos, 305);
    EXPECT_EQ(b->LabelsPos, 285);
    EXPECT_EQ(r.Bottom, 278);   // title 15, labels 20, axis line 3 and ticks 4
    TRect inner = r;
    // With false the same places are found outwards from the inner rectangle: 278, then 278 + 7 =
    // 285, then 285 + 20 = 305. Both ways have to agree.
    b->CalcRect(inner, false);
    EXPECT_EQ(b->AxisLinePos, 278);
    EXPECT_EQ(b->LabelsPos, 285);
    EXPECT_EQ(b->TitlePos, 305);
    // Alternating labels stand in two rows, which doubles the 20.
    b->SetLabelsAlternate(true);
    EXPECT_EQ(b->SizeLabels(), 40);
    TChartAxis* right = f.chart->RightAxis();
    right->SetLabelsSize(30);
    TRect q{10, 20, 410, 320};
    right->CalcRect(q, true);
    // Without a title just the 30 for the labels and the 7 for axis line and ticks are taken.
    EXPECT_EQ(q.Right, 410 - 30 - 7);
    EXPECT_EQ(right->LabelsPos, 380);
    // The click area runs from the labels to the axis line and a little beyond.
    b->StartPixel = 10;
    b->EndPixel = 410;
    const TRect area = b->AxisRect();
    EXPECT_EQ(area.Top, 278 - PlotAxisClickGap);
    EXPECT_EQ(area.Bottom, 285);
}

TEST(PlotAxis, ScrollMovesFixedRange) {
    AxisFixture f;
    TChartAxis* x = f.chart->BottomAxis();
    x->SetMinMax(0, 10);
    x->Scroll(5);
    EXPECT_EQ(x->Minimum(), 5);
    EXPECT_EQ(x->Maximum(), 15);
    auto* s = new TChartSeries(nullptr);
    f.chart->AddSeries(s);
    s->AddXY(0, 1);
    s->AddXY(12, 1);
    // The second argument ties the scroll to the data: the series ends at 12, already below the
    // maximum of 15, so the range stays put.
    x->Scroll(5, true);   // the series ends below the maximum: no scroll
    EXPECT_EQ(x->Maximum(), 15);
    // The other way there is still data below the minimum of 5, so the range moves back to 0 to
    // 10.
    x->Scroll(-5, true);
    EXPECT_EQ(x->Minimum(), 0);
}

TEST(PlotAxis, DeletingACustomAxisMovesItsSeriesBack) {
    AxisFixture f;
    // The constructor enters the axis in the chart's custom axes by itself.
    auto* custom = new TChartAxis(f.chart.get());
    EXPECT_TRUE(custom->IsCustom());
    EXPECT_FALSE(f.chart->LeftAxis()->IsCustom());
    EXPECT_EQ(f.chart->CustomAxes()->Count(), 1);
    auto* s = new TChartSeries(nullptr);
    f.chart->AddSeries(s);
    s->SetCustomVertAxis(custom);
    EXPECT_EQ(s->GetVertAxis(), custom);
    // The series still points at this axis, so its deletion has to hand the series back to the
    // left axis; otherwise GetVertAxis would return a dangling pointer.
    delete custom;
    EXPECT_EQ(s->VertAxis(), aLeftAxis);
    EXPECT_EQ(s->GetVertAxis(), f.chart->LeftAxis());
    EXPECT_EQ(f.chart->CustomAxes()->Count(), 0);
    EXPECT_EQ(f.chart->Axes()->Count(), 6);
}

}  // namespace

TEST(PlotAxis, LabelTextsFollowTheFormatTheSeparatorsAndTheValue) {
    // Label texts are kept between redraws: each must still be the value's
    // text in the format and with the separators in force when it is asked.
    AxisFixture f;
    TChartAxis* a = f.chart->LeftAxis();
    // The separators are global to the process, so they are saved here and put back at the end for
    // the tests that follow.
    const char savedDecimal = DecimalSeparator, savedThousand = ThousandSeparator;
    struct Step { const char* format; char decimal, thousand; double value; };
    // Neighbouring steps differ in as little as one thing: a plain repeat, a new format, new
    // separators under the same format. 0.0 and -0.0 compare equal, so a kept text found by
    // comparing values could serve the wrong one.
    const Step steps[] = {
        {"0.0", '.', ',', 1.5},       {"0.0", '.', ',', 1.5},      {"0.00", '.', ',', 1.5},
        {"0.00", ',', '.', 1.5},      {"#,##0.##", ',', '.', 1234.5}, {"#,##0.##", '.', ' ', 1234.5},
        {"0.0", '.', ',', 0.0},       {"0.0", '.', ',', -0.0},     {"0;(0)", '.', ',', -2.0},
    };
    for (const Step& s : steps) {
        // The separators change after the format is set, so dropping the kept texts in this setter
        // would not be enough; LabelValue has to notice the separators itself.
        a->SetAxisValuesFormat(s.format);
        DecimalSeparator = s.decimal;
        ThousandSeparator = s.thousand;
        EXPECT_EQ(a->LabelValue(s.value), FormatFloat(s.format, s.value)) << s.format << " " << s.value;
    }
    // More values than are kept, twice over: each text stays its own value's.
    a->SetAxisValuesFormat("0.##");
    DecimalSeparator = '.';
    // The second round asks again for values whose texts may have been kept or pushed out in the
    // first; either way the text must match a fresh FormatFloat.
    for (int round = 0; round < 2; ++round)
        for (int t = 0; t < 120; ++t) ASSERT_EQ(a->LabelValue(t * 0.25), FormatFloat("0.##", t * 0.25)) << t;
    DecimalSeparator = savedDecimal;
    ThousandSeparator = savedThousand;
}
