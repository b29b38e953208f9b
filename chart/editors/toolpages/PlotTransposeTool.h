// PlotTransposeTool (editor page): the grid transpose tool page,
// TGridTransposeToolEdit: the grid series and "&Transpose now".
#pragma once

#include "platform/win/Forms.h"

class TButton;
class TComboBox;
class TGridTransposeTool;

class TGridTransposeToolEdit : public TForm {
    KW_CLASS(TGridTransposeToolEdit, TForm)
public:
    explicit TGridTransposeToolEdit(TComponent* AOwner);

    TComboBox* CBSeries = nullptr;
    TButton* BTranspose = nullptr;

    void FormShow(TObject* Sender);
    void CBSeriesChange(TObject* Sender);
    void BTransposeClick(TObject* Sender);

private:
    TGridTransposeTool* Tool() const;
};
