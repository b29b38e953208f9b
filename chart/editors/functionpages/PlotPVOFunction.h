// PlotPVOFunction (editors): the options of the volume oscillator: its two
// periods and the percentage form, written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;

class TPVOFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TPVOFuncEditor, TBaseFunctionEditor)
public:
    explicit TPVOFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* EPeriod = nullptr;
    TUpDown* UDPeriod = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDPeriod2 = nullptr;
    TCheckBox* CBPercent = nullptr;

    void EPeriodChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotPVOFunctionEditorInitialization();
