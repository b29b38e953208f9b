// The box plot: quartiles, fences and adjacent points (one sample, unsorted
// samples, a sample on a fence), outlier markers, the box, median and
// whiskers of the upright and the lying box (on the box in 3D views, with
// inverted axes), statistics kept for an empty series and set by the
// program, and the sample values.
#include "chart/series/PlotBoxPlot.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"
#include "tests/chart/series/RecordedChart.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PlotBoxPlot, StatisticsOfTheExamples) {
    struct Case {
        std::vector<double> samples;
        double median, q1, q3, fence1, fence3, adjacent1, adjacent3;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 2.75, 7.25, -4, 14, 1, 9},
        {{1, 2, 3, 4, 5, 6, 7, 8, 100}, 5, 2.75, 7.25, -4, 14, 1, 8},
        {{9, 1, 5, 3, 7, 2, 8, 4, 6}, 5, 2.75, 7.25, -4, 14, 1, 9},   // in any order
        {{1, 2}, 1.5, 1, 2, -0.5, 3.5, 1, 2},
        {{5}, 5, 5, 5, 5, 5, 5, 5},                                   // one sample: nothing past it
        {{-4, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 2.75, 7.25, -4, 14, -4, 9},  // a sample on the fence is adjacent
    };
    for (const Case& k : cases) {
        TBoxStatistics s;
        std::vector<double> work;
        ASSERT_TRUE(CalcBoxStatistics(k.samples.data(), static_cast<int>(k.samples.size()), 1.5, s, work));
        EXPECT_DOUBLE_EQ(s.Median, k.median) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.Quartile1, k.q1) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.Quartile3, k.q3) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.InnerFence1, k.fence1) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.InnerFence3, k.fence3) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.AdjacentPoint1, k.adjacent1) << k.samples[0];
        EXPECT_DOUBLE_EQ(s.AdjacentPoint3, k.adjacent3) << k.samples[0];
    }
    TBoxStatistics s;
    s.Median = 42;
    std::vector<double> work;
    EXPECT_FALSE(CalcBoxStatistics(nullptr, 0, 1.5, s, work));
    EXPECT_EQ(s.Median, 42);
}

TEST(PlotBoxPlot, OutliersAndOuterFences) {
    TBoxSeries s(nullptr);
    for (double v : {1, 2, 3, 4, 5, 6, 7, 8, 100}) s.Add(v);
    s.RecalcStats();
    EXPECT_DOUBLE_EQ(s.OuterFence1(), -10.75);
    EXPECT_DOUBLE_EQ(s.OuterFence3(), 20.75);
    EXPECT_EQ(s.OutlierMarker(100), s.ExtrOut());
    EXPECT_EQ(s.OutlierMarker(15), s.MildOut());
    EXPECT_EQ(s.OutlierMarker(-10.75), s.MildOut());
    EXPECT_EQ(s.OutlierMarker(-11), s.ExtrOut());
    EXPECT_EQ(s.OutlierMarker(14), nullptr);
    EXPECT_EQ(s.OutlierMarker(-4), nullptr);
    // The samples keep the order they were added in.
    EXPECT_EQ(s.SampleValues()->Value(8), 100);
    EXPECT_EQ(s.SampleValues()->Name(), "Samples");
}

