// The polar, radar and polar bar series: points by angle and radius on
// linear, inverted and logarithmic radius axes, the joining segments and the
// fan, spokes and rings (with their caps), angle labels, the radar's polygon
// and labels, clicks, the labels' room given back after drawing, the
// stream form, and the round series' rounded point offsets.
#include "chart/series/PlotPolar.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/ComponentStream.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"
#include "tests/chart/series/RecordedChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A polar chart whose circle fills the chart rectangle: centre (110, 110),
// radii 100, radius axis 0..100, no grid and no axes unless a test wants them.
struct PolarChart : RecordedChart {
    explicit PolarChart(bool is3D = false) : RecordedChart(is3D) {
        chart->LeftAxis()->Grid()->SetVisible(false);
        chart->BottomAxis()->Grid()->SetVisible(false);
        chart->SetAxisVisible(false);
    }
    template <class S>
    S* AddPolar(std::initializer_list<std::pair<double, double>> points) {
        S* s = Add<S>();
        s->Pen()->SetColor(clRed);
        s->Pointer()->SetVisible(false);
        for (auto [a, r] : points) s->AddXY(a, r);
        return s;
    }
    std::vector<DrawCall> SeriesLines() const {
        std::vector<DrawCall> r;
        for (const DrawCall& c : canvas->Of("Line"))
            if (c.Pen == clRed) r.push_back(c);
        return r;
    }
};

}  // namespace

TEST(PlotPolar, PointPositionsOnLinearInvertedAndLogarithmicAxes) {
    struct Case {
        double angle, radius;
        bool inverted, log;
        double minimum, maximum;
        int rotation;
        TPoint at;
    } cases[] = {
        {0, 100, false, false, 0, 100, 0, {210, 110}},
        {90, 50, false, false, 0, 100, 0, {110, 60}},
        {180, 25, false, false, 0, 100, 0, {85, 110}},
        {270, 100, false, false, 0, 100, 0, {110, 210}},
        {45, -10, false, false, 0, 100, 0, {110, 110}},   // below the minimum: the centre
        {0, 100, true, false, 0, 100, 0, {110, 110}},     // inverted: the maximum at the centre
        {0, 0, true, false, 0, 100, 0, {210, 110}},
        {0, 1, false, true, 1, 100, 0, {110, 110}},       // logarithmic: the minimum at the centre
        {0, 100, false, true, 1, 100, 0, {210, 110}},     // ... the maximum on the circle
        {0, 10, false, true, 1, 100, 0, {160, 110}},
        {0, 10, true, true, 1, 100, 0, {160, 110}},
        {0, 10, false, true, 0, 100, 0, {110, 110}},      // no logarithm of a minimum of 0
        {0, 10, false, true, -5, 100, 0, {110, 110}},
        {0, 100, false, false, 0, 100, 90, {110, 10}},    // rotated: angle 0 points up
    };
    for (const Case& k : cases) {
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{k.angle, k.radius}});
        TChartAxis* v = c.chart->LeftAxis();
        v->SetLogarithmic(k.log);
        v->SetInverted(k.inverted);
        v->SetMinMax(k.minimum, k.maximum);
        s->SetRotationAngle(k.rotation);
        c.Draw(s);
        ASSERT_EQ(s->CircleXCenter(), 110);
        ASSERT_EQ(s->XRadius(), 100);
        EXPECT_EQ(TPoint(s->CalcXPos(0), s->CalcYPos(0)), k.at)
            << k.angle << " " << k.radius << " inverted " << k.inverted << " log " << k.log << " min " << k.minimum;
    }
    PolarChart c;
    auto* s = c.AddPolar<TPolarSeries>({{0, 0}});
    c.Draw(s);
    int xr, yr;
    s->CalcXYRadius(50, xr, yr);
    EXPECT_EQ(xr, 50);
    EXPECT_EQ(yr, 50);
}

// Equal ends of the radius axis (which the axis keeps a hair apart) put every
// point at the centre and give radii of 0; a point far beyond the circle stays
// in its direction, its position held within the integers.
TEST(PlotPolar, EqualAxisEndsPutThePointsAtTheCentre) {
    struct Case {
        const char* name;
        double angle, radius;
        bool inverted, log;
        double minimum, maximum;
    } cases[] = {
        {"at the ends", 30, 50, false, false, 50, 50},
        {"above", 30, 60, false, false, 50, 50},
        {"below", 30, 40, false, false, 50, 50},
        {"inverted", 120, 60, true, false, 50, 50},
        {"logarithmic", 200, 60, false, true, 50, 50},
        {"at 0", 0, 1, false, false, 0, 0},
        {"large ends", 10, 3e6, false, false, 1e6, 1e6},
    };
    for (const Case& k : cases) {
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{k.angle, k.radius}});
        TChartAxis* v = c.chart->LeftAxis();
        v->SetLogarithmic(k.log);
        v->SetInverted(k.inverted);
        v->SetMinMax(k.minimum, k.maximum);
        c.Draw(s);
        EXPECT_EQ(TPoint(s->CalcXPos(0), s->CalcYPos(0)), TPoint(110, 110)) << k.name;
        int xr = -1, yr = -1;
        s->CalcXYRadius(k.radius, xr, yr);
        EXPECT_EQ(xr, 0) << k.name;
        EXPECT_EQ(yr, 0) << k.name;
    }
    // Far beyond the circle: off to the right and up, never wrapped round.
    PolarChart c;
    auto* s = c.AddPolar<TPolarSeries>({{0, 1e15}, {90, 1e300}, {180, -1e15}});
    c.chart->LeftAxis()->SetMinMax(0, 1e-6);
    c.Draw(s);
    EXPECT_GT(s->CalcXPos(0), 210);
    EXPECT_EQ(s->CalcYPos(0), 110);
    EXPECT_EQ(s->CalcXPos(1), 110);
    EXPECT_LT(s->CalcYPos(1), 10);
    EXPECT_EQ(TPoint(s->CalcXPos(2), s->CalcYPos(2)), TPoint(110, 110));
    int xr = 0, yr = 0;
    s->CalcXYRadius(1e15, xr, yr);
    EXPECT_GT(xr, 100);
    EXPECT_GT(yr, 100);
    s->CalcXYRadius(-1e15, xr, yr);
    EXPECT_LT(xr, -100);
    EXPECT_LT(yr, -100);
}

TEST(PlotPolar, SegmentsCloseTheCircleAndFillTheFan) {
    {
        // Segment by segment, and the same vertices as one line.
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{0, 100}, {90, 100}, {180, 100}});
        PlotLineColumnReduction = false;
        c.Draw(s);
        PlotLineColumnReduction = true;
        const auto lines = c.SeriesLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].Args, (std::vector<int>{210, 110, 110, 10, s->StartZ}));
        EXPECT_EQ(lines[1].Args, (std::vector<int>{110, 10, 10, 110, s->StartZ}));
        EXPECT_EQ(lines[2].Args, (std::vector<int>{10, 110, 210, 110, s->StartZ}));  // back to point 0
        EXPECT_EQ(c.canvas->Count("Triangle"), 0);  // the brush starts clear
        c.canvas->Clear();
        c.Draw(s);
        EXPECT_EQ(c.SeriesLines().size(), 0u);
        const auto line = c.canvas->Of("Polyline");
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].Args, (std::vector<int>{210, 110, 110, 10, 10, 110, 210, 110}));
    }
    {
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{0, 100}, {90, 100}, {180, 100}});
        s->SetCloseCircle(false);
        s->Brush()->SetStyle(bsSolid);
        c.Draw(s);
        EXPECT_EQ(c.SeriesLines().size(), 2u);
        const auto fan = c.canvas->Of("Triangle");
        ASSERT_EQ(fan.size(), 2u);
        EXPECT_EQ(fan[0].Args, (std::vector<int>{210, 110, 110, 10, 110, 110, s->StartZ}));
        EXPECT_TRUE(fan[0].PenClear);
    }
    {
        // The second point on the first one's pixel draws neither a segment nor a triangle.
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{0, 100}, {0.1, 100}, {90, 100}});
        s->SetCloseCircle(false);
        s->Brush()->SetStyle(bsSolid);
        c.Draw(s);
        EXPECT_EQ(c.SeriesLines().size(), 1u);
        EXPECT_EQ(c.canvas->Count("Triangle"), 1);
    }
    {
        // The polar bar: a spoke per point, none for a null point.
        PolarChart c;
        auto* s = c.AddPolar<TPolarBarSeries>({{0, 100}, {90, 50}});
        s->AddNullXY(180, 70);
        c.Draw(s);
        const auto lines = c.SeriesLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].Args, (std::vector<int>{110, 110, 210, 110, s->StartZ}));
        EXPECT_EQ(lines[1].Args, (std::vector<int>{110, 110, 110, 60, s->StartZ}));
    }
}

