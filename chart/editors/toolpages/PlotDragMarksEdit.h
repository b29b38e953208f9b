// PlotDragMarksEdit: the drag marks tool page, TDragMarksToolEditor: the
// series whose marks move ("(all)" for every series) and "&Reset positions".
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TButton;

class TDragMarksToolEditor : public TSeriesToolEditor {
    KW_CLASS(TDragMarksToolEditor, TSeriesToolEditor)
public:
    explicit TDragMarksToolEditor(TComponent* AOwner);

    TButton* Button1 = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
};
