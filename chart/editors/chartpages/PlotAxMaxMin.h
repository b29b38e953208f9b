// PlotAxMaxMin: the dialog that asks an axis minimum or maximum, as a plain
// number or as a date and a time for a date-time axis.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TEdit;
class TLabel;

// "Incorrect value. Reason: %s" with the reason.
void PlotShowIncorrect(const AnsiString& Message);

class TAxisMaxMin : public TForm {
    KW_CLASS(TAxisMaxMin, TForm)
public:
    explicit TAxisMaxMin(TComponent* AOwner);

    bool IsDateTime = false;
    // The value shown, and the value read on OK.
    double MaxMin = 0;

    TLabel* Label1 = nullptr;
    // The date (or the plain value), despite its name.
    TEdit* EMaximum = nullptr;
    TLabel* Label2 = nullptr;
    // The time.
    TEdit* EMinimum = nullptr;
    TButton* BitBtn1 = nullptr;
    TButton* BitBtn2 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
};
