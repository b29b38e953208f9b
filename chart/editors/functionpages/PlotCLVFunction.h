// PlotCLVFunction (editors): the options of the close location value
// function: the volume series and accumulation. Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TCheckBox;
class TComboFlat;
class TLabel;

class TCLVFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TCLVFuncEditor, TBaseFunctionEditor)
public:
    explicit TCLVFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TComboFlat* CBVolume = nullptr;
    TCheckBox* CBAccumulate = nullptr;

    void CBVolumeChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotCLVFunctionEditorInitialization();
