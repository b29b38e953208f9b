// PlotGanttTool (editor page): the gantt tool page, TGanttToolEditor: the
// gantt series, drag and resize permissions with their cursors and the
// resize tolerance.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TCheckBox;
class TEdit;
class TGanttTool;
class TUpDown;

class TGanttToolEditor : public TSeriesToolEditor {
    KW_CLASS(TGanttToolEditor, TSeriesToolEditor)
public:
    explicit TGanttToolEditor(TComponent* AOwner);

    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TCheckBox* CBAllowDrag = nullptr;
    TComboBox* CBCursorDrag = nullptr;
    TCheckBox* CBAllowResize = nullptr;
    TComboBox* CBCursorResize = nullptr;

    void FormShow(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBAllowDragClick(TObject* Sender);
    void CBCursorDragChange(TObject* Sender);
    void CBAllowResizeClick(TObject* Sender);
    void CBCursorResizeChange(TObject* Sender);

private:
    TGanttTool* Tool() const;
    bool FLoading = true;
};
