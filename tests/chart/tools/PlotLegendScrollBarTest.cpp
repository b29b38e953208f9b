// The scroll bar and the legend scroll bar: arrows and track clicks as
// tables (position and events), the thumb drag kept within the last position,
// a bar too short for a track, the thumb's least length, the repeat timer's
// delays; on a chart: the room the bar takes in the legend, paging, the bar
// hidden when nothing is out of view, and the legend hook of a rebound or
// freed bar.
#include "chart/tools/PlotLegendScrollBar.h"

#include "chart/engine/Chart.h"
#include "platform/stdctrls/ExtCtrls.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A horizontal bar under (0, 0, 200, 50): the track runs from x 18 to 182 at
// y 49..68; 20 items, 5 visible.
struct Bar {
    std::unique_ptr<TPlotScrollBar> bar{new TPlotScrollBar(nullptr)};
    int scrolled = 0;
    struct Sink : TObject {
        int* count = nullptr;
        void Scrolled(TObject*) { ++*count; }
    } sink;
    explicit Bar(int position = 0) {
        bar->SetHorizontal(true);
        bar->R = TRect(0, 0, 200, 50);
        bar->FTotal = 20;
        bar->FCurrent = 5;
        bar->FPosition = position;
        bar->AutoRepeat = false;
        sink.count = &scrolled;
        bar->OnScrolled = TNotifyEvent(&sink, &Sink::Scrolled);
    }
    void Press(int x, int y) { bar->ProcessClick(TPoint{x, y}); }
};

TEST(PlotScrollBar, ArrowsAndTrackStepThePosition) {
    struct Case {
        const char* what;
        int position;
        int x, y;
        int after;
        int events;
    };
    const Case cases[] = {
        {"decrement at 0 does nothing", 0, 5, 55, 0, 0},
        {"decrement", 3, 5, 55, 2, 1},
        {"increment", 3, 195, 55, 4, 1},
        {"increment at the last position stays", 15, 195, 55, 15, 1},
        {"outside the bar", 3, 100, 10, 3, 0},
    };
    for (const Case& c : cases) {
        Bar b(c.position);
        b.Press(c.x, c.y);
        EXPECT_EQ(b.bar->GetPosition(), c.after) << c.what;
        EXPECT_EQ(b.scrolled, c.events) << c.what;
        b.bar->MouseUp();
    }
}

TEST(PlotScrollBar, GeometryAndTheThumb) {
    Bar b;
    EXPECT_EQ(b.bar->MainRectangle(), TRect(0, 49, 200, 68));
    EXPECT_EQ(b.bar->ScrollRectangle(), TRect(18, 49, 182, 68));
    EXPECT_EQ(b.bar->DecRectangle(), TRect(0, 50, 18, 68));
    EXPECT_EQ(b.bar->IncRectangle(), TRect(182, 50, 200, 68));
    EXPECT_TRUE(b.bar->ClickedDec(TPoint{18, 68})) << "edges included";
    b.bar->SetHorizontal(false);
    EXPECT_EQ(b.bar->MainRectangle(), TRect(181, 0, 200, 50));
    EXPECT_EQ(b.bar->DecRectangle(), TRect(181, 0, 200, 18));
    EXPECT_EQ(b.bar->IncRectangle(), TRect(181, 32, 200, 50));
    // Drawn on a chart: the thumb never shorter than MinThumbSize.
    ChartOnBitmap c;
    auto* bar = new TPlotScrollBar(c.chart.get());
    c.chart->Tools()->Add(bar);
    bar->SetHorizontal(true);
    bar->R = TRect(0, 0, 200, 50);
    bar->FTotal = 1000;
    bar->FCurrent = 1;
    bar->FPosition = 500;
    bar->Draw();
    EXPECT_EQ(bar->ThumbEnd() - bar->ThumbStart(), 4 + 1);
    EXPECT_EQ(bar->ThumbStart(), 18 + 82);
    bar->SetMinSize(10);
    bar->Draw();
    EXPECT_EQ(bar->ThumbEnd() - bar->ThumbStart(), 11);
    // A track click beside the thumb scrolls by a quarter of the visible count.
    bar->FCurrent = 40;
    bar->FPosition = 0;
    bar->AutoRepeat = false;
    bar->Draw();
    bar->ProcessClick(TPoint{bar->ThumbEnd() + 5, 55});
    EXPECT_EQ(bar->GetPosition(), 10);
    bar->Draw();
    bar->ProcessClick(TPoint{bar->ThumbStart() - 1, 55});
    EXPECT_EQ(bar->GetPosition(), 0);
}

