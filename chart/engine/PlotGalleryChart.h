// PlotGalleryChart: the series gallery's sample charts. Some gallery styles
// bring sample data with them (a stacked bar's partner series, the pie's
// labelled marks); a series fills that data in only on a sample chart, never
// on a chart that holds the user's points. The gallery, an editor the engine
// does not link to, names its chart class here as it makes a sample chart.
#pragma once

#include "platform/rtl/TypInfo.h"

class TCustomAxisPanel;

// The gallery's sample chart class; nullptr until the gallery makes its first.
extern TClass PlotGalleryChartClass;
// Chart is one of the gallery's sample charts.
bool PlotIsGalleryChart(const TCustomAxisPanel* Chart);
