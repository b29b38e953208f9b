// RazAradeGrid: the chart data grid and its navigator.
#include "chart/tools/RazAradeGrid.h"

#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <set>

// Shows the points of one series, or of every series of a chart, as rows of an editable grid, and
// drives that grid from a row of navigator buttons. RecalcDimensions maps grid columns to value
// lists in FColumns, or to sorted X and Z values in 3D mode; GetEditText reads cells through that
// map and SetEditText writes them back. Whatever changes points, columns or mode must therefore
// rebuild the map before cells are read again. Chart events arrive through a listener and trigger
// that rebuild. The navigator calls the grid's methods and refreshes its buttons through two
// callbacks the grid holds.
KW_IMPLEMENT_CLASS(TCustomChartGrid)
void TCustomChartGrid::DescribeClass(TClassBuilder<TCustomChartGrid>&) {}
KW_IMPLEMENT_CLASS(TChartGrid)
void TChartGrid::DescribeClass(TClassBuilder<TChartGrid>& c) {
    c.Property("Chart", &TChartGrid::Chart, &TChartGrid::SetChart);
    c.Property("Series", &TChartGrid::Series, &TChartGrid::SetSeries);
    c.Property("ShowColors", &TChartGrid::ShowColors, &TChartGrid::SetShowColors).Default(false);
    c.Property("ShowLabels", &TChartGrid::ShowLabels, &TChartGrid::SetShowLabels).Default(true);
    c.Property("ShowXValues", &TChartGrid::ShowXValues, &TChartGrid::SetShowXValues).Default(cgsAuto);
    c.Property("OnChangeColor", &TChartGrid::OnChangeColor);
    c.Property("OnEditingCell", &TChartGrid::OnEditingCell);
    c.Property("OnSetEditText", &TChartGrid::OnSetEditText);
}
KW_IMPLEMENT_CLASS(TChartGridNavigator)
void TChartGridNavigator::DescribeClass(TClassBuilder<TChartGridNavigator>& c) {
    c.Property("Grid", &TChartGridNavigator::Grid, &TChartGridNavigator::SetGrid);
}

// Sits between the chart's listener list and the grid. The list shares ownership of this object,
// so it can outlive the grid; the back pointer is cleared in the grid's destructor, and an event
// arriving after that does nothing.
class TCustomChartGrid::TListener : public IPlotEventListener {
public:
    explicit TListener(TCustomChartGrid* Grid) : FGrid(Grid) {}
    void PlotEvent(TPlotEvent* Event) override {
        if (FGrid) FGrid->ChartEvent(Event);
    }
    TCustomChartGrid* FGrid;
};

// Column 0 is the fixed index column and row 0 the header. The closing RecalcDimensions gives even
// a grid without chart or series one empty data row.
TCustomChartGrid::TCustomChartGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FListener(std::make_shared<TListener>(this)) {
    SetGridLineWidth(1);
    SetDefaultRowHeight(16);
    SetFixedCols(1);
    SetColWidths(0, 30);
    SetRowHeights(0, 20);
    // goEditing is more than a display option here: SetEditorMode is reached through StartEditing
    // only with it, and Insert, Delete, AppendRow and CanEditShow return at once without it.
    SetOptions(TGridOptions() << goVertLine << goHorzLine << goRangeSelect << goDrawFocusSelected << goRowSizing
                              << goColSizing << goEditing << goTabs << goThumbTracking);
    RecalcDimensions();
}

// The listener is cut off first, so no event can reach a half-destroyed grid while the
// registrations are being undone.
TCustomChartGrid::~TCustomChartGrid() {
    FListener->FGrid = nullptr;
    Listen(nullptr);
    if (FSeries) FSeries->RemoveFreeNotification(this);
    if (FChart) FChart->RemoveFreeNotification(this);
}

void TCustomChartGrid::DefineProperties(TFiler* Filer) { TCustomControl::DefineProperties(Filer); }

// A default row height read from the form sets every row, the header too.
void TCustomChartGrid::Loaded() {
    TCustomGrid::Loaded();
    SetRowHeights(0, 20);
}

// Keeps the listener registered with at most one panel, the one in FListened. Calling it again
// with the same panel changes nothing, so the setters can call it without checking.
void TCustomChartGrid::Listen(TCustomAxisPanel* Panel) {
    if (FListened == Panel) return;
    if (FListened) FListened->Listeners()->Remove(FListener);
    FListened = Panel;
    if (FListened) FListened->Listeners()->Add(FListener);
}

