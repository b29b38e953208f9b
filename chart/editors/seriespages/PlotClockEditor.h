// PlotClockEditor: the editor page of the clock series, TClockEditor: the
// polar page with the hands' pens and Roman figures.
#pragma once

#include "chart/editors/seriespages/PlotPolarEditor.h"

class TClockEditor : public TPolarSeriesEditor {
    KW_CLASS(TClockEditor, TPolarSeriesEditor)
public:
    explicit TClockEditor(TComponent* AOwner) : TPolarSeriesEditor(AOwner) {}

    TButtonPen* BHour = nullptr;
    TButtonPen* BMinute = nullptr;
    TButtonPen* BSecond = nullptr;
    TButtonPen* BRadius = nullptr;
    TCheckBox* CBRoman = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBRomanClick(TObject* Sender);
};

void PlotClockEditorInitialization();
void PlotClockEditorFinalization();
