// Zoom and scroll of a chart by mouse and from code: the drag rectangle and
// its threshold, undo by an up-left drag, the restored scales (also after an
// axis was added), zoom by percent and its limit, scroll drags with the
// allow-scroll question, and the mouse wheel.
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct Events : TObject {
    int zooms = 0, undos = 0, scrolls = 0;
    TChartAxis* forbidden = nullptr;
    void Zoomed(TObject*) { ++zooms; }
    void Undone(TObject*) { ++undos; }
    void Scrolled(TObject*) { ++scrolls; }
    // allow is changed just for the forbidden axis; for other axes the chart's own answer stands.
    void AllowScroll(TChartAxis* axis, double&, double&, bool& allow) {
        if (axis == forbidden) allow = false;
    }
};

// A chart of 400 x 200 pixels; horizontal axes 0..400, vertical 0..100.
struct ZoomFixture {
    std::unique_ptr<TCustomAxisPanel> chart{new TCustomAxisPanel(nullptr)};
    Events events;
    // There is no window, so the size is set by hand. CalcAxesScales must follow the size and the
    // ranges, because pixels are converted to values with what it computes. One pixel is one
    // horizontal unit (400 on 400) and half a vertical one (100 on 200).
    ZoomFixture() {
        chart->RecalcWidthHeight(TRect(0, 0, 400, 200));
        chart->TopAxis()->SetMinMax(0, 400);
        chart->BottomAxis()->SetMinMax(0, 400);
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->RightAxis()->SetMinMax(0, 100);
        chart->CalcAxesScales();
        chart->OnZoom = TNotifyEvent(&events, &Events::Zoomed);
        chart->OnUndoZoom = TNotifyEvent(&events, &Events::Undone);
        chart->OnScroll = TNotifyEvent(&events, &Events::Scrolled);
        chart->OnAllowScroll = decltype(chart->OnAllowScroll)(&events, &Events::AllowScroll);
    }
    // Plays a whole gesture with a stop half way, then recalculates the scales, which no repaint
    // does here; otherwise a second drag would convert its pixels with the old ranges.
    void Drag(TMouseButton button, int x0, int y0, int x1, int y1) {
        chart->MouseDown(button, TShiftState{}, x0, y0);
        chart->MouseMove(TShiftState{}, (x0 + x1) / 2, (y0 + y1) / 2);
        chart->MouseMove(TShiftState{}, x1, y1);
        chart->MouseUp(button, TShiftState{}, x1, y1);
        chart->CalcAxesScales();
    }
    TChartAxis* Bottom() { return chart->BottomAxis(); }
    TChartAxis* Left() { return chart->LeftAxis(); }
};

void ExpectRange(TChartAxis* axis, double min, double max, const char* what) {
    EXPECT_NEAR(axis->Minimum(), min, 1e-9) << what;
    EXPECT_NEAR(axis->Maximum(), max, 1e-9) << what;
}
}  // namespace

TEST(PlotPanelZoom, DragDownRightZoomsIntoTheRectangle) {
    ZoomFixture f;
    // Read before the drag, which changes the axes. Pixel rows grow downwards and values upwards,
    // so row 150 gives the minimum and row 50 the maximum.
    const double b0 = f.Bottom()->CalcPosPoint(100), b1 = f.Bottom()->CalcPosPoint(300);
    const double l0 = f.Left()->CalcPosPoint(150), l1 = f.Left()->CalcPosPoint(50);
    ASSERT_LT(l0, l1);
    f.Drag(mbLeft, 100, 50, 300, 150);
    ExpectRange(f.Bottom(), b0, b1, "bottom");
    ExpectRange(f.chart->TopAxis(), b0, b1, "top");
    ExpectRange(f.Left(), l0, l1, "left");
    EXPECT_TRUE(f.chart->Zoomed);
    EXPECT_EQ(f.events.zooms, 1);
    EXPECT_FALSE(f.chart->Zoom()->Active);
}

