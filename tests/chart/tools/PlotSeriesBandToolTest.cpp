// The series band tool: the outline between two series (the first one's
// points forward, the second's back), filled behind the first series or after
// the second, the hooks of a rebound or freed series, several bands on one
// series and the user's own drawing events beside them.
#include "chart/tools/PlotSeriesBandTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(40, 20, 380, 230));
        CalcSize3DWalls();
    }
};

// A series that draws nothing of its own and logs when it draws.
class Quiet : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    std::vector<char>* log = nullptr;
    char name = '?';
    void DrawAllValues() override {
        if (log) log->push_back(name);
    }
};

// A band that logs its drawing.
class LoggedBand : public TSeriesBandTool {
public:
    using TSeriesBandTool::TSeriesBandTool;
    std::vector<char>* log = nullptr;
    void DrawBandTool() override {
        if (log) log->push_back('B');
        TSeriesBandTool::DrawBandTool();
    }
};

struct Fixture {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    TPlotCanvas3D& canvas = *new TPlotCanvas3D;
    std::vector<char> log;
    Fixture() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->BottomAxis()->SetMinMax(0, 12);
        chart->LeftAxis()->SetMinMax(0, 10);
    }
    Quiet* Line(char name, int points, double y) {
        auto* s = new Quiet(owner.get());
        s->name = name;
        s->log = &log;
        chart->AddSeries(s);
        for (int i = 0; i < points; ++i) s->AddXY(i, y);
        return s;
    }
    TSeriesBandTool* Band(TChartSeries* a, TChartSeries* b) {
        auto* t = new LoggedBand(owner.get());
        t->log = &log;
        chart->Tools()->Add(t);
        t->SetSeries(a);
        t->SetSeries2(b);
        t->Brush()->SetColor(clYellow);
        return t;
    }
    void Draw() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 400, 300));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    TColor At(double x, double y) {
        return bitmap->Canvas()->Pixels(chart->BottomAxis()->CalcPosValue(x), chart->LeftAxis()->CalcPosValue(y));
    }
};

TEST(SeriesBandTool, FillsBetweenTheTwoSeries) {
    Fixture f;
    Quiet* low = f.Line('a', 10, 2);
    Quiet* high = f.Line('b', 12, 8);
    TSeriesBandTool* band = f.Band(low, high);
    f.Draw();
    ASSERT_EQ(band->LastPolygon().size(), 22u);
    EXPECT_EQ(band->LastPolygon()[0], (TPoint{f.chart->BottomAxis()->CalcPosValue(0), f.chart->LeftAxis()->CalcPosValue(2)}));
    EXPECT_EQ(band->LastPolygon()[10].x, f.chart->BottomAxis()->CalcPosValue(11)) << "the second series backwards";
    EXPECT_EQ(f.At(5, 5), clYellow);
    EXPECT_NE(f.At(5.5, 9.5), clYellow);
    EXPECT_NE(f.At(5.5, 1.5), clYellow);
    // Nothing without the second series, or inactive.
    band->SetSeries2(nullptr);
    f.Draw();
    EXPECT_NE(f.At(5, 5), clYellow);
    band->SetSeries2(high);
    band->SetActive(false);
    f.Draw();
    EXPECT_NE(f.At(5, 5), clYellow);
}

TEST(SeriesBandTool, DrawnBeforeTheFirstSeriesOrAfterTheSecond) {
    for (bool behind : {true, false}) {
        Fixture f;
        Quiet* low = f.Line('a', 3, 2);
        Quiet* high = f.Line('b', 3, 8);
        TSeriesBandTool* band = f.Band(low, high);
        band->SetDrawBehind(behind);
        struct Spy : TObject {
            std::vector<char>* log;
            void Before(TObject*) { log->push_back('<'); }
        } spy;
        spy.log = &f.log;
        // The user's own event stays beside the band's hooks.
        low->BeforeDrawValues = TNotifyEvent(&spy, &Spy::Before);
        f.Draw();
        EXPECT_EQ(f.At(1, 5), clYellow) << behind;
        // The band's place among the series: before 'a' draws (after the
        // user's event), or after 'b'.
        const std::vector<char> expected =
            behind ? std::vector<char>{'<', 'B', 'a', 'b'} : std::vector<char>{'<', 'a', 'b', 'B'};
        EXPECT_EQ(f.log, expected) << behind;
    }
}

TEST(SeriesBandTool, HooksFollowTheBoundSeries) {
    Fixture f;
    Quiet* a = f.Line('a', 3, 2);
    Quiet* b = f.Line('b', 3, 8);
    Quiet* c = f.Line('c', 3, 9);
    TSeriesBandTool* band = f.Band(a, b);
    TSeriesBandTool* other = f.Band(a, c);
    EXPECT_EQ(a->BeforeDrawHooks.Count(), 2) << "two bands share a series";
    // Rebinding leaves nothing on the old series.
    band->SetSeries(c);
    EXPECT_EQ(a->BeforeDrawHooks.Count(), 1);
    EXPECT_EQ(c->BeforeDrawHooks.Count(), 2);
    band->SetSeries2(a);
    EXPECT_EQ(b->BeforeDrawHooks.Count(), 0);
    EXPECT_EQ(b->AfterDrawHooks.Count(), 0);
    // The same series as both edges is hooked twice.
    other->SetSeries2(a);
    EXPECT_EQ(a->AfterDrawHooks.Count(), 3);
    // A freed series is dropped; a freed band leaves its series.
    delete c;
    EXPECT_EQ(band->Series(), nullptr);
    EXPECT_EQ(other->Series(), a);
    delete other;
    EXPECT_EQ(a->BeforeDrawHooks.Count(), 1);
    delete band;
    EXPECT_EQ(a->BeforeDrawHooks.Count(), 0);
    f.Draw();
}

TEST(SeriesBandTool, TheUnitRegistersTheTool) {
    PlotSeriesBandToolInitialization();
    EXPECT_GE(PlotToolTypes->IndexOf(TSeriesBandTool::StaticClass()), 0);
    TSeriesBandTool tool(nullptr);
    EXPECT_EQ(tool.Description(), "Series Band");
    EXPECT_EQ(tool.Brush()->Color(), clWhite);
    EXPECT_FALSE(tool.Pen()->Visible());
    EXPECT_FALSE(tool.Gradient()->Visible());
    PlotSeriesBandToolFinalization();
    EXPECT_EQ(PlotToolTypes->IndexOf(TSeriesBandTool::StaticClass()), -1);
}

}  // namespace
