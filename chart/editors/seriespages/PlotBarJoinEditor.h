// PlotBarJoinEditor: the editor page of the bar join series,
// TBarJoinEditor: the bar page with the joining line's pen.
#pragma once

// Built on the bar series page.
#include "chart/editors/seriespages/PlotBarEdit.h"

class TBarJoinEditor : public TBarSeriesEditor {
    KW_CLASS(TBarJoinEditor, TBarSeriesEditor)
public:
    explicit TBarJoinEditor(TComponent* AOwner) : TBarSeriesEditor(AOwner) {}

    TButtonPen* BJoin = nullptr;

    void FormShow(TObject* Sender);
};

void PlotBarJoinEditorInitialization();
void PlotBarJoinEditorFinalization();