// Title, colour and visibility changes need only a repaint, since they leave the column map as it
// is. Other series events rebuild the map, and events that are no series events are ignored.
void TCustomChartGrid::ChartEvent(TPlotEvent* Event) {
    auto* e = dynamic_cast<TPlotSeriesEvent*>(Event);
    if (!e) return;
    switch (e->Event) {
    case seChangeTitle:
    case seChangeColor:
    case seChangeActive: Invalidate(); break;
    case seRemove: {
        // ShownSeries leaves FLeaving out of a chart's series, so the rebuilt columns hold no
        // pointer to the series being removed even if the chart still lists it. The guard resets
        // the field on leaving the block, also when the rebuild throws.
        FLeaving = e->Series;
        struct Left {
            TChartSeries*& Series;
            ~Left() { Series = nullptr; }
        } left{FLeaving};
        RecalcDimensions();
        Invalidate();
        break;
    }
    default: RecalcDimensions(); break;
    }
}

// A series already set keeps priority: ShownSeries goes on returning it, and the grid goes on
// listening to that series' parent chart rather than to the new one.
void TCustomChartGrid::SetChart(TCustomChart* Value) {
    if (FChart == Value) return;
    if (FChart) FChart->RemoveFreeNotification(this);
    FChart = Value;
    if (FChart) FChart->FreeNotification(this);
    Listen(FSeries ? FSeries->ParentChart() : FChart);
    Regenerate();
}

// Setting a series drops the chart, whereas setting nullptr leaves FChart as it is. The listener
// moves to the series' parent chart, because that is where changes to its points are announced.
void TCustomChartGrid::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    if (FSeries) FSeries->RemoveFreeNotification(this);
    FSeries = Value;
    if (FSeries) {
        FSeries->FreeNotification(this);
        if (FChart) FChart->RemoveFreeNotification(this);
        FChart = nullptr;
    }
    Listen(FSeries ? FSeries->ParentChart() : FChart);
    Regenerate();
}

void TCustomChartGrid::SetShowColors(bool Value) {
    if (FShowColors == Value) return;
    FShowColors = Value;
    RecalcDimensions();
    Invalidate();
}

void TCustomChartGrid::SetShowLabels(bool Value) {
    if (FShowLabels == Value) return;
    FShowLabels = Value;
    RecalcDimensions();
    Invalidate();
}

void TCustomChartGrid::SetShowFields(bool Value) {
    if (FShowFields == Value) return;
    FShowFields = Value;
    RecalcDimensions();
    // Showing the field row can push the first data row down past the selected row, which would
    // leave the selection in the header.
    if (Row() < FirstDataRow() && RowCount() > FirstDataRow()) SetRow(FirstDataRow());
    Invalidate();
}

void TCustomChartGrid::SetShowXValues(TChartGridShow Value) {
    FShowXValues = Value;
    RecalcDimensions();
    Invalidate();
}

void TCustomChartGrid::SetGrid3DMode(bool Value) {
    FGrid3DMode = Value;
    Regenerate();
}

// Clears the pointers to a component that is being destroyed. The dimensions are not rebuilt when
// the grid itself is going down too.
void TCustomChartGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSeries) {
        FSeries = nullptr;
        // FSeries is already null here, so the listener falls back to the chart, or is taken off
        // when there is none.
        Listen(FChart);
        if (!ComponentState().Contains(csDestroying)) RecalcDimensions();
    } else if (AComponent == FChart) {
        // The chart tells this from its last destructor: its listener list
        // is gone already.
        if (FListened == FChart) FListened = nullptr;
        FChart = nullptr;
        Listen(nullptr);
        if (!ComponentState().Contains(csDestroying)) RecalcDimensions();
    } else if (AComponent == FListened) {
        FListened = nullptr;
    }
}

// The one place that decides which series the grid covers: the single series if set, else the
// chart's series in their order, else none. Columns, point count and edits all start from this
// list.
std::vector<TChartSeries*> TCustomChartGrid::ShownSeries() const {
    std::vector<TChartSeries*> list;
    if (FSeries) list.push_back(FSeries);
    else if (FChart)
        for (int t = 0; t < FChart->SeriesCount(); ++t)
            if (FChart->GetSeries(t) != FLeaving) list.push_back(FChart->GetSeries(t));
    return list;
}

// In the automatic setting the X column is shown when HasNoMandatoryValues says so for the series,
// so two series of one chart can differ. Delete relies on the same answer to decide about
// renumbering.
bool TCustomChartGrid::ShowsX(TChartSeries* Series) const {
    switch (FShowXValues) {
    case cgsYes: return true;
    case cgsNo: return false;
    default: return HasNoMandatoryValues(Series);
    }
}

// Looks for a list named "Z" in any letter case, starting behind the first two lists. Null means
// the series cannot be shown in 3D mode.
TChartValueList* TCustomChartGrid::ZList(TChartSeries* Series) const {
    for (int t = 2; t < Series->ValuesList().Count(); ++t)
        if (SameText(Series->ValuesList().Get(t)->Name(), "Z")) return Series->ValuesList().Get(t);
    return nullptr;
}

