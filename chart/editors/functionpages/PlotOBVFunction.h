// PlotOBVFunction (editors): the options of the on balance volume function:
// the volume series, chosen among the chart's other series. Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TChartSeries;
class TComboFlat;
class TComboBox;
class TLabel;

class TOBVFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TOBVFuncEditor, TBaseFunctionEditor)
public:
    explicit TOBVFuncEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TComboFlat* CBVolume = nullptr;

    void CBVolumeChange(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

// Fills Combo anew with "(none)" and the series of the chart of the
// function's series, that series left out, and selects Volume's entry
// ("(none)" when it has none).
void PlotFillVolumeSeries(TComboBox* Combo, TPlotFunction* Function, TChartSeries* Volume);
// The series of the selected entry; nil for "(none)", no selection, or a
// series no longer in the chart of the function's series.
TChartSeries* PlotSelectedVolumeSeries(TComboBox* Combo, TPlotFunction* Function);

void PlotOBVFunctionEditorInitialization();
