// PlotCCIFunction (editors): the options of the commodity channel index:
// its constant and period, written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TEdit;
class TLabel;
class TUpDown;

class TCCIFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TCCIFuncEditor, TBaseFunctionEditor)
public:
    explicit TCCIFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* EConst = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EPeriod = nullptr;
    TUpDown* UDPeriod = nullptr;

    void DoCreate() override;
    void EConstChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotCCIFunctionEditorInitialization();
