// PlotMACDFuncEdit: the options of the MACD function: its three periods,
// written on Apply, and the pens of its three lines, changed at once.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TButtonPen;
class TEdit;
class TLabel;
class TUpDown;

class TMACDFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TMACDFuncEditor, TBaseFunctionEditor)
public:
    explicit TMACDFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TEdit* ENum = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown3 = nullptr;
    TButtonPen* BHistogram = nullptr;
    TButtonPen* BMACD = nullptr;
    TButtonPen* BMACDExp = nullptr;

    void ENumChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotMACDFuncEditInitialization();
