// The gallery entries of the polar, wind rose, clock, Smith, error and box
// plot series: their texts and pages, and their removal at unit end.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotRose.h"
#include "chart/series/PlotSmith.h"

#include <gtest/gtest.h>

// Five unit initializations fill the shared PlotSeriesTypes registry, and a table of series
// classes then says which description and page each entry must carry. The same table is walked a
// second time after the matching finalizations, when a lookup of each class must give null. The
// order matters: lookups come between initialization and finalization, and the last loop only
// means something because the first one found the entries.
TEST(PolarStatsRegistration, GalleryTextsAndPages) {
    using namespace PlotExtended;
    PlotPolarInitialization();
    PlotRoseInitialization();
    PlotSmithInitialization();
    ErrorBarInitialization();
    PlotBoxPlotInitialization();
    struct Case {
        TClass type;
        // Description and page are held as addresses of the message variables, so the checks
        // compare pointers. An entry pointing at another string with equal text would fail.
        const AnsiString* description;
        const AnsiString* page;
    } cases[] = {
        {TPolarSeries::StaticClass(), &PlotMsg_GalleryPolar, &PlotMsg_GalleryExtended},
        {TRadarSeries::StaticClass(), &PlotMsg_GalleryRadar, &PlotMsg_GalleryExtended},
        {TPolarBarSeries::StaticClass(), &PlotMsg_GalleryPolarBar, &PlotMsg_GalleryExtended},
        {TWindRoseSeries::StaticClass(), &PlotMsg_GalleryWindRose, &PlotMsg_GallerySamples},
        {TClockSeries::StaticClass(), &PlotMsg_GalleryClock, &PlotMsg_GallerySamples},
        {TSmithSeries::StaticClass(), &PlotMsg_GallerySmith, &PlotMsg_GalleryExtended},
        {TErrorBarSeries::StaticClass(), &PlotMsg_GalleryErrorBar, &PlotMsg_GalleryStats},
        {TErrorSeries::StaticClass(), &PlotMsg_GalleryError, &PlotMsg_GalleryStats},
        {THighLowSeries::StaticClass(), &PlotMsg_GalleryHighLow, &PlotMsg_GalleryStats},
        {TBoxSeries::StaticClass(), &PlotMsg_GalleryBoxPlot, &PlotMsg_GalleryStats},
        {THorizBoxSeries::StaticClass(), &PlotMsg_GalleryHorizBoxPlot, &PlotMsg_GalleryStats},
    };
    for (const Case& k : cases) {
        const auto* entry = PlotSeriesTypes->Find(k.type);
        // A missing entry ends the test here, before the null pointer is read; the finalizations
        // below are then skipped too.
        ASSERT_NE(entry, nullptr) << k.type->ClassName().c_str();
        EXPECT_EQ(entry->Description, k.description) << k.type->ClassName().c_str();
        EXPECT_EQ(entry->GalleryPage, k.page) << k.type->ClassName().c_str();
    }
    // Each initialization above has its finalization here, so the registry does not keep these
    // classes for later tests in the same process.
    PlotPolarFinalization();
    PlotRoseFinalization();
    PlotSmithFinalization();
    ErrorBarFinalization();
    PlotBoxPlotFinalization();
    for (const Case& k : cases) EXPECT_EQ(PlotSeriesTypes->Find(k.type), nullptr) << k.type->ClassName().c_str();
}