TEST(PlotBoxPlot, BoxMedianAndWhiskersOfTheUprightBox) {
    RecordedChart c;
    auto* s = c.Add<TBoxSeries>();
    s->SetPosition(50);
    s->Box()->SetVisible(false);  // the lines alone
    for (double v : {10, 20, 30, 40, 50, 60, 70, 80, 90}) s->Add(v);
    c.Draw(s);
    EXPECT_DOUBLE_EQ(s->Quartile1(), 27.5);
    const int x = s->CalcXPosValue(50), h = s->Box()->HorizSize();
    const auto hlines = c.canvas->Of("HLine");
    const auto vlines = c.canvas->Of("VLine");
    ASSERT_EQ(hlines.size(), 3u);
    ASSERT_EQ(vlines.size(), 2u);
    // The median across the box, then each whisker with its cap.
    EXPECT_EQ(hlines[0].Args, (std::vector<int>{x - h, x + h, s->CalcYPosValue(50)}));
    EXPECT_EQ(vlines[0].Args, (std::vector<int>{x, s->CalcYPosValue(27.5), s->CalcYPosValue(10)}));
    EXPECT_EQ(hlines[1].Args, (std::vector<int>{x - h, x + h, s->CalcYPosValue(10)}));
    EXPECT_EQ(vlines[1].Args, (std::vector<int>{x, s->CalcYPosValue(72.5), s->CalcYPosValue(90)}));
    EXPECT_EQ(s->MinXValue(), 50);
    EXPECT_EQ(s->MaxXValue(), 50);
}

TEST(PlotBoxPlot, LyingBoxDrawsAcrossTheVerticalPosition) {
    RecordedChart c;
    auto* s = c.Add<THorizBoxSeries>();
    s->SetPosition(40);
    s->Box()->SetVisible(false);
    s->MedianPen()->SetVisible(false);
    for (double v : {10, 20, 30, 40, 50, 60, 70, 80, 90}) s->Add(v);
    EXPECT_FALSE(s->MandatoryIsY());
    EXPECT_EQ(s->MinYValue(), 40);
    c.Draw(s);
    const int y = s->CalcYPosValue(40), h = s->Box()->HorizSize();
    const auto hlines = c.canvas->Of("HLine");
    ASSERT_EQ(hlines.size(), 2u);
    EXPECT_EQ(hlines[0].Args, (std::vector<int>{s->CalcXPosValue(27.5), s->CalcXPosValue(10), y}));
    const auto vlines = c.canvas->Of("VLine");
    ASSERT_EQ(vlines.size(), 2u);
    EXPECT_EQ(vlines[1].Args, (std::vector<int>{s->CalcXPosValue(90), y - h, y + h}));
}

TEST(PlotBoxPlot, EmptySeriesKeepsItsStatisticsAndDrawsNoBox) {
    RecordedChart c;
    auto* s = c.Add<TBoxSeries>();
    s->SetPosition(50);
    for (double v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) s->Add(v);
    c.Draw(s);
    EXPECT_EQ(s->Median(), 5);
    s->Clear();
    s->DoBeforeDrawValues();
    EXPECT_EQ(s->Median(), 5);  // nothing to compute from
    c.canvas->Clear();
    s->DrawAllValues();
    EXPECT_TRUE(c.canvas->Calls.empty());

    // With custom values the box follows the program's statistics.
    s->SetUseCustomValues(true);
    s->SetQuartile1(20);
    s->SetQuartile3(60);
    s->SetMedian(30);
    s->SetAdjacentPoint1(10);
    s->SetAdjacentPoint3(80);
    s->Box()->SetVisible(false);
    s->DrawAllValues();
    const auto hlines = c.canvas->Of("HLine");
    ASSERT_EQ(hlines.size(), 3u);
    EXPECT_EQ(hlines[0].Args[2], s->CalcYPosValue(30));
    for (double v : {1, 2, 3}) s->Add(v);
    c.Draw(s);
    EXPECT_EQ(s->Median(), 30);
}

TEST(PlotBoxPlot, SampleValues) {
    TBoxSeries s(nullptr);
    s.AddSampleValues(10);
    ASSERT_EQ(s.Count(), 9);
    const double c = -s.YValue(0);
    EXPECT_GT(c, 0);
    EXPECT_DOUBLE_EQ(s.YValue(1), c * 2 / 10);
    EXPECT_DOUBLE_EQ(s.YValue(7), c * 8 / 10);
    EXPECT_DOUBLE_EQ(s.YValue(8), 2 * c);
}

TEST(PlotBoxPlot, StreamKeepsSettingsAndSamples) {
    SeriesForm form;
    auto* s = form.Add<TBoxSeries>("Box1");
    s->SetPosition(3.5);
    s->SetWhiskerLength(2);
    s->SetUseCustomValues(true);
    s->MildOut()->SetStyle(psDiamond);
    s->ExtrOut()->SetStyle(psRectangle);   // the pointer's stream default, not the marker's
    s->MedianPen()->SetVisible(false);
    for (double v : {3, 1, 2}) s->Add(v);
    s->DataIsManual = true;
    auto* h = form.Add<THorizBoxSeries>("Box2");
    h->Add(5);
    h->DataIsManual = true;
    const std::string text = ComponentToText(form.form.get());
    RegisterFormResource("TBoxStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TBoxStreamForm", &back);
    auto* r = dynamic_cast<TBoxSeries*>(back.FindComponent("Box1"));
    auto* r2 = dynamic_cast<THorizBoxSeries*>(back.FindComponent("Box2"));
    ASSERT_TRUE(r && r2) << text;
    EXPECT_EQ(r->Position(), 3.5);
    EXPECT_EQ(r->WhiskerLength(), 2);
    EXPECT_TRUE(r->UseCustomValues());
    EXPECT_EQ(r->MildOut()->Style(), psDiamond);
    EXPECT_EQ(r->ExtrOut()->Style(), psRectangle);
    EXPECT_EQ(r2->ExtrOut()->Style(), psStar);
    EXPECT_FALSE(r->MedianPen()->Visible());
    ASSERT_EQ(r->Count(), 3);
    EXPECT_EQ(r->SampleValues()->Value(0), 3);  // in the order added
    ASSERT_EQ(r2->Count(), 1);
    EXPECT_EQ(r2->SampleValues()->Value(0), 5);
}

// The statistics are kept between drawings of the same samples; every kind
// of change to the samples (or the whisker length) gives the statistics a
// fresh computation gives, and a median set by the program is replaced.
TEST(PlotBoxPlot, KeptStatisticsFollowEveryChange) {
    struct Change {
        const char* name;
        void (*apply)(TBoxSeries*);
    } changes[] = {
        {"value written", [](TBoxSeries* s) { s->SampleValues()->SetValue(4, 500); }},
        {"value set", [](TBoxSeries* s) { s->SetYValue(0, -300); }},
        {"appended", [](TBoxSeries* s) { s->Add(1000); }},
        {"deleted", [](TBoxSeries* s) { s->Delete(8); }},
        {"whisker", [](TBoxSeries* s) { s->SetWhiskerLength(0.5); }},
        {"median set", [](TBoxSeries* s) { s->SetMedian(-1); }},
        {"cleared and refilled",
         [](TBoxSeries* s) {
             s->Clear();
             for (double v : {7, 3, 5}) s->Add(v);
         }},
    };
    for (const Change& k : changes) {
        RecordedChart c;
        auto* s = c.Add<TBoxSeries>();
        for (double v : {9, 1, 5, 3, 7, 2, 8, 4, 6}) s->Add(v);
        c.Draw(s);
        c.Draw(s);
        EXPECT_EQ(s->Median(), 5) << k.name;
        k.apply(s);
        c.Draw(s);
        TBoxStatistics fresh;
        std::vector<double> work;
        ASSERT_TRUE(CalcBoxStatistics(s->SampleValues()->Values(), s->Count(), s->WhiskerLength(), fresh, work));
        EXPECT_EQ(s->Median(), fresh.Median) << k.name;
        EXPECT_EQ(s->Quartile1(), fresh.Quartile1) << k.name;
        EXPECT_EQ(s->Quartile3(), fresh.Quartile3) << k.name;
        EXPECT_EQ(s->InnerFence1(), fresh.InnerFence1) << k.name;
        EXPECT_EQ(s->OuterFence3(), fresh.OuterFence3) << k.name;
        EXPECT_EQ(s->AdjacentPoint1(), fresh.AdjacentPoint1) << k.name;
        EXPECT_EQ(s->AdjacentPoint3(), fresh.AdjacentPoint3) << k.name;
    }
}

