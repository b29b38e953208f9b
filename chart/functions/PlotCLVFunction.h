// PlotCLVFunction: the close location value (TCLVFunction) of each candle:
// where the close lies between the low (-1) and the high (+1), optionally
// weighted by a volume series and accumulated.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCLVFunction : public TPlotFunction {
    KW_CLASS(TCLVFunction, TPlotFunction)
public:
    explicit TCLVFunction(TComponent* AOwner);
    ~TCLVFunction() override;
    bool Accumulate() const { return FAccumulate; }
    void SetAccumulate(bool Value);
    TChartSeries* Volume() const { return FVolume; }
    void SetVolume(TChartSeries* Value);
    void AddPoints(TChartSeries* Source) override;
    bool IsValidSource(TChartSeries* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    AnsiString GetEditorClass() const override { return "TCLVFuncEditor"; }

private:
    bool FAccumulate = true;
    TChartSeries* FVolume = nullptr;
};

void PlotCLVFunctionInitialization();
void PlotCLVFunctionFinalization();
