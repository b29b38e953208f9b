// PlotAxisIncr: the dialog that asks an axis' desired increment: a plain
// number, or for a date-time axis one of the standard steps or a custom
// number of days and time.
#pragma once

#include "chart/engine/PlotProcs.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TRadioGroup;

class TAxisIncrement : public TForm {
    KW_CLASS(TAxisIncrement, TForm)
public:
    explicit TAxisIncrement(TComponent* AOwner);

    bool IsDateTime = false;
    bool IsExact = false;
    double Increment = 0;
    TDateTimeStep IStep = dtNone;

    TCheckBox* CBExact = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TComboBox* CBSteps = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* ECustom = nullptr;
    TButton* BOk = nullptr;
    TButton* BCancel = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void CBExactClick(TObject* Sender);
    void CBStepsChange(TObject* Sender);
    void BOkClick(TObject* Sender);

private:
    void SetEditText();
    void ChooseStandard();
    void ChooseCustom();
    bool FChoosing = false;
};

// The date-time text of an increment: one second for 0 or less, whole days
// and the time of the fraction from one day on, else the time.
AnsiString PlotDateTimeIncrementText(double Increment);
