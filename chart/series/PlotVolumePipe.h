// PlotVolumePipe: the volume pipe series (TVolumePipeSeries): a pipe
// narrowing to the right, cut into segments whose areas are proportional to
// the values.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <array>
#include <vector>

class TVolumePipeSeries : public TChartSeries {
    KW_CLASS(TVolumePipeSeries, TChartSeries)
public:
    explicit TVolumePipeSeries(TComponent* AOwner);
    ~TVolumePipeSeries() override;

    int ConePercent() const { return FConePercent; }
    void SetConePercent(int Value) { SetIntegerProperty(FConePercent, Value); }
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    TChartPen* LinesPen() const { return FLinesPen; }
    void SetLinesPen(TChartPen* Value) { FLinesPen->Assign(Value); }

    // The pipe's corners: left top, right top, right bottom, left bottom.
    void GetBoundingRectangle();
    const std::array<TPoint, 4>& Corners() const { return FCorners; }
    int GetMaxMarkHeight();
    // Pixels from the pipe's left end to the right end of segment i.
    int CalcSegment(int ValueIndex);
    // The quadrilateral of each drawn point (empty for a null point).
    const std::vector<std::vector<TPoint>>& Segments() const { return FSegments; }
    void PaintGradient(const std::vector<TPoint>& Points, TColor Color);

    AnsiString GetEditorClass() const override { return "TVolumePipeSeriesEditor"; }
    bool UseAxis() const override { return false; }
    void DoBeforeDrawChart() override;
    void DrawAllValues() override;
    void DrawValue(int) override {}
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    int NumSampleValues() override { return 5; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void Assign(TPersistent* Source) override;

private:
    void PartChanged(TObject*) { Repaint(); }
    double Size(int ValueIndex) const;

    int FConePercent = 30;
    TPlotGradient* FGradient;
    TChartPen* FLinesPen;
    std::array<TPoint, 4> FCorners{};
    std::vector<std::vector<TPoint>> FSegments;
};

void PlotVolumePipeInitialization();
void PlotVolumePipeFinalization();
