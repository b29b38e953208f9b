// PlotAvgFuncEditor: the options of the average function: the generic
// period controls and whether null points count. Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotEdiPeri.h"

class TCheckBox;

class TAverageFuncEditor : public TPlotFunctionEditor {
    KW_CLASS(TAverageFuncEditor, TPlotFunctionEditor)
public:
    explicit TAverageFuncEditor(TComponent* AOwner);

    TCheckBox* CBNulls = nullptr;

    void CBNullsClick(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotAvgFuncEditorInitialization();
