// PlotCompressOHLC (editors): the options of the compression function:
// compress by a date period, by a time period, or by a number of points.
// Written on Apply.
#pragma once

#include "chart/editors/functionpages/PlotBaseFuncEdit.h"

class TComboFlat;
class TEdit;
class TRadioButton;
class TUpDown;

class TCompressFuncEditor : public TBaseFunctionEditor {
    KW_CLASS(TCompressFuncEditor, TBaseFunctionEditor)
public:
    explicit TCompressFuncEditor(TComponent* AOwner);

    TRadioButton* RadioDate = nullptr;
    TComboFlat* CBDatePeriod = nullptr;
    TRadioButton* RadioTime = nullptr;
    TComboFlat* CBTimePeriod = nullptr;
    TRadioButton* RadioPoints = nullptr;
    TEdit* ENum = nullptr;
    TUpDown* UpDown1 = nullptr;

    void RadioDateClick(TObject* Sender);
    void RadioTimeClick(TObject* Sender);
    void RadioPointsClick(TObject* Sender);
    void CBDatePeriodChange(TObject* Sender);
    void CBTimePeriodChange(TObject* Sender);
    void ENumChange(TObject* Sender);
    void ENumClick(TObject* Sender);
    void ApplyFormChanges() override;
    void SetFunction() override;
};

void PlotCompressOHLCEditorInitialization();
