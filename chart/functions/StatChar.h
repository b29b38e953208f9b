// StatChar: the statistical and financial functions over windows of a
// source (moving, exponential and two-point exponential averages, momentum,
// momentum division, root mean square, standard deviation, variance), MACD,
// stochastic, Bollinger bands, cross points, performance and perimeter, and
// the histogram series.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFastLine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/CandleCh.h"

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

// Moving average convergence/divergence: the short minus the long exponential
// moving average in the function's own series, with a signal line (the
// exponential average of that difference) and a histogram (the difference
// minus its signal) in two companion series the function owns.
class TMACDFunction : public TPlotMovingFunction {
    KW_CLASS(TMACDFunction, TPlotMovingFunction)
public:
    explicit TMACDFunction(TComponent* AOwner);
    ~TMACDFunction() override;

    // The short average's period; values below 1 are raised to 1.
    double Period2() const;
    void SetPeriod2(double Value);
    // The signal line's period.
    int Period3() const;
    void SetPeriod3(int Value);
    // The pens are stored with the function: the companion lines are not.
    TChartPen* MACDPen() const { return ParentSeries() ? ParentSeries()->Pen() : nullptr; }
    void SetMACDPen(TChartPen* Value) {
        if (ParentSeries()) ParentSeries()->Pen()->Assign(Value);
    }
    TChartPen* MACDExpPen() const { return FSignalLine->Pen(); }
    void SetMACDExpPen(TChartPen* Value) { FSignalLine->Pen()->Assign(Value); }
    TChartPen* HistogramPen() const { return FHistogramBars->Pen(); }
    void SetHistogramPen(TChartPen* Value) { FHistogramBars->Pen()->Assign(Value); }
    TFastLineSeries* SignalLine() const { return FSignalLine; }
    TVolumeSeries* HistogramBars() const { return FHistogramBars; }

    void AddPoints(TChartSeries* Source) override;
    void Clear() override;
    AnsiString GetEditorClass() const override { return "TMACDFuncEditor"; }

private:
    TChartSeries* FShortSeries;
    TChartSeries* FLongSeries;
    TPlotFunction* FShortAverage;
    TPlotFunction* FLongAverage;
    TFastLineSeries* FSignalLine;
    TVolumeSeries* FHistogramBars;
};

// 100·(close - lowest low) / (highest high - lowest low) over each window.
class TStochasticFunction : public TPlotMovingFunction {
    KW_CLASS(TStochasticFunction, TPlotMovingFunction)
public:
    explicit TStochasticFunction(TComponent* AOwner);
    void AddPoints(TChartSeries* Source) override;
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
    std::vector<double> Numerators, Denominators;
};

// The upper band (average + Deviation standard deviations of each window) in
// the function's own series, the lower band in a companion series it owns.
class TBollingerFunction : public TPlotFunction {
    KW_CLASS(TBollingerFunction, TPlotFunction)
public:
    explicit TBollingerFunction(TComponent* AOwner);
    ~TBollingerFunction() override;

    bool Exponential() const { return FExponential; }
    void SetExponential(bool Value);
    double Deviation() const { return FDeviation; }
    void SetDeviation(double Value);
    // The pens are stored with the function: the lower band is not.
    TChartPen* UpperBandPen() const { return ParentSeries() ? ParentSeries()->Pen() : nullptr; }
    void SetUpperBandPen(TChartPen* Value) {
        if (ParentSeries()) ParentSeries()->Pen()->Assign(Value);
    }
    TChartPen* LowBandPen() const { return FLowerBand->Pen(); }
    void SetLowBandPen(TChartPen* Value) { FLowerBand->Pen()->Assign(Value); }
    TFastLineSeries* LowerBand() const { return FLowerBand; }

    void AddPoints(TChartSeries* Source) override;
    void Clear() override;
    AnsiString GetEditorClass() const override { return "TBollingerFuncEditor"; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FExponential = true;
    double FDeviation = 2;
    TFastLineSeries* FLowerBand;
};

// The points where the polylines of the first two sources cross. Each
// segment holds its start and not its end, so a crossing at a vertex counts
// once; at a vertex only a polyline that passes to the other side crosses
// (one that touches and turns back does not); a first or last point is no
// crossing.
class TCrossPointsFunction : public TPlotFunction {
    KW_CLASS(TCrossPointsFunction, TPlotFunction)
public:
    explicit TCrossPointsFunction(TComponent* AOwner);
    void AddPoints(TChartSeries* Source) override;
    AnsiString GetEditorClass() const override { return AnsiString(); }
};

// 100·(V[last] - V[0]) / V[0]: the change against the series' first value.
class TPerformanceFunction : public TPlotMovingFunction {
    KW_CLASS(TPerformanceFunction, TPlotMovingFunction)
public:
    explicit TPerformanceFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
};

// The convex hull of the source's points as they lie on the screen.
class TPerimeterFunction : public TPlotFunction {
    KW_CLASS(TPerimeterFunction, TPlotFunction)
public:
    explicit TPerimeterFunction(TComponent* AOwner);
    void AddPoints(TChartSeries* Source) override;
    void ChartLaidOut() override;
    // True while the hull waits for the chart's first drawing.
    bool WaitingForLayout() const { return FWaiting; }

private:
    bool FWaiting = false;
    bool FDrawingChart = false;
};

// Every point a bar from halfway to its neighbours down to the axis, with no
// gaps; the outline is one stepped line along the bar tops, and LinesPen draws
// separators between bars.
class THistogramSeries : public TCustomLineSeries {
    KW_CLASS(THistogramSeries, TCustomLineSeries)
public:
    explicit THistogramSeries(TComponent* AOwner);
    ~THistogramSeries() override;

    TChartHiddenPen* LinesPen() const { return FLinesPen; }
    void SetLinesPen(TChartHiddenPen* Value) { FLinesPen->Assign(Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);
    // The chart's points per page when it has pages, else the count.
    int VisiblePoints() const;
    // The bar of a point in pixels; empty when no point is visible.
    virtual TRect CalcRect(int ValueIndex);

    void CalcFirstLastVisibleIndex() override;
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void DrawValue(int ValueIndex) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "THistogramSeriesEditor"; }

protected:
    // Half a bar's width along the position axis.
    int HalfWidth(TChartAxis* Axis) const;
    int FPrevEdge = 0;

private:
    TChartHiddenPen* FLinesPen;
    TPlotTransparency FTransparency = 0;
};

class THorizHistogramSeries : public THistogramSeries {
    KW_CLASS(THorizHistogramSeries, THistogramSeries)
public:
    explicit THorizHistogramSeries(TComponent* AOwner);
    TRect CalcRect(int ValueIndex) override;
};

void StatCharInitialization();
void StatCharFinalization();
