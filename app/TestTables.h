// TestTables: the points and results tables of the dT(I) and Q(dT) windows:
// their set-up, the text of a fitted result, the striped drawing of the points table with its marked row,
// and deleting a point's row with the rows below renumbered.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/WinTypes.h"

#include <vector>

class TStringGrid;

// The columns and headings (row 0), one empty value row, column 0 seven
// pixels wide and the other columns spread over the width.
void SetUpTestTable(TStringGrid* grid, const std::vector<AnsiString>& headings);

// A cell of a points table: row 0 in 15791348, odd rows white (16777215),
// even rows 13158600, the marked row (from 1; 0 marks none) red; the text
// centred in the grid's font.
void DrawTestTableCell(TStringGrid* grid, int col, int row, const TRect& rect, int markedRow);

// Removes a row (from 1); the rows below move up and column 1 ("N") is
// numbered again. The last point's row stays as an empty row 1.
void DeleteTestTableRow(TStringGrid* grid, int row);

// A fitted result in the given FormatFloat pattern; "-" when it could not be
// fitted (NaN or infinite), never a number.
AnsiString FittedResultText(const char* format, double value);