TEST(PlotPolar, SpokesAndRingsFollowTheAxesAndStopAtTheirCaps) {
    PolarChart c;
    auto* s = c.AddPolar<TPolarSeries>({{0, 10}});
    s->Pen()->SetVisible(false);
    c.chart->BottomAxis()->Grid()->SetVisible(true);
    c.chart->BottomAxis()->SetDesiredIncrement(30);
    c.Draw(s);
    int spokes = 0;
    for (const DrawCall& l : c.canvas->Of("Line")) spokes += l.Args[0] == 110 && l.Args[1] == 110;
    EXPECT_EQ(spokes, 12);

    // A tiny angle step would draw billions of spokes: none are drawn.
    c.canvas->Clear();
    c.chart->BottomAxis()->SetDesiredIncrement(1e-9);
    s->SetCircleLabels(true);
    c.Draw(s);
    EXPECT_EQ(c.canvas->Count("Line"), 0);
    EXPECT_EQ(c.canvas->Count("Text"), 0);

    // Rings: one per label step from the maximum down to the minimum, plus the outer circle.
    c.canvas->Clear();
    s->SetCircleLabels(false);
    c.chart->BottomAxis()->Grid()->SetVisible(false);
    c.chart->LeftAxis()->Grid()->SetVisible(true);
    c.chart->LeftAxis()->SetDesiredIncrement(25);
    c.Draw(s);
    const double step = c.chart->LeftAxis()->CalcIncrement();
    ASSERT_GT(step, 0);
    const auto ellipses = c.canvas->Of("Ellipse");
    EXPECT_EQ(static_cast<int>(ellipses.size()), 1 + static_cast<int>(std::floor(100 / step)) + 1);
    bool half = false;
    for (const DrawCall& e : ellipses) half |= e.Args[0] == 60 && e.Args[2] == 160;
    EXPECT_EQ(half, std::fmod(50, step) == 0);
}

TEST(PlotPolar, AngleLabelsAndTheirRoomGivenBack) {
    PolarChart c;
    auto* s = c.AddPolar<TPolarSeries>({{0, 50}});
    EXPECT_EQ(s->GetCircleLabel(90, 1), "90\xB0");   // "90°" in code page 1251
    s->SetClockWiseLabels(true);
    EXPECT_EQ(s->GetCircleLabel(90, 1), "270\xB0");
    EXPECT_EQ(s->GetCircleLabel(0, 0), "0\xB0");
    s->SetClockWiseLabels(false);

    s->SetCircleLabels(true);
    c.chart->BottomAxis()->SetDesiredIncrement(90);
    const TRect before = c.chart->ChartRect;
    c.Draw(s);
    // The circle left room for the labels, and the chart got its rectangle back.
    EXPECT_LT(s->YRadius(), 100);
    EXPECT_EQ(c.chart->ChartRect, before);
    const auto texts = c.canvas->Of("Text");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text, "0\xB0");
    EXPECT_EQ(texts[0].Args[3], TA_LEFT);   // right of the circle, left-aligned
    EXPECT_GT(texts[0].Args[0], s->CircleXCenter() + s->XRadius());
    EXPECT_EQ(texts[1].Args[3], TA_CENTER);  // at the top, centred
    EXPECT_EQ(texts[2].Args[3], TA_RIGHT);

    // A second polar series shares the first one's circle, though it has no labels.
    auto* t = c.AddPolar<TPolarSeries>({{0, 50}});
    c.Draw(t);
    EXPECT_EQ(t->CircleRect(), s->CircleRect());
}

