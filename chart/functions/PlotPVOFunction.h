// PlotPVOFunction: the volume oscillator (TPVOFunction): the difference of a
// short and a long exponential moving average of the source's values, as a
// percentage of the short one or as a plain difference.
#pragma once

#include "chart/engine/PlotEngine.h"

class TPVOFunction : public TPlotFunction {
    KW_CLASS(TPVOFunction, TPlotFunction)
public:
    explicit TPVOFunction(TComponent* AOwner);
    bool Percentage() const { return FPercentage; }
    void SetPercentage(bool Value);
    // The long average's period.
    int Period2() const { return FPeriod2; }
    void SetPeriod2(int Value);
    void AddPoints(TChartSeries* Source) override;
    AnsiString GetEditorClass() const override { return "TPVOFuncEditor"; }

private:
    bool FPercentage = true;
    int FPeriod2 = 26;
};

void PlotPVOFunctionInitialization();
void PlotPVOFunctionFinalization();
