// UnitPropert: the properties dialog, "Properties": the general physical
// constants and the lead-wire parameters of the heat-load test for two wire
// types, kept in [Constant] and the sections QdTWire0 and QdTWire1. The rules
// of its wire grid are free functions here, tested without the form.
#pragma once

#include "app/Settings.h"
#include "platform/rtl/System.h"

#include <array>

constexpr int WireRowCount = 6;

struct TWireRow {
    const char* Caption;
    const char* Format;   // applied when the cell is left
    const char* Key;
};
extern const std::array<TWireRow, WireRowCount> WireRows;

// The cell texts of a wire section as the dialog shows them (the resistivity
// times 1e8).
std::array<AnsiString, WireRowCount> WireCellsFromSection(int wireType);
// A key typed into the value cell of a row: digits, backspace, and the
// decimal separator once, but not in the integer row N.
bool WireKeyAllowed(int row, const AnsiString& cellText, char key);
// The text a value cell gets when it is left: a number in its row's format,
// anything else as typed.
AnsiString FormatWireCell(int row, const AnsiString& text);
// Why the cells cannot be stored ("" when they can): every cell must hold a
// number, N a whole one.
AnsiString WireCellsError(const std::array<AnsiString, WireRowCount>& cells);
// Writes the cells to the wire type's section (resistivity times 1e-8);
// raises EConvertError for cells WireCellsError refuses.
void WriteWireCells(int wireType, const std::array<AnsiString, WireRowCount>& cells);