// The longest series sets the number of rows; shorter ones show blank cells below their last
// point.
int TCustomChartGrid::PointCount() const {
    int most = 0;
    for (TChartSeries* s : ShownSeries()) most = std::max(most, s->Count());
    return most;
}

void TCustomChartGrid::NotifyContentsChanged() {
    if (OnContentsChanged) OnContentsChanged();
}

// Lays out the first series with a Z list as a table: one column per distinct X, one row per
// distinct Z, both ascending. The points (1,5), (2,5) and (1,7), given as X and Z, make FXs {1, 2}
// and FZs {5, 7}, hence 3 columns and 4 rows including the index column and two header rows. The
// cell at column 2, row 3 stands for X 2 and Z 7 and has no point.
void TCustomChartGrid::Recalc3D() {
    F3DSeries = nullptr;
    for (TChartSeries* s : ShownSeries())
        if (ZList(s)) {
            F3DSeries = s;
            break;
        }
    FColumns.clear();
    FColorColumn = FLabelColumn = -1;
    // Without a series of Z values the counts stay as they are.
    if (!F3DSeries) return;
    TChartValueList* z = ZList(F3DSeries);
    std::set<double> xs, zs;
    for (int t = 0; t < F3DSeries->Count(); ++t) {
        xs.insert(F3DSeries->NotMandatoryValueList()->Values()[t]);
        zs.insert(z->Values()[t]);
    }
    FXs.assign(xs.begin(), xs.end());
    FZs.assign(zs.begin(), zs.end());
    SetColCount(1 + std::max<int>(1, static_cast<int>(FXs.size())));
    SetRowCount(2 + std::max<int>(1, static_cast<int>(FZs.size())));
    SetFixedRows(2);
}

// Rebuilds the column map and the grid's size from the shown series. It keeps the selected cell
// where it can, unlike Regenerate, and tells the navigator at the end.
void TCustomChartGrid::RecalcDimensions() {
    if (FGrid3DMode) {
        Recalc3D();
    } else {
        // The empty entry at index 0 stands for the index column, so that an index into FColumns
        // is the grid column itself.
        FColumns.assign(1, TGridColumn());
        // The size before the push is the new column's own number: with colours and labels both
        // shown they get columns 1 and 2, with labels alone the label column is 1. A hidden column
        // is -1 and matches no cell.
        FColorColumn = FShowColors ? static_cast<int>(FColumns.size()) : -1;
        if (FShowColors) FColumns.push_back(TGridColumn());
        FLabelColumn = FShowLabels ? static_cast<int>(FColumns.size()) : -1;
        if (FShowLabels) FColumns.push_back(TGridColumn());
        for (TChartSeries* s : ShownSeries()) {
            const bool x = ShowsX(s);
            for (int t = 0; t < s->ValuesList().Count(); ++t) {
                TChartValueList* list = s->ValuesList().Get(t);
                if (list == s->NotMandatoryValueList() && !x) continue;
                FColumns.push_back({s, list});
            }
        }
        const int first = FirstDataRow();
        // At least one data row stays even without points, so there is always a cell to type the
        // first value into. The rows are counted before the fixed rows are set, which leaves room
        // below the header.
        SetRowCount(first + std::max(1, PointCount()));
        SetColCount(static_cast<int>(FColumns.size()));
        SetFixedRows(first);
        if (FColorColumn > 0) SetColWidths(FColorColumn, 40);
    }
    // Column 0 holds the indices and SelectCell refuses it, so the selection is moved off it once
    // there is another column.
    if (Col() == 0 && ColCount() > 1) SetCol(1);
    NotifyContentsChanged();
}

// For a change of source or mode: the old cell means nothing in the new layout, so the selection
// goes to the first data cell.
void TCustomChartGrid::Regenerate() {
    RecalcDimensions();
    if (ColCount() > 1) SetCol(1);
    if (RowCount() > FixedRows()) SetRow(FixedRows());
    Invalidate();
}

TChartSeries* TCustomChartGrid::SeriesOfColumn(int ACol) const {
    if (FGrid3DMode) return ACol > 0 ? F3DSeries : nullptr;
    if (ACol > 0 && ACol < static_cast<int>(FColumns.size()) && FColumns[static_cast<size_t>(ACol)].Series)
        return FColumns[static_cast<size_t>(ACol)].Series;
    // The colour and label columns belong to the first value column's series.
    for (const TGridColumn& c : FColumns)
        if (c.Series) return c.Series;
    return nullptr;
}

