// PlotLinePointEditor: the editor page of the line point series,
// TLinePointEditor: the series pointer editor with the lines' pen.
#pragma once

// Built on the series pointer editor; without that unit there is no page.
#if __has_include("chart/editors/PlotPoEdi.h")
#include "chart/editors/PlotPoEdi.h"

class TMyPointSeries;

class TLinePointEditor : public TSeriesPointerEditor {
    KW_CLASS(TLinePointEditor, TSeriesPointerEditor)
public:
    explicit TLinePointEditor(TComponent* AOwner) : TSeriesPointerEditor(AOwner) {}

    TButtonPen* BLines = nullptr;

    void FormShow(TObject* Sender);
};
#endif

void PlotLinePointEditorInitialization();
void PlotLinePointEditorFinalization();
