// The wind rose and the clock: compass labels (mirrored, and empty off the
// compass points), the dial's numerals, the hands at given times, the timer
// that ticks only while the clock is shown, and the chart's axes hidden while
// the clock is in it.
#include "chart/series/PlotRose.h"

#include "platform/rtl/DateUtils.h"
#include "platform/stdctrls/ExtCtrls.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"
#include "tests/chart/series/RecordedChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct TimeSource : TObject {
    TDateTime Shown = 0;
    void Get(TChartSeries*, TDateTime& Time) { Time = Shown; }
};
}  // namespace

TEST(PlotRose, WindRoseLabelsTheCompassPoints) {
    TWindRoseSeries s(nullptr);
    EXPECT_TRUE(s.CircleLabels());
    EXPECT_EQ(s.RotationAngle(), 90);
    const char* plain[8] = {"N", "NW", "W", "SW", "S", "SE", "E", "NE"};
    const char* mirrored[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(s.GetCircleLabel(45 * k, k), plain[k]) << k;
    s.SetMirrorLabels(true);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(s.GetCircleLabel(45 * k, k), mirrored[k]) << k;
    s.SetMirrorLabels(false);
    // A step of 10: only the multiples of 30 (and 15) are compass points.
    for (int a = 0; a < 360; a += 10) EXPECT_EQ(s.GetCircleLabel(a, a / 10).IsEmpty(), a % 30 != 0) << a;
    EXPECT_EQ(s.GetCircleLabel(15, 0), "NNNW");
    EXPECT_EQ(s.GetCircleLabel(345, 0), "NNNE");
}

TEST(PlotRose, ClockDialNumerals) {
    TClockSeries s(nullptr);
    EXPECT_EQ(s.Style(), cssRoman);
    EXPECT_EQ(s.GetCircleLabel(0, 0), "XII");
    EXPECT_EQ(s.GetCircleLabel(30, 1), "XI");
    EXPECT_EQ(s.GetCircleLabel(90, 3), "IX");
    EXPECT_EQ(s.GetCircleLabel(330, 11), "I");
    // Off the hours there is no numeral (and no read outside the table).
    EXPECT_EQ(s.GetCircleLabel(345, 0), "");
    s.SetStyle(cssDecimal);
    EXPECT_EQ(s.GetCircleLabel(0, 0), "12");
    EXPECT_EQ(s.GetCircleLabel(270, 9), "3");
}

TEST(PlotRose, ClockHandsShowTheTime) {
    RecordedChart c;
    auto* s = c.Add<TClockSeries>();
    TimeSource source;
    TDateTime& shown = source.Shown;
    shown = EncodeTime(15, 0, 0, 0);
    s->OnGetTime = TClockSeriesGetTimeEvent(&source, &TimeSource::Get);
    c.Draw(s);
    ASSERT_EQ(s->CircleXCenter(), 110);
    ASSERT_EQ(s->CircleYCenter(), 110);
    auto arrows = c.canvas->Of("Arrow");
    ASSERT_EQ(arrows.size(), 2u);
    // The hour hand points right (1.3 half radii), the minute hand up (1.7).
    const int r = s->XRadius();
    EXPECT_EQ(arrows[0].Args, (std::vector<int>{110, 110, 110 + (int)std::nearbyint(r * 0.65), 110, 14, 20, s->EndZ}));
    EXPECT_EQ(arrows[1].Args, (std::vector<int>{110, 110, 110, 110 - (int)std::nearbyint(r * 0.85), 10, 16, s->EndZ}));

    // 9:30: the hour hand halfway between 9 and 10.
    shown = EncodeTime(9, 30, 0, 0);
    c.canvas->Clear();
    c.Draw(s);
    arrows = c.canvas->Of("Arrow");
    ASSERT_EQ(arrows.size(), 2u);
    const TPoint hour = s->HandPoint(360 - (9 * 60 + 30) * 0.5, 1.3);
    EXPECT_EQ(TPoint(arrows[0].Args[2], arrows[0].Args[3]), hour);
    EXPECT_LT(hour.x, 110);
    EXPECT_LT(hour.y, 110);
    const double angle = std::atan2(110.0 - hour.y, 110.0 - hour.x) * 180 / 3.141592653589793;
    EXPECT_NEAR(angle, 15, 1.5);  // 9 is left (0 degrees), 10 is 30 degrees up

    // The second hand moves within the second.
    auto second = [&](int ms) {
        shown = EncodeTime(0, 0, 15, static_cast<Word>(ms));
        c.canvas->Clear();
        c.Draw(s);
        // The hand is the last line from the centre (the spokes come before it).
        const auto lines = c.canvas->Of("Line");
        return lines.empty() ? TPoint(-1, -1) : TPoint(lines.back().Args[2], lines.back().Args[3]);
    };
    const int reach = (int)std::nearbyint(r * 0.9);
    EXPECT_EQ(second(0), TPoint(110 + reach, 110));
    const TPoint half = second(500);
    EXPECT_LE(half.x, 110 + reach);
    EXPECT_GT(half.y, 110);
}

TEST(PlotRose, ClockTicksOnlyWhileShownAndGivesTheAxesBack) {
    RecordedChart c;
    c.chart->SetAxisVisible(true);
    auto* s = new TClockSeries(c.chart.get());
    EXPECT_FALSE(s->Timer()->Enabled());  // in no chart
    EXPECT_FALSE(s->ShowInLegend());
    c.chart->AddSeries(s);
    EXPECT_TRUE(s->Timer()->Enabled());
    EXPECT_EQ(s->Timer()->Interval(), 1000u);
    EXPECT_FALSE(c.chart->AxisVisible());
    EXPECT_DOUBLE_EQ(s->AngleIncrement(), 30);
    s->SetActive(false);
    EXPECT_FALSE(s->Timer()->Enabled());
    s->SetActive(true);
    EXPECT_TRUE(s->Timer()->Enabled());
    // A tick repaints and goes on.
    c.chart->AutoRepaint = true;
    c.canvas->Invalidations = 0;
    s->OnTimerExpired(s->Timer());
    EXPECT_GT(c.canvas->Invalidations, 0);
    EXPECT_TRUE(s->Timer()->Enabled());
    c.chart->RemoveSeries(s);
    EXPECT_FALSE(s->Timer()->Enabled());
    EXPECT_TRUE(c.chart->AxisVisible());
    EXPECT_EQ(s->CountLegendItems(), 1);
    EXPECT_EQ(s->LegendItemColor(0), clNone);
    TimeSource source;
    source.Shown = EncodeTime(7, 8, 9, 0);
    s->OnGetTime = TClockSeriesGetTimeEvent(&source, &TimeSource::Get);
    EXPECT_EQ(s->LegendString(0, ltsPlain), TimeToStr(EncodeTime(7, 8, 9, 0)));
    delete s;
}

TEST(PlotRose, StreamKeepsTheRoseAndClockSettings) {
    SeriesForm form;
    auto* w = form.Add<TWindRoseSeries>("Rose1");
    w->SetMirrorLabels(true);
    w->SetCircleLabels(false);
    auto* k = form.Add<TClockSeries>("Clock1");
    k->SetStyle(cssDecimal);
    k->PenSeconds()->SetColor(clRed);
    const std::string text = ComponentToText(form.form.get());
    // The published defaults are not written.
    EXPECT_EQ(text.find("RotationAngle"), std::string::npos) << text;
    RegisterFormResource("TRoseStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TRoseStreamForm", &back);
    auto* w2 = dynamic_cast<TWindRoseSeries*>(back.FindComponent("Rose1"));
    auto* k2 = dynamic_cast<TClockSeries*>(back.FindComponent("Clock1"));
    ASSERT_TRUE(w2 && k2) << text;
    EXPECT_TRUE(w2->MirrorLabels());
    EXPECT_FALSE(w2->CircleLabels());
    EXPECT_EQ(w2->RotationAngle(), 90);
    EXPECT_EQ(k2->Style(), cssDecimal);
    EXPECT_EQ(k2->PenSeconds()->Color(), clRed);
}
