// UnitPropert: the properties dialog and the rules of its wire grid.
#include "app/UnitPropert.h"

#include "platform/rtl/ComponentStream.h"
#include "controls/KwGrids.h"
#include "controls/KwLabel.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <cmath>
#include <tuple>

// Shows two kinds of values for editing, the physical constants and the wire parameters of two
// wire types, and stores them. The order of this table is shared by the grid rows, the cell arrays
// and the defaults, so a row index means the same parameter in each. Cell texts go from the
// settings section to the grid, are checked and formatted as the user edits, and go back through
// WriteWireCells. The grid holds one wire type at a time; FWireType names it and FChanged tells
// whether keys were typed since it was loaded.
const std::array<TWireRow, WireRowCount> WireRows{{
    {"Number of wires", "0", "N"},
    {"Diameter [mm]", "0.00", "d"},
    {"Length [mm]", "0.00", "L"},
    {"Thermal conductivity [W/mK]", "0.00", "k"},
    {"Electrical resistivity [Ohm x m x 1E8]", "0.0000", "p"},
    {"Emissivity", "0.00", "G"},
}};

namespace {

// Index in WireRows of the row whose cell shows the stored value times 1e8; both reading and
// writing scale by it, so it must follow the row if the table is reordered.
constexpr int ResistivityRow = 4;

// Accepts either decimal separator and surrounding blanks. Infinity and NaN count as no number,
// although value has then been overwritten; after a failed conversion it is unchanged.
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
    // In the order of WireRows, because the loop below picks the default by row index.
    const double defs[WireRowCount] = {static_cast<double>(defaults.N), defaults.d, defaults.L,
                                       defaults.k, defaults.p, defaults.G};
    std::array<AnsiString, WireRowCount> cells;
    for (int r = 0; r < WireRowCount; ++r) {
        double value = ReadDecimalSetting(section, WireRows[r].Key, defs[r]);
        // A stored 1.7e-8 is shown as 1.7. The default is in the stored unit too, so it is scaled
        // the same way.
        if (r == ResistivityRow) value *= 1e8;
        cells[r] = FloatToStr(value);
    }
    return cells;
}

// Minus signs and exponents are refused. With '.' as the separator, "12" still takes one but "1.2"
// does not. Backspace arrives as a character here, so it has to be let through.
bool WireKeyAllowed(const AnsiString& cellText, char key) {
    if (key >= '0' && key <= '9') return true;
    if (key == '\b') return true;
    if (key == FormatSettings.DecimalSeparator) return cellText.Pos(AnsiString(FormatSettings.DecimalSeparator)) == 0;
    return false;
}

AnsiString FormatWireCell(int row, const AnsiString& text) {
    double value = 0;
    if (row < 0 || row >= WireRowCount || !CellNumber(text, value)) return text;
    // A copy, so that the fixed '.' applies to this cell only and the program's own separator
    // stays as it is.
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    // This rounds the text that is later stored: a diameter of "1.234" becomes "1.23", and a wire
    // count of "2.6" becomes "3".
    return FormatFloat(WireRows[row].Format, value, settings);
}

// Goes from the top row down and reports the first bad cell only. In the wire count "2.0" passes
// and "2.5" does not.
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
    // Raised before anything is collected, so refused cells leave the section as it was. It also
    // means the conversions below work on texts already known to be numbers.
    if (!error.IsEmpty()) throw EConvertError(error);
    TSettingValues values;
    for (int r = 0; r < WireRowCount; ++r) {
        AnsiString text = cells[r];
        if (r == ResistivityRow) text = DecimalSettingText(StrToFloatAnySep(text.Trim()) * 1e-8);
        else if (r == 0) text = IntToStr(static_cast<int>(StrToFloatAnySep(text.Trim())));
        values.push_back({WireRows[r].Key, text});
    }
    // The six values go out in one call, after the last of them has been converted.
    WriteSettings(WireSectionName(wireType), values);
}

// ---------------------------------------------------------------------------
// The dialog

namespace {
const bool gPropForm = RegisterFormResource("TForm_Prop",
#include "UnitPropert.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitPropertFormClasses = (RegisterClasses({TKwLabel::StaticClass(), TKwDialogButtons::StaticClass(), TKwNumericEdit::StaticClass(), TKwPageControl::StaticClass(), TKwTabSheet::StaticClass(), TKwRadioGroup::StaticClass(), TKwStringGrid::StaticClass()}), true);

bool EditNumber(const TKwNumericEdit* edit, double& value) {
    return CellNumber(edit->Text(), value);
}
}  // namespace

KW_IMPLEMENT_CLASS(TForm_Prop)
void TForm_Prop::DescribeClass(TClassBuilder<TForm_Prop>& c) {
    c.Field("PageControl1", &TForm_Prop::PageControl1);
    c.Field("TabSheet1", &TForm_Prop::TabSheet1);
    c.Field("TabSheet2", &TForm_Prop::TabSheet2);
    c.Field("Edit_Sb", &TForm_Prop::Edit_Sb);
    c.Field("Edit_Gam", &TForm_Prop::Edit_Gam);
    c.Field("Edit_Cp", &TForm_Prop::Edit_Cp);
    c.Field("Edit_A1", &TForm_Prop::Edit_A1);
    c.Field("Edit_A2", &TForm_Prop::Edit_A2);
    c.Field("Edit_Ae", &TForm_Prop::Edit_Ae);
    c.Field("RadioGroup_Wires", &TForm_Prop::RadioGroup_Wires);
    c.Field("StringGrid_Wire", &TForm_Prop::StringGrid_Wire);
    c.Field("DialogButtons", &TForm_Prop::DialogButtons);
    c.Method("FormCreate", &TForm_Prop::FormCreate);
    c.Method("StringGrid_WireKeyPress", &TForm_Prop::StringGrid_WireKeyPress);
    c.Method("StringGrid_WireSelectCell", &TForm_Prop::StringGrid_WireSelectCell);
    c.Method("RadioGroup_WiresChanging", &TForm_Prop::RadioGroup_WiresChanging);
    c.Method("Button_OKClick", &TForm_Prop::Button_OKClick);
}

TForm_Prop* TForm_Prop::Create(TComponent* owner) {
    return NewForm<TForm_Prop>(owner);
}

void TForm_Prop::FormCreate(TObject*) {
    Button_OK = DialogButtons->Button(1);
    Button_Cancel = DialogButtons->Button(2);
    TStringGrid* g = StringGrid_Wire;
    for (int r = 0; r < WireRowCount; ++r) g->SetCells(0, r, WireRows[r].Caption);
    // Starts with wire type 0 and sets FWireType to match.
    LoadSection(0);
    const TPhysicalConstants& c = GlobalSettings.Constants;
    const std::pair<TKwNumericEdit*, double> shown[] = {{Edit_Sb, c.Sb}, {Edit_Gam, c.Gam}, {Edit_Cp, c.Cp},
                                                         {Edit_A1, c.A1}, {Edit_A2, c.A2}, {Edit_Ae, c.Ae}};
    for (const auto& [edit, value] : shown) edit->SetValue(value);
    // The caption column gets what the value column and one grid line leave of the client width.
    g->SetColWidths(0, g->ClientWidth() - g->ColWidths(1) - g->GridLineWidth());
    int height = 0;
    for (int r = 0; r < g->RowCount(); ++r) height += g->RowHeights(r) + g->GridLineWidth();
    // Height minus ClientHeight is the border, added so that the rows fit exactly: six rows of 20
    // with lines of 1 and a border of 4 give 130.
    g->SetHeight(height + (g->Height() - g->ClientHeight()));
    g->SetCol(1);
}

void TForm_Prop::LoadSection(int wireType) {
    // Read before the grid is touched: if reading raises, the grid, FWireType and FChanged still
    // belong together.
    const auto cells = WireCellsFromSection(wireType);
    for (int r = 0; r < WireRowCount; ++r) StringGrid_Wire->SetCells(1, r, cells[r]);
    FWireType = wireType;
    FChanged = false;
}

std::array<AnsiString, WireRowCount> TForm_Prop::Cells() const {
    std::array<AnsiString, WireRowCount> cells;
    for (int r = 0; r < WireRowCount; ++r) cells[r] = StringGrid_Wire->Cells(1, r);
    return cells;
}

// Checks first so that the user gets a message box instead of the exception from WriteWireCells.
// FChanged stays set; the callers go on to load another section, which clears it, or to close the
// dialog. Both hide the cell editor before they get here.
bool TForm_Prop::SaveSection(int wireType) {
    const AnsiString error = WireCellsError(Cells());
    if (!error.IsEmpty()) {
        Application->MessageBox(error, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    WriteWireCells(wireType, Cells());
    return true;
}

void TForm_Prop::StringGrid_WireKeyPress(TObject*, char& Key) {
    FChanged = true;
    TStringGrid* g = StringGrid_Wire;
    // While a cell is being edited the separator check needs the editor's text; otherwise the
    // cell's own text is used.
    const AnsiString text = g->InplaceEditor() && g->EditorMode() ? g->InplaceEditor()->Text() : g->Cells(g->Col(), g->Row());
    // A zero key is dropped, so the refused character never reaches the cell.
    if (!WireKeyAllowed(text, Key)) Key = 0;
}

void TForm_Prop::StringGrid_WireSelectCell(TObject*, int, int, bool&) {
    // The grid's current cell is still the one being left; the target cell passed in is not
    // needed.
    TStringGrid* g = StringGrid_Wire;
    if (g->Col() != 1) return;
    const AnsiString formatted = FormatWireCell(g->Row(), g->Cells(1, g->Row()));
    g->SetCells(1, g->Row(), formatted);
    // An open editor holds its own text and would otherwise keep showing the unformatted one.
    if (g->InplaceEditor() && g->EditorMode()) g->InplaceEditor()->SetText(formatted);
}

void TForm_Prop::RadioGroup_WiresChanging(TObject*, int NewIndex, bool& AllowChange) {
    if (NewIndex == FWireType || NewIndex < 0) return;
    if (StringGrid_Wire->EditorMode()) StringGrid_Wire->HideEditor();
    if (FChanged) {
        const int answer = Application->MessageBox("Do you want save changes?", "Information...",
                                                   MB_YESNOCANCEL | MB_ICONINFORMATION);
        // Cancel keeps the old type, and so does a Yes whose cells cannot be stored.
        if (answer == IDCANCEL || (answer == IDYES && !SaveSection(FWireType))) {
            AllowChange = false;
            return;
        }
    }
    LoadSection(NewIndex);
}

bool TForm_Prop::TakeOverConstants() {
    // The edits are read into a copy, so one bad number leaves the global constants untouched,
    // even when the edits before it were valid. Edit_Sb is not among them: Sb is shown but keeps
    // its value.
    TPhysicalConstants c = GlobalSettings.Constants;
    // Each edit with the constant's bit in Unread (Sb is bit 0, Gam bit 1, ...).
    const std::tuple<TKwNumericEdit*, double*, unsigned> edits[] = {
        {Edit_Gam, &c.Gam, 1u << 1}, {Edit_Cp, &c.Cp, 1u << 2}, {Edit_A1, &c.A1, 1u << 3},
        {Edit_A2, &c.A2, 1u << 4},   {Edit_Ae, &c.Ae, 1u << 5}};
    for (const auto& [edit, value, bit] : edits) {
        if (!EditNumber(edit, *value)) {
            Application->MessageBox("'" + edit->Text() + "' is not a valid floating point value", "Error.",
                                    MB_OK | MB_ICONERROR);
            return false;
        }
        // Typed by the user, the value is theirs, the default too: it goes
        // over the text the file could not read.
        if (edit->Modified()) c.Unread &= ~bit;
    }
    GlobalSettings.Constants = c;
    return true;
}

// Each early return leaves the modal result unset, so the dialog stays open for a correction. The
// constants are taken over before the question about saving; answering No still closes the dialog,
// without writing the grid.
void TForm_Prop::Button_OKClick(TObject*) {
    if (StringGrid_Wire->EditorMode()) StringGrid_Wire->HideEditor();
    if (!TakeOverConstants()) return;
    if (FChanged &&
        Application->MessageBox("Do you want save changes?", "Information...", MB_YESNO | MB_ICONINFORMATION) ==
            IDYES) {
        if (!SaveSection(FWireType)) return;
        SaveConstants(GlobalSettings.Constants);
    }
    SetModalResult(mrOk);
}
