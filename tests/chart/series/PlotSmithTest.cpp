// The Smith series: impedance to pixel and back (with the two points that
// have no image), the line broken at such a point, the grid of resistance
// circles and reactance arcs and what hides it, the shared circle of two
// series, the grid pens kept on the axes, and the sample values.
#include "chart/series/PlotSmith.h"

#include "chart/engine/Chart.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"
#include "tests/chart/series/RecordedChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The unit circle fills the chart rectangle: centre (110, 110), radii 100
// (the reactance labels, which would take room, are off).
struct SmithChart : RecordedChart {
    SmithChart() { chart->LeftAxis()->SetLabels(false); }
    TSmithSeries* AddSmith(std::initializer_list<std::pair<double, double>> points) {
        auto* s = Add<TSmithSeries>();
        s->Pen()->SetColor(clRed);
        s->Pointer()->SetVisible(false);
        for (auto [r, x] : points) s->AddPoint(r, x);
        return s;
    }
};

}  // namespace

TEST(PlotSmith, ImpedanceToPixelAndBack) {
    SmithChart c;
    auto* s = c.AddSmith({{1, 0}});
    c.Draw(s);
    ASSERT_EQ(s->CircleXCenter(), 110);
    ASSERT_EQ(s->XRadius(), 100);
    struct Case {
        double r, x;
        bool ok;
        TPoint at;
    } cases[] = {
        {0, 0, true, {10, 110}},    // the left end of the diameter
        {1, 0, true, {110, 110}},   // the centre
        {1, 1, true, {130, 70}},    // 0.2 + 0.4i, on the circle r = 1
        {0, 1, true, {110, 10}},    // the top of the outer circle
        {0, -1, true, {110, 210}},
        {1e6, 0, true, {210, 110}},  // a huge resistance reaches the right end
        {-1, 0, false, {110, 110}},  // z = -1 has no reflection coefficient
    };
    for (const Case& k : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(s->ZToPos(k.r, k.x, x, y), k.ok) << k.r << " " << k.x;
        EXPECT_EQ(TPoint(x, y), k.at) << k.r << " " << k.x;
    }
    double r, x;
    ASSERT_TRUE(s->PosToZ(130, 70, r, x));
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(x, 1, 1e-12);
    ASSERT_TRUE(s->PosToZ(10, 110, r, x));
    EXPECT_NEAR(r, 0, 1e-12);
    EXPECT_NEAR(x, 0, 1e-12);
    // The right end of the diameter is an infinite impedance.
    EXPECT_FALSE(s->PosToZ(210, 110, r, x));
    EXPECT_TRUE(std::isinf(r));
}

TEST(PlotSmith, LineBreaksAtAPointWithoutImage) {
    SmithChart c;
    auto* s = c.AddSmith({{0, 0}, {1, 0}, {-1, 0}, {1, 1}, {0, 1}});
    c.Draw(s);
    std::vector<std::vector<int>> lines;
    for (const DrawCall& l : c.canvas->Of("Line"))
        if (l.Pen == clRed) lines.push_back({l.Args[0], l.Args[1], l.Args[2], l.Args[3]});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<int>{10, 110, 110, 110}));
    EXPECT_EQ(lines[1], (std::vector<int>{130, 70, 110, 10}));
    // Pointers and clicks leave the point out too.
    s->Pointer()->SetVisible(true);
    c.Draw(s);
    EXPECT_EQ(s->Clicked(131, 71), 3);
    EXPECT_EQ(s->Clicked(110, 110), 1);
}

TEST(PlotSmith, GridOfCirclesAndArcsAndWhatHidesIt) {
    SmithChart c;
    auto* s = c.AddSmith({{1, 0}});
    c.Draw(s);
    // The outer circle and seven resistance circles, each touching the right end.
    const auto ellipses = c.canvas->Of("Ellipse");
    ASSERT_EQ(ellipses.size(), 8u);
    EXPECT_EQ(ellipses[0].Args[0], 10);
    for (size_t k = 1; k < ellipses.size(); ++k) EXPECT_EQ(ellipses[k].Args[2], 210);
    EXPECT_EQ(ellipses[4].Args[0], 110);  // r = 1 passes through the centre
    // Two arcs for each reactance but 0, which is the diameter.
    EXPECT_EQ(c.canvas->Count("Arc"), 22);
    EXPECT_EQ(c.canvas->Count("HLine3D"), 1);
    // Resistance labels (the horizontal axis' labels are on).
    EXPECT_EQ(c.canvas->Count("Text"), 7);

    c.canvas->Clear();
    c.chart->LeftAxis()->SetVisible(false);
    c.Draw(s);
    EXPECT_EQ(c.canvas->Count("Arc"), 0);
    EXPECT_EQ(c.canvas->Count("Ellipse"), 8);

    c.canvas->Clear();
    c.chart->LeftAxis()->SetVisible(true);
    c.chart->SetAxisBehind(false);
    c.Draw(s);
    EXPECT_EQ(c.canvas->Count("Arc"), 0);
    EXPECT_EQ(c.canvas->Count("Ellipse"), 1);
}

TEST(PlotSmith, LabelsRoomIsGivenBackAndTwoSeriesShareTheCircle) {
    SmithChart c;
    c.chart->LeftAxis()->SetLabels(true);
    auto* s = c.AddSmith({{1, 0}});
    auto* t = c.AddSmith({{2, 0}});
    const TRect before = c.chart->ChartRect;
    c.Draw(s);
    EXPECT_LT(s->YRadius(), 100);
    EXPECT_EQ(c.chart->ChartRect, before);
    c.canvas->Clear();
    c.Draw(t);
    EXPECT_EQ(t->CircleRect(), s->CircleRect());
    EXPECT_EQ(c.canvas->Count("Ellipse"), 0);  // the first series drew circle and grid
    EXPECT_EQ(c.canvas->Count("Arc"), 0);
}