// A turned label sits on its spoke wherever the series' rotation puts it:
// the label at 120 degrees on the screen is placed alike when it is grid
// angle 120 without rotation and grid angle 150 turned by 330.
TEST(PlotPolar, TurnedLabelsSitOnTheirSpokesWhateverTheRotation) {
    auto labelAt = [](int rotation, const char* text) {
        PolarChart c;
        auto* s = c.AddPolar<TPolarSeries>({{0, 50}});
        s->SetCircleLabels(true);
        s->SetCircleLabelsRotated(true);
        s->SetRotationAngle(rotation);
        c.chart->BottomAxis()->SetDesiredIncrement(30);
        c.Draw(s);
        for (const DrawCall& d : c.canvas->Of("RotatedText"))
            if (d.Text == text) return d.Args;
        return std::vector<int>{};
    };
    for (const auto& [plain, turned] : {std::pair{"120\xB0", "150\xB0"}, std::pair{"30\xB0", "60\xB0"},
                                        std::pair{"240\xB0", "270\xB0"}}) {
        const std::vector<int> a = labelAt(0, plain), b = labelAt(330, turned);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, b) << plain << " / " << turned;
    }
}

TEST(PlotPolar, RadarSpreadsItsPointsRoundAPolygonWithoutRepainting) {
    PolarChart c;
    auto* s = c.AddPolar<TRadarSeries>({});
    for (int t = 0; t < 6; ++t) s->Add(100);
    s->SetXLabel(2, "Two");
    c.chart->AutoRepaint = true;
    c.canvas->Invalidations = 0;
    s->DoBeforeDrawChart();
    // Settings of the drawing do not ask for another drawing.
    EXPECT_EQ(c.canvas->Invalidations, 0);
    EXPECT_EQ(s->PolygonSides, 6);
    EXPECT_DOUBLE_EQ(s->AngleIncrement(), 60);
    c.chart->AutoRepaint = false;
    c.Draw(s);
    // The first point at the top, the next to its left.
    EXPECT_EQ(TPoint(s->CalcXPos(0), s->CalcYPos(0)), TPoint(110, 10));
    EXPECT_EQ(TPoint(s->CalcXPos(1), s->CalcYPos(1)), TPoint(23, 60));
    EXPECT_EQ(s->GetCircleLabel(0, 0), "0");
    EXPECT_EQ(s->GetCircleLabel(120, 2), "Two");
    EXPECT_EQ(s->GetCircleLabel(300, 5), "5");
    // The circle is a hexagon: six sides and the closing one.
    int outline = 0;
    for (const DrawCall& l : c.canvas->Of("Line")) outline += l.Pen != clRed;
    EXPECT_EQ(outline, 7);
    EXPECT_EQ(c.canvas->Count("Ellipse"), 0);
}

TEST(PlotPolar, ClickFindsThePointerAndTheFamilyDrawsOneBackground) {
    PolarChart c;
    auto* s = c.AddPolar<TPolarSeries>({{0, 100}, {90, 50}});
    s->Pointer()->SetVisible(true);
    c.Draw(s);
    EXPECT_EQ(s->Clicked(209, 111), 0);
    EXPECT_EQ(s->Clicked(112, 58), 1);
    EXPECT_EQ(s->Clicked(150, 150), -1);
    s->Pointer()->SetVisible(false);
    EXPECT_EQ(s->Clicked(209, 111), -1);

    // Only the first active series of the family draws the circle.
    auto* t = c.AddPolar<TPolarSeries>({{0, 10}});
    c.canvas->Clear();
    c.Draw(t);
    EXPECT_EQ(c.canvas->Count("Ellipse"), 0);
    s->SetActive(false);
    c.Draw(t);
    EXPECT_EQ(c.canvas->Count("Ellipse"), 1);
}

