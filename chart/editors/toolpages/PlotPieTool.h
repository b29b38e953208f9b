// PlotPieTool (editor page): the pie tool page, TPieToolEditor: the pie
// series, the style and the border pen.
#pragma once

#include "platform/win/Forms.h"

class TButtonPen;
class TComboBox;
class TLabel;
class TPieTool;
class TRadioGroup;

class TPieToolEditor : public TForm {
    KW_CLASS(TPieToolEditor, TForm)
public:
    explicit TPieToolEditor(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TComboBox* CBPieSeries = nullptr;
    TRadioGroup* RGStyle = nullptr;
    TButtonPen* BPen = nullptr;

    void FormShow(TObject* Sender);
    void CBPieSeriesChange(TObject* Sender);
    void RGStyleClick(TObject* Sender);

private:
    TPieTool* Tool() const;
    bool FLoading = true;
};
