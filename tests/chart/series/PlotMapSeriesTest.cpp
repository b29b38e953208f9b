// The map series: polygons paired with the map's points (adding, deleting,
// swapping, clearing), extents, hit tests in 2D (the last index on top) and
// 3D (in the reverse of the drawing order by Z), open outlines, the pre-test
// of polygons outside the plot, palette colours by value, names, sample
// outlines, the stream form with each polygon's own points, and gradients
// and transparency over the whole polygon in every view.
#include "chart/series/PlotMapSeries.h"

#include "chart/engine/Chart.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

namespace {

struct MapPlot : SeriesPlot {
    TMapSeries* map;
    explicit MapPlot(bool is3D = false) : SeriesPlot(is3D) {
        map = Add<TMapSeries>();
        map->Marks()->SetVisible(false);
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    }
    TPlotPolygon* Square(double x0, double y0, double x1, double y1, const char* text, double z = 0) {
        TPlotPolygon* p = map->Shapes()->Add();
        p->AddXY(x0, y0);
        p->AddXY(x1, y0);
        p->AddXY(x1, y1);
        p->AddXY(x0, y1);
        p->SetText(text);
        p->SetZ(z);
        return p;
    }
    // Pixel of an axis value on the shared plot.
    static int X(double v) { return 10 + static_cast<int>(v); }
    static int Y(double v) { return 110 - static_cast<int>(v); }
};

}  // namespace

TEST(PlotMapSeries, PolygonsStayPairedWithThePoints) {
    MapPlot p;
    auto* m = p.map;
    EXPECT_EQ(m->MaxXValue(), 0);
    EXPECT_EQ(m->MinYValue(), 0);
    EXPECT_EQ(m->Clicked(50, 50), -1);
    const char* names[] = {"Zero", "One", "Two", "Three", "Four"};
    for (int i = 0; i < 5; ++i) p.Square(i * 10, i * 5, i * 10 + 8, i * 5 + 4, names[i], i);
    EXPECT_EQ(m->Count(), 5);
    EXPECT_EQ(m->MandatoryValueList(), m->ZValues());
    EXPECT_EQ(m->MinXValue(), 0);
    EXPECT_EQ(m->MaxXValue(), 48);
    EXPECT_EQ(m->MaxYValue(), 24);
    EXPECT_EQ(m->Shapes()->GetByName("three"), m->GetPolygon(3));
    EXPECT_EQ(m->Shapes()->GetByName("none"), nullptr);

    m->Delete(3);
    ASSERT_EQ(m->PolygonCount(), 4);
    EXPECT_EQ(m->GetPolygon(3)->Text(), "Four");
    EXPECT_EQ(m->GetPolygon(3)->Z(), 4);
    EXPECT_EQ(m->GetPolygon(3)->Points()->XValues()->Value(0), 40);
    m->SwapValueIndex(0, 2);
    EXPECT_EQ(m->GetPolygon(0)->Text(), "Two");
    EXPECT_EQ(m->GetPolygon(0)->Points()->XValues()->Value(0), 20);
    EXPECT_EQ(m->GetPolygon(2)->Text(), "Zero");
    EXPECT_EQ(m->GetPolygon(1)->Text(), "One");
    // Freeing a polygon takes its point along.
    delete m->GetPolygon(1);
    EXPECT_EQ(m->Count(), 3);
    EXPECT_EQ(m->GetPolygon(1)->Text(), "Zero");
    m->Delete(0, 2);
    EXPECT_EQ(m->PolygonCount(), 1);
    EXPECT_EQ(m->GetXLabel(0), "Four");
    m->Clear();
    EXPECT_EQ(m->PolygonCount(), 0);
    EXPECT_EQ(m->Count(), 0);
}

TEST(PlotMapSeries, ClickFindsThePolygonOnTop) {
    MapPlot p;
    p.Square(10, 10, 60, 60, "low", 0.9);
    p.Square(40, 40, 90, 90, "high", 0.1);
    p.Draw(p.map);
    EXPECT_EQ(p.map->Clicked(MapPlot::X(50), MapPlot::Y(50)), 1);  // the later one is drawn on top
    EXPECT_EQ(p.map->Clicked(MapPlot::X(20), MapPlot::Y(20)), 0);
    EXPECT_EQ(p.map->Clicked(MapPlot::X(80), MapPlot::Y(80)), 1);
    EXPECT_EQ(p.map->Clicked(MapPlot::X(80), MapPlot::Y(20)), -1);

    // An open outline is still hit inside its closing edge.
    p.map->GetPolygon(0)->SetClosed(false);
    EXPECT_EQ(p.map->Clicked(MapPlot::X(20), MapPlot::Y(20)), 0);
}

