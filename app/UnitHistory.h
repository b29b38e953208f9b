// UnitHistory: the protocol window "Протокол", one memo filling it. The
// program makes it at start, hidden; nothing shows or writes it.
#pragma once

#include "controls/KwEdit.h"
#include "platform/win/Forms.h"

class TForm_History : public TForm {
    KW_CLASS(TForm_History, TForm)
public:
    explicit TForm_History(TComponent* AOwner) : TForm(AOwner) {}

    TKwMemo* Memo1 = nullptr;
};
