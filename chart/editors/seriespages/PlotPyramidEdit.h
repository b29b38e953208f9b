// PlotPyramidEdit: the editor page of the pyramid series, TPyramidSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares the form that edits one pyramid series, with its controls, their handlers and the guard
// that a size edit must pass.
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TPyramidSeries;
class TUpDown;

class TPyramidSeriesEditor : public TForm {
    KW_CLASS(TPyramidSeriesEditor, TForm)
public:
    explicit TPyramidSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TPyramidSeries* Pyramid = nullptr;

    TButtonPen* BPen = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BColor = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDSize = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    // Asks for Showing() as well, so a change event that arrives while the page is hidden leaves
    // the series alone.
    bool CanChange() const { return Pyramid && !FLoading && Showing(); }
    // True until the first FormShow() ends, which covers events fired during creation.
    bool FLoading = true;
};

void PlotPyramidEditInitialization();
void PlotPyramidEditFinalization();
