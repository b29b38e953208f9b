// PlotSeriesSymbol: a series pointer that a series starts in a style of its
// own (the point and figure symbols, the box plot's outlier markers).
#pragma once

#include "chart/engine/PlotSeries.h"

class TSeriesSymbol : public TSeriesPointer {
    KW_CLASS(TSeriesSymbol, TSeriesPointer)
public:
    TSeriesSymbol(TChartSeries* ASeries, TSeriesPointerStyle AStyle) : TSeriesPointer(ASeries) { SetStyle(AStyle); }
};
