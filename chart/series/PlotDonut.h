// PlotDonut: the donut series (TDonutSeries): a pie with an empty centre.
#pragma once

#include "chart/series/PlotPie.h"

class TDonutSeries : public TPieSeries {
    KW_CLASS(TDonutSeries, TPieSeries)
public:
    explicit TDonutSeries(TComponent* AOwner);
    AnsiString GetEditorClass() const override { return "TDonutSeriesEditor"; }
    void Assign(TPersistent* Source) override;
};

void PlotDonutInitialization();
void PlotDonutFinalization();
