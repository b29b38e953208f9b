// DizOzaduceTool (editor page): the surface nearest tool page,
// TSurfaceNearest: the surface series and the cell, row and column colours,
// each automatic ("Default"), none or chosen.
#pragma once

#include "platform/win/Forms.h"

class TButtonColor;
class TCheckBox;
class TComboBox;
class TLabel;
class TSurfaceNearestTool;

class TSurfaceNearest : public TForm {
    KW_CLASS(TSurfaceNearest, TForm)
public:
    explicit TSurfaceNearest(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TComboBox* CBSeries = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TButtonColor* ButtonColor2 = nullptr;
    TButtonColor* ButtonColor3 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TCheckBox* CheckBox6 = nullptr;

    void FormShow(TObject* Sender);
    void CBSeriesChange(TObject* Sender);
    void ButtonColorClick(TObject* Sender);
    void DefaultClick(TObject* Sender);
    void NoneClick(TObject* Sender);

private:
    TSurfaceNearestTool* Tool() const;
    // The colour a row of controls edits (0 cell, 1 row, 2 column).
    TColor Color(int Row) const;
    void SetColor(int Row, TColor Value);
    void ShowColors();
    bool FLoading = true;
};
