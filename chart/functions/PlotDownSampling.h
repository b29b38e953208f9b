// PlotDownSampling: the down-sampling function (TDownSamplingFunction), which
// reduces a dense series to fewer points by line simplification
// (Douglas-Peucker) or by grouping neighbouring X values, and the grouping
// routine it runs on plain arrays.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

enum TDownSampleMethod { dsDouglas, dsMax, dsMin, dsMinMax, dsAverage };
KW_ENUM_INFO(TDownSampleMethod, dsDouglas, dsMax, dsMin, dsMinMax, dsAverage)

// Reduces Count points (X, Y) into OutX, OutY (resized to the result) and
// returns the number of points kept. Grouping methods join points whose X lies
// within Tolerance of the group's first X; dsMinMax writes two points for
// every group, dsDouglas keeps the points farther than Tolerance from the
// simplified line (both end points always).
int GroupDownSample(double Tolerance, const double* X, const double* Y, int Count, TDownSampleMethod Method,
                    std::vector<double>& OutX, std::vector<double>& OutY);

class TDownSamplingFunction : public TPlotFunction {
    KW_CLASS(TDownSamplingFunction, TPlotFunction)
public:
    explicit TDownSamplingFunction(TComponent* AOwner);

    TDownSampleMethod DownSampleMethod() const { return FMethod; }
    void SetDownSampleMethod(TDownSampleMethod Value);
    double Tolerance() const { return FTolerance; }
    // Negative values are stored as 0.
    void SetTolerance(double Value);
    // Points of the last result.
    int ReducedCount() const { return FReducedCount; }

    void AddPoints(TChartSeries* Source) override;

private:
    TDownSampleMethod FMethod = dsDouglas;
    double FTolerance = 1;
    int FReducedCount = 0;
};

// Orders the output series' lists for a result in source order: sorted
// positions (searched for the visible range) when both series lie the same
// way, else the other way round with that search off.
void PrepareReshapedOutput(TChartSeries* Output, TChartSeries* Source);

void PlotDownSamplingInitialization();
void PlotDownSamplingFinalization();
