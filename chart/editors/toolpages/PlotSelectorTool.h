// PlotSelectorTool (editor page): the selector tool page, TSelectorToolEditor:
// handle pen, colour and size, dragging and resizing the chart.
#pragma once

#include "platform/win/Forms.h"

class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TSelectorTool;
class TUpDown;

class TSelectorToolEditor : public TForm {
    KW_CLASS(TSelectorToolEditor, TForm)
public:
    explicit TSelectorToolEditor(TComponent* AOwner);

    TButtonPen* ButtonPen1 = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDSize = nullptr;
    TCheckBox* CBAllowDrag = nullptr;
    TCheckBox* CBResizeChart = nullptr;

    void FormShow(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBAllowDragClick(TObject* Sender);
    void CBResizeChartClick(TObject* Sender);

private:
    TSelectorTool* Tool() const;
    bool FLoading = true;
};
