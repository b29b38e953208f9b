// PlotOBVFunction: on-balance volume (TOBVFunction): a running total of a
// volume series, added on candles that close above their open and subtracted
// on the others.
#pragma once

#include "chart/engine/PlotEngine.h"

class TOBVFunction : public TPlotFunction {
    KW_CLASS(TOBVFunction, TPlotFunction)
public:
    explicit TOBVFunction(TComponent* AOwner);
    ~TOBVFunction() override;
    TChartSeries* Volume() const { return FVolume; }
    void SetVolume(TChartSeries* Value);
    void AddPoints(TChartSeries* Source) override;
    bool IsValidSource(TChartSeries* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    AnsiString GetEditorClass() const override { return "TOBVFuncEditor"; }

private:
    TChartSeries* FVolume = nullptr;
};

void PlotOBVFunctionInitialization();
void PlotOBVFunctionFinalization();
