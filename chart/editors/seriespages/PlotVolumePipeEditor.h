// PlotVolumePipeEditor: the editor page of the volume pipe series,
// TVolumePipeSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;
class TVolumePipeSeries;

class TVolumePipeSeriesEditor : public TForm {
    KW_CLASS(TVolumePipeSeriesEditor, TForm)
public:
    explicit TVolumePipeSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TVolumePipeSeries* Pipe = nullptr;

    TButtonPen* ButtonPen1 = nullptr;
    TButtonPen* ButtonPen2 = nullptr;
    TButton* Button1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TCheckBox* CheckGradient = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* CBDirection = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    // A typed cone percent is written while it is a whole number; a text
    // that is none is reported when the field is left.
    void Edit2Change(TObject* Sender);
    void Edit2Exit(TObject* Sender);
    void CheckGradientClick(TObject* Sender);
    void CBDirectionChange(TObject* Sender);

private:
    bool FLoading = true;
};

void PlotVolumePipeEditorInitialization();
void PlotVolumePipeEditorFinalization();
