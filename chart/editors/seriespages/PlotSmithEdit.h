// PlotSmithEdit: the editor page of the Smith series, TSmithSeriesEdit.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares the form that edits one Smith series: its labels, pens, fonts, point colouring and
// imaginary symbol. FormShow() binds the series and fills the controls, and the handlers test that
// binding before they write.
class TButton;
class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TSmithSeries;

class TSmithSeriesEdit : public TForm {
    KW_CLASS(TSmithSeriesEdit, TForm)
public:
    explicit TSmithSeriesEdit(TComponent* AOwner) : TForm(AOwner) {}

    // Null until FormShow() finds a series, and null again when a later show finds none.
    TSmithSeries* Smith = nullptr;
    // The circled page this page added to the series editor (first show).
    TCustomForm* CircledForm = nullptr;

    TCheckBox* CBC = nullptr;
    TCheckBox* CBR = nullptr;
    TButtonPen* BCPen = nullptr;
    TButtonPen* BRPen = nullptr;
    TButtonPen* BCircle = nullptr;
    TButtonPen* BBorder = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButton* BCFont = nullptr;
    TButton* BRFont = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* EImag = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBCClick(TObject* Sender);
    void CBRClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void BCFontClick(TObject* Sender);
    void BRFontClick(TObject* Sender);
    void EImagChange(TObject* Sender);

private:
    // True from construction until the first FormShow() ends, so events fired while the form is
    // being created change nothing.
    bool FLoading = true;
};

void PlotSmithEditInitialization();
void PlotSmithEditFinalization();
