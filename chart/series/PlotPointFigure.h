// PlotPointFigure: the point and figure series (TPointFigureSeries): columns
// of boxes from the highs and lows of an open-high-low-close series, rising
// columns with the up symbol and falling ones with the down symbol; a new
// column starts when the price turns by the reversal amount of boxes.
#pragma once

#include "chart/series/OHLChart.h"

#include <vector>

class TPointFigureSeries : public TOHLCSeries {
    KW_CLASS(TPointFigureSeries, TOHLCSeries)
public:
    explicit TPointFigureSeries(TComponent* AOwner);
    ~TPointFigureSeries() override;

    double BoxSize() const { return FBoxSize; }
    // Only a positive, finite box size is taken: a box of 0 or less would
    // never leave its column.
    void SetBoxSize(double Value);
    double ReversalAmount() const { return FReversalAmount; }
    void SetReversalAmount(double Value) { SetDoubleProperty(FReversalAmount, Value); }
    TSeriesPointer* UpSymbol() const { return FUpSymbol; }
    void SetUpSymbol(TSeriesPointer* Value) { FUpSymbol->Assign(Value); }
    TSeriesPointer* DownSymbol() const { return FDownSymbol; }
    void SetDownSymbol(TSeriesPointer* Value) { FDownSymbol->Assign(Value); }

    // The number of columns; with Draw the columns are drawn too.
    int CalcMaxColumns(bool Draw);
    // Symbols at From, From + BoxSize, ... up to To (at least one); never more
    // than one per pixel row, however small the box.
    void DrawColumn(TSeriesPointer* Symbol, int X, double From, double To);
    // The column of a point after the last pass, -1 before any.
    int GetInversionColumn(int ValueIndex) const;

    void DrawAllValues() override { CalcMaxColumns(true); }
    double MaxXValue() override { return CalcMaxColumns(false) - 1; }
    double MinXValue() override { return 0; }
    int CountLegendItems() override { return 2; }
    AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) override;
    TColor LegendItemColor(int LegendIndex) override;
    void PrepareForGallery(bool IsEnabled) override;
    // The symbols draw on, and repaint, the chart the series belongs to.
    void SetParentChart(TCustomAxisPanel* Value) override;
    AnsiString GetEditorClass() const override { return "TPointFigureEditor"; }

private:
    double FBoxSize = 1;
    double FReversalAmount = 3;
    TSeriesPointer* FUpSymbol;
    TSeriesPointer* FDownSymbol;
    std::vector<int> FInversion;
    bool FPassed = false;
};

void PlotPointFigureInitialization();
void PlotPointFigureFinalization();