TEST(PlotScrollBar, TheThumbDragStopsAtTheLastPosition) {
    ChartOnBitmap c;
    auto* bar = new TPlotScrollBar(c.chart.get());
    c.chart->Tools()->Add(bar);
    bar->SetHorizontal(true);
    bar->R = TRect(0, 0, 200, 50);
    bar->FTotal = 10;
    bar->FCurrent = 3;
    bar->FPosition = 6;
    bar->Draw();
    const int x = bar->ThumbStart() + 2;
    bar->ChartMouseEvent(cmeDown, mbLeft, {}, x, 55);
    // 164 pixels of track for 10 items: 8 pixels are less than a step.
    bar->ChartMouseEvent(cmeMove, mbLeft, {}, x + 8, 55);
    EXPECT_EQ(bar->GetPosition(), 6);
    // 26 pixels make 1.59 steps: rounded to 8, one past the last position 7.
    bar->ChartMouseEvent(cmeMove, mbLeft, {}, x + 26, 55);
    EXPECT_EQ(bar->GetPosition(), 7);
    bar->ChartMouseEvent(cmeMove, mbLeft, {}, x + 150, 55);
    EXPECT_EQ(bar->GetPosition(), 7);
    bar->ChartMouseEvent(cmeUp, mbLeft, {}, x + 150, 55);
    bar->ChartMouseEvent(cmeMove, mbLeft, {}, x - 150, 55);
    EXPECT_EQ(bar->GetPosition(), 7) << "released";
    // A bar no longer than its two buttons has no track: no step at all.
    bar->R = TRect(0, 0, 30, 50);
    EXPECT_EQ(bar->CalcDelta(10, 20), 0);
    bar->R = TRect(0, 0, 36, 50);
    EXPECT_EQ(bar->CalcDelta(10, 20), 0);
    EXPECT_FALSE(c.chart->CancelMouse) << "the bar never takes the mouse";
}

TEST(PlotScrollBar, HoldingRepeatsAfterTheInitialDelayThenEvery50ms) {
    Bar b(3);
    b.bar->AutoRepeat = true;
    b.bar->InitialDelay = 300;
    b.Press(195, 55);
    ASSERT_NE(b.bar->Timer(), nullptr);
    EXPECT_TRUE(b.bar->Timer()->Enabled());
    EXPECT_EQ(b.bar->Timer()->Interval(), 300u);
    b.bar->DoTimer(nullptr);
    EXPECT_EQ(b.bar->GetPosition(), 5);
    EXPECT_EQ(b.bar->Timer()->Interval(), 50u);
    b.bar->MouseUp();
    EXPECT_FALSE(b.bar->Timer()->Enabled());
}

