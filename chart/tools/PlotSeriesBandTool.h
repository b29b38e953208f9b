// PlotSeriesBandTool: the series band tool, which fills the area between two
// series, behind or in front of them; and the unit's start-up that registers
// it.
#pragma once

#include "chart/engine/PlotEngine.h"

class TSeriesBandTool : public TPlotCustomToolSeries {
    KW_CLASS(TSeriesBandTool, TPlotCustomToolSeries)
public:
    explicit TSeriesBandTool(TComponent* AOwner);
    ~TSeriesBandTool() override;

    bool DrawBehindSeries() const { return FDrawBehind; }
    void SetDrawBehind(bool Value) { SetBooleanProperty(FDrawBehind, Value); }
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    TChartSeries* Series2() const { return FSeries2; }
    virtual void SetSeries2(TChartSeries* Value);
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);

    virtual void DrawBandTool();
    // The outline drawn by the last DrawBandTool (pixels, before projection).
    const TPointArray& LastPolygon() const { return FPolygon; }

    void SetSeries(TChartSeries* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChartEvent(TChartToolEvent Event) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TSeriesBandToolEdit"; }

private:
    void BeforeSeriesDraw(TChartSeries* Sender);
    void AfterSeriesDraw(TChartSeries* Sender);
    // Each series is hooked under an owner token of its own, so the same
    // series may be both edges.
    const void* Token1() const { return this; }
    const void* Token2() const { return &FSeries2; }
    void Hook(TChartSeries* Series, const void* Token);
    static void Unhook(TChartSeries* Series, const void* Token);
    bool FDrawBehind = true;
    TPlotGradient* FGradient;
    TChartSeries* FSeries2 = nullptr;
    TPlotTransparency FTransparency = 0;
    bool FSeen1 = false, FSeen2 = false;
    // Set while the bound series is being freed.
    bool FDropping = false;
    TPointArray FPolygon;
};

void PlotSeriesBandToolInitialization();
void PlotSeriesBandToolFinalization();