TEST(PlotPanelZoom, ADragMustBeLongerThanMinimumPixels) {
    // The threshold is 16 pixels and must be exceeded: 16 does nothing, 17 zooms. With tzdBoth the
    // shorter side decides; with a single direction just that side counts, so 90 pixels the other
    // way do not help.
    struct Case {
        TPlotZoomDirection direction;
        int dx, dy;
        bool zooms;
    } cases[] = {
        {tzdBoth, 16, 50, false},       {tzdBoth, 17, 50, true},         {tzdBoth, 50, 16, false},
        {tzdBoth, 17, 17, true},        {tzdHorizontal, 17, 0, true},    {tzdHorizontal, 16, 90, false},
        {tzdVertical, 0, 17, true},     {tzdVertical, 90, 16, false},
    };
    for (const Case& c : cases) {
        ZoomFixture f;
        f.chart->Zoom()->Direction = c.direction;
        f.Drag(mbLeft, 100, 50, 100 + c.dx, 50 + c.dy);
        EXPECT_EQ(f.events.zooms, c.zooms ? 1 : 0) << c.direction << " " << c.dx << "x" << c.dy;
        if (c.direction == tzdHorizontal && c.zooms) ExpectRange(f.Left(), 0, 100, "a horizontal zoom keeps the left axis");
    }
}

TEST(PlotPanelZoom, DragUpLeftUndoesUnlessUpLeftZooms) {
    ZoomFixture f;
    f.Bottom()->SetAutomaticMaximum(true);  // saved with the scales, restored on undo
    f.Drag(mbLeft, 100, 50, 300, 150);
    ASSERT_TRUE(f.chart->Zoomed);
    // A drag to the left and upwards means undo. It brings back the automatic flags too: the
    // maximum was automatic, while SetMinMax had fixed the minimum.
    f.Drag(mbLeft, 300, 150, 100, 50);
    EXPECT_FALSE(f.chart->Zoomed);
    EXPECT_EQ(f.events.undos, 1);
    ExpectRange(f.chart->TopAxis(), 0, 400, "restored");
    ExpectRange(f.Left(), 0, 100, "restored");
    EXPECT_TRUE(f.Bottom()->AutomaticMaximum());
    EXPECT_FALSE(f.Bottom()->AutomaticMinimum());

    f.chart->Zoom()->UpLeftZooms = true;
    f.Drag(mbLeft, 300, 150, 100, 50);
    EXPECT_TRUE(f.chart->Zoomed);
    EXPECT_EQ(f.events.zooms, 2);

    // Vertical zooms decide by the vertical direction only.
    ZoomFixture v;
    v.chart->Zoom()->Direction = tzdVertical;
    // The drag goes left but down; for a vertical zoom down is enough, so it zooms instead of
    // undoing.
    v.Drag(mbLeft, 300, 50, 100, 150);
    EXPECT_EQ(v.events.zooms, 1);
}

TEST(PlotPanelZoom, UndoWithoutZoomKeepsTheScalesAndStillTellsSo) {
    ZoomFixture f;
    // There are no saved scales to put back, yet the event is still sent.
    f.chart->UndoZoom();
    ExpectRange(f.Bottom(), 0, 400, "unchanged");
    EXPECT_EQ(f.events.undos, 1);
}

TEST(PlotPanelZoom, UndoAfterAnAxisWasAddedRestoresTheOthers) {
    ZoomFixture f;
    f.Drag(mbLeft, 100, 50, 300, 150);
    // The scales were saved by the drag, when this axis did not yet exist, so undo has nothing
    // stored for it and must leave it alone.
    auto* added = new TChartAxis(f.chart.get());
    added->SetMinMax(5, 6);
    f.chart->UndoZoom();
    ExpectRange(f.Bottom(), 0, 400, "restored");
    ExpectRange(f.Left(), 0, 100, "restored");
    ExpectRange(added, 5, 6, "the new axis keeps its own scale");
    EXPECT_FALSE(f.chart->HasSavedScales());
}

