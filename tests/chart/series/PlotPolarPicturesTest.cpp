// Whole charts with polar, radar, Smith, box plot, error bar and high-low
// series placed from a form resource and drawn end to end, compared pixel for
// pixel with stored pictures (KW_REGENERATE_CHART_PICTURES writes them anew);
// and polar lines drawn as one line against the same lines segment by segment.
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotSmith.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotSeries.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "support/ChartBitmap.h"
#include "support/ChartPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The three charts sit side by side, 300 pixels wide at Left 0, 300 and 600, the same thirds the
// test later draws them into. The object names are what the test looks up, so renaming one here
// must be matched there.
const char* const kCircledForm = R"(object CircledForm: TForm
  Left = 0
  Top = 0
  Width = 920
  Height = 320
  object PolarChart: TChart
    Left = 0
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object Polar1: TPolarSeries
      CircleLabels = True
      Brush.Style = bsSolid
      Transparency = 50
      SeriesColor = clRed
    end
  end
  object RadarChart: TChart
    Left = 300
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object Radar1: TRadarSeries
      CircleLabels = True
      SeriesColor = clBlue
    end
  end
  object SmithChart: TChart
    Left = 600
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object Smith1: TSmithSeries
      SeriesColor = clGreen
    end
  end
end
)";

// All three series share one chart and so one pair of axes. Position 6 keeps the box clear of the
// x values 0 to 4 that the test gives the other two series.
const char* const kStatsForm = R"(object StatsForm: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 320
  object StatsChart: TChart
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    View3D = False
    Legend.Visible = False
    object Box1: TBoxSeries
      Position = 6
      SeriesColor = clNavy
    end
    object Errors1: TErrorBarSeries
      SeriesColor = clTeal
    end
    object Band1: THighLowSeries
      HighBrush.Style = bsSolid
      SeriesColor = clOlive
    end
  end
end
)";

// Gives null both when no component has the name and when it has another type, so one assertion on
// the result covers a misspelt name and a wrong class. The form keeps ownership.
template <class T>
T* Find(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

}  // namespace

TEST(PlotPolarPictures, PolarRadarAndSmithChartsLookAsStored) {
    RegisterClasses({TChart::StaticClass()});
    // Being static, the registration runs once per process, even when the test is repeated in the
    // same run.
    static const bool registered = RegisterFormResource("TCircledForm", kCircledForm);
    (void)registered;
    TForm form(nullptr);
    ReadComponentRes("TCircledForm", &form);
    auto* polar = Find<TPolarSeries>(form, "Polar1");
    auto* radar = Find<TRadarSeries>(form, "Radar1");
    auto* smith = Find<TSmithSeries>(form, "Smith1");
    // A fatal assertion, because the lines below dereference all three pointers.
    ASSERT_TRUE(polar && radar && smith);
    EXPECT_TRUE(polar->CircleLabels());
    // Angles 0 to 330 in steps of 30, with radii that stay between 10 and 70.
    for (int t = 0; t < 12; ++t) polar->AddPolar(t * 30, 40 + 30 * std::sin(t * 0.9));
    for (int t = 0; t < 5; ++t) radar->Add(20 + 13 * t, "R" + IntToStr(t));
    const double r[] = {0, 0.2, 0.5, 1, 2, 4};
    // The second value falls from 1.5 to -1 and is 0 at t = 3, so the curve has points on both
    // sides of zero and one exactly on it.
    for (int t = 0; t < 6; ++t) smith->AddPoint(r[t], 1.5 - 0.5 * t);
    auto bitmap = WhiteChartBitmap(900, 300);
    Find<TChart>(form, "PolarChart")->Draw(bitmap->Canvas(), TRect(0, 0, 300, 300));
    Find<TChart>(form, "RadarChart")->Draw(bitmap->Canvas(), TRect(300, 0, 600, 300));
    Find<TChart>(form, "SmithChart")->Draw(bitmap->Canvas(), TRect(600, 0, 900, 300));
    // Both drawings give the chart its plot rectangle back at the end.
    EXPECT_GT(polar->XRadius(), 50);
    EXPECT_GT(smith->XRadius(), 50);
    ExpectChartPicture(bitmap.get(), "polar-radar-smith");
}

TEST(PlotPolarPictures, BoxErrorBarAndHighLowChartLooksAsStored) {
    RegisterClasses({TChart::StaticClass()});
    static const bool registered = RegisterFormResource("TStatsForm", kStatsForm);
    (void)registered;
    TForm form(nullptr);
    ReadComponentRes("TStatsForm", &form);
    auto* box = Find<TBoxSeries>(form, "Box1");
    auto* errors = Find<TErrorBarSeries>(form, "Errors1");
    auto* band = Find<THighLowSeries>(form, "Band1");
    ASSERT_TRUE(box && errors && band);
    EXPECT_EQ(box->Position(), 6);
    // Sorted, these are -8, 4, 4.5, 5, 5.2, 5.5, 6, 6.5, 7, 20. The count is even, so the median
    // is the mean of 5.2 and 5.5, which is 5.35; -8 and 20 lie far from the rest.
    for (double v : {4.0, 6.0, 5.0, 7.0, 5.5, 6.5, 4.5, 20.0, -8.0, 5.2}) box->Add(v);
    // Odd points get a negative error, -1.5, and even ones 1, so the stored picture covers both
    // signs.
    for (int t = 0; t < 5; ++t) errors->AddErrorBar(t, 3 + t, t % 2 ? -1.5 : 1);
    // The band narrows to nothing at t = 2, where high and low are both 12, and is open on either
    // side: 11 to 7 at t = 1, 13 to 5 at t = 3.
    for (int t = 0; t < 5; ++t) band->AddHighLow(t, 10 + t, t == 2 ? 12 : 8 - t);
    auto bitmap = WhiteChartBitmap(400, 300);
    Find<TChart>(form, "StatsChart")->Draw(bitmap->Canvas(), TRect(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(box->Median(), 5.35);
    ExpectChartPicture(bitmap.get(), "box-errorbar-highlow");
}

namespace {

// One polar or radar series alone on a 400 x 300 chart with its spokes,
// rings and angle labels, drawn straight onto a bitmap.
struct PolarLinePlot {
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
    std::unique_ptr<TBitmap> bitmap = std::make_unique<TBitmap>();
    // Borrowed: the series is created with the chart as its owner. It stays null until Make runs,
    // so Make must come before any code that fills or sets up the series.
    TCustomPolarSeries* series = nullptr;

    PolarLinePlot() {
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(400, 300);
    }

    template <class S>
    S* Make() {
        chart->SetView3D(false);
        chart->Legend()->SetVisible(false);
        chart->SetBounds(0, 0, 400, 300);
        // Without the buffer each drawing call goes to the target bitmap itself, where Draw can
        // count it; a buffered picture would arrive as a finished copy.
        static_cast<TPlotCanvas3D*>(chart->Canvas3D())->SetUseBuffer(false);
        auto* s = new S(chart.get());
        s->SetCircleLabels(true);
        // With the markers hidden, blue pixels come from the line, which is what the tests count.
        s->Pointer()->SetVisible(false);
        s->SetSeriesColor(clBlue);
        chart->AddSeries(s);
        series = s;
        return s;
    }
    // The picture, and how many drawing calls reached the bitmap.
    std::pair<std::vector<TColor>, int> Draw(bool reduce) {
        struct Counter : TObject {
            int hits = 0;
            void Hit(TObject*) { ++hits; }
        } counter;
        bitmap->Canvas()->OnChange = TNotifyEvent(&counter, &Counter::Hit);
        // The switch is global, so it is set just for this drawing and put back to true for
        // whatever runs next.
        PlotLineColumnReduction = reduce;
        chart->Draw(bitmap->Canvas(), TRect(0, 0, 400, 300));
        PlotLineColumnReduction = true;
        // The counter is local to this call while the bitmap lives on, so the handler must be
        // detached before returning. This also keeps reading the picture out of the count.
        bitmap->Canvas()->OnChange = nullptr;
        return {BitmapPicture(bitmap.get()), counter.hits};
    }
};

}  // namespace

// A polar line drawn as one line through the points that add pixels, against
// the same line segment by segment: the same pixels for every data shape and
// setting, and fewer drawing calls for a dense line; the settings whose
// segments differ (wide or dashed pen, a fan, colour per point) keep them.
TEST(PlotPolarPictures, PolarLinesDrawTheSamePixelsAsEverySegment) {
    RegisterClasses({TChart::StaticClass()});
    struct Case {
        const char* name;
        int points;
        std::function<void(PolarLinePlot&)> set;
        // Set just for the dense cases, where many points share pixels; the other cases are
        // checked for equal pictures alone.
        bool fewerCalls = false;
    };
    // A slow wave of about 9000 points with a fast one of 17 points on it. The values stay between
    // 15 and 85, inside a 0 to 100 axis and above zero for the logarithmic case.
    auto noise = [](int i) { return 50 + 30 * std::sin(i * 7e-4) + 5 * std::sin(i * 0.37); };
    // Spreads n points over one turn, stopping a step short of 360: 12 points lie 30 degrees
    // apart, 20000 only 0.018.
    auto fill = [&](PolarLinePlot& p, int n) {
        for (int i = 0; i < n; ++i) p.series->AddXY(i * 360.0 / n, noise(i));
    };
    const Case cases[] = {
        {"dense noisy circle", 20000, [&](PolarLinePlot& p) { fill(p, 20000); }, true},
        {"few points", 12, [&](PolarLinePlot& p) { fill(p, 12); }},
        {"many turns round the centre", 20000,
         [&](PolarLinePlot& p) {
             // 20000 steps of 0.7 degrees make nearly 39 turns, while the radius grows from about
             // 10 to 90.
             for (int i = 0; i < 20000; ++i) p.series->AddXY(i * 0.7, 10 + i * 0.004 + 3 * std::sin(i * 0.5));
         },
         true},
        {"radii beyond both ends of the axis", 3000,
         [&](PolarLinePlot& p) {
             // Multiples of 7 get 1e300, far more than an integer pixel coordinate can hold, and
             // the remaining multiples of 5 get -40. The fixed axis of 0 to 100 leaves both
             // outside its ends.
             for (int i = 0; i < 3000; ++i) p.series->AddXY(i * 0.12, i % 7 == 0 ? 1e300 : i % 5 == 0 ? -40 : noise(i));
             p.chart->LeftAxis()->SetMinMax(0, 100);
         }},
        {"logarithmic radius", 5000,
         [&](PolarLinePlot& p) {
             fill(p, 5000);
             p.chart->LeftAxis()->SetLogarithmic(true);
             p.chart->LeftAxis()->SetMinMax(1, 100);
         }},
        {"inverted radius, turned, open", 5000,
         [&](PolarLinePlot& p) {
             fill(p, 5000);
             p.chart->LeftAxis()->SetInverted(true);
             p.series->SetRotationAngle(30);
             p.series->SetCloseCircle(false);
         }},
        {"scrolled angles: the drawn points are a part", 5000,
         [&](PolarLinePlot& p) {
             fill(p, 5000);
             // Points are 0.072 degrees apart, so roughly 1500 of the 5000 fall within 90 to 200.
             p.chart->BottomAxis()->SetMinMax(90, 200);
         }},
        {"wide pen", 3000,
         [&](PolarLinePlot& p) {
             fill(p, 3000);
             p.series->Pen()->SetWidth(2);
         }},
        {"dashed pen", 3000,
         [&](PolarLinePlot& p) {
             fill(p, 3000);
             p.series->Pen()->SetStyle(psDash);
         }},
        {"fan under the line", 3000,
         [&](PolarLinePlot& p) {
             fill(p, 3000);
             p.series->Brush()->SetStyle(bsSolid);
         }},
        {"colour each point", 3000,
         [&](PolarLinePlot& p) {
             fill(p, 3000);
             p.series->SetColorEachPoint(true);
         }},
    };
    for (const Case& c : cases) {
        // A new chart for each case, so axis limits and pen settings don't carry over.
        PolarLinePlot plot;
        plot.Make<TPolarSeries>();
        c.set(plot);
        // Both pictures come from the same chart and data; the reduction switch is the sole
        // difference between the two calls.
        const auto [full, fullCalls] = plot.Draw(false);
        const auto [reduced, reducedCalls] = plot.Draw(true);
        ASSERT_EQ(full.size(), reduced.size());
        int differ = 0;
        for (size_t t = 0; t < full.size(); ++t) differ += full[t] != reduced[t];
        EXPECT_EQ(differ, 0) << c.name;
        // Two pictures with no line would also be equal, so this makes sure that one was drawn.
        EXPECT_GT(std::count(full.begin(), full.end(), clBlue), 20) << c.name;
        if (c.fewerCalls) {
            // The reduced drawing must need less than half the calls: 1000 in full allow at most
            // 499. Calls for rings, spokes and labels count on both sides.
            EXPECT_LT(reducedCalls * 2, fullCalls) << c.name;
        }
    }
    // The radar: its points spread round the polygon by index.
    PolarLinePlot radar;
    auto* s = radar.Make<TRadarSeries>();
    // Radii run from 20 to 80; the absolute value folds the wave into sharp dips at 20.
    for (int i = 0; i < 40; ++i) s->Add(20 + 60 * std::fabs(std::sin(i * 0.3)), "");
    const auto [full, fullCalls] = radar.Draw(false);
    const auto [reduced, reducedCalls] = radar.Draw(true);
    EXPECT_TRUE(full == reduced);
    EXPECT_GT(std::count(full.begin(), full.end(), clBlue), 20);
}