TEST(PlotSmith, GridSettingsLiveOnTheAxesAndSamples) {
    SmithChart c;
    auto* s = c.AddSmith({});
    TChartPen pen;
    pen.SetColor(clLime);
    pen.SetWidth(3);
    s->SetRCirclePen(&pen);
    EXPECT_EQ(s->RCirclePen(), c.chart->BottomAxis()->Grid());
    EXPECT_EQ(s->RCirclePen()->Color(), clLime);
    EXPECT_EQ(s->RCirclePen()->Width(), 3);
    s->SetCLabels(false);
    EXPECT_FALSE(c.chart->LeftAxis()->Labels());
    EXPECT_EQ(s->CLabelsFont(), c.chart->LeftAxis()->LabelsFont());
    TSmithSeries alone(nullptr);
    EXPECT_TRUE(alone.CLabels());
    EXPECT_EQ(alone.CCirclePen(), alone.Pen());
    EXPECT_EQ(alone.GetXCircleLabel(0.5), "0.5i");

    s->AddSampleValues(5);
    ASSERT_EQ(s->Count(), 5);
    // The first point's random reactance part has a limit of 0: it is 0.
    EXPECT_DOUBLE_EQ(s->XValue(0), 0);
    EXPECT_DOUBLE_EQ(s->YValue(0), 3.8 / 5);
    EXPECT_DOUBLE_EQ(s->XValue(4), 6.5 * 4 / 5);
}

TEST(PlotSmith, StreamKeepsSettingsAndPoints) {
    SeriesForm form;
    auto* s = form.Add<TSmithSeries>("Smith1");
    s->SetImagSymbol("j");
    s->CirclePen()->SetWidth(2);
    s->AddPoint(2, 0.5);
    s->AddPoint(0.5, -1);
    s->DataIsManual = true;
    const std::string text = ComponentToText(form.form.get());
    RegisterFormResource("TSmithStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TSmithStreamForm", &back);
    auto* r = dynamic_cast<TSmithSeries*>(back.FindComponent("Smith1"));
    ASSERT_TRUE(r) << text;
    EXPECT_EQ(r->ImagSymbol(), "j");
    EXPECT_EQ(r->CirclePen()->Width(), 2);
    ASSERT_EQ(r->Count(), 2);
    // The points keep the order they were added in.
    EXPECT_EQ(r->ResistanceValues()->Value(0), 2);
    EXPECT_EQ(r->ReactanceValues()->Value(1), -1);
    EXPECT_EQ(r->ResistanceValues()->Name(), "Resistance");
}

// A chart at its real size on a shown form, read back from the window.
class SmithOnAForm : public ChartOnAForm {};

TEST_F(SmithOnAForm, EverySegmentShowsInEveryThreeDView) {
    auto* chart = NewChartOnForm();
    auto* s = new TSmithSeries(FForm);
    chart->AddSeries(s);
    s->SetSeriesColor(clRed);
    s->Pointer()->SetVisible(false);
    const double points[][2] = {{0, 0.5}, {0.8, 0.5}, {2, 0.5}, {3, 0.2}};
    for (const auto& p : points) s->AddPoint(p[0], p[1]);
    FForm->Show();
    auto redNear = [&](const TPoint& p) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                n += GetWindowPixel(FForm->Handle(), p.x + dx, p.y + dy) == static_cast<COLORREF>(ColorToRGB(clRed));
        return n;
    };
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 1; i < 4; ++i) {
            int x0, y0, x1, y1;
            ASSERT_TRUE(s->ZToPos(points[i - 1][0], points[i - 1][1], x0, y0));
            ASSERT_TRUE(s->ZToPos(points[i][0], points[i][1], x1, y1));
            const TPoint mid = chart->Canvas3D()->Calculate3DPosition((x0 + x1) / 2, (y0 + y1) / 2, s->StartZ);
            EXPECT_GT(redNear(mid), 0) << "rotation " << v.rotation << (v.is3D ? " 3D" : " 2D") << ", segment " << i;
        }
    }
}

// The grid's settings are settings of the series as well as of its axes:
// a Smith chart saved from the form writes them with the series, and a file
// that sets them there reads back onto the axes.
TEST_F(SmithOnAForm, GridSettingsAreSavedWithTheSeries) {
    RegisterClasses({TChart::StaticClass(), TSmithSeries::StaticClass()});
    auto* chart = NewChartOnForm();
    static_cast<TComponent*>(FForm)->SetName("SmithForm");
    static_cast<TComponent*>(chart)->SetName("Chart1");
    auto* s = new TSmithSeries(FForm);
    s->SetName("Smith1");
    chart->AddSeries(s);
    s->AddPoint(1, 1);
    s->SetCLabels(false);
    FForm->Show();
    Settle();
    const std::string text = ComponentToText(FForm);
    const size_t series = text.find("object Smith1");
    ASSERT_NE(series, std::string::npos) << text;
    EXPECT_NE(text.find("CLabels = False", series), std::string::npos) << text;
    EXPECT_NE(text.find("RLabels = True", series), std::string::npos) << text;

    std::string edited = text;
    const size_t at = edited.find("CLabels = False", series);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, 15, "CLabels = True");
    RegisterFormResource("TSmithGridForm", edited.c_str());
    TForm back(nullptr);
    ReadComponentRes("TSmithGridForm", &back);
    auto* r = dynamic_cast<TSmithSeries*>(back.FindComponent("Smith1"));
    ASSERT_TRUE(r) << edited;
    EXPECT_TRUE(r->CLabels());
    EXPECT_TRUE(r->ParentChart()->LeftAxis()->Labels());
}
