// PlotStandardSeries: registration of the standard series types.
#include "chart/series/PlotStandardSeries.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFastLine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotArea.h"
#include "chart/series/PlotBar.h"

void RegisterPlotStandardSeries() {
    // The texts are the message variables themselves, so a translation
    // installed later shows in the gallery.
    RegisterPlotSeries(TLineSeries::StaticClass(), &PlotMsg_GalleryLine);
    RegisterPlotSeries(TBarSeries::StaticClass(), &PlotMsg_GalleryBar);
    RegisterPlotSeries(THorizBarSeries::StaticClass(), &PlotMsg_GalleryHorizBar);
    RegisterPlotSeries(TAreaSeries::StaticClass(), &PlotMsg_GalleryArea);
    RegisterPlotSeries(TPointSeries::StaticClass(), &PlotMsg_GalleryPoint);
    // The pie series comes here, with one gallery series.
    RegisterPlotSeries(TFastLineSeries::StaticClass(), &PlotMsg_GalleryFastLine);
    RegisterPlotSeries(THorizLineSeries::StaticClass(), &PlotMsg_GalleryHorizLine, &PlotMsg_GalleryStandard, 1);
    RegisterPlotSeries(THorizAreaSeries::StaticClass(), &PlotMsg_GalleryHorizArea, &PlotMsg_GalleryStandard, 1);
}
