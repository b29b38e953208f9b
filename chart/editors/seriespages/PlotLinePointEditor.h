// PlotLinePointEditor: the editor page of the line point series,
// TLinePointEditor: the series pointer editor with the lines' pen.
#pragma once

// Built on the series pointer editor.
#include "chart/editors/dialogs/PlotPoEdi.h"

class TMyPointSeries;

class TLinePointEditor : public TSeriesPointerEditor {
    KW_CLASS(TLinePointEditor, TSeriesPointerEditor)
public:
    explicit TLinePointEditor(TComponent* AOwner) : TSeriesPointerEditor(AOwner) {}

    TButtonPen* BLines = nullptr;

    void FormShow(TObject* Sender);
};

void PlotLinePointEditorInitialization();
void PlotLinePointEditorFinalization();