TEST(PlotMapSeries, In3DTheClickFollowsTheDrawingOrderByZ) {
    MapPlot p(true);
    // Same outline: the lowest Z is drawn last, so it is the one seen.
    p.Square(20, 20, 80, 80, "back", 0.9);
    p.Square(20, 20, 80, 80, "front", 0.1);
    p.Square(20, 20, 80, 80, "middle", 0.5);
    p.Draw(p.map);
    EXPECT_EQ(p.map->DrawOrder(), (std::vector<int>{0, 2, 1}));
    const int z = p.map->CalcZPos(1);
    const TPoint c = p.canvas.Calculate3DPosition(MapPlot::X(50), MapPlot::Y(50), z);
    EXPECT_EQ(p.map->Clicked(c.x, c.y), 1);
}

TEST(PlotMapSeries, PolygonsOutsideThePlotAreSkippedWhenClipping) {
    MapPlot p;
    p.Square(150, 150, 190, 190, "far");
    p.Square(10, 10, 20, 20, "near");
    p.Draw(p.map);
    EXPECT_FALSE(p.map->GetPolygon(0)->Visible());
    EXPECT_TRUE(p.map->GetPolygon(1)->Visible());
    p.chart->SetClipPoints(false);
    EXPECT_TRUE(p.map->GetPolygon(0)->Visible());
}

TEST(PlotMapSeries, PaletteColoursFollowTheValue) {
    MapPlot p;
    p.Square(10, 10, 40, 40, "a", 0);
    p.Square(50, 10, 80, 40, "b", 1);
    p.map->DoBeforeDrawChart();
    const TColor low = p.map->GetPolygon(0)->Color(), high = p.map->GetPolygon(1)->Color();
    EXPECT_NE(low, high);
    p.Draw(p.map);
    EXPECT_EQ(p.At(MapPlot::X(25), MapPlot::Y(25)), low);
    EXPECT_EQ(p.At(MapPlot::X(65), MapPlot::Y(25)), high);
    p.map->GetPolygon(0)->SetZ(1);
    p.map->GetPolygon(1)->SetZ(0);
    p.map->DoBeforeDrawChart();
    EXPECT_EQ(p.map->GetPolygon(0)->Color(), high);
    // An own colour wins over the palette and is stored.
    p.map->GetPolygon(1)->SetColor(clLime);
    EXPECT_EQ(p.map->GetPolygon(1)->Color(), clLime);
    EXPECT_TRUE(p.map->GetPolygon(1)->IsColorStored());
    EXPECT_FALSE(p.map->GetPolygon(0)->IsColorStored());
}

TEST(PlotMapSeries, SampleOutlines) {
    MapPlot p;
    p.map->AddSampleValues(13);
    ASSERT_EQ(p.map->PolygonCount(), 13);
    EXPECT_EQ(p.map->GetPolygon(0)->Text(), "A");
    EXPECT_EQ(p.map->GetPolygon(0)->Points()->Count(), 14);
    EXPECT_EQ(p.map->GetPolygon(1)->Points()->Count(), 9);
    EXPECT_EQ(p.map->GetPolygon(11)->Text(), "L");
    EXPECT_EQ(p.map->GetPolygon(12)->Text(), "A");
    for (int i = 0; i < 13; ++i) {
        EXPECT_GE(p.map->GetPolygon(i)->Points()->Count(), 7);
        EXPECT_GE(p.map->GetPolygon(i)->Z(), 0);
        EXPECT_LT(p.map->GetPolygon(i)->Z(), 1);
    }
    p.Draw(p.map);
}

TEST(PlotMapSeries, StreamsEachPolygonWithItsOwnPoints) {
    SeriesForm f;
    auto* m = f.Add<TMapSeries>("Map1");
    m->DataIsManual = true;
    TPlotPolygon* a = m->Shapes()->Add();
    a->AddXY(1, 2);
    a->AddXY(3, 4);
    a->AddXY(5, 1);
    a->SetText("North");
    a->SetZ(0.25);
    a->SetClosed(false);
    TPlotPolygon* b = m->Shapes()->Add();
    b->AddXY(7, 7);
    b->SetText("South");
    b->SetColor(clNavy);
    const std::string text = ComponentToText(f.form.get());
    f.form.reset();
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* r = dynamic_cast<TMapSeries*>(back->FindComponent("Map1"));
    ASSERT_NE(r, nullptr) << text;
    ASSERT_EQ(r->PolygonCount(), 2) << text;
    EXPECT_EQ(r->Count(), 2);
    EXPECT_EQ(r->GetPolygon(0)->Text(), "North");
    EXPECT_EQ(r->GetPolygon(0)->Z(), 0.25);
    EXPECT_FALSE(r->GetPolygon(0)->Closed());
    ASSERT_EQ(r->GetPolygon(0)->Points()->Count(), 3);
    EXPECT_EQ(r->GetPolygon(0)->Points()->YValues()->Value(2), 1);
    EXPECT_EQ(r->GetPolygon(1)->Color(), clNavy);
    EXPECT_EQ(r->GetPolygon(1)->Points()->Count(), 1);
}

