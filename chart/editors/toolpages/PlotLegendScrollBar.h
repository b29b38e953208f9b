// PlotLegendScrollBar (editor page): the scroll bar tool page,
// TScrollbarEditor: pens, brushes, bevel, repeat, size, delay, colour and
// gradient of a scroll bar tool (the legend's too).
#pragma once

#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TPlotScrollBar;
class TUpDown;

class TScrollbarEditor : public TForm {
    KW_CLASS(TScrollbarEditor, TForm)
public:
    explicit TScrollbarEditor(TComponent* AOwner);

    TButtonPen* ButtonPen1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TCheckBox* CBAuto = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TButtonGradient* BGradient = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void CBAutoClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);

private:
    TPlotScrollBar* Tool() const;
    bool FLoading = true;
};
