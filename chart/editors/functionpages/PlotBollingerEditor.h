// PlotBollingerEditor: the options of the Bollinger bands function: period,
// exponential average and deviation, written on Apply; the pens of the two
// bands, changed at once.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;

class TBollingerFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TBollingerFuncEditor, TBaseFunctionEditor)
public:
    explicit TBollingerFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* ENum = nullptr;
    TUpDown* UpDown1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TButtonPen* ButtonPen2 = nullptr;

    void ENumChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotBollingerEditorInitialization();