// Finds the point behind a 3D cell, or -1 for a header or a combination without a point. Comparing
// doubles with == works because FXs and FZs were copied from these same lists. When several points
// share X and Z the first one is shown and edited.
int TCustomChartGrid::Point3D(int ACol, int ARow) const {
    if (!F3DSeries || ACol < 1 || ARow < 2) return -1;
    const size_t xi = static_cast<size_t>(ACol - 1), zi = static_cast<size_t>(ARow - 2);
    if (xi >= FXs.size() || zi >= FZs.size()) return -1;
    TChartValueList* z = ZList(F3DSeries);
    for (int t = 0; t < F3DSeries->Count(); ++t)
        if (F3DSeries->NotMandatoryValueList()->Values()[t] == FXs[xi] && z->Values()[t] == FZs[zi]) return t;
    return -1;
}

namespace {
AnsiString ValueText(TChartSeries* Series, TChartValueList* List, int Index) {
    const double v = List->Values()[Index];
    // A date value counts days, so one below 1 has no date part worth showing: 0.25 appears as a
    // time, six in the morning, while 45000.25 appears with its date.
    if (List->DateTime()) return v < 1 ? TimeToStr(v) : DateTimeToStr(v);
    return FormatFloat(Series->ValueFormat(), v);
}
}  // namespace

// Supplies the text for both drawing and editing. Cells outside the grid, and cells without a
// point, give an empty string.
AnsiString TCustomChartGrid::GetEditText(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return AnsiString();
    if (FGrid3DMode) {
        if (!F3DSeries) return AnsiString();
        // The headers name the X (on the field row) and Z each cell stands for.
        if (ARow == 1) {
            if (!FShowFields || ACol < 1 || ACol - 1 >= static_cast<int>(FXs.size())) return AnsiString();
            return FloatToStr(FXs[static_cast<size_t>(ACol - 1)]);
        }
        if (ACol == 0 && ARow >= 2 && ARow - 2 < static_cast<int>(FZs.size()))
            return FloatToStr(FZs[static_cast<size_t>(ARow - 2)]);
        const int p = Point3D(ACol, ARow);
        return p >= 0 ? ValueText(F3DSeries, F3DSeries->MandatoryValueList(), p) : AnsiString();
    }
    const int first = FirstDataRow();
    if (ACol == 0) {
        // Rows are numbered from 0, like the points: the first data row shows 0.
        if (ARow >= first) return IntToStr(ARow - first);
        return ARow == first - 1 ? AnsiString("#") : AnsiString();
    }
    if (ARow == first - 1) {
        if (ACol == FLabelColumn) return PlotMsg_Text;
        if (ACol == FColorColumn) return PlotMsg_Colors;
        if (FShowFields && ACol < static_cast<int>(FColumns.size()) && FColumns[static_cast<size_t>(ACol)].List)
            return FColumns[static_cast<size_t>(ACol)].List->Name();
        return AnsiString();
    }
    if (ARow < first) return AnsiString();
    const int index = ARow - first;
    if (ACol == FLabelColumn) {
        // One label column serves all shown series, so the text comes from the first series that
        // has a label entry at this index.
        for (TChartSeries* s : ShownSeries())
            if (index < s->Labels().Count()) return s->Labels().GetLabel(index);
        return AnsiString();
    }
    if (ACol == FColorColumn || ACol >= static_cast<int>(FColumns.size())) return AnsiString();
    const TGridColumn& c = FColumns[static_cast<size_t>(ACol)];
    if (!c.Series || index >= c.Series->Count()) return AnsiString();
    return ValueText(c.Series, c.List, index);
}

