// The gauge series: the angle of a value on the dial, the hand's end points,
// the scale's tick values (counted, capped, the full circle without a second
// label on the first), the value kept within the scale, clicks on the hand,
// the drawn scale, and a value change that redraws only the hand into the
// chart's buffer instead of repainting the chart.
#include "chart/series/PlotGauges.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A gauge on the shared plot: the dial fills the chart rectangle (10..110),
// centre (60, 60).
struct GaugePlot : SeriesPlot {
    TGaugeSeries* gauge = Add<TGaugeSeries>();
    GaugePlot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        gauge->Marks()->SetVisible(false);
    }
    void Draw() {
        Layout(gauge);
        gauge->DoBeforeDrawValues();
        gauge->DrawAllValues();
    }
};

}  // namespace

TEST(PlotGauges, ValueAnglesAndPointsOnTheDial) {
    GaugePlot p;
    struct Case {
        double value, angle;
    };
    for (Case c : {Case{0, 45}, Case{50, 90}, Case{100, 135}, Case{25, 67.5}})
        EXPECT_NEAR(p.gauge->ValueAngle(c.value), c.angle, 1e-9) << c.value;
    p.gauge->SetTotalAngle(360);
    p.gauge->SetRotationAngle(0);
    EXPECT_NEAR(p.gauge->ValueAngle(0), 0, 1e-9);
    EXPECT_NEAR(p.gauge->ValueAngle(75), 270, 1e-9);
    // 0 points left, 90 degrees up, 180 right: clockwise on screen.
    const TPoint c(60, 60);
    EXPECT_EQ(TGaugeSeries::CalcPoint(0, c, 10, 10), TPoint(50, 60));
    EXPECT_EQ(TGaugeSeries::CalcPoint(M_PI / 2, c, 10, 10), TPoint(60, 50));
    EXPECT_EQ(TGaugeSeries::CalcPoint(M_PI, c, 10, 20), TPoint(70, 60));
}

TEST(PlotGauges, HandReachesTheDialLessItsDistanceAndKnobs) {
    GaugePlot p;
    p.Draw();
    auto* g = p.gauge;
    ASSERT_EQ(g->CircleXCenter(), 60);
    const int r = g->YRadius();
    g->SetValue(50);
    TPoint start, end;
    g->CalcLinePoints(start, end);
    // Centre knob 8 x 8: the hand starts half its size (8) from the centre.
    EXPECT_EQ(start, TPoint(60, 60 - 8));
    EXPECT_EQ(end, TPoint(60, 60 - (r - 30)));
    g->SetHandDistance(0);
    g->Center()->SetVisible(false);
    g->CalcLinePoints(start, end);
    EXPECT_EQ(start, TPoint(60, 60));
    EXPECT_EQ(end, TPoint(60, 60 - r));
    g->EndPoint()->SetVisible(true);  // 3 x 3 with a pen of 1: 7 pixels
    g->CalcLinePoints(start, end);
    EXPECT_EQ(end, TPoint(60, 60 - r + 7));
    g->SetValue(0);  // upper left
    g->CalcLinePoints(start, end);
    EXPECT_LT(end.x, 60);
    EXPECT_LT(end.y, 60);
    EXPECT_EQ(60 - end.x, 60 - end.y);
    // An empty scale points straight up.
    g->SetMinimum(100);
    g->CalcLinePoints(start, end);
    EXPECT_EQ(end.x, 60);
    EXPECT_TRUE(g->TickValues().empty());
}

TEST(PlotGauges, TicksAreCountedCappedAndTheFullCircleLabelsTheFirstOnce) {
    GaugePlot p;
    auto* g = p.gauge;
    g->Axis()->SetDesiredIncrement(0.1);
    g->SetMaximum(0.6);
    EXPECT_EQ(g->TickValues().size(), 7u);  // accumulating 0.1 would miss 0.6
    EXPECT_DOUBLE_EQ(g->TickValues().back(), 0.6);

    g->SetMaximum(100);
    g->Axis()->SetDesiredIncrement(25);
    g->SetTotalAngle(360);
    EXPECT_EQ(g->TickValues(), (std::vector<double>{0, 25, 50, 75}));
    g->SetTotalAngle(90);
    EXPECT_EQ(g->TickValues(), (std::vector<double>{0, 25, 50, 75, 100}));
    g->Axis()->SetDesiredIncrement(0);  // no increment: every 10
    EXPECT_EQ(g->TickValues().size(), 11u);

    // A tiny increment cannot keep the paint busy.
    g->Axis()->SetDesiredIncrement(1e-12);
    EXPECT_LE(g->TickValues().size(), 1001u);
    p.Draw();
}

