// Bar3D: the bar 3D series, vertical bars that each begin at an offset of
// their own instead of a common origin.
#pragma once

#include "chart/series/PlotBar.h"

class TBar3DSeries : public TBarSeries {
    KW_CLASS(TBar3DSeries, TBarSeries)
public:
    explicit TBar3DSeries(TComponent* AOwner);

    // The value each bar begins at.
    TChartValueList* OffsetValues() const { return FOffsetValues; }
    void SetOffsetValues(TChartValueList* Value) { SetChartValueList(FOffsetValues, Value); }

    int AddBar(double X, double Y, double Offset, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    using TCustomBarSeries::AddBar;

    // The point's offset in every arrangement: the bars never stack on other series.
    double PointOrigin(int ValueIndex, bool SumAll) override;
    double GetOriginValue(int ValueIndex) override;
    double MaxYValue() override;
    double MinYValue() override;
    bool SubGalleryStack() const override { return false; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;

private:
    TChartValueList* FOffsetValues;
};

#include "chart/series/PlotBarSeriesUnits.h"