#include "chart/engine/PlotFunctions.h"
#include "support/ChartOnAForm.h"

class PlotBoxPlotOnAForm : public ChartOnAForm {};

// A function over the whole of a source gives a box series a level line from
// the source's lowest to its highest X, as it gives a line series, not one
// point in the middle.
TEST_F(PlotBoxPlotOnAForm, WholeSourceFunctionGivesALevelLine) {
    TChart* chart = NewChartOnForm();
    auto* source = new TLineSeries(chart);
    chart->AddSeries(source);
    source->AddXY(1, 2);
    source->AddXY(3, 4);
    source->AddXY(7, 9);
    auto* box = new TBoxSeries(chart);
    chart->AddSeries(box);
    box->SetFunction(new TAveragePlotFunction(chart));
    box->SetDataSource(source);
    FForm->Show();
    Settle();
    ASSERT_EQ(box->Count(), 2);
    EXPECT_EQ(box->XValue(0), 1);
    EXPECT_EQ(box->XValue(1), 7);
    EXPECT_EQ(box->YValue(0), 5);
    EXPECT_EQ(box->YValue(1), 5);
}

// The whiskers stand on the box: at the start depth beside a flat box (the
// box's own default), at the middle depth beside a box drawn in 3D.
TEST_F(PlotBoxPlotOnAForm, WhiskersStandOnTheBoxInEveryThreeDView) {
    TChart* chart = NewChartOnForm();
    auto* s = new TBoxSeries(chart);
    chart->AddSeries(s);
    s->SetPosition(1);
    s->WhiskerPen()->SetColor(clRed);
    s->WhiskerPen()->SetWidth(2);
    for (double v : {10, 20, 30, 40, 50, 60, 70, 80, 90}) s->Add(v);
    chart->LeftAxis()->SetMinMax(0, 100);
    FForm->Show();
    for (bool box3D : {false, true}) {
        s->Box()->SetDraw3D(box3D);
        for (const View& v : Views) {
            if (!v.is3D) continue;
            ShowView(chart, v);
            const int z = box3D ? s->MiddleZ : s->StartZ;
            const int c = s->CalcXPosValue(1);
            // Half way up the upper whisker, and on its cap beside the line.
            for (const TPoint at : {TPoint(c, s->CalcYPosValue(81)), TPoint(c + 6, s->CalcYPosValue(90))}) {
                const TPoint p = chart->Canvas3D()->Calculate3DPosition(at, z);
                int red = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        red += GetWindowPixel(FForm->Handle(), p.x + dx, p.y + dy) == static_cast<COLORREF>(ColorToRGB(clRed));
                EXPECT_GT(red, 0) << (box3D ? "3D box" : "flat box") << ", rotation " << v.rotation << ", at "
                                  << at.x << "," << at.y;
            }
        }
    }
}

// An inverted axis turns the box over but leaves it on its position, round
// its median and between its whiskers.
TEST_F(PlotBoxPlotOnAForm, BoxStaysOnItsPositionWithInvertedAxes) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* upright = new TBoxSeries(chart);
    chart->AddSeries(upright);
    upright->SetPosition(30);
    auto* lying = new THorizBoxSeries(chart);
    chart->AddSeries(lying);
    lying->SetPosition(70);
    for (TCustomBoxSeries* s : {static_cast<TCustomBoxSeries*>(upright), static_cast<TCustomBoxSeries*>(lying)}) {
        s->Box()->Brush()->SetColor(clYellow);
        s->MedianPen()->SetVisible(false);
        for (double v : {52, 54, 56, 58, 60, 62, 64, 66, 68}) s->Add(v);
    }
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(0, 100);
    FForm->Show();
    const COLORREF yellow = ColorToRGB(clYellow);
    struct Case {
        bool horizInverted, vertInverted;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& k : cases) {
        chart->BottomAxis()->SetInverted(k.horizInverted);
        chart->LeftAxis()->SetInverted(k.vertInverted);
        Settle();
        const int h = upright->Box()->HorizSize() / 2;
        // Either side of the upright box's position line, half way up the box.
        const int x = upright->CalcXPosValue(30), y = upright->CalcYPosValue(60);
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), x - h, y), yellow) << k.horizInverted << k.vertInverted;
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), x + h, y), yellow) << k.horizInverted << k.vertInverted;
        // Above and below the lying box's position line.
        const int lx = lying->CalcXPosValue(60), ly = lying->CalcYPosValue(70);
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), lx, ly - h), yellow) << k.horizInverted << k.vertInverted;
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), lx, ly + h), yellow) << k.horizInverted << k.vertInverted;
    }
}