TEST(PlotPanelZoom, ZoomPercentShrinksAboutTheCentreAndStopsShortOfNothing) {
    {
        ZoomFixture f;
        // Both ends move inwards by percent - 100 of the range: 10 % of 400 is 40, so 40 to 360
        // remain. Below 100 the same rule moves the ends outwards.
        f.chart->ZoomPercent(110);
        ExpectRange(f.Bottom(), 40, 360, "the middle 80 %");
        ExpectRange(f.Left(), 10, 90, "the middle 80 %");
        EXPECT_EQ(f.events.zooms, 1);
    }
    {
        ZoomFixture f;
        f.chart->ZoomPercent(90);
        ExpectRange(f.Bottom(), -40, 440, "20 % wider");
    }
    {
        ZoomFixture f;
        f.chart->Zoom()->Direction = tzdHorizontal;
        f.chart->ZoomPercent(110);
        ExpectRange(f.Left(), 0, 100, "vertical axes not zoomed");
    }
    {
        // Short of 150 % the range is still a range: the rule holds.
        ZoomFixture f;
        f.chart->ZoomPercent(149.5);
        ExpectRange(f.Bottom(), 198, 202, "the middle 1 %");
    }
    // At 150 both ends would meet at 200, and beyond it they would change places. The range is
    // held at 8 units instead, 2 % of 400, near the old centre.
    for (double percent : {150.0, 200.0, 1000.0}) {
        ZoomFixture f;
        f.chart->ZoomPercent(percent);
        EXPECT_LT(f.Bottom()->Minimum(), f.Bottom()->Maximum()) << percent;
        EXPECT_GT(f.Bottom()->Minimum(), 190) << percent;
        EXPECT_LT(f.Bottom()->Maximum(), 210) << percent;
        EXPECT_NEAR(f.Bottom()->Maximum() - f.Bottom()->Minimum(), 8, 1e-9) << percent;
    }
}

TEST(PlotPanelZoom, AnimatedZoomEndsOnTheExactScales) {
    // With one step as with eight, the animation must end on the given numbers and not on a
    // rounded sum. The arguments are pairs of minimum and maximum for top, bottom, left and right.
    for (int steps : {1, 8}) {
        ZoomFixture f;
        f.chart->Zoom()->Animated = true;
        f.chart->Zoom()->AnimatedSteps = steps;
        f.chart->DoZoom(10, 20, 30, 40, 50, 60, 70, 80);
        ExpectRange(f.chart->TopAxis(), 10, 20, "top");
        ExpectRange(f.Bottom(), 30, 40, "bottom");
        ExpectRange(f.Left(), 50, 60, "left");
        ExpectRange(f.chart->RightAxis(), 70, 80, "right");
    }
}

TEST(PlotPanelZoom, ScrollDragShiftsFromTheLastPointAlsoWhenTurningBack) {
    ZoomFixture f;
    f.chart->MouseDown(mbRight, TShiftState{}, 200, 100);
    // The values follow the mouse, so a move to the right lowers both ends. A move counts from the
    // point before it: 250 to 150 is 100 to the left, and -50 + 100 = 50. The range keeps its
    // width of 400 throughout.
    f.chart->MouseMove(TShiftState{}, 250, 100);
    ExpectRange(f.Bottom(), -50, 350, "dragged right by 50 pixels");
    ExpectRange(f.Left(), 0, 100, "no vertical move");
    f.chart->MouseMove(TShiftState{}, 150, 100);
    ExpectRange(f.Bottom(), 50, 450, "then left by 100, past the start");
    f.chart->MouseMove(TShiftState{}, 140, 100);
    ExpectRange(f.Bottom(), 60, 460, "and 10 more, left of the start");
    EXPECT_EQ(f.events.scrolls, 3);
    f.chart->MouseUp(mbRight, TShiftState{}, 140, 100);
    EXPECT_FALSE(f.chart->Panning()->Active);
    // A scroll saves the scales as a zoom does, so undo goes back past the three moves at once.
    f.chart->UndoZoom();
    ExpectRange(f.Bottom(), 0, 400, "undo restores the scales before the scroll");
}

