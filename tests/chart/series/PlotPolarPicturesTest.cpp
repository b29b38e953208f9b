// Whole charts with polar, radar, Smith, box plot, error bar and high-low
// series placed from a form resource and drawn end to end, compared pixel for
// pixel with stored pictures (KW_REGENERATE_CHART_PICTURES writes them anew).
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotSmith.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "support/ChartBitmap.h"
#include "support/ChartPictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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

template <class T>
T* Find(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

}  // namespace

TEST(PlotPolarPictures, PolarRadarAndSmithChartsLookAsStored) {
    RegisterClasses({TChart::StaticClass()});
    static const bool registered = RegisterFormResource("TCircledForm", kCircledForm);
    (void)registered;
    TForm form(nullptr);
    ReadComponentRes("TCircledForm", &form);
    auto* polar = Find<TPolarSeries>(form, "Polar1");
    auto* radar = Find<TRadarSeries>(form, "Radar1");
    auto* smith = Find<TSmithSeries>(form, "Smith1");
    ASSERT_TRUE(polar && radar && smith);
    EXPECT_TRUE(polar->CircleLabels());
    for (int t = 0; t < 12; ++t) polar->AddPolar(t * 30, 40 + 30 * std::sin(t * 0.9));
    for (int t = 0; t < 5; ++t) radar->Add(20 + 13 * t, "R" + IntToStr(t));
    const double r[] = {0, 0.2, 0.5, 1, 2, 4};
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
    for (double v : {4.0, 6.0, 5.0, 7.0, 5.5, 6.5, 4.5, 20.0, -8.0, 5.2}) box->Add(v);
    for (int t = 0; t < 5; ++t) errors->AddErrorBar(t, 3 + t, t % 2 ? -1.5 : 1);
    for (int t = 0; t < 5; ++t) band->AddHighLow(t, 10 + t, t == 2 ? 12 : 8 - t);
    auto bitmap = WhiteChartBitmap(400, 300);
    Find<TChart>(form, "StatsChart")->Draw(bitmap->Canvas(), TRect(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(box->Median(), 5.35);
    ExpectChartPicture(bitmap.get(), "box-errorbar-highlow");
}