// A chart file written with its data makes every series store its points:
// the map's own points then follow its polygons in the stream, and reading
// them must not take the polygons just read away.
TEST(PlotMapSeries, PolygonsSurviveAStreamThatHoldsTheMapsOwnPoints) {
    SeriesForm f;
    auto* m = f.Add<TMapSeries>("Map1");
    m->FillSampleValues(4);
    TPlotPolygon* a = m->GetPolygon(1);
    a->SetText("Ohio");
    a->SetZ(7.5);
    a->SetColor(clLime);
    const int points = a->Points()->Count();
    m->AlwaysStoreData = true;
    const std::string text = ComponentToText(f.form.get());
    f.form.reset();
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* r = dynamic_cast<TMapSeries*>(back->FindComponent("Map1"));
    ASSERT_NE(r, nullptr) << text;
    ASSERT_EQ(r->PolygonCount(), 4) << text;
    EXPECT_EQ(r->Count(), 4);
    EXPECT_EQ(r->GetPolygon(1)->Text(), "Ohio");
    EXPECT_EQ(r->GetPolygon(1)->Z(), 7.5);
    EXPECT_EQ(r->GetPolygon(1)->Color(), clLime);
    EXPECT_EQ(r->GetPolygon(1)->Points()->Count(), points);
}

TEST(PlotMapSeries, AssignCopiesThePolygons) {
    MapPlot p;
    p.Square(10, 10, 40, 40, "a", 0.5);
    auto* copy = p.Add<TMapSeries>();
    copy->Assign(p.map);
    ASSERT_EQ(copy->PolygonCount(), 1);
    EXPECT_EQ(copy->GetPolygon(0)->Text(), "a");
    EXPECT_EQ(copy->GetPolygon(0)->Z(), 0.5);
    EXPECT_EQ(copy->GetPolygon(0)->Points()->Count(), 4);
}

#include "support/ChartOnAForm.h"

// A map on a shown form with a square polygon, seen in every view: turned
// or in perspective a polygon's projection reaches beyond the rectangle of
// two projected corners.
class MapOnAForm : public ChartOnAForm {
protected:
    TChart* chart = nullptr;
    TMapSeries* map = nullptr;
    void SetUp() override {
        ChartOnAForm::SetUp();
        chart = NewChartOnForm();
        chart->LeftAxis()->Grid()->SetVisible(false);
        chart->BottomAxis()->Grid()->SetVisible(false);
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->BottomAxis()->SetMinMax(0, 100);
        map = new TMapSeries(chart);
        chart->AddSeries(map);
        map->Marks()->SetVisible(false);
        map->Pen()->SetVisible(false);
    }
    TPlotPolygon* Square() {
        TPlotPolygon* p = map->Shapes()->Add();
        for (auto [x, y] : {std::pair{10.0, 10.0}, {90.0, 10.0}, {90.0, 90.0}, {10.0, 90.0}}) p->AddXY(x, y);
        p->SetZ(0.5);
        p->SetColor(clBlue);
        return p;
    }
    // The colours near each corner of the square and in its middle.
    std::vector<COLORREF> Seen(const View& v) {
        std::vector<COLORREF> seen;
        for (auto [x, y] : {std::pair{13.0, 13.0}, {87.0, 13.0}, {87.0, 87.0}, {13.0, 87.0}, {50.0, 50.0}}) {
            TPoint p(map->CalcXPosValue(x), map->CalcYPosValue(y));
            if (v.is3D) p = chart->Canvas3D()->Calculate3DPosition(p, map->CalcZPos(0));
            seen.push_back(GetWindowPixel(FForm->Handle(), p.x, p.y));
        }
        return seen;
    }
    static std::string Name(const View& v) { return "rotation " + std::to_string(v.rotation) + (v.is3D ? " 3D" : " 2D"); }
};

TEST_F(MapOnAForm, GradientFillsTheWholePolygonInEveryView) {
    TPlotPolygon* p = Square();
    p->Gradient()->SetVisible(true);
    p->Gradient()->SetStartColor(clLime);
    p->Gradient()->SetEndColor(clLime);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (COLORREF c : Seen(v)) EXPECT_EQ(c, static_cast<COLORREF>(ColorToRGB(clLime))) << Name(v);
    }
}

TEST_F(MapOnAForm, TransparentPolygonIsSeenThroughAllOverInEveryView) {
    Square()->SetTransparency(50);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        const std::vector<COLORREF> seen = Seen(v);
        EXPECT_NE(seen[4], static_cast<COLORREF>(ColorToRGB(clBlue))) << Name(v);
        for (COLORREF c : seen) EXPECT_EQ(c, seen[4]) << Name(v);
    }
}
