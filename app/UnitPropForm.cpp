// UnitPropForm: the connection dialog.
#include "app/UnitPropForm.h"

#include "platform/rtl/ComponentStream.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Lets the user pick a serial port and a baud rate and keeps the choice in the stored connection
// settings. FormCreate turns the stored values into list indices, and OK turns the lists back into
// a settings record and writes it. The port travels by position, index n-1 standing for port n,
// while the rate travels by its text. The conversions are free functions that need no form.
const std::vector<AnsiString>& ComPortEntries() {
    static const std::vector<AnsiString> entries{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    return entries;
}

const std::vector<AnsiString>& BaudRateEntries() {
    static const std::vector<AnsiString> entries{"110",   "300",   "1200",  "2400",   "4800",   "9600",
                                                 "19200", "38400", "57600", "115200", "230400", "921600"};
    return entries;
}

// The clamp keeps the index within 0 to 9, so a stored port 12 shows "10" instead of nothing.
int ComPortEntryIndex(int comPort) {
    return std::clamp(comPort - 1, 0, static_cast<int>(ComPortEntries().size()) - 1);
}

// Compares decimal texts: 9600 matches the sixth entry and gives 5, while 14400 matches none.
int BaudRateEntryIndex(int baudRate) {
    const auto& entries = BaudRateEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == IntToStr(baudRate)) return static_cast<int>(i);
    return -1;
}

TConnectionSettings ConnectionFromEntries(int portIndex, const AnsiString& baudText) {
    TConnectionSettings s;
    // The clamp comes before the + 1, so index 2 gives port 3 and -1, an empty selection, gives
    // port 1.
    s.ComPort = std::clamp(portIndex, 0, static_cast<int>(ComPortEntries().size()) - 1) + 1;
    s.BaudPort = StrToInt(baudText);
    return s;
}

// ---------------------------------------------------------------------------
// The dialog

namespace {
const bool gProperForm = RegisterFormResource("TForm_Proper",
#include "UnitPropForm.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitPropFormFormClasses = (RegisterClasses({TKwLabel::StaticClass(), TKwGroupBox::StaticClass(), TKwButton::StaticClass(), TKwComboBox::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TForm_Proper)
void TForm_Proper::DescribeClass(TClassBuilder<TForm_Proper>& c) {
    c.Field("ComboBox_Port", &TForm_Proper::ComboBox_Port);
    c.Field("ComboBox_Baud", &TForm_Proper::ComboBox_Baud);
    c.Field("Button_OK", &TForm_Proper::Button_OK);
    c.Field("Button_Cancel", &TForm_Proper::Button_Cancel);
    c.Method("FormCreate", &TForm_Proper::FormCreate);
    c.Method("Button_OKClick", &TForm_Proper::Button_OKClick);
}

TForm_Proper* TForm_Proper::Create(TComponent* owner) {
    return NewForm<TForm_Proper>(owner);
}

void TForm_Proper::FormCreate(TObject*) {
    const TConnectionSettings s = ReadConnectionSettings();
    ComboBox_Port->SetItemIndex(ComPortEntryIndex(s.ComPort));
    // An index of -1 selects no rate, and OK then fails until one is chosen.
    ComboBox_Baud->SetItemIndex(BaudRateEntryIndex(s.BaudPort));
}

void TForm_Proper::Button_OKClick(TObject*) {
    // Without a rate shown the conversion fails before anything is written.
    WriteConnectionSettings(ConnectionFromEntries(ComboBox_Port->ItemIndex(), ComboBox_Baud->Text()));
}
