// PlotSmoothFuncEdit: the options of the smoothing function: interpolation
// and factor, written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;

class TSmoothFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TSmoothFuncEditor, TBaseFunctionEditor)
public:
    explicit TSmoothFuncEditor(TComponent* AOwner);

    TCheckBox* CBInterp = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;

    void CBInterpClick(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotSmoothFuncEditInitialization();
