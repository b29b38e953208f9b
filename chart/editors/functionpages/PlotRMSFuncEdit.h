// PlotRMSFuncEdit: the options of the root mean square and the standard
// deviation: the generic period controls and the complete (population)
// form. Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotEdiPeri.h"

class TCheckBox;

class TRMSFuncEditor : public TPlotFunctionEditor {
    KW_CLASS(TRMSFuncEditor, TPlotFunctionEditor)
public:
    explicit TRMSFuncEditor(TComponent* AOwner);

    TCheckBox* CBComplete = nullptr;

    void CBCompleteClick(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotRMSFuncEditInitialization();
