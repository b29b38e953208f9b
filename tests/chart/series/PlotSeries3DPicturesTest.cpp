// Whole charts with the 3D series (surface, contour, colour grid, water fall,
// tower, triangle surface, 3D points, 3D bars and the calendar) placed from a
// form resource and drawn end to end, compared pixel for pixel with stored
// pictures (KW_REGENERATE_CHART_PICTURES writes them anew).
#include "chart/series/Bar3D.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotCalendar.h"
#include "chart/series/PlotPoin3.h"
#include "chart/series/PlotTriSurface.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/win/Forms.h"
#include "support/ChartBitmap.h"
#include "support/ChartPictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads three forms from text, each with three charts, gives their series data from fixed formulas
// and compares the drawn result with a stored picture. The tests share one order: ReadForm builds
// the components, Find fetches the series by name, the data goes in, Draw places the charts side
// by side on one 900 by 300 bitmap, and ExpectChartPicture compares it. The object names in the
// form texts are the keys for Find and Draw, so they must change together. A changed formula,
// point count or form property changes the picture too.
const char* const kGridForm = R"(object GridForm: TForm
  Left = 0
  Top = 0
  Width = 920
  Height = 320
  object SurfaceChart: TChart
    Left = 0
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object Surface1: TSurfaceSeries
    end
  end
  object ContourChart: TChart
    Left = 300
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object Contour1: TContourSeries
    end
  end
  object ColorGridChart: TChart
    Left = 600
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object ColorGrid1: TColorGridSeries
    end
  end
end
)";

// None of these charts sets View3D, so all three use its default, unlike the flat charts of the
// other two forms.
const char* const kSolidsForm = R"(object SolidsForm: TForm
  Left = 0
  Top = 0
  Width = 920
  Height = 320
  object WaterFallChart: TChart
    Left = 0
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object WaterFall1: TWaterFallSeries
    end
  end
  object TowerChart: TChart
    Left = 300
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object Tower1: TTowerSeries
    end
  end
  object TriChart: TChart
    Left = 600
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object Tri1: TTriSurfaceSeries
    end
  end
end
)";

const char* const kPointsForm = R"(object PointsForm: TForm
  Left = 0
  Top = 0
  Width = 920
  Height = 320
  object PointsChart: TChart
    Left = 0
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object Points1: TPoint3DSeries
      SeriesColor = clRed
    end
  end
  object BarsChart: TChart
    Left = 300
    Top = 0
    Width = 300
    Height = 300
    Legend.Visible = False
    object Bars1: TBar3DSeries
      SeriesColor = clBlue
    end
  end
  object CalendarChart: TChart
    Left = 600
    Top = 0
    Width = 300
    Height = 300
    View3D = False
    Legend.Visible = False
    object Calendar1: TCalendarSeries
    end
  end
end
)";

// A missing name and a component of another class both give null, which is why the tests assert
// their series pointers before adding data.
template <class T>
T* Find(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

// A wave of height 10 on a plane rising with x and z, so no two sides of the grid look alike.
// Height(1, 1) is 0.565 * 0.878 * 10 + 2, about 6.96.
double Height(int x, int z) { return std::sin(x * 0.6) * std::cos(z * 0.5) * 10 + x + z; }

void FillGrid(TCustom3DSeries* series, int size) {
    // Both coordinates count from 1, and z runs fastest: size 12 gives 144 points in the order (1,
    // 1), (1, 2) and so on. The height is the middle argument of AddXYZ.
    for (int x = 1; x <= size; ++x)
        for (int z = 1; z <= size; ++z) series->AddXYZ(x, Height(x, z), z);
}

// Chart i gets the 300 pixel column that starts at 300 * i, so the third covers 600 to 900 and
// ends at the bitmap's right edge. The order of the names is therefore the order in the picture.
void Draw(TForm& form, TBitmap* bitmap, const char* const (&charts)[3]) {
    for (int i = 0; i < 3; ++i)
        Find<TChart>(form, charts[i])->Draw(bitmap->Canvas(), TRect(300 * i, 0, 300 * (i + 1), 300));
}

void ReadForm(TForm& form, const char* name, const char* text) {
    // The reader creates objects from the class names in the text, so TChart has to be registered
    // before the read, just as the text must be stored under its name before ReadComponentRes asks
    // for it.
    RegisterClasses({TChart::StaticClass()});
    RegisterFormResource(name, text);
    ReadComponentRes(name, &form);
}

}  // namespace