// Writes one cell back to the points. The value is parsed from the trimmed text, but labels and
// the OnSetEditText event receive the text as typed.
void TCustomChartGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
    // Cancelling writes nothing (the old value is put back afterwards).
    if (FCancelling) return;
    const std::vector<TChartSeries*> shown = ShownSeries();
    if (shown.empty()) return;
    const AnsiString text = Value.Trim();
    if (FGrid3DMode) {
        if (!F3DSeries || text.IsEmpty()) return;
        double v = 0;
        if (!TryStrToFloat(text, v)) return;
        F3DSeries->DataIsManual = true;
        const int p = Point3D(ACol, ARow);
        if (p >= 0) {
            F3DSeries->MandatoryValueList()->SetValue(p, v);
            F3DSeries->MandatoryValueList()->MarkChanged();
        } else if (ACol >= 1 && ARow >= 2 && ACol - 1 < static_cast<int>(FXs.size()) &&
                   ARow - 2 < static_cast<int>(FZs.size())) {
            // The cell names an X and a Z that no point has yet. PendingValue carries the row's Z
            // into the point AddXY creates, so it must be set before that call. With FXs {1, 2}
            // and FZs {5, 7}, typing 3 in column 2, row 3 adds X 2, Z 7 and value 3.
            ZList(F3DSeries)->PendingValue = FZs[static_cast<size_t>(ARow - 2)];
            F3DSeries->AddXY(FXs[static_cast<size_t>(ACol - 1)], v);
        }
        F3DSeries->RefreshSeries();
        Invalidate();
        if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
        return;
    }
    const int first = FirstDataRow();
    if (ARow < first || ACol <= 0 || ACol >= static_cast<int>(FColumns.size())) return;
    const int index = ARow - first;
    for (TChartSeries* s : shown) s->DataIsManual = true;
    if (ACol == FLabelColumn) {
        // A label is written to every shown series, matching the single label column; series too
        // short for this row are first filled with null points.
        for (TChartSeries* s : shown) {
            while (s->Count() <= index) s->AddNull();
            s->SetXLabel(index, Value);
        }
    } else if (ACol != FColorColumn) {
        const TGridColumn& c = FColumns[static_cast<size_t>(ACol)];
        if (!text.IsEmpty()) {
            double v = 0;
            if (c.List->DateTime()) {
                TDateTime d;
                if (!TryStrToDateTime(text, d)) return;
                v = d;
            } else if (!TryStrToFloat(text, v)) {
                return;   // not a number: nothing changes
            }
            while (c.Series->Count() <= index) c.Series->AddNull();
            // Read after the padding and before the value is stored, so a point AddNull has just
            // made counts as null too and gets the automatic colour.
            const bool wasNull = c.Series->IsNull(index);
            c.List->SetValue(index, v);
            c.List->MarkChanged();
            if (wasNull) {
                c.Series->SetValueColor(index, clPlotAuto);
                if (FShowColors) Invalidate();
            }
        } else if (!EditorMode() && index < c.Series->Count()) {
            // An emptied cell makes an existing point null only while the editor is closed; with
            // the editor open the point keeps its value.
            c.Series->SetNull(index);
            Invalidate();
        }
        c.Series->RefreshSeries();
    }
    // Padding may have made a series longer than the grid has rows.
    if (RowCount() < first + PointCount()) RecalcDimensions();
    InvalidateRow(ARow);
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

// Keeps the selection out of the index column and the header rows. The target cell is passed to
// the callback, so the navigator need not ask the grid for its current row.
bool TCustomChartGrid::SelectCell(int ACol, int ARow) {
    if (ACol < 1 || ARow < FixedRows()) return false;
    const bool ok = TCustomGrid::SelectCell(ACol, ARow);
    if (ok && OnCellSelected) OnCellSelected(ACol, ARow);
    return ok;
}

// Refuses the colour column, which is edited by dialog, and series fed from a data source.
// OnEditingCell can veto the rest. The current text is kept for a later cancel.
bool TCustomChartGrid::CanEditShow() {
    if (!Options().Contains(goEditing) || Col() == FColorColumn || Col() < 1) return false;
    TChartSeries* s = SeriesOfColumn(Col());
    if (!s || s->DataSource()) return false;
    bool can = true;
    if (OnEditingCell) OnEditingCell(this, Col(), Row(), can);
    if (!can) return false;
    FOldText = GetEditText(Col(), Row());
    return TCustomGrid::CanEditShow();
}

void TCustomChartGrid::StartEditing() {
    if (!Options().Contains(goEditing) || EditorMode() || Col() < 1) return;
    TChartSeries* s = SeriesOfColumn(Col());
    if (!s || s->DataSource()) return;
    const int index = Row() - FirstDataRow();
    // Remembers whether the cell had a real value before the editor opens: a row beyond the
    // series' end, a null point or a 3D cell without a point counts as empty. StopEditing needs
    // this to tell an empty cell from one whose text must be restored.
    if (FGrid3DMode) FWasEmpty = Point3D(Col(), Row()) < 0;
    else FWasEmpty = index >= s->Count() || s->IsNull(index);
    FOldText = FWasEmpty ? AnsiString() : GetEditText(Col(), Row());
    SetEditorMode(true);
    NotifyContentsChanged();
}

void TCustomChartGrid::StopEditing(bool Cancel) {
    if (!EditorMode()) return;
    if (Cancel) {
        // Copied before the editor closes, so that nothing run by closing it can change what is
        // restored.
        const AnsiString old = FOldText;
        const bool wasEmpty = FWasEmpty;
        // While this is set SetEditText returns at once, so the blanked editor writes nothing to
        // the points. It is reset on an exception as well, or all later edits would be swallowed.
        FCancelling = true;
        try {
            if (InplaceEditor()) InplaceEditor()->SetText("");
            SetEditorMode(false);
        } catch (...) {
            FCancelling = false;
            throw;
        }
        FCancelling = false;
        // Must follow the reset of FCancelling, since the old text goes back through SetEditText.
        // A cell that was empty gets nothing written.
        if (!wasEmpty) SetEditText(Col(), Row(), old);
    } else {
        SetEditorMode(false);
    }
    NotifyContentsChanged();
}

