// PlotBubble: the bubble series (TBubbleSeries): a point series whose pointer
// is sized by each point's radius value.
#pragma once

#include "chart/engine/PlotSeries.h"

class TBubbleSeries : public TPointSeries {
    KW_CLASS(TBubbleSeries, TPointSeries)
public:
    explicit TBubbleSeries(TComponent* AOwner);

    TChartValueList* RadiusValues() const { return FRadiusValues; }
    void SetRadiusValues(TChartValueList* Value) { FRadiusValues->Assign(Value); }
    // Both pointer sizes come from the vertical axis.
    bool Squared() const { return FSquared; }
    void SetSquared(bool Value) { SetBooleanProperty(FSquared, Value); }

    int AddBubble(double X, double Y, double Radius, const AnsiString& Label = AnsiString(),
                  TColor Color = clPlotAuto);
    // A point's radius; one of zero or less gives the pointer no size.
    double Radius(int ValueIndex) const;

    AnsiString GetEditorClass() const override { return "TBubbleSeriesEditor"; }
    void Assign(TPersistent* Source) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void DrawValue(int ValueIndex) override;
    double MaxYValue() override;
    double MinYValue() override;
    double MaxZValue() override;
    double MinZValue() override;
    bool ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY) override;
    TPlotGradient* GetGradient() const override { return Pointer()->Gradient(); }
    void PreparePointer(int ValueIndex) override;
    int NumSampleValues() override { return 8; }
    bool IsValidSourceOf(TChartSeries* Value) override;
    void PrepareForGallery(bool IsEnabled) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;

private:
    TChartValueList* FRadiusValues;
    bool FSquared = true;
};

// Unit start-up: registers the type in the series gallery.
void PlotBubbleInitialization();
void PlotBubbleFinalization();
