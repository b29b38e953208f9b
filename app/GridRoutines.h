// GridRoutines: the small routines the test windows share for their result
// tables and commands: spreading a string grid's columns over its width,
// appending a row given as TAB-terminated cells, a number as text with "."
// whatever the process's decimal separator, and either separator typed as it.
#pragma once

#include "platform/rtl/System.h"

class TStringGrid;

// Column 0 keeps its width; the others share the rest of the client width so
// the columns fill it exactly. When even the default widths do not fit, every
// column but 0 keeps the default width and the grid scrolls instead.
void FitGridColumns(TStringGrid* grid);

// Writes one line of TAB-terminated cells into row 1 while its column 1 is
// still empty, else into a new last row. Text after the last TAB and cells
// beyond the grid's columns are dropped.
void AppendGridRow(TStringGrid* grid, const AnsiString& line);

// The shortest decimal text of the value with "." as decimal point.
AnsiString FormatFloatPoint(double value);

// A key typed into a number edit: "." and "," both become the decimal
// separator, so neither is refused and the digits never run together.
void TakeEitherDecimalSeparator(char& Key);
