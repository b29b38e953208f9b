// DizOzaduceTool: the surface nearest tool, which highlights on a surface
// series the cell under the mouse and the points of its row and column; and
// the unit's start-up that registers it.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

class TSurfaceSeries;

class TSurfaceNearestTool : public TPlotCustomToolSeries {
    KW_CLASS(TSurfaceNearestTool, TPlotCustomToolSeries)
public:
    explicit TSurfaceNearestTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    ~TSurfaceNearestTool() override;

    TColor CellColor() const { return FCellColor; }
    void SetCell(TColor Value) { SetColorProperty(FCellColor, Value); }
    TColor ColumnColor() const { return FColumnColor; }
    void SetColumn(TColor Value) { SetColorProperty(FColumnColor, Value); }
    TColor RowColor() const { return FRowColor; }
    void SetRow(TColor Value) { SetColorProperty(FRowColor, Value); }
    TNotifyEvent OnSelectCell;

    // The point under the mouse; -1 for none.
    int SelectedPoint() const { return FPoint; }
    // The selected cell's X and Z values; both -1 without one.
    void GetRowCol(double& X, double& Z) const;
    // The colour point Index is drawn in while a cell is selected.
    TColor HighlightColor(int Index) const;
    TSurfaceSeries* Surface() const;

    // Only a surface series is taken; any other sets none.
    void SetSeries(TChartSeries* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TSurfaceNearest"; }

private:
    // The highlight is put on the points only while the series draws, and
    // their own colours are given back after: a chart written meanwhile, or a
    // user's colours, never see it.
    void Apply();
    void Restore();
    TColor FCellColor = clRed;
    TColor FColumnColor = clGreen;
    TColor FRowColor = clBlue;
    int FPoint = -1;
    double FCellX = -1, FCellZ = -1;
    bool FApplied = false;
    TSurfaceSeries* FAppliedTo = nullptr;
    std::vector<TColor> FSaved;
};

void DizOzaduceToolInitialization();
void DizOzaduceToolFinalization();
