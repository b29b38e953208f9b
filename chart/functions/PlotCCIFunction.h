// PlotCCIFunction: the commodity channel index (TCCIFunction) of an
// open-high-low-close series: how far each typical price lies from its
// moving average, in mean deviations.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCCIFunction : public TPlotFunction {
    KW_CLASS(TCCIFunction, TPlotFunction)
public:
    explicit TCCIFunction(TComponent* AOwner);
    double Constant() const { return FConstant; }
    void SetConstant(double Value);
    bool IsConstStored() const { return FConstant != 0.015; }
    void AddPoints(TChartSeries* Source) override;
    bool IsValidSource(TChartSeries* Value) override;
    AnsiString GetEditorClass() const override { return "TCCIFuncEditor"; }

private:
    double FConstant = 0.015;
};

void PlotCCIFunctionInitialization();
void PlotCCIFunctionFinalization();