void TCustomChartGrid::AppendRow() {
    if (!Options().Contains(goEditing) || FGrid3DMode) return;
    int col = Col();
    // The colour column takes no typed values, so the series is taken from the column to its
    // right.
    if (col == FColorColumn) ++col;
    TChartSeries* s = SeriesOfColumn(col);
    if (!s) return;
    // The new row's point belongs to the column's series: a series shorter
    // than the grid gets empty points up to it, as typing there would.
    const int index = RowCount() - FirstDataRow();
    while (s->Count() <= index) s->AddNull();
    RecalcDimensions();
    SetRowCount(std::max(RowCount(), FirstDataRow() + s->Count()));
    SetRow(RowCount() - 1);
}

// Adds a null point at the end of each shown series, not at the selected row. Its X is the series'
// own point count, so a series of 3 points gets X 3 and one of 5 gets X 5.
void TCustomChartGrid::Insert() {
    if (!Options().Contains(goEditing)) return;
    for (TChartSeries* s : ShownSeries()) s->AddNullXY(s->Count(), 0);
    RecalcDimensions();
    SetRow(RowCount() - 1);
}

// Removes the selected row's point from every shown series long enough to have one.
void TCustomChartGrid::Delete() {
    if (!Options().Contains(goEditing)) return;
    const int index = Row() - FirstDataRow();
    for (TChartSeries* s : ShownSeries()) {
        if (index < 0 || index >= s->Count()) continue;
        // Decided before the point goes: its going leaves a gap in 0, 1, 2, ...
        const bool showsX = ShowsX(s);
        s->Delete(index);
        // With the X column hidden the X values are rewritten as the point indices: deleting the
        // second of 0, 1, 2, 3 leaves 0, 2, 3, which becomes 0, 1, 2.
        if (!showsX)
            for (int t = 0; t < s->Count(); ++t) s->NotMandatoryValueList()->SetValue(t, t);
    }
    RecalcDimensions();
    // After the last row went, the selection would lie below the grid.
    if (Row() >= RowCount()) SetRow(RowCount() - 1);
    Invalidate();
    NotifyContentsChanged();
}

// Setting Key to 0 and returning marks a key as used up; the others go on to the base grid, as do
// all combinations with Ctrl.
void TCustomChartGrid::KeyDown(Word& Key, TShiftState Shift) {
    if (Shift.Contains(ssCtrl)) {
        TCustomGrid::KeyDown(Key, Shift);
        return;
    }
    const bool last = Row() == RowCount() - 1;
    switch (Key) {
    case VK_ESCAPE:
        StopEditing(true);
        Key = 0;
        return;
    case VK_UP:
        // Moving up from the last row drops its point if that is null and has no label, which
        // undoes a row that Down has just appended. A point with a value or a label stays, and the
        // key moves the selection as usual.
        if (last && !FGrid3DMode) {
            TChartSeries* s = SeriesOfColumn(Col() == FColorColumn ? Col() + 1 : Col());
            const int index = Row() - FirstDataRow();
            if (s && index >= 0 && index < s->Count() && s->IsNull(index) && s->GetXLabel(index).IsEmpty()) {
                s->Delete(index);
                // The grid keeps its one empty row.
                RecalcDimensions();
                Key = 0;
                return;
            }
        }
        break;
    case VK_DOWN:
        if (last) {
            AppendRow();
            Key = 0;
            return;
        }
        break;
    case VK_INSERT:
        Insert();
        Key = 0;
        return;
    case VK_DELETE:
        // The Delete key opens the cell's editor and is then passed on; removing a whole point is
        // done by Delete(), which the navigator calls.
        if (!EditorMode()) ShowEditor();
        break;
    case VK_F2:
        if (FShowColors && Col() == FColorColumn)
            EditPointColor();
        else
            StartEditing();
        Key = 0;
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (FShowColors && Col() == FColorColumn) {
            EditPointColor();
            Key = 0;
            return;
        }
        break;
    default: break;
    }
    TCustomGrid::KeyDown(Key, Shift);
}

// Tells MouseMove where to show the hand cursor: colour cells that have a point, in an editable
// grid outside 3D mode.
bool TCustomChartGrid::IsEditableColorCell(int ACol, int ARow) const {
    if (!FShowColors || FGrid3DMode || ACol != FColorColumn || !Options().Contains(goEditing)) return false;
    TChartSeries* s = SeriesOfColumn(ACol);
    const int index = ARow - FirstDataRow();
    return s && index >= 0 && index < s->Count();
}

