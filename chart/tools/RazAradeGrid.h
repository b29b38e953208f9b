// RazAradeGrid: the points of one series, or of every series of a chart, as
// an editable table (one row per point index, one column per value list,
// optional label and colour columns), and the navigator bar bound to it. In
// 3D mode the grid shows a series with Z values as a matrix over its
// distinct X (columns) and Z (rows) values.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/tools/PlotNavigator.h"
#include "platform/stdctrls/Grids.h"

#include <functional>
#include <memory>
#include <vector>

enum TChartGridShow { cgsAuto, cgsNo, cgsYes };
KW_ENUM_INFO(TChartGridShow, cgsAuto, cgsNo, cgsYes)

using TEditingCellEvent = TClosure<TObject*, int, int, bool&>;

class TCustomChartGrid : public TCustomGrid {
    KW_CLASS(TCustomChartGrid, TCustomGrid)
public:
    explicit TCustomChartGrid(TComponent* AOwner);
    ~TCustomChartGrid() override;

    TCustomChart* Chart() const { return FChart; }
    void SetChart(TCustomChart* Value);
    TChartSeries* Series() const { return FSeries; }
    // Clears Chart; takes precedence over it.
    void SetSeries(TChartSeries* Value);
    bool ShowColors() const { return FShowColors; }
    void SetShowColors(bool Value);
    bool ShowLabels() const { return FShowLabels; }
    void SetShowLabels(bool Value);
    bool ShowFields() const { return FShowFields; }
    void SetShowFields(bool Value);
    TChartGridShow ShowXValues() const { return FShowXValues; }
    void SetShowXValues(TChartGridShow Value);
    bool Grid3DMode() const { return FGrid3DMode; }
    void SetGrid3DMode(bool Value);

    TNotifyEvent OnChangeColor;
    TEditingCellEvent OnEditingCell;
    TSetEditEvent OnSetEditText;

    // The row of the first point.
    int FirstDataRow() const { return FShowFields ? 2 : 1; }
    // The text a cell shows (and its editor starts with).
    AnsiString CellText(int ACol, int ARow) { return GetEditText(ACol, ARow); }
    // Writes a cell as an edit does.
    void WriteCell(int ACol, int ARow, const AnsiString& Text) { SetEditText(ACol, ARow, Text); }
    // The series and the point index a cell shows (nil and -1 when none).
    TChartSeries* CellSeries(int ACol) const { return SeriesOfColumn(ACol); }
    int CellPoint(int ACol, int ARow) const { return FGrid3DMode ? Point3D(ACol, ARow) : ARow - FirstDataRow(); }

    void RecalcDimensions();
    // Recalculates and moves to the first value column and data row.
    void Regenerate();
    void StartEditing();
    // Cancel writes nothing: an edited point gets its old value back.
    void StopEditing(bool Cancel);
    void Insert();
    void Delete();
    void AppendRow();
    int PointCount() const;

    // The navigator's notifications: contents changed, a cell selected.
    std::function<void()> OnContentsChanged;
    std::function<void(int, int)> OnCellSelected;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    // The colour dialog on the point of the current row (colour column only).
    void EditPointColor();

protected:
    // Column widths and row heights are the grid's own: a form file keeps none.
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    AnsiString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
    bool SelectCell(int ACol, int ARow) override;
    bool CanEditShow() override;

private:
    class TListener;
    struct TGridColumn {
        TChartSeries* Series = nullptr;
        TChartValueList* List = nullptr;
    };
    std::vector<TChartSeries*> ShownSeries() const;
    bool ShowsX(TChartSeries* Series) const;
    TChartSeries* SeriesOfColumn(int ACol) const;
    void NotifyContentsChanged();
    void Listen(TCustomAxisPanel* Panel);
    void Recalc3D();
    // 3D mode: the point at the cell's X and Z, -1 when there is none.
    int Point3D(int ACol, int ARow) const;
    TChartValueList* ZList(TChartSeries* Series) const;
    void ChartEvent(TPlotEvent* Event);
    // The colour cell of an existing point that may be edited.
    bool IsEditableColorCell(int ACol, int ARow) const;

    TCustomChart* FChart = nullptr;
    TChartSeries* FSeries = nullptr;
    TCustomAxisPanel* FListened = nullptr;
    // The series the chart is taking out: it tells before the series leaves
    // its list, so the grid leaves it out itself.
    TChartSeries* FLeaving = nullptr;
    std::shared_ptr<TListener> FListener;
    bool FShowColors = false;
    bool FShowLabels = true;
    bool FShowFields = true;
    TChartGridShow FShowXValues = cgsAuto;
    bool FGrid3DMode = false;
    int FColorColumn = -1;
    int FLabelColumn = -1;
    std::vector<TGridColumn> FColumns;   // by grid column (column 0 and the colour and label columns empty)
    TChartSeries* F3DSeries = nullptr;
    std::vector<double> FXs, FZs;        // 3D mode: the distinct values, ascending
    AnsiString FOldText;
    bool FWasEmpty = true;
    bool FCancelling = false;
};

class TChartGrid : public TCustomChartGrid {
    KW_CLASS(TChartGrid, TCustomChartGrid)
public:
    explicit TChartGrid(TComponent* AOwner) : TCustomChartGrid(AOwner) {}
};

class TChartGridNavigator : public TCustomPlotNavigator {
    KW_CLASS(TChartGridNavigator, TCustomPlotNavigator)
public:
    explicit TChartGridNavigator(TComponent* AOwner) : TCustomPlotNavigator(AOwner) {}
    ~TChartGridNavigator() override;
    TCustomChartGrid* Grid() const { return FGrid; }
    void SetGrid(TCustomChartGrid* Value);
    void EnableButtons() override;
    void EnableButtonsFor(int ACol, int ARow);
    void BtnClick(TPlotNavigateBtn Index) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomChartGrid* FGrid = nullptr;
};
