// PlotExtraLegendTool: the extra legend tool, a second, freely placed legend
// that lists the values of one series; and the unit's start-up that registers
// it.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"

class TExtraLegendTool : public TPlotCustomToolSeries {
    KW_CLASS(TExtraLegendTool, TPlotCustomToolSeries)
public:
    explicit TExtraLegendTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    ~TExtraLegendTool() override;

    // Made on first use: placed freely, listing values, on the tool's chart.
    TChartLegend* Legend();
    void SetLegend(TChartLegend* Value);
    bool HasLegend() const { return FLegend != nullptr; }

    void SetSeries(TChartSeries* Value) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TExtraLegendEditor"; }

private:
    TChartLegend* FLegend = nullptr;
};

void PlotExtraLegendToolInitialization();
void PlotExtraLegendToolFinalization();
