// StatChar: the statistical and financial functions over windows of a
// source (moving, exponential and two-point exponential averages, momentum,
// momentum division, root mean square, standard deviation, variance), MACD,
// stochastic, Bollinger bands, cross points, performance and perimeter, and
// the histogram series.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"

#include <vector>

// The moving functions of this unit give no output for a period that rounds
// below one point: there is no window (rather than one reaching before the
// first point).
// The mean of each window; with Weighted the points' X values are the weights,
// with WeightedIndex the positions in the window (1 for the oldest).
class TMovingAverageFunction : public TPlotMovingFunction {
    KW_CLASS(TMovingAverageFunction, TPlotMovingFunction)
public:
    explicit TMovingAverageFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {}
    bool Weighted() const { return FWeighted; }
    void SetWeighted(bool Value);
    bool WeightedIndex() const { return FWeightedIndex; }
    void SetWeightedIndex(bool Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    AnsiString GetEditorClass() const override { return "TMovAveFuncEditor"; }
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;

private:
    bool FWeighted = false;
    bool FWeightedIndex = false;
};

// One output point per source point, seeded with the first value (not with a
// simple average of the first period), k = 2 / (Period + 1).
class TExpMovAveFunction : public TPlotFunction {
    KW_CLASS(TExpMovAveFunction, TPlotFunction)
public:
    explicit TExpMovAveFunction(TComponent* AOwner);
    void AddPoints(TChartSeries* Source) override;
};

// Weight·V[L] + (1 - Weight)·V[L-1] at the window's last index L: the previous
// source value, not the previous average.
class TExpAverageFunction : public TPlotMovingFunction {
    KW_CLASS(TExpAverageFunction, TPlotMovingFunction)
public:
    explicit TExpAverageFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {}
    double Weight() const { return FWeight; }
    // Outside 0..1 raises "ExpAverage Weight must be between 0 and 1".
    void SetWeight(double Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    AnsiString GetEditorClass() const override { return "TExpAveFuncEditor"; }
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;

private:
    double FWeight = 0.2;
};

class TMomentumFunction : public TPlotMovingFunction {
    KW_CLASS(TMomentumFunction, TPlotMovingFunction)
public:
    explicit TMomentumFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
};

class TMomentumDivFunction : public TPlotMovingFunction {
    KW_CLASS(TMomentumDivFunction, TPlotMovingFunction)
public:
    explicit TMomentumDivFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
};

// √(Σv² / (N - 1)), or over N with Complete: the sample form by default.
class TRMSFunction : public TPlotFunction {
    KW_CLASS(TRMSFunction, TPlotFunction)
public:
    explicit TRMSFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    bool Complete() const { return FComplete; }
    void SetComplete(bool Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
    void Accumulate(double Value);
    double CalculateRMS() const;
    AnsiString GetEditorClass() const override { return "TRMSFuncEditor"; }

private:
    bool FComplete = false;
    int FCount = 0;
    double FSumSquares = 0;
};

// Sample deviation by default, population with Complete. The sums run as a
// running mean and sum of squared differences (Welford): Σv² - (Σv)²/N
// cancels to 0 for values near 1e9 with a spread of 0.1.
class TStdDeviationFunction : public TPlotFunction {
    KW_CLASS(TStdDeviationFunction, TPlotFunction)
public:
    explicit TStdDeviationFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    bool Complete() const { return FComplete; }
    void SetComplete(bool Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
    void Accumulate(double Value);
    double CalculateDeviation() const;
    AnsiString GetEditorClass() const override { return "TRMSFuncEditor"; }

private:
    void Reset() {
        FCount = 0;
        FMean = 0;
        FSquares = 0;
    }
    bool FComplete = false;
    int FCount = 0;
    double FMean = 0;
    double FSquares = 0;   // Σ(v - mean)²
};

// Population variance of the mandatory values.
class TVarianceFunction : public TPlotFunction {
    KW_CLASS(TVarianceFunction, TPlotFunction)
public:
    explicit TVarianceFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

void StatCharInitialization();
void StatCharFinalization();
