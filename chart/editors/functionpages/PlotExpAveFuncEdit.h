// PlotExpAveFuncEdit: the options of the exponential average function: its
// weight, written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TEdit;
class TLabel;

class TExpAveFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TExpAveFuncEditor, TBaseFunctionEditor)
public:
    explicit TExpAveFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;

    void Edit1Change(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotExpAveFuncEditInitialization();
