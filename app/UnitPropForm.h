// UnitPropForm: the connection dialog, "Connection property": the serial
// port and the baud rate the next Connect uses, kept in [General].
#pragma once

#include "app/Settings.h"
#include "platform/rtl/System.h"

#include <vector>

// The entries of the two drop-down lists.
const std::vector<AnsiString>& ComPortEntries();
const std::vector<AnsiString>& BaudRateEntries();

// The port entry shown for a stored port (0 shows "1").
int ComPortEntryIndex(int comPort);
// The baud entry shown for a stored rate; -1 (no entry) for a rate the list
// does not offer.
int BaudRateEntryIndex(int baudRate);
// What OK stores for the chosen port entry and the baud list's text; a text
// that is no number (no rate shown) raises EConvertError.
TConnectionSettings ConnectionFromEntries(int portIndex, const AnsiString& baudText);

#include "controls/KwButton.h"
#include "controls/KwCmboBx.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/win/Forms.h"

class TForm_Proper : public TForm {
    KW_CLASS(TForm_Proper, TForm)
public:
    explicit TForm_Proper(TComponent* AOwner) : TForm(AOwner) {}
    static TForm_Proper* Create(TComponent* owner);

    TKwComboBox* ComboBox_Port = nullptr;
    TKwComboBox* ComboBox_Baud = nullptr;
    TKwButton* Button_OK = nullptr;
    TKwButton* Button_Cancel = nullptr;

    void FormCreate(TObject* Sender);
    void Button_OKClick(TObject* Sender);
};
