// PlotCount: the count function (TCountPlotFunction): the number of points of
// a source, of each period group, or of the sources that have a point at an
// index.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCountPlotFunction : public TPlotFunction {
    KW_CLASS(TCountPlotFunction, TPlotFunction)
public:
    explicit TCountPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

void PlotCountInitialization();
void PlotCountFinalization();