TEST(PlotPolar, StreamKeepsSettingsAndPoints) {
    SeriesForm form;
    auto* s = form.Add<TPolarSeries>("Polar1");
    s->SetCircleLabels(true);
    s->SetClockWiseLabels(true);
    s->SetLabelsMargin(7);
    s->SetCloseCircle(false);
    s->Brush()->SetStyle(bsSolid);  // the series starts it clear
    s->AddPolar(30, 5);
    s->AddPolar(60, 7);
    s->DataIsManual = true;
    const std::string text = ComponentToText(form.form.get());
    EXPECT_EQ(text.find("RadiusValues"), std::string::npos) << text;  // unchanged from construction
    RegisterFormResource("TPolarStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TPolarStreamForm", &back);
    auto* r = dynamic_cast<TPolarSeries*>(back.FindComponent("Polar1"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->CircleLabels());
    EXPECT_TRUE(r->ClockWiseLabels());
    EXPECT_EQ(r->LabelsMargin(), 7);
    EXPECT_FALSE(r->CloseCircle());
    EXPECT_EQ(r->Brush()->Style(), bsSolid);
    ASSERT_EQ(r->Count(), 2);
    EXPECT_EQ(r->XValue(1), 60);
    EXPECT_EQ(r->YValue(1), 7);
    EXPECT_EQ(r->YValues()->Name(), "Radius");
}

TEST(PlotCircled, PointOffsetsAreTheRoundedCosineAndSineOfTheLibrary) {
    // The offsets are those of RoundInt(cos * radius) and RoundInt(sin *
    // radius), worked out quickly where that gives the same whole numbers.
    int checked = 0;
    auto same = [&](double angle, double xr, double yr) {
        int dx = 7, dy = 7;
        CirclePointOffset(angle, xr, yr, dx, dy);
        ASSERT_EQ(dx, RoundInt(std::cos(angle) * xr)) << "angle " << angle << ", x radius " << xr;
        ASSERT_EQ(dy, RoundInt(std::sin(angle) * yr)) << "angle " << angle << ", y radius " << yr;
        ++checked;
    };
    // Round the circle and beyond, both ways, at small, large and odd radii.
    for (const double r : {0.0, 0.5, 1.0, 7.5, 99.5, 100.0, 261.0, 299.5, 10000.5, 1e8, -50.0})
        for (int i = -3000; i <= 30000; ++i) same(i * 0.00073 + (i % 3) * 1e-9, r, 0.75 * r);
    // Radii that put the product on a half, or within a few units in the
    // last place of one: the rounding there is the library's own.
    for (int i = 0; i < 4000; ++i) {
        const double angle = i * (2 * 3.14159265358979323846 / 4000);
        for (const double half : {0.5, 10.5, 137.5, 1000.5}) {
            const double c = std::cos(angle), s = std::sin(angle);
            if (std::fabs(c) > 1e-3) {
                double r = half / c;
                for (int k = 0; k < 3; ++k, r = std::nextafter(r, 1e9)) same(angle, r, 1);
            }
            if (std::fabs(s) > 1e-3) {
                double r = half / s;
                for (int k = 0; k < 3; ++k, r = std::nextafter(r, -1e9)) same(angle, 1, r);
            }
        }
    }
    for (const double r : {10.5, 11.5, -10.5, 2.5}) same(0, r, r);
    // Angles past the quick range, and values that are no number.
    for (const double angle : {1e6, -1e6, 65535.9, -65536.0, 1e300, std::nan(""), HUGE_VAL})
        for (const double r : {100.0, 1e8, std::nan(""), HUGE_VAL}) same(angle, r, r);
    EXPECT_GT(checked, 300000);
}

namespace {
// A polar-family series on a chart of a shown form, named for the stream.
class PolarOnAForm : public ChartOnAForm {
protected:
    template <class S>
    S* NewSeriesOnForm(const char* name) {
        RegisterClasses({TChart::StaticClass(), S::StaticClass()});
        static_cast<TComponent*>(FForm)->SetName("PolarForm");
        static_cast<TComponent*>(FChart)->SetName("Chart1");
        auto* s = new S(FForm);
        s->SetName(name);
        FChart->AddSeries(s);
        return s;
    }
    void SetUp() override {
        ChartOnAForm::SetUp();
        FChart = NewChartOnForm();
    }
    TChart* FChart = nullptr;
};
}  // namespace

// The radar turns its circle itself each time it is drawn; the turn is not
// one of its settings, so a radar saved after it was shown writes none.
TEST_F(PolarOnAForm, ShownRadarSavesNoRotation) {
    auto* r = NewSeriesOnForm<TRadarSeries>("Radar1");
    for (int k = 0; k < 5; ++k) r->Add(10 + k, "");
    FForm->Show();
    Settle();
    ASSERT_EQ(r->RotationAngle(), 90);
    const std::string text = ComponentToText(FForm);
    EXPECT_EQ(text.find("RotationAngle"), std::string::npos) << text;
    // A polar series keeps its turn.
    auto* p = NewSeriesOnForm<TPolarSeries>("Polar1");
    p->AddPolar(0, 5);
    p->SetRotationAngle(30);
    Settle();
    EXPECT_NE(ComponentToText(FForm).find("RotationAngle = 30"), std::string::npos);
}

// The angle step of the grid is a setting of the series too: it is saved
// with the series and read back onto the chart's horizontal axis.
TEST_F(PolarOnAForm, AngleStepIsSavedWithTheSeries) {
    auto* p = NewSeriesOnForm<TPolarSeries>("Polar1");
    p->AddPolar(0, 5);
    p->AddPolar(90, 8);
    p->SetAngleIncrement(45);
    FForm->Show();
    Settle();
    const std::string text = ComponentToText(FForm);
    ASSERT_NE(text.find("AngleIncrement = 45"), std::string::npos) << text;

    // A file that names both steps reads back (the radius step of 0 keeps the
    // automatic rings).
    std::string edited = text;
    edited.replace(edited.find("AngleIncrement = 45"), 19, "AngleIncrement = 30");
    const size_t at = edited.find("AngleIncrement = 30");
    edited.insert(edited.find('\n', at) + 1, "      RadiusIncrement = 0.0\n");
    RegisterFormResource("TPolarStepForm", edited.c_str());
    TForm back(nullptr);
    ReadComponentRes("TPolarStepForm", &back);
    auto* r = dynamic_cast<TPolarSeries*>(back.FindComponent("Polar1"));
    ASSERT_NE(r, nullptr) << edited;
    EXPECT_DOUBLE_EQ(r->AngleIncrement(), 30);
    EXPECT_DOUBLE_EQ(r->ParentChart()->LeftAxis()->Increment(), 0);
}

// With the axes in front of the series the grid is drawn after the last
// series of the family; a series hidden through the legend draws nothing,
// so the grid must not wait for it.
TEST_F(PolarOnAForm, HidingTheLastPolarSeriesKeepsTheGridInFront) {
    FChart->SetView3D(false);
    FChart->SetAxisBehind(false);
    FChart->Legend()->SetVisible(true);
    FChart->Legend()->SetCheckBoxes(true);
    auto* first = NewSeriesOnForm<TPolarSeries>("Polar1");
    auto* second = NewSeriesOnForm<TPolarSeries>("Polar2");
    for (TPolarSeries* s : {first, second}) {
        s->Pointer()->SetVisible(false);
        s->AddPolar(0, 40);
        s->AddPolar(120, 80);
    }
    FForm->Show();
    Settle();
    auto gridPixels = [&] {
        TBitmap seen;
        GrabChart(FChart, seen);
        const TRect r = first->CircleRect();
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += seen.Canvas()->Pixels(x, y) == static_cast<TColor>(0x808080);
        return n;
    };
    const int shown = gridPixels();
    ASSERT_GT(shown, 100);
    const TRect box = FChart->Legend()->Items()[1]->SymbolRect;
    const TPoint at((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    ASSERT_EQ(FChart->Legend()->Clicked(at.x, at.y), 1);
    SendMessage(FChart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(FChart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Settle();
    ASSERT_FALSE(second->Active());
    EXPECT_GT(gridPixels(), shown / 2);
}