TEST(PlotGauges, ValueStaysWithinTheScaleAndTellsItsChange) {
    GaugePlot p;
    auto* g = p.gauge;
    int changes = 0;
    struct Counter : TObject {
        int* n;
        void Changed(TObject*) { ++*n; }
    } counter;
    counter.n = &changes;
    g->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    g->SetValue(70);
    EXPECT_EQ(changes, 1);
    g->SetValue(70);
    EXPECT_EQ(changes, 1);  // no change, no event
    g->SetMaximum(60);
    EXPECT_EQ(g->Value(), 60);
    g->SetMinimum(65);
    EXPECT_EQ(g->Value(), 65);
    EXPECT_EQ(g->MinYValue(), 65);
    EXPECT_EQ(g->MaxYValue(), 60);
    // Editing the point moves the hand too.
    g->YValues()->SetValue(0, 61);
    g->NotifyNewValue(g, 0);
    EXPECT_EQ(g->Value(), 61);
    EXPECT_EQ(g->Count(), 1);

    // A value added becomes the gauge's value; the event tells only a change.
    changes = 0;
    g->Add(61);
    EXPECT_EQ(changes, 0);
    g->Add(40);
    EXPECT_EQ(g->Value(), 40);
    EXPECT_EQ(changes, 1);
    g->Clear();
    changes = 0;
    g->SetValue(30);
    EXPECT_EQ(g->Value(), 30);
    EXPECT_EQ(changes, 1);
}

TEST(PlotGauges, ClickOnTheHandAndTheDrawnScale) {
    GaugePlot p;
    auto* g = p.gauge;
    g->SetValue(50);
    p.Draw();
    TPoint start, end;
    g->CalcLinePoints(start, end);
    const int mid = (start.y + end.y) / 2;
    EXPECT_EQ(g->Clicked(60, mid), 0);
    EXPECT_EQ(g->Clicked(62, mid), 0);
    EXPECT_EQ(g->Clicked(64, mid), -1);
    // The hand is drawn, the centre knob is filled black.
    EXPECT_EQ(p.At(60, mid), clBlack);
    EXPECT_LT(p.Count(clWhite, TRect(53, 56, 68, 69)), 15 * 13);
    // The major tick at 50 runs inwards from the top of the dial (length 4).
    EXPECT_NE(p.At(60, 60 - g->YRadius() + 1), clWhite);
    // Nothing below the centre: the scale is over the top.
    EXPECT_EQ(p.Count(clWhite, TRect(10, 80, 110, 110)), 100 * 30);
}

TEST(PlotGauges, StreamsItsScaleAndKnobs) {
    SeriesForm f;
    auto* g = f.Add<TGaugeSeries>("Gauge1");
    g->SetMaximum(200);
    g->SetTotalAngle(270);
    g->SetHandStyle(hsTriangle);
    g->EndPoint()->SetVisible(true);
    g->SetValue(120);
    const std::string text = ComponentToText(f.form.get());
    EXPECT_NE(text.find("TotalAngle = 270"), std::string::npos) << text;
    f.form.reset();
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* h = dynamic_cast<TGaugeSeries*>(back->FindComponent("Gauge1"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Maximum(), 200);
    EXPECT_EQ(h->HandStyle(), hsTriangle);
    EXPECT_TRUE(h->EndPoint()->Visible());
    EXPECT_EQ(h->Value(), 120);
    EXPECT_EQ(h->Count(), 1);
}

namespace {
class GaugePanel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    int draws = 0;
    void DoOnAfterDraw() override {
        ++draws;
        TCustomAxisPanel::DoOnAfterDraw();
    }
};
class GaugeOnAForm : public FormTest {};
}  // namespace

TEST_F(GaugeOnAForm, ValueChangeRedrawsOnlyTheHandIntoTheBuffer) {
    FForm = NewForm<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(20, 20, 320, 320);
    auto* chart = new GaugePanel(FForm);
    chart->SetBounds(0, 0, 300, 300);
    chart->SetParent(FForm);
    auto* g = new TGaugeSeries(FForm);
    chart->AddSeries(g);
    g->Marks()->SetVisible(false);
    g->SetValue(10);
    FForm->Show();
    Settle();
    const int draws = chart->draws;
    ASSERT_GT(draws, 0);
    TPoint oldStart, oldEnd;
    g->CalcLinePoints(oldStart, oldEnd);
    const TPoint oldMid((oldStart.x * 3 + oldEnd.x) / 4, (oldStart.y * 3 + oldEnd.y) / 4);
    // Without a full repaint the hand is drawn with the not-xor pen: black
    // turns the panel's colour into its inverse.
    const COLORREF back = GetWindowPixel(FForm->Handle(), oldMid.x + 3, oldMid.y);
    const COLORREF hand = ~back & 0xFFFFFF;
    ASSERT_EQ(GetWindowPixel(FForm->Handle(), oldMid.x, oldMid.y), hand);

    g->SetValue(90);
    RECT dirty;
    ASSERT_TRUE(GetUpdateRect(chart->Handle(), &dirty, FALSE));
    EXPECT_LT(dirty.right - dirty.left, 300);
    Settle();
    EXPECT_EQ(chart->draws, draws) << "no repaint of the chart";
    TPoint start, end;
    g->CalcLinePoints(start, end);
    const TPoint mid((start.x * 3 + end.x) / 4, (start.y * 3 + end.y) / 4);
    // A slanted line passes within a pixel of the rounded point.
    auto near = [&](const TPoint& p, COLORREF c) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) n += GetWindowPixel(FForm->Handle(), p.x + dx, p.y + dy) == c;
        return n;
    };
    EXPECT_GT(near(mid, hand), 0);
    EXPECT_EQ(near(oldMid, hand), 0) << "the old hand is erased";

    // With a full repaint the chart draws again.
    g->SetFullRepaint(true);
    Settle();
    const int before = chart->draws;
    g->SetValue(40);
    Settle();
    EXPECT_GT(chart->draws, before);
}