TEST(PlotPanelZoom, ScrollRespectsAllowScrollPanningModeAndTheChartRectangle) {
    ZoomFixture f;
    f.events.forbidden = f.chart->RightAxis();
    f.chart->MouseDown(mbRight, TShiftState{}, 200, 100);
    // A move straight down shifts the vertical axes. The answer of the handler holds per axis, so
    // the left one moves while the right one stays.
    f.chart->MouseMove(TShiftState{}, 200, 150);
    EXPECT_GT(f.Left()->Minimum(), 0);
    ExpectRange(f.chart->RightAxis(), 0, 100, "forbidden by the handler");
    // Column 500 lies beyond the 400 pixels of the chart; leaving it ends the scroll while the
    // button is still down.
    f.chart->MouseMove(TShiftState{}, 500, 150);  // outside: the scroll ends
    EXPECT_FALSE(f.chart->Panning()->Active);
    f.chart->MouseUp(mbRight, TShiftState{}, 500, 150);

    ZoomFixture h;
    h.chart->AllowPanning = pmHorizontal;
    h.chart->MouseDown(mbRight, TShiftState{}, 200, 100);
    h.chart->MouseMove(TShiftState{}, 220, 150);
    ExpectRange(h.Left(), 0, 100, "vertical panning off");
    ExpectRange(h.Bottom(), -20, 380, "horizontal panning on");

    ZoomFixture none;
    none.chart->AllowPanning = pmNone;
    none.chart->MouseDown(mbRight, TShiftState{}, 200, 100);
    EXPECT_FALSE(none.chart->Panning()->Active);
}

TEST(PlotPanelZoom, MouseWheelScrollsTheVerticalAxesByThreePercent) {
    ZoomFixture f;
    // 3 % of the range of 100 is 3: wheel down raises both ends, wheel up lowers them again.
    f.chart->DoMouseWheelDown(TShiftState{}, TPoint(10, 10));
    ExpectRange(f.Left(), 3, 103, "wheel down");
    ExpectRange(f.chart->RightAxis(), 3, 103, "wheel down");
    ExpectRange(f.Bottom(), 0, 400, "horizontal axes stay");
    f.chart->DoMouseWheelUp(TShiftState{}, TPoint(10, 10));
    ExpectRange(f.Left(), 3 - 3, 103 - 3, "wheel up");
    // The switch is global, so it is put back at once for the tests that follow in the same
    // process.
    PlotUseMouseWheel = false;
    f.chart->DoMouseWheelDown(TShiftState{}, TPoint(10, 10));
    PlotUseMouseWheel = true;
    ExpectRange(f.Left(), 0, 100, "wheel switched off");
}

TEST(PlotPanelZoom, ZoomNeedsItsButtonAndKeys) {
    ZoomFixture f;
    // Drag sends an empty shift state, so it must not zoom. The press made by hand carries Ctrl
    // and also ssLeft, and the button in the set must not count as a wrong key. No move comes
    // between press and release, so the release point alone gives the far corner.
    f.chart->Zoom()->KeyShift = TShiftState{ssCtrl};
    f.Drag(mbLeft, 100, 50, 300, 150);
    EXPECT_EQ(f.events.zooms, 0);
    f.chart->MouseDown(mbLeft, TShiftState{ssCtrl, ssLeft}, 100, 50);
    f.chart->MouseUp(mbLeft, TShiftState{ssCtrl}, 300, 150);
    EXPECT_EQ(f.events.zooms, 1);
    f.chart->Zoom()->Allow = false;
    f.chart->MouseDown(mbLeft, TShiftState{ssCtrl, ssLeft}, 100, 50);
    EXPECT_FALSE(f.chart->Zoom()->Active);
}

