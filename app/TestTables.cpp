// TestTables: the test windows' points and results tables.
#include "app/TestTables.h"

#include "app/GridRoutines.h"
#include "app/HistoryUnit.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"

#include <cmath>

// Row 0 takes the headings and the row count of 2 leaves one value row under them. Column 0 gets
// its narrow width before the fit is called.
void SetUpTestTable(TStringGrid* grid, const std::vector<AnsiString>& headings) {
    const int columns = static_cast<int>(headings.size());
    grid->SetColCount(columns);
    grid->SetRowCount(2);
    for (int c = 0; c < columns; ++c) grid->SetCells(c, 0, headings[static_cast<size_t>(c)]);
    grid->SetColWidths(0, 7);
    FitGridColumns(grid);
}

void DrawTestTableCell(TStringGrid* grid, int col, int row, const TRect& rect, int markedRow) {
    TCanvas* canvas = grid->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    TColor colour = row == 0 ? static_cast<TColor>(15791348)
                    : row % 2 ? static_cast<TColor>(16777215)
                              : static_cast<TColor>(13158600);
    // The heading is tested first because a markedRow of 0 means no mark and would otherwise match
    // row 0 and turn it red.
    if (row != 0 && row == markedRow) colour = clRed;
    canvas->Brush()->SetColor(colour);
    canvas->FillRect(rect);
    canvas->Font()->Assign(grid->Font());
    DrawCellTextCentred(canvas, grid->Cells(col, row), rect);
}

void DeleteTestTableRow(TStringGrid* grid, int row) {
    const int rows = grid->RowCount();
    if (row < 1 || row >= rows) return;
    // The value row is blanked rather than removed, so the grid keeps a row below its heading.
    if (rows <= 2) {
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, "");
        return;
    }
    // Copying runs downwards, so each row is read before it is overwritten. With 5 rows and row 2
    // deleted, row 3 goes to 2 and row 4 to 3.
    for (int r = row; r < rows - 1; ++r)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, grid->Cells(c, r + 1));
    grid->SetRowCount(rows - 1);
    // The moved cells brought their old numbers along. Here rows is still the old count, so rows -
    // 1 is the new one.
    for (int r = row; r < rows - 1; ++r) grid->SetCells(1, r, IntToStr(r));
}

AnsiString FittedResultText(const char* format, double value) {
    return std::isfinite(value) ? FormatFloat(format, value) : AnsiString("-");
}
