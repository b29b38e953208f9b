// UnitPropert: the properties dialog and the rules of its wire grid.
#include "app/UnitPropert.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

const std::array<TWireRow, WireRowCount> WireRows{{
    {"Number of wires", "0", "N"},
    {"Diameter [mm]", "0.00", "d"},
    {"Length [mm]", "0.00", "L"},
    {"Thermal conductivity [W/mK]", "0.00", "k"},
    {"Electrical resistivity [Ohm x m x 1E8]", "0.0000", "p"},
    {"Emissivity", "0.00", "G"},
}};

namespace {

constexpr int ResistivityRow = 4;

bool CellNumber(const AnsiString& text, double& value) {
    try {
        value = StrToFloatAnySep(text.Trim());
        return std::isfinite(value);
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

std::array<AnsiString, WireRowCount> WireCellsFromSection(int wireType) {
    const AnsiString section = WireSectionName(wireType);
    const TWireSettings defaults;
    const double defs[WireRowCount] = {static_cast<double>(defaults.N), defaults.d, defaults.L,
                                       defaults.k, defaults.p, defaults.G};
    std::array<AnsiString, WireRowCount> cells;
    for (int r = 0; r < WireRowCount; ++r) {
        double value = ReadDecimalSetting(section, WireRows[r].Key, defs[r]);
        if (r == ResistivityRow) value *= 1e8;
        cells[r] = FloatToStr(value);
    }
    return cells;
}

bool WireKeyAllowed(int row, const AnsiString& cellText, char key) {
    if (key >= '0' && key <= '9') return true;
    if (key == '\b') return true;
    if (key == FormatSettings.DecimalSeparator)
        return row != 0 && cellText.Pos(AnsiString(FormatSettings.DecimalSeparator)) == 0;
    return false;
}

AnsiString FormatWireCell(int row, const AnsiString& text) {
    double value = 0;
    if (row < 0 || row >= WireRowCount || !CellNumber(text, value)) return text;
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    return FormatFloat(WireRows[row].Format, value, settings);
}

AnsiString WireCellsError(const std::array<AnsiString, WireRowCount>& cells) {
    for (int r = 0; r < WireRowCount; ++r) {
        double value = 0;
        if (!CellNumber(cells[r], value) || value < 0)
            return "\"" + AnsiString(WireRows[r].Caption) + "\" must be a number not below 0.";
        if (r == 0 && value != std::floor(value))
            return "\"" + AnsiString(WireRows[r].Caption) + "\" must be a whole number.";
    }
    return AnsiString();
}

void WriteWireCells(int wireType, const std::array<AnsiString, WireRowCount>& cells) {
    const AnsiString error = WireCellsError(cells);
    if (!error.IsEmpty()) throw EConvertError(error);
    TSettingValues values;
    for (int r = 0; r < WireRowCount; ++r) {
        double value = StrToFloatAnySep(cells[r].Trim());
        if (r == ResistivityRow) value *= 1e-8;
        values.push_back({WireRows[r].Key, r == 0 ? IntToStr(static_cast<int>(value)) : DecimalSettingText(value)});
    }
    WriteSettings(WireSectionName(wireType), values);
}