// The outlier markers are the chart's to repaint: changing either on a shown
// chart shows at once, as changing the box does.
TEST_F(PlotBoxPlotOnAForm, ChangingAnOutlierMarkerRepaintsTheChart) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TBoxSeries(chart);
    chart->AddSeries(s);
    s->SetPosition(1);
    s->SetColorEachPoint(false);
    s->SetSeriesColor(clRed);
    // 20 is a mild outlier (between the inner and outer fence), 100 an extreme one.
    for (double v : {1, 2, 3, 4, 5, 6, 7, 8, 20, 100}) s->Add(v);
    chart->LeftAxis()->SetMinMax(-10, 110);
    chart->LeftAxis()->Grid()->SetVisible(false);
    chart->BottomAxis()->Grid()->SetVisible(false);
    FForm->Show();
    Settle();
    const int x = s->CalcXPosValue(1);
    // The pixels round a sample's place unlike the back beside it.
    auto marked = [&](double v) {
        const int y = s->CalcYPosValue(v);
        const COLORREF back = GetWindowPixel(chart->Handle(), x + 40, y);
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) n += GetWindowPixel(chart->Handle(), x + dx, y + dy) != back;
        return n;
    };
    ASSERT_NE(s->OutlierMarker(20), s->OutlierMarker(100));
    for (auto [marker, value] : {std::pair{s->MildOut(), 20.0}, std::pair{s->ExtrOut(), 100.0}}) {
        SCOPED_TRACE(value);
        ASSERT_GT(marked(value), 0);
        marker->SetVisible(false);
        Settle();
        EXPECT_EQ(marked(value), 0) << "hidden marker still shown";
        marker->SetVisible(true);
        Settle();
        EXPECT_GT(marked(value), 0) << "shown marker not drawn";
    }
}

// A series without samples whose statistics the program sets draws the box
// those statistics give on a shown chart, as it does with samples.
TEST_F(PlotBoxPlotOnAForm, CustomStatisticsDrawTheBoxWithoutSamples) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TBoxSeries(chart);
    chart->AddSeries(s);
    s->SetPosition(1);
    s->Box()->Brush()->SetColor(clYellow);
    s->SetUseCustomValues(true);
    s->SetQuartile1(20);
    s->SetQuartile3(60);
    s->SetMedian(30);
    s->SetAdjacentPoint1(10);
    s->SetAdjacentPoint3(80);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(0, 2);
    FForm->Show();
    Settle();
    const COLORREF yellow = ColorToRGB(clYellow);
    const int x = s->CalcXPosValue(1) - 4;
    EXPECT_EQ(GetWindowPixel(chart->Handle(), x, s->CalcYPosValue(45)), yellow);
    EXPECT_NE(GetWindowPixel(chart->Handle(), x, s->CalcYPosValue(70)), yellow);
    // Without custom statistics there is nothing to draw.
    s->SetUseCustomValues(false);
    Settle();
    EXPECT_NE(GetWindowPixel(chart->Handle(), x, s->CalcYPosValue(45)), yellow);
}
