// PlotEdiPeri: the generic option page of a function computed by period,
// TPlotFunctionEditor: alignment, "All points" / every number of points /
// every range, and the period itself. The option page of every function
// whose class names no page of its own.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;

class TPlotFunctionEditor : public TBaseFunctionEditor {
    KW_CLASS(TPlotFunctionEditor, TBaseFunctionEditor)
public:
    explicit TPlotFunctionEditor(TComponent* AOwner);

    void ApplyFormChanges() override;
    void SetFunction() override;

    // --- controls (from the form resource)
    TLabel* LAlign = nullptr;
    TComboBox* CBAlign = nullptr;   // "First", "Center", "Last"
    TLabel* LStyle = nullptr;
    TComboBox* CBStyle = nullptr;   // "All points", "Every number of points", "Every range"
    TLabel* LNum = nullptr;
    TEdit* ENum = nullptr;
    TButton* BChange = nullptr;

    // --- handlers (named in the form resource)
    void CBAlignChange(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void ENumChange(TObject* Sender);
    void BChangeClick(TObject* Sender);
};
