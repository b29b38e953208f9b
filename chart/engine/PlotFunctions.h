// PlotFunctions: the basic functions the engine registers itself: add,
// subtract, multiply, divide, high, low, average, custom (y = f(x)), median
// and mode, over a source by period, all at once, or across many sources.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

// Reduces series values to single numbers in two directions: Calculate works along a range of one
// source, and CalculateMany works across several sources at one index. Subtract, multiply and
// divide share one fold over the sources and supply just the pairwise step, CalculateValue. Median
// and mode share the gathering, null filtering and sorting of their base, and supply the judgement
// in CalcResult. The custom function takes another path: its AddPoints asks an event handler for
// each y and writes the points into the parent series. Changing an option such as IncludeNulls,
// NumPoints or StartX triggers a recalculation.
class TAddPlotFunction : public TPlotFunction {
    KW_CLASS(TAddPlotFunction, TPlotFunction)
public:
    explicit TAddPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

// Combines the values of many sources at one index pairwise.
class TManySeriesPlotFunction : public TPlotFunction {
    KW_CLASS(TManySeriesPlotFunction, TPlotFunction)
public:
    explicit TManySeriesPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
    // The default changes nothing, so a class that does not override it yields the value of the
    // first source that has the index.
    virtual void CalculateValue(double& AResult, double AValue) {}
};

// The first source is the minuend and the later ones are taken from it in turn.
class TSubtractPlotFunction : public TManySeriesPlotFunction {
    KW_CLASS(TSubtractPlotFunction, TManySeriesPlotFunction)
public:
    explicit TSubtractPlotFunction(TComponent* AOwner) : TManySeriesPlotFunction(AOwner) {}
    void CalculateValue(double& AResult, double AValue) override { AResult -= AValue; }
};

// Seeded by the first value, so a single source returns its own value unchanged.
class TMultiplyPlotFunction : public TManySeriesPlotFunction {
    KW_CLASS(TMultiplyPlotFunction, TManySeriesPlotFunction)
public:
    explicit TMultiplyPlotFunction(TComponent* AOwner) : TManySeriesPlotFunction(AOwner) {}
    void CalculateValue(double& AResult, double AValue) override { AResult *= AValue; }
};

// A zero divisor leaves the result as it is.
class TDividePlotFunction : public TManySeriesPlotFunction {
    KW_CLASS(TDividePlotFunction, TManySeriesPlotFunction)
public:
    explicit TDividePlotFunction(TComponent* AOwner) : TManySeriesPlotFunction(AOwner) {}
    // Dividing 12 by 0 and then by 3 gives 4, because the zero step is passed over and the fold
    // goes on.
    void CalculateValue(double& AResult, double AValue) override {
        if (AValue != 0) AResult /= AValue;
    }
};

// Finds the largest value, for a range as well as across sources; negative data works because the
// scan starts from a real value.
class THighPlotFunction : public TPlotFunction {
    KW_CLASS(THighPlotFunction, TPlotFunction)
public:
    explicit THighPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

// The counterpart of the high function, with the same treatment of ranges and short sources.
class TLowPlotFunction : public TPlotFunction {
    KW_CLASS(TLowPlotFunction, TPlotFunction)
public:
    explicit TLowPlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
};

// A plain mean. IncludeNulls decides whether null points take part in both the sum and the count.
class TAveragePlotFunction : public TPlotFunction {
    KW_CLASS(TAveragePlotFunction, TPlotFunction)
public:
    explicit TAveragePlotFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    bool IncludeNulls() const { return FIncludeNulls; }
    void SetIncludeNulls(bool Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
    AnsiString GetEditorClass() const override { return "TAverageFuncEditor"; }

private:
    // DescribeClass declares true as this property's default, so change both together.
    bool FIncludeNulls = true;
};

// Declared ahead because the event type names the class, and the class in turn holds an event of
// that type.
class TCustomPlotFunction;
using TCalculateEvent = TClosure<TCustomPlotFunction*, double, double&>;

// y = f(x): computes without any source, NumPoints points from StartX on.
class TCustomPlotFunction : public TPlotFunction {
    KW_CLASS(TCustomPlotFunction, TPlotFunction)
public:
    explicit TCustomPlotFunction(TComponent* AOwner);
    int NumPoints() const { return FNumPoints; }
    void SetNumPoints(int Value);
    double StartX() const { return FStartX; }
    void SetStartX(double Value);
    // Receives x by value and y by reference; the handler answers by writing y, which starts at 0
    // for each point. While it is unassigned AddPoints does nothing.
    TCalculateEvent OnCalculate;
    // The x of the point being computed, set just before the handler runs. It keeps the last x
    // once the loop has ended.
    double CurrentX = 0;
    void AddPoints(TChartSeries* Source) override;
    AnsiString GetEditorClass() const override { return "TCustomFunctionEditor"; }

private:
    // Matches the default of 100 that DescribeClass gives for NumPoints; keep the two equal.
    int FNumPoints = 100;
    double FStartX = 0;
};

// Median and mode: the values of a range are sorted once, then judged.
class TCustomSortedFunction : public TPlotFunction {
    KW_CLASS(TCustomSortedFunction, TPlotFunction)
public:
    explicit TCustomSortedFunction(TComponent* AOwner) : TPlotFunction(AOwner) {}
    bool IncludeNulls() const { return FIncludeNulls; }
    void SetIncludeNulls(bool Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) override;
    // The result over the ascending values (never empty).
    virtual double CalcResult(const std::vector<double>& Sorted) = 0;

private:
    // Private to the base, which does the filtering; derived classes see just the values that
    // remain.
    bool FIncludeNulls = true;
};

// An even number of values gives the mean of the two middle ones, so the result need not be a
// value of the source.
class TMedianPlotFunction : public TCustomSortedFunction {
    KW_CLASS(TMedianPlotFunction, TCustomSortedFunction)
public:
    explicit TMedianPlotFunction(TComponent* AOwner) : TCustomSortedFunction(AOwner) {}
    double CalcResult(const std::vector<double>& Sorted) override;
};

// Returns a value that occurs in the data, the smallest one when several are equally frequent.
class TModePlotFunction : public TCustomSortedFunction {
    KW_CLASS(TModePlotFunction, TCustomSortedFunction)
public:
    explicit TModePlotFunction(TComponent* AOwner) : TCustomSortedFunction(AOwner) {}
    double CalcResult(const std::vector<double>& Sorted) override;
};

// Registers the ten basic functions in the type registry.
void PlotFunctionsInitialization();
// Takes back the registrations made by PlotFunctionsInitialization.
void PlotFunctionsFinalization();
