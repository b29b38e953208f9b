// PlotPyramid: the pyramid series (TPyramidSeries): the values stacked bottom
// to top as slices of a 3D pyramid whose cross-section shrinks with the
// accumulated value.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <cmath>

class TPyramidSeries : public TChartSeries {
    KW_CLASS(TPyramidSeries, TChartSeries)
public:
    explicit TPyramidSeries(TComponent* AOwner);

    int SizePercent() const { return FSizePercent; }
    void SetSizePercent(int Value) { SetIntegerProperty(FSizePercent, Value); }

    struct TSector {
        TRect Rect;       // from xc - bottom half width to xc + bottom half width; Y of the sector's ends
        int DepthInset = 0;
        int TopHalfWidth = 0;
        int TopHalfDepth = 0;
    };
    // The sum of the sizes of the values 0..N (0 for N = -1).
    double AcumUpTo(int N) const;
    // Values count by their size: a negative value neither shrinks the
    // pyramid nor overshoots its base.
    double ValueSize(int ValueIndex) const { return std::fabs(YValues()->Value(ValueIndex)); }
    double Total() const { return AcumUpTo(Count() - 1); }
    // Nothing is drawn or hit without a positive, finite total.
    bool HasTotal() const {
        const double t = Total();
        return t > 0 && std::isfinite(t);
    }
    TSector CalcSector(int ValueIndex);

    AnsiString GetEditorClass() const override { return "TPyramidSeriesEditor"; }
    double MinXValue() override;
    double MaxXValue() override { return MinXValue(); }
    double MinYValue() override { return 0; }
    double MaxYValue() override { return Total(); }
    void CalcHorizMargins(int& Left, int& Right) override { Left = Right = 20; }
    bool DrawValuesForward() override;
    void DrawValue(int ValueIndex) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    int NumSampleValues() override { return 4; }
    void Assign(TPersistent* Source) override;

private:
    int FSizePercent = 50;
};

void PlotPyramidInitialization();
void PlotPyramidFinalization();
