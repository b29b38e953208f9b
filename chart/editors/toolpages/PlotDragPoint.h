// PlotDragPoint (editor page): the drag point tool page, TDragPointToolEdit:
// the drag direction and the cursor of the tool's series.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TDragPointTool;
class TRadioGroup;

class TDragPointToolEdit : public TSeriesToolEditor {
    KW_CLASS(TDragPointToolEdit, TSeriesToolEditor)
public:
    explicit TDragPointToolEdit(TComponent* AOwner);

    TRadioGroup* RGStyle = nullptr;
    TComboBox* CBCursor = nullptr;

    void FormShow(TObject* Sender);
    void CBSeriesChange(TObject* Sender);
    void RGStyleClick(TObject* Sender);
    void CBCursorChange(TObject* Sender);

private:
    TDragPointTool* Tool() const;
    void FillCursor();
    bool FLoading = true;
};
