// PlotArrow: the arrow series (TArrowSeries): a point series that draws an
// arrow from each point to its end point.
#pragma once

#include "chart/engine/PlotSeries.h"

// Keeps the start of an arrow in the X and Y values inherited from the point series and its end in
// two lists of its own, so the start accessors are second names for the inherited lists. The arrow
// head takes its size from the series' Pointer, which means a change there resizes the arrows too.
// Arrows are added through AddArrow, which supplies both ends of a point together.
class TArrowSeries : public TPointSeries {
    KW_CLASS(TArrowSeries, TPointSeries)
public:
    explicit TArrowSeries(TComponent* AOwner);

    TChartValueList* StartXValues() const { return XValues(); }
    void SetStartXValues(TChartValueList* Value) { SetXValues(Value); }
    TChartValueList* StartYValues() const { return YValues(); }
    void SetStartYValues(TChartValueList* Value) { SetYValues(Value); }
    TChartValueList* EndXValues() const { return FEndXValues; }
    // Assigns to the series' own list and leaves the pointer as it is, so the list passed in stays
    // with the caller.
    void SetEndXValues(TChartValueList* Value) { FEndXValues->Assign(Value); }
    TChartValueList* EndYValues() const { return FEndYValues; }
    void SetEndYValues(TChartValueList* Value) { FEndYValues->Assign(Value); }
    int ArrowPercent() const { return FArrowPercent; }
    void SetArrowPercent(int Value) { SetIntegerProperty(FArrowPercent, Value); }
    // The pointer's sizes.
    int ArrowWidth() const { return Pointer()->HorizSize(); }
    void SetArrowWidth(int Value) { Pointer()->SetHorizSize(Value); }
    int ArrowHeight() const { return Pointer()->VertSize(); }
    void SetArrowHeight(int Value) { Pointer()->SetVertSize(Value); }

    int AddArrow(double X0, double Y0, double X1, double Y1, const AnsiString& Label = AnsiString(),
                 TColor Color = clPlotAuto);
    // Gives both ends in flat canvas positions, without depth; the callers bring in MiddleZ
    // themselves.
    void GetArrowPoints(int ValueIndex, TPoint& From, TPoint& To);

    AnsiString GetEditorClass() const override { return "TArrowSeriesEditor"; }
    // A copy draws its arrows with the same shaft share.
    void Assign(TPersistent* Source) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void DrawValue(int ValueIndex) override;
    double MaxXValue() override;
    double MaxYValue() override;
    double MinXValue() override;
    double MinYValue() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    bool CanDoExtra() const override { return false; }
    bool IsValidSourceOf(TChartSeries* Value) override;
    void PrepareForGallery(bool IsEnabled) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;

private:
    // Read with the same index as the X and Y values, so both end lists must stay in step with
    // them.
    TChartValueList* FEndXValues;
    TChartValueList* FEndYValues;
    int FArrowPercent = 50;
};

// Unit start-up: registers the type in the series gallery.
void PlotArrowInitialization();
void PlotArrowFinalization();