// The colour belongs to the series of the first value column, even when the grid shows several. A
// cancelled dialog leaves the point untouched.
void TCustomChartGrid::EditPointColor() {
    if (!FShowColors || FGrid3DMode || Col() != FColorColumn) return;
    TChartSeries* s = SeriesOfColumn(Col());
    const int index = Row() - FirstDataRow();
    if (!s || index < 0 || index >= s->Count()) return;
    TColor color = s->GetValueColor(index);
    if (!EditColorDialog(this, color)) return;
    s->SetValueColor(index, color);
    s->DataIsManual = true;
    InvalidateCell(Col(), Row());
    OnChangeColor(this);
}

void TCustomChartGrid::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomGrid::MouseMove(Shift, X, Y);
    int col = 0, row = 0;
    MouseToCell(X, Y, col, row);
    SetCursor(IsEditableColorCell(col, row) ? crHandPoint : crDefault);
}

// The base grid handles the press first, so GridState then tells whether it began something else,
// such as sizing a column; only in the normal state does a header press select points. The buttons
// are refreshed at the end because a press can change the cell or the editor.
void TCustomChartGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    int col = 0, row = 0;
    MouseToCell(X, Y, col, row);
    // A press on a series' header selects that column's points.
    if (GridState() == gsNormal && row >= 0 && row < FixedRows() && col > FixedCols() && RowCount() > FirstDataRow()) {
        TGridRect r;
        r.Left = r.Right = col;
        r.Top = FirstDataRow();
        r.Bottom = RowCount() - 1;
        SetSelection(r);
    }
    NotifyContentsChanged();
}

void TCustomChartGrid::DblClick() {
    TCustomGrid::DblClick();
    if (Options().Contains(goEditing) && FShowColors && Col() == FColorColumn) EditPointColor();
}

// Draws colour cells as a plain fill, the top row as legend mark and title, and everything else as
// the text from GetEditText.
void TCustomChartGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    TCanvas* canvas = Canvas();
    const bool fixed = ACol == 0 || ARow < FixedRows();
    // A data cell keeps the fill and the text colour the grid chose for it
    // (the selection's when selected): refilled with the grid's colour, a
    // selected cell's text would be drawn white on white. Without the grid's
    // own drawing the cell is filled here.
    const bool fill = fixed || !DefaultDrawing();
    if (fill) canvas->Brush()->SetColor(fixed ? FixedColor() : Color());
    if (!FGrid3DMode && ACol == FColorColumn && ARow >= FirstDataRow()) {
        TChartSeries* s = SeriesOfColumn(ACol);
        const int index = ARow - FirstDataRow();
        // A row past the series' end, or a point coloured clNone, is filled with the grid's own
        // colour and so looks empty.
        TColor c = (s && index < s->Count()) ? s->GetValueColor(index) : clNone;
        canvas->Brush()->SetColor(c == clNone ? Color() : c);
        canvas->FillRect(ARect);
        return;
    }
    if (fill) canvas->FillRect(ARect);
    AnsiString text = GetEditText(ACol, ARow);
    if (ARow == 0 && ACol > 0 && text.IsEmpty()) {
        // One series without the field row: each column's list named here.
        if (FSeries && !FShowFields && !FGrid3DMode && ACol < static_cast<int>(FColumns.size()) &&
            FColumns[static_cast<size_t>(ACol)].List) {
            // A clear brush keeps the text from painting a box over the cell's fill. It is set
            // back to solid afterwards, because the next cell's fill uses the same canvas.
            canvas->Brush()->SetStyle(bsClear);
            canvas->Font()->SetColor(Font()->Color());
            canvas->TextOut(ARect.Left + 18, ARect.Top + 4, FColumns[static_cast<size_t>(ACol)].List->Name());
            canvas->Brush()->SetStyle(bsSolid);
            return;
        }
        // The header row: the series title over the first column of each series.
        TChartSeries* s = FGrid3DMode ? (ACol == 1 ? F3DSeries : nullptr) : nullptr;
        if (!FGrid3DMode && ACol < static_cast<int>(FColumns.size()) && FColumns[static_cast<size_t>(ACol)].Series) {
            s = FColumns[static_cast<size_t>(ACol)].Series;
            // Only the first column of a series carries its title: with X in column 3 and Y in
            // column 4, column 4 finds the same series to its left and stays blank.
            if (ACol > 1 && FColumns[static_cast<size_t>(ACol - 1)].Series == s) s = nullptr;
        }
        if (s) {
            PaintSeriesLegend(s, canvas, TRect(ARect.Left + 4, ARect.Top + 4, ARect.Left + 16, ARect.Top + 16));
            text = SeriesTitleOrName(s);
            // The title on one line: separators of lines and columns show as blanks.
            std::string flat = text.c_str();
            for (char& ch : flat)
                if (ch == PlotLineSeparator || ch == PlotColumnSeparator) ch = ' ';
            canvas->Brush()->SetStyle(bsClear);
            canvas->Font()->SetColor(Font()->Color());
            canvas->TextOut(ARect.Left + 18, ARect.Top + 4, AnsiString(flat.c_str()));
            canvas->Brush()->SetStyle(bsSolid);
        }
        return;
    }
    if (text.IsEmpty()) return;
    canvas->Brush()->SetStyle(bsClear);
    // Texts start at the left in the label column and in the colour column's
    // title; indices and values end at the right.
    if (ACol == FLabelColumn || ACol == FColorColumn)
        canvas->TextOut(ARect.Left + 2, ARect.Top + 2, text);
    else
        canvas->TextOut(ARect.Right - 2 - canvas->TextWidth(text), ARect.Top + 2, text);
    canvas->Brush()->SetStyle(bsSolid);
}