TEST(PlotSeries3DPictures, SurfaceContourAndColourGridLookAsStored) {
    TForm form(nullptr);
    ReadForm(form, "TGridForm", kGridForm);
    auto* surface = Find<TSurfaceSeries>(form, "Surface1");
    auto* contour = Find<TContourSeries>(form, "Contour1");
    auto* grid = Find<TColorGridSeries>(form, "ColorGrid1");
    ASSERT_TRUE(surface && contour && grid);
    FillGrid(surface, 12);
    FillGrid(contour, 16);
    FillGrid(grid, 20);
    auto bitmap = WhiteChartBitmap(900, 300);
    Draw(form, bitmap.get(), {"SurfaceChart", "ContourChart", "ColorGridChart"});
    // Tells a contour that found no levels apart from an ordinary difference in the picture.
    EXPECT_GT(contour->NumLevels(), 0);
    ExpectChartPicture(bitmap.get(), "surface-contour-colorgrid");
}

TEST(PlotSeries3DPictures, WaterFallTowerAndTriangleSurfaceLookAsStored) {
    TForm form(nullptr);
    ReadForm(form, "TSolidsForm", kSolidsForm);
    auto* waterfall = Find<TWaterFallSeries>(form, "WaterFall1");
    auto* tower = Find<TTowerSeries>(form, "Tower1");
    auto* tri = Find<TTriSurfaceSeries>(form, "Tri1");
    ASSERT_TRUE(waterfall && tower && tri);
    FillGrid(waterfall, 10);
    FillGrid(tower, 6);
    // Scattered points: the triangulation is not a grid's.
    for (int i = 0; i < 40; ++i) {
        // The remainders keep x and z from 0 to below 10 and are the same on every run: i = 2
        // gives x = 4.62 and z = 6.34.
        const double x = std::fmod(i * 7.31, 10.0), z = std::fmod(i * 3.17, 10.0);
        tri->AddXYZ(x, std::sin(x) * std::cos(z) * 5, z);
    }
    auto bitmap = WhiteChartBitmap(900, 300);
    Draw(form, bitmap.get(), {"WaterFallChart", "TowerChart", "TriChart"});
    ExpectChartPicture(bitmap.get(), "waterfall-tower-trisurface");
}

TEST(PlotSeries3DPictures, PointsBarsAndCalendarLookAsStored) {
    TForm form(nullptr);
    ReadForm(form, "TPointsForm", kPointsForm);
    auto* points = Find<TPoint3DSeries>(form, "Points1");
    auto* bars = Find<TBar3DSeries>(form, "Bars1");
    auto* calendar = Find<TCalendarSeries>(form, "Calendar1");
    ASSERT_TRUE(points && bars && calendar);
    // Five columns by four rows, with a height that rises from point to point: i = 7 gives x = 2,
    // y = 4.9, z = 1. The integer division makes the rows.
    for (int i = 0; i < 20; ++i) points->AddXYZ(i % 5, i * 0.7, i / 5);
    // The third value alternates, 0.5 for even and 1.5 for odd bars, so neighbours differ in more
    // than height.
    for (int i = 0; i < 6; ++i) bars->AddBar(i, 3 + i, i % 2 ? 1.5 : 0.5);
    // A fixed month, so the picture does not follow today's date.
    calendar->SetDate(EncodeDate(2026, 3, 14));
    auto bitmap = WhiteChartBitmap(900, 300);
    Draw(form, bitmap.get(), {"PointsChart", "BarsChart", "CalendarChart"});
    ExpectChartPicture(bitmap.get(), "points3d-bar3d-calendar");
}
