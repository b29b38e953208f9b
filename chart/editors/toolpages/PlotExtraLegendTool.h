// PlotExtraLegendTool (editor page): the extra legend tool page,
// TExtraLegendEditor: the series and "&Edit Legend..." for the tool's legend.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TButton;

class TExtraLegendEditor : public TSeriesToolEditor {
    KW_CLASS(TExtraLegendEditor, TSeriesToolEditor)
public:
    explicit TExtraLegendEditor(TComponent* AOwner);

    TButton* Button1 = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
};
