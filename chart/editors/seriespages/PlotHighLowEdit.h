// PlotHighLowEdit: the editor page of the high-low series, THighLowEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares the form that edits one high-low series. FormShow looks the series up and loads the
// controls from it, and the other handlers do nothing until it has been found.
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class THighLowSeries;
class TLabel;
class TUpDown;

class THighLowEditor : public TForm {
    KW_CLASS(THighLowEditor, TForm)
public:
    explicit THighLowEditor(TComponent* AOwner) : TForm(AOwner) {}

    // Null until FormShow finds a series; looked up again at each showing and not freed by the
    // page.
    THighLowSeries* HighLow = nullptr;

    TButtonPen* BPen = nullptr;
    TButtonPen* BHighPen = nullptr;
    TButtonPen* BLowPen = nullptr;
    TButton* BBrush = nullptr;
    TButton* BLowBrush = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BColor = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BBrushClick(TObject* Sender);
    void BLowBrushClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    // Starts true so that change events before the first FormShow are ignored.
    bool FLoading = true;
};

void PlotHighLowEditInitialization();
void PlotHighLowEditFinalization();
