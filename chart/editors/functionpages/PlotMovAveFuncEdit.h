// PlotMovAveFuncEdit: the options of the moving average function: its period
// and whether it weighs by X values or by position. Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TComboFlat;
class TEdit;
class TLabel;
class TUpDown;

class TMovAveFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TMovAveFuncEditor, TBaseFunctionEditor)
public:
    explicit TMovAveFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboFlat* CBStyle = nullptr;

    void DoCreate() override;
    void Edit1Change(TObject* Sender);
    void CBStyleChange(TObject* Sender);

    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotMovAveFuncEditInitialization();
