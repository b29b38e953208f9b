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
// A key typed into a value cell: digits, backspace, and the decimal separator
// while the cell holds none.
bool WireKeyAllowed(const AnsiString& cellText, char key);
// The text a value cell gets when it is left: a number in its row's format,
// anything else as typed.
AnsiString FormatWireCell(int row, const AnsiString& text);
// Why the cells cannot be stored ("" when they can): every cell must hold a
// number, N a whole one.
AnsiString WireCellsError(const std::array<AnsiString, WireRowCount>& cells);
// Writes the cells to the wire type's section as they show them, but the
// resistivity as a number times 1e-8 and N as a whole number (the heat-load
// test reads it as an integer, which "2.0" is not); raises EConvertError for
// cells WireCellsError refuses.
void WriteWireCells(int wireType, const std::array<AnsiString, WireRowCount>& cells);

// ---------------------------------------------------------------------------
// The dialog.

#include "controls/KwButton.h"
#include "controls/KwDlgBtns.h"
#include "controls/KwEdit.h"
#include "controls/KwRadGrp.h"
#include "controls/KwTabs.h"
#include "platform/stdctrls/Grids.h"
#include "platform/win/Forms.h"

class TForm_Prop : public TForm {
    KW_CLASS(TForm_Prop, TForm)
public:
    explicit TForm_Prop(TComponent* AOwner) : TForm(AOwner) {}
    static TForm_Prop* Create(TComponent* owner);

    TKwPageControl* PageControl1 = nullptr;
    TKwTabSheet* TabSheet1 = nullptr;
    TKwTabSheet* TabSheet2 = nullptr;
    TKwNumericEdit* Edit_Sb = nullptr;
    TKwNumericEdit* Edit_Gam = nullptr;
    TKwNumericEdit* Edit_Cp = nullptr;
    TKwNumericEdit* Edit_A1 = nullptr;
    TKwNumericEdit* Edit_A2 = nullptr;
    TKwNumericEdit* Edit_Ae = nullptr;
    TKwRadioGroup* RadioGroup_Wires = nullptr;
    TStringGrid* StringGrid_Wire = nullptr;
    TKwDialogButtons* DialogButtons = nullptr;
    // The bar's own OK and Cancel buttons.
    TKwBitBtn* Button_OK = nullptr;
    TKwBitBtn* Button_Cancel = nullptr;

    bool Changed() const { return FChanged; }
    int WireType() const { return FWireType; }

    void FormCreate(TObject* Sender);
    void StringGrid_WireKeyPress(TObject* Sender, char& Key);
    void StringGrid_WireSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void RadioGroup_WiresChanging(TObject* Sender, int NewIndex, bool& AllowChange);
    void Button_OKClick(TObject* Sender);

private:
    void LoadSection(int wireType);
    std::array<AnsiString, WireRowCount> Cells() const;
    // Writes the grid to the wire type's section; false (with a box) when a
    // cell holds no valid number.
    bool SaveSection(int wireType);
    bool TakeOverConstants();
    bool FChanged = false;
    int FWireType = 0;
};
