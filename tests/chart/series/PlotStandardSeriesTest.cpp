// Registration of the standard series: order, descriptions, pages and
// gallery counts, the texts followed after a translation, and each type's
// editor form.
#include "chart/series/PlotStandardSeries.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFastLine.h"
#include "chart/series/PlotArea.h"
#include "chart/series/PlotBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Brackets each test with chart initialization and finalization, so that types registered by one
// test are not meant to reach the next.
class StandardSeries : public ::testing::Test {
protected:
    void SetUp() override { ChartInitialization(); }
    // Runs even when an ASSERT ends the test early. PlotSetConstants comes last to set the message
    // texts again, since the test overwrites PlotMsg_GalleryLine, a global that outlives the
    // fixture.
    void TearDown() override {
        ChartFinalization();
        PlotSetConstants();
    }
};
}  // namespace

TEST_F(StandardSeries, RegistersTheTypesInGalleryOrder) {
    RegisterPlotStandardSeries();
    struct Entry {
        TClass cls;
        const char* text;
        int gallerySeries;
        const char* editor;
    };
    // Row order is part of the check: row t is compared with registry entry t, so a type
    // registered in another position fails even if its own data is right.
    const Entry expected[] = {
        {TLineSeries::StaticClass(), "Line", 2, "TCustomSeriesEditor"},
        {TBarSeries::StaticClass(), "Bar", 2, "TBarSeriesEditor"},
        {THorizBarSeries::StaticClass(), "Horizontal\rBar", 2, "TBarSeriesEditor"},
        {TAreaSeries::StaticClass(), "Area", 2, "TAreaSeriesEditor"},
        {TPointSeries::StaticClass(), "Point", 2, "TSeriesPointerEditor"},
        {TFastLineSeries::StaticClass(), "Fast Line", 2, "TFastLineSeriesEditor"},
        {THorizLineSeries::StaticClass(), "Horizontal\rLine", 1, "TCustomSeriesEditor"},
        {THorizAreaSeries::StaticClass(), "Horizontal\rArea", 1, "TAreaSeriesEditor"},
    };
    // Fatal on purpose: the loop runs to the registry's count, and a ninth type would index past
    // the eight rows.
    ASSERT_EQ(PlotSeriesTypes->Count(), static_cast<int>(std::size(expected)));
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        const Entry& e = expected[t];
        EXPECT_EQ(type->SeriesClass, e.cls) << t;
        EXPECT_EQ(type->FunctionClass, nullptr) << t;
        EXPECT_EQ(type->DescriptionText(), e.text) << t;
        EXPECT_EQ(type->GalleryPageText(), "Standard") << t;
        EXPECT_EQ(type->NumGallerySeries, e.gallerySeries) << t;
        // Created without an owner component, so the unique_ptr alone deletes it.
        std::unique_ptr<TComponent> s(type->SeriesClass->CreateComponent(nullptr));
        EXPECT_EQ(static_cast<TChartSeries*>(s.get())->GetEditorClass(), e.editor) << t;
    }
    // The registry holds the message variables: a translation shows.
    PlotMsg_GalleryLine = "Linie";
    // Entry 0 is the Line type. Its Description points at the variable, so the new text shows
    // without registering again.
    EXPECT_EQ(PlotSeriesTypes->Get(0)->DescriptionText(), "Linie");
    EXPECT_EQ(PlotSeriesTypes->Get(0)->Description, &PlotMsg_GalleryLine);
}