// A chart whose legend lists the 30 values of one series, 10 rows at most.
struct LegendChart : ChartOnBitmap {
    TChartSeries* series = new TChartSeries(chart.get());
    TLegendScrollBar* bar = new TLegendScrollBar(chart.get());
    LegendChart() {
        chart->AddSeries(series);
        for (int i = 0; i < 30; ++i) series->Add(i + 1, "p" + IntToStr(i));
    }
    void Draw() {
        Begin(TRect(10, 10, 390, 290));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    int LegendWidth() { return chart->Legend()->ShapeBounds.Right - chart->Legend()->ShapeBounds.Left; }
};

TEST(LegendScrollBar, ScrollsTheLegendAndTakesItsRoom) {
    LegendChart c;
    c.Draw();
    const int plain = c.LegendWidth();
    c.chart->Tools()->Add(c.bar);
    EXPECT_TRUE(c.chart->Legend()->CalcSizeHooks.Contains(c.bar));
    c.Draw();
    EXPECT_EQ(c.LegendWidth(), plain + 18 + 1);
    EXPECT_FALSE(c.bar->Horizontal()) << "a legend at the right";
    EXPECT_EQ(c.bar->TotalCount(), 30);
    const int shown = c.bar->CurrentCount();
    ASSERT_GT(shown, 3);
    ASSERT_LT(shown, 30);
    // The increment arrow moves the legend's first item.
    TRect r = c.bar->IncRectangle();
    c.bar->ChartMouseEvent(cmeDown, mbLeft, {}, r.Left + 2, r.Top + 2);
    c.bar->ChartMouseEvent(cmeUp, mbLeft, {}, r.Left + 2, r.Top + 2);
    EXPECT_EQ(c.chart->Legend()->FirstValue(), 1);
    // Inactive: no room.
    c.bar->SetActive(false);
    c.Draw();
    EXPECT_EQ(c.LegendWidth(), plain);
    c.bar->SetActive(true);
    // Only when needed: all items in view hide the bar and its room.
    c.bar->DrawStyle = dsWhenNeeded;
    c.chart->Legend()->SetFirstValue(0);
    while (c.series->Count() > 3) c.series->Delete(c.series->Count() - 1);
    c.Draw();
    c.Draw();
    EXPECT_EQ(c.bar->CurrentCount(), 3);
    EXPECT_EQ(c.bar->DeltaMain(), 0) << "fewer than four items shown";
    TRect out;
    EXPECT_FALSE(c.bar->ShouldDraw(out));
}

TEST(LegendScrollBar, OnAPagedChartTurnsPages) {
    LegendChart c;
    c.chart->Tools()->Add(c.bar);
    c.chart->SetMaxPointsPerPage(10);
    c.Draw();
    EXPECT_EQ(c.bar->TotalCount(), 3);
    EXPECT_EQ(c.bar->CurrentCount(), 1);
    EXPECT_EQ(c.bar->DeltaMain(), 1);
    c.bar->AutoRepeat = false;
    const TRect inc = c.bar->IncRectangle();
    c.bar->ProcessClick(TPoint{inc.Left + 2, inc.Top + 2});
    EXPECT_EQ(c.chart->Page(), 2);
    c.bar->ProcessClick(TPoint{inc.Left + 2, inc.Top + 2});
    c.bar->ProcessClick(TPoint{inc.Left + 2, inc.Top + 2});
    EXPECT_EQ(c.chart->Page(), 3);
    const TRect dec = c.bar->DecRectangle();
    c.bar->ProcessClick(TPoint{dec.Left + 2, dec.Top + 2});
    EXPECT_EQ(c.chart->Page(), 2);
}

TEST(LegendScrollBar, TheHookFollowsTheChart) {
    LegendChart c;
    TChart other(nullptr);
    c.chart->Tools()->Add(c.bar);
    c.bar->SetParentChart(&other);
    EXPECT_FALSE(c.chart->Legend()->CalcSizeHooks.Contains(c.bar));
    EXPECT_TRUE(other.Legend()->CalcSizeHooks.Contains(c.bar));
    delete c.bar;
    EXPECT_FALSE(other.Legend()->CalcSizeHooks.Contains(c.bar));
    // A bar whose chart goes first leaves no hook behind.
    auto* chart = new TChart(nullptr);
    auto* bar = new TLegendScrollBar(chart);
    chart->Tools()->Add(bar);
    delete chart;
    EXPECT_EQ(TLegendScrollBar(nullptr).Description(), "Legend Scrollbar");
    EXPECT_EQ(TPlotScrollBar(nullptr).Description(), "Scrollbar");
}

}  // namespace