// A shown chart whose points leave room at the axes' ends: its axes draw a
// little more than their minimum to maximum. A zoom in one direction leaves
// the other direction's axes as they were, and a zoom by 100 % changes
// nothing; the drags are the user's, through mouse messages on the window.
class ShownChartZoom : public ChartOnAForm {
protected:
    TChart* chart = nullptr;
    // The base SetUp comes first, as the form is needed for the chart. The points span 0 to 100
    // across and 0 to 50 up, which are the ranges the tests expect, and the chart must be shown
    // before positions are read.
    void SetUp() override {
        ChartOnAForm::SetUp();
        chart = NewChartOnForm();
        auto* points = new TPointSeries(FForm);
        chart->AddSeries(points);
        for (int i = 0; i <= 10; ++i) points->AddXY(i * 10, i * 5);
        FForm->Show();
        Settle();
    }
    // The input uses screen coordinates. The press is processed before the moves are sent, so the
    // chart has begun the drag when they arrive.
    void Drag(TPoint from, TPoint to) {
        const TPoint a = chart->ClientToScreen(from), b = chart->ClientToScreen(to);
        FNow += 1000;
        InputMouseButton(POINT{a.x, a.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseMove(POINT{(a.x + b.x) / 2, (a.y + b.y) / 2});
        InputMouseMove(POINT{b.x, b.y});
        InputMouseButton(POINT{b.x, b.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        Settle();
    }
};

TEST_F(ShownChartZoom, AZoomInOneDirectionKeepsTheOtherAxes) {
    // Without this room the drawn range would equal minimum to maximum, and a zoom that mixed up
    // the two would go unnoticed.
    ASSERT_GT(chart->LeftAxis()->CalcPosPoint(chart->ChartRect.Top), 50 + 0.5) << "the axis ends inside the rectangle";
    struct Case {
        TPlotZoomDirection direction;
        TChartAxis* kept;
        double min, max;
    } cases[] = {{tzdHorizontal, chart->LeftAxis(), 0, 50}, {tzdVertical, chart->BottomAxis(), 0, 100}};
    for (const Case& c : cases) {
        chart->Zoom()->Direction = c.direction;
        // The second zoom starts from an already zoomed chart, where a small change of the kept
        // axis would add up.
        for (int again = 0; again < 2; ++again) {
            Drag(TPoint(100, 80), TPoint(250, 200));
            EXPECT_TRUE(chart->Zoomed);
            ExpectRange(c.kept, c.min, c.max, c.direction == tzdHorizontal ? "left, horizontal zoom" : "bottom, vertical zoom");
        }
        chart->UndoZoom();
        Settle();
    }
    // Both directions: each axis takes the values under the dragged rectangle.
    chart->Zoom()->Direction = tzdBoth;
    const double left = chart->BottomAxis()->CalcPosPoint(100), right = chart->BottomAxis()->CalcPosPoint(250);
    Drag(TPoint(100, 80), TPoint(250, 200));
    ExpectRange(chart->BottomAxis(), left, right, "bottom, both directions");
}

TEST_F(ShownChartZoom, ZoomByPercentWorksOnEachAxisRange) {
    struct Case {
        // At 110 the ends move in by 10 % of their own axis: 10 of 100 at the bottom, 5 of 50 at
        // the left. The base is minimum to maximum, not the wider range that is drawn.
        double percent;
        double bottomMin, bottomMax, leftMin, leftMax;
    } cases[] = {{100, 0, 100, 0, 50}, {110, 10, 90, 5, 45}, {90, -10, 110, -5, 55}};
    for (const Case& c : cases) {
        chart->ZoomPercent(c.percent);
        Settle();
        ExpectRange(chart->BottomAxis(), c.bottomMin, c.bottomMax, "bottom");
        ExpectRange(chart->LeftAxis(), c.leftMin, c.leftMax, "left");
        chart->UndoZoom();
        Settle();
    }
}

// The zoom rectangle's pen and fill keep what was set through a save and a
// load, also a value that is some other pen's or brush's default (a black
// pen, a solid fill); their own defaults (white, a clear fill) are not written.
TEST(PlotPanelZoom, RectanglePenAndFillKeepTheirSettingsThroughTheStream) {
    struct Case {
        TColor penColor, brushColor;
        TBrushStyle brushStyle;
    } cases[] = {{clBlack, clWhite, bsSolid}, {clRed, clYellow, bsDiagCross}, {clWhite, clWhite, bsClear}};
    for (const Case& c : cases) {
        TChart chart(nullptr);
        static_cast<TComponent&>(chart).SetName("Chart1");
        chart.Zoom()->Pen()->SetColor(c.penColor);
        chart.Zoom()->Brush()->SetColor(c.brushColor);
        chart.Zoom()->Brush()->SetStyle(c.brushStyle);
        const std::string text = ComponentToText(&chart);
        TChart loaded(nullptr);
        // The text is read into a new chart still at its defaults, so a setting that was not
        // written shows up as a difference.
        ComponentFromText(text, &loaded);
        EXPECT_EQ(loaded.Zoom()->Pen()->Color(), c.penColor) << text;
        EXPECT_EQ(loaded.Zoom()->Brush()->Color(), c.brushColor) << text;
        EXPECT_EQ(loaded.Zoom()->Brush()->Style(), c.brushStyle) << text;
        // The white pen marks the third case, where pen and fill both have their defaults; the
        // text must then hold no Zoom property whatsoever.
        if (c.penColor == clWhite) {
            EXPECT_EQ(text.find("Zoom."), std::string::npos) << text;
        }
    }
}
