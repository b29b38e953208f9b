// PlotDataTableTool: the data table tool, a table of the series' values next
// to the chart's category axis (one row per series, one column per axis
// label) with optional grid lines and a legend column of the series' titles
// and symbols; placed automatically, it moves the axis labels outward to make
// room for itself. And the unit's start-up that registers it.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"

// The legend column of a data table.
class TTableLegend : public TPlotCustomShape {
    KW_CLASS(TTableLegend, TPlotCustomShape)
public:
    explicit TTableLegend(TCustomPlotPanel* AOwner = nullptr);
    ~TTableLegend() override;

    bool FontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value);
    bool OtherSide() const { return FOtherSide; }
    void SetOtherSide(bool Value);
    TLegendSymbol* Symbol() const { return FSymbolHost->Symbol(); }
    void SetSymbol(TLegendSymbol* Value) { Symbol()->Assign(Value); }
    int CalcSymbolHeight() const { return Symbol()->Width(); }

    void SetParent(TCustomPlotPanel* Value) override;
    void Assign(TPersistent* Source) override;

private:
    // The symbol belongs to a chart legend of its own that is never drawn:
    // it gives the symbol its parent chart and repaints.
    TChartLegend* FSymbolHost;
    bool FFontSeriesColor = false;
    bool FOtherSide = false;
};

class TDataTableTool : public TPlotCustomTool {
    KW_CLASS(TDataTableTool, TPlotCustomTool)
public:
    explicit TDataTableTool(TComponent* AOwner);
    ~TDataTableTool() override;

    bool AutoPosition() const { return FAutoPosition; }
    void SetAutoPos(bool Value) { SetBooleanProperty(FAutoPosition, Value); }
    bool ClipText() const { return FClipText; }
    void SetClipText(bool Value) { SetBooleanProperty(FClipText, Value); }
    TChartPen* ColumnPen() const { return FColumnPen; }
    void SetColumnPen(TChartPen* Value) { FColumnPen->Assign(Value); }
    TPlotFont* Font() const { return FFont; }
    void SetFont(TPlotFont* Value) { FFont->Assign(Value); }
    bool Inverted() const { return FInverted; }
    void SetInverted(bool Value) { SetBooleanProperty(FInverted, Value); }
    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetIntegerProperty(FLeft, Value); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetIntegerProperty(FTop, Value); }
    TTableLegend* Legend() const { return FLegend; }
    void SetLegend(TTableLegend* Value) { FLegend->Assign(Value); }
    TChartPen* RowPen() const { return Pen(); }
    void SetRowPen(TChartPen* Value) { Pen()->Assign(Value); }

    // The parent chart when it is a chart component, else none.
    TCustomChart* Chart() const;
    TChartAxis* GuessAxis() const;
    int VisibleSeriesCount() const;
    int CalcMaxSeriesCount() const;
    int LegendWidth(int& SymbolWidth) const;
    int TableSize() const;
    int CalcPosLabels(TChartAxis* Axis, int Position) const;
    // The row line of series Index (-1 and the series count: the outer
    // lines), from the last drawing's layout.
    int RowLine(int Index) const;
    void Draw();

    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TDataTableEditor"; }

private:
    bool Counts(TChartSeries* Series) const;
    bool FAutoPosition = true;
    bool FClipText = true;
    TChartPen* FColumnPen;
    TPlotFont* FFont;
    bool FInverted = false;
    int FLeft = 0;
    int FTop = 0;
    TTableLegend* FLegend;
    // Layout of the drawing: origin across the axis, row height, axis.
    int FOrigin = 0;
    int FRowSize = 0;
    bool FHorizontal = true;
    bool FAxisOtherSide = false;
};

void PlotDataTableToolInitialization();
void PlotDataTableToolFinalization();
