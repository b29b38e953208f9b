// GridRoutines: result-table layout and number text of the test windows.
#include "app/GridRoutines.h"

#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"

void FitGridColumns(TStringGrid* grid) {
    const int cols = grid->ColCount();
    if (cols < 2) return;
    const int line = grid->GridLineWidth();
    const int client = grid->ClientWidth();
    const int w = (client - grid->ColWidths(0)) / (cols - 1);
    if (w - line < 1) {
        // Too narrow to share out: the table scrolls rather than showing
        // columns of no or negative width. Narrower than their default width
        // the columns still share the table (the Q(dT) points table, a table
        // with its vertical scroll bar), so no band is left blank.
        for (int c = 1; c < cols; ++c) grid->SetColWidths(c, grid->DefaultColWidth());
        return;
    }
    int used = grid->ColWidths(0) + line;
    for (int c = 1; c < cols - 1; ++c) {
        grid->SetColWidths(c, w - line);
        used += w;
    }
    grid->SetColWidths(cols - 1, client - used);
}

void AppendGridRow(TStringGrid* grid, const AnsiString& line) {
    if (!grid->Cells(1, 1).IsEmpty()) grid->SetRowCount(grid->RowCount() + 1);
    const int row = grid->RowCount() - 1;
    int col = 0;
    int start = 1;
    for (int i = 1; i <= line.Length(); ++i) {
        if (line[i] != '\t') continue;
        if (col < grid->ColCount()) grid->SetCells(col, row, line.SubString(start, i - start));
        ++col;
        start = i + 1;
    }
    FitGridColumns(grid);
}

AnsiString FormatFloatPoint(double value) {
    AnsiString text = FloatToStr(value);
    if (FormatSettings.DecimalSeparator == ',')
        for (int i = 1; i <= text.Length(); ++i)
            if (text[i] == ',') text[i] = '.';
    return text;
}

void TakeEitherDecimalSeparator(char& Key) {
    if (Key == '.' || Key == ',') Key = FormatSettings.DecimalSeparator;
}