// The navigator.

TChartGridNavigator::~TChartGridNavigator() { SetGrid(nullptr); }

// The callbacks capture this navigator, so they are taken off the old grid before it is let go;
// the destructor passes nullptr for the same reason. A grid has one slot for each callback, so it
// serves one navigator at a time.
void TChartGridNavigator::SetGrid(TCustomChartGrid* Value) {
    if (FGrid == Value) return;
    if (FGrid) {
        FGrid->RemoveFreeNotification(this);
        FGrid->OnContentsChanged = nullptr;
        FGrid->OnCellSelected = nullptr;
    }
    FGrid = Value;
    if (FGrid) {
        FGrid->FreeNotification(this);
        FGrid->OnContentsChanged = [this] { EnableButtons(); };
        FGrid->OnCellSelected = [this](int ACol, int ARow) { EnableButtonsFor(ACol, ARow); };
    }
    EnableButtons();
}

void TChartGridNavigator::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPlotNavigator::Notification(AComponent, Operation);
    // The callbacks need no clearing here, as they go with the grid that holds them.
    if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TChartGridNavigator::EnableButtons() {
    if (FGrid) EnableButtonsFor(FGrid->Col(), FGrid->Row());
    else
        for (int b = 0; b < PlotNavButtonCount; ++b) Buttons(static_cast<TPlotNavigateBtn>(b))->SetEnabled(false);
}

// Takes the row as an argument because SelectCell reports the cell being selected.
void TChartGridNavigator::EnableButtonsFor(int, int ARow) {
    if (!FGrid) return;
    // With 2 fixed rows and 7 rows in all, the data rows run from 2 to 6: on row 2 the first two
    // buttons are off, on row 6 the next and last ones.
    const int first = FGrid->FixedRows(), last = FGrid->RowCount() - 1;
    Buttons(nbFirst)->SetEnabled(ARow > first);
    Buttons(nbPrior)->SetEnabled(ARow > first);
    Buttons(nbNext)->SetEnabled(ARow < last);
    Buttons(nbLast)->SetEnabled(ARow < last);
    const bool editing = FGrid->EditorMode();
    // A grid on a single series passes at once; a chart's grid needs goEditing, a closed editor
    // and at least one series.
    const bool canInsert =
        FGrid->Series() != nullptr ||
        (FGrid->Options().Contains(goEditing) && !editing && FGrid->Chart() && FGrid->Chart()->SeriesCount() > 0);
    Buttons(nbInsert)->SetEnabled(canInsert);
    Buttons(nbEdit)->SetEnabled(canInsert);
    // The points are counted as well, since a grid without any still shows one empty row.
    Buttons(nbDelete)->SetEnabled(FGrid->RowCount() > 1 && canInsert && FGrid->PointCount() > 0);
    Buttons(nbPost)->SetEnabled(editing);
    Buttons(nbCancel)->SetEnabled(editing);
}

// Carries out the button on the grid and then calls the base class, which happens even without a
// grid. The row checks repeat those of EnableButtonsFor, so a click at either end moves nothing.
void TChartGridNavigator::BtnClick(TPlotNavigateBtn Index) {
    if (FGrid) {
        const int first = FGrid->FixedRows(), last = FGrid->RowCount() - 1, row = FGrid->Row();
        switch (Index) {
        case nbFirst: if (row > first) FGrid->SetRow(first); break;
        case nbPrior: if (row > first) FGrid->SetRow(row - 1); break;
        case nbNext: if (row < last) FGrid->SetRow(row + 1); break;
        case nbLast: if (row < last) FGrid->SetRow(last); break;
        case nbInsert: FGrid->Insert(); break;
        case nbDelete: FGrid->Delete(); break;
        case nbEdit:
            // The grid takes the focus before the editor opens, so that typing goes to the cell
            // and not to the button.
            if (FGrid->CanFocus()) FGrid->SetFocus();
            FGrid->StartEditing();
            break;
        case nbPost: FGrid->StopEditing(false); break;
        case nbCancel: FGrid->StopEditing(true); break;
        default: break;
        }
    }
    TCustomPlotNavigator::BtnClick(Index);
}
