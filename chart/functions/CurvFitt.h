// CurvFitt: the curve-fitting function (a least-squares polynomial through a
// source, drawn between the source's X positions), and the trend, exponential
// trend and correlation functions on their shared least-squares sums.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/functions/PlotPoly.h"

enum TTypeFitting { cfPolynomial };
KW_ENUM_INFO(TTypeFitting, cfPolynomial)

class TCustomFittingFunction : public TPlotFunction {
    KW_CLASS(TCustomFittingFunction, TPlotFunction)
public:
    explicit TCustomFittingFunction(TComponent* AOwner);

    int Factor() const { return FFactor; }
    // Values below 1 are stored as 1.
    void SetFactor(int Value);
    int FirstPoint() const { return FFirstPoint; }
    void SetFirstPoint(int Value) { Store(FFirstPoint, Value); }
    int FirstCalcPoint() const { return FFirstCalcPoint; }
    void SetFirstCalcPoint(int Value) { Store(FFirstCalcPoint, Value); }
    int LastPoint() const { return FLastPoint; }
    void SetLastPoint(int Value) { Store(FLastPoint, Value); }
    int LastCalcPoint() const { return FLastCalcPoint; }
    void SetLastCalcPoint(int Value) { Store(FLastCalcPoint, Value); }
    int PolyDegree() const { return FPolyDegree; }
    // 1..20 terms, else "Polynomial degree must be between 1 and 20".
    void SetPolyDegree(int Value);
    TTypeFitting TypeFitting() const { return FTypeFitting; }
    void SetTypeFitting(TTypeFitting Value);
    // The coefficient of power Index - 1 (Index 1..PolyDegree) of the last fit.
    double AnswerVector(int Index) const;
    double YOffset() const { return FYOffset; }

    // The fitted value at X (the coefficients refer to X minus the source's
    // X minimum and to values minus YOffset).
    double GetCurveYValue(TChartSeries* Source, double X);
    void AddPoints(TChartSeries* Source) override;
    virtual void AddFittedPoints(TChartSeries* Source);

private:
    void Store(int& Field, int Value) {
        if (Field == Value) return;
        Field = Value;
        ReCalculate();
    }

    int FFactor = 1;
    int FFirstPoint = -1;
    int FFirstCalcPoint = -1;
    int FLastPoint = -1;
    int FLastCalcPoint = -1;
    int FPolyDegree = 5;
    TTypeFitting FTypeFitting = cfPolynomial;
    TPolyAnswer FAnswer{};
    // The points of the last fit, kept for the next of about the same size.
    TVector FFitX, FFitY;
    double FYOffset = 0;
};

class TCurveFittingFunction : public TCustomFittingFunction {
    KW_CLASS(TCurveFittingFunction, TCustomFittingFunction)
public:
    explicit TCurveFittingFunction(TComponent* AOwner) : TCustomFittingFunction(AOwner) {}
};

// The least-squares sums of positions x and values y over a range, about
// their means; the
// exponential style takes ln y and leaves out values that have no logarithm
// (0 and negatives).
class TCustomTrendFunction : public TPlotFunction {
    KW_CLASS(TCustomTrendFunction, TPlotFunction)
public:
    explicit TCustomTrendFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}

    Byte TrendStyle = 0;   // 0 straight line, 2 exponential

    // True when the range holds more than one usable point.
    bool CalculateValues(TChartSeries* Source, int FirstIndex, int LastIndex);
    // m and b of y = m·x + b, or A and B of y = A·e^(B·x); false (both
    // untouched) for fewer than two points or when every x is the same.
    bool CalculateTrend(double& m, double& b, TChartSeries* Source, int FirstIndex, int LastIndex);
    double Coefficient(TChartSeries* Source, int FirstIndex, int LastIndex);

    double Calculate(TChartSeries*, int, int) override { return 0; }
    double CalculateMany(const std::vector<TChartSeries*>&, int) override { return 0; }
    void CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
    void CalculatePeriod(TChartSeries* Source, double X, int FirstIndex, int LastIndex) override;

protected:
    int N = 0;
    // The means of x and y and the sums of squares and products about them.
    double MeanX = 0, MeanY = 0, Sxx = 0, Sxy = 0, Syy = 0;
    double MinX = 0, MaxX = 0;
};

class TTrendFunction : public TCustomTrendFunction {
    KW_CLASS(TTrendFunction, TCustomTrendFunction)
public:
    explicit TTrendFunction(TComponent* AOwner) : TCustomTrendFunction(AOwner) {}
};

class TExpTrendFunction : public TCustomTrendFunction {
    KW_CLASS(TExpTrendFunction, TCustomTrendFunction)
public:
    explicit TExpTrendFunction(TComponent* AOwner) : TCustomTrendFunction(AOwner) { TrendStyle = 2; }
};

class TCorrelationFunction : public TCustomTrendFunction {
    KW_CLASS(TCorrelationFunction, TCustomTrendFunction)
public:
    explicit TCorrelationFunction(TComponent* AOwner) : TCustomTrendFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override {
        return Coefficient(Source, FirstIndex, LastIndex);
    }
    void CalculatePeriod(TChartSeries* Source, double X, int FirstIndex, int LastIndex) override;
};

void CurvFittInitialization();
void CurvFittFinalization();
