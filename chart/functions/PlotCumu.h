// PlotCumu: the cumulative function (TCumulative): the running total of a
// source's values (of each period group's first value), or of several
// sources index by index.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCumulative : public TPlotFunction {
    KW_CLASS(TCumulative, TPlotFunction)
public:
    explicit TCumulative(TComponent* AOwner);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

void PlotCumuInitialization();
void PlotCumuFinalization();
