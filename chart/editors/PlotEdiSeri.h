// PlotEdiSeri: the editor lookup of a series: its class names its editor form
// class, found among the form classes the editor units registered.
#pragma once

#include "platform/rtl/TypInfo.h"

class TChartSeries;

// The registered editor form class of the series' class, or nil.
TClass SeriesEditorForm(TChartSeries* Series);
